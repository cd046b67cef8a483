/*
 * Tests DispGetParam, Invoke on a ValueObject, SetDispException with FreeExcepInfo, and
 * DispatchMap lookups. Long and Text build argument VARIANTs, and Text allocates a BSTR that the
 * caller must clear. The tests show that named arguments come first in rgvarg and positional ones
 * follow from last to first, how a property put carries its value, and how a control error reaches
 * the caller with and without an EXCEPINFO.
 */
#include "platform/ole/dispatch.h"

#include <gtest/gtest.h>

#include "platform/ole/bstr.h"
#include "platform/ole/dispatch_map.h"
#include "platform/ole/tests/value_object.h"

namespace ole {
namespace {

using testing::ValueObject;

VARIANT Long(LONG value) {
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = value;
    return var;
}

// Allocates a BSTR that VariantClear frees.
VARIANT Text(const char16_t* text) {
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_BSTR;
    var.bstrVal = SysAllocString(text);
    return var;
}

TEST(Dispatch, ParametersAreFoundLastToFirstAndByName) {
    // A call f(1, "2", 3.0) with the named argument 7 = "named".
    VARIANT third;
    VariantInit(&third);
    third.vt = VT_R8;
    third.dblVal = 3.0;
    // Named arguments come first, then the positional ones from last to first, so rgvarg[3] is
    // position 0 and rgvarg[0] is the named one.
    VARIANT args[] = {Text(u"named"), third, Text(u"2"), Long(1)};
    DISPID names[] = {7};
    // Four arguments in all, one of them named, with id 7.
    DISPPARAMS params{args, names, 4, 1};

    VARIANT out;
    UINT argErr = 99;
    // DispGetParam converts as it reads: the VT_I4 1 comes back as VT_I2, and the text "2" as the
    // number 2.
    ASSERT_EQ(DispGetParam(&params, 0, VT_I2, &out, &argErr), S_OK);
    EXPECT_EQ(out.vt, VT_I2);
    EXPECT_EQ(out.iVal, 1);
    ASSERT_EQ(DispGetParam(&params, 1, VT_I4, &out, &argErr), S_OK);
    EXPECT_EQ(out.lVal, 2);
    // The double 3.0 converts to the text "3"; a BSTR result belongs to out and is cleared.
    ASSERT_EQ(DispGetParam(&params, 2, VT_BSTR, &out, &argErr), S_OK);
    EXPECT_EQ(BstrView(out.bstrVal), u"3");
    VariantClear(&out);
    // A position equal to a named id finds the named argument.
    ASSERT_EQ(DispGetParam(&params, 7, VT_BSTR, &out, &argErr), S_OK);
    EXPECT_EQ(BstrView(out.bstrVal), u"named");
    VariantClear(&out);
    // There are only three positional arguments, so position 3 is not found, and argErr is left as
    // it was.
    EXPECT_EQ(DispGetParam(&params, 3, VT_I4, &out, &argErr), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(argErr, 99u);

    // A conversion that fails names the argument by its index in rgvarg.
    EXPECT_EQ(DispGetParam(&params, 7, VT_I4, &out, &argErr), DISP_E_TYPEMISMATCH);
    // The named argument sits at rgvarg[0], so that index is reported.
    EXPECT_EQ(argErr, 0u);

    // More named arguments than arguments in all is refused.
    DISPPARAMS broken{args, names, 1, 2};
    EXPECT_EQ(DispGetParam(&broken, 0, VT_I4, &out, &argErr), E_INVALIDARG);
    // A null rgvarg with a count above zero is refused.
    DISPPARAMS missing{nullptr, nullptr, 1, 0};
    EXPECT_EQ(DispGetParam(&missing, 0, VT_I4, &out, &argErr), E_INVALIDARG);
    for (VARIANT& v : args) VariantClear(&v);
}

TEST(Dispatch, PropertyPutsAndErrorsTravelThroughInvoke) {
    auto* object = new ValueObject(1);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);

    // The name maps to DISPID_VALUE, the id of the default property.
    OLECHAR name[] = u"value";
    LPOLESTR names[] = {name};
    DISPID id = 123;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, DISPID_VALUE);

