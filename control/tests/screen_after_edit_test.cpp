// What the user sees after an edit: the control's pixels on the screen equal a full repaint of the
// same document, whatever the edit, and a keystroke costs the screen one update of the changed band.
// Keys arrive as Qt key events on the shown control's widget.
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "control/ext_modules.h"
#include "control/tests/host/key_strokes.h"
#include "control/tests/live_control.h"
#include "engine/cursor_lines.h"
#include "engine/paragraph.h"
#include "engine/text_pos.h"
#include "platform/win/window_widget.h"
#include "render/line_record.h"

namespace {

// Counts the paint events a widget gets, with the area of the last one.
class PaintCounter : public QObject {
  public:
    int count = 0;
    QRegion lastArea;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            lastArea = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

class ScreenAfterEdit : public LiveControl {
  public:
    using LiveControl::Doc;
    QWidget* Widget() { return win::WidgetFromWindow(window); }
    // The loop runs until the keys have been worked through and the screen shows the result: a few
    // turns whatever the time (a busy machine may give one turn more than 25 ms), then a while.
    static void Settle() {
        for (int turn = 0; turn < 8; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents);
        Pump(25);
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SendKeyStroke(Widget(), key, modifiers);
        Settle();
    }
    void Keys(const std::string& text) {
        for (char c : text) SendCharacter(Widget(), c);
        Settle();
    }
    void Load(const std::string& rtf) {
        SetProp(PropCode::FText, reinterpret_cast<win::LPARAM>(rtf.c_str()));
        Pump(250);
        ASSERT_GT(Doc()->parCount, 3) << rtf;
    }
    // The control's pixels as the screen shows them: the top-level window's flushed picture.
    QImage OnScreen() {
        QWidget* widget = Widget();
        QWidget* top = widget->window();
        const QPoint at = widget->mapTo(top, QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Painting leaves embedded objects to the idle tick, which draws them once the document has been
    // quiet for a while.
    void AwaitObjectsDrawn() {
        PumpUntil([&] { return (Doc()->repaintMarks & 1) == 0; });
        Settle();
    }
    // The caret's column where it stands now.
    QRect CaretBox() {
        win::POINT caret{};
        win::GetCaretPos(&caret);
        return QRect(caret.x - 2, caret.y, 5, Doc()->caret.height + 1);
    }
    // Pixels that differ between the screen now and after the whole window is painted again; the
    // caret's column is left out, where it stood for either picture (the repaint hides it until
    // the next tick, which may place it anew).
    int DifferingPixels(const std::string& what) {
        // A jump scrolls the view on the next tick: two of them pass (a busy machine delays one).
        Pump(250);
        Settle();
        AwaitObjectsDrawn();
        const QImage shown = OnScreen();
        const QRect caretShown = CaretBox();
        scrolls = {Doc()->scrollVert, 0};
        differences = QRect();
        PaintCounter painted;
        Widget()->installEventFilter(&painted);
        win::InvalidateRect(window, nullptr, win::TRUE);
        win::UpdateWindow(window);
        PumpUntil([&] { return painted.count > 0; });
        Widget()->removeEventFilter(&painted);
        Settle();
        AwaitObjectsDrawn();
        const QImage full = OnScreen();
        scrolls.second = Doc()->scrollVert;
        const QRect caretFull = CaretBox();
        // The client area: the scroll bars are Qt's own widgets and follow on the tick.
        win::RECT client{};
        win::GetClientRect(window, &client);
        int differing = 0;
        for (int y = 0; y < std::min<int>(client.bottom, shown.height()); ++y)
            for (int x = 0; x < std::min<int>(client.right, shown.width()); ++x)
                if (!caretShown.contains(x, y) && !caretFull.contains(x, y) &&
                    shown.pixel(x, y) != full.pixel(x, y)) {
                    ++differing;
                    differences |= QRect(x, y, 1, 1);
                }
        if (differing > 0) {
            const QRect around = differences.adjusted(-8, -8, 8, 8);
            const auto save = [&](const QImage& image, const char* kind) {
                image.copy(around)
                    .scaled(around.size() * 4)
                    .save(QDir::temp().filePath(
                        QString::fromStdString("screen-" + what + "-" + kind + ".png")));
            };
            save(shown, "shown");
            save(full, "full");
        }
        return differing;
    }
    // Where the pixels of the last comparison differed, and the view's position before and after
    // its full repaint.
    QRect differences;
    std::pair<std::int32_t, std::int32_t> scrolls;
};

constexpr const char* kFourLines =
    "A plan of several words that runs over four lines of this narrow window, so that deleting in "
    "its first line moves every line after it and the paragraph loses a line at its end.";

// A word wider than the window: it is cut into pieces, one a line.
constexpr const char* kLongWord = "Wordsthatrunlongerthanalineofthewindowcanhold";

std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\f0\\fs20 " +
           body + "}";
}

// "Above", a paragraph of four lines, "Below one", "Below two", with the caret in the long
// paragraph's first line.
std::string FourLineDocument(const std::string& format = "") {
    return Rtf("Above\\par " + format + kFourLines +
               "\\par\\pard Below one\\par Below two\\par Below three\\par");
}

// Taller than the window, so that the view can stand away from the top.
std::string TwelveLongParagraphs() {
    std::string body;
    for (int i = 0; i < 12; ++i) body += std::string(kFourLines) + "\\par ";
    return Rtf(body);
}

// "Above the table", two rows of two bordered cells whose text stands right, and two lines below.
std::string RightAlignedCells(const std::string& first = "One") {
    const std::string cells =
        "\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2000\\clbrdrt\\clbrdrl"
        "\\clbrdrb\\clbrdrr\\cellx4200";
    return Rtf("Above the table\\par" + cells + "\\intbl\\qr " + first + "\\cell\\qr Two\\cell\\row" + cells +
               "\\intbl\\qr Three\\cell\\qr Four\\cell\\row\\pard Below one\\par Below two\\par");
}

class Reproductions : public ScreenAfterEdit, public testing::WithParamInterface<int> {
  public:
    void Down(int lines) {
        for (int i = 0; i < lines; ++i) Press(Qt::Key_Down);
    }
    void Repeat(int key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < times; ++i) Press(key, modifiers);
    }
    void Top() { Press(Qt::Key_Home, Qt::ControlModifier); }
    void Set(PropCode code, int value) {
        SetProp(code, value);
        Settle();
    }
    // Drags the vertical scroll bar's thumb and lets it go.
    void DragThumbBy(int by) {
        QScrollBar* bar = static_cast<win::WindowWidget*>(Widget())->ScrollBar(win::SB_VERT);
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->sliderPosition() + by);
        bar->setSliderDown(false);
        Settle();
    }
};

struct Reproduction {
    const char* name;
    std::string document;
    std::function<void(Reproductions*)> steps;
};

std::vector<Reproduction> ReproductionCases() {
    return {
        {"DeleteInFirstLine", FourLineDocument(),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             const std::int32_t height = DocPar(r->Doc(), 1)->height;
             r->Repeat(Qt::Key_Delete, 40);
             EXPECT_LT(DocPar(r->Doc(), 1)->height, height);
         }},
        {"BackspaceAtEveryLineStart", FourLineDocument(),
         [](Reproductions* r) {
             for (int line = 2; line <= 4; ++line) {
                 r->Top();
                 r->Down(line);
                 r->Press(Qt::Key_Home);
                 r->Repeat(Qt::Key_Backspace, 3);
             }
         }},
        {"DeleteSelectedWords", FourLineDocument(),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Repeat(Qt::Key_Right, 3, Qt::ControlModifier | Qt::ShiftModifier);
             r->Press(Qt::Key_Delete);
         }},
        {"DeleteSelectionOverParagraphs", FourLineDocument(),
         [](Reproductions* r) {
             r->Top();
             r->Down(2);
             r->Repeat(Qt::Key_Down, 3, Qt::ShiftModifier);
             r->Press(Qt::Key_Delete);
         }},
        {"LineBreakThenBackspace", FourLineDocument(),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Repeat(Qt::Key_Right, 2, Qt::ControlModifier);
             r->Press(Qt::Key_Return, Qt::ShiftModifier);
             r->Press(Qt::Key_Backspace);
         }},
        {"PageBreakThenBackspace", FourLineDocument(),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Repeat(Qt::Key_Right, 2, Qt::ControlModifier);
             r->Press(Qt::Key_Return, Qt::ControlModifier);
             r->Press(Qt::Key_Backspace);
         }},
        {"JustifiedMixedSizes", FourLineDocument("\\qj A {\\fs40 large} and {\\f1\\fs14 small} start. "),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Repeat(Qt::Key_Right, 4);
             r->Keys("wide words ");
             r->Repeat(Qt::Key_Delete, 9);
             r->Repeat(Qt::Key_Backspace, 7);
         }},
        {"TableCell",
         Rtf("Above\\par\\trowd\\cellx2000\\cellx4200\\intbl One\\cell Two\\cell\\row\\pard Below\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Keys("cell text that wraps in the cell ");
             r->Repeat(Qt::Key_Backspace, 20);
         }},
        {"CellGrowsAndShrinksItsRow",
         Rtf("Above\\par\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2000\\clbrdrt\\clbrdrl"
             "\\clbrdrb\\clbrdrr\\cellx4200\\intbl One\\cell Two\\par second\\cell\\row\\trowd\\cellx2000"
             "\\cellx4200\\intbl Three\\cell Four\\cell\\row\\pard Below\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_End);
             r->Keys(" and text that wraps in the cell");
             r->Repeat(Qt::Key_Backspace, 12);
             r->Keys(" more words that wrap once more in the cell");
             r->Repeat(Qt::Key_Backspace, 40);
         }},
        // The caret's moves leave the row's top line at the foot of the band they paint; the thumb
        // then moves the grid by an odd number of pixels.
        {"BorderlessGridAfterAnOddScroll", Rtf([] {
             std::string body;
             for (int i = 0; i < 6; ++i) body += std::string(kFourLines) + "\\par ";
             body += "\\trowd\\cellx2000\\cellx4200\\intbl One\\cell Two\\cell\\row\\pard ";
             for (int i = 0; i < 6; ++i) body += std::string(kFourLines) + "\\par ";
             return body;
         }()),
         [](Reproductions* r) {
             r->Press(Qt::Key_End, Qt::ControlModifier);
             r->Repeat(Qt::Key_Up, 24);
             const std::int32_t gridTop = r->Doc()->scrollVert;
             for (int by : {-37, 11, -1}) r->DragThumbBy(by);
             EXPECT_NE(r->Doc()->scrollVert, gridTop);
             EXPECT_NE((r->Doc()->scrollVert - gridTop) % 2, 0);
         }},
        {"ScrolledView", Rtf([] {
             std::string body;
             for (int i = 0; i < 30; ++i) body += std::string(kFourLines) + "\\par ";
             return body;
         }()),
         [](Reproductions* r) {
             r->Press(Qt::Key_End, Qt::ControlModifier);
             r->Repeat(Qt::Key_Up, 6);
             r->Repeat(Qt::Key_Delete, 8);
             r->Keys("some more words here ");
         }},
        // The view is moved away from the caret with the thumb; the line break then grows a
        // paragraph above the view, which pushes down all the view shows before the caret is
        // scrolled back into sight.
        {"LineBreakAboveTheView", TwelveLongParagraphs(),
         [](Reproductions* r) {
             r->Top();
             r->Repeat(Qt::Key_Right, 3, Qt::ControlModifier);
             r->DragThumbBy(187);
             EXPECT_GT(r->Doc()->scrollVert, DocPar(r->Doc(), 0)->height);
             r->Press(Qt::Key_Return, Qt::ShiftModifier);
         }},
        // The typed word fills the first line, and the characters typed ahead are inserted at once
        // with the caret ending on the next line, in the word that was split there before.
        {"TypeAheadEndsASplitWord",
         Rtf("Above\\par " + std::string(kLongWord) + kLongWord +
             " and more words\\par Below one\\par"
             " Below two\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Keys(std::string(kLongWord) + " ");
         }},
        // Enter at the start of a paragraph out of view, then back up into the empty paragraph: its
        // height must not change under the window when it is first painted.
        {"EnterOutOfViewThenUp", TwelveLongParagraphs(),
         [](Reproductions* r) {
             r->Top();
             r->DragThumbBy(180);
             r->Press(Qt::Key_Return);
             r->Press(Qt::Key_Up);
         }},
        // The line break moves the table below by a line's height, an odd number of pixels: its
        // dotted grid must show the dots where a fresh paint puts them.
        {"LineBreakAboveABorderlessGrid",
         Rtf("Above\\par " + std::string(kFourLines) +
             "\\par\\trowd\\cellx2000\\cellx4200\\intbl One\\cell Two\\cell\\row\\pard Below one\\par"
             " Below two\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             const std::int32_t height = DocPar(r->Doc(), 1)->height;
             r->Press(Qt::Key_Return, Qt::ShiftModifier);
             EXPECT_GT(DocPar(r->Doc(), 1)->height, height);
         }},
        // A page break's bar runs across the window; typing beside it in its cell paints it again,
        // and what the row's other cells and its grid show over it must stay over it.
        {"TypingBesideAPageBreakInACell",
         Rtf("Above\\par\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2000\\clbrdrt\\clbrdrl"
             "\\clbrdrb\\clbrdrr\\cellx4200\\intbl One\\cell Two\\cell\\row\\pard Below one\\par Below "
             "two\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_End);
             r->Press(Qt::Key_Return, Qt::ControlModifier);
             r->Press(Qt::Key_Left);
             r->Keys("x");
         }},
        // A page break in the row's second cell: its bar crosses the first cell, whose large text
        // reaches down beside it. Editing there paints that cell again, and the bar must stay over it.
        {"TypingInACellBesideAnotherCellsPageBreak",
         Rtf("Above\\par\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2000\\clbrdrt\\clbrdrl"
             "\\clbrdrb\\clbrdrr\\cellx4200\\intbl{\\fs36 One}\\cell Two\\page\\cell\\row\\pard "
             "Below one\\par Below two\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_Delete);
             r->Keys("x");
         }},
        // The selection's highlight reaches the window's top; deleted, it leaves a table as the
        // document's first paragraph, whose row starts below that top.
        {"DeletedSelectionBringsATableToTheTop",
         Rtf("Above the table\\par\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2000\\cellx4200\\intbl "
             "One"
             "\\cell Two\\cell\\row\\pard Below one\\par Below two\\par Below three\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Press(Qt::Key_End, Qt::ShiftModifier);
             r->Press(Qt::Key_Right, Qt::ShiftModifier);
             r->Press(Qt::Key_Delete);
             EXPECT_NE(DocPar(r->Doc(), 0)->table, nullptr);
         }},
        // Two rows of right-aligned cells under the selection: a Delete over a selection that
        // starts before the table, or that spans its rows, leaves a selection standing, and so does
        // one that tag protection refuses; the highlight reaches the lines' right ends as a fresh
        // paint draws it.
        {"DeleteLeavesASelectionOverRightAlignedCells", RightAlignedCells(),
         [](Reproductions* r) {
             // From the end of a line `down` lines from the top, `extend` lines down to a line's end.
             const auto deleteFrom = [r](int down, int extend) {
                 r->Top();
                 r->Down(down);
                 r->Press(Qt::Key_End);
                 r->Repeat(Qt::Key_Down, extend, Qt::ShiftModifier);
                 r->Press(Qt::Key_End, Qt::ShiftModifier);
                 r->Press(Qt::Key_Delete);
                 EXPECT_FALSE(PosEqual(r->Doc()->selStart, r->Doc()->selEnd));
             };
             deleteFrom(0, 2);
             EXPECT_EQ(r->DifferingPixels("DeleteLeavesASelectionBeforeRightAlignedCells"), 0);
             deleteFrom(1, 1);
             EXPECT_EQ(r->DifferingPixels("DeleteLeavesASelectionAcrossRightAlignedRows"), 0);
             // A cell's line tagged, and at level -2 tagged text refuses the Delete.
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_Home);
             r->Press(Qt::Key_End, Qt::ShiftModifier);
             r->Set(PropCode::HTag, 7);
             r->Set(PropCode::WriteProtect, -2);
             const std::int32_t length = DocPar(r->Doc(), 1)->length;
             r->Press(Qt::Key_Delete);
             EXPECT_FALSE(PosEqual(r->Doc()->selStart, r->Doc()->selEnd));
             EXPECT_EQ(DocPar(r->Doc(), 1)->length, length);
         }},
        // An italic word ends a right-aligned line in a cell: its last glyph reaches past the line's
        // end into the cell's margin, and typing and deleting before it paint the line again there.
        {"ItalicOverhangAtARightAlignedCellsEnd", RightAlignedCells("{\\i\\fs28 of the window}"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_Home);
             for (int i = 0; i < 3; ++i) {
                 r->Keys("x");
                 r->Press(Qt::Key_Backspace);
             }
             r->Press(Qt::Key_Delete);
         }},
        // Hiding and showing hidden text in a document that has none: nothing is folded or unfolded,
        // and the selection goes all the same.
        {"HideAndShowWithNothingHidden", FourLineDocument(),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Repeat(Qt::Key_Right, 3, Qt::ControlModifier | Qt::ShiftModifier);
             r->Set(PropCode::ShowHidden, 0);
             EXPECT_EQ(r->DifferingPixels("HideWithNothingHidden"), 0);
             r->Repeat(Qt::Key_Down, 2, Qt::ShiftModifier);
             r->Set(PropCode::ShowHidden, 1);
         }},
        // A selection that starts with two page breaks is replaced by a long word in a larger size:
        // the word first grows the line it starts on, then wraps below it as it outgrows the line.
        {"LongWordReplacesPageBreaks", FourLineDocument(),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Keys("Onea ");
             r->Press(Qt::Key_Return, Qt::ControlModifier);
             r->Press(Qt::Key_Return, Qt::ControlModifier);
             r->Repeat(Qt::Key_Left, 2);
             r->Repeat(Qt::Key_Right, 10, Qt::ShiftModifier);
             r->Set(PropCode::FontSize, 16);
             r->Keys(std::string(kLongWord) + " ");
         }},
        // The last paragraph ends below the window, and a deleted page break takes two of its lines:
        // the strip it frees inside the window shows what stands below it, the paper.
        {"DeletedPageBreakFreesAStripAtTheWindowsFoot", Rtf([] {
             std::string body;
             for (int i = 0; i < 6; ++i) body += std::string(kFourLines) + "\\par ";
             return body + kFourLines;
         }()),
         [](Reproductions* r) {
             r->Press(Qt::Key_End, Qt::ControlModifier);
             r->Press(Qt::Key_Return, Qt::ControlModifier);
             r->Keys("a ");
             r->Repeat(Qt::Key_Left, 3);
             r->Press(Qt::Key_Return, Qt::ControlModifier);
             r->Keys("of several ");
             const std::int32_t height = DocPar(r->Doc(), 6)->height;
             r->Press(Qt::Key_Delete);
             EXPECT_LT(DocPar(r->Doc(), 6)->height, height);
         }},
        // Lines pasted into a table's first cell, then undone: the row goes back to its widths.
        {"UndonePasteIntoACell",
         Rtf("Above\\par\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2000\\clbrdrt\\clbrdrl"
             "\\clbrdrb\\clbrdrr\\cellx4200\\intbl One\\cell Two\\cell\\row\\pard Below one\\par Below "
             "two\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(2);
             r->Press(Qt::Key_Home);
             r->Repeat(Qt::Key_Down, 2, Qt::ShiftModifier);
             r->Press(Qt::Key_C, Qt::ControlModifier);
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_Right);
             r->Press(Qt::Key_V, Qt::ControlModifier);
             EXPECT_EQ(r->DifferingPixels("PasteIntoACell"), 0);
             r->Press(Qt::Key_Backspace, Qt::AltModifier);
         }},
        // Typing among words of several formats: each run of words is drawn in one piece, italics
        // and underlines word by word, and the lines typed into look as a full repaint draws them.
        {"TypingAmongFormattedWords",
         Rtf("Above\\par Plain words then {\\i italic words that lean} and {\\ul under lined words} "
             "then {\\b\\f1\\fs28 large bold ones} and {\\cf1 more} plain words to wrap.\\par Below\\par "
             "Below two"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Repeat(Qt::Key_Right, 18);
             r->Keys("ff ");
             r->Repeat(Qt::Key_Right, 30);
             r->Keys("x ");
             r->Repeat(Qt::Key_Right, 25);
             r->Keys("of several ");
             r->Repeat(Qt::Key_Backspace, 4);
         }},
        // The view's top stands at the first paragraph's foot; a larger size over that paragraph and
        // the next makes the first taller, and it reaches over the view's top when the idle work
        // lays it out. All the window shows moves down with the paragraphs below it. (A table in
        // the document has paragraphs found by their boxes, not by their tops alone.)
        {"LargerSizeJustAboveTheView",
         Rtf("Above\\par " + std::string(kFourLines) +
             "\\par\\trowd\\cellx2000\\cellx4200\\intbl One\\cell Two\\cell\\row\\pard Below one\\par"
             " Below two\\par Below three\\par Below four\\par Below five\\par Below six\\par Below "
             "seven\\par Below eight\\par Below nine\\par Below ten\\par Below eleven\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Repeat(Qt::Key_Down, 2, Qt::ShiftModifier);
             const std::int32_t height = DocPar(r->Doc(), 0)->height;
             r->DragThumbBy(height);
             ASSERT_EQ(r->Doc()->scrollVert, height);
             r->Set(PropCode::FontSize, 14);
             EXPECT_EQ(r->Doc()->scrollVert, height);
         }},
        // Typing in a line that keeps its breaks repaints it from the changed word on. Large italic
        // glyphs lean over their neighbours: a leaning "j" over the one-letter word before it, which
        // Backspace takes out, and "ff" beside letters typed and taken out on either side.
        {"LeaningGlyphsBesideTheChange",
         Rtf("Above\\par\\li660 a {\\f1\\i\\fs96 j }words {\\f1\\i\\fs44 ff}more\\par\\pard Below one\\par "
             "Below two\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_Home);
             r->Press(Qt::Key_Right);
             r->Press(Qt::Key_Backspace);
             EXPECT_EQ(r->DifferingPixels("LeaningGlyphOverAShrunkWord"), 0);
             r->Keys("a");
             EXPECT_EQ(r->DifferingPixels("LeaningGlyphOverAGrownWord"), 0);
             r->Repeat(Qt::Key_Right, 11);  // between "ff" and "more"
             r->Keys("x");
             EXPECT_EQ(r->DifferingPixels("LeaningGlyphsBeforeATypedLetter"), 0);
             r->Press(Qt::Key_Backspace);
             r->Repeat(Qt::Key_Left, 1);  // between the two "f"s
             r->Keys("x");
             EXPECT_EQ(r->DifferingPixels("LeaningGlyphsAroundATypedLetter"), 0);
             r->Press(Qt::Key_Backspace);
         }},
        // Pairs that a kerning font would draw closer stand on both sides of the caret.
        {"KernedPairsAcrossTheChange",
         Rtf("Above\\par {\\f1\\fs40 WAVE To AVAV Ty}\\par Below one\\par Below two\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_Home);
             for (const int place : {1, 6, 9}) {
                 r->Press(Qt::Key_Home);
                 r->Repeat(Qt::Key_Right, place);
                 r->Keys("V");
                 EXPECT_EQ(r->DifferingPixels("KernedPairTyped" + std::to_string(place)), 0);
                 r->Press(Qt::Key_Backspace);
                 EXPECT_EQ(r->DifferingPixels("KernedPairTakenOut" + std::to_string(place)), 0);
             }
         }},
        // Letters typed one by one into a line's last word until it goes down to the next line,
        // then taken out until it comes back; centred and right-aligned lines move every word.
        {"WordMovesToTheNextLineAndBack",
         Rtf("Above\\par " + std::string(kFourLines) +
             "\\par\\qc Centred words on a line nearly as wide as it\\par\\qr Right words on a line nearly "
             "as wide as it\\par\\pard Below\\par"),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_End);
             r->Press(Qt::Key_Left);  // into the line's last word, which the letters lengthen
             const auto secondLine = [r] { return ParLine(DocPar(r->Doc(), 1), 1)->start; };
             const std::int32_t wrapped = secondLine();
             while (secondLine() == wrapped && DocPar(r->Doc(), 1)->length < 400) r->Keys("w");
             EXPECT_EQ(r->DifferingPixels("WordMovedToTheNextLine"), 0);
             // A blank before its last letter takes the rest back up, the letter staying below.
             r->Press(Qt::Key_Left);
             r->Keys(" ");
             EXPECT_GT(secondLine(), wrapped);
             EXPECT_EQ(r->DifferingPixels("WordSplitOverTwoLines"), 0);
             r->Press(Qt::Key_Backspace);
             while (secondLine() != wrapped && DocPar(r->Doc(), 1)->length > 0) r->Press(Qt::Key_Backspace);
             EXPECT_EQ(r->DifferingPixels("WordCameBack"), 0);
             // Letters deleted in the middle of the line until the next line's first word comes up.
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_End);
             r->Repeat(Qt::Key_Left, 12);
             while (secondLine() == wrapped && DocPar(r->Doc(), 1)->length > 0) r->Press(Qt::Key_Delete);
             EXPECT_EQ(r->DifferingPixels("WordCameUp"), 0);
             for (const int down : {5, 6}) {
                 r->Top();
                 r->Down(down);
                 r->Press(Qt::Key_End);
                 r->Keys("s");
                 EXPECT_EQ(r->DifferingPixels("AlignedLineTyped" + std::to_string(down)), 0);
                 r->Press(Qt::Key_Backspace);
             }
         }},
        // A right-aligned cell line ends in a blank that hangs past the cell's right edge. The
        // selection grows over the blank, then over the paragraph's break into the next cell: the
        // break's box shows as a fresh paint draws it, at the line's right edge.
        {"SelectionGrowsOverAHangingBlankAndTheBreak", RightAlignedCells("plan "),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Press(Qt::Key_End);
             ASSERT_EQ(r->Doc()->cursor.offset, DocPar(r->Doc(), 1)->length);
             r->Press(Qt::Key_Left);
             r->Repeat(Qt::Key_Right, 2, Qt::ShiftModifier);
             EXPECT_EQ(r->Doc()->selEnd.par, 2);
             EXPECT_EQ(r->DifferingPixels("SelectionGrownOverTheBreak"), 0);
             r->Press(Qt::Key_Left, Qt::ShiftModifier);
         }},
        {"SelectionShowing", FourLineDocument(),
         [](Reproductions* r) {
             r->Top();
             r->Down(1);
             r->Repeat(Qt::Key_Delete, 4);
             r->Repeat(Qt::Key_Down, 2, Qt::ShiftModifier);
         }},
    };
}

