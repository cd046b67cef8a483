// The control's drop target: takes dragged plain text or RTF at the cursor of the control's document.
#pragma once

#include "platform/ole/drag_drop.h"

class CRyx32Ctrl;

// Drag feedback contexts alive in the module, one per control a drag is over.
extern int DragContextCount;

class CtrlDropTarget final : public ole::SimpleObject<ole::IDropTarget, ole::IID_IDropTarget> {
  public:
    // One reference, owned by the caller; the control outlives it or revokes it first.
    explicit CtrlDropTarget(CRyx32Ctrl* control) : control_(control) {}

    ole::HRESULT DragEnter(ole::IDataObject* data, win::DWORD keyState, ole::POINTL point,
                           win::DWORD* effect) override;
    ole::HRESULT DragOver(win::DWORD keyState, ole::POINTL point, win::DWORD* effect) override;
    ole::HRESULT DragLeave() override;
    ole::HRESULT Drop(ole::IDataObject* data, win::DWORD keyState, ole::POINTL point,
                      win::DWORD* effect) override;

    // The effect the drag would have here: none, copy or move.
    win::DWORD OnDragEnter(ole::IDataObject* data, win::DWORD keyState, ole::POINTL point);
    win::DWORD OnDragOver(ole::IDataObject* data, win::DWORD keyState, ole::POINTL point);
    // 1 for an accepted drop, else 0.
    win::BOOL OnDrop(ole::IDataObject* data, win::DWORD effect, ole::POINTL point);
    void OnDragLeave();

  private:
    ~CtrlDropTarget() override;
    bool DropsDisabled() const;
    void DropFeedback();
    bool AcceptDrop(ole::IDataObject* data);
    // Puts the cursor and the caret under the point (screen pixels) without selecting, scrolling
    // when the point is near the window's edge.
    void FollowPoint(ole::POINTL point);

    CRyx32Ctrl* control_;       // not owned
    bool hasFeedback_ = false;  // a feedback context is counted for this control
};
