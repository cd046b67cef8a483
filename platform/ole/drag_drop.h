// OLE drag-and-drop and data objects over the desktop's drag-and-drop. A window registers a drop
// target and hears DragEnter, DragOver, DragLeave and Drop with the dragged data as a data object; a
// drag of our own hands a data object to DoDragDrop. Formats are clipboard formats (CF_TEXT and the
// registered ones, see platform/win/clipboard.h); data travels in global memory blocks.
#pragma once

#include <map>
#include <string>

#include "platform/ole/simple_object.h"
#include "platform/win/clipboard.h"

namespace ole {

using CLIPFORMAT = WORD;

constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD DVASPECT_CONTENT_ALL = 1;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    void* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

// The medium of GetData: a global block owned by the receiver, who frees it with ReleaseStgMedium.
struct STGMEDIUM {
    DWORD tymed;
    win::HGLOBAL hGlobal;
    IUnknown* pUnkForRelease;
};
void ReleaseStgMedium(STGMEDIUM* medium);

struct POINTL {
    LONG x;
    LONG y;
};

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = HresultFromBits(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = HresultFromBits(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = HresultFromBits(0x80040102);
constexpr HRESULT DV_E_FORMATETC = HresultFromBits(0x80040064);
constexpr HRESULT DV_E_TYMED = HresultFromBits(0x80040069);

inline constexpr IID IID_IDataObject{
    0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDropSource{
    0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDropTarget{
    0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IDataObject : public IUnknown {
  public:
    // Only TYMED_HGLOBAL: DV_E_FORMATETC for a format the object does not hold, DV_E_TYMED for
    // another medium.
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    // With release the object takes the medium; without, it copies it.
    virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;

  protected:
    ~IDataObject() = default;
};

class IDropSource : public IUnknown {
  public:
    // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to give up.
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
    virtual HRESULT GiveFeedback(DWORD effect) = 0;

  protected:
    ~IDropSource() = default;
};

class IDropTarget : public IUnknown {
  public:
    // *effect comes in as the effects the source allows and goes out as the one the target takes;
    // point is in screen coordinates, keyState holds MK_ flags.
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

  protected:
    ~IDropTarget() = default;
};

// The window's drop target until RevokeDragDrop or the window's end; the window keeps a reference.
HRESULT RegisterDragDrop(win::HWND window, IDropTarget* target);
HRESULT RevokeDragDrop(win::HWND window);
// Runs the drag as a modal loop that takes the mouse and the keys: the drop target registered for
// the window under the pointer hears DragEnter, DragOver (on every move, on modifier keys and every
// 50 ms, so that it can scroll) and DragLeave; the source is asked after every input whether to go
// on, drop or give up (Escape). Ends with DRAGDROP_S_DROP once a target's Drop was called (*effect
// its choice) or DRAGDROP_S_CANCEL (DROPEFFECT_NONE). Where the desktop has drag-and-drop, a pointer
// that leaves the process's windows hands the drag to the desktop for the rest of its way.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);

// A data object that holds its formats' bytes in memory, as another program offers its data. The
// control renders its own selection (see the control's data source); this one is the tests' way in
// to drop or paste foreign data onto the control.
class DataObject final : public SimpleObject<IDataObject, IID_IDataObject> {
  public:
    // One reference, owned by the caller.
    DataObject() = default;

    // The bytes of a format, as the clipboard carries them (CF_TEXT without its NUL). Tests only.
    void SetBytes(CLIPFORMAT format, std::string bytes) { formats_[format] = std::move(bytes); }
    const std::map<CLIPFORMAT, std::string>& Formats() const { return formats_; }

    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(FORMATETC* format) override;
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;

  private:
    ~DataObject() override = default;

    std::map<CLIPFORMAT, std::string> formats_;
};

// The bytes of a format from any data object; false when it does not give them.
bool DataObjectBytes(IDataObject* data, CLIPFORMAT format, std::string* bytes);

}  // namespace ole
