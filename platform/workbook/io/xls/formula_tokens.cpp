/*
 * Converts formula expression trees to the binary workbook token format and back. Encoder walks an
 * Expr in postfix order, writing operands before their operator. It resolves names, unknown
 * functions and sheets through WriteLinks, which also collects the extern names it hands out.
 * Decoder runs the tokens as a stack machine: operand tokens push leaves, operators and function
 * tokens pop their operands, and the resulting node's depth is one more than its deepest operand.
 * A formula decodes only when exactly one item is left. Tokens with no form here throw
 * Unsupported, which Run turns into nullopt; encoding limits throw invalid argument.
 */
#include "platform/workbook/io/xls/formula_tokens.h"

#include <algorithm>
#include <cmath>

#include "platform/workbook/formula/functions.h"
#include "platform/workbook/io/xls/biff_records.h"
#include "platform/workbook/io/xls/error_codes.h"
#include "platform/workbook/io/xls/function_numbers.h"
#include "platform/workbook/io/xls/unicode.h"
#include "platform/workbook/model/text_case.h"

namespace workbook::xls {
namespace {

namespace ptg {
// Binary operator tokens run consecutively from here in the order of kBinaryOps.
constexpr uint8_t kAdd = 0x03;
constexpr uint8_t kUnaryPlus = 0x12;
constexpr uint8_t kUnaryMinus = 0x13;
constexpr uint8_t kPercent = 0x14;
constexpr uint8_t kParen = 0x15;
constexpr uint8_t kMissArg = 0x16;
constexpr uint8_t kStr = 0x17;
constexpr uint8_t kAttr = 0x19;
constexpr uint8_t kErr = 0x1C;
constexpr uint8_t kBool = 0x1D;
constexpr uint8_t kInt = 0x1E;
constexpr uint8_t kNum = 0x1F;
// Tokens with a class: the base number here, plus the class bits.
constexpr uint8_t kFunc = 0x21;
constexpr uint8_t kFuncVar = 0x22;
constexpr uint8_t kName = 0x23;
constexpr uint8_t kRef = 0x24;
constexpr uint8_t kArea = 0x25;
constexpr uint8_t kMemArea = 0x26;
constexpr uint8_t kMemErr = 0x27;
constexpr uint8_t kMemNoMem = 0x28;
constexpr uint8_t kMemFunc = 0x29;
constexpr uint8_t kRefErr = 0x2A;
constexpr uint8_t kAreaErr = 0x2B;
constexpr uint8_t kRefN = 0x2C;
constexpr uint8_t kAreaN = 0x2D;
constexpr uint8_t kNameX = 0x39;
constexpr uint8_t kRef3d = 0x3A;
constexpr uint8_t kArea3d = 0x3B;
constexpr uint8_t kRefErr3d = 0x3C;
constexpr uint8_t kAreaErr3d = 0x3D;
// Class bits: a reference where a function argument may take one, a value elsewhere.
constexpr uint8_t kReferenceClass = 0x00;
constexpr uint8_t kValueClass = 0x20;
}  // namespace ptg

// The position in this array plus ptg::kAdd is the operator's token, so the order must not change:
// Subtract is 0x04.
constexpr BinaryOp kBinaryOps[] = {BinaryOp::Add,          BinaryOp::Subtract,  BinaryOp::Multiply,
                                   BinaryOp::Divide,       BinaryOp::Power,     BinaryOp::Concat,
                                   BinaryOp::Less,         BinaryOp::LessEqual, BinaryOp::Equal,
                                   BinaryOp::GreaterEqual, BinaryOp::Greater,   BinaryOp::NotEqual};
// A string token's character count is one byte.
constexpr size_t kMaxStringToken = 255;
// A variable-argument call stores its count in 7 bits.
constexpr size_t kMaxArguments = 127;
// What a FORMULA or NAME record leaves for the tokens, with room for a long name.
constexpr size_t kMaxTokenBytes = kMaxRecordData - 512;
constexpr int kLastRow = kMaxRows - 1;
constexpr int kLastCol = kMaxColumns - 1;

// Bits 0x4000 and 0x8000 are set for a relative column and a relative row; column 3 with both
// relative gives 0xC003.
uint16_t ColumnWord(int col, bool absRow, bool absCol) {
    return static_cast<uint16_t>(col | (absCol ? 0 : 0x4000) | (absRow ? 0 : 0x8000));
}

class Encoder {
  public:
    explicit Encoder(WriteLinks& links) : links_(links) {}
    std::string Take() { return w_.Take(); }

