// libFuzzer target: the MPEG frame scan (stream errors may pass, as documented).
#include "fuzz/fuzz_support.h"
#include "tags/mpeg_info.h"
#include "tags/stream.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    TMpegInfo info;
    try {
        info.LoadFromStream(stream);
    } catch (const EStreamError&) {
    }
    return 0;
}
