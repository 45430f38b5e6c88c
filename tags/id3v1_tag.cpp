/*
 * Reads, writes and removes the 128-byte ID3v1 block at the end of a stream or file. Reading
 * copies the raw fields into fixed arrays. The text accessors decode those arrays to UTF-8 on
 * demand, and the setters encode straight back into them, so the arrays are the tag's only state
 * and writing just lays them out again. Each stream operation runs inside guarded, which turns an
 * escaping exception into a report and ID3ERR_Unclassified. The file variants open the file
 * through RunFileOperation and pass the stream on.
 */
#include "tags/id3v1_tag.h"

#include "tags/genres.h"
#include "tags/stream.h"
#include "tags/text_helpers.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

constexpr int kMaxV1Genre = 125;

bool hasTagMarker(const uint8_t* b)
{
    return b[0] == 'T' && b[1] == 'A' && b[2] == 'G';
}

// Reads the three bytes at 128 before the end; false when the stream is too short.
bool endsWithTag(TStream& stream)
{
    const int64_t size = stream.Size();
    // A stream shorter than 128 bytes cannot hold a tag.
    if (size < TID3v1Tag::kTagSize) return false;
    stream.Seek(size - TID3v1Tag::kTagSize, soBeginning);
    uint8_t marker[3];
    // The read count is compared, so a short read gives false.
    return stream.Read(marker, 3) == 3 && hasTagMarker(marker);
}

template <class Op>
TMP3Error guarded(const TFailureReporter& reporter, Op op)
{
    try {
        // Error codes returned by op pass through unchanged; only exceptions reach the reporter.
        return op();
    } catch (const std::exception& e) {
        ReportUnexpectedFailure(reporter, "Error", e.what());
    } catch (...) {
        ReportUnexpectedFailure(reporter, "Error", "Unknown error");
    }
    return ID3ERR_Unclassified;
}

} // namespace

bool IsID3v1_1(const uint8_t* block)
{
    // A v1.1 tag whose track byte is 0 reads as a v1 tag with a 30-byte comment.
    return block[125] == 0 && block[126] != 0;
}

TID3v1Tag::TID3v1Tag() : FCharCode(DefaultCodePage)
{
    Clear();
}

void TID3v1Tag::Clear()
{
    FTitle.fill(0);
    FArtist.fill(0);
    FAlbum.fill(0);
    FComment.fill(0);
    FYear.assign(4, '\0');
    FTrack = 0;
    // 255 lies outside 0..125, so Genre() returns empty until a genre is set.
    FGenre = 255;
    FVersion = 0;
    FExists = false;
}

TMP3Error TID3v1Tag::ReadFromStream(TStream& stream)
{
    return guarded(fFailureReporter, [&] {
        // Clearing first means a missing or unreadable tag leaves empty fields and Exists() false.
        Clear();
        uint8_t b[kTagSize];
        try {
            const int64_t size = stream.Size();
            if (size < kTagSize) return MP3ERR_SRead;
            stream.Seek(size - kTagSize, soBeginning);
            if (stream.Read(b, kTagSize) < static_cast<size_t>(kTagSize)) return MP3ERR_SRead;
        } catch (const EReadError&) {
            return MP3ERR_SRead;
        }
        if (!hasTagMarker(b)) return ID3ERR_NoTag;
        FExists = true;
        FVersion = IsID3v1_1(b) ? 1 : 0;
        // Layout: marker 0..2, title at 3, artist at 33, album at 63, year at 93, comment at 97,
        // genre at 127.
        std::memcpy(FTitle.data(), b + 3, 30);
        std::memcpy(FArtist.data(), b + 33, 30);
        std::memcpy(FAlbum.data(), b + 63, 30);
        FYear.assign(reinterpret_cast<const char*>(b + 93), 4);
        if (FVersion == 1) {
            std::memcpy(FComment.data(), b + 97, 28);
            // In v1.1, bytes 28 and 29 of the comment area hold the zero and the track, so they
            // are cleared from the comment.
            FComment[28] = FComment[29] = 0;
            FTrack = b[126];
        } else {
            std::memcpy(FComment.data(), b + 97, 30);
            FTrack = 0;
        }
        FGenre = b[127];
        return MP3ERR_None;
    });
}