    // cls is added to classified tokens (references, names) and is passed down only where an
    // operand may stay a reference.
    void Emit(const Expr& e, uint8_t cls) {
        switch (e.kind) {
            case ExprKind::Number:
                EmitNumber(e.number);
                break;
            case ExprKind::Text:
                EmitText(e.text);
                break;
            case ExprKind::Boolean:
                w_.U8(ptg::kBool);
                w_.U8(e.boolean ? 1 : 0);
                break;
            case ExprKind::Error:
                w_.U8(ptg::kErr);
                w_.U8(ErrorByte(e.error));
                break;
            case ExprKind::Reference:
                EmitRef(e.ref, cls);
                break;
            case ExprKind::Name:
                EmitName(e.text, cls);
                break;
            case ExprKind::Negate:
            case ExprKind::Plus:
            case ExprKind::Percent:
                // Operators follow their operands, so the operand is written first.
                Emit(*e.args[0], ptg::kValueClass);
                w_.U8(e.kind == ExprKind::Negate ? ptg::kUnaryMinus
                      : e.kind == ExprKind::Plus ? ptg::kUnaryPlus
                                                 : ptg::kPercent);
                break;
            case ExprKind::Binary:
                Emit(*e.args[0], ptg::kValueClass);
                Emit(*e.args[1], ptg::kValueClass);
                // The operator's position in kBinaryOps selects its token.
                w_.U8(ptg::kAdd +
                      static_cast<uint8_t>(std::find(std::begin(kBinaryOps), std::end(kBinaryOps), e.op) -
                                           std::begin(kBinaryOps)));
                break;
            case ExprKind::Paren:
                // Parentheses do not change the class their contents receive.
                Emit(*e.args[0], cls);
                w_.U8(ptg::kParen);
                break;
            case ExprKind::Missing:
                w_.U8(ptg::kMissArg);
                break;
            case ExprKind::Call:
                EmitCall(e);
                break;
        }
    }

  private:
    void EmitNumber(double number) {
        // Whole numbers from 0 to 65535 use the 2-byte integer token; signbit keeps -0.0 out,
        // since it passes the >= 0 test. So 3 becomes an integer token and 3.5 or -0.0 a double.
        if (number >= 0 && number <= 0xFFFF && number == std::floor(number) && !std::signbit(number)) {
            w_.U8(ptg::kInt);
            w_.U16(static_cast<uint32_t>(number));
        } else {
            w_.U8(ptg::kNum);
            w_.F64(number);
        }
    }

    void EmitText(const std::string& text) {
        std::u16string wide = Utf8ToUtf16(text);
        // The one-byte count limits a string constant to 255 UTF-16 units.
        if (wide.size() > kMaxStringToken) ThrowInvalidArgument();
        w_.U8(ptg::kStr);
        w_.U8(static_cast<uint32_t>(wide.size()));
        WriteStringBody(w_, wide);
    }

    void EmitName(std::string_view name, uint8_t cls) {
        // Index 0 means the workbook defines no such name.
        if (uint16_t index = links_.NameIndex(name)) {
            w_.U8(ptg::kName + cls);
            w_.U16(index);
            w_.U16(0);
        } else {
            EmitExternName(name, cls);
        }
    }

    // Undefined names and unknown functions live as names of an add-in book.
    void EmitExternName(std::string_view name, uint8_t cls) {
        w_.U8(ptg::kNameX + cls);
        w_.U16(links_.AddInXti());
        w_.U16(links_.ExternName(name));
        w_.U16(0);
    }

