// The advice texts of the Assumption Wizard, shown read-only in its advice pane.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QTextEdit;

namespace sheet {

// The advice texts' small RTF subset (\par, \line, \tab, \b, \i, \ul, \ulnone, \plain, groups,
// \'hh and \uN escapes; font, colour and other destinations skipped) as HTML for the view.
QString RtfToHtml(std::string_view rtf);

// How the advice pane shows a field's text: as rich text when it holds RTF, else as it stands.
void ShowAdviceText(QTextEdit& pane, const std::string& text);

}  // namespace sheet
