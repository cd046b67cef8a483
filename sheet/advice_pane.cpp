/*
 * Converts the advice texts' RTF into HTML for a QTextEdit. RtfConverter scans the string once,
 * keeping a stack with one GroupState per open group; braces push and pop it, and control words
 * change the top entry. Every character of text passes through Text, which compares the top state
 * with the tags already open and rewrites them only where they differ. ShowAdviceText sends text
 * beginning with "{\rtf" through this converter and shows any other text as plain text.
 */
#include "sheet/advice_pane.h"

#include <QTextEdit>
#include <cctype>
#include <vector>

#include "platform/win/codepage.h"

namespace sheet {

namespace {

// Each brace group starts as a copy of its enclosing group, so a format set inside a group ends at
// its closing brace.
struct GroupState {
    bool bold = false, italic = false, underline = false;
    bool skip = false;  // a destination whose text is not shown
};

// Each converter is meant for a single Run, because pos_, stack_ and html_ are never reset.
class RtfConverter {
  public:
    explicit RtfConverter(std::string_view rtf) : rtf_(rtf) {}

    QString Run() {
        // This base entry is never popped, so stack_.back() is always valid, even after an
        // unmatched closing brace.
        stack_.push_back({});
        while (pos_ < rtf_.size()) {
            const char c = rtf_[pos_++];
            if (c == '{') {
                stack_.push_back(stack_.back());
            } else if (c == '}') {
                if (stack_.size() > 1) stack_.pop_back();
            } else if (c == '\\') {
                ControlWord();
            } else if (c != '\r' && c != '\n') {
                PlainRun();
            }
        }
        // Tags still open at the end of the input are closed here, so the HTML always comes out
        // balanced.
        CloseTags();
        return html_;
    }

  private:
    // The table keeps its text in UTF-8, so characters typed into the RTF as they are (rather than
    // escaped) are read as UTF-8; a run ends at the next group, control word or line break.
    void PlainRun() {
        // Run has already consumed the run's first character, so the run starts one position back.
        const size_t start = pos_ - 1;
        while (pos_ < rtf_.size() && std::string_view("{}\\\r\n").find(rtf_[pos_]) == std::string_view::npos)
            ++pos_;
        Text(QString::fromUtf8(rtf_.data() + start, static_cast<qsizetype>(pos_ - start)));
    }

    void ControlWord() {
        if (pos_ >= rtf_.size()) return;
        const char c = rtf_[pos_];
        // A non-letter after the backslash is a control symbol of one character. Any symbol not
        // handled below is dropped.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            if (c == '\'') return HexEscape();
            if (c == '*')
                stack_.back().skip = true;
            else if (c == '~')
                Text(QString(QChar(0xA0)));
            else if (c == '\\' || c == '{' || c == '}')
                Text(QString(QChar::fromLatin1(c)));
            return;
        }
        std::string word;
        while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_])))
            word += rtf_[pos_++];
        bool hasNumber = false;
        long number = 0;
        bool negative = false;
        if (pos_ < rtf_.size() && rtf_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        // Digit reading stops once the value reaches a million. Any digits after that stay in the
        // input and are read as plain text.
        while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_])) &&
               number < 1000000) {
            number = number * 10 + (rtf_[pos_++] - '0');
            hasNumber = true;
        }
        if (negative) number = -number;
        // One space after a control word is its delimiter and is consumed. A second space is text.
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
        // A word given without a number gets the value 1, so \b turns bold on and \b0 turns it
        // off.
        Apply(word, hasNumber ? number : 1, hasNumber);
    }

    void Apply(const std::string& word, long value, bool hasNumber) {
        GroupState& state = stack_.back();
        if (word == "par" || word == "line") return Raw("<br>");
        if (word == "tab") return Raw("&nbsp;&nbsp;&nbsp;&nbsp;");
        if (word == "b")
            state.bold = value != 0;
        else if (word == "i")
            state.italic = value != 0;
        else if (word == "ul")
            state.underline = value != 0;
        else if (word == "ulnone")
            state.underline = false;
        else if (word == "plain")
            state.bold = state.italic = state.underline = false;
        else if (word == "u" && hasNumber)
            Text(QString(QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value))));
        else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
                 word == "pict" || word == "header" || word == "footer")
            state.skip = true;
    }

    void HexEscape() {
        // An escape cut short by the end of the input produces nothing.
        if (pos_ + 2 > rtf_.size()) return;
        const std::string hex(rtf_.substr(pos_, 2));
        pos_ += 2;
        char* end = nullptr;
        const long code = std::strtol(hex.c_str(), &end, 16);
        // Both characters must be hex digits. Otherwise the escape is consumed and produces no
        // character.
        if (end != hex.c_str() + 2) return;
        const char byte = static_cast<char>(code);
        // The single byte is turned into UTF-16 through win::AnsiToWide, not read as UTF-8 the way
        // plain runs are.
        Text(QString::fromStdU16String(win::AnsiToWide(std::string_view(&byte, 1))));
    }

    // Tags open and close only where the character format changes, so a run stays one element.
    void Text(const QString& text) {
        const GroupState& state = stack_.back();
        if (state.skip) return;
        if (state.bold != open_.bold || state.italic != open_.italic || state.underline != open_.underline) {
            // All open tags are closed, then opened again in the fixed order b, i, u, so the
            // nesting stays valid. If bold is open and italic is added, this writes "</b><b><i>".
            CloseTags();
            if (state.bold) html_ += "<b>";
            if (state.italic) html_ += "<i>";
            if (state.underline) html_ += "<u>";
            open_ = state;
        }
        html_ += text.toHtmlEscaped();
    }

    void CloseTags() {
        // Tags are closed in the reverse of the order they were opened in.
        if (open_.underline) html_ += "</u>";
        if (open_.italic) html_ += "</i>";
        if (open_.bold) html_ += "</b>";
        open_ = {};
    }

    void Raw(const char* html) {
        // Raw bypasses the format comparison, so a break lands inside whichever tags are open at
        // that point.
        if (!stack_.back().skip) html_ += html;
    }

    std::string_view rtf_;
    size_t pos_ = 0;
    std::vector<GroupState> stack_;
    QString html_;
    GroupState open_;
};

}  // namespace

QString RtfToHtml(std::string_view rtf) {
    return RtfConverter(rtf).Run();
}

// rfind with position 0 tests only for a prefix, so "{\rtf" anywhere later in the text still gets
// plain-text display.
void ShowAdviceText(QTextEdit& pane, const std::string& text) {
    // RTF escapes its characters in Windows-1252, as RTF does; plain text is the table's UTF-8.
    if (text.rfind("{\\rtf", 0) == 0)
        pane.setHtml(RtfToHtml(text));
    else
        pane.setPlainText(QString::fromStdString(text));
}

}  // namespace sheet
