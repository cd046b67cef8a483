/*
 * Shows a font dialog for a CHOOSEFONT request and writes the choice back. ChooseFont builds a
 * FontDialog from the request's flags and starting LOGFONT. Either a hook set by SetChooseFontHook
 * answers it through Apply, or the user does. Only on OK does Report turn the controls into the
 * LOGFONT's face, height, weight, italic and effects, and the CHOOSEFONT's point size, font type,
 * colour and unchosen-size or unchosen-style flags.
 */
#include "platform/win/choose_font.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QSpinBox>
#include <cmath>
#include <cstring>

#include "platform/forms/dialog_stacking.h"
#include "platform/win/codepage.h"
#include "platform/win/face_name.h"
#include "platform/win/window_object.h"

namespace win {

namespace {

ChooseFontHook g_hook = nullptr;

constexpr int kScreenDpi = 96;  // the fixed logical resolution of the screen
constexpr int kMaxPoints = 1638;

struct NamedColor {
    const char* name;
    COLORREF color;
};
// The colour list's fixed entries, matched by exact COLORREF. Any other colour is added as one
// more "Custom" entry by SetColor.
constexpr NamedColor kColors[] = {
    {"Black", RGB(0, 0, 0)},      {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},  {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},   {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},      {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},     {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)}};

// The index carries the style: bold adds 2 and italic adds 1. So index >= kBold means bold and
// index % 2 means italic.
enum Style { kRegular, kItalic, kBold, kBoldItalic };

QString FromAnsi(const char* text) {
    const std::u16string wide = AnsiToWide(text);
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

// The dialog's controls; "chosen" marks tell a size or style the user left empty from one picked.
class FontDialog : public QDialog {
  public:
    FontDialog(const CHOOSEFONT& cf, QWidget* owner) : QDialog(owner) {
        setWindowTitle("Font");
        // Face, size, style and effects start from the caller's LOGFONT only with
        // CF_INITTOLOGFONTSTRUCT; without it they start empty.
        const LOGFONT* lf = (cf.Flags & CF_INITTOLOGFONTSTRUCT) ? cf.lpLogFont : nullptr;
        face_.setEditable(true);
        face_.addItems(QFontDatabase::families());
        // The face as the list spells it, whatever case the caller keeps it in.
        if (lf && lf->lfFaceName[0])
            face_.setCurrentText(ListedFaceName(FromAnsi(lf->lfFaceName), QFontDatabase::families()));
        startFace_ = face_.currentText();

        const bool limit = (cf.Flags & CF_LIMITSIZE) != 0;
        // With CF_LIMITSIZE the range runs from nSizeMin, raised to at least 1, to the larger of
        // nSizeMin and nSizeMax. For example, min 8 and max 4 give 8 to 8.
        size_.setRange(limit ? std::max(1, cf.nSizeMin) : 1,
                       limit ? std::max(cf.nSizeMin, cf.nSizeMax) : kMaxPoints);
        // lfHeight is in pixels at 96 per inch, of either sign, and points are pixels times 72/96.
        // For example, lfHeight -16 gives 12 points.
        const int points = lf ? static_cast<int>(std::lround(std::abs(lf->lfHeight) * 72.0 / kScreenDpi)) : 0;
        sizeChosen_ = points != 0;
        // While the size is unchosen, a blank shows in place of the minimum. Any later change of
        // value marks the size chosen.
        size_.setSpecialValueText(sizeChosen_ ? QString() : QString(" "));
        size_.setValue(sizeChosen_ ? points : size_.minimum());
        connect(&size_, &QSpinBox::valueChanged, this, [this] { sizeChosen_ = true; });

        style_.addItems({"Regular", "Italic", "Bold", "Bold Italic"});
        styleChosen_ = !(cf.Flags & CF_NOSTYLESEL);
        if (styleChosen_ && lf) {
            // Weights above FW_MEDIUM count as bold. For example, weight 700 with italic gives
            // index 3, Bold Italic.
            style_.setCurrentIndex((lf->lfWeight > FW_MEDIUM ? kBold : kRegular) + (lf->lfItalic ? 1 : 0));
        } else {
            style_.setCurrentIndex(-1);
        }
        connect(&style_, &QComboBox::currentIndexChanged, this, [this] { styleChosen_ = true; });

        for (const NamedColor& c : kColors) color_.addItem(c.name, QVariant::fromValue<uint>(c.color));
        SetColor(cf.rgbColors);
        // The effects beside the colour: underline and strike-out.
        effects_ = (cf.Flags & CF_EFFECTS) != 0;
        underline_.setText("&Underline");
        strikeOut_.setText("Stri&keout");
        underline_.setChecked(lf && lf->lfUnderline);
        strikeOut_.setChecked(lf && lf->lfStrikeOut);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* form = new QFormLayout(this);
        form->addRow("Font:", &face_);
        form->addRow("Size:", &size_);
        form->addRow("Font style:", &style_);
        if (effects_) {
            form->addRow(&underline_);
            form->addRow(&strikeOut_);
        }
        form->addRow("Color:", &color_);
        form->addRow(buttons);
    }

    void Apply(const ChooseFontAnswer& answer) {
        if (!answer.face.empty()) face_.setCurrentText(FromAnsi(answer.face.c_str()));
        if (answer.points > 0) size_.setValue(answer.points);
        if (answer.bold >= 0 || answer.italic >= 0) {
            // An answer may set only bold or only italic; the other part comes from the current
            // style, read as Regular when the combo is empty. For example, current Italic (1) and
            // answer bold 1 give index 3.
            const int current = std::max(style_.currentIndex(), 0);
            const int bold = answer.bold >= 0 ? answer.bold : current >= kBold;
            const int italic = answer.italic >= 0 ? answer.italic : current % 2;
            style_.setCurrentIndex((bold ? kBold : kRegular) + (italic ? 1 : 0));
            styleChosen_ = true;
        }
        if (answer.setColor) SetColor(answer.color);
    }

    void Report(CHOOSEFONT& cf) const {
        // Starting from the caller's LOGFONT lets the fields the dialog has no control for pass
        // through unchanged.
        LOGFONT out = cf.lpLogFont ? *cf.lpLogFont : LOGFONT{};
        const std::string face = WideToAnsi(face_.currentText().toStdU16String());
        std::memset(out.lfFaceName, 0, LF_FACESIZE);
        // At most LF_FACESIZE - 1 bytes are copied into the zeroed field, so the face name always
        // ends in a zero.
        std::strncpy(out.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        if (face_.currentText() != startFace_) {
            // Another face: its character set and family are the font's own, which GDI fills in.
            out.lfCharSet = 0;
            out.lfPitchAndFamily = 0;
        }
        // Both flags are cleared here and set again below only for a size or style left unchosen.
        cf.Flags &= ~(CF_NOSIZESEL | CF_NOSTYLESEL);
        if (sizeChosen_) {
            // Points go back to pixels at 96 per inch, negative to ask GDI for that character
            // height. For example, 12 points give -16, and iPointSize is in tenths, 120.
            out.lfHeight = -static_cast<LONG>(std::lround(size_.value() * double(kScreenDpi) / 72));
            cf.iPointSize = size_.value() * 10;
        } else {
            cf.Flags |= CF_NOSIZESEL;
            cf.iPointSize = 0;
        }
        const int style = style_.currentIndex();
        if (styleChosen_ && style >= 0) {
            out.lfWeight = style >= kBold ? FW_BOLD : FW_NORMAL;
            out.lfItalic = style % 2 ? 1 : 0;
        } else {
            cf.Flags |= CF_NOSTYLESEL;
        }
        // The font type follows the resulting LOGFONT, so an unchosen style reports the caller's
        // own weight and italic.
        cf.nFontType = SCREEN_FONTTYPE | (out.lfWeight > FW_MEDIUM ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                       (out.lfItalic ? ITALIC_FONTTYPE : 0);
        cf.rgbColors = color_.currentData().toUInt();
        if (effects_) {
            out.lfUnderline = underline_.isChecked() ? 1 : 0;
            out.lfStrikeOut = strikeOut_.isChecked() ? 1 : 0;
        }
        if (cf.lpLogFont) *cf.lpLogFont = out;
    }

  private:
    void SetColor(COLORREF color) {
        int index = color_.findData(QVariant::fromValue<uint>(color));
        if (index < 0) {
            color_.addItem("Custom", QVariant::fromValue<uint>(color));
            index = color_.count() - 1;
        }
        color_.setCurrentIndex(index);
    }

    QComboBox face_;
    QSpinBox size_;
    QComboBox style_;
    QComboBox color_;
    QCheckBox underline_;
    QCheckBox strikeOut_;
    bool effects_ = false;
    QString startFace_;
    bool sizeChosen_ = false;
    bool styleChosen_ = false;
};

}  // namespace

void SetChooseFontHook(ChooseFontHook hook) {
    g_hook = hook;
}

BOOL ChooseFont(CHOOSEFONT* choose) {
    // Report writes into the LOGFONT, so a request without one is refused.
    if (!choose || !choose->lpLogFont) return FALSE;
    WindowObject* owner = LiveWindow(choose->hwndOwner);
    // The dialog is built before the hook runs, so a hook's answer lands on top of the caller's
    // starting values.
    FontDialog dialog(*choose, owner && owner->widget ? owner->widget->window() : nullptr);
    bool ok = false;
    if (g_hook) {
        const ChooseFontAnswer answer = g_hook(*choose);
        dialog.Apply(answer);
        ok = answer.ok;
    } else {
        ok = forms::ExecAbove(dialog) == QDialog::Accepted;
    }
    // Cancelling, or a hook answer without ok, returns FALSE and leaves the CHOOSEFONT and its
    // LOGFONT untouched.
    if (!ok) return FALSE;
    dialog.Report(*choose);
    return TRUE;
}

}  // namespace win
