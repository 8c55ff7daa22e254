/*
 * Seeds and reads back the database rows that the examination tests work on. LogInDemoSchool comes
 * first, since it sets the current school number that the other helpers fall back on as zSNR.
 * AddCandidate writes Satz93 in the survey database, while AddFinding and TotalCheckDate use the
 * admin database. Findings and Candidates flatten rows into ordered strings, so a test can compare
 * a whole table state with one QStringList.
 */
#pragma once

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace abitur_testing {

// The tail of the entry messages that ask for a key from the pick list.
inline const QString kList = QStringLiteral("\r\nBitte wählen Sie den korrekten Schlüssel aus\r\nder Auswahlbox.");

// Logs a demo school in with the school kind its master data give
// (GY 100002, GE 100003, WB 100006, FW 100007), without reading them.
inline void LogInDemoSchool(testing_support::InstalledSchool& t, const QString& number)
{
    t.logIn(number);
    core::SchoolContext& s = t.app.school;
    const struct {
        const char* number;
        const char* form;
        const char* formNumber;
    } kinds[] = {{"100002", "GY", "20"}, {"100003", "GE", "15"}, {"100006", "WB", "25"}, {"100007", "FW", "17"}};
    for (const auto& k : kinds) {
        if (number != QLatin1String(k.number))
            continue;
        s.SchoolForm = QLatin1String(k.form);
        s.SchoolFormNumber = QLatin1String(k.formNumber);
    }
    // These flags are derived after the table lookup, so they follow the form set above: WB gives
    // adult education, FW Waldorf, and GY or GE the general school. For a number outside the table
    // the loop changes nothing, and the flags follow the form that logIn left.
    s.IsAdultEducationCollege = s.SchoolForm == u"WB";
    s.IsWaldorfSchool = s.SchoolForm == u"FW";
    s.IsGeneralSchool = !s.IsAdultEducationCollege && !s.IsWaldorfSchool;
}

// A candidate of the logged-in school: number, birth year, memo and counts.
struct Candidate {
    QString number;
    QString birthYear = QStringLiteral("2005");
    QString memo;
    int hard = 0;
    int must = 0;
    int hints = 0;
    bool active = true;
};

inline void AddCandidate(testing_support::InstalledSchool& t, const Candidate& c,
                         const QString& school = QString())
{
    // An empty school argument means the logged-in school; a test passes another number to plant a
    // row that must stay untouched. X93NOTE gets the same grade for every candidate, and X93BKZ
    // and X93SGL are not written, so a test that needs other values updates the row afterwards.
    t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93GEB, X93MEMO, X93NOTE, HFehler, MFehler, Hinweis, "
                            "aktiv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {school.isEmpty() ? t.app.school.CurrentSchoolNumber : school, c.number, c.birthYear, c.memo,
              QStringLiteral("2,0"), c.hard, c.must, c.hints, c.active});
}

inline void AddFinding(testing_support::InstalledSchool& t, int beleg, const QString& id, const QString& symbol)
{
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART, Info) VALUES (?, ?, ?, ?, '1', ' ')"),
            {t.app.school.CurrentSchoolNumber, beleg, id, symbol});
}

// The school's findings as "Beleg|Id|Symbol", ordered.
inline QStringList Findings(testing_support::InstalledSchool& t)
{
    QStringList out;
    auto rs = t.app.db.AdminDb->openRecordset(
        QStringLiteral("SELECT Beleg, ID, Symbol FROM PlausiTabelle WHERE zSNR = ? ORDER BY Beleg, ID, Symbol"),
        {t.app.school.CurrentSchoolNumber});
    // A failed query is recorded as a test failure and gives an empty list. ASSERT_TRUE can't be
    // used here, because it returns without a value and so needs a void function.
    EXPECT_TRUE(rs.ok());
    if (!rs.ok())
        return out;
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        out << platform::db::toText(r.value(0)) + u'|' + platform::db::toText(r.value(1)).trimmed() + u'|'
                   + platform::db::toText(r.value(2)).trimmed();
    return out;
}

// The school's candidates as "number:memo", by number.
inline QStringList Candidates(testing_support::InstalledSchool& t, const QString& school = QString())
{
    QStringList out;
    auto rs = t.app.db.SurveyDb->openRecordset(
        QStringLiteral("SELECT X93SLN, X93MEMO FROM Satz93 WHERE zSNR = ? ORDER BY X93SLN"),
        {school.isEmpty() ? t.app.school.CurrentSchoolNumber : school});
    EXPECT_TRUE(rs.ok());
    if (!rs.ok())
        return out;
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        out << platform::db::toText(r.value(0)) + u':' + platform::db::toText(r.value(1));
    return out;
}

// A failed read gives the same empty string as an empty value, so a comparison with an expected
// date fails in both cases.
inline QString TotalCheckDate(testing_support::InstalledSchool& t)
{
    auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = ?"),
                                      {t.app.school.CurrentSchoolNumber});
    return v.ok() ? v.value().toString() : QString();
}

}  // namespace abitur_testing
