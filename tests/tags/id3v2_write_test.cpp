/*
 * Writes and removes ID3v2 tags through TID3v2Tag on real files and memory streams. Each test
 * checks that the bytes after the tag never change and that no TagTemp files remain. A write
 * either fits in the old tag's padding and goes in place, or rebuilds the data through a
 * TagTemp.tNN temporary file, with padding chosen to round the result up to whole clusters. Fault
 * hooks, failing streams, file-size limits and dropped privileges make rebuild steps fail in turn,
 * and the original must survive. Round trips are read back by this library, mutagen and the id3v2
 * tool where present.
 */
#include "support/id3v2_builder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "tags/id3v2_mutagen.h"
#include "tags/id3v2_tag.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

namespace {

Bytes Audio(int frames = 20) { return Mp3Builder().frames(MpegHeader{}, frames).bytes(); }

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Reads the syncsafe size at header bytes 6 to 9 and adds the 10 header bytes. A footer, if
// present, is not counted.
uint32_t TagSizeOf(const std::string& file)
{
    return SyncsafeToInt(reinterpret_cast<const uint8_t*>(file.data()) + 6) + 10;
}

// Everything after the tag: what a write must never change.
std::string AfterTag(const std::string& file) { return file.substr(file.compare(0, 3, "ID3") == 0 ? TagSizeOf(file) : 0); }

// Counts folder entries whose names begin with "TagTemp.t", the prefix of the temporary files the
// writer creates.
int CountTagTemps(const std::string& folder)
{
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind("TagTemp.t", 0) == 0) ++n;
    return n;
}