    void EmitCall(const Expr& e) {
        const FunctionNumber* fn = FunctionByName(e.text);
        // An unknown function gets its name as an extra first operand, so SOMEFN(a, b) has count
        // 3.
        size_t count = e.args.size() + (fn ? 0 : 1);
        if (count > kMaxArguments) ThrowInvalidArgument();
        if (!fn) EmitExternName(e.text, ptg::kReferenceClass);
        for (const ExprPtr& arg : e.args) Emit(*arg, ptg::kReferenceClass);
        // The short fixed-argument token is used only for a known function whose argument count is
        // fixed and matched; every other call carries its count.
        if (fn && fn->minArgs == fn->maxArgs && count == fn->minArgs) {
            w_.U8(ptg::kFunc + ptg::kValueClass);
        } else {
            w_.U8(ptg::kFuncVar + ptg::kValueClass);
            w_.U8(static_cast<uint32_t>(count));
        }
        w_.U16(fn ? fn->index : kExternalFunction);
    }

    void EmitRef(const Ref& r, uint8_t cls) {
        int sheetIndex = -1;
        // Sheet 0 means the formula's own sheet; a sheet the workbook no longer has is written as
        // a #REF! error constant.
        if (r.sheet != 0 && (sheetIndex = links_.book.SheetIndex(r.sheet)) < 0) {
            w_.U8(ptg::kErr);
            w_.U8(ErrorByte(ErrorCode::Ref));
            return;
        }
        const bool is3d = r.sheet != 0;
        if (r.kind == RefKind::Cell) {
            w_.U8((is3d ? ptg::kRef3d : ptg::kRef) + cls);
            if (is3d) w_.U16(sheetIndex);
            w_.U16(r.row1);
            w_.U16(ColumnWord(r.col1, r.absRow1, r.absCol1));
            return;
        }
        const bool columns = r.kind == RefKind::Columns, rows = r.kind == RefKind::Rows;
        w_.U8((is3d ? ptg::kArea3d : ptg::kArea) + cls);
        if (is3d) w_.U16(sheetIndex);
        w_.U16(columns ? 0 : r.row1);
        // A whole-column reference spans rows 0 to the last row, and its row flags are written
        // absolute; whole rows work the same way for columns.
        w_.U16(columns ? kLastRow : r.row2);
        w_.U16(ColumnWord(rows ? 0 : r.col1, columns || r.absRow1, rows || r.absCol1));
        w_.U16(ColumnWord(rows ? kLastCol : r.col2, columns || r.absRow2, rows || r.absCol2));
    }

    WriteLinks& links_;
    ByteWriter w_;
};

// Decoding stops here: what the tokens say has no form in this workbook.
struct Unsupported {};

class Decoder {
  public:
    Decoder(std::string_view tokens, const ReadLinks& links, CellAddress host)
        : r_(tokens), links_(links), host_(host) {}

    // Each token consumes its own operand bytes; a read past the end throws the unsupported-format
    // error from ByteReader, not Unsupported.
    std::optional<ExprPtr> Run() {
        try {
            while (r_.Left() > 0) Token(r_.U8());
        } catch (const Unsupported&) {
            return std::nullopt;
        }
        // Leftover operands or an empty formula cannot form one expression.
        if (stack_.size() != 1) return std::nullopt;
        return std::move(stack_.back().expr);
    }

  private:
    struct Item {
        ExprPtr expr;
        // Nesting depth of the subtree, checked against kMaxFormulaDepth as nodes are pushed.
        int depth = 1;
    };

