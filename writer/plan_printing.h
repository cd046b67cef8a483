// Printing the plan through the control's print functions, with a page-number footer from the third
// page on; the plan control's page events serve the print and the print preview alike. Qt-side
// header.
#pragma once

#include <cstdint>
#include <string>

#include "writer/plan_control.h"

namespace ole {
class ControlSite;
}

namespace writer {

// Set by the print command, cleared when a preview starts: the page events tell them apart by it.
extern bool PrintingToPaper;
// The page the preview shows (from 1) and the pages found by its last rendering.
extern int PreviewPage;
extern int PreviewPageCount;

// The footer of page number: one centred paragraph in 10-point type.
std::string FooterRtf(int number);

// The control's print functions, bound by name from its library.
struct PrintFunctions {
    using StartProc = std::int16_t (*)(win::HWND, win::HDC, std::int32_t, std::int32_t);
    using PrintProc = std::int16_t (*)(ole::IUnknown* const*, std::int32_t*, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int16_t);
    using RegionProc = std::int16_t (*)(ole::IUnknown* const*, std::int32_t*, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t, std::int32_t, std::int16_t);
    using FinishProc = void (*)();

    PrintFunctions();
    bool Bound() const { return start && print && region && finish; }

    StartProc start;
    PrintProc print;
    RegionProc region;
    FinishProc finish;
};

class PlanPrinting {
  public:
    // plan is the plan text, shown by site; pageNumber the hidden control that renders the footer.
    PlanPrinting(ole::ControlSite& site, PlanControl& plan, PlanControl& pageNumber);
    PlanPrinting(const PlanPrinting&) = delete;
    PlanPrinting& operator=(const PlanPrinting&) = delete;

    // Prints the whole plan on the default printer.
    void cmdPrintClick();

    // The plan control's page events; page counts from 0.
    void Ryx321PrintThisPage(int page, std::int16_t& skip);
    void Ryx321PrintEndPage(int page);

  private:
    PlanControl& plan_;
    PlanControl& pageNumber_;
    PrintFunctions functions_;
};

}  // namespace writer
