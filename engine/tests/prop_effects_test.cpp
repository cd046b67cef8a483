// Every property code the dispatchers serve, each with one effect that can be seen: in the document,
// in the window, in the control or in what another code reads back. Each row starts from its own
// control with two paragraphs, "Alpha beta" and "gamma".
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/change_snapshot.h"
#include "engine/engine_block.h"
#include "engine/paragraph.h"
#include "engine/prop_request.h"
#include "engine/tabs.h"
#include "engine/tests/prop_doc.h"
#include "engine/tests/test_document.h"
#include "engine/units.h"
#include "platform/win/clipboard.h"
#include "platform/win/dropped_files.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_loop.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace {

// One row of the table: the property code under test and a check that drives it through the
// control and looks for one visible result.
struct Effect {
    // The code the row covers; the test puts every row's code into a set, so a code listed twice
    // is reported.
    PropCode code;
    // Called once on a freshly built two-paragraph control. ASSERT failures inside it end only
    // this lambda, and the loop goes on with the next row.
    std::function<void(PropDoc&)> check;
};

// Selects by absolute character position, counting across paragraphs. For example, Select(t, 13,
// 0) puts a bare caret at offset 1 of "gamma", because "Alpha beta" and its break take positions 0
// to 11.
void Select(PropDoc& t, std::int32_t start, std::int32_t length) {
    // The length goes to zero before the start moves, so the start is set on a collapsed selection
    // and the final length counts from the new start. Since these are ASSERTs in a void helper, a
    // failure returns from Select only, not from the calling check.
    ASSERT_EQ(t.Set(PropCode::SelLength, 0), 0);
    ASSERT_EQ(t.Set(PropCode::SelStart, start), 0);
    ASSERT_EQ(t.Set(PropCode::SelLength, length), 0);
}

// "Alpha" selected.
void SelectAlpha(PropDoc& t) {
    // Positions 0 to 4 of paragraph 0 are exactly the five letters of "Alpha".
    Select(t, 0, 5);
}

std::string TempPath(const char* name) {
    // Joins the directory given by the KELVOR_TEST_TMP environment variable with the file name, so
    // file rows write their scratch files there.
    return std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
}

std::string FileText(const std::string& path) {
    // Binary mode, so line endings in the file come back unchanged for exact comparison.
    std::ifstream in(path, std::ios::binary);
    // Reads every byte up to end of stream. A file that cannot be opened gives an empty string,
    // which makes the calling EXPECT fail rather than throw.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Type(PropDoc& t, char c) {
    // Sends the character as a real WM_CHAR, so typing goes through the window's keyboard path and
    // not through a property code. The unsigned char cast keeps bytes above 127 from turning into
    // negative wParam values. lParam 1 is a repeat count of one.
    win::SendMessage(t.window, win::WM_CHAR, static_cast<unsigned char>(c), 1);
}

std::int32_t Indexed(PropDoc& t, PropCode code, std::int32_t index) {
    // Starts at zero, and GetIndexed copies the argument's value out even when the call fails, so
    // a refused request reads as 0 along with the failed expectation.
    std::int32_t value = 0;
    // A non-zero result means the dispatcher refused the index or the code.
    EXPECT_EQ(t.GetIndexed(code, index, &value), 0);
    return value;
}

std::string IndexedText(PropDoc& t, PropCode code, std::int32_t index) {
    // The index goes in the third field; the text field starts null and the GET fills it with a
    // string the caller then owns.
    IndexedPropArg arg{0, 0, index, nullptr};
    EXPECT_EQ(t.Call(MSG_GET_PROP, code, reinterpret_cast<win::LPARAM>(&arg)), 0);
    // The dispatcher hands the string back through the argument's text field rather than through
    // the result, so it is cast to a BSTR here.
    auto* text = static_cast<ole::BSTR>(arg.text);
    // The byte length is used, so the string is taken as single-byte text and compared as such.
    // Embedded zero bytes are kept.
    std::string result(reinterpret_cast<const char*>(text), ole::SysStringByteLen(text));
    // Frees the string the GET allocated; each IndexedText call owns exactly one such string.
    ole::SysFreeString(text);
    return result;
}

bool UpdatePending(PropDoc& t) {
    // GetUpdateRect only needs somewhere to write; the rectangle itself is not looked at.
    win::RECT box{};
    // FALSE asks for the update region without erasing the background. A non-zero result means
    // part of the window is still waiting to be repainted.
    return win::GetUpdateRect(t.window, &box, win::FALSE) != 0;
}

