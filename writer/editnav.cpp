// The section navigator beside the advice pane: the outline of the plan's sections read from the
// navigator file, the moves between sections, and the advice of the selected one.
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/forms/window_lock.h"
#include "platform/ole/control_site.h"
#include "platform/win/paths.h"
#include "writer/editfrm.h"
#include "writer/held_view.h"
#include "writer/kelvordl.h"
#include "writer/nav_outline.h"
#include "writer/plan_files.h"

namespace writer {
namespace {

constexpr long kFirstSectionTag = 99;
constexpr char kSpreadsheetSection[] = "Marketing Budget Spreadsheet";

// The paragraph tag that starts section k, and the section of a section tag.
long SectionTag(int section) {
    return section == 1 ? kFirstSectionTag : section - 1;
}

int SectionOfTag(long tag) {
    return tag == kFirstSectionTag ? 1 : static_cast<int>(tag) + 1;
}

}  // namespace

void TfrmEdit::BuildNav() {
    Outline1->clear();
    sections_.clear();
    try {
        QFile file(QString::fromLocal8Bit(win::ResolvePath(NavigatorPath())));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("navigator file missing");
        std::vector<QTreeWidgetItem*> parents;
        for (const OutlineLine& line : ReadOutline(file.readAll())) {
            parents.resize(static_cast<std::size_t>(line.level));
            auto* item =
                parents.empty() ? new QTreeWidgetItem(Outline1) : new QTreeWidgetItem(parents.back());
            item->setText(0, line.text);
            sections_.push_back(item);
            parents.push_back(item);
        }
    } catch (const std::exception&) {
        Outline1->clear();
        sections_.clear();
        ShowErrorDialog("An error occurred while reading the navigator structure");
    }
}

int TfrmEdit::CountPlanSections() {
    // The tag search answers "no tag" only when no paragraph of the plan carries the tag.
    constexpr std::int32_t kNoTag = INT32_MIN;
    // Each search selects the section it finds; the user sees none of it.
    HeldView held(*plan_);
    int found = 0;
    plan_->Set("TagReadSelect", 0);
    for (int section = 1; section <= static_cast<int>(sections_.size()); ++section) {
        plan_->Set("SelLength", 0);
        plan_->Set("SelStart", 0);
        if (plan_->TagSearch("FIND_PTAG", static_cast<std::int32_t>(SectionTag(section)), 1) != kNoTag)
            ++found;
    }
    return found;
}

int TfrmEdit::SelectedSection() const {
    for (std::size_t index = 0; index < sections_.size(); ++index)
        if (sections_[index] == Outline1->currentItem()) return static_cast<int>(index) + 1;
    return 0;
}

// Selects item section (0 standing for 1); an item that does not exist is refused.
void TfrmEdit::SelectSection(int section) {
    const int item = section == 0 ? 1 : section;
    if (item < 1 || item > static_cast<int>(sections_.size())) throw std::out_of_range("no such section");
    Outline1->setCurrentItem(sections_[static_cast<std::size_t>(item - 1)]);
}

void TfrmEdit::Outline1Click() {
    NavigateSection(NavCase::Outline);
    const int section = SelectedSection();
    cmdeg->setEnabled(section != 1 && section != 2 && section != 68 && section != 69);
}

void TfrmEdit::NavigateSection(NavCase navCase) {
    if (navigating_) return;
    navigating_ = true;
    try {
        const int selected = SelectedSection();
        switch (navCase) {
            case NavCase::First:
                SelectSection(1);
                break;
            case NavCase::Previous:
                SelectSection(selected - 1);
                Outline1->expandItem(Outline1->currentItem());
                break;
            case NavCase::Next:
                SelectSection(selected + 1);
                Outline1->expandItem(Outline1->currentItem());
                break;
            case NavCase::Last:
                SelectSection(static_cast<int>(sections_.size()));
                Outline1->expandItem(Outline1->currentItem());
                break;
            case NavCase::Outline:
                break;
            case NavCase::Caret:
                FollowCaretSection(true);
                break;
            case NavCase::JumpBack:
            case NavCase::JumpForward:
                plan_->Set("TagReadSelect", 0);
                plan_->TagSearch("FIND_HTAG", 1, navCase == NavCase::JumpBack ? -1 : 1);
                plan_->Set("TagReadSelect", 0);
                FollowCaretSection(false);
                break;
        }
        const bool positioning =
            navCase != NavCase::Caret && navCase != NavCase::JumpBack && navCase != NavCase::JumpForward;
        caretOffset_ = plan_->Get("SelStart");
        QTreeWidgetItem* current = Outline1->currentItem();
        const int section = SelectedSection();
        if (current != lastNode_) LoadAdvice(section);
        if (current != nullptr && current->text(0) != kSpreadsheetSection) {
            if (positioning) MoveToSection(section);
            Ryx321->setFocus();
            plan_->Set("TagReadSelect", 0);
            if (plan_->Get("HTag") == 1) {
                // The blue placeholder under the caret is selected as a whole.
                plan_->Set("TagReadSelect", 1);
                plan_->TagSearch("FIND_HTAG", 1, 0);
                plan_->Set("TagReadSelect", 0);
            }
        }
        ShowCaretFormat();
        PlaceIndentMarkers();
        SetSectionCommands(section);
        lastNode_ = current;
    } catch (const std::exception&) {
        // A move that the outline refuses changes nothing.
    }
    navigating_ = false;
}

// The navigator follows the section of the text under the caret; withTagCheck leaves it where it
// is while the caret's run tag is mixed.
void TfrmEdit::FollowCaretSection(bool withTagCheck) {
    const long tag = plan_->Get("NTag");
    if ((withTagCheck && plan_->Get("HTag") < 0) || tag == 0 || tag == lastNTag_) return;
    SelectSection(SectionOfTag(tag));
    Outline1->expandItem(Outline1->currentItem());
    lastNTag_ = tag;
    UpdateSectionPointer();
}

// Finds the first paragraph of the caret's section, leaving the caret and view where they were.
void TfrmEdit::UpdateSectionPointer() {
    plan_->Set("WriteProtect", 2);
    const long paragraph = plan_->Get("CurPar");
    const long character = plan_->Get("CurChar");
    const long scroll = plan_->Get("ScrollVert");
    const long tag = plan_->Get("NTag");
    Pointer->setVisible(tag != 0);
    plan_->Set("SelLength", 0);
    plan_->Set("SelStart", 0);
    plan_->Set("SelStart", plan_->Get("TextLength"));
    plan_->Set("TagReadSelect", 0);
    plan_->TagSearch("FIND_PTAG", static_cast<std::int32_t>(tag), -1);
    plan_->Set("TagReadSelect", 0);
    sectionParagraph_ = plan_->Get("CurPar");
    plan_->Set("SelStart", 0);
    plan_->Set("SelLength", 0);
    plan_->Set("CurPar", paragraph);
    plan_->Set("CurChar", character);
    plan_->Set("ScrollVert", scroll);
    MoveSectionPointer();
    plan_->Set("WriteProtect", 0);
}

void TfrmEdit::MoveSectionPointer() {
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!plan_->ParagraphXY(static_cast<std::int32_t>(sectionParagraph_), x, y)) return Pointer->hide();
    const long top = std::lround(ScreenDpi() * (y - plan_->Get("ScrollVert")) / 1440.0) + Ryx321->y();
    Pointer->move(0, static_cast<int>(top));
}

