// A window class for tests whose procedure writes down every message it gets, and can be told to
// answer some of them.
#pragma once

#include <QCoreApplication>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win/user.h"

namespace win::testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowRecorder {
  public:
    // Registers the class "<name>" with the given class style; one recorder lives per test.
    explicit WindowRecorder(const char* name = "Recorder", UINT classStyle = 0, HBRUSH background = nullptr)
        : name_(name) {
        Current() = this;
        WNDCLASS cls{};
        cls.style = classStyle;
        cls.lpfnWndProc = &WindowRecorder::Proc;
        cls.hbrBackground = background;
        cls.hCursor = LoadCursor(nullptr, IDC_IBEAM);
        cls.lpszClassName = name_.c_str();
        RegisterClass(&cls);
    }
    ~WindowRecorder() {
        UnregisterClass(name_.c_str(), nullptr);
        Current() = nullptr;
    }
    WindowRecorder(const WindowRecorder&) = delete;
    WindowRecorder& operator=(const WindowRecorder&) = delete;

    HWND Create(DWORD style, int x, int y, int width, int height, HWND parent = nullptr, DWORD exStyle = 0) {
        return CreateWindowEx(exStyle, name_.c_str(), "test", style, x, y, width, height, parent, nullptr,
                              nullptr, nullptr);
    }

    // Messages of one kind, in order.
    std::vector<Received> Of(UINT message) const {
        std::vector<Received> found;
        for (const Received& r : received) {
            if (r.message == message) found.push_back(r);
        }
        return found;
    }
    std::vector<UINT> Messages(HWND window) const {
        std::vector<UINT> found;
        for (const Received& r : received) {
            if (r.window == window) found.push_back(r.message);
        }
        return found;
    }

    // Lets Qt's event loop run (and so drain the queue) for a while.
    static void Spin(int rounds = 5) {
        for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    std::vector<Received> received;
    // A handler answers the message itself; otherwise DefWindowProc does.
    std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;

  private:
    static WindowRecorder*& Current() {
        static WindowRecorder* current = nullptr;
        return current;
    }
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        WindowRecorder* self = Current();
        if (!self) return DefWindowProc(window, message, wParam, lParam);
        self->received.push_back(Received{window, message, wParam, lParam});
        auto it = self->handlers.find(message);
        if (it != self->handlers.end()) return it->second(window, wParam, lParam);
        return DefWindowProc(window, message, wParam, lParam);
    }

    std::string name_;
};

}  // namespace win::testing
