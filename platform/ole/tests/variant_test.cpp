/*
 * Tests the VARIANT helpers against automation rules, through one conversion table and a set of
 * single scenarios. Value and Make build a source or expected VARIANT from a type tag plus a
 * number or a text. Describe renders a VARIANT as its type and value, so one string comparison
 * checks both. Every table case converts into a destination preset to a BSTR, which a failure must
 * leave untouched. The later tests follow BSTR ownership and ValueObject reference counts through
 * change-type, copy and clear, including by-reference variants and conversions in place.
 */
#include "platform/ole/variant.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ole/bstr.h"
#include "platform/ole/tests/value_object.h"

namespace ole {
namespace {

using testing::ValueObject;

// A plain value for the tables: a number or a text, tagged with its variant type.
struct Value {
    // Only the member matching vt is used: number for the numeric and bool types, text for
    // VT_BSTR.
    VARTYPE vt;
    double number = 0;
    std::u16string text = {};
};

// Each call allocates a fresh BSTR for text, which the caller frees with VariantClear; types
// without a case get only their tag.
VARIANT Make(const Value& value) {
    VARIANT var;
    VariantInit(&var);
    var.vt = value.vt;
    switch (value.vt) {
        case VT_I2:
            var.iVal = static_cast<SHORT>(value.number);
            break;
        case VT_I4:
            var.lVal = static_cast<LONG>(value.number);
            break;
        case VT_R4:
            var.fltVal = static_cast<float>(value.number);
            break;
        case VT_R8:
            var.dblVal = value.number;
            break;
        case VT_BOOL:
            // -1 and 0 pass straight through as VARIANT_TRUE and VARIANT_FALSE.
            var.boolVal = static_cast<VARIANT_BOOL>(value.number);
            break;
        case VT_BSTR:
            // The explicit length copies the text whole, embedded NULs included.
            var.bstrVal = SysAllocStringLen(value.text.data(), static_cast<UINT>(value.text.size()));
            break;
        default:
            break;
    }
    return var;
}

// Floats print through std::to_string with six decimals, so an R4 0.5 and its expected value both
// read 0.500000; types without a case show only their number.
std::string Describe(const VARIANT& var) {
    std::string text = "vt " + std::to_string(var.vt) + ": ";
    switch (var.vt) {
        case VT_I2:
            return text + std::to_string(var.iVal);
        case VT_I4:
            return text + std::to_string(var.lVal);
        case VT_R4:
            return text + std::to_string(var.fltVal);
        case VT_R8:
            return text + std::to_string(var.dblVal);
        case VT_BOOL:
            return text + std::to_string(var.boolVal);
        case VT_BSTR:
            return text + "\"" + AnsiFromBstr(var.bstrVal) + "\"";
        default:
            return text;
    }
}

// expected and flags default to VT_EMPTY and no flags, so failing cases need only list their
// result.
struct Conversion {
    Value from;
    VARTYPE to;
    HRESULT hr;
    Value expected = {VT_EMPTY};
    USHORT flags = 0;
};

TEST(Variant, ChangeTypeFollowsAutomationRules) {
    // Worked from the table: 2.5 and -2.5 round to the even 2 and -2, while 3.5 goes to 4. 70000
    // and 40000 pass 32767, and 3e9 passes 2147483647, hence the overflows. Text 1e-400 underflows
    // to 0 without error, whereas 1e400 overflows.
    const Conversion cases[] = {
        // Integers: range checks and rounding half to even.
        {{VT_I4, 70000}, VT_I2, DISP_E_OVERFLOW},
        {{VT_I4, -32768}, VT_I2, S_OK, {VT_I2, -32768}},
        {{VT_R8, 2.5}, VT_I4, S_OK, {VT_I4, 2}},
        {{VT_R8, 3.5}, VT_I4, S_OK, {VT_I4, 4}},
        {{VT_R8, -2.5}, VT_I2, S_OK, {VT_I2, -2}},
        {{VT_R4, 2.6}, VT_I2, S_OK, {VT_I2, 3}},
        {{VT_R8, 3e9}, VT_I4, DISP_E_OVERFLOW},
        {{VT_R8, 1e39}, VT_R4, DISP_E_OVERFLOW},
        {{VT_R4, 1.5}, VT_R8, S_OK, {VT_R8, 1.5}},
        // Numbers as text, in the invariant form.
        {{VT_I2, -5}, VT_BSTR, S_OK, {VT_BSTR, 0, u"-5"}},
        {{VT_I4, 2147483647}, VT_BSTR, S_OK, {VT_BSTR, 0, u"2147483647"}},
        {{VT_R8, -1.5}, VT_BSTR, S_OK, {VT_BSTR, 0, u"-1.5"}},
        {{VT_R8, 0.1}, VT_BSTR, S_OK, {VT_BSTR, 0, u"0.1"}},
        {{VT_R8, 1e20}, VT_BSTR, S_OK, {VT_BSTR, 0, u"1E+20"}},
        {{VT_R4, 0.1}, VT_BSTR, S_OK, {VT_BSTR, 0, u"0.1"}},
        {{VT_BSTR, 0, u" 42 "}, VT_I4, S_OK, {VT_I4, 42}},
        {{VT_BSTR, 0, u"1e3"}, VT_I2, S_OK, {VT_I2, 1000}},
        {{VT_BSTR, 0, u"-2.5"}, VT_I4, S_OK, {VT_I4, -2}},
        {{VT_BSTR, 0, u"+2.5E+1"}, VT_R8, S_OK, {VT_R8, 25}},
        {{VT_BSTR, 0, u".5"}, VT_R4, S_OK, {VT_R4, 0.5}},
        {{VT_BSTR, 0, u"1e-400"}, VT_R8, S_OK, {VT_R8, 0}},
        {{VT_BSTR, 0, u"40000"}, VT_I2, DISP_E_OVERFLOW},
        {{VT_BSTR, 0, u"1e400"}, VT_R8, DISP_E_OVERFLOW},
        {{VT_BSTR, 0, u"abc"}, VT_I4, DISP_E_TYPEMISMATCH},
        {{VT_BSTR, 0, u""}, VT_I4, DISP_E_TYPEMISMATCH},
        {{VT_BSTR, 0, u"12abc"}, VT_I4, DISP_E_TYPEMISMATCH},
        {{VT_BSTR, 0, u"0x10"}, VT_I4, DISP_E_TYPEMISMATCH},
        {{VT_BSTR, 0, u"inf"}, VT_R8, DISP_E_TYPEMISMATCH},
        {{VT_BSTR, 0, u"1e"}, VT_R8, DISP_E_TYPEMISMATCH},
        {{VT_BSTR, 0, u"\u0661"}, VT_I4, DISP_E_TYPEMISMATCH},
        // Bools are -1 and 0; text knows True and False.
        {{VT_BOOL, -1}, VT_BSTR, S_OK, {VT_BSTR, 0, u"-1"}},
        {{VT_BOOL, 0}, VT_BSTR, S_OK, {VT_BSTR, 0, u"0"}},
        {{VT_BOOL, -1}, VT_BSTR, S_OK, {VT_BSTR, 0, u"True"}, VARIANT_ALPHABOOL},
        {{VT_BOOL, 0}, VT_BSTR, S_OK, {VT_BSTR, 0, u"False"}, VARIANT_ALPHABOOL},
        {{VT_BOOL, -1}, VT_I4, S_OK, {VT_I4, -1}},
        {{VT_BOOL, -1}, VT_R8, S_OK, {VT_R8, -1}},
        {{VT_I4, 7}, VT_BOOL, S_OK, {VT_BOOL, -1}},
        {{VT_I2, 0}, VT_BOOL, S_OK, {VT_BOOL, 0}},
        {{VT_R8, 0.5}, VT_BOOL, S_OK, {VT_BOOL, -1}},
        {{VT_BSTR, 0, u"True"}, VT_BOOL, S_OK, {VT_BOOL, -1}},
        {{VT_BSTR, 0, u"false"}, VT_BOOL, S_OK, {VT_BOOL, 0}},
        {{VT_BSTR, 0, u"0"}, VT_BOOL, S_OK, {VT_BOOL, 0}},
        {{VT_BSTR, 0, u"yes"}, VT_BOOL, DISP_E_TYPEMISMATCH},
        // Empty reads as zero; null and errors have no value.
        {{VT_EMPTY}, VT_I4, S_OK, {VT_I4, 0}},
        {{VT_EMPTY}, VT_BSTR, S_OK, {VT_BSTR, 0, u""}},
        {{VT_EMPTY}, VT_BOOL, S_OK, {VT_BOOL, 0}},
        {{VT_I4, 5}, VT_EMPTY, S_OK, {VT_EMPTY}},
        {{VT_NULL}, VT_I4, DISP_E_TYPEMISMATCH},
        {{VT_NULL}, VT_BSTR, DISP_E_TYPEMISMATCH},
        {{VT_I4, 5}, VT_NULL, DISP_E_TYPEMISMATCH},
        {{VT_I4, 5}, VT_DISPATCH, DISP_E_TYPEMISMATCH},
        {{VT_BSTR, 0, u"5"}, VT_UNKNOWN, DISP_E_TYPEMISMATCH},
        // Types not handled here.
        {{VT_I4, 5}, VT_DATE, DISP_E_BADVARTYPE},
        {{VT_I4, 5}, VT_I4 | VT_BYREF, DISP_E_BADVARTYPE},
        {{VT_CY}, VT_I4, DISP_E_BADVARTYPE},
    };
    for (const Conversion& c : cases) {
        VARIANT src = Make(c.from);
        SCOPED_TRACE(Describe(src) + " to vt " + std::to_string(c.to));
        // A failed conversion leaves the destination as it was.
        VARIANT dest = Make({VT_BSTR, 0, u"untouched"});
        EXPECT_EQ(VariantChangeType(&dest, &src, c.flags, c.to), c.hr);
        // The expected VARIANT is built the same way, holding the preset text when the conversion
        // fails.
        VARIANT expected = Make(SUCCEEDED(c.hr) ? c.expected : Value{VT_BSTR, 0, u"untouched"});
        EXPECT_EQ(Describe(dest), Describe(expected));
        // All three are cleared on each pass; src owns any BSTR that Make gave it.
        for (VARIANT* v : {&src, &dest, &expected}) VariantClear(v);
    }
}

TEST(Variant, ChangeTypeInPlaceFreesTheOldValue) {
    VARIANT var = Make({VT_BSTR, 0, u"123"});
    // Source and destination are the same variant, so the BSTR is replaced by the number 123.
    ASSERT_EQ(VariantChangeType(&var, &var, 0, VT_I4), S_OK);
    EXPECT_EQ(var.vt, VT_I4);
    EXPECT_EQ(var.lVal, 123);
    ASSERT_EQ(VariantChangeType(&var, &var, 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrView(var.bstrVal), u"123");
    // The refused conversion keeps the string made back on the line before.
    EXPECT_EQ(VariantChangeType(&var, &var, 0, VT_NULL), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(BstrView(var.bstrVal), u"123");
    VariantClear(&var);
}

TEST(Variant, ByReferenceValuesAreReadThroughTheirPointer) {
    SHORT shortValue = 12;
    BSTR text = SysAllocString(u"7");
    VARIANT inner = Make({VT_BOOL, -1});

    VARIANT ref;
    VariantInit(&ref);
    // A by-reference variant holds only a pointer; shortValue stays the test's own.
    ref.vt = VT_I2 | VT_BYREF;
    ref.piVal = &shortValue;
    VARIANT out;
    VariantInit(&out);
    // The value is read through piVal, 12 becoming the text 12.
    ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrView(out.bstrVal), u"12");

    ref.vt = VT_BSTR | VT_BYREF;
    ref.pbstrVal = &text;
    ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_I4), S_OK);
    EXPECT_EQ(out.lVal, 7);
    // The copy owns a string of its own.
    ASSERT_EQ(VariantCopyInd(&out, &ref), S_OK);
    EXPECT_EQ(out.vt, VT_BSTR);
    EXPECT_NE(out.bstrVal, text);
    EXPECT_EQ(BstrView(out.bstrVal), u"7");

