/*
 * Checks the ASF reading code: each object reader on a single object, the string reader's
 * 250-character limit, and TWMAfile reading whole files built by AsfBuilder. The fixture writes
 * each buffer to the same path and reads it with one TWMAfile object. Later reads in a test
 * therefore also check that earlier values are replaced or cleared. The cases cover which of two
 * objects giving the same field wins, track and year fallbacks, channel, rate and duration edge
 * values, and malformed or foreign input.
 */
#include "support/mp3_builder.h"
#include "support/temp_folder.h"
#include "tags/asf_objects.h"
#include "tags/stream.h"
#include "tags/wma_file.h"

#include <gtest/gtest.h>

namespace {

using D = AsfBuilder::Descriptor;

struct WmaFixture {
    TempFolder dir;
    TWMAfile wma;
    bool read(const Bytes& b)
    {
        const std::string path = dir.write("a.wma", std::string(b.begin(), b.end()));
        // Returns ReadFromFile's result. Each call overwrites a.wma, so only the latest buffer is
        // read.
        return wma.ReadFromFile(path);
    }
};

} // namespace

TEST(AsfObjects, EachObjectReadsItsFields)
{
    TAsfData d;
    {
        const Bytes b = AsfBuilder().fileProperties(128000).build();
        // Drops the 30 bytes of the ASF header object's own fields, so the stream starts at the
        // first object, whose 24-byte object header comes first.
        TMemoryStream s(Bytes(b.begin() + 30, b.end()));
        ReadFileProperties(s, 0, d);
        EXPECT_EQ(d.MaxBitRate, 128000u);
    }
    {
        const Bytes b = AsfBuilder().streamProperties(2, 44100, 16000).build();
        TMemoryStream s(Bytes(b.begin() + 30, b.end()));
        ReadStreamProperties(s, 0, d);
        EXPECT_EQ(d.Channels, 2);
        EXPECT_EQ(d.SampleRate, 44100u);
        EXPECT_EQ(d.ByteRate, 16000u);
    }
    {
        const Bytes b = AsfBuilder().contentDescription(u"T", u"A", u"C", u"Desc", u"R").build();
        TMemoryStream s(Bytes(b.begin() + 30, b.end()));
        ReadContentDescription(s, 0, d);
        EXPECT_EQ(d.Title, std::string("T\0", 2)) << "terminating zeros are kept until trimmed";
        EXPECT_EQ(d.Artist, std::string("A\0", 2));
        EXPECT_EQ(d.Comment, std::string("Desc\0", 5));
    }
    {
        TMemoryStream s(AsfBuilder::utf16z(std::u16string(300, u'x') + u"\u00E9"));
        s.Seek(0, soEnd);
        s.Write("tail", 4);
        s.SetPosition(0);
        // The declared length is 604 bytes: 301 UTF-16 units plus the terminator. Only 250
        // characters come back, yet the position ends after all 604 bytes, just before "tail".
        EXPECT_EQ(ReadAsfString(s, 301 * 2 + 2), std::string(250, 'x'));
        EXPECT_EQ(s.Position(), 604) << "the rest of the string is skipped";
        s.SetPosition(0);
        // Five bytes hold two whole UTF-16 units. The odd fifth byte is still consumed, so the
        // position is 5.
        EXPECT_EQ(ReadAsfString(s, 5), "xx");
        EXPECT_EQ(s.Position(), 5);
    }
}

