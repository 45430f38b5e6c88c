/*
 * Checks that CheckPlayableFile refuses a path it cannot play by throwing EPlayerError with the
 * system's strerror text. It also checks how ReadCoverPicture reports a picture, a readable file
 * without one (empty bytes), or a path it cannot read (nullopt).
 */
#include "catalogue/ports/player_port.h"
#include "catalogue/search/cover_picture.h"
#include "support/id3v2_builder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Turns a refusal into its message; an empty string means the path passed.
std::string openError(const std::string& path)
{
    try {
        CheckPlayableFile(path);
    } catch (const EPlayerError& e) {
        return e.what();
    }
    return "";
}

TEST(PlayerPort, OpenRefusesWhatCannotBePlayedAtOnce)
{
    TempFolder tmp;
    const std::string song = tmp.write("a song.mp3", "ID3");
    std::filesystem::create_symlink(song, tmp / "link.mp3");
    std::filesystem::create_symlink(tmp / "gone.mp3", tmp / "dangling.mp3");
    // A FIFO, which has to be refused without being opened.
    ASSERT_EQ(::mkfifo((tmp / "pipe.mp3").c_str(), 0600), 0);
    const struct {
        std::string path;
        int error; // 0: playable
    } cases[] = {
        {song, 0},
        {tmp / "link.mp3", 0},
        {"a song.mp3", ENOENT}, // relative
        {"n/a", ENOENT},        // the empty result's row
        {"", ENOENT},
        {"Titel", ENOENT}, // the caption row
        {tmp / "missing.mp3", ENOENT},
        {tmp / "dangling.mp3", ENOENT},
        {tmp.path(), EISDIR},
        {tmp / "pipe.mp3", EINVAL}, // refused without opening it, which would block
        {song + "/x", ENOTDIR},
    };
    // The expected text is strerror of the listed errno, so it follows the C library's wording.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(openError(c.path), c.error ? std::strerror(c.error) : "");
    }
}

TEST(PlayerPort, AnUnreadableFileIsRefused)
{
    TempFolder tmp;
    const std::string song = tmp.write("locked.mp3", "ID3");
    // The folder open to everyone, so it is the file's own mode that refuses.
    std::filesystem::permissions(tmp.path(), std::filesystem::perms::all);
    std::filesystem::permissions(song, std::filesystem::perms::none);
    // The check runs through RunInChild, and the lambda gives 0 only when the refusal reads as
    // EACCES.
    EXPECT_EQ(RunInChild([&] { return openError(song) == std::strerror(EACCES) ? 0 : 1; }), 0);
}

TEST(CoverPicture, BytesOfTheFirstPictureOfAnyDescription)
{
    TempFolder tmp;
    const Bytes jpeg = B({0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 0, 0xFF, 0xD9});
    // A version-3 tag with a title frame, a JPEG picture described as Front and 64 bytes of
    // padding, followed by audio bytes.
    const std::string tagged = tmp.write("tagged.mp3", Id3v2Builder(3).text("TIT2", "x").picture("image/jpeg", jpeg, "Front").padding(64).str() + "audio");
    const std::string plain = tmp.write("plain.mp3", "no tag at all");
    const std::string noPicture = tmp.write("nopic.mp3", Id3v2Builder(4).text("TIT2", "x").str());

    EXPECT_EQ(ReadCoverPicture(tagged), jpeg);
    // A readable file with no tag, or with no picture frame, gives empty bytes, unlike a path that
    // cannot be read.
    EXPECT_EQ(ReadCoverPicture(plain), std::vector<uint8_t>{});
    EXPECT_EQ(ReadCoverPicture(noPicture), std::vector<uint8_t>{});
    // A missing file leaves the picture shown as it is.
    EXPECT_EQ(ReadCoverPicture(tmp / "gone.mp3"), std::nullopt);
    EXPECT_EQ(ReadCoverPicture(tmp.path()), std::nullopt);

    // The MIME type is not looked at: a PNG cover comes through for the decoder to refuse.
    const auto png = ReadCoverPicture(std::string(TUNARIS_TEST_DATA) + "/id3v2/mutagen_v23.mp3");
    ASSERT_TRUE(png && png->size() > 8);
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
}

TEST(CoverPicture, ATruncatedTagGivesNoPicture)
{
    TempFolder tmp;
    // Cut to its first 2000 bytes, the tag leaves the 5000-byte picture incomplete; the file
    // exists, so the result is empty rather than nullopt.
    std::string bytes = Id3v2Builder(3).picture("image/jpeg", Bytes(5000, 0xAB)).str();
    const std::string cut = tmp.write("cut.mp3", bytes.substr(0, 2000));
    EXPECT_EQ(ReadCoverPicture(cut), std::vector<uint8_t>{});
}

} // namespace
