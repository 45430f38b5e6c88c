/*
 * Holds one ID3v2 frame as its raw header bytes and payload, and converts between them and typed
 * values. ReadFromStream fills the header after the ID, undoes unsynchronisation, and strips the
 * group byte and data-length indicator when the frame is parsable. WriteToStream and
 * WriteUnsyncedToStream recompute the size field and put the group byte back. Typed getters decode
 * the payload with DecodeFrameText, splitting descriptions and values at terminators found by
 * FindTerminator; a shared bigEndian flag carries the UTF-16 byte order from one text to the next.
 * Typed setters rebuild the payload from scratch and end in Finish, which clears stale flags and
 * rewrites the size.
 */
#include "tags/id3v2_frame.h"

#include "platform/unicode.h"
#include "tags/text_helpers.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends value to text, after the separator unless text is still empty.
void AppendTextValue(std::string& text, std::string&& value)
{
    // Moving into an empty string keeps the first value without a copy; later values go after the
    // separator, so "A" then "B" gives "A/B".
    if (text.empty()) {
        text = std::move(value);
    } else {
        text += kTextValueSeparator;
        text += value;
    }
}

// Flag masks by index: 0-3 act on the status byte (header byte 8), 4-9 on the format byte (9).
constexpr uint8_t kMasks3[10] = {0x80, 0x40, 0x20, 0x1F, 0x80, 0x40, 0x20, 0x00, 0x00, 0x1F};
constexpr uint8_t kMasks4[10] = {0x40, 0x20, 0x10, 0x8F, 0x08, 0x04, 0x40, 0x02, 0x01, 0xB0};
// These values index both mask tables; the flag routines pick header byte 8 for indexes below
// kCompression and byte 9 for the rest.
enum {
    kTagAlter,
    kFileAlter,
    kReadOnly,
    kUnknownStatus,
    kCompression,
    kEncryption,
    kGrouping,
    kUnsync,
    kDataLength,
    kUnknownFormat
};

// Encodings 1 and 2 are UTF-16, whose units and terminator take two bytes; 0 and 3 use single-byte
// terminators.
bool wideEncoding(uint8_t enc) { return enc == 1 || enc == 2; }

// Reads the entire stream from position 0, whatever its current position; a zero size gives an
// empty vector without a read.
std::vector<uint8_t> wholeStream(TStream& s)
{
    int64_t size = s.Size();
    s.SetPosition(0);
    std::vector<uint8_t> out(static_cast<size_t>(size));
    if (size > 0) s.ReadBuffer(out.data(), out.size());
    return out;
}

// The ID length must fit the version (three characters for version 2, four otherwise), and
// ValidFrameID checks the characters.
bool validIDForVersion(const std::string& id, uint8_t version)
{
    return id.size() == (version == 2 ? 3u : 4u) && ValidFrameID(id);
}

} // namespace

// The header is 6 bytes for version 2 and 10 otherwise, zero-filled, so size and flags read as
// zero until ReadFromStream or a setter fills them.
TID3v2Frame::TID3v2Frame(const std::string& id, uint8_t version)
    : fVersion(version), fIDString(id), fHeader(version == 2 ? 6 : 10, 0), fCharCode(DefaultCodePage)
{
    // An ID of the wrong length or characters becomes a placeholder of X's, so the header always
    // starts with an ID of the version's length.
    if (!validIDForVersion(fIDString, fVersion)) fIDString = fVersion == 2 ? "XXX" : "XXXX";
    std::copy(fIDString.begin(), fIDString.end(), fHeader.begin());
}

// ---- flags ----

uint8_t TID3v2Frame::Mask(int index) const { return fVersion == 4 ? kMasks4[index] : kMasks3[index]; }

// A version 2 header is only 6 bytes and has no flag bytes, so every flag reads false and SetFlag
// and ClearFlag do nothing; indexing byte 8 or 9 would run past it.
bool TID3v2Frame::TestFlag(int index) const
{
    if (fVersion == 2) return false;
    // A zero mask in kMasks3 makes that flag always false for version 3, as for unsynchronisation
    // and the data length indicator.
    return (fHeader[index < 4 ? 8 : 9] & Mask(index)) != 0;
}

void TID3v2Frame::SetFlag(int index)
{
    if (fVersion == 2) return;
    fHeader[index < 4 ? 8 : 9] |= Mask(index);
}

void TID3v2Frame::ClearFlag(int index)
{
    if (fVersion == 2) return;
    fHeader[index < 4 ? 8 : 9] &= static_cast<uint8_t>(~Mask(index));
}

