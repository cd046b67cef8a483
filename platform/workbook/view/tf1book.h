#pragma once
// TF1Book: the spreadsheet control that plansheet hosts. A widget with an edit bar, the grid and the
// sheet tabs over one workbook; the host reads and writes its properties by name and calls its
// methods by dispatch number through Invoke, and hears its events as signals. The typed members
// below are what Invoke calls; they throw workbook::WorkbookError, which Invoke turns into an OLE
// error with the same text.
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/dispatch.h"
#include "platform/workbook/model/chart.h"
#include "platform/workbook/model/workbook.h"
#include "platform/workbook/model/workbook_error.h"
#include "platform/workbook/view/clip_snapshot.h"

class QTabBar;

namespace workbook {

class GridView;
class EditBar;

// Dispatch numbers of the methods the host calls.
namespace dispid {
inline constexpr ole::DISPID ReadFile = 202, WriteFile = 240, EditClear = 141, EditInsert = 147,
                             EditDelete = 146, InsertSheets = 247, DeleteSheets = 248, SheetName = 286,
                             NameCount = 260, NameAt = 285, NameDefinition = 273, DeleteName = 138,
                             CellTextGet = 281, CellTextPut = 276, SetActiveCell = 211, HideColumns = 243,
                             ReadFont = 116, WriteFont = 217, ReadAlignment = 114, WriteAlignment = 212,
                             SetBorder = 213, PrintScale = 223, FilePrint = 151, EditCopy = 142,
                             EditPaste = 113, Recalc = 130, FormatCurrency = 156, FormatFixed = 158,
                             FormatFraction = 161, FormatPercent = 167, SetPrintArea = 222,
                             PageSetupDlg = 150, PrintSetupDlg = 152, ColWidthDlg = 134, RowHeightDlg = 208,
                             DefineNameDlg = 137, AlignmentDlg = 153, BorderDlg = 154, DefaultFontDlg = 157,
                             FontDlg = 160, NumberDlg = 165, PatternDlg = 166, GotoDlg = 175,
                             ProtectionDlg = 200, FindDlg = 1335, ReplaceDlg = 1336;
}

struct FontState {
    std::string name;
    int size = 0;  // points; 0 or less leaves each cell's size alone when written
    bool bold = false, italic = false, underline = false, strike = false;
    Colour colour = 0;
};

struct AlignmentState {
    int horizontal = 1;
    bool wrap = false;
    int vertical = 3;
    int fourth = 0;  // kept for the host, which passes it back unchanged
};

// Mode 0 is normal; mode 5 lets the next drag draw a chart of the selection.
inline constexpr int kChartMode = 5;

class TF1Book : public QWidget {
    Q_OBJECT

  public:
    explicit TF1Book(QWidget* parent = nullptr);
    ~TF1Book() override;
    TF1Book(const TF1Book&) = delete;
    TF1Book& operator=(const TF1Book&) = delete;

    Workbook& Book() { return *book_; }
    const Workbook& Book() const { return *book_; }
    GridView& Grid() { return *grid_; }
    EditBar& Bar() { return *editBar_; }

    // Late-bound access as the host uses it. Properties answer their own dispatch numbers (see
    // DispIdOfName); failures come back as DISP_E_EXCEPTION with the error's text.
    ole::HRESULT Invoke(ole::DISPID id, ole::WORD flags, ole::DISPPARAMS* params, ole::VARIANT* result,
                        ole::EXCEPINFO* excepInfo);
    static ole::DISPID DispIdOfName(std::string_view name);  // DISPID_UNKNOWN when there is none

    // Properties (rows and columns 1-based).
    int Col() const;
    void SetCol(int col);
    int Row() const;
    void SetRow(int row);
    std::string Text() const;
    void SetText(std::string_view text);
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    int MaxRow() const { return kMaxRows; }
    int MaxCol() const { return kMaxColumns; }
    int SelStartRow() const;
    int SelStartCol() const;
    int SelEndRow() const;
    int SelEndCol() const;
    void SetSelStartRow(int row);
    void SetSelStartCol(int col);
    void SetSelEndRow(int row);
    void SetSelEndCol(int col);
    std::string Selection() const;
    void SetSelection(std::string_view reference);
    std::string PrintArea() const;
    void SetPrintArea(std::string_view reference);
    int SheetNumber() const { return book_->ActiveSheetIndex() + 1; }
    void SetSheetNumber(int sheet);
    int NumSheets() const { return book_->SheetCount(); }
    void SetNumSheets(int count);
    int ViewScale() const { return viewScale_; }
    void SetViewScale(int percent);
    bool ShowEditBar() const { return showEditBar_; }
    void SetShowEditBar(bool show);
    bool EnableProtection() const { return book_->protection; }
    void SetEnableProtection(bool on) { book_->protection = on; }
    bool AutoRecalc() const { return book_->AutoRecalc(); }
    void SetAutoRecalc(bool on);
    bool PrintGridLines() const { return book_->print.gridLines; }
    void SetPrintGridLines(bool on) { book_->print.gridLines = on; }
    bool PrintLandscape() const { return book_->print.landscape; }
    void SetPrintLandscape(bool on) { book_->print.landscape = on; }
    bool CanEditPaste() const;
    int Mode() const { return mode_; }
    void SetMode(int mode);
    // The printer chosen in print setup; empty for the default printer.
    const std::string& PrinterName() const { return printerName_; }
    void SetPrinterName(std::string name) { printerName_ = std::move(name); }
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);

