// Files made at run time by ffmpeg, lame and mutagen, read by our readers and compared
// with ffprobe and mutagen where both define a value.
#include "support/encoded_files.h"
#include "support/temp_folder.h"
#include "tags/id3v2_mutagen.h"
#include "tags/id3v2_tag.h"
#include "tags/mpeg_info.h"
#include "tags/wma_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>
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

// mutagen's readings of the files, in their order; one interpreter for all of them.
std::vector<MutagenStream> MutagenStreamReadings(const std::vector<std::string>& paths)
{
    std::string cmd = "/usr/bin/python3 -c 'import sys, mutagen.mp3\n"
                      "for p in sys.argv[1:]:\n"
                      "    try: i = mutagen.mp3.MP3(p).info; print(i.length, i.bitrate)\n"
                      "    except Exception: print(\"- -\")' ";
    for (const std::string& p : paths) cmd += Quoted(p) + " ";
    std::istringstream lines(CommandOutput(cmd + "2>/dev/null"));
    std::vector<MutagenStream> readings(paths.size());
    std::string line;
    for (MutagenStream& m : readings) {
        if (!std::getline(lines, line)) break;
        m.ok = std::sscanf(line.c_str(), "%lf %d", &m.length, &m.bitrate) == 2;
    }
    return readings;
}

// The encoders and ffprobe are processes of their own: the rows' files are made a few at a
// time (CTest counts these tests as taking that many cores).
constexpr size_t kSideBySide = 4;

// Runs make(i) for every row i below n, a few rows at a time.
template <typename Fn>
void SideBySide(size_t n, Fn make)
{
    std::atomic<size_t> next = 0;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < std::min(kSideBySide, n); ++t)
        threads.emplace_back([&] {
            for (size_t i = next++; i < n; i = next++) make(i);
        });
    for (auto& t : threads) t.join();
}

// A file made by the row's command, and what ffprobe read in it.
struct Made {
    bool encoded = false;
    std::map<std::string, std::string> probe;
};

