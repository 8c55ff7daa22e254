#pragma once

#include "plausi/CheckRun.h"
#include "plausi/DomainQuestions.h"
#include "plausi/data/AddressCheckData.h"
#include "plausi/data/ClassCheckData.h"
#include "surveys/kld/ClassNumbering.h"
#include "surveys/kld/ClassWindowLoad.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>
#include <utility>

namespace core {
class App;
}

namespace platform::db {
class Database;
}

// The check run of the class survey KLD323 (Beleg 8): every class of the
// school (mode 1) or the class under the cursor of the open class window
// (mode 0), then in mode 1 the whole form. Its findings carry the class key
// (K81JG & K81P & K81TK, at vocational colleges K81XYKL & K81TK) or
// "KLD-Gesamtfehler".
namespace surveys::kld::checks {

inline constexpr int kClassCheckedFlag = 3;
inline const QString kClassWholeFormId = QStringLiteral("KLD-Gesamtfehler");

class ClassRunData;
using ClassRun = plausi::CheckRun<plausi::data::ClassCheckRow, ClassRunData>;
using ClassCheck = plausi::RecordCheck<plausi::data::ClassCheckRow, ClassRunData>;
using ClassFormCheck = plausi::WholeFormCheck<plausi::data::ClassCheckRow, ClassRunData>;
using ClassRunDefinition = plausi::CheckRunDefinition<plausi::data::ClassCheckRow, ClassRunData>;

// The places of rows in one of the run's vectors by a text key, built when
// first asked for and built again when the vector was loaded anew: a class
// finds its rows by key, not by looking at every row of the school.
struct RowsByKey {
    const void* data = nullptr;
    qsizetype size = -1;
    QHash<QString, QVector<qsizetype>> places;

    // The places of the rows whose key is the key given, in their order.
    template <typename Row, typename KeyOf>
    const QVector<qsizetype>& find(const QVector<Row>& rows, const QString& key, KeyOf keyOf)
    {
        if (data != rows.constData() || size != rows.size()) {
            places.clear();
            for (qsizetype i = 0; i < rows.size(); ++i)
                places[keyOf(rows.at(i))].append(i);
            data = rows.constData();
            size = rows.size();
        }
        static const QVector<qsizetype> none;
        const auto found = places.constFind(key);
        return found == places.cend() ? none : *found;
    }
};

// What the class checks read besides the classes themselves (the run's
// records, ClassCheckRows): loaded by the run's prologue and before each
// class, and gone with the run.
class ClassRunData {
public:
    QString lookupSchoolNumber;  // the school as the office's special numbers know it
    bool hospitalSchool = false;

    // The teachers' codes and the teaching lines' classes, in both modes;
    // the codes, the grades and the pairs of grade and parallel among them,
    // each once, found as the checks ask.
    QVector<plausi::data::TextPairRow> teacherCodes;
    QVector<plausi::data::TextPairRow> lessonClasses;
    std::optional<QSet<QString>> teacherCodeSet;
    std::optional<QSet<QString>> lessonGrades;
    std::optional<QSet<std::pair<QString, QString>>> lessonGradesAndParallels;
    int addressCount = 0;

    // The whole school (mode 1).
    QVector<plausi::data::OriginCheckRow> originRows;
    QVector<plausi::data::ClassChildCheckRow> nationalityRows;
    QVector<plausi::data::ClassChildCheckRow> careRows;
    QVector<plausi::data::ResidenceCheckRow> residenceRows;
    QVector<plausi::data::VocationalOriginCheckRow> vocationalOriginRows;
    plausi::data::SchoolTotalsCheckRow schoolTotals;
    QVector<plausi::data::AddressTotalCheckRow> addressTotals;
    QVector<plausi::data::HospitalTotalCheckRow> hospitalTotals;
    ClassTotals classTotals;

    // The class under check: its group's stored classes and origin rows.
    QVector<plausi::data::ClassCheckRow> classGroupRows;
    QVector<plausi::data::OriginCheckRow> classGroupOriginRows;

    // The school's rows by the keys the classes find them by: the classes
    // by group and the origin rows by class key, both as the database
    // compares texts; the origin, nationality and care rows and the classes
    // by the keys of the class under check, text for text.
    RowsByKey classesByGroup;
    // The classes by K81JG & K81P as one text, and by K81JG, text for text.
    RowsByKey classesByJoinedGroup;
    RowsByKey classesByGrade;
    RowsByKey originsByGroupKey;
    RowsByKey originsByGeneralKey;
    RowsByKey originsByVocationalKey;
    RowsByKey nationalityByKey;
    RowsByKey careByKey;
    RowsByKey vocationalOriginsByKey;
    RowsByKey classesByDesignation;
    RowsByKey classesByGradeAndParallel;

