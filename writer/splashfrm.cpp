/*
 * Builds the borderless, always-on-top splash window and returns it unshown; the layout and labels
 * are its children, so freeing it frees them.
 */
#include "writer/splashfrm.h"

#include <QLabel>
#include <QVBoxLayout>

namespace writer {

std::unique_ptr<QWidget> MakeSplash() {
    auto splash = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->setFixedSize(300, 264);
    auto* layout = new QVBoxLayout(splash.get());
    for (int label = 0; label < 2; ++label) layout->addWidget(new QLabel("Business Plan 3.1", splash.get()));
    return splash;
}

}  // namespace writer
