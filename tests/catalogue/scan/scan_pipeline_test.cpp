// The scan with reader threads against the same scan with one reader and against the
// two walks of AddFile it replaces: the same records, renames, counts and progress.
#include "catalogue/scan/scan_pipeline.h"
#include "platform/paths.h"
#include "support/core_fixture.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kData = TUNARIS_TEST_DATA "/";

// The thread counts and batch sizes every comparison runs with; the first is the reference.
struct Threads {
    int readers;
    int batch;
};
const Threads kThreads[] = {{1, 1}, {1, 64}, {2, 3}, {4, 2}, {8, 1}, {3, 64}};

// Gives the files below root fixed times, in path order, so that a tree built again
// gives the same records.
void fixTimes(const std::string& root)
{
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && !e.is_symlink()) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    time_t t = 1600000000;
    for (const auto& f : files) {
        timespec times[2] = {{++t, 0}, {t, 0}};
        ::utimensat(AT_FDCWD, f.c_str(), times, 0);
    }
}

// Songs in several folders, with names a rename cleans, links, broken files and a path
// too long for a record.
void buildTree(const std::string& root)
{
    fs::remove_all(root);
    const char* fixtures[] = {"id3v11.mp3", "cbr64.mp3", "vbr_xing.mp3", "vbr_tagged.mp3", "mpeg2_l3.mp3", "layer2.mp3"};
    auto put = [&](const std::string& rel, const std::string& bytes) {
        fs::create_directories(fs::path(root + rel).parent_path());
        std::ofstream(root + rel, std::ios::binary) << bytes;
    };
    auto song = [&](const std::string& rel, const std::string& fixture) { put(rel, ReadFileBytes(kData + fixture)); };
    song("a/1.mp3", "id3v11.mp3");
    song("a/ lead.mp3", "cbr64.mp3");   // renamed to "lead.mp3"
    song("a/dup?.mp3", "vbr_xing.mp3"); // its clean name is taken
    song("a/dup.mp3", "id3v11.mp3");
    fs::create_symlink(root + "a/ lead.mp3", root + "a/link.mp3"); // names nothing once " lead.mp3" is renamed
    put("b/broken.wma", "not an ASF header");
    fs::create_symlink(root + "a/lead.mp3", root + "b/dead.mp3"); // names a song once " lead.mp3" is renamed
    put("b/garbage.mp3", std::string(3000, '\x5A'));
    song("b/t.wma", "tagged.wma");
    song("b/Z.MP3", "mpeg25_l3.mp3");
    for (int i = 0; i < 23; ++i) song("c/" + std::to_string(100 + i) + ".mp3", fixtures[i % 6]);
    song("c/w.WMA", "tagged.wma");
    fs::create_directory_symlink(root + "a", root + "d"); // walked once, as "a"
    song("deep/" + std::string(250, 'x') + ".mp3", "id3v11.mp3");
    song("e/only.wma", "tagged.wma");
    fixTimes(root);
}

// One song in each of ten folders, then three WMA folders: every add shows progress.
void buildFolderPerSong(const std::string& root)
{
    fs::remove_all(root);
    for (int i = 0; i < 13; ++i) {
        const std::string rel = std::to_string(10 + i) + (i < 10 ? "/s.mp3" : "/s.wma");
        fs::create_directories(root + std::to_string(10 + i));
        fs::copy_file(kData + (i < 10 ? "cbr64.mp3" : "tagged.wma"), root + rel);
    }
    fixTimes(root);
}

// Records for paths of the tree (and one without a file), as an earlier scan left them.
void catalogueBefore(TSongTable& t, const std::string& root)
{
    for (const std::string rel : {"a/1.mp3", "c/105.mp3", "gone.mp3", "b/t.wma"}) {
        Datenrecord r{};
        r.Dateiname.SetBytes(root + rel);
        r.Titel.SetBytes("old " + rel);
        t.Add(r);
    }
}

// Everything a scan leaves: records, paths, counts, the files on disk, what the window
// and standard error were shown.
struct Outcome {
    std::string records;
    std::set<std::string> filenames;
    int32_t renamed = 0, tooLong = 0;
    std::vector<std::string> files;
    std::vector<std::string> progress;
    std::string err;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << o.records.size() / sizeof(Datenrecord) << " records, " << o.renamed << " renamed, " << o.tooLong << " too long";
}

std::vector<std::string> filesBelow(const std::string& root)
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct ScanRun {
    bool append = false;
    bool rename = false;
    Threads threads{0, 0}; // {0, 0}: the two walks of AddFile
    int cancelAt = 0;      // the progress event that presses Cancel; 0: none
    void (*build)(const std::string&) = buildTree;
};

