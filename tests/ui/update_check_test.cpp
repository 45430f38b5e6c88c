// The about box's update check against a local HTTPS server, and the version rules.
#include "catalogue/store/ini_file.h"
#include "support/https_test_server.h"
#include "ui/services/https_fetch.h"
#include "ui/services/info_dialog.h"
#include "ui/services/program_version.h"
#include "ui/ui_test_support.h"
#include "ui/window/tunarisformular.h"

#include "tunaris_version.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

#include <clocale>
#include <deque>
#include <filesystem>

namespace {

// The version text is the build's version macro, " Build: " and the build number, and the version
// number carries the same major and minor as the build macros.
TEST(ProgramVersion, TextAndNumberComeFromTheBuild)
{
    std::string text;
    ASSERT_TRUE(GetProgramVersionText(text));
    EXPECT_EQ(text, std::string(TUNARIS_VERSION) + " Build: " + std::to_string(TUNARIS_BUILD_NUMBER));
    TVersionNumber v;
    ASSERT_TRUE(GetProgramVersionNumber(v));
    EXPECT_EQ(v.Major, TUNARIS_VERSION_MAJOR);
    EXPECT_EQ(v.Minor, TUNARIS_VERSION_MINOR);
}

// Each body goes through VersionNumberText before it is parsed, so "4,6\nmore" is read as "4,6",
// while "v4,6" gives nothing readable and fails. A missing part counts as 0 ("4," is 4,0 and ",5"
// is 0,5). Three parts, a lone comma, an empty text and a major beyond long long all fail.
TEST(ProgramVersion, ServerTextsAreReadAsWholeNumberPairs)
{
    struct Case {
        const char* body;
        bool ok;
        long long major, minor;
        double shown;
    } cases[] = {
        {"4,6\nmore", true, 4, 6, 4.6},
        {"4,12", true, 4, 12, 4.12},
        {"4", true, 4, 0, 4.0},
        {"4,", true, 4, 0, 4.0},
        {",5", true, 0, 5, 0.5},
        {"v4,6", false},
        {"", false},
        {"4,5,6", false},
        {",", false},
        {"99999999999999999999,1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto v = ParseVersionNumber(VersionNumberText(c.body));
        ASSERT_EQ(v.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(v->Major, c.major);
        EXPECT_EQ(v->Minor, c.minor);
        EXPECT_DOUBLE_EQ(v->AsFloat(), c.shown);
    }
    // The pairs compare as whole numbers, not as decimals: 4,12 is newer than 4,5 because 12 > 5,
    // although 4.12 < 4.5. Likewise 4,50 is newer than 4,5, although 4.50 equals 4.5.
    const auto v4_5 = *ParseVersionNumber("4,5"), v4_12 = *ParseVersionNumber("4,12");
    EXPECT_TRUE(v4_12 > v4_5);
    EXPECT_FALSE(v4_5 > v4_12);
    EXPECT_TRUE(*ParseVersionNumber("5,0") > v4_12);
    EXPECT_TRUE(*ParseVersionNumber("4,50") > v4_5);
}

// Answers the modal windows that open one after the other, and keeps what each said.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    // Every 10 ms the timer looks at the active modal widget. A modal it has not seen yet takes
    // the next step, and a message box first has its text and its "HelpContext" property recorded.
    // Other modals, such as file dialogs, record nothing, so Texts holds message boxes only.
    explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // The modal already answered may still be active while it closes, so it is skipped
            // rather than given a second step. Once the steps run out, later modals are left
            // alone.
            if (!w || w == last_ || steps_.empty()) return;
            last_ = w;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                Texts.push_back(box->text().toStdString());
                HelpContexts.push_back(box->property("HelpContext").toInt());
            }
            // The step is taken off the queue before it runs. Done then counts it even when the
            // step returns early at a failed assertion.
            Step step = std::move(steps_.front());
            steps_.pop_front();
            step(w);
        });
        timer_.start(10);
    }
    bool Done() const { return steps_.empty(); }

    std::vector<std::string> Texts;
    std::vector<int> HelpContexts;

