// The colour palette "Text Colour": sixteen colour buttons under the tool bar's "Colour" button;
// a click gives the plan's selection that colour. Qt-side header.
#pragma once

#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

namespace writer {

// The colour of a palette button's tag, as 0x00BBGGRR; any other tag gives black.
long TagColour(int tag);

class Tfrmtextcolour : public QWidget {
  public:
    Tfrmtextcolour();

    // Shows the palette with its top left corner at place.
    void ShowAt(const QPoint& place);
    // The button of a tag (1 ... 16).
    QToolButton* Button(int tag) const;

    // What a picked colour is given to.
    std::function<void(long colour)> colourPicked;

    void ExplorerButton17Click(int tag);

  private:
    std::vector<QToolButton*> buttons_;
};

// The single palette, made on first use and kept for the life of the program (not owned).
Tfrmtextcolour& frmtextcolour();

}  // namespace writer
