#pragma once

// Runs leaver checks over tracks and leaver rows laid out by a test, on a
// fresh installation whose sample survey rows are gone; the rule tables are
// the sample's unless a test replaces a table's rows.
#include "surveys/scd012/LeaverFixture.h"

#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "support/FakeSurveyWindows.h"
#include "surveys/scd012/checks/LeaverCheckRun.h"

#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

namespace scd012_testing {

struct LeaverRowSpec {
    QString kind;
    QString birthYear = QStringLiteral("2005");
    QString nationality = QStringLiteral("000");
    int count = 1;
    int female = 0;
    QString section = {};       // V54SGL; the track's when empty
    QString subjectClass = {};  // V54FKNEU; the track's when empty
    QString secondFocus = {};   // V54FSP2; the track's when empty
};

class LeaverCheckHarness {
public:
    explicit LeaverCheckHarness(const QString& number = QStringLiteral("100005"),
                                const QString& form = QStringLiteral("BK"))
    {
        school(number, form);
    }

    void school(const QString& number, const QString& form)
    {
        t.logIn(number);
        SetSchoolKind(t.app, number, form);
        t.survey(QStringLiteral("DELETE FROM Satz54"));
        t.survey(QStringLiteral("DELETE FROM Satz51"));
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        plausi::State(t.app).rules = plausi::RuleTables();
    }

    // Replaces the rows of a table of KVQTABS.MDB.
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

    // A track of the school with its leaver rows; the id it got.
    qint64 track(QHash<QString, QVariant> values, const QVector<LeaverRowSpec>& rows = {})
    {
        const qint64 id = ++m_lastId;
        for (const char* text : {"V51JG", "V51SGL", "V51FKNEU", "V51SFZ", "V51FSP", "V51FSP2"})
            if (!values.contains(QString::fromLatin1(text)))
                values.insert(QString::fromLatin1(text), QString());
        if (!values.contains(QStringLiteral("V51SBH")))
            values.insert(QStringLiteral("V51SBH"), false);
        if (!values.contains(QStringLiteral("V51VORGABE")))
            values.insert(QStringLiteral("V51VORGABE"), false);
        AddTrack(t, id, values);
        for (const LeaverRowSpec& r : rows)
            Insert(t, QStringLiteral("Satz54"),
                   {{QStringLiteral("zSNR"), t.app.school.CurrentSchoolNumber},
                    {QStringLiteral("V54SatzID"), ++m_lastRowId},
                    {QStringLiteral("V54Satz51ID"), id},
                    {QStringLiteral("V54AART"), r.kind},
                    {QStringLiteral("V54JAHRG"), r.birthYear},
                    {QStringLiteral("V54NAT"), r.nationality},
                    {QStringLiteral("V5462"), r.count},
                    {QStringLiteral("V5462W"), r.female},
                    {QStringLiteral("V54SGL"), r.section.isEmpty() ? values.value(QStringLiteral("V51SGL")) : r.section},
                    {QStringLiteral("V54FKNEU"),
                     r.subjectClass.isEmpty() ? values.value(QStringLiteral("V51FKNEU")) : r.subjectClass},
                    // the other copies of the track's key
                    {QStringLiteral("V54JG"), values.value(QStringLiteral("V51JG"))},
                    {QStringLiteral("V54SFZ"), values.value(QStringLiteral("V51SFZ"))},
                    {QStringLiteral("V54FSP"), values.value(QStringLiteral("V51FSP"))},
                    {QStringLiteral("V54FSP2"),
                     r.secondFocus.isEmpty() ? values.value(QStringLiteral("V51FSP2")) : r.secondFocus}});
        return id;
    }

    // Runs the checks of the given codes of the school's variant over every
    // track (mode 1).
    QStringList runChecks(const QStringList& codes)
    {
        using namespace surveys::scd012::checks;
        LeaverRunDefinition def = LeaverCheckRunDefinition(t.app, windows);
        QList<LeaverCheck> chosen;
        for (const LeaverCheck& c : LeaverChecksOf(LeaverCheckVariantOf(t.app.school)))
            if (codes.contains(QString::fromLatin1(c.code)))
                chosen.append(c);
        EXPECT_EQ(chosen.size(), codes.size()) << "a code is not among the variant's checks";
        def.recordChecks = chosen;
        def.wholeFormChecks.clear();
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
        return findings();
    }

    // Every finding of Beleg 11 as "<code>|<Id>|<Info>", sorted.
    QStringList findings()
    {
        QStringList found;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT Trim(Symbol), ID, Trim(Info) FROM PlausiTabelle WHERE Beleg = 11"));
        if (!rs.ok())
            return {QStringLiteral("<findings unreadable>")};
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
            found << r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString();
        found.sort();
        return found;
    }

    testing_support::InstalledSchool t;
    testing_support::survey_windows::FakeWindows windows;

private:
    qint64 m_lastId = 0;
    qint64 m_lastRowId = 0;
};

}  // namespace scd012_testing
