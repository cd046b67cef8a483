// The keyboard: the key-state table, Qt keys as virtual-key codes with their PC scan codes, key
// strokes queued as WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* with Alt) and the characters they make, in
// Windows-1252 as the engine reads them.
#include <QKeyEvent>
#include <array>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/keyboard.h"
#include "platform/win/tick_count.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

// One byte per virtual-key code, shared by the queueing code, GetKeyState, Get/SetKeyboardState
// and CharFromVirtualKey: bit 0x80 means down, bit 0x01 is the toggle. It starts all zero, with
// every key up and untoggled.
std::array<BYTE, 256>& KeyTable() {
    static std::array<BYTE, 256> table{};
    return table;
}

bool IsDown(int vk) {
    return KeyTable()[static_cast<BYTE>(vk)] & 0x80;
}

void SetDown(int vk, bool down) {
    BYTE& entry = KeyTable()[static_cast<BYTE>(vk)];
    // The toggle flips only when an up key goes down, never on a repeat. Caps Lock runs 0x00,
    // press 0x81, release 0x01, press 0x80, release 0x00.
    if (down && !(entry & 0x80)) entry ^= 0x01;  // each press toggles
    entry = down ? (entry | 0x80) : (entry & ~0x80);
}

// Sets the Shift, Ctrl and Alt entries from Qt's modifier flags, so the table follows Qt's report
// even for a modifier whose own stroke was not queued.
void SyncModifiers(Qt::KeyboardModifiers modifiers) {
    SetDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
    SetDown(VK_CONTROL, modifiers & Qt::ControlModifier);
    SetDown(VK_MENU, modifiers & Qt::AltModifier);
}

// A key's scan code and whether it is an extended key, which becomes bit 24 of the key message's
// lParam.
struct ScanEntry {
    UINT scan;
    bool extended;
};

// Set-1 scan codes of the standard PC keyboard.
ScanEntry ScanCodeOf(UINT vk) {
    static const char* const kRow1 = "1234567890";
    static const char* const kLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
    // Letters in row order, each with the scan code at the same index: 'Q' is 0x10 and 'A' is
    // 0x1E.
    static const UINT kLetterScan[26] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                         0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                         0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    // The vk < 0x80 test keeps strchr to ASCII. The "&& vk" test is needed because strchr finds
    // the terminator for 0. '5' sits at index 4 of kRow1 and gives 0x06.
    if (const char* digit = vk < 0x80 ? std::strchr(kRow1, static_cast<int>(vk)) : nullptr; digit && vk)
        return {static_cast<UINT>(0x02 + (digit - kRow1)), false};
    if (const char* letter = vk < 0x80 ? std::strchr(kLetters, static_cast<int>(vk)) : nullptr; letter && vk)
        return {kLetterScan[letter - kLetters], false};
    // F1 to F10 run on from 0x3B; F11 and F12 lie elsewhere and are handled in the switch.
    if (vk >= VK_F1 && vk <= VK_F1 + 9) return {0x3B + (vk - VK_F1), false};
    // Numpad digits share their codes with the navigation keys, which differ only by the extended
    // flag: NUMPAD7 and Home are both 0x47.
    static const UINT kNumpadScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return {kNumpadScan[vk - VK_NUMPAD0], false};
    switch (vk) {
        case VK_ESCAPE:
            return {0x01, false};
        case VK_OEM_MINUS:
            return {0x0C, false};
        case VK_OEM_PLUS:
            return {0x0D, false};
        case VK_BACK:
            return {0x0E, false};
        case VK_TAB:
            return {0x0F, false};
        case VK_OEM_4:
            return {0x1A, false};
        case VK_OEM_6:
            return {0x1B, false};
        case VK_RETURN:
            return {0x1C, false};
        case VK_CONTROL:
            return {0x1D, false};
        case VK_OEM_1:
            return {0x27, false};
        case VK_OEM_7:
            return {0x28, false};
        case VK_OEM_3:
            return {0x29, false};
        case VK_SHIFT:
            return {0x2A, false};
        case VK_OEM_5:
            return {0x2B, false};
        case VK_OEM_COMMA:
            return {0x33, false};
        case VK_OEM_PERIOD:
            return {0x34, false};
        case VK_OEM_2:
            return {0x35, false};
        case VK_MULTIPLY:
            return {0x37, false};
        case VK_MENU:
            return {0x38, false};
        case VK_SPACE:
            return {0x39, false};
        case VK_CAPITAL:
            return {0x3A, false};
        case VK_NUMLOCK:
            return {0x45, false};
        case VK_SCROLL:
            return {0x46, false};
        case VK_SUBTRACT:
            return {0x4A, false};
        case VK_CLEAR:
            return {0x4C, false};
        case VK_ADD:
            return {0x4E, false};
        case VK_DECIMAL:
            return {0x53, false};
        case VK_F11:
            return {0x57, false};
        case VK_F12:
            return {0x58, false};
        case VK_HOME:
            return {0x47, true};
        case VK_UP:
            return {0x48, true};
        case VK_PRIOR:
            return {0x49, true};
        case VK_LEFT:
            return {0x4B, true};
        case VK_RIGHT:
            return {0x4D, true};
        case VK_END:
            return {0x4F, true};
        case VK_DOWN:
            return {0x50, true};
        case VK_NEXT:
            return {0x51, true};
        case VK_INSERT:
            return {0x52, true};
        case VK_DELETE:
            return {0x53, true};
        case VK_DIVIDE:
            return {0x35, true};
        case VK_LWIN:
            return {0x5B, true};
        case VK_APPS:
            return {0x5D, true};
        default:
            return {0, false};
    }
}

