/*
 * Tests turning song files into catalogue records. TagsToRecord fills a Datenrecord from ID3v2,
 * ID3v1, MPEG/Xing and ASF data, and the text cleaners filter and cut text. AddFile adds records
 * to a TSongTable with size, timestamp, optional rename and progress shown through a FakeFrontend.
 * Files are built with Mp3Builder, Id3v2Builder, AsfBuilder or id3v23, or read from the test data
 * folder; ScanFiles and ScanDirectories drive callbacks that share a TScanControl whose
 * ScanAborted flag stops further adds. The last test checks that a reader thread's failures go to
 * its own reporter and can be replayed later.
 */
#include "catalogue/scan/file_to_record.h"

#include "catalogue/texts/texts.h"
#include "platform/datetime.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "support/fake_frontend.h"
#include "support/id3v2_builder.h"
#include "support/mp3_builder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace {

const std::string kData = TUNARIS_TEST_DATA "/";
const MpegHeader kCbr128{}; // MPEG-1 Layer III, 128 kbit/s, 44100 Hz: 417-byte frames

// An ID3v2.3 tag of ISO-8859-1 text frames.
Bytes id3v23(std::initializer_list<std::pair<const char*, std::string>> frames)
{
    Bytes body;
    for (const auto& [id, text] : frames) {
        // The frame size counts the one encoding byte plus the text, with no terminator, so "Comp"
        // gives 5.
        uint32_t n = static_cast<uint32_t>(text.size() + 1);
        body.insert(body.end(), id, id + 4);
        uint8_t size[4];
        putBE32(size, n);
        body.insert(body.end(), size, size + 4);
        // Two zero flag bytes, then encoding 0, ISO-8859-1.
        body.push_back(0), body.push_back(0), body.push_back(0);
        body.insert(body.end(), text.begin(), text.end());
    }
    uint32_t s = static_cast<uint32_t>(body.size());
    // The tag size is synchsafe, seven bits per byte: a 300-byte body writes 0, 0, 2, 44, since
    // 300 = 2*128 + 44.
    Bytes tag = {'I', 'D', '3', 3, 0, 0, uint8_t(s >> 21 & 0x7F), uint8_t(s >> 14 & 0x7F), uint8_t(s >> 7 & 0x7F), uint8_t(s & 0x7F)};
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}

// A stream whose device went away: every seek fails with the given text.
class GoneStream : public TMemoryStream {
public:
    // Holds 300 zero bytes and fails only in Seek, so a reader fails at its first seek.
    explicit GoneStream(std::string text) : TMemoryStream(Bytes(300, 0)), text_(std::move(text)) {}
    int64_t Seek(int64_t, TSeekOrigin) override { throw EStreamError(text_); }

private:
    std::string text_;
};

// Members are built in declaration order, so table, readers and fe exist before ctx takes them.
struct Fixture {
    TempFolder tmp;
    TSongTable table;
    TReaders readers;
    FakeFrontend fe;
    TAddFileContext ctx{table, readers, &fe};
};

} // namespace

TEST(TagsToRecord, Id3v2TagTakesNothingFromId3v1)
{
    TempFolder tmp;
    std::string f = tmp / "both.mp3";
    // Both tags are present: the ID3v2 title is empty, and the ID3v1 title, album and track must
    // not fill the gaps.
    Mp3Builder()
        .raw(id3v23({{"TPE1", "V2 Artist"}, {"TCOM", "Comp"}, {"TIT2", ""}}))
        .frames(kCbr128, 20)
        .id3v1("V1 Title", "V1 Artist", "V1 Album", "1999", "", 3)
        .writeTo(f);
    TReaders r;
    Datenrecord rec;
    ASSERT_TRUE(TagsToRecord(r, f, rec));
    EXPECT_EQ(RecordText(rec.Titel), "");
    EXPECT_EQ(RecordText(rec.Artist), "V2 Artist");
    EXPECT_EQ(RecordText(rec.Album), "");
    // Track is empty here, while a file with no tag at all gives "0".
    EXPECT_EQ(RecordText(rec.Track), "");
    EXPECT_EQ(RecordText(rec.Composer), "Comp");
    EXPECT_EQ(rec.BitRate, 128);
    EXPECT_EQ(rec.SampleRate, 44100);
    // TagsToRecord leaves the file name unset; in the AddFile tests the table's records carry it.
    EXPECT_TRUE(rec.Dateiname.Empty());
}

