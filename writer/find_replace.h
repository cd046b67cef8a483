// Find and replace over the plan text: the desktop's find and replace dialogs drive the control's
// phrase search, which answers the linear offset of the next match from the caret. Qt-side header.
#pragma once

#include <QWidget>
#include <cstdint>

#include "platform/forms/find_dialog.h"
#include "writer/plan_control.h"

namespace writer {

class PlanSearch {
  public:
    // plan is the plan text's control and planWidget the widget that shows it (focus returns there);
    // the dialogs are owned by owner.
    PlanSearch(QWidget* owner, PlanControl& plan, QWidget* planWidget);
    PlanSearch(const PlanSearch&) = delete;
    PlanSearch& operator=(const PlanSearch&) = delete;

    void cmdFindClick();
    void dlgFindFind() { FindNext(*dlgFind); }
    void mnuReplaceClick();
    void dlgReplaceFind() { FindNext(*dlgReplace); }
    void dlgReplaceReplace();

    forms::TFindDialog* dlgFind;
    forms::TFindDialog* dlgReplace;

  private:
    void FindNext(forms::TFindDialog& dialog);
    // The phrase search of dialog from linear offset from, with the caret put there.
    std::int32_t SearchFrom(forms::TFindDialog& dialog, long from);
    // Searches from one past the caret and selects the match; false when there is none.
    bool FindAndSelect(forms::TFindDialog& dialog);
    void Replace();
    void ReplaceAll();
    // Closes dialog and gives the plan back the focus, with the caret at start.
    void EndSearch(forms::TFindDialog& dialog, long start);

    PlanControl& plan_;
    QWidget* planWidget_;
};

}  // namespace writer
