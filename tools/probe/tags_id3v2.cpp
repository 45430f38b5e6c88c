// `tags FILE`: what the ID3v2 reader sees; `tags --set ...`: the tag editor.
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "tools/probe/probe.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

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
    int pic = tag.FindPictureFrame("*");
    if (pic >= 0) {
        std::string mime, desc;
        uint8_t type = 0;
        TMemoryStream data;
        tag.Frames[pic]->GetPicture(mime, type, desc, data);
        PrintValue("id3v2.picture", mime + " " + std::to_string(type) + " " + std::to_string(data.Size()));
    }
}

ProbeTagSection section(20, printID3v2);

} // namespace