    ref.vt = VT_VARIANT | VT_BYREF;
    ref.pvarVal = &inner;
    // One level of VARIANT reference is followed: the inner VARIANT_TRUE gives the I2 -1.
    ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_I2), S_OK);
    EXPECT_EQ(out.vt, VT_I2);
    EXPECT_EQ(out.iVal, -1);

    // Converting a reference in place leaves the variable it pointed at alone.
    VARIANT inPlace = ref;
    ASSERT_EQ(VariantChangeType(&inPlace, &inPlace, 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrView(inPlace.bstrVal), u"-1");
    // inner still holds its bool, so only inPlace's new BSTR needs freeing later.
    EXPECT_EQ(inner.vt, VT_BOOL);

    // A copy of a reference points at the same variable, so writes through it reach the owner.
    VARIANT alias;
    VariantInit(&alias);
    ref.vt = VT_I2 | VT_BYREF;
    ref.piVal = &shortValue;
    ASSERT_EQ(VariantCopy(&alias, &ref), S_OK);
    *alias.piVal = 99;
    EXPECT_EQ(shortValue, 99);
    VariantClear(&alias);
    // Clearing the alias leaves the pointed-at SHORT as the last write set it.
    EXPECT_EQ(shortValue, 99);

    for (VARIANT* v : {&out, &inPlace, &inner}) VariantClear(v);
    // text belongs to the test, not to ref, so it is freed by hand.
    SysFreeString(text);
}

