// The program block of plansheet: what runs before the user can work.
#pragma once

#include <string>

class QApplication;

namespace sheet {

class TfrmMain;

// The number of printers the platform offers.
int PrinterCount();

// False, after telling the user, when there is no printer to work with.
bool CheckPrinter(int printerCount);

// Shows the main window, painted into its image before it is mapped so that it is never on the
// screen unpainted.
void ShowMainWindow(TfrmMain& mainWindow);

// Splash, printer check, the program's forms and the message loop; answers the exit code.
int RunProgram(QApplication& app, std::string commandLineWorkbook);

}  // namespace sheet
