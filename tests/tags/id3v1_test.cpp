/*
 * Drives the ID3v1 reader and writer through in-memory streams built with Mp3Builder, then through
 * real files. The cases cover version detection, field text rules, genre and track parsing, and
 * overwriting versus appending. They also check removal, failed reads, and streams that throw on
 * write or seek. Failed writes must leave the bytes unchanged, including on a real full tmpfs. The
 * last two tests cover code-page settings and file-level results, one run as an unprivileged child
 * against a read-only file.
 */
#include "support/mp3_builder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "tags/id3v1_tag.h"
#include "tags/stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// Wraps the bytes in a stream that tags are read from and written to.
TMemoryStream streamOf(const Bytes& b)
{
    return TMemoryStream(b);
}

// The last 128 bytes, where an ID3v1 block lies; the stream must hold at least that many.
Bytes block(const Bytes& stream)
{
    return Bytes(stream.end() - 128, stream.end());
}

// A stream that refuses every write, or once: the write that goes past writeBudget
// (a disk that fills up, then has room for rewriting what it holds); and one that
// fails on seeks.
class FailingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    // Either flag makes every later call of that kind throw, with no bytes passed through.
    bool failWrite = false, failSeek = false;
    // -1 means no limit. With a budget of 64, a 128-byte write stores 64 bytes and throws, then
    // the budget returns to -1 so any later rewrite succeeds.
    int64_t writeBudget = -1;
    size_t Write(const void* b, size_t n) override
    {
        if (failWrite) throw EWriteError("disk full");
        // The partial write leaves a torn block behind, which the writer under test must undo.
        if (writeBudget >= 0 && int64_t(n) > writeBudget) {
            TMemoryStream::Write(b, size_t(writeBudget));
            writeBudget = -1;
            throw EWriteError("disk full");
        }
        if (writeBudget >= 0) writeBudget -= int64_t(n);
        return TMemoryStream::Write(b, n);
    }
    int64_t Seek(int64_t o, TSeekOrigin origin) override
    {
        if (failSeek) throw EStreamError("device gone");
        return TMemoryStream::Seek(o, origin);
    }
};

} // namespace

// Byte 126 decides the version. A zero there with a non-zero byte 127 makes v1.1 with a track, and
// a set byte 125 means the comment runs the full 30 bytes.
TEST(ID3v1, ReadsV1AndV11Blocks)
{
    const struct {
        const char* name;
        Bytes tail;
        int version;
        const char* track;
        const char* comment;
    } cases[] = {
        {"v1.1 with track", Mp3Builder().id3v1("T", "", "", "", "twenty-eight chars of commen", 7).bytes(), 1, "7",
         "twenty-eight chars of commen"},
        {"byte 126 zero: v1", Mp3Builder().id3v1("T", "", "", "", "c").bytes(), 0, "0", "c"},
        {"byte 125 set: comment", Mp3Builder().id3v1("T", "", "", "", "thirty characters of a comment").bytes(), 0, "0",
         "thirty characters of a comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Audio bytes come before the tag, so the block is found at the end and reading leaves the
        // position there.
        auto s = streamOf(Mp3Builder().zeros(300).raw(c.tail).bytes());
        TID3v1Tag tag;
        ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
        EXPECT_TRUE(tag.Exists());
        EXPECT_EQ(tag.Version(), c.version);
        EXPECT_EQ(tag.Track(), c.track);
        EXPECT_EQ(tag.Comment(), c.comment);
        EXPECT_EQ(tag.Title(), "T");
        EXPECT_EQ(s.Position(), s.Size());
    }
}

TEST(ID3v1, TextRules)
{
    Bytes b = Mp3Builder().id3v1("  Padded\t ", "Caf\xE9 \x80", "", "1999").bytes();
    // A zero ends the text; what follows it is padding garbage, not text.
    const char album[] = "Album\0junk";
    // Offset 63 is the album field (3 for "TAG", 30 title, 30 artist); all 10 bytes are copied,
    // the zero included.
    std::copy(album, album + 10, b.begin() + 63);
    auto s = streamOf(b);
    TID3v1Tag tag;
    ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
    EXPECT_EQ(tag.Title(), "Padded");
    // Bytes are decoded as Windows-1252 by default, so 0xE9 and 0x80 become e-acute and the euro
    // sign.
    EXPECT_EQ(tag.Artist(), "Caf\u00E9 \u20AC");
    EXPECT_EQ(tag.Album(), "Album");
    EXPECT_EQ(tag.Year(), "1999");

    // 31 characters are cut to the field's 30.
    tag.SetTitle("1234567890123456789012345678901");
    EXPECT_EQ(tag.Title(), "123456789012345678901234567890");
    tag.SetArtist("Se\u00F1or \u0416");
    // A character the code page lacks is stored as '?'.
    EXPECT_EQ(tag.Artist(), "Se\u00F1or ?");
    tag.SetComment("");
    EXPECT_EQ(tag.Comment(), "");
}

// Only genres up to index 125 are kept. "Goa" (126) is dropped, and reading genre bytes 126 and
// 255 also gives an empty name.
TEST(ID3v1, GenreAndTrackRules)
{
    TID3v1Tag tag;
    const struct {
        const char* genre;
        const char* readBack;
    } genres[] = {
        {"dance hall", "Dance Hall"},
        {"Blues", "Blues"},
        {"Goa", ""},
        {"Nonsense", ""},
        {"", ""},
    };
    for (const auto& g : genres) {
        SCOPED_TRACE(g.genre);
        tag.SetGenre(g.genre);
        EXPECT_EQ(tag.Genre(), g.readBack);
    }
    const struct {
        const char* text;
        const char* stored;
    } tracks[] = {
        {"300", "44"},
        {"7", "7"},
        {" 12", "12"},
        {"+3", "3"},
        {"$10", "16"},
        {"0x0A", "10"},
        {"-1", "255"},
        {"abc", "0"},
        {"5 ", "0"},
        {"3/12", "0"},
        {"", "0"},
        {"99999999999", "0"},
    };
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.text);
        // Numbers are kept modulo 256: 300 becomes 44 and -1 becomes 255. "$" and "0x" prefixes
        // read as hex. Trailing text, a slash or an overflowing value gives 0.
        tag.SetTrack(t.text);
        EXPECT_EQ(tag.Track(), t.stored);
    }

    for (int g : {125, 126, 255}) {
        auto s = streamOf(Mp3Builder().id3v1("x", "", "", "", "", 0, g).bytes());
        ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
        EXPECT_EQ(tag.Genre(), g == 125 ? "Dance Hall" : "") << g;
    }
}

