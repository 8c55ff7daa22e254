#pragma once

#include "core/App.h"
#include "support/InstalledSchool.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace testing_support {

// The schools whose rule rows the tests compare, each logged in with the
// master data of a program start: the seven demo schools of the fresh
// installation ("G", "GY", "GE", "S", "BK", "WB", "FW") and schools of the
// office's individual numbers and of particular contexts, added to the
// school directory on first use:
//   "190354" (GE) and "190354G" (the same number as a primary school),
//   "164264", "864264" (Waldorf), "163910", "863910" (adult education),
//   "190860", "890860", "184883" (primary), "184871" (Gymnasium),
//   "G9" (a Gymnasium of the school list "G9"), "G-V" (a compound primary
//   school), "FW-S", "FW-AS", "FW-AB" (Waldorf schools of those kind codes,
//   "FW-S" with one attached support focus LE), "WB-2" (the adult-education
//   demo school with its two attached structures read), "G-min", "FW-min"
//   (demo schools in the minute model).
class RuleSchools {
public:
    explicit RuleSchools(InstalledSchool& t) : m_t(t) {}

    static QStringList DemoSchools();

    // Makes the school the logged-in one, with the context its login gave.
    void use(const QString& key);
    const core::SchoolContext& context(const QString& key);

private:
    InstalledSchool& m_t;
    QHash<QString, core::SchoolContext> m_contexts;
};

}  // namespace testing_support