TEST_P(Reproductions, ScreenEqualsAFullRepaint) {
    const Reproduction c = ReproductionCases()[static_cast<std::size_t>(GetParam())];
    Load(c.document);
    c.steps(this);
    EXPECT_EQ(DifferingPixels(c.name), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Edits, Reproductions,
                         testing::Range(0, static_cast<int>(ReproductionCases().size())),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(
                                 ReproductionCases()[static_cast<std::size_t>(info.param)].name);
                         });

// Backspace's own character stops the repaint that its key-down starts. With no further key waiting
// the rest is painted at once: the screen shows the whole change while the key is still held.
TEST_F(ScreenAfterEdit, AHeldBackspaceShowsTheWholeChangeBeforeItsRelease) {
    Load(Rtf("Above\\par " + std::string(kFourLines) +
             "\\par Below one\\par Below two\\par Below three\\par"));
    // At the start of the long paragraph's second line: Backspace takes the blank before it, the
    // word it joined goes down a line, and the lines after it change too.
    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Home);
    Pump(250);
    Settle();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &press);
    const QImage held = OnScreen();
    const QRect caretHeld = CaretBox();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &release);
    Pump(250);
    Settle();
    const QImage settled = OnScreen();
    const QRect caretSettled = CaretBox();
    int later = 0;
    for (int y = 0; y < std::min(held.height(), settled.height()); ++y)
        for (int x = 0; x < std::min(held.width(), settled.width()); ++x)
            if (!caretHeld.contains(x, y) && !caretSettled.contains(x, y) &&
                held.pixel(x, y) != settled.pixel(x, y))
                ++later;
    EXPECT_EQ(later, 0) << "pixels that changed only after the key was let go";
    EXPECT_EQ(DifferingPixels("HeldBackspace"), 0);
}

