// Codes of the paragraph format, tab stops and border of every selected paragraph.
#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/paragraph.h"
#include "engine/prop_code.h"
#include "engine/prop_request.h"
#include "engine/sel_format.h"
#include "engine/table_ops.h"
#include "engine/units.h"

namespace {

// Reported by the getters when the selected paragraphs differ; real values are kept above it, so a
// caller can always tell the two apart.
constexpr std::int32_t kParValueMixed = -32000;
// The engine's mixed marker under the same mask the border setter applies, so a mixed answer looks
// like a stored border word.
constexpr std::int32_t kBorderMixed = VALUE_MIXED & 0x7FFFFF0F;
// Bound in pixels for the spaces before and after and for the line spacing in both signs; the
// first-line indent uses it as a lower bound in twips.
constexpr std::int32_t kMaxSpace = 32000;
// Tab steps are clamped to 0..10000 twips before conversion, so an input of 20000 twips is treated
// as 10000.
constexpr std::int32_t kMaxTabStepTwips = 10000;
// A converted step below this many pixels is stored as 0; the getter reports at least this step.
constexpr std::int32_t kMinTabStep = 16;
// Alignment accepts 0 to 3.
constexpr std::int32_t kMaxAlignment = 3;

// The values that a SET of codes 79 to 86 puts into its slot; false when the value is refused.
bool ParSlotValue(RYXTEXT* document, PropCode code, std::int32_t v, ParFormatValues* values) {
    // The values slot is written before any range check; on false the caller drops the whole
    // struct, so a refused value never reaches the document.
    const std::int32_t width = document->docWidth;
    // Decides whether a negative right indent is allowed and whether the left indent must fit the
    // cells.
    const bool inTable = TableOfSel(document) != nullptr;
    switch (code) {
        case PropCode::Alignment:
            values->alignment = v;
            return v >= 0 && v <= kMaxAlignment;
        case PropCode::LeftIndent:
            // Also in a table: an indent past the page or past a cell's right edge would leave the text a
            // negative width.
            values->left = GutterToPx(v);
            // The left indent is converted with the gutter conversion, not TwipsToPxX, and must
            // stay below the document width in pixels.
            return v >= 0 && values->left < width && (!inTable || SelLeftFitsCells(document, values->left));
        case PropCode::RightIndent:
            values->right = TwipsToPxX(v);
            // A negative right indent is accepted only inside a table.
            return (v >= 0 || inTable) && values->right < width;
        case PropCode::TopIndent:
            values->spaceBefore = TwipsToPxY(v);
            // Both spaces leave the switch and share the range check below.
            break;
        case PropCode::BottomIndent:
            values->spaceAfter = TwipsToPxY(v);
            break;
        case PropCode::TabStep: {
            const std::int32_t step = TwipsToPxX(std::clamp(v, 0, kMaxTabStepTwips));
            // For example, a step that converts to 10 pixels is stored as 0.
            values->tabStep = step < kMinTabStep ? 0 : step;
            return true;
        }
        case PropCode::LineSpacing:
            // Negative is an exact line height, of at most as many pixels.
            values->lineSpacing = TwipsToPxY(v);
            return values->lineSpacing <= kMaxSpace && values->lineSpacing >= -kMaxSpace;
        // Reached by FirstLineIndent, the last code of the range; the lower bound is checked on
        // the twips given, the upper bound on the pixels against the document width.
        default:
            values->firstIndent = TwipsToPxX(v);
            return v >= -kMaxSpace && values->firstIndent < width;
    }
    // The spaces before and after.
    const std::int32_t space = code == PropCode::TopIndent ? values->spaceBefore : values->spaceAfter;
    return space >= 0 && space <= kMaxSpace;
}

// A refused value changes nothing and answers kPropRefused; an accepted one is applied to every
// selected paragraph and the whole window is repainted.
int SetParValue(CallContext* context, PropCode code, std::int32_t v) {
    ParFormatValues values;
    if (!ParSlotValue(context->document, code, v, &values)) return kPropRefused;
    SetSelParFormat(context->document, values);
    RepaintAll(context);
    return 0;
}

// Translates the engine's mixed marker into the value the paragraph getters report.
std::int32_t MixedAsPar(std::int32_t value) {
    return value == VALUE_MIXED ? kParValueMixed : value;
}

// The selection getters answer in pixels; each value is converted back to twips, or to
// kParValueMixed when the paragraphs differ.
std::int32_t ParValue(const RYXTEXT* document, PropCode code) {
    switch (code) {
        case PropCode::Alignment:
            return MixedAsPar(GetSelAlignment(document));
        case PropCode::LeftIndent: {
            const std::int32_t left = GetSelLeftIndent(document);
            if (left == VALUE_MIXED) return kParValueMixed;
            // Clamped so that a very negative indent, such as -40000 twips, reads as -31999 and
            // not as mixed.
            return std::max(GutterToTwips(left), kParValueMixed + 1);
        }
        case PropCode::RightIndent: {
            const std::int32_t right = GetSelRightIndent(document);
            if (right == VALUE_MIXED) return kParValueMixed;
            return std::max(PxToTwipsX(right), kParValueMixed + 1);
        }
        case PropCode::TabStep: {
            const std::int32_t step = GetSelTabStep(document);
            // A stored step of 0 is reported as the 16-pixel minimum, converted to twips.
            return step == VALUE_MIXED ? kParValueMixed : PxToTwipsX(std::max(step, kMinTabStep));
        }
        default:
            break;
    }
    std::int32_t pixels = VALUE_MIXED;
    switch (code) {
        case PropCode::TopIndent:
            pixels = GetSelTopIndent(document);
            break;
        case PropCode::BottomIndent:
            pixels = GetSelBottomIndent(document);
            break;
        case PropCode::LineSpacing:
            pixels = GetSelLineSpacing(document);
            break;
        default:
            pixels = GetSelFirstLineIndent(document);
            break;
    }
    if (pixels == VALUE_MIXED) return kParValueMixed;
    // The first-line indent is horizontal, so it takes the X conversion; the spaces and line
    // spacing take Y.
    return code == PropCode::FirstLineIndent ? PxToTwipsX(pixels) : PxToTwipsY(pixels);
}

// Relies on the codes from Alignment to FirstLineIndent being contiguous in PropCode; a code
// placed between them would be routed to the paragraph value path.
bool IsParValueCode(PropCode code) {
    const auto n = static_cast<std::int32_t>(code);
    return n >= static_cast<std::int32_t>(PropCode::Alignment) &&
           n <= static_cast<std::int32_t>(PropCode::FirstLineIndent);
}

// The workers of the tab and border codes notify; the window is repainted after them. Format changes
// record no undo step.
int AfterTabWorker(CallContext* context, int result) {
    RepaintAll(context);
    return result;
}

// The alignment is kept in the block even when no tab is addressed; TabAdd gives it to new tabs,
// and a read with a negative index returns it.
int SetTabAlignment(CallContext* context, const IndexedPropArg* arg) {
    context->block->selTabAlignment = arg->value;
    // A negative index only sets that default: no paragraph changes and nothing is repainted.
    if (arg->index < 0) return 0;
    return AfterTabWorker(context, SetSelTabAlignment(context->document, arg->index, arg->value));
}

// False for codes it does not handle, leaving *outcome as the caller set it.
bool SetTabProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    RYXTEXT* document = context->document;
    const std::int32_t v = PropValue(value);
    switch (code) {
        case PropCode::TabLocations: {
            const IndexedPropArg* arg = PropIndexed(value);
            *outcome =
                AfterTabWorker(context, SetSelTabLocation(document, arg->index, GutterToPx(arg->value)));
            return true;
        }
        case PropCode::TabCount:
            // Only 0 is accepted, and it clears every tab of the selected paragraphs.
            if (v != 0) {
                *outcome = kPropRefused;
                return true;
            }
            *outcome = AfterTabWorker(context, ClearSelTabs(document));
            return true;
        case PropCode::TabAdd:
            *outcome =
                AfterTabWorker(context, AddSelTab(document, GutterToPx(v), context->block->selTabAlignment));
            return true;
        case PropCode::TabDel:
            *outcome = AfterTabWorker(context, DelSelTab(document, GutterToPx(v)));
            return true;
        case PropCode::TabAlignment:
            *outcome = SetTabAlignment(context, PropIndexed(value));
            return true;
        case PropCode::Border:
            *outcome = AfterTabWorker(context, SetSelBorder(document, v & 0x7FFFFF0F));
            return true;
        default:
            return false;
    }
}

}  // namespace

