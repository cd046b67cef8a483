// The borders palette: twelve buttons, each applying one border preset to the selection.
#pragma once

#include <QWidget>
#include <array>

class QToolButton;

namespace sheet {

// Five border values for the positions outline, left, right, top and bottom; -1 leaves one alone.
using BorderPreset = std::array<int, 5>;
const std::array<BorderPreset, 12>& BorderPresets();

class TfrmBorders : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmBorders(QWidget* parent = nullptr);
    std::array<QToolButton*, 12> Buttons{};  // by tag; owned by the form

  protected:
    bool event(QEvent* event) override;  // closes when the palette loses the focus
};

// The program's single palette, made on first use (not owned by the caller).
TfrmBorders& frmBorders();

}  // namespace sheet
