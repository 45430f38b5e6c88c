/*
 * Builds the about box and runs its update check as a chain of steps that never block.
 * Getnewversionclick creates an UpdateRun and calls fetch, which runs the transfer on a worker
 * thread and calls the next step back on this thread. Each step either ends the check through
 * endCheck or opens a message, a question or the save dialog, and the answer calls the step after
 * it. run_ marks a check in progress and carries the versions and the archive between steps;
 * worker_ holds the running transfer, which the destructor cancels and waits for.
 */
#include "ui/services/info_dialog.h"

#include "catalogue/store/data_folder.h"
#include "catalogue/store/product_addresses.h"
#include "catalogue/texts/ui_language.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "ui/services/https_fetch.h"
#include "ui/services/program_version.h"
#include "ui/services/update_check.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/file_filters.h"
#include "ui/widgets/save_file_dialog.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The separator that the version texts use for %f: the system locale's decimal point when it is a
// single ASCII character (',' in a German locale, for example), otherwise '.'.
char userDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? point[0].toLatin1() : '.';
}

// The running executable's modification time, in the locale's short format. When stat fails it
// returns an empty string, so the label shows only its prefix. Seconds and nanoseconds are folded
// into milliseconds: 5 s and 250000000 ns give 5250.
QString programDateText()
{
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return {};
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(st.st_mtim.tv_sec) * 1000 +
                                                       st.st_mtim.tv_nsec / 1000000);
    return QLocale::system().toString(t, QLocale::ShortFormat);
}

