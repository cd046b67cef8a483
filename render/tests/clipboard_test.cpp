// Cut, copy and paste through the desktop's clipboard between real controls, and the data of drops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <string>

#include "engine/call_context.h"
#include "engine/engine_block.h"
#include "engine/font_table.h"
#include "engine/run_list.h"
#include "engine/tests/prop_doc.h"
#include "engine/tests/test_document.h"
#include "platform/ole/drag_drop.h"
#include "platform/win/clipboard.h"
#include "platform/win/global_bytes.h"
#include "platform/win/global_memory.h"
#include "render/clipboard.h"

namespace {

// Values of the ClipboardAction property; 0 and 4 are refused as user errors.
constexpr int kCut = 1;
constexpr int kCopy = 2;
constexpr int kPaste = 3;

QClipboard* Desktop() {
    return QApplication::clipboard();
}

// The clipboard takes ownership of the QMimeData.
void PutOnDesktop(const char* mime, const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(mime, bytes);
    Desktop()->setMimeData(data);
}

// Empty when the clipboard holds no such format.
std::string DesktopBytes(const char* mime) {
    const QMimeData* data = Desktop()->mimeData();
    if (data == nullptr || !data->hasFormat(mime)) return {};
    return data->data(mime).toStdString();
}

// Reads the font run value at the offset and answers that font's bold flag.
bool BoldAt(PropDoc& t, std::int32_t par, std::int32_t offset) {
    const std::int32_t font = RunsValueAt(&DocPar(t.doc, par)->fontRuns, offset);
    return FontAt(t.doc->fonts, font).bold != 0;
}

// A copy puts plain text and RTF with its bold control word on the clipboard; pasting into another
// control keeps the run.
TEST(Clipboard, CopiesAFormattedSelectionIntoASecondControl) {
    PropDoc source({""});
    ASSERT_EQ(source.SetText(PropCode::FText, "{\\rtf1 plain \\b bold\\b0  end\\par}"), 0);
    source.Select(0, 0, 0, 10);  // "plain bold"
    ASSERT_EQ(source.Set(PropCode::ClipboardAction, kCopy), 0);
    EXPECT_EQ(DocText(source.doc), "plain bold end||");  // a copy leaves the source alone
    EXPECT_EQ(Desktop()->text().toStdString(), "plain bold");
    EXPECT_NE(DesktopBytes("text/rtf").find("\\b"), std::string::npos);

    PropDoc target({"[]"});
    target.Caret(0, 1);
    ASSERT_EQ(target.Set(PropCode::ClipboardAction, kPaste), 0);
    EXPECT_EQ(DocText(target.doc), "[plain bold]|");
    // The cursor ends behind the pasted text, and the bold run came along.
    EXPECT_EQ(target.doc->cursor.par, 0);
    // 1 for the opening bracket plus the 10 pasted characters.
    EXPECT_EQ(target.doc->cursor.offset, 11);
    EXPECT_FALSE(BoldAt(target, 0, 3));  // "plain"
    EXPECT_TRUE(BoldAt(target, 0, 8));   // "bold"
    EXPECT_FALSE(BoldAt(target, 0, 11));
}

// FormatPaste 0 copies and pastes plain text only; -1 lets the paste take the RTF beside it.
TEST(Clipboard, WithoutFormatPasteOnlyPlainTextGoesBothWays) {
    PropDoc t({"alpha beta"});
    ASSERT_EQ(t.Set(PropCode::FormatPaste, 0), 0);
    t.Select(0, 0, 0, 5);
    ASSERT_EQ(t.Set(PropCode::ClipboardAction, kCopy), 0);
    EXPECT_EQ(Desktop()->text().toStdString(), "alpha");
    EXPECT_FALSE(Desktop()->mimeData()->hasFormat("text/rtf"));

    // RTF beside the text is passed over.
    auto* both = new QMimeData;
    both->setText("plain");
    both->setData("text/rtf", "{\\rtf1 rich}");
    Desktop()->setMimeData(both);
    t.Caret(0, 10);
    ASSERT_EQ(t.Set(PropCode::ClipboardAction, kPaste), 0);
    // Only the plain text is inserted at the caret.
    EXPECT_EQ(DocText(t.doc), "alpha betaplain|");
    ASSERT_EQ(t.Set(PropCode::FormatPaste, -1), 0);
    ASSERT_EQ(t.Set(PropCode::ClipboardAction, kPaste), 0);
    // With RTF preferred, the same clipboard now gives rich.
    EXPECT_EQ(DocText(t.doc), "alpha betaplainrich|");
}

TEST(Clipboard, PastesPlainTextOfAnotherProgram) {
    // The UTF-8 é arrives as the single byte 0xE9, and the newline starts a paragraph. The cursor
    // ends after "second line", at offset 11 of paragraph 1.
    Desktop()->setText(QString::fromUtf8("caf\u00e9 au lait\nsecond line"));
    PropDoc t({"<>"});
    t.Caret(0, 1);
    ASSERT_EQ(t.Set(PropCode::ClipboardAction, kPaste), 0);
    EXPECT_EQ(DocText(t.doc), "<caf\xe9 au lait|second line>|");
    EXPECT_EQ(t.doc->cursor.par, 1);
    EXPECT_EQ(t.doc->cursor.offset, 11);
    // A paste marks the data changed as -1.
    EXPECT_EQ(t.control->GetDataChanged(), -1);
}

TEST(Clipboard, CutRemovesTheSelectionAndUndoBringsItBack) {
    PropDoc t({"keep this out", "next"});
    t.Select(0, 4, 0, 9);
    ASSERT_EQ(t.Set(PropCode::ClipboardAction, kCut), 0);
    EXPECT_EQ(DocText(t.doc), "keep out|next|");
    EXPECT_EQ(Desktop()->text().toStdString(), " this");
    ASSERT_EQ(t.Set(PropCode::UnDoAction, 1), 0);
    EXPECT_EQ(DocText(t.doc), "keep this out|next|");
}

TEST(Clipboard, ACutWhoseCopyFailsDeletesNothing) {
    PropDoc t({"keep this out"});
    t.Select(0, 4, 0, 9);
    // Another window holds the clipboard open: the copy cannot reach it.
    ASSERT_TRUE(win::OpenClipboard(nullptr));
    EXPECT_NE(t.Set(PropCode::ClipboardAction, kCut), 0);
    win::CloseClipboard();
    EXPECT_EQ(DocText(t.doc), "keep this out|");
}

TEST(Clipboard, UndoingAPasteTakesItOutAndRestoresTheSelectionItReplaced) {
    const struct {
        const char* pasted;
        const char* after;
    } cases[] = {{"NEW", "one NEW three|"}, {"NEW\nLINES\nHERE", "one NEW|LINES|HERE three|"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        Desktop()->setText(c.pasted);
        PropDoc t({"one two three"});
        t.Select(0, 4, 0, 7);
        ASSERT_EQ(t.Set(PropCode::ClipboardAction, kPaste), 0);
        EXPECT_EQ(DocText(t.doc), c.after);
        ASSERT_EQ(t.Set(PropCode::UnDoAction, 1), 0);
        EXPECT_EQ(DocText(t.doc), "one two three|");
        // After the single undo, nothing is left to undo.
        EXPECT_EQ(t.Short(PropCode::UnDoAction), 0);
    }
}

TEST(Clipboard, NothingSelectedOrAnUnknownActionChangesNothing) {
    Desktop()->setText("before");
    PropDoc t({"text"});
    t.Caret(0, 2);
    // Cut and copy with a bare caret succeed without touching the clipboard.
    for (const int action : {kCut, kCopy}) EXPECT_EQ(t.Set(PropCode::ClipboardAction, action), 0);
    EXPECT_EQ(Desktop()->text().toStdString(), "before");
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::ClipboardAction, 4)));
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::ClipboardAction, 0)));
    EXPECT_EQ(DocText(t.doc), "text|");
}

