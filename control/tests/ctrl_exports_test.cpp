// The document-state and search functions of the C interface on a real control, through a host's
// reference to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/ctrl_events.h"
#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "control/tests/host_reference.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/text_pos.h"
#include "platform/ole/bstr.h"
#include "render/rtf_reader.h"
#include "render/string_stream.h"
#include "ryx32.h"

using i16 = std::int16_t;
using i32 = std::int32_t;

extern "C" {
// The exported C functions under test, declared with C linkage so the test links to the same
// unmangled names a host calls; each takes the host's CtrlRef as its first argument.
i16 RYX_SETWRITEPROTECT(CtrlRef, i16);
i16 RYX_SETFontAdjustMethod(CtrlRef, i16);
i16 RYX_COLOR_CONTROL(CtrlRef, i16);
void SET_FontColor(CtrlRef, i16, win::COLORREF);
win::COLORREF GET_FontColor(CtrlRef, i16);
void RYX_TOUPPER(CtrlRef);
void RYX_TOLOWER(CtrlRef);
i32 ParCharToOffset(CtrlRef, i32, i16);
ole::BSTR RYX_GETLoadedRTFFT(CtrlRef);
void RYX_USERCHANGE(CtrlRef, i32, i32);
i32 find_phrase(CtrlRef, const char*, i32, i32);
i32 find_phraseEX(CtrlRef, const char*, i32, i32, const char*, i32, i32, i32, i32, i32, i32, i32, i32, i32,
                  i32, i32, i32*, i32*);
}

namespace {

// Used both as the answer a search gives when nothing matches and as the "any" value for each
// attribute filter of find_phraseEX.
constexpr i32 kAny = -4096;

// Records the arguments of each change event as one vector of longs per event and ignores every
// other event, so a test can count change events alone.
class ChangeSink {
  public:
    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        if (dispid != DISPID_RYXCHANGE) return;
        std::vector<i32> values;
        for (ole::UINT i = 0; i < args.Count(); ++i) values.push_back(args.Long(i));
        changes.push_back(values);
    }
    std::vector<std::vector<i32>> changes;
};

class CtrlExports : public testing::Test {
  protected:
    // Checks that the window exists, lists the control in the registry, then loads two paragraphs
    // of RTF at the start of the document.
    void SetUp() override {
        ASSERT_NE(control.Window(), nullptr);
        CtrlRegistryAdd(control.get());
        // The text gives paragraph 0 "alpha beta" and paragraph 1 "gamma beta", both in the one
        // Arial font that a later test looks for in the loaded font table.
        REAL1_RYXSTREAM stream(Doc(), nullptr,
                               "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}alpha beta\\par gamma beta\\par}");
        TextPos at{};
        // The read starts at the document's first position; GetRTF answers 1 when the load
        // succeeds.
        ASSERT_EQ(GetRTF(control.get(), nullptr, Doc(), &at, &stream, 1), 1);
    }
    void TearDown() override { CtrlRegistryRemove(control.get()); }

    RYXTEXT* Doc() { return control->Block().document; }
    std::string Text(int par) { return DocPar(Doc(), par)->text; }
    // Moves the selection through the same restore call the C interface offers, leaving the
    // block's first two members empty; anchor and cursor may come in either order.
    void Select(TextPos anchor, TextPos cursor) {
        RyxSelectionBlock block{
            {}, {}, {anchor.par, anchor.offset, anchor.item}, {cursor.par, cursor.offset, cursor.item}};
        // RYX_RESTORECURSOR answers 0 on success, and 1 when it refuses, as the later tests show.
        ASSERT_EQ(RYX_RESTORECURSOR(ref, &block), 0);
    }

    // Members are built in declaration order: the sited control, then the host's reference to it,
    // then the CtrlRef taken from that reference, so ref is valid for the whole test.
    SitedControl control{{.width = 400, .height = 300}};
    HostReference host{control.get()};
    CtrlRef ref = host.Ref();
};