bool SetParProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    if (IsParValueCode(code)) {
        *outcome = SetParValue(context, code, PropValue(value));
        return true;
    }
    return SetTabProp(context, code, value, outcome);
}

bool GetParProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    const RYXTEXT* document = context->document;
    // These four codes are answered as short values, the other paragraph codes as long.
    const bool shortValue = code == PropCode::Alignment || code == PropCode::TabStep ||
                            code == PropCode::LineSpacing || code == PropCode::FirstLineIndent;
    if (IsParValueCode(code)) {
        const std::int32_t v = ParValue(document, code);
        *outcome = shortValue ? AnswerShort(result, v) : AnswerLong(result, v);
        return true;
    }
    // For the indexed codes the result is an IndexedPropArg: the caller's index is read and its
    // value filled in place, so these cases do not set *outcome.
    IndexedPropArg* arg = PropIndexed(result);
    switch (code) {
        case PropCode::TabLocations: {
            const std::int32_t at = GetSelTabLocation(document, arg->index);
            arg->value = at == VALUE_MIXED ? kParValueMixed : GutterToTwips(at);
            return true;
        }
        case PropCode::TabAlignment:
            // A negative index reads back the default alignment stored by SetTabAlignment instead
            // of a tab of the selection.
            arg->value = arg->index < 0 ? context->block->selTabAlignment
                                        : MixedAsPar(GetSelTabAlignment(document, arg->index));
            return true;
        case PropCode::TabCount:
            *outcome = AnswerShort(result, GetSelTabCount(document));
            return true;
        // Adding and deleting are set-only; reading them is refused.
        case PropCode::TabAdd:
        case PropCode::TabDel:
            *outcome = kPropRefused;
            return true;
        case PropCode::Border: {
            const std::int32_t word = GetSelBorder(document);
            *outcome = AnswerLong(result, word == VALUE_MIXED ? kBorderMixed : word);
            return true;
        }
        default:
            return false;
    }
}