void TID3v2Frame::ResetChangedFlags()
{
    // These flags describe how the old payload was stored or carry unknown bits; after a setter
    // rebuilds fData as plain bytes they no longer hold. Alter-preservation flags and, for
    // parsable frames, grouping are kept.
    for (int i : {kReadOnly, kUnknownStatus, kCompression, kEncryption, kUnsync, kDataLength, kUnknownFormat}) ClearFlag(i);
    // An unparsable frame is written raw: its new payload has no group byte in front.
    if (!fParsable) ClearFlag(kGrouping);
}

// Version 2 has no flags, so preservation is reported as on; for later versions a set bit turns it
// off, hence the negation.
bool TID3v2Frame::FlagTagAlterPreservation() const { return fVersion == 2 || !TestFlag(kTagAlter); }
bool TID3v2Frame::FlagFileAlterPreservation() const { return fVersion == 2 || !TestFlag(kFileAlter); }
bool TID3v2Frame::FlagReadOnly() const { return TestFlag(kReadOnly); }
bool TID3v2Frame::FlagCompression() const { return TestFlag(kCompression); }
bool TID3v2Frame::FlagEncryption() const { return TestFlag(kEncryption); }
bool TID3v2Frame::FlagGroupingIndentity() const { return TestFlag(kGrouping); }
bool TID3v2Frame::FlagUnsynchronisation() const { return TestFlag(kUnsync); }
bool TID3v2Frame::FlagDataLengthIndicator() const { return TestFlag(kDataLength); }
bool TID3v2Frame::FlagUnknownStatus() const { return TestFlag(kUnknownStatus); }
bool TID3v2Frame::FlagUnknownEncoding() const { return TestFlag(kUnknownFormat); }

void TID3v2Frame::SetFlagGroupingIndentity(bool value)
{
    if (value) SetFlag(kGrouping);
    else ClearFlag(kGrouping);
}

// ---- sizes ----

int64_t TID3v2Frame::ReadSize() const
{
    const auto& h = fHeader;
    // Version 2: a 24-bit big-endian size in bytes 3-5.
    if (fVersion == 2) return (int64_t(h[3]) << 16) | (int64_t(h[4]) << 8) | h[5];
    // Version 3: a plain 32-bit big-endian size in bytes 4-7.
    if (fVersion == 3) return (int64_t(h[4]) << 24) | (int64_t(h[5]) << 16) | (int64_t(h[6]) << 8) | h[7];
    // Version 4 uses 7 bits per byte: bytes 00 00 01 7F give 1 * 128 + 127 = 255.
    return int64_t(h[4]) * (1 << 21) + int64_t(h[5]) * (1 << 14) + int64_t(h[6]) * (1 << 7) + h[7];
}

void TID3v2Frame::SetDataSize(int64_t size)
{
    // A negative size means the current payload length.
    if (size < 0) size = static_cast<int64_t>(fData.size());
    auto& h = fHeader;
    if (fVersion == 2) {
        h[3] = uint8_t(size >> 16);
        h[4] = uint8_t(size >> 8);
        h[5] = uint8_t(size);
    } else if (fVersion == 3) {
        h[4] = uint8_t(size >> 24);
        h[5] = uint8_t(size >> 16);
        h[6] = uint8_t(size >> 8);
        h[7] = uint8_t(size);
    } else {
        // Writing 7 bits per byte keeps each byte's top bit clear: 255 becomes 00 00 01 7F. The
        // top byte is not masked, so the size must stay below the limit CheckWritableSize
        // enforces.
        h[4] = uint8_t(size >> 21);
        h[5] = uint8_t((size >> 14) & 127);
        h[6] = uint8_t((size >> 7) & 127);
        h[7] = uint8_t(size & 127);
    }
}

void TID3v2Frame::CheckWritableSize(int64_t size) const
{
    // Each limit is one past the largest value its size field holds: 24 bits, 32 bits, and 28 bits
    // of 7-bit bytes. A size equal to the limit would wrap to 0, so it is refused.
    int64_t limit = fVersion == 2 ? (int64_t(1) << 24) : fVersion == 3 ? (int64_t(1) << 32)
                                                                       : (int64_t(1) << 28);
    if (size >= limit) throw ETagTooLarge("Frame " + fIDString + " is too large for its tag version");
}

// ---- reading and writing ----

void TID3v2Frame::RemoveUnsynchronisation(TStream& source, TStream& destination, int64_t count)
{
    // count comes from the frame header, so it is checked against what the source still holds
    // before any allocation; a negative count is refused too.
    if (count < 0 || count > source.Size() - source.Position()) throw EReadError("Stream read error");
    std::vector<uint8_t> in(static_cast<size_t>(count));
    if (count > 0) source.ReadBuffer(in.data(), in.size());
    std::vector<uint8_t> out;
    out.reserve(in.size());
    // The test looks at the input, not the output, so FF 00 00 becomes FF 00: the second zero
    // follows a zero, not an FF.
    for (size_t i = 0; i < in.size(); ++i)
        if (!(in[i] == 0 && i > 0 && in[i - 1] == 0xFF)) out.push_back(in[i]);
    if (!out.empty()) destination.WriteBuffer(out.data(), out.size());
    // Cuts off anything left in the destination past the bytes just written.
    TruncateStreamHere(destination);
}