TEST_F(CtrlExports, PhrasesAreFoundAsLinearOffsetsAndTheSelectionStays) {
    Select({0, 0, 0}, {0, 0, 0});
    // Upper-case "BETA" matches "beta" at linear offset 6, after the six characters "alpha ".
    EXPECT_EQ(find_phrase(ref, "BETA", -1, 0), 6);
    // With the last argument 1, "BETA" matches neither lower-case "beta" while "gamma" below is
    // still found, so that argument makes the match depend on case.
    EXPECT_EQ(find_phrase(ref, "BETA", -1, 1), kAny);
    // "alpha beta" is 10 characters, and the break adds 2, giving 12.
    EXPECT_EQ(find_phrase(ref, "gamma", -1, 1), 12);  // a paragraph break counts two
    // The searches only answer offsets; the selection Select set is left in place.
    EXPECT_EQ(Doc()->selStart.offset, 0);
    EXPECT_EQ(Doc()->selEnd.par, 0);
    i32 start = -1, length = -1;
    // With a 1 among the attribute filters and every other filter kAny, nothing matches, and start
    // keeps its -1 because nothing was written to it.
    EXPECT_EQ(find_phraseEX(ref, "beta", -1, 0, "", kAny, kAny, 1, kAny, kAny, kAny, kAny, kAny, kAny, kAny,
                            kAny, &start, &length),
              kAny);  // no bold text
    EXPECT_EQ(start, -1);
    // With every filter kAny the same search answers 1 and gives the match through its out
    // parameters: offset 6, length 4.
    EXPECT_EQ(find_phraseEX(ref, "beta", -1, 0, "", kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny,
                            kAny, kAny, &start, &length),
              1);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(length, 4);
    // Paragraph 1, character 2 gives 10 + 2 + 2 = 14, the same linear offsets find_phrase uses.
    EXPECT_EQ(ParCharToOffset(ref, 1, 2), 14);
    // The font-table text comes back as a BSTR the test frees itself; the failure message prints
    // the whole text.
    ole::BSTR fonts = RYX_GETLoadedRTFFT(ref);
    EXPECT_NE(ole::BytesFromBstr(fonts).find("Arial"), std::string::npos) << ole::BytesFromBstr(fonts);
    ole::SysFreeString(fonts);
}

TEST_F(CtrlExports, ASavedSelectionComesBackFromItsAnchorToItsCursor) {
    Select({1, 4, 0}, {0, 2, 0});  // backwards over the paragraph break
    RyxSelectionBlock saved{};
    // Saving answers 0 and orders the range: start is the earlier end (paragraph 0, offset 2),
    // while the anchor keeps offset 4 from where the selection began.
    ASSERT_EQ(RYX_SAVECURSOR(ref, &saved), 0);
    EXPECT_EQ(saved.start.par, 0);
    EXPECT_EQ(saved.start.offset, 2);
    EXPECT_EQ(saved.anchor.offset, 4);
    // Collapses the selection so the restore has something to change.
    Select({0, 0, 0}, {0, 0, 0});
    // Restoring gives selStart (0, 2) and selEnd (1, 4) and puts the cursor back in paragraph 0,
    // so the backward direction survives the round trip.
    ASSERT_EQ(RYX_RESTORECURSOR(ref, &saved), 0);
    EXPECT_EQ(Doc()->selStart.offset, 2);
    EXPECT_EQ(Doc()->selEnd.par, 1);
    EXPECT_EQ(Doc()->selEnd.offset, 4);
    EXPECT_EQ(Doc()->cursor.par, 0);
    // Both calls refuse a null block with 1.
    EXPECT_EQ(RYX_SAVECURSOR(ref, nullptr), 1);
    EXPECT_EQ(RYX_RESTORECURSOR(ref, nullptr), 1);
}

