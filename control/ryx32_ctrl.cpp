#include "control/ryx32_ctrl.h"

#include <vector>

#include "control/ctrl_registry.h"
#include "engine/doc_setup.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/units.h"
#include "platform/ole/drag_drop.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "render/ctrl_data_source.h"
#include "render/ctrl_drop_target.h"

namespace {

constexpr char kWindowClass[] = "Ryx32Ctrl";
constexpr int kDesignMode = 1;
constexpr int kRunMode = 2;
constexpr int kRunModeUIDead = 3;
constexpr win::WPARAM kBackspace = 8;

}  // namespace

CRyx32Ctrl::CRyx32Ctrl() : dataSource_(new CtrlDataSource(this)) {
    GetRunMode();
}

CRyx32Ctrl::~CRyx32Ctrl() {
    GetRunMode();
    if (window_ != nullptr) win::DestroyWindow(window_);
    // A document made while no window existed has no WM_DESTROY to free it.
    EngineFreeDocument(this, &block_);
    dataSource_->Release();
}

int CRyx32Ctrl::GetRunMode() {
    if (!ambientUserMode_) {
        runModeCache_ = 0;
        return kDesignMode;
    }
    if (ambientUIDead_) {
        runModeCache_ = 2;
        return kRunModeUIDead;
    }
    runModeCache_ = 1;
    return kRunMode;
}

win::HWND CRyx32Ctrl::CreateControlWindow(win::HWND parent, const win::RECT& bounds) {
    static const bool registered = [] {
        win::WNDCLASS wndClass{};
        wndClass.style = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS | win::CS_OWNDC;
        wndClass.lpfnWndProc = &CRyx32Ctrl::WindowProc;
        wndClass.lpszClassName = kWindowClass;
        return win::RegisterClass(&wndClass) != 0;
    }();
    if (!registered || window_ != nullptr) return nullptr;
    win::DWORD style =
        win::WS_VISIBLE | win::WS_TABSTOP | win::WS_HSCROLL | win::WS_VSCROLL | win::WS_CLIPCHILDREN;
    if (parent != nullptr) style |= win::WS_CHILD;
    const win::DWORD exStyle = block_.transparent != 0 ? win::WS_EX_TRANSPARENT : 0;
    return win::CreateWindowEx(exStyle, kWindowClass, "", style, bounds.left, bounds.top,
                               bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                               nullptr, this);
}

bool CRyx32Ctrl::FireEvent(DISPID dispid, std::initializer_list<EventArg> args) {
    const win::DWORD destroyedBefore = DestroyedWindowCount();
    if (sink_ != nullptr) {
        std::vector<EventArg> copies(args);
        sink_->OnEvent(*this, dispid, copies);
    }
    return CtrlDestroyedSince(this, destroyedBefore);
}

void CRyx32Ctrl::ThrowError(std::int32_t scode, const char* description) {
    raised_ = RaisedError{scode, description != nullptr ? description : ""};
}

std::optional<CRyx32Ctrl::RaisedError> CRyx32Ctrl::TakeError() {
    std::optional<RaisedError> error = std::move(raised_);
    raised_.reset();
    return error;
}

win::LRESULT CRyx32Ctrl::WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                    win::LPARAM lParam) {
    if (message == win::WM_NCCREATE) {
        auto* create = reinterpret_cast<win::CREATESTRUCT*>(lParam);
        auto* control = static_cast<CRyx32Ctrl*>(create->lpCreateParams);
        control->window_ = window;
        win::SetWindowLongPtr(window, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(control));
    }
    auto* control = reinterpret_cast<CRyx32Ctrl*>(win::GetWindowLongPtr(window, win::GWLP_USERDATA));
    if (control == nullptr) return win::DefWindowProc(window, message, wParam, lParam);
    return control->OnMessage(message, wParam, lParam);
}

// Errors raised while the window's own messages are handled have no caller to reach: they must not
// be taken for the failure of the container's next request. An event of the call may have destroyed
// the control, which is then not touched again.
win::LRESULT CRyx32Ctrl::Engine(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    const win::DWORD destroyedBefore = DestroyedWindowCount();
    const win::LRESULT result = MCTRCtlProc(this, window_, message, wParam, lParam);
    if (!CtrlDestroyedSince(this, destroyedBefore)) raised_.reset();
    return result;
}

