// The internal player in the window over the real QMediaPlayer (GStreamer plays to a
// fake sink in real time), the cover in `Bild`, and what goes to the desktop.
#include "catalogue/texts/german_texts.h"
#include "core/menu_items.h"
#include "core/tunaris_core.h"
#include "platform/scope_exit.h"
#include "support/encoded_files.h"
#include "support/id3v2_builder.h"
#include "ui/services/qt_player.h"
#include "ui/window/qt_frontend.h"
#include "ui/window/result_grid_view.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"
#include "url_catcher.h"

#include <QAction>
#include <QAudioOutput>
#include <QBuffer>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QTextDocumentFragment>
#include <QUrl>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

const std::string kData = std::string(TUNARIS_TEST_DATA) + "/";
constexpr int kWaitMs = 30000;

std::string jpegSong(const TempFolder& tmp, const std::string& name, QColor colour)
{
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", 90));
    return tmp.write(name, Id3v2Builder(3).text("TIT2", name).picture("image/jpeg", Bytes(data.begin(), data.end())).str() +
                               ReadFileBytes(kData + "cbr64.mp3"));
}

// Keeps every core busy while it lives.
class BusyCores {
public:
    BusyCores()
    {
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            loops_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores()
    {
        stop_ = true;
        for (auto& t : loops_) t.join();
    }

private:
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> loops_;
};

struct PlayerWindow : ::testing::Test {
    FreshHome home;
    std::unique_ptr<TTunarisformular> w = std::make_unique<TTunarisformular>(home.folders);
    PlayerWindow() { CheckTable(*w); }
    UrlCatcher desktop;

    void SetUp() override
    {
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        w->show();
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler("file"); }

    TTunarisCore& core() { return w->Core(); }
    void rows(const std::vector<std::string>& paths)
    {
        TResultGrid& erg = core().state.erg;
        erg.SetRowCount(static_cast<int>(paths.size()) + 1);
        for (int r = 1; r <= static_cast<int>(paths.size()); ++r) {
            erg.SetCells(0, r, "Title " + std::to_string(r));
            erg.SetCells(6, r, paths[r - 1]);
        }
    }
    void internalPlayer(bool on)
    {
        if (menuEntry(w.get(), kUseintrnalPlayer1)->isChecked() != on) menuEntry(w.get(), kUseintrnalPlayer1)->trigger();
        ASSERT_EQ(menuEntry(w.get(), kUseintrnalPlayer1)->isChecked(), on);
    }
    QRgb bildPixel() const
    {
        const QPixmap p = child<QLabel>(w.get(), "Bild")->pixmap();
        return p.isNull() ? 0 : p.toImage().pixel(p.width() / 2, p.height() / 2);
    }
};

TEST_F(PlayerWindow, PlayAllSongsStepsThroughTheResultsAndWraps)
{
    internalPlayer(true);
    EXPECT_TRUE(child<QWidget>(w.get(), "Player")->isVisibleTo(w.get()));
    EXPECT_TRUE(menuEntry(w.get(), kPlayList1)->isEnabled());
    const std::string mp3 = kData + "cbr64.mp3", wma = kData + "tagged.wma";
    rows({mp3, wma});
    core().state.erg.SetRow(1);
    menuEntry(w.get(), kPlayList1)->trigger();
    EXPECT_TRUE(menuEntry(w.get(), kPlayList1)->isChecked());
    const QtPlayer& player = w->MediaPlayer();
    EXPECT_EQ(player.FileName(), mp3);

    // The position bar's maximum follows the length once the backend knows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Length() > 0; }, kWaitMs));
    EXPECT_EQ(child<QProgressBar>(w.get(), "ProgressBar1")->maximum(), player.Media().duration());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.FileName() == wma; }, kWaitMs));
    EXPECT_EQ(core().state.tracknr, 2);
    EXPECT_EQ(core().state.erg.Row(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.FileName() == mp3; }, kWaitMs));
    EXPECT_EQ(core().state.tracknr, 1);
    EXPECT_EQ(w->windowTitle(), "Tunaris");
}

