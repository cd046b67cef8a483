// libFuzzer target: a picture file loaded into a picture object as a host's insertion loads it,
// its type taken from the file's extension. Built once per reader (KELVOR_FUZZ_EXTENSION: gif,
// jpg, bmp, ico, wmf).
#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/tests/fuzz/picture_fuzz_host.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PictureObject* picture = fuzzing::NewFuzzPicture();
    static const std::string path = fuzzing::TempPath("input." KELVOR_FUZZ_EXTENSION);
    fuzzing::WriteInput(path, data, size);
    picture->LoadFromFile(("RYXpic " + path).c_str());
    fuzzing::DrawWriteAndDispose(picture);
    return 0;
}
