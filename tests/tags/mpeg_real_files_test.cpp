// Real encoder output (tests/data, made by make_fixtures.sh) read by our readers
// and cross-checked against an independent reader (mutagen) where both define a value.
#include "support/command_output.h"
#include "support/temp_folder.h"
#include "tags/id3v1_tag.h"
#include "tags/mpeg_info.h"
#include "tags/wma_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

// The build supplies the data folder; the trailing slash lets file names be appended directly.
const std::string kData = TUNARIS_TEST_DATA "/";

bool haveMutagen()
{
    // Runs the interpreter once and keeps the answer in a function-local static, so every skip
    // check after the first starts no process.
    static const bool have = std::system("/usr/bin/python3 -c 'import mutagen' >/dev/null 2>&1") == 0;
    return have;
}

// key=value lines printed by mutagen for one file.
std::map<std::string, std::string> mutagenReading(const std::string& path)
{
    // Prints key=value lines: ASF tags and audio fields for .wma, otherwise MPEG fields plus ID3v1
    // fields read from the last 128 bytes. The version map gives 2.5 the number 3, matching
    // TMpegInfo's numbering, and the v1 keys appear only when a v1 tag parses, so their presence
    // tells whether the file has one.
    static const char* script = R"PY(
import sys, mutagen.mp3, mutagen.asf, mutagen.id3
p = sys.argv[1]
def out(k, v): print(f"{k}={v}")
if p.endswith('.wma'):
    f = mutagen.asf.ASF(p)
    t = f.tags
    def first(k):
        return str(t[k][0]) if k in t else ''
    out('title', first('Title')); out('artist', first('Author')); out('album', first('WM/AlbumTitle'))
    out('year', first('WM/Year')); out('genre', first('WM/Genre')); out('track', first('WM/TrackNumber'))
    out('samplerate', f.info.sample_rate); out('channels', f.info.channels)
else:
    f = mutagen.mp3.MP3(p)
    out('length', f.info.length); out('samplerate', f.info.sample_rate); out('layer', f.info.layer)
    out('version', {1: 1, 2: 2, 2.5: 3}[f.info.version]); out('bitrate', f.info.bitrate)
    try:
        with open(p, 'rb') as fh:
            fh.seek(-128, 2)
            v1 = mutagen.id3.ParseID3v1(fh.read(128))
    except Exception:
        v1 = None
    if v1:
        for key, frame in [('title', 'TIT2'), ('artist', 'TPE1'), ('album', 'TALB'), ('year', 'TDRC'),
                           ('track', 'TRCK')]:
            out('v1.' + key, str(v1[frame].text[0]) if frame in v1 else '')
        out('v1.genre', v1['TCON'].genres[0] if 'TCON' in v1 else '')
        comm = [v for k, v in v1.items() if k.startswith('COMM')]
        out('v1.comment', comm[0].text[0] if comm else '')
)PY";
    // The command holds the literal name $TUNARIS_MUTAGEN_SCRIPT, which the shell expands inside
    // double quotes, so the script needs no escaping; setenv must therefore run before popen.
    const std::string cmd = "/usr/bin/python3 -c \"$TUNARIS_MUTAGEN_SCRIPT\" '" + path + "' 2>/dev/null";
    ::setenv("TUNARIS_MUTAGEN_SCRIPT", script, 1);
    std::map<std::string, std::string> kv;
    FILE* p = ::popen(cmd.c_str(), "r");
    // A failed popen yields an empty map, which the callers assert against.
    if (!p) return kv;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        const auto eq = s.find('=');
        // Splits at the first '=', so values may themselves contain '='; a repeated key keeps its
        // last value.
        if (eq != std::string::npos) kv[s.substr(0, eq)] = s.substr(eq + 1);
    }
    ::pclose(p);
    return kv;
}

} // namespace