TEST(TagsToRecord, SeveralValuesAndBareGenreNumbers)
{
    TempFolder tmp;
    std::string g = tmp / "number.mp3";
    Mp3Builder().raw(id3v23({{"TCON", "17"}})).frames(kCbr128, 20).writeTo(g);
    TReaders r;
    Datenrecord rec;
    // Values apart by a zero byte, in version 4 and as some taggers write version 3.
    for (int version : {4, 3}) {
        SCOPED_TRACE(version);
        std::string f = tmp / ("multi" + std::to_string(version) + ".mp3");
        // Version 4 uses encoding 3 (UTF-8) and version 3 encoding 0; values kept apart by zero
        // bytes come out joined with /.
        Mp3Builder()
            .raw(Id3v2Builder(version)
                     .frame("TPE1", B({version == 4 ? uint8_t(3) : uint8_t(0)}) + B("A1") + B({0}) + B("A2"))
                     .frame("TCON", B({0}) + B("17") + B({0}) + B("Pop"))
                     .frame("TCOM", B({1}) + Utf16LE(u"C1") + B({0, 0}) + Utf16LE(u"C2") + B({0, 0}))
                     // Only the first value carries a byte-order mark.
                     .frame("TOPE", B({1}) + Utf16LE(u"Alpha") + B({0, 0}) + Utf16LE(u"Beta", false))
                     .frame("COMM", B({0}) + B("eng") + B({0}) + B("first") + B({0}) + B("second"))
                     .bytes())
            .frames(kCbr128, 20)
            .writeTo(f);
        ASSERT_TRUE(TagsToRecord(r, f, rec));
        EXPECT_EQ(RecordText(rec.Artist), "A1/A2");
        // Each value is read on its own, so the bare 17 reads as Rock while Pop stays as it is.
        EXPECT_EQ(RecordText(rec.Genre), "Rock/Pop");
        EXPECT_EQ(RecordText(rec.Composer), "C1/C2");
        EXPECT_EQ(RecordText(rec.OrigArtist), "Alpha/Beta");
        EXPECT_EQ(RecordText(rec.Comment), "first/second");
    }
    // A lone bare genre number is turned into its name as well.
    ASSERT_TRUE(TagsToRecord(r, g, rec));
    EXPECT_EQ(RecordText(rec.Genre), "Rock");
}

TEST(TagsToRecord, Id3v1AndNoTag)
{
    TReaders r;
    Datenrecord rec;
    ASSERT_TRUE(TagsToRecord(r, kData + "id3v11.mp3", rec));
    EXPECT_EQ(RecordText(rec.Titel), "Short Title");
    EXPECT_EQ(RecordText(rec.Artist), "Some Artist");
    EXPECT_EQ(RecordText(rec.Album), "An Album");
    EXPECT_EQ(RecordText(rec.Jahr), "2001");
    EXPECT_EQ(RecordText(rec.Comment), "A comment");
    EXPECT_EQ(RecordText(rec.Track), "7");
    EXPECT_EQ(RecordText(rec.Genre), "Rock");

    TempFolder tmp;
    std::string f = tmp / "plain.mp3";
    Mp3Builder().frames(kCbr128, 200).writeTo(f);
    ASSERT_TRUE(TagsToRecord(r, f, rec));
    EXPECT_EQ(RecordText(rec.Titel), "");
    EXPECT_EQ(RecordText(rec.Jahr), "");
    // With no tag, Track reads "0" and the length comes from the frames: 200 × 1152 / 44100 = 5.22
    // s, cut down to 5.
    EXPECT_EQ(RecordText(rec.Track), "0");
    // 200 frames of 1152 samples at 44100 Hz: 5.2 s.
    EXPECT_EQ(rec.Laenge, 5);
    EXPECT_EQ(rec.BitRate, 128);
    EXPECT_EQ(rec.SampleRate, 44100);
}