// The caller has already read the frame ID, which the constructor put in the header; this reads
// the remaining 3 or 6 header bytes and then the body.
void TID3v2Frame::ReadFromStream(TStream& aStream)
{
    fParsable = true;
    const size_t idLen = fVersion == 2 ? 3 : 4;
    uint8_t rest[6] = {};
    // On a short read the missing header bytes keep their previous values, and the size is taken
    // from whatever is there.
    size_t got = aStream.Read(rest, fHeader.size() - idLen);
    std::copy(rest, rest + got, fHeader.begin() + idLen);

    int64_t size = ReadSize();
    // In version 3 any format bit except the grouping bit of kMasks3 makes the frame unparsable.
    // Version 4 spares only grouping, unsynchronisation and the data length indicator. An
    // unparsable frame keeps its body whole, and the typed getters return nothing for it.
    if (fVersion == 3 && (fHeader[9] & 0xDF)) fParsable = false;
    if (fVersion == 4 && (fHeader[9] & 0xBC)) fParsable = false;

    TStream* src = &aStream;
    TMemoryStream plain;
    // Only version 4 can reach this, since the other versions read the flag as false. The body is
    // decoded into a memory stream first, and the size becomes the decoded length.
    if (FlagUnsynchronisation()) {
        RemoveUnsynchronisation(aStream, plain, size);
        size = plain.Size();
        plain.SetPosition(0);
        src = &plain;
    }
    if (fParsable) {
        // The group byte comes before the data-length indicator. Each is taken out of size even
        // after a short read, and the size check below then catches the result.
        if (FlagGroupingIndentity()) {
            uint8_t b;
            if (src->Read(&b, 1) == 1) fGroupID = b;
            size -= 1;
        }
        if (FlagDataLengthIndicator()) {
            uint8_t b[4];
            // Four big-endian bytes stored for DataLength; the value is not used to size fData
            // here.
            if (src->Read(b, 4) == 4) fDataLength = int32_t((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]);
            size -= 4;
        }
    }
    // Sizes come from the file: never allocate more than the body still holds.
    if (size < 0 || size > src->Size() - src->Position()) throw EReadError("Stream read error");
    fData.assign(static_cast<size_t>(size), 0);
    if (size > 0) src->ReadBuffer(fData.data(), fData.size());
}

void TID3v2Frame::WriteToStream(TStream& aStream)
{
    // Only parsable frames had their group byte stripped on read, so only for them is it written
    // back; an unparsable frame's payload still holds it.
    const bool grouping = fParsable && FlagGroupingIndentity();
    const int64_t size = static_cast<int64_t>(fData.size()) + (grouping ? 1 : 0);
    // Checked before any flag or header change, so a refused frame leaves its header as it was.
    CheckWritableSize(size);
    // The body is written plain. The data-length flag is cleared only for parsable frames, whose
    // indicator was stripped on read; an unparsable frame's raw payload may still contain it.
    ClearFlag(kUnsync);
    if (fParsable) ClearFlag(kDataLength);
    SetDataSize(size);
    aStream.WriteBuffer(fHeader.data(), fHeader.size());
    if (grouping) aStream.WriteBuffer(&fGroupID, 1);
    if (!fData.empty()) aStream.WriteBuffer(fData.data(), fData.size());
}

void TID3v2Frame::WriteUnsyncedToStream(TStream& aStream)
{
    // Builds the body as WriteToStream would, then unsynchronises all of it, group byte included,
    // and writes the unsynchronised length into the size field.
    TMemoryStream body;
    if (fParsable) {
        if (FlagGroupingIndentity()) body.WriteBuffer(&fGroupID, 1);
    }
    if (!fData.empty()) body.WriteBuffer(fData.data(), fData.size());
    body.SetPosition(0);
    TMemoryStream unsynced;
    bool changed = Unsynchronise(body, unsynced);
    // Checked against the unsynchronised length, which can exceed the body by one byte for each FF
    // that gets a zero.
    CheckWritableSize(unsynced.Size());
    if (fParsable) ClearFlag(kDataLength);
    // The flag is set only when a zero was actually inserted, so a body with no FF to escape is
    // marked as plain.
    if (changed) SetFlag(kUnsync);
    else ClearFlag(kUnsync);
    SetDataSize(unsynced.Size());
    aStream.WriteBuffer(fHeader.data(), fHeader.size());
    if (unsynced.Size() > 0) aStream.WriteBuffer(unsynced.Data().data(), unsynced.Data().size());
}

// ---- kinds and descriptions ----

