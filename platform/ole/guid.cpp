/*
 * Converts GUIDs between their binary fields and the 38-character braced text, both as narrow
 * strings and as OLE wide strings. Both directions pass through a 16-byte array in printed order.
 * BytesOf and GuidOf split or join the multi-byte fields most significant byte first, and the dash
 * table places the separators between byte groups. The OLE entry points narrow or widen the text
 * and reuse the narrow parser and printer, so every form shares one layout.
 */
#include "platform/ole/guid.h"

#include <cstring>

#include "platform/ole/task_memory.h"

namespace ole {
namespace {

// The printed form is 16 bytes in hex, two digits each: Data1 (4 bytes, most significant first),
// Data2 and Data3 (2 each) and Data4 (8, in order), with dashes after the 4th, 6th, 8th and 10th.
constexpr int kDashAfter[] = {4, 6, 8, 10};

// Answers -1 for any character that is not a hex digit, so callers can reject it with one sign
// test.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsDashPosition(int byteIndex) {
    for (int after : kDashAfter)
        if (byteIndex == after) return true;
    return false;
}

void BytesOf(REFGUID guid, BYTE* bytes) {
    // Shifts of 24, 16, 8 and 0 take Data1's bytes most significant first, so 0x00000118 gives 00
    // 00 01 18 on any machine byte order.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(guid.Data1 >> (24 - 8 * i));
    bytes[4] = static_cast<BYTE>(guid.Data2 >> 8);
    bytes[5] = static_cast<BYTE>(guid.Data2);
    bytes[6] = static_cast<BYTE>(guid.Data3 >> 8);
    bytes[7] = static_cast<BYTE>(guid.Data3);
    std::memcpy(bytes + 8, guid.Data4, 8);
}

GUID GuidOf(const BYTE* bytes) {
    GUID guid{};
    for (int i = 0; i < 4; ++i) guid.Data1 = (guid.Data1 << 8) | bytes[i];
    guid.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

// OLE text holds the braced form only in its ASCII range; anything wider cannot be part of it.
bool NarrowGuidText(LPCOLESTR text, std::string* narrow) {
    if (!text) return false;
    for (int i = 0; text[i]; ++i) {
        // Stops as soon as the text runs past 38 characters, so a long string is never fully
        // copied; GuidFromString checks the exact length afterwards.
        if (i > kGuidStringLength || text[i] > 0x7F) return false;
        narrow->push_back(static_cast<char>(text[i]));
    }
    return true;
}

HRESULT PrintToTaskMemory(REFGUID guid, LPOLESTR* text) {
    if (!text) return E_INVALIDARG;
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidStringLength + 1) * sizeof(OLECHAR)));
    if (!*text) return E_OUTOFMEMORY;
    // The buffer holds exactly 39 units, so the size check inside cannot fail and its returned
    // count is not needed.
    StringFromGUID2(guid, *text, kGuidStringLength + 1);
    return S_OK;
}

}  // namespace

bool GuidFromString(std::string_view text, GUID* guid) {
    if (!guid || text.size() != kGuidStringLength || text.front() != '{' || text.back() != '}') return false;
    BYTE bytes[16];
    std::size_t pos = 1;
    for (int i = 0; i < 16; ++i) {
        // Before bytes 4, 6, 8 and 10 a dash is consumed first: byte 4 starts at index 10 after
        // the dash at 9, and byte 15 ends at 36, which leaves the closing brace at 37.
        if (IsDashPosition(i) && text[pos++] != '-') return false;
        const int high = HexValue(text[pos]);
        const int low = HexValue(text[pos + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<BYTE>(high << 4 | low);
        pos += 2;
    }
    *guid = GuidOf(bytes);
    return true;
}

std::string GuidToString(REFGUID guid) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    BYTE bytes[16];
    BytesOf(guid, bytes);
    std::string text = "{";
    for (int i = 0; i < 16; ++i) {
        if (IsDashPosition(i)) text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    text += '}';
    return text;
}

int StringFromGUID2(REFGUID guid, LPOLESTR text, int cchMax) {
    if (!text || cchMax < kGuidStringLength + 1) return 0;
    const std::string narrow = GuidToString(guid);
    for (int i = 0; i < kGuidStringLength; ++i) text[i] = static_cast<OLECHAR>(narrow[i]);
    text[kGuidStringLength] = 0;
    return kGuidStringLength + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
    return PrintToTaskMemory(clsid, text);
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (!clsid) return E_INVALIDARG;
    std::string narrow;
    if (!NarrowGuidText(text, &narrow) || !GuidFromString(narrow, clsid)) return CO_E_CLASSSTRING;
    return S_OK;
}

}  // namespace ole
