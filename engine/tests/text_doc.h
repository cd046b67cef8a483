// A control on its site whose document holds given paragraphs, for tests of formats,
// tags and selections; records the events the control fires.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/text_pos.h"

class EventLog {
  public:
    struct Fired {
        DISPID dispid;
        std::vector<std::int32_t> numbers;
    };
    std::vector<Fired> fired;
    std::function<void(ole::EventArgs&)> answer;  // may change the by-reference arguments

    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        Fired event{dispid, {}};
        for (ole::UINT i = 0; i < args.Count(); ++i)
            if ((args.At(i).vt & ole::VT_TYPEMASK) != ole::VT_BSTR) event.numbers.push_back(args.Long(i));
        fired.push_back(event);
        if (answer) answer(args);
    }
};

class TextDoc {
  public:
    explicit TextDoc(std::initializer_list<const char*> list) {
        // The lines are copied before anything else: optimised, reading the list after the calls
        // below passes for reading a dead array (-Wdangling-pointer).
        const std::vector<const char*> lines(list);
        control.SetEventSink(&events);
        window = control.Window();
        doc = control->Block().document;
        if (doc == nullptr || doc->parCount != 1) {
            ADD_FAILURE() << "the control made no document";
            return;
        }
        for (const char* line : lines) Append(line);
        DocDeletePars(doc, 0, 1);
        control->Props().DataChanged = 0;
    }
    TextDoc(const TextDoc&) = delete;
    TextDoc& operator=(const TextDoc&) = delete;

    ParRecord* Par(std::int32_t p) const { return DocPar(doc, p); }

    void Select(std::int32_t p1, std::int32_t c1, std::int32_t p2, std::int32_t c2) {
        doc->selStart = TextPos{p1, c1, 0};
        doc->selEnd = TextPos{p2, c2, 0};
        doc->selAnchor = doc->selStart;
        doc->cursor = doc->selEnd;
    }
    void Caret(std::int32_t p, std::int32_t c) { Select(p, c, p, c); }

    SitedControl control{{.width = 400, .height = 300}};
    EventLog events;
    win::HWND window = nullptr;
    RYXTEXT* doc = nullptr;

  private:
    // A paragraph with the format of the document's first, empty one and the text.
    void Append(const char* text) {
        ParRecord par;
        ParInit(doc, &par);
        ParCopyFormat(doc, &par, DocPar(doc, 0));
        const auto length = static_cast<std::int32_t>(std::strlen(text));
        par.text = static_cast<char*>(std::realloc(par.text, static_cast<std::size_t>(length) + 4));
        std::memcpy(par.text, text, static_cast<std::size_t>(length) + 1);
        par.length = length;
        par.capacity = length + 4;
        EXPECT_EQ(DocInsertPar(doc, -1, &par), 0);
        ParFree(&par);
    }
};
