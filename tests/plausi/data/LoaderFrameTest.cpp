/*
 * These cases cover what the loaders of check data have in common, not the contents of a single
 * table. A list of all of them, wrapped to one signature that returns a record count, is walked to
 * compare the status texts and to see how each behaves when its table is absent. The remaining
 * cases look at the column lookup beneath the loaders, and at a loader plugged into a real check
 * run, once over the stored records and once over the record in the open window.
 */
#include "CheckDataFixture.h"
#include "support/LoadedRows.h"

#include "core/database/DatabaseConnections.h"
#include "plausi/CheckRun.h"
#include "plausi/data/CheckData.h"
#include "plausi/data/LoaderFrame.h"
#include "support/TestApp.h"

#include <functional>

using namespace plausi::data;
using namespace testing_support;
using plausi::CheckRunMode;

namespace {

// Every loader, by name, with the status text it shows.
struct Loader {
    const char* name;
    const char* status;  // nullptr: shows none
    // The number of records; -1 when the load failed.
    std::function<int(core::App&, const OpenSurveyWindows&)> load;
};

// Keeps a failed load (-1) apart from a load that found nothing (0), a difference the failure test
// rests on.
template <typename T>
int countOf(const platform::Result<T>& loaded)
{
    return loaded.ok() ? static_cast<int>(loaded.value().size()) : -1;
}

// For loaders that return their records directly and so cannot report a failure. A Result never
// ends up here, because the overload above is the more specialised one and overload resolution
// prefers it.
template <typename T>
int countOf(const T& plain)
{
    return static_cast<int>(plain.size());
}

// Brings a loader that needs only the app to the common signature by ignoring the windows. The
// loader is copied into the lambda, so the list can outlive the call that built it.
template <typename Fn>
std::function<int(core::App&, const OpenSurveyWindows&)> tableLoader(Fn fn)
{
    return [fn](core::App& app, const OpenSurveyWindows&) { return countOf(fn(app)); };
}

// The counterpart for loaders that also take the open windows, which are passed on unchanged.
template <typename Fn>
std::function<int(core::App&, const OpenSurveyWindows&)> windowLoader(Fn fn)
{
    return [fn](core::App& app, const OpenSurveyWindows& w) { return countOf(fn(app, w)); };
}

// Built on the first call and shared afterwards. The names do more than label a failure: the
// failure test takes a name ending in "window" as a loader that reads a form, and looks up three
// of them literally, so renaming an entry changes what is expected of it.
const QList<Loader>& loaders()
{
    static const QList<Loader> all = {
        {"Satz81", "Lese Klassendaten ein", tableLoader(LoadCheckDataSatz81)},
        {"Satz81 window", "Lese KLD-Daten ein", windowLoader(LoadCheckDataSatz81FromForm)},
        {"Satz88", "Lese Schülersummen je Adresse ein", tableLoader(LoadCheckDataSatz88)},
        {"Satz89", "Lese Schülersummen ein", tableLoader(LoadCheckDataSatz89)},
        {"Satz91A", nullptr, tableLoader(LoadCheckDataSatz91A)},
        {"Satz91A window", "Lese Schüler im Einschulungsalter ein", windowLoader(LoadCheckDataSatz91AFromForm)},
        {"Satz61", "Lese Lehrerdaten ein", tableLoader(LoadCheckDataSatz61)},
        {"Satz61 window", "Lese Lehrerdaten ein", windowLoader(LoadCheckDataSatz61FromForm)},
        {"Satz71", "Lese Unterrichtsdaten ein", tableLoader(LoadCheckDataSatz71)},
        {"Satz71 window", "Lese UVD-Daten ein", windowLoader(LoadCheckDataSatz71FromForm)},
        {"Satz51", "Lese SCD012-Daten ein", tableLoader(LoadCheckDataSatz51)},
        {"Satz51 window", "Lese SCD012-Daten ein", windowLoader(LoadCheckDataSatz51FromForm)},
        {"Satz72", "Lese Wahlpflichtunterricht ein", tableLoader(LoadCheckDataSatz72)},
        {"Satz72 window", "Lese Wahlpflichtunterricht ein", windowLoader(LoadCheckDataSatz72FromForm)},
        {"Satz90", "Lese Teilnehmer/ -innen an Deutschfördergruppen ein", tableLoader(LoadCheckDataSatz90)},
        {"Satz90 window", "Lese Teilnehmer/ -innen an Deutschfördergruppen ein",
         windowLoader(LoadCheckDataSatz90FromForm)},
        {"Satz97", "Lese Internatsplätze ein", tableLoader(LoadCheckDataSatz97)},
        {"Satz97 window", "Lese Internatsplätze ein", windowLoader(LoadCheckDataSatz97FromForm)},
        {"Satz98", "Lese Daten für Zuwanderungsgeschichte ein", tableLoader(LoadCheckDataSatz98)},
        {"Satz98 window", "Lese Daten für Zuwanderungsgeschichte ein", windowLoader(LoadCheckDataSatz98FromForm)},
        {"Satz42", "Lese Religionszugehörigkeiten ein", tableLoader(LoadCheckDataSatz42)},
        {"Satz42 window", "Lese Religionszugehörigkeiten ein", windowLoader(LoadCheckDataSatz42FromForm)},
        {"Satz43", "Lese Zurückstellungen ein", tableLoader(LoadCheckDataSatz43)},
        {"Satz43 window", "Lese Zurückstellungen ein", windowLoader(LoadCheckDataSatz43FromForm)},
        {"Satz47", "Lese Betreuung ein", tableLoader(LoadCheckDataSatz47)},
        {"Satz47 window", "Lese Betreuung ein", windowLoader(LoadCheckDataSatz47FromForm)},
        {"Satz49", "Lese Praxiskurse 'Kein Abschluss ohne Anschluss' ein", tableLoader(LoadCheckDataSatz49)},
        {"Satz49 window", "Lese Praxiskurse KAoA ein", windowLoader(LoadCheckDataSatz49FromForm)},
    };
    return all;
}

class LoaderFrameTest : public CheckDataTest {};

TEST_F(LoaderFrameTest, StatusTextWhileLoadingThenReady)
{
    for (const Loader& l : loaders()) {
        SCOPED_TRACE(l.name);
        // The histories go on growing across loaders, so they are cleared here; otherwise first()
        // would still show the text of the first loader in the list.
        ui().statusHistory.clear();
        ui().busyHistory.clear();
        (void)l.load(app(), windows);
        // A loader without a text must leave both the status line and the busy cursor untouched,
        // not merely end in the ready state.
        if (!l.status) {
            EXPECT_TRUE(ui().statusHistory.isEmpty());
            EXPECT_TRUE(ui().busyHistory.isEmpty());
            continue;
        }
        // Ends the test here if nothing was shown, since first() and last() need at least one
        // entry.
        ASSERT_FALSE(ui().statusHistory.isEmpty());
        EXPECT_EQ(ui().statusHistory.first(), L(l.status) + u", bitte warten...");
        EXPECT_EQ(ui().statusHistory.last(), L("Bereit"));
        EXPECT_EQ(ui().busyHistory.first(), true);
        // The first entry shows that the busy cursor was switched on; this line shows that it is
        // off again once the load has returned.
        EXPECT_FALSE(ui().busyCursor);
    }
}

// The second query of a window loader announces itself with its own text: follow lines for a
// cursor on a main line, the main line for a cursor on a follow line, the other part classes for a
// class. The history is not cleared in between, which works because the three texts differ.
TEST_F(LoaderFrameTest, RelatedLinesShowTheirOwnTexts)
{
    windows.open(QStringLiteral("frmUVD223")).grid(QStringLiteral("Grid1")).row({{L("U71ZM"), L("H")}});
    (void)testing_support::Rows(LoadCheckDataSatz71FromForm(app(), windows));
    EXPECT_TRUE(ui().statusHistory.contains(L("Lese Unterrichtsdaten (Folgezeilen) ein, bitte warten...")));
    // Changes the kind in the row that is already there, so the same window now has a follow line
    // under the cursor. Adding a second row would leave the first one in place as H.
    windows.open(QStringLiteral("frmUVD223")).grid(QStringLiteral("Grid1")).rows.first()[L("U71ZM")] = L("F");
    (void)testing_support::Rows(LoadCheckDataSatz71FromForm(app(), windows));
    EXPECT_TRUE(ui().statusHistory.contains(L("Lese Unterrichtsdaten (Hauptzeile) ein, bitte warten...")));
    windows.open(QStringLiteral("frmKLD323")).grid(QStringLiteral("Grid1")).row({{L("K81JG"), L("05")}});
    (void)testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows));
    EXPECT_TRUE(ui().statusHistory.contains(L("Lese Teilklassendaten ein, bitte warten...")));
    EXPECT_EQ(ui().statusHistory.last(), L("Bereit"));
}

