#include "support/id3v2_builder.h"
#include "tags/genres.h"
#include "tags/id3v2_tag.h"

#include <gtest/gtest.h>

namespace {

// A tag of the given version read from bytes.
void Load(TID3v2Tag& tag, const Bytes& bytes)
{
    TMemoryStream s(bytes);
    // ASSERT_EQ in a void helper only returns from the helper on failure, so the calling test
    // carries on.
    ASSERT_EQ(tag.ReadFromStream(s), MP3ERR_None);
}

std::string FrameText(const TID3v2Tag& tag, const std::string& id)
{
    for (auto& f : tag.Frames)
        if (f->FrameIDString() == id) return f->GetText();
    return "<none>";
}

TEST(ID3v2Fields, GenreNumbersBothWays)
{
    // SetGenre gets in, stored is the raw TCON text, and read is what Genre() reports. A name
    // found in the table is stored as "(n)" followed by the input, as "rock" becomes "(17)rock"
    // yet reads back as the table's "Rock". An unmatched name is stored unchanged.
    struct Set {
        std::string in, stored, read;
    } sets[] = {
        {"rock", "(17)rock", "Rock"},
        {"Goa", "(126)Goa", "Goa"},
        {"Thrash Metal", "Thrash Metal", "Thrash Metal"},
        {"", "<none>", ""},
    };
    for (auto& s : sets) {
        SCOPED_TRACE(s.in);
        TID3v2Tag tag;
        // Setting Blues first makes each row replace an existing TCON frame, so the empty row
        // shows that an empty genre deletes the frame.
        tag.SetGenre("Blues");
        tag.SetGenre(s.in);
        EXPECT_EQ(FrameText(tag, "TCON"), s.stored);
        EXPECT_EQ(tag.Genre(), s.read);
    }
    // SetText writes stored raw, bypassing SetGenre's conversion. A number in parentheses that
    // names a table entry reads as its name, as does one with only a closing parenthesis ("17)").
    // Numbers without an entry, non-digits and a reversed pair come back unchanged.
    struct Get {
        std::string stored, read;
    } gets[] = {
        {"(17)", "Rock"},
        {"(300)", "Space"},
        {"(255)", "(255)"},
        {"(1x)", "(1x)"},
        {"Rock (Live)", "Rock (Live)"},
        {"17)", "Rock"},
        {"(147)", "Synthpop"},
        {"(148)", "(148)"},
        {")(3", ")(3"},
        // A bare whole number within the table names its entry too.
        {"17", "Rock"},
        {"0", "Blues"},
        {"147", "Synthpop"},
        {"017", "Rock"},
        {"148", "148"},
        {"1984", "1984"},
        {"17a", "17a"},
        {"-1", "-1"},
        {"+17", "+17"},
        {"99999999999999999999", "99999999999999999999"},
    };
    for (auto& g : gets) {
        SCOPED_TRACE(g.stored);
        TID3v2Tag tag;
        tag.SetText(IDv2_GENRE, g.stored);
        EXPECT_EQ(tag.Genre(), g.read);
    }
}

TEST(ID3v2Fields, ZeroSeparatedValuesAreJoined)
{
    // The payload is a text frame body. Its first byte is the encoding (0 Latin-1, 1 UTF-16 with
    // mark, 2 UTF-16 big-endian, 3 UTF-8), followed by values separated by one zero byte, or two
    // in UTF-16. The expected text joins them with "/", and empty values or a final terminator add
    // nothing.
    struct Row {
        const char* what;
        Bytes payload;
        std::string text;
    } rows[] = {
        {"latin-1", B({0}) + B("A1") + B({0}) + B("A2"), "A1/A2"},
        {"final terminator", B({0}) + B("A1") + B({0}) + B("A2") + B({0}), "A1/A2"},
        {"empty value", B({0}) + B("A1") + B({0, 0}) + B("A2"), "A1/A2"},
        {"utf-8, three values", B({3}) + B("\xC3\xA4"
                                           "1") +
                                    B({0}) + B("A2") + B({0}) + B("A3"),
         "\xC3\xA4"
         "1/A2/A3"},
        {"utf-16, a mark on each", B({1}) + Utf16LE(u"A1") + B({0, 0}) + Utf16LE(u"A2"), "A1/A2"},
        {"utf-16, a zero mark", B({1, 0, 0, 'A', 0, '1', 0, 0, 0}) + Utf16LE(u"A2"), "A1/A2"},
        {"utf-16, a mark on the first only", B({1}) + Utf16LE(u"Alpha") + B({0, 0}) + Utf16LE(u"Beta", false), "Alpha/Beta"},
        {"utf-16, a big-endian mark on the first only", B({1}) + Utf16BE(u"Alpha", true) + B({0, 0}) + Utf16BE(u"Beta", false),
         "Alpha/Beta"},
        {"utf-16, no mark", B({1}) + Utf16LE(u"A1", false) + B({0, 0}) + Utf16LE(u"A2", false), "A1/A2"},
        {"utf-16, the last mark rules", B({1}) + Utf16LE(u"A1") + B({0, 0}) + Utf16BE(u"A2", true) + B({0, 0}) + Utf16BE(u"A3", false),
         "A1/A2/A3"},
        {"utf-16, an empty value", B({1}) + Utf16LE(u"A1") + B({0, 0, 0, 0}) + Utf16LE(u"A2"), "A1/A2"},
        {"utf-16 big-endian", B({2}) + Utf16BE(u"A1", false) + B({0, 0}) + Utf16BE(u"A2", false), "A1/A2"},
        {"one value", B({0}) + B("Solo") + B({0}), "Solo"},
    };
    // Version 4 separates values with a zero byte; some taggers do so in version 3 too.
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        for (const auto& r : rows) {
            SCOPED_TRACE(r.what);
            // A comment's text behind its language and empty, unmarked description.
            const bool wide = r.payload[0] == 1 || r.payload[0] == 2;
            // The row's encoding byte is reused, "eng" and the empty description's terminator are
            // inserted, and the rest of the payload follows, so the same values become the comment
            // text.
            const Bytes comment = B({r.payload[0]}) + B("eng") + (wide ? B({0, 0}) : B({0})) +
                                  Bytes(r.payload.begin() + 1, r.payload.end());
            TID3v2Tag tag;
            // One payload feeds a text frame, the genre frame and a comment, so each accessor is
            // checked on identical data.
            Load(tag, Id3v2Builder(version).frame("TPE1", r.payload).frame("TCON", r.payload).frame("COMM", comment).bytes());
            EXPECT_EQ(tag.Artist(), r.text);
            EXPECT_EQ(FrameText(tag, "TPE1"), r.text);
            EXPECT_EQ(tag.Genre(), r.text);
            EXPECT_EQ(tag.Comment(), r.text);
        }

        // Each value of a genre is looked up on its own.
        TID3v2Tag tag;
        // "17" and "(13)" are each looked up, the free text is kept, and the three results are
        // joined into Rock/Pop/Big Beat.
        Load(tag, Id3v2Builder(version).frame("TCON", B({0}) + B("17") + B({0}) + B("(13)") + B({0}) + B("Big Beat")).bytes());
        EXPECT_EQ(tag.Genre(), "Rock/Pop/Big Beat");
    }
}