    // Methods.
    // Answers the file type read: 3 text, 4 .XLS, 5 .VTS. A file that cannot be read leaves the
    // open workbook as it was.
    int ReadFile(const std::string& path);
    void WriteFile(const std::string& path, int type);
    void EditClear(int kind);
    void EditInsert(int kind);
    void EditDelete(int kind);
    void InsertSheets(int first, int count);
    void DeleteSheets(int first, int count);
    std::string SheetName(int sheet) const;
    void SetSheetName(int sheet, std::string_view name);
    int NameCount() const { return book_->NameCount(); }
    std::string NameAt(int n) const;
    std::string NameDefinition(std::string_view name) const;
    void SetNameDefinition(std::string_view name, std::string_view definition);
    void DeleteName(std::string_view name);
    std::string CellText(int row, int col) const;
    void SetCellText(int row, int col, std::string_view text);
    void SetActiveCell(int row, int col);
    void HideColumns(int first, int last, bool hide);
    FontState ReadFont() const;
    void WriteFont(const FontState& font);
    AlignmentState ReadAlignment() const;
    void WriteAlignment(const AlignmentState& alignment);
    // Positions outline, left, right, top, bottom; -1 leaves a position alone.
    void SetBorder(const int styles[5], const Colour colours[5]);
    void SetPrintScale(int percent, bool fit, int pagesHigh, int pagesWide);
    // Cancelling the print dialog throws "Operation canceled".
    void FilePrint(bool showDialog);
    void EditCopy();
    void EditPaste();
    void Recalc();
    void FormatSelection(const std::string& numberFormat);
    // Refused over locked cells while protection is on.
    void ChangeSelectionStyles(const std::function<void(Style&)>& change);
    void SetPrintAreaFromSelection();
    // The control's dialogs; cancelling page setup, print setup or print throws "Operation canceled".
    void ShowDialog(ole::DISPID which);

    // What the grid, the edit bar and the dialogs do for the user: the same edits as the methods,
    // with the events a user's change brings.
    void UserMoveTo(CellAddress active, std::optional<CellAddress> anchor = std::nullopt);
    void UserSelect(const RangeAddress& block, CellAddress active);
    // False when the entry was refused (its message is shown).
    bool UserEnter(std::string_view text);
    // Asked before an entry is begun in the cell or the edit bar: a locked cell under protection is
    // refused at once, so the message comes while the user is still on that cell.
    bool UserMayEdit();
    // Runs a user's edit: on success OnModified and a repaint, on failure the error in a message box.
    template <typename Edit>
    bool UserEdit(Edit&& edit) {
        if (!RunReportingErrors(std::forward<Edit>(edit))) return false;
        Changed();
        return true;
    }
    template <typename Action>
    bool RunReportingErrors(Action&& action) {
        try {
            action();
            return true;
        } catch (const WorkbookError& error) {
            ReportUserError(error.what());
            return false;
        }
    }
    void ReportUserError(const std::string& text);
    void Changed();  // OnModified and a repaint
    void Refresh();  // repaint grid, edit bar and tabs after a change made behind their backs
    RangeAddress SelectionBlock() const;
    std::vector<Chart>& Charts(SheetId sheet) { return book_->SheetById(sheet)->charts; }
    int ChartCount() const;  // over all sheets

  signals:
    void OnSelChange();
    void OnModified();
    // The key code is the virtual-key code, passed by reference as the event is; connect directly.
    void OnKeyUp(short& keyCode, short shift);
    // Not an event of the control: lets the host's buttons follow the mode, which a drawn chart ends.
    void ModeChanged(int mode);

  private:
    void SyncTabs();
    void SetSelectionBlock(const RangeAddress& block, CellAddress active);
    void SetSelCorner(int value, int RangeAddress::*corner, int RangeAddress::*other, bool start);
    void CheckRow(int row) const;
    void CheckCol(int col) const;
    int CheckedSheetIndex(int sheet) const;

    std::unique_ptr<Workbook> book_;
    GridView* grid_ = nullptr;    // owned by the widget tree
    EditBar* editBar_ = nullptr;  // owned by the widget tree
    QTabBar* tabs_ = nullptr;     // owned by the widget tree
    int viewScale_ = 100;
    bool showEditBar_ = true;
    int mode_ = 0;
    int mousePointer_ = 0;
    bool syncingTabs_ = false;
    ClipSnapshot clip_;
    std::string printerName_;
};

}  // namespace workbook