TID3v2FrameTypes TID3v2Frame::FrameType() const
{
    // An ID that does not fit the version is FT_INVALID before any lookup. After that, any ID
    // starting with T other than the user-defined text ID is a text frame.
    if (!validIDForVersion(fIDString, fVersion)) return FT_INVALID;
    auto is = [&](TFrameIDs kind) { return fIDString == FrameIDForVersion(kind, fVersion); };
    if (fIDString[0] == 'T' && !is(IDv2_USERDEFINEDTEXT)) return FT_TextFrame;
    if (is(IDv2_USERDEFINEDTEXT)) return FT_UserTextFrame;
    if (is(IDv2_USERDEFINEDURL)) return FT_UserDefinedURLFrame;
    if (is(IDv2_COMMENT)) return FT_CommentFrame;
    if (is(IDv2_LYRICS)) return FT_LyricFrame;
    if (is(IDv2_PICTURE)) return FT_PictureFrame;
    if (is(IDv2_RATING)) return FT_PopularimeterFrame;
    // URL frames are found by trying every ID from the audio-file URL entry to the payment URL
    // entry, so those IDs must be contiguous in TFrameIDs.
    for (int k = IDv2_AUDIOFILEURL; k <= IDv2_PAYMENTURL; ++k)
        if (is(TFrameIDs(k))) return FT_URLFrame;
    return FT_UNKNOWN;
}

TFrameIDs TID3v2Frame::FrameID() const
{
    // fID is mutable, so the first successful lookup is cached even from a const method; a miss is
    // not cached and repeats the scan on each call.
    if (fID != IDv2_UNKNOWN) return fID;
    for (int k = 0; k < kFrameIDCount; ++k)
        if (fIDString == FrameIDForVersion(TFrameIDs(k), fVersion)) {
            fID = TFrameIDs(k);
            return fID;
        }
    return IDv2_UNKNOWN;
}

std::string TID3v2Frame::FrameTypeDescription() const
{
    // Uses the ID cached by FrameID when there is one; otherwise it scans without caching.
    if (fID != IDv2_UNKNOWN) return FrameIDTable[fID].Description;
    for (int k = 0; k < kFrameIDCount; ++k)
        if (fIDString == FrameIDForVersion(TFrameIDs(k), fVersion)) return FrameIDTable[k].Description;
    return "Unknown Frame (" + fIDString + ")";
}

// ---- text codec ----

uint8_t TID3v2Frame::Encoding(size_t index) const
{
    // Indexes past the payload and encoding values above 3 fall back to 0, so an unknown encoding
    // byte is decoded as single-byte text.
    uint8_t e = index < fData.size() ? fData[index] : 0;
    return e > 3 ? 0 : e;
}

std::string TID3v2Frame::SingleByteText(size_t first, size_t end) const
{
    // end is clamped to the payload, and a first at or past it gives empty text, so callers may
    // pass ends beyond the data.
    end = std::min(end, fData.size());
    if (first >= end) return {};
    return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(fData.data()) + first, end - first));
}

std::string TID3v2Frame::DecodeFrameText(int64_t first, int64_t last, uint8_t encoding, bool& bigEndian) const
{
    // first and last are inclusive and clamped to the payload; an empty or inverted range gives
    // empty text.
    const int64_t size = static_cast<int64_t>(fData.size());
    if (last >= size) last = size - 1;
    if (first < 0) first = 0;
    if (first > last) return {};
    const int64_t count = last - first + 1;
    const uint8_t* p = fData.data() + first;
    std::string text;
    switch (encoding > 3 ? 0 : encoding) {
    case 0: {
        std::string_view bytes(reinterpret_cast<const char*>(p), static_cast<size_t>(count));
        // With auto-correction the configured code page is tried first, and an empty result falls
        // back to the system code page.
        if (fAutoCorrectCodepage) {
            text = CodePageToUtf8(fCharCode.CodePage, bytes);
            if (text.empty()) text = AnsiToUtf8(bytes);
        } else {
            text = AnsiToUtf8(bytes);
        }
        break;
    }
    case 1: {
        // Only FF FE and FE FF are marks: taggers that mark only a frame's first value,
        // or none, write the rest in the same order, and their first character is text.
        const bool marked = count >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
        if (marked) bigEndian = p[0] == 0xFE;
        const uint8_t* units16 = marked ? p + 2 : p;
        // An odd trailing byte is ignored: 5 bytes after a mark give (5 - 2) / 2 = 1 unit.
        const int64_t n = (marked ? count - 2 : count) / 2;
        if (n < 1) break;
        std::u16string units(static_cast<size_t>(n), u'\0');
        for (int64_t i = 0; i < n; ++i) {
            uint8_t a = units16[2 * i], b = units16[2 * i + 1];
            units[i] = bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
        }
        text = Utf16ToUtf8(units);
        break;
    }
    case 2: {
        // Encoding 2 is always big-endian, with no mark handling, and it leaves bigEndian
        // unchanged.
        int64_t n = count / 2;
        std::u16string units(static_cast<size_t>(n), u'\0');
        for (int64_t i = 0; i < n; ++i) units[i] = char16_t(p[2 * i] << 8 | p[2 * i + 1]);
        text = Utf16ToUtf8(units);
        break;
    }
    case 3:
        // Encoding 3 is UTF-8 and is only sanitised.
        text = SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(count)));
        break;
    }
    // Trimming control characters also removes a terminator that a caller includes in the range,
    // as SplitDescription does.
    return TrimControl(text);
}

