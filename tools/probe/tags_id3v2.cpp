// `tags FILE`: what the ID3v2 reader sees; `tags --set ...`: the tag editor.
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "tools/probe/probe.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

// Prints what the ID3v2 reader found as id3v2.* lines. If the reader throws, only id3v2.error is
// printed. If no tag exists, only the result line is printed.
void printID3v2(const std::string& file)
{
    TID3v2Tag tag;
    TMP3Error result;
    try {
        result = tag.ReadFromFile(file);
    } catch (const std::exception& e) {
        PrintValue("id3v2.error", e.what());
        return;
    }
    PrintValue("id3v2.result", MP3ErrorName(result));
    if (!tag.Exists()) return;
    PrintValue("id3v2.version", std::to_string(tag.Version().Major) + "." + std::to_string(tag.Version().Minor));
    PrintValue("id3v2.size", std::to_string(tag.Size()));
    PrintValue("id3v2.padding", std::to_string(tag.PaddingSize()));
    std::string flags;
    // Builds a comma-separated list of the header flags that are set. For example, unsync and
    // footer give "unsync,footer"; with no flags set the list is empty.
    auto add = [&](bool on, const char* name) {
        if (!on) return;
        if (!flags.empty()) flags += ",";
        flags += name;
    };
    add(tag.FlgUnsynch(), "unsync");
    add(tag.FlgExtended(), "extended");
    add(tag.FlgExperimental(), "experimental");
    add(tag.FlgFooterPresent(), "footer");
    PrintValue("id3v2.flags", flags);
    // Prints one line per frame: the frame ID, its data size and its type name.
    for (auto& f : tag.Frames)
        PrintValue("id3v2.frame", f->FrameIDString() + " " + std::to_string(f->DataSize()) + " " + FrameTypeName(f->FrameType()));
    PrintValue("id3v2.title", tag.Title());
    PrintValue("id3v2.artist", tag.Artist());
    PrintValue("id3v2.album", tag.Album());
    PrintValue("id3v2.year", tag.Year());
    PrintValue("id3v2.genre", tag.Genre());
    PrintValue("id3v2.track", tag.Track());
    PrintValue("id3v2.composer", tag.Composer());
    PrintValue("id3v2.publisher", tag.Publisher());
    PrintValue("id3v2.copyright", tag.Copyright());
    PrintValue("id3v2.comment", tag.Comment());
    PrintValue("id3v2.originalartist", tag.OriginalArtist());
    PrintValue("id3v2.originalalbumtitel", tag.OriginalAlbumTitel());
    PrintValue("id3v2.originalreleaseyear", tag.OriginalReleaseYear());
    PrintValue("id3v2.originallyricist", tag.OriginalLyricist());
    PrintValue("id3v2.rating", std::to_string(tag.Rating()));
    PrintValue("id3v2.playcounter", std::to_string(tag.PlayCounter()));
    // FindPictureFrame returns a negative index when nothing matches, and then no picture line is
    // printed. A match prints its MIME type, its picture type number and its data size in bytes.
    int pic = tag.FindPictureFrame("*");
    if (pic >= 0) {
        std::string mime, desc;
        uint8_t type = 0;
        TMemoryStream data;
        tag.Frames[pic]->GetPicture(mime, type, desc, data);
        PrintValue("id3v2.picture", mime + " " + std::to_string(type) + " " + std::to_string(data.Size()));
    }
}

// Sections print in ascending order, so 20 places this one after ID3v1 (10) and before MPEG (30).
ProbeTagSection section(20, printID3v2);

using TSetter = std::function<void(TID3v2Tag&, const std::string&)>;

// These are the field names --set accepts when writing ID3v2. rating and playcounter parse their
// value with std::stoul, which throws on non-numeric text. The cast to uint8_t wraps large values,
// so rating=300 stores 44.
const std::map<std::string, TSetter>& v2Setters()
{
    static const std::map<std::string, TSetter> setters = {
        {"title", [](TID3v2Tag& t, const std::string& v) { t.SetTitle(v); }},
        {"artist", [](TID3v2Tag& t, const std::string& v) { t.SetArtist(v); }},
        {"album", [](TID3v2Tag& t, const std::string& v) { t.SetAlbum(v); }},
        {"year", [](TID3v2Tag& t, const std::string& v) { t.SetYear(v); }},
        {"genre", [](TID3v2Tag& t, const std::string& v) { t.SetGenre(v); }},
        {"track", [](TID3v2Tag& t, const std::string& v) { t.SetTrack(v); }},
        {"comment", [](TID3v2Tag& t, const std::string& v) { t.SetComment(v); }},
        {"composer", [](TID3v2Tag& t, const std::string& v) { t.SetComposer(v); }},
        {"publisher", [](TID3v2Tag& t, const std::string& v) { t.SetPublisher(v); }},
        {"copyright", [](TID3v2Tag& t, const std::string& v) { t.SetCopyright(v); }},
        {"encodedby", [](TID3v2Tag& t, const std::string& v) { t.SetEncodedBy(v); }},
        {"originalartist", [](TID3v2Tag& t, const std::string& v) { t.SetOriginalArtist(v); }},
        {"originalalbumtitel", [](TID3v2Tag& t, const std::string& v) { t.SetOriginalAlbumTitel(v); }},
        {"originalreleaseyear", [](TID3v2Tag& t, const std::string& v) { t.SetOriginalReleaseYear(v); }},
        {"originallyricist", [](TID3v2Tag& t, const std::string& v) { t.SetOriginalLyricist(v); }},
        {"lyrics", [](TID3v2Tag& t, const std::string& v) { t.SetLyrics(v); }},
        {"url", [](TID3v2Tag& t, const std::string& v) { t.SetURL(v); }},
        {"rating", [](TID3v2Tag& t, const std::string& v) { t.SetRating(uint8_t(std::stoul(v))); }},
        {"playcounter", [](TID3v2Tag& t, const std::string& v) { t.SetPlayCounter(uint32_t(std::stoul(v))); }},
    };
    return setters;
}

