/*
 * Builds named dialog and message-box buttons. AskYesNo makes a question box with no standard
 * buttons, PrepareMessageBox names it, shows its text plain and ties F1 to the help callback, then
 * ExecYesNo adds Yes and No through AddYesNoButtons, runs the box modally and reports whether Yes
 * was clicked.
 */
#include "ui/widgets/dialog_buttons.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

QPushButton* DialogButton(QWidget* parent, const QString& text, const char* name, bool isDefault)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // A non-default button has auto-default turned off, so focusing it never takes Enter from the
    // default button.
    if (isDefault) b->setDefault(true);
    else b->setAutoDefault(false);
    return b;
}

TOkCancel OkCancelRow(QDialog* d, const QString& okText, const char* okName, const QString& cancelText,
                      const char* cancelName)
{
    // The row layout is created without a parent; the buttons are children of the dialog.
    TOkCancel r{DialogButton(d, okText, okName, true), DialogButton(d, cancelText, cancelName), new QHBoxLayout};
    r.Row->addWidget(r.Ok);
    r.Row->addWidget(r.Cancel);
    QObject::connect(r.Ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(r.Cancel, &QPushButton::clicked, d, &QDialog::reject);
    return r;
}

QGroupBox* RadioGroupBox(QWidget* parent, const QString& title, const char* name, const QStringList& items,
                         int checked, QButtonGroup* group)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        r->setObjectName(QString("%1%2").arg(name).arg(i));
        group->addButton(r, i);
        // A checked index outside 0..size-1, such as -1, leaves every button unchecked.
        r->setChecked(i == checked);
        layout->addWidget(r);
    }
    return box;
}

int CaptionWidth(const QWidget* window)
{
    // Title bars draw their caption in bold; the icon and up to three buttons take about
    // a square of 32 pixels each.
    constexpr int kTitleBarSquares = 4, kSquare = 32;
    QFont font = window->font();
    font.setBold(true);
    // A bold title 200 pixels wide gives 200 + 4 × 32 = 328.
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarSquares * kSquare;
}

QString MessageBoxCaption(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Warning: return QObject::tr("Warning");
    case TMsgKind::Error: return QObject::tr("Error");
    case TMsgKind::Confirmation: return QObject::tr("Confirm");
    // Information breaks out to the return below, which also answers any value outside the listed
    // ones.
    case TMsgKind::Information: break;
    }
    return QObject::tr("Information");
}

QPushButton* AddYesNoButtons(QMessageBox& box, TDefaultAnswer defaultAnswer)
{
    QPushButton* yes = box.addButton(QObject::tr("&Yes"), QMessageBox::YesRole);
    yes->setObjectName("YesButton");
    QPushButton* no = box.addButton(QObject::tr("&No"), QMessageBox::NoRole);
    no->setObjectName("NoButton");
    box.setDefaultButton(defaultAnswer == TDefaultAnswer::Yes ? yes : no);
    // Escape maps to No whichever answer is the default, so dismissing the box answers false.
    box.setEscapeButton(no);
    return yes;
}

bool ExecYesNo(QMessageBox& box, TDefaultAnswer defaultAnswer)
{
    QPushButton* yes = AddYesNoButtons(box, defaultAnswer);
    box.exec();
    // Only a click on Yes gives true; No, Escape or closing the box give false.
    return box.clickedButton() == yes;
}

void PlainMessageBox(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    // The informative label is looked up by its object name; when none is found only the main text
    // is made plain.
    if (auto* informative = box.findChild<QLabel*>("qt_msgbox_informativelabel"))
        informative->setTextFormat(Qt::PlainText);
}

void PrepareMessageBox(QMessageBox& box, const std::function<void(int)>& showHelp, int helpContext)
{
    box.setObjectName("MessageBox");
    PlainMessageBox(box);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &box);
    // showHelp and helpContext are captured by value, so the lambda keeps its own copies; the
    // shortcut is a child of the box and goes with it.
    QObject::connect(f1, &QShortcut::activated, &box, [showHelp, helpContext] { showHelp(helpContext); });
}

bool AskYesNo(QWidget* parent, const QString& text, const std::function<void(int)>& showHelp, int helpContext,
              TDefaultAnswer defaultAnswer)
{
    // NoButton: the box starts without standard buttons, so the Yes and No added by ExecYesNo are
    // its only ones.
    QMessageBox box(QMessageBox::Question, MessageBoxCaption(TMsgKind::Confirmation), text, QMessageBox::NoButton,
                    parent);
    PrepareMessageBox(box, showHelp, helpContext);
    return ExecYesNo(box, defaultAnswer);
}
