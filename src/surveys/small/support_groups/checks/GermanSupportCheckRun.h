#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SmallSurveyCheckData.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {
class App;
struct SchoolContext;
}

// The check run of the German-language support groups (Beleg 24): the
// school's one Satz90 row, checked against itself and against the class
// data, the teaching distribution and the migration history of the school.
// Every finding carries the Id "Fördergruppen".
namespace surveys::small::support_groups::checks {

inline constexpr int kSupportGroupBeleg = 24;
inline const QString kSupportGroupId = QStringLiteral("Fördergruppen");

// One class of the school as the comparison checks read it.
struct ClassTotalsRow {
    QString sgl;     // K81SGL, trimmed and upper case
    QString fk;      // K81FK, trimmed and upper case
    bool sglNull = true;
    bool fkNull = true;
    int pupils = 0;  // K81S
    int foreign = 0; // K81AL
    QString key;     // K81XYKL & K81TK, empty when either is Null
    bool keyNull = true;
};

// One migration row of the school.
struct MigrationTotalsRow {
    int persons = 0;    // X98PER
    int immigrated = 0; // X98ZG
    QString key;        // X98XYKL & X98TK
    bool keyNull = true;
};

// What the comparison checks read besides the row, loaded once per run,
// one query per table, the school number bound. A table that could not be
// read leaves its flag false, and the checks that need it fail (and are
// reported) instead of comparing with nothing.
struct SupportGroupRunData {
    QVector<ClassTotalsRow> classes;
    bool classesRead = false;
    int listedNationalityForeign = 0;  // K83AL of the nationalities QBU counts
    bool nationalitiesRead = false;
    QHash<QString, int> teachingLinesByKind;  // U71AG '90', '89', '03'
    bool teachingRead = false;
    QVector<MigrationTotalsRow> migration;
    bool migrationRead = false;
};

using SupportGroupRun = plausi::CheckRun<plausi::data::SupportGroupCheckRow, SupportGroupRunData>;
using SupportGroupCheck = plausi::RecordCheck<plausi::data::SupportGroupCheckRow, SupportGroupRunData>;
using SupportGroupRunDefinition = plausi::CheckRunDefinition<plausi::data::SupportGroupCheckRow, SupportGroupRunData>;

// The checks the run calls for the school, in their order: QAA01, then the
// general list (27) or, at vocational colleges, the vocational list (82).
QList<SupportGroupCheck> GermanSupportCheckOrder(const core::SchoolContext& school);

// The loaded comparison data of the school.
SupportGroupRunData LoadSupportGroupRunData(core::App& app);

// The run as described; windows are what mode 0 would read.
SupportGroupRunDefinition GermanSupportRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows);

// RunGermanSupportChecks: the school's row checked; the commands call it in
// mode 1 only.
bool RunGermanSupportChecks(core::App& app, plausi::CheckRunMode mode);

// Makes the run known to the total check and the check commands.
void RegisterGermanSupportCheckRun();

}  // namespace surveys::small::support_groups::checks
