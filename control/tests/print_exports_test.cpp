// The print functions of the C interface through a host's reference to a real control.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "control/tests/host_reference.h"
#include "engine/text_pos.h"
#include "platform/win/gdi.h"
#include "render/print_exports.h"
#include "render/rtf_reader.h"
#include "render/string_stream.h"

using i16 = std::int16_t;
using i32 = std::int32_t;

extern "C" {
// Declared here by hand with C linkage, so the test calls the exported functions by their plain
// names; each takes the control reference first and answers a 16-bit status.
i16 RYX_PRINT(CtrlRef, i32*, i32, i32, i32, i32, i32, i32, i16);
i16 RYX_PRINT_REGION(CtrlRef, i32*, i32, i32, i32, i32, i32, i16);
i16 PRINT_RYXTEXT(CtrlRef, i32, i32, i32, i32, i16, i16, i16);
i16 PRINT_RYXTEXTPAGES(CtrlRef, i32, i32, i32, i32, const char*, i16);
}

namespace {

class PrintExports : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(control.Window(), nullptr);
        CtrlRegistryAdd(control.get());
        // Two paragraphs are read into the document from a string stream; GetRTF answers 1 when it
        // has read them.
        REAL1_RYXSTREAM stream(control->Block().document, nullptr, "{\\rtf1 alpha\\par beta\\par}");
        TextPos at{};
        ASSERT_EQ(GetRTF(control.get(), nullptr, control->Block().document, &at, &stream, 1), 1);
        // A memory device context holding a 300 by 300 bitmap serves as the print target, so
        // nothing reaches a printer.
        bitmapDC = win::CreateCompatibleDC(nullptr);
        bitmap = win::CreateCompatibleBitmap(bitmapDC, 300, 300);
        old = win::SelectObject(bitmapDC, bitmap);
    }
    void TearDown() override {
        RYX_PRINT_FINISH();
        // The bitmap is selected out again before it and its context are deleted.
        win::SelectObject(bitmapDC, old);
        win::DeleteObject(bitmap);
        win::DeleteDC(bitmapDC);
        CtrlRegistryRemove(control.get());
    }

    // Members are built in declaration order, which matters here: the host needs the control, and
    // the reference comes from the host.
    SitedControl control{{.width = 400, .height = 300}};
    HostReference host{control.get()};
    CtrlRef ref = host.Ref();
    win::HDC bitmapDC = nullptr;
    win::HBITMAP bitmap = nullptr;
    win::HGDIOBJ old = nullptr;
};

TEST_F(PrintExports, APreviewPrintsThroughTheReferenceAndReportsWhereTheTextEnded) {
    ASSERT_EQ(RYX_PRINT_START(nullptr, bitmapDC, 1, 1), 0);
    i32 y = 0;
    EXPECT_EQ(RYX_PRINT(ref, &y, 0, 1440, 0, 2880, 0, -1, 0), 0);
    EXPECT_GT(y, 0);
    // Starting at 2000 shows that the region print moved the position on from where it began, not
    // merely from zero.
    i32 regionY = 2000;
    EXPECT_EQ(RYX_PRINT_REGION(ref, &regionY, 1440, 0, 2880, 0, -1, 0), 0);
    EXPECT_GT(regionY, 2000);
    RYX_PRINT_FINISH();
    // Once the print is finished, the same call answers 106 instead of 0.
    EXPECT_EQ(RYX_PRINT(ref, &y, 0, 1440, 0, 2880, 0, -1, 0), 106);
}

TEST_F(PrintExports, RegionIndexesOutsideTheDocumentAreRefusedOrEndAtItsEnd) {
    ASSERT_EQ(RYX_PRINT_START(nullptr, bitmapDC, 1, 1), 0);
    // The document holds one paragraph: a last before the first or past the end stops at the end,
    // and a negative last other than -1 names nothing.
    for (const i32 last : {0, 5, -1}) {
        i32 y = 0;
        EXPECT_EQ(RYX_PRINT_REGION(ref, &y, 1440, 0, 2880, 0, last, 0), 0) << last;
    }
    for (const i32 last : {-2, -5, -32768}) {
        i32 y = 0;
        EXPECT_NE(RYX_PRINT_REGION(ref, &y, 1440, 0, 2880, 0, last, 0), 0) << last;
    }
}

TEST_F(PrintExports, AnUnresolvedReferenceAnswersOne) {
    ASSERT_EQ(RYX_PRINT_START(nullptr, bitmapDC, 1, 1), 0);
    i32 y = 0;
    const std::function<i16(CtrlRef)> calls[] = {
        [&](CtrlRef r) { return RYX_PRINT(r, &y, 0, 1440, 0, 2880, 0, -1, 0); },
        [&](CtrlRef r) { return RYX_PRINT_REGION(r, &y, 1440, 0, 2880, 0, -1, 0); },
        [&](CtrlRef r) { return PRINT_RYXTEXT(r, 0, 0, 0, 0, 0, -1, 0); },
        [&](CtrlRef r) { return PRINT_RYXTEXTPAGES(r, 0, 0, 0, 0, nullptr, 0); },
    };
    // &none refers to a null interface pointer, so it resolves to no control.
    ole::IUnknown* none = nullptr;
    // In design mode each function answers 1 for the null reference and for the live one alike.
    control.Site().SetUserMode(false);
    for (const auto& call : calls) {
        EXPECT_EQ(call(&none), 1);
        EXPECT_EQ(call(ref), 1);  // design mode
    }
    control.Site().SetUserMode(true);
    // Back in user mode, a null position pointer is also answered with 1.
    EXPECT_EQ(RYX_PRINT(ref, nullptr, 0, 1440, 0, 2880, 0, -1, 0), 1);
}

}  // namespace
