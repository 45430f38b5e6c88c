/*
 * Checks the catalogue file's fixed-size record layout and its load and save paths. Helpers build
 * Datenrecord tables, tests save them with SaveDatabase or SaveCatalogue, read the raw bytes back,
 * and load with LoadDatabase or LoadCatalogue. LoadCatalogue and SaveCatalogue report problems
 * through a FakeFrontend, whose calls list records each message shown. The cases cover field
 * offsets, text cutting and code-page replacement, byte-exact round trips, empty, missing, wrongly
 * sized and unreadable files, and saves that fail part-way or find their folder gone. Each case
 * checks that the old file or table survives.
 */
#include "catalogue/store/catalogue_file.h"
#include "catalogue/texts/texts.h"
#include "platform/format.h"

#include "support/fake_frontend.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Only the filename and title are set; every other field stays zero from the value-initialised
// record.
Datenrecord makeSong(const std::string& path, const std::string& title)
{
    Datenrecord r{};
    r.Dateiname.SetBytes(path);
    SetRecordText(r.Titel, title);
    return r;
}

// Songs are added in the given order and the database path is set last, so the table's count
// equals the list's length.
TSongTable tableOf(std::initializer_list<Datenrecord> songs, const std::string& db)
{
    TSongTable t;
    for (const Datenrecord& r : songs) t.Add(r);
    t.Datenbank = db;
    return t;
}

size_t filesIn(const std::string& folder)
{
    size_t n = 0;
    // Every entry counts, files and subfolders alike, so a leftover temporary file raises the
    // total.
    for (auto& e : std::filesystem::directory_iterator(folder)) (void)e, ++n;
    return n;
}

} // namespace

TEST(CatalogueFile, RecordBytesOnDisk)
{
    TempFolder tmp;
    Datenrecord r{};
    r.Dateiname.SetBytes("/m/a.mp3");
    SetRecordText(r.Titel, "Caf\xC3\xA9 \xE2\x82\xAC"); // "Café €"
    // Five digits, but the year field holds four, so the stored text is cut to 1999.
    SetRecordText(r.Jahr, "19999");
    // Each byte is distinct so the layout shows the integers are written low byte first: offset
    // 416 reads 04 03 02 01.
    r.Laenge = 0x01020304;
    r.Dateilaenge = 0x1122334455667788LL;
    // 1.5 as an IEEE double is 0x3FF8000000000000, stored low byte first at offset 432.
    r.Datedatum = 1.5;
    r.BitRate = 128;
    r.SampleRate = 44100;
    auto t = tableOf({r}, tmp / "mp3.db");
    ASSERT_TRUE(SaveDatabase(t.Datenbank, 1, t));
    std::string b = ReadFileBytes(t.Datenbank);
    // One record is 1368 bytes and the file holds nothing else, with no header before it.
    ASSERT_EQ(b.size(), 1368u);
    // Each text field starts with a length byte: 8 for the eight-byte path at offset 0.
    EXPECT_EQ(b.substr(0, 9), std::string("\x08/m/a.mp3"));
    // The title at offset 256 is converted to Windows-1252, so the nine UTF-8 input bytes become
    // six characters and the length byte is 6.
    EXPECT_EQ(b.substr(256, 7), std::string("\x06"
                                            "Caf\xE9 \x80"));
    EXPECT_EQ(b.substr(409, 5), std::string("\x04"
                                            "1999"));
    EXPECT_EQ(b.substr(416, 4), std::string("\x04\x03\x02\x01"));
    EXPECT_EQ(b.substr(424, 8), std::string("\x88\x77\x66\x55\x44\x33\x22\x11"));
    EXPECT_EQ(b.substr(432, 8), std::string("\0\0\0\0\0\0\xF8\x3F", 8));
    // Bit rate 128 and sample rate 44100 (0xAC44) end the record as two little-endian 32-bit
    // values.
    EXPECT_EQ(b.substr(1360, 8), std::string("\x80\0\0\0\x44\xAC\0\0", 8));
}

TEST(CatalogueFile, RecordTextIsCutAndReplaced)
{
    Datenrecord r{};
    // Sixty characters exceed the title's capacity, and the length byte stops at 50.
    SetRecordText(r.Titel, std::string(60, 'x'));
    EXPECT_EQ(r.Titel.Len, 50);
    // A character with no Windows-1252 byte becomes '?', and the rest of the text is kept.
    SetRecordText(r.Artist, "\xD0\x96z"); // Cyrillic Zhe is not in Windows-1252
    EXPECT_EQ(RecordText(r.Artist), "?z");
    // The euro sign does exist in that code page, so it comes back as the same UTF-8.
    SetRecordText(r.Album, "\xE2\x82\xAC");
    EXPECT_EQ(RecordText(r.Album), "\xE2\x82\xAC");
}

