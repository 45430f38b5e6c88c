#pragma once
// A whole ID3v2 tag (2.2, 2.3, 2.4) at the start of an MP3 file: header fields and the
// owned frame list, reading, writing in place or by rebuilding the file, removing, and
// typed access to the fields. Text is UTF-8.
#include "tags/codepage.h"
#include "tags/id3v2_frame.h"
#include "tags/mp3_error.h"
#include "tags/stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TID3Version {
    uint8_t Major = 3;
    uint8_t Minor = 0;
};

// Sees each step of a file rebuild by name.
using TRebuildFaultHook = std::function<void(const std::string& step)>;

class TID3v2Tag {
public:
    TID3v2Tag();
    ~TID3v2Tag();
    TID3v2Tag(const TID3v2Tag&) = delete;
    TID3v2Tag& operator=(const TID3v2Tag&) = delete;

    void Clear();
    // Reads the tag at the start of the stream and leaves the stream where the audio begins.
    // A tag body the stream cannot supply in full raises EReadError to the caller.
    TMP3Error ReadFromStream(TStream& Stream);
    TMP3Error WriteToStream(TStream& Stream);
    TMP3Error RemoveFromStream(TStream& Stream);
    TMP3Error ReadFromFile(const std::string& Filename);
    // A rebuild writes the whole new file beside the old one and renames it into place.
    TMP3Error WriteToFile(const std::string& Filename);
    TMP3Error RemoveFromFile(const std::string& Filename);

    // ---- header ----
    bool FlgUnsynch() const { return fFlgUnsynch; }
    void SetFlgUnsynch(bool v) { fFlgUnsynch = v; }
    bool FlgCompression() const { return fFlgCompression; }
    bool FlgExtended() const { return fFlgExtended; }
    bool FlgExperimental() const { return fFlgExperimental; }
    bool FlgFooterPresent() const { return fFlgFooterPresent; }
    bool FlgUnknown() const { return fFlgUnknown; }
    uint32_t Size() const { return fTagSize; }
    bool Exists() const { return FExists; }
    uint32_t PaddingSize() const { return fPaddingSize; }
    uint32_t DataSize() const { return fDataSize; }
    TID3Version Version() const { return FVersion; }
    bool UsePadding() const { return fUsePadding; }
    void SetUsePadding(bool v) { fUsePadding = v; }
    bool UseClusteredPadding() const { return fUseClusteredPadding; }
    void SetUseClusteredPadding(bool v) { fUseClusteredPadding = v; }
    bool AlwaysWriteUnicode() const { return fAlwaysWriteUnicode; }
    void SetAlwaysWriteUnicode(bool v) { fAlwaysWriteUnicode = v; }
    const TCodePage& CharCode() const { return FCharCode; }
    void SetCharCode(const TCodePage& v);
    bool AutoCorrectCodepage() const { return fAutoCorrectCodepage; }
    void SetAutoCorrectCodepage(bool v);
    const std::string& Filename() const { return fFilename; }
    // Tests only: called at each step of this tag's file rebuilds ("create", "tag", "audio",
    // "sync", "rename"; for a song with several hard links "link" and "overwrite" in place
    // of "rename"); throwing from it simulates a failure at that step.
    void SetRebuildFaultHook(TRebuildFaultHook hook) { fRebuildFaultHook = std::move(hook); }
    void SetFailureReporter(TFailureReporter reporter) { fFailureReporter = std::move(reporter); }

