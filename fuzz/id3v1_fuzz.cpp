// libFuzzer target: the ID3v1 reader on the end of any stream.
#include "fuzz/fuzz_support.h"
#include "tags/id3v1_tag.h"
#include "tags/stream.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    TID3v1Tag tag;
    tag.ReadFromStream(stream);
    tag.Title(), tag.Artist(), tag.Album(), tag.Comment(), tag.Genre(), tag.Track(), tag.Year();
    return 0;
}
