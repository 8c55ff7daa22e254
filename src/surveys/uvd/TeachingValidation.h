#pragma once

#include "surveys/common/SurveyTexts.h"
#include "surveys/uvd/TeachingVariants.h"

#include <QString>

namespace core {
class App;
}

// The validation of a typed or chosen cell of the teaching grid against the
// office's rule tables, the school's teachers and classes and the line kind
// of the row. A refused value shows its message ("Eingabefehler" unless a
// rule names another title), sets GridInputRejected and is not taken; the
// row and the database stay as they were. Typed texts reach the lookups as
// bound values, so a text with an apostrophe is simply not found and refused
// with the column's message.
namespace surveys::uvd {

// What a validation knows of the row it is for.
struct TeachingCellRow {
    QString kind;             // the row's U71ZM cell
    bool adding = false;      // the row is being added
    bool gridHasRows = false;  // the grid's recordset holds at least one row
    QString classCode;        // BK: the row's U71XYKL and U71TK cells
    QString partClass;
};

// The window's entry state the rules read and write.
struct TeachingEntryState {
    QString CurrentLineKind;
    QString NewRowLineKind;
    // BK: class code and part class typed into the row being added.
    QString NewRowClassCode;
    QString NewRowPartClass;
};

// Validates one cell; text may be rewritten (U71P is trimmed). Columns
// without a rule are accepted.
bool ValidateTeachingCell(core::App& app, common::EntryRefusals& refusals, TeachingVariant variant,
                          const TeachingCellRow& row, TeachingEntryState& state, const QString& column, QString& text);

// The message forms of the rules: the standard form for a reason, and the
// school-specific form of a topic ("Jahrgänge", "Gruppenarten", "Fächer",
// "Bildungsbereich"), six lines and a final line break.
enum class SchoolSpecificTopic { Grades, GroupKinds, Subjects, Areas };
QString StandardReasonText(const QString& reason, const QString& lineBreak);
QString SchoolSpecificReasonText(const QString& reason, SchoolSpecificTopic topic, const QString& lineBreak);

// BK: the areas (0 to 3) of the courses of the row's class, from
// KC_Fehler_BK, as the condition on ZulKuArt.SGLBereich: " AND (SGLBereich =
// a OR ...)", or " AND SGLBereich = 4" when none is found. An area outside 0
// to 3 is passed over.
QString VocationalAreaCondition(core::App& app, const QString& classCode, const QString& partClass);

}  // namespace surveys::uvd
