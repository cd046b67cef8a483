// The change poller: on the idle tick it compares the document with the values last reported and
// fires RYXChange for each kind that the control's ChangeEventMask enables and that changed (or is
// pending a report).
#include <algorithm>

#include "control/ctrl_events.h"
#include "control/ryx32_ctrl.h"
#include "engine/call_context.h"
#include "engine/change_snapshot.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "platform/win/window.h"

namespace {

constexpr std::int32_t kPollEvery = 3;
bool pollRunning = false;

// The engine's answer for a code, read within the call in progress; 0 when it has none.
std::int32_t Current(CallContext* context, PropCode code, bool wide) {
    std::int32_t raw = 0;
    EngineGetProp(context, MSG_GET_PROP, static_cast<std::int32_t>(code),
                  reinterpret_cast<win::LPARAM>(&raw));
    return wide ? raw : static_cast<std::int16_t>(raw & 0xFFFF);
}

bool SamePos(const TextPos& a, const TextPos& b) {
    return a.par == b.par && a.offset == b.offset;
}

class Poll {
  public:
    Poll(CallContext* context, ChangeSnapshot* snap)
        : context_(context),
          snap_(snap),
          mask_(context->block->ChangeEventMask),
          pending_(snap->pendingBits) {}

    // Reports the kind when enabled and changed or pending. False when the poll must end: the control
    // was destroyed.
    bool Report(std::int32_t kind, std::int32_t bit, bool changed, std::int32_t newValue,
                std::int32_t oldValue) {
        reported_ = false;
        if ((mask_ & bit) == 0 || (!changed && (pending_ & bit) == 0)) return true;
        wasPending_ = (pending_ & bit) != 0;
        snap_->pendingBits &= ~bit;
        reported_ = true;
        if (FireRYXChange(context_->control, context_->window, kind, newValue, oldValue) != 0) return true;
        context_->controlGone = true;
        return false;
    }
    // A change (not a pending report) of this kind ends the poll after it.
    bool EndsPoll() const { return reported_ && !wasPending_; }

