/*
 * Builds the modeless box shown while a print job runs: a popup with a drawn printer icon, a
 * status line and a hand-painted Cancel button. CreateAbortDialog registers both window classes
 * once, creates the popup and its button, sets the text to "Printing... " and shows the box
 * centred. SetAbortDialogText changes that text and repaints, and DestroyAbortDialog removes the
 * window and clears the text. The text lives in ModulePrintState and is read back at each paint.
 * Cancel, or closing the window, only marks the print job cancelled.
 */
#include "render/abort_dialog.h"

#include <cstdint>
#include <cstring>

#include "platform/win/focus.h"
#include "platform/win/gdi.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "render/print_state.h"

namespace {

constexpr const char* kAbortDialogClass = "AbortDlg";
constexpr const char* kCancelClass = "AbortDlgCancel";
// The template's dialog units at the system font's base units (6 x 13 pixels: 3/2 and 13/8 a unit).
constexpr int DluX(int units) {
    return units * 3 / 2;
}
constexpr int DluY(int units) {
    return units * 13 / 8;
}
// 146 by 48 units gives a window of 219 by 78 pixels.
constexpr int kDialogWidth = DluX(146);
constexpr int kDialogHeight = DluY(48);
// Only the top-left corner is used, placing the text at 54, 9.
constexpr win::RECT kText{DluX(36), DluY(6), DluX(36 + 100), DluY(6 + 16)};
// The button sits at 81, 48 and measures 60 by 23 pixels, since 94 units give 141 and 44 units
// give 71.
constexpr win::RECT kCancel{DluX(54), DluY(30), DluX(54 + 40), DluY(30 + 14)};
// A black rule one pixel high at y 42, from x 6 to 210, between the text and the button.
constexpr win::RECT kFrameLine{DluX(4), DluY(26), DluX(4 + 136), DluY(26) + 1};
// The icon's shapes fit a 32-pixel square whose corner is at 12, 6.
constexpr int kIconX = DluX(8);
constexpr int kIconY = DluY(4);
constexpr int kIconSize = 32;

// The printer the icon shows: paper over a body with a tray, in the system's grey.
void DrawPrinterIcon(win::HDC dc) {
    const int x = kIconX;
    const int y = kIconY;
    // Only stock objects are selected, and the old pen and brush are restored at the end, so the
    // caller's dc keeps its own and nothing needs deleting.
    win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
    win::HGDIOBJ oldBrush = win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH));
    win::Rectangle(dc, x + 8, y + 2, x + 24, y + 16);
    win::SelectObject(dc, win::GetStockObject(win::GRAY_BRUSH));
    win::Rectangle(dc, x + 2, y + 12, x + 30, y + 26);
    win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH));
    // The tray is drawn last so that it covers the lower edge of the body.
    win::Rectangle(dc, x + 6, y + 22, x + 26, y + 30);
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
}

// SendMessage, not a post, so the dialog marks the job cancelled before the button's handler
// returns.
void PressCancel(win::HWND button) {
    win::SendMessage(win::GetParent(button), win::WM_COMMAND, win::IDCANCEL,
                     reinterpret_cast<win::LPARAM>(button));
}

// The default push button "Cancel".
win::LRESULT CancelButtonProc(win::HWND button, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
        // The press acts when the mouse button is released; pressing it down goes to
        // DefWindowProc.
        case win::WM_LBUTTONUP:
            PressCancel(button);
            return 0;
        case win::WM_KEYDOWN:
            // Enter, Space and Escape all cancel while the button has focus; other keys fall
            // through to DefWindowProc.
            if (wParam == win::VK_RETURN || wParam == win::VK_SPACE || wParam == win::VK_ESCAPE) {
                PressCancel(button);
                return 0;
            }
            break;
        case win::WM_SETFOCUS:
        case win::WM_KILLFOCUS:
            win::InvalidateRect(button, nullptr, win::TRUE);
            return 0;
        case win::WM_PAINT: {
            win::PAINTSTRUCT paint;
            const win::HDC dc = win::BeginPaint(button, &paint);
            win::RECT box{};
            win::GetClientRect(button, &box);
            win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
            win::HGDIOBJ oldBrush = win::SelectObject(dc, win::GetStockObject(win::LTGRAY_BRUSH));
            win::Rectangle(dc, box.left, box.top, box.right, box.bottom);
            // The default button's heavier frame.
            win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
            win::Rectangle(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
            win::SelectObject(dc, oldBrush);
            win::SelectObject(dc, oldPen);
            win::SetBkMode(dc, win::TRANSPARENT);
            win::SIZE extent{};
            // Centred by the caption's measured extent; 6 is the length of "Cancel".
            win::GetTextExtentPoint32(dc, "Cancel", 6, &extent);
            win::TextOut(dc, (box.right - extent.cx) / 2, (box.bottom - extent.cy) / 2, "Cancel", 6);
            win::EndPaint(button, &paint);
            return 0;
        }
        default:
            break;
    }
    return win::DefWindowProc(button, message, wParam, lParam);
}

