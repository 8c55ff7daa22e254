#pragma once

#include "surveys/kld/ClassLists.h"

#include <QString>

namespace core {
class App;
}
namespace surveys::common {
class EntryRefusals;
}

// The rules of the class windows' child grids beyond what every child grid
// shares: the origin kind typed in two cells of one character each (adult
// education colleges and vocational colleges), the lock of the vocational
// duration columns, the drop-down lists of the origin, nationality and care
// grids, and the key check of the nationality and care grids. Typed values
// reach every statement as bound values.
namespace surveys::kld {

// --- the kind pair ---------------------------------------------------------

// The two cells of a two-character origin kind (K82KART).
struct OriginKindCells {
    QString first;
    QString second;
    bool operator==(const OriginKindCells&) const = default;
};

// A stored kind shown in its two cells: the first character in the first
// cell, the last one in the second when the kind has two characters.
OriginKindCells SplitOriginKind(const QString& kind);
// The kind a stored row takes after one of its kind cells was changed: the
// two cells as they stand, one after the other (a cleared first cell leaves
// the one-character kind of the second).
QString JoinOriginKindCells(const QString& first, const QString& second);
// The kind of a new row from what was typed into its cells: the first
// character (a blank when none was typed) followed by the second.
QString CombinedOriginKind(const QString& first, const QString& second);
// The cells of a row the cursor leaves or reaches, joined and split again,
// so that a lone second character moves into the first cell.
OriginKindCells NormaliseOriginKindCells(const QString& first, const QString& second);

// --- the vocational duration columns ---------------------------------------

// The origin school forms whose new entrants are counted by the period
// credited to them.
const QStringList& OriginDetailCodes();
// Whether the four duration columns of the origin row under the cursor are
// locked: they open only for a class of section A01 to A04 and an origin
// school form of OriginDetailCodes, taken from what was typed into a new row
// (pendingSchoolForm) or from the stored row.
bool OriginDetailColumnsLocked(const QString& classSection, bool addingRow, const QString& rowSchoolForm,
                               const QString& pendingSchoolForm);

// --- drop-down lists -------------------------------------------------------

// The list of an origin grid column (K82SNR, K82SF, K82KART, K82GSEM,
// k82kart1, k82kart2); an empty list for the others. The school list of
// K82SNR is the program-wide statement the origin-school filter dialogs
// set (the window fills it with every school of the survey year while it
// is empty); the code lists are those of the school form.
ClassList OriginGridList(const core::App& app, const QString& column, bool vocational);
// The nationality list of K83NAT and the care list of K87OF.
ClassList NationalityGridList(bool vocational);
ClassList CareGridList(const core::App& app);

// --- the nationality and care keys -----------------------------------------

enum class ChildKeyGrid { Nationality, Care };

// The key column of the grid (K83NAT, K87OF).
QString ChildKeyColumn(ChildKeyGrid grid);

// A typed value of the nationality or care grid: only the key column is
// checked, against Nationalitäten or against the care kinds of the school
// form; the counts pass. A refusal shows the grid's message unless the
// window is closing (refusals.SuppressEntryMessages), marks the input as
// rejected and sets skipNextCellEdit.
bool ValidateChildKeyCell(core::App& app, common::EntryRefusals& refusals, ChildKeyGrid grid, const QString& column,
                          const QString& value, bool& skipNextCellEdit);

}  // namespace surveys::kld