    void Token(uint8_t t) {
        // The twelve binary operators occupy kAdd to kAdd + 11.
        if (t >= ptg::kAdd && t < ptg::kAdd + std::size(kBinaryOps)) return Binary(kBinaryOps[t - ptg::kAdd]);
        switch (t) {
            case ptg::kUnaryPlus:
                return Wrap(ExprKind::Plus, 1);
            case ptg::kUnaryMinus:
                return Wrap(ExprKind::Negate, 1);
            case ptg::kPercent:
                return Wrap(ExprKind::Percent, 1);
            case ptg::kParen:
                return Wrap(ExprKind::Paren, 1);
            case ptg::kMissArg:
                return Push(Leaf(ExprKind::Missing));
            case ptg::kStr: {
                size_t count = r_.U8();
                bool wide = r_.U8() & 0x01;
                std::u16string text;
                // The width flag applies to every character; no CONTINUE boundary can occur inside
                // a token stream here.
                for (size_t i = 0; i < count; ++i) text.push_back(wide ? r_.U16() : r_.U8());
                ExprPtr e = Leaf(ExprKind::Text);
                e->text = Utf16ToUtf8(text);
                return Push(std::move(e));
            }
            case ptg::kAttr:
                return Attribute();
            case ptg::kErr: {
                auto code = ErrorFromByte(r_.U8());
                if (!code) throw Unsupported{};
                return PushError(*code);
            }
            case ptg::kBool: {
                ExprPtr e = Leaf(ExprKind::Boolean);
                e->boolean = r_.U8() != 0;
                return Push(std::move(e));
            }
            case ptg::kInt:
                return Push(MakeNumber(r_.U16()));
            case ptg::kNum: {
                // No cell can hold an infinity or NaN: the constant reads as the error it gives.
                const double number = r_.F64();
                if (!std::isfinite(number)) return PushError(ErrorCode::Num);
                return Push(MakeNumber(number));
            }
        }
        // Only 0x20 to 0x7F carry class bits; masking them off maps 0x44 and 0x64 to the reference
        // base 0x24, and the class itself is dropped.
        if (t < 0x20 || t >= 0x80) throw Unsupported{};
        Classified(static_cast<uint8_t>((t & 0x1F) | 0x20));
    }

    void Classified(uint8_t base) {
        switch (base) {
            case ptg::kFunc: {
                const FunctionNumber* fn = FunctionByIndex(r_.U16());
                // The fixed-argument token carries no count, so it decodes only for functions
                // whose count is fixed.
                if (!fn || fn->minArgs != fn->maxArgs) throw Unsupported{};
                return Call(fn->name, fn->minArgs);
            }
            case ptg::kFuncVar:
                return FunctionVar();
            case ptg::kName: {
                uint16_t index = r_.U16();
                r_.Skip(2);
                // Name indices are 1-based into the workbook's defined names.
                return PushName(index, links_.names);
            }
            case ptg::kNameX: {
                uint16_t xti = r_.U16();
                uint16_t index = r_.U16();
                r_.Skip(2);
                if (xti >= links_.xtiSupBook.size()) throw Unsupported{};
                size_t book = static_cast<size_t>(links_.xtiSupBook[xti]);
                bool external = book < links_.externNames.size() && !links_.externNames[book].empty();
                // Names of a book with extern names come from that book's list; otherwise the
                // index refers to the workbook's own names.
                return PushName(index, external ? links_.externNames[book] : links_.names);
            }
            case ptg::kRef:
            case ptg::kRefN:
            case ptg::kRef3d:
                return CellRef(base);
            case ptg::kArea:
            case ptg::kAreaN:
            case ptg::kArea3d:
                return AreaRef(base);
            case ptg::kMemArea:
            case ptg::kMemErr:
            case ptg::kMemNoMem:
                // Only the header is skipped, so the tokens that compute the reference are decoded
                // as the operand.
                r_.Skip(6);  // the tokens that compute the reference follow
                return;
            case ptg::kMemFunc:
                r_.Skip(2);
                return;
            case ptg::kRefErr:
                r_.Skip(4);
                return PushError(ErrorCode::Ref);
            case ptg::kAreaErr:
                r_.Skip(8);
                return PushError(ErrorCode::Ref);
            case ptg::kRefErr3d:
                r_.Skip(6);
                return PushError(ErrorCode::Ref);
            case ptg::kAreaErr3d:
                r_.Skip(10);
                return PushError(ErrorCode::Ref);
        }
        throw Unsupported{};
    }