TEST(Variant, BadReferencesAreRefused) {
    VARIANT nested = Make({VT_I4, 1});
    VARIANT middle;
    VariantInit(&middle);
    middle.vt = VT_VARIANT | VT_BYREF;
    middle.pvarVal = &nested;
    VARIANT outer = middle;
    outer.pvarVal = &middle;
    VARIANT out;
    VariantInit(&out);
    // outer points at middle, which itself points at nested: a reference to a reference is refused
    // with E_INVALIDARG.
    EXPECT_EQ(VariantCopyInd(&out, &outer), E_INVALIDARG);

    VARIANT null;
    VariantInit(&null);
    null.vt = VT_I4 | VT_BYREF;
    null.plVal = nullptr;
    // A null pointer gives E_POINTER for both calls, and out, still empty, is not touched.
    EXPECT_EQ(VariantCopyInd(&out, &null), E_POINTER);
    EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_I4), E_POINTER);
    EXPECT_EQ(out.vt, VT_EMPTY);

    VARIANT unknownType;
    VariantInit(&unknownType);
    unknownType.vt = VT_I4 | VT_ARRAY;
    // The refused clear keeps the tag as it was, and VariantCopy refuses the same type.
    EXPECT_EQ(VariantClear(&unknownType), DISP_E_BADVARTYPE);
    EXPECT_EQ(unknownType.vt, VT_I4 | VT_ARRAY);
    EXPECT_EQ(VariantCopy(&out, &unknownType), DISP_E_BADVARTYPE);
}