TEST(ID3v2Fields, YearNormalisation)
{
    // A valid year is trimmed and zero-padded to four digits ("99" gives "0099"). Zero,
    // non-numbers and values above 9999 leave no frame. The frame ID follows the version: TYER for
    // 3, TDRC for 4, TYE for 2.
    struct Row {
        int version;
        std::string in, stored;
        const char* id;
    } rows[] = {
        {3, "99", "0099", "TYER"},
        {3, " 2001 ", "2001", "TYER"},
        {3, "0", "<none>", "TYER"},
        {3, "abc", "<none>", "TYER"},
        {3, "10000", "<none>", "TYER"},
        {3, "9999", "9999", "TYER"},
        {4, "2001", "2001", "TDRC"},
        {2, "5", "0005", "TYE"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.in);
        TID3v2Tag tag;
        // Loading an empty tag with padding gives the tag its version, which picks the frame ID
        // that SetYear writes.
        Load(tag, Id3v2Builder(r.version).padding(4).bytes());
        // A prior valid year makes the rejected rows show that the existing frame is removed.
        tag.SetYear("1980");
        tag.SetYear(r.in);
        EXPECT_EQ(FrameText(tag, r.id), r.stored);
    }
}

TEST(ID3v2Fields, CommentLanguageRules)
{
    TID3v2Tag tag;
    // Two comments are loaded: a "deu" one with an empty description and an "eng" one described
    // "d".
    Load(tag, Id3v2Builder(3).frame("COMM", B({0}) + B("deu") + B({0}) + B("x")).frame("COMM", B({0}) + B("eng") + B("d") + B({0}) + B("other")).bytes());
    // Comment() takes the comment with the empty description, whatever its language.
    EXPECT_EQ(tag.Comment(), "x");
    // SetComment rewrites that first frame, giving it the language eng and keeping the description
    // empty.
    tag.SetComment("y");
    std::string lang, desc;
    EXPECT_EQ(tag.Frames[0]->GetCommentsLyrics(lang, desc), "y");
    EXPECT_EQ(lang, "eng");
    EXPECT_EQ(desc, "");
    EXPECT_EQ(tag.GetExtendedComment("eng", "d"), "other");
    tag.SetComment("");
    EXPECT_EQ(tag.Frames.size(), 1u); // the described comment is not the Comment

    TID3v2Tag fresh;
    // On a tag without comments, the "*" language becomes eng while the "*" description is stored
    // as written.
    fresh.SetExtendedComment("*", "*", "t");
    ASSERT_EQ(fresh.Frames.size(), 1u);
    EXPECT_EQ(fresh.Frames[0]->GetCommentsLyrics(lang, desc), "t");
    EXPECT_EQ(lang, "eng");
    EXPECT_EQ(desc, "*");
    fresh.SetExtendedComment("de", "", "two"); // "de" becomes "eng"
    EXPECT_EQ(fresh.GetExtendedComment("eng", ""), "two");
    fresh.SetLyrics("words");
    EXPECT_EQ(fresh.Lyrics(), "words");
    // A "*" language matches the lyrics just set, so no new frame is valid, while a language not
    // yet present is.
    EXPECT_FALSE(fresh.ValidNewLyricFrame("*", ""));
    EXPECT_TRUE(fresh.ValidNewLyricFrame("fra", ""));
}

