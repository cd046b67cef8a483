// Window classes: registered by name (matched without regard to case), looked up when a window is
// created, and changed through SetClassLongPtr.
#include <algorithm>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

// Registration order; shared pointers let a window keep its class after UnregisterClass drops it
// here.
std::vector<std::shared_ptr<WindowClass>>& Classes() {
    static std::vector<std::shared_ptr<WindowClass>> classes;
    return classes;
}

// A class name may also be an atom, passed as MAKEINTATOM.
bool IsAtom(LPCSTR name) {
    // MAKEINTATOM puts an atom in the low word of a pointer, so any value up to 0xFFFF is taken as
    // an atom and never dereferenced.
    return reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF;
}

std::vector<std::shared_ptr<WindowClass>>::iterator Find(LPCSTR name) {
    auto& classes = Classes();
    if (!name) return classes.end();
    // A null name finds nothing. An atom is matched against atoms only, and a string by
    // CompareNoCase.
    return std::find_if(classes.begin(), classes.end(), [name](const auto& cls) {
        if (IsAtom(name)) return cls->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        return CompareNoCase(cls->name, name) == 0;
    });
}

}  // namespace

std::shared_ptr<WindowClass> FindWindowClass(LPCSTR name) {
    auto it = Find(name);
    return it == Classes().end() ? nullptr : *it;
}

ATOM RegisterClass(const WNDCLASS* wndClass) {
    // Rejected are a null, atom or empty name and negative extra-byte counts; each answers 0.
    if (!wndClass || !wndClass->lpszClassName || IsAtom(wndClass->lpszClassName) ||
        !*wndClass->lpszClassName || wndClass->cbWndExtra < 0 || wndClass->cbClsExtra < 0)
        return 0;
    // A name already taken, in any case, answers 0.
    if (Find(wndClass->lpszClassName) != Classes().end()) return 0;
    // The first class gets 0xC000, the next 0xC001, and so on. Atoms are not reused after
    // UnregisterClass.
    static ATOM nextAtom = 0xC000;
    auto cls = std::make_shared<WindowClass>();
    cls->name = wndClass->lpszClassName;
    cls->style = wndClass->style;
    cls->proc = wndClass->lpfnWndProc;
    cls->clsExtra = wndClass->cbClsExtra;
    cls->wndExtra = wndClass->cbWndExtra;
    cls->instance = wndClass->hInstance;
    cls->icon = wndClass->hIcon;
    cls->cursor = wndClass->hCursor;
    cls->background = wndClass->hbrBackground;
    cls->atom = nextAtom++;
    Classes().push_back(cls);
    return cls->atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    auto it = Find(className);
    if (it == Classes().end()) return FALSE;
    Classes().erase(it);  // windows of the class keep their own reference
    return TRUE;
}

ULONG_PTR GetClassLongPtr(HWND window, int index) {
    WindowObject* w = LiveWindow(window);
    if (!w || !w->cls) return 0;
    const WindowClass& cls = *w->cls;
    switch (index) {
        case GCLP_HBRBACKGROUND:
            return reinterpret_cast<ULONG_PTR>(cls.background);
        case GCLP_HCURSOR:
            return reinterpret_cast<ULONG_PTR>(cls.cursor);
        case GCLP_HICON:
            return reinterpret_cast<ULONG_PTR>(cls.icon);
        case GCLP_HMODULE:
            return reinterpret_cast<ULONG_PTR>(cls.instance);
        case GCLP_WNDPROC:
            return reinterpret_cast<ULONG_PTR>(cls.proc);
        case GCL_STYLE:
            return cls.style;
        case GCL_CBWNDEXTRA:
            return static_cast<ULONG_PTR>(cls.wndExtra);
        case GCL_CBCLSEXTRA:
            return static_cast<ULONG_PTR>(cls.clsExtra);
        default:
            // An unknown index answers 0, the same as a null handle in a known one.
            return 0;
    }
}

ULONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value) {
    WindowObject* w = LiveWindow(window);
    if (!w || !w->cls) return 0;
    WindowClass& cls = *w->cls;
    // Changes go into the shared class record, so every window of the class sees them. A window
    // copies its procedure at creation, though, so a new GCLP_WNDPROC reaches only windows created
    // afterward. The extra-byte counts and module cannot be set and answer 0.
    const ULONG_PTR previous = GetClassLongPtr(window, index);
    switch (index) {
        case GCLP_HBRBACKGROUND:
            cls.background = reinterpret_cast<HBRUSH>(value);
            break;
        case GCLP_HCURSOR:
            cls.cursor = reinterpret_cast<HCURSOR>(value);
            break;
        case GCLP_HICON:
            cls.icon = reinterpret_cast<HICON>(value);
            break;
        case GCLP_WNDPROC:
            cls.proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GCL_STYLE:
            cls.style = static_cast<UINT>(value);
            break;
        default:
            return 0;
    }
    return previous;
}

}  // namespace win
