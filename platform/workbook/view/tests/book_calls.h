#pragma once
// Calls into TF1Book the way its host makes them: by dispatch number with variants, errors read
// back from EXCEPINFO.
#include <QImage>
#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ole/bstr.h"
#include "platform/workbook/view/grid_view.h"
#include "platform/workbook/view/tf1book.h"

namespace workbook::testing {

// Counts the events the book fires.
struct EventCount {
    int modified = 0, selChange = 0, keyUp = 0;
    short lastKey = 0;
    explicit EventCount(TF1Book& book) {
        QObject::connect(&book, &TF1Book::OnModified, [this] { ++modified; });
        QObject::connect(&book, &TF1Book::OnSelChange, [this] { ++selChange; });
        QObject::connect(&book, &TF1Book::OnKeyUp, [this](short& key, short) {
            ++keyUp;
            lastKey = key;
        });
    }
};

// The grid's picture as the user sees it, painted over white.
inline QImage PaintGrid(TF1Book& book) {
    QWidget* viewport = book.Grid().viewport();
    QImage image(viewport->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    viewport->render(&image);
    return image;
}

inline ole::VARIANT Int(int value) {
    ole::VARIANT v;
    ole::VariantInit(&v);
    v.vt = ole::VT_I4;
    v.lVal = value;
    return v;
}

inline ole::VARIANT Bool(bool value) {
    ole::VARIANT v;
    ole::VariantInit(&v);
    v.vt = ole::VT_BOOL;
    v.boolVal = value ? ole::VARIANT_TRUE : ole::VARIANT_FALSE;
    return v;
}

inline ole::VARIANT Text(const std::string& text) {
    ole::VARIANT v;
    ole::VariantInit(&v);
    v.vt = ole::VT_BSTR;
    const std::u16string wide = QString::fromStdString(text).toStdU16String();
    v.bstrVal = ole::SysAllocStringLen(wide.data(), static_cast<ole::UINT>(wide.size()));
    return v;
}

inline std::string TextOf(const ole::VARIANT& v) {
    const std::u16string_view view = ole::BstrView(v.bstrVal);
    return QString::fromUtf16(view.data(), static_cast<qsizetype>(view.size())).toStdString();
}

// One call's outcome: the HRESULT, the result and the error text.
struct Outcome {
    ole::HRESULT hr = ole::S_OK;
    ole::VARIANT result{};
    std::string error;
    Outcome() { ole::VariantInit(&result); }
    ~Outcome() { ole::VariantClear(&result); }
    Outcome(const Outcome&) = delete;
    Outcome& operator=(const Outcome&) = delete;
    int AsInt() const { return result.lVal; }
    std::string AsText() const { return TextOf(result); }
};

// Arguments in the order the host writes them; the call frees them.
inline void Invoke(TF1Book& book, ole::DISPID id, ole::WORD flags, std::vector<ole::VARIANT> args,
                   Outcome& out, bool put = false) {
    std::vector<ole::VARIANT> reversed(args.rbegin(), args.rend());
    ole::DISPID named = ole::DISPID_PROPERTYPUT;
    ole::DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<ole::UINT>(reversed.size()),
                           put ? 1u : 0u};
    ole::EXCEPINFO info{};
    out.hr = book.Invoke(id, flags, &params, &out.result, &info);
    if (info.bstrDescription)
        out.error = TextOf(ole::VARIANT{ole::VT_BSTR, 0, 0, 0, {.bstrVal = info.bstrDescription}});
    ole::FreeExcepInfo(&info);
    for (auto& v : reversed) ole::VariantClear(&v);
}

// A method call; answers the error text, empty on success.
inline std::string Call(TF1Book& book, ole::DISPID id, std::vector<ole::VARIANT> args = {}) {
    Outcome out;
    Invoke(book, id, ole::DISPATCH_METHOD, std::move(args), out);
    return out.error;
}

// Property put by name; the value goes last, as the named argument.
inline std::string Put(TF1Book& book, const char* name, ole::VARIANT value) {
    Outcome out;
    Invoke(book, TF1Book::DispIdOfName(name), ole::DISPATCH_PROPERTYPUT, {value}, out, true);
    return out.error;
}

inline int GetInt(TF1Book& book, const char* name) {
    Outcome out;
    Invoke(book, TF1Book::DispIdOfName(name), ole::DISPATCH_PROPERTYGET, {}, out);
    ole::VARIANT converted;
    ole::VariantInit(&converted);
    ole::VariantChangeType(&converted, &out.result, 0, ole::VT_I4);
    return converted.lVal;
}

inline std::string GetText(TF1Book& book, const char* name) {
    Outcome out;
    Invoke(book, TF1Book::DispIdOfName(name), ole::DISPATCH_PROPERTYGET, {}, out);
    return out.AsText();
}

}  // namespace workbook::testing
