#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/ClassCheckData.h"
#include "plausi/data/SheetCheckData.h"
#include "surveys/sheets/checks/SheetCheckRun.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check run of the age-structure sheet (Beleg 20): the pupils of each
// class by birth year and nationality (Satz95) against fixed bounds, the
// rule tables CA35_Fehler and CA36_Fehler, the nationality keys, the
// class's nationality rows (Satz83) and its totals; and once for the whole
// sheet whether it holds any pupil.
namespace surveys::sheets::checks {

using plausi::data::AgeCheckRow;
using plausi::data::ClassCheckRow;

struct AgeRunData {
    // Mode 1: every age row of the school by its key.
    QVector<AgeCheckRow> allRows;
    QHash<QString, QVector<int>> rowsByKey;
    // Mode 1: every nationality row of the school by its class key.
    QHash<QString, QVector<plausi::data::ClassChildCheckRow>> nationalitiesByKey;
    // The class under check: its age rows and its nationality rows.
    QVector<AgeCheckRow> classRows;
    QVector<plausi::data::ClassChildCheckRow> nationalityRows;
};

using AgeRun = plausi::CheckRun<ClassCheckRow, AgeRunData>;
using AgeCheck = plausi::RecordCheck<ClassCheckRow, AgeRunData>;
using AgeRunDefinition = plausi::CheckRunDefinition<ClassCheckRow, AgeRunData>;

// The class checks in their order for the school's kind.
QList<AgeCheck> AgeStructureChecks(bool vocational);
// AA: the sheet holds no pupil (mode 1).
bool AA(AgeRun& run);

AgeRunDefinition AgeStructureRunDefinitionFor(core::App& app, const plausi::data::OpenSurveyWindows& windows);

// RunAgeStructureChecks: mode 1 every class of the school, mode 0 the class
// under the cursor of the open age-structure window.
bool RunAgeStructureChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

void RegisterAgeStructureCheckRun();

}  // namespace surveys::sheets::checks