TEST(WMAfile, ReadsPropertiesAndDescriptions)
{
    WmaFixture f;
    const Bytes b = AsfBuilder()
                        .fileProperties(64000)
                        .streamProperties(2, 44100, 16000)
                        .contentDescription(u" Title \u00E9", u"Author", u"(c)", u"Described")
                        .extended({D{u"WM/AlbumTitle", 0, AsfBuilder::utf16z(u"Album")}, AsfBuilder::text(u"WM/Year", u"2003"),
                                   AsfBuilder::text(u"wm/genre", u"Jazz"), AsfBuilder::dword(u"WM/TrackNumber", 7),
                                   D{u"WM/Picture", 1, Bytes(40, 0xAB)}, AsfBuilder::text(u"Unknown", u"x")})
                        .build(1000);
    ASSERT_TRUE(f.read(b));
    EXPECT_TRUE(f.wma.Valid());
    EXPECT_EQ(f.wma.FileSize(), static_cast<int64_t>(b.size()));
    EXPECT_EQ(f.wma.ChannelModeID(), 2);
    EXPECT_EQ(f.wma.ChannelMode(), "Stereo");
    EXPECT_EQ(f.wma.SampleRate(), 44100);
    // A byte rate of 16 000 times 8 bits gives 128 000 bit/s, reported as 128.
    EXPECT_EQ(f.wma.BitRate(), 128);
    // The whole file of 1598 bytes at the 64 kbit/s of its file properties.
    ASSERT_EQ(b.size(), 1598u);
    // 1 598 bytes × 8 / 64 000 bit/s = 0.19975 s.
    EXPECT_DOUBLE_EQ(f.wma.Duration(), 0.19975);
    // The leading space of the stored title is gone.
    EXPECT_EQ(f.wma.Title(), "Title \u00E9");
    EXPECT_EQ(f.wma.Artist(), "Author");
    EXPECT_EQ(f.wma.Comment(), "Described");
    EXPECT_EQ(f.wma.Album(), "Album");
    EXPECT_EQ(f.wma.Year(), "2003");
    // The name "wm/genre" is lowercase and still fills the genre.
    EXPECT_EQ(f.wma.Genre(), "Jazz");
    EXPECT_EQ(f.wma.Track(), 7);
}

TEST(WMAfile, ObjectOrderDecidesAndTrackFallsBack)
{
    WmaFixture f;
    ASSERT_TRUE(f.read(AsfBuilder().contentDescription(u"A", u"").extended({AsfBuilder::text(u"WM/Title", u"B")}).build()));
    // Both objects set the title, and the one read later wins.
    EXPECT_EQ(f.wma.Title(), "B");
    ASSERT_TRUE(f.read(AsfBuilder().extended({AsfBuilder::text(u"WM/Title", u"B")}).contentDescription(u"A", u"").build()));
    EXPECT_EQ(f.wma.Title(), "A");

    const struct {
        const char* name;
        Bytes file;
        int track;
        const char* year;
    } cases[] = {
        {"track string only", AsfBuilder().extended({AsfBuilder::text(u"WM/Track", u"3")}).build(), 3, ""},
        {"track number 7/12 is no number",
         AsfBuilder().extended({AsfBuilder::text(u"WM/TrackNumber", u"7/12"), AsfBuilder::text(u"WM/Track", u"4")}).build(), 4, ""},
        {"neither", AsfBuilder().extended({AsfBuilder::text(u"WM/TrackNumber", u"7/12")}).build(), 0, ""},
        {"year as 64-bit number", AsfBuilder().extended({D{u"WM/Year", 4, Bytes(8, 1)}}).build(), 0, ""},
        {"year string then number",
         AsfBuilder().extended({AsfBuilder::text(u"WM/Year", u"1990"), D{u"WM/Year", 4, Bytes(8, 1)}}).build(), 0, "1990"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.read(c.file));
        EXPECT_EQ(f.wma.Track(), c.track);
        EXPECT_EQ(f.wma.Year(), c.year);
    }
}

TEST(WMAfile, EdgeValues)
{
    WmaFixture f;
    // Six channels give mode ID 0. A file bit rate of 0 gives a duration of 0 without dividing by
    // it. A 300-character title is cut to 250.
    ASSERT_TRUE(f.read(AsfBuilder().streamProperties(6, 48000, 0).fileProperties(0).contentDescription(std::u16string(300, u'x'), u"").build()));
    EXPECT_EQ(f.wma.ChannelModeID(), 0);
    EXPECT_EQ(f.wma.ChannelMode(), "Unknown");
    EXPECT_EQ(f.wma.Duration(), 0.0);
    EXPECT_EQ(f.wma.Title(), std::string(250, 'x'));
    ASSERT_TRUE(f.read(AsfBuilder().streamProperties(1, 8000, 2000).build()));
    EXPECT_EQ(f.wma.ChannelMode(), "Mono");
    EXPECT_EQ(f.wma.BitRate(), 16);
    // A sample rate beyond what an int holds is no rate at all, never a negative one.
    for (uint32_t rate : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(f.read(AsfBuilder().streamProperties(2, rate, 16000).build()));
        // Only 0x7FFFFFFF fits an int. The two larger values must come back as 0.
        EXPECT_EQ(f.wma.SampleRate(), rate == 0x7FFFFFFFu ? 0x7FFFFFFF : 0);
    }

    // A long file's duration needs 64-bit sizes: 300 000 000 bytes at 128 kbit/s.
    TempFolder dir;
    const Bytes head = AsfBuilder().fileProperties(128000).build();
    const std::string path = dir.write("big.wma", std::string(head.begin(), head.end()));
    ASSERT_EQ(::truncate(path.c_str(), 300'000'000), 0);
    TWMAfile big;
    ASSERT_TRUE(big.ReadFromFile(path));
    // 300 000 000 bytes × 8 / 128 000 = 18 750 s. The product, 2.4 billion, is beyond a 32-bit
    // int.
    EXPECT_DOUBLE_EQ(big.Duration(), 18750.0);
    EXPECT_EQ(big.FileSize(), 300'000'000);
}