using TSetterV1 = std::function<void(TID3v1Tag&, const std::string&)>;

// The ID3v1 subset. With --v1, any field not listed here, such as composer, is rejected before the
// file is touched.
const std::map<std::string, TSetterV1>& v1Setters()
{
    static const std::map<std::string, TSetterV1> setters = {
        {"title", [](TID3v1Tag& t, const std::string& v) { t.SetTitle(v); }},
        {"artist", [](TID3v1Tag& t, const std::string& v) { t.SetArtist(v); }},
        {"album", [](TID3v1Tag& t, const std::string& v) { t.SetAlbum(v); }},
        {"year", [](TID3v1Tag& t, const std::string& v) { t.SetYear(v); }},
        {"genre", [](TID3v1Tag& t, const std::string& v) { t.SetGenre(v); }},
        {"track", [](TID3v1Tag& t, const std::string& v) { t.SetTrack(v); }},
        {"comment", [](TID3v1Tag& t, const std::string& v) { t.SetComment(v); }},
    };
    return setters;
}

// tags [--set FIELD=VALUE ...] [--v1] [--remove-v2] [--remove-v1] FILE
int editTags(const ProbeArgs& args)
{
    // Sets are kept in command-line order. If a field is given twice, both setters run and the
    // last value wins.
    std::vector<std::pair<std::string, std::string>> sets;
    bool v1 = false, removeV2 = false, removeV1 = false;
    std::string file;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A trailing --set with no value fails this test. It then falls through to the "--" prefix
        // check and is reported as an unknown option.
        if (a == "--set" && i + 1 < args.size()) {
            const std::string& kv = args[++i];
            auto eq = kv.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "tags: --set needs FIELD=VALUE\n");
                return 2;
            }
            // The text is split at the first '=' only, so "comment=a=b" sets the comment to "a=b".
            sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (a == "--v1") {
            v1 = true;
        } else if (a == "--remove-v2") {
            removeV2 = true;
        } else if (a == "--remove-v1") {
            removeV1 = true;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "tags: unknown option %s\n", a.c_str());
            return 2;
        } else {
            // Every argument that is not an option is taken as the file, so the last one wins.
            file = a;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "tags: no file given\n");
        return 2;
    }
    for (auto& [field, value] : sets) {
        // Every field is checked before any removal or write, so an unknown field leaves the file
        // unchanged.
        if (v1 ? !v1Setters().count(field) : !v2Setters().count(field)) {
            std::fprintf(stderr, "tags: unknown field %s\n", field.c_str());
            return 2;
        }
    }
    bool ok = true;
    auto report = [&](const char* key, TMP3Error r) {
        PrintValue(key, MP3ErrorName(r));
        // ok turns false as soon as any step reports an error, and the verb then exits 1.
        ok = ok && r == MP3ERR_None;
    };
    // Removals run before any write.
    if (removeV2) report("id3v2.remove", TID3v2Tag().RemoveFromFile(file));
    if (removeV1) report("id3v1.remove", TID3v1Tag().RemoveFromFile(file));
    if (!sets.empty() && v1) {
        TID3v1Tag tag;
        // The existing tag is loaded first, and the setters then change only the named fields.
        tag.ReadFromFile(file);
        for (auto& [field, value] : sets) v1Setters().at(field)(tag, value);
        report("id3v1.write", tag.WriteToFile(file));
    } else if (!sets.empty()) {
        TID3v2Tag tag;
        TMP3Error r;
        // If the reader throws, this is treated as a read error rather than ending the edit.
        try {
            r = tag.ReadFromFile(file);
        } catch (const std::exception&) {
            r = MP3ERR_SRead;
        }
        // A missing tag or an invalid header is expected on a file with no ID3v2 tag, so those
        // cases stay quiet and a new tag is built. Other read errors are printed, but the write
        // still goes ahead.
        if (r != MP3ERR_None && r != ID3ERR_NoTag && r != ID3ERR_Invalid_Header) PrintValue("id3v2.read", MP3ErrorName(r));
        try {
            // A std::stoul failure exits 2 before writing. Any --remove-v1 or --remove-v2
            // requested has already run by this point.
            for (auto& [field, value] : sets) v2Setters().at(field)(tag, value);
        } catch (const std::exception&) {
            std::fprintf(stderr, "tags: not a number\n");
            return 2;
        }
        report("id3v2.write", tag.WriteToFile(file));
    }
    return ok ? 0 : 1;
}

// Routes `tags --set ...` and the remove options to editTags.
ProbeTagEditor editor(editTags);

} // namespace
