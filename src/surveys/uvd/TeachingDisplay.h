#pragma once

#include "surveys/uvd/TeachingVariants.h"

#include <QString>
#include <QStringList>
#include <QVector>

// How the teaching window shows a line's findings and its toolbar: the error
// state of a line by its counts (the worst class wins), the pictures of the
// error column, the colours of a drawn line and of the current line's
// highlight, and the toolbar's buttons in order.
namespace surveys::uvd {

enum class TeachingErrorState { None, Hint, Must, Hard };

// Hard when HFehler is above 0, else must when MFehler is, else hint when
// Hinweis is, else none.
TeachingErrorState TeachingErrorStateOf(int hard, int must, int hints);

// The grid's pictures in order: 1 email, 2 hard finding (pink variant with the
// weakness colours), 3 must-finding, 4 hint, 5 filtered column.
QStringList TeachingPictureFiles(bool redWeaknessColours);
// The picture of the error cell: 2, 3, 4, or 0 without findings.
int TeachingErrorPicture(TeachingErrorState state);

inline constexpr quint32 kTeachingNeutralHighlight = 12640511;
inline constexpr quint32 kTeachingFollowUnitColour = 16777088;

// The colour of every cell of a drawn line with findings: red (pink with the
// weakness colours), orange, yellow; 0 for a line without findings, which
// keeps its normal colours.
quint32 TeachingLineColour(TeachingErrorState state, bool redWeaknessColours);
// The highlight of the current line: its error colour, the neutral colour
// without findings and whenever two or more lines are selected.
quint32 TeachingHighlightColour(TeachingErrorState state, bool redWeaknessColours, int selectedRows);

// One toolbar button: its key, its tooltip, or a separator (empty key).
struct TeachingToolbarButton {
    QString key;
    QString tip;
    bool visible = true;
};
// The buttons in order; "Exit" is named after the form of the FW window.
QVector<TeachingToolbarButton> TeachingToolbarButtons(TeachingVariant variant);

}  // namespace surveys::uvd
