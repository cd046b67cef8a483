/*
 * Keeps one PrintState for the whole module, reached through ModulePrintState: the running job,
 * its status, the abort dialog and a shared default printer DC. GetDefaultPrinterDC reads the
 * Device entry of the profile's windows section, splits it into device, driver and port, and
 * creates the DC only on the first use. Every call counts one more use, so callers must give their
 * uses back through ReleaseDefaultPrinterDC, which deletes the DC when the count reaches zero.
 * PrintAbortProc pumps waiting messages to the abort dialog while the status stays kPrintOk.
 */
#include "render/print_state.h"

#include <string>
#include <string_view>

#include "engine/units.h"
#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/profile.h"

namespace {

// Room for 80 characters plus the terminating NUL that GetProfileString writes.
constexpr win::DWORD kDeviceEntrySize = 81;  // at most 80 characters

struct DeviceEntry {
    std::string device;
    std::string driver;
    std::string port;
};

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// "device,driver,port": blanks after a comma are skipped; without a second comma there is no port.
DeviceEntry ParseDeviceEntry(std::string_view entry) {
    DeviceEntry parsed;
    const std::size_t comma = entry.find(',');
    parsed.device = std::string(entry.substr(0, comma));
    // Without a comma the whole entry is the device name and driver and port stay empty; "A, B, C"
    // gives device "A", driver "B" and port "C".
    if (comma == std::string_view::npos) return parsed;
    std::string_view rest = SkipBlanks(entry.substr(comma + 1));
    const std::size_t second = rest.find(',');
    parsed.driver = std::string(rest.substr(0, second));
    if (second != std::string_view::npos) parsed.port = std::string(SkipBlanks(rest.substr(second + 1)));
    return parsed;
}

}  // namespace

PrintState& ModulePrintState() {
    static PrintState state;
    return state;
}

const PrintJob* CurrentPrintJob() {
    return ModulePrintState().job;
}

int CheckPrintCall(int result) {
    if (result < 0) PrintJob::SetStatus(kPrintCallFailed);
    return ModulePrintState().status;
}

win::HDC GetDefaultPrinterDC() {
    PrintState& state = ModulePrintState();
    ++state.defaultUses;
    if (state.defaultDC != nullptr) return state.defaultDC;
    char entry[kDeviceEntrySize] = {};
    win::GetProfileString("windows", "Device", "", entry, kDeviceEntrySize);
    // An empty entry means there is no default printer: the use counted above is taken back and
    // the page heights read as zero.
    if (entry[0] == '\0') {
        state.defaultUses = 0;
        state.defaultPageHeightTwips = state.defaultPageHeightPx = 0;
        return nullptr;
    }
    const DeviceEntry device = ParseDeviceEntry(entry);
    state.defaultDC = win::CreateDC(device.driver.c_str(), device.device.c_str(),
                                    device.port.empty() ? nullptr : device.port.c_str(), nullptr);
    if (state.defaultDC != nullptr) {
        // VERTSIZE is in millimetres and a millimetre is 56.7 twips, so 297 mm gives 297 * 567 /
        // 10 = 16839 twips.
        state.defaultPageHeightTwips = win::GetDeviceCaps(state.defaultDC, win::VERTSIZE) * 567 / 10;
        state.defaultPageHeightPx = TwipsToPxY(state.defaultPageHeightTwips);
    } else {
        // The DC could not be made, so the use counted above is dropped and the next call tries
        // again.
        state.defaultUses = 0;
    }
    return state.defaultDC;
}

void ReleaseDefaultPrinterDC(int count) {
    PrintState& state = ModulePrintState();
    state.defaultUses -= count;
    if (state.defaultUses > 0) return;
    state.defaultUses = 0;
    if (state.defaultDC != nullptr) win::DeleteDC(state.defaultDC);
    state.defaultDC = nullptr;
}

win::BOOL PrintAbortProc(win::HDC, int) {
    PrintState& state = ModulePrintState();
    if (state.abortDialog == nullptr) return win::TRUE;
    win::MSG msg;
    // The loop also ends as soon as a dispatched message leaves a status, so the answer below sees
    // it at once.
    while (state.status == kPrintOk && win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        // Messages meant for the abort dialog go to it so that its keys and buttons work; every
        // other message is dispatched as usual.
        if (!win::IsDialogMessage(state.abortDialog, &msg)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    return state.status == kPrintOk ? win::TRUE : win::FALSE;
}
