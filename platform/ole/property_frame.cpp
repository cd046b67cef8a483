// The property frame: a modal dialog with a tab for each property page of the objects.
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "platform/ole/com_create.h"
#include "platform/ole/ole_control.h"
#include "platform/ole/task_memory.h"
#include "platform/win/window.h"
#include "platform/win/window_widget.h"

namespace ole {
namespace {

// Each page class is made in process and handed the objects. Classes that cannot be made are
// skipped without notice, so fewer pages than asked for may come back, in the asked-for order.
// Each page comes back holding one reference.
std::vector<IPropertyPage*> MakePages(ULONG pageCount, const CLSID* pages, ULONG objectCount,
                                      IUnknown** objects) {
    std::vector<IPropertyPage*> made;
    for (ULONG i = 0; i < pageCount; ++i) {
        IPropertyPage* page = nullptr;
        if (FAILED(CoCreateInstance(pages[i], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                    reinterpret_cast<void**>(&page))))
            continue;
        page->SetObjects(objectCount, objects);
        made.push_back(page);
    }
    return made;
}

QString TitleOf(IPropertyPage* page, win::SIZE* size) {
    PROPPAGEINFO info{};
    // If the page gives no info, the title is empty and *size stays as the caller set it.
    if (FAILED(page->GetPageInfo(&info))) return QString();
    const QString title = QString::fromUtf16(info.pszTitle);
    // The page allocated the title with CoTaskMemAlloc, and freeing it is the caller's part.
    CoTaskMemFree(info.pszTitle);
    *size = info.size;
    return title;
}

// Applies every page; on a failure the user is told and the frame stays open.
bool ApplyAll(QWidget* frame, const std::vector<IPropertyPage*>& pages) {
    // Stops at the first page that fails. Pages before it stay applied, and pages after it are not
    // tried.
    for (IPropertyPage* page : pages) {
        const HRESULT hr = page->Apply();
        if (FAILED(hr)) {
            QMessageBox::warning(frame, frame->windowTitle(),
                                 QStringLiteral("A property could not be set (error %1).")
                                     .arg(static_cast<unsigned>(hr), 8, 16, QLatin1Char('0')));
            return false;
        }
    }
    return true;
}

}  // namespace

HRESULT OleCreatePropertyFrame(win::HWND owner, UINT x, UINT y, LPCOLESTR caption, ULONG objectCount,
                               IUnknown** objects, ULONG pageCount, const CLSID* pages, LCID, DWORD, void*) {
    // A zero count or a null array is refused before any page is made.
    if (!objectCount || !objects || !pageCount || !pages) return E_INVALIDARG;
    std::vector<IPropertyPage*> made = MakePages(pageCount, pages, objectCount, objects);
    // With no page made, nothing is shown and E_FAIL is answered.
    if (made.empty()) return E_FAIL;

    QDialog frame(win::WidgetFromWindow(owner));
    frame.setWindowTitle(caption ? QString::fromUtf16(caption) : QString());
    frame.move(static_cast<int>(x), static_cast<int>(y));
    auto* layout = new QVBoxLayout(&frame);
    auto* tabs = new QTabWidget(&frame);
    layout->addWidget(tabs);
    for (IPropertyPage* page : made) {
        win::SIZE size{0, 0};
        const QString title = TitleOf(page, &size);
        auto* tab = new QWidget(tabs);
        // A page whose info could not be read gets a 0 by 0 minimum size.
        tab->setMinimumSize(size.cx, size.cy);
        tabs->addTab(tab, title);
        const win::RECT bounds{0, 0, size.cx, size.cy};
        // The page builds its widget inside the tab through the tab's window handle, and its
        // answer is not checked.
        page->Activate(win::WindowFromWidget(tab), &bounds, win::TRUE);
    }
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, &frame);
    layout->addWidget(buttons);
    // OK closes only when every page applied. The lambdas capture frame and made by reference,
    // which holds because exec runs within this scope.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &frame, [&] {
        if (ApplyAll(&frame, made)) frame.accept();
    });
    // Cancel does not undo what an earlier Apply press already set.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &frame, &QDialog::reject);
    QObject::connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, &frame,
                     [&] { ApplyAll(&frame, made); });
    frame.exec();

    // The loop runs while frame still lives. Deactivate deletes each page's widget, a child of its
    // tab, before the dialog's destruction at scope end would delete the tabs and their children.
    for (IPropertyPage* page : made) {
        page->Deactivate();
        page->SetObjects(0, nullptr);
        page->Release();
    }
    // S_OK is answered for both OK and Cancel.
    return S_OK;
}

}  // namespace ole