win::LRESULT PrintAbortDlgProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
        case win::WM_COMMAND:
        // Any WM_COMMAND, not only IDCANCEL, counts. The window is not destroyed here; it stays
        // until DestroyAbortDialog.
        case win::WM_CLOSE:
            // Cancel, or the window's close box: the job ends at its next device call.
            PrintJob::SetStatus(kPrintCancelled);
            return 0;
        case win::WM_INITDIALOG:
            win::SetFocus(win::GetWindow(window, win::GW_CHILD));
            return 0;
        case win::WM_PAINT: {
            win::PAINTSTRUCT paint;
            const win::HDC dc = win::BeginPaint(window, &paint);
            DrawPrinterIcon(dc);
            // Read from the shared print state at every paint, so SetAbortDialogText only needs to
            // invalidate for the new text to show.
            const std::string& text = ModulePrintState().abortText;
            win::SetBkMode(dc, win::TRANSPARENT);
            win::TextOut(dc, kText.left, kText.top, text.c_str(), static_cast<int>(text.size()));
            win::FillRect(dc, &kFrameLine, static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
            win::EndPaint(window, &paint);
            return 0;
        }
        default:
            return win::DefWindowProc(window, message, wParam, lParam);
    }
}

bool RegisterAbortClass() {
    // Runs once per process. A failure is remembered too, so later calls return false without
    // retrying, and if the first class fails the second is never registered.
    static const bool registered = [] {
        win::WNDCLASS wc{};
        wc.lpfnWndProc = PrintAbortDlgProc;
        wc.lpszClassName = kAbortDialogClass;
        win::WNDCLASS button{};
        button.lpfnWndProc = CancelButtonProc;
        button.lpszClassName = kCancelClass;
        return win::RegisterClass(&wc) != 0 && win::RegisterClass(&button) != 0;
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
    const win::HWND cancel = win::CreateWindowEx(
        0, kCancelClass, "Cancel", win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP, kCancel.left,
        kCancel.top, kCancel.right - kCancel.left, kCancel.bottom - kCancel.top, dialog,
        reinterpret_cast<win::HMENU>(static_cast<std::intptr_t>(win::IDCANCEL)), nullptr, nullptr);
    // If the button cannot be made, the half-built popup is destroyed so no window is left behind.
    if (cancel == nullptr) {
        win::DestroyWindow(dialog);
        return nullptr;
    }
    // Set before ShowWindow and UpdateWindow, so the first paint already shows the text.
    ModulePrintState().abortText = "Printing... ";
    CenterWindow(dialog);
    win::ShowWindow(dialog, win::SW_SHOW);
    win::UpdateWindow(dialog);
    return dialog;
}

void SetAbortDialogText(win::HWND dialog, const char* text) {
    // The text is copied into the shared string, so the caller's buffer need not outlive the call.
    ModulePrintState().abortText = text;
    win::InvalidateRect(dialog, nullptr, win::TRUE);
}

void DestroyAbortDialog(win::HWND dialog) {
    win::DestroyWindow(dialog);
    ModulePrintState().abortText.clear();
}

// Centres the window on the primary screen using its current outer size: a 219 by 78 window on a
// 1024 by 768 screen lands at 402, 345. Width and height are passed one larger than measured, so
// each call grows the window by a pixel in each direction.
void CenterWindow(win::HWND window) {
    win::RECT box{};
    win::GetWindowRect(window, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    win::MoveWindow(window, (win::GetSystemMetrics(win::SM_CXSCREEN) - width) / 2,
                    (win::GetSystemMetrics(win::SM_CYSCREEN) - height) / 2, width + 1, height + 1, win::TRUE);
}