// Points TMPDIR at a fresh folder for the test's TagTemp files.
class TempDirScope {
public:
    // Remembers whether TMPDIR was set, and its value, so the destructor can restore it exactly or
    // unset it if it was absent.
    TempDirScope()
    {
        const char* old = std::getenv("TMPDIR");
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv("TMPDIR", dir_.path().c_str(), 1);
    }
    ~TempDirScope()
    {
        if (had_) ::setenv("TMPDIR", old_.c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    const TempFolder& dir() const { return dir_; }

private:
    TempFolder dir_;
    bool had_ = false;
    std::string old_;
};

// The file system's block size stands in for the cluster size, with 2048 used when statvfs fails
// or reports zero.
uint32_t FolderCluster(const std::string& folder)
{
    struct statvfs sv {};
    return ::statvfs(folder.c_str(), &sv) == 0 && sv.f_bsize ? uint32_t(sv.f_bsize) : 2048;
}

TEST(ID3v2Write, InPlaceWhenThePaddingLeavesMoreThan30Bytes)
{
    // Header and frames of the new tag: 10 + 10 + 880 = 900 bytes.
    for (uint32_t oldTag : {1000u, 931u, 930u}) {
        SCOPED_TRACE(oldTag);
        TempFolder dir;
        // The old tag is oldTag bytes: 10 header, a 14-byte TIT2 frame holding "old", and the rest
        // padding.
        Bytes old = Id3v2Builder(3).text("TIT2", "old").padding(oldTag - 10 - 14).bytes();
        std::string path = dir.write("a.mp3", Str(old + Audio()));
        std::string before = ReadFileBytes(path);
        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
        tag.SetTitle(std::string(879, 'n'));
        ASSERT_EQ(tag.WriteToFile(path), MP3ERR_None);
        std::string after = ReadFileBytes(path);
        EXPECT_EQ(AfterTag(after), AfterTag(before));
        EXPECT_EQ(tag.DataSize(), 900u);
        // Going in place needs more than 30 bytes left over. 1000 - 900 = 100 and 931 - 900 = 31
        // qualify, but 930 leaves exactly 30 and forces a rebuild.
        if (oldTag > 930) {
            EXPECT_EQ(after.size(), before.size());
            EXPECT_EQ(tag.Size(), oldTag);
            EXPECT_EQ(tag.PaddingSize(), oldTag - 900);
        } else {
            // A rebuild picks padding so that the tag, the audio and 128 more bytes fill whole
            // clusters of the folder's size.
            uint32_t padding = PaddingForCluster(FolderCluster(dir.path()), 900 + Audio().size() + 128);
            EXPECT_EQ(tag.PaddingSize(), padding);
            EXPECT_EQ(after.size(), 900 + padding + Audio().size());
        }
        TID3v2Tag back;
        ASSERT_EQ(back.ReadFromFile(path), MP3ERR_None);
        EXPECT_EQ(back.Title(), std::string(879, 'n'));
        EXPECT_EQ(CountTagTemps(dir.path()), 0);
    }
}

TEST(ID3v2Write, ClusterPaddingArithmetic)
{
    // Padding is the cluster minus the remainder. 301128 leaves 1128 over a multiple of 4096,
    // giving 2968? No: 301128 + 1976 = 303104 = 74 × 4096. An exact multiple, as 8192 is for 2048,
    // gets a full cluster rather than zero.
    EXPECT_EQ(PaddingForCluster(4096, 1000 + 300000 + 128), 1976u);
    EXPECT_EQ(PaddingForCluster(4096, 1000 + 300000), 2104u);
    EXPECT_EQ(PaddingForCluster(2048, 8192), 2048u);
    EXPECT_EQ(PaddingForCluster(2048, 8191), 1u);
    // With false as the second argument, with an empty name, or with a folder that cannot be
    // queried, 2048-byte clusters are assumed; 8192 is a multiple, so each case gives 2048.
    EXPECT_EQ(ClusterPadding("/any/file.mp3", false, 8192), 2048u);
    EXPECT_EQ(ClusterPadding("", true, 8192), 2048u);
    EXPECT_EQ(ClusterPadding("/no/such/folder/x.mp3", true, 8192), 2048u);

    // A stream written without a file name: 2048-byte clusters; the audio ends with an ID3v1 block.
    TempDirScope tmp;
    Bytes audio = Mp3Builder().frames(MpegHeader{}, 20).id3v1("t").bytes();
    TMemoryStream s(Id3v2Builder(3).text("TIT2", "x").bytes() + audio);
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
    // The tag was read without padding, so padding must be switched on explicitly for the cluster
    // rounding to apply.
    tag.SetUsePadding(true);
    ASSERT_EQ(tag.WriteToStream(s), MP3ERR_None);
    // The tag, its padding and the audio (ID3v1 block included) must end on a 2048-byte boundary.
    EXPECT_EQ((tag.DataSize() + tag.PaddingSize() + audio.size()) % 2048, 0u);
    // The audio, compared as the stream's last bytes, must be untouched.
    EXPECT_EQ(Str(Bytes(s.Data().end() - long(audio.size()), s.Data().end())), Str(audio));
}

TEST(ID3v2Write, TagsWithoutPaddingAreRebuiltWithoutPadding)
{
    TempFolder dir;
    std::string path = dir.write("a.mp3", Str(Id3v2Builder(3).text("TIT2", "exact").bytes() + Audio()));
    std::string before = ReadFileBytes(path);
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
    // A tag whose frames fill it exactly is read with UsePadding false, and the rebuild keeps it
    // that way.
    ASSERT_FALSE(tag.UsePadding());
    tag.SetAlbum("new");
    ASSERT_EQ(tag.WriteToFile(path), MP3ERR_None);
    std::string after = ReadFileBytes(path);
    EXPECT_EQ(tag.PaddingSize(), 0u);
    // The rebuilt size field plus header equals DataSize, so no padding was added.
    EXPECT_EQ(TagSizeOf(after), tag.DataSize());
    EXPECT_EQ(AfterTag(after), AfterTag(before));
}

TEST(ID3v2Write, EmptyTagGetsABlankTitleAndOnlyTagFiles)
{
    TempDirScope tmp;
    TMemoryStream s(Id3v2Builder(3).text("TIT2", "x").padding(50).bytes());
    TID3v2Tag tag;
    // The tag was never read and has no frames. Writing gives it a TIT2 of encoding 0 and one
    // space, 22 bytes in all, which leaves 50 spare in the stream's 72-byte old tag.
    tag.SetUsePadding(true);
    ASSERT_EQ(tag.WriteToStream(s), MP3ERR_None);
    ASSERT_EQ(tag.Frames.size(), 1u);
    EXPECT_EQ(tag.Frames[0]->Payload(), B({0, ' '}));
    // The old tag had room: in place, size kept.
    EXPECT_EQ(s.Size(), 10 + 12 + 50);

    // This stream holds only a tag with no padding. The rewrite makes it exactly DataSize long,
    // and removal leaves it empty.
    TMemoryStream only(Id3v2Builder(3).text("TIT2", "x").bytes());
    TID3v2Tag t2;
    ASSERT_EQ(t2.ReadFromStream(only), MP3ERR_None);
    t2.SetArtist("a");
    ASSERT_EQ(t2.WriteToStream(only), MP3ERR_None);
    EXPECT_EQ(only.Size(), int64_t(t2.DataSize()));
    ASSERT_EQ(t2.RemoveFromStream(only), MP3ERR_None);
    EXPECT_EQ(only.Size(), 0);
    EXPECT_EQ(CountTagTemps(tmp.dir().path()), 0);
}

TEST(ID3v2Write, UnsynchronisedWriting)
{
    TempDirScope tmp;
    Bytes title = B({0, 'a', 0xFF, 0xE0});
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        TMemoryStream s(Id3v2Builder(version).frame("TIT2", title).frame("TPE1", B({0, 'b'})).bytes() + Audio());
        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
        tag.SetFlgUnsynch(true);
        ASSERT_EQ(tag.WriteToStream(s), MP3ERR_None);
        const Bytes& d = s.Data();
        // Byte 5 is the header flags byte, and 0x80 there is tag-level unsynchronisation.
        EXPECT_EQ(d[5], 0x80);
        Bytes frames = d.size() > 10 ? Bytes(d.begin() + 10, d.begin() + 10 + long(tag.DataSize()) - 10) : Bytes{};
        // Version 3 unsynchronises the whole frame area, headers included. Version 4
        // unsynchronises each payload and sets frame flag 0x02, so TIT2 grows from 4 to 5 bytes
        // and its size says 5.
        if (version == 3) {
            EXPECT_EQ(frames, Unsync(B("TIT2") + BE32(4) + B({0, 0}) + title + B("TPE1") + BE32(2) + B({0, 0, 0, 'b'})));
        } else {
            EXPECT_EQ(frames, B("TIT2") + Syncsafe(5) + B({0, 0x02}) + Unsync(title) + B("TPE1") + Syncsafe(2) + B({0, 0, 0, 'b'}));
        }
        TID3v2Tag back;
        ASSERT_EQ(back.ReadFromStream(s), MP3ERR_None);
        EXPECT_EQ(back.Frames[0]->Payload(), title);
        EXPECT_EQ(back.Artist(), "b");
    }
}

TEST(ID3v2Write, RemovingKeepsTheAudio)
{
    TempDirScope tmp;
    Bytes audio = Audio();
    // This v3 tag is exactly 2048 bytes: 10 header, 12 frame and 2026 padding.
    TMemoryStream s(Id3v2Builder(3).text("TIT2", "x").padding(2048 - 22).bytes() + audio);
    TID3v2Tag tag;
    ASSERT_EQ(tag.RemoveFromStream(s), MP3ERR_None);
    EXPECT_EQ(s.Data(), audio);
    // A second removal finds no tag and leaves the audio as it was.
    EXPECT_EQ(tag.RemoveFromStream(s), ID3ERR_NoTag);
    EXPECT_EQ(s.Data(), audio);

    TempFolder dir;
    std::string path = dir.write("a.mp3", Str(Id3v2Builder(4).text("TIT2", "x").padding(100).footer().bytes() + audio));
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(tag.RemoveFromFile(path), MP3ERR_None);
    EXPECT_EQ(ReadFileBytes(path), Str(audio));
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The mode set before removal must still be 0640 afterwards.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(tag.RemoveFromFile(path), ID3ERR_NoTag);
    EXPECT_EQ(tag.RemoveFromFile(dir / "none.mp3"), MP3ERR_NoFile);
    EXPECT_EQ(CountTagTemps(dir.path()) + CountTagTemps(tmp.dir().path()), 0);
}

TEST(ID3v2Write, RebuildFailuresLeaveTheOriginalUntouched)
{
    // The hook receives a step name at each stage of a rebuild, and throwing at the named step
    // makes that stage fail.
    for (const char* step : {"create", "tag", "audio", "sync", "rename"}) {
        for (bool remove : {false, true}) {
            SCOPED_TRACE(std::string(step) + (remove ? " remove" : " write"));
            TempFolder dir;
            std::string path = dir.write("a.mp3", Str(Id3v2Builder(3).text("TIT2", "orig").bytes() + Audio(200)));
            std::string before = ReadFileBytes(path);
            TID3v2Tag tag;
            ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
            // The longer title cannot fit into the unpadded tag, so the write needs a rebuild.
            tag.SetTitle("a much longer title that needs a rebuild");
            tag.SetRebuildFaultHook([&](const std::string& at) {
                if (at == step) throw EWriteError("injected");
            });
            TMP3Error r = remove ? tag.RemoveFromFile(path) : tag.WriteToFile(path);
            EXPECT_EQ(r, MP3ERR_SWrite);
            EXPECT_EQ(ReadFileBytes(path), before);
            // Only the original file may remain; the temporary file must be gone too.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
        }
    }
}

std::string Attribute(const std::string& path, const char* name)
{
    char buf[256];
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    return n < 0 ? std::string("<none>") : std::string(buf, size_t(n));
}

TEST(ID3v2Write, RebuildKeepsHardLinksAndExtendedAttributes)
{
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "second hard link" : "one link");
        TempFolder dir;
        const std::string path = dir.write("a.mp3", Str(Id3v2Builder(3).text("TIT2", "orig").bytes() + Audio(200)));
        const std::string audio = AfterTag(ReadFileBytes(path));
        if (::setxattr(path.c_str(), "user.test", "kept", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
        // An ACL entry for another user, as setfacl would write it.
        const uint8_t acl[] = {2, 0, 0, 0, 1, 0, 6, 0, 255, 255, 255, 255, 2, 0, 4, 0, 254, 255, 0, 0, 4, 0, 4, 0,
                               255, 255, 255, 255, 16, 0, 6, 0, 255, 255, 255, 255, 32, 0, 4, 0, 255, 255, 255, 255};
        // If the ACL cannot be set, only the ACL check is turned off; the other checks still run.
        const bool haveAcl = ::setxattr(path.c_str(), "system.posix_acl_access", acl, sizeof acl, 0) == 0;
        const std::string aclBefore = Attribute(path, "system.posix_acl_access");
        const std::string other = dir / "b.mp3";
        if (linked) {
            ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
        }

        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
        tag.SetTitle("a much longer title that needs a rebuild");
        ASSERT_EQ(tag.WriteToFile(path), MP3ERR_None);

        EXPECT_EQ(AfterTag(ReadFileBytes(path)), audio);
        EXPECT_EQ(Attribute(path, "user.test"), "kept");
        if (haveAcl) {
            EXPECT_EQ(Attribute(path, "system.posix_acl_access"), aclBefore);
        }
        if (linked) {
            EXPECT_EQ(ReadFileBytes(other), ReadFileBytes(path));
            struct stat a {
            }, b{};
            ::stat(path.c_str(), &a);
            ::stat(other.c_str(), &b);
            // Both names must still share one inode and show the new content, which a rename of a
            // new file over one name would break.
            EXPECT_EQ(a.st_ino, b.st_ino);
        }
        EXPECT_EQ(CountTagTemps(dir.path()), 0);
    }
}

TEST(ID3v2Write, FailedOverwriteOfALinkedSongKeepsItsCompleteCopy)
{
    TempFolder dir;
    const std::string path = dir.write("a.mp3", Str(Id3v2Builder(3).text("TIT2", "orig").bytes() + Audio(200)));
    ASSERT_EQ(::link(path.c_str(), (dir / "b.mp3").c_str()), 0);
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
    const std::string audio = AfterTag(ReadFileBytes(path));
    tag.SetTitle("a much longer title that needs a rebuild");
    tag.SetRebuildFaultHook([](const std::string& at) {
        if (at == "overwrite") throw EWriteError("injected");
    });
    // When overwriting the linked file fails, one TagTemp file is left behind holding the complete
    // new file, with the new title and the unchanged audio.
    EXPECT_EQ(tag.WriteToFile(path), MP3ERR_SWrite);
    ASSERT_EQ(CountTagTemps(dir.path()), 1);
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().rfind("TagTemp.t", 0) != 0) continue;
        TID3v2Tag copy;
        ASSERT_EQ(copy.ReadFromFile(e.path().string()), MP3ERR_None);
        EXPECT_EQ(copy.Title(), "a much longer title that needs a rebuild");
        EXPECT_EQ(AfterTag(ReadFileBytes(e.path().string())), audio);
    }
}