TEST(ID3v2Fields, RatingAndCounterMatrix)
{
    TID3v2Tag tag;
    // On an empty tag, rating 0 still creates a frame: the default owner, its terminator, rating 0
    // and no counter bytes.
    tag.SetRating(0);
    ASSERT_EQ(tag.Frames.size(), 1u);
    EXPECT_EQ(tag.Frames[0]->Payload(), B(DefaultRatingOwner) + B({0, 0}));
    // Rating 0 on a frame without a counter deletes that frame.
    tag.SetRating(0);
    EXPECT_TRUE(tag.Frames.empty());

    // 300 does not fit the rating byte, and the test expects 44, which is 300 - 256.
    tag.SetRatingAndCounter("me", 300, 7);
    EXPECT_EQ(tag.GetRating("me"), 44);
    EXPECT_EQ(tag.GetPersonalPlayCounter("me"), 7u);
    tag.SetPlayCounter(0xFFFFFFFFu); // -1: unchanged
    EXPECT_EQ(tag.PlayCounter(), 7u);
    tag.SetPlayCounter(0x80000000u); // negative: stored as 0
    EXPECT_EQ(tag.PlayCounter(), 0u);
    // A counter of 0 drops its bytes entirely, leaving the owner, its terminator and rating 44.
    EXPECT_EQ(tag.Frames[0]->Payload(), B("me") + B({0, 44}));
    tag.SetRating(0); // rating 0, no counter left: deleted
    EXPECT_TRUE(tag.Frames.empty());

    tag.SetRatingAndCounter("me", 0, 5);
    tag.SetPlayCounter(0); // rating 0 and counter 0: deleted
    EXPECT_TRUE(tag.Frames.empty());

    // A counter of -1 writes no counter. The second call finds the "*" frame, keeps its owner and
    // writes counter 2 as four big-endian bytes.
    tag.SetRatingAndCounter("*", 3, -1);
    tag.SetRatingAndCounter("*", 9, 2); // "*" keeps the found frame's owner
    EXPECT_EQ(tag.Frames[0]->Payload(), B(DefaultRatingOwner) + B({0, 9, 0, 0, 0, 2}));
    // "*" matches the existing frame, so only an owner that has no frame yet may add one.
    EXPECT_FALSE(tag.ValidNewPopularimeterFrame("*"));
    EXPECT_TRUE(tag.ValidNewPopularimeterFrame("other"));

    // A counter longer than 4 bytes reads as 0 but is a counter all the same.
    TID3v2Tag longCounter;
    // The counter bytes 1 0 0 0 0 are five long.
    Load(longCounter, Id3v2Builder(3).frame("POPM", B({'a', 0, 5, 1, 0, 0, 0, 0})).bytes());
    // The rating becomes 0, but the counter bytes keep the frame and are left as read.
    longCounter.SetRating(0);
    ASSERT_EQ(longCounter.Frames.size(), 1u);
    EXPECT_EQ(longCounter.Frames[0]->Payload(), B({'a', 0, 0, 1, 0, 0, 0, 0}));
}

