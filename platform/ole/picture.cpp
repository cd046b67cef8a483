// OLE pictures over the GDI handles of the Windows stand-in.
#include "platform/ole/picture.h"

#include <map>
#include <new>

#include "platform/win/gdi.h"
#include "platform/win/icon.h"
#include "platform/win/metafile.h"
#include "platform/win/metrics.h"

namespace ole {

namespace {

// HIMETRIC units are hundredths of a millimetre, 2540 to the inch; the screen is taken to have a
// fixed 96 pixels per inch.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;

class OlePicture;

// Every live picture by the address of its dispatch interface.
std::map<std::uintptr_t, OlePicture*>& LivePictures() {
    // Allocated once and never freed, so the map outlives any picture destroyed at program exit.
    static auto* live = new std::map<std::uintptr_t, OlePicture*>;
    return *live;
}

// Multiplies before dividing to keep precision: 32 pixels give 32 * 2540 / 96 = 846 after
// truncation, and 96 pixels give exactly 2540.
LONG PixelsToHimetric(LONG pixels) {
    return pixels * kHimetricPerInch / kPixelsPerInch;
}

class OlePicture final : public IPicture, public IPictureDisp {
  public:
    // Registers itself under its IPictureDisp address when constructed and starts with one
    // reference, which the creator owns.
    OlePicture(const PICTDESC& desc, BOOL own) : desc_(desc), own_(own) { LivePictures()[Address()] = this; }

    // The key is the IPictureDisp sub-object's address because PictureDispFromAddress turns a
    // found key straight back into that pointer.
    std::uintptr_t Address() { return reinterpret_cast<std::uintptr_t>(static_cast<IPictureDisp*>(this)); }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // IUnknown maps to the IPicture sub-object and IDispatch to the IPictureDisp one, so
        // repeated queries for the same interface yield the same pointer.
        if (iid == IID_IUnknown || iid == IID_IPicture) {
            *object = static_cast<IPicture*>(this);
        } else if (iid == IID_IDispatch || iid == IID_IPictureDisp) {
            *object = static_cast<IPictureDisp*>(this);
        } else {
            return E_NOINTERFACE;
        }
        // A successful query hands out a new reference that the caller must release.
        ++refs_;
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        // The last release deletes the picture, which unregisters it and, when it owns its handle,
        // frees that handle.
        if (left == 0) delete this;
        return left;
    }

