// The engine entry as a control serves it: a real control object with its offscreen window.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/call_context.h"
#include "engine/colors.h"
#include "engine/document.h"
#include "engine/engine_entry.h"
#include "engine/paragraph.h"
#include "engine/private_messages.h"
#include "platform/win/codepage.h"
#include "platform/win/user.h"

namespace {

// These are the result codes MCTRCtlProc and the site's OLE error carry; an RYXError event reports
// the decimal number, as 15003 below shows.
constexpr std::int32_t kUserDefinedScode = static_cast<std::int32_t>(0x800A3A98);  // 15000
constexpr std::int32_t kNoDCScode = static_cast<std::int32_t>(0x800A3A9B);         // 15003

// Records every event and lets a test answer it.
class RecordingSink {
  public:
    // One recorded event holds its id, every non-string argument read as a long, and the text of
    // its string argument (the last one if there are several).
    struct Fired {
        DISPID dispid;
        std::vector<std::int32_t> numbers;
        std::string text;
    };
    std::vector<Fired> fired;
    // Runs after the event is recorded, so a test can answer the event or react to it, even by
    // destroying controls.
    std::function<void(DISPID, ole::EventArgs&)> handler;

    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        Fired event{dispid, {}, {}};
        for (ole::UINT i = 0; i < args.Count(); ++i) {
            // The argument's type, with its flag bits masked off, decides whether it is kept as
            // text or as a number.
            if ((args.At(i).vt & ole::VT_TYPEMASK) == ole::VT_BSTR)
                event.text = args.Text(i);
            else
                event.numbers.push_back(args.Long(i));
        }
        fired.push_back(event);
        if (handler) handler(dispid, args);
    }
};

// Sets or clears Shift in the thread's keyboard state, which the tab query reads; TearDown clears
// it so no later test starts with Shift down.
void SetShift(bool down) {
    win::BYTE keys[256] = {};
    win::GetKeyboardState(keys);
    keys[win::VK_SHIFT] = down ? 0x80 : 0;
    win::SetKeyboardState(keys);
}

// A window handle that no longer names a window.
win::HWND StaleWindow() {
    // The control is destroyed when the function returns, so the handle it gives back names no
    // window.
    SitedControl other({.width = 50, .height = 50});
    return other.Window();
}

class Entry : public testing::Test {
  protected:
    void TearDown() override { SetShift(false); }

    // The control as its site made it; Create listens to its events and answers its window.
    SitedControl control;
    RecordingSink sink;

    // Attaches the sink before handing out the window, so every event fired afterwards is
    // recorded.
    win::HWND Create() {
        control.SetEventSink(&sink);
        return control.Window();
    }
    RYXTEXT* Doc() { return control->Block().document; }
};

TEST_F(Entry, DocumentLivesFromTheFirstCallToTheWindowsDestruction) {
    // A control that never had a window has no document.
    EXPECT_EQ(CRyx32Ctrl().Block().document, nullptr);
    win::HWND window = Create();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(Doc(), nullptr);
    // The first call makes a document with one empty paragraph, bound to the window.
    EXPECT_EQ(Doc()->parCount, 1);
    EXPECT_EQ(DocPar(Doc(), 0)->length, 0);
    EXPECT_EQ(Doc()->window, window);
    EXPECT_NE(control->Block().DPPar, nullptr);

    // Reading the count before and after makes sure exactly one window is destroyed.
    const win::DWORD destroyedBefore = DestroyedWindowCount();
    // Destroying the window frees the document and DPPar and clears the control's handle.
    win::DestroyWindow(window);
    EXPECT_EQ(Doc(), nullptr);
    EXPECT_EQ(control->Block().DPPar, nullptr);
    EXPECT_EQ(control->GetHwnd(), nullptr);
    EXPECT_EQ(DestroyedWindowCount(), destroyedBefore + 1);

    // A later call starts again with a fresh, empty record, freed with the control.
    EXPECT_EQ(MCTRCtlProc(control.get(), nullptr, win::WM_KILLFOCUS, 0, 0), 0);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->parCount, 0);
}

