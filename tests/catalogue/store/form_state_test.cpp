/*
 * Tests how form control values are saved to and restored from the settings ini file, with a
 * completion mark and a backup that guard against half-written files. FakeControl implements every
 * TFormControl accessor over plain fields, so a test sets values, calls SaveFormSettings, resets
 * copies, then calls LoadFormSettings to see what comes back. A form name is cut at its first
 * underscore to pick the ini section. Loading checks the [Check] WroteSuccesful mark, restores or
 * refreshes the .bak copy, and hands failed refreshes to TWriteFailures. A failed save leaves the
 * old file and no temporary file.
 */
#include "catalogue/store/form_state.h"

#include "catalogue/store/ini_file.h"
#include "catalogue/store/write_failure.h"
#include "platform/files.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// A control with plain fields for every accessor.
struct FakeControl : TFormControl {
    // Kind and name are fixed at construction; they decide which keys the settings code reads and
    // writes.
    FakeControl(TFormControlKind k, std::string n) : kind(k), name(std::move(n)) {}
    TFormControlKind Kind() const override { return kind; }
    std::string Name() const override { return name; }
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }
    bool Checked() const override { return checked; }
    void SetChecked(bool c) override { checked = c; }
    double Value() const override { return value; }
    void SetValue(double v) override { value = v; }
    int Position() const override { return position; }
    void SetPosition(int p) override { position = p; }
    int Count() const override { return static_cast<int>(items.size()); }
    // ItemChecked and SetItemChecked index items directly, so tests size items before any save or
    // load.
    bool ItemChecked(int i) const override { return items[i]; }
    void SetItemChecked(int i, bool c) override { items[i] = c; }

    TFormControlKind kind;
    std::string name;
    std::string text;
    int index = -1;
    bool checked = false;
    double value = 0;
    int position = 0;
    std::vector<bool> items;
};

class FormStateTest : public ::testing::Test {
protected:
    static std::string read(const std::string& path) { return ReadFileBytes(path); }
    TempFolder tmp_;
    // tmp_ is declared before these strings, so it already exists when they are built from its
    // path.
    std::string dir_ = tmp_.path(), ini_ = tmp_ / "tunaris.ini", bak_ = tmp_ / "tunaris.bak";
};

