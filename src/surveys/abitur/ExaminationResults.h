#pragma once

#include "platform/base/Result.h"
#include "platform/grid/PickList.h"
#include "surveys/common/FilterParameters.h"
#include "surveys/common/SurveyColumns.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace core {
class App;
struct SchoolContext;
}  // namespace core

// The examination results window of general schools (frmABIERGA) as the
// rules see it: its list and columns by school kind, the numbers of the
// candidates, the steps after a change and a deletion, the closing clean-up
// and its filter row. The candidates' findings carry their number as Id, so
// whatever renumbers them moves their findings along.
namespace surveys::abitur {

inline constexpr int kExaminationBeleg = 12;
inline constexpr int kExaminationHelpId = 980087;
// The code of the examination results in the checked flags (PLTabelle "ABI").
inline constexpr int kExaminationCheckedCode = 7;
inline constexpr const char16_t* kExaminationWholeFormId = u"Abi gesamt";
inline constexpr const char16_t* kVocationalExaminationWindow = u"frmABIERBK";
// The highlight of a row without findings.
inline constexpr quint32 kExaminationHighlight = 12640511;

// An examination window (general or vocational) is loaded (AbiturFormOpen).
bool AbiturFormOpen(const core::App& app);

// The school shows the track column X93SGL instead of X93BKZ: Gymnasium
// ("20"), Gesamtschule ("15") or the school with examination tracks.
bool ShowsTrackColumn(const core::SchoolContext& school);
// The "Bearbeiten" items that fill the track ("G8", "G9"): Gymnasium or the
// school with examination tracks.
bool OffersTrackFillItems(const core::SchoolContext& school);
// The track of a Gesamtschule is always "G9": new rows and copies get it and
// its column is locked (not at the school with examination tracks).
bool TrackIsAlwaysG9(const core::SchoolContext& school);
// "Studierende" at adult-education colleges, else "Schülersummen".
QString SumsButtonCaption(const core::SchoolContext& school);

// "Select zsnr, ... from satz93": the window's fields in grid order.
QString ExaminationSelect();
// The window's list of the school, by number; "?" is the school.
QString ExaminationListStatement();
// The grid's columns for the school's kind.
common::ColumnTable ExaminationColumns(const core::SchoolContext& school);
// Columns the school may not type into although they are shown.
QStringList LockedExaminationColumns(const core::SchoolContext& school);

// The grid's pictures: 1 email, 2 hard finding (pink variant with the
// weakness colours), 3 must-finding, 4 hint, 5 filtered column.
QStringList ExaminationPictureFiles(bool redWeaknessColours);
// The picture of a row's "Fehler" cell by its worst finding: 2, 3, 4, or 0.
int ExaminationPicture(int hard, int must, int hints);

// A candidate number: five digits with leading zeros.
QString CandidateNumberText(int number);
// The number of the school's next candidate: the highest number plus one (a
// missing or non-numeric number counts as 0). Numbers are compared as
// numbers, so an unpadded "9" is not taken for higher than "00010".
platform::Result<QString> NextCandidateNumber(core::App& app);

// Numbers every candidate of the school 1 to n in the order of their numbers
// (all rows, whatever a window shows), and moves the candidates' findings
// (Beleg 12) to their new numbers, in one unit of both database files. No
// recordset may read Satz93 meanwhile.
platform::Status RenumberCandidates(core::App& app);

// The findings (Beleg 12) of the candidates with these numbers.
platform::Status DeleteCandidateFindings(core::App& app, const QStringList& numbers);

// A candidate row was stored (new, copied or changed): the total check is to
// be repeated and the examination results are no longer checked.
void MarkExaminationEdited(core::App& app);
// Candidates were deleted.
void MarkExaminationDeleted(core::App& app);

// The values a new row is stored with besides the typed ones: the next
// number, the school, at a Gesamtschule the track "G9", and no findings
// (a copy does not take the counts of the row it came from).
platform::Status CompleteNewCandidate(core::App& app, QHash<QString, QVariant>& values);

// Whether moving past the last of rowCount rows may start a new row: not
// while the last candidate has no birth year (adult-education colleges: no
// track mark, or a numbering out of step).
bool MayStartNewRow(core::App& app, int rowCount);

// The delete question for count rows.
QString DeleteQuestionText(int count);

// Closing: the current candidate is kept when its deletion was declined,
// the school's inactive rows are removed and every number is padded to five
// digits.
platform::Status CloseExaminationResults(core::App& app, bool deleteDeclined, const QString& currentNumber);

// The window's row of the filter parameters.
common::FilterParameters ExaminationFilterParameters();

using platform::grid::PickList;
// The drop-down lists of the examination grid: one builder for the lists
// of its cells and of its filter row.
enum class ExamListUse { Cell, Filter };
PickList ExaminationPickList(core::App& app, const QString& column, ExamListUse use);
inline PickList ExaminationFilterList(core::App& app, const QString& column)
{
    return ExaminationPickList(app, column, ExamListUse::Filter);
}

// The school that keeps both examination tracks (G8 and G9).
bool IsSchoolWithTracks(const core::SchoolContext& school);

}  // namespace surveys::abitur
