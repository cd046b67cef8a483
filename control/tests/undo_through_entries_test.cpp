// Undo as a host meets it: edits made only through the control's own entries (automation properties,
// keys on the shown control, the exported table functions) are undone one step at a time, and after
// each undo the saved document is byte for byte what it was before the step undone. The control is
// destroyed at the end of every sequence, so that a step that left freed memory behind shows.
#include <QClipboard>
#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "control/ctrl_registry.h"
#include "control/ext_modules.h"
#include "control/tests/host/key_strokes.h"
#include "control/tests/host_reference.h"
#include "control/tests/live_control.h"
#include "platform/ole/bstr.h"
#include "platform/ole/variant.h"

extern "C" {
std::int16_t RYX_INSERTTABLE(CtrlRef, std::int16_t, std::int16_t);
std::int16_t RYX_CONVERTTOTABLE(CtrlRef);
}

namespace {

using ole::DISPID;
using ole::LONG;
using ole::VARIANT;
using ole::VARTYPE;
using ole::VT_BOOL;
using ole::VT_BSTR;
using ole::VT_I2;
using ole::VT_I4;

// The mask the writer's plan files are saved with: fonts by their table, formats, objects in full.
constexpr int kPlanMask = 45;
// Steps the random driver lets stand before it undoes them all, well inside the stack's 99 records.
constexpr int kUnwindAt = 24;
// Steps of one random sequence; KELVOR_UNDO_STEPS gives longer ones for a scan.
int Steps() {
    const char* steps = std::getenv("KELVOR_UNDO_STEPS");
    const int count = steps != nullptr ? std::atoi(steps) : 0;
    return count > 0 ? count : 40;
}

// A small metafile picture, drawn by the picture module.
constexpr const char* kPicture =
    "{\\pict\\wmetafile8\\picw100\\pich100 \r\n"
    "010009000003340000000200070000000000050000000b020000000005000000\r\n"
    "0c026400c80007000000fc020000ff0000000000040000002d01000008000000\r\n"
    "fa0205000000000000000000040000002d010100070000001b04640064000000\r\n"
    "0000030000000000}";

// Where two saves part: a little of each from just before the first byte that differs.
std::string Difference(const std::string& got, const std::string& expected) {
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    const std::size_t from = at > 40 ? at - 40 : 0;
    return "at byte " + std::to_string(at) + "\n got: " + got.substr(from, 160) +
           "\nwant: " + expected.substr(from, 160);
}

// What a host reads of the layout: the document's height, the selection, the caret's line and page
// numbers and the view.
struct LayoutReading {
    LONG height, start, length, line, page, pageLine;
    bool operator==(const LayoutReading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LayoutReading& r) {
    return out << "{height " << r.height << ", start " << r.start << ", length " << r.length << ", line "
               << r.line << ", page " << r.page << ", page line " << r.pageLine << "}";
}

std::string StartDocument();

class UndoThroughEntries : public LiveControl {
  protected:
    void SetUp() override {
        LiveControl::SetUp();
        ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
        ASSERT_EQ(Site().PutLong(Id("SelFType"), VT_I2, kPlanMask), ole::S_OK);
        // A paste brings only what this test copied.
        QGuiApplication::clipboard()->clear();
    }
    // The control goes first, so that its pictures are destroyed while their module is loaded.
    void TearDown() override {
        LiveControl::TearDown();
        ExtModulesClear();
    }