TEST(MpegRealFiles, WhatEachEncoderOutputReadsAs)
{
    // first is the offset of the first accepted frame, 496 where data precedes the stream and -1
    // when none is found; refused files must also report zeros in the other fields.
    const struct {
        const char* file;
        TMP3Error result;
        int version, layer, samplerate, bitrate;
        bool vbr;
        int64_t first;
    } cases[] = {
        {"cbr64.mp3", MP3ERR_None, 1, 3, 44100, 64, false, 0},
        {"vbr_xing.mp3", MP3ERR_None, 1, 3, 44100, 33, true, 0},
        {"mpeg2_l3.mp3", MP3ERR_None, 2, 3, 22050, 32, false, 0},
        {"mpeg25_l3.mp3", MP3ERR_None, 3, 3, 11025, 16, false, 0},
        {"layer2.mp3", MP3ERR_None, 2, 2, 24000, 64, false, 0},
        {"id3v11.mp3", MP3ERR_None, 2, 3, 22050, 32, false, 0},
        {"vbr_tagged.mp3", MP3ERR_None, 1, 3, 44100, 35, true, 496},
        {"freeformat.mp3", MPEGERR_NoFrame, 0, 0, 0, 0, false, -1},
        {"tagged.wma", MPEGERR_NoFrame, 0, 0, 0, 0, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TMpegInfo info;
        EXPECT_EQ(info.LoadFromFile(kData + c.file), c.result);
        EXPECT_EQ(info.Version(), c.version);
        EXPECT_EQ(info.layer(), c.layer);
        EXPECT_EQ(info.samplerate(), c.samplerate);
        EXPECT_EQ(info.bitrate(), c.bitrate);
        EXPECT_EQ(info.Vbr(), c.vbr);
        EXPECT_EQ(info.FirstHeaderPosition(), c.first);
    }

    // The v1 tag of id3v11.mp3 must report version 1 and a track number.
    TID3v1Tag tag;
    ASSERT_EQ(tag.ReadFromFile(kData + "id3v11.mp3"), MP3ERR_None);
    EXPECT_EQ(tag.Version(), 1);
    EXPECT_EQ(tag.Title(), "Short Title");
    EXPECT_EQ(tag.Track(), "7");
    EXPECT_EQ(tag.Genre(), "Rock");

    TWMAfile wma;
    ASSERT_TRUE(wma.ReadFromFile(kData + "tagged.wma"));
    EXPECT_EQ(wma.Title(), "Wma Title");
    EXPECT_EQ(wma.Track(), 5);
    EXPECT_EQ(wma.ChannelMode(), "Mono");
}

TEST(MpegRealFiles, AgreeWithMutagen)
{
    if (!haveMutagen()) GTEST_SKIP() << "mutagen is not installed";
    for (const char* name : {"cbr64.mp3", "vbr_xing.mp3", "mpeg2_l3.mp3", "mpeg25_l3.mp3", "layer2.mp3", "id3v11.mp3",
                             "vbr_tagged.mp3"}) {
        SCOPED_TRACE(name);
        const std::string path = kData + name;
        auto m = mutagenReading(path);
        ASSERT_FALSE(m.empty());
        TMpegInfo info;
        ASSERT_EQ(info.LoadFromFile(path), MP3ERR_None);
        // Dauer counts whole seconds while mutagen reports a fraction, so the two may differ by up
        // to one second.
        EXPECT_LE(std::fabs(info.Dauer() - std::stod(m["length"])), 1.0);
        EXPECT_EQ(std::to_string(info.samplerate()), m["samplerate"]);
        EXPECT_EQ(std::to_string(info.layer()), m["layer"]);
        EXPECT_EQ(std::to_string(info.Version()), m["version"]);
        // Only constant-bitrate files compare bitrates; kbit/s are scaled to bit/s and allowed one
        // kbit/s apart.
        if (!info.Vbr()) { EXPECT_NEAR(info.bitrate() * 1000.0, std::stod(m["bitrate"]), 1000.0); }

        TID3v1Tag tag;
        const TMP3Error r = tag.ReadFromFile(path);
        // Our reader must succeed exactly when mutagen printed v1 keys, that is when it parsed a
        // v1 tag.
        EXPECT_EQ(r == MP3ERR_None, m.count("v1.title") == 1);
        if (r != MP3ERR_None) continue;
        EXPECT_EQ(tag.Title(), m["v1.title"]);
        EXPECT_EQ(tag.Artist(), m["v1.artist"]);
        EXPECT_EQ(tag.Album(), m["v1.album"]);
        EXPECT_EQ(tag.Year(), m["v1.year"]);
        EXPECT_EQ(tag.Comment(), m["v1.comment"]);
        EXPECT_EQ(tag.Track(), m["v1.track"]);
        EXPECT_EQ(tag.Genre(), m["v1.genre"]);
    }

    auto m = mutagenReading(kData + "tagged.wma");
    TWMAfile wma;
    ASSERT_TRUE(wma.ReadFromFile(kData + "tagged.wma"));
    EXPECT_EQ(wma.Title(), m["title"]);
    EXPECT_EQ(wma.Artist(), m["artist"]);
    EXPECT_EQ(wma.Album(), m["album"]);
    EXPECT_EQ(wma.Year(), m["year"]);
    EXPECT_EQ(wma.Genre(), m["genre"]);
    EXPECT_EQ(std::to_string(wma.Track()), m["track"]);
    EXPECT_EQ(std::to_string(wma.SampleRate()), m["samplerate"]);
    // ChannelModeID is compared with mutagen's channel count, so for this file the ID must equal
    // the number of channels.
    EXPECT_EQ(std::to_string(wma.ChannelModeID()), m["channels"]);
}

TEST(MpegRealFiles, ConsolePrintsTheReadersSections)
{
    // TUNARIS_PROBE is the console binary's path from the build; without the binary the test is
    // skipped rather than failed.
    if (!std::filesystem::exists(TUNARIS_PROBE)) GTEST_SKIP() << "tunaris-probe is not built";
    const std::string cmd = std::string(TUNARIS_PROBE) + " tags '" + kData + "id3v11.mp3' '" + kData + "tagged.wma'";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose returns the exit status, so 0 means the console finished without error.
    EXPECT_EQ(::pclose(p), 0);
    // mpeg.result appears twice, MP3ERR_None for the MP3 and MPEGERR_NoFrame for the WMA file,
    // because the MPEG reader runs on both.
    for (const char* line : {"id3v1.result=MP3ERR_None\n", "id3v1.title=Short Title\n", "id3v1.year=2001\n",
                             "id3v1.track=7\n", "id3v1.genre=Rock\n", "mpeg.result=MP3ERR_None\n", "mpeg.version=2\n",
                             "mpeg.samplerate=22050\n", "mpeg.vbr=false\n", "mpeg.firstheader=0\n",
                             "mpeg.result=MPEGERR_NoFrame\n", "wma.valid=true\n", "wma.title=Wma Title\n",
                             "wma.track=5\n", "wma.channels=1\n", "wma.samplerate=22050\n"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line;
    }
    // find and rfind meet only when wma.valid occurs once, so the MP3 file got no WMA section.
    EXPECT_EQ(out.find("wma.valid"), out.rfind("wma.valid")) << "the WMA section is for .wma files only";
}

TEST(MpegRealFiles, ConsoleFindsTheStreamBehindABigTag)
{
    if (!std::filesystem::exists(TUNARIS_PROBE)) GTEST_SKIP() << "tunaris-probe is not built";
    if (!haveMutagen()) GTEST_SKIP() << "mutagen is not installed";
    // A 5 MB cover, more than the MPEG reader looks through from where it starts, and a
    // comment of two values, written by mutagen before a real encoder's stream.
    static const char* script = R"PY(
import sys
from mutagen.id3 import ID3, APIC, COMM
t = ID3()
t.add(APIC(encoding=0, mime="image/jpeg", type=3, desc="", data=b"\xff\xd8\xff\xe0" + bytes(5 << 20)))
t.add(COMM(encoding=0, lang="eng", desc="", text=["first", "second"]))
t.save(sys.argv[1], v2_version=3)
)PY";
    TempFolder tmp;
    const std::string path = tmp / "cover.mp3";
    // The tag goes onto a copy of a fixture whose untagged stream is also read below, for
    // comparison.
    std::filesystem::copy_file(kData + "cbr64.mp3", path);
    ::setenv("TUNARIS_COVER_SCRIPT", script, 1);
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"$TUNARIS_COVER_SCRIPT\" '" + path + "'").c_str()), 0);
    // A size above 5 MiB shows the script wrote the picture ahead of the stream.
    ASSERT_GT(std::filesystem::file_size(path), 5u << 20);

    auto console = [](const std::string& file) {
        std::map<std::string, std::string> kv;
        std::istringstream lines(CommandOutput(std::string(TUNARIS_PROBE) + " tags '" + file + "'"));
        for (std::string line; std::getline(lines, line);)
            if (auto eq = line.find('='); eq != std::string::npos) kv.emplace(line.substr(0, eq), line.substr(eq + 1));
        return kv;
    };
    auto tagged = console(path);
    auto bare = console(kData + "cbr64.mp3");
    // The comment's two values come back joined by a slash.
    EXPECT_EQ(tagged["id3v2.comment"], "first/second");
    EXPECT_EQ(tagged["mpeg.result"], "MP3ERR_None");
    for (const char* key : {"mpeg.bitrate", "mpeg.samplerate", "mpeg.frames", "mpeg.duration", "mpeg.vbr"})
        EXPECT_EQ(tagged[key], bare[key]) << key;
    // The first frame must sit exactly at the ID3v2 tag's size, right after the tag.
    EXPECT_EQ(std::stoll(tagged["mpeg.firstheader"]), std::stoll(tagged["id3v2.size"]));
    auto m = mutagenReading(path);
    // mutagen reads the same tagged file as a cross-check of duration, bitrate and sample rate.
    EXPECT_LE(std::fabs(std::stod(tagged["mpeg.duration"]) - std::stod(m["length"])), 1.0);
    EXPECT_NEAR(std::stod(tagged["mpeg.bitrate"]) * 1000.0, std::stod(m["bitrate"]), 1000.0);
    EXPECT_EQ(tagged["mpeg.samplerate"], m["samplerate"]);
}
