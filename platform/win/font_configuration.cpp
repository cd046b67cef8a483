#include "platform/win/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include "platform/win/early_task.h"

namespace win {

namespace {

EarlyTask& Reading() {
    static EarlyTask reading;
    return reading;
}

}  // namespace

void ReadFontConfigurationEarly() {
    // Fontconfig keeps the configuration that FcInit reads as its current one, which every later
    // font question (Qt's among them) uses.
    Reading().Start([] { FcInit(); });
}

void AwaitFontConfiguration() {
    Reading().Await();
}

}  // namespace win
