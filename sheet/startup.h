// The program block of plansheet: what runs before the user can work.
#pragma once

#include <string>

class QApplication;

namespace sheet {

// The number of printers the platform offers.
int PrinterCount();

// False, after telling the user, when there is no printer to work with.
bool CheckPrinter(int printerCount);

// Splash, printer check, the program's forms and the message loop; answers the exit code.
int RunProgram(QApplication& app, std::string commandLineWorkbook);

}  // namespace sheet