// Pictures of the picture module stand in the text as one character each; typing and deleting beside
// them, deleting them and undoing moves them about the lines, and each must show where a fresh paint
// puts it.
class PictureEdits : public ScreenAfterEdit {
  public:
    void SetUp() override {
        ScreenAfterEdit::SetUp();
        ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
    }
    // The control goes first, so that its pictures are destroyed while their module is loaded.
    void TearDown() override {
        ScreenAfterEdit::TearDown();
        ExtModulesClear();
    }
    // The pictures of the paragraph that holds them: its object marks.
    long Pictures() {
        const ParRecord* par = DocPar(Doc(), 1);
        return std::count(par->text, par->text + par->length, '\n');
    }
    void Undo() { Press(Qt::Key_Backspace, Qt::AltModifier); }
    // The black squares of chequers that the screen shows: solid blocks that no glyph's stroke makes,
    // counted by their top left corners.
    int ChequerSquaresShown() {
        const QImage screen = OnScreen();
        const auto black = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < screen.width() && y < screen.height() &&
                   qGray(screen.pixel(x, y)) < 32;
        };
        int squares = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                if (!black(x, y) || black(x - 1, y) || black(x, y - 1)) continue;
                bool solid = true;
                for (int dy = 0; dy < 6 && solid; ++dy)
                    for (int dx = 0; dx < 6 && solid; ++dx) solid = black(x + dx, y + dy);
                if (solid) ++squares;
            }
        return squares;
    }
};