TEST_F(PlayerWindow, AFileThatIsNoSoundShowsThePlayersError)
{
    internalPlayer(true);
    TempFolder tmp;
    rows({tmp.write("x.mp3", "this is no sound\n")});
    core().player.PlayRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().startsWith("Error: "); }, kWaitMs));
    EXPECT_GT(w->windowTitle().size(), QString("Error: ").size());
}

TEST_F(PlayerWindow, TheCoverShowsInBildAndStaysWhenTheFileIsGone)
{
    TempFolder tmp;
    const std::string red = jpegSong(tmp, "red.mp3", QColor(220, 20, 20));
    const std::string grey = jpegSong(tmp, "grey.mp3", QColor(128, 128, 128));
    core().player.ShowCover(red);
    const QRgb r = bildPixel();
    EXPECT_GT(qRed(r), 180);
    EXPECT_LT(qGreen(r), 60);
    core().player.ShowCover(grey);
    EXPECT_NEAR(qGray(bildPixel()), 128, 12);
    std::filesystem::remove(grey);
    core().player.ShowCover(grey);
    EXPECT_NEAR(qGray(bildPixel()), 128, 12);
    // A PNG cover is not shown.
    core().player.ShowCover(kData + "id3v2/mutagen_v23.mp3");
    EXPECT_TRUE(child<QLabel>(w.get(), "Bild")->pixmap().isNull());
}