// A memory stream whose writes fail: the stream side of a rebuild breaks after the audio is cached.
class TWriteFailingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    // Every write throws, so a rebuild fails when it writes back to the stream after reading and
    // caching the audio.
    size_t Write(const void*, size_t) override { throw EWriteError("injected"); }
};

TEST(ID3v2Write, StreamWriteFailuresKeepTheCachedAudio)
{
    Bytes audio = Audio();
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "remove" : "write");
        TempDirScope tmp;
        TWriteFailingStream s(Id3v2Builder(3).text("TIT2", "x").bytes() + audio);
        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
        tag.SetTitle("a longer title than before");
        EXPECT_EQ(remove ? tag.RemoveFromStream(s) : tag.WriteToStream(s), MP3ERR_SWrite);
        ASSERT_EQ(CountTagTemps(tmp.dir().path()), 1);
        // The cached audio is left, byte for byte, in TagTemp.t00, the first temporary name.
        EXPECT_EQ(ReadFileBytes(tmp.dir() / "TagTemp.t00"), Str(audio));
    }
}

TEST(ID3v2Write, CacheWriteErrors)
{
    // The temporary file cannot grow: writing reports a failed cache, removing a write error.
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "remove" : "write");
        TempDirScope tmp;
        Bytes file = Id3v2Builder(3).text("TIT2", "x").bytes() + Audio(200);
        int code = RunInChild(
            [&] {
                ::signal(SIGXFSZ, SIG_IGN);
                // The child may not grow files past 1024 bytes. SIGXFSZ is ignored, so an
                // oversized write fails with an error instead of killing the child.
                rlimit lim{1024, 1024};
                if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 99;
                TMemoryStream s(file);
                TID3v2Tag tag;
                tag.SetTitle("new");
                TMP3Error r = remove ? tag.RemoveFromStream(s) : tag.WriteToStream(s);
                // 98 marks a changed stream and 99 a limit that could not be set; otherwise the
                // exit code is the result code.
                if (s.Data() != file) return 98;
                return int(r);
            },
            false);
        if (code == 99) GTEST_SKIP() << "cannot limit file sizes";
        EXPECT_EQ(code, remove ? MP3ERR_SWrite : ID3ERR_Cache);
        EXPECT_EQ(CountTagTemps(tmp.dir().path()), 0);
    }
}