TEST(FormSectionTest, CutAtFirstUnderscore)
{
    struct Row {
        const char* name;
        const char* section;
    } rows[] = {
        {"Tunarisformular", "Tunarisformular"},
        {"RenameForm_2", "RenameForm"},
        {"A_b_c", "A"},
        {"_x", ""},
        {"", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Everything before the first underscore is the section, so a leading underscore gives an
        // empty one.
        EXPECT_EQ(FormSection(r.name), r.section);
    }
    // The backup name swaps the .ini extension for .bak in the same folder.
    EXPECT_EQ(SettingsBackupName("/d/tunaris.ini"), "/d/tunaris.bak");
}

TEST_F(FormStateTest, FirstStartChangesNothingThenSaveWritesMarks)
{
    FakeControl edit(TFormControlKind::Edit, "Edit1");
    edit.text = "start";
    // With no file, the load returns false, leaves the control alone, and creates neither the ini
    // nor its backup.
    EXPECT_FALSE(LoadFormSettings({&edit}, ini_, "Tunarisformular"));
    EXPECT_EQ(edit.text, "start");
    EXPECT_FALSE(std::filesystem::exists(ini_));
    EXPECT_FALSE(std::filesystem::exists(bak_));

    EXPECT_FALSE(SaveFormSettings({&edit}, ini_, "Tunarisformular"));
    TMemIniFile ini(ini_);
    // The save marks the section as present and writes the completion mark in [Check], beside each
    // control's value.
    EXPECT_EQ(ini.ReadString("Tunarisformular", "SektionVorhanden", ""), "1");
    EXPECT_EQ(ini.ReadString("Check", "WroteSuccesful", ""), "1");
    EXPECT_EQ(ini.ReadString("Tunarisformular", "Edit1", ""), "start");
}

TEST_F(FormStateTest, RoundTripOfEveryKind)
{
    FakeControl num(TFormControlKind::NumericEdit, "Limit");
    FakeControl memo(TFormControlKind::Memo, "Memo1");
    FakeControl edit(TFormControlKind::Edit, "Edit1");
    FakeControl combo(TFormControlKind::ComboBox, "Combo");
    FakeControl check(TFormControlKind::CheckBox, "Check1");
    FakeControl radio(TFormControlKind::RadioGroup, "Radio");
    FakeControl list(TFormControlKind::ListBox, "List");
    FakeControl checks(TFormControlKind::CheckListBox, "Fields");
    FakeControl menu(TFormControlKind::MenuItem, "Stil3");
    FakeControl date(TFormControlKind::DateTimePicker, "Date");
    FakeControl track(TFormControlKind::TrackBar, "Volume");
    TFormControls all{&num, &memo, &edit, &combo, &check, &radio, &list, &checks, &menu, &date, &track};
    num.value = 2;
    memo.text = "never stored";
    edit.text = "Motörhead";
    combo.text = "two";
    combo.index = 1;
    check.checked = true;
    radio.index = 2;
    list.index = 3;
    checks.items = {true, false, true};
    menu.checked = true;
    date.value = 46000.5;
    track.position = 700;
    // Saved under Dialog_3, which goes to the section Dialog, the name used to load below.
    EXPECT_FALSE(SaveFormSettings(all, ini_, "Dialog_3"));

    const std::string file = read(ini_);
    // Memo controls are never written.
    EXPECT_EQ(file.find("Memo1"), std::string::npos);
    // A numeric edit holding 2 is written as plain 2, with no decimals.
    EXPECT_NE(file.find("Limit=2\n"), std::string::npos);
    // A check list writes its item count under its own name, then one 0 or 1 key per item, keyed
    // by name plus index.
    EXPECT_NE(file.find("Fields=3\nFields0=1\nFields1=0\nFields2=1\n"), std::string::npos);

    // The copies keep kind and name. Every value is then set away from the saved one, so each
    // restore is visible.
    FakeControl num2 = num, memo2 = memo, edit2 = edit, combo2 = combo, check2 = check, radio2 = radio, list2 = list,
                checks2 = checks, menu2 = menu, date2 = date, track2 = track;
    num2.value = 0;
    memo2.text = "mine";
    edit2.text = "";
    combo2.text = "";
    combo2.index = -1;
    check2.checked = false;
    radio2.index = 0;
    list2.index = -1;
    checks2.items = {false, true, false};
    menu2.checked = false;
    date2.value = 0;
    track2.position = 0;
    EXPECT_TRUE(LoadFormSettings({&num2, &memo2, &edit2, &combo2, &check2, &radio2, &list2, &checks2, &menu2, &date2, &track2},
                                 ini_, "Dialog"));
    EXPECT_EQ(num2.value, 2);
    // The memo keeps its current text, since nothing was stored for it.
    EXPECT_EQ(memo2.text, "mine");
    EXPECT_EQ(edit2.text, "Motörhead");
    EXPECT_EQ(combo2.text, "two");
    EXPECT_EQ(combo2.index, 1);
    EXPECT_TRUE(check2.checked);
    EXPECT_EQ(radio2.index, 2);
    EXPECT_EQ(list2.index, 3);
    EXPECT_EQ(checks2.items, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(menu2.checked);
    EXPECT_EQ(date2.value, 46000.5);
    EXPECT_EQ(track2.position, 700);
}

// The combo's text is applied after its index, so it wins.
struct OrderedCombo : FakeControl {
    OrderedCombo() : FakeControl(TFormControlKind::ComboBox, "Combo") {}
    void SetItemIndex(int i) override
    {
        index = i;
        text = i == 0 ? "zero" : "other";
        calls += "I";
    }
    void SetText(const std::string& t) override
    {
        text = t;
        calls += "T";
    }
    std::string calls;
};

TEST_F(FormStateTest, ComboTextWinsOverIndex)
{
    // The file is built by hand, and AtomicWriteFile must return false for the setup to go on.
    // ComboI holds the index and Combo holds the text.
    ASSERT_FALSE(AtomicWriteFile(ini_, "[Check]\nWroteSuccesful=1\n[W]\nSektionVorhanden=1\nCombo=typed by hand\nComboI=0\n"));
    OrderedCombo combo;
    EXPECT_TRUE(LoadFormSettings({&combo}, ini_, "W"));
    // The index is set first, then the text, so the hand-typed text replaces the 'zero' that
    // SetItemIndex put there.
    EXPECT_EQ(combo.calls, "IT");
    EXPECT_EQ(combo.text, "typed by hand");
    EXPECT_EQ(combo.index, 0);
}

TEST_F(FormStateTest, CheckListsOfDifferentLengths)
{
    auto saved = [&](int n) {
        FakeControl c(TFormControlKind::CheckListBox, "L");
        c.items.assign(n, true);
        EXPECT_FALSE(SaveFormSettings({&c}, ini_, "W"));
    };
    saved(15);
    FakeControl ten(TFormControlKind::CheckListBox, "L");
    ten.items.assign(10, false);
    ASSERT_TRUE(LoadFormSettings({&ten}, ini_, "W"));
    // Loading 10 items from a save of 15 reads only the first ten item keys.
    EXPECT_EQ(ten.items, std::vector<bool>(10, true));

    // Removing the file makes sure no keys from the 15-item save remain for the second case.
    std::filesystem::remove(ini_);
    saved(10);
    FakeControl fifteen(TFormControlKind::CheckListBox, "L");
    fifteen.items.assign(15, false);
    ASSERT_TRUE(LoadFormSettings({&fifteen}, ini_, "W"));
    std::vector<bool> expected(15, false);
    std::fill(expected.begin(), expected.begin() + 10, true);
    EXPECT_EQ(fifteen.items, expected); // keys 10..14 of the longer save were never written here
}

TEST_F(FormStateTest, FloatsReadWithCommaAndMissingKeysKeepValues)
{
    // '2,5' uses a comma as the decimal separator, and 'x' is not a number.
    ASSERT_FALSE(AtomicWriteFile(ini_, "[Check]\nWroteSuccesful=1\n[W]\nSektionVorhanden=1\nN=2,5\nBad=x\n"));
    FakeControl n(TFormControlKind::NumericEdit, "N"), bad(TFormControlKind::NumericEdit, "Bad"),
        missing(TFormControlKind::Edit, "Missing");
    bad.value = 7;
    missing.text = "keep";
    EXPECT_TRUE(LoadFormSettings({&n, &bad, &missing}, ini_, "W"));
    EXPECT_EQ(n.value, 2.5);
    // An unparsable number keeps the control's value, as a missing key does for the edit.
    EXPECT_EQ(bad.value, 7);
    EXPECT_EQ(missing.text, "keep");
}

TEST_F(FormStateTest, CompletionMarkAndBackup)
{
    const std::string good = "[Check]\nWroteSuccesful=1\n[W]\nSektionVorhanden=1\nE=from backup\n";
    const std::string unfinished = "[W]\nSektionVorhanden=1\nE=unfinished\n";
    // ini and bak are the starting contents, present is the expected load result, text is the
    // edit's final text, and iniAfter and bakAfter are the file contents afterwards.
    struct Row {
        const char* what;
        std::string ini; // "" = no file
        std::string bak; // "" = no file
        bool present;
        const char* text;
        std::string iniAfter;
        std::string bakAfter;
    } rows[] = {
        {"mark present refreshes the backup", good, unfinished, true, "from backup", good, good},
        {"mark missing restores the backup", unfinished, good, true, "from backup", good, good},
        {"mark missing without backup reads the file as is", unfinished, "", true, "unfinished", unfinished, ""},
        {"mark 0 restores the backup", "[Check]\nWroteSuccesful=0\n", good, true, "from backup", good, good},
        {"no file, backup restores it", "", good, true, "from backup", good, good},
        {"no file, no backup", "", "", false, "mine", "", ""},
    };
    // With mark 1 the ini is copied over the backup. With the mark missing or 0 and a backup
    // present, the backup replaces the ini before it is read. With no backup, the unmarked ini is
    // read as it is.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts with no files, so no row's files carry over into the next.
        std::filesystem::remove(ini_);
        std::filesystem::remove(bak_);
        if (!r.ini.empty()) {
            ASSERT_FALSE(AtomicWriteFile(ini_, r.ini));
        }
        if (!r.bak.empty()) {
            ASSERT_FALSE(AtomicWriteFile(bak_, r.bak));
        }
        FakeControl e(TFormControlKind::Edit, "E");
        e.text = "mine";
        EXPECT_EQ(LoadFormSettings({&e}, ini_, "W"), r.present);
        EXPECT_EQ(e.text, r.text);
        EXPECT_EQ(read(ini_), r.iniAfter);
        EXPECT_EQ(read(bak_), r.bakAfter);
    }
}

TEST_F(FormStateTest, BackupIsNoMoreOpenThanTheSettingsFile)
{
    ASSERT_FALSE(AtomicWriteFile(ini_, "[Check]\nWroteSuccesful=1\n"));
    ASSERT_EQ(::chmod(ini_.c_str(), 0600), 0);
    // Loading with no controls still refreshes the backup, which is what this test inspects.
    LoadFormSettings({}, ini_, "W");
    struct stat st {};
    ASSERT_EQ(::stat(bak_.c_str(), &st), 0);
    // The backup takes the settings file's 0600 mode, not a wider default.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The backup of a read-only settings file is the user's to replace, so later starts keep
// refreshing it; a refresh that fails is handed back to be told, naming the backup.
TEST_F(FormStateTest, TheBackupStaysTheUsersOwnAndAFailedRefreshIsTold)
{
    const std::string first = "[Check]\nWroteSuccesful=1\n[W]\nE=first\n";
    const std::string second = "[Check]\nWroteSuccesful=1\n[W]\nE=second\n";
    ASSERT_FALSE(AtomicWriteFile(ini_, first));
    ASSERT_EQ(::chmod(ini_.c_str(), 0444), 0);
    TWriteFailures failures;
    LoadFormSettings({}, ini_, "W", &failures);
    struct stat st {};
    ASSERT_EQ(::stat(bak_.c_str(), &st), 0);
    // The settings file is read-only, yet the backup gets owner write (0644), so a later start can
    // replace it.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::chmod(ini_.c_str(), 0644), 0);
    ASSERT_FALSE(AtomicWriteFile(ini_, second));
    ASSERT_EQ(::chmod(ini_.c_str(), 0444), 0);
    LoadFormSettings({}, ini_, "W", &failures);
    // The second start refreshed the backup with the newer contents and recorded no failure.
    EXPECT_EQ(read(bak_), second);
    EXPECT_TRUE(failures.Empty()) << failures.Message();

    // A read-only backup, as older starts left it: kept, and named with the reason.
    ASSERT_EQ(::chmod(bak_.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(ini_.c_str(), 0644), 0);
    ASSERT_FALSE(AtomicWriteFile(ini_, first));
    LoadFormSettings({}, ini_, "W", &failures);
    // The read-only backup keeps the older contents, and the failure message names it with the
    // reason.
    EXPECT_EQ(read(bak_), second);
    EXPECT_EQ(failures.Message(), bak_ + ": read-only");
}

TEST_F(FormStateTest, SaveKeepsOtherSectionsAndStaleKeys)
{
    ASSERT_FALSE(AtomicWriteFile(ini_, "[Stil]\nStilnummer=4\n[W]\nGone=old\n"));
    FakeControl e(TFormControlKind::Edit, "E");
    e.text = "new";
    // Saved as 'w', the value is read back under 'W', and both the stale key Gone and the other
    // section survive the rewrite.
    EXPECT_FALSE(SaveFormSettings({&e}, ini_, "w"));
    TMemIniFile ini(ini_);
    EXPECT_EQ(ini.ReadInteger("Stil", "Stilnummer", 0), 4);
    EXPECT_EQ(ini.ReadString("W", "Gone", ""), "old");
    EXPECT_EQ(ini.ReadString("W", "E", ""), "new");
    EXPECT_TRUE(ini.ReadBool("W", "SektionVorhanden", false));
}

TEST_F(FormStateTest, FailedSaveKeepsTheOldFile)
{
    const std::string old = "[Check]\nWroteSuccesful=1\n[W]\nSektionVorhanden=1\nE=old\n";
    ASSERT_FALSE(AtomicWriteFile(ini_, old));
    // A folder the saving user may read but not write: no temporary file can be made.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The save runs in a child process while the folder denies writing, so no temporary file can
    // be created.
    const int rc = RunInChild([&] {
        FakeControl e(TFormControlKind::Edit, "E");
        e.text = "new";
        EXPECT_FALSE(SaveFormSettings({&e}, ini_, "W"));
        return 0;
    });
    // Owner rights come back first. The checks then find the old contents and a single entry in
    // the folder, so no temporary file was left.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read(ini_), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

} // namespace
