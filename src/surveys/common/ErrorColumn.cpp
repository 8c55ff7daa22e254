/*
 * Maps the counts of a row's findings to a picture number and a row colour, testing them in the
 * same order so that picture and colour agree.
 */
#include "surveys/common/ErrorColumn.h"

namespace surveys::common {

// Picture numbers count from 1, so the list order must match the kPicture constants: fehler3.ico,
// sixth here, is kPictureMust.
QStringList ErrorPictureFiles(bool redWeaknessColours)
{
    return {QStringLiteral("email.ico"),
            QStringLiteral("info.ico"),
            redWeaknessColours ? QStringLiteral("fehler9.ico") : QStringLiteral("fehler1.ico"),
            QStringLiteral("achtung.ico"),
            QStringLiteral("filter.ico"),
            QStringLiteral("fehler3.ico")};
}

// The first count that is not 0 decides: 0, 2 and 5 give 6, the picture for must-findings.
int ErrorPicture(int hard, int must, int hints)
{
    if (hard != 0)
        return kPictureHard;
    if (must != 0)
        return kPictureMust;
    if (hints != 0)
        return kPictureHint;
    return 0;
}

quint32 FindingsRowColour(int hard, int must, int hints, bool redWeaknessColours)
{
    if (hard != 0)
        return redWeaknessColours ? kPinkColour : kRedColour;
    if (must != 0)
        return kOrangeColour;
    if (hints != 0)
        return kYellowColour;
    return kNoFindingsColour;
}

}  // namespace surveys::common
