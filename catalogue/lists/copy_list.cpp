/*
 * Copies the files of a list into one folder and splits CSV list lines into search terms.
 * CopyListFiles first clears temp files an earlier run left, then runs copyOne per item. copyOne
 * writes each copy into a temp file in the target folder, optionally stamps album and track into
 * MP3 copies, and renames it over the target. The outcomes are counted and the failures kept with
 * a reason, which CopyFailureMessage turns into one text.
 */
#include "catalogue/lists/copy_list.h"

#include "catalogue/store/datenrecord.h"
#include "catalogue/store/write_failure.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "tags/text_helpers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each delimiter character splits on its own, so "a;;b;" with ";" gives "a", "", "b", "".
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string> fields;
    if (text.empty()) return fields;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || delimiters.find(text[i]) != std::string_view::npos) {
            fields.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// Columns are 1-based, and 0 or less means not chosen, which yields an empty term. With line
// "x;y", Title 1 and Album 3, column 3 is missing, so the line gives nothing. Blankness is judged
// after TrimControl, but the terms are returned untrimmed.
std::optional<TCsvListTerms> CsvListTerms(std::string_view line, std::string_view separators,
                                          const TCsvListColumns& columns)
{
    const std::vector<std::string> fields = SplitString(line, separators);
    bool searches = false;
    bool missing = false;
    auto field = [&](int column) -> std::string {
        if (column <= 0) return {};
        if (static_cast<size_t>(column) > fields.size()) {
            missing = true;
            return {};
        }
        const std::string& f = fields[column - 1];
        if (!TrimControl(f).empty()) searches = true;
        return f;
    };
    TCsvListTerms t{field(columns.Title), field(columns.Album), field(columns.Artist)};
    if (missing || !searches) return std::nullopt;
    return t;
}

// The cut is made on the single-byte text, so no UTF-8 character is split; longer text loses its
// end.
std::string TagstringTerm(std::string_view utf8)
{
    std::string ansi = Utf8ToAnsi(utf8);
    constexpr size_t kCapacity = sizeof(Tagstring::Chars);
    if (ansi.size() > kCapacity) ansi.resize(kCapacity);
    return AnsiToUtf8(ansi);
}

namespace {
// A file in use gets the in-use text, as every failed write does.
std::string errnoText(int e) { return WriteFailureReason({e, std::generic_category()}); }

// Compares the extension lowercased in ASCII, so ".MP3" also counts.
bool isMp3(const std::string& path)
{
    std::string ext = ExtractFileExt(path);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".mp3";
}

// A copy's name while it is written, where the folder's file system has no unnamed files.
const char kCopyTempPrefix[] = ".tunaris-copy-";

// A read shorter than the 1 MiB buffer, including 0, ends the copy. A failed read or a short write
// sets reason from errno.
bool copyBytes(int from, int to, std::string& reason)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ReadFull(from, buffer.data(), buffer.size());
        if (n < 0 || (n > 0 && WriteFull(to, buffer.data(), static_cast<size_t>(n)) != n)) {
            reason = errnoText(errno);
            return false;
        }
        if (static_cast<size_t>(n) < buffer.size()) return true;
    }
}

// The ID3v2 tag is only written once the ID3v1 write succeeded; the first failing write names its
// error in reason.
bool stamp(const std::string& path, const std::string& album, int track, std::string& reason)
{
    const std::string number = std::to_string(track);
    TID3v1Tag v1;
    v1.ReadFromFile(path);
    v1.SetAlbum(album);
    v1.SetTrack(number);
    TMP3Error e = v1.WriteToFile(path);
    if (e == MP3ERR_None) {
        TID3v2Tag v2;
        v2.ReadFromFile(path);
        v2.SetAlbum(album);
        v2.SetTrack(number);
        e = v2.WriteToFile(path);
    }
    if (e != MP3ERR_None) reason = std::string("tag not written (") + MP3ErrorName(e) + ")";
    return e == MP3ERR_None;
}