// A chequer of sixteen by sixteen pixels in squares of four, shown at 32 by 32: taller than the line
// it stands in, so it sets the line's height.
std::string Chequer() {
    std::string rows;
    for (int row = 0; row < 16; ++row) rows += row / 4 % 2 == 0 ? "f0f0" : "0f0f";
    return "{\\pict\\wbitmap0\\picw16\\pich16\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picwgoal480"
           "\\pichgoal480 " +
           rows + "}";
}

TEST_F(PictureEdits, ScreenEqualsAFullRepaintAroundPictures) {
    Load(Rtf("Above\\par Before " + Chequer() + " between " + Chequer() +
             " after the pictures, with words enough to wrap in this narrow window.\\par Below "
             "one\\par Below two\\par"));
    ASSERT_EQ(Pictures(), 2);
    struct Step {
        const char* name;
        std::function<void()> keys;
        long pictures;  // after the step
    };
    const auto repeat = [&](int key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < times; ++i) Press(key, modifiers);
    };
    // The caret starts after "Bef" and stays in front of the first picture until it is stepped over.
    const Step steps[] = {
        {"TypeBeforeThePictures",
         [&] {
             Press(Qt::Key_Home, Qt::ControlModifier);
             Press(Qt::Key_Down);
             repeat(Qt::Key_Right, 3);
             Keys("ore words pushed bef");
         },
         2},
        {"DeleteUpToAPicture", [&] { repeat(Qt::Key_Delete, 4); }, 2},
        {"DeleteAPicture", [&] { Press(Qt::Key_Delete); }, 1},
        {"UndoTheDeletion", [&] { Undo(); }, 2},
        {"BackspaceOverAPicture",
         [&] {
             Press(Qt::Key_Right);
             Press(Qt::Key_Backspace);
         },
         1},
        {"UndoTheBackspace", [&] { Undo(); }, 2},
        {"TypeBesideAPicture", [&] { Keys("typed "); }, 2},
        {"UndoTheTyping", [&] { Undo(); }, 2},
        {"DeleteALineWithBothPictures",
         [&] {
             Press(Qt::Key_Home);
             Press(Qt::Key_End, Qt::ShiftModifier);
             Press(Qt::Key_Delete);
         },
         0},
        {"UndoTheSelection", [&] { Undo(); }, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.keys();
        EXPECT_EQ(Pictures(), step.pictures);
        EXPECT_EQ(DifferingPixels(std::string("Pictures") + step.name), 0);
        EXPECT_EQ(ChequerSquaresShown(), 8 * step.pictures);
    }
}

