// Every writer in a shared folder (sticky, writable by all, as /tmp): a link that
// another user put there under the name written is not followed, and the file it
// points at, the user's own, keeps every byte; the user's own links and those of the
// folder's owner are followed as before. A FIFO or a device node there under the name
// written is refused by every writer and stays.
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/texts/texts.h"
#include "export/csv_text_exports.h"
#include "export/sql/sql_exports.h"
#include "platform/files.h"
#include "platform/format.h"
#include "support/core_fixture.h"
#include "support/special_files.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr uid_t kFolderOwner = 4321;
const std::string kPrecious = "precious\r\n\xFF bytes of the user's own file\n";

struct TWriterCase {
    const char* kind;
    const char* linkName;      // the link in the shared folder
    const char* saveName;      // what the save dialog is answered with, if asked
    bool messageIsTheLinkText; // else the message names the file in its own words
    bool database;             // the user's file is an SQLite database
    std::function<void()> write;
};

class SharedFolderLinks : public CoreFixture {
protected:
    std::string shared; // sticky, writable by all, owned by kFolderOwner; ends with '/'
    std::string victim; // the user's file the links point at

    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
        CoreFixture::SetUp();
        ::chmod(tmp.path().c_str(), 0755); // so that nobody reaches the shared folder
        shared = tmp.mkdir("shared") + "/";
        ASSERT_EQ(::chown(shared.c_str(), kFolderOwner, kFolderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        victim = tmp.write("home/.bashrc", kPrecious);
        ::chmod(victim.c_str(), 0644);
        push(music + "a.mp3", "Alpha");
    }

    // A link to target made by the given user.
    void link(const std::string& target, const std::string& at, uid_t owner)
    {
        if (owner == kNobody) {
            ASSERT_EQ(RunInChild([&] { return ::symlink(target.c_str(), at.c_str()) == 0 ? 0 : 1; }), 0);
        } else {
            ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0);
            ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0);
        }
    }

    // Every writer, writing into the shared folder.
    std::vector<TWriterCase> writers()
    {
        return {
            {"report file", "songs.csv", "songs.csv", true, false,
             [this] {
                 fe.radioAnswers = {0};
                 fe.fieldAnswers = {std::vector<bool>(kExportFieldCount, true)};
                 core->Dispatch([this] { core->exports.CsvexporTClick(); });
             }},
            {"catalogue save", "mp3.db", nullptr, true, false,
             [this] {
                 core->state.table.Datenbank = shared + "mp3.db";
                 SaveCatalogue(core->state.table, fe);
             }},
            {"settings save", "tunaris.ini", nullptr, true, false,
             [this] {
                 core->context.IniFileName = shared + "tunaris.ini";
                 fe.listAnswers = {3};
                 core->Dispatch([&] { core->userField.UserField1Click(); });
             }},
            {"history", "titel.txt", nullptr, true, false,
             [this] {
                 core->context.SettingsFolder = shared;
                 fe.histories[0] = {"Alpha", "Beta"};
                 TMemIniFile ini(iniFile());
                 ShowWriteFailures(fe, core->Close(ini));
             }},
            {"SQLite database", "songs.db", "songs.sql", true, true,
             [this] { core->Dispatch([this] { core->exports.ExportasSQL1Click(); }); }},
        };
    }
};

TEST_F(SharedFolderLinks, AnotherUsersLinkIsNotFollowedByAnyWriter)
{
    // A database of the user's own for the SQLite writer: a text file would not open.
    fe.saveAnswers = {tmp / "home/seed.sql"};
    core->Dispatch([&] { core->exports.ExportasSQL1Click(); });
    const std::string database = ReadFileBytes(tmp / "home/seed.db");
    ASSERT_FALSE(database.empty());
    fs::remove(tmp / "home/seed.sql");
    fs::remove(tmp / "home/seed.db");
    for (const TWriterCase& w : writers()) {
        const std::string& precious = w.database ? database : kPrecious;
        for (const uid_t owner : {kNobody, uid_t(0), kFolderOwner}) {
            SCOPED_TRACE(std::string(w.kind) + ", link of uid " + std::to_string(owner));
            for (const auto& e : fs::directory_iterator(shared)) fs::remove(e.path());
            std::ofstream(victim, std::ios::binary | std::ios::trunc) << precious;
            const std::string at = shared + w.linkName;
            link(victim, at, owner);
            fe.calls.clear();
            if (w.saveName) fe.saveAnswers = {shared + w.saveName};
            w.write();

            EXPECT_TRUE(fs::is_symlink(at));
            const std::vector<std::string> messages = fe.messages();
            if (owner == kNobody) {
                EXPECT_EQ(ReadFileBytes(victim), precious);
                const std::string message = messages.empty() ? "" : messages.back();
                EXPECT_NE(message.find(at), std::string::npos) << message;
                if (w.messageIsTheLinkText) {
                    EXPECT_EQ(message, Format(Texts().ForeignLink, {at}));
                }
                EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "home"), fs::directory_iterator()), 1)
                    << "nothing left beside the file";
            } else {
                EXPECT_NE(ReadFileBytes(victim), precious) << "the user's own and the folder owner's links are followed";
                for (const std::string& m : messages) EXPECT_EQ(m.find(Texts().ForeignLink.substr(3)), std::string::npos) << m;
            }
        }
    }
}

// A file put in the place of a FIFO or a device node would take the place of whatever
// reads or is reached there (a device node as /dev/null): every writer refuses it by name.
TEST_F(SharedFolderLinks, NoWriterReplacesAFileThatIsNoRegularFile)
{
    for (const TWriterCase& w : writers()) {
        for (const TSpecialTarget& t : SpecialTargets()) {
            SCOPED_TRACE(std::string(w.kind) + ", " + t.name);
            for (const auto& e : fs::directory_iterator(shared)) fs::remove(e.path());
            const std::string at = shared + w.linkName;
            if (!MakeSpecial(t.kind, at)) continue; // no right to make a device node here
            fe.calls.clear();
            if (w.saveName) fe.saveAnswers = {shared + w.saveName};
            w.write();

            EXPECT_TRUE(IsSpecial(t.kind, at));
            const std::vector<std::string> messages = fe.messages();
            EXPECT_EQ(messages.empty() ? "" : messages.back(), at + ": " + Texts().NotRegularFile);
            for (const auto& e : fs::directory_iterator(shared))
                EXPECT_FALSE(IsAtomicWriteTempName(e.path().filename().string())) << e.path();
        }
    }
}

} // namespace
