// Face names as the font list spells them, for the forms that show a face the system keeps in its
// own case (the control keeps faces in capitals). A Qt-side header.
#pragma once

#include <QString>
#include <QStringList>

namespace win {

// The family of families that face names without regard to case; a face that none names (a Windows
// face that fontconfig stands in for) with each word capitalised: "COURIER NEW" as "Courier New".
QString ListedFaceName(const QString& face, const QStringList& families);

}  // namespace win