// The US layout's punctuation keys: unshifted and shifted character of each.
struct OemKey {
    int vk;
    char plain;
    char shifted;
};
// Read both ways: a typed character, plain or shifted, finds its key, and a key together with the
// Shift state finds its character.
constexpr OemKey kOemKeys[] = {{VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
                               {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                               {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
                               {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'}};
// The shifted character of each digit key, indexed by digit: index 3 is '#' for Shift+3.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// Qt's codes for letter and digit keys equal their uppercase ASCII, which are also their
// virtual-key codes. A shifted punctuation character answers the key that types it, so '@' gives
// '2' and '?' gives VK_OEM_2.
int VirtualKeyOfCharacter(int key) {
    if (key >= 'A' && key <= 'Z') return key;
    if (key >= '0' && key <= '9') return key;
    if (key == ' ') return VK_SPACE;
    for (int i = 0; i < 10; ++i) {
        if (kShiftedDigits[i] == key) return '0' + i;
    }
    for (const OemKey& oem : kOemKeys) {
        if (oem.plain == key || oem.shifted == key) return oem.vk;
    }
    return 0;
}

// Only for events with the keypad flag: Qt::Key_7 gives VK_NUMPAD7. Other keypad keys answer 0 and
// are mapped as ordinary keys.
int VirtualKeyOfKeypad(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Period:
            return VK_DECIMAL;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        default:
            return 0;
    }
}

int VirtualKeyOfSpecial(int key) {
    // F1 to F24 are consecutive in both Qt and virtual-key codes, so F5 is VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Pause:
            return VK_PAUSE;
        case Qt::Key_Print:
            return VK_SNAPSHOT;
        case Qt::Key_Clear:
            return VK_CLEAR;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return VK_MENU;
        case Qt::Key_CapsLock:
            return VK_CAPITAL;
        case Qt::Key_NumLock:
            return VK_NUMLOCK;
        case Qt::Key_ScrollLock:
            return VK_SCROLL;
        case Qt::Key_Menu:
            return VK_APPS;
        case Qt::Key_Meta:
            return VK_LWIN;
        default:
            return 0;
    }
}

// Keys of other layouts that still type a character have no code of the US layout.
constexpr int kVirtualKeyOther = 0xDF;

// Keypad keys are tried first so keypad digits do not become top-row digits, then named keys, then
// ASCII. A key outside all three that still types text gives kVirtualKeyOther; one with no text
// gives 0, which QueueKeyEvent drops.
int VirtualKeyFromQt(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const int vk = VirtualKeyOfKeypad(key)) return vk;
    }
    if (const int vk = VirtualKeyOfSpecial(key)) return vk;
    if (key < 0x80) {
        if (const int vk = VirtualKeyOfCharacter(key)) return vk;
    }
    return event.text().isEmpty() ? 0 : kVirtualKeyOther;
}

// Ctrl+A is 1 and Ctrl+Z is 26, Ctrl+Enter is 10, Ctrl+Backspace is 127, and Ctrl with the bracket
// and backslash keys gives 27 to 29; -1 means no character.
int ControlCharacter(int vk) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    switch (vk) {
        case VK_RETURN:
            return 10;
        case VK_BACK:
            return 127;
        case VK_OEM_4:
            return 27;
        case VK_OEM_5:
            return 28;
        case VK_OEM_6:
            return 29;
        default:
            return -1;
    }
}

