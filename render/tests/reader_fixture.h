// Reading RTF and plain text into a real control's document, with the RYXError events counted.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/call_context.h"
#include "engine/doc_setup.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/font_table.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/text_pos.h"
#include "render/doc_layout.h"
#include "render/file_stream.h"
#include "render/layout.h"
#include "render/rtf_reader.h"
#include "render/string_stream.h"
#include "render/tests/stream_host.h"

namespace readertest {

class ErrorSink : public streamtest::StreamSink {
  public:
    void OnEvent(DISPID dispid, ole::EventArgs& args) override {
        if (dispid == DISPID_RYXERROR) {
            codes.push_back(static_cast<int>(args.Long(0)));
            texts.push_back(args.Text(1));
            if (onError) onError();
            return;
        }
        StreamSink::OnEvent(dispid, args);
    }
    std::vector<int> codes;
    std::vector<std::string> texts;
    std::function<void()> onError;  // runs inside the event, after it was recorded
};

class ReaderTest : public streamtest::StreamTest {
  protected:
    void SetUp() override {
        StreamTest::SetUp();
        control.SetEventSink(&errors);
    }

    // The end of the document, where the helpers below read.
    TextPos End() {
        const int last = Doc()->parCount - 1;
        return last < 0 ? TextPos{} : TextPos{last, DocPar(Doc(), last)->length, 0};
    }
    int ReadRtf(const std::string& text, int whole = 0) {
        REAL1_RYXSTREAM stream(Doc(), nullptr, text.c_str());
        TextPos at = End();
        return GetRTF(control.get(), nullptr, Doc(), &at, &stream, whole);
    }
    int ReadTxt(const std::string& text) {
        REAL1_RYXSTREAM stream(Doc(), nullptr, text.c_str());
        TextPos at = End();
        return GetTXT(control.get(), nullptr, Doc(), &at, &stream);
    }
    // Reads a file through the file stream, in its blocks.
    int ReadFile(const std::string& path, bool rtf) {
        REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, 1, path.c_str());
        stream.SetTxtFormat(rtf ? 0 : 1);
        TextPos at = End();
        return rtf ? GetRTF(control.get(), nullptr, Doc(), &at, &stream, 0)
                   : GetTXT(control.get(), nullptr, Doc(), &at, &stream);
    }
    // An empty document with its first paragraph, as ClearAll leaves it.
    void ResetDocument() {
        CallContext context;
        ContextFromDoc(&context, Doc());
        ResetDoc(&context, false);
    }
    static std::string Fixture(const std::string& name) { return std::string(KELVOR_TEST_DATA) + "/" + name; }
    // What the idle work does after a read: every paragraph laid out, then the document stacked.
    void LayOut() {
        CallContext context;
        ContextFromDoc(&context, Doc());
        for (std::int32_t p = 0; p < Doc()->parCount; ++p) {
            ParCursor cursor;
            ParCursorInit(&cursor, Doc(), p);
            ASSERT_EQ(ParEnsureLaidOut(&context, &cursor), 1);
        }
        DocLayoutFrom(Doc(), 0, 0);
    }
    // What a command writes on its standard output.
    static std::string Output(const std::string& command) {
        FILE* pipe = popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        pclose(pipe);
        return text;
    }

    int Count() { return Doc()->parCount; }
    ParRecord* Par(int i) { return DocPar(Doc(), i); }
    std::string Text(int i) { return std::string(Par(i)->text, static_cast<std::size_t>(Par(i)->length)); }
    const FontRecord& FontAtOffset(int i, int offset) {
        return FontAt(Doc()->fonts, RunsValueAt(&Par(i)->fontRuns, offset));
    }
    std::int32_t ValueAt(const RunList& runs, int offset) { return RunsValueAt(&runs, offset); }

    ErrorSink errors;
};

}  // namespace readertest
