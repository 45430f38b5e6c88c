/*
 * Implements the program's front-end calls on Qt. Each method turns UTF-8 std::string arguments
 * into calls on the main-window widgets held in w_, or runs a modal dialog and hands back its
 * result, with std::nullopt or -1 when the user cancels. Actions are looked up by name in
 * w_.actions, and search boxes are looked up by TSearchBox. The frontend keeps a little state of
 * its own: the non-modal wait note, the last name saved, and the settings-file path. Dialogs that
 * store their state write to that file, and a failed store is reported back through this same
 * frontend as the message port.
 */
#include "ui/window/qt_frontend.h"

#include "catalogue/store/write_failure.h"
#include "catalogue/texts/texts.h"
#include "platform/format.h"
#include "ui/dialogs/ask_scope_dialog.h"
#include "ui/dialogs/copy_form.h"
#include "ui/dialogs/csv_settings_form.h"
#include "ui/dialogs/directory_select_form.h"
#include "ui/dialogs/export_missing_tags_form.h"
#include "ui/dialogs/liste_select_form.h"
#include "ui/dialogs/rename_form.h"
#include "ui/dialogs/sql_export_settings_form.h"
#include "ui/dialogs/statistik_form.h"
#include "ui/dialogs/userfield_select_form.h"
#include "ui/services/clipboard_put.h"
#include "ui/services/cover_image.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_state_widgets.h"
#include "ui/widgets/save_file_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace {
// Q and S convert between UTF-8 std::string and QString; Q passes the size explicitly, so text is
// not cut at an embedded NUL.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// A start folder that is not there yet (no base folder chosen) gives the music folder, else home.
QString dialogStart(const std::string& start, const std::string& musicFolder)
{
    // Tries start, then the music folder, taking the first that is non-empty and an existing
    // directory; with start "" and a missing music folder the home path is used.
    for (const std::string& folder : {start, musicFolder})
        if (!folder.empty() && QFileInfo(Q(folder)).isDir()) return Q(folder);
    return QDir::homePath();
}

// Tag text, paths and file contents in a hint: shown as they stand, never as markup
// (a tooltip interprets anything that looks like rich text).
QString plainHint(const QString& text)
{
    // Empty text stays empty, so the widget is left with no tip at all; escaping keeps tags in tag
    // text from rendering, and white-space:pre keeps line breaks and runs of spaces.
    return text.isEmpty() ? text : "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

QMessageBox::Icon icon(TMsgKind kind)
{
    // Information, and any value outside the enum, fall through to the Information icon.
    switch (kind) {
    case TMsgKind::Warning: return QMessageBox::Warning;
    case TMsgKind::Error: return QMessageBox::Critical;
    case TMsgKind::Confirmation: return QMessageBox::Question;
    case TMsgKind::Information: break;
    }
    return QMessageBox::Information;
}

} // namespace

QtFrontend::QtFrontend(TMainWindowWidgets widgets, const TDataFolders& folders)
    : w_(std::move(widgets)), iniFile_(folders.IniFileName), musicFolder_(folders.MusicFolder)
{
}

void QtFrontend::ShowMessage(TMsgKind kind, const std::string& text, int helpContext)
{
    // Built with no standard buttons and then given one translated OK with AcceptRole, so exec()
    // ends when it is pressed.
    QMessageBox box(icon(kind), MessageBoxCaption(kind), Q(text), QMessageBox::NoButton, w_.window);
    box.addButton(QObject::tr("OK"), QMessageBox::AcceptRole)->setObjectName("OkButton");
    PrepareMessageBox(box, w_.showHelp, helpContext);
    box.exec();
}

bool QtFrontend::Confirm(const std::string& text, int helpContext, TDefaultAnswer defaultAnswer)
{
    return AskYesNo(w_.window, Q(text), w_.showHelp, helpContext, defaultAnswer);
}

void QtFrontend::SetCaption(const std::string& text) { w_.window->setWindowTitle(Q(text)); }

std::string QtFrontend::Caption() const { return S(w_.window->windowTitle()); }