TEST(Control, CreateGivesTheDocumentAndTheControlTheirDefaults) {
    // The engine's creation alone, before a site puts the stored or the new control's properties.
    CRyx32Ctrl fresh;
    CRyx32Ctrl* control = &fresh;
    // Here WM_CREATE runs alone, on a control with no site.
    ASSERT_EQ(MCTRCtlProc(control, nullptr, win::WM_CREATE, 0, 0), 0);
    RYXTEXT* doc = control->Block().document;
    const EngineBlock& block = control->Block();
    ASSERT_NE(doc, nullptr);
    // Values are widened to long long so that fields of any integer width fit one table.
    struct Case {
        const char* what;
        long long actual, expected;
    };
    const Case cases[] = {
        {"BufferedKbd", doc->BufferedKbd, -1},
        {"TagReadSelect", doc->TagReadSelect, 1},
        {"font adjust method", doc->fontAdjustMethod, 0},
        {"LimitFontColors", doc->LimitFontColors, 1},
        {"colour control", doc->colorControl, 2},
        {"table support", doc->tableStatus, 1},
        {"tables present", doc->tablesPresent, 0},
        {"page height", doc->pageHeight, INT_MAX},
        {"OleCode", doc->OleCode, 64},
        {"ObjectRefreshMethod", doc->ObjectRefreshMethod, 1},
        {"DirectScreenOut", doc->DirectScreenOut, 1},
        {"busy", doc->busy, 0},
        {"document width", doc->docWidth, 400},
        {"document height", doc->docHeight, 70},  // an empty document's until its first layout
        {"deferred relayout", doc->deferredRelayout, INT_MAX},
        {"background formatting", doc->backgroundFormat, INT_MAX},
        {"interrupted paint", doc->interruptedPaint, -1},
        {"scroll", doc->scrollVert, 0},
        {"SelFType", control->Props().SelFType, 4},
        {"control F2ON", control->Props().F2ON, -1},
        {"F3ON", control->Props().F3ON, -1},
        {"DataChanged", control->Props().DataChanged, 0},
        {"block F2ON", block.F2ON, -1},
        {"ExtDataType", block.ExtDataType, 0},
        {"FontHidden", block.FontHidden, 0},
        {"ShowHidden", block.ShowHidden, 1},
        {"MouseHPointer", block.MouseHPointer, 0},
        {"FileName state", block.FileNameState, 0},
        {"ChangeEventMask", block.ChangeEventMask, 3},
        {"TabEnabled", block.TabEnabled, -1},
        {"block DocWidth", block.DocWidth, 400},
        {"dp left indent", block.dpLeftIndent, 4},
        {"FormatPaste", block.FormatPaste, -1},
        {"scroll bars shown", block.vScrollShown + block.hScrollShown, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
    ASSERT_NE(doc->colors, nullptr);
    // All 16 colour slots start from DefaultColorTable.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(doc->colors[i], DefaultColorTable[i]) << i;
    // The comment starts as an allocated empty string, not as null.
    ASSERT_NE(doc->comment, nullptr);
    EXPECT_STREQ(doc->comment, "");
    // The first paragraph is made from the scratch values: left indent 4 over the document width.
    const ParRecord* first = DocPar(doc, 0);
    EXPECT_EQ(first->left, 4);
    // 396 is the document width of 400 minus the left indent of 4.
    EXPECT_EQ(first->width, 396);
    EXPECT_EQ(first->spaceBefore, 1);
    EXPECT_EQ(first->tableId, -1);
}

TEST_F(Entry, SecondCreateStartsTheDocumentAfreshWithoutLeaking) {
    Create();
    RYXTEXT* early = Doc();
    ASSERT_NE(early, nullptr);
    // Changes the first paragraph so the second WM_CREATE can be seen to reset it.
    DocPar(early, 0)->left = 77;
    // A design-mode load gives the engine WM_CREATE besides the window's own.
    EXPECT_EQ(MCTRCtlProc(control.get(), nullptr, win::WM_CREATE, 0, 0), 0);
    // The same document record is kept, again with one paragraph at the default indent 4, and it
    // now holds a change snapshot.
    EXPECT_EQ(Doc(), early);
    EXPECT_EQ(Doc()->parCount, 1);
    EXPECT_EQ(DocPar(Doc(), 0)->left, 4);
    EXPECT_NE(Doc()->changeSnapshot, nullptr);
}

TEST_F(Entry, RefusedPropertyReachesTheHostAsAnOleError) {
    // Before any window exists the request works on a new, empty record.
    // A caret width of 101 pixels is out of range.
    CRyx32Ctrl windowless;
    // The set request with 101 is refused with kUserDefinedScode, yet still leaves behind a new
    // record with no paragraphs.
    EXPECT_EQ(MCTRCtlProc(&windowless, nullptr, MSG_SET_PROP, 87, 101), kUserDefinedScode);
    ASSERT_NE(windowless.Block().document, nullptr);
    EXPECT_EQ(windowless.Block().document->parCount, 0);

    // Through the site the refusal comes back as the OLE error with the table's text.
    Create();
    ole::OleError error;
    // Through the site's dispatch, the same refusal becomes DISP_E_EXCEPTION, with the scode and
    // description written into error.
    EXPECT_EQ(control.Site().PutLong(control.Site().IdOfName("CaretWidth"), ole::VT_I2, 101, &error),
              ole::DISP_E_EXCEPTION);
    EXPECT_EQ(error.scode, kUserDefinedScode);
    EXPECT_EQ(error.description, "User Defined Error");
    // TabAdd can only be set.
    ole::LONG value = 0;
    // Reading a property that can only be set is refused the same way.
    EXPECT_EQ(control.Site().GetLong(control.Site().IdOfName("TabAdd"), &value, &error),
              ole::DISP_E_EXCEPTION);
    EXPECT_EQ(error.description, "User Defined Error");
    // The refusals left the document's one paragraph in place.
    EXPECT_EQ(Doc()->parCount, 1);
}

TEST_F(Entry, FailureWithATableRowRaisesItsCodeAndText) {
    Create();
    // Focus needs the window's DC; a window that is gone has none.
    EXPECT_EQ(MCTRCtlProc(control.get(), StaleWindow(), win::WM_SETFOCUS, 0, 0), kNoDCScode);
    EXPECT_TRUE(sink.fired.empty());
}

TEST_F(Entry, FailureDuringAKeyMessageArrivesAsRYXError) {
    win::HWND window = Create();
    win::HWND stale = StaleWindow();
    // When KeyPress fires, the handler makes a nested call that fails.
    sink.handler = [&](DISPID dispid, ole::EventArgs&) {
        if (dispid != DISPID_KEYPRESS) return;
        // The container's handler calls back and that call fails.
        EXPECT_EQ(MCTRCtlProc(control.get(), stale, win::WM_SETFOCUS, 0, 0), kNoDCScode);
    };
    // WM_CHAR itself still answers 0, and the nested failure comes after the KeyPress as an
    // RYXError event with 15003 and the table's text.
    EXPECT_EQ(MCTRCtlProc(control.get(), window, win::WM_CHAR, 'a', 1), 0);
    ASSERT_EQ(sink.fired.size(), 2u);
    EXPECT_EQ(sink.fired[0].dispid, DISPID_KEYPRESS);
    EXPECT_EQ(sink.fired[0].numbers, std::vector<std::int32_t>{'a'});
    EXPECT_EQ(sink.fired[1].dispid, DISPID_RYXERROR);
    EXPECT_EQ(sink.fired[1].numbers, std::vector<std::int32_t>{15003});
    EXPECT_EQ(sink.fired[1].text, "CAN'T CREATE DEVICE CONTEXT");
}

TEST_F(Entry, ControlDestroyedByItsEventIsNotTouchedAgain) {
    win::HWND window = Create();
    // In run mode MSG_POST_CREATE lists the control in the registry.
    MCTRCtlProc(control.get(), window, MSG_POST_CREATE, 0, 0);
    ASSERT_TRUE(CtrlRegistryContains(control.get()));
    CRyx32Ctrl* raw = control.get();
    // The handler destroys the whole sited control while the engine is inside WM_CHAR; raw keeps
    // the pointer only for the call and the registry check.
    sink.handler = [&](DISPID, ole::EventArgs&) { control.reset(); };
    EXPECT_EQ(MCTRCtlProc(raw, window, win::WM_CHAR, 'x', 1), 0);
    EXPECT_FALSE(control);
    // Destroying the control took it out of the registry and destroyed its window.
    EXPECT_FALSE(CtrlRegistryContains(raw));
    EXPECT_FALSE(win::IsWindow(window));
}

TEST_F(Entry, EventThatDestroysAnotherControlLeavesThisOneAlive) {
    win::HWND window = Create();
    MCTRCtlProc(control.get(), window, MSG_POST_CREATE, 0, 0);
    auto other = std::make_unique<SitedControl>(SitedControl::Options{.width = 20, .height = 20});
    // Destroying a different control inside the handler must not count as destroying this one.
    sink.handler = [&](DISPID, ole::EventArgs&) { other.reset(); };
    std::int16_t key = 'k';
    // FireEvent answers false, the same as a firing that destroys nothing, as in the next test.
    EXPECT_FALSE(control->FireEvent(DISPID_KEYPRESS, {{EventArgType::Short, &key}}));
}

TEST_F(Entry, KeyPressHandlerMayChangeTheCharacter) {
    win::HWND window = Create();
    sink.handler = [](DISPID dispid, ole::EventArgs& args) {
        // The handler writes 'B' into argument 0, and FireEvent carries it back into key through
        // the pointer in the argument list.
        if (dispid == DISPID_KEYPRESS) args.SetLong(0, 'B');
    };
    std::int16_t key = 'a';
    EXPECT_FALSE(control->FireEvent(DISPID_KEYPRESS, {{EventArgType::Short, &key}}));
    EXPECT_EQ(key, 'B');
    // A character sent to the window reaches the engine, which offers it to the container first.
    win::SendMessage(window, win::WM_CHAR, 'z', 1);
    ASSERT_EQ(sink.fired.size(), 2u);
    EXPECT_EQ(sink.fired[1].dispid, DISPID_KEYPRESS);
    EXPECT_EQ(sink.fired[1].numbers, std::vector<std::int32_t>{'z'});
}

TEST_F(Entry, DialogCodeAndTabQueryAnswerTheirValues) {
    win::HWND window = Create();
    // With TabEnabled at its default -1 the engine answers 135 for the dialog code and 1 when the
    // tab query is asked about character 9.
    EXPECT_EQ(MCTRCtlProc(control.get(), window, win::WM_GETDLGCODE, 0, 0), 135);
    EXPECT_EQ(MCTRCtlProc(control.get(), window, MSG_TAB_QUERY, 9, 0), 1);
    // Holding Shift turns the tab query to 0.
    SetShift(true);
    EXPECT_EQ(MCTRCtlProc(control.get(), window, MSG_TAB_QUERY, 9, 0), 0);
    // Clearing the block's TabEnabled drops the dialog code to 133 and keeps the query at 0.
    control->Block().TabEnabled = 0;
    EXPECT_EQ(MCTRCtlProc(control.get(), window, win::WM_GETDLGCODE, 0, 0), 133);
    EXPECT_EQ(MCTRCtlProc(control.get(), window, MSG_TAB_QUERY, 9, 0), 0);
    // The window answers the dialog code itself, from the control's member.
    EXPECT_EQ(win::SendMessage(window, win::WM_GETDLGCODE, 0, 0), 7);
    control->Props().TabEnabled = 0;
    EXPECT_EQ(win::SendMessage(window, win::WM_GETDLGCODE, 0, 0), 5);
}

TEST_F(Entry, PostCreateJoinsTheRegistryOnlyInRunMode) {
    win::HWND window = Create();
    // Marks the data changed so post-create can be seen to clear the mark.
    control->Props().DataChanged = -1;
    EXPECT_EQ(MCTRCtlProc(control.get(), window, MSG_POST_CREATE, 0, 0), 0);
    EXPECT_EQ(control->Props().DataChanged, 0);
    EXPECT_TRUE(CtrlRegistryContains(control.get()));
    // Destroying the window takes the control out of the registry.
    win::DestroyWindow(window);
    EXPECT_FALSE(CtrlRegistryContains(control.get()));

    // A design-mode control gets the same message but is never listed.
    SitedControl design({.width = 50, .height = 50, .userMode = false});
    MCTRCtlProc(design.get(), design.Window(), MSG_POST_CREATE, 0, 0);
    EXPECT_FALSE(CtrlRegistryContains(design.get()));
}

TEST_F(Entry, FocusMakesAFirstParagraphWhenThereIsNone) {
    win::HWND window = Create();
    EXPECT_EQ(control->Props().DataChanged, 0);
    // Deleting the only paragraph answers 0 and leaves none.
    ASSERT_EQ(DocDeletePars(Doc(), 0, 1), 0);
    EXPECT_EQ(Doc()->parCount, 0);
    EXPECT_EQ(control->Props().DataChanged, -1);  // a content change marks the control's data changed
    control->Props().DataChanged = 0;
    // Focus inserts a new first paragraph at the default indent 4 without marking the data
    // changed.
    EXPECT_EQ(MCTRCtlProc(control.get(), window, win::WM_SETFOCUS, 0, 0), 0);
    EXPECT_EQ(Doc()->parCount, 1);
    EXPECT_EQ(DocPar(Doc(), 0)->left, 4);
    EXPECT_EQ(control->Props().DataChanged, 0);  // the empty first paragraph is no change
}

TEST_F(Entry, SizeIsReadFromTheClientArea) {
    win::HWND window = Create();
    // Moving the window reaches the engine, which takes its size from GetClientRect's area and
    // sets sizeChanged.
    win::MoveWindow(window, 0, 0, 240, 130, win::TRUE);
    win::RECT client{};
    win::GetClientRect(window, &client);
    EXPECT_EQ(control->Block().clientWidth, client.right);
    EXPECT_EQ(control->Block().clientHeight, client.bottom);
    EXPECT_EQ(Doc()->sizeChanged, 1);
}

TEST_F(Entry, SetCursorShowsTheMousePointerShapeInRunModeOnly) {
    win::HWND window = Create();
    // For WM_SETCURSOR, lParam holds the hit-test code in its low word and the mouse message in
    // its high word.
    const win::LPARAM client = win::MAKELPARAM(win::HTCLIENT, win::WM_MOUSEMOVE);
    const struct {
        std::int16_t pointer;
        win::LPCSTR shape;
    } cases[] = {{11, win::IDC_WAIT}, {0, win::IDC_ARROW},  {12, win::IDC_ARROW},
                 {3, win::IDC_IBEAM}, {-1, win::IDC_ARROW}, {9, win::IDC_SIZEWE}};
    // Each MousePointer value gives a shape; 0, 12 and -1 all give the arrow.
    for (const auto& c : cases) {
        // Clearing the cursor first shows whether the engine set one.
        win::SetCursor(nullptr);
        control->Props().MousePointer = c.pointer;
        EXPECT_EQ(MCTRCtlProc(control.get(), window, win::WM_SETCURSOR, reinterpret_cast<win::WPARAM>(window),
                              client),
                  0);
        EXPECT_EQ(win::GetCursor(), win::LoadCursor(nullptr, c.shape)) << c.pointer;
    }
    // Outside the client area, and in design mode, the engine leaves the cursor alone.
    win::SetCursor(nullptr);
    control->Props().MousePointer = 11;
    MCTRCtlProc(control.get(), window, win::WM_SETCURSOR, 0, win::MAKELPARAM(2, win::WM_MOUSEMOVE));
    EXPECT_EQ(win::GetCursor(), nullptr);
    // Design mode: even inside the client area the cursor stays null.
    control.Site().SetUserMode(false);
    MCTRCtlProc(control.get(), window, win::WM_SETCURSOR, 0, client);
    EXPECT_EQ(win::GetCursor(), nullptr);
}

TEST_F(Entry, EraseFillsWithTheBackColourUnlessTransparent) {
    win::HWND window = Create();
    // On erase the back colour reaches the document, the DC is filled blue, and eraseCount counts
    // the erase.
    control->SetBackColor(win::RGB(0, 0, 255));
    win::HDC dc = win::GetDC(window);
    EXPECT_EQ(MCTRCtlProc(control.get(), window, win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(dc), 0),
              0);
    EXPECT_EQ(win::GetPixel(dc, 10, 10), win::RGB(0, 0, 255));
    EXPECT_EQ(Doc()->backColor, win::RGB(0, 0, 255));
    EXPECT_EQ(Doc()->eraseCount, 1);

    control->SetBackColor(win::RGB(255, 0, 0));
    // While transparent is set the red is not painted and the pixel stays blue, though eraseCount
    // still rises to 2.
    control->Block().transparent = 1;
    MCTRCtlProc(control.get(), window, win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(dc), 0);
    EXPECT_EQ(win::GetPixel(dc, 10, 10), win::RGB(0, 0, 255));
    EXPECT_EQ(Doc()->eraseCount, 2);
    win::ReleaseDC(window, dc);
}

TEST_F(Entry, OpaquePaintEndsWithThePaintStateReset) {
    win::HWND window = Create();
    // A full repaint with erase ends with these reset values: eraseCount and sizeChanged 0,
    // paintRange from 0 to 32000, and interruptedPaint -1.
    win::InvalidateRect(window, nullptr, win::TRUE);
    win::UpdateWindow(window);
    EXPECT_EQ(Doc()->eraseCount, 0);
    EXPECT_EQ(Doc()->sizeChanged, 0);
    EXPECT_EQ(Doc()->paintRange.top, 0);
    EXPECT_EQ(Doc()->paintRange.bottom, 32000);
    EXPECT_EQ(Doc()->interruptedPaint, -1);

    // At write-protect level 2 the engine does not paint at all.
    Doc()->writeProtect = 2;
    // These values are planted to show what the skipped paint touches: eraseCount is still reset
    // to 0, but sizeChanged keeps its 1.
    Doc()->eraseCount = -3;
    Doc()->sizeChanged = 1;
    win::InvalidateRect(window, nullptr, win::FALSE);
    win::UpdateWindow(window);
    EXPECT_EQ(Doc()->eraseCount, 0);
    EXPECT_EQ(Doc()->sizeChanged, 1);
}

TEST_F(Entry, EveryRequestIsSafeOnARecordWithoutWindow) {
    const struct {
        win::UINT message;
        win::LONG result;
    } cases[] = {
        {win::WM_SIZE, 0},
        {win::WM_MOVE, 0},
        {win::WM_KILLFOCUS, 0},
        {win::WM_PAINT, 0},
        {win::WM_ERASEBKGND, 0},
        {win::WM_CHAR, 0},
        {win::WM_KEYDOWN, 0},
        {win::WM_LBUTTONDOWN, 0},
        {win::WM_VSCROLL, 0},
        {win::WM_SETCURSOR, 0},
        {win::WM_ACTIVATE, 0},
        {MSG_IDLE_TICK, 0},
        {MSG_MODAL_LOOP, 0},
        {MSG_DRAG_LOOP, 0},
        {MSG_OBJECT_RELEASE, 0},
        {MSG_INSERT_OBJECT, 0},
        {MSG_TAB_QUERY, 0},
        {win::WM_GETDLGCODE, 133},
        {win::WM_GETTEXT, 0},
        {MSG_POST_CREATE, 0},
        // Code 0 is no property: it does nothing and answers 0.
        {MSG_GET_PROP, 0},
        {MSG_SET_PROP, 0},
        {win::WM_SETFOCUS, 0},
        {win::WM_DESTROY, 0},
        {MSG_GET_PROP, 0},
        {win::WM_SIZE, 0},
    };
    // Before any window, and again after the record was freed by WM_DESTROY.
    CRyx32Ctrl windowless;
    // wParam and lParam are 0 throughout, so property requests use code 0, and WM_GETDLGCODE
    // answers 133 with no window.
    for (const auto& c : cases)
        EXPECT_EQ(MCTRCtlProc(&windowless, nullptr, c.message, 0, 0), c.result) << std::hex << c.message;
    // A null control is answered with kUserDefinedScode rather than used.
    EXPECT_EQ(MCTRCtlProc(nullptr, nullptr, win::WM_SIZE, 0, 0), kUserDefinedScode);
}

TEST_F(Entry, ContextTakesTheWindowDCAndGivesBackWhatItSelected) {
    win::HWND window = Create();
    // This builds a one-entry palette for the document.
    win::LOGPALETTE logPalette{0x300, 1, {{10, 20, 30, 0}}};
    win::HPALETTE palette = win::CreatePalette(&logPalette);
    Doc()->palette = palette;
    Doc()->windowDC = nullptr;  // the document has not had its window DC yet
    // A horizontal scroll of 25 should become the DC's window origin.
    control->Block().ScrollHorz = 25;

    CallContext context;
    // The context is built from the window first and takes the DC only afterwards.
    ASSERT_TRUE(ContextFromWindow(&context, control.get(), window));
    ASSERT_TRUE(ContextGetDC(&context));
    win::HDC dc = context.dc;
    EXPECT_EQ(Doc()->windowDC, dc);
    EXPECT_EQ(win::GetCurrentObject(dc, win::OBJ_PAL), palette);  // selected the first time only
    win::POINT origin{};
    win::GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 25);

    win::HGDIOBJ original = win::GetCurrentObject(dc, win::OBJ_PEN);
    win::HPEN engineA = win::CreatePen(0, 1, 0);
    win::HPEN engineB = win::CreatePen(0, 2, 0);
    // Two pens stand in for the engine's selections. Each slot keeps what SelectObject replaced,
    // so slot 2 holds engineA and slot 0 the original pen.
    context.savedObjects[0] = win::SelectObject(dc, engineA);
    context.savedObjects[2] = win::SelectObject(dc, engineB);
    // Release restores the saved objects and clears context.dc.
    ContextRelease(&context);
    // The second pair goes back first, so what was selected before the engine's own ends up selected.
    EXPECT_EQ(win::GetCurrentObject(dc, win::OBJ_PEN), original);
    EXPECT_EQ(context.dc, nullptr);
    // Resets the origin, and the pens are already deselected, so they can be deleted.
    win::SetWindowOrgEx(dc, 0, 0, nullptr);
    win::DeleteObject(engineA);
    win::DeleteObject(engineB);
    Doc()->palette = nullptr;
    // The palette is selected out of the DC, after the document drops its handle, before it is
    // deleted.
    win::SelectPalette(dc, static_cast<win::HPALETTE>(win::GetStockObject(win::DEFAULT_PALETTE)), win::FALSE);
    win::DeleteObject(palette);
}

TEST(Control, RunModeFollowsTheAmbientProperties) {
    SitedControl control;
    // The run mode is 2 in user mode, 3 once the site also reports UI dead, and 1 once user mode
    // is off.
    EXPECT_EQ(control->GetRunMode(), 2);
    control.Site().SetUIDead(true);
    EXPECT_EQ(control->GetRunMode(), 3);
    control.Site().SetUserMode(false);
    EXPECT_EQ(control->GetRunMode(), 1);
}

TEST(Control, WindowHasTheStylesTheEngineNeeds) {
    // Wider than the document, so that once the idle tick has run no bar is needed.
    SitedControl control({.width = 500, .height = 100});
    win::HWND window = control.Window();
    ASSERT_NE(window, nullptr);
    // Pumps events in up to 40 short rounds so the idle tick can run and hide the scroll bars.
    for (int i = 0; i < 40; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const auto style = static_cast<win::DWORD>(win::GetWindowLong(window, win::GWL_STYLE));
    EXPECT_TRUE(style & win::WS_TABSTOP);
    EXPECT_TRUE(style & win::WS_CLIPCHILDREN);
    // Created with both scroll bars; the engine hides them until the text needs them.
    EXPECT_FALSE(style & (win::WS_HSCROLL | win::WS_VSCROLL));
    // The window class's style and its null background brush are checked as well.
    EXPECT_EQ(win::GetClassLongPtr(window, win::GCL_STYLE), 43u);
    EXPECT_EQ(win::GetClassLongPtr(window, win::GCLP_HBRBACKGROUND),
              reinterpret_cast<win::ULONG_PTR>(win::GetStockObject(win::NULL_BRUSH)));
}

TEST(Control, LibraryExportsTheEngineEntryAndHidesTheRest) {
    // Loads the built library on its own handle, with RTLD_LOCAL.
    void* library = dlopen(RYX32_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "MCTRCtlProc"), nullptr);
    // Neither a mangled C++ name nor an engine-internal symbol may be visible from outside.
    EXPECT_EQ(dlsym(library, "_Z6DAInitmP8DynArrayjj"), nullptr);
    EXPECT_EQ(dlsym(library, "EngineErrorIndex"), nullptr);
    dlclose(library);
}

}  // namespace
