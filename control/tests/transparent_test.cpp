// A transparent control (BackStyle 0) over a parent that paints stripes: the text is drawn over what
// lies under the control, as the user sees it, after the first paint and after typing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <memory>

#include "control/ryx32_ctrl.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "platform/win/window_widget.h"

namespace {

constexpr win::COLORREF kLeftStripe = win::RGB(0, 160, 0);
constexpr win::COLORREF kRightStripe = win::RGB(40, 80, 200);
constexpr int kStripeEdge = 150;  // parent x where the right stripe begins

void Fill(win::HDC dc, int left, int right, int bottom, win::COLORREF color) {
    win::HBRUSH brush = win::CreateSolidBrush(color);
    const win::RECT box{left, 0, right, bottom};
    win::FillRect(dc, &box, brush);
    win::DeleteObject(brush);
}

win::LRESULT StripesProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_ERASEBKGND) return 1;
    if (message != win::WM_PAINT) return win::DefWindowProc(window, message, wParam, lParam);
    win::PAINTSTRUCT paint;
    win::HDC dc = win::BeginPaint(window, &paint);
    Fill(dc, 0, kStripeEdge, 400, kLeftStripe);
    Fill(dc, kStripeEdge, 400, 400, kRightStripe);
    win::EndPaint(window, &paint);
    return 0;
}

void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (clock.elapsed() < ms);
}

class TransparentControl : public testing::Test {
  protected:
    void SetUp() override {
        static const win::WNDCLASS stripes{0,       StripesProc, 0,       0,       nullptr,
                                           nullptr, nullptr,     nullptr, nullptr, "TransparentTestStripes"};
        win::RegisterClass(&stripes);
        parent = win::CreateWindowEx(0, "TransparentTestStripes", "", win::WS_OVERLAPPED, 0, 0, 300, 200,
                                     nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        // In place in the stripes' window itself: a site would put its own window between the two.
        const win::RECT bounds{20, 20, 260, 140};
        control->DoVerb(ole::OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, parent, &bounds);
        window = control->GetHwnd();
        ASSERT_NE(window, nullptr);
        control->InitNew();
        Set(PropCode::BackStyle, 0);
        Set(PropCode::Text, reinterpret_cast<win::LPARAM>("Hello"));
        win::ShowWindow(parent, win::SW_SHOW);
        Pump(100);
    }
    void TearDown() override {
        win::DestroyWindow(parent);
        Pump(10);
    }
    void Set(PropCode code, win::LPARAM value) {
        MCTRCtlProc(control.get(), window, MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
    }
    RYXTEXT* Doc() { return control->Block().document; }
    QImage Screen() { return win::WidgetFromWindow(window)->grab().toImage(); }
    // Pixels of the first line's box that are neither stripe: the text's ink.
    static int Ink(const QImage& image, int left, int right) {
        int count = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = left; x < right; ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                if (qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) < 60) ++count;
            }
        }
        return count;
    }
    static QRgb Rgb(win::COLORREF color) {
        return qRgb(win::GetRValue(color), win::GetGValue(color), win::GetBValue(color));
    }

    std::unique_ptr<CRyx32Ctrl> control = std::make_unique<CRyx32Ctrl>();
    win::HWND parent = nullptr;
    win::HWND window = nullptr;
};

TEST_F(TransparentControl, TextIsDrawnOverWhatLiesUnderTheControl) {
    const QImage shown = Screen();
    // Both stripes show through where the control has no text, each where it lies under the control.
    EXPECT_EQ(shown.pixel(10, 100), Rgb(kLeftStripe));
    EXPECT_EQ(shown.pixel(kStripeEdge - 20 - 1, 60), Rgb(kLeftStripe));
    EXPECT_EQ(shown.pixel(kStripeEdge - 20, 60), Rgb(kRightStripe));
    EXPECT_EQ(shown.pixel(200, 100), Rgb(kRightStripe));
    // Beside the word, on its own line, the stripe and not the back colour.
    EXPECT_EQ(shown.pixel(100, 8), Rgb(kLeftStripe));
    EXPECT_GT(Ink(shown, 0, 60), 20);
    EXPECT_NE(Doc()->offscreenBitmap, nullptr);
    EXPECT_EQ(Doc()->offscreenCopied, 1);

    // Typed text is painted over the copy too; the line around it keeps the stripe.
    win::SetFocus(window);
    for (char c : std::string(" world"))
        win::PostMessage(window, win::WM_CHAR, static_cast<unsigned char>(c), 1);
    Pump(150);
    const QImage typed = Screen();
    EXPECT_GT(Ink(typed, 40, 110), 20);
    EXPECT_EQ(typed.pixel(120, 12), Rgb(kLeftStripe));
    EXPECT_EQ(typed.pixel(200, 12), Rgb(kRightStripe));
    EXPECT_EQ(typed.pixel(200, 100), Rgb(kRightStripe));

    // Moved 40 pixels right, the control shows what now lies under it.
    win::MoveWindow(window, 60, 20, 240, 120, win::TRUE);
    Pump(150);
    const QImage moved = Screen();
    EXPECT_EQ(moved.pixel(80, 100), Rgb(kLeftStripe));
    EXPECT_EQ(moved.pixel(kStripeEdge - 60, 100), Rgb(kRightStripe));
    EXPECT_GT(Ink(moved, 0, 110), 40);
}

TEST_F(TransparentControl, AnOpaqueControlPaintsItsBackColourAndDropsTheCopy) {
    Set(PropCode::BackStyle, 1);
    Pump(100);
    const QImage shown = Screen();
    EXPECT_EQ(shown.pixel(200, 100), Rgb(control->TranslateColor(control->GetBackColor())));
    EXPECT_GT(Ink(shown, 0, 60), 20);
    EXPECT_EQ(Doc()->offscreenBitmap, nullptr);
}

}  // namespace