// The rows are grouped by what the codes touch. Every check starts from the same text, so expected
// strings like "Alpha beta|gamma|" show each paragraph followed by a bar.
const Effect kEffects[] = {
    // The window.
    {PropCode::Repaint,
     [](PropDoc& t) {
         // Clearing the whole client area first means any update region found afterwards was made
         // by the Repaint request alone.
         win::ValidateRect(t.window, nullptr);
         // The value passed is not used by the check; only the repaint it causes is.
         EXPECT_EQ(t.Set(PropCode::Repaint, 0), 0);
         EXPECT_TRUE(UpdatePending(t));
     }},
    {PropCode::WriteProtect,
     [](PropDoc& t) {
         // With the document protected, the typed character must leave the text exactly as it was.
         ASSERT_EQ(t.Set(PropCode::WriteProtect, 1), 0);
         Type(t, 'x');
         EXPECT_EQ(DocText(t.doc), "Alpha beta|gamma|");
         EXPECT_EQ(t.Short(PropCode::WriteProtect), 1);
     }},
    {PropCode::DocWidth,
     [](PropDoc& t) {
         // The value goes in as twips; the document keeps it in pixels, and reading it back
         // converts it to twips again. The round trip holds only if PxToTwipsX gives what the
         // dispatcher expects.
         ASSERT_EQ(t.Set(PropCode::DocWidth, PxToTwipsX(300)), 0);
         EXPECT_EQ(t.doc->docWidth, 300);
         EXPECT_EQ(t.Long(PropCode::DocWidth), PxToTwipsX(300));
     }},
    {PropCode::DocHeight,
     [](PropDoc& t) {
         // Replacing the text and then formatting with -1 lays out the new content, so DocHeight
         // reflects the new lines and not a stale layout.
         ASSERT_EQ(t.SetText(PropCode::Text, "one"), 0);
         ASSERT_EQ(t.Set(PropCode::TextFormatted, -1), 0);
         const std::int32_t one = t.Long(PropCode::DocHeight);
         // The reported height is the document's pixel height in twips.
         EXPECT_EQ(one, PxToTwipsY(t.doc->docHeight));
         ASSERT_EQ(t.SetText(PropCode::Text, "one\r\ntwo\r\nthree"), 0);
         ASSERT_EQ(t.Set(PropCode::TextFormatted, -1), 0);
         // Three lines must lay out taller than one.
         EXPECT_GT(t.Long(PropCode::DocHeight), one);
     }},
    {PropCode::numParagraphs,
     [](PropDoc& t) {
         // The fresh control has exactly the two paragraphs it was built with.
         EXPECT_EQ(t.Long(PropCode::numParagraphs), 2);
         // Adding the scratch paragraph raises the count by one, from 2 to 3.
         ASSERT_EQ(t.Set(PropCode::DPAdd, -1), 0);
         EXPECT_EQ(t.Long(PropCode::numParagraphs), 3);
     }},
    {PropCode::About, [](PropDoc& t) { EXPECT_FALSE(t.Text(PropCode::About).empty()); }},
    {PropCode::ClearAll,
     [](PropDoc& t) {
         // ClearAll is triggered by a GET; the control writes a short into this value, which the
         // check does not look at.
         std::int16_t cleared = 0;
         ASSERT_EQ(t.Call(MSG_GET_PROP, PropCode::ClearAll, reinterpret_cast<win::LPARAM>(&cleared)), 0);
         // Clearing leaves one empty paragraph, shown as a lone bar.
         EXPECT_EQ(DocText(t.doc), "|");
     }},
    {PropCode::ScrollHorz,
     [](PropDoc& t) {
         // A 2000-pixel document gives room to scroll, so the 100-pixel request is not cut back to
         // zero.
         ASSERT_EQ(t.Set(PropCode::DocWidth, PxToTwipsX(2000)), 0);
         ASSERT_EQ(t.Set(PropCode::ScrollHorz, PxToTwipsX(100)), 0);
         // The check accepts anything above 80 pixels instead of exactly 100.
         EXPECT_GT(t.control->Block().ScrollHorz, 80);
         // Whatever scroll the block ends up with is what the GET reports, in twips.
         EXPECT_EQ(t.Long(PropCode::ScrollHorz), PxToTwipsX(t.control->Block().ScrollHorz));
     }},
    {PropCode::ScrollVert,
     [](PropDoc& t) {
         std::string lines;
         // Sixty short lines make the document much taller than the view, so a 60-pixel scroll is
         // kept exactly.
         for (int i = 0; i < 60; ++i) lines += "line\r\n";
         ASSERT_EQ(t.SetText(PropCode::Text, lines.c_str()), 0);
         ASSERT_EQ(t.Set(PropCode::TextFormatted, -1), 0);
         ASSERT_EQ(t.Set(PropCode::ScrollVert, PxToTwipsY(60)), 0);
         EXPECT_EQ(t.doc->scrollVert, 60);
         EXPECT_EQ(t.Long(PropCode::ScrollVert), PxToTwipsY(60));
     }},
    {PropCode::BackPicture,
     [](PropDoc& t) {
         // The control holds no bitmap: the document has no picture to draw.
         EXPECT_EQ(t.Set(PropCode::BackPicture, 0), 0);
         // Setting the picture with no bitmap leaves the document's picture pointer null.
         EXPECT_EQ(t.doc->backPicture, nullptr);
         // Starts at 1 so that a 0 after the call shows the GET wrote it.
         std::int16_t overlaps = 1;
         ASSERT_EQ(
             t.Call(MSG_GET_PROP, PropCode::BackPictureRefresh, reinterpret_cast<win::LPARAM>(&overlaps)), 0);
         // No picture means nothing overlaps the view.
         EXPECT_EQ(overlaps, 0);
     }},
    {PropCode::BackPictureX,
     [](PropDoc& t) {
         // The offset is kept and read back in twips even without a picture to place.
         ASSERT_EQ(t.Set(PropCode::BackPictureX, PxToTwipsX(30)), 0);
         EXPECT_EQ(t.Long(PropCode::BackPictureX), PxToTwipsX(30));
     }},
    {PropCode::BackPictureY,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::BackPictureY, PxToTwipsY(40)), 0);
         EXPECT_EQ(t.Long(PropCode::BackPictureY), PxToTwipsY(40));
     }},
    {PropCode::BackPictureRefresh,
     [](PropDoc& t) {
         // Without a bitmap the kept offsets stay kept and nothing overlaps the view.
         ASSERT_EQ(t.Set(PropCode::BackPictureX, PxToTwipsX(30)), 0);
         // A refresh without a bitmap still succeeds.
         EXPECT_EQ(t.Set(PropCode::BackPictureRefresh, 0), 0);
         EXPECT_EQ(t.Short(PropCode::BackPictureRefresh), 0);
     }},
    {PropCode::ScrollBarV,
     [](PropDoc& t) {
         // Bar mode 2 is stored and read back as a short.
         ASSERT_EQ(t.Set(PropCode::ScrollBarV, 2), 0);
         EXPECT_EQ(t.Short(PropCode::ScrollBarV), 2);
         // With the bar always there, fitting the document leaves only the caret's room.
         ASSERT_EQ(t.Set(PropCode::DocWidth, 0), 0);
         // The fitted width is the client width less 3 pixels; a change to how the vertical bar
         // reserves space shows up here.
         EXPECT_EQ(t.doc->docWidth, t.control->Block().clientWidth - 2 - 1);
     }},
    {PropCode::ScrollBarH,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::ScrollBarH, 2), 0);
         EXPECT_EQ(t.Short(PropCode::ScrollBarH), 2);
     }},
    {PropCode::F2ON,
     [](PropDoc& t) {
         // Each of the next few rows checks only that a flag round-trips through SET and GET as a
         // short.
         ASSERT_EQ(t.Set(PropCode::F2ON, 0), 0);
         EXPECT_EQ(t.Short(PropCode::F2ON), 0);
     }},
    {PropCode::FormatPaste,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::FormatPaste, 0), 0);
         EXPECT_EQ(t.Short(PropCode::FormatPaste), 0);
     }},
    {PropCode::Overtype,
     [](PropDoc& t) {
         // In overtype mode a typed character replaces the one after the caret instead of being
         // inserted.
         ASSERT_EQ(t.Set(PropCode::Overtype, 1), 0);
         Select(t, 0, 0);
         Type(t, 'E');
         // 'E' took the place of the first 'A'; the length is unchanged.
         EXPECT_EQ(DocText(t.doc), "Elpha beta|gamma|");
     }},
    {PropCode::BackStyle,
     [](PropDoc& t) {
         // Back style 0 turns on the window's WS_EX_TRANSPARENT extended style.
         ASSERT_EQ(t.Set(PropCode::BackStyle, 0), 0);
         EXPECT_NE(win::GetWindowLong(t.window, win::GWL_EXSTYLE) & win::WS_EX_TRANSPARENT, 0);
         // Back style 1 turns the same bit off again, so the property is tied straight to the
         // window style.
         ASSERT_EQ(t.Set(PropCode::BackStyle, 1), 0);
         EXPECT_EQ(win::GetWindowLong(t.window, win::GWL_EXSTYLE) & win::WS_EX_TRANSPARENT, 0);
     }},
    {PropCode::CaretWidth,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::CaretWidth, 5), 0);
         EXPECT_EQ(t.Short(PropCode::CaretWidth), 5);
     }},
    {PropCode::TabEnabled,
     [](PropDoc& t) {
         // Asked whether it takes the Tab key.
         ASSERT_EQ(t.Set(PropCode::TabEnabled, 0), 0);
         // 9 is passed in the code slot and cast to PropCode only to fit Call's signature. The
         // query's result, not a GET, tells whether the control takes the key.
         EXPECT_EQ(t.Call(MSG_TAB_QUERY, static_cast<PropCode>(9), 0), 0);
         ASSERT_EQ(t.Set(PropCode::TabEnabled, 1), 0);
         // The answer flips from 0 to 1 with TabEnabled alone.
         EXPECT_EQ(t.Call(MSG_TAB_QUERY, static_cast<PropCode>(9), 0), 1);
     }},
    {PropCode::MouseHPointer,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::MouseHPointer, 1), 0);
         EXPECT_EQ(t.Short(PropCode::MouseHPointer), 1);
     }},
    {PropCode::OleCode,
     [](PropDoc& t) {
         // The value lands unchanged in the document's OleCode field.
         ASSERT_EQ(t.Set(PropCode::OleCode, 100), 0);
         EXPECT_EQ(t.doc->OleCode, 100);
     }},
    {PropCode::ChangeEventMask,
     [](PropDoc& t) {
         // Pending bits are cleared first, so whatever is there afterwards was put there by the
         // mask request.
         t.doc->changeSnapshot->pendingBits = 0;
         ASSERT_EQ(t.Set(PropCode::ChangeEventMask, 7), 0);
         // Setting mask 7 leaves the pending bits at kReportAllChanges.
         EXPECT_EQ(t.doc->changeSnapshot->pendingBits, kReportAllChanges);
     }},
    {PropCode::DropFileMode,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::DropFileMode, 1), 0);
         // Mode 1 registers the window to accept dropped files.
         EXPECT_TRUE(win::AcceptsDroppedFiles(t.window));
     }},
    {PropCode::PrinterDC,
     [](PropDoc& t) {
         // This relies on KELVOR_PRINTER being set to "pdf" before the test loop, so a printer DC
         // can be opened. Value 1 makes one.
         ASSERT_EQ(t.Set(PropCode::PrinterDC, 1), 0);
         EXPECT_NE(t.doc->printerDC, nullptr);
         // Value 0 drops it again, leaving the pointer null.
         ASSERT_EQ(t.Set(PropCode::PrinterDC, 0), 0);
         EXPECT_EQ(t.doc->printerDC, nullptr);
     }},
    {PropCode::TextFormatted,
     [](PropDoc& t) {
         ASSERT_EQ(t.SetText(PropCode::Text, "one\r\ntwo"), 0);
         ASSERT_EQ(t.Set(PropCode::TextFormatted, -1), 0);
         // After formatting, paragraph 1 has its lines-valid flag set.
         EXPECT_NE(t.Par(1)->flags & kParLinesValid, 0u);
     }},
    {PropCode::DirectScreenOut,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::DirectScreenOut, 0), 0);
         // Both the document field and the short read back follow the set value.
         EXPECT_EQ(t.doc->DirectScreenOut, 0);
         EXPECT_EQ(t.Short(PropCode::DirectScreenOut), 0);
     }},
    {PropCode::ObjectRefreshMethod,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::ObjectRefreshMethod, 0), 0);
         EXPECT_EQ(t.doc->ObjectRefreshMethod, 0);
     }},
    {PropCode::LimitFontColors,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::LimitFontColors, 1), 0);
         SelectAlpha(t);
         // Colour limiting is on before the colour is set, so the stored run shows the reduced
         // colour and not the raw RGB value.
         ASSERT_EQ(t.Set(PropCode::FontColor, win::RGB(250, 5, 5)), 0);
         // Kept as the nearest of the sixteen colours.
         EXPECT_EQ(static_cast<std::uint32_t>(
                       t.Par(0)->colorRuns.count > 0 ? DAAt<Run>(&t.Par(0)->colorRuns, 0)->value : 0) >>
                       24,
                   0xFFu);
     }},
    {PropCode::TagReadSelect,
     [](PropDoc& t) {
         SelectAlpha(t);
         // Tags "Alpha" with 9, then moves to a bare caret at offset 2 inside the tagged word.
         ASSERT_EQ(t.Set(PropCode::HTag, 9), 0);
         Select(t, 2, 0);
         // With TagReadSelect on, reading HTag also selects the whole tagged run, so the selection
         // grows from 0 to 5 characters.
         ASSERT_EQ(t.Set(PropCode::TagReadSelect, 1), 0);
         EXPECT_EQ(t.Long(PropCode::HTag), 9);
         EXPECT_EQ(t.Long(PropCode::SelLength), 5);  // reading selected the run
     }},
    {PropCode::BufferedKbd,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::BufferedKbd, 1), 0);
         EXPECT_EQ(t.Short(PropCode::BufferedKbd), 1);
     }},
    {PropCode::TableStatus,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::TableStatus, 0), 0);
         EXPECT_EQ(t.Short(PropCode::TableStatus), 0);
         EXPECT_EQ(t.doc->tableStatus, 0);
     }},

    // The selection.
    {PropCode::Select,
     [](PropDoc& t) {
         // Selects "lph", positions 1 to 3.
         Select(t, 1, 3);
         ASSERT_EQ(t.Set(PropCode::Select, 1), 0);
         // After the Select request the selection collapses to its end: start 1 plus length 3
         // gives 4, and the length is 0.
         EXPECT_EQ(t.Long(PropCode::SelStart), 4);
         EXPECT_EQ(t.Long(PropCode::SelLength), 0);
     }},
    {PropCode::CurPar,
     [](PropDoc& t) {
         // CurPar and CurChar set the cursor's paragraph and offset directly, not an absolute
         // position.
         ASSERT_EQ(t.Set(PropCode::CurPar, 1), 0);
         EXPECT_EQ(t.doc->cursor.par, 1);
     }},
    {PropCode::CurChar,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::CurChar, 3), 0);
         EXPECT_EQ(t.doc->cursor.offset, 3);
     }},
    {PropCode::SelToPar,
     [](PropDoc& t) {
         // Extending the selection end to paragraph 1 makes the Select GET read -1.
         ASSERT_EQ(t.Set(PropCode::SelToPar, 1), 0);
         EXPECT_EQ(t.doc->selEnd.par, 1);
         EXPECT_EQ(t.Short(PropCode::Select), -1);
     }},
    {PropCode::SelToChar,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::SelToChar, 4), 0);
         EXPECT_EQ(t.doc->selEnd.offset, 4);
     }},
    {PropCode::SelLength,
     [](PropDoc& t) {
         // From the starting caret, a length of 5 covers "Alpha", so the cursor must begin at
         // position 0.
         ASSERT_EQ(t.Set(PropCode::SelLength, 5), 0);
         EXPECT_EQ(t.Text(PropCode::SelText), "Alpha");
     }},
    {PropCode::TextLength, [](PropDoc& t) { EXPECT_EQ(t.Long(PropCode::TextLength), 10 + 2 + 5); }},
    {PropCode::SelStart,
     [](PropDoc& t) {
         // Position 13 is past paragraph 0's 10 characters and its 2-character break (12), so it
         // lands at offset 1 of paragraph 1.
         ASSERT_EQ(t.Set(PropCode::SelStart, 13), 0);
         EXPECT_EQ(t.doc->cursor.par, 1);
         EXPECT_EQ(t.doc->cursor.offset, 1);
     }},
    {PropCode::PageNumber,
     [](PropDoc& t) {
         // The caret is put in paragraph 1 first, so the check can show that setting page 0 leaves
         // it there.
         Select(t, 13, 0);
         ASSERT_EQ(t.Set(PropCode::PageNumber, 0), 0);  // one page: its line 1 stays
         EXPECT_EQ(t.Short(PropCode::PageNumber), 0);
         EXPECT_EQ(t.doc->cursor.par, 1);
     }},
    {PropCode::PageLineNumber,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::PageLineNumber, 1), 0);
         EXPECT_EQ(t.doc->cursor.par, 1);
         EXPECT_EQ(t.Long(PropCode::PageLineNumber), 1);
     }},
    {PropCode::PageHeight,
     [](PropDoc& t) {
         // Page height is kept in pixels and reported in twips.
         ASSERT_EQ(t.Set(PropCode::PageHeight, PxToTwipsY(200)), 0);
         EXPECT_EQ(t.doc->pageHeight, 200);
         EXPECT_EQ(t.Long(PropCode::PageHeight), PxToTwipsY(200));
     }},
    {PropCode::LineNumber,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::LineNumber, 1), 0);
         EXPECT_EQ(t.doc->cursor.par, 1);
         EXPECT_EQ(t.Long(PropCode::LineNumber), 1);
     }},

    // Character formats of the selection.
    {PropCode::FontColor,
     [](PropDoc& t) {
         // Colour limiting is off, so the exact RGB value is kept and can be compared.
         ASSERT_EQ(t.Set(PropCode::LimitFontColors, 0), 0);
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontColor, win::RGB(1, 2, 3)), 0);
         // "beta" (positions 6 to 9) was not coloured and must read differently.
         Select(t, 6, 4);
         EXPECT_NE(t.Long(PropCode::FontColor), static_cast<std::int32_t>(win::RGB(1, 2, 3)));
         // "lph" lies inside the coloured word and reads the exact colour.
         Select(t, 1, 3);
         EXPECT_EQ(t.Long(PropCode::FontColor), static_cast<std::int32_t>(win::RGB(1, 2, 3)));
     }},
    {PropCode::FontFamily,
     [](PropDoc& t) {
         // The realised font decides a selection's family; the value for typed text is kept.
         Select(t, 2, 0);
         // With a bare caret the family is only kept for typed text, so the GET reads back the
         // value just set.
         ASSERT_EQ(t.Set(PropCode::FontFamily, 3), 0);
         EXPECT_EQ(t.Short(PropCode::FontFamily), 3);
     }},
    {PropCode::FontName,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.SetText(PropCode::FontName, "Courier New"), 0);
         // The name is read from "lp", inside the changed word.
         Select(t, 1, 2);
         // Compared without regard to case, since the realised font name may come back in other
         // case.
         EXPECT_EQ(strcasecmp(t.Text(PropCode::FontName).c_str(), "Courier New"), 0);
     }},
    {PropCode::FontSize,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontSize, 20), 0);
         Select(t, 1, 2);
         // The size read inside "Alpha" is the one just set on the whole word.
         EXPECT_EQ(t.Short(PropCode::FontSize), 20);
     }},
    {PropCode::FontWidth,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontWidth, 9), 0);
         EXPECT_EQ(t.Short(PropCode::FontWidth), 9);
     }},
    {PropCode::FontBold,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontBold, 1), 0);
         // The range 0 to 9 spans bold "Alpha" and plain " beta", so the GET reports the mixed
         // value.
         Select(t, 0, 10);
         EXPECT_EQ(t.Short(PropCode::FontBold), -4096);  // bold, then not
     }},
    {PropCode::FontItalic,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontItalic, 1), 0);
         Select(t, 0, 10);
         EXPECT_EQ(t.Short(PropCode::FontItalic), -4096);
     }},
    {PropCode::FontUnder,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontUnder, 1), 0);
         Select(t, 1, 2);
         // Any non-zero value counts as underlined; "et" in "beta" must read 0.
         EXPECT_NE(t.Short(PropCode::FontUnder), 0);
         Select(t, 7, 2);
         EXPECT_EQ(t.Short(PropCode::FontUnder), 0);
     }},
    {PropCode::FontStrike,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontStrike, 1), 0);
         Select(t, 0, 10);
         EXPECT_EQ(t.Short(PropCode::FontStrike), -4096);
     }},
    {PropCode::FontShadow,
     [](PropDoc& t) {
         SelectAlpha(t);
         // The shadow value is read back unchanged from inside the word.
         ASSERT_EQ(t.Set(PropCode::FontShadow, 0x0110), 0);
         Select(t, 1, 2);
         EXPECT_EQ(t.Short(PropCode::FontShadow), 0x0110);
     }},
    {PropCode::FontIndex,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontBold, 1), 0);
         Select(t, 1, 0);
         // Font index at offset 1, inside the bold word.
         const std::int32_t bold = t.Short(PropCode::FontIndex);
         Select(t, 7, 0);
         // Offset 7 is inside plain "beta", so its index must differ from the bold one.
         EXPECT_NE(t.Short(PropCode::FontIndex), bold);
         // Choosing the bold index at the caret sets the format for what is typed next.
         ASSERT_EQ(t.Set(PropCode::FontIndex, bold), 0);
         Type(t, 'z');
         // Selects just the typed 'z', which sits at position 7.
         Select(t, 7, 1);
         EXPECT_EQ(t.Short(PropCode::FontBold), -1);  // typed in the chosen format
     }},
    {PropCode::FontTableSize,
     [](PropDoc& t) {
         // Counts the font entries before anything new is needed.
         const std::int32_t before = t.Short(PropCode::FontTableSize);
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontBold, 1), 0);
         // Making "Alpha" bold needs a font entry the document did not have, so the table grows.
         EXPECT_GT(t.Short(PropCode::FontTableSize), before);
         // Setting the size only has to succeed; nothing else is checked.
         EXPECT_EQ(t.Set(PropCode::FontTableSize, 0), 0);
     }},
    {PropCode::FontSubSup,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontSubSup, 7), 0);
         Select(t, 1, 2);
         // Set 7, read 6: the check expects the value that is kept, not the one passed.
         EXPECT_EQ(t.Short(PropCode::FontSubSup), 6);
     }},
    {PropCode::FontCharSet,
     [](PropDoc& t) {
         Select(t, 2, 0);
         // As with the family, a bare caret keeps the character set for typed text.
         ASSERT_EQ(t.Set(PropCode::FontCharSet, 2), 0);
         EXPECT_EQ(t.Short(PropCode::FontCharSet), 2);
     }},
    {PropCode::FontHidden,
     [](PropDoc& t) {
         // Hidden text is not shown, so hiding the word folds it out of the visible text.
         ASSERT_EQ(t.Set(PropCode::ShowHidden, 0), 0);
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontHidden, 1), 0);
         // Folded away: the paragraph holds an object in place of the word.
         EXPECT_EQ(t.Par(0)->text[0], '\n');
     }},
    {PropCode::ShowHidden,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::ShowHidden, 0), 0);
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontHidden, 1), 0);
         // Showing hidden text again brings the word back in the document text.
         ASSERT_EQ(t.Set(PropCode::ShowHidden, 1), 0);
         EXPECT_EQ(DocText(t.doc), "Alpha beta|gamma|");
         // The GET reports -1 after showing was turned on with 1.
         EXPECT_EQ(t.Short(PropCode::ShowHidden), -1);
     }},
    {PropCode::IsHidden,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::ShowHidden, 0), 0);
         // Nothing is hidden yet, so the caret reads 0.
         EXPECT_EQ(t.Short(PropCode::IsHidden), 0);
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::FontHidden, 1), 0);
         Select(t, 0, 0);
         // A caret at 0 sits just before the hidden word and reads -1.
         EXPECT_EQ(t.Short(PropCode::IsHidden), -1);
     }},

    // Paragraph formats of the selection.
    {PropCode::Alignment,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::Alignment, 2), 0);
         // Only the low three bits of the alignment field hold the alignment.
         EXPECT_EQ(t.Par(0)->alignment & 7, 2);
     }},
    {PropCode::LeftIndent,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::LeftIndent, PxToTwipsX(30)), 0);
         // 30 pixels set gives a stored left of 34.
         EXPECT_EQ(t.Par(0)->left, 34);
     }},
    {PropCode::RightIndent,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::RightIndent, PxToTwipsX(30)), 0);
         EXPECT_EQ(t.Long(PropCode::RightIndent), PxToTwipsX(30));
     }},
    {PropCode::TopIndent,
     [](PropDoc& t) {
         // Measured against the value before the set, so only the added 12 pixels are checked.
         const std::int32_t before = t.Par(0)->spaceBefore;
         ASSERT_EQ(t.Set(PropCode::TopIndent, PxToTwipsY(12)), 0);
         EXPECT_EQ(t.Par(0)->spaceBefore - before, 12);
     }},
    {PropCode::TabStep,
     [](PropDoc& t) {
         // The step is stored in pixels on paragraph 0.
         ASSERT_EQ(t.Set(PropCode::TabStep, PxToTwipsX(48)), 0);
         EXPECT_EQ(t.Par(0)->tabStep, 48);
     }},
    {PropCode::BottomIndent,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::BottomIndent, PxToTwipsY(9)), 0);
         EXPECT_EQ(t.Long(PropCode::BottomIndent), PxToTwipsY(9));
     }},
    {PropCode::LineSpacing,
     [](PropDoc& t) {
         // A negative spacing round-trips unchanged as a short.
         ASSERT_EQ(t.Set(PropCode::LineSpacing, -PxToTwipsY(10)), 0);
         EXPECT_EQ(t.Short(PropCode::LineSpacing), -PxToTwipsY(10));
     }},
    {PropCode::FirstLineIndent,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::FirstLineIndent, PxToTwipsX(20)), 0);
         EXPECT_EQ(t.Par(0)->firstIndent, 20);
     }},
    {PropCode::TabLocations,
     [](PropDoc& t) {
         // There must be a tab at index 0 before its location can be moved.
         ASSERT_EQ(t.Set(PropCode::TabAdd, PxToTwipsX(100)), 0);
         ASSERT_EQ(t.SetIndexed(PropCode::TabLocations, 0, PxToTwipsX(150)), 0);
         EXPECT_EQ(Indexed(t, PropCode::TabLocations, 0), PxToTwipsX(150));
     }},
    {PropCode::TabCount,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::TabAdd, PxToTwipsX(100)), 0);
         EXPECT_EQ(t.Short(PropCode::TabCount), 1);
         // Setting the count to 0 clears every tab of the paragraph.
         ASSERT_EQ(t.Set(PropCode::TabCount, 0), 0);
         EXPECT_EQ(TabsCount(t.Par(0)), 0);
     }},
    {PropCode::TabAdd,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::TabAdd, PxToTwipsX(100)), 0);
         EXPECT_EQ(TabsCount(t.Par(0)), 1);
     }},
    {PropCode::TabDel,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::TabAdd, PxToTwipsX(100)), 0);
         // A tab added at 100 pixels is removed by a delete at 101.
         ASSERT_EQ(t.Set(PropCode::TabDel, PxToTwipsX(101)), 0);
         EXPECT_EQ(TabsCount(t.Par(0)), 0);
     }},
    {PropCode::TabAlignment,
     [](PropDoc& t) {
         // Index -1 sets the alignment for tabs added afterwards; the tab added next, at index 0,
         // takes alignment 2.
         ASSERT_EQ(t.SetIndexed(PropCode::TabAlignment, -1, 2), 0);
         ASSERT_EQ(t.Set(PropCode::TabAdd, PxToTwipsX(100)), 0);
         EXPECT_EQ(Indexed(t, PropCode::TabAlignment, 0), 2);
     }},
    {PropCode::Border,
     [](PropDoc& t) {
         // The border value round-trips unchanged as a long.
         ASSERT_EQ(t.Set(PropCode::Border, 0x5), 0);
         EXPECT_EQ(t.Long(PropCode::Border), 0x5);
     }},

    // Tags.
    {PropCode::HTag,
     [](PropDoc& t) {
         SelectAlpha(t);
         // Tags "Alpha" with 12; a caret at offset 2 inside it reads the tag back.
         ASSERT_EQ(t.Set(PropCode::HTag, 12), 0);
         Select(t, 2, 0);
         EXPECT_EQ(t.Long(PropCode::HTag), 12);
     }},
    {PropCode::NewHTag,
     [](PropDoc& t) {
         SelectAlpha(t);
         // After tag 1 is in use, the next free tag reported is 2.
         ASSERT_EQ(t.Set(PropCode::HTag, 1), 0);
         EXPECT_EQ(t.Long(PropCode::NewHTag), 2);
     }},
    {PropCode::PTag,
     [](PropDoc& t) {
         // The paragraph tag is stored on paragraph 0, where the cursor is.
         ASSERT_EQ(t.Set(PropCode::PTag, 42), 0);
         EXPECT_EQ(t.Par(0)->pTag, 42);
     }},
    {PropCode::NTag,
     [](PropDoc& t) {
         SelectAlpha(t);
         // Same pattern as HTag, for the other tag kind.
         ASSERT_EQ(t.Set(PropCode::NTag, 5), 0);
         Select(t, 2, 0);
         EXPECT_EQ(t.Long(PropCode::NTag), 5);
     }},
    {PropCode::NewNTag,
     [](PropDoc& t) {
         SelectAlpha(t);
         ASSERT_EQ(t.Set(PropCode::NTag, 1), 0);
         // After tag 1 is in use, NewNTag reports 2.
         EXPECT_EQ(t.Long(PropCode::NewNTag), 2);
     }},
    {PropCode::HTagL,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::HTagL, 7), 0);
         // The tag set at the caret goes onto the character typed next.
         Type(t, 'q');
         Select(t, 0, 0);
         EXPECT_EQ(t.Long(PropCode::HTag), 7);  // typed text took it
     }},
    {PropCode::NTagL,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::NTagL, 8), 0);
         // NTagL only has to round-trip; no typing is checked.
         EXPECT_EQ(t.Long(PropCode::NTagL), 8);
     }},

    // Embedded objects.
    {PropCode::OleObject,
     [](PropDoc& t) {
         // No object at the caret reads as an empty string, not as a failure.
         EXPECT_EQ(t.Text(PropCode::OleObject), "");  // no object at the caret
     }},
    {PropCode::ExtObjParam,
     [](PropDoc& t) {
         // The object parameter path is kept as text and read back unchanged.
         ASSERT_EQ(t.SetText(PropCode::ExtObjParam, "RYXpic:Width"), 0);
         EXPECT_EQ(t.Text(PropCode::ExtObjParam), "RYXpic:Width");
     }},
    {PropCode::ExtObjPicture,
     [](PropDoc& t) {
         // With a path but no object selected nothing is read.
         ASSERT_EQ(t.SetText(PropCode::ExtObjParam, "RYXpic:Picture"), 0);
         // Starts at 77 so an unchanged value shows the GET wrote nothing. The call's result is
         // not checked.
         std::uintptr_t picture = 77;
         t.Call(MSG_GET_PROP, PropCode::ExtObjPicture, reinterpret_cast<win::LPARAM>(&picture));
         EXPECT_EQ(picture, 77u);
     }},
    {PropCode::ExtObjValue,
     [](PropDoc& t) {
         ASSERT_EQ(t.SetText(PropCode::ExtObjParam, "RYXpic:Width"), 0);
         // Setting a value succeeds even with no object selected.
         EXPECT_EQ(t.SetText(PropCode::ExtObjValue, "20"), 0);
         // No object took the value, so the data-changed flag stays clear.
         EXPECT_EQ(t.control->GetDataChanged(), 0);  // no object took it
     }},

    // Text and files.
    {PropCode::Text,
     [](PropDoc& t) {
         // CR LF in the plain text splits it into paragraphs.
         ASSERT_EQ(t.SetText(PropCode::Text, "one\r\ntwo"), 0);
         EXPECT_EQ(DocText(t.doc), "one|two|");
     }},
    {PropCode::SelText,
     [](PropDoc& t) {
         SelectAlpha(t);
         // Replacing the selection keeps the rest of the paragraph.
         ASSERT_EQ(t.SetText(PropCode::SelText, "Omega"), 0);
         EXPECT_EQ(DocText(t.doc), "Omega beta|gamma|");
     }},
    {PropCode::SelFText,
     [](PropDoc& t) {
         SelectAlpha(t);
         // RTF put into the selection replaces "Alpha" with its plain text.
         ASSERT_EQ(t.SetText(PropCode::SelFText, "{\\rtf1 Sigma}"), 0);
         EXPECT_EQ(DocText(t.doc), "Sigma beta|gamma|");
     }},
    {PropCode::FText,
     [](PropDoc& t) {
         // The RTF read out contains the second paragraph's text.
         EXPECT_NE(t.Text(PropCode::FText).find("gamma"), std::string::npos);
         // The trailing \par ends the paragraph, so an empty paragraph follows.
         ASSERT_EQ(t.SetText(PropCode::FText, "{\\rtf1 Delta\\par}"), 0);
         EXPECT_EQ(DocText(t.doc), "Delta||");
     }},
    {PropCode::FileName,
     [](PropDoc& t) {
         // The name is kept as given; no file is opened by setting it.
         ASSERT_EQ(t.SetText(PropCode::FileName, "plan.kv3"), 0);
         EXPECT_EQ(t.Text(PropCode::FileName), "plan.kv3");
     }},
    {PropCode::DataType,
     [](PropDoc& t) {
         // Data type 0 reads the file as plain text, control words and all.
         const std::string path = TempPath("datatype.rtf");
         // The file is written and closed at the end of this statement, before the load reads it.
         std::ofstream(path, std::ios::binary) << "{\\rtf1 x}";
         ASSERT_EQ(t.SetText(PropCode::FileName, path.c_str()), 0);
         ASSERT_EQ(t.Set(PropCode::DataType, 0), 0);
         ASSERT_EQ(t.Set(PropCode::FileLoad, 1), 0);
         // rfind with position 0 checks that the document text starts with the raw RTF.
         EXPECT_EQ(DocText(t.doc).rfind("{\\rtf1 x}", 0), 0u);
     }},
    {PropCode::ExtDataType,
     [](PropDoc& t) {
         const std::string path = TempPath("extdatatype.rtf");
         // Type 4 with extended type 63 reads the file as RTF, so only its text "y" and a
         // paragraph break arrive.
         std::ofstream(path, std::ios::binary) << "{\\rtf1 y\\par}";
         ASSERT_EQ(t.SetText(PropCode::FileName, path.c_str()), 0);
         ASSERT_EQ(t.Set(PropCode::DataType, 4), 0);
         ASSERT_EQ(t.Set(PropCode::ExtDataType, 63), 0);
         ASSERT_EQ(t.Set(PropCode::FileLoad, 1), 0);
         EXPECT_EQ(DocText(t.doc).rfind("y|", 0), 0u);
     }},
    {PropCode::FileLoad,
     [](PropDoc& t) {
         const std::string path = TempPath("load.txt");
         std::ofstream(path, std::ios::binary) << "loaded";
         ASSERT_EQ(t.SetText(PropCode::FileName, path.c_str()), 0);
         ASSERT_EQ(t.Set(PropCode::DataType, 0), 0);
         SelectAlpha(t);
         // The loaded text replaces the selected "Alpha" and keeps the rest.
         ASSERT_EQ(t.Set(PropCode::FileLoad, 1), 0);
         EXPECT_EQ(DocText(t.doc), "loaded beta|gamma|");
     }},
    {PropCode::FileSave,
     [](PropDoc& t) {
         const std::string path = TempPath("save.txt");
         ASSERT_EQ(t.SetText(PropCode::FileName, path.c_str()), 0);
         ASSERT_EQ(t.Set(PropCode::DataType, 0), 0);
         SelectAlpha(t);
         // Only the selected text is written to the file.
         ASSERT_EQ(t.Set(PropCode::FileSave, 1), 0);
         EXPECT_EQ(FileText(path), "Alpha");
     }},
    {PropCode::ClipboardAction,
     [](PropDoc& t) {
         SelectAlpha(t);
         // Cutting "Alpha" leaves the leading space.
         ASSERT_EQ(t.Set(PropCode::ClipboardAction, 1), 0);  // cut
         EXPECT_EQ(DocText(t.doc), " beta|gamma|");
         // Offset 4 of " beta" is just before the final 'a', so the paste lands between "bet" and
         // "a".
         Select(t, 4, 0);
         ASSERT_EQ(t.Set(PropCode::ClipboardAction, 3), 0);  // paste
         EXPECT_EQ(DocText(t.doc), " betAlphaa|gamma|");
     }},
    {PropCode::UnDoAction,
     [](PropDoc& t) {
         Select(t, 0, 0);
         // Types at the start, which assumes the bare caret set by Select(t, 0, 0).
         Type(t, 'Z');
         EXPECT_EQ(DocText(t.doc), "ZAlpha beta|gamma|");
         // One action is available to undo after the typing.
         EXPECT_EQ(t.Short(PropCode::UnDoAction), 1);
         // Undoing takes the text back to its starting state.
         ASSERT_EQ(t.Set(PropCode::UnDoAction, 1), 0);
         EXPECT_EQ(DocText(t.doc), "Alpha beta|gamma|");
     }},
    {PropCode::HeaderFText,
     [](PropDoc& t) {
         // The text travels in the argument's fourth field, with the header number as the index;
         // the cast only drops const for the field's type.
         IndexedPropArg arg{0, 0, 3, const_cast<char*>("{first}")};
         ASSERT_EQ(t.Call(MSG_SET_PROP, PropCode::HeaderFText, reinterpret_cast<win::LPARAM>(&arg)), 0);
         EXPECT_EQ(IndexedText(t, PropCode::HeaderFText, 3), "{first}");
         // Header 0 was never set and reads empty, so each index is kept on its own.
         EXPECT_EQ(IndexedText(t, PropCode::HeaderFText, 0), "");
     }},
    {PropCode::FooterFText,
     [](PropDoc& t) {
         // Same path as HeaderFText, using index 1 of the footers.
         IndexedPropArg arg{0, 0, 1, const_cast<char*>("{left}")};
         ASSERT_EQ(t.Call(MSG_SET_PROP, PropCode::FooterFText, reinterpret_cast<win::LPARAM>(&arg)), 0);
         EXPECT_EQ(IndexedText(t, PropCode::FooterFText, 1), "{left}");
     }},
    {PropCode::Palette,
     [](PropDoc& t) {
         // The control holds no palette picture: the document keeps none.
         EXPECT_EQ(t.Set(PropCode::Palette, 0), 0);
         // No palette picture leaves the document's palette pointer null.
         EXPECT_EQ(t.doc->palette, nullptr);
     }},

    // The scratch paragraph.
    {PropCode::dpAlignment,
     [](PropDoc& t) {
         // The DP rows change the scratch paragraph and then apply its format to paragraph 1 with
         // DPtoParP 1.
         ASSERT_EQ(t.Set(PropCode::dpAlignment, 1), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         EXPECT_EQ(t.Par(1)->alignment & 7, 1);
     }},
    {PropCode::DPLeftIndent,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::DPLeftIndent, PxToTwipsX(40)), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         // 40 pixels set gives a stored left of 44 on paragraph 1.
         EXPECT_EQ(t.Par(1)->left, 44);
     }},
    {PropCode::DPRightIndent,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::DPRightIndent, PxToTwipsX(40)), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         // The caret goes into paragraph 1 so the paragraph GET reads from it.
         Select(t, 13, 0);
         EXPECT_EQ(t.Long(PropCode::RightIndent), PxToTwipsX(40));
     }},
    {PropCode::dpTopIndent,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::dpTopIndent, PxToTwipsY(7)), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         Select(t, 13, 0);
         // The top indent applied from the scratch paragraph reads back as the 7 pixels set.
         EXPECT_EQ(t.Long(PropCode::TopIndent), PxToTwipsY(7));
     }},
    {PropCode::dpText,
     [](PropDoc& t) {
         // The scratch paragraph's text is set from RTF.
         ASSERT_EQ(t.SetText(PropCode::dpText, "{\\rtf1 middle}"), 0);
         // Adding at 1 inserts the scratch paragraph before paragraph 1.
         ASSERT_EQ(t.Set(PropCode::DPAdd, 1), 0);
         EXPECT_EQ(DocText(t.doc), "Alpha beta|middle|gamma|");
     }},
    {PropCode::DPtoParP,
     [](PropDoc& t) {
         // Copies paragraph 0's format into the scratch paragraph before changing the paragraph.
         ASSERT_EQ(t.Set(PropCode::ParToDPP, 0), 0);
         ASSERT_EQ(t.Set(PropCode::LeftIndent, PxToTwipsX(50)), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 0), 0);  // the format taken before comes back
         // Applying the copied format back undoes the 50-pixel indent, and the text is left alone.
         EXPECT_EQ(t.Par(0)->left, kMinLeftIndent);
         EXPECT_EQ(DocText(t.doc), "Alpha beta|gamma|");
     }},
    {PropCode::DPtoParF,
     [](PropDoc& t) {
         ASSERT_EQ(t.SetText(PropCode::dpText, "{\\rtf1 swapped}"), 0);
         // Applying the scratch text to paragraph 0 replaces its text, while the paragraph count
         // stays 2.
         ASSERT_EQ(t.Set(PropCode::DPtoParF, 0), 0);
         EXPECT_EQ(DocText(t.doc), "swapped|gamma|");
     }},
    {PropCode::ParToDPP,
     [](PropDoc& t) {
         // Paragraph 0's format, taken into the scratch paragraph, goes onto paragraph 1.
         ASSERT_EQ(t.Set(PropCode::Alignment, 2), 0);
         ASSERT_EQ(t.Set(PropCode::ParToDPP, 0), 0);
         // Applying the copied format to paragraph 1 gives it paragraph 0's alignment 2.
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         EXPECT_EQ(t.Par(1)->alignment & 7, 2);
     }},
    {PropCode::ParToDPF,
     [](PropDoc& t) {
         // Paragraph 1's text, taken as RTF, comes back as a new paragraph 0.
         ASSERT_EQ(t.Set(PropCode::ParToDPF, 1), 0);
         // The copy of "gamma" is inserted before paragraph 0, leaving three paragraphs.
         ASSERT_EQ(t.Set(PropCode::DPAdd, 0), 0);
         EXPECT_EQ(DocText(t.doc), "gamma|Alpha beta|gamma|");
     }},
    {PropCode::ParToDP,
     [](PropDoc& t) {
         // ParToDP gives the same result here as ParToDPF.
         ASSERT_EQ(t.Set(PropCode::ParToDP, 1), 0);
         ASSERT_EQ(t.Set(PropCode::DPAdd, 0), 0);
         EXPECT_EQ(DocText(t.doc), "gamma|Alpha beta|gamma|");
     }},
    {PropCode::DPAdd,
     [](PropDoc& t) {
         // With nothing copied into it, the scratch paragraph adds an empty paragraph at the top.
         ASSERT_EQ(t.Set(PropCode::DPAdd, 0), 0);
         EXPECT_EQ(DocText(t.doc), "|Alpha beta|gamma|");
     }},
    {PropCode::delPar,
     [](PropDoc& t) {
         // Deleting paragraph 0 leaves only "gamma".
         ASSERT_EQ(t.Set(PropCode::delPar, 0), 0);
         EXPECT_EQ(DocText(t.doc), "gamma|");
     }},
    {PropCode::dpTabStep,
     [](PropDoc& t) {
         // The step applied from the scratch paragraph is stored in pixels on paragraph 1.
         ASSERT_EQ(t.Set(PropCode::dpTabStep, PxToTwipsX(64)), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         EXPECT_EQ(t.Par(1)->tabStep, 64);
     }},
    // Kept for the host and checked, applied to no paragraph.
    {PropCode::DPBottomIndent,
     [](PropDoc& t) {
         // A non-negative value is accepted.
         EXPECT_EQ(t.Set(PropCode::DPBottomIndent, PxToTwipsY(5)), 0);
         // A negative value is refused, and the refusal reaches the host as the user-defined error
         // code.
         EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::DPBottomIndent, -PxToTwipsY(1))));
     }},
    {PropCode::DPLineSpacing,
     [](PropDoc& t) {
         EXPECT_EQ(t.Set(PropCode::DPLineSpacing, PxToTwipsY(30)), 0);
         // Spacing -1 is refused the same way.
         EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::DPLineSpacing, -1)));
     }},
    {PropCode::DPFirstLineIndent,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::DPFirstLineIndent, PxToTwipsX(12)), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         // The first-line indent applied from the scratch paragraph is stored in pixels.
         EXPECT_EQ(t.Par(1)->firstIndent, 12);
     }},
    {PropCode::dpTabLocations,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::dpTabAdd, PxToTwipsX(80)), 0);
         // The scratch paragraph needs a tab at index 0 before its location can be moved.
         ASSERT_EQ(t.SetIndexed(PropCode::dpTabLocations, 0, PxToTwipsX(90)), 0);
         EXPECT_EQ(Indexed(t, PropCode::dpTabLocations, 0), PxToTwipsX(90));
     }},
    {PropCode::dpTabCount,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::dpTabAdd, PxToTwipsX(80)), 0);
         // One tab added gives a count of 1.
         EXPECT_EQ(t.Short(PropCode::dpTabCount), 1);
     }},
    {PropCode::dpTabAdd,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::dpTabAdd, PxToTwipsX(80)), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         // Applying the scratch format carries its tab onto paragraph 1.
         EXPECT_EQ(TabsCount(t.Par(1)), 1);
     }},
    {PropCode::dpTabDel,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::dpTabAdd, PxToTwipsX(80)), 0);
         // Deleting at exactly the added position leaves no tabs.
         ASSERT_EQ(t.Set(PropCode::dpTabDel, PxToTwipsX(80)), 0);
         EXPECT_EQ(t.Short(PropCode::dpTabCount), 0);
     }},
    {PropCode::dpTabAlignment,
     [](PropDoc& t) {
         // As with TabAlignment, index -1 presets the alignment for the tab added next.
         ASSERT_EQ(t.SetIndexed(PropCode::dpTabAlignment, -1, 3), 0);
         ASSERT_EQ(t.Set(PropCode::dpTabAdd, PxToTwipsX(80)), 0);
         EXPECT_EQ(Indexed(t, PropCode::dpTabAlignment, 0), 3);
     }},
    {PropCode::dpBorder,
     [](PropDoc& t) {
         ASSERT_EQ(t.Set(PropCode::dpBorder, 0x5), 0);
         ASSERT_EQ(t.Set(PropCode::DPtoParP, 1), 0);
         // The caret goes into paragraph 1 so the Border GET reads the border applied there.
         Select(t, 13, 0);
         EXPECT_EQ(t.Long(PropCode::Border), 0x5);
     }},
};

TEST(PropEffects, EveryCodeHasItsEffect) {
    // Set before any control is built, so the PrinterDC row can open a PDF printer. The 1
    // overwrites any existing value.
    setenv("KELVOR_PRINTER", "pdf", 1);
    // Collects each row's code as a number to find duplicates and to count the rows covered.
    std::set<std::int32_t> codes;
    for (const Effect& effect : kEffects) {
        // Every failure inside the row is labelled with the numeric code, so a failing row can be
        // found.
        SCOPED_TRACE(static_cast<int>(effect.code));
        // insert returns false for a code already seen, which marks a row listed twice.
        EXPECT_TRUE(codes.insert(static_cast<std::int32_t>(effect.code)).second) << "listed twice";
        // A fresh control per row keeps one row's changes from reaching the next.
        PropDoc t({"Alpha beta", "gamma"});
        // ASSERT failures in a check end that row only; the loop carries on.
        effect.check(t);
    }
    // The table covers every code the dispatchers serve.
    EXPECT_EQ(codes.size(), 123u);
}

}  // namespace
