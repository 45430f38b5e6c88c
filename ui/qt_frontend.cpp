#include "ui/qt_frontend.h"

#include "ui/tunarisformular.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

void QtFrontend::ShowMessage(TMsgKind kind, const std::string& text, int)
{
    QMessageBox::Icon icon = kind == TMsgKind::Error ? QMessageBox::Critical
        : kind == TMsgKind::Warning                  ? QMessageBox::Warning
                                                     : QMessageBox::Information;
    QMessageBox box(icon, window_->windowTitle(), QString::fromStdString(text), QMessageBox::Ok, window_);
    box.exec();
}

bool QtFrontend::Confirm(const std::string& text, int)
{
    return QMessageBox::question(window_, window_->windowTitle(), QString::fromStdString(text)) == QMessageBox::Yes;
}

void QtFrontend::SetCaption(const std::string& text) { window_->setWindowTitle(QString::fromStdString(text)); }

std::string QtFrontend::Caption() const { return window_->windowTitle().toStdString(); }

void QtFrontend::SetStatusPanel(int index, const std::string& text)
{
    if (index >= 0 && index < 6) window_->StatusPanel(index)->setText(QString::fromStdString(text));
}

void QtFrontend::ProcessPendingEvents() { QApplication::processEvents(); }
