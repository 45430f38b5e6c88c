/*
 * Maps each frame kind to its ID in ID3v2.2, 2.3 and 2.4 through one table indexed by the kind's
 * value, and offers small checks on frame IDs. FrameIDForVersion picks a row and a column. Rows
 * hold "---" or "----" where the kind has no ID in that version, and such a placeholder fails
 * ValidFrameID because '-' is neither a letter nor a digit. FrameTypeName turns a content type
 * into its enumerator name for display. ReadFrames in id3v2_tag.cpp stops at the first ID that
 * ValidFrameID rejects and treats the rest of the tag as padding.
 */
#include "tags/id3v2_frame_ids.h"

// Spellings are kept as stored files and callers know them.
const TFrameIDEntry FrameIDTable[kFrameIDCount] = {
    {{"XXX", "XXXX", "XXXX"}, "Unknown/experimental Frame"},
    {{"XMP", "XMP3", "XMP3"}, "Tag reader experimental Frame"},
    {{"TP1", "TPE1", "TPE1"}, "Lead artist(s)/Lead performer(s)/Soloist(s)/Performing group"},
    {{"TT2", "TIT2", "TIT2"}, "Title/Songname/Content description"},
    {{"TAL", "TALB", "TALB"}, "Album/Movie/Show title"},
    {{"TYE", "TYER", "TDRC"}, "Year"},
    {{"TCO", "TCON", "TCON"}, "Content type"},
    {{"TRK", "TRCK", "TRCK"}, "Track number/Position in set"},
    {{"TCM", "TCOM", "TCOM"}, "Composer"},
    {{"TOA", "TOPE", "TOPE"}, "Original artist(s)/performer(s)"},
    {{"TCR", "TCOP", "TCOP"}, "Copyright message"},
    {{"TEN", "TENC", "TENC"}, "Encoded by"},
    {{"TLA", "TLAN", "TLAN"}, "Language(s)"},
    {{"TSS", "TSSE", "TSSE"}, "Software/hardware and settings used for encoding"},
    {{"TMT", "TMED", "TMED"}, "Media type"},
    {{"TLE", "TLEN", "TLEN"}, "Length"},
    {{"TPB", "TPUB", "TPUB"}, "Publisher"},
    {{"TOF", "TOFN", "TOFN"}, "Original filename"},
    {{"TOL", "TOLY", "TOLY"}, "Original Lyricist(s)/text writer(s)"},
    {{"TOR", "TORY", "TDOR"}, "Original release year"},
    {{"TOT", "TOAL", "TOAL"}, "Original album/Movie/Show title"},
    {{"TBP", "TBPM", "TBPM"}, "BPM (Beats Per Minute)"},
    {{"TDY", "TDLY", "TDLY"}, "Playlist delay"},
    {{"TFT", "TFLT", "TFLT"}, "File type"},
    {{"TKE", "TKEY", "TKEY"}, "Initial key"},
    {{"TP2", "TPE2", "TPE2"}, "Band/Orchestra/Accompaniment"},
    {{"TP3", "TPE3", "TPE3"}, "Conductor/Performer refinement"},
    {{"TP4", "TPE4", "TPE4"}, "Interpreted, remixed, or otherwise modified by"},
    {{"TPA", "TPOS", "TPOS"}, "Part of a set"},
    {{"TRC", "TSRC", "TSRC"}, "ISRC (International Standard Recording Code)"},
    {{"TT1", "TIT1", "TIT1"}, "Content group description"},
    {{"TT3", "TIT3", "TIT3"}, "Subtitle/Description refinement"},
    {{"TXT", "TEXT", "TEXT"}, "Lyricist/text writer"},
    {{"---", "TOWN", "TOWN"}, "File owner/licensee"},
    {{"---", "TRSN", "TRSN"}, "Internet radio station name"},
    {{"---", "TRSO", "TRSO"}, "Internet radio station owner"},
    {{"---", "----", "TDEN"}, "Encoding time"},
    {{"---", "----", "TDRC"}, "Recording time"},
    {{"---", "----", "TDRL"}, "Release time"},
    {{"---", "----", "TDTG"}, "Tagging time"},
    {{"---", "----", "TMCL"}, "Musician credits list"},
    {{"---", "----", "TMOO"}, "Mood"},
    {{"---", "----", "TPRO"}, "Produced notice"},
    {{"---", "----", "TSOA"}, "Album sort order"},
    {{"---", "----", "TSOP"}, "Performer sort order"},
    {{"---", "----", "TSOT"}, "Title sort order"},
    {{"---", "----", "TSST"}, "Set subtitle"},
    {{"TXX", "TXXX", "TXXX"}, "User defined text information frame"},
    {{"WAF", "WOAF", "WOAF"}, "Official audio file webpage"},
    {{"WAR", "WOAR", "WOAR"}, "Official artist/performer webpage"},
    {{"WAS", "WOAS", "WOAS"}, "Official audio source webpage"},
    {{"WCM", "WCOM", "WCOM"}, "Commercial information"},
    {{"WCP", "WCOP", "WCOP"}, "Copyright/Legal information"},
    {{"WPB", "WPUB", "WPUB"}, "Publishers official webpage"},
    {{"---", "WORS", "WORS"}, "Official internet radio station homepage"},
    {{"---", "WPAY", "WPAY"}, "Payment"},
    {{"PIC", "APIC", "APIC"}, "Attached picture"},
    {{"ULT", "USLT", "USLT"}, "Unsychronized lyric/text transcription"},
    {{"COM", "COMM", "COMM"}, "Comments"},
    {{"POP", "POPM", "POPM"}, "Popularimeter"},
    {{"WXX", "WXXX", "WXXX"}, "User defined URL link frame"},
    {{"BUF", "RBUF", "RBUF"}, "Recommended buffer size"},
    {{"CNT", "PCNT", "PCNT"}, "Play counter"},
    {{"CRA", "AENC", "AENC"}, "Audio encryption"},
    {{"ETC", "ETCO", "ETCO"}, "Event timing codes"},
    {{"EQU", "EQUA", "EQU2"}, "Equalization"},
    {{"GEO", "GEOB", "GEOB"}, "General encapsulated object"},
    {{"LNK", "LINK", "LINK"}, "Linked information"},
    {{"MCI", "MCDI", "MCDI"}, "Music CD Identifier"},
    {{"MLL", "MLLT", "MLLT"}, "MPEG location lookup table"},
    {{"REV", "RVRB", "RVRB"}, "Reverb"},
    {{"RVA", "RVAD", "RVA2"}, "Relative volume adjustment"},
    {{"SLT", "SYLT", "SYLT"}, "Synchronized lyric/text"},
    {{"STC", "SYTC", "SYTC"}, "Synced tempo codes"},
    {{"UFI", "UFID", "UFID"}, "Unique file identifier"},
    {{"---", "COMR", "COMR"}, "Commercial frame"},
    {{"---", "ENCR", "ENCR"}, "Encryption method registration"},
    {{"---", "GRID", "GRID"}, "Group identification registration"},
    {{"---", "OWNE", "OWNE"}, "Ownership frame"},
    {{"PRV", "PRIV", "PRIV"}, "Private frame"},
    {{"---", "POSS", "POSS"}, "Position synchronisation frame"},
    {{"---", "USER", "USER"}, "Terms of use"},
    {{"---", "----", "ASPI"}, "Audio seek point index"},
    {{"---", "----", "SEEK"}, "Seek frame"},
    {{"---", "----", "SIGN"}, "Signature frame"},
    {{"IPL", "IPLS", "TIPL"}, "Involved people list"},
    {{"CRM", "----", "----"}, "Encrypted meta frame"},
    {{"TRD", "TRDA", "----"}, "Recording dates"},
    {{"TDA", "TDAT", "----"}, "Date"},
    {{"TIM", "TIME", "----"}, "Time"},
    {{"TSI", "TSIZ", "----"}, "Size"},
};

