#include "platform/ole/bstr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/win/codepage.h"

namespace ole {
namespace {

using Prefix = std::uint32_t;
constexpr std::size_t kPrefixSize = sizeof(Prefix);
// Lengths stay well inside the 32-bit prefix, with room for the terminator and rounding.
constexpr std::uint64_t kMaxBytes = 0x7FFFFFF0;

unsigned char* BlockOf(BSTR bstr) {
    return reinterpret_cast<unsigned char*>(bstr) - kPrefixSize;
}

// A zeroed string of byteLen bytes, so whatever the caller does not copy in reads as NULs. The
// block is whole 16-bit units with at least two NUL bytes after the text, also for odd lengths.
BSTR AllocBytes(std::uint64_t byteLen) {
    if (byteLen > kMaxBytes) return nullptr;
    const std::size_t units = static_cast<std::size_t>((byteLen + 1) / 2 + 1);
    auto* block = static_cast<unsigned char*>(std::calloc(1, kPrefixSize + units * sizeof(OLECHAR)));
    if (!block) return nullptr;
    const Prefix prefix = static_cast<Prefix>(byteLen);
    std::memcpy(block, &prefix, kPrefixSize);
    return reinterpret_cast<BSTR>(block + kPrefixSize);
}

UINT UnitCount(const OLECHAR* text) {
    UINT n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    return SysAllocStringLen(text, UnitCount(text));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT len) {
    BSTR bstr = AllocBytes(static_cast<std::uint64_t>(len) * sizeof(OLECHAR));
    if (bstr && text) std::memcpy(bstr, text, static_cast<std::size_t>(len) * sizeof(OLECHAR));
    return bstr;
}

BSTR SysAllocStringByteLen(const char* bytes, UINT len) {
    BSTR bstr = AllocBytes(len);
    if (bstr && bytes) std::memcpy(bstr, bytes, len);
    return bstr;
}

void SysFreeString(BSTR bstr) {
    if (bstr) std::free(BlockOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) {
    if (!bstr) return 0;
    Prefix prefix;
    std::memcpy(&prefix, BlockOf(bstr), kPrefixSize);
    return prefix;
}

UINT SysStringLen(BSTR bstr) {
    return SysStringByteLen(bstr) / sizeof(OLECHAR);
}

std::u16string_view BstrView(BSTR bstr) {
    if (!bstr) return {};
    return {bstr, SysStringLen(bstr)};
}

BSTR BstrFromBytes(std::string_view bytes) {
    if (bytes.size() > kMaxBytes) return nullptr;
    return SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
}

std::string BytesFromBstr(BSTR bstr) {
    if (!bstr) return {};
    return std::string(reinterpret_cast<const char*>(bstr), SysStringByteLen(bstr));
}

BSTR BstrFromAnsi(std::string_view text) {
    if (text.size() > kMaxBytes / sizeof(OLECHAR)) return nullptr;
    const std::u16string wide = win::AnsiToWide(text);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string AnsiFromBstr(BSTR bstr) {
    return win::WideToAnsi(BstrView(bstr));
}

}  // namespace ole
