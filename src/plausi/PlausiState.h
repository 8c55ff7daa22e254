#pragma once

#include "core/AppExtension.h"
#include "plausi/RuleTables.h"

#include <QChar>
#include <QHash>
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
    void add(const ErrorRule& rule)
    {
        rules.append(rule);
        const QString code = rule.FC.trimmed();
        if (!classByCode.contains(code))  // the first row of a code decides
            classByCode.insert(code, rule.MK);
    }
    // The error class of a code (trimmed), a blank where the catalogue has
    // none. Every finding asks it, so it is a look-up, not a scan.
    QChar classOf(const QString& code) const
    {
        const auto it = classByCode.constFind(code.trimmed());
        return it == classByCode.cend() || it->isNull() ? QChar(u' ') : *it;
    }
    void clear()
    {
        rules.clear();
        classByCode.clear();
        loaded = false;
    }

private:
    QHash<QString, QChar> classByCode;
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
    // The Belege whose check run is running (it lets window events run, so a
    // window may ask whether it can give back what the run uses).
    QHash<int, int> runningBelege;
    bool checkRunRunning(int beleg) const { return runningBelege.value(beleg) > 0; }

    // The findings the error window shows: the Beleg and the PlausiTabelle
    // Id, set by whoever opens it (a record key or a whole-form Id such as
    // "KLD-Gesamtfehler"); the record check list prints the same findings.
    int CurrentBeleg = 0;
    QString CurrentCheckId;
    // What the comment window writes into a new comment row of Satz03: the
    // record prefix ("K81") and the form label ("KLD323"), set by whoever
    // opens it.
    QString CommentBelegCode;
    QString CommentBelegName;
    // The code the error window hands to the explanation window, and the
    // reconciliation code ("UKD1" to "UKD4") it hands to the reconciliation
    // view of class data and teaching distribution.
    QString ExplainedErrorCode;
    QString ReconciliationErrorCode;

    // The print requests of the findings and code-table lists, kept for the
    // program run: the layout of the error lists (with the catalogue's error
    // description, or without), the SCD011 sheet whose findings the SCD011
    // list prints (1, 2, 3, 5, 6 or 7; 0 for all), and the sort order of the
    // code tables chosen in the sort dialog (all false at the start).
    bool ErrorListWithDescription = true;
    int ErrorListSCD011Sheet = 0;
    bool ByKey1 = false;
    bool ByKey2 = false;
    bool ByKey3 = false;
    bool ByText = false;

    // The class-data sums per religion-row key: filled by the religion
    // window's load and before a religion run, emptied by a run in mode 1.
    QVector<ClassPupilSum> ClassPupilSums;
};

PlausiState& State(core::App& app);

}  // namespace plausi
