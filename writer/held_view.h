// Holding the plan's view while a command moves its selection about, to count its sections, to put
// the margin header in and out, or to select the whole text for a save or an export.
#pragma once

#include <cstdint>

#include "writer/plan_control.h"

namespace writer {

// From construction to destruction the control paints nothing and its view does not move, whatever
// the selection does; then the selection and the scroll position are put back as they were, so that
// the window shows what it showed before without being painted again. Holds may nest.
class HeldView {
  public:
    explicit HeldView(PlanControl& plan);
    ~HeldView();
    HeldView(const HeldView&) = delete;
    HeldView& operator=(const HeldView&) = delete;

  private:
    PlanControl& plan_;
    long start_;
    long length_;
    long scroll_;
    std::int16_t level_;  // the painting protection before the hold
};

}  // namespace writer
