/*
 * Supplies the icons of the tool bars and the borders palette. ToolPicture first asks the desktop
 * icon theme for the name, then looks it up in a fixed table of pictures painted here, and
 * otherwise falls back to the page picture, so every name yields an icon. ChooseIconTheme switches
 * to the Tango theme when the current theme lacks "document-new", and it has to run before
 * ToolPicture for that switch to reach the lookups. Every painted picture, border presets
 * included, is painted by Drawn onto a transparent square pixmap.
 */
#include "sheet/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cstring>
#include <functional>

namespace sheet {
namespace {

// Edge of every drawn picture in pixels; the fixed coordinates below assume 20 and would be
// clipped or off-centre at another size.
constexpr int kSize = 20;

QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(picture);
}

QPen Pen(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Bars(QPainter& p) {
    p.setPen(Pen(Qt::black, 1));
    p.drawLine(3, 17, 17, 17);
    // Three bars 3 pixels wide at x 4, 8 and 12 stand on the baseline at y 17; the second, 11
    // high, spans y 6 to 17.
    const int heights[] = {6, 11, 8};
    const QColor colours[] = {QColor(0x34, 0x65, 0xa4), QColor(0xcc, 0x00, 0x00), QColor(0x4e, 0x9a, 0x06)};
    for (int i = 0; i < 3; ++i) p.fillRect(QRect(4 + i * 4, 17 - heights[i], 3, heights[i]), colours[i]);
}

void Wand(QPainter& p) {
    p.setPen(Pen(QColor(0x55, 0x57, 0x53), 2.5));
    p.drawLine(4, 17, 12, 9);
    p.setPen(Pen(QColor(0xed, 0xd4, 0x00), 1.5));
    for (const auto& [x, y] : {std::pair{15, 2}, {15, 10}, {11, 6}, {19, 6}}) p.drawLine(15, 6, x, y);
}

void Coins(QPainter& p) {
    p.setPen(Pen(QColor(0x8f, 0x59, 0x02), 1));
    p.setBrush(QColor(0xfc, 0xe9, 0x4f));
    // Each coin sits 4 pixels above the last and is painted over it, so only the top coin shows
    // whole.
    for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(3, 12 - i * 4, 14, 5));
}

void PercentSign(QPainter& p) {
    p.setPen(Pen(Qt::black, 1.5));
    p.drawEllipse(QRectF(3, 3, 5, 5));
    p.drawEllipse(QRectF(12, 12, 5, 5));
    p.drawLine(16, 3, 4, 17);
}

// Two places of decimals: a whole block, the point and two small blocks.
void DecimalPlaces(QPainter& p) {
    p.fillRect(QRect(2, 6, 6, 9), QColor(0x34, 0x65, 0xa4));
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(9, 13, 2.5, 2.5));
    p.fillRect(QRect(13, 9, 2, 6), QColor(0x73, 0x9f, 0xcf));
    p.fillRect(QRect(16, 9, 2, 6), QColor(0x73, 0x9f, 0xcf));
}

void Division(QPainter& p) {
    p.setPen(Pen(Qt::black, 2));
    p.drawLine(4, 10, 16, 10);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(8.5, 3.5, 3, 3));
    p.drawEllipse(QRectF(8.5, 13.5, 3, 3));
}

void Grid(QPainter& p) {
    p.setPen(Pen(QColor(0xba, 0xbd, 0xb6), 1));
    p.drawLine(10, 3, 10, 17);
    p.drawLine(3, 10, 17, 10);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(3, 3, 14, 14));
}

void Magnifier(QPainter& p, bool in) {
    p.setPen(Pen(QColor(0x2e, 0x34, 0x36), 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 2, 11, 11));
    p.setPen(Pen(QColor(0x2e, 0x34, 0x36), 3));
    p.drawLine(12, 12, 17, 17);
    p.setPen(Pen(Qt::black, 1.5));
    p.drawLine(5, 7, 10, 7);
    // Only the zoom-in picture gets the vertical stroke that turns the minus into a plus.
    if (in) p.drawLine(7, 5, 7, 10);
}

// Lines across a cell: what a report or a document page shows.
void Page(QPainter& p) {
    p.setPen(Pen(QColor(0x88, 0x8a, 0x85), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 12, 16));
    p.setPen(Pen(QColor(0x55, 0x57, 0x53), 1));
    // Text lines at y 6, 9 and 12; the next step, 15, is past 14 and ends the loop.
    for (int y = 6; y <= 14; y += 3) p.drawLine(6, y, 14, y);
}

struct DrawnPicture {
    const char* name;
    std::function<void(QPainter&)> draw;
};

// Exact, case-sensitive search; the pointer is into a static table, so it stays valid for the
// program's life, or is null for an unknown name.
const DrawnPicture* FindDrawn(const char* name) {
    static const DrawnPicture pictures[] = {
        {"x-office-spreadsheet-chart", Bars},
        {"assumption-wizard", Wand},
        {"format-currency", Coins},
        {"format-percent", PercentSign},
        {"format-fixed", DecimalPlaces},
        {"format-fraction", Division},
        {"format-borders", Grid},
        {"zoom-in", [](QPainter& p) { Magnifier(p, true); }},
        {"zoom-out", [](QPainter& p) { Magnifier(p, false); }},
        {"x-office-document", Page},
    };
    for (const DrawnPicture& picture : pictures)
        if (std::strcmp(picture.name, name) == 0) return &picture;
    return nullptr;
}

}  // namespace

void ChooseIconTheme() {
    if (!QIcon::hasThemeIcon("document-new")) QIcon::setThemeName("Tango");
}

QIcon ToolPicture(const char* name) {
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    if (const DrawnPicture* picture = FindDrawn(name)) return Drawn(picture->draw);
    return Drawn(Page);
}

// A positive entry 0 is the style for all four sides; otherwise entries 1 to 4 give left, right,
// top and bottom in turn.
QIcon BorderPresetPicture(const std::array<int, 5>& preset) {
    return Drawn([preset](QPainter& p) {
        // With antialiasing off, 1-pixel lines stay on whole pixels instead of blurring across
        // two.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0xd3, 0xd7, 0xcf), 1, Qt::DotLine));
        p.drawRect(QRect(3, 3, 14, 14));
        // One side: thin 1, medium 2, double 6 (two thin lines), none 0.
        auto side = [&p](int style, QLine line, QPoint inward) {
            if (style <= 0) return;
            // Only style 2 gets a 2-pixel pen; every other positive style, 6 included, is drawn 1
            // pixel wide.
            p.setPen(QPen(Qt::black, style == 2 ? 2 : 1));
            p.drawLine(line);
            // The second line of a double side moves 2 pixels toward the middle: preset {0, 6, 0,
            // 1, 0} gives left lines at x 3 and x 5 and a single top line at y 3.
            if (style == 6) p.drawLine(line.translated(inward * 2));
        };
        const QLine left(3, 3, 3, 17), right(17, 3, 17, 17), top(3, 3, 17, 3), bottom(3, 17, 17, 17);
        const int outline = preset[0];
        side(outline > 0 ? outline : preset[1], left, {1, 0});
        side(outline > 0 ? outline : preset[2], right, {-1, 0});
        side(outline > 0 ? outline : preset[3], top, {0, 1});
        side(outline > 0 ? outline : preset[4], bottom, {0, -1});
    });
}

}  // namespace sheet
