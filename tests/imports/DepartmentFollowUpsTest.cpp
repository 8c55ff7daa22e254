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

}  // namespace
