#include "tags/wma_file.h"

#include "tags/asf_objects.h"
#include "tags/text_helpers.h"

#include <cstdint>

namespace {

int StrToIntOrZero(const std::string& s)
{
    return StrToIntDef(s, 0);
}

// The header's own playing time, or 0 when it has none worth trusting: a broadcast
// file (flag bit 0) leaves it unset, and it must exceed the preroll it includes.
double HeaderPlayTime(const TAsfData& data)
{
    constexpr uint64_t kUnitsPerMs = 10000;
    if (data.FileFlags & 1) return 0.0;
    if (data.Preroll > UINT64_MAX / kUnitsPerMs) return 0.0;
    const uint64_t preroll = data.Preroll * kUnitsPerMs;
    if (data.PlayDuration <= preroll) return 0.0;
    return static_cast<double>(data.PlayDuration - preroll) / 1e7;
}

} // namespace

void TWMAfile::ResetWmaData()
{
    *this = TWMAfile();
}

std::string TWMAfile::ChannelMode() const
{
    switch (FChannelModeID) {
    case 1: return "Mono";
    case 2: return "Stereo";
    default: return "Unknown";
    }
}

bool TWMAfile::ReadFromFile(const std::string& FileName)
{
    ResetWmaData();
    TAsfData data;
    if (!ReadAsfData(FileName, data)) return false;
    FValid = true;
    FFileSize = data.FileSize;
    FChannelModeID = (data.Channels == 1 || data.Channels == 2) ? static_cast<uint8_t>(data.Channels) : 0;
    // A header's rate beyond an int is nonsense; it must not show as a negative rate.
    FSampleRate = data.SampleRate <= INT32_MAX ? static_cast<int>(data.SampleRate) : 0;
    // File size over the maximum bitrate overstates the time (header, index and a
    // bitrate below the maximum), so it is only the fallback.
    FDuration = HeaderPlayTime(data);
    if (FDuration == 0.0)
        FDuration = data.MaxBitRate >= 1 ? static_cast<double>(data.FileSize) * 8.0 / data.MaxBitRate : 0.0;
    FBitRate = static_cast<int>(static_cast<int64_t>(data.ByteRate) * 8 / 1000);
    FTitle = TrimControl(data.Title);
    FArtist = TrimControl(data.Artist);
    FAlbum = TrimControl(data.Album);
    FYear = TrimControl(data.Year);
    FGenre = TrimControl(data.Genre);
    FComment = TrimControl(data.Comment);
    FTrack = StrToIntOrZero(TrimControl(data.TrackNumber));
    // WM/Track is used unchanged when WM/TrackNumber gives nothing.
    if (FTrack == 0) FTrack = StrToIntOrZero(TrimControl(data.Track));
    return true;
}
