#include "catalogue/search/cover_picture.h"

#include "platform/paths.h"
#include "tags/id3v2_tag.h"
#include "tags/stream.h"

#include <exception>

std::optional<std::vector<uint8_t>> ReadCoverPicture(const std::string& fileName)
{
    if (!FileExists(fileName)) return std::nullopt;
    // A tag object of its own: the window's shared reader may be in the middle of a scan.
    TID3v2Tag tag;
    tag.ReadFromFile(fileName);
    TMemoryStream picture;
    try {
        tag.GetPicture(&picture, "*");
    } catch (const std::exception&) {
        return std::vector<uint8_t>{};
    }
    return std::move(picture.Data());
}
