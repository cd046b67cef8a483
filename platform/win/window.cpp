// Windows: the live set of handles, creation and destruction, the window tree, long pointers,
// visibility, enabling and the window text.
#include <QApplication>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/win/caret.h"
#include "platform/win/codepage.h"
#include "platform/win/focus.h"
#include "platform/win/window_object.h"
#include "platform/win/window_widget.h"

namespace win {

namespace {

// Live handles in creation order, and the same as a set for the frequent validity checks. Never
// destroyed: windows may outlive static destruction at exit.
struct LiveSet {
    std::vector<HWND> order;
    std::unordered_set<HWND> handles;
};

LiveSet& Live() {
    static auto* live = new LiveSet;
    return *live;
}

QSize DefaultTopLevelSize() {
    return {640, 480};
}

// Sends WM_DESTROY to the window first, then depth-first to each child. The window is looked up
// again after the send because its handler may already have destroyed it. The child list is copied
// because a handler may add or remove children while the loop runs. Each child is marked
// destroying so that a DestroyWindow on it from a handler returns TRUE at once instead of tearing
// it down mid-walk.
void SendDestroyMessages(HWND window) {
    SendMessage(window, WM_DESTROY, 0, 0);
    WindowObject* w = LiveWindow(window);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (WindowObject* c = LiveWindow(child)) {
            c->destroying = true;
            SendDestroyMessages(child);
        }
    }
}

// A host's widget only loses the destroyed-signal connection and stays the host's. Our own widget
// gets Detach, is hidden, and is handed to deleteLater, so it is not deleted while one of its own
// events may still be on the stack.
void ReleaseWidget(WindowObject* w) {
    QWidget* widget = w->widget.data();
    if (!widget) return;
    if (w->foreign) {
        QObject::disconnect(w->hostWatch);
        return;
    }
    static_cast<WindowWidget*>(widget)->Detach();
    widget->hide();
    widget->deleteLater();
}

// Children first, each getting WM_NCDESTROY before its record goes.
void TearDown(HWND window) {
    WindowObject* w = LiveWindow(window);
    if (!w) return;
    // Copied because each recursive TearDown erases that child from this very vector when it
    // unlinks itself from its parent.
    const std::vector<HWND> children = w->children;
    for (HWND child : children) TearDown(child);
    // Sent after every child is gone, while the record is still live so SendMessage still reaches
    // it.
    SendMessage(window, WM_NCDESTROY, 0, 0);
    if (WindowObject* parent = LiveWindow(w->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    // Every registry keyed by the handle is cleared before RemoveLiveWindow. After that,
    // LiveWindow answers null for this pointer, and the record is freed.
    KillWindowTimers(window);
    ForgetCapture(window);
    ForgetCaret(window);
    ForgetFocus(window);
    ForgetPointerWindow(window);
    RemoveQueuedMessages(window);
    ReleaseWindowDCs(w);
    ReleaseWidget(w);
    RemoveLiveWindow(w);
    delete w;
}

// Answers null when WM_NCCREATE answers 0 or WM_CREATE answers -1, destroying the half-made window
// in either case.
HWND FinishCreate(WindowObject* w, CREATESTRUCT& create) {
    HWND window = w;
    if (!SendMessage(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    // A handler can destroy the window during WM_NCCREATE or WM_CREATE and still answer success.
    if (!IsWindow(window)) return nullptr;
    const QSize client = ClientSize(w);
    // Each coordinate is cut to 16 bits. For a 640 x 480 client, lParam is 480 << 16 | 640. An x
    // of -10 travels as the word 0xFFF6.
    SendMessage(window, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    SendMessage(window, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->position.x()), static_cast<WORD>(w->position.y())));
    // WS_VISIBLE was stripped from the stored style, so a window only becomes visible through
    // ShowWindow, which sends WM_SHOWWINDOW.
    if (IsWindow(window) && (create.style & static_cast<LONG>(WS_VISIBLE))) ShowWindow(window, SW_SHOW);
    return IsWindow(window) ? window : nullptr;
}

}  // namespace

// A handle is the record's own address. It counts only while it is in the set, so a destroyed
// window's stale pointer, or null, yields null and is never dereferenced.
WindowObject* LiveWindow(HWND window) {
    return window && Live().handles.count(window) ? window : nullptr;
}

void AddLiveWindow(WindowObject* window) {
    Live().order.push_back(window);
    Live().handles.insert(window);
}

void RemoveLiveWindow(WindowObject* window) {
    auto& order = Live().order;
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
    Live().handles.erase(window);
}

const std::vector<HWND>& LiveWindows() {
    return Live().order;
}

// Climbs only through WS_CHILD links whose parent is still live, so the owner of a top-level
// window is never followed. A dead handle gives null.
HWND TopLevelOf(HWND window) {
    WindowObject* w = LiveWindow(window);
    while (w && (w->style & WS_CHILD) && LiveWindow(w->parent)) w = w->parent;
    return w;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    std::shared_ptr<WindowClass> cls = FindWindowClass(className);
    WindowObject* parentObject = LiveWindow(parent);
    // Creation fails for an unknown class, for a parent handle that is not live, and for WS_CHILD
    // without a live parent.
    if (!cls || (parent && !parentObject) || ((style & WS_CHILD) && !parentObject)) return nullptr;
    const bool child = style & WS_CHILD;
    // A child needs its parent's widget to parent its own. That QPointer is null once the widget
    // is gone.
    if (child && !parentObject->widget) return nullptr;
    // CW_USEDEFAULT in x places the window at 0,0 and discards y.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
        // Without a size, a child gets 0 x 0 and a top-level window gets 640 x 480.
        width = child ? 0 : DefaultTopLevelSize().width();
        height = child ? 0 : DefaultTopLevelSize().height();
    }

    auto* w = new WindowObject;
    w->cls = cls;
    w->proc = cls->proc ? cls->proc : DefWindowProc;
    // Visibility and enabling live in visible and enabled; GetWindowLongPtr ORs these bits back
    // into the style.
    w->style = style & ~(WS_VISIBLE | WS_DISABLED);
    w->exStyle = exStyle;
    w->parent = parent;
    w->instance = instance;
    // Only a child's menu argument is its id; a top-level window's id stays 0.
    w->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
    // The class's cbWndExtra bytes, zero-filled, for the non-negative long-pointer indexes.
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->text = windowName ? windowName : "";
    w->enabled = !(style & WS_DISABLED);
    w->position = QPoint(x, y);
    w->bars[SB_HORZ].shown = style & WS_HSCROLL;
    w->bars[SB_VERT].shown = style & WS_VSCROLL;

    // A top-level window's widget has no Qt parent, even when it has an owner.
    auto* widget = new WindowWidget(w, child ? parentObject->widget.data() : nullptr);
    if (!child) widget->setWindowTitle(QString::fromStdU16String(AnsiToWide(w->text)));
    widget->setEnabled(w->enabled);
    widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    w->widget = widget;
    // Registered before any message is sent, so SendMessage inside FinishCreate finds the record.
    AddLiveWindow(w);
    if (parentObject) parentObject->children.push_back(w);
    LayoutScrollBars(w);
    SyncClientSize(w);
    InvalidateAll(w, true);

    // Fields follow CREATESTRUCT's order: cy before cx and y before x. The style is the caller's
    // original, WS_VISIBLE included, which FinishCreate reads.
    CREATESTRUCT create{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                        windowName, className, exStyle};
    return FinishCreate(w, create);
}

BOOL DestroyWindow(HWND window) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    // A re-entrant call from a WM_DESTROY handler returns TRUE without a second teardown.
    if (w->destroying) return TRUE;
    w->destroying = true;
    if (w->visible && w->widget && !w->foreign) w->widget->hide();
    HWND focus = GetFocus();
    // Focus and activation are cleared before any WM_DESTROY, so none rest on a window being taken
    // apart.
    if (focus && (focus == window || IsChild(window, focus))) SetFocus(nullptr);
    if (GetActiveWindow() == window) SetActiveWindow(nullptr);
    // All WM_DESTROY messages go out before any WM_NCDESTROY.
    SendDestroyMessages(window);
    TearDown(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return LiveWindow(window) ? TRUE : FALSE;
}

HWND WindowFromWidget(QWidget* widget) {
    if (!widget) return nullptr;
    if (auto* ours = dynamic_cast<WindowWidget*>(widget)) return ours->Window();
    // A linear scan of the live windows gives the same handle each time for a host widget already
    // wrapped.
    for (HWND window : Live().order) {
        if (window->foreign && window->widget == widget) return window;
    }
    static ATOM hostClass = 0;
    // The host class is registered once per process; hostClass keeps it from being registered
    // again.
    if (!hostClass) {
        WNDCLASS cls{};
        cls.lpfnWndProc = DefWindowProc;
        cls.lpszClassName = "KelvorHostWidget";
        hostClass = RegisterClass(&cls);
    }
    auto* w = new WindowObject;
    w->cls = FindWindowClass("KelvorHostWidget");
    w->proc = DefWindowProc;
    w->style = widget->isWindow() ? WS_OVERLAPPED : WS_CHILD;
    w->visible = widget->isVisible();
    w->enabled = widget->isEnabled();
    w->widget = widget;
    w->foreign = true;
    w->position = widget->pos();
    // A host parent is wrapped recursively, so a chain of host widgets becomes a chain of windows
    // up to one of ours or to a top-level widget.
    if (QWidget* parentWidget = widget->parentWidget(); parentWidget && !widget->isWindow()) {
        w->parent = WindowFromWidget(parentWidget);
        if (w->parent) w->parent->children.push_back(w);
    }
    AddLiveWindow(w);
    SyncClientSize(w);
    // The host deleting its widget destroys the window. TearDown's ReleaseWidget disconnects this
    // without deleting the widget.
    w->hostWatch = QObject::connect(widget, &QObject::destroyed, [w] { DestroyWindow(w); });
    return w;
}

HWND GetParent(HWND window) {
    WindowObject* w = LiveWindow(window);
    // Answers the owner of a top-level window too, as long as it is live.
    return w ? LiveWindow(w->parent) : nullptr;
}

BOOL IsChild(HWND parent, HWND window) {
    if (!LiveWindow(parent)) return FALSE;
    // Walks up only through WS_CHILD links, so an owned top-level window is never a child of its
    // owner. For A, child B and B's child C, IsChild(A, C) finds A as B's parent.
    for (WindowObject* w = LiveWindow(window); w && (w->style & WS_CHILD); w = LiveWindow(w->parent)) {
        if (w->parent == parent) return TRUE;
    }
    return FALSE;
}

HWND GetWindow(HWND window, UINT relation) {
    WindowObject* w = LiveWindow(window);
    if (!w) return nullptr;
    // GW_CHILD gives the first child in creation order. GW_OWNER answers only for a window that is
    // not a child.
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER) return (w->style & WS_CHILD) ? nullptr : LiveWindow(w->parent);
    WindowObject* parent = LiveWindow(w->parent);
    // Sibling relations exist only for a child with a live parent; any other window gets null.
    if (!parent || !(w->style & WS_CHILD)) return nullptr;
    const auto& siblings = parent->children;
    const auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            // The last sibling has no next, and the first has no previous.
            return it + 1 != siblings.end() ? *(it + 1) : nullptr;
        case GW_HWNDPREV:
            return it != siblings.begin() ? *(it - 1) : nullptr;
        default:
            return nullptr;
    }
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
    WindowObject* w = LiveWindow(window);
    if (!w) return 0;
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(LiveWindow(w->parent));
        case GWLP_ID:
            return w->id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style | (w->visible ? WS_VISIBLE : 0) |
                                         (w->enabled ? 0 : WS_DISABLED));
        case GWL_EXSTYLE:
            return w->exStyle;
        case GWLP_USERDATA:
            return w->userData;
        default:
            break;
    }
    // Non-negative indexes read the extra bytes. With 16 extra bytes and an 8-byte LONG_PTR, index
    // 8 reads bytes 8 to 15, while index 9 answers 0 because 9 + 8 > 16. memcpy allows any byte
    // offset.
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
    LONG_PTR value;
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
    WindowObject* w = LiveWindow(window);
    if (!w) return 0;
    // Read before the write so the old value can be answered. It includes WS_VISIBLE and
    // WS_DISABLED when set, even though the write below strips them.
    const LONG_PTR previous = GetWindowLongPtr(window, index);
    switch (index) {
        case GWLP_WNDPROC:
            // A null procedure leaves the current one in place but still answers the previous one.
            if (value) w->proc = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWLP_HINSTANCE:
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return previous;
        case GWLP_ID:
            w->id = value;
            return previous;
        case GWL_STYLE:
            w->style = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED);
            return previous;
        case GWL_EXSTYLE:
            w->exStyle = static_cast<DWORD>(value);
            return previous;
        case GWLP_USERDATA:
            w->userData = value;
            return previous;
        default:
            break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return previous;
}

