/*
 * Prepares a school with small key tables of known content, stores rows for it and runs selected
 * checks through plausi::RunChecks, returning the recorded findings as sorted strings. The
 * constructor brings everything to a known state; a test then adds candidates and calls one of the
 * two run methods. Both take the full run definition for the school and cut it down to the codes
 * asked for. The app inside t is the shared state: the school context, the rule tables and the
 * databases all hang on it.
 */
#pragma once

// Runs examination checks over candidates laid out by a test, on a fresh
// installation without sample candidates or findings; the sex codes, the
// admitted subjects and the nationalities are the test's own.
#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "support/FakeSurveyWindows.h"
#include "support/InstalledSchool.h"
#include "surveys/abitur/checks/AbiturCheckRun.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

namespace abitur_checks_testing {

using namespace Qt::StringLiterals;

inline void SetSchoolKind(core::App& app, const QString& number, const QString& schoolForm)
{
    core::SchoolContext& s = app.school;
    // Starts from an empty context so that no flag of an earlier school stays set. Values put
    // there before, by a login for example, are lost too.
    s = core::SchoolContext();
    s.CurrentSchoolNumber = number;
    s.SchoolForm = schoolForm;
    s.IsAdultEducationCollege = schoolForm == u"WB";
    s.IsWaldorfSchool = schoolForm == u"FW";
    s.IsSpecialNeedsSchool = schoolForm == u"SG";
    s.IsVocationalCollege = schoolForm == u"BK" || schoolForm == u"SB";
    // General is what is left over: "GY" sets none of the four flags above and so is general,
    // while "SB" counts as vocational and is not.
    s.IsGeneralSchool =
        !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool && !s.IsVocationalCollege;
}

class AbiturCheckHarness {
public:
    explicit AbiturCheckHarness(const QString& number = QStringLiteral("100002"),
                                const QString& form = QStringLiteral("GY"))
    {
        // The login comes first because school() then replaces the whole school context; the
        // number and form given here are the ones in force afterwards.
        t.logIn(number);
        school(number, form);
        t.survey(QStringLiteral("DELETE FROM Satz93"));
        t.survey(QStringLiteral("DELETE FROM Satz54"));
        t.survey(QStringLiteral("DELETE FROM Satz51"));
        t.survey(QStringLiteral("DELETE FROM Satz82"));
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        rules(QStringLiteral("Geschlecht"), {QStringLiteral("Art")}, {{u"3"_s}, {u"4"_s}, {u"5"_s}, {u"6"_s}});
        // The subjects are stored for the constructor's form only. A test that changes the form
        // later through school() has to lay down subjects for the new form itself.
        rules(QStringLiteral("Abiturfächer"), {QStringLiteral("Fach"), QStringLiteral("SF")},
              {{u"D"_s, form}, {u"M"_s, form}, {u"E"_s, form}, {u"F"_s, form}, {u"BI"_s, form}, {u"CH"_s, form},
               {u"PH"_s, form}, {u"SP"_s, form}, {u"IF"_s, form}, {u"KR"_s, form}, {u"ER"_s, form},
               {u"GE"_s, form}, {u"EK"_s, form}, {u"KU"_s, form}});
        rules(QStringLiteral("Nationalitäten"), {QStringLiteral("Schlüssel")}, {{u"000"_s}, {u"121"_s}});
        // Despite the table's name the row is a combination that is allowed: 1-3-2-1 are the task
        // fields of the sound candidate in the candidate tests, and changing the last to 2 there
        // gives an F12 finding.
        rules(QStringLiteral("[F12-Fehler]"), {QStringLiteral("AF1"), QStringLiteral("AF2"), QStringLiteral("AF3"),
                                               QStringLiteral("AF4")},
              {{u"1"_s, u"3"_s, u"2"_s, u"1"_s}});
        // Has to follow school(), since the directory row is found by the current school number.
        // Sport is thus no fourth subject until a test sets the value.
        sportInAbitur(QVariant());
    }

    void school(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        // Drops the rule tables held for the school before, so that they are not applied to the
        // new one.
        plausi::State(t.app).rules = plausi::RuleTables();
    }