    // ---- text fields ----
    std::string Title() const { return GetText(IDv2_TITEL); }
    void SetTitle(const std::string& v) { SetText(IDv2_TITEL, v); }
    std::string Artist() const { return GetText(IDv2_ARTIST); }
    void SetArtist(const std::string& v) { SetText(IDv2_ARTIST, v); }
    std::string Album() const { return GetText(IDv2_ALBUM); }
    void SetAlbum(const std::string& v) { SetText(IDv2_ALBUM, v); }
    std::string Genre() const;
    void SetGenre(const std::string& v);
    std::string Track() const { return GetText(IDv2_TRACK); }
    void SetTrack(const std::string& v) { SetText(IDv2_TRACK, v); }
    std::string Year() const { return GetText(IDv2_YEAR); }
    void SetYear(const std::string& v);
    std::string Composer() const { return GetText(IDv2_COMPOSER); }
    void SetComposer(const std::string& v) { SetText(IDv2_COMPOSER, v); }
    std::string OriginalArtist() const { return GetText(IDv2_ORIGINALARTIST); }
    void SetOriginalArtist(const std::string& v) { SetText(IDv2_ORIGINALARTIST, v); }
    std::string Copyright() const { return GetText(IDv2_COPYRIGHT); }
    void SetCopyright(const std::string& v) { SetText(IDv2_COPYRIGHT, v); }
    std::string EncodedBy() const { return GetText(IDv2_ENCODEDBY); }
    void SetEncodedBy(const std::string& v) { SetText(IDv2_ENCODEDBY, v); }
    std::string Languages() const { return GetText(IDv2_LANGUAGES); }
    void SetLanguages(const std::string& v) { SetText(IDv2_LANGUAGES, v); }
    std::string SoftwareSettings() const { return GetText(IDv2_SOFTWARESETTINGS); }
    void SetSoftwareSettings(const std::string& v) { SetText(IDv2_SOFTWARESETTINGS, v); }
    std::string Mediatype() const { return GetText(IDv2_MEDIATYPE); }
    void SetMediatype(const std::string& v) { SetText(IDv2_MEDIATYPE, v); }
    std::string id3Length() const { return GetText(IDv2_LENGTH); }
    void Setid3Length(const std::string& v) { SetText(IDv2_LENGTH, v); }
    std::string Publisher() const { return GetText(IDv2_PUBLISHER); }
    void SetPublisher(const std::string& v) { SetText(IDv2_PUBLISHER, v); }
    std::string OriginalFilename() const { return GetText(IDv2_ORIGINALFILENAME); }
    void SetOriginalFilename(const std::string& v) { SetText(IDv2_ORIGINALFILENAME, v); }
    std::string OriginalLyricist() const { return GetText(IDv2_ORIGINALLYRICIST); }
    void SetOriginalLyricist(const std::string& v) { SetText(IDv2_ORIGINALLYRICIST, v); }
    std::string OriginalReleaseYear() const { return GetText(IDv2_ORIGINALRELEASEYEAR); }
    void SetOriginalReleaseYear(const std::string& v) { SetText(IDv2_ORIGINALRELEASEYEAR, v); }
    std::string OriginalAlbumTitel() const { return GetText(IDv2_ORIGINALALBUMTITEL); }
    void SetOriginalAlbumTitel(const std::string& v) { SetText(IDv2_ORIGINALALBUMTITEL, v); }

    std::string Comment() const { return GetExtendedComment("*", ""); }
    void SetComment(const std::string& v) { SetExtendedComment("*", "", v); }
    std::string Lyrics() const { return GetLyrics("*", ""); }
    void SetLyrics(const std::string& v) { SetLyrics("*", "", v); }
    std::string URL() const { return GetUserDefinedURL(""); }
    void SetURL(const std::string& v) { SetUserDefinedURL("", v); }
    uint8_t Rating() const { return GetRating("*"); }
    void SetRating(uint8_t v) { SetRatingAndCounter("*", v, -1); }
    uint32_t PlayCounter() const { return GetPersonalPlayCounter("*"); }
    void SetPlayCounter(uint32_t v) { SetRatingAndCounter("*", -1, static_cast<int32_t>(v)); }

    // ---- typed access by kind ----
    std::string IDForVersion(TFrameIDs kind) const;
    std::string GetText(TFrameIDs FrameID) const;
    void SetText(TFrameIDs FrameID, const std::string& Value);
    std::string GetURL(TFrameIDs FrameID) const;
    void SetURL(TFrameIDs FrameID, const std::string& Value);
    std::string GetUserText(const std::string& Description) const;
    void SetUserText(const std::string& Description, const std::string& Value);
    std::string GetExtendedComment(const std::string& Language, const std::string& Description) const;
    void SetExtendedComment(const std::string& Language, const std::string& Description, const std::string& Value);
    std::string GetLyrics(const std::string& Language, const std::string& Description) const;
    void SetLyrics(const std::string& Language, const std::string& Description, const std::string& Value);
    // The MIME type (2.2: the image format); the picture bytes go to Stream at its position.
    std::string GetPicture(TStream* Stream, const std::string& Description) const;
    void SetPicture(const std::string& MimeTyp, uint8_t PicType, const std::string& Description, TStream* Stream);
    std::string GetUserDefinedURL(const std::string& Description) const;
    void SetUserDefinedURL(const std::string& Description, const std::string& Value);
    uint8_t GetRating(const std::string& aEMail) const;
    uint32_t GetPersonalPlayCounter(const std::string& aEMail) const;
    // -1 leaves a value unchanged.
    void SetRatingAndCounter(const std::string& aEMail, int32_t aRating, int32_t aCounter);
    bool GetPrivateFrame(const std::string& aOwnerID, TStream& Content) const;
    void SetPrivateFrame(const std::string& aOwnerID, TStream* Content);

    // ---- finders: index in Frames or -1 ----
    int FindFrame(TFrameIDs kind) const;
    int FindUserTextFrame(const std::string& Description) const;
    int FindCommentLyricFrame(TFrameIDs kind, const std::string& Language, const std::string& Description) const;
    int FindPictureFrame(const std::string& Description) const;
    int FindUserDefinedURLFrame(const std::string& Description) const;
    int FindPopularimeterFrame(const std::string& owner) const;
    int FindPrivateFrame(const std::string& aOwnerID) const;

