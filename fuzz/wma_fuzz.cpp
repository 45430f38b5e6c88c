// libFuzzer target: the ASF header walk.
#include "fuzz/fuzz_support.h"
#include "tags/asf_objects.h"
#include "tags/stream.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input bytes are copied into a memory stream, which the ASF header walk reads as it would
    // a file.
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    TAsfData asf;
    // Nothing is checked afterwards: only a crash or a sanitizer report during the walk fails an
    // input.
    ReadAsfData(stream, asf);
    return 0;
}
