// A control with its offscreen window, a call context with the window's DC, and paragraphs in a
// fixed-pitch font, for the layout tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/font_record.h"
#include "engine/font_table.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "render/item_record.h"
#include "render/items.h"
#include "render/line_break.h"
#include "render/line_record.h"
#include "render/measure.h"

// Each test gets its own 600 by 400 sited control. SetUp ties the call context to it and takes the
// window's DC, and TearDown gives the DC back, so all measuring and layout in a test go through
// that one DC.
class LayoutTest : public testing::Test {
  protected:
    void SetUp() override {
        // mono can only be looked up after this call, because Font reaches the font table through
        // ctx.document. If no DC is obtained, the ASSERT ends SetUp before any measuring.
        ContextFromCtrl(&ctx, control.get());
        ASSERT_TRUE(ContextGetDC(&ctx));
        mono = Font("Courier New", 10);
    }
    void TearDown() override { ContextRelease(&ctx); }

    RYXTEXT* Doc() { return ctx.document; }
    int Font(const char* face, int points) {
        FontRecord key;
        SetFontFace(key, face, 64);
        key.height = FontPointsToHeight(points);
        return FindOrAddFont(Doc(), key, -1, -1);
    }
    // The width of a text in a format on the screen.
    std::int32_t Width(int font, const std::string& text) {
        // The format's screen font is selected only for this measurement, and the previous object
        // is put back, so the DC's selection is the same before and after.
        const win::HGDIOBJ old = win::SelectObject(ctx.dc, FontAt(Doc()->fonts, font).screenFont);
        const std::int32_t w = TextWidth(ctx.dc, text.c_str(), static_cast<std::int32_t>(text.size()));
        win::SelectObject(ctx.dc, old);
        return w;
    }
    // Replaces the document's paragraphs with one holding the text in the font, `width` wide.
    ParRecord* SetPar(const std::string& text, int font, std::int32_t width) {
        // All of the document's paragraphs are freed first, so a ParRecord pointer from an earlier
        // SetPar must not be used after this call.
        DocFreeAll(Doc());
        ParRecord par;
        ParInit(Doc(), &par);
        const auto length = static_cast<std::int32_t>(text.size());
        // Four bytes are allocated beyond the text, matching capacity = length + 4, and the copy
        // includes the terminating null.
        par.text = static_cast<char*>(std::realloc(par.text, text.size() + 4));
        std::memcpy(par.text, text.c_str(), text.size() + 1);
        par.length = length;
        par.capacity = length + 4;
        par.left = kMinLeftIndent;
        par.width = width;
        // The runs that ParInit set up are dropped, leaving a single run in `font`; tests can then
        // shorten its end or add runs after it.
        DADestruct(&par.fontRuns);
        RunsInit(&par.fontRuns, font);
        // Index -1 appends. The caller gets the document's paragraph at index 0, not the local
        // record, which is freed just below.
        DocInsertPar(Doc(), -1, &par);
        ParFree(&par);
        return DocPar(Doc(), 0);
    }
    void Layout(ParRecord* par) {
        // Items are rebuilt before the lines are broken. Each step is asserted, so a failure shows
        // up at the step that caused it.
        ASSERT_EQ(ParRebuildItems(&ctx, par), 1);
        ParRelayout(&ctx, par);
        ASSERT_NE(par->flags & kParLinesValid, 0u);
    }
    static const LineRecord& Line(const ParRecord* par, std::uint32_t i) {
        return *DAAt<LineRecord>(&par->lines, i);
    }
    static const ItemRecord& Item(const ParRecord* par, std::uint32_t i) {
        return *DAAt<ItemRecord>(&par->items, i);
    }
    // The text of each line.
    static std::vector<std::string> LineTexts(const ParRecord* par) {
        std::vector<std::string> texts;
        for (std::uint32_t i = 0; i < par->lines.count; ++i) {
            // A line runs up to the next line's start, and the last line runs to the paragraph's
            // length.
            const std::int32_t end = i + 1 < par->lines.count ? Line(par, i + 1).start : par->length;
            texts.emplace_back(par->text + Line(par, i).start,
                               static_cast<std::size_t>(end - Line(par, i).start));
        }
        return texts;
    }

    SitedControl control{{.width = 600, .height = 400}};
    CallContext ctx;
    int mono = 0;
};
