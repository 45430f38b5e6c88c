// The player port over the real QMediaPlayer (GStreamer; without a sound card it plays
// to a fake sink in real time).
#include "support/fake_media_backend.h"
#include "support/temp_folder.h"
#include "ui/services/qt_player.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

const std::string kData = std::string(TUNARIS_TEST_DATA) + "/";
constexpr int kWaitMs = 30000;

struct Heard {
    std::vector<int64_t> lengths;
    std::vector<std::string> errors;
};

void listen(QtPlayer& p, Heard& heard)
{
    p.OnLengthKnown = [&heard](int64_t ms) { heard.lengths.push_back(ms); };
    p.OnError = [&heard](const std::string& text) { heard.errors.push_back(text); };
}

TEST(QtPlayer, PlaysMp3AndWmaToTheEnd)
{
    for (const char* name : {"cbr64.mp3", "tagged.wma"}) {
        SCOPED_TRACE(name);
        QtPlayer p;
        Heard heard;
        listen(p, heard);
        p.Open(kData + name);
        EXPECT_EQ(p.FileName(), kData + name);
        EXPECT_TRUE(p.HasMedia());
        EXPECT_EQ(p.Length(), 0);
        EXPECT_FALSE(p.Ended());
        p.Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.Ended(); }, kWaitMs));
        EXPECT_EQ(p.Media().mediaStatus(), QMediaPlayer::EndOfMedia);
        EXPECT_TRUE(heard.errors.empty());
        ASSERT_FALSE(heard.lengths.empty());
        EXPECT_EQ(heard.lengths.back(), p.Length());
        EXPECT_NEAR(p.Length(), 1500, 100);
    }
}

TEST(QtPlayer, StopKeepsThePositionAndPlayResumes)
{
    QtPlayer p;
    p.Open(kData + "cbr64.mp3");
    p.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Position() >= 400; }, kWaitMs));
    p.Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Media().playbackState() == QMediaPlayer::PausedState; }, kWaitMs));
    const int64_t stopped = p.Position();
    EXPECT_GE(stopped, 400);
    // A rewind would show as a position below the stop in the reports after Play.
    std::vector<qint64> positions;
    QObject::connect(&p.Media(), &QMediaPlayer::positionChanged, [&](qint64 ms) { positions.push_back(ms); });
    p.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Ended(); }, kWaitMs));
    EXPECT_EQ(p.Media().mediaStatus(), QMediaPlayer::EndOfMedia);
    ASSERT_FALSE(positions.empty());
    EXPECT_GE(*std::min_element(positions.begin(), positions.end()), stopped - 100) << ::testing::PrintToString(positions);
}

// The seek is asked before the song plays and again while it loads and plays, as a click
// on the position bar does (pause, seek, play): playback starts where the last seek points,
// whatever the backend reports meanwhile, and no position before it is ever shown.
TEST(QtPlayer, ASeekWhileTheSongLoadsIsKept)
{
    for (const bool playFirst : {false, true}) {
        SCOPED_TRACE(playFirst ? "play, then seek" : "seek, then play");
        QtPlayer p;
        p.Open(kData + "cbr64.mp3");
        std::vector<qint64> positions;
        // What is heard: the song runs muted while the seek waits.
        QObject::connect(&p.Media(), &QMediaPlayer::positionChanged, [&](qint64 ms) {
            if (!p.Media().audioOutput()->isMuted()) positions.push_back(ms);
        });
        if (playFirst) p.Play();
        p.Pause();
        p.SetPosition(1000);
        EXPECT_EQ(p.Position(), 1000);
        p.Play();
        EXPECT_EQ(p.Position(), 1000);
        std::vector<int64_t> shown;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown.push_back(p.Position());
                return p.Ended();
            },
            kWaitMs));
        ASSERT_FALSE(positions.empty());
        EXPECT_GE(*std::min_element(positions.begin(), positions.end()), 1000) << ::testing::PrintToString(positions);
        EXPECT_GE(*std::min_element(shown.begin(), shown.end()), 1000) << ::testing::PrintToString(shown);
        EXPECT_NEAR(positions.back(), 1500, 100);
    }
}

