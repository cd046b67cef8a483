// libFuzzer target: a file loaded into the control's document the way a host loads one (FileName,
// DataType, FileLoad through the engine entry), given the shared timer's tick, painted with its
// pictures, and cleared again. One control and its
// window serve every input, so the target runs fast enough to fuzz deeply. The picture plug-in is
// registered, so picture groups become picture objects that the clearing must release.
// Built twice: for RTF (KELVOR_FUZZ_DATA_TYPE 3) and for plain text (0).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/testing/fuzz_support.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "render/tests/fuzz/fuzz_control_host.h"

namespace {

CRyx32Ctrl* control = nullptr;  // lives for the whole run
win::HWND window = nullptr;
std::string* inputPath = nullptr;  // the file every input is written to, for the whole run

win::LONG Call(win::UINT message, PropCode code, win::LPARAM value) {
    return MCTRCtlProc(control, window, message, static_cast<win::WPARAM>(code), value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fuzzing::FuzzControl hosted = fuzzing::HostFuzzControl();
    control = hosted.control;
    window = hosted.window;
    inputPath = new std::string(fuzzing::TempPath("input.kv3"));
    Call(MSG_SET_PROP, PropCode::FileName, reinterpret_cast<win::LPARAM>(inputPath->c_str()));
    Call(MSG_SET_PROP, PropCode::DataType, KELVOR_FUZZ_DATA_TYPE);
    // Objects are drawn by the paint itself, as for a host that sets the property so, rather than
    // by a tick once the document has been quiet for a while: every input's pictures are drawn.
    Call(MSG_SET_PROP, PropCode::ObjectRefreshMethod, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteInput(*inputPath, data, size);
    Call(MSG_SET_PROP, PropCode::FileLoad, 1);
    MCTRCtlProc(control, window, MSG_IDLE_TICK, 0, 0);
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    std::int16_t cleared = 0;
    Call(MSG_GET_PROP, PropCode::ClearAll, reinterpret_cast<win::LPARAM>(&cleared));
    return 0;
}
