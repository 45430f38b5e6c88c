/*
 * Tests an in-memory INI store against files on disk. Section and key names are matched without
 * regard to letter case. Line breaks and byte-order marks are kept out of names, and one pair of
 * enclosing quotes is taken off values read. Typed readers fall back to their defaults on bad
 * text. Changes reach the disk only through UpdateFile, which reports failure and never replaces
 * something it could not read as a file.
 */
#include "catalogue/store/ini_file.h"

#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    std::string contents() const { return ReadFileBytes(path_); }
    // Declared before dir_ and path_, so the folder exists when those two are initialised from it.
    TempFolder tmp_;
    std::string dir_ = tmp_.path();
    std::string path_ = tmp_ / "tunaris.ini";
};

TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCase)
{
    // These tests count a false result from AtomicWriteFile as a completed write.
    ASSERT_FALSE(AtomicWriteFile(path_, "[Sortmode]\nMode=3\n"));
    TMemIniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("SortMode", "mode", 0), 3);
    ini.WriteInteger("SORTMODE", "MODE", 5);
    EXPECT_TRUE(ini.UpdateFile());
    // The file keeps the spelling from its first appearance; a write under another case updates
    // that entry in place.
    EXPECT_EQ(contents(), "[Sortmode]\nMode=5\n");
}

TEST_F(IniFileTest, ReadsWindowsLineEndsByteOrderMarkAndBlanks)
{
    // CRLF endings, a leading mark, a comment line and blanks around the value are all accepted:
    // "Stilnummer = 4 " reads as 4.
    ASSERT_FALSE(AtomicWriteFile(path_, "\xEF\xBB\xBF[Stil]\r\n; comment\r\nStilnummer = 4 \r\n[Hints]\r\nEnableHints=0\r\n"));
    TMemIniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("Stil", "Stilnummer", 0), 4);
    EXPECT_FALSE(ini.ReadBool("Hints", "EnableHints", true));
    // The comment line is not counted as a key.
    EXPECT_EQ(ini.ReadSection("Stil"), std::vector<std::string>{"Stilnummer"});
}

TEST_F(IniFileTest, MissingFileIsEmptyAndFirstUpdateCreatesIt)
{
    // A missing file loads as empty instead of failing, and FileName still reports the given path.
    TMemIniFile ini(path_);
    EXPECT_EQ(ini.FileName(), path_);
    EXPECT_FALSE(ini.SectionExists("Check"));
    EXPECT_EQ(ini.ReadString("A", "b", "def"), "def");
    // The value holds '=', quotes and non-ASCII bytes, so it must survive both writing and
    // reading.
    ini.WriteString("Suche", "Edit1", "Motörhead = \"live\"");
    ini.WriteBool("Suche", "SektionVorhanden", true);
    ASSERT_TRUE(ini.UpdateFile());

    TMemIniFile back(path_);
    EXPECT_EQ(back.ReadString("suche", "edit1", ""), "Motörhead = \"live\"");
    EXPECT_TRUE(back.ReadBool("Suche", "SektionVorhanden", false));
    // Keys come back in the order they were written, under their original spelling.
    EXPECT_EQ(back.ReadSection("SUCHE"), (std::vector<std::string>{"Edit1", "SektionVorhanden"}));
}

TEST_F(IniFileTest, LineBreaksCannotAddKeys)
{
    TMemIniFile ini(path_);
    ini.WriteString("Verzeichnisse", "LastUsed", "/m/a\n[Check]\r\nWroteSuccesful=1");
    ASSERT_TRUE(ini.UpdateFile());
    TMemIniFile back(path_);
    EXPECT_FALSE(back.SectionExists("Check"));
    // Each CR and each LF becomes one space, so the CRLF after "[Check]" turns into two spaces and
    // no new section can appear.
    EXPECT_EQ(back.ReadString("Verzeichnisse", "LastUsed", ""), "/m/a [Check]  WroteSuccesful=1");
}