TMP3Error TID3v1Tag::WriteToStream(TStream& stream)
{
    return guarded(fFailureReporter, [&] {
        // Zero-filled, so a short year and bytes 125 and 126 stay zero when unused.
        uint8_t b[kTagSize] = {};
        std::memcpy(b, "TAG", 3);
        std::memcpy(b + 3, FTitle.data(), 30);
        std::memcpy(b + 33, FArtist.data(), 30);
        std::memcpy(b + 63, FAlbum.data(), 30);
        std::memcpy(b + 93, FYear.data(), std::min<size_t>(FYear.size(), 4));
        std::memcpy(b + 97, FComment.data(), 30);
        // With a track, the last two comment bytes are replaced, which makes the block v1.1;
        // without one, the comment keeps all 30 bytes.
        if (FTrack != 0) {
            b[125] = 0;
            b[126] = FTrack;
        }
        b[127] = FGenre;
        // A failed write puts the old end of the file back: no half tag is left.
        const int64_t oldSize = stream.Size();
        uint8_t old[kTagSize];
        // An existing tag is replaced in place; otherwise the block is appended at the end.
        const bool overwrite = endsWithTag(stream);
        if (overwrite) {
            stream.Seek(-kTagSize, soEnd);
            // The old block is saved before anything is written, so it can be restored if the
            // write fails.
            stream.ReadBuffer(old, kTagSize);
        }
        const int64_t at = overwrite ? oldSize - kTagSize : oldSize;
        try {
            stream.SetPosition(at);
            // A short write counts as a failure.
            if (stream.Write(b, kTagSize) == static_cast<size_t>(kTagSize)) return MP3ERR_None;
        } catch (const EWriteError&) {
        }
        // Each restore step swallows stream errors, so both steps are tried and the caller gets
        // MP3ERR_SWrite rather than an exception.
        auto attempt = [](auto step) {
            try {
                step();
            } catch (const EStreamError&) {
            }
        };
        // Truncating to oldSize removes any appended or partial bytes; the old block is then
        // written back over its place.
        attempt([&] { stream.SetSize(oldSize); });
        if (overwrite) attempt([&] {
            stream.SetPosition(at);
            stream.WriteBuffer(old, kTagSize);
        });
        return MP3ERR_SWrite;
    });
}

TMP3Error TID3v1Tag::RemoveFromStream(TStream& stream)
{
    return guarded(fFailureReporter, [&] {
        if (!endsWithTag(stream)) return ID3ERR_NoTag;
        // Seek returns the new position, size - 128, which becomes the new stream size.
        stream.SetSize(stream.Seek(-kTagSize, soEnd));
        return MP3ERR_None;
    });
}

TMP3Error TID3v1Tag::ReadFromFile(const std::string& filename)
{
    return RunFileOperation(filename, TFileMode::Read, [this](TStream& s) { return ReadFromStream(s); });
}

TMP3Error TID3v1Tag::WriteToFile(const std::string& filename)
{
    return RunFileOperation(filename, TFileMode::ReadWrite, [this](TStream& s) { return WriteToStream(s); });
}

TMP3Error TID3v1Tag::RemoveFromFile(const std::string& filename)
{
    return RunFileOperation(filename, TFileMode::ReadWrite, [this](TStream& s) { return RemoveFromStream(s); });
}

std::string TID3v1Tag::decode(const String30& field) const
{
    // The fields are zero-padded: the text ends at the first zero byte.
    const auto* raw = reinterpret_cast<const char*>(field.data());
    // strnlen stops at 30 when the field has no zero byte.
    std::string_view bytes(raw, strnlen(raw, field.size()));
    std::string text;
    if (fAutoCorrectCodepage) text = CodePageToUtf8(FCharCode.CodePage, bytes);
    // With auto-correct off, or when the code page conversion yields nothing, the bytes are
    // decoded as Windows-1252.
    if (text.empty()) text = AnsiToUtf8(bytes);
    return TrimControl(text);
}

void TID3v1Tag::encode(String30& field, const std::string& value) const
{
    field.fill(0);
    if (value.empty()) return;
    std::string bytes;
    if (fAutoCorrectCodepage) bytes = Utf8ToCodePage(FCharCode.CodePage, value);
    if (bytes.empty()) bytes = Utf8ToAnsi(value);
    // Longer text is cut at 30 bytes; a full field has no zero byte, which decode handles.
    std::memcpy(field.data(), bytes.data(), std::min(bytes.size(), field.size()));
}

std::string TID3v1Tag::Genre() const
{
    return FGenre <= kMaxV1Genre ? Genres[FGenre] : std::string();
}

void TID3v1Tag::SetGenre(const std::string& name)
{
    const int i = Genres.IndexOf(name);
    // Names 126..147 are in the list but have no ID3v1 number, so they store 255.
    FGenre = (i >= 0 && i <= kMaxV1Genre) ? static_cast<uint8_t>(i) : 255;
}

std::string TID3v1Tag::Track() const
{
    // A track of 0 gives "0".
    return std::to_string(FTrack);
}

void TID3v1Tag::SetTrack(const std::string& value)
{
    // Only the low 8 bits of the parsed number are kept: 300 becomes 44.
    FTrack = static_cast<uint8_t>(StrToIntDef(value, 0) & 0xFF);
}
