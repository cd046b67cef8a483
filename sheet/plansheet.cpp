// plansheet: the plan spreadsheet program.
#include <QApplication>

#include "platform/win/font_configuration.h"
#include "sheet/startup.h"

int main(int argc, char** argv) {
    win::ReadFontConfigurationEarly();
    QApplication app(argc, argv);
    win::ReadFontListEarly();
    // The first argument after the program name goes to RunProgram; with no arguments an empty
    // string is passed.
    return sheet::RunProgram(app, argc > 1 ? argv[1] : "");
}