// Keys whose character depends neither on Shift nor on the event's text: Backspace 8, Tab 9, Enter
// 13, Esc 27.
int PlainControlKeyCharacter(int vk) {
    switch (vk) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        default:
            return -1;
    }
}

// Ctrl without Alt makes only control characters; Ctrl with Alt falls through to the event's text.
// The text must be one printable UTF-16 unit, not DEL and not from the Delete key, and must
// convert to one Windows-1252 byte. A '?' that the text did not hold counts as a character the
// code page lacks.
int CharFromKeyEvent(int vk, const QKeyEvent& event) {
    const bool control = event.modifiers() & Qt::ControlModifier;
    const bool alt = event.modifiers() & Qt::AltModifier;
    if (control && !alt) return ControlCharacter(vk);
    if (const int c = PlainControlKeyCharacter(vk); c >= 0) return c;
    const QString text = event.text();
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F || vk == VK_DELETE)
        return -1;
    const std::u16string wide(1, static_cast<char16_t>(text[0].unicode()));
    const std::string ansi = WideToAnsi(wide);
    if (ansi.size() != 1 || (ansi[0] == '?' && text[0] != QLatin1Char('?'))) return -1;
    return static_cast<unsigned char>(ansi[0]);
}

}  // namespace

int VirtualKeyOfQtKey(const QKeyEvent& event) {
    return VirtualKeyFromQt(event);
}

// Works from the key table rather than a Qt event, so it follows states set by SetKeyboardState. A
// letter is upper case when Shift and the Caps Lock toggle differ: Caps toggled with Shift up
// gives 'A', and both together give 'a'. Numpad digits ignore Shift.
int CharFromVirtualKey(UINT virtualKey) {
    const int vk = static_cast<int>(virtualKey);
    const bool shift = IsDown(VK_SHIFT);
    if (IsDown(VK_CONTROL) && !IsDown(VK_MENU)) return ControlCharacter(vk);
    if (const int c = PlainControlKeyCharacter(vk); c >= 0) return c;
    if (vk >= 'A' && vk <= 'Z') {
        const bool upper = shift != static_cast<bool>(KeyTable()[VK_CAPITAL] & 0x01);
        return upper ? vk : vk + ('a' - 'A');
    }
    if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : vk;
    if (vk == VK_SPACE) return ' ';
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        default:
            break;
    }
    for (const OemKey& oem : kOemKeys) {
        if (oem.vk == vk) return shift ? oem.shifted : oem.plain;
    }
    return -1;
}

