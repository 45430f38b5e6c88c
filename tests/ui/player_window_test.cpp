// The internal player in the window over the real QMediaPlayer (GStreamer plays to a
// fake sink in real time), the cover in `Bild`, and what goes to the desktop.
#include "catalogue/texts/german_texts.h"
#include "core/menu_items.h"
#include "core/tunaris_core.h"
#include "platform/scope_exit.h"
#include "support/encoded_files.h"
#include "support/heard_song.h"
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
#include <cstdlib>
#include <filesystem>
#include <iostream>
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

// Keeps busy as many cores as the run may use (TUNARIS_JOBS, else every core) while it lives.
class BusyCores {
public:
    BusyCores()
    {
        const char* jobs = std::getenv("TUNARIS_JOBS");
        const int n = jobs && std::atoi(jobs) > 0 ? std::atoi(jobs) : int(std::thread::hardware_concurrency());
        for (int i = 0; i < std::max(2, n); ++i)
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->MediaPlayer().Media().playbackState() != QMediaPlayer::PlayingState; }, kWaitMs));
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

// The window with the internal player over the sound server, a song of 240 s whose every
// second is a tone of its own in the first row, and the rows after it. The user's mouse
// clicks the rows, the player's buttons and the position bar; what is heard is read from the
// server's recording.
struct ListeningWindow {
    const SoundServer& sound;
    FreshHome home;
    TTunarisformular w{home.folders};
    const QtPlayer& player = w.MediaPlayer();
    QProgressBar* bar = child<QProgressBar>(&w, "ProgressBar1");

    ListeningWindow(const SoundServer& server, const std::vector<std::string>& songs) : sound(server)
    {
        showWithTheInternalPlayer(w, songs[0]);
        TResultGrid& erg = w.Core().state.erg;
        erg.SetRowCount(int(songs.size()) + 1);
        for (int r = 2; r <= int(songs.size()); ++r) erg.SetCells(6, r, songs[r - 1]);
    }
    void clickRow(int row)
    {
        TResultGridView* view = child<TResultGridView>(&w, "erg");
        ClickInto(view->viewport(), view->visualRect(view->model()->index(row - 1, 0)).center());
    }
    void clickPlay() { ClickInto(child<QWidget>(&w, "PlayerButton0")); }
    void clickStop() { ClickInto(child<QWidget>(&w, "PlayerButton1")); }
    // Clicks at part/whole of the position bar; returns the x clicked.
    int clickBar(int part, int whole)
    {
        const int x = bar->width() * part / whole;
        ClickInto(bar, QPoint(x, bar->height() / 2));
        return x;
    }
    // The second of the song at x on the bar, once the length is known.
    int secondAt(int x)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.Length() > 0; }, kWaitMs));
        return int(ShareOfLength(player.Length(), x, bar->width()) / 1000);
    }
    // Waits until the recording holds `seconds` more than it did at `from`.
    void recordUntil(double at) const
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return sound.Recorded() >= at; }, kWaitMs)) << sound.Recorded();
    }
    // How long after `from` (recording time) the song is first heard at `second` or the next
    // one, looking up to `within` seconds on; nullopt if it is not. The heard seconds go to
    // the test's output.
    std::optional<double> heardAfter(double from, int second, double within) const
    {
        recordUntil(from + within + 0.5);
        std::string heard;
        std::optional<double> after;
        int i = 0;
        for (int s : sound.HeardSince(from)) {
            const double at = 0.25 * i++;
            heard += " " + std::to_string(s);
            if (!after && at <= within && s >= second && s <= second + 1) after = at;
        }
        std::cout << "heard from " << from << " s, every 0.25 s, expecting " << second << ":" << heard << "\n";
        return after;
    }
    // Waits for the song to be heard (any second); returns the second.
    int waitHeard() const
    {
        int heard = -1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const double at = sound.Recorded() - 0.5;
                heard = at > 0 ? sound.HeardAt(at).value_or(-1) : -1;
                return heard >= 0;
            },
            kWaitMs));
        return heard;
    }
    // True when nothing at all is heard from `from` for `seconds`.
    bool silentFor(double from, double seconds) const
    {
        recordUntil(from + seconds);
        for (int s : sound.HeardSince(from))
            if (s >= 0) return false;
        return true;
    }
};

std::string steppedSong(const TempFolder& tmp)
{
    const std::string song = tmp / "steps.mp3";
    EXPECT_TRUE(EncodeSteppedToneMp3(song, 240));
    return song;
}

// A machine that must listen (TUNARIS_NEED_SOUND, set by CI) fails where others skip.
const char* NeedSound()
{
    const char* need = std::getenv("TUNARIS_NEED_SOUND");
    return need ? need : "";
}
#define SKIP_UNLESS_LISTENING(sound)                                                 \
    if (!HaveEncoders()) GTEST_SKIP() << "ffmpeg and lame are needed";               \
    if (!(sound).Unavailable().empty()) {                                            \
        if (*NeedSound()) FAIL() << (sound).Unavailable();                           \
        GTEST_SKIP() << (sound).Unavailable();                                       \
    }

