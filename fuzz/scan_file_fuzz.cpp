// libFuzzer target: the whole-file path of a scan. The input is a file on disk, added
// once as ".mp3" and once as ".wma" the way a folder walk adds it: ID3v2, MPEG, ID3v1
// or the ASF header through a real file stream, the text filter and the record. A
// record holds only what the filter lets through, and the scan's long-lived readers
// give a file the same record whatever file they read before it.
#include "catalogue/scan/file_to_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "support/id3v2_builder.h"
#include "support/mp3_builder.h"

#include <cstring>

namespace {

// Any report of an unexpected failure is a finding.
void abortOnReport(const std::string&, const std::string& text)
{
    std::fprintf(stderr, "unexpected failure: %s\n", text.c_str());
    std::abort();
}

std::string asText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Files that fill every field a reader has, read between two reads of the input.
std::string fullMp3()
{
    Id3v2Builder v2(3);
    for (const char* id : {"TIT2", "TPE1", "TALB", "TYER", "TCON", "TCOM", "TPUB", "TRCK", "TCOP", "TOPE", "TOAL", "TORY", "TOLY"})
        v2.text(id, std::string("other ") + id);
    v2.frame("COMM", B({0}) + B("eng") + B({0}) + B("other comment"));
    const MpegHeader h;
    Mp3Builder mp3;
    mp3.raw(v2.bytes()).xing(h, 20).frames(h, 20).id3v1("v1 title", "v1 artist", "v1 album", "1999", "v1 comment", 7, 17);
    return asText(mp3.bytes());
}

std::string v1OnlyMp3()
{
    const MpegHeader h{2, 3, 64, 22050};
    Mp3Builder mp3;
    mp3.vbri(h, 50).frames(h, 10).id3v1("only v1", "artist", "album", "2001", "comment", 3, 12);
    return asText(mp3.bytes());
}

std::string fullWma()
{
    AsfBuilder asf;
    asf.fileProperties(128000)
        .streamProperties(2, 44100, 16000)
        .contentDescription(u"Other title", u"Other author", u"(c)", u"Other description")
        .extended({AsfBuilder::text(u"WM/AlbumTitle", u"Other album"), AsfBuilder::text(u"WM/Year", u"2004"),
                   AsfBuilder::text(u"WM/Genre", u"Jazz"), AsfBuilder::dword(u"WM/TrackNumber", 9)});
    return asText(asf.build(64));
}

// The text fields as the filter leaves them: Windows-1252 bytes from blank on, no '"'.
template <size_t N>
void checkFiltered(const TShortString<N>& field)
{
    for (char c : field.Bytes()) Check(static_cast<unsigned char>(c) >= 0x20 && c != '"', "a record holds only filtered text");
}

void checkRecord(const Datenrecord& r)
{
    checkFiltered(r.Titel), checkFiltered(r.Album), checkFiltered(r.Artist), checkFiltered(r.Jahr);
    checkFiltered(r.Genre), checkFiltered(r.Composer), checkFiltered(r.Publisher), checkFiltered(r.Track);
    checkFiltered(r.Copyright), checkFiltered(r.Comment), checkFiltered(r.OrigArtist), checkFiltered(r.OrigAlbumTitel);
    checkFiltered(r.OrigReleaseYear), checkFiltered(r.OrigLyricst);
    Check(r.Laenge >= 0 && r.BitRate >= 0 && r.SampleRate >= 0, "no negative duration, bitrate or sample rate");
}

std::string recordBytes(const Datenrecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

// Adds path to a catalogue of its own with the given readers; the record, or "" when
// the file was not catalogued.
std::string addOne(TReaders& readers, const std::string& path)
{
    TSongTable table;
    TAddFileContext ctx{table, readers};
    Check(AddFile(ctx, path), "an add goes on");
    Check(table.Anzahl <= 1, "one file adds at most one song");
    Check(table.CheckConsistency().empty(), "columns and path table follow the add");
    if (table.Anzahl == 0) return {};
    const Datenrecord& r = table.Songs[0];
    Check(r.Dateiname.Bytes() == path, "the record names the file");
    checkRecord(r);
    Check(table.HasPath(path), "the path is listed");
    return recordBytes(r);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 17) return 0;
    static const std::string others[3] = {fullMp3(), v1OnlyMp3(), fullWma()};
    static const std::string otherPath = ScratchFolder() + "other";
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* extensions[] = {".mp3", ".wma"};
    for (const char* ext : extensions) {
        const std::string path = ScratchFolder() + "song" + ext;
        Check(!AtomicWriteFile(path, input), "write the input");
        TReaders fresh;
        fresh.SetFailureReporter(abortOnReport);
        const std::string first = addOne(fresh, path);

        // The window's readers live as long as it does: what one file left in them must
        // not reach the next file's record.
        TReaders used;
        used.SetFailureReporter(abortOnReport);
        for (const std::string& other : others) {
            const std::string otherFile = otherPath + (other.compare(0, 4, "\x30\x26\xB2\x75") == 0 ? ".wma" : ".mp3");
            Check(!AtomicWriteFile(otherFile, other), "write the other file");
            addOne(used, otherFile);
            Check(addOne(used, path) == first, "readers used before give the same record");
        }
    }
    return 0;
}
