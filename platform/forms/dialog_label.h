// The text label of the message dialogs: lines broken only at line feeds, each character advancing by
// its own whole-pixel width (as GDI measures and draws), optionally centred, optionally taking "&" as
// the accelerator prefix.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace forms {

class DialogLabel : public QWidget {
  public:
    explicit DialogLabel(QWidget* parent);

    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    void SetCentred(bool centred);
    // With the prefix on, "&x" shows x underlined and "&&" shows "&".
    void SetShowAccelChar(bool show);
    // The size the label takes when it sizes itself to its text: the widest line by the lines' height.
    // An empty text measures as one space, so the label never collapses.
    QSize TextExtent() const;
    void AutoSize() { resize(TextExtent()); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Line {
        QString shown;
        int underline = -1;  // index in shown of the accelerator character, or -1
    };
    std::vector<Line> Lines() const;
    int LineWidth(const QString& shown) const;

    QString text_;
    bool centred_ = false;
    bool showAccelChar_ = false;
};

}  // namespace forms
