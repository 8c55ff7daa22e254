#pragma once

// Runs single class checks over classes laid out by a test: the run's
// records are the given rows, its class group the given group rows (for
// every class), and the findings are read back by class Id. The guard of
// the check's table row, when given, decides whether it runs.
#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/FakeSurveyWindows.h"
#include "support/InstalledSchool.h"
#include "surveys/kld/ClassFixture.h"
#include "surveys/kld/checks/ClassChecks.h"

#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace surveys_testing {

using surveys::kld::checks::ClassRun;
using ClassCheckFn = bool (*)(ClassRun&, const plausi::data::ClassCheckRow&);

struct ClassSchool {
    QString form;         // school form, e.g. "GY"
    QString kind;         // SchoolKindCode
    QString lookup;       // the number the office's special numbers see; the school's own when empty
    bool openAllDay = false;
    // Further settings of the school: attached forms, all-day status, owner.
    std::function<void(core::SchoolContext&)> adjust = {};
    // The survey of the run, and the run's further data (origin rows ...).
    int survey = 4;
    std::function<void(surveys::kld::checks::ClassRunData&)> data = {};
};

class ClassCheckHarness {
public:
    // The Ids of the classes for which the check recorded its code, in the
    // order of the rows; no Info is expected.
    QStringList failingIds(const ClassSchool& school, const QVector<plausi::data::ClassCheckRow>& rows,
                           ClassCheckFn check, const char* code,
                           const std::optional<QVector<plausi::data::ClassCheckRow>>& group = std::nullopt,
                           ClassCheckFn guard = nullptr)
    {
        return run(school, rows, {{code, check, guard}}, code, group);
    }

    // A sequence of checks with their guards over the rows: "<Id>|<code>"
    // of every finding.
    QStringList findingsOf(const ClassSchool& school, const QList<surveys::kld::checks::ClassCheck>& checks,
                           const QVector<plausi::data::ClassCheckRow>& rows)
    {
        return run(school, rows, checks, nullptr, std::nullopt);
    }

    // "<Id>|<code>|<Info>" of every finding of the checks over the rows; an
    // empty Info is stored as one blank.
    QStringList findingsWithInfo(const ClassSchool& school, const QList<surveys::kld::checks::ClassCheck>& checks,
                                 const QVector<plausi::data::ClassCheckRow>& rows)
    {
        (void)run(school, rows, checks, nullptr, std::nullopt);
        QStringList out;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT ID, Trim(Symbol), Info FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = ?"),
            {t.app.school.CurrentSchoolNumber});
        if (!rs.ok())
            return {QStringLiteral("<findings unreadable>")};
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
            out.append(r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString());
        return out;
    }

    QStringList run(const ClassSchool& school, const QVector<plausi::data::ClassCheckRow>& rows,
                    const QList<surveys::kld::checks::ClassCheck>& checks, const char* code,
                    const std::optional<QVector<plausi::data::ClassCheckRow>>& group)
    {
        SetSchoolKind(t.app, QStringLiteral("100001"), school.form);
        t.app.school.SchoolKindCode = school.kind;
        t.app.school.IsOpenAllDaySchool = school.openAllDay;
        if (school.adjust)
            school.adjust(t.app.school);
        if (school.adjust)
            school.adjust(t.app.school);
        t.app.SurveyNumber = school.survey;
        surveys::kld::checks::ClassRunDefinition def =
            surveys::kld::checks::ClassCheckRunDefinition(t.app, windows);
        def.loadRuleTables = nullptr;
        def.releaseRuleTables = nullptr;
        def.loadRecords = [rows](core::App&, plausi::CheckRunMode) { return rows; };
        const QString lookup = school.lookup.isEmpty() ? QStringLiteral("100001") : school.lookup;
        def.loadExtra = [lookup, data = school.data](core::App&, plausi::CheckRunMode) {
            surveys::kld::checks::ClassRunData d;
            d.lookupSchoolNumber = lookup;
            if (data)
                data(d);
            return d;
        };
        def.prepareRecord = [group](ClassRun& run, const plausi::data::ClassCheckRow& c) {
            QVector<plausi::data::ClassCheckRow> rowsOfGroup;
            if (group) {
                rowsOfGroup = *group;
            } else {
                for (const auto& r : run.records())
                    if (r.K81JG == c.K81JG && r.K81P == c.K81P)
                        rowsOfGroup.append(r);
            }
            run.extra().classGroupRows = rowsOfGroup;
            return platform::Status();
        };
        def.storeCounters = nullptr;
        def.recordChecks = checks;
        def.wholeFormChecks.clear();
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
        QStringList ids;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT ID, Trim(Symbol), Info FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = ?"),
            {t.app.school.CurrentSchoolNumber});
        if (!rs.ok())
            return {QStringLiteral("<findings unreadable>")};
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
            const QString symbol = r.value(1).toString();
            const QString id = r.value(0).toString();
            if (!code)
                ids.append(id + u'|' + symbol);
            else
                ids.append(symbol == QLatin1String(code) ? id : id + u'?' + symbol);
            if (!r.value(2).toString().trimmed().isEmpty())
                ids.append(QStringLiteral("<with Info>"));
        }
        return ids;
    }

    testing_support::InstalledSchool t;
    testing_support::survey_windows::FakeWindows windows;
};

}  // namespace surveys_testing