TEST(ID3v2Write, RefusalsChangeNothing)
{
    TempFolder dir;
    TempDirScope tmp;
    struct Row {
        const char* name;
        Bytes file;
        std::function<void(TID3v2Tag&)> prepare;
        TMP3Error write, remove;
    } rows[] = {
        {"header claims more than the file", Id3v2Builder(3).text("TIT2", "x").sizeField(100000).bytes() + Audio(2),
         [](TID3v2Tag& t) { t.Clear(); t.SetTitle("new"); }, ID3ERR_Cache, ID3ERR_Cache},
        {"frame runs past the tag", Id3v2Builder(3).text("TIT2", "x").frame("TALB", B({0, 'a'}), 0, 0, 999).padding(10).bytes() + Audio(2),
         [](TID3v2Tag&) {}, MP3ERR_SRead, MP3ERR_None},
        {"compressed 2.2 tag", Id3v2Builder(2).flags(0x40).text("TT2", "x").bytes() + Audio(2),
         [](TID3v2Tag&) {}, ID3ERR_Compression, MP3ERR_None},
        {"2.2 frame of 16 MiB", Id3v2Builder(2).text("TT2", "x").bytes() + Audio(2),
         [](TID3v2Tag& t) { t.SetTitle(std::string(1 << 24, 'a')); }, MP3ERR_SWrite, MP3ERR_None},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::string path = dir.write("r.mp3", Str(r.file));
        TID3v2Tag tag;
        // The read result is ignored because some rows are read failures on purpose.
        tag.ReadFromFile(path);
        r.prepare(tag);
        EXPECT_EQ(tag.WriteToFile(path), r.write);
        EXPECT_EQ(ReadFileBytes(path), Str(r.file));
        // Only the success or failure of removal is compared. When removal is expected to fail,
        // the file must still be unchanged.
        EXPECT_EQ(tag.RemoveFromFile(path) == MP3ERR_None, r.remove == MP3ERR_None);
        if (r.remove != MP3ERR_None) {
            EXPECT_EQ(ReadFileBytes(path), Str(r.file));
        }
        EXPECT_EQ(CountTagTemps(dir.path()) + CountTagTemps(tmp.dir().path()), 0);
    }
}

