/*
 * Exercises file helpers that replace a whole file atomically through a temporary file renamed
 * over the target. The tests cover its refusal of read-only, non-regular and foreign-link targets,
 * exclusive and unnamed temporary files, no-replace renames, full reads and writes with short
 * transfers, and the sweep of leftover temporaries. Each test works in a fresh TempFolder through
 * FilesTest. Many tests finish by checking entries(), so any temporary name left behind shows up
 * as an extra entry. The std::error_code results are false on success.
 */
#include "platform/files.h"

#include "support/special_files.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    static std::string read(const std::string& path)
    {
        std::string s;
        EXPECT_TRUE(ReadWholeFile(path, s)) << path;
        return s;
    }
    // Counts every entry directly inside the test folder, hidden names included, because
    // temporaries start with a dot.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
    static mode_t modeOf(const std::string& path)
    {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        // lstat describes a link itself, not its target. Masking with 07777 keeps the permission,
        // setuid, setgid and sticky bits and drops the file type. If lstat fails, st stays zeroed
        // and the result is 0.
        return st.st_mode & 07777;
    }
    TempFolder tmp_;
    std::string dir_ = tmp_.path();
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesKeepingTheMode)
{
    const std::string f = dir_ + "mp3.db";
    ASSERT_FALSE(AtomicWriteFile(f, "first"));
    EXPECT_EQ(read(f), "first");
    // The umask can only be read by setting it, so it is restored at once. A new file gets 0666
    // without the mask bits, for example 0644 under mask 022.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(modeOf(f), 0666 & ~mask);

    ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
    // After a chmod to 0640, a replacement keeps the old file's mode instead of taking the umask
    // default.
    ASSERT_FALSE(AtomicWriteFile(f, std::string(200000, 'x')));
    EXPECT_EQ(read(f), std::string(200000, 'x'));
    EXPECT_EQ(modeOf(f), 0640u);
    ASSERT_FALSE(AtomicWriteFile(f, ""));
    EXPECT_EQ(read(f), "");
    // Empty content is written too, and only the target remains, so no temporary survives any of
    // the three writes.
    EXPECT_EQ(entries(), 1u);
}

// A target whose owner write bit is clear stays as it is, also for root, whom the
// system would let replace it.
TEST_F(FilesTest, AtomicWriteRefusesAReadOnlyTarget)
{
    const std::string f = dir_ + "mp3.db";
    ASSERT_FALSE(AtomicWriteFile(f, "old"));
    ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
    // The owner write bit alone decides the refusal. The path itself and a symlink to it both get
    // ReadOnlyError, and the content and mode stay unchanged.
    EXPECT_EQ(AtomicWriteFile(f, "new"), ReadOnlyError());
    EXPECT_EQ(ReadOnlyError().message(), "read-only");
    ASSERT_EQ(::symlink(f.c_str(), (dir_ + "link").c_str()), 0);
    EXPECT_EQ(AtomicWriteFile(dir_ + "link", "new"), ReadOnlyError());
    EXPECT_EQ(read(f), "old");
    EXPECT_EQ(modeOf(f), 0444u);
    // The two entries are the file and the link; the link has not been turned into a regular file.
    EXPECT_EQ(entries(), 2u);
    ASSERT_EQ(::chmod(f.c_str(), 0644), 0);
    // Once the write bit is back, the same call succeeds.
    EXPECT_FALSE(AtomicWriteFile(f, "new"));
}

