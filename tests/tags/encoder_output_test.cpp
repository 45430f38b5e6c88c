// Files made at run time by ffmpeg, lame and mutagen, read by our readers and compared
// with ffprobe and mutagen where both define a value.
#include "support/encoded_files.h"
#include "support/temp_folder.h"
#include "tags/id3v2_mutagen.h"
#include "tags/id3v2_tag.h"
#include "tags/mpeg_info.h"
#include "tags/wma_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kData = TUNARIS_TEST_DATA "/";

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

} // namespace

TEST(EncoderOutput, LayerTwoAtLowSampleRatesInEveryMode)
{
    if (!HaveEncoders()) GTEST_SKIP() << "ffmpeg, ffprobe or lame is missing";
    const struct {
        int samplerate, channels, kbps, version;
    } cases[] = {
        // Bitrates MPEG-1 Layer II allows only in single-channel mode.
        {16000, 2, 48, 2},
        {22050, 2, 32, 2},
        {24000, 2, 80, 2},
        // Unchanged: MPEG-1 in the modes that allow its bitrate.
        {32000, 2, 192, 1},
        {48000, 1, 56, 1},
    };
    TempFolder tmp;
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.samplerate) + "_" + std::to_string(c.channels) + "_" +
                                 std::to_string(c.kbps) + ".mp3";
        SCOPED_TRACE(name);
        const std::string path = tmp / name;
        ASSERT_TRUE(Encode(ToneInput(c.samplerate, 5) + " -ac " + std::to_string(c.channels) + " -c:a mp2 -b:a " +
                           std::to_string(c.kbps) + "k -f mp2 " + Quoted(path)));
        auto probe = FfprobeReading(path);
        ASSERT_FALSE(probe["duration"].empty());
        TMpegInfo info;
        ASSERT_EQ(info.LoadFromFile(path), MP3ERR_None);
        EXPECT_EQ(info.Version(), c.version);
        EXPECT_EQ(info.layer(), 2);
        EXPECT_EQ(std::to_string(info.samplerate()), probe["sample_rate"]);
        EXPECT_EQ(std::to_string(info.bitrate() * 1000), probe["bit_rate"]);
        EXPECT_EQ(info.channelmode() == 3, c.channels == 1);
        EXPECT_NEAR(info.Dauer(), std::stod(probe["duration"]), 1.0);
    }
}

TEST(EncoderOutput, VbrDurationComesFromTheFrameCount)
{
    if (!HaveEncoders()) GTEST_SKIP() << "ffmpeg, ffprobe or lame is missing";
    // Low rates give averages far from a whole kbit/s, where a duration from the
    // truncated average runs long by minutes.
    const struct {
        const char* name;
        int samplerate, seconds, version;
        const char* encoder; // lame options, or an ffmpeg encoder when it starts with '-'
    } cases[] = {
        {"lame_8k_v9.mp3", 8000, 120, 3, "-V 9"},
        {"lame_22k_v9.mp3", 22050, 300, 2, "-V 9"},
        {"ffmpeg_44k_q9.mp3", 44100, 60, 1, "-c:a libmp3lame -q:a 9"},
    };
    TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp / c.name;
        const std::string cmd =
            c.encoder[0] == '-' && c.encoder[1] == 'c'
                ? ToneInput(c.samplerate, c.seconds) + " -ac 1 " + c.encoder + " " + Quoted(path)
                : ToneWav(c.samplerate, 1, c.seconds) + " | lame --quiet " + c.encoder + " - " + Quoted(path);
        ASSERT_TRUE(Encode(cmd));
        auto probe = FfprobeReading(path);
        ASSERT_FALSE(probe["duration"].empty());
        TMpegInfo info;
        ASSERT_EQ(info.LoadFromFile(path), MP3ERR_None);
        EXPECT_TRUE(info.Vbr());
        EXPECT_EQ(info.Version(), c.version);
        EXPECT_EQ(std::to_string(info.samplerate()), probe["sample_rate"]);
        EXPECT_NEAR(info.Dauer(), std::stod(probe["duration"]), 1.0);
        // The average bitrate is still shown cut to whole kbit/s.
        EXPECT_NEAR(info.bitrate(), std::stod(probe["bit_rate"]) / 1000, 1.0);
    }
}

