#pragma once
#include "catalogue/store/data_folder.h"
#include "ui/dialogs/settings_form.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QUrl;
class TCopyForm;
class TGermanModule;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSpinBox;
class QTimer;
class QtPlayer;
class QTableView;
class TResultGridView;
class QtFrontend;
struct TMainWindowWidgets;
class TTunarisCore;
class QToolBar;
class QToolButton;
class QUrl;
class QWidget;

// The main window.
class TTunarisformular : public QMainWindow, public TSurfaceSettings {
    Q_OBJECT
public:
    // The folders default to those of the running process and its environment.
    explicit TTunarisformular(const TDataFolders& folders = InitDataFolders(TFolderEnvironment::FromProcess()),
                              QWidget* parent = nullptr);
    ~TTunarisformular() override;

    TTunarisCore& Core() const { return *core_; }
    QtFrontend& Ui() const { return *frontend_; }
    // The player port the core plays through.
    QtPlayer& MediaPlayer() const { return *player_; }
    // The start-up work of the window's creation: the window's settings, then the
    // core's start (settings, histories, catalogue), preview, caption, layout and the
    // initial search.
    void FormCreate();
    // Opens the help page at the section of that context with the desktop's viewer; a
    // message names the page when it is missing or nothing opens it.
    void ShowHelpContext(int context);
    // The help page of the language in use, beside the program.
    const QString& HelpFile() const { return helpFile_; }
    // The product page of the language in use (the about box shows it).
    QString homepage;
    // Opens a document with the desktop's viewer (tests record instead).
    std::function<bool(const QUrl&)> OpenUrl;
    int PanelWidth(int i) const { return panelWidths_[i]; }

    int WindowsStil() const { return windowsStil_; }
    int Posmode() const override { return posmode_; }
    void SetPosmode(int p) override { posmode_ = p; }
    bool ShowHint() const override;
    void SetShowHint(bool on) override;

    void LayoutResults();
    // Applies, remembers and stores a style; the reason the settings file could not take
    // the number, empty when it could.
    std::error_code ApplyStyle(int n);
    // Places the three search boxes by Posmode (the name keeps its old spelling "Reallign").
    void Reallign() override;
    // Scrolls the grid when the wheel turns over it; false leaves the event its normal effect.
    bool FormMouseWheel(const QPoint& globalPos, int wheelDelta);
    void ClearStatusPanels();

public slots:
    void SetzeStil(QAction* entry);
    void VisibleColumns1Click();
    void DurationSearchClick();
    void Surface1Click();
    void CSVDelimiters1Click();
    void RememberColumnWidths1Click();
    void BeendenbutClick();
    void ShowHelp1Click();
    void InfoButtonClick();
    void Donate1Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // A menu entry (main menu, PopupMenu1 or a drop-down) by its component name.
    QAction* Action(const QString& name) const;
    // The layout's texts in the language in use; caption, panels, cells, search texts,
    // the user-field caption and check marks are the program's, not the layout's.
    void retranslateUi();
    void buildMenus();
    void buildToolBar();
    void buildSearchPanel();
    void buildGrid();
    void buildStatusBar();
    void buildTimers();
    // The copy list window `CopyForm`: made by FormCreate (once the language is chosen) or
    // on first use, it lives as long as the main window.
    TCopyForm* CopyForm();
    // The widgets the frontend shows and asks through.
    TMainWindowWidgets frontendWidgets();
    // The command an entry (main menu or pop-up, by its component name) runs.
    // handlerFlipsCheck: the command sets the entry's check mark itself.
    void SetCommand(const QString& actionName, std::function<void()> run, bool handlerFlipsCheck = false);
    void runAction(QAction* a);
    void wirePlayer();
    void FormClose();
    void switchLanguage();
    // A key of a search box or the result limit; true when the key goes no further.
    // The search box whose drop-down list watched is, if any.
    QComboBox* dropDownOwner(QObject* watched) const;
    bool searchKey(QObject* watched, QKeyEvent* k);

    TResultGridView* erg_ = nullptr;
    std::unique_ptr<QtFrontend> frontend_;
    // Goes after the core, which hands the player its callbacks.
    std::unique_ptr<QtPlayer> player_;
    std::unique_ptr<TTunarisCore> core_;
    TCopyForm* copyForm_ = nullptr;
    bool closed_ = false;
    QString helpFile_;
    std::unique_ptr<TGermanModule> germanModule_; // installed while the window speaks German
    QLabel* panels_[6] = {};
    int panelWidths_[6] = {50, 50, 50, 50, 50, 50};
    QMenu* popupMenu1_ = nullptr;
    QMenu* sortResultsPopup_ = nullptr;
    QMenu* sortDatabasePopup_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QWidget* searchPanel_ = nullptr;
    QGroupBox* group_ = nullptr;
    QComboBox* titel_ = nullptr;
    QComboBox* album_ = nullptr;
    QComboBox* artist_ = nullptr;
    QComboBox* userfeld_ = nullptr;
    QSpinBox* maxErg_ = nullptr;
    QLabel* titelLabel_ = nullptr;
    QLabel* albumLabel_ = nullptr;
    QLabel* artistLabel_ = nullptr;
    QLabel* bild_ = nullptr;
    QWidget* playerControls_ = nullptr;
    QProgressBar* positionBar_ = nullptr;
    QProgressBar* volumeBar_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* timer1_ = nullptr;
    int windowsStil_ = 0;
    int posmode_ = 0;
    int wheelRest_ = 0;
    // The last key pressed in a search box, and the box's text before it: its release
    // searches only if the press went to that box too.
    struct TBoxKey {
        QObject* box = nullptr;
        int key = 0;
        QString text;
    } boxKey_;
    // The search box whose drop-down list the last mouse release went to.
    QComboBox* mousePick_ = nullptr;
    std::map<QString, QAction*> actions_;
    std::vector<QAction*> styleActions_;
    std::map<QString, std::function<void()>> commands_;
    std::map<QString, bool> handlerFlipsCheck_;
};