    plausi::DomainQuestions domain;
    // Whether an "R " school keeps no "H" classes and has no further "H"
    // structure: the same for every class, asked once.
    std::optional<bool> realschuleStructureCondition;
    // School-wide answers of the structure and class-size checks, asked once
    // per run: the directory's grants of "GY8"/"GY9" and of the school's own
    // first track, B01RPLUSH and B01Betreuung of Satz01, and the pupils of a
    // whole grade by grade.
    std::optional<bool> grantsG8OrG9;
    std::optional<bool> grantsOwnTrack;
    std::optional<QString> keepsHClasses;
    std::optional<QString> careOffered;
    QHash<QString, int> gradePupils;
    // The pupils of each grade and parallel letter of the school, added up
    // once in a run over every class (by a key of the database's
    // comparison); whether the classes could be read for it.
    std::optional<QHash<QString, double>> groupPupilSums;
    bool groupPupilSumsRead = false;
    // The answers by address mark (rows of Satz02 with it, and B02Art) and
    // the school's pupils by special-needs focus, asked once each.
    QHash<QString, std::pair<int, QString>> addressMarks;
    QHash<QString, int> focusPupils;
    // The track checks' school-wide answers: the date of the school's
    // operation key, whether the directory grants one of the five upper
    // tracks of an "SK" school, and the further "H" structures.
    std::optional<QString> operationKeyDate;
    std::optional<int> upperTracksGranted;
    std::optional<int> furtherHTracks;
    // The origin checks' answers, asked once per run: the directory's row of
    // each origin school number (found, SchBetrSchl, SchBetrSchlDatum), the
    // other primary schools by number, the distance of each origin school,
    // the municipality of the school, whether its Satz97 says X97INT 0, and
    // the reference date of the check settings.
    struct DirectorySchool {
        bool found = false;
        QString operationKey;
        QString operationDate;
        QString schoolFormNumber;  // SF
    };
    QHash<QString, DirectorySchool> originSchools;
    // The origin rows of the class under check (pointers into originRows),
    // taken once per class.
    struct ClassOrigins {
        qsizetype classIndex = -1;
        const void* source = nullptr;
        QVector<const plausi::data::OriginCheckRow*> byClassKey;
        QVector<const plausi::data::OriginCheckRow*> byGeneralKey;
    };
    ClassOrigins classOrigins;
    QHash<QString, bool> otherPrimarySchools;
    QHash<QString, double> originDistances;
    std::optional<QString> ownMunicipality;
    std::optional<bool> noBoardingPupils;
    std::optional<QString> referenceDate;
    // Whether an origin school has a further school form with one of the
    // foci BL, GH, SG, SH, by number.
    QHash<QString, bool> originFurtherFoci;
    // Whether an origin school keeps one of the structures leading into
    // grade 7 (GY7, H7, R7, RA, HA, SKG, SKH, SKR), by number: 1 yes, 0 no,
    // -1 when the directory could not say.
    QHash<QString, int> originSecondaryStructures;
    // The stored origin rows of the classes of a grade, by grade: taken from
    // the school's rows in mode 1, read once in mode 0.
    QHash<QString, QVector<plausi::data::OriginCheckRow>> gradeOriginRows;
    // The nationality and care rows of the class under check (pointers into
    // nationalityRows and careRows), taken once per class.
    struct ClassChildren {
        qsizetype classIndex = -1;
        const void* source = nullptr;
        QVector<const plausi::data::ClassChildCheckRow*> nationality;
        QVector<const plausi::data::ClassChildCheckRow*> care;
    };
    ClassChildren classChildren;
    // The school's regional key in the school directory (RegSchl), asked
    // once per run; empty when the directory has no row of the school.
    std::optional<QString> regionalKey;
    // The whole-form checks' answers, asked once per run: the totals sheet
    // as looked-up texts by column (all empty without a sheet row), the
    // directory's count of the school's entries with focus "KR", and the
    // sums of K81S and K81SW over every class row of the school.
    std::optional<QHash<QString, QString>> totalsSheetTexts;
    std::optional<int> hospitalFocusEntries;
    std::optional<std::pair<double, double>> allClassPupils;

    // Vocational colleges: the school's addresses; the vocational origin
    // rows of the class under check (pointers into vocationalOriginRows),
    // taken once per class; the stored classes per short class name, counted
    // once per run (-1 each when they could not be read); the classes of the
    // short class name of the class under check, taken once per class; the key tables'
    // answers by track and subject class, and the school forms the key
    // tables know, asked once each.
    QVector<plausi::data::AddressCheckRow> addresses;
    struct ClassVocationalOrigins {
        qsizetype classIndex = -1;
        const void* source = nullptr;
        QVector<const plausi::data::VocationalOriginCheckRow*> rows;
    };
    ClassVocationalOrigins classVocationalOrigins;
    struct ClassSiblings {
        qsizetype classIndex = -1;
        const void* source = nullptr;
        QVector<const plausi::data::ClassCheckRow*> rows;
    };
    ClassSiblings classSiblings;
    std::optional<QHash<QString, int>> storedGroupSizes;
    bool storedGroupSizesFailed = false;
    QHash<QString, bool> occupationQueries;
    QHash<QString, QString> originFormKeys;
};

// The per-class checks of schools that are not vocational colleges, of
// vocational colleges, and the whole-form checks, in their order.
const QList<ClassCheck>& GeneralClassChecks();
const QList<ClassCheck>& VocationalClassChecks();
const QList<ClassFormCheck>& ClassWholeFormChecks();

// The Id of a class's findings.
QString ClassId(const core::App& app, const plausi::data::ClassCheckRow& row);

// The run's description; mode 0 reads the open class window among the
// windows given, which must outlive the description.
ClassRunDefinition ClassCheckRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows);

// Runs the class checks. The open class window, when no view is given, is
// the run's view: mode 0 writes the counts into its current row, mode 1
// shows or hides its "Gesamtfehler".
bool RunClassChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

// Makes the run known to the total check and to the check commands.
void RegisterClassCheckRun();

}  // namespace surveys::kld::checks