Outcome scan(const std::string& root, const ScanRun& run)
{
    run.build(root);
    TSongTable table;
    if (run.append) catalogueBefore(table, root);
    TReaders readers;
    FakeFrontend fe;
    TAddFileContext ctx{table, readers, &fe};
    ctx.Appendmode = run.append;
    ctx.Renamefiles = run.rename;
    ctx.ReaderThreads = run.threads.readers;
    ctx.ReadBatch = run.threads.batch;
    Outcome o;
    fe.everyPendingEvent = [&](int n) {
        std::string line = fe.caption;
        for (const auto& [i, text] : fe.statusPanels) line += "|" + text;
        o.progress.push_back(line);
        if (n == run.cancelAt) ctx.Control.ScanAborted = true;
    };
    testing::internal::CaptureStderr();
    if (run.threads.readers == 0) {
        ScanFiles(root, "*.mp3", AddFileCallback(ctx), ctx.Control);
        ScanFiles(root, "*.wma", AddFileCallback(ctx), ctx.Control);
    } else {
        ScanSongFiles(ctx, root);
    }
    o.err = testing::internal::GetCapturedStderr();
    o.records.assign(reinterpret_cast<const char*>(table.Songs.data()), sizeof(Datenrecord) * table.Anzahl);
    // The paths the look-up finds, after the table's own check of its path table.
    EXPECT_EQ(table.CheckConsistency(), "");
    for (int i = 0; i < table.Anzahl; ++i)
        if (table.HasPath(table.Songs[i].Dateiname.Bytes())) o.filenames.emplace(table.Songs[i].Dateiname.Bytes());
    o.renamed = ctx.Umbenannt;
    o.tooLong = ctx.TooLong;
    o.files = filesBelow(root);
    return o;
}

} // namespace

TEST(ScanPipeline, SameAsTheTwoWalksOfAddFileWithAnyNumberOfReaders)
{
    TempFolder tmp;
    const std::string root = tmp / "m/";
    for (bool append : {false, true}) {
        for (bool rename : {false, true}) {
            SCOPED_TRACE(std::string(append ? "append" : "new") + (rename ? ", renaming" : ""));
            const Outcome literal = scan(root, {append, rename});
            EXPECT_GT(literal.records.size(), 30 * sizeof(Datenrecord));
            EXPECT_EQ(literal.tooLong, 1);
            EXPECT_EQ(literal.renamed, rename ? 1 : 0);
            for (const Threads& t : kThreads) {
                SCOPED_TRACE(std::to_string(t.readers) + " readers, batches of " + std::to_string(t.batch));
                EXPECT_EQ(scan(root, {append, rename, t}), literal);
            }
        }
    }
}

TEST(ScanPipeline, LinksFollowTheRenamesOfTheScan)
{
    TempFolder tmp;
    const std::string root = tmp / "m/";
    const Outcome renamed = scan(root, {false, true, {4, 2}});
    std::set<std::string> paths;
    for (size_t i = 0; i < renamed.records.size(); i += sizeof(Datenrecord)) {
        Datenrecord r;
        std::memcpy(&r, renamed.records.data() + i, sizeof r);
        paths.emplace(r.Dateiname.Bytes());
    }
    EXPECT_TRUE(paths.count(root + "a/lead.mp3"));
    EXPECT_FALSE(paths.count(root + "a/link.mp3")); // read after the rename: it names nothing
    EXPECT_TRUE(paths.count(root + "b/dead.mp3"));  // its folder was read after the rename
    EXPECT_FALSE(paths.count(root + "b/broken.wma"));
    EXPECT_TRUE(paths.count(root + "b/garbage.mp3")); // an MP3 without tags or frames is still a song
}

// Cancel at every song, so at every batch boundary and in the second list: the
// catalogue holds the songs added before it.
TEST(ScanPipeline, CancelKeepsWhatWasAddedBeforeIt)
{
    TempFolder tmp;
    const std::string root = tmp / "m/";
    const Outcome whole = scan(root, {false, false, {4, 2}, 0, buildFolderPerSong});
    ASSERT_EQ(whole.records.size(), 13 * sizeof(Datenrecord));
    ASSERT_EQ(whole.progress.size(), 13u);
    for (const Threads& t : {Threads{1, 1}, Threads{4, 2}, Threads{2, 5}}) {
        for (int at = 1; at <= 13; ++at) {
            SCOPED_TRACE(std::to_string(t.readers) + " readers, batches of " + std::to_string(t.batch) + ", Cancel at " +
                         std::to_string(at));
            const Outcome cut = scan(root, {false, false, t, at, buildFolderPerSong});
            EXPECT_EQ(cut, scan(root, {false, false, {0, 0}, at, buildFolderPerSong}));
            EXPECT_EQ(cut.records, whole.records.substr(0, at * sizeof(Datenrecord)));
            EXPECT_EQ(cut.progress.size(), static_cast<size_t>(at));
        }
    }
}

