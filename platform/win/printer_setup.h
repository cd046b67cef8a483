// The default printer's paper, paper source and orientation, as a printer-settings component offers
// them: lists of names with the current entry's index. A change holds for the rest of the session
// and reaches every printer device opened afterwards.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace win {

constexpr int kOrientationPortrait = 1;
constexpr int kOrientationLandscape = 2;

// The default printer's paper names (Windows-1252) and the current paper's index in them.
std::vector<std::string> PrinterPaperNames();
int PrinterPaperIndex();
// False for an index past the list; nothing changes then.
bool SetPrinterPaper(int index);

std::vector<std::string> PrinterSourceNames();
int PrinterSourceIndex();
bool SetPrinterSource(int index);

// 1 portrait, 2 landscape.
int PrinterOrientation();
bool SetPrinterOrientation(int orientation);

// Starts looking for the default printer on a thread of its own, for a program to call once its
// application object exists: loading the print system and asking CUPS take a while, which the
// program can spend showing its first window. The printer functions wait for the answer where
// they first need it, and the first of them to ask for the default printer takes it.
void FindDefaultPrinterEarly();

// The printable width and height of the current paper in the current orientation, in inches:
// the printer's dots divided by its dots per inch. False when there is no printer.
bool PrinterPageInches(double& width, double& height);

// The printer set-up dialog ("Print Setup") on the default printer, owned by owner; the paper and orientation
// chosen there become the current ones. Answers whether the user accepted it.
bool ShowPrinterDialog(QWidget* owner);

}  // namespace win