win::LRESULT CRyx32Ctrl::OnMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    const win::HWND window = window_;
    switch (message) {
        case win::WM_CREATE:
            Engine(win::WM_CREATE, 0, 0);
            dropTarget_ = new CtrlDropTarget(this);
            ole::RegisterDragDrop(window, dropTarget_);
            return 0;
        case win::WM_DESTROY:
            OnDestroy();
            return 0;
        case win::WM_NCDESTROY:
            win::SetWindowLongPtr(window, win::GWLP_USERDATA, 0);
            window_ = nullptr;
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_PAINT:
            OnDraw();
            return 0;
        case win::WM_CHAR:
        case win::WM_KEYDOWN:
            Engine(message, wParam, lParam);
            return 0;
        case win::WM_KEYUP:
        case win::WM_HSCROLL:
        case win::WM_VSCROLL:
        case win::WM_LBUTTONDBLCLK:
        case win::WM_RBUTTONDOWN:
        case win::WM_MOUSEMOVE:
            Engine(message, wParam, lParam);
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_SYSKEYDOWN:
        case win::WM_SYSKEYUP:
            Engine(message, wParam, 0);
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_SYSCHAR:
            if (wParam == kBackspace) return 0;
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_LBUTTONDOWN:
            win::SetCapture(window);
            Engine(message, wParam, lParam);
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_LBUTTONUP:
            Engine(message, wParam, lParam);
            win::ReleaseCapture();
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_ERASEBKGND:
            Engine(message, wParam, 0);
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_SETFOCUS:
            win::DefWindowProc(window, message, wParam, lParam);
            Engine(message, 0, 0);
            return 0;
        case win::WM_KILLFOCUS:
            win::DefWindowProc(window, message, wParam, lParam);
            Engine(message, wParam, 0);
            return 0;
        case win::WM_SIZE:
            win::DefWindowProc(window, message, wParam, lParam);
            Engine(message, 0, 0);
            return 0;
        case win::WM_MOVE:
            win::DefWindowProc(window, message, wParam, lParam);
            Engine(message, 0, lParam);
            return 0;
        case win::WM_SETCURSOR:
            if (ambientUserMode_ && win::LOWORD(static_cast<win::ULONG_PTR>(lParam)) == win::HTCLIENT) {
                Engine(message, wParam, lParam);
                return win::TRUE;
            }
            return win::DefWindowProc(window, message, wParam, lParam);
        case win::WM_GETDLGCODE:
            return TabEnabled != 0 ? (win::DLGC_WANTARROWS | win::DLGC_WANTTAB | win::DLGC_WANTALLKEYS)
                                   : (win::DLGC_WANTARROWS | win::DLGC_WANTALLKEYS);
        case MSG_INSERT_OBJECT:
        case MSG_OBJECT_RELEASE:
            Engine(message, wParam, lParam);
            return 0;
        case MSG_IDLE_TICK:
        case MSG_MODAL_LOOP:
        case MSG_DRAG_LOOP:
            Engine(message, wParam, lParam);
            return 1;
        default:
            return win::DefWindowProc(window, message, wParam, lParam);
    }
}

void CRyx32Ctrl::OnDestroy() {
    GetRunMode();
    if (dropTarget_ != nullptr) {
        ole::RevokeDragDrop(window_);
        dropTarget_->Release();
        dropTarget_ = nullptr;
    }
    Engine(win::WM_DESTROY, 0, 0);
    CountDestroyedWindow();
}

// In run mode the engine paints; in design mode the control shows only its back colour.
void CRyx32Ctrl::OnDraw() {
    win::PAINTSTRUCT paint{};
    win::HDC dc = win::BeginPaint(window_, &paint);
    if (dc == nullptr) return;
    if (GetRunMode() == kDesignMode) {
        win::RECT bounds{};
        win::GetClientRect(window_, &bounds);
        win::HBRUSH brush = win::CreateSolidBrush(BackColor);
        win::FillRect(dc, &bounds, brush);
        win::DeleteObject(brush);
    } else {
        Engine(win::WM_PAINT, reinterpret_cast<win::WPARAM>(dc), 0);
    }
    win::EndPaint(window_, &paint);
}
