/*
 * Tests TReportFile, which takes lines through Open and Line and puts them in place only on Commit
 * or CommitNoReplace. Each line gets a CRLF. Data beyond kBufferSize reaches the disk before the
 * commit, in a file with no name. A replaced file keeps its mode, and a link is written through,
 * not replaced. Without a commit, or on a failure, the old file stays and no temporary file is
 * left. Failures throw EReportFileError carrying the path and the errno. One object can be opened
 * again after a commit.
 */
#include "export/report_file.h"

#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty TempFolder and two probes: how many entries the folder holds and the
// permission bits of a file.
class ReportFileTest : public ::testing::Test {
protected:
    // A temporary file left beside the target would raise this count above the expected one.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(tmp.path()), {})); }
    static mode_t modeOf(const std::string& path)
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits, so the result compares directly with 0640.
        return st.st_mode & 07777;
    }
    TempFolder tmp;
};

TEST_F(ReportFileTest, CommitReplacesTheFileWithTheLinesKeepingItsMode)
{
    const std::string f = tmp.write("page.html", "old");
    ::chmod(f.c_str(), 0640);
    {
        TReportFile out;
        out.Open(f);
        out.Line("<p>Motörhead</p>");
        out.Line("");
        // More than the buffer holds, in lines small and larger than the buffer.
        for (int i = 0; i < 20000; ++i) out.Line(std::string(99, static_cast<char>('a' + i % 26)));
        // A single line longer than the whole buffer must still arrive in one piece.
        out.Line(std::string(TReportFile::kBufferSize + 5, 'z'));
        out.Line("end");
        out.Commit();
    }
    std::string expected = "<p>Motörhead</p>\r\n\r\n";
    for (int i = 0; i < 20000; ++i) expected += std::string(99, static_cast<char>('a' + i % 26)) + "\r\n";
    expected += std::string(TReportFile::kBufferSize + 5, 'z') + "\r\nend\r\n";
    EXPECT_EQ(ReadFileBytes(f), expected);
    // The file put in place takes the old file's mode, 0640, not the default that the umask would
    // give.
    EXPECT_EQ(modeOf(f), 0640u);
    // Only page.html remains: the new contents took its place and left no copy beside it.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReportFileTest, ANewFileGetsTheUsualModeAndALinkIsWrittenThrough)
{
    TReportFile out;
    out.Open(tmp / "new.csv");
    out.Commit();
    EXPECT_EQ(ReadFileBytes(tmp / "new.csv"), "");
    // The umask can only be read by setting it, so it is set to 022 and at once restored to its
    // old value.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // With a umask of 022, for example, a new file gets 0666 & ~022 = 0644.
    EXPECT_EQ(modeOf(tmp / "new.csv"), 0666u & ~mask);

    const std::string real = tmp.write("sub/real.txt", "old");
    // link.txt points at sub/real.txt. The commit writes the target and leaves the link as a link.
    fs::create_symlink(real, tmp / "link.txt");
    // The same object is opened again after its first commit.
    out.Open(tmp / "link.txt");
    out.Line("new");
    out.Commit();
    EXPECT_TRUE(fs::is_symlink(tmp / "link.txt"));
    EXPECT_EQ(ReadFileBytes(real), "new\r\n");
}

TEST_F(ReportFileTest, WithoutCommitTheOldFileStaysAndNoTemporaryIsLeft)
{
    const std::string f = tmp.write("list.txt", "old");
    {
        TReportFile out;
        out.Open(f);
        // Three buffers' worth of bytes in one line forces writes to disk before any commit.
        out.Line(std::string(3 * TReportFile::kBufferSize, 'x')); // some of it reached the disk
        EXPECT_EQ(entries(), 1u);                                 // in an unnamed file: a crash now leaves nothing behind
    }
    // Destroying the object without Commit discards the new data and keeps the old contents.
    EXPECT_EQ(ReadFileBytes(f), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReportFileTest, FailuresThrowWithThePathAndLeaveTheOldFile)
{
    const std::string f = tmp.write("out.sql", "old");

    // A folder the user may not write into.
    fs::permissions(tmp.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(RunInChild([&] {
                  try {
                      TReportFile out;
                      out.Open(f);
                      out.Line("new");
                      out.Commit();
                  } catch (const EReportFileError& e) {
                      // Returns the errno from Reason() only when both the path and the message
                      // text name the file; otherwise returns 1, so the EACCES comparison fails.
                      return e.Path() == f && std::string(e.what()).find(f) != std::string::npos ? e.Reason().value() : 1;
                  }
                  return 0;
              }),
              EACCES);
    fs::permissions(tmp.path(), fs::perms::owner_all);

    // A write that fails half-way (file size limit).
    EXPECT_EQ(RunInChild([&] {
                  // With SIGXFSZ ignored, a write beyond the size limit fails with EFBIG instead
                  // of killing the child.
                  std::signal(SIGXFSZ, SIG_IGN);
                  // The soft and hard limits are both 4096 bytes, while 1000 lines of 100 bytes
                  // plus CRLF need 102,000, so a write fails part of the way through.
                  struct rlimit lim {
                      4096, 4096
                  };
                  ::setrlimit(RLIMIT_FSIZE, &lim);
                  try {
                      TReportFile out;
                      out.Open(f);
                      for (int i = 0; i < 1000; ++i) out.Line(std::string(100, 'n'));
                      out.Commit();
                  } catch (const EReportFileError& e) {
                      return e.Reason().value();
                  }
                  return 0;
              },
                         false),
              EFBIG);

    // No folder at all.
    TReportFile out;
    // Open itself throws when the folder is missing, before any line is given.
    EXPECT_THROW(out.Open(tmp / "missing/out.sql"), EReportFileError);

    // None of the three failures touched out.sql or left anything beside it.
    EXPECT_EQ(ReadFileBytes(f), "old");
    EXPECT_EQ(entries(), 1u);
}

} // namespace

TEST_F(ReportFileTest, CommitNoReplacePlacesANewFileButLeavesAnExistingOne)
{
    const std::string kept = tmp.write("report.css", "user's own");
    TReportFile out;
    out.Open(kept);
    out.Line("ours");
    // CommitNoReplace returns false when the name is already taken. The user's file and the entry
    // count stay as they were.
    EXPECT_FALSE(out.CommitNoReplace());
    EXPECT_EQ(ReadFileBytes(kept), "user's own");
    EXPECT_EQ(entries(), 1u);

    const std::string fresh = tmp.path() + "/new.css";
    out.Open(fresh);
    out.Line("ours");
    // For a free name it puts the file in place and returns true, so the folder now holds two
    // entries.
    EXPECT_TRUE(out.CommitNoReplace());
    EXPECT_EQ(ReadFileBytes(fresh), "ours\r\n");
    EXPECT_EQ(entries(), 2u);
}
