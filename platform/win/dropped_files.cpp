/*
 * Turns Qt drops of local files on a window into WM_DROPFILES messages carrying a global memory
 * block, and reads such blocks back as the shell's drag functions do. DragAcceptFiles installs a
 * FileDropFilter on the window's widget and tracks it in a map keyed by window; on a drop, the
 * filter builds the block with MakeDropHandle and posts it. The receiver reads the names and the
 * point with DragQueryFile and DragQueryPoint, then frees the block with DragFinish.
 */
#include "platform/win/dropped_files.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win/global_memory.h"
#include "platform/win/message_loop.h"
#include "platform/win/paths.h"
#include "platform/win/window_widget.h"

namespace win {
namespace {

// An index of this value asks DragQueryFile for the number of names.
constexpr UINT kQueryCount = 0xFFFFFFFF;

// The block: a header, then the names one after another, each NUL-ended, and one more NUL.
struct DropHeader {
    POINT point;
    BOOL inClient;
    UINT count;
};

std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    // Only local-file URLs are kept, converted with NativeToAnsiPath; other URLs are dropped.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(NativeToAnsiPath(url.toLocalFile().toStdString()));
    return files;
}

// Takes drags of local files over its window and turns the drop into WM_DROPFILES.
class FileDropFilter final : public QObject {
  public:
    // Parented to the widget, so it is destroyed with it, and the QPointer held in Filters then
    // reads as null.
    FileDropFilter(QWidget* widget, HWND window) : QObject(widget), window_(window) {
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<std::string> files = LocalFiles(drop->mimeData());
        // Drags that carry no local files are left to the widget.
        if (files.empty()) return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Enter and move events are only accepted; only the drop itself posts the message.
        if (type == QEvent::Drop) Post(static_cast<QWidget*>(watched), drop->position().toPoint(), files);
        return true;
    }

  private:
    void Post(QWidget* widget, const QPoint& at, const std::vector<std::string>& files) {
        std::vector<const char*> names;
        for (const std::string& file : files) names.push_back(file.c_str());
        const POINT point{at.x(), at.y()};
        HDROP handle = MakeDropHandle(names.data(), static_cast<UINT>(names.size()), point,
                                      widget->rect().contains(at) ? TRUE : FALSE);
        // When posting fails, the block is freed here; otherwise the receiver owns it and frees it
        // with DragFinish.
        if (handle && !PostMessage(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0))
            GlobalFree(handle);
    }

    HWND window_;
};

std::map<HWND, QPointer<FileDropFilter>>& Filters() {
    static auto* filters = new std::map<HWND, QPointer<FileDropFilter>>;
    return *filters;
}

// The header of a drop block, or null for a handle that is not one.
const DropHeader* HeaderOf(HDROP drop, std::size_t* size) {
    *size = GlobalSize(drop);
    // Blocks smaller than a header are refused; on success the block stays locked, and the caller
    // must unlock it.
    if (*size < sizeof(DropHeader)) return nullptr;
    return static_cast<const DropHeader*>(GlobalLock(drop));
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
    QWidget* widget = WidgetFromWindow(window);
    auto& filters = Filters();
    const auto it = filters.find(window);
    // A filter whose widget is gone reads as not accepting, so a later call can install a new one.
    const bool accepting = it != filters.end() && it->second;
    if (accept && !accepting && widget) filters[window] = new FileDropFilter(widget, window);
    if (!accept && accepting) {
        delete it->second.data();
        filters.erase(it);
    }
}

bool CarriesLocalFiles(const QMimeData* data) {
    return !LocalFiles(data).empty();
}

BOOL AcceptsDroppedFiles(HWND window) {
    const auto it = Filters().find(window);
    return it != Filters().end() && it->second ? TRUE : FALSE;
}

HDROP MakeDropHandle(const char* const* names, UINT count, POINT point, BOOL inClient) {
    // Header, each name with its NUL, and the closing NUL: for "a" and "bc" that is
    // sizeof(DropHeader) + 1 + 2 + 3 bytes.
    std::size_t size = sizeof(DropHeader) + 1;
    for (UINT i = 0; i < count; ++i) size += std::strlen(names[i]) + 1;
    HDROP drop = GlobalAlloc(GHND, size);
    auto* header = static_cast<DropHeader*>(GlobalLock(drop));
    if (!header) return drop;
    *header = DropHeader{point, inClient, count};
    char* at = reinterpret_cast<char*>(header + 1);
    for (UINT i = 0; i < count; ++i) {
        const std::size_t length = std::strlen(names[i]) + 1;
        std::memcpy(at, names[i], length);
        at += length;
    }
    GlobalUnlock(drop);
    return drop;
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    std::size_t blockSize = 0;
    const DropHeader* header = HeaderOf(drop, &blockSize);
    if (!header) return 0;
    const char* at = reinterpret_cast<const char*>(header + 1);
    const char* end = reinterpret_cast<const char*>(header) + blockSize;
    // Stays 0 for an index at or past the count.
    UINT answer = 0;
    if (index == kQueryCount) {
        answer = header->count;
    } else if (index < header->count) {
        // Each name is checked against the block's end, so a damaged block reads as no name.
        for (UINT i = 0; i < index && at < end; ++i)
            at += strnlen(at, static_cast<std::size_t>(end - at)) + 1;
        const std::size_t length = at < end ? strnlen(at, static_cast<std::size_t>(end - at)) : 0;
        answer = static_cast<UINT>(length);
        // Without a buffer, the answer is the name's length without its NUL; with one, it is the
        // number of characters copied, at most size - 1.
        if (buffer && size > 0) {
            const std::size_t copied = std::min<std::size_t>(length, size - 1);
            std::memcpy(buffer, at, copied);
            buffer[copied] = '\0';
            answer = static_cast<UINT>(copied);
        }
    }
    GlobalUnlock(drop);
    return answer;
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    std::size_t size = 0;
    const DropHeader* header = HeaderOf(drop, &size);
    if (!header || !point) {
        if (header) GlobalUnlock(drop);
        return FALSE;
    }
    *point = header->point;
    const BOOL inClient = header->inClient;
    GlobalUnlock(drop);
    // The point is filled whatever the answer; the answer only tells whether the drop fell in the
    // client area.
    return inClient;
}

void DragFinish(HDROP drop) {
    GlobalFree(drop);
}

}  // namespace win
