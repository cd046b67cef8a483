/*
 * Defines the program-wide state that the header declares, with its start-up values, plus helpers
 * for rounding, fixing the folders and reading or setting the margins as one record.
 */
#include "writer/globals.h"

#include <cmath>

#include "platform/win/paths.h"

namespace writer {

std::string AppDir;
std::string DataDir;
std::string UserDataDir;

bool PrinterPresent = true;
bool ShowTips = true;
bool StartFlag = false;
bool PlanModified = false;

float MarginL = 1;
float MarginR = 1;
float MarginT = 1;
float MarginB = 1;
Margins DefaultMargins;
float TextWidthIn = 0;
float TextHeightIn = 0;
float RulerStep = 6;

std::string WebHome;
std::string WebExe = "WEBGOX.EXE";

std::string PlanName;
std::string PlanPath;
bool NewPlanFlag = false;
std::string NewPlanSource;

int Nearest(double value) {
    // Under the default rounding mode, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return static_cast<int>(std::nearbyint(value));
}

void SetFolders(const std::string& appDir) {
    AppDir = appDir;
    // A separator is added only when missing: "D:\\W" and "D:\\W\\" both give DataDir
    // "D:\\W\\data\\". An empty appDir becomes "\\".
    if (AppDir.empty() || !win::IsPathSeparator(AppDir.back())) AppDir += '\\';
    DataDir = AppDir + "data\\";
    UserDataDir = AppDir + "userdata\\";
}

Margins PlanMargins() {
    // The braces follow Margins' field order: left, right, top, bottom.
    return {MarginL, MarginR, MarginT, MarginB};
}

void SetPlanMargins(const Margins& margins) {
    MarginL = margins.left;
    MarginR = margins.right;
    MarginT = margins.top;
    MarginB = margins.bottom;
}

}  // namespace writer
