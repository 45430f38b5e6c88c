#pragma once
// Decoding of cover pictures for the window's picture box `Bild`: JPEG only, with
// bounded memory, scaled by the decoder to about the size it is shown at.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// The picture box `Bild` of the built-in layout.
inline constexpr QSize kBildSize{122, 125};
// Decoding memory the reader may take, and the largest picture looked at.
inline constexpr int kCoverAllocationLimitMiB = 64;
inline constexpr int64_t kCoverMaxPixels = 50'000'000;

// The smallest size with the picture's aspect that still covers the box; a picture
// that does not cover it keeps its own size (it is stretched when shown).
QSize CoverDecodeSize(QSize picture, QSize box);

// The picture decoded for a box of this size (an invalid box: full size); a null
// image for anything that is not a sound JPEG within the limits.
QImage DecodeCover(const QByteArray& bytes, QSize box);
QImage DecodeCover(const std::vector<uint8_t>& bytes, QSize box);
