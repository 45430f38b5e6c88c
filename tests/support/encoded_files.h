#pragma once
// Audio files made at run time by ffmpeg and lame, and what ffprobe reads in them.
#include "support/command_output.h"

#include <cstdlib>
#include <map>
#include <string>

inline bool HaveEncoders()
{
    static const bool have =
        std::system("{ command -v ffmpeg && command -v ffprobe && command -v lame; } >/dev/null 2>&1") == 0;
    return have;
}

// True when the command made the file; `cmd` runs in a shell.
inline bool Encode(const std::string& cmd)
{
    return std::system(("set -e; " + cmd + " >/dev/null 2>&1").c_str()) == 0;
}

// `seconds` of a 440 Hz tone as a WAV pipe for lame's standard input.
inline std::string ToneWav(int sampleRate, int channels, int seconds)
{
    return "ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:sample_rate=" + std::to_string(sampleRate) +
           ":duration=" + std::to_string(seconds) + " -ac " + std::to_string(channels) + " -f wav -";
}

// `seconds` of the tone as a mono MP3 at 32 kbit/s (no VBR header), written to path.
inline bool EncodeToneMp3(const std::string& path, int seconds)
{
    return Encode(ToneWav(22050, 1, seconds) + " | lame --quiet -m m -b 32 - '" + path + "'");
}

// The tone as one input of an ffmpeg command line.
inline std::string ToneSource(int sampleRate, int seconds)
{
    return " -f lavfi -i sine=frequency=440:sample_rate=" + std::to_string(sampleRate) + ":duration=" + std::to_string(seconds);
}

// The ffmpeg input of the same tone.
inline std::string ToneInput(int sampleRate, int seconds) { return "ffmpeg -nostdin -loglevel error -y" + ToneSource(sampleRate, seconds); }

// ffprobe's duration (seconds), sample_rate and bit_rate of the file's first audio stream.
inline std::map<std::string, std::string> FfprobeReading(const std::string& path)
{
    const std::string text = CommandOutput("ffprobe -v error -select_streams a:0 -show_entries "
                                           "format=duration:stream=sample_rate,bit_rate -of default=nw=1 '" +
                                           path + "' 2>/dev/null");
    std::map<std::string, std::string> kv;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return kv;
}
