#include "platform/win/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace win {

namespace {

struct EarlyReading {
    EarlyReading() = default;
    EarlyReading(const EarlyReading&) = delete;
    EarlyReading& operator=(const EarlyReading&) = delete;
    ~EarlyReading() {
        if (thread.joinable()) thread.join();
    }
    std::thread thread;
    bool started = false;
};

EarlyReading& Reading() {
    static EarlyReading reading;
    return reading;
}

}  // namespace

void ReadFontConfigurationEarly() {
    if (Reading().started) return;
    Reading().started = true;
    // Fontconfig keeps the configuration that FcInit reads as its current one, which every later
    // font question (Qt's among them) uses.
    Reading().thread = std::thread([] { FcInit(); });
}

void AwaitFontConfiguration() {
    if (Reading().thread.joinable()) Reading().thread.join();
}

}  // namespace win
