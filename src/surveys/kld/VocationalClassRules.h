#pragma once

#include "platform/base/Result.h"
#include "platform/grid/GridFilter.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/SurveyColumns.h"
#include "surveys/kld/ClassLists.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "surveys/kld/OriginGridRules.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}
namespace surveys::common {
class EntryRefusals;
}

// The class-data window of vocational colleges (frmKLD323BK) without its
// widgets: the column tables of its grids, its class list, the entry rules
// of its class and origin grids, the lists of the class cells, the copy of
// a class under a new designation and the deletion of classes with their
// part-class letters. A class is named by its designation K81XYKL (typed
// freely by the school) and its part-class letter K81TK. Typed values reach
// every statement bound or quoted.
namespace surveys::kld {

class PartClassLetters;

// --- columns -------------------------------------------------------------

// The class grid; K81JVA is shown (and counted in the width) only at a
// prison school.
common::ColumnTable VocationalClassColumnTable(const core::SchoolContext& school);
// The origin grid with its vocational transition counts.
common::ColumnTable VocationalOriginColumnTable();
// The nationality grid: as wide as the class grid less the origin grid,
// each of its three columns a third of that less 170 twips.
common::ColumnTable VocationalNationalityColumnTable(int classGridTwips, int originGridTwips);
// The origin grid's three-line caption.
QString VocationalOriginCaption(const QString& lineBreak);

inline constexpr int kVocationalWindowHelpId = 323000001;

// --- the class list -------------------------------------------------------

// The select list of the class grid (no WHERE).
QString VocationalClassSelectList();
// The school's classes ordered by designation and letter.
BoundQuery VocationalClassListQuery(const core::App& app);
// The classes under the filter row's condition (all the school's classes
// when it is empty).
BoundQuery VocationalClassFilterQuery(const core::App& app, const platform::grid::FilterClause& clause);

// --- entry rules ----------------------------------------------------------

// A class cell's typed value: true when it may be stored. classSection is
// the row's K81SGL (a cooperation class "Z01" may leave the teacher empty).
bool ValidateVocationalClassCell(core::App& app, common::EntryRefusals& refusals, const QString& column,
                                 const QString& value, const QString& classSection);

// The directory condition of an origin school number in the survey year;
// its one "?" takes the school number.
QString VocationalOriginSchoolCriterion(const QString& schoolYearText);

// An origin cell's typed value ("k82kart1" and "k82kart2" are the two
// characters of K82KART); a refusal also sets childEntryRejected.
bool ValidateVocationalOriginCell(core::App& app, common::EntryRefusals& refusals, const QString& column,
                                  const QString& value, bool& childEntryRejected);

// Sets K86SUM of the class's origin rows to the sum of the four counts.
platform::Status SumTransitionCounts(core::App& app, const QVariant& classId);

// --- lists ----------------------------------------------------------------

// The list of a class cell being edited; section, subject class and
// organisation form are the row's (or what was typed into them).
ClassList VocationalClassEditList(core::App& app, const QString& column, const QString& section,
                                  const QString& subjectClass, const QString& organisationForm);

inline constexpr const char16_t* kCooperationSection = u"Z01";
inline constexpr const char16_t* kCooperationTeacherEntry = u"Leereintrag nur für Kooperationsklassen!";

// --- copy -----------------------------------------------------------------

// Asks for the new designation (upper-cased; at most 6 characters, asked
// again while longer), gives it the next part-class letter and appends the
// class with its origin and nationality rows under a new id, as one unit.
// No value when there was no class, the user cancelled or the designation
// has 26 part classes: nothing is written then.
platform::Result<std::optional<qint64>> CopyVocationalClass(core::App& app, PartClassLetters& letters,
                                                            const QVariant& classId, bool classListEmpty);

// --- the key of a stored class -------------------------------------------

// Writes the class's designation and letter into its child rows (Satz82,
// 83, 85, 94, 95, 96, 98, found by the class id). One transaction.
platform::Status CarryVocationalKeyToChildRows(core::App& app, const QVariant& classId, const QString& designation,
                                               const QString& letter);

// --- deletion -------------------------------------------------------------

struct VocationalClass {
    qint64 id = 0;
    QString designation;
    QString letter;
};

// Deletes the classes (in selection order) with their findings and child
// rows, withdraws them from the letters and letters every designation that
// lost a part class anew in the list and in the database. lostDesignations
// collects those designations over the window's life.
platform::Status DeleteVocationalClasses(core::App& app, PartClassLetters& letters,
                                         const QVector<VocationalClass>& classes, QStringList& lostDesignations);

}  // namespace surveys::kld
