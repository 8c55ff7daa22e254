#pragma once

#include "core/App.h"
#include "platform/db/BoundStatement.h"
#include "plausi/CheckRun.h"
#include "plausi/data/ClassCheckData.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {
class App;
}

// The shape every check run of the class survey's supplementary sheets
// shares: the school's classes (mode 1) or the class under the cursor of
// the open sheet window (mode 0) are checked one by one, "Z01" classes never;
// the counts of a class go into the sheet's own result columns of Satz81,
// and a completed run zeroes them for the "Z01" classes. What differs from
// sheet to sheet is one row of values (SheetRunValues).
namespace surveys::sheets::checks {

struct SheetRunValues {
    int beleg = 0;
    QString firstStatus;        // "Lese Klassendaten ein"
    QString rowStatusPrefix;    // "Prüfe Klasse "
    QString wholeSheetId;       // "SOND-Gesamtfehler"; compared without regard to case
    QString hColumn, mColumn, kColumn, dateColumn;  // the result columns of Satz81
    int checkedFlag = 0;        // the form's flag in PLTabelle
    QStringList windows;        // the sheet's windows, general first
};

// The residence sheet (Beleg 16) and the age structure (Beleg 20).
const SheetRunValues& ResidenceRunValues();
const SheetRunValues& AgeStructureRunValues();
// The training-place sheet of vocational colleges (Beleg 15).
const SheetRunValues& TrainingPlaceRunValues();

// Whether a class is never checked by a sheet run.
bool IsExcludedClass(const plausi::data::ClassCheckRow& cls);

// The Id of a class's findings: K81XYKL & K81TK at vocational colleges,
// else K81JG & K81P & K81TK.
QString SheetClassKey(const core::App& app, const plausi::data::ClassCheckRow& cls);
// The class group: K81XYKL at vocational colleges, else K81JG & K81P.
QString SheetGroupKey(const core::App& app, const plausi::data::ClassCheckRow& cls);
// "Prüfe Klasse 05 a 01"; vocational "Prüfe Klasse AB1 01".
QString SheetRowStatus(const core::App& app, const SheetRunValues& values, const plausi::data::ClassCheckRow& cls);

// The UPDATE of a class's counts and check date in mode 1, values bound.
// A class is found by K81XYKL (vocational colleges) or K81JG and K81P, then
// K81TK; an empty letter or mark matches Null and "".
using CountUpdate = platform::db::BoundStatement;
CountUpdate SheetCountUpdate(const core::App& app, const SheetRunValues& values,
                             const plausi::data::ClassCheckRow& cls, const plausi::RecordCounters& counters);

// The open window of a sheet (the first of its windows that is loaded), for
// its counters in mode 0 and its whole-sheet button; null when none is open.
plausi::SurveyFormView* OpenSheetView(core::App& app, const SheetRunValues& values);

platform::Status ExecuteOnSurvey(core::App& app, const CountUpdate& update);

// Mode 1, the counts of every checked class at once: the school's classes
// are walked once, and each row takes the counts SheetCountUpdate would
// have given it, class after class (the last class that finds a row wins).
// One UPDATE per class searched all of the school's classes each time.
platform::Status StoreAllSheetCounters(core::App& app, const SheetRunValues& values,
                                       const QVector<plausi::data::ClassCheckRow>& classes,
                                       const QVector<std::pair<qsizetype, plausi::RecordCounters>>& pending);

// A completed run: the "Z01" classes get 0 findings and today's date.
platform::Status ZeroExcludedClasses(core::App& app, const SheetRunValues& values);

// What every sheet run describes alike. Mode 0 checks the first class the
// window gives (not a "Z01" one); mode 1 checks every class of the school.
template <typename Extra>
plausi::CheckRunDefinition<plausi::data::ClassCheckRow, Extra> SheetRunDefinition(
    core::App& app, const SheetRunValues& values, const plausi::data::OpenSurveyWindows& windows)
{
    using Row = plausi::data::ClassCheckRow;
    plausi::CheckRunDefinition<Row, Extra> def;
    def.beleg = values.beleg;
    def.wholeFormId = values.wholeSheetId;
    def.checkedFlag = values.checkedFlag;
    def.loadingStatus = values.firstStatus;
    def.mode0ChecksFirstRecordOnly = true;
    def.storeCountersTogether = true;
    def.loadRecords = [&windows](core::App& app, plausi::CheckRunMode mode) -> platform::Result<QVector<Row>> {
        auto loaded = plausi::data::LoadClassCheckData(app, mode, windows);
        if (!loaded.ok())
            return loaded;
        QVector<Row> rows = std::move(loaded).value();
        if (mode == plausi::CheckRunMode::CurrentRecord && !rows.isEmpty() && IsExcludedClass(rows.first()))
            rows.clear();
        return rows;
    };
    def.recordKey = [&app](const Row& cls) { return SheetClassKey(app, cls); };
    def.progressText = [&app, &values](const Row& cls) { return SheetRowStatus(app, values, cls); };
    // The first row is a gate: a "Z01" class is not checked.
    def.recordChecks.append(plausi::RecordCheck<Row, Extra>{
        nullptr, nullptr,
        [](plausi::CheckRun<Row, Extra>&, const Row& cls) { return !IsExcludedClass(cls); }});
    def.storeCounters = [&values](core::App& app, const Row& cls, const plausi::RecordCounters& c) {
        // The "Z01" classes are zeroed together after the run.
        if (IsExcludedClass(cls))
            return platform::Status();
        const CountUpdate u = SheetCountUpdate(app, values, cls, c);
        return ExecuteOnSurvey(app, u);
    };
    def.storeCountersBatch = [&values](plausi::CheckRun<Row, Extra>& run,
                                       const QVector<std::pair<qsizetype, plausi::RecordCounters>>& pending) {
        return StoreAllSheetCounters(run.app, values, run.records(), pending);
    };
    return def;
}

// Runs a sheet run and, when it was not cancelled, zeroes the "Z01" classes.
template <typename Extra>
bool RunSheetChecks(core::App& app, const SheetRunValues& values,
                    const plausi::CheckRunDefinition<plausi::data::ClassCheckRow, Extra>& def,
                    plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    const bool ran = plausi::RunChecks(app, def, mode, view);
    if (!ran || app.UserCancelled)
        return ran;
    if (const platform::Status zeroed = ZeroExcludedClasses(app, values); !zeroed.ok()) {
        plausi::detail::reportFailedStore(app, zeroed.error());
        return false;
    }
    return true;
}

}  // namespace surveys::sheets::checks
