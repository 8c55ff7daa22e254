#pragma once

#include "plausi/RuleTables.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <QString>

#include <functional>

namespace core {
class App;
}

// The building blocks from which the loaders' statements are made. Values of
// the school context go into the statements quoted; the statements keep the
// program's own spelling, blanks included.
namespace plausi::rules {

using Selection = std::function<QString(core::App&)>;

// The school form quoted with its blank: 'G ', 'GY'.
QString FormLiteral(const core::App& app);
// The school form without blanks, quoted, for criteria that trim the column.
QString TrimmedFormLiteral(const core::App& app);
// Only the code "S " gets the special-needs selections; "SG" and "SR" are
// ordinary school forms.
bool IsFormS(const core::App& app);
// "left(SNR, 2) = '<G8ListSchoolForm>'" for a school of a school list, else
// "IsNull(SNR)".
QString G8ListCriterion(const core::App& app);

// A statement that does not depend on the school.
Selection Fixed(const char16_t* statement);
// A statement with the quoted school form in place of %1; a school of form
// "S " gets the second statement when there is one.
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