// Text held out of the document, folded away or kept by undo, comes back at the width the document
// has now: its lines break as a fresh load at that width breaks them.
class WidthWhileHeld : public ScreenAfterEdit {
  public:
    // Each paragraph's right indent (what the document's width leaves beside its text) and the starts
    // of its lines.
    static std::vector<std::vector<std::int32_t>> Breaks(const RYXTEXT* document) {
        std::vector<std::vector<std::int32_t>> breaks;
        for (std::int32_t p = 0; p < document->parCount; ++p) {
            const ParRecord* par = DocPar(document, p);
            std::vector<std::int32_t> starts{document->docWidth - par->left - par->width};
            if ((par->flags & kParLinesValid) == 0) starts.push_back(-1);
            for (std::uint32_t i = 0; i < par->lines.count; ++i)
                starts.push_back(DAAt<LineRecord>(&par->lines, i)->start);
            breaks.push_back(starts);
        }
        return breaks;
    }
    // The same text loaded into a new control of the same size at the narrow width.
    static std::vector<std::vector<std::int32_t>> FreshBreaks(const std::string& rtf) {
        SitedControl fresh{{.width = 320, .height = 240}};
        const auto set = [&](PropCode code, win::LPARAM value) {
            MCTRCtlProc(fresh.get(), fresh.Window(), MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
        };
        set(PropCode::DocWidth, kNarrowTwips);
        set(PropCode::FText, reinterpret_cast<win::LPARAM>(rtf.c_str()));
        const RYXTEXT* document = fresh->Block().document;
        PumpUntil([&] { return Breaks(document).back().size() > 1; });
        Settle();
        return Breaks(document);
    }
    void Undo() { Press(Qt::Key_Backspace, Qt::AltModifier); }
    void Narrow() {
        SetProp(PropCode::DocWidth, kNarrowTwips);
        Settle();
    }
    static constexpr std::int32_t kNarrowTwips = 2700;
};

TEST_F(WidthWhileHeld, HeldParagraphsComeBackAtTheCurrentWidth) {
    const std::string notes = Rtf(
        "\\pard Above\\par {\\v\\cf1 A hidden note of advice, long enough to wrap over several lines of the "
        "window at either width.\\par\\ri1440 A second note that wraps as well, in words of its own.\\par}"
        "\\pard Below one\\par Below two\\par");
    struct Case {
        const char* name;
        std::function<void()> steps;
    };
    const Case cases[] = {
        {"DeletionUndone",
         [&] {
             Press(Qt::Key_Home, Qt::ControlModifier);
             Press(Qt::Key_Down);
             for (int i = 0; i < 6; ++i) Press(Qt::Key_Down, Qt::ShiftModifier);
             Press(Qt::Key_Delete);
             Narrow();
             Undo();
         }},
        {"ShownAfterFolding",
         [&] {
             SetProp(PropCode::ShowHidden, 0);
             Settle();
             Narrow();
             SetProp(PropCode::ShowHidden, 1);
         }},
        {"FoldedAgainByUndo",
         [&] {
             SetProp(PropCode::ShowHidden, 0);
             Settle();
             SetProp(PropCode::ShowHidden, 1);
             Settle();
             Narrow();
             Undo();
             SetProp(PropCode::ShowHidden, 1);
         }},
    };
    std::vector<std::vector<std::vector<std::int32_t>>> shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProp(PropCode::DocWidth, 0);
        Load(notes);
        c.steps();
        ASSERT_EQ(DifferingPixels(std::string("Held") + c.name), 0);
        shown.push_back(Breaks(Doc()));
    }
    const auto fresh = FreshBreaks(notes);
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], fresh) << cases[i].name;
}