TEST(TagsToRecord, VbrWithoutId3v2GetsTheXingFigures)
{
    TempFolder tmp;
    std::string f = tmp / "vbr.mp3";
    // A Xing frame counting 100 frames, then 99 CBR frames.
    Mp3Builder().xing(kCbr128, 100).frames(kCbr128, 99).writeTo(f);
    TReaders r;
    Datenrecord rec;
    ASSERT_TRUE(TagsToRecord(r, f, rec));
    // 99 frames of 417 bytes behind the Xing frame, which counts 100 frames of 1152 samples
    // at 44100 Hz (2.6 s): 41283 bytes in 2.6 s make 126 kbit/s.
    EXPECT_EQ(rec.BitRate, 126);
    // 2.61 s is cut down to 2.
    EXPECT_EQ(rec.Laenge, 2);

    // The same stream behind an ID3v2 tag gives the same figures.
    std::string g = tmp / "vbr2.mp3";
    Mp3Builder().raw(id3v23({{"TIT2", "x"}})).xing(kCbr128, 100).frames(kCbr128, 99).writeTo(g);
    Datenrecord rec2;
    ASSERT_TRUE(TagsToRecord(r, g, rec2));
    EXPECT_EQ(rec2.BitRate, rec.BitRate);
    EXPECT_EQ(rec2.Laenge, rec.Laenge);
    EXPECT_EQ(RecordText(rec2.Titel), "x");

    // lame's own VBR file: the figures of a scan from its first byte.
    TMpegInfo direct;
    // The expected figures come from TMpegInfo reading the file directly.
    ASSERT_EQ(direct.LoadFromFile(kData + "vbr_xing.mp3"), MP3ERR_None);
    ASSERT_TRUE(direct.Vbr());
    ASSERT_TRUE(TagsToRecord(r, kData + "vbr_xing.mp3", rec));
    EXPECT_EQ(rec.Laenge, direct.Dauer());
    EXPECT_EQ(rec.BitRate, direct.bitrate());
}

TEST(TagsToRecord, TagTextIsFilteredAndCut)
{
    TempFolder tmp;
    std::string f = tmp / "long.mp3";
    Mp3Builder()
        .raw(id3v23({{"TIT2", std::string(300, 'a')}, {"TPE1", "A\"b\tc\xE9"}, {"TYER", "19999"}, {"COMM", std::string("eng\0", 4) + std::string(300, 'c')}}))
        .frames(kCbr128, 5)
        .writeTo(f);
    TReaders r;
    Datenrecord rec;
    ASSERT_TRUE(TagsToRecord(r, f, rec));
    // The title is cut to 50 characters, the quote and tab go, Latin-1 0xE9 becomes two UTF-8
    // bytes, the year is cut to 4 characters and the comment to 255; COMM begins with language eng
    // and an empty description.
    EXPECT_EQ(RecordText(rec.Titel), std::string(50, 'a'));
    EXPECT_EQ(RecordText(rec.Artist), "Abc\xC3\xA9");
    EXPECT_EQ(RecordText(rec.Jahr), "1999");
    EXPECT_EQ(RecordText(rec.Comment), std::string(255, 'c'));
}

TEST(TagsToRecord, ExtensionDecides)
{
    TempFolder tmp;
    std::string bytes = ReadFileBytes(kData + "cbr64.mp3");
    TReaders r;
    Datenrecord rec;
    // The extension check ignores case, so .MP3 is read.
    EXPECT_TRUE(TagsToRecord(r, tmp.write("a.MP3", bytes), rec));
    EXPECT_EQ(rec.BitRate, 64);
    EXPECT_FALSE(TagsToRecord(r, tmp.write("a.mp3x", bytes), rec));
    EXPECT_FALSE(TagsToRecord(r, tmp.write("a", bytes), rec));
    // A refused file leaves the record cleared: BitRate has gone from 64 to 0.
    EXPECT_EQ(rec.BitRate, 0);
    EXPECT_FALSE(TagsToRecord(r, tmp / "missing.mp3", rec));
}

TEST(TagsToRecord, ReadErrorsGiveFalse)
{
    TempFolder tmp;
    // A tag whose body runs past the end of the file.
    std::string f = tmp / "cut.mp3";
    // Header bytes 0, 0, 0x10, 0 claim a synchsafe body of 16 × 128 = 2048 bytes, far past the
    // short file that follows.
    Mp3Builder().raw(Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0x10, 0}).raw(id3v23({{"TIT2", "x"}})).writeTo(f);
    TReaders r;
    Datenrecord rec;
    EXPECT_FALSE(TagsToRecord(r, f, rec));
    std::filesystem::create_directory(tmp / "folder.mp3");
    EXPECT_FALSE(TagsToRecord(r, tmp / "folder.mp3", rec));
}

