/*
 * Declares the kind-to-ID table defined in id3v2_frame_ids.cpp, in which each TFrameIDs value is
 * the index of its row. It also declares the lookup, naming and ID-check functions defined there.
 * The enumerators, the table rows and kFrameIDCount must agree in order and count, because
 * FrameIDForVersion indexes the table directly by the kind.
 */
#pragma once
// ID3v2 frame kinds, their IDs in versions 2.2, 2.3 and 2.4, and the content types.
#include <cstdint>
#include <string>
#include <string_view>

// Stored in one byte. Each value is the row index of its entry in FrameIDTable, so reordering
// these means reordering the table.
enum TFrameIDs : uint8_t {
    IDv2_UNKNOWN,
    IDv2_ReaderExperimental,
    IDv2_ARTIST,
    IDv2_TITEL,
    IDv2_ALBUM,
    // In 2.4 this kind shares "TDRC" with IDv2_RECORDINGTIME, so that ID alone cannot tell the two
    // kinds apart.
    IDv2_YEAR,
    IDv2_GENRE,
    IDv2_TRACK,
    IDv2_COMPOSER,
    IDv2_ORIGINALARTIST,
    IDv2_COPYRIGHT,
    IDv2_ENCODEDBY,
    IDv2_LANGUAGES,
    IDv2_SOFTWARESETTINGS,
    IDv2_MEDIATYPE,
    IDv2_LENGTH,
    IDv2_PUBLISHER,
    IDv2_ORIGINALFILENAME,
    IDv2_ORIGINALLYRICIST,
    IDv2_ORIGINALRELEASEYEAR,
    IDv2_ORIGINALALBUMTITEL,
    IDv2_BPM,
    IDv2_PLAYLISTDELAY,
    IDv2_FILETYPE,
    IDv2_INITIALKEY,
    IDv2_BANDACCOMPANIMENT,
    IDv2_CONDUCTORREFINEMENT,
    IDv2_INTERPRETEDBY,
    IDv2_PARTOFASET,
    IDv2_ISRC,
    IDv2_CONTENTGROUPDESCRIPTION,
    IDv2_SUBTITLEREFINEMENT,
    IDv2_LYRICIST,
    IDv2_FILEOWNER,
    IDv2_INTERNETRADIONAME,
    IDv2_INTERNETRADIOOWNER,
    IDv2_ENCODINGTIME,
    IDv2_RECORDINGTIME,
    IDv2_RELEASETIME,
    IDv2_TAGGINGTIME,
    IDv2_MUSICIANCREDITLIST,
    IDv2_MOOD,
    IDv2_PRODUCEDNOTICE,
    IDv2_ALBUMSORTORDER,
    IDv2_PERFORMERSORTORDER,
    IDv2_TITLESORTORDER,
    IDv2_SETSUBTITLE,
    IDv2_USERDEFINEDTEXT,
    IDv2_AUDIOFILEURL,
    IDv2_ARTISTURL,
    IDv2_AUDIOSOURCEURL,
    IDv2_COMMERCIALURL,
    IDv2_COPYRIGHTURL,
    IDv2_PUBLISHERSURL,
    IDv2_RADIOSTATIONURL,
    IDv2_PAYMENTURL,
    IDv2_PICTURE,
    IDv2_LYRICS,
    IDv2_COMMENT,
    IDv2_RATING,
    IDv2_USERDEFINEDURL,
    IDv2_RECOMMENDEDBUFFERSIZE,
    IDv2_PLAYCOUNTER,
    IDv2_AUDIOENCRYPTION,
    IDv2_EVENTTIMINGCODES,
    IDv2_EQUALIZATION,
    IDv2_GENERALOBJECT,
    IDv2_LINKEDINFORMATION,
    IDv2_MUSICCDID,
    IDv2_MPEGLOOKUPTABLE,
    IDv2_REVERB,
    IDv2_VOLUMEADJUSTMENT,
    IDv2_SYNCHRONIZEDLYRICS,
    IDv2_SYNCEDTEMPOCODES,
    IDv2_UNIQUEFILEID,
    IDv2_COMMERCIALFRAME,
    IDv2_ENCRYPTIONMETHODREGISTRATION,
    IDv2_GROUPIDREGISTRATION,
    IDv2_OWNERSHIP,
    IDv2_PRIVATE,
    IDv2_POSITIONSYNCHRONISATION,
    IDv2_TERMSOFUSE,
    IDv2_SEEKPOINTINDEX,
    IDv2_SEEKFRAME,
    IDv2_SIGNATURE,
    IDv2_INVOLVEDPEOPLE,
    // This kind and the four after it have "----" as their 2.4 ID.
    IDv2_ENCRYPTEDMETAFRAME,
    IDv2_RECORDINGDATES,
    IDv2_DATE,
    IDv2_TIME,
    IDv2_SIZE,
};
// FrameIDForVersion treats any kind at or above this value as IDv2_UNKNOWN.
constexpr int kFrameIDCount = 91;

struct TFrameIDEntry {
    const char* IDs[3]; // versions 2, 3, 4; "---"/"----" where the kind does not exist
    // Display text only; no lookup shown here compares it.
    const char* Description;
};
extern const TFrameIDEntry FrameIDTable[kFrameIDCount];

// The ID of a kind in a tag of the given major version (2, 3 or 4; others use the 2.4 column).
const char* FrameIDForVersion(TFrameIDs kind, uint8_t version);

// FrameTypeName's array lists names in this same order, indexed by the value.
enum TID3v2FrameTypes : uint8_t {
    FT_INVALID,
    FT_UNKNOWN,
    FT_TextFrame,
    FT_CommentFrame,
    FT_LyricFrame,
    FT_UserDefinedURLFrame,
    FT_PictureFrame,
    FT_PopularimeterFrame,
    FT_URLFrame,
    FT_UserTextFrame,
};
const char* FrameTypeName(TID3v2FrameTypes t);

// Only 0-9 and A-Z; any length, the empty ID included.
bool ValidFrameID(std::string_view id);
// At least 3 characters, the first one 'T'.
bool IsTextFrameID(std::string_view id);
