#pragma once
// The about box: version, program date and homepage, buttons for the homepage, mail and
// donation pages, and the manual update check (its button hidden, as the layout has it).
#include <QDialog>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QStatusBar;
class QThread;
class QUrl;
struct TFetchLimits;
struct TFetchResult;

// The box's nine texts (numbered as in the comments), German by default; plus the
// error of an archive that cannot be saved.
struct TInfoDialogTexts {
    std::string From;          // 0 "from : "
    std::string Upgrade;       // 1 installed %f, server %f: upgrade?
    std::string NoUnzipper;    // 2
    std::string SaveFilter;    // 3 "Anything (*.*)|*.*"
    std::string InfoAbout;     // 4 "Info about "
    std::string Downloaded;    // 5 "%d of %d Bytes downloaded" (shown nowhere)
    std::string Installed;     // 6 installed %f, server %f: close and unpack
    std::string ConnectError;  // 7
    std::string ActualVersion; // 8
    std::string WriteError;    // "%s" file, "%s" reason
};
// German for language class 0, English for every other.
TInfoDialogTexts InfoDialogTexts(int uiLanguage);

class Tinfodialog : public QDialog {
    Q_OBJECT
public:
    // Modeless; the box deletes itself when closed. FormCreate runs here with the language
    // class (-1: the user's). The update check reads its settings from iniFile.
    explicit Tinfodialog(const std::string& iniFile, QWidget* parent = nullptr, int uiLanguage = -1);
    ~Tinfodialog() override;

    QLabel* Versionlabel() const { return versionlabel_; }
    QLabel* Datumlabel() const { return datumlabel_; }
    QLabel* Homepagelabel() const { return homepagelabel_; }
    QPushButton* Okbut() const { return okbut_; }
    QPushButton* Getnewversion() const { return getnewversion_; }
    QPushButton* Homepagebut() const { return homepagebut_; }
    QPushButton* Emailbut() const { return emailbut_; }
    QPushButton* SpendenButton() const { return spendenButton_; }
    QStatusBar* Statusbar() const { return statusbar_; }

    QString Version;
    QString Zipname;
    QString Homepage;
    QString Mailadresse;
    QString ApplicationTitle;
    TInfoDialogTexts Texts;
    // Opens a web page, a mail or a file with the desktop's program; tests put their own here.
    std::function<bool(const QUrl&)> OpenUrl;
    // The only authority the update check trusts in place of the system's: the tests'
    // own server. Nothing read from a file ever sets it.
    std::string TrustedCaFile;
    // Opens the help page at the section of a help context (F1 in the box and its messages).
    std::function<void(int)> ShowHelp;

    void FormCreate(int uiLanguage);
    void FormShow();
    void Formclose();
    void Okbutclick();
    void Homepagebutclick();
    void Emailbutclick();
    void SpendenButtonClick();
    // Starts the update check and returns at once: each transfer runs on a worker thread
    // and each question is shown without waiting, the next step following its answer.
    // The button stays disabled until the check has ended.
    void Getnewversionclick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct UpdateRun;

    // F1 in that window opens the help at the context's section.
    void helpKey(QWidget* window, int helpContext);
    // Each shows its window and returns; then runs once the user has answered.
    void message(int icon, const std::string& text, int helpContext, std::function<void()> then);
    void confirm(const std::string& text, int helpContext, std::function<void(bool yes)> then);
    void askArchiveName(std::function<void(const QString& file)> then);
    // Runs the transfer on a worker thread; then runs here with its result.
    void fetch(const std::string& url, const TFetchLimits& limits, void (Tinfodialog::*then)(TFetchResult));
    // The steps of the update check after each transfer and answer.
    void versionFetched(TFetchResult ver);
    void upgradeAnswered(bool yes);
    void archiveFetched(TFetchResult archive);
    void archiveNamed(const QString& file);
    void showInstalled();
    void endCheck();

    QLabel* versionlabel_;
    QLabel* datumlabel_;
    QLabel* homepagelabel_;
    QPushButton* okbut_;
    QPushButton* getnewversion_;
    QPushButton* homepagebut_;
    QPushButton* emailbut_;
    QPushButton* spendenButton_;
    QStatusBar* statusbar_;
    // Raised when the box goes, so a running transfer ends at once.
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::string iniFile_;
    // The update check in progress (none when null) and its running transfer.
    std::unique_ptr<UpdateRun> run_;
    std::unique_ptr<QThread> worker_;
};

// Opens the donation page the way the box's button does (also the main window's Donate entry).
bool OpenDonationPage(const std::function<bool(const QUrl&)>& openUrl);
