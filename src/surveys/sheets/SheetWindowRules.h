#pragma once

#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"
#include "platform/ui/MessageService.h"
#include "surveys/kld/ClassLists.h"
#include "surveys/common/FilterParameters.h"
#include "surveys/common/SurveyColumns.h"
#include "surveys/kld/TotalsSheets.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// The rules of the class survey's supplementary sheet windows: one row of
// parameters per window (SheetWindowParameters), the class list over Satz81
// with the sheet's own result columns, the sheet rows of the current class,
// their footer sum, and the messages every sheet window shares. A window is
// the frame plus its parameters and its sheet's own cells.
namespace surveys::sheets {

enum class SheetKind { Residence, AgeStructure, TrainingPlace };

struct SheetWindowParameters {
    SheetKind kind = SheetKind::Residence;
    QString formName;            // "frmKLD323_Sond"
    QString caption;
    int helpContext = 0;
    bool vocational = false;     // the vocational class list (no "Z01" classes)
    int beleg = 0;
    int checkedFlag = 0;         // the sheet's flag in PLTabelle
    QString wholeFormId;         // "SOND-Gesamtfehler"
    // The sheet's result columns of Satz81: H, M, K counts and check date.
    QString hColumn, mColumn, kColumn, dateColumn;
    QString sheetTable;          // "Satz94"
    QString classKeyColumn;      // "X94Satz81ID"
    QString pupilColumn;         // "X94S"
    QString footerLabelColumn;   // "X94PLZ"
    QString sheetOrder;          // "order by X94WO"
    QString sheetColumns;        // the select list of the sheet grid
    QString sheetCaption;        // caption of the sheet grid
    QString exitTip;
    QString copyTip;
    QStringList menuItems;       // main-window items shown while open
    QString totalsButtonCaption; // "Schülersummen"; "Studierende"
    // Filter order of the general window's filtered list.
    QString filterOrder;
};

// The residence windows: frmKLD323_Sond, or frmKLD323BK_Sond for vocational
// colleges.
SheetWindowParameters ResidenceWindowParameters(const core::SchoolContext& school);
// The age-structure windows: frmKLD323_Alter, or frmKLD323BK_Alter.
SheetWindowParameters AgeStructureWindowParameters(const core::SchoolContext& school);
// The training-place window of vocational colleges: frmKLD323BK_AUSB.
SheetWindowParameters TrainingPlaceWindowParameters(const core::SchoolContext& school);

// The class list: its select, the school's condition, the load order.
using SheetQuery = platform::db::BoundStatement;
SheetQuery ClassListQuery(const SheetWindowParameters& p, const QString& schoolNumber);
// The select of the class list without condition and order.
QString ClassListSelect(const SheetWindowParameters& p);
// The class list's columns for the school's kind.
common::ColumnTable ClassListColumns(const SheetWindowParameters& p, const core::SchoolContext& school);
// The class list's row of the filter parameters.
common::FilterParameters ClassListFilterParameters(const SheetWindowParameters& p);
// The value list a filter cell of the class list offers while the lists are
// on ("FilterMitCombo"): the general window shares the class window's
// filter lists; the vocational window offers its own few. Empty: none.
kld::ClassList SheetClassFilterList(core::App& app, const SheetWindowParameters& p, const QString& column);

// The sheet rows of a class (its K81SatzID), or every sheet row of the
// school while the class list is empty (no class id).
SheetQuery SheetRowsQuery(const SheetWindowParameters& p, const QVariant& classId, const QString& schoolNumber);

// The pupils of the class's sheet rows (0 without rows or without class);
// a failed read is returned, never taken for 0.
platform::Result<qint64> SheetPupilSum(core::App& app, const SheetWindowParameters& p, const QVariant& classId);

// The class as its label and its findings name it.
struct SheetClass {
    QVariant id;       // K81SatzID
    QString K81JG, K81P, K81TK, K81XYKL;
};
// "Klasse 05a01"; vocational "Klasse AB1 01".
QString ClassLabelText(const SheetClass& cls, bool vocational);
// The Id of the class's findings: K81JG & K81P & K81TK, vocational K81XYKL & K81TK.
QString ClassFindingsId(const SheetClass& cls, bool vocational);

// The totals window of the school's kind.
QString TotalsWindowName(const core::SchoolContext& school);

// A whole number of pupils from 0 to 32767, blanks ignored; an empty text
// is no number (shared with the address counts of the totals sheets).
using kld::IsPupilCount;

// The two-line footers of the age rows of a class: all pupils and girls,
// and those with a nationality (0 without rows or without class). A failed
// read is returned, never taken for 0.
struct AgeFooterSums {
    qint64 pupils = 0, girls = 0, foreignPupils = 0, foreignGirls = 0;
};
platform::Result<AgeFooterSums> AgeSheetSums(core::App& app, const QVariant& classId);

// The message that refuses an entry of the age grid: a birth year that is
// no number, a count that is no whole number from 0 to 32767; or none.
std::optional<platform::ui::Message> ValidateAgeCell(const QString& column, const QString& text);

// The nationality list of the age grid, on KVQTABS.MDB.
QString NationalityListSql();

// --- messages --------------------------------------------------------------------

platform::ui::Message NoClassesForSheetRow();
platform::ui::Message ClassDataReadOnly();
platform::ui::Message PupilCountRefused();
// "Datensatz löschen?", or the question for a selection of rows.
platform::ui::Message DeleteSheetRowsQuestion(int count, const QString& lineBreak);

}  // namespace surveys::sheets