private:
    std::deque<Step> steps_;
    // A QPointer turns null when its widget is deleted, so a new modal that happens to get the old
    // address is not mistaken for the last one.
    QPointer<QWidget> last_;
    QTimer timer_;
};

// Buttons are looked up by object name, so the steps do not depend on the captions of either
// language.
void Press(QWidget* box, const char* button) { box->findChild<QPushButton*>(button)->click(); }
ModalScript::Step PressOk()
{
    return [](QWidget* w) { Press(w, "OkButton"); };
}
ModalScript::Step PressYes()
{
    return [](QWidget* w) { Press(w, "YesButton"); };
}
ModalScript::Step PressNo()
{
    return [](QWidget* w) { Press(w, "NoButton"); };
}
ModalScript::Step SaveAs(const std::string& path)
{
    return [path](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // What the user types into the name box (selectFile leaves a focused box alone).
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(path));
        // accept is invoked through the meta-object system, so the dialog takes the name in its
        // name box just as a press on Save would.
        QMetaObject::invokeMethod(d, "accept");
    };
}

// One HTTPS server serves the whole suite, since SetUpTestSuite creates it once. Each test gets
// its own FreshHome, and with it its own settings file and Downloads folder.
class UpdateCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new HttpsTestServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // Every test starts from this server state: version "99,1", which the box shows as 99.10 and
    // which is newer than the build; the archive in place; no redirect; no hold on the version
    // file; and an empty request log.
    void SetUp() override
    {
        server->ClearLog();
        server->Put("/download/tunaris.ver", "99,1\r\n");
        server->Put("/download/tunaris.zip", archive);
        server->ClearRedirect("/download/tunaris.ver");
        server->Release("/download/tunaris.ver");
        setBase(server->Url("/download/"));
        downloads = home.dir.mkdir("Downloads") + "/";
    }

    // BaseUrl is where the check looks for the files. TestCaFile names the tests' authority in the
    // settings file, and AnAuthorityNamedInTheSettingsFileIsNotTrusted shows that this alone earns
    // no trust. The assertion fails the test when the file cannot be written.
    void setBase(const std::string& base)
    {
        TMemIniFile ini(home.folders.IniFileName);
        ini.WriteString("Update", "BaseUrl", base);
        ini.WriteString("Update", "TestCaFile", server->CaFile());
        ASSERT_TRUE(ini.UpdateFile());
    }

    // Runs the check in an English box whose desktop opener only records; trustServer
    // hands the box the authority of the tests' server.
    void runCheck(ModalScript& script, bool openerWorks = true, bool trustServer = true)
    {
        // Language 1 gives the English texts that the InfoDialog test checks. The box is held by a
        // QPointer, so the delete below is harmless if the box has already deleted itself.
        QPointer<Tinfodialog> box = new Tinfodialog(home.folders.IniFileName, nullptr, 1);
        box->Zipname = "tunaris.zip";
        if (trustServer) box->TrustedCaFile = server->CaFile();
        // The opener returns openerWorks, so passing false lets a test see how the box reports a
        // failed opener.
        box->OpenUrl = [this, openerWorks](const QUrl& url) {
            opened.push_back(url);
            return openerWorks;
        };
        box->show();
        // The check goes on from the event loop after this call, and the script answers its modals
        // while waitForCheckEnd spins that loop. Done then confirms that each scripted answer was
        // used.
        box->Getnewversionclick();
        waitForCheckEnd(box);
        EXPECT_TRUE(script.Done());
        delete box;
    }

    // The check goes on from the event loop; its button is back once it has ended.
    static void waitForCheckEnd(const QPointer<Tinfodialog>& box)
    {
        // The wait ends when the box is gone or its button is enabled again, with the same minute
        // as kStateWaitMs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box || box->Getnewversion()->isEnabled(); }, 60000));
    }

    static HttpsTestServer* server;
    FreshHome home;
    std::string downloads;
    std::vector<QUrl> opened;
    // The archive is 5004 bytes, and tests compare the saved file with it byte for byte.
    const std::string archive = std::string("PK\x03\x04", 4) + std::string(5000, 'z');
};
HttpsTestServer* UpdateCheck::server = nullptr;

