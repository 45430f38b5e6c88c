// The player port over the real QMediaPlayer (GStreamer; without a sound card it plays
// to a fake sink in real time).
#include "support/temp_folder.h"
#include "ui/services/qt_player.h"

#include <QTest>
#include <gtest/gtest.h>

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
    const int64_t stopped = p.Position();
    QTest::qWait(300);
    EXPECT_GE(p.Position(), 300);
    EXPECT_LE(p.Position(), stopped + 100);
    EXPECT_EQ(p.Media().playbackState(), QMediaPlayer::PausedState);
    p.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Ended(); }, kWaitMs));
    EXPECT_EQ(p.Media().mediaStatus(), QMediaPlayer::EndOfMedia);
}

TEST(QtPlayer, ASeekWhileTheSongLoadsIsKept)
{
    QtPlayer p;
    std::vector<qint64> positions;
    QObject::connect(&p.Media(), &QMediaPlayer::positionChanged, [&](qint64 ms) { positions.push_back(ms); });
    p.Open(kData + "cbr64.mp3");
    p.SetPosition(1000);
    EXPECT_EQ(p.Position(), 1000);
    p.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Ended(); }, kWaitMs));
    // Playback may already run while the backend still reports loading; the seek
    // shows as one jump of the position.
    ASSERT_FALSE(positions.empty());
    bool jumped = positions.front() >= 1000;
    for (size_t i = 1; i < positions.size(); ++i) jumped |= positions[i] >= 1000 && positions[i] - positions[i - 1] >= 200;
    EXPECT_TRUE(jumped) << ::testing::PrintToString(positions);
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
    QTest::qWait(200); // repeated reports would arrive now
    ASSERT_EQ(heard.errors.size(), 1u);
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
