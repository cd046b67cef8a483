#include "platform/win/application.h"

#include <QApplication>

namespace win {

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    const bool display =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps argc and argv for the application's life.
    static int argc = 1;
    static char name[] = "Ryx32";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at process exit the toolkit's own statics may already be gone.
    static QApplication* const application = new QApplication(argc, argv);
    (void)application;
}

}  // namespace win