    // The put passes its value as the named argument DISPID_PROPERTYPUT, here as text.
    VARIANT value = Text(u"17");
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put{&value, &putId, 1, 1};
    EXCEPINFO excepInfo{};
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, &excepInfo, nullptr),
              S_OK);
    // The text "17" is converted to the number 17 on the way in.
    EXPECT_EQ(object->value(), 17);
    VariantClear(&value);

    // The object refuses the value with a control error, which reaches the caller as the error
    // number a host shows.
    value = Long(-1);
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, &excepInfo, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excepInfo.scode, static_cast<SCODE>(0x800A017C));  // error 380
    // wCode is 0 because the error is given in scode, and the two are not both set.
    EXPECT_EQ(excepInfo.wCode, 0);
    EXPECT_EQ(AnsiFromBstr(excepInfo.bstrDescription), "Invalid property value");
    EXPECT_EQ(excepInfo.bstrSource, nullptr);
    FreeExcepInfo(&excepInfo);
    // FreeExcepInfo frees the strings and clears their pointers.
    EXPECT_EQ(excepInfo.bstrDescription, nullptr);
    // Without an EXCEPINFO the caller gets the error itself.
    EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
              CTL_E_INVALIDPROPERTYVALUE);
    // Neither refused put changed the value.
    EXPECT_EQ(object->value(), 17);
    dispatch->Release();
    object->Release();
}

TEST(Dispatch, ExceptionTextsAreWide) {
    EXCEPINFO excepInfo{};
    // The description and source go in as 8-bit text and come out as wide BSTRs; DISP_E_EXCEPTION
    // comes back so that Invoke can return it as it stands.
    EXPECT_EQ(SetDispException(&excepInfo, CTL_E_GETNOTSUPPORTED, "Caf\xE9", "Ryx32", 12), DISP_E_EXCEPTION);
    EXPECT_EQ(excepInfo.scode, static_cast<SCODE>(0x800A018A));
    EXPECT_EQ(BstrView(excepInfo.bstrDescription), u"Caf\u00E9");
    EXPECT_EQ(BstrView(excepInfo.bstrSource), u"Ryx32");
    EXPECT_EQ(excepInfo.dwHelpContext, 12u);
    FreeExcepInfo(&excepInfo);
    // CTL_E codes are failure HRESULTs, while S_FALSE still counts as success.
    EXPECT_EQ(CTL_E_SETNOTSUPPORTED, static_cast<SCODE>(0x800A017F));
    EXPECT_TRUE(FAILED(CTL_E_SETNOTSUPPORTED));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

TEST(Dispatch, MapFindsEntriesByNumberAndByNameInAnyCase) {
    DispatchMap map;
    map.AddLongProperty(
        1, "SelStart", VT_I4, [] { return 1; }, nullptr);
    map.AddLongProperty(
        2, "SelLength", VT_I4, [] { return 2; }, nullptr);
    // The first entry under a name answers for it; a number given again takes its entry's place.
    map.AddLongProperty(
        3, "sellength", VT_I4, [] { return 3; }, nullptr);
    map.AddLongProperty(
        4, "Old", VT_I4, [] { return 4; }, nullptr);
    map.AddLongProperty(
        4, "New", VT_I2, [] { return 5; }, nullptr);
    const struct {
        const char16_t* name;
        DISPID id;
    } names[] = {{u"SelStart", 1},
                 {u"SELSTART", 1},
                 {u"selLength", 2},
                 {u"new", 4},
                 {u"Old", DISPID_UNKNOWN},
                 {u"", DISPID_UNKNOWN},
                 {u"SelStart2", DISPID_UNKNOWN}};
    for (const auto& each : names) EXPECT_EQ(map.FindName(each.name), each.id);
    ASSERT_NE(map.Find(4), nullptr);
    // The replacing entry brings its own name and type.
    EXPECT_EQ(map.Find(4)->name, "New");
    EXPECT_EQ(map.Find(4)->vt, VT_I2);
    EXPECT_EQ(map.Find(3)->name, "sellength");
    EXPECT_EQ(map.Find(5), nullptr);
    // Five adds, but id 4 was added twice, so four entries remain.
    EXPECT_EQ(map.Entries().size(), 4u);
}

}  // namespace
}  // namespace ole