TEST_F(CtrlExports, CaseChangesOnlyTheSelectedCharacters) {
    Select({0, 1, 0}, {1, 2, 0});
    // This upper-cases from offset 1 of paragraph 0 to offset 2 of paragraph 1, so "alpha beta"
    // keeps its first letter and only "ga" of "gamma" changes.
    RYX_TOUPPER(ref);
    EXPECT_EQ(Text(0), "aLPHA BETA");
    EXPECT_EQ(Text(1), "GAmma beta");
    Select({0, 3, 0}, {0, 7, 0});
    // This lowers offsets 3 to 7 of paragraph 0, "HA B" becoming "ha b" with the space unchanged,
    // and the selection end stays at 7.
    RYX_TOLOWER(ref);
    EXPECT_EQ(Text(0), "aLPha bETA");
    EXPECT_EQ(Doc()->selEnd.offset, 7);
}

TEST_F(CtrlExports, SwitchesAnswerTheirPreviousValue) {
    // Each setter answers the value it replaces: the document starts at 0, and setting 2 then 0
    // hands back the 2.
    EXPECT_EQ(RYX_SETWRITEPROTECT(ref, 2), 0);
    EXPECT_EQ(RYX_SETWRITEPROTECT(ref, 0), 2);
    // The -1 leaves the method unchanged and only reports it, since the call with 3 still answers
    // the same value and the final -1 answers that 3.
    const i16 method = RYX_SETFontAdjustMethod(ref, -1);
    EXPECT_EQ(RYX_SETFontAdjustMethod(ref, 3), method);
    EXPECT_EQ(RYX_SETFontAdjustMethod(ref, -1), 3);
    // This uses the same pattern, each call answering the value before it, so the last call gets
    // back the 5.
    const i16 word = RYX_COLOR_CONTROL(ref, 0);
    EXPECT_EQ(RYX_COLOR_CONTROL(ref, 5), word);
    EXPECT_EQ(RYX_COLOR_CONTROL(ref, 0), 5);
    // Slot 3 keeps the colour. Slot 16 is past the 16-entry table, so setting it has no effect,
    // and reading it, like reading -1, answers 0.
    SET_FontColor(ref, 3, win::RGB(1, 2, 3));
    EXPECT_EQ(GET_FontColor(ref, 3), win::RGB(1, 2, 3));
    SET_FontColor(ref, 16, win::RGB(1, 2, 3));
    EXPECT_EQ(GET_FontColor(ref, 16), 0u);
    EXPECT_EQ(GET_FontColor(ref, -1), 0u);
    // The sink is attached only around the one call, so exactly one change event can be recorded.
    ChangeSink sink;
    control.SetEventSink(&sink);
    RYX_USERCHANGE(ref, 7, 8);
    control.SetEventSink(nullptr);
    ASSERT_EQ(sink.changes.size(), 1u);
    // The event carries 0x80000000 first, then the two numbers given to RYX_USERCHANGE in order.
    EXPECT_EQ(sink.changes[0], (std::vector<i32>{static_cast<i32>(0x80000000), 7, 8}));
}