TEST(ID3v2Write, TemporaryFiles)
{
    TempDirScope tmp;
    const std::string& folder = tmp.dir().path();
    tmp.dir().write("TagTemp.t00");
    tmp.dir().write("TagTemp.t01");
    // Names are numbered from t00. With t00 and t01 taken, the next free name is t02.
    EXPECT_EQ(GetTempTagFile(), folder + "TagTemp.t02");
    // A planted link under the next name is never followed.
    TempFolder victimDir;
    std::string victim = victimDir.write("victim", "keep");
    ::symlink(victim.c_str(), (folder + "TagTemp.t02").c_str());
    std::string name;
    // The symlink occupies t02, so creation takes t03 with mode 0600 and leaves the link's target
    // file unchanged.
    int fd = CreateTempTagFile(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(name, folder + "TagTemp.t03");
    struct stat st {};
    ::stat(name.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFileBytes(victim), "keep");
}

TEST(ID3v2Write, WritesThroughALinkAndKeepsTheMode)
{
    TempFolder dir;
    std::string real = dir.write("real.mp3", Str(Id3v2Builder(3).text("TIT2", "x").bytes() + Audio()));
    ::chmod(real.c_str(), 0604);
    std::string link = dir / "link.mp3";
    ::symlink(real.c_str(), link.c_str());
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromFile(link), MP3ERR_None);
    tag.SetTitle("through the link");
    ASSERT_EQ(tag.WriteToFile(link), MP3ERR_None);
    struct stat st {};
    // lstat shows link.mp3 is still a symlink, so the write reached its target without replacing
    // the link.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ::stat(real.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    TID3v2Tag back;
    ASSERT_EQ(back.ReadFromFile(real), MP3ERR_None);
    EXPECT_EQ(back.Title(), "through the link");
}

