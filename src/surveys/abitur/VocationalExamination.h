#pragma once

#include "platform/base/Result.h"
#include "surveys/abitur/ExaminationResults.h"
#include "surveys/common/SurveyColumns.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace core {
class App;
}

namespace surveys::common {
class EntryRefusals;
}

// The examination results of vocational colleges (frmABIERBK) as the rules
// see them: the school structure (X93SGL as "D01", "D02", "D05" or "D06"),
// the subject class and the kind of leaving certificate take the place of
// the track and the subjects of general schools.
namespace surveys::abitur {

inline constexpr int kVocationalExaminationHelpId = 323100004;

// "Select zSNR, ... from Satz93": the window's 19 fields in grid order.
QString VocationalExaminationSelect();
// The school's list by number; "?" is the school.
QString VocationalExaminationListStatement();
common::ColumnTable VocationalExaminationColumns();

// The grid's pictures: 1 email, 2 info, 3 hard finding (pink variant with
// the weakness colours), 4 hint, 5 filtered column, 6 must-finding.
QStringList VocationalPictureFiles(bool redWeaknessColours);
// The picture of a row's "Fehler" cell by its worst finding: 3, 6, 4, or 0.
int VocationalExaminationPicture(int hard, int must, int hints);

// The structures a candidate may have.
bool IsVocationalStructure(const QString& text);

// The drop-down list of a cell; structure is the row's X93SGL, or the
// remembered structure when the cell is empty. The subject classes and
// leaving kinds are narrowed to it.
PickList FillVocationalValueList(core::App& app, const QString& column, const QString& structure);

// Validates a typed cell; structure as above. The structure and the leaving
// kind are written back in capitals. A refusal shows its message through
// refusals and leaves the text as typed.
bool ValidateVocationalCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& text,
                            const QString& structure);

// The values a changed or new row is stored with: the school, today's date
// and the active mark for a change of any cell; a new row the next number
// by the highest number of the school, so that a number still in use after
// a deletion is never given twice, and no findings.
platform::Status CompleteVocationalRow(core::App& app, bool adding, QHash<QString, QVariant>& values);

// Closing: every number padded to five digits; no row is removed.
platform::Status PadCandidateNumbers(core::App& app);

// The window's row of the filter parameters: a header sort keeps the filter.
common::FilterParameters VocationalFilterParameters();
// The value list of a filter cell.
PickList VocationalFilterList(core::App& app, const QString& column);

}  // namespace surveys::abitur