TEST(TagsToRecord, Wma)
{
    TReaders r;
    Datenrecord rec;
    ASSERT_TRUE(TagsToRecord(r, kData + "tagged.wma", rec));
    EXPECT_EQ(RecordText(rec.Titel), "Wma Title");
    EXPECT_EQ(RecordText(rec.Artist), "Wma Artist");
    EXPECT_EQ(RecordText(rec.Album), "Wma Album");
    EXPECT_EQ(RecordText(rec.Track), "5");
    EXPECT_EQ(rec.SampleRate, 22050);
    // The header's 1.532 s of playing time, rounded up.
    EXPECT_EQ(rec.Laenge, 2);

    TempFolder tmp;
    // 180.2 s: file size × 8 / maximum bitrate.
    AsfBuilder b;
    b.fileProperties(8000).streamProperties(1, 22050, 4000).contentDescription(u"T\u20ACx", u"");
    // The header size is measured first so the file can be padded to exactly 180200 bytes; 180200
    // × 8 / 8000 = 180.2 s, rounded up to 181.
    size_t header = b.build().size();
    std::string f = tmp / "song.WMA";
    Bytes bytes = b.build(180200 - header);
    std::string(bytes.begin(), bytes.end());
    tmp.write("song.WMA", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(TagsToRecord(r, f, rec));
    EXPECT_EQ(rec.Laenge, 181);
    EXPECT_EQ(rec.BitRate, 32);
    // With no track in the content description, Track reads "0".
    EXPECT_EQ(RecordText(rec.Track), "0");
    EXPECT_EQ(RecordText(rec.Titel), "Tx"); // the euro sign is above U+00FF

    // An empty .wma has no header to read.
    EXPECT_FALSE(TagsToRecord(r, tmp.write("empty.wma", ""), rec));
}

TEST(TextCleaners, Table)
{
    struct Row {
        std::string in, filtered, cleaned, stripped;
    };
    const Row rows[] = {
        {"plain", "plain", "plain", "plain"},
        {" a\t\"b\" ", " ab ", "a 'b'", "ab"},
        {"x\xE2\x82\xAC\xD0\x96y\xC3\xBF", "xy\xC3\xBF", "x\xE2\x82\xAC\xD0\x96y\xC3\xBF", "x\xE2\x82\xAC\xD0\x96y\xC3\xBF"},
        {"a*b/c:d<e>f?g\\h|i.mp3", "a*b/c:d<e>f?g\\h|i.mp3", "a*b/c:d<e>f?g\\h|i.mp3", "abcdefghi.mp3"},
        {"\r\n name.mp3\x01", " name.mp3", "name.mp3", "name.mp3"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(FilterTagText(r.in), r.filtered);
        EXPECT_EQ(CleanExportText(r.in), r.cleaned);
        EXPECT_EQ(StripInvalidFileNameChars(r.in), r.stripped);
    }
    // 300 lone lead bytes are invalid UTF-8 and are dropped, leaving only x.
    EXPECT_EQ(FilterTagText(std::string(300, '\xC3') + "x").size(), 1u); // invalid UTF-8 dropped
    std::string many;
    for (int i = 0; i < 300; ++i) many += "\xC3\xA4";
    // The 255 limit counts characters: 300 two-byte ä are cut to 255, which is 510 bytes.
    EXPECT_EQ(FilterTagText(many).size(), 2u * 255);
}

TEST(AddFile, AddsTheRecordWithSizeAndTimeStamp)
{
    Fixture fx;
    std::string f = fx.tmp.write("a/one.mp3", ReadFileBytes(kData + "cbr64.mp3"));
    // 2020-07-01 12:00:00.123 UTC is 14:00:00.123 in Berlin (summer time);
    // 2020-01-15 12:00:00.5 UTC is 13:00:00.5 (winter time).
    const char* oldTz = std::getenv("TZ");
    std::string savedTz = oldTz ? oldTz : "";
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    // utimensat takes the access time, then the modification time; the latter's 123999999 ns shows
    // that milliseconds are cut down to 123.
    timespec times[2] = {{1593604800, 123000000}, {1593604800, 123999999}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
    EXPECT_TRUE(AddFile(fx.ctx, f));
    std::string g = fx.tmp.write("a/two.mp3", ReadFileBytes(kData + "cbr64.mp3"));
    timespec winter[2] = {{1579089600, 500000000}, {1579089600, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, g.c_str(), winter, 0), 0);
    EXPECT_TRUE(AddFile(fx.ctx, g));
    if (oldTz) ::setenv("TZ", savedTz.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();

    ASSERT_EQ(fx.table.Anzahl, 2);
    const Datenrecord& s = fx.table.Songs[0];
    EXPECT_EQ(s.Dateiname.Bytes(), f);
    EXPECT_EQ(s.Dateilaenge, static_cast<int64_t>(std::filesystem::file_size(f)));
    // Datedatum is a whole day number plus local milliseconds over 86400000; summer time adds two
    // hours and winter time one.
    EXPECT_DOUBLE_EQ(s.Datedatum, 44013 + (14 * 3600000.0 + 123) / 86400000.0);
    EXPECT_DOUBLE_EQ(fx.table.Songs[1].Datedatum, 43845 + (13 * 3600000.0 + 500) / 86400000.0);
    EXPECT_TRUE(fx.table.HasPath(f));
    EXPECT_TRUE(fx.table.HasPath(g));
    // An empty text means the table's own consistency checks found nothing.
    EXPECT_EQ(fx.table.CheckConsistency(), "");
}

TEST(AddFile, SkipsWhatItMustNotCatalogue)
{
    Fixture fx;
    std::string song = ReadFileBytes(kData + "cbr64.mp3");
    std::string f = fx.tmp.write("Song.mp3", song);
    std::string lower = fx.tmp.write("song.mp3", song);
    // With Appendmode, a path already in the table is skipped but still reported as a success.
    fx.ctx.Appendmode = true;
    Datenrecord catalogued{};
    catalogued.Dateiname.SetBytes(f);
    fx.table.Add(catalogued);
    EXPECT_TRUE(AddFile(fx.ctx, f));
    EXPECT_EQ(fx.table.Anzahl, 1);
    EXPECT_TRUE(AddFile(fx.ctx, lower)); // another file: only exact paths are catalogued ones
    EXPECT_EQ(fx.table.Anzahl, 2);

    // The path is built to exactly 256 characters; such a file is passed over without being
    // catalogued, as is the .txt file.
    std::string longName = fx.tmp.path() + std::string(255 - fx.tmp.path().size() - 3, 'x') + ".mp3";
    ASSERT_EQ(longName.size(), 256u);
    fx.tmp.write(ExtractFileName(longName), song);
    EXPECT_TRUE(AddFile(fx.ctx, longName));
    EXPECT_TRUE(AddFile(fx.ctx, fx.tmp.write("notes.txt", "x")));
    EXPECT_EQ(fx.table.Anzahl, 2);

    // Once ScanAborted is set, AddFile returns false and adds nothing.
    fx.ctx.Control.ScanAborted = true;
    EXPECT_FALSE(AddFile(fx.ctx, fx.tmp.write("late.mp3", song)));
    EXPECT_EQ(fx.table.Anzahl, 2);
}

TEST(AddFile, RenamesToTheCleanNameWithoutOverwriting)
{
    Fixture fx;
    std::string song = ReadFileBytes(kData + "cbr64.mp3");
    fx.ctx.Renamefiles = true;
    // A leading space is removed by renaming; dup?.mp3 would clean to dup.mp3, which exists, so it
    // keeps its name and dup.mp3 keeps its contents; " .mp3" and the clean name stay as they are.
    std::string a = fx.tmp.write(" name.mp3", song);
    fx.tmp.write("dup.mp3", "keep me");
    std::string b = fx.tmp.write("dup?.mp3", song);
    std::string c = fx.tmp.write(" .mp3", song);
    std::string d = fx.tmp.write("clean.mp3", song);
    for (const auto& p : {a, b, c, d}) EXPECT_TRUE(AddFile(fx.ctx, p));
    ASSERT_EQ(fx.table.Anzahl, 4);
    // Only the rename that took place is counted, so Umbenannt is 1.
    EXPECT_EQ(fx.ctx.Umbenannt, 1);
    EXPECT_EQ(fx.table.Songs[0].Dateiname.Bytes(), fx.tmp / "name.mp3");
    EXPECT_TRUE(FileExists(fx.tmp / "name.mp3"));
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(fx.table.Songs[1].Dateiname.Bytes(), b);
    EXPECT_EQ(ReadFileBytes(fx.tmp / "dup.mp3"), "keep me");
    EXPECT_EQ(fx.table.Songs[2].Dateiname.Bytes(), c);
    EXPECT_EQ(fx.table.Songs[3].Dateiname.Bytes(), d);
    // The table's path lookup follows the rename.
    EXPECT_TRUE(fx.table.HasPath(fx.tmp / "name.mp3"));
    EXPECT_FALSE(fx.table.HasPath(a));
}

TEST(AddFile, ProgressOncePerFolderAndCancel)
{
    Fixture fx;
    std::string song = ReadFileBytes(kData + "id3v11.mp3");
    for (const char* f : {"m/a1.mp3", "m/a2.mp3", "m/b/b1.mp3", "m/b/b2.mp3", "m/c/c1.mp3", "m/d.wma"}) fx.tmp.write(f, song);
    // Cancel is pressed when the second folder shows its progress.
    fx.fe.onPendingEvents[2] = [&] { fx.ctx.Control.ScanAborted = true; };
    ScanFiles(fx.tmp / "m", "*.mp3", AddFileForNewDatabase(fx.ctx), fx.ctx.Control);
    ScanFiles(fx.tmp / "m", "*.wma", AddFileForNewDatabase(fx.ctx), fx.ctx.Control);
    // Progress shows once per folder, for m/ and then m/b/ after b1; the cancel then stops b2, m/c
    // and the whole .wma walk, since ScanAborted stays set.
    EXPECT_EQ(fx.table.Anzahl, 3); // a1, a2, b1
    EXPECT_EQ(fx.fe.pendingEventsCount, 2);
    // The caption counts the songs found so far, and the panels show b1's title, album, artist,
    // year, length and folder.
    EXPECT_EQ(fx.fe.caption, Format(Texts().SongsFound, {3LL}));
    EXPECT_EQ(fx.fe.statusPanels[0], "Short Title");
    EXPECT_EQ(fx.fe.statusPanels[1], "An Album");
    EXPECT_EQ(fx.fe.statusPanels[2], "Some Artist");
    EXPECT_EQ(fx.fe.statusPanels[3], "2001");
    EXPECT_EQ(fx.fe.statusPanels[4], "00:00:01");
    EXPECT_EQ(fx.fe.statusPanels[5], fx.tmp / "m/b/");
    // Oldpath holds the folder whose progress was shown last, with a trailing slash.
    EXPECT_EQ(fx.ctx.Oldpath, fx.tmp / "m/b/");
}

TEST(AddFile, CollectNewFolder)
{
    TempFolder tmp;
    tmp.mkdir("m/x/y");
    tmp.mkdir("m/z");
    std::vector<std::string> dirs;
    TScanControl control;
    ScanDirectories(tmp / "m", "*.mp3", CollectNewFolder(dirs, control), control);
    // Subfolders are listed with a trailing slash, nested ones too, but the starting folder is
    // not.
    EXPECT_EQ(dirs, (std::vector<std::string>{tmp / "m/x/", tmp / "m/x/y/", tmp / "m/z/"}));
    control.ScanAborted = true;
    // Called directly after the cancel, the callback adds nothing.
    CollectNewFolder(dirs, control)(tmp / "m", TScanEntry{"late", true});
    EXPECT_EQ(dirs.size(), 3u);
}

TEST(Readers, AReaderThreadsFailuresWaitForTheThreadThatOwnsTheReporter)
{
    std::vector<std::string> seen;
    TReaders window;
    // The window's reporter, called directly for failures on this thread.
    window.SetFailureReporter([&](const std::string& caption, const std::string& text) { seen.push_back(caption + "|" + text); });
    std::vector<TFailureReport> kept;
    std::thread reader([&] {
        TReaders own;
        // The reader thread installs its own reporter, which only keeps the reports.
        own.SetFailureReporter([&](const std::string& caption, const std::string& text) { kept.push_back({caption, text}); });
        GoneStream v2("v2 gone"), v1("v1 gone");
        // A failed seek gives ID3ERR_Unclassified for both readers.
        EXPECT_EQ(own.Mp3info.ReadFromStream(v2), ID3ERR_Unclassified);
        EXPECT_EQ(own.Mp3idv1tag.ReadFromStream(v1), ID3ERR_Unclassified);
    });
    reader.join();
    GoneStream here("here");
    window.Mp3idv1tag.ReadFromStream(here);
    // Nothing from the reader thread reached the window's reporter, and its own failure shows with
    // the caption Error.
    EXPECT_EQ(seen, std::vector<std::string>{"Error|here"});
    // Replayed on this thread, the kept reports arrive in their order after the earlier one.
    for (const TFailureReport& r : kept) window.ReportFailure(r);
    EXPECT_EQ(seen, (std::vector<std::string>{"Error|here", "Error|v2 gone", "Error|v1 gone"}));
}
