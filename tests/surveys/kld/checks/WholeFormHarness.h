#pragma once

// Runs whole-form checks of the class run over classes laid out by a test,
// with the school's rows (totals sheet, master record, directory entries)
// written into the installation first; the findings are read back as
// "<code>" or, with an Info, "<code>|<Info>". Every finding must carry the
// whole-form Id.
#include "core/App.h"
#include "support/LoadedRows.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/data/ClassCheckData.h"
#include "support/FakeSurveyWindows.h"
#include "support/InstalledSchool.h"
#include "surveys/kld/ClassFixture.h"
#include "surveys/kld/checks/WholeFormChecks.h"

#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>

#include <gtest/gtest.h>

namespace surveys_testing {

using surveys::kld::checks::ClassFormFn;
using surveys::kld::checks::ClassRunData;

struct FormSchool {
    QString form = QStringLiteral("G ");  // school form
    int survey = 4;
    // Further settings of the school: kind code, attached forms, flags.
    std::function<void(core::SchoolContext&)> adjust = {};
    // The run's further data (class totals, origin rows ...), after the
    // sheets were loaded from the installation.
    std::function<void(ClassRunData&)> data = {};
};

class WholeFormHarness {
public:
    WholeFormHarness() { clearSchoolRows(); }

    static constexpr const char* kSchool = "100001";

    // The school's rows of the survey and directory tables the whole-form
    // checks read, removed so that each test writes its own.
    void clearSchoolRows()
    {
        const QVariantList school{QString::fromLatin1(kSchool)};
        for (const char* table : {"Satz84", "Satz88", "Satz89", "Satz01", "Satz51", "Satz81"})
            t.survey(QStringLiteral("DELETE FROM %1 WHERE zSNR = ?").arg(QLatin1String(table)), school);
        t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = ?"), school);
    }

    // A row of a survey table of the school with the given values.
    void surveyRow(const QString& table, const QVariantMap& values)
    {
        QStringList columns{QStringLiteral("zSNR")};
        QStringList marks{QStringLiteral("?")};
        QVariantList params{QString::fromLatin1(kSchool)};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns.append(it.key());
            marks.append(QStringLiteral("?"));
            params.append(it.value());
        }
        t.survey(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u", "), marks.join(u", ")),
                 params);
    }

    void sheet(const QVariantMap& values) { surveyRow(QStringLiteral("Satz84"), values); }
    void master(const QVariantMap& values) { surveyRow(QStringLiteral("Satz01"), values); }

    // A complete sheet with every line 0 and the given values on top.
    void zeroSheet(const QVariantMap& values = {})
    {
        QVariantMap all;
        for (const char* column :
             {"K84S",    "K84SW",    "K84AL",    "K84ALW",   "K84BEH",   "K84BEHW",  "K84X95",   "K84X95W",
              "K84X96",  "K84X96W",  "K84X98",   "K84X98W",  "K84X99",   "K84X99W",  "K84GEMU",  "K84GEMUW",
              "K84X101", "K84X101W", "K84X105",  "K84X105W", "K84X107",  "K84X107W", "K84X108",  "K84X108W",
              "K84X109", "K84X109W", "K84X110",  "K84X110W", "K84DIV",   "K84OAGR"})
            all.insert(QString::fromLatin1(column), 0);
        all.insert(values);
        sheet(all);
    }

    // An entry of the school in the directory's WeitereSF.
    void directoryEntry(const QVariant& sgl, const QVariant& fsp)
    {
        t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(kSchool), sgl, fsp});
    }

    void operationKeyDate(const QVariant& date)
    {
        t.directory(QStringLiteral("UPDATE DBS SET SchBetrSchlDatum = ? WHERE Schulnr = ?"),
                    {date, QString::fromLatin1(kSchool)});
    }

    // Sets the school up as the run would see it.
    void prepare(const FormSchool& school)
    {
        surveys_testing::SetSchoolKind(t.app, QString::fromLatin1(kSchool), school.form);
        t.app.school.IsAllDaySchool = false;
        if (school.adjust)
            school.adjust(t.app.school);
        t.app.SurveyNumber = school.survey;
    }

    // Runs the checks (with their codes) over the classes in mode 1.
    QStringList run(const FormSchool& school, const QVector<plausi::data::ClassCheckRow>& classes,
                    const QList<surveys::kld::checks::ClassFormCheck>& checks)
    {
        prepare(school);
        surveys::kld::checks::ClassRunDefinition def = surveys::kld::checks::ClassCheckRunDefinition(t.app, windows);
        def.loadRuleTables = nullptr;
        def.releaseRuleTables = nullptr;
        def.loadRecords = [classes](core::App&, plausi::CheckRunMode) { return classes; };
        def.loadExtra = [data = school.data](core::App& app, plausi::CheckRunMode) {
            ClassRunData d;
            d.schoolTotals = testing_support::Rows(plausi::data::LoadSatz84Row(app));
            d.addressTotals = testing_support::Rows(plausi::data::LoadCheckDataSatz88(app));
            d.hospitalTotals = testing_support::Rows(plausi::data::LoadCheckDataSatz89(app));
            if (data)
                data(d);
            return d;
        };
        def.prepareRecord = nullptr;
        def.storeCounters = nullptr;
        def.recordChecks = {};
        def.wholeFormChecks = checks;
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
        return wholeFormFindings();
    }

    QStringList run(const FormSchool& school, const QVector<plausi::data::ClassCheckRow>& classes, const char* code,
                    ClassFormFn check)
    {
        return run(school, classes, {{code, check}});
    }

    QStringList wholeFormFindings()
    {
        QStringList out;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT ID, Trim(Symbol), Info FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = ?"),
            {QString::fromLatin1(kSchool)});
        if (!rs.ok())
            return {QStringLiteral("<findings unreadable>")};
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
            EXPECT_EQ(r.value(0).toString(), QStringLiteral("KLD-Gesamtfehler"));
            const QString info = r.value(2).toString();
            out.append(info.trimmed().isEmpty() ? r.value(1).toString() : r.value(1).toString() + u'|' + info);
        }
        return out;
    }

    testing_support::InstalledSchool t;
    testing_support::survey_windows::FakeWindows windows;
};

// A class row with the given key, pupils and further values.
inline plausi::data::ClassCheckRow FormClass(const QString& grade, const QString& parallel = QStringLiteral("a"),
                                             const std::function<void(plausi::data::ClassCheckRow&)>& change = {})
{
    plausi::data::ClassCheckRow r;
    r.K81JG = grade;
    r.K81P = parallel;
    r.K81S = 20;
    r.K81SW = 10;
    r.K81OF = QStringLiteral("1");
    if (change)
        change(r);
    return r;
}

}  // namespace surveys_testing