// Yes answers the upgrade question, the save dialog gets update.tar, and OK closes the last
// report. Each file is asked for with HEAD and then GET. The saved name gets ".zip" instead of
// ".tar", and the opener receives that file's local URL. Only two texts are recorded, because the
// save dialog is no message box.
TEST_F(UpdateCheck, NewerVersionIsFetchedSavedWithZipExtensionAndOpened)
{
    ModalScript script({PressYes(), SaveAs(downloads + "update.tar"), PressOk()});
    runCheck(script);
    EXPECT_EQ(server->Requests(), (std::vector<std::string>{"HEAD /download/tunaris.ver", "GET /download/tunaris.ver",
                                                            "HEAD /download/tunaris.zip", "GET /download/tunaris.zip"}));
    ASSERT_EQ(script.Texts.size(), 2u);
    EXPECT_EQ(script.Texts[0], "Version 1.00, on the Server you find 99.10.\ndo you want to upgrade?");
    EXPECT_EQ(script.Texts[1].rfind("Installed version 1.00\nVersion on the Server 99.10\n", 0), 0u);
    EXPECT_EQ(ReadFileBytes(downloads + "update.zip"), archive);
    EXPECT_FALSE(std::filesystem::exists(downloads + "update.tar"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(downloads + "update.zip")));
    // Nothing but the archive is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads), {}), 1);
}

// The archive is written under the typed name with ".zip": a file of that name is replaced
// only when the user says so, asked about that name, with No as the default.
TEST_F(UpdateCheck, AnArchiveOfTheNameWithZipIsReplacedOnlyWhenTheUserSaysSo)
{
    // The save dialog step saves twice under update.bin, which becomes update.zip. The first
    // question is answered with Return, so its default button decides; the second is answered with
    // a click on Yes. asked holds the caption, the text, both buttons and the default, which is
    // No.
    const std::string precious = "the user's own archive";
    home.dir.write("Downloads/update.zip", precious);
    QStringList asked;
    bool keptAfterNo = false;
    ModalScript script({PressYes(),
                        [&](QWidget* w) {
                            auto* d = qobject_cast<QFileDialog*>(w);
                            ASSERT_NE(d, nullptr);
                            SaveOverAFile(d, QString::fromStdString(downloads + "update.bin"), [&](QMessageBox* box) {
                                asked = QuestionWords(box);
                                PressKey(Qt::Key_Return);
                            });
                            // The check runs right after the first save: a refused replacement
                            // must leave the dialog open and the user's file untouched.
                            keptAfterNo = d->isVisible() && ReadFileBytes(downloads + "update.zip") == precious;
                            SaveOverAFile(d, QString::fromStdString(downloads + "update.bin"), [](QMessageBox* box) {
                                ClickInto(child<QPushButton>(box, "YesButton"));
                            });
                        },
                        PressOk()});
    runCheck(script);
    EXPECT_EQ(asked, QStringList({"Confirm", "update.zip already exists.\nDo you want to replace it?", "&Yes", "&No", "&No"}));
    EXPECT_TRUE(keptAfterNo);
    EXPECT_EQ(ReadFileBytes(downloads + "update.zip"), archive);
    EXPECT_FALSE(std::filesystem::exists(downloads + "update.bin"));
}

// The version file is read up to the newline, giving 4,6, which is shown as 4.60. No declines the
// upgrade, so only the version file's HEAD and GET reach the server.
TEST_F(UpdateCheck, VersionFileIsReadUpToTheFirstOtherCharacter)
{
    server->Put("/download/tunaris.ver", "4,6\nmore");
    ModalScript script({PressNo()});
    runCheck(script);
    ASSERT_EQ(script.Texts.size(), 1u);
    EXPECT_EQ(script.Texts[0], "Version 1.00, on the Server you find 4.60.\ndo you want to upgrade?");
    EXPECT_EQ(server->Requests().size(), 2u);
}

