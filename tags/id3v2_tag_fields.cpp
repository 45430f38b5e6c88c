// Typed access to the fields of an ID3v2 tag and the management of its frames.
#include "tags/genres.h"
#include "tags/id3v2_tag.h"
#include "tags/text_helpers.h"

#include <algorithm>
#include <climits>

namespace {

// Stands in wherever a frame getter needs a TStream but only the text parts matter. It drops every
// write, supplies no bytes and reports size 0, so finders can decode picture and private frames
// without copying their payload.
class TDiscardStream : public TStream {
public:
    size_t Read(void*, size_t) override { return 0; }
    // Claims all n bytes were written, so a getter that checks the count sees success.
    size_t Write(const void*, size_t n) override { return n; }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    int64_t Size() override { return 0; }
    void SetSize(int64_t) override {}
};

} // namespace

// One kind maps to different ID strings per major version. Every finder, list and new frame goes
// through this, so frames are matched by the tag's current version.
std::string TID3v2Tag::IDForVersion(TFrameIDs kind) const { return FrameIDForVersion(kind, FVersion.Major); }

// ---- finders ----

int TID3v2Tag::FindFirst(TFrameIDs kind, const std::function<bool(const TID3v2Frame&)>& match) const
{
    // The ID is computed once. match runs only on frames whose ID already equals it, so a
    // predicate may assume the frame is of the asked kind. The first hit in file order wins,
    // otherwise -1.
    const std::string id = IDForVersion(kind);
    for (size_t i = 0; i < Frames.size(); ++i)
        if (Frames[i]->FrameIDString() == id && match(*Frames[i])) return static_cast<int>(i);
    return -1;
}

int TID3v2Tag::FindFrame(TFrameIDs kind) const
{
    // With several frames of one kind, the typed getters and setters only ever see the earliest
    // one.
    return FindFirst(kind, [](const TID3v2Frame&) { return true; });
}

int TID3v2Tag::FindUserTextFrame(const std::string& Description) const
{
    // Unlike the other finders, this matches by frame type rather than by version ID. The
    // description must match exactly, with no "*" wildcard, so "" finds only a frame with an empty
    // description.
    for (size_t i = 0; i < Frames.size(); ++i) {
        if (Frames[i]->FrameType() != FT_UserTextFrame) continue;
        std::string d;
        Frames[i]->GetUserText(d);
        if (d == Description) return static_cast<int>(i);
    }
    return -1;
}

int TID3v2Tag::FindCommentLyricFrame(TFrameIDs kind, const std::string& Language, const std::string& Description) const
{
    return FindFirst(kind, [&](const TID3v2Frame& f) {
        std::string lang, desc;
        f.GetCommentsLyrics(lang, desc);
        // A Language of "*" or "" matches any language. A Description of "*" matches any
        // description, but "" matches only an empty one. Comment() passes ("*", "") and so reads
        // the first comment with no description, in whatever language.
        return (Language == "*" || Language.empty() || Language == lang) && (Description == "*" || Description == desc);
    });
}

int TID3v2Tag::FindPictureFrame(const std::string& Description) const
{
    return FindFirst(IDv2_PICTURE, [&](const TID3v2Frame& f) {
        // "*" accepts the first picture without decoding it. Otherwise the bytes go to the sink
        // and only the description is compared.
        if (Description == "*") return true;
        std::string mime, desc;
        uint8_t type;
        TDiscardStream sink;
        f.GetPicture(mime, type, desc, sink);
        return desc == Description;
    });
}

int TID3v2Tag::FindUserDefinedURLFrame(const std::string& Description) const
{
    return FindFirst(IDv2_USERDEFINEDURL, [&](const TID3v2Frame& f) {
        std::string desc;
        f.GetUserdefinedURL(desc);
        // Exact description only; "*" here is a literal description.
        return desc == Description;
    });
}

int TID3v2Tag::FindPopularimeterFrame(const std::string& owner) const
{
    return FindFirst(IDv2_RATING, [&](const TID3v2Frame& f) {
        std::string email;
        f.GetRating(email);
        // "*" takes the first popularimeter frame whatever its owner.
        return owner == "*" || email == owner;
    });
}

int TID3v2Tag::FindPrivateFrame(const std::string& aOwnerID) const
{
    return FindFirst(IDv2_PRIVATE, [&](const TID3v2Frame& f) {
        std::string owner;
        TDiscardStream sink;
        f.GetPrivateFrame(owner, sink);
        // Exact owner ID, no wildcard; the payload is discarded.
        return owner == aOwnerID;
    });
}

// ---- frame management ----