TEST(ID3v2Write, ReadOnlyFilesAreReadButNotWritten)
{
    TempFolder dir;
    std::string path = dir.write("ro.mp3", Str(Id3v2Builder(3).text("TIT2", "x").bytes() + Audio(2)));
    ::chmod(path.c_str(), 0444);
    ::chmod(dir.path().c_str(), 0777);
    int code = RunInChild([&] {
        TID3v2Tag tag;
        if (tag.ReadFromFile(path) != MP3ERR_None) return 1;
        if (tag.WriteToFile(path) != MP3ERR_FOpenRW) return 2;
        if (tag.RemoveFromFile(path) != MP3ERR_FOpenRW) return 3;
        return 0;
    });
    // A 99 from the child means privileges could not be dropped, and the test is skipped.
    if (code == 99) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(code, 0);
}

TEST(ID3v2Write, RoundTripsReadByOtherReaders)
{
    TempFolder dir;
    struct Row {
        int version;
        bool unsync;
    } rows[] = {{3, false}, {3, true}, {4, false}, {4, true}, {2, false}};
    for (auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.version) + (r.unsync ? " unsync" : ""));
        std::string path = dir.write("rt.mp3", Str(Id3v2Builder(r.version).text(r.version == 2 ? "TT2" : "TIT2", "old").padding(20).bytes() + Audio()));
        std::string before = ReadFileBytes(path);
        TID3v2Tag tag;
        ASSERT_EQ(tag.ReadFromFile(path), MP3ERR_None);
        tag.SetFlgUnsynch(r.unsync);
        tag.SetTitle("Round \xC3\xBF\xE2\x82\xAC trip");
        tag.SetArtist("Artist");
        tag.SetAlbum("Album \xD0\x96");
        tag.SetYear("1999");
        tag.SetTrack("4/10");
        tag.SetGenre("rock");
        tag.SetComment("a comment");
        TMemoryStream pic(B({0xFF, 0xD8, 0xFF, 0xE0, 0, 0xFF}));
        tag.SetPicture("image/jpeg", 3, "", &pic);
        ASSERT_EQ(tag.WriteToFile(path), MP3ERR_None);
        std::string after = ReadFileBytes(path);
        EXPECT_EQ(AfterTag(after), AfterTag(before));

        TID3v2Tag back;
        ASSERT_EQ(back.ReadFromFile(path), MP3ERR_None);
        EXPECT_EQ(back.Version().Major, r.version);
        EXPECT_EQ(back.Title(), "Round \xC3\xBF\xE2\x82\xAC trip");
        EXPECT_EQ(back.Album(), "Album \xD0\x96");
        // A genre set as "rock" reads back as "Rock".
        EXPECT_EQ(back.Genre(), "Rock");
        TMemoryStream got;
        back.GetPicture(&got, "*");
        EXPECT_EQ(got.Data(), B({0xFF, 0xD8, 0xFF, 0xE0, 0, 0xFF}));
        // 2.2 output is checked only by this library's own reader.
        if (r.version == 2) continue;

        MutagenView m = ReadWithMutagen(path);
        if (m.ok) {
            EXPECT_EQ(m.fields["version"], "2." + std::to_string(r.version));
            EXPECT_EQ(m.fields["title"], back.Title());
            EXPECT_EQ(m.fields["album"], back.Album());
            EXPECT_EQ(m.fields["artist"], "Artist");
            EXPECT_EQ(m.fields["year"], "1999");
            EXPECT_EQ(m.fields["track"], "4/10");
            EXPECT_EQ(m.fields["genre"], "Rock");
            EXPECT_EQ(m.fields["comment"], "a comment");
        }
        // For 2.3, the id3v2 command-line tool, if installed, must list the frames. The year
        // appears as a TYER frame.
        if (r.version == 3 && std::system("command -v id3v2 >/dev/null 2>&1") == 0) {
            std::string cmd = "id3v2 -l '" + path + "' 2>&1";
            FILE* p = ::popen(cmd.c_str(), "r");
            std::string listing;
            char buf[512];
            while (p && std::fgets(buf, sizeof buf, p)) listing += buf;
            if (p) ::pclose(p);
            EXPECT_NE(listing.find("TPE1 (Lead performer(s)/Soloist(s)): Artist"), std::string::npos) << listing;
            EXPECT_NE(listing.find("TRCK (Track number/Position in set): 4/10"), std::string::npos) << listing;
            EXPECT_NE(listing.find("TYER (Year): 1999"), std::string::npos) << listing;
        }
    }
}

} // namespace