// Because "v4,6" starts with a character outside the number, the text read is empty, and the
// message quotes ''. Both decimal points are taken before the check and must be unchanged after
// it, for the C library and for Qt alike.
TEST_F(UpdateCheck, UnreadableVersionIsAnErrorAndTheNumberFormatStays)
{
    server->Put("/download/tunaris.ver", "v4,6");
    const std::string cPoint = std::localeconv()->decimal_point;
    const QString qtPoint = QLocale().decimalPoint();
    ModalScript script({PressOk()});
    runCheck(script);
    EXPECT_EQ(script.Texts, std::vector<std::string>{"'' is not a valid floating point value"});
    EXPECT_EQ(script.HelpContexts, std::vector<int>{300});
    EXPECT_EQ(std::localeconv()->decimal_point, cPoint);
    EXPECT_EQ(QLocale().decimalPoint(), qtPoint);
}

// Version 1,0, version 0,12 and the build's own version are each no newer than the installed one.
// Each body gets only the version file's two requests and the "actual version" text. The log is
// cleared by hand here because SetUp runs once for the whole loop.
TEST_F(UpdateCheck, SameOrOlderVersionOnTheServerOffersNothing)
{
    for (const std::string& body : std::vector<std::string>{"1,0", "0,12", std::to_string(TUNARIS_VERSION_MAJOR) + "," + std::to_string(TUNARIS_VERSION_MINOR)}) {
        SCOPED_TRACE(body);
        server->ClearLog();
        server->Put("/download/tunaris.ver", body);
        ModalScript script({PressOk()});
        runCheck(script);
        EXPECT_EQ(script.Texts, std::vector<std::string>{"You have the actual version installed!"});
        EXPECT_EQ(server->Requests().size(), 2u);
    }
}

// Each case changes one thing and expects an error that mentions the cause, help context 300, and
// a given count of logged requests. An http base is refused before any request reaches the server.
// The over-size body is "4," followed by 2 << 20 = 2097152 digits, well over the stated 1024-byte
// limit.
TEST_F(UpdateCheck, RefusedTransfersOfTheVersionFileShowTheirErrorWithHelpContext300)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        size_t requests;
        const char* says;
    } cases[] = {
        {"http base", [this] { setBase(server->Url("/download/", "http")); }, 0, "http"},
        {"redirect to http", [] { server->Redirect("/download/tunaris.ver", server->Url("/download/x.ver", "http")); }, 1, "http"},
        {"over-size file", [] { server->Put("/download/tunaris.ver", "4," + std::string(2 << 20, '1')); }, 1, "more than 1024 bytes"},
        {"missing file", [] { server->Remove("/download/tunaris.ver"); }, 1, "404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture exists once for the whole loop, so SetUp is called by hand to undo the
        // previous case's server and settings changes.
        SetUp();
        c.arrange();
        ModalScript script({PressOk()});
        runCheck(script);
        ASSERT_EQ(script.Texts.size(), 1u);
        EXPECT_NE(script.Texts[0].find(c.says), std::string::npos) << script.Texts[0];
        EXPECT_EQ(script.HelpContexts, std::vector<int>{300});
        EXPECT_EQ(server->Requests().size(), c.requests);
    }
}

// Only Yes and OK are scripted, so the failed archive fetch must be reported without any save
// dialog appearing. Its text starts with the connection message and carries the 404.
TEST_F(UpdateCheck, MissingArchiveShowsTheConnectionTextWithTheTransfersReason)
{
    server->Remove("/download/tunaris.zip");
    ModalScript script({PressYes(), PressOk()});
    runCheck(script);
    ASSERT_EQ(script.Texts.size(), 2u);
    EXPECT_EQ(script.Texts[1].rfind("Error when connecting the server!\n", 0), 0u) << script.Texts[1];
    EXPECT_NE(script.Texts[1].find("404"), std::string::npos) << script.Texts[1];
    EXPECT_TRUE(opened.empty());
}

