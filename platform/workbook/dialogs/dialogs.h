#pragma once
// The control's dialogs. Each runs modally over the book and applies its change through the same
// calls as the control's methods; each answers false when the user cancelled it.
namespace workbook {

class TF1Book;

bool RunPageSetupDialog(TF1Book& book);
bool RunPrintSetupDialog(TF1Book& book);
bool RunPrintDialog(TF1Book& book);
bool RunColumnWidthDialog(TF1Book& book);
bool RunRowHeightDialog(TF1Book& book);
bool RunDefineNameDialog(TF1Book& book);
bool RunAlignmentDialog(TF1Book& book);
bool RunBorderDialog(TF1Book& book);
bool RunDefaultFontDialog(TF1Book& book);
bool RunFontDialog(TF1Book& book);
bool RunNumberDialog(TF1Book& book);
bool RunPatternDialog(TF1Book& book);
bool RunGotoDialog(TF1Book& book);
bool RunProtectionDialog(TF1Book& book);
bool RunFindDialog(TF1Book& book, bool replace);

}  // namespace workbook