TEST(CatalogueFile, LoadThenSaveGivesTheSameBytes)
{
    TempFolder tmp;
    // Arbitrary images, length bytes beyond their capacity included.
    std::string bytes(3 * 1368, '\0');
    // i * 131 + 7 wraps through every byte value, so fields hold arbitrary contents rather than
    // printable text.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
    // The first path's length byte becomes 255, which loads as a 255-byte path.
    bytes[0] = '\xFF';
    // The second record's year length byte at offset 409 becomes 9, past the field's four bytes.
    // It loads as 4, yet the final compare shows the raw 9 is saved back.
    bytes[1368 + 409] = '\x09';
    std::string db = tmp.write("mp3.db", bytes);

    TSongTable t;
    t.Datenbank = db;
    FakeFrontend fe;
    ASSERT_TRUE(LoadCatalogue(t, fe));
    // A file of whole records shows no frontend message.
    EXPECT_TRUE(fe.calls.empty());
    ASSERT_EQ(t.Anzahl, 3);
    EXPECT_EQ(t.Songs.size(), 3u);
    EXPECT_EQ(t.Songs[0].Dateiname.Bytes().size(), 255u);
    EXPECT_EQ(t.Songs[1].Jahr.Bytes().size(), 4u);
    EXPECT_TRUE(t.HasPath(t.Songs[2].Dateiname.Bytes()));
    // An empty string from CheckConsistency means the loaded table passed its checks.
    EXPECT_EQ(t.CheckConsistency(), "");

    // Removing the file first proves the bytes compared below come from this save.
    std::filesystem::remove(db);
    SaveCatalogue(t, fe);
    EXPECT_TRUE(fe.calls.empty());
    EXPECT_EQ(ReadFileBytes(db), bytes);
}

TEST(CatalogueFile, FilenamesCompareExactBytes)
{
    TempFolder tmp;
    // Two identical paths and one differing only in case: all three records survive the round
    // trip, so duplicates are not merged.
    auto t = tableOf({makeSong("/m/A.mp3", "1"), makeSong("/m/a.mp3", "2"), makeSong("/m/a.mp3", "3")}, tmp / "mp3.db");
    ASSERT_TRUE(SaveDatabase(t.Datenbank, t.Anzahl, t));
    TSongTable loaded;
    ASSERT_EQ(LoadDatabase(t.Datenbank, loaded), TLoadResult::Loaded);
    EXPECT_EQ(loaded.Anzahl, 3);
    EXPECT_TRUE(loaded.HasPath("/m/A.mp3"));
    EXPECT_TRUE(loaded.HasPath("/m/a.mp3"));
    // Neither a case change nor a prefix matches, because HasPath compares whole byte strings.
    EXPECT_FALSE(loaded.HasPath("/M/a.mp3"));
    EXPECT_FALSE(loaded.HasPath("/m/a.mp"));
}

TEST(CatalogueFile, EmptyAndMissingFilesGiveAnEmptyCatalogue)
{
    TempFolder tmp;
    FakeFrontend fe;
    TSongTable t;
    t.Datenbank = tmp / "mp3.db";
    // A missing file is not an error: the load succeeds with nothing shown.
    EXPECT_TRUE(LoadCatalogue(t, fe));
    // write with no content creates an empty file, which also loads as zero songs.
    tmp.write("mp3.db");
    EXPECT_TRUE(LoadCatalogue(t, fe));
    EXPECT_EQ(t.Anzahl, 0);
    EXPECT_TRUE(t.Songs.empty());
    EXPECT_TRUE(fe.calls.empty());
}

TEST(CatalogueFile, WrongSizeShowsTheMessageAndLoadsNothing)
{
    TempFolder tmp;
    FakeFrontend fe;
    TSongTable t;
    // 1369 bytes is not a multiple of the 1368-byte record, so the whole file is rejected.
    t.Datenbank = tmp.write("mp3.db", std::string(1369, 'a'));
    EXPECT_FALSE(LoadCatalogue(t, fe));
    // The rejected file is moved aside under the catalogue path plus '.unreadable-' and a suffix,
    // and that new name is kept in DatenbankAside.
    EXPECT_EQ(t.DatenbankAside.rfind(t.Datenbank + ".unreadable-", 0), 0u) << t.DatenbankAside;
    // A single Information message: the size text, a line break, then the kept-aside notice
    // formatted with the new path.
    EXPECT_EQ(fe.calls, std::vector<std::string>{"ShowMessage(Information,0): " + Texts().RecordSizeDiffers + "\n" +
                                                 Format(Texts().CatalogueKeptAside, {t.DatenbankAside})});
    EXPECT_EQ(t.Anzahl, 0);
    EXPECT_TRUE(t.Songs.empty());
    // Even the empty path is absent, so no partial record was added.
    EXPECT_FALSE(t.HasPath(""));
}

