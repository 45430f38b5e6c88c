#pragma once
// The Frontend port on the real windows.
#include "catalogue/ports/frontend.h"
#include "catalogue/store/data_folder.h"

#include <QString>

#include <array>
#include <functional>
#include <map>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QProgressBar;
class QSpinBox;
class QTimer;
class QWidget;
class TCopyForm;

// What the frontend shows and asks through: the main window's widgets and the two
// things only the window does.
struct TMainWindowWidgets {
    QWidget* window = nullptr; // owns every dialog; its caption, hints and close
    std::array<QLabel*, 6> statusPanels{};
    std::map<QString, QAction*> actions; // menu entries by component name
    QComboBox* titel = nullptr;
    QComboBox* album = nullptr;
    QComboBox* artist = nullptr;
    QComboBox* userfeld = nullptr;
    QSpinBox* maxErg = nullptr;
    QLabel* bild = nullptr;
    QLabel* userFieldLabel = nullptr;
    // The internal player: its buttons, the position and volume bars with their labels,
    // and the position timer.
    QWidget* player = nullptr;
    QProgressBar* positionBar = nullptr;
    QProgressBar* volumeBar = nullptr;
    QLabel* volumeLabel = nullptr;
    QLabel* positionLabel = nullptr;
    QTimer* positionTimer = nullptr;
    std::function<TCopyForm*()> copyForm; // made on first use
    std::function<void()> layoutResults;
    std::function<void(int context)> showHelp;
};

class QtFrontend : public Frontend {
public:
    // Dialogs start in the folders' music folder and keep their settings in its settings file.
    QtFrontend(TMainWindowWidgets widgets, const TDataFolders& folders);

    void ShowMessage(TMsgKind kind, const std::string& text, int helpContext) override;
    bool Confirm(const std::string& text, int helpContext, TDefaultAnswer defaultAnswer) override;
    void SetCaption(const std::string& text) override;
    std::string Caption() const override;
    void SetStatusPanel(int index, const std::string& text) override;
    void ProcessPendingEvents() override;
    int ChooseRadio(const std::string& caption, const std::string& instruction, const std::string& text,
                    const std::vector<std::string>& options) override;
    std::optional<std::string> BrowseFolder(const std::string& windowTitle, const std::string& title,
                                            const std::string& start) override;
    std::optional<std::vector<std::string>> SelectFolders(const std::string& start) override;
    std::optional<int> ChooseListItem(const std::string& caption, const std::vector<std::string>& items,
                                      int selected) override;
    void ShowWaitNote(const std::string& text) override;
    void HideWaitNote() override;
    void SetPositionTimer(bool enabled) override;
    void SetPlayerButtonsEnabled(bool enabled) override;
    void LayoutResults() override;
    bool Checked(const std::string& item) const override;
    void SetChecked(const std::string& item, bool checked) override;
    std::string SearchText(TSearchBox box) const override;
    void SetSearchText(TSearchBox box, const std::string& text) override;
    std::vector<std::string> History(TSearchBox box) const override;
    void SetHistory(TSearchBox box, const std::vector<std::string>& items) override;
    int MaxErg() const override;
    void ShowUserFieldCaption(const std::string& caption) override;
    void CloseMainWindow() override;
    std::optional<std::string> SaveDialog(const std::string& defaultExt, int fileType) override;
    int ChooseButton(const std::string& caption, const std::string& title, const std::string& text,
                     const std::vector<std::string>& buttons) override;
    std::optional<std::vector<bool>> ChooseFields(const std::string& caption) override;
    std::optional<std::vector<int>> ChooseListItems(const std::string& caption,
                                                    const std::vector<std::string>& items) override;
    void OpenDocument(const std::string& path) override;
    void SetBusyCursor(bool busy) override;
    // Copy list
    void CopyListAdd(const std::string& path) override;
    std::vector<std::string> CopyListItems() const override;
    std::string CopyListAlbum() const override;
    void SetCopyListCaption(const std::string& text) override;
    void ShowCopyList() override;
    std::optional<TCsvListSettings> CsvListSettings() override;
    // Clipboard
    bool PutOnClipboard(const TClipboardPayload& payload) override;
    // Evaluation
    std::optional<TMissingTagsChoice> AskMissingTags() override;
    std::optional<TStatisticsChoice> AskStatistics() override;
    // Player and song information.
    void SetPlayerHint(const std::string& text) override;
    void SetWindowHint(const std::string& text) override;
    void ShowBalloonHint(const std::string& text) override;
    void ShowCover(const std::vector<uint8_t>& bytes) override;
    void SetPositionBarMaximum(int64_t ms) override;
    void SetPositionBarPosition(int64_t ms) override;
    void SetVolumeBarPosition(int position) override;
    int VolumeBarMaximum() const override;
    void SetPlayerControlsVisible(bool visible) override;
    void SetActionEnabled(const std::string& item, bool enabled) override;
    void SetActionVisible(const std::string& item, bool visible) override;
    // --- Rename files from tags ---
    std::optional<TRenameChoice> AskRename() override;
    std::optional<TFolderSelection> SelectFoldersWithTree(const std::string& start) override;

    // The save dialog's default folder, set at the end of the start; until then the
    // dialog opens where it would by itself.
    void SetSaveDialogFolder(const std::string& folder) { saveDialogFolder_ = folder; }

private:
    QComboBox* box(TSearchBox b) const;
    QAction* action(const std::string& item) const;

    TMainWindowWidgets w_;
    std::string iniFile_;
    std::string musicFolder_;
    QDialog* waitNote_ = nullptr;
    std::string saveDialogFolder_;
    std::string lastSaveName_; // the save dialog keeps the last chosen name
};
