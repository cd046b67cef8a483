// The advice pane of the Assumption Wizard: a read-only view of the advice table's "Text" field.
#pragma once

#include <QTextBrowser>
#include <string>
#include <string_view>

namespace sheet {

// The advice texts' small RTF subset (\par, \line, \tab, \b, \i, \ul, \ulnone, \plain, groups,
// \'hh and \uN escapes; font, colour and other destinations skipped) as HTML for the view.
QString RtfToHtml(std::string_view rtf);

class TDBWPRichText : public QTextBrowser {
    Q_OBJECT

  public:
    explicit TDBWPRichText(QWidget* parent = nullptr);
    // Shows a field's text: RTF when it starts with "{\rtf", else plain text.
    void ShowField(const std::string& text);
};

}  // namespace sheet