TID3v2Frame* TID3v2Tag::NewFrame(TFrameIDs kind)
{
    // The new frame gets the tag's major version and its current unicode and codepage settings.
    auto frame = std::make_unique<TID3v2Frame>(IDForVersion(kind), FVersion.Major);
    frame->SetAlwaysWriteUnicode(fAlwaysWriteUnicode);
    frame->SetCharCode(FCharCode);
    frame->SetAutoCorrectCodepage(fAutoCorrectCodepage);
    // Appended last, so the indexes of existing frames stay valid.
    Frames.push_back(std::move(frame));
    return Frames.back().get();
}

// Callers pass only indexes that a finder returned as 0 or more.
void TID3v2Tag::DeleteAt(int index) { Frames.erase(Frames.begin() + index); }

void TID3v2Tag::SetOrDelete(int index, bool hasValue, TFrameIDs kind, const std::function<void(TID3v2Frame&)>& set)
{
    // Four cases. Found with a value: written in place, keeping its position. Found without one:
    // erased. Not found with a value: a new frame is appended. Not found without one: nothing
    // happens.
    if (index >= 0) {
        if (hasValue) set(*Frames[index]);
        else DeleteAt(index);
    } else if (hasValue) {
        set(*NewFrame(kind));
    }
}

TID3v2Frame* TID3v2Tag::AddFrame(TFrameIDs aID)
{
    // Unlike NewFrame, the frame gets no unicode or codepage setting from the tag.
    Frames.push_back(std::make_unique<TID3v2Frame>(IDForVersion(aID), FVersion.Major));
    return Frames.back().get();
}

void TID3v2Tag::DeleteFrame(TID3v2Frame* aFrame)
{
    // Destroying the owning unique_ptr frees the frame, so pointers to it from earlier lists
    // dangle. A pointer not owned by this tag is ignored.
    auto it = std::find_if(Frames.begin(), Frames.end(), [&](const auto& f) { return f.get() == aFrame; });
    if (it != Frames.end()) Frames.erase(it);
}

// ---- texts and URLs ----

std::string TID3v2Tag::GetText(TFrameIDs FrameID) const
{
    int i = FindFrame(FrameID);
    // A missing frame and an empty text both read as "".
    return i < 0 ? std::string() : Frames[i]->GetText();
}

void TID3v2Tag::SetText(TFrameIDs FrameID, const std::string& Value)
{
    // A kind whose ID in this version is not a text frame ID is silently ignored. An empty Value
    // deletes the frame.
    if (!IsTextFrameID(IDForVersion(FrameID))) return;
    SetOrDelete(FindFrame(FrameID), !Value.empty(), FrameID, [&](TID3v2Frame& f) { f.SetText(Value); });
}

std::string TID3v2Tag::GetURL(TFrameIDs FrameID) const
{
    int i = FindFrame(FrameID);
    return i < 0 ? std::string() : Frames[i]->GetURL();
}

void TID3v2Tag::SetURL(TFrameIDs FrameID, const std::string& Value)
{
    // Only checks that the ID is valid for the version; any existing frame of the kind is written
    // with SetURL.
    if (!ValidFrameID(IDForVersion(FrameID))) return;
    SetOrDelete(FindFrame(FrameID), !Value.empty(), FrameID, [&](TID3v2Frame& f) { f.SetURL(Value); });
}

std::string TID3v2Tag::GetUserText(const std::string& Description) const
{
    int i = FindUserTextFrame(Description);
    if (i < 0) return {};
    std::string d;
    // d receives the frame's description and is dropped; only the value is returned.
    return Frames[i]->GetUserText(d);
}

void TID3v2Tag::SetUserText(const std::string& Description, const std::string& Value)
{
    // The description is written along with the value, so the frame is found again by it. An empty
    // Value deletes it.
    SetOrDelete(FindUserTextFrame(Description), !Value.empty(), IDv2_USERDEFINEDTEXT, [&](TID3v2Frame& f) { f.SetUserText(Description, Value); });
}

std::string TID3v2Tag::GetCommentLyric(TFrameIDs kind, const std::string& Language, const std::string& Description) const
{
    int i = FindCommentLyricFrame(kind, Language, Description);
    if (i < 0) return {};
    std::string lang, desc;
    return Frames[i]->GetCommentsLyrics(lang, desc);
}

void TID3v2Tag::SetCommentLyric(TFrameIDs kind, const std::string& Language, const std::string& Description, const std::string& Value)
{
    if (!ValidFrameID(IDForVersion(kind))) return;
    std::string language = Language;
    // Any language other than "*" that is not 3 characters after ANSI conversion becomes "eng"
    // before both lookup and write. So "en" or "" search and write only "eng" frames, while a
    // getter given "" matches any language.
    if (language != "*" && Utf8ToAnsi(language).size() != 3) language = "eng";
    SetOrDelete(FindCommentLyricFrame(kind, language, Description), !Value.empty(), kind, [&](TID3v2Frame& f) { f.SetCommentsLyrics(language, Description, Value); });
}