    HRESULT get_Handle(OLE_HANDLE* handle) override {
        if (!handle) return E_POINTER;
        *handle = Handle();
        return S_OK;
    }
    HRESULT get_hPal(OLE_HANDLE* palette) override {
        if (!palette) return E_POINTER;
        *palette = desc_.picType == PICTYPE_BITMAP ? reinterpret_cast<OLE_HANDLE>(desc_.bmp.hpal) : 0;
        return S_OK;
    }
    HRESULT get_Type(SHORT* type) override {
        if (!type) return E_POINTER;
        *type = static_cast<SHORT>(desc_.picType);
        return S_OK;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override {
        if (!width) return E_POINTER;
        *width = Size().cx;
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override {
        if (!height) return E_POINTER;
        *height = Size().cy;
        return S_OK;
    }
    HRESULT set_hPal(OLE_HANDLE palette) override {
        // Refused for other types, because only the bitmap member of the description has a palette
        // field.
        if (desc_.picType != PICTYPE_BITMAP) return E_INVALIDARG;
        desc_.bmp.hpal = reinterpret_cast<win::HPALETTE>(palette);
        return S_OK;
    }
    HRESULT PictureChanged() override { return S_OK; }

    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) override {
        if (typeInfo) *typeInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
        // No names are known: each requested slot gets DISPID_UNKNOWN before the failure is
        // returned, provided ids is given.
        for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                   UINT*) override;

  private:
    ~OlePicture() {
        // Unregistering first means PictureDispFromAddress stops finding the picture before its
        // handles are freed.
        LivePictures().erase(Address());
        if (own_) DeleteHandles();
    }

    OLE_HANDLE Handle() const {
        switch (desc_.picType) {
            case PICTYPE_BITMAP:
                return reinterpret_cast<OLE_HANDLE>(desc_.bmp.hbitmap);
            case PICTYPE_METAFILE:
                return reinterpret_cast<OLE_HANDLE>(desc_.wmf.hmeta);
            case PICTYPE_ICON:
                return reinterpret_cast<OLE_HANDLE>(desc_.icon.hicon);
            default:
                return 0;
        }
    }

    // Bitmaps are measured from their pixel size through GetObject and icons from the system icon
    // metrics, both converted; metafiles report the stored extents unchanged; other types measure
    // 0 by 0.
    win::SIZE Size() const {
        switch (desc_.picType) {
            case PICTYPE_BITMAP: {
                win::BITMAP bitmap{};
                win::GetObject(desc_.bmp.hbitmap, sizeof bitmap, &bitmap);
                return {PixelsToHimetric(bitmap.bmWidth), PixelsToHimetric(bitmap.bmHeight)};
            }
            case PICTYPE_METAFILE:
                return {desc_.wmf.xExt, desc_.wmf.yExt};
            case PICTYPE_ICON:
                return {PixelsToHimetric(win::GetSystemMetrics(win::SM_CXICON)),
                        PixelsToHimetric(win::GetSystemMetrics(win::SM_CYICON))};
            default:
                return {0, 0};
        }
    }

    void DeleteHandles() {
        switch (desc_.picType) {
            case PICTYPE_BITMAP:
                win::DeleteObject(desc_.bmp.hbitmap);
                break;
            case PICTYPE_METAFILE:
                win::DeleteMetaFile(desc_.wmf.hmeta);
                break;
            case PICTYPE_ICON:
                win::DestroyIcon(desc_.icon.hicon);
                break;
            default:
                break;
        }
    }

    PICTDESC desc_;
    BOOL own_;
    ULONG refs_ = 1;
};

HRESULT OlePicture::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                           UINT*) {
    // Serves only property reads, through the same accessors as the IPicture getters, and answers
    // each as VT_I4.
    if ((flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
    LONG value = 0;
    switch (member) {
        case DISPID_PICT_HANDLE:
            value = static_cast<LONG>(Handle());
            break;
        case DISPID_PICT_TYPE:
            value = static_cast<LONG>(desc_.picType);
            break;
        case DISPID_PICT_WIDTH:
            value = Size().cx;
            break;
        case DISPID_PICT_HEIGHT:
            value = Size().cy;
            break;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
    // A null result still answers S_OK; the value is simply dropped.
    if (result) {
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = value;
    }
    return S_OK;
}

}  // namespace

HRESULT OleCreatePictureIndirect(const PICTDESC* desc, REFIID iid, BOOL own, void** out) {
    // A null description makes an empty PICTYPE_NONE picture; a given description must state its
    // own size and a type no higher than PICTYPE_ENHMETAFILE.
    if (!out) return E_POINTER;
    *out = nullptr;
    PICTDESC made{};
    made.cbSizeofstruct = sizeof(PICTDESC);
    made.picType = static_cast<UINT>(PICTYPE_NONE);
    if (desc) {
        if (desc->cbSizeofstruct != sizeof(PICTDESC) ||
            desc->picType > static_cast<UINT>(PICTYPE_ENHMETAFILE))
            return E_INVALIDARG;
        made = *desc;
    }
    auto* picture = new (std::nothrow) OlePicture(made, own);
    if (!picture) return E_OUTOFMEMORY;
    // The new object holds one reference; the query adds one for the caller and the release drops
    // the creator's. On success one remains, and on failure the count reaches zero and the picture
    // is deleted, freeing its handle if owned.
    const HRESULT result = static_cast<IPicture*>(picture)->QueryInterface(iid, out);
    static_cast<IPicture*>(picture)->Release();
    return result;
}

IPictureDisp* PictureDispFromAddress(std::uintptr_t address) {
    // Accepts only the addresses of live pictures; the answer carries a new reference the caller
    // must release, or is null.
    const auto found = LivePictures().find(address);
    if (found == LivePictures().end()) return nullptr;
    auto* disp = reinterpret_cast<IPictureDisp*>(address);
    disp->AddRef();
    return disp;
}

PictureHolder::~PictureHolder() {
    TakePicture(nullptr);
}

BOOL PictureHolder::CreateEmpty() {
    void* made = nullptr;
    // An empty picture has nothing to own, so own is FALSE; any result other than S_OK leaves the
    // old picture in place.
    if (OleCreatePictureIndirect(nullptr, IID_IPicture, win::FALSE, &made) != S_OK) return win::FALSE;
    TakePicture(static_cast<IPicture*>(made));
    return win::TRUE;
}

void PictureHolder::SetPictureDispatch(IPictureDisp* disp) {
    void* picture = nullptr;
    // The reference from the query passes to the holder; a null dispatch clears the holder.
    if (disp) disp->QueryInterface(IID_IPicture, &picture);
    TakePicture(static_cast<IPicture*>(picture));
}

IPictureDisp* PictureHolder::GetPictureDispatch() const {
    void* disp = nullptr;
    // The caller owns the returned reference; the answer is null when the holder is empty.
    if (m_pPict) m_pPict->QueryInterface(IID_IPictureDisp, &disp);
    return static_cast<IPictureDisp*>(disp);
}

void PictureHolder::TakePicture(IPicture* picture) {
    // Releases the old picture before storing the new one, and takes over the caller's reference
    // without adding one.
    if (m_pPict) m_pPict->Release();
    m_pPict = picture;
}

SHORT PictureHolder::GetType() const {
    SHORT type = PICTYPE_NONE;
    // An empty holder answers PICTYPE_NONE.
    if (m_pPict) m_pPict->get_Type(&type);
    return type;
}

}  // namespace ole
