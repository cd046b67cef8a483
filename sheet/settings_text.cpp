/*
 * Returns a settings value as UTF-8, converting it from Windows-1252 when it is not valid UTF-8.
 */
#include "sheet/settings_text.h"

#include "platform/workbook/io/utf8.h"

namespace sheet {

std::string SettingsText(std::string bytes) {
    return workbook::IsValidUtf8(bytes) ? bytes : workbook::Windows1252ToUtf8(bytes);
}

}  // namespace sheet