TEST_F(IniFileTest, WrittenValuesReadBackUnchanged)
{
    const struct {
        const char *section, *key, *value;
        // Set only for rows whose stored text differs from what was written.
        const char* readBack = nullptr; // when not the value itself
    } rows[] = {
        {"Verzeichnisse", "LastUsed", "/music/x "},
        {"Tunarisformular", "Titel", "  both ends  "},
        {"Tunarisformular", "Album", "\tTab"},
        {"Tunarisformular", "Artist", "\""},
        {"Tunarisformular", "Edit1", "\"quoted\""},
        {"Tunarisformular", "Edit2", "\"\""},
        {"Tunarisformular", "Edit3", "half\" "},
        {"Tunarisformular", "Edit4", "a=b=c"},
        {"Tunarisformular", "Edit5", ";not a comment"},
        {"Tunarisformular", "Edit6", "#neither"},
        {"Tunarisformular", "Edit7", "[Check]"},
        {"Tunarisformular", "Edit8", "\xEF\xBB\xBF"
                                     "bom first"},
        {"Tunarisformular", "Edit9", "bytes \xFF\xFE\x80 not UTF-8"},
        {"Tunarisformular", "Edit10", "line\r\nbreak\rcr", "line  break cr"},
        {"Tunarisformular", "Edit11", ""},
        {"Tunarisformular", "\xEF\xBB\xBF"
                            "BomKey",
         "v1", nullptr},
        {"Sec\rtion", "Key", "v2"},
        {"Tunarisformular", "Ke\ny", "v3"},
        {"Check", "WroteSuccesful", "1"},
    };
    {
        TMemIniFile ini(path_);
        // All rows are saved in one update, then read through a fresh object, so only what reached
        // the file counts.
        for (const auto& r : rows) ini.WriteString(r.section, r.key, r.value);
        ASSERT_TRUE(ini.UpdateFile());
    }
    TMemIniFile back(path_);
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.section) + "/" + r.key);
        EXPECT_EQ(back.ReadString(r.section, r.key, "<missing>"), r.readBack ? r.readBack : r.value);
    }
    // Names are stored without their line breaks and byte-order marks.
    EXPECT_EQ(back.ReadString("Section", "Key", ""), "v2");
    // The mark written before "BomKey" is gone from the stored name.
    EXPECT_EQ(back.ReadString("Tunarisformular", "BomKey", ""), "v1");
    // The value "[Check]" under another section did not open a section of its own.
    EXPECT_EQ(back.ReadSection("Check"), std::vector<std::string>{"WroteSuccesful"});

    // A file written by hand: one pair of enclosing quotes is taken off, no more.
    ASSERT_FALSE(AtomicWriteFile(path_, "[A]\na=\"x\"\nb=\"\"y\"\"\nc=\"\nd=\"5\"\n"));
    TMemIniFile hand(path_);
    EXPECT_EQ(hand.ReadString("A", "a", ""), "x");
    // Only the outer pair goes: ""y"" reads as "y" with its quotes.
    EXPECT_EQ(hand.ReadString("A", "b", ""), "\"y\"");
    // A lone quote has no partner, so it stays.
    EXPECT_EQ(hand.ReadString("A", "c", ""), "\"");
    // Quotes are removed before the number is parsed.
    EXPECT_EQ(hand.ReadInteger("A", "d", 0), 5);

    // Byte-order marks in names of a file read are left out as when writing, so a key
    // that a save puts at the very start of the file keeps its name.
    ASSERT_FALSE(AtomicWriteFile(path_, "[]\n\xEF\xBB\xBFkey=v\n[Sec\xEF\xBB\xBFtion]\nk=\xEF\xBB\xBFvalue\n"
                                        "\xEF\xBB\xEF\xBB\xBF\xBFnested=n\n"));
    TMemIniFile marked(path_);
    // An empty section name "[]" is valid, and a mark in front of a key is dropped.
    EXPECT_EQ(marked.ReadString("", "key", ""), "v");
    // Marks inside values are kept; only names lose them.
    EXPECT_EQ(marked.ReadString("Section", "k", ""), "\xEF\xBB\xBFvalue");
    ASSERT_TRUE(marked.UpdateFile());
    TMemIniFile saved(path_);
    EXPECT_EQ(saved.ReadString("", "key", ""), "v");
    EXPECT_EQ(saved.ReadString("Section", "k", ""), "\xEF\xBB\xBFvalue");
    // Once its inner mark is dropped, "nested" still has a mark around it, and that one is dropped
    // too.
    EXPECT_EQ(saved.ReadSection("Section"), (std::vector<std::string>{"k", "nested"}));
}

