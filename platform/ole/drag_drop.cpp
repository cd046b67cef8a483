/*
 * Connects OLE drag and drop with Qt's, in both directions. RegisterDragDrop hangs a DropBridge
 * event filter on the widget behind a window. The bridge turns Qt's drag events into the
 * IDropTarget's DragEnter, DragOver, Drop and DragLeave, offers each event's QMimeData through a
 * short-lived MimeDataObject, and maps effects, key state and screen position between the two.
 * DesktopDragDrop goes the other way: it copies an IDataObject's text and rich text into QMimeData
 * and runs a QDrag. DataObject keeps one byte string per clipboard format and hands out copies as
 * global memory blocks.
 */
#include "platform/ole/drag_drop.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QWidget>
#include <cstring>
#include <map>

#include "platform/ole/drag_targets.h"
#include "platform/win/dropped_files.h"
#include "platform/win/global_bytes.h"
#include "platform/win/global_memory.h"
#include "platform/win/messages.h"
#include "platform/win/window_widget.h"

namespace ole {
namespace {

constexpr DWORD kAltKey = 0x20;  // MK_ALT, which only drag-and-drop reports

// Only copy, move and link have Qt counterparts; any other DROPEFFECT bits are dropped here and in
// EffectsOf.
Qt::DropActions ActionsOf(DWORD effects) {
    Qt::DropActions actions;
    if (effects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK) actions |= Qt::LinkAction;
    return actions;
}

DWORD EffectsOf(Qt::DropActions actions) {
    DWORD effects = DROPEFFECT_NONE;
    if (actions & Qt::CopyAction) effects |= DROPEFFECT_COPY;
    if (actions & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
    if (actions & Qt::LinkAction) effects |= DROPEFFECT_LINK;
    return effects;
}

// The one effect a target chose, as Qt names it.
Qt::DropAction ActionOf(DWORD effect) {
    // Move wins over copy and copy over link, so COPY|MOVE reads as MoveAction.
    if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
    if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
    if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DWORD KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    DWORD state = 0;
    if (buttons & Qt::LeftButton) state |= win::MK_LBUTTON;
    if (buttons & Qt::RightButton) state |= win::MK_RBUTTON;
    if (buttons & Qt::MiddleButton) state |= win::MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) state |= win::MK_SHIFT;
    if (modifiers & Qt::ControlModifier) state |= win::MK_CONTROL;
    if (modifiers & Qt::AltModifier) state |= kAltKey;
    return state;
}

HRESULT GiveBytes(FORMATETC* format, STGMEDIUM* medium, const std::string& bytes) {
    // No pUnkForRelease means the receiver owns the block, and ReleaseStgMedium frees it with
    // GlobalFree.
    medium->tymed = TYMED_HGLOBAL;
    medium->pUnkForRelease = nullptr;
    medium->hGlobal = win::GlobalBlockFromBytes(bytes, format->cfFormat == win::CF_TEXT);
    return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
}

// The data of a drag from the desktop, valid while its event is handled.
class MimeDataObject final : public SimpleObject<IDataObject, IID_IDataObject> {
  public:
    explicit MimeDataObject(const QMimeData* data) : data_(data) {}
    // The event is over: the desktop's data is gone.
    void Detach() { data_ = nullptr; }

    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_POINTER;
        // QueryGetData fails once the object is detached, so a target that kept this object past
        // its event never reaches the event's data.
        const HRESULT hr = QueryGetData(format);
        if (FAILED(hr)) return hr;
        const QByteArray raw = data_->data(Mime(format));
        return GiveBytes(
            format, medium,
            win::ClipboardBytesFromMime(format->cfFormat, std::string_view(raw.constData(), raw.size())));
    }
    HRESULT QueryGetData(FORMATETC* format) override {
        if (!format) return E_POINTER;
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        // A format is offered only when it has a MIME type that the drag actually carries.
        return data_ && !Mime(format).isEmpty() && data_->hasFormat(Mime(format)) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }

  private:
    ~MimeDataObject() override = default;
    static QString Mime(const FORMATETC* format) {
        return QString::fromStdString(win::ClipboardMimeType(format->cfFormat));
    }

