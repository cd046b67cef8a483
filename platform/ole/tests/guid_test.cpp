/*
 * Checks the GUID text helpers. GuidFromString reads the 38-character braced form, accepting
 * either case of hex, and leaves its output alone whenever it refuses the text. GuidToString
 * prints upper-case hex. The OLE wrappers CLSIDFromString, StringFromGUID2 and StringFromCLSID sit
 * on the same forms, each with its own error codes and buffer rules.
 */
#include "platform/ole/guid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ole/dispatch.h"
#include "platform/ole/task_memory.h"

namespace ole {
namespace {

TEST(Guid, ParsesAndPrintsTheBracedForm) {
    GUID guid{};
    // Hex digits may be lower or upper case; the printed form below comes out upper case.
    ASSERT_TRUE(GuidFromString("{0be35201-8F91-11ce-9DE3-00aa004bb851}", &guid));
    EXPECT_EQ(guid.Data1, 0x0BE35201u);
    EXPECT_EQ(guid.Data2, 0x8F91);
    EXPECT_EQ(guid.Data3, 0x11CE);
    // Data4 holds the last two groups byte by byte in text order: 9DE3, then 00AA004BB851.
    const BYTE data4[8] = {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51};
    EXPECT_EQ(0, std::memcmp(guid.Data4, data4, 8));
    EXPECT_EQ(GuidToString(guid), "{0BE35201-8F91-11CE-9DE3-00AA004BB851}");

    EXPECT_EQ(GuidToString(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
    EXPECT_EQ(GuidToString(IID_NULL), "{00000000-0000-0000-0000-000000000000}");
    GUID back{};
    ASSERT_TRUE(GuidFromString(GuidToString(IID_IUnknown), &back));
    EXPECT_EQ(back, IID_IUnknown);
    EXPECT_NE(back, IID_IDispatch);
    EXPECT_TRUE(IID_IUnknown < IID_IDispatch);
}

TEST(Guid, RefusesAnythingButTheBracedForm) {
    const char* cases[] = {
        "",
        "0BE35201-8F91-11CE-9DE3-00AA004BB851",     // no braces
        "{0BE35201-8F91-11CE-9DE3-00AA004BB85}",    // a digit short
        "{0BE35201-8F91-11CE-9DE3-00AA004BB8511}",  // a digit over
        "{0BE35201-8F91-11CE-9DE3-00AA004BB85G}",   // not hex
        "{0BE352018-F91-11CE-9DE3-00AA004BB851}",   // dash misplaced
        "{0BE35201-8F91-11CE-9DE300-AA004BB851}",   // dash misplaced
        "{0BE35201-8F91-11CE-9DE3-00AA004BB851)",
        "{0BE35201 8F91-11CE-9DE3-00AA004BB851}",
        "{+BE35201-8F91-11CE-9DE3-00AA004BB851}",
    };
    // The output starts as IID_IDispatch, so a refusal that wrote any part of the GUID would show
    // up as a change.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        GUID guid = IID_IDispatch;
        EXPECT_FALSE(GuidFromString(text, &guid));
        EXPECT_EQ(guid, IID_IDispatch);
    }

    CLSID clsid{};
    // A ProgID is not looked up: text other than the braced form fails with CO_E_CLASSSTRING, as a
    // null string does, while a null output pointer is E_INVALIDARG.
    EXPECT_EQ(CLSIDFromString(u"Ryx32.Ryx32Ctrl.1", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"{0BE35201-8F91-11CE-9DE3-00AA004BB851}", nullptr), E_INVALIDARG);
    // A last character outside the ASCII hex digits is refused, and so is a second GUID after the
    // closing brace.
    EXPECT_EQ(CLSIDFromString(u"{0BE35201-8F91-11CE-9DE3-00AA004BB85\u0661}", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"{0BE35201-8F91-11CE-9DE3-00AA004BB851}{0BE35201-8F91-11CE-9DE3-00AA004BB851}",
                              &clsid),
              CO_E_CLASSSTRING);
}

TEST(Guid, OleTextFormsRoundTrip) {
    // kGuidStringLength counts the characters without the terminator, so this buffer is one short
    // and StringFromGUID2 returns 0.
    OLECHAR small[kGuidStringLength];
    EXPECT_EQ(StringFromGUID2(IID_IDispatch, small, kGuidStringLength), 0);
    OLECHAR text[kGuidStringLength + 1];
    // With room for the NUL, it returns the count of characters written, the NUL included.
    ASSERT_EQ(StringFromGUID2(IID_IDispatch, text, kGuidStringLength + 1), kGuidStringLength + 1);
    EXPECT_EQ(std::u16string(text), u"{00020400-0000-0000-C000-000000000046}");

    LPOLESTR allocated = nullptr;
    // The string comes from task memory and is freed with CoTaskMemFree after the round trip.
    ASSERT_EQ(StringFromCLSID(IID_IDispatch, &allocated), S_OK);
    IID iid{};
    EXPECT_EQ(CLSIDFromString(allocated, &iid), S_OK);
    EXPECT_EQ(iid, IID_IDispatch);
    CoTaskMemFree(allocated);
}

}  // namespace
}  // namespace ole