TEST_F(PlayerWindow, ADoubleClickOnASongShowsItAndPlaysIt)
{
    internalPlayer(true);
    TempFolder tmp;
    const std::string a = kData + "cbr64.mp3", b = jpegSong(tmp, "b.mp3", QColor(20, 20, 220));
    rows({a, b});
    TResultGridView* view = child<TResultGridView>(w.get(), "erg");
    const QRect row2 = view->visualRect(view->model()->index(1, 0));
    QTest::mouseDClick(view->window()->windowHandle(), Qt::LeftButton, {},
                       view->viewport()->mapTo(view->window(), row2.center()));
    EXPECT_EQ(core().state.tracknr, 2);
    EXPECT_EQ(w->MediaPlayer().FileName(), b);
    EXPECT_EQ(statusPanel(w.get(), 0)->text(), "Title 2");
    EXPECT_EQ(statusPanel(w.get(), 5)->text(), QString::fromStdString(b));
    EXPECT_GT(qBlue(bildPixel()), 180);
    EXPECT_TRUE(child<QWidget>(w.get(), "Player")->toolTip().contains("Title: Title 2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->MediaPlayer().Position() > 0; }, kWaitMs));
    // A click on the volume bar's left edge silences the player.
    ClickInto(child<QProgressBar>(w.get(), "ProgressBar2"), QPoint(0, 5));
    EXPECT_EQ(core().state.Lautstaerke, 0);
    EXPECT_EQ(child<QProgressBar>(w.get(), "ProgressBar2")->value(), 0);
    EXPECT_EQ(w->MediaPlayer().Media().audioOutput()->volume(), 0.0f);
    menuEntry(w.get(), kUseintrnalPlayer1)->trigger();
    EXPECT_FALSE(child<QWidget>(w.get(), "Player")->isVisibleTo(w.get()));
    EXPECT_FALSE(menuEntry(w.get(), kPlayList1)->isEnabled());
    EXPECT_FALSE(menuEntry(w.get(), "PlaySonglist1")->isVisible());
    EXPECT_NE(w->MediaPlayer().Media().playbackState(), QMediaPlayer::PlayingState);
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(PlayerWindow, TheDesktopOpensTheSongAndItsFolder)
{
    internalPlayer(false);
    TempFolder tmp;
    const std::string song = tmp.write("Artist/a.mp3", "x");
    rows({song, "n/a"});
    core().state.erg.SetRow(1);
    menuEntry(w.get(), "Spielen1")->trigger();
    menuEntry(w.get(), "OpenFolderinExplorer1")->trigger();
    core().state.erg.SetRow(2);
    menuEntry(w.get(), "PlaySong1")->trigger();
    menuEntry(w.get(), "Ordnerffnen1")->trigger();
    ASSERT_EQ(desktop.urls.size(), 2);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(QString::fromStdString(song)));
    EXPECT_TRUE(desktop.urls[1].toString().endsWith("/Artist/"));
    EXPECT_EQ(desktop.urls[1].toLocalFile().toStdString(), tmp.path() + "Artist/");
}

// What a tooltip shows of its text: rich text is rendered, anything else stands as it is.
QString shownHint(const QString& tip)
{
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

TEST_F(PlayerWindow, TagTextAndPathsShowAsTheyStandNotAsMarkup)
{
    internalPlayer(false);
    TempFolder tmp;
    const std::string song = tmp.write("<i>folder</i>/a.mp3", "x");
    const QString title = "<b>x</b> & \"q\"", artist = "<i>y</i>";
    rows({song});
    core().state.erg.SetCells(1, 1, "<u>album</u>");
    core().state.erg.SetCells(2, 1, artist.toStdString());
    core().state.erg.SetCells(0, 1, title.toStdString());
    TResultGridView* view = child<TResultGridView>(w.get(), "erg");
    const QRect row1 = view->visualRect(view->model()->index(0, 0));
    QTest::mouseDClick(view->window()->windowHandle(), Qt::LeftButton, {},
                       view->viewport()->mapTo(view->window(), row1.center()));
    ASSERT_EQ(desktop.urls.size(), 1);
    for (int i : {0, 1, 2, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(statusPanel(w.get(), i)->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(statusPanel(w.get(), 0)->text(), title);
    EXPECT_EQ(statusPanel(w.get(), 5)->text(), QString::fromStdString(song));
    EXPECT_TRUE(shownHint(child<QWidget>(w.get(), "Player")->toolTip()).startsWith("Artist: " + artist + "\nAlbum: <u>album</u>\n"))
        << child<QWidget>(w.get(), "Player")->toolTip().toStdString();
    EXPECT_TRUE(shownHint(child<QWidget>(w.get(), "Player")->toolTip()).contains(": " + title));
    EXPECT_EQ(shownHint(w->toolTip()), "Play");
    EXPECT_TRUE(shownHint(w->whatsThis()).startsWith("Artist: " + artist + "\n"));

    // A message naming such a file shows the name as it stands.
    AnswerNextModal([&](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        m->close();
    });
    w->Ui().ShowMessage(TMsgKind::Error, song, 900);
}

// Shows the window, switches the internal player on with its menu entry, and puts the song
// in the first result row.
void showWithTheInternalPlayer(TTunarisformular& w, const std::string& song)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kStateWaitMs));
    PickMenuEntry(w, "Settings1", kUseintrnalPlayer1);
    ASSERT_TRUE(menuEntry(&w, kUseintrnalPlayer1)->isChecked());
    TResultGrid& erg = w.Core().state.erg;
    erg.SetRowCount(2);
    erg.SetCells(0, 1, "Song");
    erg.SetCells(4, 1, "00:04:00");
    erg.SetCells(6, 1, song);
}

// The position panel shows its whole text, the closing " s" included, in either language.
TEST(PlayerWindowStart, ThePositionPanelShowsItsWholeText)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        InstallTexts(german ? GermanTexts() : TTexts{});
        ScopeExit english([] { InstallTexts({}); });
        FreshHome home;
        TTunarisformular w(home.folders);
        ASSERT_NO_FATAL_FAILURE(showWithTheInternalPlayer(w, kData + "cbr64.mp3"));
        TResultGridView* view = child<TResultGridView>(&w, "erg");
        const QRect row1 = view->visualRect(view->model()->index(0, 0));
        QTest::mouseDClick(view->window()->windowHandle(), Qt::LeftButton, {},
                           view->viewport()->mapTo(view->window(), row1.center()));
        QLabel* panel = statusPanel(&w, 4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->text().endsWith(" s"); }, kWaitMs));
        // A framed label indents its text by half an "x".
        const QFontMetrics fm = panel->fontMetrics();
        EXPECT_LE(fm.horizontalAdvance(panel->text()), panel->contentsRect().width() - fm.horizontalAdvance('x') / 2)
            << panel->text().toStdString();
    }
}

