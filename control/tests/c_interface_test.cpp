// Every C function of the control interface, bound by name from the built libRyx32.so and called
// once on a live control that a host made through a control site.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "control/ryx32_ids.h"
#include "engine/ext_object.h"
#include "platform/ole/bstr.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/control_site.h"
#include "platform/win/gdi.h"
#include "platform/win/modules.h"

namespace {

using i16 = std::int16_t;
using i32 = std::int32_t;
using Ref = ole::IUnknown* const*;

// The block that RYX_SAVECURSOR fills and RYX_RESTORECURSOR reads back, as twelve 32-bit fields.
struct Positions {
    i32 field[12];
};

// Each test gets a fresh library load, a form with a control site, and a control holding two
// paragraphs: "alpha beta" and "gamma".
class CInterface : public testing::Test {
  protected:
    // Registration runs before CreateControl so that the progid can be resolved. The text goes in
    // through SelText, and only after that is the control pointer taken that ref() points at.
    void SetUp() override {
        module_ = win::LoadLibrary(RYX32_LIBRARY_PATH);
        ASSERT_NE(module_, nullptr);
        ASSERT_EQ(Bind<ole::DllRegisterServerProc>("DllRegisterServer")(), ole::S_OK);
        form_ = std::make_unique<QWidget>();
        form_->resize(500, 400);
        site_ = new ole::ControlSite(form_.get());
        site_->setGeometry(10, 10, 400, 300);
        form_->show();
        ASSERT_EQ(site_->CreateControl(kRyx32ProgId), ole::S_OK);
        ASSERT_EQ(site_->PutText(site_->IdOfName("SelText"), "alpha beta\r\ngamma"), ole::S_OK);
        // The exports take the address of this pointer (a Ref), so it must stay put for the whole
        // test.
        variable_ = site_->Control();
    }
    // Resetting the form first destroys the site and its control while the library's code is still
    // loaded; freeing the library first would leave that destruction running code that is no
    // longer mapped.
    void TearDown() override {
        form_.reset();
        win::FreeLibrary(module_);
    }

    // A failed lookup is reported with the export's name and returns null.
    template <class Proc>
    Proc Bind(const char* name) {
        void* entry = reinterpret_cast<void*>(win::GetProcAddress(module_, name));
        EXPECT_NE(entry, nullptr) << name;
        return reinterpret_cast<Proc>(entry);
    }
    // A Ref to a null IUnknown is how the tests pass a control that does not resolve.
    Ref ref() const { return &variable_; }
    // If the property read fails, -999 is returned and the failure is reported with the property
    // name.
    i32 Long(const char* name) {
        ole::LONG value = -999;
        EXPECT_EQ(site_->GetLong(site_->IdOfName(name), &value), ole::S_OK) << name;
        return value;
    }
    void Select(i32 start, i32 length) {
        ASSERT_EQ(site_->PutLong(site_->IdOfName("SelStart"), ole::VT_I4, start), ole::S_OK);
        ASSERT_EQ(site_->PutLong(site_->IdOfName("SelLength"), ole::VT_I4, length), ole::S_OK);
    }

