#include "tags/mpeg_info.h"

#include "tags/mpeg_frame_header.h"
#include "tags/stream.h"
#include "tags/vbri_header.h"
#include "tags/xing_header.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr size_t kWindow = 512;
// Real streams start within a few bytes of where the search starts (big tags lie before
// it): a file without a frame in its first 4 MiB is not read to its end.
constexpr int64_t kSearchLimit = 4 << 20;

bool isSync(const uint8_t* b)
{
    return b[0] == 0xFF && b[1] >= 0xE0;
}

// Whether the frame at buf[off] is followed by a second header; a VBRI header
// stands in for the second header and the third sync.
struct Examination {
    bool secondValid = false;
    int secondLength = 0;
    int secondBitrate = 0;
    TMpegVbrInfo vbr;
    bool vbri = false;
};

Examination examine(std::span<const uint8_t> buf, size_t off, const TMpegFrameHeader& first)
{
    Examination ex;
    const size_t next = off + first.framelength;
    ex.vbr = ReadXingHeader(buf, off, first);
    if (!ex.vbr.found) {
        ex.vbr = ReadVbriHeader(buf, off, first);
        if (ex.vbr.found) {
            ex.vbri = true;
            ex.secondValid = true;
            return ex;
        }
    }
    const TMpegFrameHeader second = ParseMpegHeader(buf, next);
    ex.secondValid = second.valid;
    ex.secondLength = second.framelength;
    ex.secondBitrate = second.bitrate;
    return ex;
}

struct Figures {
    uint16_t bitrate = 0;
    int64_t frames = 0;
    int dauer = 0;
    bool vbr = false;
};

int clampSeconds(int64_t s)
{
    return static_cast<int>(std::min<int64_t>(s, INT_MAX));
}

// False when a divisor is zero: the candidate is then dropped.
bool computeFigures(const TMpegFrameHeader& h, const Examination& ex, int64_t size, int64_t p, Figures& f)
{
    const int64_t l1 = h.framelength;
    if (ex.vbr.found) {
        const int64_t audio = size - p - l1;
        const long double divisor =
            static_cast<long double>(ex.vbr.frames) * MpegSlotCoefficient(h.version, h.layer);
        if (divisor == 0) return false;
        const long double avg = static_cast<long double>(h.samplerate) / 1000.0L * audio / divisor;
        if (!(avg < 9.0e18L)) return false; // beyond any real file; keeps the conversion defined
        // Kept in 16 bits, as the field is.
        f.bitrate = static_cast<uint16_t>(static_cast<int64_t>(avg));
        if (f.bitrate == 0) return false;
        f.vbr = !ex.vbr.constantBitrate;
        if (ex.vbr.constantBitrate) {
            // The "Info" frame is written at whatever bitrate holds the tag; the
            // stream's is that of the frame after it.
            if (ex.secondBitrate == 0) return false;
            f.bitrate = static_cast<uint16_t>(ex.secondBitrate);
        }
        // From the frame count itself: the average bitrate above is cut to whole
        // kbit/s, which would make long low-rate files run seconds too long.
        const int64_t samples = int64_t(ex.vbr.frames) * 8 * MpegSlotCoefficient(h.version, h.layer);
        f.dauer = clampSeconds(samples / h.samplerate);
        f.frames = ex.vbr.frames;
        return true;
    }
    if (h.bitrate == 0) return false;
    f.frames = (size - p) / l1;
    f.bitrate = static_cast<uint16_t>(h.bitrate);
    f.vbr = false;
    f.dauer = clampSeconds((size - p) * 8 / (int64_t(h.bitrate) * 1000));
    return true;
}

} // namespace

TMP3Error TMpegInfo::LoadFromStream(TStream& stream)
{
    // Every call starts from zero, so a stream without a frame never shows the
    // figures of the stream read before it.
    *this = TMpegInfo();
    FfirstHeaderPosition = -1;

    std::vector<uint8_t> window(kWindow);
    int64_t p = stream.Position();
    const int64_t searchEnd = p + kSearchLimit;
    size_t winLen = stream.Read(window.data(), kWindow);
    const int64_t size = stream.Size();
    FFilesize = size;
    size_t i = 0;
    std::vector<uint8_t> lookAhead;

    for (; p + 3 < size && p < searchEnd; ++p, ++i) {
        // A header ending on the window's last byte moves the window to it.
        if (i + 4 >= winLen) {
            stream.Seek(p, soBeginning);
            winLen = stream.Read(window.data(), kWindow);
            i = 0;
            if (winLen < 4) break;
        }
        const std::span<const uint8_t> win(window.data(), winLen);
        const TMpegFrameHeader h = ParseMpegHeader(win, i);
        if (!h.valid) continue;
        const int64_t l1 = h.framelength;

        Examination ex;
        if (i + l1 + 3 < winLen) {
            ex = examine(win, i, h);
        } else if (p + l1 + 3 < size) {
            lookAhead.resize(static_cast<size_t>(l1 + 4));
            stream.Seek(p, soBeginning);
            const size_t got = stream.Read(lookAhead.data(), lookAhead.size());
            stream.Seek(p, soBeginning);
            ex = examine(std::span<const uint8_t>(lookAhead.data(), got), 0, h);
        } else {
            continue;
        }
        if (!ex.secondValid) continue;

        if (!ex.vbri) {
            const int64_t third = p + l1 + ex.secondLength;
            const int64_t ti = static_cast<int64_t>(i) + l1 + ex.secondLength;
            uint8_t sync[4];
            if (ti + 1 < static_cast<int64_t>(winLen)) {
                std::copy_n(window.data() + ti, 2, sync);
            } else if (third + 3 < size) {
                stream.Seek(third, soBeginning);
                const size_t got = stream.Read(sync, 4);
                stream.Seek(p, soBeginning);
                if (got < 2) continue;
            } else {
                continue;
            }
            if (!isSync(sync)) continue;
        }

        Figures f;
        if (!computeFigures(h, ex, size, p, f)) continue;

        FVersion = h.version;
        Flayer = h.layer;
        Fprotection = h.protection;
        Fsamplerate = h.samplerate;
        Fchannelmode = h.channelmode;
        Fextension = h.extension;
        Fcopyright = h.copyright;
        Foriginal = h.original;
        Femphasis = h.emphasis;
        Fbitrate = f.bitrate;
        Fvbr = f.vbr;
        Fdauer = f.dauer;
        Fframes = f.frames;
        Fvalid = true;
        FfirstHeaderPosition = p;
        return MP3ERR_None;
    }
    return MPEGERR_NoFrame;
}

TMP3Error TMpegInfo::LoadFromFile(const std::string& filename)
{
    return RunFileOperation(filename, TFileMode::Read, [this](TStream& s) {
        s.SetPosition(0);
        return LoadFromStream(s);
    });
}
