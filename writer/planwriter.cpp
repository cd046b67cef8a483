// The plan writer's program: splash window, the writer's forms, the start-up Open and the message
// loop.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "platform/forms/application_help.h"
#include "platform/forms/deferred_icons.h"
#include "platform/win/font_configuration.h"
#include "platform/win/printer_setup.h"
#include "writer/editfrm.h"
#include "writer/globals.h"
#include "writer/kelvordl.h"
#include "writer/startup_settings.h"

namespace {

std::unique_ptr<QWidget> MakeSplash() {
    auto splash = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->setFixedSize(300, 264);
    auto* layout = new QVBoxLayout(splash.get());
    for (int label = 0; label < 2; ++label) layout->addWidget(new QLabel("Business Plan 3.1", splash.get()));
    return splash;
}

}  // namespace

int main(int argc, char** argv) {
    win::ReadFontConfigurationEarly();
    QApplication app(argc, argv);
    // Dialogs that take pictures from the desktop's icon theme (the help window's buttons, the file
    // dialogs) find them in the one the set-up installs when the desktop's has none.
    QIcon::setFallbackThemeName("Tango");
    // Found while the splash is shown; the editor's printer items wait for it.
    win::FindDefaultPrinterEarly();
    const std::string appDir = QCoreApplication::applicationDirPath().toStdString() + "/";
    writer::SetFolders(appDir);
    writer::ReadShowTips();
    win::AwaitFontConfiguration();
    std::unique_ptr<QWidget> splash = MakeSplash();
    // Before the first window is shown: a change of style later would lay out and paint it again.
    forms::DeferStandardIcons();
    splash->show();
    splash->repaint();
    // The title names the program; a display name would be added to every caption by the platform.
    QApplication::setApplicationName(writer::kProgramTitle);
    forms::SetApplicationHelpFile("kv3.hlp");
    QApplication::processEvents();
    if (!writer::RegisterRichTextControl(appDir)) {
        writer::ShowErrorDialog("The rich-text control could not be registered.");
        return 1;
    }
    writer::FindPrinter();
    std::unique_ptr<writer::TfrmEdit> editor;
    try {
        editor = std::make_unique<writer::TfrmEdit>(appDir);
        writer::ShowAtStart(*editor);
    } catch (const std::exception& error) {
        splash.reset();
        writer::ShowErrorDialog(error.what());
        return 1;
    }
    QApplication::processEvents();
    splash.reset();
    if (writer::StartFlag) editor->Open2Click();
    return QApplication::exec();
}
