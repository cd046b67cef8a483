/*
 * Holds the picture module's process-wide state in file-scope variables: the module instance, the
 * ExtModuleState made on demand, the screen's pixels-per-twip factors and the two host entries.
 * The host entries are bound through setters that return the previous entry, so a caller can put
 * it back. FireExternOleAction sets the inHostEvent flag while the host's action entry runs and
 * moves text both ways through OLE strings. The unit conversions pass through SaturatedInt, so
 * results beyond an int's range stay at its nearest end.
 */
#include "picture/module.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ole/bstr.h"
#include "platform/win/gdi.h"
#include "platform/win/message_box.h"
#include "platform/win/modules.h"
#include "platform/win/paint.h"

namespace {

win::HINSTANCE moduleInstance = nullptr;
std::unique_ptr<ExtModuleState> moduleState;
bool screenMeasured = false;
// Until MeasureScreen runs, 96 pixels per 1440 twips (1/15) is assumed, so 1500 twips convert to
// 100 pixels.
float pixelsPerTwipX = 96.0f / 1440.0f;
float pixelsPerTwipY = 96.0f / 1440.0f;
RyxGetHwndControlProc controlResolver = nullptr;
RyxExternOleActionProc actionEntry = nullptr;
bool inHostEvent = false;

void MeasureScreen() {
    win::HDC screen = win::GetDC(nullptr);
    // There are 1440 twips to the inch, so a 120 dpi screen gives 120/1440, and 1440 twips then
    // become 120 pixels.
    pixelsPerTwipX = static_cast<float>(win::GetDeviceCaps(screen, win::LOGPIXELSX)) / 1440.0f;
    pixelsPerTwipY = static_cast<float>(win::GetDeviceCaps(screen, win::LOGPIXELSY)) / 1440.0f;
    win::ReleaseDC(nullptr, screen);
}

}  // namespace

void ModuleEntry() {
    // The instance is the module that holds ModuleEntry's own code, and it is looked up again on
    // every call.
    moduleInstance = win::ModuleOfAddress(reinterpret_cast<const void*>(&ModuleEntry));
    if (!moduleState) moduleState = std::make_unique<ExtModuleState>();
    if (!screenMeasured) {
        screenMeasured = true;
        MeasureScreen();
    }
}

ExtModuleState& ModuleState() {
    // After DestroyModuleState, the next call makes a fresh, default state.
    if (!moduleState) ModuleEntry();
    return *moduleState;
}

void DestroyModuleState() {
    moduleState.reset();
}

win::HINSTANCE GetModuleInstance() {
    return moduleInstance;
}

RyxGetHwndControlProc SetControlResolver(RyxGetHwndControlProc resolver) {
    const RyxGetHwndControlProc before = controlResolver;
    controlResolver = resolver;
    return before;
}

RyxExternOleActionProc SetActionEntry(RyxExternOleActionProc entry) {
    const RyxExternOleActionProc before = actionEntry;
    actionEntry = entry;
    return before;
}

void* GetControlFromWindow(win::HWND window) {
    return controlResolver ? controlResolver(window) : nullptr;
}

bool InHostEvent() {
    return inHostEvent;
}

std::int32_t FireExternOleAction(void* control, std::int16_t action, const char* server, std::int32_t* ctl,
                                 std::int32_t* number, std::int16_t intParam, std::int32_t longParam,
                                 const char* textParam, char** textOut) {
    if (textOut) *textOut = nullptr;
    // Without a bound entry, nothing is sent, textOut stays null and the flag is left alone.
    if (!actionEntry) return 1;
    inHostEvent = true;
    if (!textParam) textParam = "";
    // The made string is kept apart from text so that it can still be freed when the host swaps in
    // a string of its own.
    const ole::BSTR made = BstrFromText(textParam, -1);
    ole::BSTR text = made;
    // A local copy is passed, so whatever the host writes through this pointer is dropped.
    std::int32_t longValue = longParam;
    const std::int32_t result =
        actionEntry(control, action, server, ctl, number, intParam, &longValue, textParam, &text);
    if (textOut && result == 0) {
        // The copy is bytewise at the OLE string's byte length and gets an added terminator; the
        // caller frees it with delete[].
        const int length = BstrByteLen(text);
        *textOut = new char[static_cast<std::size_t>(length) + 1];
        if (length > 0) std::memcpy(*textOut, text, static_cast<std::size_t>(length));
        (*textOut)[length] = '\0';
    }
    // The host may have put a string of its own in place of ours; both are ours to free then.
    if (text != made) BstrFree(text);
    BstrFree(made);
    inHostEvent = false;
    return result;
}

void ShowErrorBox(const char* line1, const char* line2, const char* line3) {
    std::string text;
    for (const char* line : {line1, line2, line3}) {
        // Null lines are skipped and each kept line gets a leading CR LF, so ("a", null, "b")
        // gives "\r\na\r\nb".
        if (line) text.append("\r\n").append(line);
    }
    win::MessageBox(nullptr, text.c_str(), "Error", win::MB_TASKMODAL | win::MB_ICONWARNING | win::MB_OK);
}

int AddClient(ExtObject* object, std::int32_t number) {
    return ModuleState().AddClient(object, number);
}

int SaturatedInt(double value) {
    // The clamp is done in double before the cast, so 3e9 becomes INT_MAX instead of an
    // out-of-range conversion.
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The factors are floats, as they always were, so that sizes convert to the same numbers; only the
// result is held within an int.
int PxToTwipsX(int pixels) {
    return SaturatedInt(static_cast<float>(pixels) / pixelsPerTwipX);
}

int PxToTwipsY(int pixels) {
    return SaturatedInt(static_cast<float>(pixels) / pixelsPerTwipY);
}

// Fractions are truncated: 20 twips at 96 dpi is 20/15 = 1.33, which gives 1 pixel.
int TwipsToPxX(int twips) {
    return SaturatedInt(static_cast<float>(twips) * pixelsPerTwipX);
}

int TwipsToPxY(int twips) {
    return SaturatedInt(static_cast<float>(twips) * pixelsPerTwipY);
}

ole::BSTR BstrFromText(const char* text, int length) {
    // Null text asks for an empty OLE string instead of reading the pointer.
    if (!text) return ole::SysAllocStringByteLen("", 0);
    // An explicit length is copied as given, even if it stops short of the terminator or runs past
    // an embedded NUL.
    const std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    return ole::SysAllocStringByteLen(text, static_cast<ole::UINT>(size));
}

void BstrFree(ole::BSTR text) {
    ole::SysFreeString(text);
}

int BstrByteLen(ole::BSTR text) {
    return static_cast<int>(ole::SysStringByteLen(text));
}
