/*
 * Tests the GDI layer on memory DCs from testing::Canvas and on DCs over window images: mapping
 * modes, clip regions, saved DC state, object lifetimes, line and shape drawing, device caps and
 * palettes. Most tests draw with the GDI calls, switch back to MM_TEXT where coordinates must be
 * device pixels, and check single pixels with GetPixel or compare whole bitmaps read with
 * Canvas::Pixels.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/win/gdi.h"
#include "platform/win/gdi_surface.h"
#include "platform/win/metrics.h"
#include "platform/win/tests/gdi_canvas.h"

namespace win {
namespace {

TEST(Mapping, AnisotropicMapsBetweenLogicalAndDeviceUnits) {
    testing::Canvas canvas(200, 100);
    HDC dc = canvas.dc();
    // SetMapMode returns the previous mode, which is MM_TEXT on a new DC.
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    SetWindowOrgEx(dc, 10, 20, nullptr);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportOrgEx(dc, 5, 6, nullptr);
    SetViewportExtEx(dc, 150, -50, nullptr);
    // Device x is (x - 10) * 150 / 100 + 5 and device y is (y - 20) * -50 / 100 + 6, so (110, 120)
    // becomes (155, -44) and the negative extent turns the y axis upward.
    POINT points[] = {{10, 20}, {110, 120}, {11, 21}};
    ASSERT_TRUE(LPtoDP(dc, points, 3));
    EXPECT_EQ(points[0].x, 5);
    EXPECT_EQ(points[0].y, 6);
    EXPECT_EQ(points[1].x, 155);
    EXPECT_EQ(points[1].y, -44);
    EXPECT_EQ(points[2].x, 7);  // 1.5 rounds to 2

    // Extents are fixed in MM_TEXT: setting them changes nothing.
    SetMapMode(dc, MM_TEXT);
    EXPECT_TRUE(SetWindowExtEx(dc, 7, 7, nullptr));
    SIZE extent{};
    GetWindowExtEx(dc, &extent);
    EXPECT_EQ(extent.cx, 1);
}

TEST(Mapping, ShapesAndClipRectanglesAreMappedToTheDevice) {
    testing::Canvas canvas(40, 40);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    // Window extent 1 and viewport extent 2 double every logical unit on the device.
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 2, 2, nullptr);
    IntersectClipRect(dc, 0, 0, 10, 5);
    RECT box{};
    // GetClipBox answers in logical units, so the clip set as (0, 0, 10, 5) reads back unchanged
    // although it covers device (0, 0, 20, 10).
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 5);
    const RECT fill{2, 2, 20, 20};
    // The fill's device rectangle is (4, 4, 40, 40), cut by the clip to (4, 4, 20, 10); the pixel
    // checks below probe just inside and just outside those edges.
    FillRect(dc, &fill, GetStockObject(BLACK_BRUSH));
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 9), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(255, 255, 255));
    // GetPixel outside the clip answers CLR_INVALID, so the clip is removed before reading the
    // pixels that lie beyond it.
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(GetPixel(dc, 20, 9), RGB(255, 255, 255));  // clipped at device x 20
    EXPECT_EQ(GetPixel(dc, 19, 10), RGB(255, 255, 255));
}

TEST(Clipping, RegionsCombineAndTheDcKeepsItsOwnCopy) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN both = CreateRectRgn(0, 0, 0, 0);
    // a and b overlap in (5, 5, 10, 10), one rectangle; their union is no single rectangle, a
    // minus itself is empty, and a null source fails.
    EXPECT_EQ(CombineRgn(both, a, b, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(both, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(both, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(both, a, nullptr, RGN_AND), ERROR);

    testing::Canvas canvas(20, 20);
    SelectClipRgn(canvas.dc(), b);
    // The DC holds its own copy of b, so deleting b here leaves the clip in place.
    DeleteObject(b);
    const RECT all{0, 0, 20, 20};
    FillRect(canvas.dc(), &all, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 4), CLR_INVALID);  // outside the clip
    // Cutting out (5, 5, 8, 8) removes one corner of b's square, but the rest still reaches every
    // edge, so the bounding box stays (5, 5, 15, 15).
    ExcludeClipRect(canvas.dc(), 5, 5, 8, 8);
    RECT box{};
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 15);
    DeleteObject(a);
    DeleteObject(both);
}

TEST(DcState, SaveAndRestoreBringBackObjectsColoursAndMapping) {
    testing::Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ original = SelectObject(dc, red);
    SetTextColor(dc, RGB(1, 2, 3));
    // The first SaveDC answers level 1; the second one, after the changes, makes level 2.
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetTextColor(dc, RGB(9, 9, 9));
    SetMapMode(dc, MM_ANISOTROPIC);
    SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 1, 1);
    // Restoring to level 1 drops level 2 as well, so the pen, text colour, mapping mode and the
    // clip set after the second save all return to their state at the first save.
    ASSERT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
    EXPECT_EQ(SetTextColor(dc, RGB(9, 9, 9)), RGB(1, 2, 3));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 10);
    EXPECT_FALSE(RestoreDC(dc, 1));  // that level is gone
    EXPECT_FALSE(RestoreDC(dc, -1));
    SelectObject(dc, original);
    DeleteObject(red);
}

// An object deleted while a DC holds it stays usable there, and goes once the DC lets it go.
TEST(DcState, ObjectsDeletedWhileSelectedGoWhenReleased) {
    testing::Canvas canvas(10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    // DeleteObject succeeds at once, but the brush stays a brush and still paints while it is
    // selected.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 1, 1, PATCOPY));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0, 0, 255));
    SelectObject(canvas.dc(), old);
    // Selecting the old brush back releases the deleted one, after which its handle is dead: no
    // type, no second delete and no select.
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(canvas.dc(), brush), nullptr);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
}

TEST(DcState, StockObjectsAndGetObjectDescribeThemselves) {
    LOGPEN pen{};
    // GetObject returns the number of bytes it wrote, here the whole LOGPEN.
    ASSERT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof pen, &pen), static_cast<int>(sizeof pen));
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_NULL));
    LOGBRUSH brush{};
    GetObject(GetStockObject(NULL_BRUSH), sizeof brush, &brush);
    EXPECT_EQ(brush.lbStyle, BS_NULL);
    LOGFONT font{};
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_GT(font.lfHeight, 0);
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), OBJ_PAL);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(9), nullptr);
    HBITMAP bitmap = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 17);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // 17 one-bit pixels need 17 bits, rounded up to 32 bits, so 4 bytes per row.
    EXPECT_EQ(info.bmWidthBytes, 4);  // device-dependent rows are padded to 16 bits
    DeleteObject(bitmap);
}

TEST(Lines, ThinLinesLeaveOutTheirLastPointAndFollowTheStyle) {
    testing::Canvas canvas(30, 6);
    HDC dc = canvas.dc();
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 10, 1);
    EXPECT_EQ(GetPixel(dc, 9, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 1), RGB(255, 255, 255));
    POINT cp{};
    // MoveToEx answers the previous current position, which LineTo left at its end point, x 10.
    MoveToEx(dc, 0, 1, &cp);
    EXPECT_EQ(cp.x, 10);

    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, dotted);
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 12, 3);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // PS_DOT here gives runs of 3 painted and 3 unpainted pixels, starting with paint at the
    // line's start.
    const COLORREF expected[] = {black, black, black, white, white, white,
                                 black, black, black, white, white, white};
    for (int x = 0; x < 12; ++x) EXPECT_EQ(GetPixel(dc, x, 3), expected[x]) << x;
    SelectObject(dc, old);
    DeleteObject(dotted);
}

// Lines reaching far outside the surface draw their visible part, in the same pixels and dash
// phase as a short line along the same path would.
TEST(Lines, FarReachingLinesDrawTheirVisiblePart) {
    testing::Canvas far(40, 10);
    testing::Canvas near(40, 10);
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ oldFar = SelectObject(far.dc(), dashed);
    HGDIOBJ oldNear = SelectObject(near.dc(), dashed);
    MoveToEx(far.dc(), -1000000000, 4, nullptr);
    LineTo(far.dc(), 1000000000, 4);
    MoveToEx(far.dc(), 3, -2000000000, nullptr);
    LineTo(far.dc(), 3, 2000000000);
    // Taking the dash pattern as repeating every 24 pixels, the near lines start in the same phase
    // as the far ones: -1000000000 % 24 is -16 in C++, so x starts at -40, and -2000000000 % 24 is
    // -8, so y starts at -32.
    MoveToEx(near.dc(), -1000000000 % 24 - 24, 4, nullptr);
    LineTo(near.dc(), 40, 4);
    MoveToEx(near.dc(), 3, -2000000000 % 24 - 24, nullptr);
    LineTo(near.dc(), 3, 10);
    EXPECT_GT(far.Inked(), 20);
    EXPECT_EQ(far.Pixels(), near.Pixels());
    MoveToEx(far.dc(), -100, -50, nullptr);
    // The diagonal has slope 1/2, so it passes (10, 5) inside the surface.
    LineTo(far.dc(), 100, 50);  // diagonal through the surface
    EXPECT_EQ(GetPixel(far.dc(), 10, 5), RGB(0, 0, 0));
    SelectObject(far.dc(), oldFar);
    SelectObject(near.dc(), oldNear);
    DeleteObject(dashed);
}

TEST(Lines, FrameRectAndPolylineDrawOutlinesOnly) {
    testing::Canvas canvas(12, 12);
    const RECT frame{1, 1, 6, 6};
    // The frame covers the border pixels from (1, 1) to (5, 5); the right and bottom edge
    // coordinate, 6, lies outside the rectangle.
    EXPECT_TRUE(FrameRect(canvas.dc(), &frame, GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 6, 5), RGB(255, 255, 255));
    const POINT path[] = {{7, 8}, {11, 8}, {11, 11}};
    EXPECT_TRUE(Polyline(canvas.dc(), path, 3));
    EXPECT_EQ(GetPixel(canvas.dc(), 7, 8), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 11, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 11, 11), RGB(255, 255, 255));  // the last point is left out
    EXPECT_FALSE(Polyline(canvas.dc(), path, 1));
}

// Separate pieces in one call draw as each alone would, thin and wide, and leave the position.
TEST(Lines, PolyPolylineDrawsEachPieceAsLineToWould) {
    const POINT points[] = {{0, 2}, {4, 2}, {6, 2}, {9, 2}, {2, 5}, {2, 9}};
    const DWORD counts[] = {2, 2, 2};
    for (const int width : {1, 3}) {
        testing::Canvas pieces(12, 12);
        testing::Canvas lines(12, 12);
        HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
        HGDIOBJ oldPieces = SelectObject(pieces.dc(), pen);
        HGDIOBJ oldLines = SelectObject(lines.dc(), pen);
        // This current position must survive PolyPolyline, which draws each piece from its own
        // first point and leaves the position where it was.
        MoveToEx(pieces.dc(), 7, 7, nullptr);
        EXPECT_TRUE(PolyPolyline(pieces.dc(), points, counts, 3));
        // The reference draws each two-point piece with MoveToEx and LineTo, so each piece's last
        // point is left out the same way.
        for (int i = 0; i < 6; i += 2) {
            MoveToEx(lines.dc(), points[i].x, points[i].y, nullptr);
            LineTo(lines.dc(), points[i + 1].x, points[i + 1].y);
        }
        EXPECT_GT(pieces.Inked(), 8) << width;
        EXPECT_EQ(pieces.Pixels(), lines.Pixels()) << width;
        POINT cp{};
        MoveToEx(pieces.dc(), 0, 0, &cp);  // answers the position it leaves
        EXPECT_EQ(cp.x, 7);
        EXPECT_EQ(cp.y, 7);
        const DWORD tooShort[] = {2, 1};
        // A piece of one point, or no pieces at all, makes the call fail.
        EXPECT_FALSE(PolyPolyline(pieces.dc(), points, tooShort, 2));
        EXPECT_FALSE(PolyPolyline(pieces.dc(), points, counts, 0));
        SelectObject(pieces.dc(), oldPieces);
        SelectObject(lines.dc(), oldLines);
        DeleteObject(pen);
    }
}

TEST(Lines, FillRectTakesSystemColourIndexesPlusOne) {
    testing::Canvas canvas(4, 4);
    const RECT all{0, 0, 4, 4};
    // A brush value of COLOR_WINDOWTEXT + 1 is read as that system colour rather than as a brush
    // handle.
    EXPECT_TRUE(FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1)));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_TRUE(FrameRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), GetSysColor(COLOR_BTNFACE));
    // FrameRect paints only the 1-pixel border, so (1, 1) keeps the colour from the fill.
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_FALSE(FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(COLOR_INFOBK + 2)));
}

TEST(Lines, HollowBrushFillsNothing) {
    testing::Canvas canvas(6, 6);
    const RECT all{0, 0, 6, 6};
    EXPECT_TRUE(FillRect(canvas.dc(), &all, GetStockObject(NULL_BRUSH)));
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(Rectangle(canvas.dc(), 0, 0, 6, 6));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), RGB(255, 255, 255));
    // With the hollow brush Rectangle draws only its outline, in the DC's default pen, black.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0, 0, 0));
}

TEST(Lines, HugeRectanglesFillTheSurface) {
    testing::Canvas canvas(8, 8);
    const RECT huge{-2000000000, -2000000000, 2000000000, 2000000000};
    EXPECT_TRUE(FillRect(canvas.dc(), &huge, GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(canvas.dc(), 7, 7), RGB(0, 0, 0));
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    // The outline's top edge lies on y 2, so row 2 is black and row 3 is the white inside.
    EXPECT_TRUE(Rectangle(canvas.dc(), -2000000000, 2, 2000000000, 2000000000));
    EXPECT_EQ(GetPixel(canvas.dc(), 7, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 7, 3), RGB(255, 255, 255));
    // The PatBlt reaches from -2000000000 to -2000000000 + 2100000000 = 100000000 on each axis,
    // inverting the whole surface, and InvertRect inverts it again, so (0, 0) returns to the black
    // of the first fill.
    EXPECT_TRUE(PatBlt(canvas.dc(), -2000000000, -2000000000, 2100000000, 2100000000, DSTINVERT));
    EXPECT_TRUE(InvertRect(canvas.dc(), &huge));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0, 0, 0));
}

// A pen far wider than the ellipse covers the ring of half its width on each side of the outline,
// the ellipse's inside as well once the ring closes; the hole stays where the ring leaves one.
TEST(Lines, VeryWidePensCoverTheRingAroundAnEllipse) {
    testing::Canvas canvas(200, 200);
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    HPEN wide = CreatePen(PS_SOLID, 100, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), wide);
    // With the ellipse's radius of 100 and a 100-pixel pen, red reaches 50 pixels each side of the
    // outline: (100, 45) is 45 inside it, the centre 100 inside, and the corner (0, 0) about 41
    // outside.
    EXPECT_TRUE(Ellipse(canvas.dc(), 0, 0, 200, 200));
    EXPECT_EQ(GetPixel(canvas.dc(), 100, 2), RGB(255, 0, 0));        // on the outline
    EXPECT_EQ(GetPixel(canvas.dc(), 100, 45), RGB(255, 0, 0));       // within half the width inside
    EXPECT_EQ(GetPixel(canvas.dc(), 100, 100), RGB(255, 255, 255));  // the hole
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 0, 0));          // within half the width outside
    SelectObject(canvas.dc(), old);
    DeleteObject(wide);
    HPEN huge = CreatePen(PS_SOLID, 30000, RGB(0, 0, 255));
    old = SelectObject(canvas.dc(), huge);
    // The 20-pixel ellipse with a 30000-pixel pen has its ring closed over the centre and spread
    // past every edge of the surface.
    EXPECT_TRUE(Ellipse(canvas.dc(), 90, 90, 110, 110));
    for (const POINT at : {POINT{0, 0}, POINT{100, 100}, POINT{199, 199}})
        EXPECT_EQ(GetPixel(canvas.dc(), at.x, at.y), RGB(0, 0, 255)) << at.x << "," << at.y;
    SelectObject(canvas.dc(), old);
    DeleteObject(huge);
}

TEST(Lines, XorPenTwiceRestoresAndRectangleFillsInsideItsFrame) {
    testing::Canvas canvas(20, 20);
    HDC dc = canvas.dc();
    const RECT patch{0, 0, 20, 10};
    FillRect(dc, &patch, GetStockObject(GRAY_BRUSH));
    const auto before = canvas.Pixels();
    SetROP2(dc, R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    // XOR with white inverts each pixel, and the same line drawn twice inverts the same pixels
    // back.
    for (int pass = 0; pass < 2; ++pass) {
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 19, 19);
    }
    EXPECT_EQ(canvas.Pixels(), before);
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, old);
    DeleteObject(pen);

    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    Rectangle(dc, 2, 12, 8, 18);
    // With the default pen the frame lies inside (2, 12)-(8, 18): x 2 to 7 and y 12 to 17.
    EXPECT_EQ(GetPixel(dc, 2, 12), RGB(0, 0, 0));  // frame
    EXPECT_EQ(GetPixel(dc, 7, 17), RGB(0, 0, 0));  // frame's far corner, inside the rectangle
    EXPECT_EQ(GetPixel(dc, 8, 17), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 3, 13), RGB(0, 0, 255));  // inside
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 10, 12, 14, 16);
    // Without a pen the fill of (10, 12)-(14, 16) covers only x 10 to 12 and y 12 to 14.
    EXPECT_EQ(GetPixel(dc, 12, 14), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 13, 14), RGB(255, 255, 255));  // a pixel smaller without a pen
    SelectObject(dc, oldBrush);
    DeleteObject(blue);
}

// A window's DC draws on the window's image at any time, only inside the paint rectangle while
// one is set, and follows the image when the window replaces it.
TEST(SurfaceDc, DrawsOnTheWindowImageWithinThePaintRectangle) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The DC draws straight into the QImage it is given; SetSurfaceDCClip limits drawing to the
    // paint rectangle until it is cleared with null.
    HDC dc = CreateSurfaceDC(&image, nullptr);
    const RECT all{0, 0, 20, 10};
    const RECT paint{0, 0, 5, 5};
    SetSurfaceDCClip(dc, &paint);
    FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(image.pixel(4, 4), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 4), qRgb(255, 255, 255));
    SetSurfaceDCClip(dc, nullptr);
    QImage larger(30, 10, QImage::Format_ARGB32_Premultiplied);
    larger.fill(Qt::white);
    // After SetSurfaceDCTarget the DC draws on the larger image, so the inversion reaches x 29,
    // past the first image's width of 20.
    SetSurfaceDCTarget(dc, &larger);
    PatBlt(dc, 0, 0, 30, 10, DSTINVERT);
    EXPECT_EQ(larger.pixel(29, 9), qRgb(0, 0, 0));
    EXPECT_EQ(DeleteDC(dc), FALSE);  // the window owns its DC
    DeleteSurfaceDC(dc);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
}

TEST(DeviceCaps, ScreenAndMemoryDcsReportA96DpiScreen) {
    testing::Canvas canvas(10, 10);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    for (HDC dc : {canvas.dc(), screen}) {
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
        for (int index : {HORZRES, VERTRES, HORZSIZE, VERTSIZE, PHYSICALWIDTH, PHYSICALHEIGHT, BITSPIXEL}) {
            EXPECT_GT(GetDeviceCaps(dc, index), 0) << index;
        }
        EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT);
    }
    DeleteDC(screen);
}

TEST(Palettes, IndexesResolveThroughTheSelectedPalette) {
    struct {
        WORD version, count;
        PALETTEENTRY entries[2];
    } logical{0x300, 2, {{10, 20, 30, 0}, {200, 100, 50, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    ASSERT_NE(palette, nullptr);
    testing::Canvas canvas(2, 1);
    HPALETTE old = SelectPalette(canvas.dc(), palette, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    RealizePalette(canvas.dc());
    testing::Dot(canvas.dc(), 0, 0, 0x01000001);  // palette entry 1
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(200, 100, 50));
    testing::Dot(canvas.dc(), 1, 0, 0x02000000 | RGB(1, 2, 3));  // palette-relative: the colour itself
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), RGB(1, 2, 3));
    SelectPalette(canvas.dc(), old, FALSE);
    DeleteObject(palette);
}

}  // namespace
}  // namespace win