void TID3v2Frame::AppendBytes(const std::string& bytes) { fData.insert(fData.end(), bytes.begin(), bytes.end()); }

// Unicode text is always written little-endian with a mark, to match encoding byte 1 that the
// setters write; no terminator is added.
void TID3v2Frame::EncodeFrameText(const std::string& text, bool unicode)
{
    if (!unicode) {
        AppendBytes(Utf8ToAnsi(text));
        return;
    }
    fData.push_back(0xFF);
    fData.push_back(0xFE);
    for (char16_t u : Utf8ToUtf16(text)) {
        fData.push_back(uint8_t(u));
        fData.push_back(uint8_t(u >> 8));
    }
}

// Wide encodings test for 00 00 only at even steps from start, so a zero high byte next to a zero
// low byte is not taken for a terminator: 41 00 00 41 00 00 from start 0 finds index 4.
int64_t TID3v2Frame::FindTerminator(int64_t start, uint8_t encoding) const
{
    const int64_t size = static_cast<int64_t>(fData.size());
    if (wideEncoding(encoding)) {
        for (int64_t i = start; i + 1 < size; i += 2)
            if (fData[i] == 0 && fData[i + 1] == 0) return i;
    } else if (start < size) {
        const void* zero = std::memchr(fData.data() + start, 0, static_cast<size_t>(size - start));
        if (zero) return static_cast<const uint8_t*>(zero) - fData.data();
    }
    return -1;
}

// Setters use this to choose between the single-byte code page and UTF-16, since code points above
// 255 cannot go into the former.
bool NeedsUnicode(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        if (NextUtf8(text, i) > 255) return true;
    }
    return false;
}

// ---- typed getters ----

void TID3v2Frame::SplitDescription(int64_t start, uint8_t encoding, std::string& description, int64_t& next,
                                   bool& bigEndian) const
{
    const int64_t size = static_cast<int64_t>(fData.size());
    int64_t term = FindTerminator(start, encoding);
    // Without a terminator the rest of the payload is the description, and next points at the end,
    // so the value after it decodes as empty.
    if (term < 0) {
        description = DecodeFrameText(start, size - 1, encoding, bigEndian);
        next = size;
        return;
    }
    // Decoding up to the terminator's first byte; trimming drops it.
    description = DecodeFrameText(start, term, encoding, bigEndian);
    // next skips the whole terminator: 2 bytes for UTF-16, 1 otherwise.
    next = term + (wideEncoding(encoding) ? 2 : 1);
}

template <class Add>
void TID3v2Frame::ForEachTextValue(int64_t start, uint8_t encoding, bool& bigEndian, Add&& add) const
{
    const int64_t size = static_cast<int64_t>(fData.size());
    // Version 4 separates values with a terminator, and some taggers write earlier
    // versions the same way. Each value is decoded on its own (a UTF-16 value may carry
    // its own byte-order mark); empty ones, such as after a final terminator, add nothing.
    while (start < size) {
        const int64_t term = FindTerminator(start, encoding);
        const int64_t end = term < 0 ? size : term;
        // end - 1 leaves out the terminator; a terminator right at start gives an inverted range
        // and so an empty value, which is skipped.
        std::string value = DecodeFrameText(start, end - 1, encoding, bigEndian);
        if (!value.empty()) add(std::move(value));
        if (term < 0) break;
        start = term + (wideEncoding(encoding) ? 2 : 1);
    }
}

std::string TID3v2Frame::JoinedTextValues(int64_t start, uint8_t encoding, bool& bigEndian) const
{
    // Joined without a list: most frames hold one value.
    std::string text;
    ForEachTextValue(start, encoding, bigEndian, [&text](std::string&& value) { AppendTextValue(text, std::move(value)); });
    return text;
}

std::string TID3v2Frame::GetText() const
{
    // Byte 0 is the encoding and the text starts at byte 1; bigEndian starts false, so unmarked
    // UTF-16 reads little-endian.
    if (!fParsable || fData.empty()) return {};
    bool bigEndian = false;
    return JoinedTextValues(1, Encoding(0), bigEndian);
}