std::string TID3v2Tag::GetExtendedComment(const std::string& Language, const std::string& Description) const
{
    return GetCommentLyric(IDv2_COMMENT, Language, Description);
}

void TID3v2Tag::SetExtendedComment(const std::string& Language, const std::string& Description, const std::string& Value)
{
    SetCommentLyric(IDv2_COMMENT, Language, Description, Value);
}

std::string TID3v2Tag::GetLyrics(const std::string& Language, const std::string& Description) const
{
    return GetCommentLyric(IDv2_LYRICS, Language, Description);
}

void TID3v2Tag::SetLyrics(const std::string& Language, const std::string& Description, const std::string& Value)
{
    SetCommentLyric(IDv2_LYRICS, Language, Description, Value);
}

std::string TID3v2Tag::GetUserDefinedURL(const std::string& Description) const
{
    int i = FindUserDefinedURLFrame(Description);
    if (i < 0) return {};
    std::string d;
    return Frames[i]->GetUserdefinedURL(d);
}

void TID3v2Tag::SetUserDefinedURL(const std::string& Description, const std::string& Value)
{
    SetOrDelete(FindUserDefinedURLFrame(Description), !Value.empty(), IDv2_USERDEFINEDURL, [&](TID3v2Frame& f) { f.SetUserdefinedURL(Description, Value); });
}

// ---- pictures and private frames ----

std::string TID3v2Tag::GetPicture(TStream* Stream, const std::string& Description) const
{
    int i = FindPictureFrame(Description);
    if (i < 0) return {};
    std::string mime, desc;
    uint8_t type;
    TDiscardStream sink;
    // A null Stream sends the picture bytes to the sink, so only the MIME type is fetched.
    Frames[i]->GetPicture(mime, type, desc, Stream ? *Stream : sink);
    return mime;
}

void TID3v2Tag::SetPicture(const std::string& MimeTyp, uint8_t PicType, const std::string& Description, TStream* Stream)
{
    int i = FindPictureFrame(Description);
    if (i < 0) {
        // No match and no picture data adds nothing. A new frame turns a "*" MIME type into
        // "image/jpeg" and a "*" description into "".
        if (!Stream || Stream->Size() == 0) return;
        TID3v2Frame* frame = NewFrame(IDv2_PICTURE);
        frame->SetPicture(MimeTyp == "*" ? "image/jpeg" : MimeTyp, PicType, Description == "*" ? "" : Description, *Stream);
        return;
    }
    // A null Stream deletes the matched picture, whereas an empty non-null stream keeps it.
    if (!Stream) {
        DeleteAt(i);
        return;
    }
    std::string mime = MimeTyp, desc = Description;
    // The old frame is decoded into memory only when something is to be carried over from it.
    if (Description == "*" || MimeTyp == "*" || Stream->Size() == 0) {
        std::string oldMime, oldDesc;
        uint8_t oldType;
        TMemoryStream oldPicture;
        Frames[i]->GetPicture(oldMime, oldType, oldDesc, oldPicture);
        if (Description == "*") desc = oldDesc;
        if (MimeTyp == "*") mime = oldMime;
        // An empty stream keeps the picture: it receives the frame's own bytes.
        if (Stream->Size() == 0 && oldPicture.Size() > 0) Stream->WriteBuffer(oldPicture.Data().data(), oldPicture.Data().size());
    }
    // PicType always comes from the argument; the old type is never kept.
    Frames[i]->SetPicture(mime, PicType, desc, *Stream);
}

bool TID3v2Tag::GetPrivateFrame(const std::string& aOwnerID, TStream& Content) const
{
    // Exact owner match; false when there is no such frame, else the frame's own result.
    int i = FindPrivateFrame(aOwnerID);
    if (i < 0) return false;
    std::string owner;
    return Frames[i]->GetPrivateFrame(owner, Content);
}

void TID3v2Tag::SetPrivateFrame(const std::string& aOwnerID, TStream* Content)
{
    // A null or empty Content deletes. SetOrDelete calls the setter only when value is true, so a
    // null Content is never dereferenced.
    const bool value = Content && Content->Size() > 0;
    SetOrDelete(FindPrivateFrame(aOwnerID), value, IDv2_PRIVATE, [&](TID3v2Frame& f) { f.SetPrivateFrame(aOwnerID, *Content); });
}

