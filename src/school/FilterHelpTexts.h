#pragma once

#include <QString>

// The fixed texts of the two help windows of the filter dialogs: what the
// origin-school filter (frmHSNRHelp) and the residence filter (frmORTHelp)
// do. Lines end with "\n".
namespace school {

QString OriginFilterHelpText();
QString ResidenceFilterHelpText();

}  // namespace school