    ole::ControlSite& Site() { return control.Site(); }
    DISPID Id(const char* name) {
        const DISPID id = Site().IdOfName(name);
        EXPECT_NE(id, ole::DISPID_UNKNOWN) << name;
        return id;
    }
    void Put(const char* name, LONG value, VARTYPE vt = VT_I4) {
        Trace(std::string(name) + "=" + std::to_string(value));
        Site().PutLong(Id(name), vt, value);
        Settle();
    }
    void PutText(const char* name, const std::string& text) {
        std::string shown;
        for (char c : text.substr(0, 40))
            shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
        Trace(std::string(name) + "='" + shown + "'");
        Site().PutText(Id(name), text);
        Settle();
    }
    LONG Long(const char* name) {
        LONG value = 0;
        Site().GetLong(Id(name), &value);
        return value;
    }
    std::string Text(const char* name) {
        VARIANT value;
        ole::VariantInit(&value);
        std::string text;
        if (Site().GetProperty(Id(name), &value) == ole::S_OK && value.vt == VT_BSTR)
            text = ole::BytesFromBstr(value.bstrVal);
        ole::VariantClear(&value);
        return text;
    }
    // The whole document as the writer saves it.
    std::string Saved() { return Text("FText"); }
    int StepsLeft() { return static_cast<std::int16_t>(Long("UnDoAction")); }
    void Undo() { Put("UnDoAction", 1, VT_I2); }
    void Select(LONG start, LONG length) {
        Put("SelStart", start);
        Put("SelLength", length);
    }
    // A fresh control holding the start document and a dozen paragraphs more, taken for the printer
    // and paginated on pages of 160 pixels.
    void LoadPaged() {
        control.Remake();
        host = HostReference{control.get()};
        window = control.Window();
        win::SetActiveWindow(window);
        win::SetFocus(window);
        Settle();
        Site().PutLong(Id("SelFType"), VT_I2, kPlanMask);
        std::string body;
        for (int p = 0; p < 14; ++p)
            body += "\\par Paragraph " + std::to_string(p) +
                    " of the plan, with forecast sales to several customers.";
        const std::string start = StartDocument();
        PutText("FText", start.substr(0, start.size() - 1) + body + "}");
        Put("PrinterDC", -1, ole::VT_BOOL);
        Put("PageHeight", 2400);
    }
    // What the host reads once the window has painted what waits and the whole text is laid out; the
    // height first, since the line and page numbers lay the document out on their own.
    LayoutReading ReadLayout() {
        win::UpdateWindow(window);
        Put("TextFormatted", -1);
        const LONG height = Long("DocHeight");
        return {height,
                Long("SelStart"),
                Long("SelLength"),
                Long("LineNumber"),
                Long("PageNumber"),
                Long("PageLineNumber")};
    }

    QWidget* Widget() { return win::WidgetFromWindow(window); }
    static void Settle() {
        for (int turn = 0; turn < 4; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // A key struck with its modifiers, or text typed key by key, on the shown control.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { Strike({key}, modifiers); }
    void Keys(const std::string& text) {
        std::vector<int> keys;
        for (char c : text) keys.push_back(c);
        Strike(keys, Qt::NoModifier, true);
    }
    void Strike(const std::vector<int>& keys, Qt::KeyboardModifiers modifiers, bool typed = false) {
        std::string struck = typed ? "type '" : "key ";
        if (modifiers & Qt::ControlModifier) struck += "ctrl+";
        if (modifiers & Qt::ShiftModifier) struck += "shift+";
        if (modifiers & Qt::AltModifier) struck += "alt+";
        for (int key : keys) struck += typed ? std::string(1, static_cast<char>(key)) : std::to_string(key);
        Trace(typed ? struck + "'" : struck);
        for (int key : keys) {
            if (typed) SendCharacter(Widget(), static_cast<char>(key));
            if (!typed) SendKeyStroke(Widget(), key, modifiers);
        }
        Settle();
    }
    CtrlRef Ref() { return host.Ref(); }
    // What a sequence did, entry by entry, for the message of a failure.
    void Trace(const std::string& entry) {
        if (tracing) traced += entry + "; ";
    }

    bool tracing = false;
    std::string traced;

    HostReference host{control.get()};
};

std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
           "{\\colortbl;\\red0\\green160\\blue0;\\red200\\green0\\blue200;}\\f0\\fs20 " +
           body + "}";
}

// Text, formats, hidden text, an indented paragraph, a bordered table and a picture: the places
// where a step has the most to put back.
std::string StartDocument() {
    return Rtf(
        "Plain {\\b bold} and {\\i italic} text{\\v  hidden words} after the fold.\\par "
        "\\li210\\ri720\\fi-720 An indented paragraph with enough words to wrap in this window.\\par\\pard "
        "\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx2000\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx400"
        "0"
        "\\intbl One\\cell\\qr Two\\cell\\row\\pard "
        "\\trowd\\cellx3000\\intbl {\\cf1 green} cell\\cell\\row\\pard "
        "Before " +
        std::string(kPicture) + " after the picture, {\\cf2 violet}.\\par Last line");
}

// The saved bytes before each step the user can undo: known[k] is the document when k steps were
// left, none where one action made several steps at once.
class UndoOracle {
  public:
    // Notes what one action did to the steps: before it `steps` were left and the document saved
    // as `before`; now `now` are left.
    void Record(int steps, const std::string& before, int now) {
        if (now == 0) {
            known_.clear();
            return;
        }
        known_.resize(static_cast<std::size_t>(now));
        if (now > steps) {
            known_[static_cast<std::size_t>(steps)] = before;
            for (int k = steps + 1; k < now; ++k) known_[static_cast<std::size_t>(k)].reset();
        }
    }
    // A change that records no step of its own (a format set over the text) stays through every
    // older undo: what those undos give back is no longer known. The steps recorded after it are.
    void Forget() {
        for (auto& state : known_) state.reset();
    }
    // What the document must be once the step that left `steps` standing is undone.
    const std::optional<std::string>& Before(int steps) const {
        return known_[static_cast<std::size_t>(steps)];
    }
    int Size() const { return static_cast<int>(known_.size()); }