// The first block forces a write failure: the message must name the ".zip" file, and nothing is
// opened. The second block lets the opener fail: the archive is still saved whole, and the failure
// becomes the second of three message boxes.
TEST_F(UpdateCheck, UnwritableArchiveNamesTheFileAndAnOpenerFailureIsReported)
{
    {
        // The name the extension is forced to is taken by a folder, which no write replaces.
        home.dir.write("Downloads/update.zip/keep", "x");
        ModalScript script({PressYes(), SaveAs(downloads + "update.tar"), PressOk()});
        runCheck(script);
        ASSERT_EQ(script.Texts.size(), 2u);
        EXPECT_EQ(script.Texts[1].rfind("The file " + downloads + "update.zip can not be written: ", 0), 0u) << script.Texts[1];
        EXPECT_TRUE(opened.empty());
        std::filesystem::remove_all(downloads + "update.zip");
    }
    {
        ModalScript script({PressYes(), SaveAs(downloads + "update.zip"), PressOk(), PressOk()});
        runCheck(script, false);
        ASSERT_EQ(script.Texts.size(), 3u);
        EXPECT_EQ(script.Texts[1], "ZIP Decompressor can not be started!");
        EXPECT_EQ(ReadFileBytes(downloads + "update.zip"), archive);
    }
}

// FetchOverHttps is called directly, with the version file's limits. It succeeds only with the
// tests' authority and with the host name that the certificate names.
TEST_F(UpdateCheck, PeerAndHostAreVerified)
{
    const std::string url = server->Url("/download/tunaris.ver");
    EXPECT_TRUE(FetchOverHttps(url, kVersionFileLimits, server->CaFile()).Ok);
    // Without the tests' authority the certificate is not trusted.
    EXPECT_FALSE(FetchOverHttps(url, kVersionFileLimits, "").Ok);
    // The certificate names 127.0.0.1, not localhost.
    const std::string byName = "https://localhost:" + std::to_string(server->Port()) + "/download/tunaris.ver";
    EXPECT_FALSE(FetchOverHttps(byName, kVersionFileLimits, server->CaFile()).Ok);
}

// Without TrustedCaFile the box refuses the transfer before any logged request and shows one
// message with help context 300. The only step closes that message.
TEST_F(UpdateCheck, AnAuthorityNamedInTheSettingsFileIsNotTrusted)
{
    // The settings file names the server's authority ("TestCaFile", written by setBase).
    ModalScript script({[](QWidget* w) { w->close(); }});
    runCheck(script, true, false);
    ASSERT_EQ(script.Texts.size(), 1u);
    EXPECT_EQ(script.HelpContexts, std::vector<int>{300}) << script.Texts[0];
    EXPECT_EQ(server->Requests(), std::vector<std::string>{});
}

// The toolbar button of a main-window entry, clicked as a mouse does.
void clickToolButton(TTunarisformular& w, const char* entry)
{
    // The toolbar's widget for the menu entry's action is clicked, so the click goes through the
    // same action as the menu entry.
    QWidget* b = child<QToolBar>(&w, "ToolBar1")->widgetForAction(menuEntry(&w, entry));
    ASSERT_NE(b, nullptr) << entry;
    QTest::mouseClick(b, Qt::LeftButton);
}

