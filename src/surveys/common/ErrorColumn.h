#pragma once

#include <QString>
#include <QStringList>

// The unbound error column "Fehler" of the survey grids: its pictures and
// the colour of a row by the counts of its last check (hard findings,
// must-findings, hints).
namespace surveys::common {

inline constexpr const char16_t* kErrorColumn = u"Fehler";
inline constexpr int kErrorColumnTwips = 800;

// The pictures of the grid, in this order: 1 email, 2 info, 3 hard finding
// (pink variant with the weakness colours), 4 hint, 5 filtered column,
// 6 must-finding.
QStringList ErrorPictureFiles(bool redWeaknessColours);
inline constexpr int kPictureHard = 3;
inline constexpr int kPictureHint = 4;
inline constexpr int kPictureFilter = 5;
inline constexpr int kPictureMust = 6;

// The picture of a row's error cell: 3, 6, 4, or 0 for a row without findings.
int ErrorPicture(int hard, int must, int hints);

inline constexpr quint32 kRedColour = 255;
inline constexpr quint32 kPinkColour = 16744703;
inline constexpr quint32 kOrangeColour = 33023;
inline constexpr quint32 kYellowColour = 65535;
inline constexpr quint32 kNoFindingsColour = 12640511;

// The row colour (a Windows colour number) by the counts, tested in this
// order: hard findings red (pink with the weakness colours), must-findings
// orange, hints yellow, else the colour of rows without findings.
quint32 FindingsRowColour(int hard, int must, int hints, bool redWeaknessColours);

}  // namespace surveys::common
