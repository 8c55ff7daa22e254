#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/ClassCheckData.h"
#include "plausi/data/SmallSurveyCheckData.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace core {
class App;
}

// The check run of the boarding places (Beleg 17): the school's one Satz97
// row (mode 1) or what the open boarding window shows (mode 0), checked
// against itself, the school directory and the pupil totals of the class
// data. Every finding carries the Id "Internat". A check that cannot read
// what it compares with passes without a word.
namespace surveys::small::boarding::checks {

inline constexpr int kBoardingBeleg = 17;
inline const QString kBoardingId = QStringLiteral("Internat");

// What the checks read besides the row.
struct BoardingRunData {
    plausi::data::SchoolTotalsCheckRow totals;  // LoadSatz84Row: 0 for what is missing
    std::optional<int> storedPupils;            // K84S of the school's Satz84 row; none without one
    QString boardingCode;                       // the directory's kind (App::school.BoardingCode)
    bool vocational = false;
    QVariant closingDate;    // SchBetrSchlDatum of DBS
    QVariant directoryPlaces;  // InternatPlaetze of DBS
    QString closingLimit;    // "20230801" from the school year
};

using BoardingRun = plausi::CheckRun<plausi::data::BoardingCheckRow, BoardingRunData>;
using BoardingCheck = plausi::RecordCheck<plausi::data::BoardingCheckRow, BoardingRunData>;
using BoardingRunDefinition = plausi::CheckRunDefinition<plausi::data::BoardingCheckRow, BoardingRunData>;

// The 25 checks in the order the run calls them ("M44" guarded: only
// outside vocational colleges).
QList<BoardingCheck> BoardingCheckOrder();

platform::Result<BoardingRunData> LoadBoardingRunData(core::App& app);

BoardingRunDefinition BoardingRunDefinitionFor(const plausi::data::OpenSurveyWindows& windows);

// RunBoardingChecks: mode 1 the stored active row, mode 0 the open window;
// the counts go into the stored row in both modes.
bool RunBoardingChecks(core::App& app, plausi::CheckRunMode mode);

void RegisterBoardingCheckRun();

// A number of the row as the checks read it: blanks ignored, an empty text
// 0; no value for a text that is no whole number.
std::optional<int> BoardingNumber(const QString& text);

}  // namespace surveys::small::boarding::checks
