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

struct Positions {
    i32 field[12];
};

class CInterface : public testing::Test {
  protected:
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
        variable_ = site_->Control();
    }
    void TearDown() override {
        form_.reset();
        win::FreeLibrary(module_);
    }

    template <class Proc>
    Proc Bind(const char* name) {
        void* entry = reinterpret_cast<void*>(win::GetProcAddress(module_, name));
        EXPECT_NE(entry, nullptr) << name;
        return reinterpret_cast<Proc>(entry);
    }
    Ref ref() const { return &variable_; }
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
    EXPECT_EQ(Bind<i16 (*)(Ref, i32, i32, i32*, i16*)>("RYX_XYTOCUR")(ref(), x + 1, y + 1, &par, &character),
              'm');
    EXPECT_EQ(par, 1);
    EXPECT_EQ(character, 2);
    EXPECT_EQ(Bind<i16 (*)(Ref, i32, i16, i32*, i32*)>("RYX_CURTOXY")(ref(), -3, 99, &x, &y), -1);
    EXPECT_EQ(Long("SelStart"), 2);
}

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

TEST_F(CInterface, TheObjectAtTheCaretIsNoneInPlainText) {
    Select(3, 0);
    EXPECT_EQ(Bind<void* (*)(Ref)>("RYX_GETEXTOBJPTR")(ref()), nullptr);
    EXPECT_EQ(Long("SelStart"), 3);
}

}  // namespace