void QueueKeyEvent(HWND window, const QKeyEvent& event, bool down) {
    // An auto-repeated release is dropped, so a held key gives repeated downs and one up.
    if (!down && event.isAutoRepeat()) return;
    const int vk = VirtualKeyFromQt(event);
    if (!vk) return;
    // Read before SetDown, this gives bit 30 (previous state) for a repeated press.
    const bool wasDown = IsDown(vk);
    SyncModifiers(event.modifiers());
    SetDown(vk, down);
    // After SetDown, Alt's own release finds Alt up, so this test counts that release as an Alt
    // stroke.
    const bool alt = IsDown(VK_MENU) || (vk == VK_MENU && !down);
    const bool system = (alt && !IsDown(VK_CONTROL)) || vk == VK_F10;
    const ScanEntry scan = ScanCodeOf(static_cast<UINT>(vk));
    // Repeat count 1 in the low word and the scan code in bits 16-23. A first press of A gives
    // 0x001E0001; its release, with bits 30 and 31 set, gives 0xC01E0001.
    DWORD lParam = 1 | (scan.scan << 16);
    if (scan.extended) lParam |= 1u << 24;
    // Bit 29 is set only when Alt is involved, so F10 alone is a system key without it.
    if (alt && system) lParam |= 1u << 29;
    if (!down || wasDown || event.isAutoRepeat()) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    MSG msg{window,
            down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP),
            static_cast<WPARAM>(vk),
            static_cast<LPARAM>(lParam),
            GetTickCount(),
            LastCursorPos(),
            kInputMessage};
    // Only presses carry a character, taken from the Qt event rather than the table and flagged
    // with kHasChar in lPrivate.
    if (down) {
        if (const int c = CharFromKeyEvent(vk, event); c >= 0)
            msg.lPrivate |= kHasChar | static_cast<DWORD>(c);
    }
    QueueInputNow(msg);
}

// Puts the mouse buttons into the table so GetKeyState reports them; as with keys, each press
// flips their toggle bit.
void NoteMouseButtons(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    SetDown(VK_LBUTTON, buttons & Qt::LeftButton);
    SetDown(VK_RBUTTON, buttons & Qt::RightButton);
    SetDown(VK_MBUTTON, buttons & Qt::MiddleButton);
    SyncModifiers(modifiers);
}

// Down sets the top nine bits, making the SHORT negative; the low bit is the toggle. Caps Lock
// down and toggled (0x81) gives 0xFF81; released and toggled gives 1.
SHORT GetKeyState(int virtualKey) {
    const BYTE entry = KeyTable()[static_cast<BYTE>(virtualKey)];
    return static_cast<SHORT>(((entry & 0x80) ? 0xFF80 : 0) | (entry & 0x01));
}

// Copies all 256 entries, so the buffer must hold 256 bytes.
BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    std::memcpy(state, KeyTable().data(), KeyTable().size());
    return TRUE;
}

// Replaces all 256 entries, toggles included; the next key or mouse event resets Shift, Ctrl and
// Alt from Qt's flags.
BOOL SetKeyboardState(const BYTE* state) {
    if (!state) return FALSE;
    std::memcpy(KeyTable().data(), state, KeyTable().size());
    return TRUE;
}

// VK_TO_VSC answers the scan code without the extended flag. VSC_TO_VK takes the lowest code with
// that scan code that is not extended, so 0x48 answers VK_NUMPAD8 rather than VK_UP. VK_TO_CHAR
// gives the unshifted US character, upper case for letters, and 0 for Space and keypad keys.
UINT MapVirtualKey(UINT code, UINT mapType) {
    switch (mapType) {
        case MAPVK_VK_TO_VSC:
            return ScanCodeOf(code).scan;
        case MAPVK_VSC_TO_VK:
            for (UINT vk = 1; vk < 256; ++vk) {
                if (ScanCodeOf(vk).scan == code && !ScanCodeOf(vk).extended) return vk;
            }
            return 0;
        case MAPVK_VK_TO_CHAR: {
            if (code >= 'A' && code <= 'Z') return code;
            if (code >= '0' && code <= '9') return code;
            for (const OemKey& oem : kOemKeys) {
                if (static_cast<UINT>(oem.vk) == code) return static_cast<UINT>(oem.plain);
            }
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace win