  private:
    CallContext* context_;
    ChangeSnapshot* snap_;
    std::int32_t mask_;
    std::int32_t pending_;
    bool reported_ = false;
    bool wasPending_ = false;
};

bool SameFormatKey(const FontRecord& a, const FontRecord& b) {
    return SameFontIdentity(a, b) && a.charSet == b.charSet && a.family == b.family;
}

// The format: a merged format over a selection keeps its index, so its fields are compared as well.
bool PollFormat(CallContext* context, ChangeSnapshot* snap, Poll& poll) {
    const std::int32_t index = Current(context, PropCode::FontIndex, false);
    const RYXTEXT* doc = context->document;
    bool changed = index != snap->formatIndex;
    if (!changed && index < 0 && !SamePos(doc->selStart, doc->selEnd))
        changed = !SameFormatKey(doc->fonts.pending, snap->format);
    const std::int32_t old = snap->formatIndex;
    if (!poll.Report(3, 0x4, changed, index, old)) return false;
    snap->formatIndex = index;
    CopyFontKey(snap->format, context->document->fonts.pending);
    return true;
}

// Runs the kinds in their order; false when the control was destroyed or a kind ended the poll.
bool PollKinds(CallContext* context, ChangeSnapshot* snap) {
    Poll poll(context, snap);
    RYXTEXT* doc = context->document;
    EngineBlock* block = context->block;
    auto simple = [&](std::int32_t kind, std::int32_t bit, std::int32_t now, std::int32_t& stored,
                      bool values) {
        const std::int32_t old = stored;
        if (!poll.Report(kind, bit, now != old, values ? now : 0, values ? old : 0)) return false;
        stored = now;
        return true;
    };
    // The tag is read where the caret keeps it: the HTag getter would select its run.
    if (!simple(1, 0x1, doc->hTagAtCaret, snap->caretTag, true)) return false;
    if (!simple(2, 0x2, doc->mouseTag, snap->pointerTag, true)) return false;
    if (!PollFormat(context, snap, poll)) return false;
    if (!simple(4, 0x8, Current(context, PropCode::FontColor, true), snap->color, true)) return false;
    doc = context->document;
    const TextPos start = doc->selStart;
    if (!poll.Report(5, 0x10, !SamePos(start, snap->selStart), 0, 0)) return false;
    snap->selStart = start;
    const std::int32_t notEmpty = SamePos(doc->selStart, doc->selEnd) ? 0 : 1;
    const bool endMoved = notEmpty != 0 && !SamePos(doc->selEnd, snap->selEnd);
    if (!poll.Report(6, 0x20, notEmpty != snap->selNotEmpty || endMoved, notEmpty, 0)) return false;
    snap->selNotEmpty = notEmpty;
    snap->selEnd = doc->selEnd;
    const bool parsMoved = doc->selStart.par != snap->startPar || doc->selEnd.par != snap->endPar;
    if (!poll.Report(9, 0x100, parsMoved, 0, 0)) return false;
    snap->startPar = doc->selStart.par;
    snap->endPar = doc->selEnd.par;
    if (!simple(16, 0x8000, Current(context, PropCode::LineNumber, true), snap->lineNumber, true))
        return false;
    if (!simple(14, 0x2000, Current(context, PropCode::PageNumber, false), snap->pageNumber, true))
        return false;
    if (!simple(15, 0x4000, Current(context, PropCode::PageLineNumber, true), snap->pageLineNumber, true))
        return false;
    win::RECT rect{};
    win::GetWindowRect(context->window, &rect);
    if (!simple(7, 0x40, rect.left, snap->windowLeft, true)) return false;
    if (!simple(8, 0x80, rect.top, snap->windowTop, true)) return false;
    if (!simple(12, 0x800, block->ScrollHorz, snap->scrollHorz, false)) return false;
    if (!simple(13, 0x1000, block->ScrollVert, snap->scrollVert, false)) return false;
    doc = context->document;
    std::int32_t unformatted = std::min(doc->backgroundFormat, doc->deferredRelayout);
    if (unformatted >= doc->parCount) unformatted = -1;
    if (!simple(17, 0x10000, unformatted, snap->firstUnformatted, true)) return false;
    CRyx32Ctrl* control = context->control;
    const std::int32_t dataChanged = control->GetDataChanged();
    if (!poll.Report(18, 0x20000, dataChanged != snap->dataChanged, dataChanged, snap->dataChanged))
        return false;
    snap->dataChanged = control->GetDataChanged();
    if (poll.EndsPoll()) return false;
    if (!simple(10, 0x200, Current(context, PropCode::Alignment, false), snap->alignment, true)) return false;
    if (poll.EndsPoll()) return false;
    const std::int32_t left = Current(context, PropCode::LeftIndent, true);
    const std::int32_t right = Current(context, PropCode::RightIndent, true);
    const std::int32_t first = Current(context, PropCode::FirstLineIndent, false);
    const bool indents = left != snap->leftIndent || right != snap->rightIndent || first != snap->firstIndent;
    if (!poll.Report(11, 0x400, indents, 0, 0)) return false;
    snap->leftIndent = left;
    snap->rightIndent = right;
    snap->firstIndent = first;
    return true;
}

}  // namespace

void PollChanges(CallContext* context) {
    if (pollRunning || context->control == nullptr || context->block == nullptr) return;
    RYXTEXT* doc = context->document;
    if (doc == nullptr || doc->changeSnapshot == nullptr || doc->busy != 0) return;
    ChangeSnapshot* snap = doc->changeSnapshot;
    if (snap->pollCounter < 0) snap->pollCounter = 0;
    if (snap->pollCounter < kPollEvery) {
        ++snap->pollCounter;
        return;
    }
    snap->pollCounter = 0;
    if (!win::IsWindowVisible(context->window)) return;
    pollRunning = true;
    PollKinds(context, snap);
    pollRunning = false;
}
