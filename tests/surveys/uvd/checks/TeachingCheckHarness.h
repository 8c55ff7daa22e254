#pragma once

#include "surveys/uvd/checks/TeachingCheckRun.h"
#include "surveys/uvd/checks/TeachingCheckSteps.h"

#include "core/App.h"
#include "core/forms/ActiveSurveyForm.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/FakeSurveyWindows.h"
#include "support/InstalledSchool.h"
#include "surveys/uvd/TeachingFixture.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <cstddef>

namespace uvd_testing {

// The view a run gets from the open teaching window.
struct FakeTeachingView : plausi::SurveyFormView {
    void storeCounters(const plausi::RecordCounters& c) override { stored.append(c); }
    void showWholeFormButton(bool visible) override { shown.append(visible); }
    void paintWholeFormButton(quint32 colour) override { painted.append(colour); }
    QList<plausi::RecordCounters> stored;
    QList<bool> shown;
    QList<quint32> painted;
};

// An installation with one school, its teaching lines written row by row,
// and the run started with the checks the test gives.
class TeachingRunFixture {
public:
    explicit TeachingRunFixture(const QString& schoolForm = QStringLiteral("BK")) { asSchool(schoolForm); }

    void asSchool(const QString& schoolForm, const QString& number = QStringLiteral("100005"))
    {
        SetSchoolKind(t.app, number, schoolForm);
        t.app.school.MinutesPerUnit = 45;
        t.app.school.UnitsPerLessonHour = 1;
        t.app.paths.SurveyDbDir = t.app.paths.WorkDir;
    }
    const QString& school() const { return t.app.school.CurrentSchoolNumber; }

    // A line with the given columns; returns its id.
    int line(const QString& unit, const QString& kind, const QVariantMap& more = {})
    {
        QVariantMap columns = more;
        columns.insert(QStringLiteral("U71SatzID"), ++lastId);
        AddLine(t, school(), unit, kind, columns);
        return lastId;
    }
    void lineWithoutUnit(const QString& kind)
    {
        t.survey(QStringLiteral("INSERT INTO Satz71 (U71SatzID, zSNR, U71ZM) VALUES (?, ?, ?)"),
                 {++lastId, school(), kind});
    }

    void classRow(const QVariantMap& columns)
    {
        QStringList names{QStringLiteral("zSNR")};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{school()};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        t.survey(u"INSERT INTO Satz81 (" + names.join(u", ") + u") VALUES (" + marks.join(u", ") + u')', values);
    }

    void finding(const QString& id, const QString& code)
    {
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES (?, 7, ?, ?, '1')"),
                {school(), id, code});
    }

    // "Id|code|Art" of the school's findings of Beleg 7.
    QStringList findings()
    {
        QStringList out;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT ID & '|' & Trim(Symbol) & '|' & ART FROM PlausiTabelle WHERE zSNR = ? And Beleg = 7 "
                           "ORDER BY ID, Symbol"),
            {school()});
        for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
            out.append(rs.value()->value(0).toString());
        return out;
    }

    // The teaching window with Grid1 on one line, given cell by cell.
    void openWindowOn(const QMap<QString, QString>& cells)
    {
        auto& grid = windows.open(core::TeachingFormName(t.app.school)).grid(QStringLiteral("Grid1"));
        grid = {};
        grid.row(cells);
    }

    void run(plausi::CheckRunMode mode, const surveys::uvd::checks::TeachingCheckFunctions& functions,
             plausi::SurveyFormView* view = nullptr)
    {
        const auto def = surveys::uvd::checks::TeachingCheckRunDefinition(t.app, windows, functions);
        plausi::RunChecks(t.app, def, mode, view);
    }

    testing_support::InstalledSchool t;
    testing_support::survey_windows::FakeWindows windows;
    int lastId = 0;
};

// A copy of a value with one change made to it.
template <typename T, typename Change>
T With(T value, const Change& change)
{
    change(value);
    return value;
}

// How many findings of the code a line (or the whole survey) got.
inline qsizetype CountOf(TeachingRunFixture& f, const QString& id, const char* code)
{
    qsizetype n = 0;
    for (const QString& finding : f.findings())
        if (finding.startsWith(id + u'|' + QLatin1String(code) + u'|'))
            ++n;
    return n;
}

// The index of a case's looked-at line that stands for the whole survey.
constexpr std::size_t kWholeSurvey = 99;

}  // namespace uvd_testing
