// libFuzzer target: an RTF picture group read into a picture object as the control's reader hands
// it over (the text after "{\pict"), then drawn and written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/tests/fuzz/picture_fuzz_host.h"
#include "picture/tests/picture_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PictureObject* picture = fuzzing::NewFuzzPicture();
    StringStream stream(std::string(reinterpret_cast<const char*>(data), size));
    static_cast<ExtObject*>(picture)->ReadRtf(&stream, nullptr);
    fuzzing::DrawWriteAndDispose(picture);
    return 0;
}
