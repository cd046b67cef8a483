// libFuzzer target: an RTF picture group read into a picture object as the control's reader hands
// it over (the text after "{\pict"), then drawn and written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/tests/fuzz/picture_fuzz_host.h"
#include "picture/tests/picture_fixture.h"

namespace {

// The reader keeps the values of a group's words for the next group, as it always has: a group that
// sets each of them to 0 and holds no picture comes first, so that every input reads from the same
// state and a finding is reproduced by its input alone.
constexpr const char* kFirstState =
    "\\picw0\\pich0\\picwgoal0\\pichgoal0\\picbmp0\\picbpp0\\wbmbitspixel0\\wbmplanes0\\wbmwidthbytes0"
    "\\ryxwidth0\\ryxheight0\\ryxframe0\\ryxdiscent0}";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PictureObject* picture = fuzzing::NewFuzzPicture();
    StringStream first(kFirstState);
    static_cast<ExtObject*>(picture)->ReadRtf(&first, nullptr);
    StringStream stream(std::string(reinterpret_cast<const char*>(data), size));
    static_cast<ExtObject*>(picture)->ReadRtf(&stream, nullptr);
    fuzzing::DrawWriteAndDispose(picture);
    return 0;
}