TEST(ID3v1, WriteOverwritesOrAppendsAndKeepsFields)
{
    TID3v1Tag tag;
    tag.SetTitle("Title");
    tag.SetComment("thirty characters of a comment");
    tag.SetTrack("9");
    tag.SetGenre("Rock");
    tag.SetYear("2024");

    // Ten bytes without a tag get the block appended: 10 + 128 = 138.
    auto plain = streamOf(Mp3Builder().zeros(10).bytes());
    ASSERT_EQ(tag.WriteToStream(plain), MP3ERR_None);
    EXPECT_EQ(plain.Size(), 138);
    // Genre 17 is what "Rock" is stored as, and the comment loses its last two bytes to the zero
    // and the track.
    const Bytes expected = Mp3Builder().id3v1("Title", "", "", "2024", "thirty characters of a comme", 9, 17).bytes();
    EXPECT_EQ(block(plain.Data()), expected) << "the track takes the comment's last two bytes";

    auto tagged = streamOf(Mp3Builder().zeros(10).id3v1("Old").bytes());
    ASSERT_EQ(tag.WriteToStream(tagged), MP3ERR_None);
    EXPECT_EQ(tagged.Size(), 138);
    EXPECT_EQ(block(tagged.Data()), expected);

    // Three bytes cannot hold a block, so "TAG" here is audio and the tag is appended: 3 + 128 =
    // 131.
    auto tiny = streamOf(Bytes{'T', 'A', 'G'});
    ASSERT_EQ(tag.WriteToStream(tiny), MP3ERR_None) << "a short stream gets the tag appended";
    EXPECT_EQ(tiny.Size(), 131);

    // Track 0 leaves all 30 comment bytes; the object itself is unchanged by writing.
    tag.SetTrack("none");
    // "none" parses to track 0. The comment keeps all 30 bytes, so its 29th and 30th characters
    // land at offsets 125 and 126.
    auto s = streamOf({});
    ASSERT_EQ(tag.WriteToStream(s), MP3ERR_None);
    EXPECT_EQ(s.Data()[125], 'n');
    EXPECT_EQ(s.Data()[126], 't');
    // Exists comes from reading, not writing.
    EXPECT_FALSE(tag.Exists());

    // A fresh object writes empty fields and genre 255.
    TID3v1Tag fresh;
    auto e = streamOf({});
    fresh.WriteToStream(e);
    // Expected block: "TAG", zeroed text fields and genre byte 255.
    Bytes empty(128, 0);
    std::copy_n("TAG", 3, empty.begin());
    empty[127] = 255;
    EXPECT_EQ(e.Data(), empty);
}

