#pragma once
// The frame every dialog of the control shares: a form of labelled fields over OK and Cancel.
// Fields and buttons carry object names, so a test can find and press them.
#include <QDialog>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QPushButton;
class QShowEvent;

namespace workbook {

class DialogForm : public QDialog {
    Q_OBJECT

  public:
    DialogForm(QWidget* parent, const QString& title, const char* objectName);
    DialogForm(const DialogForm&) = delete;
    DialogForm& operator=(const DialogForm&) = delete;

    // Adds a labelled field; the form takes ownership.
    template <typename Field>
    Field* Add(const QString& label, Field* field, const char* objectName) {
        field->setObjectName(objectName);
        AddRow(label, field);
        return field;
    }
    void AddRow(const QString& label, QWidget* field);
    // A button beside OK and Cancel, owned by the form.
    QPushButton* AddButton(const QString& text, const char* objectName);
    QDialogButtonBox* Buttons() { return buttons_; }  // owned by the form

  protected:
    // Opens with the focus in the first field, so that what the user types goes there.
    void showEvent(QShowEvent* event) override;

  private:
    QFormLayout* form_ = nullptr;
    QWidget* firstField_ = nullptr;  // owned by the form
    QDialogButtonBox* buttons_ = nullptr;
};

// The sixteen colours offered for fonts, borders and patterns; the combo box's data is the colour.
QComboBox* NewColourBox(unsigned int current);
unsigned int ChosenColour(const QComboBox& box);

}  // namespace workbook
