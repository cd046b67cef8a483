// The plan writer's program: splash window, the writer's forms, the start-up Open and the message
// loop.
#include <QApplication>
#include <QIcon>
#include <exception>
#include <memory>

#include "platform/forms/application_help.h"
#include "platform/forms/deferred_icons.h"
#include "platform/forms/first_paint.h"
#include "platform/win/font_configuration.h"
#include "platform/win/printer_setup.h"
#include "writer/editfrm.h"
#include "writer/globals.h"
#include "writer/kelvordl.h"
#include "writer/splashfrm.h"
#include "writer/startup_settings.h"

int main(int argc, char** argv) {
    win::ReadFontConfigurationEarly();
    QApplication app(argc, argv);
    win::ReadFontListEarly();
    // Dialogs that take pictures from the desktop's icon theme (the help window's buttons, the file
    // dialogs) find them in the one the set-up installs when the desktop's has none.
    QIcon::setFallbackThemeName("Tango");
    const std::string appDir = QCoreApplication::applicationDirPath().toStdString() + "/";
    writer::SetFolders(appDir);
    writer::ReadShowTips();
    std::unique_ptr<QWidget> splash = writer::MakeSplash();
    // Its window is made on the display while the font list is read.
    splash->winId();
    win::AwaitFontConfiguration();
    // Before the first window is shown: a change of style later would lay out and paint it again.
    forms::DeferStandardIcons();
    forms::ShowAndAwaitFirstPaint(*splash);
    // Found while the editor is made; the editor's printer items wait for it. Asked only now, since
    // loading the print system would hold up the splash (one library loads at a time).
    win::FindDefaultPrinterEarly();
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