// A click on the position bar right after Play (pause, seek to two thirds, play), with the
// backend's reports in the orders and at the times a loaded machine or another file gives
// them, some of them never: the song always plays, and from the clicked place whenever the
// backend can seek and knows the length. L loaded, B buffered, S seekable, D the length,
// P 500 ms played, p 3 s played.
TEST(QtPlayer, AClickRightAfterPlayLandsOrTheSongPlaysOn)
{
    constexpr qint64 kLength = 240000, kClicked = 160000;
    const struct {
        const char* before; // reports between Play and the click
        const char* after;
        bool lands;
    } cases[] = {
        {"", "DLSB", true},    // a short song, as the backend reports it
        {"", "LSBPD", true},   // a long song: the length comes once it plays
        {"", "LBPSPD", true},  // seekable a turn after loaded
        {"", "SDLB", true},    // seekable and the length before loaded
        {"", "BSD", true},     // no loaded, straight to buffered
        {"", "LSPD", true},    // no buffered
        {"", "LSBpPD", true},  // the length comes late: heard from where it stands meanwhile
        {"LSB", "PD", true},   // the click after loading, before the length
        {"DLSB", "P", true},   // the click once all is known
        {"", "LB", false},     // never seekable, no length
        {"", "LBDP", false},   // never seekable
        {"LB", "DP", false},   // loaded, cannot seek, then the click
        {"", "LSBpPP", false}, // the length never comes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " click " + c.after);
        FakeMediaBackend* b = nullptr;
        QtPlayer p(FakeMediaBackends(b));
        p.Open(kData + "cbr64.mp3");
        p.Play();
        auto report = [&](char r) {
            switch (r) {
            case 'L': b->Report(QMediaPlayer::LoadedMedia); break;
            case 'B': b->Report(QMediaPlayer::BufferedMedia); break;
            case 'S': b->ReportSeekable(); break;
            case 'D': b->ReportDuration(kLength); break;
            case 'P': b->ReportPlayed(500); break;
            case 'p': b->ReportPlayed(3000); break;
            }
        };
        for (const char* r = c.before; *r; ++r) report(*r);
        p.Pause();
        p.SetPositionShare(2, 3);
        p.Play();
        for (const char* r = c.after; *r; ++r) {
            SCOPED_TRACE(std::string("after ") + *r);
            report(*r);
            const bool loaded = b->status != QMediaPlayer::LoadingMedia;
            // Play always plays once the song has loaded; muted only while the clicked place waits.
            if (loaded) {
                EXPECT_EQ(b->state, QMediaPlayer::PlayingState);
            }
            if (b->muted) {
                EXPECT_TRUE(p.SeekWaiting());
            }
            // What the window shows is the clicked place, never a place before it first.
            if (p.SeekWaiting() && p.Length() > 0) {
                EXPECT_EQ(p.Position(), kClicked);
            }
        }
        EXPECT_EQ(b->state, QMediaPlayer::PlayingState);
        EXPECT_FALSE(b->muted);
        EXPECT_FALSE(p.SeekWaiting());
        EXPECT_EQ(p.Position(), b->position);
        if (c.lands) EXPECT_GE(b->position, kClicked);
        else EXPECT_LT(b->position, kClicked);
    }
}

