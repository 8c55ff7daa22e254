#pragma once

#include "plausi/CheckRun.h"
#include "plausi/DomainQuestions.h"
#include "plausi/data/ClassCheckData.h"
#include "surveys/sheets/checks/SheetCheckRun.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

namespace core {
class App;
}

// The check run of the residence sheet (Beleg 16): the places of residence
// of each class (Satz94) against the postcode and municipality tables, the
// class's pupils, the distance to the school and the school's neighbourhood.
namespace surveys::sheets::checks {

using plausi::data::ClassCheckRow;
using plausi::data::ResidenceCheckRow;

// What the residence checks read besides the class.
struct ResidenceRunData {
    // Mode 1: every residence row of the school, by its residence key
    // (X94KLAKX; X94XYKL & X94TK at vocational colleges).
    QVector<ResidenceCheckRow> allRows;
    QHash<QString, QVector<int>> rowsByKey;
    QHash<QString, QVector<int>> rowsByTrimmedKey;
    // Mode 1: the full class names of each class group (K81JG & K81P).
    QHash<QString, QSet<QString>> groupClasses;

    // The class under check: its own rows, the rows its pupil sum is
    // compared with, and the rows of its group.
    QVector<ResidenceCheckRow> classRows;
    QVector<ResidenceCheckRow> sumRows;
    QVector<ResidenceCheckRow> groupRows;

    // Answers of the key tables, asked once per run and value.
    plausi::DomainQuestions domain;
    QHash<QString, bool> postcodeKnown;
    QHash<QString, bool> municipalityKnown;
    QHash<QString, bool> municipalityPostcodeKnown;
    QHash<QString, double> distances;
    QHash<QString, QString> addressPostcodes;
    std::optional<QString> schoolMunicipality;
    std::optional<bool> boardingZero;  // X97INT of Satz97 is 0
};

using ResidenceRun = plausi::CheckRun<ClassCheckRow, ResidenceRunData>;
using ResidenceCheck = plausi::RecordCheck<ClassCheckRow, ResidenceRunData>;
using ResidenceRunDefinition = plausi::CheckRunDefinition<ClassCheckRow, ResidenceRunData>;

// The checks in their order: schools other than vocational colleges, and
// vocational colleges.
const QList<ResidenceCheck>& GeneralResidenceChecks();
const QList<ResidenceCheck>& VocationalResidenceChecks();

// The distance limit of WA108 and WA109 by school form; none: no finding.
std::optional<int> ResidenceDistanceLimit(const QString& schoolForm);

ResidenceRunDefinition ResidenceRunDefinitionFor(core::App& app, const plausi::data::OpenSurveyWindows& windows);

// RunResidenceChecks: mode 1 every class of the school, mode 0 the class
// under the cursor of the open residence window, whose row then shows the
// counts (view; the open window when none is given).
bool RunResidenceChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

void RegisterResidenceCheckRun();

}  // namespace surveys::sheets::checks
