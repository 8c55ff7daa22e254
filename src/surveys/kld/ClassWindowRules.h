#pragma once

#include "platform/base/Result.h"
#include "platform/grid/GridSort.h"
#include "platform/ui/MessageService.h"
#include "surveys/kld/ClassWindowLoad.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace platform::db {
class Database;
}
namespace core {
class App;
struct SchoolContext;
}

// The rules of the class windows' life and of their grids that need no
// widget: the highlight by a class's findings, the help pages per column,
// the sort order of header clicks, the tooltips, the keys of a new class
// row and of a new child row, the deletion of classes with everything that
// hangs on them, the reset of the origin-school list and the steps when the
// window closes. Both class windows (general and vocational) use them; a
// flag says which one asks.
namespace surveys::kld {

// --- highlight ---------------------------------------------------------

// The highlight of the current class row: the finding colour of its counts,
// the default highlight (no findings, or several rows selected).
quint32 ClassHighlightColour(int hard, int must, int hints, bool redWeaknessColours, int selectedRows = 1);

// --- help pages --------------------------------------------------------

// A click on a cell and a change of the current column set different pages.
enum class HelpEvent { CellClick, ColumnChange };

// The page of the school form when the column has none of its own.
int SchoolFormHelpId(const QString& schoolForm, bool vocational);
// The help page of a class-grid column.
int ClassColumnHelpId(const QString& column, HelpEvent event, const QString& schoolForm, bool vocational);

// --- sorting -----------------------------------------------------------

// How the class grid's header clicks sort its columns (in grid order):
// "Fehler" cannot be sorted; the parallel K81P of the general window sorts
// shorter values first.
QVector<platform::grid::SortColumn> ClassSortColumns(const QStringList& columns, bool vocational);
// The statement a header sort starts from: the school's classes without an
// order (the load order of the vocational window is cut off).
BoundQuery ClassSortBase(const core::App& app, bool vocational);
// What a click on the "Fehler" header shows.
platform::ui::Message NotSortableMessage();

// --- tooltips ----------------------------------------------------------

struct Tip {
    QString title;
    QString text;
};
Tip ClassHeaderTip(const QString& column);
Tip ClassFilterTip(const QString& column);
// Footer of a class-grid column: empty text for a column without a sum.
Tip ClassFooterTip(const QString& column);
// The "Fehler" cell of a class with findings.
Tip ClassErrorCellTip();

// --- a new class row ---------------------------------------------------

// What a new class row receives when it is stored: the next id over all
// schools (1 in an empty table), a blank grade when none was typed, the
// short name (grade and parallel), the sort number of the grade, and at
// adult-education colleges the section and the subject class looked up by
// the course mark. A lookup that finds nothing leaves a message and the
// column as typed.
struct NewClassRow {
    qint64 id = 1;
    QString grade;
    QString shortName;
    int sort = 0;
    std::optional<QString> section;  // K81SGL
    std::optional<QString> subjectClass;  // K81FK
    std::optional<platform::ui::Message> message;
};
NewClassRow NewClassRowKeys(core::App& app, const QString& grade, const QString& parallel);

// --- child grids -------------------------------------------------------

// What each child grid of a class window is, written once for the origin,
// nationality and care grids of both windows.
struct ChildGridDef {
    QString grid;          // "Grid2", "Grid3", "Grid4"
    QString table;         // Satz82, Satz83, Satz87
    QString classIdField;  // K82Satz81ID, ...
    QString keyField;      // the key copy: K82KLAKX, ... (vocational: the designation field)
    QString partField;     // vocational: the part-class letter field
    QString rowNumberField;  // a school-wide running number of the rows (origin rows)
    QString deleteTitle;
    QString copyTip;
    QStringList sumColumns;
    QStringList noMinusColumns;      // a typed minus sign is dropped in any edit
    QStringList noMinusExistingRow;  // ... only while an existing row is edited
    QStringList upperCaseColumns;    // typed letters become capitals
};
// The child grids of the window, in the order Grid2, Grid3 (and Grid4 in the
// general window).
QVector<ChildGridDef> ClassChildGrids(bool vocational);
const ChildGridDef* FindChildGrid(const QVector<ChildGridDef>& grids, const QString& grid);

// The delete question of a child grid: one row, or a selection of n.
platform::ui::Message ChildDeleteQuestion(const ChildGridDef& def, int selectedRows, const QString& lineBreak);
// A child row is refused while the school has no class.
platform::ui::Message NoClassForChildRowMessage();
// The footer tooltip of a child grid's sum column; empty text otherwise.
Tip ChildFooterTip(const QString& column);

// The class under the cursor as a new child row needs it.
struct ClassOfChildRow {
    QVariant classId;
    QString grade, parallel, partClass;  // general window
    QString designation;                 // vocational window: K81XYKL
};
// The values written into a child row after it was stored for the first
// time (the key of its class and the school; the origin rows' school-wide
// running number), by field.
QHash<QString, QVariant> ChildRowKeys(core::App& app, const ChildGridDef& def, const ClassOfChildRow& cls,
                                      bool vocational);
// Writes them into the stored row (by its rowid in the grid's table) and
// marks the total check and the form's checked flag as changed.
platform::Status StoreChildRowKeys(core::App& app, const ChildGridDef& def, const QHash<QString, QVariant>& keys,
                                   const QString& whereField, const QVariant& whereValue);

// --- deleting classes --------------------------------------------------

// A class as the deletion needs it: its id and the Id of its findings.
struct ClassToDelete {
    qint64 id = 0;
    QString findingsId;
};
// The findings a class's Id names in the forms whose rows go with the
// class: the class data (8), the training places (15), the residences (16),
// the migration history (19) and the age structure (20). Findings of other
// forms whose Id happens to be the same (a teacher code, a leaver track)
// stay.
platform::Status DeleteClassFindings(platform::db::Database& admin, const QString& school, const QString& findingsId);
// Deletes the classes with their findings and child rows (the general
// window's child tables, or the vocational window's). The classes and their
// child rows go in one transaction: when it fails, every class, child row
// and finding stays as it was. The findings follow in a second one; should
// that fail, the failure is returned and the findings of the deleted
// classes stay until the next check replaces them.
platform::Status DeleteClassesWithDependants(core::App& app, const QVector<ClassToDelete>& classes, bool vocational);
// "Fehler beim Löschen der Datenzeile", number and text (error icon, "Fehler!").
platform::ui::Message DeleteFailedMessage(const platform::Error& error, const QString& lineBreak);
// "Fehler beim Hinzufügen der neuen Datenzeile" and "Fehler beim Speichern der Datenzeile".
platform::ui::Message AddFailedMessage(const platform::Error& error, const QString& lineBreak);
platform::ui::Message StoreFailedMessage(const platform::Error& error, const QString& lineBreak);
// A typed text the class grid cannot read as a date: OK keeps the editor,
// Cancel drops what was typed (error icon, no title).
platform::ui::Message InvalidDateEntryMessage();
// Whether a data error of the grid is the unreadable date that asks.
inline bool IsInvalidDateEntry(const platform::Error& error) { return error.number == 1060; }

// --- the origin-school list --------------------------------------------

// The notice after the class window reset the origin-school list of column
// 609 (school::ResetOriginListOfClassWindow builds the list).
platform::ui::Message OriginSchoolListResetMessage();

// --- the vocational window's origin details -----------------------------

// The four duration columns of an origin row (K86OHNE, K866M, K8612M,
// K8618M) may be typed into only for a class of section A01 to A04 and an
// origin school form of the transition list.
bool OriginDetailColumnsEditable(const QString& classSection, const QString& originSchoolForm);
// Zeroes the durations and their sum where they do not fit: in every origin
// row of the class when its section is none of A01 to A04, else in the
// origin row given (by K82SATZID) when its school form is not in the list.
platform::Status ClearOriginDetailCounts(core::App& app, const QVariant& classId, const QString& classSection,
                                         const QVariant& originRowNumber, const QString& originSchoolForm);

// The class label: "Klasse " and the key of the class (vocational: the
// designation, a blank and the part-class letter).
QString ClassLabelText(bool vocational, const QString& gradeOrDesignation, const QString& parallel,
                       const QString& partClass);

// --- closing -----------------------------------------------------------

// The steps when a class window closes, in their order: class categories
// (vocational: running numbers), German support groups, migration rows,
// the plausibility core's rule tables, child rows without class. Every
// step runs; the first failure is returned.
platform::Status CloseClassWindowSteps(core::App& app, bool vocational);

}  // namespace surveys::kld
