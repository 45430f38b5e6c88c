/*
 * Holds the figures LoadFromStream derives from the first MPEG audio frame it accepts; the getters
 * only return them, and every stream load first resets them all.
 */
#pragma once
// Finds the first genuine MPEG audio frame of a stream and derives its figures.
#include "tags/mp3_error.h"

#include <cstdint>
#include <string>

class TStream;

class TMpegInfo {
public:
    // Scans from the stream's position. Errors of the stream itself are not caught.
    TMP3Error LoadFromStream(TStream& stream);
    // Opens the named file for reading and scans from byte 0. A missing or unopenable file yields
    // MP3ERR_NoFile or MP3ERR_FOpenR instead of an exception.
    TMP3Error LoadFromFile(const std::string& filename);

    int64_t Filesize() const { return FFilesize; }
    int Version() const { return FVersion; }
    int layer() const { return Flayer; }
    bool protection() const { return Fprotection; }
    uint16_t bitrate() const { return Fbitrate; }
    int samplerate() const { return Fsamplerate; }
    uint8_t channelmode() const { return Fchannelmode; }
    uint8_t extension() const { return Fextension; }
    bool Copyright() const { return Fcopyright; }
    bool original() const { return Foriginal; }
    uint8_t emphasis() const { return Femphasis; }
    int64_t Frames() const { return Fframes; }
    // Playing time in whole seconds, capped at INT_MAX.
    int Dauer() const { return Fdauer; }
    bool Vbr() const { return Fvbr; }
    bool valid() const { return Fvalid; }
    int64_t FirstHeaderPosition() const { return FfirstHeaderPosition; }

private:
    int64_t FFilesize = 0;
    int FVersion = 0;
    int Flayer = 0;
    bool Fprotection = false;
    uint16_t Fbitrate = 0;
    int Fsamplerate = 0;
    uint8_t Fchannelmode = 0;
    uint8_t Fextension = 0;
    bool Fcopyright = false;
    bool Foriginal = false;
    uint8_t Femphasis = 0;
    int64_t Fframes = 0;
    int Fdauer = 0;
    bool Fvbr = false;
    bool Fvalid = false;
    // Byte offset of the accepted frame. LoadFromStream sets -1 when it finds none; the value is 0
    // before any load.
    int64_t FfirstHeaderPosition = 0;
};
