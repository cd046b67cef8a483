#include "sheet/startup.h"

#include <QApplication>
#include <cstdlib>
#include <string_view>

#include "platform/forms/first_paint.h"
#include "platform/win/font_configuration.h"
#include "platform/win/message_box.h"
#include "platform/win/printer.h"
#include "sheet/aboutfrm.h"
#include "sheet/borders.h"
#include "sheet/kelvordl.h"
#include "sheet/main.h"
#include "sheet/newspread.h"
#include "sheet/splasfrm.h"

namespace sheet {

int PrinterCount() {
    // KELVOR_PRINTER=none stands for a machine without a printer driver.
    const char* chosen = std::getenv("KELVOR_PRINTER");
    if (chosen && std::string_view(chosen) == "none") return 0;
    return win::OpenPrinter(nullptr) ? 1 : 0;
}

bool CheckPrinter(int printerCount) {
    if (printerCount >= 1) return true;
    win::MessageBox(
        nullptr,
        "This program requires a printer driver installed to function correctly. Please see the user "
        "guide for more information.",
        nullptr, win::MB_OK | win::MB_ICONERROR);
    return false;
}

void ShowMainWindow(TfrmMain& mainWindow) {
    forms::PaintImageBeforeMap(mainWindow);
    mainWindow.show();
}

int RunProgram(QApplication& app, std::string commandLineWorkbook) {
    std::unique_ptr<TfrmMain> mainWindow;
    {
        // The splash goes whatever happens while the forms are made.
        TfrmSplash splash;
        // Its window is made on the display while the font list is read; shown, it is painted on
        // the screen before the printer is looked for, which holds the program up for a while.
        splash.winId();
        win::AwaitFontConfiguration();
        forms::ShowAndAwaitFirstPaint(splash);
        if (!CheckPrinter(PrinterCount())) return 0;
        QApplication::setApplicationName(kApplicationTitle);
        SetCommandLineWorkbook(std::move(commandLineWorkbook));
        mainWindow = std::make_unique<TfrmMain>();
        frmNewSpread();
        frmBorders();
        frmAbout();
        frmDialog();
        splash.hide();
    }
    ShowMainWindow(*mainWindow);
    return app.exec();
}

}  // namespace sheet
