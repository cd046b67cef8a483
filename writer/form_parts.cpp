/*
 * Builds layout pieces shared by the writer's dialogs: a foot row of push buttons with one
 * default, and a captioned group of four margin edits.
 */
#include "writer/form_parts.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace writer {

void AddButtonRow(QBoxLayout& layout, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons) {
        row->addWidget(button);
        // Enter presses the default button, wherever the focus stands.
        button->setAutoDefault(false);
    }
    layout.addLayout(row);
    // An empty list still adds an empty row but sets no default button.
    if (buttons.size() > 0) (*buttons.begin())->setDefault(true);
}

QGroupBox* MarginGroup(QWidget* parent, const QString& title, QLineEdit* left, QLineEdit* top,
                       QLineEdit* right, QLineEdit* bottom) {
    auto* group = new QGroupBox(title, parent);
    auto* form = new QFormLayout(group);
    // QFormLayout makes each caption a label whose buddy is the edit, so Alt with the marked
    // letter moves the focus to that edit; the group ends up owning the edits.
    form->addRow("&Left", left);
    form->addRow("&Top", top);
    form->addRow("&Right", right);
    form->addRow("&Bottom", bottom);
    return group;
}

}  // namespace writer