// Stop while a clicked place waits for the length: the song runs on muted to learn it and
// stops at the place; a length that never comes stops it once the muted wait is over. It is
// never heard, and a failed song takes no seek at all.
TEST(QtPlayer, AStopWhileTheSeekWaitsIsNeverHeard)
{
    for (const bool lengthComes : {true, false}) {
        SCOPED_TRACE(lengthComes ? "the length comes" : "no length");
        FakeMediaBackend* b = nullptr;
        QtPlayer p(FakeMediaBackends(b));
        p.Open(kData + "cbr64.mp3");
        p.Play();
        p.SetPositionShare(2, 3);
        p.Stop();
        QCoreApplication::processEvents();
        b->Report(QMediaPlayer::LoadedMedia);
        b->ReportSeekable();
        auto heard = [&] { return b->state == QMediaPlayer::PlayingState && !b->muted; };
        for (int i = 0; i < 40 && b->state == QMediaPlayer::PlayingState; ++i) {
            if (lengthComes && i == 4) b->ReportDuration(90000);
            b->ReportPlayed(100);
            EXPECT_FALSE(heard()) << b->position;
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(b->state, QMediaPlayer::PausedState);
        // The pause comes one turn later.
        if (lengthComes) {
            EXPECT_NEAR(b->position, 60000, 100);
        }
        p.Play();
        EXPECT_TRUE(heard());
    }
    FakeMediaBackend* b = nullptr;
    QtPlayer p(FakeMediaBackends(b));
    p.Open(kData + "cbr64.mp3");
    p.Play();
    b->Report(QMediaPlayer::InvalidMedia);
    p.SetPositionShare(2, 3);
    EXPECT_FALSE(p.SeekWaiting());
}

TEST(QtPlayer, AFileThatIsNoSoundEndsItsTurnWithOneError)
{
    TempFolder tmp;
    const std::string text = tmp.write("x.mp3", "This is a text file, not a song.\n");
    QtPlayer p;
    Heard heard;
    listen(p, heard);
    for (int source = 1; source <= 2; ++source) {
        SCOPED_TRACE(source);
        p.Open(text);
        // The backend tells of the one failure twice (the stream's type, then the stream).
        int reports = 0;
        QObject::connect(&p.Media(), &QMediaPlayer::errorOccurred, [&reports] { ++reports; });
        p.Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.Ended() && reports >= 2; }, kWaitMs));
        EXPECT_EQ(p.Media().mediaStatus(), QMediaPlayer::InvalidMedia);
        // Each source gets its own first error, and only that one.
        ASSERT_EQ(heard.errors.size(), size_t(source)) << ::testing::PrintToString(heard.errors);
        EXPECT_FALSE(heard.errors.back().empty());
    }
}

TEST(QtPlayer, OpenRefusesAtOnceAndStopsTheSongBefore)
{
    TempFolder tmp;
    const std::string badName = tmp / "bad\xff.mp3";
    std::filesystem::copy_file(kData + "cbr64.mp3", badName);
    // The name the bytes would turn into as text: it must not be played instead.
    std::filesystem::copy_file(kData + "cbr64.mp3", tmp / "bad\xef\xbf\xbd.mp3");
    const struct {
        std::string path, error;
    } cases[] = {
        {tmp / "missing.mp3", std::strerror(ENOENT)},
        {"n/a", std::strerror(ENOENT)},
        {tmp.path(), std::strerror(EISDIR)},
        {badName, "Resource not found."},
    };
    QtPlayer p;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        p.Open(kData + "cbr64.mp3");
        p.Play();
        try {
            p.Open(c.path);
            ADD_FAILURE() << "no error";
        } catch (const EPlayerError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        EXPECT_EQ(p.FileName(), c.path);
        EXPECT_FALSE(p.HasMedia());
        EXPECT_EQ(p.Media().playbackState(), QMediaPlayer::StoppedState);
        p.Play(); // nothing loaded: nothing happens
        EXPECT_EQ(p.Media().playbackState(), QMediaPlayer::StoppedState);
    }
}

TEST(QtPlayer, TheVolumeStaysForTheNextSong)
{
    QtPlayer p;
    const QAudioOutput* out = p.Media().audioOutput();
    ASSERT_NE(out, nullptr);
    p.SetVolume(250);
    EXPECT_FLOAT_EQ(out->volume(), 0.25f);
    p.Open(kData + "cbr64.mp3");
    p.Open(kData + "tagged.wma");
    EXPECT_FLOAT_EQ(p.Media().audioOutput()->volume(), 0.25f);
    p.SetVolume(1000);
    EXPECT_FLOAT_EQ(out->volume(), 1.0f);
    p.SetVolume(0);
    EXPECT_FLOAT_EQ(out->volume(), 0.0f);
}

TEST(QtPlayer, ProbePlaysFromTheSeekPositionToTheEnd)
{
    const std::string cmd = std::string(TUNARIS_PROBE) + " play '" + kData + "cbr64.mp3' --seek 1000 --volume 300 2>/dev/null";
    FILE* out = ::popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    EXPECT_EQ(::pclose(out), 0) << text;
    EXPECT_NE(text.find("duration_ms=15"), std::string::npos) << text;
    EXPECT_NE(text.find("status=EndOfMedia\n"), std::string::npos) << text;
    EXPECT_NE(text.find("position_ms=1"), std::string::npos) << text;
    EXPECT_EQ(text.find("error="), std::string::npos) << text;
    EXPECT_NE(text.find("seconds="), std::string::npos) << text;
}

} // namespace