std::vector<std::string> TID3v2Frame::GetTextValues() const
{
    std::vector<std::string> values;
    if (!fParsable || fData.empty()) return values;
    bool bigEndian = false;
    ForEachTextValue(1, Encoding(0), bigEndian, [&values](std::string&& value) { values.push_back(std::move(value)); });
    return values;
}

// Takes the vector by value so each value can be moved into the result.
std::string JoinTextValues(std::vector<std::string> values)
{
    std::string text;
    for (std::string& v : values) AppendTextValue(text, std::move(v));
    return text;
}

std::string TID3v2Frame::GetUserText(std::string& Description) const
{
    Description.clear();
    // Needs the encoding byte and at least two more bytes. The value after the description is
    // decoded as one range, not split into values as GetCommentsLyrics does.
    if (!fParsable || fData.size() < 3) return {};
    uint8_t enc = Encoding(0);
    int64_t next;
    bool bigEndian = false;
    SplitDescription(1, enc, Description, next, bigEndian);
    // bigEndian carries a byte order set by the description's mark over to an unmarked value.
    return DecodeFrameText(next, static_cast<int64_t>(fData.size()) - 1, enc, bigEndian);
}

std::string TID3v2Frame::GetCommentsLyrics(std::string& Language, std::string& Description) const
{
    Language.clear();
    Description.clear();
    // Layout: encoding byte, three language bytes at 1-3, description and terminator, then the
    // text. Fewer than 5 bytes gives empty strings.
    if (!fParsable || fData.size() < 5) return {};
    uint8_t enc = Encoding(0);
    Language = SingleByteText(1, 4);
    int64_t next;
    bool bigEndian = false;
    SplitDescription(4, enc, Description, next, bigEndian);
    // Taggers write a comment of several values as a text frame's, apart by terminators.
    return JoinedTextValues(next, enc, bigEndian);
}

std::string TID3v2Frame::GetUserdefinedURL(std::string& Description) const
{
    Description.clear();
    if (!fParsable || fData.size() < 2) return {};
    uint8_t enc = Encoding(0);
    int64_t next;
    bool bigEndian = false;
    SplitDescription(1, enc, Description, next, bigEndian);
    // The URL after the description is always single-byte, whatever the encoding byte says; only
    // the description follows the encoding.
    return TrimControl(SingleByteText(static_cast<size_t>(next), fData.size()));
}

std::string TID3v2Frame::GetURL() const
{
    if (!fParsable) return {};
    // A URL frame has no encoding byte, so the whole payload is single-byte text.
    return SingleByteText(0, fData.size());
}

bool TID3v2Frame::GetPicture(std::string& Mime, uint8_t& PicType, std::string& Description, TStream& PictureData) const
{
    Mime.clear();
    Description.clear();
    PicType = 0;
    // After the MIME part, both layouts hold the picture type, description, terminator and picture
    // bytes; the picture bytes are written into PictureData.
    if (!fParsable) return false;
    const int64_t size = static_cast<int64_t>(fData.size());
    uint8_t enc = Encoding(0);
    int64_t typeAt;
    std::string mime;
    if (fVersion == 2) {
        if (size <= 6) return false;
        // Version 2 stores a fixed three-byte image format at bytes 1-3 instead of a terminated
        // MIME type.
        mime = SingleByteText(1, 4);
        typeAt = 4;
    } else {
        if (size <= 4) return false;
        // The MIME type is searched for a single zero from byte 1, whatever the encoding, because
        // that field is always single-byte.
        auto zero = std::find(fData.begin() + 1, fData.end(), uint8_t(0));
        // No end to the MIME type: nothing here can be trusted as a picture.
        if (zero == fData.end()) return false;
        mime = SingleByteText(1, static_cast<size_t>(zero - fData.begin()));
        typeAt = (zero - fData.begin()) + 1;
    }
    // Mime is set even when a later check fails, while PicType and Description stay as they were
    // cleared.
    Mime = mime;
    if (typeAt >= size) return false;
    PicType = fData[typeAt];
    int64_t next;
    bool bigEndian = false;
    SplitDescription(typeAt + 1, enc, Description, next, bigEndian);
    // A picture with no bytes after the description counts as absent.
    if (next >= size) return false;
    PictureData.WriteBuffer(fData.data() + next, static_cast<size_t>(size - next));
    return true;
}

uint8_t TID3v2Frame::GetRating(std::string& UserEMail) const
{
    UserEMail.clear();
    if (!fParsable) return 0;
    // Layout: single-byte e-mail, zero, one rating byte, then an optional counter. With no zero,
    // the whole payload is the e-mail and the rating is 0.
    auto zero = std::find(fData.begin(), fData.end(), uint8_t(0));
    UserEMail = SingleByteText(0, static_cast<size_t>(zero - fData.begin()));
    if (zero == fData.end() || zero + 1 == fData.end()) return 0;
    return *(zero + 1);
}