TEST(PlayerWindowStart, TheSwitchesComeBackAfterARestart)
{
    FreshHome home;
    {
        TTunarisformular w(home.folders);
        CheckTable(w);
        w.show();
        AnswerNextModal([](QWidget* m) { m->close(); });
        w.FormCreate();
        EXPECT_FALSE(child<QWidget>(&w, "Player")->isVisibleTo(&w));
        EXPECT_FALSE(menuEntry(&w, kPlayList1)->isEnabled());
        EXPECT_FALSE(menuEntry(&w, "PlaySonglist1")->isVisible());
        EXPECT_EQ(w.Core().state.Lautstaerkeposition, 50);
        EXPECT_EQ(w.Core().state.Lautstaerke, 500);
        EXPECT_TRUE(child<QTimer>(&w, "Timer")->isActive());
        menuEntry(&w, kUseintrnalPlayer1)->trigger();
        menuEntry(&w, kPlayList1)->trigger();
        w.close();
    }
    TTunarisformular w(home.folders);
    CheckTable(w);
    w.show();
    AnswerNextModal([](QWidget* m) { m->close(); });
    w.FormCreate();
    EXPECT_TRUE(menuEntry(&w, kUseintrnalPlayer1)->isChecked());
    EXPECT_TRUE(menuEntry(&w, kPlayList1)->isChecked());
    EXPECT_TRUE(child<QWidget>(&w, "Player")->isVisibleTo(&w));
    EXPECT_TRUE(child<QProgressBar>(&w, "ProgressBar1")->isVisibleTo(&w));
    EXPECT_TRUE(menuEntry(&w, kPlayList1)->isEnabled());
    EXPECT_TRUE(child<QTimer>(&w, "Timer1")->isActive());
}

// The user's path on a cold start (the backend's first song in this process) with every core
// busy: the song's row, Play, and at once a click at two thirds of the position bar. The bar
// shows the clicked place from then on, and the song plays from there.
TEST(PlayerWindowStart, AClickRightAfterPlayOnAColdStartIsWhereTheSongPlaysFrom)
{
    if (!HaveEncoders()) GTEST_SKIP() << "ffmpeg and lame are needed";
    TempFolder tmp;
    const std::string song = tmp / "long.mp3";
    ASSERT_TRUE(EncodeToneMp3(song, 240));
    FreshHome home;
    TTunarisformular w(home.folders);
    ASSERT_NO_FATAL_FAILURE(showWithTheInternalPlayer(w, song));
    TResultGridView* view = child<TResultGridView>(&w, "erg");
    QProgressBar* bar = child<QProgressBar>(&w, "ProgressBar1");
    const QtPlayer& player = w.MediaPlayer();

    BusyCores busy;
    ClickInto(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
    ClickInto(child<QWidget>(&w, "PlayerButton0"));
    const int x = bar->width() * 2 / 3;
    ClickInto(bar, QPoint(x, bar->height() / 2));
    ASSERT_EQ(player.FileName(), song);
    const double clicked = double(x) / bar->width();
    auto shown = [bar] { return double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum()); };
    EXPECT_NEAR(shown(), clicked, 0.005);
    double lowest = shown();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            lowest = std::min(lowest, shown());
            return player.Length() > 0 && !player.SeekWaiting();
        },
        kWaitMs));
    const int64_t clickedMs = player.Length() * x / bar->width();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            lowest = std::min(lowest, shown());
            return player.Position() >= clickedMs + 1000;
        },
        kWaitMs))
        << player.Position() << " of " << player.Length();
    EXPECT_GE(lowest, clicked - 0.005);
    EXPECT_FALSE(player.Media().audioOutput()->isMuted());
    // The time shows the clicked place or later, 00:02:39 on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusPanel(&w, 4)->text().endsWith(" by 00:04:00 s"); }, kWaitMs));
    EXPECT_GE(statusPanel(&w, 4)->text(), "00:02:39") << statusPanel(&w, 4)->text().toStdString();
}

} // namespace