TEST_F(IniFileTest, NumbersReadWithTheirDefaultsOnBadText)
{
    ASSERT_FALSE(AtomicWriteFile(path_,
                                 "[N]\nI=42\nNeg=-7\nHex=$1F\nBad=12x\nEmpty=\nBig=99999999999\nT=2\nF=0\nWord=true\n"
                                 "Comma=1,5\nDot=0.25\nExp=1e3\nNaN=abc\nRealNaN=nan\nInf=-inf\n"));
    TMemIniFile ini(path_);
    struct Row {
        const char* key;
        int i;
    } ints[] = {
        {"I", 42},
        {"Neg", -7},
        {"Hex", 31},
        {"Bad", -1},
        {"Empty", -1},
        {"Big", -1},
        {"Missing", -1},
    };
    for (const auto& r : ints) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(ini.ReadInteger("N", r.key, -1), r.i);
    }
    // Any nonzero number counts as true.
    EXPECT_TRUE(ini.ReadBool("N", "T", false));
    EXPECT_FALSE(ini.ReadBool("N", "F", true));
    EXPECT_TRUE(ini.ReadBool("N", "Word", true)); // no number: the default
    // A comma is accepted as the decimal separator, giving 1.5.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "Comma", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "Dot", 0), 0.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "Exp", 0), 1000);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "NaN", 7.5), 7.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "RealNaN", 7.5), 7.5);
    // "nan" and "-inf" are rejected like other bad text.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "Inf", 7.5), 7.5);
}

TEST_F(IniFileTest, FloatsWrittenInShortestForm)
{
    struct Row {
        double v;
        const char* text;
    } rows[] = {
        {2.0, "2"},
        {0.1, "0.1"},
        {-3.25, "-3.25"},
        {46000.5, "46000.5"},
        {1.0 / 3, "0.3333333333333333"},
    };
    TMemIniFile ini(path_);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        ini.WriteFloat("F", "x", r.v);
        EXPECT_EQ(ini.ReadString("F", "x", ""), r.text);
        // The shortest text still reads back as exactly the same double, e.g. 1/3 needs 16 digits.
        EXPECT_EQ(ini.ReadFloat("F", "x", -1), r.v);
    }
}

TEST_F(IniFileTest, EraseAndDelete)
{
    TMemIniFile ini(path_);
    ini.WriteInteger("A", "x", 1);
    ini.WriteInteger("A", "y", 2);
    ini.WriteInteger("B", "z", 3);
    // Delete and erase match names without regard to case as well.
    ini.DeleteKey("a", "X");
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_TRUE(ini.ValueExists("A", "y"));
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_TRUE(ini.SectionExists("A"));
}

TEST_F(IniFileTest, FailedUpdateReportsFalse)
{
    // No folder to hold the temporary file.
    TMemIniFile orphan(dir_ + "gone/tunaris.ini");
    orphan.WriteInteger("A", "x", 2);
    EXPECT_FALSE(orphan.UpdateFile());
}

TEST_F(IniFileTest, UnreadableFileIsNeverOverwritten)
{
    // A folder in the file's place cannot be read as a file.
    ASSERT_EQ(::mkdir(path_.c_str(), 0700), 0);
    TMemIniFile ini(path_);
    ini.WriteInteger("A", "x", 1);
    EXPECT_FALSE(ini.UpdateFile());
    // The update fails and the folder in the file's place is left as it was.
    EXPECT_TRUE(std::filesystem::is_directory(path_));
}

} // namespace
