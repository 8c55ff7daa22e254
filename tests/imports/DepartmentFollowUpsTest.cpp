#include "imports/DepartmentDataImport.h"
#include "imports/ImportChain.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <algorithm>

using imports_testing::kSchool;
using testing_support::InstalledSchool;

namespace {

// The recodes a department-data reading runs after a window's rows came in
// cannot write: each is noted among the passes that failed, and the warning
// at the end names it with the engine's message.
TEST(DepartmentFollowUpsTest, ARecodeThatCannotWriteIsNamedAmongTheFailedPasses)
{
    struct Case {
        const char* window;  // the row of DepartmentImportWindows
        const char* table;   // whose updates fail
        const char* row;     // a row the recode would change
        const char* pass;    // named in the warning
    };
    const Case cases[] = {
        {"class", "Satz98", "INSERT INTO Satz98 (zSNR, X98KLAKX) VALUES (?, 'EPa')", "Umschlüsseln der Klassendaten"},
        {"teaching", "Satz71", "INSERT INTO Satz71 (zSNR, U71UENR, U71FACH) VALUES (?, '0001', 'E5')",
         "Umschlüsseln der Bildungsgänge der Unterrichtsdaten"},
        {"leavers", "Satz51", "INSERT INTO Satz51 (zSNR, V51VORGABE, V51FSP) VALUES (?, 0, 'PE')",
         "Umschlüsseln der Abgängerdaten"},
    };
    InstalledSchool t;
    t.logIn(kSchool);
    t.app.school.SchoolForm = QStringLiteral("R ");
    const QString survey = t.app.paths.SurveyDbPath;
    const auto& windows = imports::DepartmentImportWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const auto w = std::find_if(windows.begin(), windows.end(),
                                    [&](const imports::DepartmentImportWindow& x) { return x.kind == QLatin1String(c.window); });
        ASSERT_NE(w, windows.end());
        ASSERT_TRUE(w->rederive);
        t.survey(QString::fromUtf8(c.row), {kSchool});
        testing_support::FailWritesTo(survey, QString::fromLatin1(c.table), QStringLiteral("UPDATE"));
        imports::FollowUpFailures failures;
        w->rederive(t.app, failures);
        testing_support::LetWritesSucceed(survey);

        EXPECT_TRUE(failures.any());
        t.ui.messages.clear();
        failures.show(t.app, QStringLiteral("Abteilungsdaten"));
        EXPECT_EQ(t.ui.messages.size(), 1);
        if (!t.ui.messages.isEmpty()) {
            EXPECT_TRUE(t.ui.lastMessage().text.contains(u"- " + QString::fromUtf8(c.pass) + u": "))
                << t.ui.lastMessage().text.toStdString();
        }
    }
}

// A reading that stored nothing (cancelled at a question, refused, failed)
// is followed by no re-derivation: the school's rows stay exactly as they
// were. A reading that read is followed by them.
TEST(DepartmentFollowUpsTest, NothingRunsAfterAReadingThatStoredNothing)
{
    InstalledSchool t;
    t.logIn(kSchool);
    t.app.school.SchoolForm = QStringLiteral("R ");
    // A class key of the school-entry phase the class recode renames.
    t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX) VALUES (?, 'EPa')"), {kSchool});
    const auto keys = [&] {
        return t.surveyValue(QStringLiteral("SELECT X98KLAKX FROM Satz98 WHERE zSNR = ?"), {kSchool}).toString();
    };
    const QString file = t.writeFile(QStringLiteral("abt.txt"), "00");
    struct Case {
        const char* name;
        transfer::reader::ReadingResult result;
        bool surveyWindows;
    };
    const Case cases[] = {
        {"survey level, ended early", transfer::reader::ReadingResult::EndedEarly, false},
        {"survey level, refused", transfer::reader::ReadingResult::Refused, false},
        {"survey window, ended early", transfer::reader::ReadingResult::EndedEarly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        imports::DepartmentImportServices services;
        int reads = 0;
        services.read = [&](core::App&, transfer::reader::RecordFileValues&, const QString&,
                            const transfer::reader::ReadingServices&) {
            ++reads;
            return c.result;
        };
        t.ui.messages.clear();
        t.ui.queueFile(file);
        if (c.surveyWindows)
            EXPECT_TRUE(imports::ImportDepartmentDataOfSurveyWindows(t.app, QStringLiteral("frmKLD323"), services));
        else
            imports::ImportDepartmentData(t.app, services);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(keys(), QStringLiteral("EPa"));
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
    // After a reading that read, the recode runs.
    imports::DepartmentImportServices services;
    services.read = [](core::App&, transfer::reader::RecordFileValues&, const QString&, const transfer::reader::ReadingServices&) {
        return transfer::reader::ReadingResult::Read;
    };
    t.ui.queueFile(file);
    imports::ImportDepartmentData(t.app, services);
    EXPECT_NE(keys(), QStringLiteral("EPa"));
}

}  // namespace