TEST(ID3v1, RemoveAndFailedReads)
{
    TID3v1Tag tag;
    auto s = streamOf(Mp3Builder().zeros(200).id3v1("X").bytes());
    // Removal cuts the 128 bytes; a second removal finds no tag and changes nothing.
    EXPECT_EQ(tag.RemoveFromStream(s), MP3ERR_None);
    EXPECT_EQ(s.Size(), 200);
    EXPECT_EQ(tag.RemoveFromStream(s), ID3ERR_NoTag);
    EXPECT_EQ(s.Size(), 200);
    auto shortStream = streamOf(Bytes{'T', 'A', 'G'});
    EXPECT_EQ(tag.RemoveFromStream(shortStream), ID3ERR_NoTag);

    auto withTag = streamOf(Mp3Builder().id3v1("Old", "A", "B", "1", "C", 3, 1).bytes());
    ASSERT_EQ(tag.ReadFromStream(withTag), MP3ERR_None);
    auto noTag = streamOf(Bytes(200, 'x'));
    // A failed read resets the fields: empty text, track "0" and a year of four zero characters.
    EXPECT_EQ(tag.ReadFromStream(noTag), ID3ERR_NoTag);
    EXPECT_FALSE(tag.Exists());
    EXPECT_EQ(tag.Title(), "");
    EXPECT_EQ(tag.Artist(), "");
    EXPECT_EQ(tag.Genre(), "");
    EXPECT_EQ(tag.Track(), "0");
    EXPECT_EQ(tag.Year(), std::string(4, '\0'));
    // 127 bytes cannot hold a block, which is a read error rather than a missing tag.
    auto tooShort = streamOf(Bytes(127, 0));
    EXPECT_EQ(tag.ReadFromStream(tooShort), MP3ERR_SRead);
}

TEST(ID3v1, StreamFailuresBecomeResultCodes)
{
    std::vector<std::string> reported;
    TID3v1Tag tag;
    // The reporter is called with a caption and a message; the expectations below show which
    // failures reach it.
    tag.SetFailureReporter([&](const std::string& caption, const std::string& text) { reported.push_back(caption + ": " + text); });
    FailingStream w(Bytes(10, 0));
    w.failWrite = true;
    // A write failure only becomes the result code.
    EXPECT_EQ(tag.WriteToStream(w), MP3ERR_SWrite);
    EXPECT_TRUE(reported.empty());

    FailingStream g(Bytes(300, 0));
    g.failSeek = true;
    // A seek failure reaches the reporter as well as giving the unclassified code, once for each
    // call.
    EXPECT_EQ(tag.ReadFromStream(g), ID3ERR_Unclassified);
    EXPECT_EQ(tag.RemoveFromStream(g), ID3ERR_Unclassified);
    EXPECT_EQ(reported, (std::vector<std::string>{"Error: device gone", "Error: device gone"}));
}

TEST(ID3v1, FailedWriteLeavesTheStreamAsItWas)
{
    for (bool hadTag : {false, true}) {
        SCOPED_TRACE(hadTag ? "overwrite" : "append");
        const Bytes before = hadTag ? Mp3Builder().zeros(300).id3v1("old title", "old artist").bytes() : Bytes(300, 7);
        FailingStream s(before);
        // The 64-byte budget tears the block mid-write. In both the append and the overwrite case
        // the stream must end up byte for byte as before.
        s.writeBudget = 64;
        TID3v1Tag tag;
        tag.SetTitle("new title");
        EXPECT_EQ(tag.WriteToStream(s), MP3ERR_SWrite);
        EXPECT_EQ(s.Data(), before);
    }
}

