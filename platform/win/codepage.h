// Text conversion between the engine's 8-bit Windows-1252 text and UTF-16, as the ANSI code page
// functions do it, and byte case mapping in the C locale.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

constexpr UINT CP_ACP = 0;
constexpr UINT CP_1252 = 1252;

// cbMultiByte or cchWideChar of -1 means NUL-terminated, the NUL counted. A destination size of 0
// asks for the size needed. Answers the number of units written, 0 when the destination is too small.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* multiByte, int cbMultiByte, WCHAR* wide,
                        int cchWideChar);
// Characters that Windows-1252 cannot hold become defaultChar (or '?'); *usedDefault tells whether any did.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int cchWideChar, char* multiByte,
                        int cbMultiByte, const char* defaultChar, BOOL* usedDefault);

std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

char ToUpperByte(char c);
char ToLowerByte(char c);
std::string ToUpperBytes(std::string_view text);
// Compares two byte strings without regard to ASCII case: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace win
