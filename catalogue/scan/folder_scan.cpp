/*
 * Walks folder trees depth first and hands the files or folders that match a glob mask to
 * callbacks. listFolder reads one folder in case-folded name order and works out, from stat, each
 * entry's type (following links) and identity. walk passes every entry of a folder to a step, then
 * enters the subfolders not yet visited, one by one. It checks ScanAborted and waits ScanDelayMs
 * before each folder. ScanFiles, ScanDirectories and CollectFiles differ only in their entry step;
 * the remaining functions are helpers for a single folder, a delay, file modes and masks.
 */
#include "catalogue/scan/folder_scan.h"

#include "catalogue/ports/progress_port.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `folded` is the sort key. dev and ino are filled only when an entry was stat'ed, which always
// happens for folders and links.
struct Listed {
    TScanEntry entry;
    std::string folded;
    bool isFile = false; // a regular file, or a link to one
    bool isLink = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

// The entry's type as the walks tell them apart, from the stat of what it names.
unsigned char knownType(Listed& l, const struct stat& st)
{
    l.dev = st.st_dev;
    l.ino = st.st_ino;
    // A FIFO, socket or device comes out as DT_UNKNOWN, so it counts as neither a file nor a
    // folder.
    return S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG
                                                              : DT_UNKNOWN;
}

// The folders a walk has entered, by identity: a folder reached again through another
// link is not walked twice, whichever path leads there.
using FolderIds = std::set<std::pair<dev_t, ino_t>>;

// The entries of a folder, sorted; false when it cannot be opened.
bool listFolder(const std::string& folder, std::vector<Listed>& out, dev_t& dev, ino_t& ino)
{
    // The folder's identity is taken with fstat on the same descriptor that is then read, so it
    // belongs to the listing.
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return false;
    struct stat self {};
    if (::fstat(fd.get(), &self) != 0) return false;
    dev = self.st_dev;
    ino = self.st_ino;
    DIR* dir = ::fdopendir(fd.get());
    if (!dir) return false;
    // After a successful fdopendir, the DIR owns the descriptor and closedir closes it, so
    // UniqueFd must let go of it.
    int dfd = fd.release();
    while (const dirent* d = ::readdir(dir)) {
        Listed l;
        l.entry.Name = d->d_name;
        unsigned char type = d->d_type;
        bool dots = l.entry.Name == "." || l.entry.Name == "..";
        bool known = type != DT_UNKNOWN;
        if (!known) {
            // The entry itself first: only a link needs a second look, at what it names.
            struct stat st {};
            if (::fstatat(dfd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) type = DT_UNKNOWN; // gone meanwhile
            else if (S_ISLNK(st.st_mode)) type = DT_LNK;
            else type = knownType(l, st);
        }
        // Links and folders get a stat that follows links, for the identity the walk checks. "."
        // and ".." skip it because they are never entered.
        if (type == DT_LNK || (known && type == DT_DIR && !dots)) {
            l.isLink = type == DT_LNK;
            struct stat st {};
            if (::fstatat(dfd, d->d_name, &st, 0) == 0) type = knownType(l, st);
            else type = DT_UNKNOWN; // a dangling link
        }
        // A link to a folder counts as a folder and a link to a regular file as a file; a dangling
        // link is neither.
        l.entry.IsDirectory = type == DT_DIR;
        l.isFile = type == DT_REG;
        l.folded.resize(l.entry.Name.size());
        std::transform(l.entry.Name.begin(), l.entry.Name.end(), l.folded.begin(), foldAscii);
        out.push_back(std::move(l));
    }
    ::closedir(dir);
    // For example, "B.mp3", "a.mp3" and "A.mp3" sort as "A.mp3", "a.mp3", "B.mp3": equal folded
    // names fall back to their raw bytes.
    std::sort(out.begin(), out.end(), [](const Listed& a, const Listed& b) {
        if (a.folded != b.folded) return a.folded < b.folded;
        return a.entry.Name < b.entry.Name;
    });
    return true;
}

bool isDots(const std::string& n) { return n == "." || n == ".."; }

// Depth first. onEntry sees every entry of a folder before its subfolders are walked;
// onSubfolder (the folder walk's) sees each subfolder before it is entered.
using EntryStep = std::function<void(const std::string& folder, const Listed& entry)>;

void walk(const std::string& folder, const EntryStep& onEntry, const ScanCallback* onSubfolder, FolderIds& visited,
          const TScanControl& control)
{
    // The delay comes before every folder, the start folder included.
    ScanDelay(control.ScanDelayMs);
    if (control.ScanAborted) return;
    std::vector<Listed> entries;
    dev_t dev;
    ino_t ino;
    if (!listFolder(folder, entries, dev, ino)) return;
    // A folder already entered through another path returns here before any of its entries is
    // shown.
    if (!visited.emplace(dev, ino).second) return;
    for (const auto& l : entries) onEntry(folder, l);
    for (const auto& l : entries) {
        // The visited check also keeps onSubfolder from seeing a folder that has already been
        // walked.
        if (l.entry.IsDirectory && !isDots(l.entry.Name) && !visited.count({l.dev, l.ino})) {
            if (onSubfolder) (*onSubfolder)(folder, l.entry);
            walk(folder + l.entry.Name + "/", onEntry, onSubfolder, visited, control);
        }
        // Checked after each subfolder, so an abort ends the walk without listing further folders.
        if (control.ScanAborted) break;
    }
}

void startWalk(const std::string& start, const EntryStep& onEntry, const ScanCallback* onSubfolder,
               const TScanControl& control)
{
    if (start.empty()) return;
    std::string folder = IncludeTrailingPathDelimiter(start);
    // A start folder that cannot be opened gives no callbacks at all.
    if (!DriveReady(folder)) return;
    FolderIds visited;
    walk(folder, onEntry, onSubfolder, visited, control);
}

} // namespace

void ScanFiles(const std::string& StartFolder, const std::string& Mask, const ScanCallback& Callback,
               const TScanControl& Control)
{
    startWalk(
        StartFolder,
        [&](const std::string& folder, const Listed& l) {
            // A link to a regular file passes as a file too.
            if (l.isFile && MatchesMask(l.entry.Name, Mask)) Callback(folder, l.entry);
        },
        nullptr, Control);
}

void ScanDirectories(const std::string& StartFolder, const std::string& Mask, const ScanCallback& Callback,
                     const TScanControl& Control)
{
    startWalk(
        StartFolder,
        [&](const std::string& folder, const Listed& l) {
            // Callback is used twice: as the step for matching folder entries and, through
            // onSubfolder, before each subfolder is entered.
            if (l.entry.IsDirectory && MatchesMask(l.entry.Name, Mask)) Callback(folder, l.entry);
        },
        &Callback, Control);
}

std::vector<std::vector<TFoundFile>> CollectFiles(const std::string& StartFolder, const std::vector<std::string>& Masks,
                                                  const TScanControl& Control, bool WithDeadLinks,
                                                  TProgressPort* progress)
{
    // One list per mask, in mask order; a file that matches several masks appears in each of those
    // lists.
    std::vector<std::vector<TFoundFile>> found(Masks.size());
    uint32_t folders = 0;
    std::string last;
    startWalk(
        StartFolder,
        [&](const std::string& folder, const Listed& l) {
            if (folder != last) {
                last = folder;
                // `folders` numbers the folders in walk order, and each found file keeps its
                // folder's number. Every kFoldersPerEvents folders, pending events are handled.
                if (++folders % kFoldersPerEvents == 0 && progress) progress->ProcessPendingEvents();
            }
            // With WithDeadLinks, a link that names no folder is kept even when it names no
            // regular file, as a dangling link does. isLink and isFile are stored so the two kinds
            // can be told apart.
            bool deadLink = WithDeadLinks && l.isLink && !l.entry.IsDirectory;
            if (!l.isFile && !deadLink) return;
            for (size_t m = 0; m < Masks.size(); ++m)
                if (MatchesMask(l.entry.Name, Masks[m]))
                    found[m].push_back({folder + l.entry.Name, folders, l.isLink, l.isFile});
        },
        nullptr, Control);
    return found;
}

std::vector<std::string> ListFiles(const std::string& Folder, const std::string& Mask)
{
    std::vector<std::string> names;
    std::vector<Listed> entries;
    dev_t dev;
    ino_t ino;
    // A single folder with no recursion, in listFolder's sorted order; a folder that cannot be
    // opened gives an empty list.
    if (Folder.empty() || !listFolder(IncludeTrailingPathDelimiter(Folder), entries, dev, ino)) return names;
    for (auto& l : entries)
        if (l.isFile && MatchesMask(l.entry.Name, Mask)) names.push_back(std::move(l.entry.Name));
    return names;
}

bool DriveReady(const std::string& Path)
{
    if (Path.empty()) return false;
    DIR* dir = ::opendir(Path.c_str());
    if (!dir) return false;
    ::closedir(dir);
    return true;
}

// Handles pending events and sleeps 1 ms per round until the time is up. Values below 1 return at
// once.
void ScanDelay(int Milliseconds, TProgressPort* progress)
{
    if (Milliseconds < 1) return;
    auto start = std::chrono::steady_clock::now();
    do {
        if (progress) progress->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(Milliseconds));
}

void ClearReadOnly(const std::string& FileName)
{
    struct stat st {};
    // lstat, so a link is never followed. Only a regular file that lacks owner write gets S_IWUSR,
    // its other mode bits are kept, and failures are ignored.
    if (::lstat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        ::fchmodat(AT_FDCWD, FileName.c_str(), (st.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW);
}

// '?' matches any one byte, other characters match without ASCII case, and "*.*" matches every
// name, including names without a dot. Tracing "song.MP3" against "*.mp3": the '*' is noted and
// 's' fails against '.', so the match retries from n=1, 2 and 3 until n=4, where ".MP3" matches
// ".mp3".
bool MatchesMask(const std::string& name, const std::string& mask)
{
    if (mask == "*" || mask == "*.*") return true;
    // Iterative glob with one backtrack point for the last '*'.
    size_t n = 0, m = 0, starM = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || foldAscii(mask[m]) == foldAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // Trailing '*'s have been skipped above, so "ab" matches "ab**".
    return m == mask.size();
}