TEST(EncoderOutput, WmaDurationIsTheHeadersPlayingTime)
{
    if (!HaveEncoders()) GTEST_SKIP() << "ffmpeg, ffprobe or lame is missing";
    const struct {
        const char* name;
        const char* codec;
        int samplerate, channels, kbps, seconds;
    } cases[] = {
        {"v2_mono.wma", "wmav2", 22050, 1, 32, 60},
        {"v1_stereo.wma", "wmav1", 44100, 2, 64, 300},
    };
    TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp / c.name;
        ASSERT_TRUE(Encode(ToneInput(c.samplerate, c.seconds) + " -ac " + std::to_string(c.channels) + " -c:a " +
                           c.codec + " -b:a " + std::to_string(c.kbps) + "k -f asf " + Quoted(path)));
        auto probe = FfprobeReading(path);
        ASSERT_FALSE(probe["duration"].empty());
        TWMAfile wma;
        ASSERT_TRUE(wma.ReadFromFile(path));
        EXPECT_NEAR(wma.Duration(), std::stod(probe["duration"]), 0.1);
        EXPECT_NEAR(wma.Duration(), c.seconds, 0.5);
        EXPECT_EQ(std::to_string(wma.SampleRate()), probe["sample_rate"]);
    }
}

TEST(EncoderOutput, Id3v24ValuesAreJoinedLikeVersion3Artists)
{
    if (!MutagenAvailable()) GTEST_SKIP() << "mutagen is not installed";
    // Several values in each text encoding; mutagen prints what it reads back, each
    // frame's values joined by "/".
    static const char* script = R"PY(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCOM, TCON, TOPE, Encoding
p = sys.argv[1]
t = ID3()
t.add(TPE1(encoding=Encoding.UTF8, text=["A1", "A2"]))
t.add(TCOM(encoding=Encoding.UTF16, text=["C\u00f6mp 1", "Comp 2"]))
t.add(TALB(encoding=Encoding.UTF16BE, text=["B1", "B2", "B3"]))
t.add(TOPE(encoding=Encoding.LATIN1, text=["L1", "L2"]))
t.add(TIT2(encoding=Encoding.UTF8, text=["Only"]))
t.add(TCON(encoding=Encoding.UTF8, text=["17", "Pop", "(20)", "Big Beat"]))
t.save(p, v2_version=4)
r = ID3(p)
for k in ("TPE1", "TCOM", "TALB", "TOPE", "TIT2"):
    print(k + "=" + "/".join(r[k].text))
print("TCON=" + "/".join(r["TCON"].genres))
)PY";
    TempFolder tmp;
    const std::string path = tmp / "multi.mp3";
    std::filesystem::copy_file(kData + "cbr64.mp3", path);
    ::setenv("TUNARIS_MULTI_SCRIPT", script, 1);
    const std::string out = CommandOutput("/usr/bin/python3 -c \"$TUNARIS_MULTI_SCRIPT\" " + Quoted(path));
    ASSERT_NE(out.find("TCON="), std::string::npos) << out;

    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
    ASSERT_EQ(tag.Version().Major, 4);
    const std::string ours = "TPE1=" + tag.Artist() + "\nTCOM=" + tag.Composer() + "\nTALB=" + tag.Album() +
                             "\nTOPE=" + tag.OriginalArtist() + "\nTIT2=" + tag.Title() + "\nTCON=" + tag.Genre() + "\n";
    EXPECT_EQ(ours, out);
    EXPECT_EQ(tag.Artist(), "A1/A2");
    EXPECT_EQ(tag.Genre(), "Rock/Pop/Alternative/Big Beat");
}
