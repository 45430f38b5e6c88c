/*
 * Implements the Frontend port on the main window. Messages and questions become Qt message boxes
 * titled with the window's caption. Caption and status calls go straight to the window, and the
 * dialog requests use stock Qt input and folder dialogs. Menu check states, search-box texts and
 * histories, and the MaxErg value are found by object name with findChild. When a widget is
 * missing, each of these calls does nothing or returns an empty or default value. ShowWaitNote
 * keeps a non-modal note in waitNote_ until HideWaitNote deletes it.
 */
#include "ui/qt_frontend.h"

#include "ui/tunarisformular.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

void QtFrontend::ShowMessage(TMsgKind kind, const std::string& text, int)
{
    // Error maps to Critical and Warning to Warning; every other kind shows as Information.
    QMessageBox::Icon icon = kind == TMsgKind::Error ? QMessageBox::Critical
        : kind == TMsgKind::Warning                  ? QMessageBox::Warning
                                                     : QMessageBox::Information;
    // A stack box run with exec blocks until the user presses Ok; the help context argument is not
    // used.
    QMessageBox box(icon, window_->windowTitle(), QString::fromStdString(text), QMessageBox::Ok, window_);
    box.exec();
}

bool QtFrontend::Confirm(const std::string& text, int)
{
    // Only Yes counts as consent; No or closing the box returns false.
    return QMessageBox::question(window_, window_->windowTitle(), QString::fromStdString(text)) == QMessageBox::Yes;
}

void QtFrontend::SetCaption(const std::string& text) { window_->setWindowTitle(QString::fromStdString(text)); }

std::string QtFrontend::Caption() const { return window_->windowTitle().toStdString(); }

void QtFrontend::SetStatusPanel(int index, const std::string& text)
{
    // Indices outside 0..5 are dropped without any message.
    if (index >= 0 && index < 6) window_->StatusPanel(index)->setText(QString::fromStdString(text));
}

// Lets pending paint and input events run during long work on the GUI thread.
void QtFrontend::ProcessPendingEvents() { QApplication::processEvents(); }

// Plain stand-ins for the dialogs until the real windows take over.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QSpinBox>

namespace {
// Indexed by the numeric value of TSearchBox, so the enum's order has to match this array: 0
// Titel, 1 Album, 2 Artist, 3 Userfeldcombo.
const char* const kSearchBoxNames[] = {"Titel", "Album", "Artist", "Userfeldcombo"};

QString Q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

int QtFrontend::ChooseRadio(const std::string& caption, const std::string& instruction, const std::string& text,
                            const std::vector<std::string>& options)
{
    QStringList items;
    for (const auto& o : options) items << Q(o);
    bool ok = false;
    // Instruction and text appear as one two-line label. The list is not editable and starts on
    // the first option.
    QString chosen = QInputDialog::getItem(window_, Q(caption), Q(instruction + "\n" + text), items, 0, false, &ok);
    // Maps the chosen text back to its index; with duplicate option texts indexOf finds the first
    // one. Cancel gives -1.
    return ok ? static_cast<int>(items.indexOf(chosen)) : -1;
}

std::optional<std::string> QtFrontend::BrowseFolder(const std::string& windowTitle, const std::string&,
                                                    const std::string& start)
{
    QString d = QFileDialog::getExistingDirectory(window_, Q(windowTitle), Q(start));
    // The dialog returns an empty string on cancel, which becomes nullopt here.
    if (d.isEmpty()) return std::nullopt;
    return d.toStdString();
}

std::optional<std::vector<std::string>> QtFrontend::SelectFolders(const std::string& start)
{
    QString d = QFileDialog::getExistingDirectory(window_, "Select Folders", Q(start));
    if (d.isEmpty()) return std::nullopt;
    // Only one folder can be picked in this dialog, so the result holds exactly one path.
    return std::vector<std::string>{d.toStdString()};
}

std::optional<int> QtFrontend::ChooseListItem(const std::string& caption, const std::vector<std::string>& items,
                                              int selected)
{
    QStringList list;
    for (const auto& i : items) list << Q(i);
    bool ok = false;
    // A negative selected index starts on item 0. The caption serves as both title and label.
    QString chosen = QInputDialog::getItem(window_, Q(caption), Q(caption), list, selected < 0 ? 0 : selected, false, &ok);
    if (!ok) return std::nullopt;
    // With duplicate item texts this returns the index of the first one, not necessarily the one
    // shown as selected.
    return static_cast<int>(list.indexOf(chosen));
}

void QtFrontend::ShowWaitNote(const std::string& text)
{
    // Removes a previous note first, so at most one note exists at a time.
    HideWaitNote();
    waitNote_ = new QMessageBox(QMessageBox::Information, window_->windowTitle(), Q(text), QMessageBox::Ok, window_);
    waitNote_->setModal(false);
    waitNote_->show();
    // Lets the note paint before the caller's long work blocks the event loop.
    QApplication::processEvents();
}

void QtFrontend::HideWaitNote()
{
    // Deleting nullptr does nothing, so HideWaitNote may be called when no note is shown.
    delete waitNote_;
    waitNote_ = nullptr;
}

// Both calls are accepted and ignored here.
void QtFrontend::SetPositionTimer(bool) {}
void QtFrontend::SetPlayerButtonsEnabled(bool) {}
void QtFrontend::LayoutResults() { window_->LayoutResults(); }

bool QtFrontend::Checked(const std::string& item) const
{
    auto* a = window_->findChild<QAction*>(Q(item));
    // A missing action reads as unchecked.
    return a && a->isChecked();
}

void QtFrontend::SetChecked(const std::string& item, bool checked)
{
    if (auto* a = window_->findChild<QAction*>(Q(item))) a->setChecked(checked);
}

std::string QtFrontend::SearchText(TSearchBox box) const
{
    auto* c = window_->findChild<QComboBox*>(kSearchBoxNames[static_cast<int>(box)]);
    // A missing combo box reads as an empty text.
    return c ? c->currentText().toStdString() : std::string();
}

void QtFrontend::SetSearchText(TSearchBox box, const std::string& text)
{
    if (auto* c = window_->findChild<QComboBox*>(kSearchBoxNames[static_cast<int>(box)])) c->setEditText(Q(text));
}

std::vector<std::string> QtFrontend::History(TSearchBox box) const
{
    std::vector<std::string> out;
    if (auto* c = window_->findChild<QComboBox*>(kSearchBoxNames[static_cast<int>(box)]))
        for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
    return out;
}

void QtFrontend::SetHistory(TSearchBox box, const std::vector<std::string>& items)
{
    auto* c = window_->findChild<QComboBox*>(kSearchBoxNames[static_cast<int>(box)]);
    if (!c) return;
    // clear() also empties the edit text, so the typed text is saved here and restored after the
    // refill.
    QString text = c->currentText();
    c->clear();
    for (const auto& i : items) c->addItem(Q(i));
    c->setEditText(text);
}

int QtFrontend::MaxErg() const
{
    auto* s = window_->findChild<QSpinBox*>("MaxErg");
    // Falls back to 10 when no spin box named MaxErg exists.
    return s ? s->value() : 10;
}

void QtFrontend::CloseMainWindow() { window_->close(); }
