/*
 * Keeps one module-wide null pen, created at most once and deleted once; callers get the stock
 * null pen when none exists.
 */
#include "engine/null_pen.h"

#include "platform/win/gdi.h"

namespace {

win::HPEN nullPen = nullptr;

}  // namespace

void CreateModuleNullPen() {
    if (nullPen == nullptr) nullPen = win::CreatePen(win::PS_NULL, 0, 0);
}

void DeleteModuleNullPen() {
    if (nullPen != nullptr) win::DeleteObject(nullPen);
    nullPen = nullptr;
}

win::HGDIOBJ ModuleNullPen() {
    return nullPen != nullptr ? static_cast<win::HGDIOBJ>(nullPen) : win::GetStockObject(win::NULL_PEN);
}