const char* FrameIDForVersion(TFrameIDs kind, uint8_t version)
{
    // Version 2 picks column 0 and version 3 column 1. Every other value, 4 as well as 0 or 5,
    // picks column 2.
    int column = version == 2 ? 0 : version == 3 ? 1
                                                 : 2;
    // Values past the table fall back to the first row, so kind 200 with version 3 returns "XXXX"
    // instead of reading beyond the array.
    if (kind >= kFrameIDCount) kind = IDv2_UNKNOWN;
    // The result may be a placeholder: IDv2_MOOD with version 3 gives "----", so a caller about to
    // write the ID can test it with ValidFrameID first.
    return FrameIDTable[kind].IDs[column];
}

const char* FrameTypeName(TID3v2FrameTypes t)
{
    // The entries follow TID3v2FrameTypes in order, so a new content type needs its name added at
    // the same position.
    static const char* const names[] = {
        "FT_INVALID",
        "FT_UNKNOWN",
        "FT_TextFrame",
        "FT_CommentFrame",
        "FT_LyricFrame",
        "FT_UserDefinedURLFrame",
        "FT_PictureFrame",
        "FT_PopularimeterFrame",
        "FT_URLFrame",
        "FT_UserTextFrame",
    };
    // The division gives the entry count. FT_UserTextFrame (9) yields "FT_UserTextFrame", while 10
    // or more yields "?" instead of indexing past the array.
    return t < sizeof names / sizeof names[0] ? names[t] : "?";
}

bool ValidFrameID(std::string_view id)
{
    // Lower-case letters fail, so "Tit2" is rejected. The zero bytes of padding fail as well,
    // which is how ReadFrames finds where the frames end.
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    // Also reached for the empty ID, since the loop then never runs.
    return true;
}

// Only the first character is checked, not validity: "TXXX" and "T---" both count, while "T" and
// "TT" do not.
bool IsTextFrameID(std::string_view id) { return id.size() >= 3 && id[0] == 'T'; }
