// libFuzzer target: an ID3v2 tag written, removed and written again on a file whose
// tag is random and whose audio and ID3v1 block are fixed. Whatever the tag holds,
// the bytes behind it never change, and a write or removal that fails changes nothing.
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "tags/id3v2_tag.h"

#include <cstring>

namespace {

// Any report of an unexpected failure is a finding.
void abortOnReport(const std::string&, const std::string& text)
{
    std::fprintf(stderr, "unexpected failure: %s\n", text.c_str());
    std::abort();
}

// Eight MPEG-1 Layer III frames (128 kbit/s, 44100 Hz) and an ID3v1 block.
std::string fixedAudio()
{
    std::string audio;
    for (int i = 0; i < 8; ++i) {
        std::string frame(417, char(i));
        frame[0] = char(0xFF), frame[1] = char(0xFB), frame[2] = char(0x90), frame[3] = char(0x00);
        audio += frame;
    }
    std::string v1(128, '\0');
    std::memcpy(v1.data(), "TAGfixed title", 14);
    return audio + v1;
}

std::string fileBytes(const std::string& path)
{
    std::string s;
    Check(ReadWholeFile(path, s), "read the song");
    return s;
}

// What follows the tag the file starts with, as a writer sees it: from the size its
// header gives (everything when it has none).
std::string behindTag(const std::string& path)
{
    TID3v2Tag tag;
    tag.SetFailureReporter(abortOnReport);
    tag.ReadFromFile(path);
    const std::string bytes = fileBytes(path);
    const size_t size = tag.Exists() ? tag.Size() : 0;
    return size <= bytes.size() ? bytes.substr(size) : std::string("\x01"
                                                                   "beyond the end");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ::setenv("TMPDIR", ScratchFolder().c_str(), 1);
    return StartFuzzRun(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    static const std::string audio = fixedAudio();
    const std::string path = ScratchFolder() + "song.mp3";
    const std::string original = std::string(reinterpret_cast<const char*>(data), size) + audio;
    Check(!AtomicWriteFile(path, original), "write the input");

    TID3v2Tag tag;
    tag.SetFailureReporter(abortOnReport);
    if (tag.ReadFromFile(path) != MP3ERR_None || !tag.Exists()) return 0;
    if (int64_t(tag.Size()) > int64_t(original.size())) return 0;
    const std::string behind = original.substr(tag.Size());

    tag.SetTitle("fuzz title");
    tag.SetAlbum("fuzz album");
    const size_t frames = tag.Frames.size();
    if (tag.WriteToFile(path) != MP3ERR_None) {
        Check(fileBytes(path) == original, "a failed write changes nothing");
        return 0;
    }
    Check(behindTag(path) == behind, "the audio and ID3v1 bytes survive the write");
    TID3v2Tag back;
    back.SetFailureReporter(abortOnReport);
    Check(back.ReadFromFile(path) == MP3ERR_None && back.Frames.size() == frames && back.Title() == "fuzz title",
          "the written tag reads back with its frames");

    const std::string written = fileBytes(path);
    if (back.RemoveFromFile(path) != MP3ERR_None) {
        Check(fileBytes(path) == written, "a failed removal changes nothing");
        return 0;
    }
    Check(fileBytes(path) == behind, "removing leaves exactly the audio and ID3v1 bytes");

    // What was behind the tag may itself start with a tag, which the rewrite replaces
    // or, when its header claims more than the file holds, refuses.
    const std::string behindNested = behindTag(path);
    if (back.WriteToFile(path) != MP3ERR_None) {
        Check(fileBytes(path) == behind, "a refused rewrite changes nothing");
        return 0;
    }
    Check(behindTag(path) == behindNested, "the audio and ID3v1 bytes survive the rewrite");
    return 0;
}