TEST(ID3v1, FullFileSystemLeavesTheFileByteIdentical)
{
    // Mounting a tmpfs needs root; RunInChild is told to keep root for the same reason.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    TempFolder dir;
    const std::string mnt = dir.mkdir("small");
    const int code = RunInChild(
        [&] {
            if (!MountSmallTmpfs(mnt, "64k")) return 99;
            // The song's last page has 64 bytes free; a filler takes every other page.
            const std::string song = mnt + "/a.mp3";
            // The song fills its first 4 KiB page except 64 bytes, too few for a 128-byte block.
            const Bytes audio = Mp3Builder().zeros(4096 - 64).bytes();
            std::ofstream(song, std::ios::binary).write(reinterpret_cast<const char*>(audio.data()), long(audio.size()));
            {
                std::ofstream filler(mnt + "/filler", std::ios::binary);
                const std::string page(4096, 'f');
                // The filler stops at the first failed page write, or after 64 pages, which is the
                // whole 64k mount.
                for (int i = 0; i < 64 && filler.write(page.data(), long(page.size())); ++i) filler.flush();
            }
            TID3v1Tag tag;
            tag.SetTitle("does not fit");
            // Codes 1 and 2 tell a wrong result from a changed file; 99 from a failed mount leads
            // to a skip.
            if (tag.WriteToFile(song) != MP3ERR_SWrite) return 1;
            const std::string after = ReadFileBytes(song);
            return after == std::string(audio.begin(), audio.end()) ? 0 : 2;
        },
        false);
    if (code == 99) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(code, 0);
}

TEST(ID3v1, CodePageSettings)
{
    TID3v1Tag tag;
    // The defaults are the system code page, with auto-correction off.
    EXPECT_EQ(tag.CharCode().Description, "System default");
    EXPECT_FALSE(tag.AutoCorrectCodepage());

    auto s = streamOf(Mp3Builder().id3v1("\xCF\xF0\xE8\xE2\xE5\xF2").bytes()); // "Privet" in 1251
    ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
    // Read with the default page, the bytes come out as Latin-1 letters.
    EXPECT_EQ(tag.Title(), "\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2");
    tag.SetCharCode({"Cyrillic", 1251, 3});
    tag.SetAutoCorrectCodepage(true);
    // Switching to 1251 with auto-correction decodes the stored bytes again as Cyrillic.
    EXPECT_EQ(tag.Title(), "\u041F\u0440\u0438\u0432\u0435\u0442");
    tag.SetTitle("\u041F\u0440\u0438\u0432\u0435\u0442");
    auto out = streamOf({});
    tag.WriteToStream(out);
    // The title field starts at offset 3 and gets the 1251 bytes back.
    EXPECT_EQ(std::string(out.Data().begin() + 3, out.Data().begin() + 9), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

TEST(ID3v1, FileOperations)
{
    TempFolder dir;
    const std::string path = dir.write("a.mp3", std::string(1000, 'a'));
    TID3v1Tag tag;
    tag.SetTitle("On disk");
    EXPECT_EQ(tag.WriteToFile(path), MP3ERR_None);
    // A second write overwrites the first block, so the size stays 1000 + 128.
    EXPECT_EQ(tag.WriteToFile(path), MP3ERR_None);
    EXPECT_EQ(ReadFileBytes(path).size(), 1128u);

    TID3v1Tag reader;
    ASSERT_EQ(reader.ReadFromFile(path), MP3ERR_None);
    EXPECT_EQ(reader.Title(), "On disk");
    // A missing file leaves the object as it was.
    EXPECT_EQ(reader.ReadFromFile(dir / "none.mp3"), MP3ERR_NoFile);
    EXPECT_EQ(reader.WriteToFile(dir / "none.mp3"), MP3ERR_NoFile);
    EXPECT_EQ(reader.RemoveFromFile(dir / "none.mp3"), MP3ERR_NoFile);
    EXPECT_EQ(reader.Title(), "On disk");

    EXPECT_EQ(reader.RemoveFromFile(path), MP3ERR_None);
    EXPECT_EQ(ReadFileBytes(path), std::string(1000, 'a'));
    EXPECT_EQ(reader.RemoveFromFile(path), ID3ERR_NoTag);

    // Read-only: reading works, writing and removing cannot open the file.
    tag.WriteToFile(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The folder stays listable so only the file's mode stops writing. The child runs as "nobody",
    // so root cannot get round the mode.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const int code = RunInChild([&] {
        TID3v1Tag t;
        if (t.ReadFromFile(path) != MP3ERR_None || t.Title() != "On disk") return 1;
        if (t.WriteToFile(path) != MP3ERR_FOpenRW) return 2;
        if (t.RemoveFromFile(path) != MP3ERR_FOpenRW) return 3;
        return 0;
    });
    EXPECT_EQ(code, 0);
    // Neither refused call may have changed the file.
    EXPECT_EQ(ReadFileBytes(path).size(), 1128u);
}