    const QMimeData* data_;  // the event's
};

// Turns the desktop's drag events over a window into the calls of its drop target.
class DropBridge final : public QObject {
  public:
    DropBridge(QWidget* widget, win::HWND window, IDropTarget* target)
        : QObject(widget), window_(window), target_(target) {
        target_->AddRef();
        // Without setAcceptDrops, Qt sends the widget no drag events to filter.
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }
    ~DropBridge() override { target_->Release(); }
    DropBridge(const DropBridge&) = delete;
    IDropTarget* Target() const { return target_; }
    DropBridge& operator=(const DropBridge&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Files dropped on a window that accepts them come as WM_DROPFILES instead.
        if (IsFileDragForWindow(event)) return false;
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                Deliver(static_cast<QWidget*>(watched), static_cast<QDropEvent*>(event));
                // Handled events return true, so the widget itself never sees the drags its target
                // answers.
                return true;
            case QEvent::DragLeave:
                target_->DragLeave();
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }

  private:
    bool IsFileDragForWindow(QEvent* event) const {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        return win::AcceptsDroppedFiles(window_) &&
               win::CarriesLocalFiles(static_cast<QDropEvent*>(event)->mimeData());
    }

    void Deliver(QWidget* widget, QDropEvent* event) {
        // IDropTarget takes screen coordinates, so the widget-relative position is mapped to
        // global.
        const QPoint screen = widget->mapToGlobal(event->position().toPoint());
        const POINTL point{screen.x(), screen.y()};
        const DWORD keyState = KeyStateOf(event->buttons(), event->modifiers());
        // effect starts as every action the source allows; the target narrows it.
        DWORD effect = EffectsOf(event->possibleActions());
        // A fresh object per event holds the one reference released below; DragOver is not given
        // it.
        auto* data = new MimeDataObject(event->mimeData());
        IDropTarget* target = target_;
        target->AddRef();  // the handler may revoke the registration
        if (event->type() == QEvent::DragEnter)
            target->DragEnter(data, keyState, point, &effect);
        else if (event->type() == QEvent::DragMove)
            target->DragOver(keyState, point, &effect);
        else
            target->Drop(data, keyState, point, &effect);
        target->Release();
        // Detaching before the release covers a target that added its own reference to the data
        // and keeps it beyond this call.
        data->Detach();
        data->Release();
        // The target's answer is masked again by what the source allows, since a target may answer
        // an effect it was not offered; with nothing left, the event is ignored.
        const Qt::DropAction action = ActionOf(effect & EffectsOf(event->possibleActions()));
        if (action == Qt::IgnoreAction) return event->ignore();
        event->setDropAction(action);
        event->accept();
    }

    win::HWND window_;
    IDropTarget* target_;  // one reference held
};

std::map<win::HWND, QPointer<DropBridge>>& Bridges() {
    // Allocated once and never freed, so the map outlives every widget; its QPointer values turn
    // null when a bridge is deleted with its widget.
    static auto* bridges = new std::map<win::HWND, QPointer<DropBridge>>;
    return *bridges;
}

QMimeData* MimeDataOf(IDataObject* data) {
    auto* mime = new QMimeData;
    std::map<CLIPFORMAT, std::string> formats;
    // A DataObject from this file contributes every format it holds; CF_TEXT and rich text are
    // then fetched through GetData only when they are not already there.
    if (auto* own = dynamic_cast<DataObject*>(data)) formats = own->Formats();
    for (CLIPFORMAT format : {static_cast<CLIPFORMAT>(win::CF_TEXT),
                              static_cast<CLIPFORMAT>(win::RegisterClipboardFormat("Rich Text Format"))}) {
        std::string bytes;
        if (!formats.count(format) && DataObjectBytes(data, format, &bytes)) formats[format] = bytes;
    }
    for (const auto& [format, bytes] : formats) {
        const std::string type = win::ClipboardMimeType(format);
        const std::string carried = win::ClipboardBytesToMime(format, bytes);
        // Formats without a MIME type are left out of the drag.
        if (!type.empty())
            mime->setData(QString::fromStdString(type), QByteArray(carried.data(), carried.size()));
    }
    return mime;
}

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium) return;
    // A medium with pUnkForRelease belongs to that object, so only that object is released and the
    // block itself is not freed; either way the medium is then zeroed.
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal)
        win::GlobalFree(medium->hGlobal);
    *medium = STGMEDIUM{};
}