// Runs the commands side by side, each making the file at its path or more (an empty
// command: another one makes the file), then reads each file made.
std::vector<Made> MakeAndProbe(const std::vector<std::string>& commands, const std::vector<std::string>& paths)
{
    std::vector<Made> made(commands.size());
    std::vector<char> ran(commands.size(), true);
    SideBySide(commands.size(), [&](size_t i) {
        if (!commands[i].empty()) ran[i] = Encode(commands[i]);
    });
    SideBySide(commands.size(), [&](size_t i) {
        made[i].encoded = ran[i] && std::filesystem::exists(paths[i]);
        if (made[i].encoded) made[i].probe = FfprobeReading(paths[i]);
    });
    return made;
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
    std::vector<std::string> paths, commands;
    for (const auto& c : cases) {
        paths.push_back(tmp / (std::to_string(c.samplerate) + "_" + std::to_string(c.channels) + "_" +
                               std::to_string(c.kbps) + ".mp3"));
        commands.push_back(ToneInput(c.samplerate, 2) + " -ac " + std::to_string(c.channels) + " -c:a mp2 -b:a " +
                           std::to_string(c.kbps) + "k -f mp2 " + Quoted(paths.back()));
    }
    const std::vector<Made> made = MakeAndProbe(commands, paths);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(paths[i]);
        ASSERT_TRUE(made[i].encoded);
        auto probe = made[i].probe;
        ASSERT_FALSE(probe["duration"].empty());
        TMpegInfo info;
        ASSERT_EQ(info.LoadFromFile(paths[i]), MP3ERR_None);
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
    constexpr int kCbrSeconds = 5;
    std::vector<Row> rows = {
        // A low rate whose average lies just below a whole kbit/s: a duration from the
        // truncated average runs long by minutes (some 40 s at five minutes; shorter files
        // average just above 8 kbit/s).
        {"lame_22k_v9.mp3", 22050, 1, 300, "lame", "-V 9", true},
        // The frame count at the other sample rates and from ffmpeg's VBR header.
        {"lame_8k_v9.mp3", 8000, 1, 10, "lame", "-V 9", true},
        {"ffmpeg_44k_q9.mp3", 44100, 1, 10, "ffmpeg", "-c:a libmp3lame -q:a 9", true},
        // Constant bitrate: lame's "Info" frame has the stream's bitrate; -t writes none,
        // and neither does ffmpeg without its Xing frame.
        {"lame_44k_b128.mp3", 44100, 2, kCbrSeconds, "lame", "-b 128", false},
        {"lame_22k_b32.mp3", 22050, 1, kCbrSeconds, "lame", "-b 32", false},
        {"lame_44k_b128_notag.mp3", 44100, 2, kCbrSeconds, "lame", "-t -b 128", false},
        {"ffmpeg_44k_noxing.mp3", 44100, 2, kCbrSeconds, "ffmpeg", "-write_xing 0", false},
    };
    TempFolder tmp;
    std::vector<std::string> paths, commands;
    for (const auto& c : rows) {
        paths.push_back(tmp / c.name);
        const std::string ac = " -ac " + std::to_string(c.channels) + " ";
        commands.push_back(std::string(c.tool) == "ffmpeg"
                               ? ToneInput(c.samplerate, c.seconds) + ac + c.options + " " + Quoted(paths.back())
                               : ToneWav(c.samplerate, c.channels, c.seconds) + " | lame --quiet " + c.options + " - " + Quoted(paths.back()));
    }
    // ffmpeg's defaults at every rate and channel count: an "Info" frame at the lowest
    // bitrate that holds it, before a constant-bitrate stream. One ffmpeg makes them all.
    std::string defaults = "ffmpeg -nostdin -loglevel error -y", outputs;
    int input = 0;
    for (int rate : {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000}) {
        defaults += ToneSource(rate, kCbrSeconds);
        for (int channels : {1, 2}) {
            rows.push_back({"ffmpeg_" + std::to_string(rate) + "_" + std::to_string(channels) + ".mp3", rate,
                            channels, kCbrSeconds, "ffmpeg", "", false});
            paths.push_back(tmp / rows.back().name);
            outputs += " -map " + std::to_string(input) + " -ac " + std::to_string(channels) + " " + Quoted(paths.back());
        }
        ++input;
    }
    commands.push_back(defaults + outputs);
    commands.resize(paths.size());
    const std::vector<Made> made = MakeAndProbe(commands, paths);
    const std::vector<MutagenStream> mutagens = MutagenStreamReadings(paths);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& c = rows[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(made[i].encoded);
        auto probe = made[i].probe;
        ASSERT_FALSE(probe["duration"].empty());
        const MutagenStream& mutagen = mutagens[i];
        ASSERT_TRUE(mutagen.ok);
        TMpegInfo info;
        ASSERT_EQ(info.LoadFromFile(paths[i]), MP3ERR_None);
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
        {"v2_mono.wma", "wmav2", 22050, 1, 32, 10},
        {"v1_stereo.wma", "wmav1", 44100, 2, 64, 10},
    };
    TempFolder tmp;
    std::vector<std::string> paths, commands;
    for (const auto& c : cases) {
        paths.push_back(tmp / c.name);
        commands.push_back(ToneInput(c.samplerate, c.seconds) + " -ac " + std::to_string(c.channels) + " -c:a " +
                           c.codec + " -b:a " + std::to_string(c.kbps) + "k -f asf " + Quoted(paths.back()));
    }
    const std::vector<Made> made = MakeAndProbe(commands, paths);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(made[i].encoded);
        auto probe = made[i].probe;
        ASSERT_FALSE(probe["duration"].empty());
        TWMAfile wma;
        ASSERT_TRUE(wma.ReadFromFile(paths[i]));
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
