// The splash form shown while the program starts.
#pragma once

#include <QWidget>

namespace sheet {

class TfrmSplash : public QWidget {
    Q_OBJECT

  public:
    TfrmSplash();
};

}  // namespace sheet
