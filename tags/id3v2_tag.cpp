// The ID3v2 tag model: its header, reading the frames, and the file wrapper shared
// with the rewrite engine (id3v2_rewrite.cpp).
#include "tags/id3v2_tag.h"

#include "platform/paths.h"

#include <algorithm>
#include <cstring>

namespace {

// A read-only window of another stream: the tag body read straight from the file,
// so each frame's payload is copied once.
class TStreamWindow : public TStream {
public:
    // Holds a reference, so the base stream must outlive the window. ReadFromStream checks that
    // the base holds the whole tag before building one.
    TStreamWindow(TStream& base, int64_t start, int64_t length) : base_(base), start_(start), length_(length) {}
    size_t Read(void* buffer, size_t n) override
    {
        // Past the end, the read returns 0 instead of throwing.
        if (pos_ >= length_) return 0;
        // Clamps the request to what is left: with length 100, position 95 and n 10, only 5 bytes
        // are asked for.
        n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), length_ - pos_));
        // The base is repositioned on every read because other code may move it between calls. The
        // base's position is therefore not kept.
        base_.SetPosition(start_ + pos_);
        size_t got = base_.Read(buffer, n);
        pos_ += static_cast<int64_t>(got);
        return got;
    }
    size_t Write(const void*, size_t) override { throw EWriteError("The tag body is read-only"); }
    // Seeking past the end is allowed; later reads then return 0. soEnd counts from the window's
    // length, not the base's.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_
                                                                       : length_;
        if (base + offset < 0) throw EStreamError("Seek before the start of the tag body");
        pos_ = base + offset;
        return pos_;
    }
    int64_t Size() override { return length_; }
    void SetSize(int64_t) override { throw EWriteError("The tag body is read-only"); }

private:
    TStream& base_;
    int64_t start_, length_, pos_ = 0;
};

} // namespace

// ---- unit routines ----

uint32_t SyncsafeToInt(const uint8_t b[4])
{
    // Each byte gives 7 bits, so the largest value has 28 bits. For example, bytes {0,0,2,1} give
    // (2 << 7) | 1 = 257.
    return (uint32_t(b[0]) << 21) | (uint32_t(b[1]) << 14) | (uint32_t(b[2]) << 7) | uint32_t(b[3]);
}

// The inverse of SyncsafeToInt for values below 2^28: 257 becomes {0,0,2,1}. Higher bits are
// dropped, which is why FinishPlan rejects such sizes before calling.
void IntToSyncsafe(uint32_t v, uint8_t b[4])
{
    b[0] = (v >> 21) & 127;
    b[1] = (v >> 14) & 127;
    b[2] = (v >> 7) & 127;
    b[3] = v & 127;
}

// ---- object ----

TID3v2Tag::TID3v2Tag() : FCharCode(DefaultCodePage) {}

// Frames are held by unique_ptr, so the default destructor frees them.
TID3v2Tag::~TID3v2Tag() = default;

// Resets the tag read from a file while keeping the code page, the code-page correction and
// Unicode settings, and the file name. fIncompleteRead becomes MP3ERR_None, so a cleared tag may
// be written.
void TID3v2Tag::Clear()
{
    FVersion = TID3Version{};
    fPaddingSize = fTagSize = fDataSize = 0;
    FExists = false;
    fUsePadding = true;
    fFlgUnsynch = fFlgCompression = fFlgExtended = fFlgExperimental = fFlgFooterPresent = fFlgUnknown = false;
    fUseClusteredPadding = true;
    fIncompleteRead = MP3ERR_None;
    Frames.clear();
}

// Existing frames take the new code page at once; frames read later get it in ReadFrames.
void TID3v2Tag::SetCharCode(const TCodePage& v)
{
    FCharCode = v;
    for (auto& f : Frames) f->SetCharCode(v);
}

