// `tags FILE...` sections for the ID3v1 tag, the MPEG stream and the WMA header.
#include "catalogue/scan/file_to_record.h"
#include "platform/paths.h"
#include "tags/id3v1_tag.h"
#include "tags/mpeg_info.h"
#include "tags/stream.h"
#include "tags/wma_file.h"
#include "tools/probe/probe.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string boolText(bool b)
{
    return b ? "true" : "false";
}

// The fields are printed whatever the read result, so a file with no ID3v1 tag shows what the tag
// object holds after the failed read.
void printId3v1(const std::string& file)
{
    TID3v1Tag tag;
    const TMP3Error r = tag.ReadFromFile(file);
    PrintValue("id3v1.result", MP3ErrorName(r));
    PrintValue("id3v1.version", std::to_string(tag.Version()));
    PrintValue("id3v1.title", tag.Title());
    PrintValue("id3v1.artist", tag.Artist());
    PrintValue("id3v1.album", tag.Album());
    // The year is raw bytes: cut at the first zero for display.
    const std::string& year = tag.Year();
    // If there is no zero byte, find returns npos and std::min picks the full size. For example,
    // "1999" prints whole, while "19" followed by two zero bytes prints "19".
    PrintValue("id3v1.year", AnsiToUtf8(std::string_view(year.data(), std::min(year.size(), year.find('\0')))));
    PrintValue("id3v1.comment", tag.Comment());
    PrintValue("id3v1.track", tag.Track());
    PrintValue("id3v1.genre", tag.Genre());
}

void printMpeg(const std::string& file)
{
    // Read as a scan reads it, so the stream behind a tag of any size is found.
    TReaders readers;
    // mpeg.result comes from the file operation. The info fields below are printed even when it
    // reports an error.
    const TMP3Error r =
        RunFileOperation(file, TFileMode::Read, [&readers](TStream& s) { return ReadMp3Stream(readers, s); });
    const TMpegInfo& info = readers.MpegInfo;
    PrintValue("mpeg.result", MP3ErrorName(r));
    PrintValue("mpeg.version", std::to_string(info.Version()));
    PrintValue("mpeg.layer", std::to_string(info.layer()));
    PrintValue("mpeg.bitrate", std::to_string(info.bitrate()));
    PrintValue("mpeg.samplerate", std::to_string(info.samplerate()));
    PrintValue("mpeg.channelmode", std::to_string(info.channelmode()));
    PrintValue("mpeg.frames", std::to_string(info.Frames()));
    PrintValue("mpeg.duration", std::to_string(info.Dauer()));
    PrintValue("mpeg.vbr", boolText(info.Vbr()));
    PrintValue("mpeg.firstheader", std::to_string(info.FirstHeaderPosition()));
}

void printWma(const std::string& file)
{
    // Only ASCII letters are lowercased, so ".WMA" also matches. Files with other extensions print
    // no wma section.
    std::string ext = ExtractFileExt(file);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext != ".wma") return;
    TWMAfile wma;
    wma.ReadFromFile(file);
    PrintValue("wma.valid", boolText(wma.Valid()));
    PrintValue("wma.title", wma.Title());
    PrintValue("wma.artist", wma.Artist());
    PrintValue("wma.album", wma.Album());
    PrintValue("wma.year", wma.Year());
    PrintValue("wma.genre", wma.Genre());
    PrintValue("wma.track", std::to_string(wma.Track()));
    PrintValue("wma.comment", wma.Comment());
    char duration[64];
    // The duration is printed with three decimals, so 3.5 seconds prints "3.500".
    std::snprintf(duration, sizeof duration, "%.3f", wma.Duration());
    PrintValue("wma.duration", duration);
    PrintValue("wma.bitrate", std::to_string(wma.BitRate()));
    PrintValue("wma.samplerate", std::to_string(wma.SampleRate()));
    PrintValue("wma.channels", std::to_string(wma.ChannelModeID()));
}

// Orders 10, 30 and 40 place these sections around the ID3v2 section at 20.
ProbeTagSection id3v1Section(10, printId3v1);
ProbeTagSection mpegSection(30, printMpeg);
ProbeTagSection wmaSection(40, printWma);

} // namespace