TEST(Clipboard, AnEmptyClipboardPastesNothing) {
    Desktop()->clear();
    PropDoc t({"stays"});
    t.Select(0, 0, 0, 5);
    EXPECT_EQ(t.Set(PropCode::ClipboardAction, kPaste), 0);
    EXPECT_EQ(DocText(t.doc), "stays|");  // not even the selection goes
    // No undo step is recorded either.
    EXPECT_EQ(t.Short(PropCode::UnDoAction), 0);
}

TEST(Clipboard, LargeTextGoesWholeBothWays) {
    // Far beyond a memory stream's chunk and the text properties' limit of 32000.
    std::string line(2000, 'x');
    std::string big;
    // 60 lines of 2000 x and CRLF make 120120 bytes; the trailing line end leaves an empty 61st
    // paragraph.
    for (int i = 0; i < 60; ++i) big += line + "\r\n";
    Desktop()->setText(QString::fromStdString(big));
    PropDoc t({""});
    ASSERT_EQ(t.Set(PropCode::ClipboardAction, kPaste), 0);
    ASSERT_EQ(t.doc->parCount, 61);
    for (int p = 0; p < 60; ++p) ASSERT_EQ(DocPar(t.doc, p)->length, 2000) << p;

    t.Select(0, 0, 60, 0);
    Desktop()->clear();
    ASSERT_EQ(t.Set(PropCode::ClipboardAction, kCopy), 0);
    // 60 × 2000 characters, plus 59 separating line ends, plus the one before the empty last
    // paragraph, come to 120120 again.
    EXPECT_EQ(Desktop()->text().size(), static_cast<qsizetype>(big.size() - 2 * 60 + 2 * 59 + 2))
        << "paragraphs separated by line ends";
    EXPECT_GT(DesktopBytes("text/rtf").size(), big.size());
}

