/*
 * Tests DeferredIconStyle against a plain instance of the same style. The icons it gives must
 * render identical images, and installing it through DeferStandardIcons must leave a narrow tool
 * bar's rendering unchanged.
 */
#include "platform/forms/deferred_icons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace forms {
namespace {

// Renders the icon at one size and mode so that two icons can be compared image for image.
QImage Picture(const QIcon& icon, int size, QIcon::Mode mode) {
    return icon.pixmap(QSize(size, size), mode).toImage();
}

// The pictures read when first drawn are those the wrapped style gives at once, in every
// direction, size and mode.
TEST(DeferredIconStyle, ExtensionPicturesAreThoseOfTheWrappedStyle) {
    // Both styles wrap the application's current style, so any difference comes from the deferral
    // alone.
    const QString name = QApplication::style()->name();
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(name));
    const DeferredIconStyle deferred(name);
    QStyleOption leftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    // 2 pictures × 3 options (none, left-to-right, right-to-left) × 3 modes × 4 sizes give 72
    // comparisons.
    for (auto picture :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const QStyleOption* option :
             {static_cast<const QStyleOption*>(nullptr), static_cast<const QStyleOption*>(&leftToRight),
              static_cast<const QStyleOption*>(&rightToLeft)})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                for (int size : {8, 12, 16, 32}) {
                    const QIcon icon = deferred.standardIcon(picture, option);
                    EXPECT_FALSE(icon.isNull());
                    EXPECT_EQ(Picture(icon, size, mode),
                              Picture(plain->standardIcon(picture, option), size, mode))
                        << picture << " " << mode << " " << size;
                }
}

// A tool bar too narrow for its buttons shows its extension button as it did before the style.
TEST(DeferredIconStyle, ANarrowToolBarLooksTheSame) {
    const QString name = QApplication::style()->name();
    // Each call builds a new tool bar with 12 actions in 120 pixels, enough to overflow it, and
    // grabs its image.
    const auto narrowBar = [] {
        auto bar = std::make_unique<QToolBar>();
        for (int i = 0; i < 12; ++i) bar->addAction(QStringLiteral("Item %1").arg(i));
        bar->resize(120, 30);
        bar->show();
        QApplication::processEvents();
        // The object name that Qt gives a tool bar's extension button.
        const auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(extension != nullptr && extension->isVisible());
        return bar->grab().toImage();
    };
    const QImage before = narrowBar();
    DeferStandardIcons();
    ASSERT_NE(qobject_cast<DeferredIconStyle*>(QApplication::style()), nullptr);
    const QImage after = narrowBar();
    // Restores a plain style so that later tests do not run under the deferred one.
    QApplication::setStyle(QStyleFactory::create(name));
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace forms