// A walk over many folders lets the window handle its input now and then: Cancel
// pressed there ends the walk, and nothing is read or added.
TEST(ScanPipeline, CancelDuringALongWalkEndsIt)
{
    TempFolder tmp;
    const std::string root = tmp / "m/";
    const std::string song = ReadFileBytes(kData + "cbr64.mp3");
    for (uint32_t i = 0; i < 3 * kFoldersPerEvents; ++i) {
        fs::create_directories(root + std::to_string(i));
        std::ofstream(root + std::to_string(i) + "/s.mp3", std::ios::binary) << song;
    }
    TSongTable table;
    TReaders readers;
    FakeFrontend fe;
    TAddFileContext ctx{table, readers, &fe};
    fe.everyPendingEvent = [&](int) { ctx.Control.ScanAborted = true; };
    ScanSongFiles(ctx, root);
    EXPECT_EQ(fe.pendingEventsCount, 1);
    EXPECT_EQ(table.Anzahl, 0);
}

// A file the readers cannot open is left out; the files around it are catalogued as
// they would be without it.
TEST(ScanPipeline, AnUnreadableFileAffectsOnlyItself)
{
    TempFolder tmp;
    const std::string root = tmp / "m/";
    fs::permissions(tmp.path(), fs::perms::all);
    bool noThreads = false;
    auto scanAsUser = [&](const Threads& t, bool locked) {
        buildTree(root);
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_directory() && !e.is_symlink()) fs::permissions(e.path(), fs::perms::all);
        if (locked) fs::permissions(root + "c/104.mp3", fs::perms::none);
        else fs::remove(root + "c/104.mp3");
        std::string db = tmp / (std::to_string(t.readers) + (locked ? "locked.db" : "without.db"));
        fs::remove(db);
        int rc = RunInChild([&] {
            if (noThreads) {
                rlimit none{0, 0};
                if (::setrlimit(RLIMIT_NPROC, &none) != 0) return 2;
            }
            TSongTable table;
            TReaders readers;
            TAddFileContext ctx{table, readers};
            ctx.ReaderThreads = t.readers;
            ctx.ReadBatch = t.batch;
            ScanSongFiles(ctx, root);
            int fd = ::open(db.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            std::string_view bytes(reinterpret_cast<const char*>(table.Songs.data()), sizeof(Datenrecord) * table.Anzahl);
            return fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) ? 0 : 1;
        });
        EXPECT_EQ(rc, 0);
        return ReadFileBytes(db);
    };
    const std::string without = scanAsUser({1, 1}, false);
    ASSERT_GT(without.size(), 30 * sizeof(Datenrecord));
    for (const Threads& t : {Threads{1, 1}, Threads{4, 2}, Threads{8, 64}}) EXPECT_EQ(scanAsUser(t, true), without);
    // No reader thread can start: the adding thread reads the files itself.
    noThreads = true;
    EXPECT_EQ(scanAsUser({4, 2}, true), without);
}

// New Database, Append with songs present and Synchronize through the commands, with
// and without renaming: the same catalogue file and the same messages and captions
// with one reader as with several.
class ScanPipelineCommands : public CoreFixture {
protected:
    // The catalogue file, one line per record: its path and a hash of all its bytes.
    std::vector<std::string> records() const
    {
        std::vector<std::string> out;
        const std::string bytes = dbBytes();
        for (size_t at = 0; at + sizeof(Datenrecord) <= bytes.size(); at += sizeof(Datenrecord)) {
            const std::string_view rec(bytes.data() + at, sizeof(Datenrecord));
            out.push_back(std::string(rec.substr(1, static_cast<unsigned char>(rec[0]))) + " #" +
                          std::to_string(std::hash<std::string_view>()(rec)));
        }
        return out;
    }

    std::vector<std::string> flow(const Threads& t, bool rename)
    {
        std::vector<std::string> seen;
        auto catalogue = [&] {
            for (auto& line : records()) seen.push_back(std::move(line));
            seen.push_back("--");
        };
        fs::remove(core->state.table.Datenbank);
        core->state.Mp3basedir = music;
        fe.calls.clear();
        fe.captions.clear();
        fe.pendingEventsCount = 0;
        fe.checks["Umbenennen"] = rename;
        core->state.scan.ReaderThreads = t.readers;
        core->state.scan.ReadBatch = t.batch;
        buildTree(music);
        fs::remove_all(music + "c");
        fe.folderAnswers.push_back(ExcludeTrailingPathDelimiter(music));
        core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
        catalogue();
        buildTree(music); // c comes back; what was renamed is there twice now
        fe.radioAnswers.push_back(0);
        core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
        catalogue();
        fs::remove(music + "a/1.mp3");
        song("f/new.mp3", "cbr64.mp3");
        timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, (music + "f/new.mp3").c_str(), times, 0);
        core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
        catalogue();
        for (const auto& c : fe.calls) seen.push_back(WithoutSeconds(c));
        for (const auto& c : fe.captions) seen.push_back(WithoutSeconds(c));
        seen.push_back(std::to_string(fe.pendingEventsCount));
        return seen;
    }
};

TEST_F(ScanPipelineCommands, OneReaderOrManyGiveTheSameCatalogue)
{
    for (bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "renaming" : "not renaming");
        const std::vector<std::string> one = flow({1, 1}, rename);
        EXPECT_EQ(flow({4, 2}, rename), one);
        EXPECT_EQ(flow({8, 64}, rename), one);
    }
}