// Uses its own TestApp instead of the shared fixture, because it needs database files that open
// without trouble but hold no tables.
TEST(LoaderFrameFailures, ATableThatCannotBeReadIsAFailedLoadNotAnEmptyOne)
{
    // Four database files without tables: every loader that reads a table
    // fails (a run over no records would replace the findings and mark the
    // form checked); a window loader that reads only the window's cells gives
    // its one record. No loader shows a message: the run does.
    TestApp t;
    t.createDatabaseFiles();
    ASSERT_TRUE(core::OpenDatabases(t.app).ok());
    t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
    t.app.school.IsGeneralSchool = true;
    FakeWindows windows;
    // The window loaders that read stored rows besides the cells: the other
    // part classes, the stored hours, the unit's other lines.
    const QStringList readingStoredRows = {QStringLiteral("Satz81 window"), QStringLiteral("Satz61 window"),
                                           QStringLiteral("Satz71 window")};
    for (const Loader& l : loaders()) {
        SCOPED_TRACE(l.name);
        const QString name = QString::fromLatin1(l.name);
        // No window is open, yet a loader that reads only cells still gives one record: "Satz72
        // window" is expected to return 1. "Satz72" reads its table and "Satz71 window" looks for
        // stored lines, so both are expected to return -1.
        const bool cellsOnly = name.endsWith(u"window") && !readingStoredRows.contains(name);
        EXPECT_EQ(l.load(t.app, windows), cellsOnly ? 1 : -1);
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // The same must hold for a loader called with a run mode, as a check run does it: the error
    // arrives with its number and is not turned into an empty list.
    const auto entryAges = LoadSchoolEntryAgeCheckData(t.app, CheckRunMode::AllRecords, windows);
    ASSERT_FALSE(entryAges.ok());
    EXPECT_EQ(entryAges.error().number, 3078);
    core::CloseDatabases(t.app);
}

// A walk finds a column once and keeps where it is for the following rows;
// a name whose characters now lie where another name lay, and a list of
// fields changed in place, are found anew by their names.
TEST_F(LoaderFrameTest, ColumnsAreKnownByTheirNamesNotByWhereTheNamesLie)
{
    using namespace plausi::data::detail;
    insert(QStringLiteral("Satz71"), {{L("U71JG"), L("05")}, {L("U71P"), L("a")}, {L("U71FACH"), L("D")}});
    insert(QStringLiteral("Satz71"), {{L("U71JG"), L("06")}, {L("U71P"), L("b")}, {L("U71FACH"), L("E")}});
    struct Line {
        QString text;
    };
    QList<RecordField<Line>> fields = {Text("U71JG", &Line::text)};
    // The three names are copied one after another into this buffer, so they share one address. A
    // lookup that remembered the address alone would return the first column each time, "05",
    // "05", "05" for the first row instead of "05", "a", "D".
    char name[16];
    QStringList byName;
    QStringList byList;
    const platform::Status read = ForEachStoredRow(
        app(), QStringLiteral("SELECT U71JG, U71P, U71FACH FROM Satz71 WHERE zSNR = ? ORDER BY U71JG"),
        {app().school.CurrentSchoolNumber}, [&](const StoredRow& row) {
            for (const char* column : {"U71JG", "U71P", "U71FACH"}) {
                qstrcpy(name, column);
                byName.append(row.text(name));
            }
            // The list keeps its address and its length while its only entry changes from U71JG to
            // U71FACH and back. Positions remembered for the list without regard to the names
            // would give "05" twice for the first row, where "05" and "D" are expected.
            fields[0] = Text("U71JG", &Line::text);
            Line line;
            FillFromStored(line, row, fields);
            byList.append(line.text);
            fields[0] = Text("U71FACH", &Line::text);
            FillFromStored(line, row, fields);
            byList.append(line.text);
        });
    ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
    EXPECT_EQ(byName, names({"05", "a", "D", "06", "b", "E"}));
    EXPECT_EQ(byList, names({"05", "D", "06", "E"}));
}

// A check that counts what it sees.
QStringList g_seen;

// Notes the grade, parallel class and part of each record it is given, "05a01" for example, in the
// order of the calls. It is a plain function without captures, so the list lives at file scope and
// has to be cleared before each run.
bool SEEN(plausi::CheckRun<ClassCheckRow>&, const ClassCheckRow& r)
{
    g_seen.append(r.K81JG + r.K81P + r.K81TK);
    return true;
}

// Over all records the three stored classes are seen in order. For the current record the window's
// 05a02 comes first, followed by the other part of the same class, 05a01, from the table; 06b
// belongs to another class and is not seen.
TEST_F(LoaderFrameTest, LoaderServesACheckRunInBothModes)
{
    insert(QStringLiteral("Satz81"), {{L("K81JG"), L("05")}, {L("K81P"), L("a")}, {L("K81TK"), L("01")}});
    insert(QStringLiteral("Satz81"), {{L("K81JG"), L("05")}, {L("K81P"), L("a")}, {L("K81TK"), L("02")}});
    insert(QStringLiteral("Satz81"), {{L("K81JG"), L("06")}, {L("K81P"), L("b")}, {L("K81TK"), L("")}});
    windows.open(QStringLiteral("frmKLD323"))
        .grid(QStringLiteral("Grid1"))
        .row({{L("K81JG"), L("05")}, {L("K81P"), L("a")}, {L("K81TK"), L("02")}});

    plausi::CheckRunDefinition<ClassCheckRow> def;
    def.beleg = 8;
    def.wholeFormId = QStringLiteral("KLD-Gesamtfehler");
    // The loader takes the open windows as a further argument, and binding them here leaves the
    // app and the run mode for the run to supply. The same definition can thus serve both modes
    // below.
    def.loadRecords = BindWindows(LoadClassCheckData, windows);
    // The return type is spelled out so that the sum becomes a QString inside the lambda. Where
    // Qt's string builder is switched on, the sum would otherwise be an expression that still
    // refers to the record's fields.
    def.recordKey = [](const ClassCheckRow& r) -> QString { return r.K81JG + r.K81P + r.K81TK; };
    def.recordChecks = {{"SEEN", SEEN}};

    g_seen.clear();
    plausi::RunChecks(app(), def, CheckRunMode::AllRecords);
    EXPECT_EQ(g_seen, (QStringList{L("05a01"), L("05a02"), L("06b")}));
    g_seen.clear();
    plausi::RunChecks(app(), def, CheckRunMode::CurrentRecord);
    // The record under the cursor stays in front although its part 02 would sort after 01.
    EXPECT_EQ(g_seen, (QStringList{L("05a02"), L("05a01")}));
}

}  // namespace
