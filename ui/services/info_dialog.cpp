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

#include <QDateTime>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

char userDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? point[0].toLatin1() : '.';
}

// Runs a transfer on a worker thread while the window goes on handling its events.
TFetchResult fetchInBackground(const std::string& url, const TFetchLimits& limits, const std::string& caFile,
                               const std::shared_ptr<std::atomic<bool>>& cancel)
{
    auto result = std::make_shared<TFetchResult>();
    std::unique_ptr<QThread> worker(
        QThread::create([=] { *result = FetchOverHttps(url, limits, caFile, cancel.get()); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The loop also ends when the application quits: stop the transfer before leaving.
    if (!worker->isFinished()) cancel->store(true);
    worker->wait();
    return std::move(*result);
}

QString programDateText()
{
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return {};
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(st.st_mtim.tv_sec) * 1000 +
                                                       st.st_mtim.tv_nsec / 1000000);
    return QLocale::system().toString(t, QLocale::ShortFormat);
}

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
    connect(this, &QDialog::finished, this, &Tinfodialog::Formclose);

    FormCreate(uiLanguage < 0 ? GetUiLanguage() : uiLanguage);
}

Tinfodialog::~Tinfodialog() { cancel_->store(true); }

void Tinfodialog::FormCreate(int uiLanguage)
{
    const TFolderEnvironment env = TFolderEnvironment::FromProcess();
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

void Tinfodialog::message(int icon, const std::string& text, int helpContext)
{
    QMessageBox box(static_cast<QMessageBox::Icon>(icon),
                    MessageBoxCaption(icon == QMessageBox::Critical ? TMsgKind::Error : TMsgKind::Information), Q(text),
                    QMessageBox::NoButton, this);
    box.setObjectName("MessageBox");
    // The server's answer and system errors are shown as they stand.
    box.setTextFormat(Qt::PlainText);
    box.setProperty("HelpContext", helpContext);
    helpKey(&box, helpContext);
    box.addButton(QObject::tr("OK"), QMessageBox::AcceptRole)->setObjectName("OkButton");
    box.exec();
}

bool Tinfodialog::confirm(const std::string& text, int helpContext)
{
    QMessageBox box(QMessageBox::Question, MessageBoxCaption(TMsgKind::Confirmation), Q(text), QMessageBox::NoButton,
                    this);
    box.setObjectName("MessageBox");
    box.setProperty("HelpContext", helpContext);
    helpKey(&box, helpContext);
    // Yes only downloads; the archive's name is asked for afterwards.
    return ExecYesNo(box, TDefaultAnswer::Yes);
}

QString Tinfodialog::askArchiveName()
{
    const TFolderEnvironment env = TFolderEnvironment::FromProcess();
    const QString folder = QString::fromStdString(UserDirFolder(env, "DOWNLOAD", "Downloads"));
    QFileDialog d(this, QString(), folder, QtFileFilter(Texts.SaveFilter));
    d.setObjectName("SaveDialog");
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setDefaultSuffix("zip");
    d.selectFile(folder + QString::fromStdString(ProgramBaseName(env)) + ".zip");
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return QString::fromStdString(ChangeFileExt(d.selectedFiles().first().toStdString(), ".zip"));
}

void Tinfodialog::Getnewversionclick()
{
    QPointer<Tinfodialog> self(this);
    getnewversion_->setEnabled(false);
    struct Reenable {
        QPointer<Tinfodialog>& box;
        ~Reenable()
        {
            if (box) box->getnewversion_->setEnabled(true);
        }
    } reenable{self};

    const TUpdateSettings settings = ReadUpdateSettings(iniFile_);
    const std::string zip = Zipname.toStdString();
    const std::shared_ptr<std::atomic<bool>> cancel = cancel_;
    const TFetchResult ver = fetchInBackground(VersionFileUrl(settings, zip), kVersionFileLimits, TrustedCaFile, cancel);
    if (!self) return;
    if (!ver.Ok) {
        message(QMessageBox::Critical, ver.Error, 300);
        return;
    }
    // The number is read here, with its decimal comma; the process's number format stays.
    const std::string numberText = VersionNumberText(ver.Body);
    const std::optional<TVersionNumber> server = ParseVersionNumber(numberText);
    if (!server) {
        message(QMessageBox::Critical, "'" + numberText + "' is not a valid floating point value", 300);
        return;
    }
    TVersionNumber installed;
    if (!GetProgramVersionNumber(installed)) return;
    if (*server <= installed) {
        message(QMessageBox::Information, Texts.ActualVersion, 0);
        return;
    }
    const char sep = userDecimalSeparator();
    if (!confirm(Format(Texts.Upgrade, {installed.AsFloat(), server->AsFloat()}, sep), 0)) return;

    const TFetchResult archive = fetchInBackground(ArchiveUrl(settings, zip), kArchiveLimits, TrustedCaFile, cancel);
    if (!self) return;
    if (!archive.Ok) {
        message(QMessageBox::Information, Texts.ConnectError + "\n" + archive.Error, 0);
        return;
    }
    const QString file = askArchiveName();
    if (file.isEmpty()) return;
    if (const std::error_code ec = AtomicWriteFile(file.toStdString(), archive.Body)) {
        message(QMessageBox::Critical, Format(Texts.WriteError, {file.toStdString(), ec.message()}), 0);
        return;
    }
    if (!OpenUrl(QUrl::fromLocalFile(file))) message(QMessageBox::Information, Texts.NoUnzipper, 0);
    message(QMessageBox::Information, Format(Texts.Installed, {installed.AsFloat(), server->AsFloat()}, sep), 0);
}