TEST(Clipboard, InvalidRtfLosesNothing) {
    // The third input's explicit length 27 ends it right after the run of nines, so its group
    // never closes either.
    const QByteArray broken[] = {
        "{\\rtf1 \\b unclosed group",
        "}}}}{\\rtf1 x",
        QByteArray("{\\rtf1 \x01\x02\xff\\'zz\\u99999999999 y}", 27),
        "not rtf at all",
    };
    for (const QByteArray& bytes : broken) {
        SCOPED_TRACE(bytes.toStdString());
        PropDoc t({"before", "after"});
        PutOnDesktop("text/rtf", bytes);
        t.Caret(0, 6);
        EXPECT_EQ(t.Set(PropCode::ClipboardAction, kPaste), 0);
        const std::string text = DocText(t.doc);
        // Nothing already there may be lost: the text still starts with "before", and the second
        // paragraph survives.
        EXPECT_EQ(text.rfind("before", 0), 0u) << text;
        EXPECT_NE(text.find("after|"), std::string::npos) << text;
    }
}

TEST(DropData, InsertsRtfOrPlainTextByTheFormatPreference) {
    struct Case {
        const char* name;
        std::int32_t formatPaste;
        bool withRtf;
        bool withText;
        const char* text;
    };
    // FormatPaste -1 prefers RTF and 0 plain text. Either format is used when it is the only one;
    // with neither, nothing is inserted.
    const Case cases[] = {
        {"rtf preferred", -1, true, true, "abRICHcd|"},
        {"text preferred", 0, true, true, "ab{plain}cd|"},
        {"only rtf, text preferred", 0, true, false, "abRICHcd|"},
        {"only text, rtf preferred", -1, false, true, "ab{plain}cd|"},
        {"neither", -1, false, false, "abcd|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropDoc t({"abcd"});
        ASSERT_EQ(t.Set(PropCode::FormatPaste, c.formatPaste), 0);
        t.Select(0, 2, 0, 2);
        auto* data = new ole::DataObject;
        if (c.withRtf)
            data->SetBytes(static_cast<ole::CLIPFORMAT>(RtfClipboardFormat()), "{\\rtf1 \\b {RICH}\\b0}");
        if (c.withText) data->SetBytes(static_cast<ole::CLIPFORMAT>(win::CF_TEXT), "{plain}");
        CallContext context;
        ASSERT_TRUE(ContextFromCtrl(&context, t.control.get()));
        // Answers 1 when something was inserted, 0 when the data object held neither format.
        EXPECT_EQ(PasteFromDataObject(&context, data), c.withRtf || c.withText ? 1 : 0);
        ContextRelease(&context);
        data->Release();
        EXPECT_EQ(DocText(t.doc), c.text);
    }
}

TEST(RenderSel, GivesTheSelectionInEitherFormat) {
    PropDoc t({"one", "two"});
    // From offset 1 of paragraph 0 to offset 2 of paragraph 1.
    t.Select(0, 1, 1, 2);
    CallContext context;
    ASSERT_TRUE(ContextFromCtrl(&context, t.control.get()));
    const win::HGLOBAL text = RenderSel(&context, win::CF_TEXT);
    const win::HGLOBAL rtf = RenderSel(&context, RtfClipboardFormat());
    // A format other than text and RTF gives no block.
    EXPECT_EQ(RenderSel(&context, 7), nullptr);
    ContextRelease(&context);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(rtf, nullptr);
    // Paragraphs in the text format are joined by CRLF.
    EXPECT_STREQ(win::GlobalBlockBytes(text).c_str(), "ne\r\ntw");
    const std::string written = win::GlobalBlockBytes(rtf);
    EXPECT_EQ(written.rfind("{\\rtf1", 0), 0u) << written;
    // The caller owns the returned blocks.
    win::GlobalFree(text);
    win::GlobalFree(rtf);
}

}  // namespace