void TID3v2Tag::SetAutoCorrectCodepage(bool v)
{
    fAutoCorrectCodepage = v;
    for (auto& f : Frames) f->SetAutoCorrectCodepage(v);
}

// ---- reading ----

TMP3Error TID3v2Tag::ReadHeader(TStream& Stream)
{
    // Always starts at offset 0. On success the stream is left after the header and any extended
    // header, and ReadFromStream takes that position as the start of the body.
    try {
        uint8_t h[10];
        Stream.SetPosition(0);
        Stream.ReadBuffer(h, 10);
        if (std::memcmp(h, "ID3", 3) != 0) return ID3ERR_NoTag;
        // Only major versions 2 to 4 are accepted; FExists stays unset for them.
        if (h[3] < 2 || h[3] > 4) return ID3ERR_Invalid_Header;
        TMP3Error result = MP3ERR_None;
        // The stored size excludes the 10-byte header: size bytes {0,0,2,1} give 257 + 10 = 267.
        fTagSize = SyncsafeToInt(h + 6) + 10;
        FExists = true;
        const uint8_t flags = h[5];
        fFlgUnsynch = flags & 0x80;
        fFlgCompression = fFlgExtended = fFlgExperimental = fFlgFooterPresent = false;
        if (h[3] == 2) {
            fFlgCompression = flags & 0x40;
            fFlgUnknown = flags & 0x3F;
            // The header fields are still filled, but ReadFromStream stops here and records the
            // code in fIncompleteRead, which blocks writing.
            if (fFlgCompression) result = ID3ERR_Compression;
        } else if (h[3] == 3) {
            fFlgExtended = flags & 0x40;
            fFlgExperimental = flags & 0x20;
            fFlgUnknown = flags & 0x1F;
        } else {
            fFlgExtended = flags & 0x40;
            fFlgExperimental = flags & 0x20;
            fFlgFooterPresent = flags & 0x10;
            fFlgUnknown = flags & 0x0F;
            // A 2.4 footer is another 10 bytes after the frames.
            if (fFlgFooterPresent) fTagSize += 10;
        }
        FVersion.Major = h[3];
        FVersion.Minor = h[4];
        if (fFlgExtended) {
            uint8_t s[4];
            Stream.ReadBuffer(s, 4);
            if (h[3] == 3) {
                // In 2.3 the size excludes its own four bytes, so it is skipped whole after them.
                uint32_t size = (uint32_t(s[0]) << 24) | (uint32_t(s[1]) << 16) | (uint32_t(s[2]) << 8) | s[3];
                Stream.Seek(size, soCurrent);
            } else {
                // In 2.4 the syncsafe size includes the four bytes already read: a size of 6 skips
                // 2 more.
                Stream.Seek(int64_t(SyncsafeToInt(s)) - 4, soCurrent);
            }
        }
        return result;
    } catch (const EReadError&) {
        // A file shorter than 10 bytes ends here.
        return MP3ERR_SRead;
    } catch (const std::exception& e) {
        ReportUnexpectedFailure(fFailureReporter, "Error", e.what());
        return ID3ERR_Unclassified;
    }
}

void TID3v2Tag::RemoveUnsynchronisation(TStream& Stream, TMemoryStream& body)
{
    // Reads from the current position up to fTagSize, so the stream must be just past the header.
    if (fTagSize == 0) return;
    // Only bytes the stream really holds are taken: a short body is a read error.
    TID3v2Frame::RemoveUnsynchronisation(Stream, body, int64_t(fTagSize) - Stream.Position());
}