// A FIFO, a device node or a socket is no file to replace: each way in refuses it by
// kind before anything is written, without opening it (a FIFO would block), also
// through a link, and it stays as it was. A folder is refused the same way.
TEST_F(FilesTest, ATargetThatIsNoRegularFileIsRefusedAndKept)
{
    // Three ways in share one expectation. The RenameOver entry resolves the path first, so its
    // refusal may come from ResolveWriteTarget or from the rename.
    const std::vector<std::pair<std::string, std::function<std::error_code(const std::string&)>>> writers = {
        {"AtomicWriteFile", [](const std::string& path) { return AtomicWriteFile(path, "new"); }},
        {"CheckWriteTarget", CheckWriteTarget},
        {"TTempFile::RenameOver",
         [this](const std::string& path) {
             TTempFile temp;
             if (std::error_code ec = temp.Create(dir_, "x.tmp")) return ec;
             std::error_code ec;
             const std::string target = ResolveWriteTarget(path, ec);
             return ec ? ec : temp.RenameOver(target);
         }},
    };
    EXPECT_EQ(NotRegularFileError().message(), "not a regular file");
    for (const auto& [writer, write] : writers) {
        for (const TSpecialTarget& t : SpecialTargets()) {
            SCOPED_TRACE(writer + ", " + t.name);
            // The folder is rebuilt for each kind, so that entries() counts only what this case
            // made.
            fs::remove_all(dir_);
            fs::create_directory(dir_);
            const std::string path = dir_ + "out.csv";
            // A kind that cannot be made is skipped rather than failed.
            if (!MakeSpecial(t.kind, path)) continue; // no right to make a device node here
            const size_t before = entries();
            EXPECT_EQ(write(path), NotRegularFileError());
            EXPECT_TRUE(IsSpecial(t.kind, path));
            EXPECT_EQ(entries(), before) << "nothing left beside it";
        }
        SCOPED_TRACE(writer + ", folder");
        fs::create_directory(dir_ + "folder.csv");
        // A folder gets is_a_directory rather than NotRegularFileError and stays a folder.
        EXPECT_EQ(write(dir_ + "folder.csv"), std::errc::is_a_directory);
        EXPECT_TRUE(fs::is_directory(dir_ + "folder.csv"));
    }
}

// Every name the file system takes can be written: the temporary name is no longer
// than the target's (names too short to cut excepted) and is cut between characters.
TEST_F(FilesTest, TheLongestNamesAreWritten)
{
    std::string umlauts = "x";
    // One byte plus 127 two-byte characters makes 255 bytes, the same length as the longest plain
    // name in the list.
    for (int i = 0; i < 127; ++i) umlauts += "\xc3\xb6";
    const std::vector<std::string> names = {"a", std::string(13, 'b'), std::string(14, 'c'), std::string(243, 'd'),
                                            std::string(255, 'e'), umlauts};
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        // The prefix plus an eight-character suffix must form a name that IsAtomicWriteTempName
        // recognises.
        const std::string temp = AtomicWriteTempPrefix(name) + "0123ABCD";
        EXPECT_TRUE(IsAtomicWriteTempName(temp));
        // The temporary name may not be longer than the target's, except that short names may grow
        // to 26 bytes. For example, "a" allows up to 26.
        EXPECT_LE(temp.size(), std::max<size_t>(name.size(), 26));
        // With the prefix ending in ".tmp", the byte 13 from the end is the last one kept from the
        // name. A byte of the form 11xxxxxx there would be a lead byte cut off from its
        // continuation bytes.
        EXPECT_NE((static_cast<unsigned char>(temp[temp.size() - 13]) & 0xC0), 0xC0u) << "a character cut in two";
        // Both the first creation and a replacement must work at full length.
        ASSERT_FALSE(AtomicWriteFile(dir_ + name, "first"));
        ASSERT_FALSE(AtomicWriteFile(dir_ + name, "second"));
        EXPECT_EQ(read(dir_ + name), "second");
    }
    EXPECT_EQ(entries(), names.size());
}

