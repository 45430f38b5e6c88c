#include "ui/services/cover_image.h"

#include <QBuffer>
#include <QImageReader>

QSize CoverDecodeSize(QSize picture, QSize box)
{
    const int64_t w = picture.width(), h = picture.height(), bw = box.width(), bh = box.height();
    if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0 || w <= bw || h <= bh) return picture;
    // Scale by the larger of the two ratios bw/w and bh/h, rounding the other side up.
    if (bw * h >= bh * w) return QSize(int(bw), int((h * bw + w - 1) / w));
    return QSize(int((w * bh + h - 1) / h), int(bh));
}

QImage DecodeCover(const QByteArray& bytes, QSize box)
{
    if (bytes.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, "jpeg");
    // The named format only: a PNG or anything else must not find another decoder.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kCoverAllocationLimitMiB);
    const QSize size = reader.size();
    if (!size.isValid() || int64_t(size.width()) * size.height() > kCoverMaxPixels) return {};
    if (box.isValid()) reader.setScaledSize(CoverDecodeSize(size, box));
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

QImage DecodeCover(const std::vector<uint8_t>& bytes, QSize box)
{
    return DecodeCover(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), box);
}