    void Attribute() {
        uint8_t flags = r_.U8();
        uint16_t data = r_.U16();
        // The jump table has data + 1 two-byte entries, so CHOOSE with 3 choices skips 8 bytes.
        if (flags & 0x04) r_.Skip(2 * (size_t{data} + 1));  // CHOOSE's jump table
        // This attribute stands for a SUM over the single operand on the stack.
        if (flags & 0x10) Call("SUM", 1);                   // SUM of a single argument
    }

    void FunctionVar() {
        // Only the low 7 bits of the count and the low 15 of the index are used.
        size_t count = r_.U8() & 0x7F;
        uint16_t index = r_.U16() & 0x7FFF;
        if (index != kExternalFunction) {
            const FunctionNumber* fn = FunctionByIndex(index);
            if (!fn) throw Unsupported{};
            return Call(fn->name, count);
        }
        // For an external function the first of its count operands is the pushed name, so a count
        // of 3 means the name and 2 arguments.
        if (count == 0 || count > stack_.size()) throw Unsupported{};
        Item& nameItem = stack_[stack_.size() - count];
        if (nameItem.expr->kind != ExprKind::Name) throw Unsupported{};
        std::string name = FoldCase(nameItem.expr->text);
        // Removes the name item alone; the arguments above it shift down and become the call's
        // operands.
        stack_.erase(stack_.end() - static_cast<ptrdiff_t>(count));
        Call(name, count - 1);
    }

    void Call(std::string_view name, size_t count) {
        ExprPtr e = Leaf(ExprKind::Call);
        e->text = std::string(name);
        e->function = FindFunction(e->text);
        Gather(std::move(e), count);
    }

    void PushName(uint16_t index, const std::vector<std::string>& names) {
        // Index 0, an index past the list and an empty entry are all refused.
        if (index == 0 || index > names.size() || names[index - 1].empty()) throw Unsupported{};
        ExprPtr e = Leaf(ExprKind::Name);
        e->text = names[index - 1];
        Push(std::move(e));
    }

    SheetId SheetOf(uint8_t base) {
        if (base != ptg::kRef3d && base != ptg::kArea3d) return 0;
        uint16_t xti = r_.U16();
        // The xti must map to a sheet index that exists in this workbook; a negative index is not
        // a sheet of it.
        if (xti >= links_.xtiSheet.size() || links_.xtiSheet[xti] < 0 || !links_.book ||
            links_.xtiSheet[xti] >= links_.book->SheetCount())
            throw Unsupported{};
        return links_.book->SheetAt(links_.xtiSheet[xti]).Id();
    }

    // One corner: relative parts of shared-formula references are offsets from the host cell.
    void Corner(bool offsets, uint16_t row, uint16_t colWord, int& outRow, int& outCol, bool& absRow,
                bool& absCol) {
        absRow = !(colWord & 0x8000);
        absCol = !(colWord & 0x4000);
        outRow = row;
        // The column is the low 8 bits; the high bits hold the relative flags.
        outCol = colWord & 0xFF;
        // Offsets are signed: host row 10 with stored row 0xFFFF (-1) gives row 9, and column
        // offsets wrap within 0 to 255.
        if (offsets && !absRow) outRow = (host_.row + static_cast<int16_t>(row)) & 0xFFFF;
        if (offsets && !absCol) outCol = (host_.col + static_cast<int8_t>(colWord & 0xFF)) & 0xFF;
    }

    void CellRef(uint8_t base) {
        ExprPtr e = Leaf(ExprKind::Reference);
        Ref& ref = e->ref;
        ref.sheet = SheetOf(base);
        uint16_t row = r_.U16();
        uint16_t col = r_.U16();
        Corner(base == ptg::kRefN, row, col, ref.row1, ref.col1, ref.absRow1, ref.absCol1);
        ref.row2 = ref.row1;
        ref.col2 = ref.col1;
        Push(std::move(e));
    }

