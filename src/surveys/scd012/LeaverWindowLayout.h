#pragma once

#include "surveys/common/SurveyColumns.h"
#include "surveys/scd012/LeaverTracks.h"

#include <QString>
#include <QStringList>

// The description of one leavers window variant: its statements, column
// tables, widths, help ids, the leaver-row columns that copy the track's key
// and the rule tables freed when it closes. The one window class reads it.
namespace surveys::scd012 {

struct LeaverWindowLayout {
    LeaverVariant variant = LeaverVariant::A;
    QString formName;
    // The track query with the school number as its one bound value, in
    // the variant's standard order.
    QString trackStatement;
    // The leaver rows of a track: school number and track number bound.
    QString leaverRowsStatement;
    common::ColumnTable trackColumns;
    common::ColumnTable leaverColumns;
    int trackGridTwips = 0;
    int leaverGridHelpId = 0;
    bool hasPreviousYearBoxes = true;
    bool hasConfirmation = false;
    // Boxes that accept digits only (A).
    bool digitBoxes = false;
    // The WB window drops a new track when it closes; A and BK store it.
    bool closeCancelsNewTrack = false;
    // The key copies a new leaver row takes from its track (leaver field,
    // track field).
    QList<std::pair<QString, QString>> keyCopies;
    // The rule tables of the check run the window frees when it closes.
    QStringList freedRuleTables;
    // The comment items shown again when the window closes.
    QStringList commentItems;
    QString leaverGridCaption;
};

inline constexpr int kLeaversWindowHelpId = 12000000;
inline constexpr int kTrackGridHelpId = 12000042;

LeaverWindowLayout LeaverWindowLayoutOf(const core::SchoolContext& school);

// The comment items of the main window the leavers window hides while open.
QStringList LeaverCommentItems();

}  // namespace surveys::scd012
