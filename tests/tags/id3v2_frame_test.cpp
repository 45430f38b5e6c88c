/*
 * Tests TID3v2Frame on its own, without a tag. FrameWith builds a frame from a bare payload
 * through SetData, and ReadFrame builds one from header and body bytes through ReadFromStream once
 * the ID has been consumed. Written serialises a frame with or without unsynchronisation. The
 * tests cover decoding of each text encoding, the payload each setter writes, the structured
 * getters, header flags, version 4 data-length and unsynchronisation handling, frame ID and kind
 * lookup, and refusal of sizes that the bytes or the version cannot hold.
 */
#include "support/id3v2_builder.h"
#include "tags/id3v2_frame.h"

#include <gtest/gtest.h>

namespace {

// Only the payload is set, so no header flags are read; tests use this where the body alone
// matters.
TID3v2Frame FrameWith(const std::string& id, int version, const Bytes& payload)
{
    TID3v2Frame f(id, uint8_t(version));
    TMemoryStream s(payload);
    f.SetData(s);
    return f;
}

// Returns the whole frame, header included, as WriteToStream or WriteUnsyncedToStream produce it.
Bytes Written(TID3v2Frame& f, bool unsynced = false)
{
    TMemoryStream out;
    if (unsynced) f.WriteUnsyncedToStream(out);
    else f.WriteToStream(out);
    return out.Data();
}

// Reads a frame from header+body bytes as the tag's reader does (the ID read first).
TID3v2Frame ReadFrame(int version, const Bytes& bytes)
{
    TMemoryStream s(bytes);
    // Version 2 IDs have three characters and later ones four. The stream is left just past the ID
    // because ReadFromStream starts reading there.
    size_t idLen = version == 2 ? 3 : 4;
    TID3v2Frame f(std::string(bytes.begin(), bytes.begin() + idLen), uint8_t(version));
    s.SetPosition(idLen);
    f.ReadFromStream(s);
    return f;
}

TEST(ID3v2Frame, TextDecodingByEncoding)
{
    // Encoding 7 falls back to Latin-1, UTF-16 without a mark is read as little-endian, and an odd
    // trailing UTF-16 byte is dropped. Zeros and whitespace are trimmed at both ends, a Latin-1
    // byte is decoded as Windows-1252, and a surrogate pair becomes one four-byte UTF-8 character.
    struct Row {
        const char* name;
        Bytes payload;
        std::string text;
    } rows[] = {
        {"latin1", B({0}) + B("ABC"), "ABC"},
        {"utf16 LE bom", B({1, 0xFF, 0xFE, 0x41, 0, 0x42, 0}), "AB"},
        {"utf16 BE bom", B({1, 0xFE, 0xFF, 0, 0x41, 0, 0x42}), "AB"},
        {"utf16 leading terminator", B({1, 0x00, 0x00, 0x41, 0, 0x42, 0}), "AB"},
        {"utf16 without a mark read whole LE", B({1}) + Utf16LE(u"NoBOM Title", false), "NoBOM Title"},
        {"utf16 one character without a mark", B({1, 0x41, 0}), "A"},
        {"utf16 BE no bom", B({2, 0, 0x41, 0, 0x42}), "AB"},
        {"utf8", B({3, 0xC3, 0xA9}), "\xC3\xA9"},
        {"unknown encoding as latin1", B({7}) + B("ABC"), "ABC"},
        {"empty payload", Bytes{}, ""},
        {"encoding byte only", B({1}), ""},
        {"utf16 odd byte dropped", B({1, 0xFF, 0xFE, 0x41, 0, 0x42}), "A"},
        {"trimmed both ends", B({0, ' ', 0, 'A', ' ', 'B', 0, '\t'}), "A B"},
        {"terminator trimmed", B({1, 0xFF, 0xFE, 0x41, 0, 0, 0}), "A"},
        {"windows-1252 byte", B({0, 0x80}), "\xE2\x82\xAC"},
        {"surrogate pair", B({1, 0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FrameWith("TIT2", 3, r.payload).GetText(), r.text);
    }
}

TEST(ID3v2Frame, AutoCorrectCodepageDecodesSingleByteText)
{
    auto f = FrameWith("TIT2", 3, B({0, 0xE0, 0xE1}));
    EXPECT_EQ(f.GetText(), "\xC3\xA0\xC3\xA1"); // Windows-1252: à á
    f.SetCharCode(TCodePage{"Cyrillic", 1251, 0});
    EXPECT_EQ(f.GetText(), "\xC3\xA0\xC3\xA1"); // not used until switched on
    f.SetAutoCorrectCodepage(true);
    EXPECT_EQ(f.GetText(), "\xD0\xB0\xD0\xB1"); // а б
}

TEST(ID3v2Frame, SetterPayloads)
{
    // Each row sets up a fresh frame, runs one setter and compares the whole payload. Text stays
    // Latin-1 when it fits Windows-1252 and otherwise, or with always-Unicode, goes to UTF-16 with
    // a little-endian mark. A two-letter comment language becomes eng, an empty URL becomes one
    // space, and a user URL's address stays single-byte. A counter takes four big-endian bytes
    // (256 gives 0 0 1 0), and a zero counter is left out.
    struct Row {
        const char* name;
        int version;
        bool alwaysUnicode;
        std::function<void(TID3v2Frame&)> set;
        Bytes payload;
    } rows[] = {
        {"text latin1", 3, false, [](TID3v2Frame& f) { f.SetText("ABC"); }, B({0, 'A', 'B', 'C'})},
        {"text above 255", 3, false, [](TID3v2Frame& f) { f.SetText("\xD0\x96"); }, B({1, 0xFF, 0xFE, 0x16, 0x04})},
        {"text always unicode", 3, true, [](TID3v2Frame& f) { f.SetText("A"); }, B({1, 0xFF, 0xFE, 'A', 0})},
        {"text 1252 char", 3, false, [](TID3v2Frame& f) { f.SetText("\xC3\xA9"); }, B({0, 0xE9})},
        {"user text", 3, false, [](TID3v2Frame& f) { f.SetUserText("d", "v"); }, B({0, 'd', 0, 'v'})},
        {"user text unicode", 3, false, [](TID3v2Frame& f) { f.SetUserText("d", "\xD0\x96"); },
         B({1, 0xFF, 0xFE, 'd', 0, 0, 0, 0xFF, 0xFE, 0x16, 0x04})},
        {"comment two-letter language", 3, false, [](TID3v2Frame& f) { f.SetCommentsLyrics("de", "", "x"); },
         B({0, 'e', 'n', 'g', 0, 'x'})},
        {"comment three-letter language", 3, false, [](TID3v2Frame& f) { f.SetCommentsLyrics("deu", "d", "x"); },
         B({0, 'd', 'e', 'u', 'd', 0, 'x'})},
        {"comment unicode", 3, true, [](TID3v2Frame& f) { f.SetCommentsLyrics("eng", "", "x"); },
         B({1, 'e', 'n', 'g', 0xFF, 0xFE, 0, 0, 0xFF, 0xFE, 'x', 0})},
        {"url empty becomes blank", 3, false, [](TID3v2Frame& f) { f.SetURL(""); }, B({' '})},
        {"user url ignores always-unicode", 3, true, [](TID3v2Frame& f) { f.SetUserdefinedURL("d", "http://a"); },
         B({0, 'd', 0}) + B("http://a")},
        {"user url unicode description", 3, false, [](TID3v2Frame& f) { f.SetUserdefinedURL("\xD0\x96", "u"); },
         B({1, 0xFF, 0xFE, 0x16, 0x04, 0, 0, 'u'})},
        {"rating", 3, false, [](TID3v2Frame& f) { f.SetRating("a", 5); }, B({'a', 0, 5})},
        {"counter", 3, false, [](TID3v2Frame& f) { f.SetPersonalPlayCounter("a", 256); }, B({'a', 0, 0, 0, 0, 1, 0})},
        {"counter zero", 3, false, [](TID3v2Frame& f) { f.SetPersonalPlayCounter("a", 0); }, B({'a', 0, 0})},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        TID3v2Frame f(r.version == 2 ? "TT2" : "TIT2", uint8_t(r.version));
        f.SetAlwaysWriteUnicode(r.alwaysUnicode);
        r.set(f);
        EXPECT_EQ(f.Payload(), r.payload);
        EXPECT_EQ(f.Header()[7], r.payload.size()); // size field follows the payload
    }
}

TEST(ID3v2Frame, PictureSetterRules)
{
    // Version 3 keeps the MIME type as given and stores type 25 as 0 while keeping 3. Version 2
    // maps to a three-letter format: image/png to PNG, the differently cased image/PNG and
    // image/jpeg to JPG, and GIF unchanged.
    struct Row {
        int version;
        std::string mime;
        int type;
        Bytes prefix;
    } rows[] = {
        {3, "image/png", 25, B({0}) + B("image/png") + B({0, 0})},
        {3, "image/jpeg", 3, B({0}) + B("image/jpeg") + B({0, 3})},
        {2, "image/png", 3, B({0}) + B("PNG") + B({3})},
        {2, "image/PNG", 3, B({0}) + B("JPG") + B({3})},
        {2, "image/jpeg", 3, B({0}) + B("JPG") + B({3})},
        {2, "GIF", 3, B({0}) + B("GIF") + B({3})},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.mime + " v" + std::to_string(r.version));
        TID3v2Frame f(r.version == 2 ? "PIC" : "APIC", uint8_t(r.version));
        TMemoryStream pic(B({1, 2, 3}));
        pic.SetPosition(2); // the whole stream is taken, from its start
        f.SetPicture(r.mime, uint8_t(r.type), "", pic);
        // After the prefix come the empty description's terminator and the full picture bytes.
        EXPECT_EQ(f.Payload(), r.prefix + B({0, 1, 2, 3}));
    }
}

TEST(ID3v2Frame, StructuredGetters)
{
    std::string d, l;
    auto ut = FrameWith("TXXX", 3, B({1}) + Utf16LE(u"de") + B({0, 0}) + Utf16LE(u"val"));
    EXPECT_EQ(ut.GetUserText(d), "val");
    EXPECT_EQ(d, "de");
    auto utBare = FrameWith("TXXX", 3, B({1}) + Utf16LE(u"de", false) + B({0, 0}) + Utf16LE(u"val", false));
    EXPECT_EQ(utBare.GetUserText(d), "val");
    EXPECT_EQ(d, "de");
    // Without a terminator no description can be split off, so both the value and the description
    // come back empty.
    auto ut2 = FrameWith("TXXX", 3, B({0, 'x'}));
    EXPECT_EQ(ut2.GetUserText(d), "");
    EXPECT_EQ(d, "");

    auto cm = FrameWith("COMM", 3, B({0}) + B("deu") + B("desc") + B({0}) + B("text"));
    EXPECT_EQ(cm.GetCommentsLyrics(l, d), "text");
    EXPECT_EQ(l, "deu");
    EXPECT_EQ(d, "desc");
    // The description's mark holds for a text without one.
    auto cmBig = FrameWith("COMM", 3, B({1}) + B("eng") + Utf16BE(u"d", true) + B({0, 0}) + Utf16BE(u"text", false));
    EXPECT_EQ(cmBig.GetCommentsLyrics(l, d), "text");
    EXPECT_EQ(d, "d");
    // Without a terminator, everything after the language becomes the description and the text is
    // empty.
    auto cmNoTerm = FrameWith("COMM", 3, B({0}) + B("engabc"));
    EXPECT_EQ(cmNoTerm.GetCommentsLyrics(l, d), "");
    EXPECT_EQ(d, "abc");
    // A payload ending right after the language yields an empty language and an empty text.
    auto cmShort = FrameWith("COMM", 3, B({0}) + B("eng"));
    EXPECT_EQ(cmShort.GetCommentsLyrics(l, d), "");
    EXPECT_EQ(l, "");

    // An odd-aligned $00 $00 inside UTF-16 text is no terminator.
    auto wx = FrameWith("WXXX", 3, B({1, 0xFF, 0xFE, 0x00, 0x01, 0x00, 0x00}) + B(" http://x "));
    EXPECT_EQ(wx.GetUserdefinedURL(d), "http://x");
    EXPECT_EQ(d, "\xC4\x80");
    // A plain URL frame comes back as stored, with its spaces and control byte.
    EXPECT_EQ(FrameWith("WOAR", 3, B(" u\x01")).GetURL(), " u\x01");

    TMemoryStream data;
    std::string mime;
    // type starts at a value no row uses, so reading 3 proves that GetPicture wrote it.
    uint8_t type = 9;
    auto apic = FrameWith("APIC", 3, B({0}) + B("image/png") + B({0, 3}) + B("cover") + B({0, 0x89, 'P'}));
    EXPECT_TRUE(apic.GetPicture(mime, type, d, data));
    EXPECT_EQ(mime, "image/png");
    EXPECT_EQ(type, 3);
    EXPECT_EQ(d, "cover");
    EXPECT_EQ(data.Data(), B({0x89, 'P'}));
    // A version 2 PIC frame returns its three-letter format as the MIME type.
    auto pic2 = FrameWith("PIC", 2, B({0}) + B("JPG") + B({4, 0, 0xFF, 0xD8}));
    TMemoryStream data2;
    EXPECT_TRUE(pic2.GetPicture(mime, type, d, data2));
    EXPECT_EQ(mime, "JPG");
    EXPECT_EQ(type, 4);
    EXPECT_EQ(data2.Data(), B({0xFF, 0xD8}));
    // No end to the MIME type, no picture data, too short: False.
    for (const Bytes& p : {B({0}) + B("image/png"), B({0}) + B("image/png") + B({0, 3, 0}), B({0, 'a', 0, 3})}) {
        TMemoryStream sink;
        EXPECT_FALSE(FrameWith("APIC", 3, p).GetPicture(mime, type, d, sink));
        // A failed read writes nothing to the sink.
        EXPECT_EQ(sink.Size(), 0);
    }

    std::string mail;
    // Counter bytes 0 0 1 0 read big-endian give 256.
    auto popm = FrameWith("POPM", 3, B({'a', 0, 5, 0, 0, 1, 0}));
    EXPECT_EQ(popm.GetRating(mail), 5);
    EXPECT_EQ(mail, "a");
    EXPECT_EQ(popm.GetPersonalPlayCounter(mail), 256u);
    // A five-byte counter reads as 0.
    EXPECT_EQ(FrameWith("POPM", 3, B({'a', 0, 5, 0, 0, 0, 1, 0})).GetPersonalPlayCounter(mail), 0u);
    // With no terminator the whole payload is the owner and the rating is 0.
    EXPECT_EQ(FrameWith("POPM", 3, B({'a', 'b'})).GetRating(mail), 0);
    EXPECT_EQ(mail, "ab");

    TMemoryStream priv;
    std::string owner;
    EXPECT_TRUE(FrameWith("PRIV", 3, B({'o', 0, 1, 2})).GetPrivateFrame(owner, priv));
    EXPECT_EQ(owner, "o");
    EXPECT_EQ(priv.Data(), B({1, 2}));
    // A PRIV frame with no data after its owner reports false.
    EXPECT_FALSE(FrameWith("PRIV", 3, B({'o', 0})).GetPrivateFrame(owner, priv));
}

TEST(ID3v2Frame, SetRatingKeepsCounterBytesOfAnyLength)
{
    auto f = FrameWith("POPM", 3, B({'a', 0, 5, 1, 0, 0, 0, 0}));
    // With the same owner only the rating byte changes, and the five counter bytes stay.
    f.SetRating("a", 7);
    EXPECT_EQ(f.Payload(), B({'a', 0, 7, 1, 0, 0, 0, 0}));
    auto g = FrameWith("POPM", 3, B({'a', 0, 5, 0, 0, 0, 0}));
    // With a new owner and an all-zero counter, the payload is rebuilt without counter bytes.
    g.SetRating("b", 1);
    EXPECT_EQ(g.Payload(), B({'b', 0, 1}));
}

TEST(ID3v2Frame, Unsynchronisation)
{
    // A zero is inserted after each FF that is followed by 00 or by a byte of E0 or more, and
    // after a final FF. Unsynchronise returns whether it inserted any, and each output is reversed
    // to check the round trip.
    struct Row {
        Bytes in, out;
        bool changed;
    } rows[] = {
        {B({0xFF, 0xE0}), B({0xFF, 0, 0xE0}), true},
        {B({0xFF, 0x41}), B({0xFF, 0x41}), false},
        {B({0x41, 0xFF}), B({0x41, 0xFF, 0}), true},
        {B({0xFF, 0x00}), B({0xFF, 0, 0}), true},
        {Bytes{}, Bytes{}, false},
    };
    for (auto& r : rows) {
        TMemoryStream in(r.in), out;
        EXPECT_EQ(Unsynchronise(in, out), r.changed);
        EXPECT_EQ(out.Data(), r.out);
        // And back.
        TMemoryStream back;
        out.SetPosition(0);
        TID3v2Frame::RemoveUnsynchronisation(out, back, out.Size());
        EXPECT_EQ(back.Data(), r.in);
    }
    struct Removal {
        Bytes in, out;
    } removals[] = {{B({0xFF, 0, 0, 0x41}), B({0xFF, 0, 0x41})}, {B({0xFF, 0, 0xFF, 0}), B({0xFF, 0xFF})}};
    for (auto& r : removals) {
        TMemoryStream in(r.in), out;
        TID3v2Frame::RemoveUnsynchronisation(in, out, in.Size());
        EXPECT_EQ(out.Data(), r.out);
    }
    TMemoryStream shortIn(B({1, 2})), out;
    // Asking for more bytes than the stream holds throws EReadError.
    EXPECT_THROW(TID3v2Frame::RemoveUnsynchronisation(shortIn, out, 3), EReadError);
}

TEST(ID3v2Frame, IDsKindsAndDescriptions)
{
    // An ID not valid for the version becomes XXXX, or XXX in version 2. This covers lowercase
    // letters, a three-letter ID in version 3 and a four-letter ID in version 2.
    EXPECT_EQ(TID3v2Frame("abcd", 3).FrameIDString(), "XXXX");
    EXPECT_EQ(TID3v2Frame("TIT", 3).FrameIDString(), "XXXX");
    EXPECT_EQ(TID3v2Frame("TT2", 2).FrameIDString(), "TT2");
    EXPECT_EQ(TID3v2Frame("TIT2", 2).FrameIDString(), "XXX");
    // An unknown but valid ID names itself in the description, while XXXX has its own text.
    EXPECT_EQ(TID3v2Frame("TXYZ", 3).FrameTypeDescription(), "Unknown Frame (TXYZ)");
    EXPECT_EQ(TID3v2Frame("XXXX", 3).FrameTypeDescription(), "Unknown/experimental Frame");
    // TDRC maps to the year kind only in version 4.
    TID3v2Frame tdrc("TDRC", 4);
    EXPECT_EQ(tdrc.FrameTypeDescription(), "Year");
    EXPECT_EQ(tdrc.FrameID(), IDv2_YEAR);
    EXPECT_EQ(TID3v2Frame("TDRC", 3).FrameID(), IDv2_UNKNOWN);

    // Known IDs map to their kind by version, an unlisted ID starting with T is a text frame, and
    // PRIV or a version 3 ID in a version 2 frame is unknown.
    struct Row {
        const char* id;
        int version;
        TID3v2FrameTypes type;
    } rows[] = {
        {"TIT2", 3, FT_TextFrame},
        {"TXXX", 3, FT_UserTextFrame},
        {"TXX", 2, FT_UserTextFrame},
        {"TXYZ", 4, FT_TextFrame},
        {"COMM", 3, FT_CommentFrame},
        {"COM", 2, FT_CommentFrame},
        {"USLT", 4, FT_LyricFrame},
        {"WXXX", 3, FT_UserDefinedURLFrame},
        {"APIC", 3, FT_PictureFrame},
        {"PIC", 2, FT_PictureFrame},
        {"POPM", 3, FT_PopularimeterFrame},
        {"WOAR", 3, FT_URLFrame},
        {"WPB", 2, FT_URLFrame},
        {"WORS", 4, FT_URLFrame},
        {"PRIV", 3, FT_UNKNOWN},
        {"APIC", 2, FT_UNKNOWN},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(TID3v2Frame(r.id, uint8_t(r.version)).FrameType(), r.type);
    }
    // An empty ID is accepted, while one with an embedded zero is refused.
    EXPECT_TRUE(ValidFrameID(""));
    EXPECT_FALSE(ValidFrameID(std::string("TI\0T", 4)));
}

TEST(ID3v2Frame, DefaultsAndFlags)
{
    TID3v2Frame f("TIT2", 3);
    EXPECT_EQ(f.CharCode().Description, "System default");
    EXPECT_EQ(f.CharCode().CodePage, 0u);
    EXPECT_FALSE(f.AutoCorrectCodepage());
    EXPECT_FALSE(f.AlwaysWriteUnicode());
    EXPECT_TRUE(f.FlagTagAlterPreservation());

    // A version 3 frame with tag-alter, read-only and grouping bits set.
    auto g = ReadFrame(3, B("TIT2") + BE32(3) + B({0xA0, 0x20, 7, 0, 'A'}));
    EXPECT_FALSE(g.FlagTagAlterPreservation());
    EXPECT_TRUE(g.FlagReadOnly());
    EXPECT_TRUE(g.FlagGroupingIndentity());
    EXPECT_EQ(g.GroupID(), 7);
    EXPECT_EQ(g.GetText(), "A");
    g.SetText("B"); // read only is cleared, tag alter and grouping stay
    EXPECT_EQ(g.Header()[8], 0x80);
    EXPECT_EQ(g.Header()[9], 0x20);
    // The written frame keeps the group byte ahead of the new payload, so the size is 3 again.
    EXPECT_EQ(Written(g), B("TIT2") + BE32(3) + B({0x80, 0x20, 7, 0, 'B'}));

    // Version 2 headers have a three-byte size and no flags, so file-alter preservation reads true
    // and read-only false.
    auto v2 = ReadFrame(2, B("TT2") + B({0, 0, 2, 0, 'A'}));
    EXPECT_TRUE(v2.FlagFileAlterPreservation());
    EXPECT_FALSE(v2.FlagReadOnly());
    EXPECT_EQ(v2.GetText(), "A");
}

TEST(ID3v2Frame, UnparsableFramesStayRaw)
{
    // Flag 80 in the second flag byte is compression. The five body bytes stay uninterpreted and
    // are written back unchanged.
    auto f = ReadFrame(3, B("TIT2") + BE32(5) + B({0, 0x80, 0, 0, 0, 9, 1}));
    EXPECT_FALSE(f.Parsable());
    EXPECT_TRUE(f.FlagCompression());
    EXPECT_EQ(f.GetText(), "");
    EXPECT_EQ(f.DataSize(), 5u);
    EXPECT_EQ(Written(f), B("TIT2") + BE32(5) + B({0, 0x80, 0, 0, 0, 9, 1}));
    f.SetText("x"); // replaced and flags reset, but still not interpreted
    EXPECT_EQ(f.Header()[9], 0);
    EXPECT_EQ(f.GetText(), "");

    // Compressed and grouped: the new payload carries no group byte, so none is announced.
    auto g = ReadFrame(3, B("TIT2") + BE32(4) + B({0, 0xA0, 9, 0, 0, 0}));
    g.SetText("fuzz");
    // Reading the written frame back shows that its flags and size agree with the new payload.
    EXPECT_EQ(ReadFrame(3, Written(g)).GetText(), "fuzz");
}

TEST(ID3v2Frame, Version4DataLengthAndUnsynchronisation)
{
    // Flag 01 puts a four-byte data length ahead of the payload, so size 7 is 4 + 3.
    auto dli = ReadFrame(4, B("TIT2") + Syncsafe(7) + B({0, 0x01}) + BE32(3) + B({0, 'A', 'B'}));
    EXPECT_EQ(dli.GetText(), "AB");
    EXPECT_EQ(dli.DataLength(), 3);
    // Writing drops the data length and its flag, which leaves size 3.
    EXPECT_EQ(Written(dli), B("TIT2") + Syncsafe(3) + B({0, 0, 0, 'A', 'B'}));

    Bytes body = B({0, 0xFF, 0xE0});
    // Flag 02 marks the body as unsynchronised, and the zero inserted after FF makes it 4 bytes.
    auto uns = ReadFrame(4, B("TIT2") + Syncsafe(4) + B({0, 0x02}) + Unsync(body));
    EXPECT_EQ(uns.Payload(), body);
    EXPECT_EQ(Written(uns), B("TIT2") + Syncsafe(3) + B({0, 0}) + body);
    // The unsynced writer applies the scheme again and sets the flag again.
    EXPECT_EQ(Written(uns, true), B("TIT2") + Syncsafe(4) + B({0, 0x02}) + Unsync(body));
    auto plain = FrameWith("TIT2", 4, B({0, 'A'}));
    // When unsynchronising changes nothing, the flag stays clear and the size stays 2.
    EXPECT_EQ(Written(plain, true), B("TIT2") + Syncsafe(2) + B({0, 0, 0, 'A'}));

    // Syncsafe size field: 200 bytes.
    TID3v2Frame big("TIT2", 4);
    big.SetText(std::string(199, 'x'));
    EXPECT_EQ(Bytes(big.Header().begin() + 4, big.Header().begin() + 8), Syncsafe(200));
}

// Flags 41 in a version 4 frame ask for one group byte and four data-length bytes, five in all,
// against a size of 2.
TEST(ID3v2Frame, ClaimedSizesAreCheckedBeforeAllocating)
{
    // A v2.3 frame claiming 4 GiB - 1 in a body of a few bytes.
    EXPECT_THROW(ReadFrame(3, B("TIT2") + BE32(0xFFFFFFFF) + B({0, 0, 0, 'A'})), EReadError);
    // Grouping and data length claim more bytes than the size holds.
    EXPECT_THROW(ReadFrame(4, B("TIT2") + Syncsafe(2) + B({0, 0x41, 1, 2, 3, 4, 5})), EReadError);
    // Header bytes the stream lacks are zero: an empty frame, no error.
    auto cut = ReadFrame(3, B("TIT2") + B({0, 0}));
    EXPECT_EQ(cut.DataSize(), 0u);
}

TEST(ID3v2Frame, SizesTheVersionCannotHoldAreRefused)
{
    // A version 2 size field holds three bytes, so at most 2^24 - 1. A payload of exactly 1 << 24
    // bytes is one too many, so writing throws ETagTooLarge and leaves the output empty.
    TID3v2Frame f("TT2", 2);
    TMemoryStream big(Bytes(1 << 24, 'a'));
    f.SetData(big);
    TMemoryStream out;
    EXPECT_THROW(f.WriteToStream(out), ETagTooLarge);
    EXPECT_EQ(out.Size(), 0);
}

} // namespace
