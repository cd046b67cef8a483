/*
 * Emulates the Windows clipboard calls on top of Qt's desktop clipboard, keeping all state in one
 * process-wide record. OpenClipboard, EmptyClipboard and SetClipboardData collect formats into a
 * pending QMimeData, and only CloseClipboard hands it to the desktop; until then, reads see that
 * pending data. Each format reaches the desktop under the MIME type that ClipboardMimeType gives
 * it, and CF_TEXT is converted between Windows-1252 and UTF-8 in both directions. Blocks handed to
 * readers are recorded and freed at CloseClipboard.
 */
#include "platform/win/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <memory>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/global_bytes.h"
#include "platform/win/global_memory.h"

namespace win {
namespace {

// Registered formats occupy 0xC000 to 0xFFFF, so at most 0x4000 names fit.
constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
constexpr char kRtfName[] = "Rich Text Format";
constexpr char kRtfMime[] = "text/rtf";
constexpr char kTextMime[] = "text/plain";
constexpr char kOwnMimePrefix[] = "application/x-kelvor-clipboard;name=";

struct ClipboardState {
    std::vector<std::string> registered;  // index + kFirstRegistered is the format
    bool open = false;
    HWND owner = nullptr;
    // Set by EmptyClipboard; only then can formats be set, and only then is the pending data
    // published at close.
    bool emptied = false;
    std::unique_ptr<QMimeData> pending;  // what is set until the clipboard closes
    std::vector<HGLOBAL> handedOut;      // blocks GetClipboardData made, freed at close
};

ClipboardState& State() {
    static auto* state = new ClipboardState;
    return *state;
}

const QMimeData* DesktopData() {
    QClipboard* clipboard = QApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

}  // namespace

UINT RegisterClipboardFormat(LPCSTR name) {
    if (!name || !*name) return 0;
    auto& registered = State().registered;
    // Lookup ignores ASCII case, so "Foo" and "FOO" give the same number: the name's index plus
    // 0xC000.
    for (std::size_t i = 0; i < registered.size(); ++i)
        if (CompareNoCase(registered[i], name) == 0) return kFirstRegistered + static_cast<UINT>(i);
    // With 0x4000 names already stored, the size exceeds 0x3FFF and the call answers 0, so the
    // last number handed out is 0xFFFF.
    if (registered.size() > kLastRegistered - kFirstRegistered) return 0;
    registered.emplace_back(name);
    return kFirstRegistered + static_cast<UINT>(registered.size() - 1);
}

std::string ClipboardMimeType(UINT format) {
    if (format == CF_TEXT) return kTextMime;
    const auto& registered = State().registered;
    // Predefined formats other than CF_TEXT, such as CF_HDROP, and numbers never registered answer
    // empty, which makes Set, Get and IsClipboardFormatAvailable refuse them.
    if (format < kFirstRegistered || format - kFirstRegistered >= registered.size()) return {};
    const std::string& name = registered[format - kFirstRegistered];
    if (CompareNoCase(name, kRtfName) == 0) return kRtfMime;
    return kOwnMimePrefix + name;
}

std::string ClipboardBytesToMime(UINT format, std::string_view bytes) {
    if (format != CF_TEXT) return std::string(bytes);
    // Without a NUL, find gives npos and substr keeps the whole view.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    return QString::fromStdU16String(AnsiToWide(text)).toUtf8().toStdString();
}

std::string ClipboardBytesFromMime(UINT format, std::string_view bytes) {
    if (format != CF_TEXT) return std::string(bytes);
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return WideToAnsi(text.toStdU16String());
}

BOOL OpenClipboard(HWND owner) {
    ClipboardState& state = State();
    // A second open fails even for the same owner; CloseClipboard must come first.
    if (state.open) return FALSE;
    state.open = true;
    state.owner = owner;
    state.emptied = false;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& state = State();
    if (!state.open) return FALSE;
    if (state.emptied && QApplication::clipboard())
        QApplication::clipboard()->setMimeData(state.pending.release());
    state.pending.reset();
    // Every block GetClipboardData made since opening is freed here, so readers must not keep them
    // past close.
    for (HGLOBAL block : state.handedOut) GlobalFree(block);
    state.handedOut.clear();
    state.open = false;
    state.emptied = false;
    state.owner = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = State();
    if (!state.open) return FALSE;
    // Anything set since an earlier EmptyClipboard in the same session is discarded; the desktop
    // is untouched until close.
    state.pending = std::make_unique<QMimeData>();
    state.emptied = true;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    ClipboardState& state = State();
    const std::string mime = ClipboardMimeType(format);
    if (!state.open || !state.emptied || !data || mime.empty()) return nullptr;
    const std::string bytes = ClipboardBytesToMime(format, GlobalBlockBytes(data));
    state.pending->setData(QString::fromStdString(mime),
                           QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The clipboard owns the block from now on; its bytes are kept, so it can go.
    GlobalFree(data);
    return data;
}

HGLOBAL GetClipboardData(UINT format) {
    ClipboardState& state = State();
    const std::string mime = ClipboardMimeType(format);
    // After EmptyClipboard, reads see only what was set since then, not the desktop's data.
    const QMimeData* data = state.emptied ? state.pending.get() : DesktopData();
    if (!state.open || mime.empty() || !data || !data->hasFormat(QString::fromStdString(mime)))
        return nullptr;
    const QByteArray raw = data->data(QString::fromStdString(mime));
    HGLOBAL block = GlobalBlockFromBytes(
        ClipboardBytesFromMime(format, std::string_view(raw.constData(), raw.size())), format == CF_TEXT);
    if (block) state.handedOut.push_back(block);
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    const std::string mime = ClipboardMimeType(format);
    // Unlike GetClipboardData, this does not require the clipboard to be open.
    const QMimeData* data = State().emptied ? State().pending.get() : DesktopData();
    return !mime.empty() && data && data->hasFormat(QString::fromStdString(mime)) ? TRUE : FALSE;
}

}  // namespace win