  private:
    std::vector<std::optional<std::string>> known_;
};

// Runs the steps one by one, each through the entries, then undoes them all: every step is one step
// to undo, and every undo gives back the saved bytes from before its step.
class ScriptedUndo : public UndoThroughEntries {
  protected:
    void RunAndUndo(const std::vector<std::function<void()>>& steps) {
        std::vector<std::string> before;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::string saved = Saved();
            const int left = StepsLeft();
            steps[i]();
            // A step the document refuses (a cut across cells) changes nothing and is no step.
            if (StepsLeft() == left) {
                ASSERT_EQ(Saved(), saved) << "step " << i + 1 << " changed the text without a step";
                continue;
            }
            ASSERT_EQ(StepsLeft(), left + 1) << "step " << i + 1;
            before.push_back(saved);
        }
        while (!before.empty()) {
            Undo();
            ASSERT_EQ(StepsLeft(), static_cast<int>(before.size()) - 1);
            ASSERT_EQ(Saved(), before.back())
                << "undo of step " << before.size() << ": " << Difference(Saved(), before.back());
            before.pop_back();
        }
    }
};

// Text replaced over a selection in a new table: "abcdef" and "ghi", a table of two rows by three
// cells put in front, then part of the table replaced; a cut and a paste follow.
TEST_F(ScriptedUndo, TextReplacedInATableIsOneStepAndUndoesExactly) {
    const struct {
        LONG length;
        const char* text;
        bool cutAndPaste;
    } cases[] = {{4, "", false},        {12, "", false}, {4, "x\r\ny", false},
                 {12, "x\r\ny", false}, {4, "", true},   {12, "x\r\ny", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " '" + c.text + "'" +
                     (c.cutAndPaste ? " cut and paste" : ""));
        PutText("FText", Rtf("abcdef\\par ghi"));
        Put("UnDoAction", 0, VT_I2);
        Select(3, 0);
        std::vector<std::function<void()>> steps = {
            [&] {
                ASSERT_EQ(RYX_INSERTTABLE(Ref(), 2, 3), 0);
                Settle();
            },
            [&] {
                Select(1, c.length);
                PutText("SelText", c.text);
            },
        };
        if (c.cutAndPaste) {
            steps.push_back([&] {
                Select(7, 3);
                Press(Qt::Key_X, Qt::ControlModifier);
            });
            steps.push_back([&] {
                Select(2, 0);
                Press(Qt::Key_V, Qt::ControlModifier);
            });
        }
        RunAndUndo(steps);
    }
}

// Showing folded hidden text and undoing that folds it again where it was, and the text around it
// keeps its own format: italic or bold after the fold stays on the text after it.
TEST_F(ScriptedUndo, UndoingShowHiddenFoldsTheTextBackWithItsNeighboursFormats) {
    for (const char* after : {"\\i italic", "\\b bold", "\\fs28 large"}) {
        SCOPED_TRACE(after);
        Put("ShowHidden", -1, VT_BOOL);
        PutText("FText",
                Rtf(std::string("ab{\\v hidden}{") + after + "} rest\\par next {\\v more}{" + after + "}"));
        Put("ShowHidden", 0, VT_BOOL);
        Put("UnDoAction", 0, VT_I2);
        RunAndUndo({[&] { Put("ShowHidden", -1, VT_BOOL); }});
    }
}

// Folded text saved and read back: the text after it keeps its own format, not the last format of
// the hidden text (bold here), also where the fold's mark took the format of the text after it.
TEST_F(ScriptedUndo, TextAfterFoldedTextKeepsItsFormatThroughASave) {
    for (const char* after : {"rest", "{\\i rest}", "{\\b rest} plain"}) {
        SCOPED_TRACE(after);
        Put("ShowHidden", -1, VT_BOOL);
        PutText("FText", Rtf(std::string("ab{\\v  hidden {\\b bold}}") + after + "\\par next"));
        const std::string shown = Saved();
        Put("ShowHidden", 0, VT_BOOL);
        const std::string folded = Saved();
        Put("ShowHidden", -1, VT_BOOL);
        PutText("FText", folded);
        EXPECT_EQ(Saved(), shown) << folded;
    }
}

// A paste into the first cell of a row that fills the page, its paragraph indented by 210 twips:
// undoing it gives the row its width back, not one that runs past the page.
TEST_F(ScriptedUndo, UndoingAPasteIntoAnIndentedCellKeepsTheRowsWidth) {
    PutText("FText", Rtf("\\trowd\\cellx5970\\intbl\\li210 cell text\\cell\\row\\pard after"));
    Put("DocWidth", 6000);
    Put("UnDoAction", 0, VT_I2);
    ASSERT_NE(Saved().find("\\cellx5970"), std::string::npos) << Saved();
    Select(Long("TextLength") - 5, 5);
    Press(Qt::Key_C, Qt::ControlModifier);
    RunAndUndo({[&] {
                    Select(0, 0);
                    Press(Qt::Key_V, Qt::ControlModifier);
                },
                [&] {
                    Select(2, 3);
                    Press(Qt::Key_V, Qt::ControlModifier);
                }});
}

// The host's page of 6000 twips set before the document, the first cell's indent given in the file or
// through the property, the clipboard holding a word or a whole indented paragraph: Ctrl+V into the
// cell and Alt+Backspace give back the saved bytes, the row ending where it did.
TEST_F(ScriptedUndo, UndoKeyAfterAPasteIntoAnIndentedCellGivesTheRowBack) {
    for (const bool indentByProperty : {false, true})
        for (const bool wholeParagraph : {false, true}) {
            SCOPED_TRACE(std::string(indentByProperty ? "indent by the property" : "indent in the file") +
                         (wholeParagraph ? ", an indented paragraph pasted" : ", a word pasted"));
            Put("DocWidth", 6000);
            PutText("FText",
                    Rtf(std::string("\\trowd\\cellx5970\\intbl") + (indentByProperty ? "" : "\\li210") +
                        " cell text\\cell\\row\\pard\\li210 indented words\\par\\pard after"));
            if (indentByProperty) {
                Select(2, 0);
                Put("LeftIndent", 210);
            }
            const LONG length = Long("TextLength");
            // "indented words" with its paragraph's end, or the last word.
            if (wholeParagraph) Select(length - 21, 16);
            if (!wholeParagraph) Select(length - 5, 5);
            Press(Qt::Key_C, Qt::ControlModifier);
            Put("UnDoAction", 0, VT_I2);
            const std::string before = Saved();
            ASSERT_NE(before.find("\\cellx5970"), std::string::npos) << before;
            ASSERT_NE(before.find("\\li210"), std::string::npos) << before;
            Select(0, 0);
            Press(Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(StepsLeft(), 1);
            Press(Qt::Key_Backspace, Qt::AltModifier);
            EXPECT_EQ(StepsLeft(), 0);
            EXPECT_EQ(Saved(), before) << Difference(Saved(), before);
        }
}

// A cell's left indent is counted from the document's edge through the property and from the cell's
// inset (the row's gap, 120 twips) in the file: each path gives back what it was given, and the
// other path reads the same indent.
TEST_F(ScriptedUndo, ACellsIndentRoundTripsThroughThePropertyAndTheFile) {
    Put("DocWidth", 6000);
    const std::string row = "\\trowd\\cellx5970\\intbl";
    PutText("FText", Rtf(row + "\\li210 cell text\\cell\\row\\pard after"));
    const std::string fromFile = Saved();
    ASSERT_NE(fromFile.find("\\li210"), std::string::npos) << fromFile;
    Select(2, 0);
    EXPECT_EQ(Long("LeftIndent"), 330);
    Put("LeftIndent", 330);
    EXPECT_EQ(Saved(), fromFile) << Difference(Saved(), fromFile);

    PutText("FText", Rtf(row + " cell text\\cell\\row\\pard after"));
    Select(2, 0);
    Put("LeftIndent", 210);
    const std::string fromProperty = Saved();
    ASSERT_NE(fromProperty.find("\\li90"), std::string::npos) << fromProperty;
    PutText("FText", fromProperty);
    Select(2, 0);
    EXPECT_EQ(Long("LeftIndent"), 210);
    EXPECT_EQ(Saved(), fromProperty) << Difference(Saved(), fromProperty);
}

// Text holding a line break set as SelText splits the paragraph as a typed Enter does: both halves
// keep the paragraph's indents.
TEST_F(ScriptedUndo, SelTextWithALineBreakKeepsTheParagraphFormatAsEnterDoes) {
    const std::string document = Rtf("\\li720\\ri720\\fi-720 words here\\par\\pard next");
    PutText("FText", document);
    Select(3, 0);
    Keys("a");
    Press(Qt::Key_Return);
    Keys("b");
    const std::string typed = Saved();
    ASSERT_NE(typed.find("\\ri720"), std::string::npos) << typed;
    PutText("FText", document);
    Put("UnDoAction", 0, VT_I2);
    RunAndUndo({[&] {
        Select(3, 0);
        PutText("SelText", "a\r\nb");
        EXPECT_EQ(Saved(), typed) << Difference(Saved(), typed);
    }});
}

// A table put in front of an empty paragraph with a hanging indent, another table behind that
// paragraph: text typed over the selection from the first cell to the second table keeps the break
// before that table, and undoing gives every cell its indent back, as the table was built.
TEST_F(ScriptedUndo, TypingOverCellsUpToATableUndoesTheCellsIndents) {
    for (const LONG length : {2, 4, 6}) {
        SCOPED_TRACE(length);
        PutText("FText", Rtf("first\\par \\li720\\fi-720 \\par "
                             "\\trowd\\cellx6000\\intbl\\li720\\fi-720 \\cell\\row\\pard last"));
        Select(7, 0);
        ASSERT_EQ(RYX_INSERTTABLE(Ref(), 2, 1), 0);
        Settle();
        Put("UnDoAction", 0, VT_I2);
        RunAndUndo({[&] {
            Select(7, length);
            Keys("x");
        }});
    }
}

// Text pasted over the first cell of a bordered table comes to stand in front of it; converted into a
// table of its own it has no borders, and text typed over its end keeps it so: no row takes borders
// from the cell the text once stood in, and undoing the typing gives the row back as it was.
TEST_F(ScriptedUndo, TextConvertedAfterABorderedCellGetsNoBordersFromIt) {
    const std::string sides = "\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr";
    PutText("FText", Rtf("above\\par \\trowd" + sides + "\\cellx2000" + sides +
                         "\\cellx4000\\intbl One\\cell Two\\cell\\row\\pard"
                         "\\trowd\\cellx3000\\intbl green cell\\cell\\row\\pard after"));
    // "wo", the break and "green " over "One", the break and "T".
    Select(13, 9);
    Press(Qt::Key_C, Qt::ControlModifier);
    Select(7, 6);
    Press(Qt::Key_V, Qt::ControlModifier);
    Select(7, 3);
    ASSERT_EQ(RYX_CONVERTTOTABLE(Ref()), 0);
    Settle();
    const std::string row = "\\trowd\\trgaph120\\trleft120\\cellx6000\\intbl wo";
    ASSERT_NE(Saved().find(row), std::string::npos) << Saved();
    Put("UnDoAction", 0, VT_I2);
    RunAndUndo({[&] {
        Select(9, 1);
        PutText("SelText", "x");
        EXPECT_NE(Saved().find(row + "x"), std::string::npos) << Saved();
    }});
}

class RandomUndo : public UndoThroughEntries, public testing::WithParamInterface<unsigned> {
  protected:
    // One undo, checked against the oracle; false once it failed.
    bool UndoChecked(UndoOracle& oracle, const std::string& log) {
        const int steps = StepsLeft();
        Undo();
        EXPECT_EQ(StepsLeft(), steps - 1) << log;
        if (StepsLeft() != steps - 1) return false;
        const std::optional<std::string>& expected = oracle.Before(steps - 1);
        if (expected && *expected != Saved()) {
            ADD_FAILURE() << "undo of step " << steps << " differs: " << Difference(Saved(), *expected)
                          << "\nsteps " << log;
            return false;
        }
        oracle.Record(steps, "", steps - 1);
        return true;
    }
    // A format property with the values the driver gives it.
    struct FormatValues {
        const char* name;
        VARTYPE vt;
        std::vector<LONG> values;
    };
    // One format set through its property, its value picked from the row's.
    void SetFormat(std::mt19937& random, const std::vector<FormatValues>& properties) {
        const FormatValues& property = properties[random() % properties.size()];
        const LONG value = property.values[random() % property.values.size()];
        // The face names stand in the table as their index.
        const char* faces[] = {"Arial", "Times New Roman", "Courier New"};
        if (property.vt == VT_BSTR) {
            PutText(property.name, faces[value]);
            return;
        }
        Put(property.name, value, property.vt);
    }
    // One character format: the selection takes it, or typing does. Hidden text folds away while the
    // document is folded, and no older step is left to undo then. Colours are default ones and
    // colours outside the 16 defaults.
    void SetCharFormat(std::mt19937& random) {
        static const std::vector<FormatValues> properties = {
            {"FontBold", VT_I2, {0, -1}},
            {"FontItalic", VT_I2, {0, -1}},
            {"FontUnder", VT_I2, {0, 1}},
            {"FontName", VT_BSTR, {0, 1, 2}},
            {"FontSize", VT_I2, {8, 10, 14, 20}},
            {"FontStrike", VT_I2, {0, -1}},
            {"FontHidden", VT_I2, {0, -1}},
            {"FontColor", VT_I4, {0x000000, 0x0000FF, 0x00A000, 0xC800C8, 0x563412}},
        };
        SetFormat(random, properties);
    }
    // One paragraph format of the selected paragraphs, in twips; borders none, a box, or a thick line
    // below.
    void SetParFormat(std::mt19937& random) {
        static const std::vector<FormatValues> properties = {
            {"Alignment", VT_I2, {0, 1, 2, 3}},     {"LeftIndent", VT_I4, {0, 210, 720}},
            {"RightIndent", VT_I4, {0, 360, 720}},  {"FirstLineIndent", VT_I2, {-360, 0, 360}},
            {"TopIndent", VT_I4, {0, 120}},         {"BottomIndent", VT_I4, {0, 120}},
            {"LineSpacing", VT_I2, {0, 300, -300}}, {"Border", VT_I4, {0, 0xF, 0x108}},
        };
        SetFormat(random, properties);
    }
    // A range of the text, perhaps empty, perhaps over the table.
    void RandomSelection(std::mt19937& random) {
        const LONG length = Long("TextLength");
        const LONG start = static_cast<LONG>(random() % static_cast<unsigned>(length + 1));
        const LONG span = static_cast<LONG>(random() % 14);
        Select(start, std::min(span, length - start));
    }
    // A random range replaced through the property, as plain text (SelText) or RTF (SelFText), by
    // one of the texts given.
    template <class Text, std::size_t count>
    void ReplaceSelection(std::mt19937& random, const char* property, const Text (&texts)[count]) {
        RandomSelection(random);
        PutText(property, texts[random() % count]);
    }
};

TEST_P(RandomUndo, EveryUndoGivesBackTheSavedBytesBeforeItsStep) {
    PutText("FText", StartDocument());
    Put("UnDoAction", 0, VT_I2);
    std::mt19937 random(GetParam());
    const char* words[] = {"a ", "plan ", "of several ", "x"};
    const char* texts[] = {"", "x", "x\r\ny", "tab\there", "one\r\n\r\ntwo"};
    const std::string rtfs[] = {
        "{\\rtf1 {\\b Bold} then {\\i italic}}",
        "{\\rtf1 Pic " + std::string(kPicture) + " ture}",
        "{\\rtf1 first\\par \\li300 second}",
        "{\\rtf1 \\trowd\\cellx1500\\cellx3000\\intbl p\\cell q\\cell\\row\\pard after}",
    };
    const int moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
    UndoOracle oracle;
    tracing = true;
    std::string& log = traced;
    const int stepCount = Steps();
    for (int step = 0; step < stepCount; ++step) {
        // The stack keeps 99 records, and one action may take up to four (a format kept for an empty
        // paragraph, the two sides of a kept break, a paste's deletion): before the oldest could fall
        // off, which the saves could not tell from a change without a step, everything is undone.
        if (StepsLeft() >= kUnwindAt) {
            log += "\nunwind: ";
            while (StepsLeft() > 0) ASSERT_TRUE(UndoChecked(oracle, log)) << "seed " << GetParam();
        }
        const unsigned action = random() % 18;
        log += "\n" + std::to_string(step + 1) + ") ";
        const int steps = StepsLeft();
        const std::string before = Saved();
        switch (action) {
            case 0:
                Keys(words[random() % 4]);
                break;
            case 1:
                Press(Qt::Key_Return);
                break;
            case 2:
                Press(random() % 2 ? Qt::Key_Delete : Qt::Key_Backspace);
                break;
            case 3:
                for (unsigned i = random() % 4 + 1; i > 0; --i)
                    Press(moves[random() % 6], random() % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            case 4:
                RandomSelection(random);
                break;
            case 5:
                ReplaceSelection(random, "SelText", texts);
                break;
            case 6:
                ReplaceSelection(random, "SelFText", rtfs);
                break;
            case 7:
                RandomSelection(random);
                Press(Qt::Key_C, Qt::ControlModifier);
                RandomSelection(random);
                Press(Qt::Key_V, Qt::ControlModifier);
                break;
            case 8:
                RandomSelection(random);
                Press(random() % 2 ? Qt::Key_X : Qt::Key_Delete,
                      random() % 2 ? Qt::ControlModifier : Qt::NoModifier);
                break;
            case 9:
                RandomSelection(random);
                {
                    const auto rows = static_cast<std::int16_t>(random() % 3 + 1);
                    const auto cells = static_cast<std::int16_t>(random() % 3 + 1);
                    Trace("RYX_INSERTTABLE " + std::to_string(rows) + "x" + std::to_string(cells));
                    RYX_INSERTTABLE(Ref(), rows, cells);
                }
                Settle();
                break;
            case 10:
                RandomSelection(random);
                Trace("RYX_CONVERTTOTABLE");
                RYX_CONVERTTOTABLE(Ref());
                Settle();
                break;
            case 11:
                Put("ShowHidden", Long("ShowHidden") != 0 ? 0 : -1, VT_BOOL);
                break;
            case 12:
                Put(random() % 2 ? "delPar" : "DPAdd",
                    static_cast<LONG>(random() % static_cast<unsigned>(Long("numParagraphs") + 1)));
                break;
            case 13:
                PutText("SelFText", rtfs[random() % 4]);
                break;
            case 14:
                if (steps > 0) {
                    ASSERT_TRUE(UndoChecked(oracle, log)) << "seed " << GetParam();
                    continue;
                }
                break;
            case 16:
                // Over a new selection, or at the caret where it waits for the next typed text.
                if (random() % 3 != 0) RandomSelection(random);
                SetCharFormat(random);
                break;
            case 17:
                if (random() % 3 != 0) RandomSelection(random);
                SetParFormat(random);
                break;
            default:
                Press(random() % 2 ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
                break;
        }
        const int now = StepsLeft();
        log += "-> " + std::to_string(now);
        // A step is recorded, continued, or the stack starts afresh; nothing else takes steps away.
        ASSERT_TRUE(now >= steps || now == 0) << "steps " << steps << " -> " << now << " after " << log;
        // Only keys continue the step before them; any other change without a step of its own leaves
        // no older step to undo.
        const bool keys = action <= 3 || action == 8;
        const bool format = action == 16 || action == 17;
        if (!keys && !format && now == steps && now > 0) {
            ASSERT_EQ(Saved(), before) << "changed without a step after " << log;
        }
        if (format && now == steps && Saved() != before) oracle.Forget();
        oracle.Record(steps, before, now);
    }
    ASSERT_EQ(StepsLeft(), oracle.Size());
    while (StepsLeft() > 0) ASSERT_TRUE(UndoChecked(oracle, log)) << "seed " << GetParam();
}

// The seeds the suite runs; KELVOR_UNDO_SEEDS="first-last" runs that range instead, for a longer scan.
std::vector<unsigned> Seeds() {
    const char* range = std::getenv("KELVOR_UNDO_SEEDS");
    unsigned first = 0;
    unsigned last = 0;
    if (range == nullptr || std::sscanf(range, "%u-%u", &first, &last) != 2 || last < first)
        return {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u};
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed <= last; ++seed) seeds.push_back(seed);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUndo, testing::ValuesIn(Seeds()));

// A host that holds painting (write protection 2) around a stretch of edits and selection moves, as a
// command replacing text all over the document does, reads the same layout, while painting is held and
// once it is back, as after the same stretch with painting on; and the document saves the same.
class RandomHeldPainting : public RandomUndo {
  protected:
    // The seed's stretches of edits, each held or not; what was read along the way.
    std::vector<LayoutReading> Run(bool held, std::string* saved) {
        LoadPaged();
        std::mt19937 random(GetParam());
        const char* texts[] = {"", "x", "projection of the coming years", "x\r\ny", "one\r\n\r\ntwo"};
        const std::string rtfs[] = {
            "{\\rtf1 {\\b Bold} then {\\i italic}}",
            "{\\rtf1 first\\par \\li300 second}",
            "{\\rtf1 \\trowd\\cellx1500\\cellx3000\\intbl p\\cell q\\cell\\row\\pard after}",
        };
        const int moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                             Qt::Key_End,  Qt::Key_Home,  Qt::Key_PageUp, Qt::Key_PageDown};
        // Edits through the properties (keys would be refused while painting is held) and moves.
        const std::function<void()> steps[] = {
            [&] { ReplaceSelection(random, "SelText", texts); },
            [&] { ReplaceSelection(random, "SelFText", rtfs); },
            [&] { Press(moves[random() % std::size(moves)], random() % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier); },
            [&] { Press(random() % 2 ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier); },
            [&] {
                // A move to a line or a page, over text the view may not have needed yet.
                if (random() % 2) {
                    Put("LineNumber", static_cast<LONG>(random() % 40));
                } else {
                    Put("PageNumber", static_cast<LONG>(random() % 6), VT_I2);
                }
            },
            [&] { RandomSelection(random); },
        };
        std::vector<LayoutReading> readings;
        for (int stretch = 0; stretch < Steps() / 4; ++stretch) {
            if (held) Put("WriteProtect", 2, VT_I2);
            for (unsigned step = random() % 6 + 1; step > 0; --step) {
                steps[random() % std::size(steps)]();
                if (random() % 3 == 0) readings.push_back(ReadLayout());
            }
            if (held) Put("WriteProtect", 0, VT_I2);
            readings.push_back(ReadLayout());
        }
        *saved = Saved();
        return readings;
    }
};

TEST_P(RandomHeldPainting, ReadsAsWithPaintingOn) {
    std::string shownSaved;
    std::string heldSaved;
    const std::vector<LayoutReading> shown = Run(false, &shownSaved);
    tracing = true;
    const std::vector<LayoutReading> held = Run(true, &heldSaved);
    ASSERT_EQ(held.size(), shown.size()) << "seed " << GetParam();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        LayoutReading a = held[i], b = shown[i];
        ASSERT_EQ(a, b) << "reading " << i << ", seed " << GetParam() << "\n" << traced;
    }
    EXPECT_EQ(heldSaved, shownSaved) << Difference(heldSaved, shownSaved) << "\nseed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomHeldPainting, testing::ValuesIn(Seeds()));

// Text read into a table's cell leaves the cell's paragraphs to be laid out as they are painted, a few
// at a time, the first of them now three lines long: the caret's line and page numbers below them
// count those lines, as they do once the same text is read afresh.
TEST_F(ScriptedUndo, LinesLaidOutAsACellIsPaintedAreCountedBelowIt) {
    LoadPaged();
    const std::string row = "{\\rtf1 \\trowd\\cellx1500\\cellx3000\\intbl p\\cell q\\cell\\row\\pard after}";
    Press(Qt::Key_End);
    Select(363, 10);
    Put("SelStart", 257);
    PutText("SelFText", row);
    Press(Qt::Key_End, Qt::ControlModifier);
    Select(319, 8);
    Select(228, 10);
    PutText("SelFText", row);
    PutText("SelFText", "{\\rtf1 first\\par \\li300 second}");
    const LayoutReading edited = ReadLayout();
    const std::string saved = Saved();
    LoadPaged();
    PutText("FText", saved);
    Select(edited.start, edited.length);
    EXPECT_EQ(ReadLayout(), edited);
    EXPECT_EQ(Saved(), saved);
}

// A row read in stands at its estimated height until it is painted, and the page walk closes the page
// above it for want of room; once the row is laid out and fits, a walk that starts at the row takes
// that page up again: the pages read are those of a walk from the top, as the same page height set
// again gives.
TEST_F(ScriptedUndo, APageClosedAboveARowAtItsEstimatedHeightIsFilledOnceTheRowFits) {
    LoadPaged();
    Put("SelStart", 1158);
    PutText("SelFText", "{\\rtf1 \\trowd\\cellx1500\\cellx3000\\intbl p\\cell q\\cell\\row\\pard after}");
    Press(Qt::Key_Home, Qt::ControlModifier);
    PutText("SelText", "x\r\ny");
    Press(Qt::Key_Home, Qt::ControlModifier);
    Put("SelStart", 1123);
    PutText("SelFText", "{\\rtf1 first\\par \\li300 second}");
    Put("SelStart", 349);
    win::UpdateWindow(window);
    Put("TextFormatted", -1);
    const auto pages = [&] {
        std::vector<std::pair<LONG, LONG>> read;
        for (const LONG at : {1090, 1140, 1176, 1240}) {
            Select(at, 0);
            read.emplace_back(Long("PageNumber"), Long("PageLineNumber"));
        }
        return read;
    };
    const std::vector<std::pair<LONG, LONG>> walked = pages();
    Put("PageHeight", 2400);
    EXPECT_EQ(walked, pages());
}

}  // namespace