// A check started while a scan lets events through waits for the server from the event
// loop: Cancel ends the scan, and a search runs while the server has not yet answered.
TEST_F(UpdateCheck, ACheckStartedDuringAScanLeavesCancelAndSearchFree)
{
    // The held version file keeps the check waiting at the server until Release is called below.
    server->Hold("/download/tunaris.ver");
    TTunarisformular w;
    CheckTable(w);
    QPointer<Tinfodialog> box;
    QString report;
    // This runs where the scan first lets events through. It opens the info box from the toolbar,
    // trusts the tests' authority and starts the check. Cancel is queued so that it is pressed
    // only after the click has returned to the event loop, with the next message read into report.
    BuildCatalogueDuring(w, home, [&] {
        clickToolButton(w, "Info1");
        box = w.findChild<Tinfodialog*>();
        ASSERT_TRUE(box);
        box->TrustedCaFile = server->CaFile();
        box->Getnewversion()->click();
        // The user presses Cancel meanwhile.
        QMetaObject::invokeMethod(
            &w,
            [&] {
                ReadNextMessage(report);
                clickToolButton(w, "Canceladdfiles1");
            },
            Qt::QueuedConnection);
    });

    EXPECT_TRUE(report.startsWith("New Database cancelled after")) << report.toStdString();
    ASSERT_TRUE(box);
    // The disabled button shows that the check is still waiting while the scan has already been
    // cancelled.
    EXPECT_FALSE(box->Getnewversion()->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([] { return !server->Requests().empty(); }, 30000)); // the check waits at the server
    // No build may still be running, or the search below would be tested against the scan rather
    // than alongside the check.
    ASSERT_FALSE(w.Core().state.buildflag);
    // A title search for "a" runs through the keyboard while the check still waits, and it must
    // finish.
    ClickInto(child<QComboBox>(&w, "Titel"));
    TypeKeys("a");
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(w.windowTitle().startsWith("Search finished in")) << w.windowTitle().toStdString();
    EXPECT_FALSE(box->Getnewversion()->isEnabled());

    // The server answers at last, and the check goes on with its question.
    ModalScript script({PressNo()});
    // The script was made before the release, so the upgrade question that follows is answered
    // with No.
    server->Release("/download/tunaris.ver");
    waitForCheckEnd(box);
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(script.Texts.size(), 1u);
    EXPECT_EQ(script.Texts[0], "Version 1.00, on the Server you find 99.10.\ndo you want to upgrade?");

    // A box closed while its transfer waits goes at once, the transfer with it.
    server->Hold("/download/tunaris.ver");
    // With the version file held again, the box is closed during its transfer, and the QPointer
    // must turn null within 30 s.
    box->Getnewversion()->click();
    QTest::mouseClick(box->Okbut(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 30000));
}

// Language 0 gives the German texts and language 1 the English ones. The update button stays
// hidden in this box, and the box has a fixed size. The three link buttons go through OpenUrl,
// which is replaced before they are clicked so that nothing is really opened.
TEST(InfoDialog, ShowsVersionDateAndHomepageInEitherLanguage)
{
    FreshHome home;
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        QPointer<Tinfodialog> box = new Tinfodialog(home.folders.IniFileName, nullptr, language);
        box->show();
        std::string version;
        GetProgramVersionText(version);
        EXPECT_EQ(box->Versionlabel()->text().toStdString(), "Version : " + version + " (64 Bit)");
        EXPECT_TRUE(box->Homepagelabel()->text().startsWith("Homepage: https://"));
        EXPECT_TRUE(box->Homepagelabel()->text().contains(".invalid/"));
        EXPECT_TRUE(box->Datumlabel()->text().startsWith(language == 0 ? "vom " : "from : "));
        EXPECT_GT(box->Datumlabel()->text().size(), 10);
        EXPECT_EQ(box->windowTitle(), language == 0 ? "Info über Tunaris" : "Info about Tunaris");
        EXPECT_EQ(box->Emailbut()->text(), language == 0 ? "&Mail" : "&Email");
        EXPECT_FALSE(box->Getnewversion()->isVisible());
        EXPECT_EQ(box->minimumSize(), box->maximumSize());
        std::vector<QString> urls;
        box->OpenUrl = [&](const QUrl& u) {
            urls.push_back(u.toString());
            return true;
        };
        box->Homepagebut()->click();
        box->Emailbut()->click();
        box->SpendenButton()->click();
        ASSERT_EQ(urls.size(), 3u);
        EXPECT_EQ(urls[0], box->Homepage);
        EXPECT_TRUE(urls[1].startsWith("mailto:"));
        EXPECT_TRUE(urls[1].contains("contact@tunaris.invalid"));
        EXPECT_TRUE(urls[2].startsWith("https://"));
        box->Okbut()->click();
        // After Ok, the box is gone only once the deferred deletes are delivered, which shows that
        // its deletion was posted. Sending those events now lets isNull be checked without an
        // event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

} // namespace
