#include "writer/held_view.h"

namespace writer {
namespace {

// The protection level at which the control neither paints nor scrolls its window: moves of the
// selection and the view are only noted.
constexpr std::int16_t kNoPainting = 2;

}  // namespace

HeldView::HeldView(PlanControl& plan)
    : plan_(plan),
      start_(plan.Get("SelStart")),
      length_(plan.Get("SelLength")),
      scroll_(plan.Get("ScrollVert")),
      level_(plan.SetWriteProtectQuietly(kNoPainting)) {}

HeldView::~HeldView() {
    // Put back while nothing is painted: the highlight and the view on the screen are still the ones
    // these values had.
    plan_.Set("SelLength", 0);
    plan_.Set("SelStart", start_);
    plan_.Set("SelLength", length_);
    plan_.Set("ScrollVert", scroll_);
    plan_.SetWriteProtectQuietly(level_);
    if (level_ >= 1) return;
    // The caret was taken off the window by the moves: placing it again at its own position shows it,
    // and a view that was not at the caret is not moved to it.
    if (length_ == 0) {
        plan_.Set("Select", 0);
        return;
    }
    plan_.Set("SelLength", length_);
    if (plan_.Get("ScrollVert") != scroll_) plan_.Set("ScrollVert", scroll_);
}

}  // namespace writer
