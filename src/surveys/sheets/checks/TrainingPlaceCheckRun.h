#pragma once

#include "plausi/CheckRun.h"
#include "plausi/DomainQuestions.h"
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

// The check run of the training-place sheet of vocational colleges
// (Beleg 15): per class the places of training (Satz96) against the key
// tables and the class's pupils, and the class's counts of pupils trained in
// a company or at a provider (Satz85) against its school structure. Only the
// main survey (SurveyNumber 4) is checked; in any other the classes get zero
// counts.
namespace surveys::sheets::checks {

using plausi::data::ClassCheckRow;
using plausi::data::TrainingCountCheckRow;
using plausi::data::TrainingPlaceCheckRow;

struct TrainingPlaceRunData {
    // Mode 1: every place of training of the school by K81XYKL & K81TK.
    QVector<TrainingPlaceCheckRow> allRows;
    QHash<QString, QVector<int>> rowsByKey;
    // The Satz85 rows read: of the school (mode 1) or of the class's short
    // name (mode 0), in stored order.
    QVector<TrainingCountCheckRow> countRows;
    bool countRowsLoaded = false;

    // The class under check: its places of training.
    QVector<TrainingPlaceCheckRow> classRows;

    // Whether a municipality key is in zlt_plz_ort or Bundesländer, asked
    // once per run and key.
    plausi::DomainQuestions domain;
    QHash<QString, bool> municipalityKnown;
};

using TrainingPlaceRun = plausi::CheckRun<ClassCheckRow, TrainingPlaceRunData>;
using TrainingPlaceCheck = plausi::RecordCheck<ClassCheckRow, TrainingPlaceRunData>;
using TrainingPlaceRunDefinition = plausi::CheckRunDefinition<ClassCheckRow, TrainingPlaceRunData>;

// The checks in their order, behind a gate that lets them run only in the
// main survey.
const QList<TrainingPlaceCheck>& TrainingPlaceChecks();

// Whether a school structure is one of the training structures A01 to A04.
bool HasTrainingStructure(const QString& sgl);

TrainingPlaceRunDefinition TrainingPlaceRunDefinitionFor(core::App& app,
                                                         const plausi::data::OpenSurveyWindows& windows);

// RunTrainingPlaceChecks: mode 1 every class of the school, mode 0 the class
// under the cursor of the open training-place window.
bool RunTrainingPlaceChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

void RegisterTrainingPlaceCheckRun();

}  // namespace surveys::sheets::checks