HRESULT RegisterDragDrop(win::HWND window, IDropTarget* target) {
    if (!target) return E_INVALIDARG;
    QWidget* widget = win::WidgetFromWindow(window);
    if (!widget) return DRAGDROP_E_INVALIDHWND;
    auto& bridges = Bridges();
    // A null entry is a bridge that was deleted with its widget; it counts as unregistered and is
    // replaced.
    if (const auto it = bridges.find(window); it != bridges.end() && it->second)
        return DRAGDROP_E_ALREADYREGISTERED;
    bridges[window] = new DropBridge(widget, window, target);
    return S_OK;
}

HRESULT RevokeDragDrop(win::HWND window) {
    auto& bridges = Bridges();
    const auto it = bridges.find(window);
    // A stale null entry is erased but still answers not registered.
    if (it == bridges.end() || !it->second) {
        if (it != bridges.end()) bridges.erase(it);
        return DRAGDROP_E_NOTREGISTERED;
    }
    // Deleting the bridge releases the target and, because Qt drops the filter of a deleted
    // object, ends its event filtering.
    delete it->second.data();
    bridges.erase(it);
    return S_OK;
}

IDropTarget* RegisteredDropTarget(win::HWND window) {
    const auto& bridges = Bridges();
    const auto it = bridges.find(window);
    // The target is borrowed: no reference is added.
    return it != bridges.end() && it->second ? it->second->Target() : nullptr;
}

bool DesktopTakesDrags() {
    const QString platform = QGuiApplication::platformName();
    // Only these three Qt platforms are treated as taking no drags.
    return platform != "offscreen" && platform != "minimal" && platform != "vnc";
}

HRESULT DesktopDragDrop(IDataObject* data, DWORD okEffects, DWORD* effect) {
    QDrag drag(QApplication::instance());
    drag.setMimeData(MimeDataOf(data));
    // exec runs until the drag ends; the preferred action comes from ActionOf, so it is move
    // whenever move is allowed.
    const Qt::DropAction done = drag.exec(ActionsOf(okEffects), ActionOf(okEffects));
    *effect = EffectsOf(done) & okEffects;
    // The result is masked by okEffects, and nothing left means the drop was cancelled.
    return *effect == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
}

HRESULT DataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_POINTER;
    const HRESULT hr = QueryGetData(format);
    // QueryGetData has already checked that the format exists, so operator[] inserts nothing.
    return FAILED(hr) ? hr : GiveBytes(format, medium, formats_[format->cfFormat]);
}

HRESULT DataObject::QueryGetData(FORMATETC* format) {
    if (!format) return E_POINTER;
    if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    return formats_.count(format->cfFormat) ? S_OK : DV_E_FORMATETC;
}

HRESULT DataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
    if (!format || !medium) return E_POINTER;
    // Only a non-null global block is taken; any other medium is refused.
    if (medium->tymed != TYMED_HGLOBAL || !medium->hGlobal) return DV_E_TYMED;
    std::string held = win::GlobalBlockBytes(medium->hGlobal);
    // CF_TEXT is cut at its first NUL, so the stored text carries no terminator or trailing bytes.
    if (format->cfFormat == win::CF_TEXT) held.resize(std::strlen(held.c_str()));
    formats_[format->cfFormat] = std::move(held);
    // With release set, the medium is freed after its bytes are copied, since the caller handed it
    // over.
    if (release) ReleaseStgMedium(medium);
    return S_OK;
}

bool DataObjectBytes(IDataObject* data, CLIPFORMAT format, std::string* bytes) {
    // Only an HGLOBAL medium is asked for, which GlobalBlockBytes can read.
    FORMATETC wanted{format, nullptr, DVASPECT_CONTENT_ALL, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (!data || FAILED(data->GetData(&wanted, &medium))) return false;
    *bytes = win::GlobalBlockBytes(medium.hGlobal);
    // Text is trimmed at its first NUL, as SetData does.
    if (format == win::CF_TEXT) bytes->resize(std::strlen(bytes->c_str()));
    ReleaseStgMedium(&medium);
    return true;
}

}  // namespace ole