TEST(Variant, ClearAndCopyOwnStringsAndReferences) {
    auto* object = new ValueObject(5);
    VARIANT held;
    VariantInit(&held);
    held.vt = VT_DISPATCH;
    held.pdispVal = object;  // takes the object's first reference

    VARIANT copy;
    VariantInit(&copy);
    // Copying an object takes a reference of its own: the count goes from 1 to 2.
    ASSERT_EQ(VariantCopy(&copy, &held), S_OK);
    EXPECT_EQ(object->refs(), 2u);

    // An odd byte length of 8-bit text survives the copy, and the copy replaces the object.
    VARIANT bytes;
    VariantInit(&bytes);
    bytes.vt = VT_BSTR;
    bytes.bstrVal = BstrFromBytes("odd");
    // Writing over copy releases its object reference first, leaving 1, and duplicates the 3 bytes
    // of odd without rounding up to whole 16-bit characters.
    ASSERT_EQ(VariantCopy(&copy, &bytes), S_OK);
    EXPECT_EQ(object->refs(), 1u);
    EXPECT_EQ(SysStringByteLen(copy.bstrVal), 3u);
    EXPECT_EQ(BytesFromBstr(copy.bstrVal), "odd");

    // Clearing a reference to a string does not free the string.
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BSTR | VT_BYREF;
    ref.pbstrVal = &bytes.bstrVal;
    EXPECT_EQ(VariantClear(&ref), S_OK);
    // Only the tag goes back to empty; bytes.bstrVal stays valid.
    EXPECT_EQ(ref.vt, VT_EMPTY);
    EXPECT_EQ(BytesFromBstr(bytes.bstrVal), "odd");

    // The last reference goes with the variant (ASan reports the object if it stays).
    for (VARIANT* v : {&copy, &bytes, &held}) EXPECT_EQ(VariantClear(v), S_OK);
    // held's clear drops the last reference, which deletes the object.
    EXPECT_EQ(held.vt, VT_EMPTY);
}