TEST(CatalogueFile, UnreadableFileThrowsAndKeepsTheTable)
{
    TempFolder tmp;
    auto t = tableOf({makeSong("/m/a.mp3", "kept")}, tmp / "mp3.db");
    EXPECT_TRUE(t.HasPath("/m/a.mp3"));
    // A directory under the catalogue's name exists but cannot be read as a file; the load throws
    // and the table keeps its one song.
    std::filesystem::create_directory(t.Datenbank); // present, but no file to read
    EXPECT_THROW(LoadDatabase(t.Datenbank, t), std::system_error);
    EXPECT_EQ(t.Anzahl, 1);
    EXPECT_EQ(RecordText(t.Songs[0].Titel), "kept");
    // A FIFO is refused at once rather than waited on.
    std::filesystem::remove(t.Datenbank);
    ASSERT_EQ(::mkfifo(t.Datenbank.c_str(), 0600), 0);
    EXPECT_THROW(LoadDatabase(t.Datenbank, t), std::system_error);
    EXPECT_EQ(t.Anzahl, 1);

    std::filesystem::remove(t.Datenbank);
    // A file of the right size, so only the missing read permission can stop the load.
    tmp.write("mp3.db", std::string(1368, 'x'));
    std::filesystem::permissions(tmp.path(), std::filesystem::perms::all);
    std::filesystem::permissions(t.Datenbank, std::filesystem::perms::none);
    // The load runs in a child through RunInChild. The child returns 0 when the throw left the
    // table whole, 1 when the table changed, and 2 when nothing was thrown.
    EXPECT_EQ(RunInChild([&] {
                  try {
                      LoadDatabase(t.Datenbank, t);
                  } catch (const std::system_error&) {
                      return t.Anzahl == 1 && t.HasPath("/m/a.mp3") && t.CheckConsistency().empty() ? 0 : 1;
                  }
                  return 2;
              }),
              0);
}

TEST(CatalogueFile, SavingNoSongsKeepsTheOldFile)
{
    TempFolder tmp;
    std::string db = tmp.write("mp3.db", std::string(1368, 'o'));
    TSongTable t;
    t.Datenbank = db;
    // A count of 0 returns true without touching the old file, so an empty table cannot wipe the
    // catalogue.
    EXPECT_TRUE(SaveDatabase(db, 0, t));
    EXPECT_EQ(ReadFileBytes(db), std::string(1368, 'o'));
}

TEST(CatalogueFile, SaveRecreatesADeletedDataFolder)
{
    TempFolder tmp;
    // None of the folders on this path exist yet. SaveCatalogue creates them and shows no message.
    std::string db = tmp / "Korvath/tunaris/mp3.db";
    auto t = tableOf({makeSong("/m/a.mp3", "t")}, db);
    FakeFrontend fe;
    SaveCatalogue(t, fe);
    EXPECT_TRUE(fe.calls.empty());
    EXPECT_EQ(ReadFileBytes(db).size(), 1368u);
}

TEST(CatalogueFile, FailedSaveShowsTheMessageAndKeepsTheOldFile)
{
    TempFolder tmp;
    std::string old(2 * 1368, 'o');
    std::string db = tmp.write("data/mp3.db", old);
    // The child may write only 4096 bytes per file: the save runs out of room part-way.
    auto save = [&] {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        TSongTable t;
        // Ten records are 13680 bytes, well over the 4096-byte limit.
        for (int i = 0; i < 10; ++i) t.Add(makeSong("/m/new.mp3", "new"));
        t.Datenbank = db;
        FakeFrontend fe;
        SaveCatalogue(t, fe);
        // Exactly one Error message with code 900, naming the catalogue path and the system's
        // error text.
        return fe.calls == std::vector<std::string>{"ShowMessage(Error,900): " + db + ": File too large"} ? 0 : 1;
    };
    EXPECT_EQ(RunInChild(save, false), 0);
    // The parent, free of the limit, still finds the original two records byte for byte.
    EXPECT_EQ(ReadFileBytes(db), old);
    EXPECT_EQ(filesIn(tmp / "data"), 1u); // no temporary file left behind
}