// Auto-default is off so that a focused button never takes over Enter; only the OK button, made
// default in the constructor, answers it.
QPushButton* button(QWidget* parent, const char* text, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TInfoDialogTexts InfoDialogTexts(int uiLanguage)
{
    if (uiLanguage == 0)
        return {"vom ",
                "Version %f, auf dem Server ist %f.\nAktualisieren?",
                "ZIP Entpacker kann nicht geöffnet werden!",
                "Alles (*.*)|*.*",
                "Info über ",
                "Heruntergeladen %d von %d Bytes",
                "Installierte Version %f\nVersion auf dem Server %f\nBitte beenden Sie nun zuerst dieses Programm.\n"
                "Danach entpacken Sie nun die Dateien im Zip Archiv in ihr Programmverzeichnis",
                "Problem beim Verbinden mit dem Server",
                "Derzeit befindet sich keine aktuellere Version auf dem Server",
                "Die Datei %s kann nicht geschrieben werden: %s"};
    return {"from : ",
            "Version %f, on the Server you find %f.\ndo you want to upgrade?",
            "ZIP Decompressor can not be started!",
            "Anything (*.*)|*.*",
            "Info about ",
            "%d of %d Bytes downloaded",
            "Installed version %f\nVersion on the Server %f\nPlease close now this program.\n"
            "after that pleas unzip the files of the zip archive in the installation folder",
            "Error when connecting the server!",
            "You have the actual version installed!",
            "The file %s can not be written: %s"};
}

bool OpenDonationPage(const std::function<bool(const QUrl&)>& openUrl)
{
    return openUrl(QUrl(Q(kDonationPage)));
}

// cancel_ is created in the initializer list so the destructor can always raise it, whether or not
// a transfer is running. A negative language class is replaced by the user's before FormCreate
// sets the texts and captions.
Tinfodialog::Tinfodialog(const std::string& iniFile, QWidget* parent, int uiLanguage)
    : QDialog(parent), cancel_(std::make_shared<std::atomic<bool>>(false)), iniFile_(iniFile)
{
    setObjectName("infodialog");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setProperty("HelpContext", 32000);
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    helpKey(this, 32000);

    auto* v = new QVBoxLayout(this);
    versionlabel_ = new QLabel("version", this);
    versionlabel_->setObjectName("Versionlabel");
    datumlabel_ = new QLabel("Datum", this);
    datumlabel_->setObjectName("Datumlabel");
    homepagelabel_ = new QLabel("Homepage", this);
    homepagelabel_->setObjectName("Homepagelabel");
    for (QLabel* l : {versionlabel_, datumlabel_, homepagelabel_}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->addWidget(l);
    }
    auto* row = new QHBoxLayout;
    okbut_ = button(this, "&OK", "Okbut");
    okbut_->setDefault(true);
    getnewversion_ = button(this, "&Neue Version", "Getnewversion");
    getnewversion_->setVisible(false);
    homepagebut_ = button(this, "&Homepage", "Homepagebut");
    emailbut_ = button(this, "&Mail", "Emailbut");
    spendenButton_ = button(this, "Spenden", "SpendenButton");
    for (QPushButton* b : {okbut_, getnewversion_, homepagebut_, emailbut_, spendenButton_}) row->addWidget(b);
    v->addLayout(row);
    statusbar_ = new QStatusBar(this);
    statusbar_->setObjectName("Statusbar");
    statusbar_->setSizeGripEnabled(false);
    v->addWidget(statusbar_);

    connect(okbut_, &QPushButton::clicked, this, &Tinfodialog::Okbutclick);
    connect(getnewversion_, &QPushButton::clicked, this, &Tinfodialog::Getnewversionclick);
    connect(homepagebut_, &QPushButton::clicked, this, &Tinfodialog::Homepagebutclick);
    connect(emailbut_, &QPushButton::clicked, this, &Tinfodialog::Emailbutclick);
    connect(spendenButton_, &QPushButton::clicked, this, &Tinfodialog::SpendenButtonClick);
    // finished is emitted for OK, Escape and the close box alike; Formclose then closes the box,
    // and WA_DeleteOnClose deletes it.
    connect(this, &QDialog::finished, this, &Tinfodialog::Formclose);

    FormCreate(uiLanguage < 0 ? GetUiLanguage() : uiLanguage);
}

// What the steps of one update check pass on to the next.
struct Tinfodialog::UpdateRun {
    TUpdateSettings Settings;
    std::string Zip;
    TVersionNumber Installed;
    TVersionNumber Server;
    // The downloaded archive, kept from the end of the transfer until the save dialog has been
    // answered.
    std::string Archive;
};

Tinfodialog::~Tinfodialog()
{
    // A running transfer ends at its next progress call; its thread must not outlive the box.
    cancel_->store(true);
    if (worker_) worker_->wait();
}

void Tinfodialog::FormCreate(int uiLanguage)
{
    const TFolderEnvironment env = TFolderEnvironment::FromProcess();
    // The lower-cased program base name plus .zip, so a base name of Player gives player.zip; it
    // is used to build both download addresses.
    Zipname = QString::fromStdString(ProgramBaseName(env)).toLower() + ".zip";
    Homepage = Q(uiLanguage == 0 ? kHomepageGerman : kHomepageEnglish);
    Mailadresse = Q(kMailadresse);
    ApplicationTitle = Q(kProductTitle);
    Texts = InfoDialogTexts(uiLanguage);
    if (uiLanguage != 0) {
        getnewversion_->setText("&Get new Version");
        homepagebut_->setText("&Homepage");
        emailbut_->setText("&Email");
        spendenButton_->setText("&Donate");
    }
}

void Tinfodialog::showEvent(QShowEvent* e)
{
    // FormShow runs before the base class shows the box, so the texts and the fixed size are in
    // place when it appears.
    FormShow();
    QDialog::showEvent(e);
}

void Tinfodialog::FormShow()
{
    setWindowTitle(Q(Texts.InfoAbout) + ApplicationTitle);
    std::string version;
    GetProgramVersionText(version);
    Version = QString::fromStdString(version);
    versionlabel_->setText("Version : " + Version + QString(" (%1 Bit)").arg(sizeof(void*) * 8));
    homepagelabel_->setText("Homepage: " + Homepage);
    datumlabel_->setText(Q(Texts.From) + programDateText());
    setFixedSize(sizeHint());
}

void Tinfodialog::Formclose()
{
    // Closing by the close box, Escape or OK: the box goes (WA_DeleteOnClose).
    close();
}

void Tinfodialog::Okbutclick() { accept(); }

void Tinfodialog::Homepagebutclick() { OpenUrl(QUrl(Homepage)); }

void Tinfodialog::Emailbutclick() { OpenUrl(QUrl("mailto:" + Mailadresse)); }

void Tinfodialog::SpendenButtonClick() { OpenDonationPage(OpenUrl); }

void Tinfodialog::helpKey(QWidget* window, int helpContext)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    connect(f1, &QShortcut::activated, this, [this, helpContext] {
        if (ShowHelp) ShowHelp(helpContext);
    });
}