TEST(ID3v2Fields, SetTextByKind)
{
    TID3v2Tag v4;
    Load(v4, Id3v2Builder(4).text("TIT2", "t").bytes());
    // In a version 4 tag, the date kind adds no frame, so the count stays at the one title.
    v4.SetText(IDv2_DATE, "0101");
    EXPECT_EQ(v4.Frames.size(), 1u);
    // Through SetText, a user text is stored as the encoding byte and the text, with no
    // description or separator.
    v4.SetText(IDv2_USERDEFINEDTEXT, "plain");
    ASSERT_EQ(v4.Frames.size(), 2u);
    EXPECT_EQ(v4.Frames[1]->FrameIDString(), "TXXX");
    EXPECT_EQ(v4.Frames[1]->Payload(), B({0}) + B("plain"));
    // The comment kind is ignored. The first empty title removes TIT2 and the second changes
    // nothing, which leaves only TXXX.
    v4.SetText(IDv2_COMMENT, "no"); // not a text kind
    v4.SetTitle("");
    v4.SetTitle("");
    EXPECT_EQ(v4.Frames.size(), 1u);
    v4.SetURL(IDv2_ARTISTURL, "http://a");
    EXPECT_EQ(v4.GetURL(IDv2_ARTISTURL), "http://a");
    v4.SetURL(IDv2_ARTISTURL, "");
    EXPECT_EQ(v4.GetURL(IDv2_ARTISTURL), "");

    TID3v2Tag tag;
    // With always-Unicode on, even ASCII is written as UTF-16 with a little-endian mark and a
    // trailing zero byte.
    tag.SetAlwaysWriteUnicode(true);
    tag.SetAlbum("A");
    EXPECT_EQ(tag.Frames[0]->Payload(), B({1, 0xFF, 0xFE, 'A', 0}));
    tag.SetUserText("k", "v");
    EXPECT_EQ(tag.GetUserText("k"), "v");
    // Empty user text deletes the frame instead of storing an empty value.
    tag.SetUserText("k", "");
    EXPECT_EQ(tag.GetAllUserTextFrames().size(), 0u);
    tag.SetURL("http://x");
    EXPECT_EQ(tag.URL(), "http://x");
    // The plain URL setter uses the user-defined URL frame with an empty description.
    EXPECT_EQ(tag.GetUserDefinedURL(""), "http://x");
}

TEST(ID3v2Fields, Pictures)
{
    Bytes png = B({0x89, 'P', 'N', 'G'});
    TID3v2Tag v2;
    // A version 2 PIC body holds the encoding, a three-letter format, type 3, the empty
    // description's terminator, then the data.
    Load(v2, Id3v2Builder(2).frame("PIC", B({0}) + B("PNG") + B({3, 0}) + png).bytes());
    TMemoryStream out(B({7}));
    // GetPicture writes at the stream's current position, so the data follows the existing byte 7,
    // and it returns the format.
    out.SetPosition(1);
    EXPECT_EQ(v2.GetPicture(&out, "*"), "PNG");
    EXPECT_EQ(out.Data(), B({7}) + png);

    TID3v2Tag none;
    TMemoryStream untouched(B({1}));
    // Without a picture the result is empty and the stream is left unwritten.
    EXPECT_EQ(none.GetPicture(&untouched, "*"), "");
    EXPECT_EQ(untouched.Data(), B({1}));
    TMemoryStream empty;
    none.SetPicture("image/png", 3, "x", &empty); // empty stream creates nothing
    none.SetPicture("image/png", 3, "x", nullptr);
    EXPECT_TRUE(none.Frames.empty());

    TID3v2Tag tag;
    TMemoryStream pic(png);
    // A new frame from a "*" MIME type and a "*" description gets image/jpeg and an empty
    // description.
    tag.SetPicture("*", 3, "*", &pic);
    ASSERT_EQ(tag.Frames.size(), 1u);
    EXPECT_EQ(tag.Frames[0]->Payload(), B({0}) + B("image/jpeg") + B({0, 3, 0}) + png);
    // Empty stream and "*" MIME: picture and MIME kept, type changed, caller gets a copy.
    TMemoryStream caller;
    tag.SetPicture("*", 4, "", &caller);
    EXPECT_EQ(tag.Frames[0]->Payload(), B({0}) + B("image/jpeg") + B({0, 4, 0}) + png);
    EXPECT_EQ(caller.Data(), png);
    // A picture with an empty description already exists, so another is not valid.
    EXPECT_FALSE(tag.ValidNewPictureFrame(""));
    // A null stream deletes the matching picture frame.
    tag.SetPicture("image/png", 3, "", nullptr);
    EXPECT_TRUE(tag.Frames.empty());

    // Private data round-trips under its owner, and an empty stream for the same owner deletes the
    // frame.
    TMemoryStream data(B({1, 2}));
    tag.SetPrivateFrame("me", &data);
    TMemoryStream back;
    EXPECT_TRUE(tag.GetPrivateFrame("me", back));
    EXPECT_EQ(back.Data(), B({1, 2}));
    TMemoryStream nothing;
    tag.SetPrivateFrame("me", &nothing);
    EXPECT_TRUE(tag.Frames.empty());
}