    // ---- lists (the frames stay owned by the tag) ----
    using TFrameList = std::vector<TID3v2Frame*>;
    TFrameList GetAllFrames() const;
    TFrameList GetAllTextFrames() const;
    TFrameList GetAllUserTextFrames() const;
    TFrameList GetAllCommentFrames() const;
    TFrameList GetAllLyricFrames() const;
    TFrameList GetAllUserDefinedURLFrames() const;
    TFrameList GetAllPictureFrames() const;
    TFrameList GetAllPopularimeterFrames() const;
    TFrameList GetAllURLFrames() const;
    TFrameList GetAllPrivateFrames() const;
    bool ValidNewCommentFrame(const std::string& Language, const std::string& Description) const;
    bool ValidNewLyricFrame(const std::string& Language, const std::string& Description) const;
    bool ValidNewPictureFrame(const std::string& Description) const;
    bool ValidNewUserDefUrlFrame(const std::string& Description) const;
    bool ValidNewPopularimeterFrame(const std::string& EMail) const;
    std::vector<TFrameIDs> GetAllowedTextFrames() const;
    std::vector<TFrameIDs> GetAllowedURLFrames() const;
    TID3v2Frame* AddFrame(TFrameIDs aID);
    void DeleteFrame(TID3v2Frame* aFrame);

    // In file order; new frames are appended.
    std::vector<std::unique_ptr<TID3v2Frame>> Frames;

private:
    struct TWritePlan;
    TMP3Error ReadHeader(TStream& Stream);
    TMP3Error ReadFrames(int64_t bodyStart, TStream& body);
    void RemoveUnsynchronisation(TStream& Stream, TMemoryStream& body);
    // The file wrappers: existence check, name kept, stream opened, failures mapped.
    TMP3Error OnFile(const std::string& Filename, TFileMode mode, TMP3Error failure,
                     const std::function<TMP3Error(TFileStream&)>& operation);
    // With file, the song is rebuilt through a new file beside it instead of a cache.
    TMP3Error WriteImpl(TStream& Stream, TFileStream* file);
    TMP3Error RemoveImpl(TStream& Stream, TFileStream* file);
    void PlanWrite(TStream& Stream, TWritePlan& plan);
    void FinishPlan(TWritePlan& plan, TStream& Stream);
    int FindFirst(TFrameIDs kind, const std::function<bool(const TID3v2Frame&)>& match) const;
    TID3v2Frame* NewFrame(TFrameIDs kind);
    // The setters' pattern: a value writes the found frame or a new one; no value deletes it.
    void SetOrDelete(int index, bool hasValue, TFrameIDs kind, const std::function<void(TID3v2Frame&)>& set);
    void DeleteAt(int index);
    std::string GetCommentLyric(TFrameIDs kind, const std::string& Language, const std::string& Description) const;
    void SetCommentLyric(TFrameIDs kind, const std::string& Language, const std::string& Description, const std::string& Value);
    TFrameList FramesOfType(TID3v2FrameTypes type) const;
    TFrameList FramesWithID(TFrameIDs kind) const;
    std::vector<TFrameIDs> AllowedKinds(int first, int last) const;

    TID3Version FVersion;
    bool FExists = false;
    bool fFlgUnsynch = false;
    bool fFlgCompression = false;
    bool fFlgExtended = false;
    bool fFlgExperimental = false;
    bool fFlgFooterPresent = false;
    bool fFlgUnknown = false;
    uint32_t fPaddingSize = 0;
    uint32_t fTagSize = 0;
    uint32_t fDataSize = 0;
    bool fUsePadding = false;
    bool fUseClusteredPadding = true;
    std::string fFilename;
    TRebuildFaultHook fRebuildFaultHook;
    TFailureReporter fFailureReporter;
    bool fAlwaysWriteUnicode = false;
    bool fAutoCorrectCodepage = false;
    TCodePage FCharCode;
    // The last read stopped before the end of the tag: writing it back would lose frames.
    TMP3Error fIncompleteRead = MP3ERR_None;
};

// The first free "TagTemp.t" + hex name (TagTemp.t00, TagTemp.t01, ...) in the temporary folder.
std::string GetTempTagFile();
// Creates the first free TagTemp name exclusively (O_EXCL|O_NOFOLLOW, mode 0600); -1 on failure.
int CreateTempTagFile(std::string& nameOut);
// Padding that makes totalSize end on a cluster of the file's file system (2048 when unknown).
uint32_t ClusterPadding(const std::string& fileName, bool clustered, int64_t totalSize);
uint32_t PaddingForCluster(uint32_t cluster, int64_t totalSize);
uint32_t SyncsafeToInt(const uint8_t bytes[4]);
void IntToSyncsafe(uint32_t value, uint8_t bytes[4]);
