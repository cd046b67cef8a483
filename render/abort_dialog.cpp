#include "render/abort_dialog.h"

#include <cstring>

#include "platform/win/gdi.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "render/print_state.h"

namespace {

constexpr const char* kAbortDialogClass = "AbortDlg";
// 146 x 48 dialog units at the system font's base units.
constexpr int kDialogWidth = 219;
constexpr int kDialogHeight = 78;
constexpr int kTextX = 54;
constexpr int kTextY = 10;

win::LRESULT PrintAbortDlgProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
        case win::WM_COMMAND:
        case win::WM_CLOSE:
            // Cancel, or the window's close box: the job ends at its next device call.
            PrintJob::SetStatus(kPrintCancelled);
            return 0;
        case win::WM_PAINT: {
            win::PAINTSTRUCT paint;
            const win::HDC dc = win::BeginPaint(window, &paint);
            const std::string& text = ModulePrintState().abortText;
            win::TextOut(dc, kTextX, kTextY, text.c_str(), static_cast<int>(text.size()));
            win::EndPaint(window, &paint);
            return 0;
        }
        default:
            return win::DefWindowProc(window, message, wParam, lParam);
    }
}

bool RegisterAbortClass() {
    static const bool registered = [] {
        win::WNDCLASS wc{};
        wc.lpfnWndProc = PrintAbortDlgProc;
        wc.lpszClassName = kAbortDialogClass;
        return win::RegisterClass(&wc) != 0;
    }();
    return registered;
}

}  // namespace

win::HWND CreateAbortDialog(win::HWND owner) {
    if (!RegisterAbortClass()) return nullptr;
    const win::HWND dialog =
        win::CreateWindowEx(0, kAbortDialogClass, "Print", win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU,
                            0, 0, kDialogWidth, kDialogHeight, owner, nullptr, nullptr, nullptr);
    if (dialog == nullptr) return nullptr;
    ModulePrintState().abortText = "Printing... ";
    CenterWindow(dialog);
    win::ShowWindow(dialog, win::SW_SHOW);
    win::UpdateWindow(dialog);
    return dialog;
}

void SetAbortDialogText(win::HWND dialog, const char* text) {
    ModulePrintState().abortText = text;
    win::InvalidateRect(dialog, nullptr, win::TRUE);
}

void DestroyAbortDialog(win::HWND dialog) {
    win::DestroyWindow(dialog);
    ModulePrintState().abortText.clear();
}

void CenterWindow(win::HWND window) {
    win::RECT box{};
    win::GetWindowRect(window, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    win::MoveWindow(window, (win::GetSystemMetrics(win::SM_CXSCREEN) - width) / 2,
                    (win::GetSystemMetrics(win::SM_CYSCREEN) - height) / 2, width + 1, height + 1, win::TRUE);
}
