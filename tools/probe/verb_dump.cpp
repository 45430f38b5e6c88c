// `dump DB` prints one line per song: the 20 record fields in record order, tab-separated.
#include "tools/probe/probe.h"

#include "catalogue/store/catalogue_file.h"
#include "platform/unicode.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>

namespace {
// std::to_chars without a format gives the shortest text that reads back as the same double, e.g.
// "45123.5". That text fits within 32 bytes.
std::string num(double v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

int dump(const ProbeArgs& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "dump: usage: dump DB\n");
        return 2;
    }
    TSongTable t;
    TLoadResult res = LoadDatabase(args[0], t);
    if (res != TLoadResult::Loaded) {
        // A missing file has its own message. Every other failure gets the size message.
        std::fprintf(stderr, "dump: %s: %s\n", args[0].c_str(), res == TLoadResult::Missing ? "no such file" : "size is no multiple of 1368");
        return 1;
    }
    // Only the first Anzahl entries of Songs are printed.
    for (int32_t i = 0; i < t.Anzahl; ++i) {
        const Datenrecord& r = t.Songs[static_cast<size_t>(i)];
        // The file name goes through SanitizeUtf8 on its raw bytes, while every text field goes
        // through RecordText.
        const std::string fields[] = {
            SanitizeUtf8(r.Dateiname.Bytes()),
            RecordText(r.Titel),
            RecordText(r.Album),
            RecordText(r.Artist),
            RecordText(r.Jahr),
            std::to_string(r.Laenge),
            std::to_string(r.Dateilaenge),
            num(r.Datedatum),
            RecordText(r.Genre),
            RecordText(r.Composer),
            RecordText(r.Publisher),
            RecordText(r.Track),
            RecordText(r.Copyright),
            RecordText(r.Comment),
            RecordText(r.OrigArtist),
            RecordText(r.OrigAlbumTitel),
            RecordText(r.OrigReleaseYear),
            RecordText(r.OrigLyricst),
            std::to_string(r.BitRate),
            std::to_string(r.SampleRate),
        };
        std::string line;
        for (size_t k = 0; k < std::size(fields); ++k) {
            if (k > 0) line += '\t';
            // Each field is escaped, so a tab inside a value cannot shift the columns: a title
            // a<TAB>b is printed as a\tb.
            line += EscapeValue(fields[k]);
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}

ProbeVerb reg("dump", "DB", dump);
} // namespace