// ---- ratings and play counters ----

uint8_t TID3v2Tag::GetRating(const std::string& aEMail) const
{
    // A missing frame reads as 0, the same as a zero rating.
    int i = FindPopularimeterFrame(aEMail);
    if (i < 0) return 0;
    std::string email;
    return Frames[i]->GetRating(email);
}

uint32_t TID3v2Tag::GetPersonalPlayCounter(const std::string& aEMail) const
{
    int i = FindPopularimeterFrame(aEMail);
    if (i < 0) return 0;
    std::string email;
    return Frames[i]->GetPersonalPlayCounter(email);
}

void TID3v2Tag::SetRatingAndCounter(const std::string& aEMail, int32_t aRating, int32_t aCounter)
{
    // Ratings wrap: 300 becomes 44. A negative value other than -1 is written as 0, and only exact
    // 0 or -1 take part in the delete test below.
    const uint8_t rating = aRating >= 0 ? static_cast<uint8_t>(aRating % 256) : 0;
    const uint32_t counter = aCounter >= 0 ? static_cast<uint32_t>(aCounter) : 0;
    int i = FindPopularimeterFrame(aEMail);
    if (i >= 0) {
        TID3v2Frame* frame = Frames[i].get();
        std::string owner;
        const uint8_t currentRating = frame->GetRating(owner);
        // A counter of any length counts, so a long counter is never deleted as zero.
        const bool noCounter = !frame->HasPlayCounter();
        // The frame is deleted when both are set to 0, or when the rating is set to 0 with the
        // counter untouched and the frame holds no counter, or when the counter is set to 0 with
        // the rating untouched and already 0. For example, (0, -1) on a frame with a counter keeps
        // it and writes rating 0.
        if ((aRating == 0 && aCounter == 0) || (aRating == 0 && aCounter == -1 && noCounter) || (aRating == -1 && currentRating == 0 && aCounter == 0)) {
            DeleteAt(i);
            return;
        }
        // "*" keeps the found frame's owner rather than renaming it.
        const std::string email = aEMail == "*" ? owner : aEMail;
        if (aRating != -1) frame->SetRating(email, rating);
        if (aCounter != -1) frame->SetPersonalPlayCounter(email, counter);
        return;
    }
    // Without a match a new frame is appended, owned by DefaultRatingOwner when "*" was passed.
    TID3v2Frame* frame = NewFrame(IDv2_RATING);
    const std::string email = aEMail == "*" ? DefaultRatingOwner : aEMail;
    if (aRating != -1) frame->SetRating(email, rating);
    if (aCounter != -1) frame->SetPersonalPlayCounter(email, counter);
}

// ---- year and genre ----

void TID3v2Tag::SetYear(const std::string& v)
{
    // Control characters are trimmed first. 1..9999 is kept and zero-padded to four digits, so
    // "42" becomes "0042". Text that parses to 0 (the default for non-numbers) or beyond 9999 is
    // cleared, which deletes the year frame.
    std::string text = TrimControl(v);
    int year = StrToIntDef(text, 0);
    if (year >= 1 && year <= 9999) {
        if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
    } else {
        text.clear();
    }
    SetText(IDv2_YEAR, text);
}

void TID3v2Tag::SetGenre(const std::string& v)
{
    // A name found in Genres is stored as "(index)name", so a name at index 17 becomes "(17)Name".
    // Any other text is stored as given.
    int index = Genres.IndexOf(v);
    SetText(IDv2_GENRE, index >= 0 ? "(" + std::to_string(index) + ")" + v : v);
}