    void AreaRef(uint8_t base) {
        ExprPtr e = Leaf(ExprKind::Reference);
        Ref& ref = e->ref;
        ref.sheet = SheetOf(base);
        uint16_t row1 = r_.U16(), row2 = r_.U16(), col1 = r_.U16(), col2 = r_.U16();
        bool offsets = base == ptg::kAreaN;
        Corner(offsets, row1, col1, ref.row1, ref.col1, ref.absRow1, ref.absCol1);
        Corner(offsets, row2, col2, ref.row2, ref.col2, ref.absRow2, ref.absCol2);
        // A full-height area reads as whole columns and a full-width one as whole rows.
        if (ref.row1 == 0 && ref.row2 == kLastRow)
            ref.kind = RefKind::Columns;
        else if (ref.col1 == 0 && ref.col2 == kLastCol)
            ref.kind = RefKind::Rows;
        else
            ref.kind = RefKind::Area;
        // Corners out of order, as relative offsets can produce, cannot be represented.
        if (ref.row1 > ref.row2 || ref.col1 > ref.col2) throw Unsupported{};
        Push(std::move(e));
    }

    static ExprPtr Leaf(ExprKind kind) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        return e;
    }

    void PushError(ErrorCode code) { Push(MakeError(code)); }
    void Push(ExprPtr e, int depth = 1) {
        // Too deep a tree is refused while decoding rather than built.
        if (depth > kMaxFormulaDepth) throw Unsupported{};
        stack_.push_back(Item{std::move(e), depth});
    }

    // Takes the top count items as the node's operands, in order.
    void Gather(ExprPtr node, size_t count) {
        // A token asking for more operands than the stack holds cannot be decoded.
        if (count > stack_.size()) throw Unsupported{};
        int depth = 0;
        for (auto it = stack_.end() - static_cast<ptrdiff_t>(count); it != stack_.end(); ++it) {
            depth = std::max(depth, it->depth);
            node->args.push_back(std::move(it->expr));
        }
        stack_.resize(stack_.size() - count);
        Push(std::move(node), depth + 1);
    }

    void Wrap(ExprKind kind, size_t count) { Gather(Leaf(kind), count); }

    void Binary(BinaryOp op) {
        ExprPtr e = Leaf(ExprKind::Binary);
        e->op = op;
        Gather(std::move(e), 2);
    }

    ByteReader r_;
    const ReadLinks& links_;
    CellAddress host_;
    std::vector<Item> stack_;
};

}  // namespace

WriteLinks::WriteLinks(const Workbook& book, std::vector<std::string> definedNames)
    : book(book), definedNames_(std::move(definedNames)) {}

uint16_t WriteLinks::NameIndex(std::string_view name) const {
    // Indices are 1-based, matching the name tokens; 0 means not found.
    for (size_t i = 0; i < definedNames_.size(); ++i)
        if (EqualNoCase(definedNames_[i], name)) return static_cast<uint16_t>(i + 1);
    return 0;
}

// Names are shared case-insensitively; a new one is appended and gets the new list size as its
// 1-based index.
uint16_t WriteLinks::ExternName(std::string_view name) {
    for (size_t i = 0; i < externNames_.size(); ++i)
        if (EqualNoCase(externNames_[i], name)) return static_cast<uint16_t>(i + 1);
    externNames_.emplace_back(name);
    return static_cast<uint16_t>(externNames_.size());
}

std::string EncodeFormula(const Expr& expr, WriteLinks& links) {
    Encoder encoder(links);
    encoder.Emit(expr, ptg::kValueClass);
    std::string tokens = encoder.Take();
    // Tokens must leave room in their record for the rest of it.
    if (tokens.size() > kMaxTokenBytes) ThrowInvalidArgument();
    return tokens;
}

// host matters only for shared-formula references, whose relative parts are offsets from it.
std::optional<ExprPtr> DecodeFormula(std::string_view tokens, const ReadLinks& links, CellAddress host) {
    return Decoder(tokens, links, host).Run();
}

}  // namespace workbook::xls
