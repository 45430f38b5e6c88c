/*
 * Feeds hand-built and real ID3v2 tags to TID3v2Tag's reader and checks the result code, the
 * parsed fields and where the stream is left. Read wraps ReadFromStream over an in-memory stream
 * and turns an EReadError into MP3ERR_SRead with threw set, so tests can tell a thrown failure
 * from a returned one. Builders assemble headers, frames, padding, footers and unsynchronisation
 * byte by byte. Fixture files from TUNARIS_TEST_DATA cover tags from other writers, and where
 * mutagen is installed its view of the same files must match field for field.
 */
#include "support/id3v2_builder.h"
#include "support/temp_folder.h"
#include "tags/id3v2_mutagen.h"
#include "tags/id3v2_tag.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>

namespace {

const std::string kData = std::string(TUNARIS_TEST_DATA) + "/id3v2/";

// position is the stream offset after the read; threw is set only when the reader raised
// EReadError instead of returning a code.
struct ReadResult {
    TMP3Error result;
    int64_t position;
    bool threw = false;
};

// The position is taken in both branches, so a test can see how far the reader got even when it
// threw.
ReadResult Read(TID3v2Tag& tag, const Bytes& bytes)
{
    TMemoryStream s(bytes);
    try {
        TMP3Error r = tag.ReadFromStream(s);
        return {r, s.Position()};
    } catch (const EReadError&) {
        return {MP3ERR_SRead, s.Position(), true};
    }
}

// Junk bytes after the tag mean the reader never runs into the end of the stream just because the
// tag ended.
Bytes Audio(size_t n = 400) { return Mp3Builder().junk(n).bytes(); }

TEST(ID3v2Read, HeaderResults)
{
    TID3v2Tag tag;
    // Three bytes that are not "ID3" mean no tag. The version stays at 3.0, and the reader has
    // still consumed a full 10-byte header.
    auto r = Read(tag, B("XYZ") + Bytes(20, 0));
    EXPECT_EQ(r.result, ID3ERR_NoTag);
    EXPECT_FALSE(tag.Exists());
    EXPECT_EQ(tag.Version().Major, 3);
    EXPECT_EQ(tag.Version().Minor, 0);
    EXPECT_EQ(r.position, 10);

    // A header with a major version byte of 5 is rejected as invalid, and no tag is recorded.
    r = Read(tag, B("ID3") + B({5, 0, 0, 0, 0, 0, 0}) + Audio());
    EXPECT_EQ(r.result, ID3ERR_Invalid_Header);
    EXPECT_FALSE(tag.Exists());

    // In version 2.2, header flag 0x40 marks compression. The tag counts as present, but no frame
    // is parsed and the stream stops right after the header.
    r = Read(tag, Id3v2Builder(2).flags(0x40).text("TT2", "x").bytes());
    EXPECT_EQ(r.result, ID3ERR_Compression);
    EXPECT_TRUE(tag.Exists());
    EXPECT_TRUE(tag.FlgCompression());
    EXPECT_TRUE(tag.Frames.empty());
    EXPECT_EQ(r.position, 10);

    // A header cut off after four bytes is a short read, reported as a result code rather than
    // thrown.
    r = Read(tag, B("ID3\x03"));
    EXPECT_EQ(r.result, MP3ERR_SRead);
    EXPECT_FALSE(r.threw);

    // A tag with an empty body is valid: it exists, has no frames and ends after the 10 header
    // bytes.
    r = Read(tag, Id3v2Builder(3).bytes() + Audio());
    EXPECT_EQ(r.result, MP3ERR_None);
    EXPECT_TRUE(tag.Exists());
    EXPECT_TRUE(tag.Frames.empty());
    EXPECT_EQ(r.position, 10);
}

TEST(ID3v2Read, PaddingSizeAndStreamPosition)
{
    // Size field 1000; frames end at body offset 300, zeros after them.
    Bytes frames = Id3v2Builder(3).text("TIT2", std::string(289, 'a')).bytes();
    // Frames alone come to 10 header + 10 frame header + 290 payload (encoding byte plus 289
    // letters) = 310.
    ASSERT_EQ(frames.size(), 310u);
    Bytes tagBytes = Id3v2Builder(3).text("TIT2", std::string(289, 'a')).padding(700).bytes();
    TID3v2Tag tag;
    auto r = Read(tag, tagBytes + Audio());
    EXPECT_EQ(r.result, MP3ERR_None);
    // Size includes the 10-byte header: 10 + 300 + 700 = 1010. Padding is the 700 zero bytes after
    // the frames, and the stream is left at the first audio byte.
    EXPECT_EQ(tag.Size(), 1010u);
    EXPECT_EQ(tag.PaddingSize(), 700u);
    EXPECT_TRUE(tag.UsePadding());
    EXPECT_EQ(r.position, 1010);

    // Frames filling the body exactly: no padding, no in-place writing later.
    r = Read(tag, frames + Audio());
    EXPECT_EQ(tag.PaddingSize(), 0u);
    EXPECT_FALSE(tag.UsePadding());
    // The stream still stops at the tag's end, 310, just before the audio.
    EXPECT_EQ(r.position, 310);
}

TEST(ID3v2Read, ExtendedHeaderAndFooter)
{
    // In version 4, both the 12-byte extended header and the 10-byte footer count toward Size,
    // which must equal the whole byte count. The stream stops right after the footer.
    Bytes bytes = Id3v2Builder(4).extended(12).text("TIT2", "four").padding(20).footer().bytes();
    TID3v2Tag tag;
    auto r = Read(tag, bytes + Audio());
    EXPECT_EQ(r.result, MP3ERR_None);
    EXPECT_TRUE(tag.FlgExtended());
    EXPECT_TRUE(tag.FlgFooterPresent());
    EXPECT_EQ(tag.Title(), "four");
    EXPECT_EQ(tag.Size(), bytes.size());
    EXPECT_EQ(r.position, int64_t(bytes.size()));

    // Version 3's 10-byte extended header must be skipped as well before the frames are found.
    Bytes v3 = Id3v2Builder(3).extended(10).text("TIT2", "three").bytes();
    r = Read(tag, v3 + Audio());
    EXPECT_EQ(tag.Title(), "three");
    EXPECT_EQ(r.position, int64_t(v3.size()));
}

TEST(ID3v2Read, TagLevelUnsynchronisation)
{
    // Tag-wide unsynchronisation inserts a zero after 0xFF bytes. Reading must strip these so the
    // payloads come back byte for byte.
    Bytes bytes = Id3v2Builder(3).frame("TIT2", B({0, 'a', 0xFF, 0xE0, 'b'})).frame("TPE1", B({0, 0xFF})).unsynchronised().bytes();
    TID3v2Tag tag;
    auto r = Read(tag, bytes + Audio());
    EXPECT_EQ(r.result, MP3ERR_None);
    ASSERT_EQ(tag.Frames.size(), 2u);
    EXPECT_EQ(tag.Frames[0]->Payload(), B({0, 'a', 0xFF, 0xE0, 'b'}));
    // TPE1 holds encoding 0 and the byte 0xFF, which as Latin-1 becomes the UTF-8 pair C3 BF.
    EXPECT_EQ(tag.Artist(), "\xC3\xBF");
    EXPECT_EQ(r.position, int64_t(bytes.size()));

    // Version 4: each frame carries its own flag.
    Bytes v4 = Id3v2Builder(4).frame("TIT2", Unsync(B({0, 0xFF, 0xF0})), 0, 0x02).text("TPE1", "b").bytes();
    r = Read(tag, v4);
    EXPECT_EQ(tag.Frames[0]->Payload(), B({0, 0xFF, 0xF0}));
    EXPECT_EQ(tag.Artist(), "b");
}

TEST(ID3v2Read, Version22FramesAndPictures)
{
    // The 2.2 picture payload is encoding 0, the three-letter format "PNG", picture type 3,
    // description "c" with its terminator, then the image bytes.
    Bytes pic = B({0}) + B("PNG") + B({3}) + B("c") + B({0, 0x89, 'P', 'N', 'G'});
    Bytes bytes = Id3v2Builder(2).text("TT2", "two").text("TP1", "art").text("TYE", "1990").frame("PIC", pic).padding(10).bytes();
    TID3v2Tag tag;
    Read(tag, bytes);
    EXPECT_EQ(tag.Version().Major, 2);
    EXPECT_EQ(tag.Title(), "two");
    EXPECT_EQ(tag.Artist(), "art");
    EXPECT_EQ(tag.Year(), "1990");
    TMemoryStream out;
    // For 2.2, GetPicture reports the three-letter format as the type and writes only the image
    // bytes into the stream.
    EXPECT_EQ(tag.GetPicture(&out, "*"), "PNG");
    EXPECT_EQ(out.Data(), B({0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(tag.PaddingSize(), 10u);
}

TEST(ID3v2Read, UnparsableFrameKeptAndFollowingFramesRead)
{
    // Format flag 0x80 gives a frame the reader keeps but cannot parse. Title finds nothing, and
    // reading goes on with the next frame.
    Bytes bytes = Id3v2Builder(3).frame("TIT2", B({0x78, 0x9C, 1, 2}), 0, 0x80).text("TPE1", "after").bytes();
    TID3v2Tag tag;
    EXPECT_EQ(Read(tag, bytes).result, MP3ERR_None);
    ASSERT_EQ(tag.Frames.size(), 2u);
    EXPECT_FALSE(tag.Frames[0]->Parsable());
    EXPECT_EQ(tag.Title(), "");
    EXPECT_EQ(tag.Artist(), "after");
}

TEST(ID3v2Read, GarbageEndsTheFramesAsPadding)
{
    // Bytes that cannot start a frame end the frame list. Everything from there on counts as
    // padding, including the later TPE1: the total minus 10 header bytes and the 12-byte TIT2
    // frame.
    Bytes bytes = Id3v2Builder(3).text("TIT2", "t").raw(B("ab\x01x")).text("TPE1", "lost").bytes();
    TID3v2Tag tag;
    EXPECT_EQ(Read(tag, bytes).result, MP3ERR_None);
    EXPECT_EQ(tag.Frames.size(), 1u);
    EXPECT_TRUE(tag.UsePadding());
    EXPECT_EQ(tag.PaddingSize(), bytes.size() - 10 - 12);
}

TEST(ID3v2Read, FrameRunningPastTheBody)
{
    // Claims 4 GiB - 1 inside a small tag: a read error at once, nothing allocated.
    Bytes bytes = Id3v2Builder(3).text("TIT2", "kept").frame("APIC", B({0, 1}), 0, 0, 0xFFFFFFFF).bytes();
    // The address-space limit is lowered only around the read and restored right after it, so an
    // attempt to allocate the claimed size would fail loudly.
    rlimit old{};
    ::getrlimit(RLIMIT_AS, &old);
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer reserves far more address space than this; the limit would stop it, not the reader.
    rlimit low = old;
    low.rlim_cur = 2ull << 30; // a 4 GiB allocation would fail loudly
    ::setrlimit(RLIMIT_AS, &low);
#endif
    TID3v2Tag tag;
    auto r = Read(tag, bytes + Audio());
    ::setrlimit(RLIMIT_AS, &old);
    EXPECT_EQ(r.result, MP3ERR_SRead);
    EXPECT_FALSE(r.threw);
    // The frame before the oversized one is kept, and no padding is assumed. The stream stands at
    // the end of the tag bytes.
    EXPECT_EQ(tag.Title(), "kept");
    EXPECT_FALSE(tag.UsePadding());
    EXPECT_EQ(r.position, int64_t(bytes.size()));
}

TEST(ID3v2Read, BodyShorterThanTheHeaderClaims)
{
    // A size field of 200 MiB runs out of bytes, with or without unsynchronisation. Reading from a
    // stream throws, yet the tag is already marked present.
    for (bool unsync : {false, true}) {
        SCOPED_TRACE(unsync);
        Id3v2Builder b(3);
        b.text("TIT2", "t").sizeField(200u << 20);
        if (unsync) b.unsynchronised();
        TID3v2Tag tag;
        auto r = Read(tag, b.bytes());
        EXPECT_TRUE(r.threw);
        EXPECT_TRUE(tag.Exists());
    }
    TempFolder dir;
    // From a file, the same short tag gives MP3ERR_FOpenR instead of an exception, and a missing
    // file gives MP3ERR_NoFile.
    std::string path = dir.write("short.mp3", Id3v2Builder(3).text("TIT2", "t").sizeField(5000).str());
    TID3v2Tag tag;
    EXPECT_EQ(tag.ReadFromFile(path), MP3ERR_FOpenR);
    EXPECT_EQ(tag.ReadFromFile(dir / "missing.mp3"), MP3ERR_NoFile);
}

TEST(ID3v2Read, EveryTruncationGivesAResult)
{
    std::vector<Bytes> fixtures = {
        Id3v2Builder(3).text("TIT2", "t").frame("COMM", B({1}) + B("eng") + Utf16LE(u"d") + B({0, 0}) + Utf16LE(u"x")).padding(30).bytes(),
        Id3v2Builder(4).extended(12).frame("TIT2", Unsync(B({0, 0xFF, 0xE0})), 0, 0x03).footer().bytes(),
        Id3v2Builder(2).text("TT2", "t").frame("PIC", B({0}) + B("JPG") + B({3, 0, 1})).bytes(),
        Id3v2Builder(3).text("TIT2", "t").frame("PRIV", B({'o', 0, 0xFF})).unsynchronised().bytes(),
    };
    // Every file in the fixture folder is added to the hand-built cases.
    for (const auto& entry : std::filesystem::directory_iterator(kData)) {
        std::string s = ReadFileBytes(entry.path().string());
        fixtures.push_back(Bytes(s.begin(), s.end()));
    }
    for (const Bytes& full : fixtures) {
        // Each prefix, from empty to whole, must yield a known result code strictly below
        // ID3ERR_Unclassified; the two assertions together exclude Unclassified itself.
        for (size_t n = 0; n <= full.size(); ++n) {
            TID3v2Tag tag;
            auto r = Read(tag, Bytes(full.begin(), full.begin() + long(n)));
            ASSERT_LE(r.result, ID3ERR_Unclassified) << n;
            ASSERT_NE(r.result, ID3ERR_Unclassified) << n;
        }
    }
}

TEST(ID3v2Read, TextEncodingsInFrames)
{
    // There is one frame per encoding byte: 0 Latin-1, 1 UTF-16 with a byte-order mark, 2 UTF-16
    // big-endian, 3 UTF-8. TPUB is encoding 1 with a big-endian mark. All must come back as UTF-8.
    Bytes bytes = Id3v2Builder(4)
                      .frame("TIT2", B({0}) + B("L\xE4tin"))
                      .frame("TPE1", B({1}) + Utf16LE(u"Wide") + B({0, 0}))
                      .frame("TALB", B({2}) + Utf16BE(u"Big", false))
                      .frame("TCOM", B({3}) + B("\xC3\x9C"
                                                "tf8"))
                      .frame("TPUB", B({1}) + Utf16BE(u"BOM BE", true))
                      .bytes();
    TID3v2Tag tag;
    Read(tag, bytes);
    // Latin-1 byte E4 becomes the UTF-8 pair C3 A4.
    EXPECT_EQ(tag.Title(), "L\xC3\xA4tin");
    EXPECT_EQ(tag.Artist(), "Wide");
    EXPECT_EQ(tag.Album(), "Big");
    EXPECT_EQ(tag.Composer(), "\xC3\x9Ctf8");
    EXPECT_EQ(tag.Publisher(), "BOM BE");
}

TEST(ID3v2Read, RealFilesAgreeWithMutagen)
{
    struct Row {
        const char* file;
        const char* version;
        const char* title;
        const char* year;
        const char* genre;
    } rows[] = {
        {"lame_v23.mp3", "2.3", "Lame Title", "1999", "Jazz"},
        {"ffmpeg_v23.mp3", "2.3", "\xC3\x9Cn\xC3\xAF"
                                  "code \xD0\xA2\xD0\xB5\xD1\x81\xD1\x82",
         "2004", "Pop"},
        {"ffmpeg_v24.mp3", "2.4", "FF Four", "2010", "Rock"},
        {"id3lib_v23.mp3", "2.3", "Id3lib Title", "1987", "Rock"},
        {"mid3v2_v24.mp3", "2.4", "Mid Title", "2020", "Trance"},
        {"mutagen_v23.mp3", "2.3", "Mutagen Title \xE2\x82\xAC", "1995", "Pop"},
        {"mutagen_v24.mp3", "2.4", "Mutagen Title \xE2\x82\xAC", "1995", "Pop"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.file);
        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromFile(kData + r.file), MP3ERR_None);
        // Only the major digit is compared; substr(2) cuts the "2." prefix off the row's version.
        EXPECT_EQ(std::to_string(tag.Version().Major) == std::string(r.version).substr(2), true);
        EXPECT_EQ(tag.Title(), r.title);
        EXPECT_EQ(tag.Year(), r.year);
        EXPECT_EQ(tag.Genre(), r.genre);
        MutagenView m = ReadWithMutagen(kData + r.file);
        // Without a usable mutagen view, the row still checks its fixed values but skips the
        // field-by-field comparison.
        if (!m.ok) continue;
        std::map<std::string, std::string> ours = {
            {"title", tag.Title()}, {"artist", tag.Artist()}, {"album", tag.Album()}, {"track", tag.Track()}, {"year", tag.Year()}, {"composer", tag.Composer()}, {"publisher", tag.Publisher()}, {"copyright", tag.Copyright()}, {"originalartist", tag.OriginalArtist()}, {"originalalbumtitel", tag.OriginalAlbumTitel()}, {"originallyricist", tag.OriginalLyricist()}, {"genre", tag.Genre()}, {"comment", tag.Comment()}, {"version", r.version}};
        for (auto& [key, value] : ours) EXPECT_EQ(value, m.fields[key]) << key;
    }
    // The skip comes last, so the checks against fixed values above still run on machines without
    // mutagen.
    if (!MutagenAvailable()) GTEST_SKIP() << "mutagen is not installed";
}

TEST(ID3v2Read, ByteBuiltTagsAgreeWithMutagen)
{
    if (!MutagenAvailable()) GTEST_SKIP() << "mutagen is not installed";
    // Encoding 1, language "eng", an empty UTF-16 description with its two-byte terminator, then
    // the comment text.
    Bytes comm = B({1}) + B("eng") + Utf16LE(u"") + B({0, 0}) + Utf16LE(u"wide comment");
    std::vector<Bytes> tags = {
        Id3v2Builder(2).text("TT2", "two").text("TP1", "artist").text("TCO", "(17)").frame("COM", comm).padding(10).bytes(),
        Id3v2Builder(3).frame("TIT2", B({0, 'a', 0xFF, 0xE0})).text("TRCK", "5").unsynchronised().bytes(),
        Id3v2Builder(4).extended(12).frame("TIT2", B({3}) + B("\xC3\xA9t\xC3\xA9")).frame("TALB", B({2}) + Utf16BE(u"album", false)).footer().bytes(),
        Id3v2Builder(4).frame("TPE1", Unsync(B({0, 0xFF, 0xFE, 'x'})), 0, 0x02).text("TDRC", "1984").padding(100).bytes(),
        // UTF-16 values without a mark of their own, and comments of two values.
        Id3v2Builder(3)
            .frame("TIT2", B({1}) + Utf16LE(u"NoBOM Title", false))
            .frame("TPE1", B({1}) + Utf16LE(u"Alpha") + B({0, 0}) + Utf16LE(u"Beta", false))
            .frame("COMM", B({0}) + B("eng") + B({0}) + B("first") + B({0}) + B("second"))
            .bytes(),
        Id3v2Builder(4)
            .frame("TPE1", B({1}) + Utf16LE(u"Alpha") + B({0, 0}) + Utf16LE(u"Beta", false))
            .frame("TALB", B({1}) + Utf16LE(u"B\u00e4re", false))
            .frame("COMM", B({1}) + B("eng") + B({0, 0}) + Utf16LE(u"first", false) + B({0, 0}) + Utf16LE(u"second"))
            .bytes(),
    };
    TempFolder dir;
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(i);
        // 200 bytes of 'a' after the tag give both readers a file that does not end where the tag
        // does.
        std::string path = dir.write("b" + std::to_string(i) + ".mp3", std::string(tags[i].begin(), tags[i].end()) + std::string(200, 'a'));
        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
        MutagenView m = ReadWithMutagen(path);
        // Mutagen is known to be installed here, so failing to parse the byte-built file is a test
        // failure, not a skip.
        ASSERT_TRUE(m.ok);
        EXPECT_EQ(tag.Title(), m.fields["title"]);
        EXPECT_EQ(tag.Artist(), m.fields["artist"]);
        EXPECT_EQ(tag.Album(), m.fields["album"]);
        EXPECT_EQ(tag.Track(), m.fields["track"]);
        EXPECT_EQ(tag.Year(), m.fields["year"]);
        EXPECT_EQ(tag.Genre(), m.fields["genre"]);
        EXPECT_EQ(tag.Comment(), m.fields["comment"]);
    }
}

TEST(ID3v2Read, MutagenWrittenFrameKinds)
{
    for (const char* file : {"mutagen_v23.mp3", "mutagen_v24.mp3"}) {
        SCOPED_TRACE(file);
        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromFile(kData + file), MP3ERR_None);
        EXPECT_EQ(tag.Comment(), "Deutscher Kommentar");
        EXPECT_EQ(tag.GetExtendedComment("eng", "extra"), "described comment");
        EXPECT_EQ(tag.GetExtendedComment("deu", "extra"), "");
        EXPECT_EQ(tag.GetUserText("MOOD"), "calm");
        EXPECT_EQ(tag.URL(), "http://example.org/");
        // The rating is looked up by the popularity frame's owner; the plain Rating() returns the
        // same 196 for these files.
        EXPECT_EQ(tag.GetRating("someone@example.org"), 196);
        EXPECT_EQ(tag.Rating(), 196);
        EXPECT_EQ(tag.PlayCounter(), 42u);
        EXPECT_EQ(tag.Composer(), "Comp\xC3\xB6ser");
        TMemoryStream priv;
        EXPECT_TRUE(tag.GetPrivateFrame("owner.example", priv));
        EXPECT_EQ(priv.Data(), B({0, 1, 2, 0xFF}));
        TMemoryStream pic;
        EXPECT_EQ(tag.GetPicture(&pic, "cover"), "image/png");
        EXPECT_EQ(pic.Size(), 8 + 512);
        // A description that matches no picture gives an empty type.
        EXPECT_EQ(tag.GetPicture(&pic, "other"), "");
        EXPECT_EQ(tag.GetAllCommentFrames().size(), 2u);
        EXPECT_EQ(tag.GetAllPictureFrames().size(), 1u);
        EXPECT_EQ(tag.GetAllUserTextFrames().size(), 1u);
        // These files were written with padding, so a later write may go in place.
        EXPECT_TRUE(tag.UsePadding());
    }
}

} // namespace
