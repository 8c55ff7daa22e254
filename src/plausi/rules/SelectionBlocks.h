#pragma once

#include "core/database/DomainFunctions.h"
#include "platform/db/BoundStatement.h"
#include "plausi/RuleTables.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <initializer_list>

namespace core {
class App;
}

// The building blocks from which the loaders' statements are made. Values of
// the school context (school form, codes, school numbers) are bound to the
// statements' "?", never written into their text; the statements keep the
// program's own spelling, blanks included.
namespace plausi::rules {

using platform::db::BoundStatement;
using Selection = std::function<BoundStatement(core::App&)>;

// One piece of a statement: a text, or a text with the values of its "?"
// in order.
struct Piece {
    Piece(const char16_t* text) : text(QString::fromUtf16(text)) {}
    Piece(QString text, QVariantList values = {}) : text(std::move(text)), values(std::move(values)) {}
    Piece(const core::BoundCriteria& criteria) : text(criteria.criteria), values(criteria.values) {}
    Piece(const BoundStatement& statement) : text(statement.statement), values(statement.params) {}

    QString text;
    QVariantList values;
};

// The pieces one after the other, their values in the order of their "?".
BoundStatement Joined(std::initializer_list<Piece> pieces);

// The school form with its blank ("G ", "GY") as the value of a "?".
QVariant FormValue(const core::App& app);
// The school form without blanks, for criteria that trim the column.
QVariant TrimmedFormValue(const core::App& app);
// Only the code "S " gets the special-needs selections; "SG" and "SR" are
// ordinary school forms.
bool IsFormS(const core::App& app);
// "left(SNR, 2) = ?" with the G8ListSchoolForm for a school of a school
// list, else "IsNull(SNR)".
core::BoundCriteria G8ListCriterion(const core::App& app);
// The school form's course structures: of flag 8 or 9 at the two schools
// with structures of their own (by the school number itself), else those
// the criterion `ordinary` names, which ends the statement.
BoundStatement CourseStructureSelection(const core::App& app, const char16_t* ordinary);

// A statement that does not depend on the school.
Selection Fixed(const char16_t* statement);
// A statement whose one "?" takes the school form; a school of form "S "
// gets the second statement when there is one.
Selection ByForm(const char16_t* statement, const char16_t* forFormS = nullptr);

RuleField Text(const char16_t* column);
RuleField TrimmedText(const char16_t* column);
RuleField Integer(const char16_t* column);
RuleField Double(const char16_t* column);

// A loader whose rows are named like the loader.
RuleTableLoader Loader(const char16_t* name, Selection select, QList<RuleField> fields);
// A loader that fills the rows of another name (two selections of one table
// filling one set of rows).
RuleTableLoader Loader(const char16_t* name, const char16_t* rows, Selection select, QList<RuleField> fields);

}  // namespace plausi::rules
