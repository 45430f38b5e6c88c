/*
 * Exercises the stream layer: buffered file reads at arbitrary offsets, writes and truncation that
 * must not leave stale buffered bytes, open failures, growth and shrinking of memory streams, and
 * the helpers that check for files, run an operation on an opened file and map its exceptions to
 * result codes, report failures and name error codes. Two local helpers build a position-dependent
 * byte pattern and read a range at a given position. That reader returns fewer bytes when the
 * stream ends early, so expected strings can be compared directly.
 */
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "tags/mp3_error.h"
#include "tags/stream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each byte depends on its offset, so a read from the wrong place shows up as a mismatch. The
// i/251 term keeps the sequence from repeating every 256 bytes. For example, i=1 gives 7 and i=251
// gives (1757+1)&0xFF = 222.
std::string patternBytes(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

std::string readAt(TStream& s, int64_t pos, size_t n)
{
    s.SetPosition(pos);
    std::string out(n, '\0');
    // Shrinks to the count Read returned, so a read past the end yields a shorter or empty string
    // rather than zeros.
    out.resize(s.Read(out.data(), n));
    return out;
}

} // namespace

TEST(FileStream, ReadsAnyRangeAcrossBufferEdgesAndBuffersSmallReads)
{
    TempFolder dir;
    const std::string content = patternBytes(200'000);
    const std::string path = dir.write("a.bin", content);
    TFileStream s(path, TFileMode::Read);
    EXPECT_EQ(s.Size(), 200'000);

    const struct {
        int64_t pos;
        size_t n;
    } cases[] = {
        {0, 512},
        {65'530, 20},
        {65'536, 1},
        {1, 70'000},
        {199'990, 100},
        {200'000, 5},
        {250'000, 5},
        {0, 200'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        // This is the number of bytes left from pos, capped at n. For example, pos 199 990 with n
        // 100 gives 10, and any pos at or beyond 200 000 gives 0.
        const size_t avail = c.pos >= 200'000 ? 0 : std::min<size_t>(c.n, 200'000 - static_cast<size_t>(c.pos));
        EXPECT_EQ(readAt(s, c.pos, c.n), content.substr(std::min<size_t>(c.pos, content.size()), avail));
    }

    // Many small reads inside one window cost one system call.
    TFileStream t(path, TFileMode::Read);
    // The 100 four-byte reads cover offsets 100 to 499, all within the first 512 bytes.
    for (int k = 0; k < 100; ++k) readAt(t, 100 + k * 4, 4);
    EXPECT_EQ(t.ReadCalls(), 1u);
    uint8_t b[8];
    t.Seek(-4, soEnd);
    // Read returns a short count at the end, but ReadBuffer demands all 8 bytes and throws when
    // only 4 remain.
    EXPECT_THROW(t.ReadBuffer(b, 8), EReadError) << "at the end of the data only some bytes were read";
}

TEST(FileStream, SmallFileIsReadWholeAndShrinkingIsNoticed)
{
    TempFolder dir;
    const std::string content = patternBytes(1000);
    const std::string path = dir.write("s.bin", content);
    TFileStream s(path, TFileMode::Read);
    // The 1 000-byte file is read in one call, so the later read of its first 512 bytes costs
    // nothing more.
    EXPECT_EQ(readAt(s, 872, 128), content.substr(872));
    EXPECT_EQ(readAt(s, 0, 512), content.substr(0, 512));
    EXPECT_EQ(s.ReadCalls(), 1u) << "tag at the end and frames at the start in one call";

    TFileStream t(path, TFileMode::Read);
    // Shrinks the file after opening. The expected results show that reads follow the new size of
    // 100 bytes: nothing at 500, and only bytes 90 to 99 from a 20-byte request.
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    EXPECT_EQ(readAt(t, 500, 10), "");
    EXPECT_EQ(readAt(t, 90, 20), content.substr(90, 10));
}

TEST(FileStream, WriteSeekAndTruncateKeepReadsConsistent)
{
    TempFolder dir;
    const std::string path = dir.write("w.bin", "0123456789");
    {
        TFileStream s(path, TFileMode::ReadWrite);
        EXPECT_EQ(readAt(s, 0, 4), "0123"); // fills the read buffer
        s.SetPosition(2);
        s.WriteBuffer("ab", 2);
        EXPECT_EQ(s.Position(), 4);
        EXPECT_EQ(readAt(s, 0, 10), "01ab456789") << "a write must not leave stale buffered bytes";
        s.Seek(0, soEnd);
        s.WriteBuffer("XY", 2);
        EXPECT_EQ(s.Size(), 12);
        // The position was 12 after appending, so cutting the size to 5 pulls the position back to
        // 5.
        s.SetSize(5);
        EXPECT_EQ(s.Position(), 5);
        EXPECT_EQ(readAt(s, 0, 20), "01ab4");
        EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
    }
    EXPECT_EQ(ReadFileBytes(path), "01ab4");

    {
        TFileStream c(dir / "new.bin", TFileMode::Create);
        TMemoryStream src(std::vector<uint8_t>{1, 2, 3, 4});
        src.SetPosition(3);
        // With count 0, the copy starts from the beginning of the source and ignores its position
        // of 3. The source position is then 4.
        EXPECT_EQ(c.CopyFrom(src, 0), 4) << "count 0 copies the whole source";
        src.SetPosition(1);
        EXPECT_EQ(c.CopyFrom(src, 2), 2);
        // After the 2-byte copy from position 1, only one byte is left. The final file contents
        // show that neither failing call wrote anything.
        EXPECT_THROW(c.CopyFrom(src, 5), EReadError);
        EXPECT_THROW(c.CopyFrom(src, -1), EReadError);
    }
    EXPECT_EQ(ReadFileBytes(dir / "new.bin"), std::string("\1\2\3\4\2\3", 6));
}

TEST(FileStream, OpenFailures)
{
    TempFolder dir;
    dir.mkdir("folder");
    ASSERT_EQ(::mkfifo((dir / "pipe.mp3").c_str(), 0644), 0);
    // A missing file, a directory and a FIFO must all be refused at open time.
    for (const std::string name : {"missing.mp3", "folder", "pipe.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(TFileStream(dir / name, TFileMode::Read), EFOpenError);
    }
}

TEST(MemoryStream, BehavesLikeAFile)
{
    TMemoryStream m;
    m.WriteBuffer("hello", 5);
    EXPECT_EQ(m.Size(), 5);
    m.Seek(8, soBeginning);
    m.WriteBuffer("!", 1);
    EXPECT_EQ(m.Size(), 9) << "writing past the end fills the gap with zeros";
    EXPECT_EQ(m.Data()[6], 0);
    EXPECT_EQ(readAt(m, 3, 10), std::string("lo\0\0\0!", 6));
    m.SetSize(2);
    EXPECT_EQ(m.Position(), 2);
    EXPECT_EQ(readAt(m, 0, 10), "he");
    // A size of 2 minus 3 would make the position negative.
    EXPECT_THROW(m.Seek(-3, soEnd), EStreamError);
    EXPECT_THROW(m.SetSize(-1), EStreamError);
}

TEST(AudioFileExists, FilesAndLinksToFilesOnly)
{
    TempFolder dir;
    const std::string file = dir.write("a.mp3", "x");
    dir.mkdir("d.mp3");
    ASSERT_EQ(::symlink(file.c_str(), (dir / "link.mp3").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "gone").c_str(), (dir / "dangling.mp3").c_str()), 0);
    EXPECT_TRUE(AudioFileExists(file));
    EXPECT_TRUE(AudioFileExists(dir / "link.mp3"));
    EXPECT_FALSE(AudioFileExists(dir / "d.mp3"));
    EXPECT_FALSE(AudioFileExists(dir / "dangling.mp3"));
    EXPECT_FALSE(AudioFileExists(dir / "none.mp3"));
    EXPECT_FALSE(AudioFileExists(""));
}

TEST(RunFileOperation, MapsOpenFailuresAndPassesResultsOn)
{
    TempFolder dir;
    const std::string file = dir.write("a.mp3", "abc");
    auto ok = [](TStream&) { return MP3ERR_None; };
    auto throws = [](TStream& s) -> TMP3Error {
        uint8_t b[10];
        s.ReadBuffer(b, 10);
        return MP3ERR_None;
    };
    // A missing file maps to MP3ERR_NoFile. A result from the callback passes through unchanged. A
    // read error inside the callback, here 10 bytes from a 3-byte file, maps to the open error for
    // the mode used.
    EXPECT_EQ(RunFileOperation(dir / "none.mp3", TFileMode::Read, ok), MP3ERR_NoFile);
    EXPECT_EQ(RunFileOperation(file, TFileMode::Read, [](TStream&) { return ID3ERR_NoTag; }), ID3ERR_NoTag);
    EXPECT_EQ(RunFileOperation(file, TFileMode::Read, throws), MP3ERR_FOpenR);
    EXPECT_EQ(RunFileOperation(file, TFileMode::ReadWrite, throws), MP3ERR_FOpenRW);

    // A read-only file opens for reading only (as an ordinary user; root is dropped in the child).
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // The folder must be searchable, so the unprivileged child can reach the read-only file at
    // all. The child's exit code tells which step failed.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const int code = RunInChild([&] {
        if (RunFileOperation(file, TFileMode::Read, ok) != MP3ERR_None) return 1;
        if (RunFileOperation(file, TFileMode::ReadWrite, ok) != MP3ERR_FOpenRW) return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);
}

TEST(FailureReporter, CapturedByTheGivenReporter)
{
    std::vector<std::string> seen;
    ReportUnexpectedFailure([&](const std::string& caption, const std::string& text) { seen.push_back(caption + "|" + text); },
                            "Error", "boom");
    EXPECT_EQ(seen, std::vector<std::string>{"Error|boom"});
}

TEST(MP3Error, NamesFollowTheNumbering)
{
    EXPECT_STREQ(MP3ErrorName(MP3ERR_None), "MP3ERR_None");
    EXPECT_STREQ(MP3ErrorName(MP3ERR_FOpenW), "MP3ERR_FOpenW");
    // This pins the numeric value and the one-byte size of the result type.
    EXPECT_EQ(static_cast<int>(MPEGERR_NoFrame), 13);
    EXPECT_STREQ(MP3ErrorName(MPEGERR_NoFrame), "MPEGERR_NoFrame");
    EXPECT_EQ(sizeof(TMP3Error), 1u);
}
