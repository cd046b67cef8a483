// A host that holds painting off (write protection 2) while it moves the selection over the document
// and replaces text finds the caret's place, its line and page numbers, the document's height and the
// view exactly where it finds them with painting on: the layout below the caret that waits meanwhile
// is done before anything reads it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/prop_code.h"
#include "engine/tests/prop_doc.h"
#include "engine/units.h"
#include "platform/win/keyboard.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"

namespace {

// What a host reads of the layout through the properties.
struct Reading {
    std::int32_t docHeight, selStart, selLength, line, page, pageLine, scroll;
    bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << "{height " << r.docHeight << ", start " << r.selStart << ", length " << r.selLength
               << ", line " << r.line << ", page " << r.page << ", page line " << r.pageLine << ", scroll "
               << r.scroll << "}";
}

// Read once the window has painted what waits (with painting on, the paint lays the changed text
// out); the height first, since the line and page numbers lay the document out on their own.
Reading Read(PropDoc& t) {
    win::UpdateWindow(t.window);
    const std::int32_t height = t.Long(PropCode::DocHeight);
    return Reading{height,
                   t.Long(PropCode::SelStart),
                   t.Long(PropCode::SelLength),
                   t.Long(PropCode::LineNumber),
                   t.Short(PropCode::PageNumber),
                   t.Long(PropCode::PageLineNumber),
                   t.Long(PropCode::ScrollVert)};
}

constexpr char kWord[] = "forecast";
constexpr char kLonger[] = "projection of the coming years";

// Paragraphs that wrap over several lines in the window, the word standing in most of them, some
// twice, so that replacing it makes paragraphs taller and moves every page below.
std::string PlanText() {
    std::string text;
    for (int p = 0; p < 36; ++p) {
        if (p > 0) text += "\r\n";
        text += "Paragraph " + std::to_string(p) + " of the plan";
        for (int word = 0; word < 30; ++word) {
            if ((word == 4 && p % 5 != 3) || (word == 21 && p % 3 == 0)) text += std::string(" ") + kWord;
            text += word % 2 == 0 ? " sales" : " customers";
        }
        text += ".";
    }
    return text;
}

// Replaces every match from the start as a replace-all command does, at the given write protection,
// reading the layout after every third replacement and after the caret has gone back to `back`.
std::vector<Reading> ReplaceAll(std::int16_t level, std::int32_t back) {
    PropDoc t{""};
    EXPECT_EQ(t.SetText(PropCode::SelText, PlanText().c_str()), 0);
    EXPECT_EQ(t.Set(PropCode::PrinterDC, 1), 0);
    EXPECT_EQ(t.Set(PropCode::PageHeight, PxToTwipsY(160)), 0);
    EXPECT_EQ(t.Set(PropCode::SelStart, 0), 0);
    EXPECT_EQ(t.Set(PropCode::WriteProtect, level), 0);
    std::vector<Reading> readings;
    std::size_t from = 0;
    for (int replaced = 1;; ++replaced) {
        const std::size_t at = t.Text(PropCode::Text).find(kWord, from);
        if (at == std::string::npos) break;
        EXPECT_EQ(t.Set(PropCode::SelLength, 0), 0);
        EXPECT_EQ(t.Set(PropCode::SelStart, static_cast<std::int32_t>(at)), 0);
        EXPECT_EQ(t.Set(PropCode::SelLength, static_cast<std::int32_t>(sizeof kWord - 1)), 0);
        EXPECT_EQ(t.SetText(PropCode::SelText, kLonger), 0);
        from = at + sizeof kLonger - 1;
        if (replaced % 3 == 0) readings.push_back(Read(t));
    }
    EXPECT_EQ(t.Set(PropCode::SelStart, back), 0);
    readings.push_back(Read(t));
    // Moving by line and by page reads the line numbers and the pages.
    EXPECT_EQ(t.Set(PropCode::LineNumber, 40), 0);
    readings.push_back(Read(t));
    EXPECT_EQ(t.Set(PropCode::PageNumber, 3), 0);
    readings.push_back(Read(t));
    EXPECT_EQ(t.Set(PropCode::SelStart, back), 0);
    EXPECT_EQ(t.Set(PropCode::WriteProtect, 0), 0);
    readings.push_back(Read(t));
    EXPECT_EQ(t.Text(PropCode::Text).find(kWord), std::string::npos);
    return readings;
}

TEST(HeldLayout, ReplacingWhilePaintingIsHeldReadsAsWithPaintingOn) {
    // Back to the start, and back to the middle of the document from a view at its end.
    for (const std::int32_t back : {0, 3000}) {
        const std::vector<Reading> shown = ReplaceAll(0, back);
        const std::vector<Reading> held = ReplaceAll(2, back);
        ASSERT_GT(shown.size(), 10u);
        EXPECT_GT(shown[shown.size() - 3].page, 0);
        EXPECT_EQ(held, shown) << "back to " << back;
    }
}

// Goes to a few pages of a document with a table, right after the printer was taken (which lays every
// paragraph out afresh), at the given write protection; where each went, and its page.
std::vector<std::int32_t> GoToPages(std::int16_t level) {
    PropDoc t{""};
    std::string rtf =
        "{\\rtf1 Above the table\\par\\trowd\\cellx2000\\cellx4000\\intbl One\\cell Two\\cell\\row\\pard ";
    for (int p = 0; p < 40; ++p)
        rtf += "Paragraph " + std::to_string(p) + " of the plan, sales to customers.\\par ";
    EXPECT_EQ(t.SetText(PropCode::FText, (rtf + "}").c_str()), 0);
    EXPECT_EQ(t.Set(PropCode::PrinterDC, 1), 0);
    EXPECT_EQ(t.Set(PropCode::PageHeight, PxToTwipsY(160)), 0);
    EXPECT_EQ(t.Set(PropCode::WriteProtect, level), 0);
    std::vector<std::int32_t> found;
    for (const std::int32_t page : {2, 4, 1, 0}) {
        EXPECT_EQ(t.Set(PropCode::PageNumber, page), 0);
        found.push_back(t.Long(PropCode::SelStart));
        found.push_back(t.Short(PropCode::PageNumber));
    }
    EXPECT_EQ(t.Set(PropCode::WriteProtect, 0), 0);
    found.push_back(t.Long(PropCode::DocHeight));
    return found;
}

// A caret move while painting is held lays out no further than the caret, but a document with tables
// is stacked and paginated to its end at once: the paragraphs below must be laid out for it.
TEST(HeldLayout, GoingToAPageWhilePaintingIsHeldFindsItWhereItIsWithPaintingOn) {
    const std::vector<std::int32_t> shown = GoToPages(0);
    EXPECT_GT(shown[2], shown[0]);
    EXPECT_EQ(shown[3], 4);
    EXPECT_EQ(GoToPages(2), shown);
}

// A key struck on the control's window, as the keyboard sends it, with Shift and Ctrl as asked.
void Strike(PropDoc& t, int vk, bool shift, bool ctrl) {
    win::BYTE keys[256] = {};
    keys[win::VK_SHIFT] = shift ? 0x80 : 0;
    keys[win::VK_CONTROL] = ctrl ? 0x80 : 0;
    win::SetKeyboardState(keys);
    const auto scan = static_cast<win::LPARAM>(win::MapVirtualKey(static_cast<win::UINT>(vk), 0));
    win::SendMessage(t.window, win::WM_KEYDOWN, static_cast<win::WPARAM>(vk), 1 | (scan << 16));
    keys[win::VK_SHIFT] = keys[win::VK_CONTROL] = 0;
    win::SetKeyboardState(keys);
}

struct Stroke {
    int vk;
    bool shift, ctrl;
};

// A table row read into the middle of a paragraph, its first cell taking the paragraph's head, which
// wraps to two lines in the narrow cell; then the keys, at the given write protection, perhaps once
// the whole text is laid out. The selection they make.
std::pair<std::int32_t, std::int32_t> RowReadThenKeys(std::int16_t level, const std::vector<Stroke>& strokes,
                                                      bool formatted = false) {
    PropDoc t{""};
    std::string rtf = "{\\rtf1 Above the table\\par \\trowd\\cellx2000\\intbl One\\cell\\row\\pard Below it";
    for (int p = 0; p < 30; ++p) rtf += "\\par Paragraph " + std::to_string(p) + " of the plan, sales.";
    EXPECT_EQ(t.SetText(PropCode::FText, (rtf + "}").c_str()), 0);
    win::UpdateWindow(t.window);
    EXPECT_EQ(t.Set(PropCode::WriteProtect, level), 0);
    // Into "Paragraph 3 o|f the plan".
    const std::int32_t at = static_cast<std::int32_t>(t.Text(PropCode::Text).find("Paragraph 3")) + 13;
    EXPECT_EQ(t.Set(PropCode::SelStart, at), 0);
    EXPECT_EQ(t.SetText(PropCode::SelFText,
                        "{\\rtf1 \\trowd\\cellx1500\\cellx3000\\intbl p\\cell q\\cell\\row\\pard after}"),
              0);
    win::UpdateWindow(t.window);
    if (formatted) {
        EXPECT_EQ(t.Set(PropCode::TextFormatted, -1), 0);
    }
    for (const Stroke& stroke : strokes) Strike(t, stroke.vk, stroke.shift, stroke.ctrl);
    const std::pair<std::int32_t, std::int32_t> selection{t.Long(PropCode::SelStart),
                                                          t.Long(PropCode::SelLength)};
    EXPECT_EQ(t.Set(PropCode::WriteProtect, 0), 0);
    return selection;
}

// The row read while painting is held is laid out before it is stacked, so that a move by line or by
// page over it goes where it goes with painting on: Shift+Up from below the row to the cell's last
// line right above, not to a line found at the cell's estimated height; Page Down from the top to the
// line a window's height below, not one counted over that estimate. A page move lays out the text it
// crosses, also that the view has not needed yet, held or not: it goes where it goes once the whole
// text is laid out.
TEST(HeldLayout, MovesOverARowReadWhilePaintingIsHeldGoWhereTheyGoWithPaintingOn) {
    const std::vector<Stroke> cases[] = {
        {{win::VK_UP, true, false}},
        {{win::VK_HOME, false, true}, {win::VK_NEXT, false, false}},
        {{win::VK_HOME, false, true}, {win::VK_NEXT, true, false}, {win::VK_NEXT, true, false}},
    };
    for (const std::vector<Stroke>& strokes : cases) {
        SCOPED_TRACE(strokes.size());
        const std::pair<std::int32_t, std::int32_t> shown = RowReadThenKeys(0, strokes);
        EXPECT_EQ(RowReadThenKeys(2, strokes), shown);
        EXPECT_EQ(RowReadThenKeys(0, strokes, true), shown);
    }
    // Shift+Up goes from "after|" to the end of "op", the cell's second line.
    EXPECT_EQ(RowReadThenKeys(0, cases[0]).second, 1);
}

}  // namespace
