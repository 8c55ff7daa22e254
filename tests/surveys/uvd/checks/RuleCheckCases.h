#pragma once

// Cases of the teaching checks over the office's rule tables: a school form,
// the rows of the rule tables the case needs (each table emptied first), the
// lines of the case (of unit "0001" unless given) and the line looked at,
// and how many findings of the code that line (or the whole survey) gets in
// a full run.
#include "TeachingCheckHarness.h"

#include "plausi/PlausiState.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace uvd_testing {

struct Line {
    const char* kind = "H";
    const char* jg = "";
    const char* p = "";
    const char* bg = "";
    const char* ag = "";
    int wst = 0;
    const char* fach = "";
    const char* lehk = "";
    int s = 0;
    int sw = 0;
    const char* tk = "";
    const char* bu = "";
    int fremd = 0;
    const char* unit = "0001";
};

// A team-teaching line beside the unit's main line.
inline const Line kTeam{"T", "", "", "", "", 2, "", "CD"};

// A rule table of KVQTABS.MDB with only the given rows.
struct Table {
    const char* name;
    QStringList columns;
    QList<QVariantList> rows;
};

inline void Fill(TeachingRunFixture& f, const Table& table)
{
    const QString name = QString::fromUtf8(table.name);
    f.t.keyTables(u"DELETE FROM " + name);
    QStringList marks;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        marks << QStringLiteral("?");
    for (const QVariantList& row : table.rows)
        f.t.keyTables(u"INSERT INTO " + name + u" (" + table.columns.join(u", ") + u") VALUES ("
                          + marks.join(u", ") + u')',
                      row);
}

inline QString AddLine(TeachingRunFixture& f, const Line& l)
{
    const QString unit = QLatin1String(l.unit);
    const int id = f.line(unit, QLatin1String(l.kind),
                          {{QStringLiteral("U71JG"), QLatin1String(l.jg)},
                           {QStringLiteral("U71P"), QLatin1String(l.p)},
                           {QStringLiteral("U71BG"), QLatin1String(l.bg)},
                           {QStringLiteral("U71AG"), QLatin1String(l.ag)},
                           {QStringLiteral("U71WST"), l.wst},
                           {QStringLiteral("U71FACH"), QLatin1String(l.fach)},
                           {QStringLiteral("U71LEHK"), QString::fromUtf8(l.lehk)},
                           {QStringLiteral("U71S"), l.s},
                           {QStringLiteral("U71SW"), l.sw},
                           {QStringLiteral("U71TK"), QLatin1String(l.tk)},
                           {QStringLiteral("U71BU"), QLatin1String(l.bu)},
                           {QStringLiteral("U71FREMD"), l.fremd},
                           {QStringLiteral("U71UEFZ"), f.lastId + 1}});
    return unit + QString::number(id);
}

// The hour model: lesson hours of 45 minutes, or minutes.
inline void MinuteModel(TeachingRunFixture& f)
{
    f.t.app.school.MinutesPerUnit = 1;
    f.t.app.school.UnitsPerLessonHour = 45;
}

struct Case {
    const char* what;
    const char* form;
    std::vector<Line> lines;
    std::size_t looked;  // index in lines, or kWholeSurvey
    const char* code;
    int found;
    std::function<void(TeachingRunFixture&)> setUp = {};
};

// Runs each case on a fresh installation whose rule tables hold the
// fixture's rows.
inline void RunCases(const std::vector<Table>& tables, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QLatin1String(c.form));
        for (const Table& table : tables)
            Fill(f, table);
        if (c.form == std::string_view("WB")) {
            // The college's track "R", as its attached school forms would
            // choose it.
            EXPECT_TRUE(plausi::State(f.t.app).rules.load(
                f.t.app, {QStringLiteral("SF_Kennzeichen"),
                          [](core::App&) {
                              return platform::db::BoundStatement{
                                  QStringLiteral("SELECT Kennzeichen FROM SF_Kennzeichen WHERE Kennzeichen = 'R'"), {}};
                          },
                          {{QStringLiteral("Kennzeichen")}}}).ok());
        }
        if (c.setUp)
            c.setUp(f);
        QStringList ids;
        for (const Line& l : c.lines)
            ids.append(AddLine(f, l));
        f.run(plausi::CheckRunMode::AllRecords, surveys::uvd::checks::TeachingChecks());
        const QString id = c.looked == kWholeSurvey ? surveys::uvd::checks::kTeachingWholeSurveyId
                                                    : ids.at(static_cast<qsizetype>(c.looked));
        EXPECT_EQ(CountOf(f, id, c.code), c.found) << f.findings().join(u' ').toStdString();
    }
}

}  // namespace uvd_testing