TEST_F(FilesTest, AtomicWriteGoesThroughSymlinks)
{
    fs::create_directory(dir_ + "real");
    const std::string target = dir_ + "real/tunaris.ini";
    ASSERT_FALSE(AtomicWriteFile(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    // The link is relative and resolves against its own folder. Writing through it replaces the
    // real file, keeps its mode 0600 and leaves the link a link.
    fs::create_symlink("real/tunaris.ini", dir_ + "link.ini");
    ASSERT_FALSE(AtomicWriteFile(dir_ + "link.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(dir_ + "link.ini"));
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(modeOf(target), 0600u);

    // A dangling link: the file it names is created.
    fs::create_symlink("real/later.ini", dir_ + "dangling.ini");
    ASSERT_FALSE(AtomicWriteFile(dir_ + "dangling.ini", "made"));
    EXPECT_TRUE(fs::is_symlink(dir_ + "dangling.ini"));
    EXPECT_EQ(read(dir_ + "real/later.ini"), "made");
}

TEST_F(FilesTest, EveryLinkOnTheWayIsCheckedInSharedFolders)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own links as another user";
    constexpr uid_t kNobody = 65534;
    const std::string shared = dir_ + "shared/", open = dir_ + "open/", victim = dir_ + "home/.bashrc";
    fs::create_directory(dir_ + "home");
    // Each link is created and then lchown'd, so the link's own owner is set. A failed ASSERT
    // returns from this lambda only, not from the test.
    auto link = [](const std::string& to, const std::string& at, uid_t owner) {
        ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0);
        ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0);
    };
    // Each case plants links, names the path to write, and says whether the write may reach the
    // victim.
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string written;
        bool followed;
    } cases[] = {
        {"own link to theirs", [&] { link(shared + "theirs", shared + "mine", 0); link(victim, shared + "theirs", kNobody); },
         shared + "mine", false},
        {"own link through their folder link",
         [&] { link(dir_ + "home", shared + "dir", kNobody); link(shared + "dir/.bashrc", shared + "mine", 0); },
         shared + "mine", false},
        {"their folder link in the path", [&] { link(dir_ + "home", shared + "dir", kNobody); }, shared + "dir/.bashrc", false},
        {"relative, back through the folder",
         [&] { link("../shared/theirs", shared + "mine", 0); link(victim, shared + "theirs", kNobody); }, shared + "mine", false},
        {"theirs dangling", [&] { link(dir_ + "home/new", shared + "theirs", kNobody); }, shared + "theirs", false},
        {"theirs in a folder that is not sticky", [&] { link(victim, open + "theirs", kNobody); }, open + "theirs", true},
        {"own link to own link", [&] { link(shared + "second", shared + "mine", 0); link(victim, shared + "second", 0); },
         shared + "mine", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(shared);
        fs::remove_all(open);
        // shared gets the sticky bit (01777) and open does not (0777). That bit is the only
        // difference between the one followed case with a foreign link and the refused ones.
        fs::create_directory(shared);
        fs::create_directory(open);
        ::chmod(shared.c_str(), 01777);
        ::chmod(open.c_str(), 0777);
        // The victim is rewritten each round because a followed case overwrites it.
        ASSERT_FALSE(AtomicWriteFile(victim, "precious"));
        c.plant();
        std::error_code ec;
        ResolveWriteTarget(c.written, ec);
        // Resolving and writing must agree. A refused case gives ForeignLinkError from both, and a
        // followed case succeeds in both.
        EXPECT_EQ(ec, c.followed ? std::error_code() : ForeignLinkError());
        EXPECT_EQ(AtomicWriteFile(c.written, "new"), ec);
        EXPECT_EQ(read(victim), c.followed ? "new" : "precious");
        // The dangling case must not create the file its link names, and home must still hold only
        // .bashrc.
        EXPECT_FALSE(fs::exists(dir_ + "home/new"));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "home"), {}), 1);
    }
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    const std::string f = dir_ + "mp3.db";
    ASSERT_FALSE(AtomicWriteFile(f, "old content"));

    // A folder the writer may not write into: the temporary file cannot be made.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // The attempt runs in a child process, and the error it reports must be EACCES. The folder has
    // no owner write bit, so the temporary cannot be made there.
    EXPECT_EQ(RunInChild([&] { return AtomicWriteFile(f, "new").value(); }), EACCES);
    // Write permission is restored before the checks so that the later steps can write in the
    // folder.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(read(f), "old content");
    EXPECT_EQ(entries(), 1u);

    // A write that fails half-way (file size limit): the temporary file is removed.
    const int rc = RunInChild([&] {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of the signal
        // ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {
            4096, 4096
        };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        // 100000 bytes exceed the 4096-byte limit, so the write fails after the temporary file
        // already exists.
        return AtomicWriteFile(f, std::string(100000, 'n')).value();
    },
                              false);
    EXPECT_EQ(rc, EFBIG);
    EXPECT_EQ(read(f), "old content");
    // The old content and a single entry show that the partly written temporary was removed.
    EXPECT_EQ(entries(), 1u);

    // No folder at all.
    EXPECT_TRUE(AtomicWriteFile(dir_ + "missing/mp3.db", "x"));
}

