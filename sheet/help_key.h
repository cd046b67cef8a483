// F1 on the program's forms opens the help at the form's own context.
#pragma once

#include <functional>

class QWidget;

namespace sheet {

// F1 anywhere in form opens the help file at the context that context() answers at the key press
// (0: the contents).
void BindHelpKey(QWidget& form, std::function<int()> context);

}  // namespace sheet