void QtFrontend::SetStatusPanel(int index, const std::string& text)
{
    // Only indices 0 to 5 reach statusPanels; any other index is ignored.
    if (index >= 0 && index < 6) w_.statusPanels[static_cast<size_t>(index)]->setText(Q(text));
}

void QtFrontend::ProcessPendingEvents() { QApplication::processEvents(); }

int QtFrontend::ChooseRadio(const std::string& caption, const std::string& instruction, const std::string& text,
                            const std::vector<std::string>& options)
{
    return AskRadioChoice(w_.window, caption, instruction, text, options);
}

std::optional<std::string> QtFrontend::BrowseFolder(const std::string& windowTitle, const std::string& title,
                                                    const std::string& start)
{
    // An empty windowTitle falls back to title; a non-empty title also becomes the look-in label.
    QFileDialog d(w_.window, Q(windowTitle.empty() ? title : windowTitle),
                  dialogStart(start, musicFolder_));
    d.setObjectName("Selectdir");
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!title.empty()) d.setLabelText(QFileDialog::LookIn, Q(title));
    // Cancel, or an accept with nothing selected, gives nullopt.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return S(d.selectedFiles().first());
}

std::optional<std::vector<std::string>> QtFrontend::SelectFolders(const std::string& start)
{
    // Runs the tree dialog and keeps only its folders, dropping the Directory it also reports.
    std::optional<TFolderSelection> s = SelectFoldersWithTree(start);
    if (!s) return std::nullopt;
    return std::move(s->Folders);
}

std::optional<int> QtFrontend::ChooseListItem(const std::string& caption, const std::vector<std::string>& items,
                                              int selected)
{
    TUserfieldslect d(w_.window);
    d.setWindowTitle(Q(caption));
    for (const auto& i : items) d.liste()->addItem(Q(i));
    // An out-of-range selected value is ignored rather than clamped.
    if (selected >= 0 && selected < d.liste()->count()) d.liste()->setCurrentRow(selected);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // An accept with no row selected answers -1, distinct from nullopt for a cancel.
    return d.liste()->selectedItems().isEmpty() ? -1 : d.liste()->currentRow();
}

