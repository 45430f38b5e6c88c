#pragma once
// The cover picture of a song file as stored in its ID3v2 tag, undecoded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Nothing when the file does not exist (the cover shown stays as it is); otherwise
// the bytes of the first picture frame of any description, empty when there is none.
// The picture's MIME type is not looked at: the decoder decides.
std::optional<std::vector<uint8_t>> ReadCoverPicture(const std::string& fileName);
