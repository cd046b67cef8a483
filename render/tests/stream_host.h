// A container for stream tests: a real control on its site, whose RYXGet and RYXPut a test
// answers, and files in the test's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/ctrl_registry.h"
#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "platform/win/codepage.h"
#include "platform/win/message_box.h"

namespace streamtest {

constexpr DISPID kRYXGet = 3;
constexpr DISPID kRYXPut = 4;

// What a handler sees of a stream event and may change.
struct StreamEvent {
    DISPID dispid;
    std::int16_t& flag;
    std::string text;  // UserSTR as 8-bit text; written back after the handler
};

class StreamSink {
  public:
    virtual ~StreamSink() = default;

    std::function<void(StreamEvent&)> handler;
    std::vector<std::string> puts;  // every RYXPut piece, as fired
    int gets = 0;

    virtual void OnEvent(DISPID dispid, ole::EventArgs& args) {
        if (dispid != kRYXGet && dispid != kRYXPut) return;
        StreamEvent event{dispid, *args.At(0).piVal, args.Text(1)};
        if (dispid == kRYXPut) puts.push_back(event.text);
        if (dispid == kRYXGet) ++gets;
        if (handler) handler(event);
        args.SetText(1, event.text);
    }
};

class StreamTest : public testing::Test {
  protected:
    void SetUp() override {
        control.SetEventSink(&sink);
        window = control.Window();
        ASSERT_NE(window, nullptr);
        win::SetMessageBoxHook([this](std::string_view, std::string_view text, win::UINT) {
            boxes.emplace_back(text);
            return win::IDOK;
        });
    }
    void TearDown() override { win::SetMessageBoxHook({}); }

    static std::string TempPath(const std::string& name) {
        return std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    RYXTEXT* Doc() { return control->Block().document; }

    SitedControl control{{.width = 200, .height = 100}};
    win::HWND window = nullptr;
    StreamSink sink;
    std::vector<std::string> boxes;  // texts of the message boxes shown
};

// Every chunk a stream hands out, in order.
template <typename Stream>
std::vector<std::string> ReadChunks(Stream& stream, int* error = nullptr) {
    std::vector<std::string> chunks;
    int failed = 0;
    while (char* chunk = stream.Get(&failed)) chunks.emplace_back(chunk);
    if (error != nullptr) *error = failed;
    return chunks;
}

inline std::string Join(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    return all;
}

// Text of the given length that a writer might produce: words, control words and line ends.
inline std::string SampleRtf(std::size_t length) {
    static const char* const kWords[] = {"{\\rtf1 ", "plan ", "\\b ", "text", "\\par\r\n", "} "};
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) text += kWords[i % 6];
    text.resize(length);
    return text;
}

}  // namespace streamtest
