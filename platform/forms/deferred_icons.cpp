#include "platform/forms/deferred_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <optional>

namespace forms {

namespace {

// Asks the style for the picture the first time anything needs more than the icon's existence.
class DeferredIconEngine final : public QIconEngine {
  public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap picture, const QStyleOption* option,
                       const QWidget* widget)
        : style_(const_cast<QStyle*>(style)), picture_(picture), widget_(const_cast<QWidget*>(widget)) {
        if (option) {
            option_ = *option;
            option_->styleObject = nullptr;  // it may be gone by the time the picture is read
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // The size asked is in device pixels already: the real icon is asked at a ratio of 1, as its own
    // engine would be.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return Real().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    QString iconName() override { return Real().name(); }
    // A standard picture always exists; answering so reads nothing.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    DeferredIconEngine(const DeferredIconEngine&) = default;

    const QIcon& Real() {
        if (!read_) {
            read_ = true;
            const QStyle* style = style_ ? style_.data() : QApplication::style();
            real_ = style->standardIcon(picture_, option_ ? &*option_ : nullptr, widget_);
        }
        return real_;
    }

    QPointer<QStyle> style_;  // gone with a change of the application's style
    QStyle::StandardPixmap picture_;
    std::optional<QStyleOption> option_;
    QPointer<QWidget> widget_;
    bool read_ = false;
    QIcon real_;
};

}  // namespace

DeferredIconStyle::DeferredIconStyle(const QString& key) : QProxyStyle(key) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                      const QWidget* widget) const {
    // A plain option is kept whole; a picture asked with a larger one is read at once.
    const bool plainOption = !option || option->type == QStyleOption::SO_Default;
    if (plainOption &&
        (picture == SP_ToolBarHorizontalExtensionButton || picture == SP_ToolBarVerticalExtensionButton))
        return QIcon(new DeferredIconEngine(baseStyle(), picture, option, widget));
    return QProxyStyle::standardIcon(picture, option, widget);
}

void DeferStandardIcons() {
    if (qobject_cast<DeferredIconStyle*>(QApplication::style())) return;
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
}

}  // namespace forms