// Random edits of every kind over a document with justified, mixed-size, hidden and table text.
class RandomEdits : public ScreenAfterEdit, public testing::WithParamInterface<unsigned> {
  public:
    // Forty random steps from the seed, each compared with a full repaint. With formats, the steps
    // also align paragraphs and set character formats through the properties, and delete selections
    // made with Shift and the arrows, over a document that has right-aligned cells as well; the seeds
    // without them keep the sequences they found their faults with.
    void Edit(bool formats);
};

void RandomEdits::Edit(bool formats) {
    std::string body = "Above\\par\\qj ";
    body += kFourLines;
    body += " {\\fs36 Large} and {\\f1\\fs12 small}{\\v  hidden words} end.\\par\\pard ";
    // Cells with borders: the dotted grid of a table without them starts its dots at the cell's
    // top, so that a row moved by an odd number of pixels shows them shifted.
    body +=
        "\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2200\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr"
        "\\cellx4400\\intbl One\\cell Two\\cell\\row\\pard ";
    if (formats) {
        const std::string cells =
            "\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2000\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr"
            "\\cellx4200";
        body += "Between\\par" + cells + "\\intbl\\qr One of the right\\cell\\qr Two\\cell\\row" + cells +
                "\\intbl\\qr Three\\cell\\qc Four in the centre\\cell\\row\\pard ";
    }
    for (int i = 0; i < 6; ++i) body += std::string("Below ") + kFourLines + "\\par ";
    Load(Rtf(body));
    // A paste brings only what this test copied, whatever the tests before it left there.
    QGuiApplication::clipboard()->clear();
    std::mt19937 random(GetParam());
    const char* words[] = {"a ", "plan ", "of several ", "Wordsthatrunlongerthanalineofthewindowcanhold ",
                           "x"};
    const int moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
    std::string log;
    for (int step = 0; step < 40; ++step) {
        const unsigned action = random() % (formats ? 18 : 14);
        log += std::to_string(action) + " ";
        switch (action) {
            case 0:
            case 1:
                Keys(words[random() % 5]);
                break;
            case 2:
                Press(Qt::Key_Backspace);
                break;
            case 3:
                Press(Qt::Key_Delete);
                break;
            case 4:
            case 5:
                for (unsigned i = random() % 4 + 1; i > 0; --i) Press(moves[random() % 6]);
                break;
            case 6:
                Press(Qt::Key_Return, Qt::ShiftModifier);
                break;
            case 7:
                Press(Qt::Key_Return, Qt::ControlModifier);
                break;
            case 8:
                Press(Qt::Key_Return);
                break;
            case 9:
                for (unsigned i = random() % 12 + 1; i > 0; --i)
                    SendKeyStroke(Widget(), random() % 3 ? Qt::Key_Right : Qt::Key_Down, Qt::ShiftModifier);
                Settle();
                Press(random() % 2 ? Qt::Key_Delete : Qt::Key_X);
                break;
            case 10:
                for (unsigned i = random() % 8 + 1; i > 0; --i)
                    SendKeyStroke(Widget(), Qt::Key_Left, Qt::ShiftModifier);
                Press(Qt::Key_C, Qt::ControlModifier);
                Press(Qt::Key_End);
                Press(Qt::Key_V, Qt::ControlModifier);
                break;
            case 11:
                for (unsigned i = random() % 10 + 1; i > 0; --i)
                    SendKeyStroke(Widget(), Qt::Key_Right, Qt::ShiftModifier);
                Settle();
                SetProp(random() % 2 ? PropCode::FontBold : PropCode::FontSize, random() % 2 ? 1 : 16);
                Settle();
                break;
            case 12:
                SetProp(PropCode::ShowHidden, GetProp(PropCode::ShowHidden) != 0 ? 0 : 1);
                Settle();
                break;
            case 13:
                Press(random() % 2 ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
                break;
            case 14: {
                // Left, right or centred, over the paragraphs of a selection reaching down or not.
                for (unsigned i = random() % 3; i > 0; --i)
                    SendKeyStroke(Widget(), Qt::Key_Down, Qt::ShiftModifier);
                Settle();
                SetProp(PropCode::Alignment, static_cast<win::LPARAM>(random() % 3));
                Settle();
                break;
            }
            case 15: {
                struct Format {
                    PropCode code;
                    win::LPARAM value;
                };
                static const Format kFormats[] = {
                    {PropCode::FontItalic, 1}, {PropCode::FontItalic, 0},       {PropCode::FontUnder, 1},
                    {PropCode::FontStrike, 1}, {PropCode::FontBold, 1},         {PropCode::FontSize, 8},
                    {PropCode::FontSize, 14},  {PropCode::FontColor, 0xC800C8},
                };
                for (unsigned i = random() % 10 + 1; i > 0; --i)
                    SendKeyStroke(Widget(), random() % 2 ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
                Settle();
                const Format& format = kFormats[random() % std::size(kFormats)];
                SetProp(format.code, format.value);
                Settle();
                break;
            }
            default: {
                const int arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
                for (unsigned i = random() % 8 + 1; i > 0; --i)
                    SendKeyStroke(Widget(), arrows[random() % 4], Qt::ShiftModifier);
                Settle();
                Press(random() % 2 ? Qt::Key_Delete : Qt::Key_Backspace);
                break;
            }
        }
        const std::string name = std::string(formats ? "formats-seed" : "seed") + std::to_string(GetParam()) +
                                 "-step" + std::to_string(step);
        ASSERT_EQ(DifferingPixels(name), 0)
            << "steps " << log << "; differing in (" << differences.x() << ", " << differences.y() << ") "
            << differences.width() << " x " << differences.height() << "; view at " << scrolls.first
            << ", then " << scrolls.second;
    }
}

TEST_P(RandomEdits, ScreenEqualsAFullRepaintAfterEveryStep) {
    Edit(false);
}

TEST_P(RandomEdits, ScreenEqualsAFullRepaintAfterFormatsAndSelections) {
    Edit(true);
}

// The seeds the suite runs (18: Enter in an empty paragraph, then Delete of an empty paragraph;
// 6: a line break above the view, then typing that outruns the paint while the view scrolls sideways;
// 2: hiding hidden text, when the tick's relayout breaks the paragraph again, then a line break; 26:
// Enter at the start of a paragraph out of view; 28: a split word completed by type-ahead; 112: a
// cut-short paint resumed after the view scrolled sideways; 7: a deleted selection that leaves the
// table first, then typing beside a page break in a cell; 106: hiding hidden text with a selection
// showing; 242: hiding hidden text with the caret in a taller line than the document's first);
// the steps with formats run over the same seeds (their seeds 39 and 87 found an italic glyph at a
// right-aligned cell line's end drawn again over its own pixels, a reproduction of its own now).
// KELVOR_SCREEN_SEEDS="first-last" runs that range instead, to scan for more findings outside the
// suite.
std::vector<unsigned> Seeds() {
    const char* range = std::getenv("KELVOR_SCREEN_SEEDS");
    unsigned first = 0;
    unsigned last = 0;
    if (range == nullptr || std::sscanf(range, "%u-%u", &first, &last) != 2 || last < first)
        return {1u, 2u, 3u, 6u, 7u, 18u, 26u, 28u, 106u, 112u, 242u};
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed <= last; ++seed) seeds.push_back(seed);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::ValuesIn(Seeds()));

// A letter typed near the end of a line that keeps its breaks updates the screen from the word it
// joins rightwards, not across the line.
TEST_F(ScreenAfterEdit, ALetterNearALinesEndUpdatesTheScreenFromItsWordOn) {
    Load(FourLineDocument());
    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_Down);
    Press(Qt::Key_End);
    Press(Qt::Key_Left);
    Pump(250);
    const std::int32_t lineEnd = ParLine(DocPar(Doc(), 1), 1)->start;
    PaintCounter painted;
    Widget()->installEventFilter(&painted);
    SendKeyStroke(Widget(), Qt::Key_X, Qt::NoModifier, "x");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    Widget()->removeEventFilter(&painted);
    ASSERT_EQ(ParLine(DocPar(Doc(), 1), 1)->start, lineEnd + 1);
    ASSERT_EQ(painted.count, 1);
    EXPECT_GT(painted.lastArea.boundingRect().left(), Widget()->width() / 4);
    EXPECT_EQ(DifferingPixels("LetterNearALinesEnd"), 0);
}