TEST(Variant, CopyIndOntoTheVariableItPointsAt) {
    // The variant holds the only reference and the only copy of the string; copying the value it
    // points at into itself must take the new ones before letting go of the old.
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_DISPATCH;
    auto* object = new ValueObject(5);
    var.pdispVal = object;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_VARIANT | VT_BYREF;
    ref.pvarVal = &var;
    ASSERT_EQ(VariantCopyInd(&var, &ref), S_OK);
    ASSERT_EQ(var.vt, VT_DISPATCH);
    // The count is 1 net: the copy's new reference came before the old one was released, so the
    // object never reached zero.
    EXPECT_EQ(object->refs(), 1u);

    VariantClear(&var);
    var.vt = VT_BSTR;
    var.bstrVal = SysAllocString(u"kept");
    // The same with a string: the copy is made before the old BSTR is freed, so kept survives.
    ASSERT_EQ(VariantCopyInd(&var, &ref), S_OK);
    EXPECT_EQ(BstrView(var.bstrVal), u"kept");
    VariantClear(&var);
}

TEST(Variant, ObjectsConvertThroughTheirValueAndInterfaces) {
    auto* object = new ValueObject(42);
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_DISPATCH;
    var.pdispVal = object;

    VARIANT out;
    VariantInit(&out);
    // With no flags, a dispatch object converts through its default Value property, 42 becoming
    // the text 42; VARIANT_NOVALUEPROP forbids that and leaves a type mismatch.
    ASSERT_EQ(VariantChangeType(&out, &var, 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrView(out.bstrVal), u"42");
    EXPECT_EQ(VariantChangeType(&out, &var, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);

    // Conversion to VT_UNKNOWN goes through QueryInterface, which adds a reference, making 2; the
    // pointer is the same because both interfaces share one base.
    ASSERT_EQ(VariantChangeType(&out, &var, 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(out.punkVal, static_cast<IUnknown*>(object));
    EXPECT_EQ(object->refs(), 2u);
    // In place back to VT_DISPATCH, the new reference is taken and the old one released, so the
    // count stays 2.
    ASSERT_EQ(VariantChangeType(&out, &out, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(out.pdispVal, object);
    EXPECT_EQ(object->refs(), 2u);
    VariantClear(&out);
    // Clearing out and var drops both references, which frees the object.
    VariantClear(&var);

    // An object without IDispatch: the dispatch conversion and the read of a value both fail with
    // a type mismatch, and neither leaves a reference behind.
    auto* plain = new ValueObject(1, false);
    var.vt = VT_UNKNOWN;
    var.punkVal = plain;
    EXPECT_EQ(VariantChangeType(&out, &var, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &var, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(plain->refs(), 1u);
    VariantClear(&var);
}

}  // namespace
}  // namespace ole
