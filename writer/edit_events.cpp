// What the editor does with the plan control's events: the key map, the typing rule over blue
// placeholders, the double-click conventions of plan templates, the mouse and the change events.
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ole/control_site.h"
#include "platform/win/keyboard.h"
#include "ryx32.h"
#include "writer/calfrm.h"
#include "writer/editfrm.h"
#include "writer/globals.h"
#include "writer/ruler.h"

namespace writer {
namespace {

constexpr short kCtrlShift = 2;    // the Ctrl bit of an event's Shift argument
constexpr short kAltShift = 4;     // and its Alt bit
constexpr short kRightButton = 2;  // the right button in a mouse event's Button argument
constexpr long kDataChangedKind = 18;
// Reported to the editor: the run tag at the caret and under the mouse, horizontal scrolling and
// changes of the text.
constexpr long kPlanChangeEvents = 0x1 | 0x2 | 0x800 | 0x20000;
constexpr long kPlaceholderTag = 1;

}  // namespace

void TfrmEdit::ConnectPlanEvents() {
    Ryx321->SetEventHandler(ole::DISPID_KEYDOWN, [this](ole::EventArgs& args) {
        auto key = static_cast<short>(args.Long(0));
        Ryx321KeyDown(key, static_cast<short>(args.Long(1)));
        args.SetLong(0, key);
    });
    Ryx321->SetEventHandler(ole::DISPID_KEYPRESS, [this](ole::EventArgs& args) {
        auto key = static_cast<short>(args.Long(0));
        Ryx321KeyPress(key);
        args.SetLong(0, key);
    });
    Ryx321->SetEventHandler(ole::DISPID_KEYUP, [this](ole::EventArgs&) { Ryx321KeyUp(); });
    Ryx321->SetEventHandler(ole::DISPID_DBLCLICK, [this](ole::EventArgs&) { Ryx321DblClick(); });
    Ryx321->SetEventHandler(ole::DISPID_CLICK, [this](ole::EventArgs&) { Ryx321Click(); });
    Ryx321->SetEventHandler(ole::DISPID_MOUSEDOWN, [this](ole::EventArgs& args) {
        Ryx321MouseDown(static_cast<short>(args.Long(0)), args.Long(2), args.Long(3));
    });
    Ryx321->SetEventHandler(ole::DISPID_MOUSEUP, [this](ole::EventArgs&) { Ryx321MouseUp(); });
    Ryx321->SetEventHandler(DISPID_RYXCHANGE,
                            [this](ole::EventArgs& args) { Ryx321RYXChange(args.Long(0), args.Long(1)); });
    // Counted only: a load compares the count before and after to know that the plan read with errors.
    Ryx321->SetEventHandler(DISPID_RYXERROR, [this](ole::EventArgs&) { ++planReadErrors_; });
    Ryx321->SetEventHandler(DISPID_RYXHSCROLLCLICK, [this](ole::EventArgs&) { RulerFollowsScroll(); });
    Ryx321->SetEventHandler(DISPID_RYXVSCROLLCLICK, [this](ole::EventArgs&) { MoveSectionPointer(); });
    plan_->Set("ChangeEventMask", kPlanChangeEvents);
}

// Keys with a command of the menus come here only when the control takes them before the window's
// short-cuts (the clipboard keys).
void TfrmEdit::Ryx321KeyDown(short& keyCode, short shift) {
    if ((shift & kCtrlShift) == 0) {
        ctrlKey_ = false;
        // Alt, and what is pressed with it, goes to the menus; Shift alone types nothing. Neither
        // changes the plan, so a plan saved and then closed through the menu is not asked about.
        const bool noEdit = (shift & kAltShift) != 0 || keyCode == win::VK_SHIFT || keyCode == win::VK_MENU;
        if (keyCode != win::VK_F5 && keyCode != win::VK_F6 && !noEdit) PlanModified = true;
        jumpKey_ = false;
        if (keyCode == win::VK_F11 || keyCode == win::VK_F12) {
            jumpKey_ = true;
            NavigateSection(keyCode == win::VK_F11 ? NavCase::JumpBack : NavCase::JumpForward);
        }
        return;
    }
    ctrlKey_ = true;
    if (keyCode == win::VK_PRIOR || keyCode == win::VK_NEXT) {
        Ryx321->setFocus();
        keyCode = 0;
        return;
    }
    // The control takes Ctrl+C, Ctrl+V and Ctrl+X before the window's short-cuts see them: their
    // commands run from here.
    if (keyCode > '0' && keyCode <= 'Z') {
        if (QAction* command = Ryx321->FormShortcut(QKeySequence(static_cast<int>(Qt::CTRL) | keyCode)))
            command->trigger();
    }
    // No menu item carries Ctrl+P: the plan's own key prints it.
    if (keyCode == 'P') cmdPrintClick();
    // A Ctrl letter without a command must not reach the text; Ctrl+0 and the cursor keys do.
    if (keyCode > '0') keyCode = 0;
}

// Typed text is ordinary black text, also where it replaces a selected blue placeholder.
void TfrmEdit::Ryx321KeyPress(short& keyAscii) {
    if (ctrlKey_) {
        keyAscii = 0;
        return;
    }
    PlanModified = true;
    plan_->Set("HTag", 0);
    plan_->Set("FontColor", 0);
}

void TfrmEdit::Ryx321KeyUp() {
    if (!ctrlKey_ && !jumpKey_) NavigateSection(NavCase::Caret);
}

void TfrmEdit::Ryx321MouseDown(short button, int x, int y) {
    rightClick_ = button == kRightButton;
    if (rightClick_) mnupopup->popup(Ryx321->mapToGlobal(QPoint(x, y)));
}

void TfrmEdit::Ryx321MouseUp() {
    noSelection_ = plan_->Get("SelLength") < 2;
}

void TfrmEdit::Ryx321Click() {
    PlanModified = true;
    if (!rightClick_ && noSelection_) NavigateSection(NavCase::Caret);
}

// The date field becomes a picked date; a click on one choice of a bracketed choice such as
// [our/their] keeps that choice alone, in black.
void TfrmEdit::Ryx321DblClick() {
    // The control's own double click may have narrowed the placeholder that the click selected
    // down to a word: the blue run at the caret is selected whole again.
    if (plan_->Get("HTag") == kPlaceholderTag) {
        plan_->Set("TagReadSelect", 1);
        plan_->TagSearch("FIND_HTAG", kPlaceholderTag, 0);
        plan_->Set("TagReadSelect", 0);
    }
    const std::string text = plan_->GetText("SelText");
    if (QString::fromLatin1(text.c_str()).compare("[DATE]", Qt::CaseInsensitive) == 0) {
        ShowDatePicker(*txtdate2);
        return;
    }
    const long tag = SelectedTextTag();
    if (plan_->Get("SelLength") <= 0 && tag <= 0) return SelectWordAtCaret();
    if (plan_->Get("SelLength") <= 0 || tag <= 0) return;
    const long start = plan_->Get("SelStart");
    const long offset = caretOffset_ - start;
    if (offset < 0 || offset >= static_cast<long>(text.size())) return;
    const auto clicked = static_cast<std::size_t>(offset);
    const std::size_t end = text.find_first_of("/]", clicked);
    const std::size_t open = clicked == 0 ? std::string::npos : text.find_last_of("/[", clicked - 1);
    if (end == std::string::npos || open == std::string::npos) return;
    plan_->SetText("SelText", text.substr(open + 1, end - open - 1));
    plan_->Set("FontColor", 0);
    plan_->Set("HTag", 0);
    PlanModified = true;
}

// The run tag of the selected text. The caret of a selection stands at its end, where the text after
// a placeholder is usually untagged, so the tag is read at the selection's first character.
long TfrmEdit::SelectedTextTag() {
    const long length = plan_->Get("SelLength");
    if (length <= 0) return plan_->Get("HTag");
    plan_->Set("SelLength", 0);  // the caret at the selection's start
    const long tag = plan_->Get("HTag");
    plan_->Set("SelLength", length);
    return tag;
}

// A double click on ordinary text selects the word under the caret, as in every editor.
void TfrmEdit::SelectWordAtCaret() {
    const std::string text = plan_->GetText("Text");
    const long caret = plan_->Get("SelStart");
    if (caret < 0 || caret > static_cast<long>(text.size())) return;
    // Letters, digits and the apostrophe of words such as "don't"; 8-bit letters count too.
    const auto inWord = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isalnum(byte) != 0 || c == '\'' || byte >= 0xC0;
    };
    auto begin = static_cast<std::size_t>(caret);
    auto end = begin;
    while (begin > 0 && inWord(text[begin - 1])) --begin;
    while (end < text.size() && inWord(text[end])) ++end;
    if (begin == end) return;
    plan_->Set("SelStart", static_cast<long>(begin));
    plan_->Set("SelLength", static_cast<long>(end - begin));
}