// One keystroke asks the screen for one update of the changed lines, and the scroll bars stay as
// they are: in a paragraph of its own and in a table's cell.
struct UpdateCase {
    const char* name;
    std::string document;
    int downs;  // from the top to the line typed in
};

class KeystrokeUpdates : public ScreenAfterEdit, public testing::WithParamInterface<UpdateCase> {};

TEST_P(KeystrokeUpdates, AKeystrokeUpdatesTheScreenOnceOverTheChangedBand) {
    Load(GetParam().document);
    Press(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < GetParam().downs; ++i) Press(Qt::Key_Down);
    Press(Qt::Key_End);
    Pump(250);
    PaintCounter painted;
    PaintCounter bar;
    Widget()->installEventFilter(&painted);
    auto* scrollBar = static_cast<win::WindowWidget*>(Widget())->ScrollBar(win::SB_VERT);
    ASSERT_TRUE(scrollBar->isVisible());
    scrollBar->installEventFilter(&bar);
    const int lineHeight = Doc()->caret.height;
    for (int key = 0; key < 6; ++key) {
        Pump(150);
        painted.count = 0;
        const bool insert = key % 2 == 0;
        SendKeyStroke(Widget(), insert ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier, insert ? "a" : "");
        // The key's result is on the screen before its events return, in one piece.
        EXPECT_EQ(painted.count, 1) << "key " << key;
        EXPECT_EQ(painted.lastArea.rectCount(), 1) << "key " << key;
        // Whatever the keystroke left queued runs too; a second update would come with it.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(painted.count, 1) << "key " << key;
        // What the screen takes is what was drawn: no piece taller than the line, and no more
        // pixels than a line's band.
        std::int64_t pixels = 0;
        for (const QRect& part : painted.lastArea) {
            EXPECT_LE(part.height(), lineHeight + 2) << "key " << key;
            pixels += static_cast<std::int64_t>(part.width()) * part.height();
        }
        EXPECT_LE(pixels, static_cast<std::int64_t>(Widget()->width() - 1) * (lineHeight + 2))
            << "key " << key;
    }
    EXPECT_EQ(bar.count, 0);
    Widget()->removeEventFilter(&painted);
    scrollBar->removeEventFilter(&bar);
    EXPECT_EQ(DifferingPixels(GetParam().name), 0);
}

std::string ManyParagraphs() {
    std::string body;
    for (int i = 0; i < 30; ++i) body += std::string(kFourLines) + "\\par ";
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Places, KeystrokeUpdates,
    testing::Values(UpdateCase{"Paragraph", Rtf("Short line\\par " + ManyParagraphs()), 0},
                    UpdateCase{"TableCell",
                               Rtf("Above\\par\\trowd\\cellx2000\\cellx4200\\intbl One\\cell Two\\cell\\row"
                                   "\\pard " +
                                   ManyParagraphs()),
                               1}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

}  // namespace
