/*
 * Provides the borders palette, a frameless tool window that stays on top and holds 12 buttons in
 * a 3-by-4 grid, one for each entry of the BorderPresets table. Each button's icon is drawn from
 * its preset, and its hint comes from kCaptions at the same index. A click asks the main window to
 * apply that preset through RunCommand, then hides the palette. The palette also hides when it
 * loses activation, and frmBorders creates the single palette on its first call.
 */
#include "sheet/borders.h"

#include <QEvent>
#include <QGridLayout>
#include <QToolButton>

#include "sheet/help_key.h"
#include "sheet/main.h"
#include "sheet/tool_pictures.h"

namespace sheet {

const std::array<BorderPreset, 12>& BorderPresets() {
    // The table is built once, on the first call, and the same array is returned every time after
    // that.
    static const std::array<BorderPreset, 12> presets = {{
        {0, 0, 0, 0, 0},
        {-1, -1, -1, -1, 1},
        {-1, 1, -1, -1, -1},
        {-1, -1, 1, -1, -1},
        {-1, -1, -1, -1, 6},
        {-1, -1, -1, -1, 2},
        {-1, -1, -1, 1, 1},
        {-1, -1, -1, 1, 6},
        {-1, -1, -1, 1, 2},
        {-1, 1, 1, 1, 1},
        {1, -1, -1, -1, -1},
        {2, -1, -1, -1, -1},
    }};
    return presets;
}

namespace {

// What each preset draws, for the button's hint.
constexpr const char* kCaptions[12] = {"none",
                                       "bottom",
                                       "left",
                                       "right",
                                       "bottom double",
                                       "bottom thick",
                                       "top and bottom",
                                       "top, double bottom",
                                       "top, thick bottom",
                                       "all sides",
                                       "outline",
                                       "thick outline"};

}  // namespace

TfrmBorders::TfrmBorders(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(107, 75);
    BindHelpKey(*this, [] { return 0; });
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setSpacing(2);
    // The tag is the shared index into the presets, the captions and Buttons. Row is tag / 4 and
    // column is tag % 4, so tag 6 goes in row 1, column 2.
    for (int tag = 0; tag < 12; ++tag) {
        auto* button = new QToolButton(this);
        button->setFixedSize(23, 22);
        button->setToolTip(kCaptions[tag]);
        button->setIcon(BorderPresetPicture(BorderPresets()[static_cast<size_t>(tag)]));
        grid->addWidget(button, tag / 4, tag % 4);
        Buttons[static_cast<size_t>(tag)] = button;
        connect(button, &QToolButton::clicked, this, [this, tag] {
            // The preset is applied only while a main window exists, and the tag is captured by
            // value. The palette hides whether or not a main window exists.
            if (frmMain) frmMain->RunCommand([tag] { frmMain->ApplyBorderPreset(tag); });
            hide();
        });
    }
}

bool TfrmBorders::event(QEvent* event) {
    // Clicking anywhere outside the palette dismisses it. The event still reaches the base class.
    if (event->type() == QEvent::WindowDeactivate) hide();
    return QWidget::event(event);
}

TfrmBorders& frmBorders() {
    // The palette has no parent and is never deleted, so all callers share the same window.
    static TfrmBorders* palette = new TfrmBorders;
    return *palette;
}

}  // namespace sheet