TMP3Error TID3v2Tag::ReadFrames(int64_t bodyStart, TStream& body)
{
    TMP3Error result = MP3ERR_None;
    // Stays false unless padding is found, so a tag filled to its end is not counted as padded.
    fUsePadding = false;
    const size_t idLen = FVersion.Major == 2 ? 3 : 4;
    body.SetPosition(0);
    Frames.clear();
    try {
        while (body.Position() < body.Size()) {
            const int64_t idAt = body.Position();
            char id[4];
            // Trailing bytes too short for an ID end the list without counting them as padding.
            if (body.Read(id, idLen) != idLen) break;
            std::string frameID(id, idLen);
            if (!ValidFrameID(frameID)) {
                // Padding is measured from the file's tag size. With fTagSize 1034, bodyStart 10
                // and a bad ID at body offset 500, it is 1034 - 510 = 524.
                int64_t padding = int64_t(fTagSize) - (bodyStart + idAt);
                fPaddingSize = static_cast<uint32_t>(std::max<int64_t>(padding, 0));
                fUsePadding = true;
                break;
            }
            auto frame = std::make_unique<TID3v2Frame>(frameID, FVersion.Major);
            // The frame reads its own header and payload, leaving body positioned at the next ID.
            frame->ReadFromStream(body);
            frame->SetAlwaysWriteUnicode(fAlwaysWriteUnicode);
            frame->SetCharCode(FCharCode);
            frame->SetAutoCorrectCodepage(fAutoCorrectCodepage);
            Frames.push_back(std::move(frame));
        }
    } catch (const EReadError&) {
        result = MP3ERR_SRead;
    } catch (const std::exception& e) {
        ReportUnexpectedFailure(fFailureReporter, "Error", e.what());
        result = ID3ERR_Unclassified;
    }
    return result;
}

TMP3Error TID3v2Tag::ReadFromStream(TStream& Stream)
{
    Clear();
    TMP3Error result = ReadHeader(Stream);
    if (!FExists || result != MP3ERR_None) {
        // A missing tag leaves fIncompleteRead at MP3ERR_None, so a new tag may be written. A
        // header error blocks writing.
        if (FExists) fIncompleteRead = result;
        return result;
    }
    // Until the frames are in, a write would replace the file's tag with a partial one.
    fIncompleteRead = MP3ERR_SRead;
    const int64_t bodyStart = Stream.Position();
    // A size field of 0 gives fTagSize 10 and bodyStart 10, so count is 0 and the frame list comes
    // out empty.
    const int64_t count = int64_t(fTagSize) - bodyStart;
    if (count <= 0) {
        TMemoryStream empty;
        result = ReadFrames(bodyStart, empty);
    } else if (FVersion.Major < 4 && fFlgUnsynch) {
        TMemoryStream body;
        RemoveUnsynchronisation(Stream, body);
        result = ReadFrames(bodyStart, body);
        // Leaves the stream at the tag's end however much of the body the frames used.
        Stream.SetPosition(fTagSize);
    } else {
        // This throw leaves the method with fIncompleteRead still MP3ERR_SRead. Through
        // ReadFromFile, OnFile turns it into MP3ERR_FOpenR.
        if (Stream.Size() < int64_t(fTagSize)) throw EReadError("Stream read error");
        TStreamWindow body(Stream, bodyStart, count);
        result = ReadFrames(bodyStart, body);
        Stream.SetPosition(fTagSize);
    }
    fIncompleteRead = result;
    return result;
}

// Records the file name before opening, because FinishPlan uses it for cluster padding. Any
// exception from opening or from the operation becomes the given failure code, and the stream
// closes when the scope ends.
TMP3Error TID3v2Tag::OnFile(const std::string& Filename, TFileMode mode, TMP3Error failure,
                            const std::function<TMP3Error(TFileStream&)>& operation)
{
    if (!AudioFileExists(Filename)) return MP3ERR_NoFile;
    fFilename = Filename;
    try {
        TFileStream stream(Filename, mode);
        return operation(stream);
    } catch (const std::exception&) {
        return failure;
    }
}

TMP3Error TID3v2Tag::ReadFromFile(const std::string& Filename)
{
    return OnFile(Filename, TFileMode::Read, MP3ERR_FOpenR, [&](TFileStream& s) { return ReadFromStream(s); });
}
