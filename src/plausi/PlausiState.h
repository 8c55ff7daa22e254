#pragma once

#include "core/AppExtension.h"
#include "plausi/RuleTables.h"

#include <QChar>
#include <QSet>
#include <QString>
#include <QVector>

namespace core {
class App;
}

namespace plausi {

// One row of the office's error catalogue for the school's form and the
// Beleg being checked.
struct ErrorRule {
    QString FC;
    int BC = 0;
    QChar MK;
};

// The catalogue rows of one school form and Beleg.
struct ErrorCatalogue {
    QString schoolForm;
    int beleg = 0;
    QVector<ErrorRule> rules;
    bool loaded = false;

    int count() const { return static_cast<int>(rules.size()); }
    void clear()
    {
        rules.clear();
        loaded = false;
    }
};

// The pupils and girls of the class data under one key of a religion row
// of the school-data survey.
struct ClassPupilSum {
    QString key;
    int pupils = 0;
    int girls = 0;
};

// What the checks keep in memory between runs: the catalogue and the rule
// tables (the program-wide arrays of the check runs).
struct PlausiState : core::AppExtension {
    ErrorCatalogue catalogue;
    RuleTables rules;
    // The Belege whose findings a completed run in mode 1 replaced, since
    // the total check last cleared the set.
    QSet<int> rebuiltBelege;
    // The class-data sums per religion-row key: filled by the religion
    // window's load and before a religion run, emptied by a run in mode 1.
    QVector<ClassPupilSum> ClassPupilSums;
    // The findings the error window lists next: their Id and Beleg.
    QString CurrentCheckId;
    int CurrentBeleg = 0;
};

PlausiState& State(core::App& app);

}  // namespace plausi
