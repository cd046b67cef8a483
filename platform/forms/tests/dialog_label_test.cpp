/*
 * Checks that DialogLabel's AutoSize makes the label as wide as its widest shown line and as tall
 * as its line count times the font's line height. The cases cover line breaks, empty text and the
 * handling of ampersands.
 */
#include "platform/forms/dialog_label.h"
#include "platform/forms/tests/dialog_probe.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

namespace forms {
namespace {

// The same font that TfrmDialog's constructor sets.
QFont DialogFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setKerning(false);
    return font;
}

int SumOfAdvances(const QString& text) {
    return testing::LineWidth(DialogFont(), text);
}

struct ExtentCase {
    const char* name;
    QString text;
    bool accelerators;
    QString widestShown;  // the widest line as it is shown
    int lines;
};

TEST(DialogLabel, SizesItselfToTheShownText) {
    // "\r\n" counts as one break. Empty text is sized as a single space on one line. With
    // accelerators on, "&&" shows as "&" and "&x" as "x"; with them off, the text shows unchanged.
    const ExtentCase cases[] = {
        {"one line", QStringLiteral("Do you want to save it?"), false,
         QStringLiteral("Do you want to save it?"), 1},
        {"line feeds", QStringLiteral("short\nthe widest line\nmid"), false,
         QStringLiteral("the widest line"), 3},
        {"CR LF is one break", QStringLiteral("one\r\ntwo"), false, QStringLiteral("one"), 2},
        {"empty keeps a line", QString(), false, QStringLiteral(" "), 1},
        {"prefix taken", QStringLiteral("Save && e&xit"), true, QStringLiteral("Save & exit"), 1},
        {"ampersand plain", QStringLiteral("Save && e&xit"), false, QStringLiteral("Save && e&xit"), 1},
    };
    // One label serves every case; each case sets the accelerator flag before the text, then sizes
    // the label.
    DialogLabel label(nullptr);
    label.setFont(DialogFont());
    const int lineHeight = QFontMetrics(DialogFont()).height();
    for (const ExtentCase& c : cases) {
        label.SetShowAccelChar(c.accelerators);
        label.SetText(c.text);
        label.AutoSize();
        EXPECT_EQ(label.size(), QSize(SumOfAdvances(c.widestShown), c.lines * lineHeight)) << c.name;
    }
    // ClientHeightFor compares a label's height with 13 to tell one line from more.
    EXPECT_EQ(lineHeight, 13) << "one line of the dialog font is 13 pixels, which the layout counts on";
}

}  // namespace
}  // namespace forms
