/*
 * Builds the control's General property page. CreatePageWidget lays out four combo boxes and three
 * check boxes with their labels, placing each at dialog-unit positions scaled by Units, and keeps
 * pointers to the inputs. Any change to an input marks the page dirty. DoDataExchange then moves
 * each input's state to or from the control property named beside it, in the direction that saving
 * picks. The class sits in an anonymous namespace, so NewRyx32PropPage is the only way other files
 * get a page.
 */
#include "control/ryx32_prop_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include "control/ryx32_ids.h"
#include "platform/ole/property_page.h"

namespace {

// Dialog units of the page's layout, as pixels of its 8-point font.
QRect Units(int x, int y, int width, int height) {
    // Integer division truncates, so Units(13, 22, 31, 17) gives x 39/2 = 19, y 286/8 = 35, width
    // 93/2 = 46 and height 221/8 = 27.
    return {x * 3 / 2, y * 13 / 8, width * 3 / 2, height * 13 / 8};
}

// Each input is created in CreatePageWidget and exchanged by name in DoDataExchange, so adding a
// property means touching both methods and adding a field.
class CRyx32PropPage final : public ole::PropertyPage {
  public:
    // The base class receives the caption, the page size and the module that owns the page.
    CRyx32PropPage() : PropertyPage(kRyx32PageCaption, win::SIZE{375, 179}, &Ryx32Module()) {}

  protected:
    // Every widget is parented to page, so the fields below point into the widget tree that this
    // method returns and are only valid while that tree exists.
    QWidget* CreatePageWidget(QWidget* parent) override {
        auto* page = new QWidget(parent);
        Label(page, "Border Style", Units(13, 22, 31, 17));
        borderStyle_ = Combo(page, 208, Units(49, 23, 72, 58), {"0 - None", "1 - Fixed Single"});
        Label(page, "Horizontal Scroll", Units(128, 21, 36, 17));
        scrollBarH_ = Combo(page, 210, Units(170, 23, 73, 59), {"0 - Auto", "1 - Invisible", "2 - Visible"});
        Label(page, "Mouse Pointer", Units(14, 44, 35, 20));
        mousePointer_ =
            Combo(page, 211, Units(49, 47, 72, 51),
                  {"1  - \"Default\"", "2  - \"Arrow\"", "3  - \"Cross\"", "4  - \"I-beam\"", "5  - \"Icon\"",
                   "6  - \"Size.\"", "7  - \"Size NE SW\"", "8  - \"Size N S\"", "9  - \"Size NW SE\"",
                   "10 - \"Size W E\"", "11 - \"Up arrow.\"", "12 - \"Hourglass.\"", "13 - \"Halo\"",
                   "14 - \"Finger\"", "15 - \"BigCross\""});
        Label(page, "Vertical Scroll", Units(129, 45, 34, 18));
        scrollBarV_ = Combo(page, 212, Units(170, 46, 73, 52), {"0 - Auto", "1 - Invisible", "2 - Visible"});
        enabled_ = Check(page, 213, "Enabled", Units(50, 79, 41, 11));
        f2on_ = Check(page, 214, "F2ON", Units(170, 64, 41, 11));
        f3on_ = Check(page, 215, "F3ON", Units(170, 79, 34, 10));
        return page;
    }

    // DoDataExchange reads the fields set by CreatePageWidget, so it must not run before that
    // method has built the widgets.
    void DoDataExchange(bool saving) override {
        ExchangeCheck(saving, enabled_, "Enabled");
        ExchangeCheck(saving, f2on_, "F2ON");
        ExchangeCheck(saving, f3on_, "F3ON");
        ExchangeComboIndex(saving, borderStyle_, "BorderStyle");
        ExchangeComboIndex(saving, scrollBarH_, "ScrollBarH");
        ExchangeComboIndex(saving, mousePointer_, "MousePointer");
        ExchangeComboIndex(saving, scrollBarV_, "ScrollBarV");
    }

  private:
    // Labels take no id and no change signal because they are never exchanged.
    static void Label(QWidget* page, const char* text, const QRect& at) {
        auto* label = new QLabel(text, page);
        label->setGeometry(at);
        label->setWordWrap(true);
    }
    // The numeric id becomes the object name, which is the only place the id is stored.
    QComboBox* Combo(QWidget* page, int id, const QRect& at, const QStringList& items) {
        auto* box = new QComboBox(page);
        box->setObjectName(QString::number(id));
        box->addItems(items);
        // Only the position and width come from at; the height is the combo box's own size hint,
        // so the height argument of Units has no effect here.
        box->setGeometry(at.x(), at.y(), at.width(), box->sizeHint().height());
        // Using page as the connection context ties the connection's lifetime to the page widget,
        // not to this object.
        QObject::connect(box, &QComboBox::currentIndexChanged, page, [this] { SetDirty(); });
        return box;
    }
    // Same as Combo, but toggled marks the page dirty and the given height is used as it is.
    QCheckBox* Check(QWidget* page, int id, const char* text, const QRect& at) {
        auto* box = new QCheckBox(text, page);
        box->setObjectName(QString::number(id));
        box->setGeometry(at);
        QObject::connect(box, &QCheckBox::toggled, page, [this] { SetDirty(); });
        return box;
    }

    // Owned by the page's widget.
    QComboBox* borderStyle_ = nullptr;
    QComboBox* scrollBarH_ = nullptr;
    QComboBox* mousePointer_ = nullptr;
    QComboBox* scrollBarV_ = nullptr;
    QCheckBox* enabled_ = nullptr;
    QCheckBox* f2on_ = nullptr;
    QCheckBox* f3on_ = nullptr;
};

}  // namespace

// The returned page is owned by the caller, as the header states.
ole::IUnknown* NewRyx32PropPage() {
    return new CRyx32PropPage;
}