// Puts the section's first paragraph at the top of the view: the view goes to the end of the text
// and the search backwards brings the paragraph in from below.
void TfrmEdit::MoveToSection(int section) {
    forms::WindowUpdatesLock lock(*this);
    // Nothing is painted on the way: the view is painted once, where it ends, when the section
    // pointer's update lifts the protection.
    plan_->Set("WriteProtect", 2);
    plan_->Set("TagReadSelect", 0);
    plan_->Set("ScrollVert", plan_->Get("DocHeight"));
    plan_->Set("SelLength", 0);
    plan_->Set("SelStart", 0);
    plan_->Set("SelStart", plan_->Get("TextLength"));
    plan_->TagSearch("FIND_PTAG", SectionTag(section), -1);
    plan_->Set("SelLength", 0);
    sectionParagraph_ = plan_->Get("CurPar");
    lastNTag_ = plan_->Get("NTag");
    UpdateSectionPointer();
}

void TfrmEdit::LoadAdvice(int section) {
    advice_->Set("WriteProtect", 2);
    advice_->SetText("FileName", AdvicePath(section));
    advice_->Set("DataType", kDataTypePlan);
    advice_->Call("ClearAll");
    advice_->Set("FileLoad", 1);
    advice_->Set("PrinterDC", 0);
    Panel4Resize();
    advice_->Set("WriteProtect", 1);
}

void TfrmEdit::SetSectionCommands(int section) {
    for (QPushButton* button : {btnFirst, btnPrior, btnNext, btnLast}) button->setEnabled(true);
    for (QAction* item : {First1, Previous1, Next1, Last1}) item->setEnabled(true);
    if (section == static_cast<int>(sections_.size())) {
        for (QPushButton* button : {btnNext, btnLast}) button->setEnabled(false);
        for (QAction* item : {Next1, Last1}) item->setEnabled(false);
    }
    if (section == 1) AtFirstSection();
}

void TfrmEdit::AtFirstSection() {
    for (QAction* item : {First1, Previous1}) item->setEnabled(false);
    for (QPushButton* button : {btnFirst, btnPrior}) button->setEnabled(false);
    for (QAction* item : {Last1, Next1}) item->setEnabled(true);
    for (QPushButton* button : {btnNext, btnLast}) button->setEnabled(true);
}

}  // namespace writer