TEST(WMAfile, DurationIsThePlayingTimeLessPreroll)
{
    // 4 000 bytes at 8 000 bit/s would make 4 s by size alone.
    const struct {
        const char* what;
        uint64_t play, preroll;
        uint32_t flags;
        double duration;
    } cases[] = {
        {"play time less preroll", 34'000'000, 400, 0, 3.0},
        {"no preroll", 25'000'000, 0, 0, 2.5},
        {"broadcast: play time unset", 34'000'000, 400, 1, 4.0},
        {"no play time", 0, 0, 0, 4.0},
        {"preroll as long as the play time", 4'000'000, 400, 0, 4.0},
        {"preroll overflows", 34'000'000, UINT64_MAX / 1000, 0, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WmaFixture f;
        AsfBuilder b;
        b.fileProperties(8000, c.play, c.preroll, c.flags);
        // Building once without an argument gives the base size, so the argument brings every file
        // to exactly 4 000 bytes.
        ASSERT_TRUE(f.read(b.build(4000 - b.build().size())));
        // The play time is in 100 ns units and the preroll in ms. So 34 000 000 gives 3.4 s, and
        // less 400 ms that is 3.0 s. With the broadcast flag, no play time, a preroll that uses up
        // the whole play time, or an overflowing preroll, the size-based 4 000 × 8 / 8 000 = 4 s
        // is expected instead.
        EXPECT_DOUBLE_EQ(f.wma.Duration(), c.duration);
    }
}

TEST(WMAfile, NotAsfOrMalformed)
{
    WmaFixture f;
    // No ASF header: no success, and nothing valid.
    EXPECT_FALSE(f.read(Mp3Builder().frames(MpegHeader{}, 3).bytes()));
    EXPECT_FALSE(f.wma.Valid());
    EXPECT_EQ(f.wma.FileSize(), 0);
    EXPECT_FALSE(f.read(Bytes(10, 0)));
    EXPECT_FALSE(f.wma.ReadFromFile(f.dir / "none.wma"));

    // Earlier values never survive a failed read.
    ASSERT_TRUE(f.read(AsfBuilder().contentDescription(u"Kept", u"").build()));
    Bytes lying = AsfBuilder().contentDescription(u"T", u"").build();
    // Object offset 30, plus the 24 bytes of its object header, lands on the title length, the
    // first field of the body.
    lying[30 + 24] = lying[30 + 25] = 0xFF; // the title's length
    EXPECT_FALSE(f.read(lying)) << "a string running past the end of the file";
    EXPECT_EQ(f.wma.Title(), "");
    EXPECT_FALSE(f.wma.Valid());

    // Bad object sizes end the walk; what came before them stays.
    const struct {
        const char* name;
        int64_t size;
    } sizes[] = {{"zero", 0}, {"below 24", 23}, {"past the end", 1'000'000}, {"huge", INT64_MAX}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        const Bytes b = AsfBuilder()
                            .contentDescription(u"Before", u"")
                            .object(AsfBuilder::kPadding, Bytes(8, 0), s.size)
                            .contentDescription(u"After", u"")
                            .build(100);
        // Each bad size stops the walk after the first description, so "After" is never read. The
        // read still counts as a success.
        EXPECT_TRUE(f.read(b));
        EXPECT_EQ(f.wma.Title(), "Before");
    }
    // An object count far above the objects present ends at the end of the file.
    EXPECT_TRUE(f.read(AsfBuilder().contentDescription(u"Only", u"").build(0, 0xFFFFFFFF)));
    EXPECT_EQ(f.wma.Title(), "Only");
    // Padding objects between known ones are stepped over by their size.
    EXPECT_TRUE(f.read(AsfBuilder().object(AsfBuilder::kPadding, Bytes(500, 0xFF)).contentDescription(u"Late", u"").build()));
    EXPECT_EQ(f.wma.Title(), "Late");
}