void QtFrontend::ShowWaitNote(const std::string& text)
{
    // Any earlier note is deleted first, so at most one wait note exists.
    HideWaitNote();
    waitNote_ = new QDialog(w_.window);
    waitNote_->setObjectName("WaitNote");
    waitNote_->setWindowTitle(QObject::tr("Information"));
    auto* layout = new QHBoxLayout(waitNote_);
    auto* icon = new QLabel(waitNote_);
    icon->setPixmap(waitNote_->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
    layout->addWidget(icon);
    auto* label = new QLabel(Q(text), waitNote_);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName("WaitText");
    layout->addWidget(label);
    waitNote_->setModal(false);
    waitNote_->show();
    // Painted now: the work that follows keeps the event loop away.
    waitNote_->repaint();
    // Only non-user events are handled, so clicks and keys cannot start other work while the note
    // is put up.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtFrontend::HideWaitNote()
{
    // delete of a null pointer does nothing, so hiding twice has no effect.
    delete waitNote_;
    waitNote_ = nullptr;
}

void QtFrontend::SetPositionTimer(bool enabled)
{
    if (enabled) w_.positionTimer->start();
    else w_.positionTimer->stop();
}

void QtFrontend::SetPlayerButtonsEnabled(bool enabled)
{
    // Reaches every QToolButton below the player widget, at any depth.
    for (QToolButton* b : w_.player->findChildren<QToolButton*>()) b->setEnabled(enabled);
}

void QtFrontend::LayoutResults() { w_.layoutResults(); }

QAction* QtFrontend::action(const std::string& item) const
{
    // Unknown names give nullptr, which Checked reads as false and the setters below skip.
    auto it = w_.actions.find(Q(item));
    return it == w_.actions.end() ? nullptr : it->second;
}

bool QtFrontend::Checked(const std::string& item) const
{
    QAction* a = action(item);
    return a && a->isChecked();
}

void QtFrontend::SetChecked(const std::string& item, bool checked)
{
    if (QAction* a = action(item)) a->setChecked(checked);
}

QComboBox* QtFrontend::box(TSearchBox b) const
{
    switch (b) {
    case TSearchBox::Titel: return w_.titel;
    case TSearchBox::Album: return w_.album;
    case TSearchBox::Artist: return w_.artist;
    case TSearchBox::Userfeldcombo: return w_.userfeld;
    }
    // Reached only for a value outside the enum; falls back to the title box.
    return w_.titel;
}

std::string QtFrontend::SearchText(TSearchBox b) const { return S(box(b)->currentText()); }

void QtFrontend::SetSearchText(TSearchBox b, const std::string& text) { box(b)->setEditText(Q(text)); }

std::vector<std::string> QtFrontend::History(TSearchBox b) const
{
    std::vector<std::string> out;
    QComboBox* c = box(b);
    // Items come out in the combo's order, index 0 first.
    for (int i = 0; i < c->count(); ++i) out.push_back(S(c->itemText(i)));
    return out;
}

void QtFrontend::SetHistory(TSearchBox b, const std::vector<std::string>& items)
{
    QComboBox* c = box(b);
    const QString text = c->currentText();
    // New entries arrive while the user types: the text and the cursor stay where they were.
    QLineEdit* edit = c->lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selStart = edit ? edit->selectionStart() : -1;
    const int selLength = edit ? edit->selectionLength() : 0;
    // Signals stay blocked until the method returns, so clearing and refilling emit no change
    // signals to the window's handlers.
    const QSignalBlocker block(c);
    c->clear();
    for (const auto& i : items) c->addItem(Q(i));
    // clear() empties the edit text as well, which is why the text was saved and is put back.
    c->setEditText(text);
    if (edit) {
        // selectionStart is -1 when nothing is selected, and only then is the bare cursor position
        // restored.
        if (selStart >= 0) edit->setSelection(selStart, selLength);
        else edit->setCursorPosition(cursor);
    }
}

int QtFrontend::MaxErg() const { return w_.maxErg->value(); }

void QtFrontend::ShowUserFieldCaption(const std::string& caption)
{
    w_.userFieldLabel->setText(Q(caption));
}

void QtFrontend::CloseMainWindow() { w_.window->close(); }

std::optional<std::string> QtFrontend::SaveDialog(const std::string& defaultExt, int fileType)
{
    // QT_TRANSLATE_NOOP only marks these strings; they are translated below each time the dialog
    // opens, in the current language.
    static const char* const kFileTypes[] = {
        QT_TRANSLATE_NOOP("QtFrontend", "All Files (*.*)"),
        QT_TRANSLATE_NOOP("QtFrontend", "SQL Script (*.sql)"),
        QT_TRANSLATE_NOOP("QtFrontend", "Textfiles (*.txt)"),
        QT_TRANSLATE_NOOP("QtFrontend", "HTML (*.html)"),
        QT_TRANSLATE_NOOP("QtFrontend", "CSV-Files (*.csv)"),
    };
    // Every save dialog is titled "Save SQL Script", whatever it saves: kept on purpose.
    TSaveFileDialog d(w_.window, QCoreApplication::translate("QtFrontend", "Save SQL Script"), w_.showHelp);
    d.setObjectName("FileSaveDialog1");
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog asks itself, in the program's language, with No as the default answer.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setLabelText(QFileDialog::Accept, QCoreApplication::translate("QtFrontend", "Save as"));
    QStringList filters;
    for (const char* f : kFileTypes) filters << QCoreApplication::translate("QtFrontend", f);
    d.setNameFilters(filters);
    // fileType is 1-based over kFileTypes: 2 selects the SQL filter, while 0 or an out-of-range
    // value keeps the first, All Files.
    if (fileType >= 1 && fileType <= filters.size()) d.selectNameFilter(filters[fileType - 1]);
    // The dialog appends defaultExt to a typed name that has no suffix.
    d.setDefaultSuffix(Q(defaultExt));
    // The last accepted name takes precedence over the folder, so a repeated save starts on that
    // file; saveDialogFolder_ is used only while no save has been accepted.
    if (!lastSaveName_.empty())
        d.selectFile(Q(lastSaveName_));
    else if (!saveDialogFolder_.empty())
        d.setDirectory(dialogStart(saveDialogFolder_, musicFolder_));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    // FinalName is not set on this dialog, so the selection is the name the replace question was
    // asked about.
    lastSaveName_ = S(d.selectedFiles().first());
    return lastSaveName_;
}

int QtFrontend::ChooseButton(const std::string& caption, const std::string& title, const std::string& text,
                             const std::vector<std::string>& buttons)
{
    // title is the main text and text the informative line below it, added only when non-empty.
    QMessageBox box(QMessageBox::Question, Q(caption), Q(title), QMessageBox::NoButton, w_.window);
    box.setObjectName("ChooseButton");
    if (!text.empty()) box.setInformativeText(Q(text));
    PlainMessageBox(box);
    std::vector<QAbstractButton*> choices;
    // The ActionRole buttons keep the order of buttons; the answer is the index of the one
    // clicked.
    for (const auto& b : buttons) choices.push_back(box.addButton(Q(b), QMessageBox::ActionRole));
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    // Escape counts as Cancel; Cancel, Escape or closing the box all give -1.
    box.setEscapeButton(cancel);
    box.exec();
    for (size_t i = 0; i < choices.size(); ++i)
        if (box.clickedButton() == choices[i]) return static_cast<int>(i);
    return -1;
}

std::optional<std::vector<bool>> QtFrontend::ChooseFields(const std::string& caption)
{
    TSqlExportsettingsform d(w_.window);
    d.setWindowTitle(Q(caption));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.Fields();
}

std::optional<std::vector<int>> QtFrontend::ChooseListItems(const std::string& caption,
                                                            const std::vector<std::string>& items)
{
    TListeSelectform d(w_.window);
    if (!caption.empty()) d.setWindowTitle(Q(caption));
    for (const auto& i : items) d.Liste()->addItem(Q(i));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<int> out;
    // An accept with nothing picked gives an empty vector, not nullopt.
    for (int row : d.SelectedRows()) out.push_back(row);
    return out;
}

void QtFrontend::OpenDocument(const std::string& path)
{
    // The path is decoded as a local file name by QFile::decodeName, not through Q.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

void QtFrontend::SetBusyCursor(bool busy)
{
    // Override cursors stack, so each true needs exactly one matching false to restore the cursor.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// --- Copy list ---

void QtFrontend::CopyListAdd(const std::string& path) { w_.copyForm()->AddItem(path); }

std::vector<std::string> QtFrontend::CopyListItems() const { return w_.copyForm()->Items(); }

std::string QtFrontend::CopyListAlbum() const { return S(w_.copyForm()->Album()->text()); }

void QtFrontend::SetCopyListCaption(const std::string& text) { w_.copyForm()->setWindowTitle(Q(text)); }

void QtFrontend::ShowCopyList()
{
    // show, raise and an immediate repaint bring the non-modal copy list to the front, drawn
    // before control returns.
    TCopyForm* form = w_.copyForm();
    form->show();
    form->raise();
    form->repaint();
}

std::optional<TCsvListSettings> QtFrontend::CsvListSettings()
{
    TCSVSettingsForm d(iniFile_, w_.window);
    // ExecStoringDialog has already told of a failed store of the form's settings, whether the
    // dialog was accepted or not.
    if (ExecStoringDialog(d, *this, iniFile_) != QDialog::Accepted) return std::nullopt;
    return TCsvListSettings{d.Columns(), d.Separator(), d.CsvFile()};
}

// --- Clipboard ---

bool QtFrontend::PutOnClipboard(const TClipboardPayload& payload) { return ::PutOnClipboard(payload); }

// Evaluation
std::optional<TMissingTagsChoice> QtFrontend::AskMissingTags() { return AskMissingTagsChoice(w_.window); }

std::optional<TStatisticsChoice> QtFrontend::AskStatistics() { return AskStatisticsChoice(w_.window); }
// The player's hint is used whole as one plain tip, with no split at "|".
void QtFrontend::SetPlayerHint(const std::string& text) { w_.player->setToolTip(plainHint(Q(text))); }

void QtFrontend::SetWindowHint(const std::string& text)
{
    const QString hint = Q(text);
    // Before the first "|" is the tool tip, after it the What's-this text; with no "|", section(1)
    // is empty, unlike SetHint, which reuses the whole text there.
    w_.window->setToolTip(plainHint(hint.section('|', 0, 0)));
    w_.window->setWhatsThis(plainHint(hint.section('|', 1)));
}

void QtFrontend::ShowBalloonHint(const std::string& text)
{
    const QString hint = Q(text);
    // Both halves are joined by a newline, which plainHint's white-space:pre keeps, and shown at
    // the mouse for 2000 ms.
    QToolTip::showText(QCursor::pos(), plainHint(hint.section('|', 0, 0) + "\n" + hint.section('|', 1)), w_.window, {},
                       2000);
}

void QtFrontend::ShowCover(const std::vector<uint8_t>& bytes)
{
    QLabel* bild = w_.bild;
    // The cover is decoded for the label's current size; a null result clears the label, so no
    // earlier cover stays.
    const QImage picture = DecodeCover(bytes, bild->size());
    if (picture.isNull()) bild->clear();
    else bild->setPixmap(QPixmap::fromImage(picture));
}

namespace {
// Clamps a 64-bit millisecond count into the bar's int range: negatives become 0, and anything
// past INT_MAX (about 24.8 days) becomes INT_MAX.
int barValue(int64_t ms) { return static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX)); }
} // namespace

// A range of (0, 0) would turn the bar into a busy indicator.
void QtFrontend::SetPositionBarMaximum(int64_t ms) { w_.positionBar->setRange(0, std::max(1, barValue(ms))); }

void QtFrontend::SetPositionBarPosition(int64_t ms)
{
    QProgressBar* bar = w_.positionBar;
    // The value is capped at the maximum because QProgressBar ignores a value outside its range
    // instead of showing the bar full.
    bar->setValue(std::min(barValue(ms), bar->maximum()));
}

void QtFrontend::SetVolumeBarPosition(int position) { w_.volumeBar->setValue(position); }

int QtFrontend::VolumeBarMaximum() const { return w_.volumeBar->maximum(); }

void QtFrontend::SetPlayerControlsVisible(bool visible)
{
    // The player, both bars and both labels are always shown or hidden together.
    for (QWidget* w : std::initializer_list<QWidget*>{w_.player, w_.positionBar, w_.volumeBar, w_.volumeLabel,
                                                      w_.positionLabel})
        w->setVisible(visible);
}

void QtFrontend::SetActionEnabled(const std::string& item, bool enabled)
{
    if (QAction* a = action(item)) a->setEnabled(enabled);
}

void QtFrontend::SetActionVisible(const std::string& item, bool visible)
{
    if (QAction* a = action(item)) a->setVisible(visible);
}

// --- Rename files from tags ---
std::optional<TRenameChoice> QtFrontend::AskRename()
{
    TRenameForm f(iniFile_, w_.window);
    // Cancel gives nullopt; the form's choice is read only after an accept.
    if (ExecStoringDialog(f, *this, iniFile_) != QDialog::Accepted) return std::nullopt;
    return f.Choice();
}

std::optional<TFolderSelection> QtFrontend::SelectFoldersWithTree(const std::string& start)
{
    TDirectorySelectForm d(w_.window);
    // The tree opens at start, else the music folder, else home, as in BrowseFolder.
    d.SetDirectory(dialogStart(start, musicFolder_));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    TFolderSelection out;
    for (const QString& f : d.Selection()) out.Folders.push_back(S(f));
    // Directory is reported alongside the Selection list, which SelectFolders drops.
    out.Directory = S(d.Directory());
    return out;
}