enum class CopyOutcome {
    Copied,
    Skipped,
    Failed
};

// Returns Skipped when stat (which follows links) finds the target is the source's own file, e.g.
// when a song is copied into its own folder. A source that is not a regular file fails with the
// EISDIR text.
CopyOutcome copyOne(const std::string& source, const std::string& folder, const std::string& dest,
                    const std::string& album, int track, std::string& reason)
{
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat from {};
    if (!in || ::fstat(in.get(), &from) != 0) {
        reason = errnoText(errno);
        return CopyOutcome::Failed;
    }
    if (!S_ISREG(from.st_mode)) {
        reason = errnoText(EISDIR);
        return CopyOutcome::Failed;
    }
    struct stat to {};
    if (::stat(dest.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino)
        return CopyOutcome::Skipped;

    // Unnamed until it is whole, so a copy cut short leaves nothing behind.
    TTempFile temp;
    auto failed = [&](std::error_code ec) {
        reason = WriteFailureReason(ec);
        return CopyOutcome::Failed;
    };
    if (std::error_code ec = temp.Create(folder, kCopyTempPrefix)) return failed(ec);
    if (!copyBytes(in.get(), temp.Fd(), reason)) return CopyOutcome::Failed;
    // The data reaches the disk before the rename, so the target's name never points at a partly
    // written file.
    if (::fsync(temp.Fd()) != 0) return failed({errno, std::generic_category()});
    const mode_t mode = static_cast<mode_t>(ReplacementMode(dest));
    if (!album.empty() && isMp3(source)) {
        // The tag writers work on a named file (and may put a rebuilt one in its place).
        if (std::error_code ec = temp.Link()) return failed(ec);
        if (!stamp(temp.Name(), album, track, reason)) return CopyOutcome::Failed;
        if (::chmod(temp.Name().c_str(), mode) != 0) return failed({errno, std::generic_category()});
    } else if (::fchmod(temp.Fd(), mode) != 0) {
        return failed({errno, std::generic_category()});
    }
    if (std::error_code ec = temp.RenameOver(dest)) return failed(ec);
    return CopyOutcome::Copied;
}
} // namespace

// Track numbers follow list position, not copy count: with three items where the second fails, the
// copies get tracks 1 and 3. Two items with the same file name share one target, and the later
// copy replaces the earlier one.
TCopyListResult CopyListFiles(const std::vector<std::string>& items, const std::string& folder, std::string_view album,
                              const std::function<void(const std::string& dest)>& onCopied)
{
    TCopyListResult result;
    const std::string target = IncludeTrailingPathDelimiter(folder);
    const std::string albumText = TrimControl(album);
    // Runs before any copy, so the temp files this run creates are never removed here.
    RemoveLeftoverTempFiles(target, kCopyTempPrefix);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string dest = target + ExtractFileName(items[i]);
        std::string reason;
        switch (copyOne(items[i], target, dest, albumText, static_cast<int>(i) + 1, reason)) {
        case CopyOutcome::Copied:
            ++result.Copied;
            if (onCopied) onCopied(dest);
            break;
        case CopyOutcome::Skipped: ++result.Skipped; break;
        case CopyOutcome::Failed: result.Failed.push_back({items[i], reason}); break;
        }
    }
    // The folder is only synced after at least one rename changed its entries.
    if (result.Copied > 0) SyncFolder(target);
    return result;
}

// With 7 failures and maxListed 5 the text is the count line, five "source: reason" lines, then
// "..."; maxListed 0 leaves the count and "..." only.
std::string CopyFailureMessage(const TCopyListResult& result, const std::string& fmt, char decimalSeparator,
                               size_t maxListed)
{
    std::string text = Format(fmt, {static_cast<long long>(result.Failed.size())}, decimalSeparator);
    for (size_t i = 0; i < result.Failed.size() && i < maxListed; ++i)
        text += "\n" + result.Failed[i].Source + ": " + result.Failed[i].Reason;
    if (result.Failed.size() > maxListed) text += "\n...";
    return text;
}
