#pragma once

#include "core/database/DomainFunctions.h"
#include "platform/db/BoundStatement.h"
#include "surveys/common/SurveyColumns.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// The four teaching-distribution windows are one window over Satz71 whose
// variants differ only in data: the columns and their captions, the field
// list and order of the record source, the captions, the help topics, which
// columns a line kind may edit and which are written in capitals. Everything
// here is that data; the window and the rules ask it by variant.
namespace surveys::uvd {

enum class TeachingVariant {
    General,         // frmUVD223: general and special-needs schools
    Vocational,      // frmUVD223BK: vocational colleges
    AdultEducation,  // frmUVD223WB: adult-education colleges
    Waldorf,         // frmUVD223FW: Waldorf schools
};

inline constexpr int kTeachingBeleg = 7;
inline constexpr int kTeachingBelegFlagCode = 2;
inline constexpr const char16_t* kTeachingWholeFormId = u"UVD-Gesamtfehler";

QString TeachingFormNameOf(TeachingVariant variant);
std::optional<TeachingVariant> TeachingVariantOfForm(const QString& formName);
// Belege > UVD223 chooses by the school form as stored ("BK"/"SB", "WB",
// "FW", every other form the general window).
TeachingVariant TeachingVariantBySchoolForm(const QString& schoolForm);

// The window's caption outside teacher mode.
QString TeachingWindowCaption(TeachingVariant variant);
// The caption in teacher mode: "Unterrichtsverteilung UVD223 - <code>".
QString TeacherModeCaption(const QString& teacherCode);
// The grid's caption line: the hour model (or minutes); "UVD223" for FW.
QString TeachingGridCaption(TeachingVariant variant, bool minutes);
// The grid's help topic.
int TeachingGridHelpTopic(TeachingVariant variant);
// Whether the variant opens in teacher mode while the teacher window is
// loaded (not FW, which always shows every line of the school).
bool HasTeacherMode(TeachingVariant variant);

// The record source: field list, criterion and order. Outside teacher mode
// the school's lines; in teacher mode (teacherCode given) the lines that
// name the teacher in U71LEHK or U71FZLEHK with a code of equal length, and
// every line of each unit in which the teacher has a line of their own.
// The school number, the code and the unit numbers are bound to the
// statement's "?", in order.
QString TeachingFieldList(TeachingVariant variant);
QString TeachingOrderBy(TeachingVariant variant);
core::BoundCriteria TeacherCriterion(const QString& school, const QString& teacherCode, const QStringList& teacherUnits);
platform::db::BoundStatement BuildTeachingRecordSource(core::App& app, TeachingVariant variant,
                                                       const std::optional<QString>& teacherCode);

// The columns of Grid1 (the unbound "Fehler" follows them).
common::ColumnTable TeachingColumnTable(const core::SchoolContext& school, TeachingVariant variant, bool minutes);

// The columns whose value is written in capitals after an edit.
QStringList CapitalColumns(TeachingVariant variant);
// The grid's help topic for a column when its cell changes; none for a
// column that leaves the topic as it is.
std::optional<int> CellChangeHelpTopic(TeachingVariant variant, const QString& column);

// The grid's help topic for a column when a cell of it is clicked; none for
// a column that leaves the topic as it is.
std::optional<int> CellClickHelpTopic(TeachingVariant variant, const QString& column);
// Whether a character typed into a cell of the column becomes a capital:
// every column but at vocational colleges, where only U71AG, U71FACH,
// U71LEHK and U71TK.
bool TypedCapitals(TeachingVariant variant, const QString& column);
// The columns that swallow a typed minus sign.
bool RefusesMinus(const QString& column);

// The columns whose lock follows the line kind.
QStringList KindLockedColumns(TeachingVariant variant);
// Whether a line of that kind may edit the column. A kind other than "F"
// and "T" edits as a main line; FW edits every column but the unit number.
bool KindMayEdit(TeachingVariant variant, const QString& schoolForm, const QString& kind, const QString& column);

}  // namespace surveys::uvd
