/*
 * Implements a property page's IPropertyPage calls on top of two hooks a derived page supplies:
 * CreatePageWidget and DoDataExchange. SetObjects holds IDispatch references to the objects being
 * edited. Activate builds the widget and loads its fields from the first object. Apply saves the
 * fields into every object, by property name through IDispatch, and gathers the first failure.
 * Fields load only if SetObjects came before Activate, and both Deactivate and destruction delete
 * the widget.
 */
#include "platform/ole/property_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>
#include <cstring>

#include "platform/ole/task_memory.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"
#include "platform/win/window_widget.h"

namespace ole {
namespace {

// A name the object does not know comes back as DISPID_UNKNOWN, which callers take as the property
// being absent.
DISPID IdOf(IDispatch* object, const char* property) {
    std::u16string name = win::AnsiToWide(property);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) ? id
                                                                                          : DISPID_UNKNOWN;
}

}  // namespace

PropertyPage::PropertyPage(std::string title, win::SIZE size, ServerModule* module)
    : title_(std::move(title)), size_(size), module_(module) {
    // The module counts the page as live until the matching ObjectDestroyed in the destructor.
    if (module_) module_->ObjectCreated();
}

PropertyPage::~PropertyPage() {
    Deactivate();
    ReleaseObjects();
    if (module_) module_->ObjectDestroyed();
}

void PropertyPage::ReleaseObjects() {
    for (IDispatch* object : objects_) object->Release();
    objects_.clear();
}

HRESULT PropertyPage::SetObjects(ULONG count, IUnknown** objects) {
    // Null entries and objects without IDispatch are skipped, so objects_ may hold fewer than
    // count. SetObjects(0, nullptr) just lets go of the objects held.
    if (count && !objects) return E_POINTER;
    ReleaseObjects();
    for (ULONG i = 0; i < count; ++i) {
        IDispatch* dispatch = nullptr;
        if (objects[i] &&
            SUCCEEDED(objects[i]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
            objects_.push_back(dispatch);
    }
    return S_OK;
}

HRESULT PropertyPage::Activate(win::HWND parent, const win::RECT* bounds, BOOL) {
    QWidget* host = win::WidgetFromWindow(parent);
    if (!host) return E_INVALIDARG;
    // A page activated again drops its old widget before making a new one.
    Deactivate();
    widget_ = CreatePageWidget(host);
    if (!widget_) return E_FAIL;
    if (bounds)
        widget_->setGeometry(bounds->left, bounds->top, bounds->right - bounds->left,
                             bounds->bottom - bounds->top);
    DoDataExchange(false);
    // Cleared after loading, so any SetDirty raised while the fields are filled is undone and a
    // freshly shown page is clean.
    dirty_ = false;
    widget_->show();
    return S_OK;
}

HRESULT PropertyPage::Deactivate() {
    // Deleting a null widget does nothing, so Deactivate may be called again and again.
    delete widget_;
    widget_ = nullptr;
    return S_OK;
}

HRESULT PropertyPage::GetPageInfo(PROPPAGEINFO* info) {
    if (!info) return E_POINTER;
    const std::u16string title = win::AnsiToWide(title_);
    // The length counts the terminator: "General" takes 8 OLECHARs, 16 bytes. The caller frees the
    // copy with CoTaskMemFree.
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((title.size() + 1) * sizeof(OLECHAR)));
    if (!copy) return E_OUTOFMEMORY;
    std::memcpy(copy, title.c_str(), (title.size() + 1) * sizeof(OLECHAR));
    info->pszTitle = copy;
    info->size = size_;
    return S_OK;
}

HRESULT PropertyPage::Apply() {
    // An inactive page has no fields to save.
    if (!widget_) return S_OK;
    applyResult_ = S_OK;
    DoDataExchange(true);
    // A failed apply leaves the page dirty, so it can be tried again.
    if (SUCCEEDED(applyResult_)) dirty_ = false;
    return applyResult_;
}

bool PropertyPage::GetLong(const char* property, LONG* value) {
    // Only the first object is read, and *value is left alone on any failure.
    if (objects_.empty()) return false;
    IDispatch* object = objects_.front();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    const DISPID id = IdOf(object, property);
    if (id == DISPID_UNKNOWN || FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                                      &none, &result, nullptr, nullptr)))
        return false;
    VARIANT asLong;
    VariantInit(&asLong);
    // Any type the object answers is converted: a VT_BOOL true gives -1, a BSTR "5" gives 5.
    const bool ok = SUCCEEDED(VariantChangeType(&asLong, &result, 0, VT_I4));
    VariantClear(&result);
    if (ok) *value = asLong.lVal;
    return ok;
}

void PropertyPage::PutLong(const char* property, VARTYPE vt, LONG value) {
    for (IDispatch* object : objects_) {
        VARIANT var;
        VariantInit(&var);
        var.vt = vt;
        if (vt == VT_BOOL)
            var.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        else
            var.lVal = value;
        // A property put needs its single argument named DISPID_PROPERTYPUT.
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params{&var, &putId, 1, 1};
        EXCEPINFO excepInfo{};
        // The DISPID is looked up for each object, since objects may number the same name
        // differently.
        const DISPID id = IdOf(object, property);
        const HRESULT hr = id == DISPID_UNKNOWN
                               ? DISP_E_UNKNOWNNAME
                               : object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                                                &params, nullptr, &excepInfo, nullptr);
        // Frees any strings the object put into the exception info.
        FreeExcepInfo(&excepInfo);
        // Later objects are still set after a failure; only the first failure is kept.
        if (FAILED(hr) && SUCCEEDED(applyResult_)) applyResult_ = hr;
    }
}

void PropertyPage::ExchangeCheck(bool saving, QCheckBox* box, const char* property) {
    if (saving) return PutLong(property, VT_BOOL, box->isChecked() ? 1 : 0);
    LONG value = 0;
    if (GetLong(property, &value)) box->setChecked(value != 0);
}

void PropertyPage::ExchangeComboIndex(bool saving, QComboBox* box, const char* property) {
    if (saving) return PutLong(property, VT_I4, box->currentIndex());
    LONG value = 0;
    // An index outside the list is ignored: with 3 items a stored 5 leaves the box as it was.
    if (GetLong(property, &value) && value >= 0 && value < box->count()) box->setCurrentIndex(value);
}

}  // namespace ole