// The control's data-changed mark is cleared whenever the plan is loaded or saved, so only an edit
// made since reports it set; its clearing is reported too, and means nothing.
void TfrmEdit::Ryx321RYXChange(long kind, long newValue) {
    if (kind == kDataChangedKind && newValue != 0) PlanModified = true;
    RulerFollowsScroll();
}

// The ruler's scale stays over the text when the plan scrolls sideways.
void TfrmEdit::RulerFollowsScroll() {
    const long scroll = plan_->Get("ScrollHorz");
    rulMain->move(-static_cast<int>(std::lround(scroll * ScreenDpi() / 1440.0)), rulMain->y());
}

// The indent of the marker follows the mouse over the 1/16-inch grid; the left indent stays left
// of the page's right limit and the first line never starts left of the margin.
void TfrmEdit::Image1DragOver(IndentMarker* marker, int x) {
    int& last = marker == imgLeftIndent ? lastLeftMarker_ : lastFirstMarker_;
    const double from = x >= RulerStep ? x : 0;
    const auto px = static_cast<int>(std::lround(std::round(from / RulerStep) * RulerStep));
    if (px == last) return;
    last = px;
    const double limit = plan_->Get("DocWidth") - plan_->Get("RightIndent") - 1200;
    double twips = px / static_cast<double>(ScreenDpi()) * 1440;
    bool set = true;
    if (marker == imgLeftIndent) {
        const long first = plan_->Get("FirstLineIndent");
        twips = std::min(twips, limit);
        if (first + twips > limit) twips = limit - first;
        twips = std::max(twips, 0.0);
        set = plan_->Set("LeftIndent", std::lround(twips));
        if (set && twips + first < 0) set = plan_->Set("FirstLineIndent", -plan_->Get("LeftIndent"));
    } else {
        twips = std::min(std::max(twips, 0.0), limit);
        set = plan_->Set("FirstLineIndent", std::lround(twips - plan_->Get("LeftIndent")));
    }
    if (!set) {
        plan_->Set("FirstLineIndent", 0);
        plan_->Set("LeftIndent", 0);
    }
    PlanModified = true;
    PlaceIndentMarkers();
}

void TfrmEdit::PlaceIndentMarkers() {
    const auto place = [](IndentMarker* marker, long twips) {
        const double grid = std::round(ScreenDpi() * twips / 1440.0 / RulerStep) * RulerStep;
        marker->move(static_cast<int>(std::lround(grid + 3)), marker->y());
    };
    const long left = plan_->Get("LeftIndent");
    place(imgFirstLineIndent, plan_->Get("FirstLineIndent") + left);
    place(imgLeftIndent, left);
}

}  // namespace writer