uint32_t TID3v2Frame::GetPersonalPlayCounter(std::string& UserEMail) const
{
    UserEMail.clear();
    if (!fParsable) return 0;
    auto zero = std::find(fData.begin(), fData.end(), uint8_t(0));
    UserEMail = SingleByteText(0, static_cast<size_t>(zero - fData.begin()));
    if (zero == fData.end()) return 0;
    // The counter starts after the rating byte and is read only when exactly four bytes remain.
    // With e-mail "a" the zero is at 1 and counterAt is 3, so the payload must be 7 bytes; any
    // other length gives 0.
    size_t counterAt = static_cast<size_t>(zero - fData.begin()) + 2;
    if (counterAt + 4 != fData.size()) return 0;
    const uint8_t* c = fData.data() + counterAt;
    return (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3];
}

bool TID3v2Frame::HasPlayCounter() const
{
    if (!fParsable) return false;
    auto zero = std::find(fData.begin(), fData.end(), uint8_t(0));
    // Needs a zero with more than two bytes from it, that is, at least one byte after the rating;
    // an all-zero counter counts as none.
    if (zero == fData.end() || fData.end() - zero <= 2) return false;
    return std::any_of(zero + 2, fData.end(), [](uint8_t b) { return b != 0; });
}

bool TID3v2Frame::GetPrivateFrame(std::string& OwnerID, TStream& Data) const
{
    OwnerID.clear();
    if (!fParsable) return false;
    // The owner ID runs up to the first zero, and everything after it goes into Data; no zero, or
    // nothing after it, returns false.
    auto zero = std::find(fData.begin(), fData.end(), uint8_t(0));
    OwnerID = SingleByteText(0, static_cast<size_t>(zero - fData.begin()));
    if (zero == fData.end() || zero + 1 == fData.end()) return false;
    size_t at = static_cast<size_t>(zero - fData.begin()) + 1;
    Data.WriteBuffer(fData.data() + at, fData.size() - at);
    return true;
}

void TID3v2Frame::GetData(TStream& Data) const
{
    // The payload is handed out as stored, so for an unparsable frame it is still in its raw form.
    if (!fData.empty()) Data.WriteBuffer(fData.data(), fData.size());
}

// ---- typed setters ----

void TID3v2Frame::Finish()
{
    ResetChangedFlags();
    // Finish does not check the size against the version limit; the write methods do that before
    // writing.
    SetDataSize(static_cast<int64_t>(fData.size()));
}

void TID3v2Frame::SetText(const std::string& Value)
{
    // The encoding byte is 1 when UTF-16 is needed or forced, and 0 otherwise; a single value is
    // written with no terminator.
    bool unicode = fAlwaysWriteUnicode || NeedsUnicode(Value);
    fData.assign(1, unicode ? 1 : 0);
    EncodeFrameText(Value, unicode);
    Finish();
}

void TID3v2Frame::SetUserText(const std::string& Description, const std::string& Value)
{
    bool unicode = fAlwaysWriteUnicode || NeedsUnicode(Value) || NeedsUnicode(Description);
    fData.assign(1, unicode ? 1 : 0);
    EncodeFrameText(Description, unicode);
    // The description's terminator matches the encoding: two zero bytes after UTF-16, one
    // otherwise.
    fData.insert(fData.end(), unicode ? 2 : 1, 0);
    EncodeFrameText(Value, unicode);
    Finish();
}

void TID3v2Frame::SetCommentsLyrics(const std::string& Language, const std::string& Description, const std::string& Value)
{
    std::string language = Utf8ToAnsi(Language);
    // A language that does not convert to exactly three single-byte characters becomes "eng".
    if (language.size() != 3) language = "eng";
    bool unicode = fAlwaysWriteUnicode || NeedsUnicode(Value) || NeedsUnicode(Description);
    fData.assign(1, unicode ? 1 : 0);
    AppendBytes(language);
    EncodeFrameText(Description, unicode);
    fData.insert(fData.end(), unicode ? 2 : 1, 0);
    EncodeFrameText(Value, unicode);
    Finish();
}

void TID3v2Frame::SetUserdefinedURL(const std::string& Description, const std::string& URL)
{
    // Only the description decides the encoding, and fAlwaysWriteUnicode is not applied here; the
    // URL is always written in the single-byte code page.
    bool unicode = NeedsUnicode(Description);
    fData.assign(1, unicode ? 1 : 0);
    EncodeFrameText(Description, unicode);
    fData.insert(fData.end(), unicode ? 2 : 1, 0);
    AppendBytes(Utf8ToAnsi(URL));
    Finish();
}