    win::HMODULE module_ = nullptr;
    std::unique_ptr<QWidget> form_;
    ole::ControlSite* site_ = nullptr;   // owned by the form
    ole::IUnknown* variable_ = nullptr;  // the site's
};

// Paragraph 1 is "gamma" and its character 2 is 'm', which is why both calls answer 'm'. Neither
// call may change the selection of 2..5. Paragraph -3 does not exist, so the answer there is -1.
TEST_F(CInterface, ThePositionFunctionsConvertWithoutMovingTheCaret) {
    Select(2, 3);
    i32 x = -5, y = -5;
    EXPECT_EQ(Bind<i16 (*)(Ref, i32, i16, i32*, i32*)>("RYX_CURTOXY")(ref(), 1, 2, &x, &y), 'm');
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
    EXPECT_EQ(Long("SelStart"), 2);
    EXPECT_EQ(Long("SelLength"), 3);
    i32 par = -5;
    i16 character = -5;
    // One pixel right of and below the point of paragraph 1, character 2, still maps back to that
    // character.
    EXPECT_EQ(Bind<i16 (*)(Ref, i32, i32, i32*, i16*)>("RYX_XYTOCUR")(ref(), x + 1, y + 1, &par, &character),
              'm');
    EXPECT_EQ(par, 1);
    EXPECT_EQ(character, 2);
    EXPECT_EQ(Bind<i16 (*)(Ref, i32, i16, i32*, i32*)>("RYX_CURTOXY")(ref(), -3, 99, &x, &y), -1);
    EXPECT_EQ(Long("SelStart"), 2);
}

// The paragraph's top and height must match those of its first line. A multiple of 15 shows whole
// pixels at 15 twips per pixel.
TEST_F(CInterface, ParagraphAndLineGeometryIsInTwips) {
    i32 outs[6];
    const auto pardet = Bind<void (*)(Ref, i32, i32*, i32*, i32*, i32*, i32*, i32*)>("GET_PARDET");
    pardet(ref(), 1, &outs[0], &outs[1], &outs[2], &outs[3], &outs[4], &outs[5]);
    i32 top = 0, height = 0;
    const auto line = Bind<void (*)(Ref, i32, i32, i32*, i32*)>("GET_LINETOPHEIGHT");
    line(ref(), 1, 0, &top, &height);
    EXPECT_GT(outs[0], 0);
    EXPECT_EQ(top, outs[0]);
    EXPECT_EQ(height, outs[1]);
    EXPECT_EQ(outs[0] % 15, 0);  // whole pixels
    pardet(ref(), 7, &outs[0], &outs[1], &outs[2], &outs[3], &outs[4], &outs[5]);
    for (i32 out : outs) EXPECT_EQ(out, -1);
    line(ref(), 0, 5, &top, &height);
    EXPECT_EQ(top, -1);
    EXPECT_EQ(height, -1);
}

// -1 only reads the setting, while 0 or 1 sets it and answers the value it held before: 1, then 0
// after switching off, then 1 again. An unresolved control answers -1.
TEST_F(CInterface, DragAndDropIsSwitchedAndAsked) {
    const auto enable = Bind<i16 (*)(Ref, i16)>("ENABLEDRAGDROP");
    EXPECT_EQ(enable(ref(), -1), 1);
    EXPECT_EQ(enable(ref(), 0), 1);
    EXPECT_EQ(enable(ref(), -1), 0);
    EXPECT_EQ(enable(ref(), 1), 0);
    EXPECT_EQ(enable(ref(), -1), 1);
    ole::IUnknown* none = nullptr;
    EXPECT_EQ(enable(&none, 1), -1);
}

// The first screen font is given as a scalable face, so it has no list of sizes (-1). An index
// past the end gives an empty name. An empty face answers 0.
TEST_F(CInterface, TheScreenFontsAreListedAndScalableFacesHaveNoSizes) {
    const auto name = Bind<ole::BSTR (*)(i16)>("GET_FONTNAME");
    ole::BSTR first = name(0);
    EXPECT_FALSE(ole::BytesFromBstr(first).empty());
    const auto size = Bind<i16 (*)(i16, const char*)>("GET_FONTSIZE");
    EXPECT_EQ(size(0, ole::BytesFromBstr(first).c_str()), -1);
    ole::SysFreeString(first);
    ole::BSTR beyond = name(30000);
    EXPECT_EQ(ole::BytesFromBstr(beyond), "");
    ole::SysFreeString(beyond);
    EXPECT_EQ(size(0, "Arial"), -1);
    EXPECT_EQ(size(0, ""), 0);
}

// SET_FONT writes the face back in upper case and sets the character set and family outputs. The
// selection's FontName must then read the same upper-case face.
TEST_F(CInterface, SetFontAppliesTheFaceAndAnswersTheChosenRecord) {
    Select(0, 5);
    ole::BSTR face = ole::BstrFromBytes("Courier New");
    i16 charSet = 0, family = -3;
    Bind<void (*)(Ref, ole::BSTR*, i16*, i16*)>("SET_FONT")(ref(), &face, &charSet, &family);
    EXPECT_EQ(ole::BytesFromBstr(face), "COURIER NEW");
    EXPECT_EQ(family, 0);
    EXPECT_EQ(charSet, 0);
    ole::SysFreeString(face);
    ole::VARIANT value;
    ASSERT_EQ(site_->GetProperty(site_->IdOfName("FontName"), &value), ole::S_OK);
    EXPECT_EQ(ole::BytesFromBstr(value.bstrVal), "COURIER NEW");
    ole::VariantClear(&value);
}

// Asking for the object must leave the caret where Select put it.
TEST_F(CInterface, TheObjectAtTheCaretIsNoneInPlainText) {
    Select(3, 0);
    EXPECT_EQ(Bind<void* (*)(Ref)>("RYX_GETEXTOBJPTR")(ref()), nullptr);
    EXPECT_EQ(Long("SelStart"), 3);
}

// The rows run in order and share s1..s4, l1..l6, text, block and type. Because of that,
// SET_FontColor must come before GET_FontColor, and RYX_SAVECURSOR before RYX_RESTORECURSOR. Rows
// that pass bad expect each export's fallback for an unresolved control.
TEST_F(CInterface, EveryExportAnswersOnALiveControl) {
    // The control a host made through InitNew is a live control that the exports find.
    EXPECT_NE(Bind<void* (*)(win::HWND)>("RYX_GETHWNDCONTROL")(site_->ControlWindow()), nullptr);
    ole::IUnknown* none = nullptr;
    const Ref bad = &none;
    i16 s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    i32 l1 = 0, l2 = 0, l3 = 0, l4 = 0, l5 = 0, l6 = 0;
    ole::BSTR text = nullptr;
    // Zero-filled so that RYX_SAVECURSOR writes into a known block.
    Positions block{};
    // Zero index and null text, so COPY_RYX_PARAMTYPE has an empty target to fill.
    ParamTypeRecord type{0, 0, nullptr};
    struct Row {
        const char* name;
        std::function<void(void*)> call;
    };
    const Row rows[] = {
        {"RYX_BACKCOLOR",
         [&](void* f) { reinterpret_cast<void (*)(Ref, ole::OLE_COLOR)>(f)(ref(), 0xFFFFFF); }},
        {"ENABLEDRAGDROP", [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16)>(f)(ref(), -1), 1); }},
        {"ParCharToOffset",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i32 (*)(Ref, i32, i16)>(f)(ref(), 1, 2), 14); }},
        {"RYX_GETLoadedRTFFT",
         [&](void* f) { ole::SysFreeString(reinterpret_cast<ole::BSTR (*)(Ref)>(f)(ref())); }},
        {"RYX_SETFontAdjustMethod",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16)>(f)(bad, -1), -2); }},
        {"RYX_SETWRITEPROTECT",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16)>(f)(ref(), 0), 0); }},
        {"GET_FONTNAME", [&](void* f) { ole::SysFreeString(reinterpret_cast<ole::BSTR (*)(i16)>(f)(0)); }},
        {"GET_FONTSIZE",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(i16, const char*)>(f)(0, "Arial"), -1); }},
        {"RYX_USERCHANGE", [&](void* f) { reinterpret_cast<void (*)(Ref, i32, i32)>(f)(ref(), 1, 2); }},
        {"RYX_RYXOLELOADED", [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)()>(f)(), 0); }},
        {"RYX_TOUPPER", [&](void* f) { reinterpret_cast<void (*)(Ref)>(f)(ref()); }},
        {"RYX_TOLOWER", [&](void* f) { reinterpret_cast<void (*)(Ref)>(f)(ref()); }},
        {"MAKE_BORDER",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i32 (*)(i32, i32, i32)>(f)(5, 2, 1), 0xA05); }},
        {"GET_BORDER",
         [&](void* f) {
             // Must get back the middle value that MAKE_BORDER packed into 0xA05.
             reinterpret_cast<void (*)(i32, i16*, i16*, i16*)>(f)(0xA05, &s1, &s2, &s3);
             EXPECT_EQ(s2, 2);
         }},
        {"MAKE_SHADOW",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(i16, i16, i16, i16)>(f)(1, 2, 3, 4), 0x1234); }},
        {"GET_SHADOW",
         [&](void* f) {
             // Must get back the last value that MAKE_SHADOW packed into 0x1234.
             reinterpret_cast<void (*)(i32, i16*, i16*, i16*, i16*)>(f)(0x1234, &s1, &s2, &s3, &s4);
             EXPECT_EQ(s4, 4);
         }},
        {"MAKE_UNDERLINE",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(i32, i16, i32)>(f)(1, 1, 0), 0x500); }},
        {"GET_UNDERLINE",
         [&](void* f) {
             reinterpret_cast<void (*)(i32, i16*, i16*, i16*)>(f)(-1, &s1, &s2, &s3);
             EXPECT_EQ(s1, 1);
         }},
        {"COLOR_INDEX", [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(win::COLORREF)>(f)(0), 0); }},
        {"FIND_HTAG", [&](void* f) { EXPECT_EQ(reinterpret_cast<i32 (*)(Ref, i32, i32)>(f)(bad, 1, 0), 0); }},
        {"FIND_NTAG", [&](void* f) { EXPECT_EQ(reinterpret_cast<i32 (*)(Ref, i32, i32)>(f)(bad, 1, 0), 0); }},
        {"FIND_PTAG", [&](void* f) { EXPECT_EQ(reinterpret_cast<i32 (*)(Ref, i32, i32)>(f)(bad, 1, 0), 0); }},
        {"SET_FONT",
         [&](void* f) {
             ole::BSTR face = ole::BstrFromBytes("Arial");
             reinterpret_cast<void (*)(Ref, ole::BSTR*, i16*, i16*)>(f)(ref(), &face, &s1, &s2);
             EXPECT_EQ(ole::BytesFromBstr(face), "ARIAL");
             ole::SysFreeString(face);
         }},
        {"RYX_CURTOXY",
         [&](void* f) {
             // Paragraph 0, character 0 is the 'a' of "alpha".
             EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i32, i16, i32*, i32*)>(f)(ref(), 0, 0, &l1, &l2), 'a');
         }},
        {"RYX_XYTOCUR",
         [&](void* f) {
             EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i32, i32, i32*, i16*)>(f)(bad, 0, 0, &l1, &s1), 0);
         }},
        {"FontTablePut",
         [&](void* f) {
             const auto put = reinterpret_cast<i16 (*)(Ref, i16, i16, i16, const char*, i16, i16, i16, i16,
                                                       i16, i16, i16, i16)>(f);
             // Index -1 with the face Arial must not answer an error below 0.
             EXPECT_GE(put(ref(), -1, 2, 0, "Arial", 12, 0, 1, 0, 0, 0, 0, 0), 0);
         }},
        {"FontTableGet",
         [&](void* f) {
             const auto get = reinterpret_cast<i16 (*)(Ref, i16, i16*, i16*, ole::BSTR*, i16*, i16*, i16*,
                                                       i16*, i16*, i16*, i16*, i16*)>(f);
             i16 v[10] = {};
             // Font table entry 0 answers -1 here. The text is freed and reset to null so the next
             // row starts from null.
             EXPECT_EQ(
                 get(ref(), 0, &v[0], &v[1], &text, &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]),
                 -1);
             ole::SysFreeString(text);
             text = nullptr;
         }},
        {"RYX_SAVECURSOR",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, Positions*)>(f)(ref(), &block), 0); }},
        {"RYX_RESTORECURSOR",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, const Positions*)>(f)(ref(), &block), 0); }},
        {"SET_FontColor",
         [&](void* f) { reinterpret_cast<void (*)(Ref, i16, win::COLORREF)>(f)(ref(), 3, 0x123456); }},
        {"GET_FontColor",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<win::COLORREF (*)(Ref, i16)>(f)(ref(), 3), 0x123456u); }},
        {"RYX_COLOR_CONTROL", [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16)>(f)(bad, 0), 0); }},
        {"GET_PARDET",
         [&](void* f) {
             reinterpret_cast<void (*)(Ref, i32, i32*, i32*, i32*, i32*, i32*, i32*)>(f)(ref(), 0, &l1, &l2,
                                                                                         &l3, &l4, &l5, &l6);
             // The first paragraph's top is 0 twips.
             EXPECT_EQ(l1, 0);
         }},
        {"GET_LINETOPHEIGHT",
         [&](void* f) {
             reinterpret_cast<void (*)(Ref, i32, i32, i32*, i32*)>(f)(ref(), 0, 0, &l1, &l2);
             EXPECT_GT(l2, 0);
         }},
        {"RYX_TABLESTATUS",
         [&](void* f) { EXPECT_GE(reinterpret_cast<i16 (*)(Ref, i16)>(f)(ref(), -1), 0); }},
        {"RYX_TABLEPARAGRAPHS",
         [&](void* f) {
             EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16*, i16*, i16*)>(f)(ref(), &s1, &s2, &s3), 0);
         }},
        {"RYX_TABLEROWS", [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref)>(f)(ref()), 0); }},
        {"RYX_INSERTTABLE",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16, i16)>(f)(ref(), 0, 2), 0); }},
        {"RYX_CONVERTTOTABLE", [&](void* f) { reinterpret_cast<i16 (*)(Ref)>(f)(bad); }},
        {"RYX_TABLEBORDER", [&](void* f) { reinterpret_cast<i16 (*)(Ref, i16)>(f)(ref(), -1); }},
        {"RYX_DELETETABLEROW", [&](void* f) { reinterpret_cast<i16 (*)(Ref)>(f)(ref()); }},
        {"RYX_DELETETABLECELL", [&](void* f) { reinterpret_cast<i16 (*)(Ref)>(f)(ref()); }},
        {"RYX_DELETETABLECOL",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16)>(f)(ref(), 1), -4); }},
        {"RYX_MERGETABLECELL",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16)>(f)(ref(), 1), -4); }},
        {"RYX_SPLITTABLECELL",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16)>(f)(ref(), 1), -2); }},
        {"RYX_INSERTTABLEROW", [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref)>(f)(ref()), -4); }},
        {"RYX_CHANGETABLEBOUND",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16, i16, i32)>(f)(ref(), -1, 1, 15), -2); }},
        {"RYX_GETSELCELLSBOUNDS",
         [&](void* f) {
             // These queries have no table to report in plain text, so only their return is
             // exercised and their outputs are left alone.
             reinterpret_cast<i16 (*)(Ref, i16*, i16*, i32*, i32*)>(f)(ref(), &s1, &s2, &l1, &l2);
         }},
        {"RYX_GETCURCELLINFO",
         [&](void* f) {
             reinterpret_cast<i16 (*)(Ref, i16*, i16*, i32*, i32*, i32*)>(f)(ref(), &s1, &s2, &l1, &l2, &l3);
         }},
        {"RYX_GETCURROWINFO",
         [&](void* f) {
             reinterpret_cast<i16 (*)(Ref, i16*, i16*, i32*, i32*)>(f)(ref(), &s1, &s2, &l1, &l2);
         }},
        {"RYX_GETCURTABLEINFO",
         [&](void* f) {
             reinterpret_cast<i16 (*)(Ref, i16*, i16*, i32*, i32*)>(f)(ref(), &s1, &s2, &l1, &l2);
         }},
        {"RYX_SETCURTABLE",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, i16, i16, i16)>(f)(ref(), 5, 0, 0), 1); }},
        {"RYX_SETCURTABLEROW",
         [&](void* f) { reinterpret_cast<i16 (*)(Ref, i16, i16, i16)>(f)(ref(), 0, 0, 0); }},
        {"RYX_SETCURTABLEROWCELL",
         [&](void* f) { reinterpret_cast<i16 (*)(Ref, i16, i16, i16)>(f)(ref(), 0, 0, 0); }},
        {"RYX_SETCURROWH", [&](void* f) { reinterpret_cast<i16 (*)(Ref, i16, i32)>(f)(ref(), -1, 300); }},
        {"RYX_GETCURROWH", [&](void* f) { reinterpret_cast<i16 (*)(Ref, i32*)>(f)(ref(), &l1); }},
        {"RYX_REGNEWEXTERN",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<i16 (*)(i16, const char*)>(f)(1, nullptr), 2); }},
        {"RYX_UNREGOLE", [&](void* f) { reinterpret_cast<void (*)()>(f)(); }},
        {"RYX_GETOBJ_NAMES",
         [&](void* f) {
             // An empty object name lists no names and gives back an empty string, which is freed
             // and reset to null.
             EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, const char*, ole::BSTR*)>(f)(ref(), "", &text), 0);
             EXPECT_EQ(ole::BytesFromBstr(text), "");
             ole::SysFreeString(text);
             text = nullptr;
         }},
        {"RYX_GETOBJ_PARAM",
         [&](void* f) {
             EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, const char*, const char*, ole::BSTR*)>(f)(
                           ref(), "", " Width", &text),
                       1);
         }},
        {"RYX_SETOBJ_PARAM",
         [&](void* f) {
             EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, const char*, const char*, const char*)>(f)(ref(), "",
                                                                                                "Width", "3"),
                       0);
         }},
        {"RYX_GETOBJ_PARAMTYPE",
         [&](void* f) {
             EXPECT_EQ(reinterpret_cast<i16 (*)(Ref, const char*, const char*, ParamTypeRecord*)>(f)(
                           bad, "", "W", &type),
                       1);
         }},
        {"COPY_RYX_PARAMTYPE",
         [&](void* f) {
             // The source's index 4 must reach the target. Both strings are freed because each
             // record holds one.
             ParamTypeRecord source{13, 4, ole::BstrFromBytes("pic")};
             reinterpret_cast<void (*)(const ParamTypeRecord*, ParamTypeRecord*)>(f)(&source, &type);
             EXPECT_EQ(type.index, 4);
             ole::SysFreeString(source.text);
             ole::SysFreeString(type.text);
         }},
        {"RYX_GETEXTOBJPTR",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<void* (*)(Ref)>(f)(ref()), nullptr); }},
        {"GETOBJ_LOCATION",
         [&](void* f) {
             // Null pointers for both objects answer 1.
             EXPECT_EQ(reinterpret_cast<i16 (*)(void*, void*, i32*, i32*)>(f)(nullptr, nullptr, &l1, &l2), 1);
         }},
        {"GET_OLESERV", [&](void* f) { ole::SysFreeString(reinterpret_cast<ole::BSTR (*)(i16)>(f)(0)); }},
        {"RYX_GETHWNDCONTROL",
         [&](void* f) { EXPECT_EQ(reinterpret_cast<void* (*)(win::HWND)>(f)(nullptr), nullptr); }},
    };
    // SCOPED_TRACE tags each failure with the export's name. A missing export stops the test at
    // that row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        void* entry = reinterpret_cast<void*>(win::GetProcAddress(module_, row.name));
        ASSERT_NE(entry, nullptr);
        row.call(entry);
    }
    // RYX_EXTERNOLEACTION is only checked for existence and is never called.
    EXPECT_NE(reinterpret_cast<void*>(win::GetProcAddress(module_, "RYX_EXTERNOLEACTION")), nullptr);
}

}  // namespace
