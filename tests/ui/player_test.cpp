// The player port over the real QMediaPlayer (GStreamer; without a sound card it plays
// to a fake sink in real time).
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
    EXPECT_EQ(p.Media().playbackState(), QMediaPlayer::PausedState);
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
        QObject::connect(&p.Media(), &QMediaPlayer::positionChanged, [&](qint64 ms) { positions.push_back(ms); });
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

TEST(QtPlayer, AFileThatIsNoSoundEndsItsTurnWithOneError)
{
    TempFolder tmp;
    const std::string text = tmp.write("x.mp3", "This is a text file, not a song.\n");
    QtPlayer p;
    Heard heard;
    listen(p, heard);
    p.Open(text);
    p.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Ended(); }, kWaitMs));
    EXPECT_EQ(p.Media().mediaStatus(), QMediaPlayer::InvalidMedia);
    // Once a song after it has played to its end, every report about the file has come,
    // and none of them may stand as the song's error.
    p.Open(kData + "cbr64.mp3");
    p.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Media().mediaStatus() == QMediaPlayer::EndOfMedia; }, kWaitMs));
    ASSERT_EQ(heard.errors.size(), 1u) << ::testing::PrintToString(heard.errors);
    EXPECT_FALSE(heard.errors[0].empty());

    // The next source gets its own first error.
    p.Open(text);
    p.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.errors.size() == 2; }, kWaitMs));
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
