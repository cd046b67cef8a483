#include "platform/win/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QFontDatabase>

#include "platform/win/early_task.h"

namespace win {

namespace {

struct FontReading {
    EarlyTask configuration;
    EarlyTask fontList;
};

FontReading& Reading() {
    static FontReading reading;
    return reading;
}

void AwaitFontList() {
    Reading().fontList.Await();
}

}  // namespace

void ReadFontConfigurationEarly() {
    // Fontconfig keeps the configuration that FcInit reads as its current one, which every later
    // font question (Qt's among them) uses.
    Reading().configuration.Start([] { FcInit(); });
}

void ReadFontListEarly() {
    if (Reading().fontList.Started()) return;
    Reading().configuration.Await();
    // Qt's font database may be used from any thread (it holds its own lock), and is filled once
    // for the whole process.
    Reading().fontList.Start([] { QFontDatabase::families(); });
    // Joined before the application, and the font database with it, goes.
    qAddPostRoutine(AwaitFontList);
}

void AwaitFontConfiguration() {
    Reading().configuration.Await();
    AwaitFontList();
}

}  // namespace win
