#pragma once
// One frame of an ID3v2.2/2.3/2.4 tag: raw header bytes and payload, reading and
// writing (plain or unsynchronised), and typed access to the kinds the system knows.
// Text is UTF-8; single-byte fields (URL, MIME type, language, owner) are stored in
// the system code page and handed out as UTF-8 as well.
#include "tags/codepage.h"
#include "tags/id3v2_frame_ids.h"
#include "tags/stream.h"

#include <cstdint>
#include <string>
#include <vector>

// Raised when a frame or tag cannot be represented in its version's size fields.
class ETagTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TID3v2Frame {
public:
    TID3v2Frame(const std::string& id, uint8_t version);

    void ReadFromStream(TStream& aStream);
    void WriteToStream(TStream& aStream);
    void WriteUnsyncedToStream(TStream& aStream);

    TID3v2FrameTypes FrameType() const;
    std::string FrameTypeDescription() const;
    const std::string& FrameIDString() const { return fIDString; }
    TFrameIDs FrameID() const;
    uint8_t Version() const { return fVersion; }

    bool FlagTagAlterPreservation() const;
    bool FlagFileAlterPreservation() const;
    bool FlagReadOnly() const;
    bool FlagCompression() const;
    bool FlagEncryption() const;
    bool FlagGroupingIndentity() const;
    void SetFlagGroupingIndentity(bool value);
    bool FlagUnsynchronisation() const;
    bool FlagDataLengthIndicator() const;
    bool FlagUnknownStatus() const;
    bool FlagUnknownEncoding() const;

    uint8_t GroupID() const { return fGroupID; }
    void SetGroupID(uint8_t v) { fGroupID = v; }
    uint32_t DataSize() const { return static_cast<uint32_t>(fData.size()); }
    bool Parsable() const { return fParsable; }
    const std::vector<uint8_t>& Header() const { return fHeader; }
    const std::vector<uint8_t>& Payload() const { return fData; }
    int32_t DataLength() const { return fDataLength; }

    bool AlwaysWriteUnicode() const { return fAlwaysWriteUnicode; }
    void SetAlwaysWriteUnicode(bool v) { fAlwaysWriteUnicode = v; }
    const TCodePage& CharCode() const { return fCharCode; }
    void SetCharCode(const TCodePage& v) { fCharCode = v; }
    bool AutoCorrectCodepage() const { return fAutoCorrectCodepage; }
    void SetAutoCorrectCodepage(bool v) { fAutoCorrectCodepage = v; }

    // A frame may hold several values, each ended by a terminator (version 4, and
    // earlier versions as some taggers write them); the text is them all joined by
    // kTextValueSeparator.
    std::string GetText() const;
    std::vector<std::string> GetTextValues() const;
    void SetText(const std::string& Value);
    std::string GetUserText(std::string& Description) const;
    void SetUserText(const std::string& Description, const std::string& Value);
    // The text after the description, its values joined as GetText joins them.
    std::string GetCommentsLyrics(std::string& Language, std::string& Description) const;
    void SetCommentsLyrics(const std::string& Language, const std::string& Description, const std::string& Value);
    std::string GetUserdefinedURL(std::string& Description) const;
    void SetUserdefinedURL(const std::string& Description, const std::string& URL);
    std::string GetURL() const;
    void SetURL(const std::string& Value);
    bool GetPicture(std::string& Mime, uint8_t& PicType, std::string& Description, TStream& PictureData) const;
    void SetPicture(const std::string& Mime, uint8_t PicType, const std::string& Description, TStream& PictureData);
    uint8_t GetRating(std::string& UserEMail) const;
    void SetRating(const std::string& UserEMail, uint8_t Value);
    uint32_t GetPersonalPlayCounter(std::string& UserEMail) const;
    void SetPersonalPlayCounter(const std::string& UserEMail, uint32_t Value);
    // True when the bytes after the rating hold a counter other than zero, of any length.
    bool HasPlayCounter() const;
    bool GetPrivateFrame(std::string& OwnerID, TStream& Data) const;
    void SetPrivateFrame(const std::string& aOwnerID, TStream& Data);
    void GetData(TStream& Data) const;
    void SetData(TStream& Data);

    // Drops each $00 that directly follows an $FF; reads exactly count bytes or raises EReadError.
    static void RemoveUnsynchronisation(TStream& source, TStream& destination, int64_t count);

private:
    void SetFlag(int index);
    void ClearFlag(int index);
    bool TestFlag(int index) const;
    uint8_t Mask(int index) const;
    void ResetChangedFlags();
    void SetDataSize(int64_t size);
    // Refuses sizes the version's size field cannot hold.
    void CheckWritableSize(int64_t size) const;
    int64_t ReadSize() const;
    // bigEndian is the byte order of the frame's UTF-16 (encoding 1) texts: a text's own
    // mark sets it, and a text without one is read in it (little-endian before any mark).
    std::string DecodeFrameText(int64_t first, int64_t last, uint8_t encoding, bool& bigEndian) const;
    // Appends the text as FF FE + UTF-16LE, or in the system code page.
    void EncodeFrameText(const std::string& text, bool unicode);
    void SplitDescription(int64_t start, uint8_t encoding, std::string& description, int64_t& next,
                          bool& bigEndian) const;
    // Index of the terminator of a description starting at `start`, or -1.
    int64_t FindTerminator(int64_t start, uint8_t encoding) const;
    // Calls add with each non-empty value from start to the payload's end, in order.
    template <class Add>
    void ForEachTextValue(int64_t start, uint8_t encoding, bool& bigEndian, Add&& add) const;
    // Those values joined by kTextValueSeparator.
    std::string JoinedTextValues(int64_t start, uint8_t encoding, bool& bigEndian) const;
    uint8_t Encoding(size_t index) const;
    std::string SingleByteText(size_t first, size_t end) const;
    void AppendBytes(const std::string& bytes);
    // Every typed setter ends here: flags of the old content cleared, size field updated.
    void Finish();

    uint8_t fVersion;
    std::string fIDString;
    mutable TFrameIDs fID = IDv2_UNKNOWN;
    std::vector<uint8_t> fHeader;
    std::vector<uint8_t> fData;
    uint8_t fGroupID = 0;
    int32_t fDataLength = 0;
    bool fAlwaysWriteUnicode = false;
    bool fAutoCorrectCodepage = false;
    TCodePage fCharCode;
    bool fParsable = true;
};

// Copies the source from its position to its end into the destination, inserting a $00
// after each $FF followed by $00 or a byte of $E0 or more, and after a final $FF.
bool Unsynchronise(TStream& source, TStream& destination);
// Cuts file and memory streams at their position; other streams are left alone.
void TruncateStreamHere(TStream& stream);
// True when a character of the UTF-8 text lies above U+00FF.
bool NeedsUnicode(const std::string& text);
// How several values of one text frame are shown: the separator version 3 uses for
// several artists.
inline constexpr char kTextValueSeparator = '/';
std::string JoinTextValues(std::vector<std::string> values);
