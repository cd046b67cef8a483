// The extension buttons of menu bars and tool bars, made with every bar and shown only when the bar
// is too narrow for its items, take their pictures when first drawn rather than when the bar is
// made: reading them loads every image-format plug-in of the system.
#pragma once

#include <QProxyStyle>

namespace forms {

// The style in use, with the extension buttons' pictures read when first drawn; the same pixels.
class DeferredIconStyle final : public QProxyStyle {
    Q_OBJECT

  public:
    // Over a new instance of the style named key (the application's own when empty).
    explicit DeferredIconStyle(const QString& key = {});

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the application's style a DeferredIconStyle over the style in use. Before the windows are
// made: a change of style polishes every widget anew.
void DeferStandardIcons();

}  // namespace forms
