// The peer of planwriter's start-up: a bare Qt window of the editor's normal size, shown as soon as
// the application exists. scripts/try-startup.sh times both to their window on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare Qt window");
    window.resize(630, 470);
    window.show();
    return QApplication::exec();
}
