// Files made at run time by ffmpeg, lame and mutagen, read by our readers and compared
// with ffprobe and mutagen where both define a value.
#include "support/encoded_files.h"
#include "support/temp_folder.h"
#include "tags/id3v2_mutagen.h"
#include "tags/id3v2_tag.h"
#include "tags/mpeg_info.h"
#include "tags/wma_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

const std::string kData = TUNARIS_TEST_DATA "/";

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// mutagen's playing time (seconds) and bitrate (bit/s) of an MP3 file's stream.
struct MutagenStream {
    bool ok = false;
    double length = 0;
    int bitrate = 0;
};

MutagenStream MutagenStreamReading(const std::string& path)
{
    const std::string out = CommandOutput("/usr/bin/python3 -c 'import sys, mutagen.mp3; "
                                          "i = mutagen.mp3.MP3(sys.argv[1]).info; print(i.length, i.bitrate)' " +
                                          Quoted(path) + " 2>/dev/null");
    MutagenStream m;
    m.ok = std::sscanf(out.c_str(), "%lf %d", &m.length, &m.bitrate) == 2;
    return m;
}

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

TEST(EncoderOutput, Mp3FiguresMatchFfprobeAndMutagen)
{
    if (!HaveEncoders()) GTEST_SKIP() << "ffmpeg, ffprobe or lame is missing";
    if (!MutagenAvailable()) GTEST_SKIP() << "mutagen is not installed";
    struct Row {
        std::string name;
        int samplerate, channels, seconds;
        const char* tool; // "ffmpeg" or "lame"
        const char* options;
        bool vbr;
    };
    std::vector<Row> rows = {
        // Low rates give averages far from a whole kbit/s, where a duration from the
        // truncated average runs long by minutes.
        {"lame_8k_v9.mp3", 8000, 1, 120, "lame", "-V 9", true},
        {"lame_22k_v9.mp3", 22050, 1, 300, "lame", "-V 9", true},
        {"ffmpeg_44k_q9.mp3", 44100, 1, 60, "ffmpeg", "-c:a libmp3lame -q:a 9", true},
        // Constant bitrate: lame's "Info" frame has the stream's bitrate; -t writes none,
        // and neither does ffmpeg without its Xing frame.
        {"lame_44k_b128.mp3", 44100, 2, 20, "lame", "-b 128", false},
        {"lame_22k_b32.mp3", 22050, 1, 20, "lame", "-b 32", false},
        {"lame_44k_b128_notag.mp3", 44100, 2, 20, "lame", "-t -b 128", false},
        {"ffmpeg_44k_noxing.mp3", 44100, 2, 20, "ffmpeg", "-write_xing 0", false},
    };
    // ffmpeg's defaults at every rate and channel count: an "Info" frame at the lowest
    // bitrate that holds it, before a constant-bitrate stream.
    for (int rate : {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000})
        for (int channels : {1, 2})
            rows.push_back({"ffmpeg_" + std::to_string(rate) + "_" + std::to_string(channels) + ".mp3", rate,
                            channels, 20, "ffmpeg", "", false});
    TempFolder tmp;
    for (const auto& c : rows) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp / c.name;
        const std::string ac = " -ac " + std::to_string(c.channels) + " ";
        const std::string cmd =
            std::string(c.tool) == "ffmpeg"
                ? ToneInput(c.samplerate, c.seconds) + ac + c.options + " " + Quoted(path)
                : ToneWav(c.samplerate, c.channels, c.seconds) + " | lame --quiet " + c.options + " - " + Quoted(path);
        ASSERT_TRUE(Encode(cmd));
        auto probe = FfprobeReading(path);
        ASSERT_FALSE(probe["duration"].empty());
        const auto mutagen = MutagenStreamReading(path);
        ASSERT_TRUE(mutagen.ok);
        TMpegInfo info;
        ASSERT_EQ(info.LoadFromFile(path), MP3ERR_None);
        EXPECT_EQ(info.Vbr(), c.vbr);
        EXPECT_EQ(info.Version(), c.samplerate >= 32000 ? 1 : c.samplerate >= 16000 ? 2
                                                                                    : 3);
        EXPECT_EQ(std::to_string(info.samplerate()), probe["sample_rate"]);
        EXPECT_EQ(info.channelmode() == 3, c.channels == 1);
        EXPECT_NEAR(info.Dauer(), std::stod(probe["duration"]), 1.0);
        EXPECT_NEAR(info.Dauer(), mutagen.length, 1.0);
        if (c.vbr) {
            // The average bitrate is still shown cut to whole kbit/s.
            EXPECT_NEAR(info.bitrate(), std::stod(probe["bit_rate"]) / 1000, 1.0);
        } else {
            EXPECT_EQ(std::to_string(info.bitrate() * 1000), probe["bit_rate"]);
            EXPECT_EQ(info.bitrate() * 1000, mutagen.bitrate);
        }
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

TEST(EncoderOutput, SeveralValuesAreJoinedInVersions3And4)
{
    if (!MutagenAvailable()) GTEST_SKIP() << "mutagen is not installed";
    // Several values in each text encoding and in comments; mutagen prints what it
    // reads back, each frame's values joined by "/". Version 3 keeps the values apart
    // with a zero byte too (v23_sep=None), as some taggers write it.
    static const char* script = R"PY(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCOM, TCON, TOPE, COMM, Encoding
p = sys.argv[1]
t = ID3()
t.add(TPE1(encoding=Encoding.UTF8, text=["A1", "A2"]))
t.add(TCOM(encoding=Encoding.UTF16, text=["C\u00f6mp 1", "Comp 2"]))
t.add(TALB(encoding=Encoding.UTF16BE, text=["B1", "B2", "B3"]))
t.add(TOPE(encoding=Encoding.LATIN1, text=["L1", "L2"]))
t.add(TIT2(encoding=Encoding.UTF8, text=["Only"]))
t.add(TCON(encoding=Encoding.UTF8, text=["17", "Pop", "(20)", "Big Beat"]))
t.add(COMM(encoding=Encoding.LATIN1, lang="eng", desc="", text=["first", "second"]))
t.add(COMM(encoding=Encoding.UTF16, lang="deu", desc="wide", text=["erste", "zweite"]))
t.save(p, v2_version=int(sys.argv[2]), v23_sep=None)
r = ID3(p)
for k in ("TPE1", "TCOM", "TALB", "TOPE", "TIT2"):
    print(k + "=" + "/".join(r[k].text))
print("TCON=" + "/".join(r["TCON"].genres))
print("COMM=" + "/".join(r["COMM::eng"].text))
print("COMM:wide=" + "/".join(r["COMM:wide:deu"].text))
)PY";
    TempFolder tmp;
    ::setenv("TUNARIS_MULTI_SCRIPT", script, 1);
    for (int version : {4, 3}) {
        SCOPED_TRACE(version);
        const std::string path = tmp / ("multi" + std::to_string(version) + ".mp3");
        std::filesystem::copy_file(kData + "cbr64.mp3", path);
        const std::string out = CommandOutput("/usr/bin/python3 -c \"$TUNARIS_MULTI_SCRIPT\" " + Quoted(path) + " " +
                                              std::to_string(version));
        ASSERT_NE(out.find("TCON="), std::string::npos) << out;

        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
        ASSERT_EQ(tag.Version().Major, version);
        const std::string ours = "TPE1=" + tag.Artist() + "\nTCOM=" + tag.Composer() + "\nTALB=" + tag.Album() +
                                 "\nTOPE=" + tag.OriginalArtist() + "\nTIT2=" + tag.Title() +
                                 "\nTCON=" + tag.Genre() + "\nCOMM=" + tag.Comment() +
                                 "\nCOMM:wide=" + tag.GetExtendedComment("deu", "wide") + "\n";
        EXPECT_EQ(ours, out);
        EXPECT_EQ(tag.Artist(), "A1/A2");
        EXPECT_EQ(tag.Genre(), "Rock/Pop/Alternative/Big Beat");
        EXPECT_EQ(tag.Comment(), "first/second");
    }
}