// Shows a box with one OK button and returns without waiting. When the box finishes, by OK or by
// closing, it is deleted later and then runs once. A Critical icon takes the Error kind of
// caption; every other icon takes the Information kind.
void Tinfodialog::message(int icon, const std::string& text, int helpContext, std::function<void()> then)
{
    auto* box = new QMessageBox(static_cast<QMessageBox::Icon>(icon),
                                MessageBoxCaption(icon == QMessageBox::Critical ? TMsgKind::Error : TMsgKind::Information),
                                Q(text), QMessageBox::NoButton, this);
    box->setObjectName("MessageBox");
    // The server's answer and system errors are shown as they stand.
    box->setTextFormat(Qt::PlainText);
    box->setProperty("HelpContext", helpContext);
    helpKey(box, helpContext);
    box->addButton(QObject::tr("OK"), QMessageBox::AcceptRole)->setObjectName("OkButton");
    connect(box, &QDialog::finished, this, [box, then = std::move(then)] {
        box->deleteLater();
        then();
    });
    box->open();
}

// Closing the box any way other than Yes, Escape or the close box included, passes false to then.
void Tinfodialog::confirm(const std::string& text, int helpContext, std::function<void(bool)> then)
{
    auto* box = new QMessageBox(QMessageBox::Question, MessageBoxCaption(TMsgKind::Confirmation), Q(text),
                                QMessageBox::NoButton, this);
    box->setObjectName("MessageBox");
    box->setProperty("HelpContext", helpContext);
    helpKey(box, helpContext);
    // Yes only downloads; the archive's name is asked for afterwards.
    QPushButton* yes = AddYesNoButtons(*box, TDefaultAnswer::Yes);
    connect(box, &QDialog::finished, this, [box, yes, then = std::move(then)] {
        box->deleteLater();
        then(box->clickedButton() == yes);
    });
    box->open();
}

// Offers the user's download folder, with the program's name as the default file. then receives
// the name the dialog settles on, or an empty string when the dialog is cancelled or yields no
// file.
void Tinfodialog::askArchiveName(std::function<void(const QString&)> then)
{
    const TFolderEnvironment env = TFolderEnvironment::FromProcess();
    const QString folder = QString::fromStdString(UserDirFolder(env, "DOWNLOAD", "Downloads"));
    auto* d = new TSaveFileDialog(this, QString(), [this](int context) {
        if (ShowHelp) ShowHelp(context);
    });
    d->setDirectory(folder);
    d->setNameFilter(QtFileFilter(Texts.SaveFilter));
    d->setObjectName("SaveDialog");
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    // The archive is written as .zip whatever extension was typed: the question before a
    // file is replaced is about that name, so the dialog asks it itself.
    d->setOption(QFileDialog::DontConfirmOverwrite, true);
    d->FinalName = [](const QString& chosen) { return QString::fromStdString(ChangeFileExt(chosen.toStdString(), ".zip")); };
    d->setDefaultSuffix("zip");
    d->selectFile(folder + QString::fromStdString(ProgramBaseName(env)) + ".zip");
    connect(d, &QDialog::finished, this, [d, then = std::move(then)](int result) {
        d->deleteLater();
        const QString file = d->FinalFile();
        if (result != QDialog::Accepted || file.isEmpty()) return then(QString());
        then(file);
    });
    d->open();
}

// The worker and this thread share result. The worker fills it before its thread finishes, and the
// handler reads it only after wait, so the two threads never touch it at the same time. then is a
// member pointer, so each step is called on this box.
void Tinfodialog::fetch(const std::string& url, const TFetchLimits& limits, void (Tinfodialog::*then)(TFetchResult))
{
    auto result = std::make_shared<TFetchResult>();
    // worker_ is empty here in every path of the check, because each step starts its transfer only
    // after the previous handler has released the last thread.
    worker_.reset(QThread::create([url, limits, caFile = TrustedCaFile, cancel = cancel_, result] {
        *result = FetchOverHttps(url, limits, caFile, cancel.get());
    }));
    // Queued to this thread: the step runs from the event loop, whatever else is running.
    connect(worker_.get(), &QThread::finished, this, [this, result, then] {
        worker_->wait();
        // The thread is released before the next step runs, since that step may start a new
        // transfer into worker_. It is deleted later because this handler runs from the thread's
        // own signal.
        worker_.release()->deleteLater();
        (this->*then)(std::move(*result));
    });
    worker_->start();
}

