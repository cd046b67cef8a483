/*
 * A sixteen-colour pop-up palette. The constructor lays one tool button per palette entry in a
 * grid four columns wide, each tagged 1 to 16 with that entry's swatch and hint. A click closes
 * the palette and passes the tag's colour to whatever colourPicked holds. TagColour maps a tag
 * back to its stored colour.
 */
#include "writer/colourfrm.h"

#include <QGridLayout>
#include <QPixmap>

namespace writer {
namespace {

struct PaletteColour {
    const char* hint;
    long colour;
};

// Colours are 0x00BBGGRR, so "blue" is 0xFF0000 and "Red" is 0x0000FF; an entry's place in the
// table, counted from 1, is its tag.
constexpr PaletteColour kPalette[] = {
    {"black", 0x000000},       {"blue", 0xFF0000},       {"Dark Blue", 0x800000},  {"Dark Grey", 0x808080},
    {"Dark Yellow", 0x008080}, {"Dark Green", 0x008000}, {"Light Grey", 0xC0C0C0}, {"Lime", 0x00FF00},
    {"Dark Red", 0x000080},    {"Pink", 0xFF00FF},       {"Red", 0x0000FF},        {"Turquoise", 0xFFFF00},
    {"Teal", 0x808000},        {"Violet", 0x800080},     {"White", 0xFFFFFF},      {"Yellow", 0x00FFFF}};

QColor ScreenColour(long colour) {
    // The low byte is red: "Dark Yellow" 0x008080 gives red 0x80, green 0x80 and blue 0.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

long TagColour(int tag) {
    // Tags are counted from 1, so 0, 17 and negative tags give 0, the same value as black at tag
    // 1.
    if (tag < 1 || tag > static_cast<int>(std::size(kPalette))) return 0;
    return kPalette[tag - 1].colour;
}

// A pop-up window: a click outside it, Esc or switching to another program closes it.
Tfrmtextcolour::Tfrmtextcolour() : QWidget(nullptr, Qt::Popup) {
    setWindowTitle("Text Colour");
    setObjectName("frmtextcolour");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(2);
    for (int tag = 1; tag <= static_cast<int>(std::size(kPalette)); ++tag) {
        auto* button = new QToolButton(this);
        button->setProperty("tag", tag);
        button->setToolTip(kPalette[tag - 1].hint);
        QPixmap swatch(16, 16);
        swatch.fill(ScreenColour(kPalette[tag - 1].colour));
        button->setIcon(QIcon(swatch));
        button->setAutoRaise(true);
        // Tag 6 lands on row 1, column 1.
        grid->addWidget(button, (tag - 1) / 4, (tag - 1) % 4);
        // The tag is captured by value, so each button reports its own tag.
        connect(button, &QToolButton::clicked, this, [this, tag] { ExplorerButton17Click(tag); });
        buttons_.push_back(button);
    }
}

void Tfrmtextcolour::ShowAt(const QPoint& place) {
    // place is in screen coordinates, since the palette is a top-level window.
    move(place);
    show();
}

QToolButton* Tfrmtextcolour::Button(int tag) const {
    return tag >= 1 && tag <= static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(tag - 1)]
                                                                : nullptr;
}

void Tfrmtextcolour::ExplorerButton17Click(int tag) {
    // The palette closes before the colour is passed on; with no callback set, a click only closes
    // it.
    close();
    if (colourPicked) colourPicked(TagColour(tag));
}

Tfrmtextcolour& frmtextcolour() {
    static Tfrmtextcolour* form = new Tfrmtextcolour;
    return *form;
}

}  // namespace writer
