#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/ClassCheckData.h"
#include "plausi/data/SmallSurveyCheckData.h"
#include "surveys/small/migration/MigrationForm.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {
class App;
}

// The check run of the migration history (Beleg 19): every Satz98 row of the
// school (mode 1) or the row under the cursor of the open window (mode 0),
// checked against itself and the class data, then, after a complete run in
// mode 1, the whole form against the class data, the control number of the
// totals row and the support groups. A row's findings carry its class key,
// the whole form's "Migration gesamt".
namespace surveys::small::migration::checks {

inline constexpr int kMigrationCheckedFlag = 19;
inline const QString kMigrationWholeFormId = QStringLiteral("Migration gesamt");
// The regional key of the one city whose schools N76 leaves alone.
inline const QString kN76ExemptRegionalKey = QStringLiteral("112000");

using Row = plausi::data::MigrationCheckRow;

// The general key of a class at every school: K81JG & K81P & K81TK.
inline QString GeneralKey(const plausi::data::ClassCheckRow& c)
{
    return c.K81JG + c.K81P + c.K81TK;
}

// What the checks read besides the row, read once per run.
struct MigrationRunData {
    bool vocational = false;
    QString schoolForm;
    QVector<plausi::data::ClassCheckRow> classes;  // every Satz81 row of the school
    // The first class of a key: the run's key (K81KLAK & K81TK at vocational
    // colleges, else K81JG & K81P & K81TK) and the general key at every school.
    QHash<QString, qsizetype> classByKey;
    QHash<QString, qsizetype> classByGeneralKey;
    QHash<QString, qint64> pupilsOfGrade;         // K81JG -> sum of K81S
    QHash<QString, qint64> pupilsOfClass;         // K81JG & K81P -> sum of K81S
    QHash<QString, qint64> foreignersOfClass;     // K81JG & K81P -> sum of K81AL
    qint64 schoolPupils = 0;                      // sum of K81S
    qint64 schoolForeigners = 0;                  // sum of K81AL
    // The stored rows' X98PER: in total and by key without its last two
    // characters (the part classes of one class).
    qint64 storedPersons = 0;
    QHash<QString, qint64> storedPersonsOfClass;
    QSet<QString> storedKeys;
    // Whole form (mode 1 only): the control number and its confirmation,
    // the directory's regional key, the support groups' participants.
    double controlNumber = 0;
    bool controlConfirmed = false;
    QString regionalKey;
    QStringList supportGroupParticipants;  // the texts N81 adds; empty: no Satz90 row
};

using MigrationRun = plausi::CheckRun<Row, MigrationRunData>;
using MigrationCheck = plausi::RecordCheck<Row, MigrationRunData>;
using MigrationFormCheck = plausi::WholeFormCheck<Row, MigrationRunData>;
using MigrationRunDefinition = plausi::CheckRunDefinition<Row, MigrationRunData>;

// The 15 per-class checks and the 9 whole-form checks in the order of the run.
QList<MigrationCheck> MigrationRecordChecks();
QList<MigrationFormCheck> MigrationFormChecks();

// The class key of a class: K81KLAK & K81TK at vocational colleges, else
// K81JG & K81P & K81TK.
QString MigrationClassKey(const plausi::data::ClassCheckRow& c, bool vocational);

platform::Result<MigrationRunData> LoadMigrationRunData(core::App& app, plausi::CheckRunMode mode);

MigrationRunDefinition MigrationRunDefinitionFor(const plausi::data::OpenSurveyWindows& windows);

// RunMigrationChecks: nothing for Waldorf schools and adult-education
// colleges. Without a view the open migration window is taken.
bool RunMigrationChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

void RegisterMigrationCheckRun();

}  // namespace surveys::small::migration::checks