    // Replaces the whole content of a key table. Names go into the statement as they stand, which
    // is why a name with a hyphen is passed in brackets, as in "[F12-Fehler]". Each row needs one
    // value for each column, in the same order.
    void rules(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
    {
        t.keyTables(u"DELETE FROM " + table);
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        for (const QVariantList& row : rows)
            t.keyTables(u"INSERT INTO " + table + u" (" + columns.join(u", ") + u") VALUES (" + marks.join(u", ") + u')',
                        row);
    }

    // SportImAbi of the school in the school directory (Null: none).
    void sportInAbitur(const QVariant& value)
    {
        t.directory(QStringLiteral("UPDATE DBS SET SportImAbi = ? WHERE Schulnr = ?"),
                    {value, t.app.school.CurrentSchoolNumber});
    }

    // A candidate of the school with the columns given.
    void candidate(QHash<QString, QVariant> values)
    {
        // Filled in only when missing, so a test can store a row of another school or, with the
        // next default, an inactive one.
        if (!values.contains(QStringLiteral("zSNR")))
            values.insert(QStringLiteral("zSNR"), t.app.school.CurrentSchoolNumber);
        if (!values.contains(QStringLiteral("aktiv")))
            values.insert(QStringLiteral("aktiv"), true);
        insert(QStringLiteral("Satz93"), values);
    }

    void insert(const QString& table, const QHash<QString, QVariant>& values)
    {
        QStringList columns;
        QStringList marks;
        QVariantList params;
        // Names, marks and values are collected in one pass. The order of a QHash is arbitrary,
        // but the three lists still match each other.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        t.survey(u"INSERT INTO " + table + u" (" + columns.join(u", ") + u") VALUES (" + marks.join(u", ") + u')',
                 params);
    }

    // Runs the record checks of the given codes over the stored candidates
    // (mode 1), without the whole-form checks and the reconciliation; the
    // findings.
    QStringList runCandidateChecks(const QStringList& codes)
    {
        using namespace surveys::abitur::checks;
        AbiturRunDefinition def = AbiturCheckRunDefinition(t.app, windows);
        QList<AbiturCheck> chosen;
        // Keeps the definition's order and every entry with a chosen code; B14 stands there four
        // times at a GY school and then runs four times. A code the school form does not have is
        // left out without notice.
        for (const AbiturCheck& c : def.recordChecks)
            if (codes.contains(QString::fromLatin1(c.code)))
                chosen.append(c);
        def.recordChecks = chosen;
        def.wholeFormChecks.clear();
        def.afterWholeForm = nullptr;
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
        return findings();
    }

    // Runs the whole-form checks of the given codes (mode 1, no candidate
    // checks, no reconciliation); the findings.
    QStringList runWholeFormChecks(const QStringList& codes)
    {
        using namespace surveys::abitur::checks;
        AbiturRunDefinition def = AbiturCheckRunDefinition(t.app, windows);
        def.recordChecks.clear();
        QList<AbiturWholeFormCheck> chosen;
        for (const AbiturWholeFormCheck& c : def.wholeFormChecks)
            if (codes.contains(QString::fromLatin1(c.first)))
                chosen.append(c);
        // Without this a mistyped code would run nothing and look like a form without findings.
        EXPECT_EQ(chosen.size(), codes.size()) << "a code is not among the school's whole-form checks";
        def.wholeFormChecks = chosen;
        def.afterWholeForm = nullptr;
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
        return findings();
    }

    // Every finding of Beleg 12 as "<code>|<Id>|<Info>", sorted.
    QStringList findings()
    {
        QStringList found;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT Trim(Symbol), ID, Trim(Info) FROM PlausiTabelle WHERE Beleg = 12"));
        // A text that no test expects, because an empty list would pass as "no findings".
        if (!rs.ok())
            return {QStringLiteral("<findings unreadable>")};
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
            found << r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString();
        // The query has no ORDER BY, so sorting makes the result comparable with a fixed list.
        found.sort();
        return found;
    }

    testing_support::InstalledSchool t;
    // Handed to the run definition by reference or value as it requires; a test opens windows here
    // before running a check on the current record.
    testing_support::survey_windows::FakeWindows windows;
};

}  // namespace abitur_checks_testing