TEST_F(FilesTest, RenameNoReplace)
{
    ASSERT_FALSE(AtomicWriteFile(dir_ + "a.mp3", "A"));
    ASSERT_FALSE(AtomicWriteFile(dir_ + "b.mp3", "B"));
    // Unlike a plain rename, an existing destination is an error, and both files keep their
    // content.
    EXPECT_EQ(RenameNoReplace(dir_ + "a.mp3", dir_ + "b.mp3"), std::errc::file_exists);
    EXPECT_EQ(read(dir_ + "a.mp3"), "A");
    EXPECT_EQ(read(dir_ + "b.mp3"), "B");

    EXPECT_FALSE(RenameNoReplace(dir_ + "a.mp3", dir_ + "c.mp3"));
    EXPECT_FALSE(fs::exists(dir_ + "a.mp3"));
    EXPECT_EQ(read(dir_ + "c.mp3"), "A");

    // A case-only rename on this (case-sensitive) file system is a plain rename.
    EXPECT_FALSE(RenameNoReplace(dir_ + "c.mp3", dir_ + "C.mp3"));
    EXPECT_EQ(read(dir_ + "C.mp3"), "A");

    // Two names of one file that differ only in case: no success without a move.
    ASSERT_EQ(::link((dir_ + "C.mp3").c_str(), (dir_ + "c.mp3").c_str()), 0);
    // rename on two hard links of one file succeeds and changes nothing. RenameNoReplace reports
    // file_exists instead, and c.mp3 is still there.
    EXPECT_EQ(RenameNoReplace(dir_ + "c.mp3", dir_ + "C.mp3"), std::errc::file_exists);
    EXPECT_TRUE(fs::exists(dir_ + "c.mp3"));

    // A missing source gives no_such_file_or_directory.
    EXPECT_EQ(RenameNoReplace(dir_ + "nothing", dir_ + "d.mp3"), std::errc::no_such_file_or_directory);
    fs::create_directory(dir_ + "folder");
    // Folders can be moved as well.
    EXPECT_FALSE(RenameNoReplace(dir_ + "folder", dir_ + "moved"));
    EXPECT_TRUE(fs::is_directory(dir_ + "moved"));
}

