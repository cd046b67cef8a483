#include "platform/win/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/message_box.h"

namespace win {
namespace {

// The help file's name without folder and extension; Windows paths may use either slash.
QString BaseName(const char* helpFile) {
    std::string name = helpFile ? helpFile : "";
    const auto slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return QString::fromStdU16String(AnsiToWide(name));
}

// File names match without regard to case, as they do on Windows.
QString FindNoCase(const QDir& dir, const QString& name) {
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

QString PagePath(const QString& base, const QString& page) {
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return {};
    const QString helpDir = FindNoCase(QDir(QCoreApplication::applicationDirPath()), QStringLiteral("help"));
    if (helpDir.isEmpty()) return {};
    const QString bookDir = FindNoCase(QDir(helpDir), base);
    if (bookDir.isEmpty()) return {};
    const QString path = FindNoCase(QDir(bookDir), page);
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data) {
    QString page;
    switch (command) {
        case HELP_QUIT:
            return TRUE;
        case HELP_CONTEXT:
            page = QString::number(data) + QStringLiteral(".html");
            break;
        case HELP_CONTENTS:
            page = QStringLiteral("index.html");
            break;
        default:
            return FALSE;
    }
    const QString path = PagePath(BaseName(helpFile), page);
    if (path.isEmpty()) {
        const std::string text = std::string("Cannot find the help file ") + (helpFile ? helpFile : "") + ".";
        MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? TRUE : FALSE;
}

}  // namespace win
