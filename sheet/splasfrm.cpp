/*
 * Builds a fixed 300 by 263 frameless splash window that stays on top, shows the product picture
 * and is centred on the primary screen when there is one.
 */
#include "sheet/splasfrm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "sheet/aboutfrm.h"

namespace sheet {

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(300, 263);
    auto* column = new QVBoxLayout(this);
    column->addWidget(ProductPicture(this, 200));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

}  // namespace sheet
