// The base of a control's property page: a Qt widget shown inside the property frame, whose fields
// are exchanged with the properties of the objects being edited, by property name. Qt-side header.
#pragma once

#include <string>
#include <vector>

#include "platform/ole/class_factory.h"
#include "platform/ole/ole_control.h"
#include "platform/ole/simple_object.h"

class QCheckBox;
class QComboBox;
class QWidget;

namespace ole {

class PropertyPage : public SimpleObject<IPropertyPage, IID_IPropertyPage> {
  public:
    HRESULT SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT Activate(win::HWND parent, const win::RECT* bounds, BOOL modal) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT Apply() override;

  protected:
    // One reference, owned by the maker; module, when given, counts the page as a live object.
    PropertyPage(std::string title, win::SIZE size, ServerModule* module);
    ~PropertyPage() override;

    // Makes the page's widget as a child of parent; the base owns it from then on.
    virtual QWidget* CreatePageWidget(QWidget* parent) = 0;
    // Exchanges every field of the page: saving puts them into the objects' properties, loading
    // reads them from the first object.
    virtual void DoDataExchange(bool saving) = 0;

    // A check box and a boolean property; a combo box and a property that is its item index.
    void ExchangeCheck(bool saving, QCheckBox* box, const char* property);
    void ExchangeComboIndex(bool saving, QComboBox* box, const char* property);
    // The page's fields changed; the frame's Apply is then worth pressing.
    void SetDirty() { dirty_ = true; }

  private:
    bool GetLong(const char* property, LONG* value);
    void PutLong(const char* property, VARTYPE vt, LONG value);
    void ReleaseObjects();

    std::string title_;
    win::SIZE size_;
    ServerModule* module_;             // not owned; may be null
    std::vector<IDispatch*> objects_;  // one reference held on each
    QWidget* widget_ = nullptr;        // owned while active
    bool dirty_ = false;
    HRESULT applyResult_ = S_OK;  // the first failure of the Apply in progress
};

}  // namespace ole
