// plansheet: the plan spreadsheet program.
#include <QApplication>

#include "sheet/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return sheet::RunProgram(app, argc > 1 ? argv[1] : "");
}