LONG GetWindowLong(HWND window, int index) {
    WindowObject* w = LiveWindow(window);
    // Negative indexes go through the pointer-sized version, truncated to LONG. Non-negative ones
    // read only sizeof(LONG) bytes, so with 4 extra bytes index 0 works here while
    // GetWindowLongPtr(0) answers 0 when LONG_PTR is 8 bytes.
    if (!w || index < 0) return static_cast<LONG>(GetWindowLongPtr(window, index));
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
    LONG value;
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    WindowObject* w = LiveWindow(window);
    if (!w || index < 0) return static_cast<LONG>(SetWindowLongPtr(window, index, value));
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) return 0;
    // Read before memcpy overwrites the bytes.
    const LONG previous = GetWindowLong(window, index);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return previous;
}

BOOL ShowWindow(HWND window, int command) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    // A host's widget may be shown or hidden by the host, so its own state is asked rather than
    // the flag.
    const bool was = w->foreign && w->widget ? w->widget->isVisible() : w->visible;
    const bool show = command != SW_HIDE;
    if (show != was) {
        SendMessage(window, WM_SHOWWINDOW, show, 0);
        // A WM_SHOWWINDOW handler may destroy the window; the old state is answered without
        // touching the freed record.
        if (!IsWindow(window)) return was;
        w->visible = show;
        if (w->widget) w->widget->setVisible(show);
        if (show) InvalidateAll(w, true);
    }
    // Activation is judged apart from the change, so showing an already visible top-level window
    // still activates it.
    const bool activates = command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                           command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if (activates && !(w->style & WS_CHILD)) SetActiveWindow(window);
    return was;
}

