// MessageBox: the platform's own modal message box, with the Windows flag and answer numbers.
// Text and caption are Windows-1252.
#pragma once

#include <functional>
#include <string_view>

#include "platform/win/types.h"

namespace win {

// Button sets (MB_TYPEMASK).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;

// Icons (MB_ICONMASK).
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_USERICON = 0x0080;  // MessageBoxIndirect only: the caller's icon
constexpr UINT MB_ICONMASK = 0x00F0;

// Default button (MB_DEFMASK): the first to the fourth button of the set.
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFBUTTON4 = 0x0300;
constexpr UINT MB_DEFMASK = 0x0F00;

// Modality (MB_MODEMASK). Every box is modal to the whole program.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_MODEMASK = 0x3000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows text under caption (a null caption is "Error") with the icon, buttons and default of type,
// and waits for the answer. Esc and the close box answer Cancel when the set has one, OK for MB_OK,
// and are ignored otherwise. An unknown button set shows nothing and answers 0. The owner window
// is not used yet: every box is modal to the whole program.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// MessageBoxIndirect's description of a box. Windows names the user icon by a resource of
// hInstance; this platform has no resources, so the caller hands the icon itself (it stays the
// caller's).
struct MSGBOXPARAMS {
    UINT cbSize;
    HWND hwndOwner;
    LPCSTR lpszText;
    LPCSTR lpszCaption;
    DWORD dwStyle;
    HICON hIcon;
};

// MessageBox with the style's MB_USERICON showing hIcon in place of a system icon.
int MessageBoxIndirect(const MSGBOXPARAMS* params);

// While set, MessageBox and MessageBoxIndirect show nothing and answers what the hook returns for (caption,
// text, type); the tests' way to answer the modal boxes that the product shows. Returns the hook that was set
// before; an empty hook restores the box.
using MessageBoxHook = std::function<int(std::string_view caption, std::string_view text, UINT type)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace win