// A click on the bar while the song plays is heard from the clicked place within a second,
// each of three clicks, with every core busy.
TEST(PlayerWindowStart, AClickOnTheBarWhileTheSongPlaysIsHeardFromThere)
{
    SoundServer sound;
    SKIP_UNLESS_LISTENING(sound);
    TempFolder tmp;
    ListeningWindow l(sound, {steppedSong(tmp)});
    BusyCores busy;
    l.clickRow(1);
    l.clickPlay();
    // As a user does, a few seconds into the song.
    while (l.waitHeard() < 3) {
    }
    for (const auto& [part, whole] : {std::pair{2, 3}, {1, 3}, {5, 6}}) {
        SCOPED_TRACE(std::to_string(part) + "/" + std::to_string(whole));
        const double clickedAt = sound.Recorded();
        const int second = l.secondAt(l.clickBar(part, whole));
        const auto after = l.heardAfter(clickedAt, second, 1.0);
        ASSERT_TRUE(after.has_value()) << "not heard from second " << second << " within 1 s";
    }
}

// A cold start (the backend's first song in this process): the row, Play and at once a click
// at two thirds of the bar. The song waits muted for its length, then is heard from the
// clicked place, and nothing else before it; a second click while it plays is heard as well.
TEST(PlayerWindowStart, AClickRightAfterPlayOnAColdStartIsHeardFromThere)
{
    SoundServer sound;
    SKIP_UNLESS_LISTENING(sound);
    TempFolder tmp;
    ListeningWindow l(sound, {steppedSong(tmp)});
    BusyCores busy;
    const double clickedAt = sound.Recorded();
    l.clickRow(1);
    l.clickPlay();
    const int second = l.secondAt(l.clickBar(2, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l.player.SeekWaiting(); }, kWaitMs));
    const auto after = l.heardAfter(clickedAt, second, 5.0);
    ASSERT_TRUE(after.has_value()) << "not heard from second " << second;
    for (int s : sound.HeardSince(clickedAt))
        if (s >= 0) {
            EXPECT_GE(s, second) << "heard before the clicked place";
            break;
        }
    const double againAt = sound.Recorded();
    const int again = l.secondAt(l.clickBar(1, 3));
    EXPECT_TRUE(l.heardAfter(againAt, again, 1.0).has_value()) << "not heard from second " << again << " within 1 s";
}

// Play, a click on the bar and Stop at once, then Play: the song is heard within a second
// from where it stood, the clicked place.
TEST(PlayerWindowStart, PlayAfterStopIsHeardFromWhereTheSongStood)
{
    SoundServer sound;
    SKIP_UNLESS_LISTENING(sound);
    TempFolder tmp;
    ListeningWindow l(sound, {steppedSong(tmp)});
    l.clickRow(1);
    l.clickPlay();
    const int x = l.clickBar(2, 3);
    l.clickStop();
    // The stop is heard: a second of silence once the song has loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.player.Media().mediaStatus() >= QMediaPlayer::LoadedMedia; }, kWaitMs));
    ASSERT_TRUE(l.silentFor(sound.Recorded(), 1.0));
    const double playedAt = sound.Recorded();
    l.clickPlay();
    const int second = l.secondAt(x);
    EXPECT_TRUE(l.heardAfter(playedAt, second, 1.0).has_value()) << "not heard from second " << second << " within 1 s";
}

// After a file that is no sound and a click on the bar, Play plays the row then selected.
TEST(PlayerWindowStart, AfterAFileThatIsNoSoundPlayPlaysTheSelectedRow)
{
    SoundServer sound;
    SKIP_UNLESS_LISTENING(sound);
    TempFolder tmp;
    const std::string bad = tmp.write("bad.mp3", "this is no sound\n"), good = steppedSong(tmp);
    ListeningWindow l(sound, {bad, good});
    l.clickRow(1);
    l.clickPlay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.w.windowTitle().startsWith("Error: "); }, kWaitMs));
    l.clickBar(2, 3);
    l.clickRow(2);
    const double playedAt = sound.Recorded();
    l.clickPlay();
    EXPECT_TRUE(l.heardAfter(playedAt, 0, 1.0).has_value()) << "the selected song was not heard from its start";
    EXPECT_EQ(statusPanel(&l.w, 5)->text().toStdString(), good);
    EXPECT_EQ(l.w.windowTitle().toStdString(), "Tunaris");
}

// Switching the internal player off silences the song whether it loads, plays or waits for
// a seek.
TEST(PlayerWindowStart, SwitchingTheInternalPlayerOffSilencesTheSong)
{
    SoundServer sound;
    SKIP_UNLESS_LISTENING(sound);
    TempFolder tmp;
    const std::string song = steppedSong(tmp);
    enum Moment {
        Loading,
        Playing,
        SeekWaiting
    };
    for (const Moment moment : {Loading, Playing, SeekWaiting}) {
        SCOPED_TRACE(moment);
        ListeningWindow l(sound, {song});
        l.clickRow(1);
        l.clickPlay();
        if (moment == Playing) l.waitHeard();
        if (moment == SeekWaiting) l.clickBar(2, 3);
        PickMenuEntry(l.w, "Settings1", kUseintrnalPlayer1);
        ASSERT_FALSE(menuEntry(&l.w, kUseintrnalPlayer1)->isChecked());
        // By the time the song has loaded and two seconds more are recorded, a song that plays
        // on is heard.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto status = l.player.Media().mediaStatus();
                return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
                       status == QMediaPlayer::EndOfMedia;
            },
            kWaitMs));
        EXPECT_TRUE(l.silentFor(sound.Recorded() + 0.5, 2.0)) << "the song is heard";
    }
}

} // namespace