BOOL IsWindowVisible(HWND window) {
    // Any hidden window on the WS_CHILD chain makes the answer FALSE. The walk stops at the first
    // top-level window, so owners are not checked. The final LiveWindow turns a dead or null
    // handle into FALSE.
    for (WindowObject* w = LiveWindow(window); w; w = LiveWindow(w->parent)) {
        const bool visible = w->foreign && w->widget ? w->widget->isVisible() : w->visible;
        if (!visible) return FALSE;
        if (!(w->style & WS_CHILD)) break;
    }
    return LiveWindow(window) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    WindowObject* w = LiveWindow(window);
    if (!w) return FALSE;
    // Answers the previous disabled state. Disabling an enabled window answers FALSE and sends
    // WM_ENABLE with 0; a call that changes nothing sends no message.
    const BOOL wasDisabled = !w->enabled;
    if (w->enabled != static_cast<bool>(enable)) {
        w->enabled = enable;
        if (w->widget) w->widget->setEnabled(enable);
        SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    WindowObject* w = LiveWindow(window);
    return w && w->enabled;
}

int GetWindowText(HWND window, LPSTR buffer, int size) {
    if (!LiveWindow(window) || !buffer || size <= 0) return 0;
    // The result is whatever the window's procedure answers for WM_GETTEXT, given the buffer size
    // in wParam.
    return static_cast<int>(
        SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

}  // namespace win