TEST_F(FilesTest, ExclusiveTempFiles)
{
    std::string p1, p2;
    std::error_code ec;
    UniqueFd a(CreateExclusiveTemp(dir_, "TagTemp.t", p1, ec));
    ASSERT_TRUE(a) << ec.message();
    // The folder without its trailing '/' names the same place. The second name differs, so each
    // call makes a new file.
    UniqueFd b(CreateExclusiveTemp(dir_.substr(0, dir_.size() - 1), "TagTemp.t", p2, ec));
    ASSERT_TRUE(b);
    EXPECT_NE(p1, p2);
    EXPECT_EQ(p1.rfind(dir_ + "TagTemp.t", 0), 0u);
    // The file is readable and writable by its owner only. It is also close-on-exec, so child
    // processes do not inherit the descriptor.
    EXPECT_EQ(modeOf(p1), 0600u);
    EXPECT_EQ(::fcntl(a.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

    // A planted symlink is neither followed nor replaced.
    const std::string victim = dir_ + "victim";
    ASSERT_FALSE(AtomicWriteFile(victim, "keep"));
    fs::create_symlink(victim, dir_ + "planted");
    // OpenExclusive does not follow a symlink at the name. It fails with file_exists, and neither
    // the link nor its target changes.
    EXPECT_FALSE(UniqueFd(OpenExclusive(dir_ + "planted", ec)));
    EXPECT_EQ(ec, std::errc::file_exists);
    EXPECT_EQ(read(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(dir_ + "planted"));

    // In a folder that does not exist, no descriptor is returned and ec tells why.
    EXPECT_FALSE(UniqueFd(CreateExclusiveTemp(dir_ + "missing", "x", p1, ec)));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST_F(FilesTest, ReadWholeFile)
{
    std::string s = "stale";
    EXPECT_FALSE(ReadWholeFile(dir_ + "missing", s));
    EXPECT_FALSE(ReadWholeFile(dir_, s)); // a folder
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    ASSERT_FALSE(AtomicWriteFile(dir_ + "f", big));
    EXPECT_EQ(read(dir_ + "f"), big);

    // A FIFO is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo((dir_ + "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(dir_ + "fifo", s));
    std::error_code ec;
    // A FIFO is refused with invalid_argument and a folder with is_a_directory, so neither call
    // waits.
    EXPECT_FALSE(UniqueFd(OpenNoWait(dir_ + "fifo", O_RDONLY, ec)));
    EXPECT_EQ(ec, std::errc::invalid_argument);
    EXPECT_FALSE(UniqueFd(OpenNoWait(dir_, O_RDONLY, ec)));
    EXPECT_EQ(ec, std::errc::is_a_directory);
    UniqueFd null(OpenNoWait("/dev/null", O_RDONLY, ec));
    ASSERT_TRUE(null);
    // The descriptor handed back for an ordinary device is not left in non-blocking mode.
    EXPECT_EQ(::fcntl(null.get(), F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(FilesTest, FullReadsAndWritesGoOnAfterShortOnes)
{
    // A pipe takes and gives at most its buffer at a time: every call is a short one.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    UniqueFd in(ends[0]), out(ends[1]);
    std::string sent(300000, '\0');
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 13);
    std::thread writer([&] {
        // The writer needs its own thread because the pipe fills and WriteFull waits for the
        // reader. reset() closes the write end so that the reader sees end of file.
        EXPECT_EQ(WriteFull(out.get(), sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        out.reset();
    });
    std::string got(400000, '\0');
    // 400000 bytes are asked for and 300000 arrive. ReadFull returns short only at end of file,
    // not after a partial pipe read.
    EXPECT_EQ(ReadFull(in.get(), got.data(), got.size()), static_cast<ssize_t>(sent.size())) << "fewer only at the end";
    writer.join();
    got.resize(sent.size());
    EXPECT_EQ(got, sent);
    // Once end of file is reached, a further read returns 0.
    EXPECT_EQ(ReadFull(in.get(), got.data(), 1), 0);

    // At an offset the descriptor's position stays where it was.
    std::error_code ec;
    UniqueFd f(OpenExclusive(dir_ + "at", ec));
    ASSERT_TRUE(f);
    EXPECT_EQ(WriteFull(f.get(), "abcdef", 6), 6);
    // Writing "XY" at offset 1 turns "abcdef" into "aXYdef". Reading 4 bytes at offset 2 gives
    // "Ydef", and the position stays at 6 from the first plain write.
    EXPECT_EQ(WriteFull(f.get(), "XY", 2, 1), 2);
    char buf[8] = {};
    EXPECT_EQ(ReadFull(f.get(), buf, 4, 2), 4);
    EXPECT_EQ(std::string(buf, 4), "Ydef");
    EXPECT_EQ(::lseek(f.get(), 0, SEEK_CUR), 6);
    // On failure the result is -1, and errno keeps the system's code.
    EXPECT_EQ(ReadFull(-1, buf, 1), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(FilesTest, TemporaryFilesHaveANameOnlyToBeRenamed)
{
    const std::string target = dir_ + "mp3.db";
    ASSERT_FALSE(AtomicWriteFile(target, "old"));
    TTempFile tmp;
    ASSERT_FALSE(tmp.Create(dir_, ".mp3.db.tmp"));
    ASSERT_EQ(::write(tmp.Fd(), "new", 3), 3);
    // The file system here takes unnamed files: nothing shows until the rename.
    EXPECT_TRUE(tmp.Name().empty());
    EXPECT_EQ(entries(), 1u);
    // RenameOver gives the unnamed file the target's name, replacing "old" with "new". Only one
    // entry remains.
    ASSERT_FALSE(tmp.RenameOver(target));
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(entries(), 1u);

    // Linked but never renamed: the name goes with the object, unless it is kept.
    {
        TTempFile named;
        ASSERT_FALSE(named.Create(dir_, "TagTemp.t"));
        // Link gives the temporary a visible name that starts with the folder and prefix passed to
        // Create.
        ASSERT_FALSE(named.Link());
        EXPECT_EQ(named.Name().rfind(dir_ + "TagTemp.t", 0), 0u);
        EXPECT_EQ(entries(), 2u);
    }
    // Destruction removed the linked name.
    EXPECT_EQ(entries(), 1u);
    std::string kept;
    {
        TTempFile named;
        ASSERT_FALSE(named.Create(dir_, "TagTemp.t"));
        ASSERT_FALSE(named.Link());
        // Keep makes the name outlive the object.
        named.Keep();
        kept = named.Name();
    }
    EXPECT_TRUE(fs::exists(kept));
    // Create in a missing folder returns an error, and the object can be reused after RenameOver.
    EXPECT_TRUE(tmp.Create(dir_ + "missing", "x"));
}

TEST_F(FilesTest, LeftoverSweepRemovesOnlyItsOwnDeadFiles)
{
    const struct {
        const char* name;
        bool removed;
    } rows[] = {
        {".mp3.db.tmp0123ABCD", true},
        {".tunaris.ini.tmpFFFFFFFF", true},
        {".mp3.db.tmp0123abcd", false}, // not a name this program makes
        {".mp3.db.tmp0123ABC", false},
        {"mp3.db.tmp0123ABCD", false},
        {"TagTemp.t0123ABCD", false},
        {"mp3.db", false},
    };
    // Only the first two rows match the pattern dot, name, ".tmp", eight uppercase hex digits.
    // Lowercase hex, seven digits, a missing dot and other prefixes must survive.
    for (const auto& r : rows) tmp_.write(r.name, "x");
    fs::create_directory(dir_ + ".folder.tmp0123ABCD");
    fs::create_symlink(dir_ + "mp3.db", dir_ + ".link.tmp0123ABCD");
    tmp_.write(".other.tmp0123ABCD", "x");
    // As root, the file is given to uid 65534 and must survive the sweep because it belongs to
    // someone else. Without root it stays the caller's own file and is removed.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((dir_ + ".other.tmp0123ABCD").c_str(), 65534, 65534), 0);
    }
    // A save still running holds its file.
    TTempFile running;
    ASSERT_FALSE(running.Create(dir_, ".titel.txt.tmp"));
    // The running save has a matching, linked name and holds it open.
    ASSERT_FALSE(running.Link());

    RemoveLeftoverTempFiles(dir_);
    for (const auto& r : rows) EXPECT_EQ(fs::exists(dir_ + r.name), !r.removed) << r.name;
    EXPECT_TRUE(fs::is_directory(dir_ + ".folder.tmp0123ABCD"));
    EXPECT_TRUE(fs::is_symlink(dir_ + ".link.tmp0123ABCD"));
    EXPECT_TRUE(fs::exists(dir_ + "mp3.db"));
    EXPECT_EQ(fs::exists(dir_ + ".other.tmp0123ABCD"), root);
    // An open temporary is not swept, even though its name matches.
    EXPECT_TRUE(fs::exists(running.Name()));
    ASSERT_FALSE(running.Close());
    RemoveLeftoverTempFiles(dir_);
    // After Close, the same name counts as dead and is removed.
    EXPECT_FALSE(fs::exists(running.Name()));
}

} // namespace
