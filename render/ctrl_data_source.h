// The control's data source: offers the selection to a drag as plain text or RTF, rendered when the
// receiver asks, and removes the moved text after a move.
#pragma once

#include "platform/ole/drag_drop.h"

class CRyx32Ctrl;

class CtrlDataSource final : public ole::SimpleObject<ole::IDataObject, ole::IID_IDataObject> {
  public:
    // One reference, owned by the caller; the control outlives it.
    explicit CtrlDataSource(CRyx32Ctrl* control) : control_(control) {}

    ole::HRESULT GetData(ole::FORMATETC* format, ole::STGMEDIUM* medium) override;
    ole::HRESULT QueryGetData(ole::FORMATETC* format) override;
    ole::HRESULT SetData(ole::FORMATETC* format, ole::STGMEDIUM* medium, win::BOOL release) override;

    // The selection in the format, in a block handed to the medium (or copied into the requester's
    // own block when it is large enough). FALSE for other formats.
    win::BOOL OnRenderGlobalData(ole::FORMATETC* format, win::HGLOBAL* block);
    // Runs the drag of the selection with the allowed effects, offering the format; after a move the
    // source text is removed, unless it is protected and the host does not allow it. The effect.
    win::DWORD StartDrag(win::DWORD effects, win::UINT format);
    // Removes the moved source: recomputed from the saved source selection when the drop went into
    // this control, else the selection.
    void FinishDragMove();

  private:
    ~CtrlDataSource() override = default;
    bool Offered(win::UINT format) const;

    CRyx32Ctrl* control_;    // not owned
    win::UINT offered_ = 0;  // the format of the running drag, 0 for both
};