void TID3v2Frame::SetURL(const std::string& Value)
{
    fData.clear();
    // An empty URL is written as a single space, so the payload is never empty.
    AppendBytes(Value.empty() ? std::string(" ") : Utf8ToAnsi(Value));
    Finish();
}

void TID3v2Frame::SetPicture(const std::string& Mime, uint8_t PicType, const std::string& Description, TStream& PictureData)
{
    // Picture types above 20 become 0.
    if (PicType > 20) PicType = 0;
    bool unicode = NeedsUnicode(Description);
    // Read before fData changes; the whole stream is taken from position 0.
    std::vector<uint8_t> picture = wholeStream(PictureData);
    fData.assign(1, unicode ? 1 : 0);
    std::string mime = Utf8ToAnsi(Mime);
    if (fVersion == 2) {
        // A version 2 format must be three characters. Any other MIME type maps to PNG for
        // "image/png" and to JPG otherwise, so "image/jpeg" gives JPG.
        if (mime.size() != 3) mime = Mime == "image/png" ? "PNG" : "JPG";
        AppendBytes(mime);
    } else {
        AppendBytes(mime);
        fData.push_back(0);
    }
    fData.push_back(PicType);
    EncodeFrameText(Description, unicode);
    fData.insert(fData.end(), unicode ? 2 : 1, 0);
    fData.insert(fData.end(), picture.begin(), picture.end());
    Finish();
}

void TID3v2Frame::SetRating(const std::string& UserEMail, uint8_t Value)
{
    // The counter bytes after the rating are kept as they are, whatever their length.
    std::vector<uint8_t> counter;
    // Counter bytes are taken from the old payload before it is cleared; an all-zero counter is
    // dropped, since HasPlayCounter reports none.
    if (HasPlayCounter()) {
        auto zero = std::find(fData.begin(), fData.end(), uint8_t(0));
        counter.assign(zero + 2, fData.end());
    }
    fData.clear();
    AppendBytes(Utf8ToAnsi(UserEMail));
    fData.push_back(0);
    fData.push_back(Value);
    fData.insert(fData.end(), counter.begin(), counter.end());
    Finish();
}

void TID3v2Frame::SetPersonalPlayCounter(const std::string& UserEMail, uint32_t Value)
{
    std::string ignored;
    // The old rating is kept and the old e-mail is replaced.
    uint8_t rating = GetRating(ignored);
    fData.clear();
    AppendBytes(Utf8ToAnsi(UserEMail));
    fData.push_back(0);
    fData.push_back(rating);
    // A zero counter is left out, so the frame ends after the rating; any other value becomes four
    // big-endian bytes, which GetPersonalPlayCounter reads back.
    if (Value != 0) {
        for (int shift : {24, 16, 8, 0}) fData.push_back(uint8_t(Value >> shift));
    }
    Finish();
}

void TID3v2Frame::SetPrivateFrame(const std::string& aOwnerID, TStream& Data)
{
    // Data is read whole before fData is cleared.
    std::vector<uint8_t> data = wholeStream(Data);
    fData.clear();
    AppendBytes(Utf8ToAnsi(aOwnerID));
    fData.push_back(0);
    fData.insert(fData.end(), data.begin(), data.end());
    Finish();
}

void TID3v2Frame::SetData(TStream& Data)
{
    fData = wholeStream(Data);
    // Unlike the typed setters, this leaves every flag as it is and rewrites only the size field.
    SetDataSize(static_cast<int64_t>(fData.size()));
}

// ---- unit routines ----

bool Unsynchronise(TStream& source, TStream& destination)
{
    int64_t left = source.Size() - source.Position();
    // An empty remainder returns false without writing anything.
    if (left <= 0) return false;
    std::vector<uint8_t> in(static_cast<size_t>(left));
    source.ReadBuffer(in.data(), in.size());
    std::vector<uint8_t> out;
    // Reserves room for some inserted zeros; more just grow the vector.
    out.reserve(in.size() + in.size() / 64 + 1);
    bool inserted = false;
    for (size_t i = 0; i < in.size(); ++i) {
        out.push_back(in[i]);
        // The test looks at the input, so FF FF 00 becomes FF 00 FF 00 00: the first FF is
        // followed by FF, which is at least E0, and the second by 00.
        if (in[i] == 0xFF && (i + 1 == in.size() || in[i + 1] == 0 || in[i + 1] >= 0xE0)) {
            out.push_back(0);
            inserted = true;
        }
    }
    destination.WriteBuffer(out.data(), out.size());
    // Tells the caller whether the unsynchronisation flag is needed.
    return inserted;
}

void TruncateStreamHere(TStream& stream)
{
    // Only file and memory streams are cut, by setting their size to the position; dynamic_cast
    // lets any other stream type pass unchanged.
    if (dynamic_cast<TFileStream*>(&stream) || dynamic_cast<TMemoryStream*>(&stream)) stream.SetSize(stream.Position());
}