namespace {

// One genre value: a number in parentheses, or a bare whole number (the version 4
// form, common in version 3 files too), names its entry; other text stays.
std::string GenreFromFrameText(const std::string& text)
{
    size_t open = text.find('('), close = text.find(')');
    // Positions counted from 1, 0 when absent.
    size_t p1 = open == std::string::npos ? 0 : open + 1;
    size_t p2 = close == std::string::npos ? 0 : close + 1;
    // This holds only when '(' precedes ')'. A missing ')' gives p2 = 0, and ")(" also fails, so
    // both fall through to the bare-number test.
    if (p1 < p2) {
        // The number wraps modulo 256, so "(300)Foo" reads as entry 44. A non-number gives 255,
        // and an index past the list returns the whole text unchanged.
        int n = StrToIntDef(text.substr(p1, p2 - p1 - 1), 255) & 0xFF;
        if (n < Genres.Count()) return Genres[n];
        return text;
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return text;
    int n = 0;
    // Clamping at Count() each step stops a long digit string overflowing. Any value reaching
    // Count() falls back to the text.
    for (char c : text) n = std::min(n * 10 + (c - '0'), Genres.Count());
    return n < Genres.Count() ? Genres[n] : text;
}

} // namespace

std::string TID3v2Tag::Genre() const
{
    const int i = FindFrame(IDv2_GENRE);
    if (i < 0) return {};
    // Each value of a multi-value frame is converted on its own, then joined again.
    std::vector<std::string> values = Frames[i]->GetTextValues();
    for (std::string& v : values) v = GenreFromFrameText(v);
    return JoinTextValues(std::move(values));
}

// ---- lists ----

TID3v2Tag::TFrameList TID3v2Tag::GetAllFrames() const
{
    // Raw pointers, valid only until that frame is deleted or the tag cleared or destroyed.
    TFrameList list;
    for (auto& f : Frames) list.push_back(f.get());
    return list;
}

TID3v2Tag::TFrameList TID3v2Tag::FramesOfType(TID3v2FrameTypes type) const
{
    TFrameList list;
    for (auto& f : Frames)
        if (f->FrameType() == type) list.push_back(f.get());
    return list;
}

// Matches the version ID, whereas FramesOfType matches the frame's type.
TID3v2Tag::TFrameList TID3v2Tag::FramesWithID(TFrameIDs kind) const
{
    const std::string id = IDForVersion(kind);
    TFrameList list;
    for (auto& f : Frames)
        if (f->FrameIDString() == id) list.push_back(f.get());
    return list;
}

TID3v2Tag::TFrameList TID3v2Tag::GetAllTextFrames() const { return FramesOfType(FT_TextFrame); }
TID3v2Tag::TFrameList TID3v2Tag::GetAllUserTextFrames() const { return FramesOfType(FT_UserTextFrame); }
TID3v2Tag::TFrameList TID3v2Tag::GetAllURLFrames() const { return FramesOfType(FT_URLFrame); }
TID3v2Tag::TFrameList TID3v2Tag::GetAllCommentFrames() const { return FramesWithID(IDv2_COMMENT); }
TID3v2Tag::TFrameList TID3v2Tag::GetAllLyricFrames() const { return FramesWithID(IDv2_LYRICS); }
TID3v2Tag::TFrameList TID3v2Tag::GetAllUserDefinedURLFrames() const { return FramesWithID(IDv2_USERDEFINEDURL); }
TID3v2Tag::TFrameList TID3v2Tag::GetAllPictureFrames() const { return FramesWithID(IDv2_PICTURE); }
TID3v2Tag::TFrameList TID3v2Tag::GetAllPopularimeterFrames() const { return FramesWithID(IDv2_RATING); }
TID3v2Tag::TFrameList TID3v2Tag::GetAllPrivateFrames() const { return FramesWithID(IDv2_PRIVATE); }

// True when no frame matches, so the finders' wildcards apply: a Description of "*" makes it false
// whenever any comment exists.
bool TID3v2Tag::ValidNewCommentFrame(const std::string& Language, const std::string& Description) const
{
    return FindCommentLyricFrame(IDv2_COMMENT, Language, Description) < 0;
}
bool TID3v2Tag::ValidNewLyricFrame(const std::string& Language, const std::string& Description) const
{
    return FindCommentLyricFrame(IDv2_LYRICS, Language, Description) < 0;
}
bool TID3v2Tag::ValidNewPictureFrame(const std::string& Description) const { return FindPictureFrame(Description) < 0; }
bool TID3v2Tag::ValidNewUserDefUrlFrame(const std::string& Description) const { return FindUserDefinedURLFrame(Description) < 0; }
bool TID3v2Tag::ValidNewPopularimeterFrame(const std::string& EMail) const { return FindPopularimeterFrame(EMail) < 0; }

std::vector<TFrameIDs> TID3v2Tag::AllowedKinds(int first, int last) const
{
    std::vector<TFrameIDs> kinds;
    // Walks the enum values first through last inclusive. IDs starting with '-' have no form in
    // this version and are left out, as are kinds already present.
    for (int k = first; k <= last; ++k) {
        TFrameIDs kind = TFrameIDs(k);
        if (IDForVersion(kind)[0] != '-' && FindFrame(kind) < 0) kinds.push_back(kind);
    }
    return kinds;
}

std::vector<TFrameIDs> TID3v2Tag::GetAllowedTextFrames() const { return AllowedKinds(IDv2_ARTIST, IDv2_SETSUBTITLE); }
std::vector<TFrameIDs> TID3v2Tag::GetAllowedURLFrames() const { return AllowedKinds(IDv2_AUDIOFILEURL, IDv2_PAYMENTURL); }