TEST_F(CtrlExports, InDesignModeEveryFunctionAnswersItsFailureValue) {
    // Turning the site's user mode off puts the control in design mode.
    control.Site().SetUserMode(false);
    RyxSelectionBlock block{};
    i32 start = -1, length = -1;
    // Each case pairs a call with the value it must answer when refused. The lambdas capture by
    // reference, so the out parameters and block are the test's own.
    const struct {
        const char* name;
        std::function<i32()> call;
        i32 failure;
    } cases[] = {
        {"RYX_SETWRITEPROTECT", [&] { return RYX_SETWRITEPROTECT(ref, 2); }, 0},
        {"RYX_SETFontAdjustMethod", [&] { return RYX_SETFontAdjustMethod(ref, -1); }, -2},
        {"RYX_COLOR_CONTROL", [&] { return RYX_COLOR_CONTROL(ref, 0); }, 0},
        {"GET_FontColor", [&] { return static_cast<i32>(GET_FontColor(ref, 15)); }, 0},
        {"RYX_SAVECURSOR", [&] { return RYX_SAVECURSOR(ref, &block); }, 1},
        {"RYX_RESTORECURSOR", [&] { return RYX_RESTORECURSOR(ref, &block); }, 1},
        {"ParCharToOffset", [&] { return ParCharToOffset(ref, 1, 2); }, 0},
        {"find_phrase", [&] { return find_phrase(ref, "beta", -1, 0); }, kAny},
        {"find_phraseEX",
         [&] {
             return find_phraseEX(ref, "beta", -1, 0, "", kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny,
                                  kAny, kAny, kAny, &start, &length);
         },
         kAny},
    };
    // The function name is printed beside any mismatch.
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.failure) << c.name;
    // The refused extended search wrote nothing to its out parameter.
    EXPECT_EQ(start, -1);
    // These two calls answer nothing, so their refusal is checked after user mode returns: the
    // text stays lower-case and slot 3 did not take the new colour.
    RYX_TOUPPER(ref);
    SET_FontColor(ref, 3, win::RGB(9, 9, 9));
    control.Site().SetUserMode(true);
    EXPECT_EQ(Text(0), "alpha beta");
    EXPECT_NE(GET_FontColor(ref, 3), win::RGB(9, 9, 9));
    // The refused call with 2 set nothing, so setting 0 now answers 0 as the previous level.
    EXPECT_EQ(RYX_SETWRITEPROTECT(ref, 0), 0);
}

}  // namespace

extern "C" {
i16 FontTablePut(CtrlRef, i16, i16, i16, const char*, i16, i16, i16, i16, i16, i16, i16, i16);
i16 FontTableGet(CtrlRef, i16, i16*, i16*, ole::BSTR*, i16*, i16*, i16*, i16*, i16*, i16*, i16*, i16*);
}

namespace {

TEST_F(CtrlExports, FormatRecordsAreWrittenAndReadBackInPoints) {
    // The face name given is longer than what the record keeps; the put answers the record's
    // positive index.
    const i16 index = FontTablePut(ref, -1, 2, 0, "Liberation Serif with a name that is far too long", 12, 0,
                                   5, 0, -1, 0, 0, 0);
    ASSERT_GT(index, 0);
    // Each output is primed with a value unlike the one expected, so every checked field must have
    // been written.
    i16 family = 0, charSet = 9, size = 0, width = 9, bold = 0, italic = 9, underline = 0, strike = 9,
        shadow = 9, raise = 9;
    ole::BSTR face = ole::BstrFromBytes("old");
    // A successful get answers -1, unlike put's index and the failure value 0.
    ASSERT_EQ(FontTableGet(ref, index, &family, &charSet, &face, &size, &width, &bold, &italic, &underline,
                           &strike, &shadow, &raise),
              -1);
    EXPECT_EQ(ole::BytesFromBstr(face), "LIBERATION SERIF WITH A NAME TH");  // 31 characters, upper-cased
    ole::SysFreeString(face);
    EXPECT_EQ(family, 2);
    EXPECT_EQ(size, 12);
    // The nonzero flags given to put come back as -1 and 1024 rather than as passed.
    EXPECT_EQ(bold, -1);
    EXPECT_EQ(italic, 0);
    EXPECT_EQ(underline, 1024);
    // The same format again is found, not added.
    EXPECT_EQ(FontTablePut(ref, -1, 2, 0, "liberation serif with a name that", 12, 0, 1, 0, -1, 0, 0, 0),
              index);
    // An index past the table answers 0, and a null face pointer is accepted.
    EXPECT_EQ(FontTableGet(ref, 4000, &family, &charSet, nullptr, &size, &width, &bold, &italic, &underline,
                           &strike, &shadow, &raise),
              0);
    // In design mode put adds nothing and answers 0, and get answers 0 even for the index that
    // exists.
    control.Site().SetUserMode(false);
    EXPECT_EQ(FontTablePut(ref, -1, 2, 0, "Arial", 10, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(FontTableGet(ref, index, &family, &charSet, nullptr, &size, &width, &bold, &italic, &underline,
                           &strike, &shadow, &raise),
              0);
}

}  // namespace