TEST(ID3v2Fields, FrameManagementAndLists)
{
    struct Row {
        int version;
        // These are the counts of allowed text and URL frame kinds per version, so a change to the
        // frame tables shows up here.
        size_t text, url;
    } rows[] = {{2, 31, 6}, {3, 34, 8}, {4, 45, 8}};
    for (auto& r : rows) {
        TID3v2Tag tag;
        Load(tag, Id3v2Builder(r.version).padding(4).bytes());
        EXPECT_EQ(tag.GetAllowedTextFrames().size(), r.text);
        EXPECT_EQ(tag.GetAllowedURLFrames().size(), r.url);
        if (r.version == 4) {
            tag.SetText(IDv2_RECORDINGTIME, "2001");
            auto allowed = tag.GetAllowedTextFrames();
            EXPECT_EQ(allowed.size(), r.text - 2); // TDRC is both year and recording time
        }
    }
    TID3v2Tag a, b;
    // On a default tag, the seek-frame kind yields an XXXX frame.
    EXPECT_EQ(a.AddFrame(IDv2_SEEKFRAME)->FrameIDString(), "XXXX");
    a.SetCharCode(TCodePage{"Greek", 1253, 3});
    a.SetAlwaysWriteUnicode(true);
    TID3v2Frame* added = a.AddFrame(IDv2_TITEL);
    EXPECT_EQ(added->CharCode().CodePage, 0u); // AddFrame keeps the frame defaults
    a.SetTitle("x");                           // an existing frame gets the value
    b.SetArtist("y");
    // A frame owned by another tag is not removed, and both tags keep their counts.
    a.DeleteFrame(b.Frames[0].get());
    EXPECT_EQ(a.Frames.size(), 2u);
    EXPECT_EQ(b.Frames.size(), 1u);
    // Artist becomes the third frame, after XXXX and the title.
    a.SetArtist("z");
    EXPECT_TRUE(a.Frames[2]->AlwaysWriteUnicode()); // frames the tag creates get its settings
    // The code page and auto-correction reach every existing frame, but switching always-Unicode
    // off does not, as Frames[2] shows.
    a.SetCharCode(TCodePage{"Cyrillic", 1251, 1});
    a.SetAutoCorrectCodepage(true);
    a.SetAlwaysWriteUnicode(false);
    for (auto& f : a.Frames) {
        EXPECT_EQ(f->CharCode().CodePage, 1251u);
        EXPECT_TRUE(f->AutoCorrectCodepage());
    }
    EXPECT_TRUE(a.Frames[2]->AlwaysWriteUnicode());
    // Only the title and artist count as text frames, and XXXX does not.
    EXPECT_EQ(a.GetAllTextFrames().size(), 2u);
    EXPECT_EQ(a.GetAllFrames().size(), 3u);
    // Deleting a frame the tag owns removes it.
    a.DeleteFrame(added);
    EXPECT_EQ(a.Frames.size(), 2u);
}

} // namespace
