// libFuzzer target: the ID3v2 reader, every getter, and a write that must read back.
#include "fuzz/fuzz_support.h"
#include "tags/id3v2_tag.h"

#include <cstdlib>
#include <string>

namespace {

// Any report of an unexpected failure is a finding.
void abortOnReport(const std::string&, const std::string&) { std::abort(); }

void touchFrames(TID3v2Tag& tag)
{
    for (auto& f : tag.Frames) {
        std::string a, b;
        uint8_t t;
        TMemoryStream sink;
        f->FrameTypeDescription();
        f->FrameID();
        f->GetText();
        f->GetUserText(a);
        f->GetCommentsLyrics(a, b);
        f->GetUserdefinedURL(a);
        f->GetURL();
        f->GetPicture(a, t, b, sink);
        f->GetRating(a);
        f->GetPersonalPlayCounter(a);
        f->GetPrivateFrame(a, sink);
        f->GetData(sink);
    }
    tag.Title(), tag.Genre(), tag.Year(), tag.Comment(), tag.Lyrics(), tag.URL(), tag.Rating(), tag.PlayCounter();
    TMemoryStream pic;
    tag.GetPicture(&pic, "*");
    tag.GetAllowedTextFrames();
    tag.GetAllURLFrames();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Temporary files of a rewrite go with the scratch folder when the run ends.
    ::setenv("TMPDIR", ScratchFolder().c_str(), 1);
    return StartFuzzRun(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    TID3v2Tag tag;
    tag.SetFailureReporter(abortOnReport);
    TMP3Error r;
    try {
        r = tag.ReadFromStream(stream);
    } catch (const EReadError&) {
        return 0; // the body is shorter than the header claims
    }
    touchFrames(tag);
    if (r != MP3ERR_None || size > 1 << 16) return 0;

    // A complete read written back must read back with the same frames.
    tag.SetTitle("fuzz");
    const size_t frames = tag.Frames.size();
    if (tag.WriteToStream(stream) != MP3ERR_None) return 0;
    TID3v2Tag back;
    back.SetFailureReporter(abortOnReport);
    if (back.ReadFromStream(stream) != MP3ERR_None || back.Frames.size() != frames || back.Title() != "fuzz") std::abort();
    touchFrames(back);
    return 0;
}