void Tinfodialog::Getnewversionclick()
{
    // A click during a running check is ignored; run_ stays set until endCheck.
    if (run_) return;
    run_ = std::make_unique<UpdateRun>();
    getnewversion_->setEnabled(false);
    run_->Settings = ReadUpdateSettings(iniFile_);
    run_->Zip = Zipname.toStdString();
    // The settings are read again for each check, so a change to the ini file takes effect from
    // the next click.
    fetch(VersionFileUrl(run_->Settings, run_->Zip), kVersionFileLimits, &Tinfodialog::versionFetched);
}

void Tinfodialog::versionFetched(TFetchResult ver)
{
    // Every branch ends the check, either at once or after its message is answered, so the button
    // is enabled again.
    const auto end = [this] { endCheck(); };
    if (!ver.Ok) return message(QMessageBox::Critical, ver.Error, 300, end);
    // The number is read here, with its decimal comma; the process's number format stays.
    const std::string numberText = VersionNumberText(ver.Body);
    const std::optional<TVersionNumber> server = ParseVersionNumber(numberText);
    if (!server) return message(QMessageBox::Critical, "'" + numberText + "' is not a valid floating point value", 300, end);
    run_->Server = *server;
    if (!GetProgramVersionNumber(run_->Installed)) return endCheck();
    // Versions compare as whole numbers: installed 4,5 against server 4,12 compares minor 5 with
    // 12, so the server's version is newer and the question is asked.
    if (run_->Server <= run_->Installed) return message(QMessageBox::Information, Texts.ActualVersion, 0, end);
    confirm(Format(Texts.Upgrade, {run_->Installed.AsFloat(), run_->Server.AsFloat()}, userDecimalSeparator()), 0,
            [this](bool yes) { upgradeAnswered(yes); });
}

void Tinfodialog::upgradeAnswered(bool yes)
{
    if (!yes) return endCheck();
    fetch(ArchiveUrl(run_->Settings, run_->Zip), kArchiveLimits, &Tinfodialog::archiveFetched);
}

void Tinfodialog::archiveFetched(TFetchResult archive)
{
    // A failed download shows the connection error text with the transfer's own error on the line
    // below.
    if (!archive.Ok)
        return message(QMessageBox::Information, Texts.ConnectError + "\n" + archive.Error, 0, [this] { endCheck(); });
    // The body is moved into run_ so that it outlives this call while the save dialog is open.
    run_->Archive = std::move(archive.Body);
    askArchiveName([this](const QString& file) { archiveNamed(file); });
}

void Tinfodialog::archiveNamed(const QString& file)
{
    if (file.isEmpty()) return endCheck();
    if (const std::error_code ec = AtomicWriteFile(file.toStdString(), run_->Archive))
        return message(QMessageBox::Critical, Format(Texts.WriteError, {file.toStdString(), ec.message()}), 0,
                       [this] { endCheck(); });
    run_->Archive.clear();
    // The saved file is handed to OpenUrl, which by default opens it with the desktop's program.
    // If that fails the user is told, and the unpacking instructions follow either way.
    if (!OpenUrl(QUrl::fromLocalFile(file)))
        return message(QMessageBox::Information, Texts.NoUnzipper, 0, [this] { showInstalled(); });
    showInstalled();
}

// Shows both versions and asks the user to close the program and unpack the archive; endCheck
// follows once it is answered.
void Tinfodialog::showInstalled()
{
    message(QMessageBox::Information,
            Format(Texts.Installed, {run_->Installed.AsFloat(), run_->Server.AsFloat()}, userDecimalSeparator()), 0,
            [this] { endCheck(); });
}

void Tinfodialog::endCheck()
{
    // Dropping run_ frees any archive still held and lets the next click start a fresh check.
    run_.reset();
    getnewversion_->setEnabled(true);
}
