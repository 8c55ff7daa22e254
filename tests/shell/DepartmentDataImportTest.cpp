#include "shell/DataImportMenus.h"

#include "ShellFixture.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "school/SchoolMasterData.h"
#include "support/DatabaseFaults.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"
#include "imports/DepartmentDataImport.h"
#include "imports/PupilImportMark.h"
#include "surveys/common/SurveyFormRefresh.h"
#include "transfer/layouts/RecordLayouts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using shell_testing::SetSchoolForm;
using testing_support::FakeSurveyForm;
using testing_support::InstalledSchool;
using transfer::reader::ReadingResult;
using transfer::reader::ReadingServices;
using transfer::reader::RecordFileValues;

TEST(DepartmentImportSourceTest, TheActiveWindowDecidesTheKindOfImport)
{
    const std::pair<const char*, int> cases[] = {
        {"frmLID123", 1},        {"frmKLD323", 2},         {"frmKLD323BK_Alter", 2}, {"frmKLD323_Eingang", 12},
        {"frmUVD223BK", 3},      {"frmSCD012A", 4},        {"frmSCD011_7", 5},       {"frmABIERGA", 7},
        {"frmMigration", 8},     {"frmInternat", 9},       {"frmX99SPRACHE", 10},    {"frmX92Fakir", 11},
        {"frmDependancen", 22},  {"frmFördgrBK", 24},      {"frmWahlpflicht", 25},   {"frmLID123x", 11},
        {"", 11},
    };
    for (const auto& [form, source] : cases)
        EXPECT_EQ(imports::DepartmentImportSource(QString::fromUtf8(form)), source) << form;
}

class DepartmentDataImportTest : public shell_testing::InstalledShellTest {
protected:
    DepartmentDataImportTest() : InstalledShellTest(QStringLiteral("100003"))
    {
        SetSchoolForm(t.app.school, QStringLiteral("GE"));
        t.keyTables(QStringLiteral("INSERT INTO Nationalitäten (Schlüssel, Klartext, flag) VALUES ('170', 'Neu', '1')"));
        services.read = [this](core::App&, RecordFileValues& values, const QString& path, const ReadingServices&) {
            reads.append({values.ImportSource, path});
            return ReadingResult::Read;
        };
        clear("Satz83");
        t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83NAT) VALUES (?, '133')"), {school()});
    }

    const QString& school() { return t.app.school.CurrentSchoolNumber; }
    void clear(const char* table)
    {
        t.survey(u"DELETE FROM " + QString::fromLatin1(table) + u" WHERE zSNR = ?", {school()});
    }
    QString value(const QString& statement) { return t.surveyValue(statement, {school()}).toString(); }
    // A teacher with a reduced-performance row that belongs to the
    // non-teaching activities.
    void addTeacherWithOldReduction()
    {
        clear("Satz61");
        clear("Satz67");
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM) VALUES (?, 'MUE', 'Müller')"), {school()});
        const QVariant id = t.surveyValue(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE zSNR = ?"), {school()});
        t.survey(QStringLiteral("INSERT INTO Satz67 (zSNR, L67Satz61ID, L67LEHK, L67WSTD, L67WG) VALUES "
                                "(?, ?, 'MUE', 2, '310')"),
                 {school(), id});
    }
    qint64 oldReductions() { return t.surveyCount(QStringLiteral("Satz67"), school()); }

    imports::DepartmentImportServices services;
    QList<std::pair<int, QString>> reads;
};

// Cancelled or not, the survey-level item brings what is stored in line:
// the nationality code, the teacher rows, and the authority's short name
// where the school has none yet.
TEST_F(DepartmentDataImportTest, TheSurveyLevelItemDerivesAgainAlsoWithoutAFile)
{
    t.directory(QStringLiteral("UPDATE DBS SET SchulträgerNr = ' 900001 ' WHERE Schulnr = ?"), {school()});
    t.directory(QStringLiteral("DELETE FROM Schulträger WHERE Schulnr = '900001'"));
    t.directory(QStringLiteral("INSERT INTO Schulträger (Schulnr, KurzBez) VALUES ('900001', 'Stadt O''Dorf')"));
    struct Case {
        const char* name;
        bool chooseFile;
        const char* shortNameBefore;
        const char* shortNameAfter;
    };
    const Case cases[] = {
        {"cancelled, no short name", false, "  ", "Stadt O'Dorf"},
        {"cancelled, short name kept", false, "Eigener Träger", "Eigener Träger"},
        {"file chosen", true, nullptr, "Stadt O'Dorf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reads.clear();
        t.app.DepartmentDataMode = false;
        t.survey(QStringLiteral("UPDATE Satz83 SET K83NAT = '133' WHERE zSNR = ?"), {school()});
        clear("Satz01");
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01TKUR) VALUES (?, ?)"),
                 {school(), c.shortNameBefore ? QVariant(QString::fromUtf8(c.shortNameBefore)) : QVariant()});
        addTeacherWithOldReduction();
        if (c.chooseFile)
            t.ui.queueFile(t.path(QStringLiteral("abteilung.txt")));
        const qsizetype dialogsBefore = t.ui.fileDialogs.size();

        shell::DepartmentDataImportCommand(ctx, services);

        ASSERT_EQ(t.ui.fileDialogs.size(), dialogsBefore + 1);
        EXPECT_EQ(t.ui.fileDialogs.last().title, QStringLiteral("Abteilungsdaten auswählen"));
        EXPECT_TRUE(t.app.DepartmentDataMode);
        if (c.chooseFile)
            EXPECT_EQ(reads, (QList<std::pair<int, QString>>{{0, t.path(QStringLiteral("abteilung.txt"))}}));
        else
            EXPECT_TRUE(reads.isEmpty());
        EXPECT_EQ(value(QStringLiteral("SELECT K83NAT FROM Satz83 WHERE zSNR = ?")), QStringLiteral("170"));
        EXPECT_EQ(oldReductions(), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT B01TKUR FROM Satz01 WHERE zSNR = ?")),
                  QString::fromUtf8(c.shortNameAfter));
        EXPECT_FALSE(t.ui.busyCursor);
    }
}

// The passes over the rows a reading stored are marked open inside the
// reading's unit, committed with the rows, and the mark goes once they ran:
// a kill after the last Ja (the rows stored, the passes not yet run) leaves
// the mark, and the next start tells it and runs the passes, once. A reading
// that stored nothing leaves no mark.
TEST_F(DepartmentDataImportTest, AReadingCutOffBeforeItsPassesIsCompletedAtTheNextStart)
{
    t.app.school.UnitsPerLessonHour = 1;
    t.app.school.MinutesPerUnit = 45;
    const QString header = u"00" + school() + u"160616V730V101212261557GE         KVQPC V8.21.1";
    QString master = QString(u"01" + school()).leftJustified(511, u' ');
    master.replace(486, 2, QStringLiteral("45"));
    const QString path = t.writeFile(QStringLiteral("abteilung.txt"), QString(header + u"\r\n" + master + u"\r\n").toLatin1());
    // A teacher of the old nationality code, which the passes recode; the
    // file brings no teachers, so the reading keeps the school's.
    clear("Satz61");
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61NAT) VALUES (?, 'MUE', '133')"), {school()});
    const auto nationality = [this] { return value(QStringLiteral("SELECT L61NAT FROM Satz61 WHERE zSNR = ?")); };
    const auto open = [this] {
        const auto mark = transfer::reader::DepartmentFollowUpsOpen(t.app);
        EXPECT_TRUE(mark.ok());
        return mark.ok() && mark.value().has_value();
    };

    // Through the menu: open while the passes wait, gone after them.
    std::optional<bool> openAfterReading;
    services.read = [&](core::App& app, RecordFileValues& values, const QString& file, const ReadingServices& reading) {
        const ReadingResult result = transfer::reader::ReadDepartmentData(app, values, file, reading);
        openAfterReading = open();
        return result;
    };
    t.ui.queueFile(path);
    shell::DepartmentDataImportCommand(ctx, services);
    EXPECT_EQ(openAfterReading, std::optional<bool>(true));
    EXPECT_FALSE(open());
    EXPECT_EQ(nationality(), QStringLiteral("170"));
    // From a survey window's menu the same: the teacher window's reading
    // takes the school's record (a class window's reads nothing of this
    // file, and stores nothing).
    openAfterReading.reset();
    t.survey(QStringLiteral("UPDATE Satz61 SET L61NAT = '133' WHERE zSNR = ?"), {school()});
    t.ui.queueFile(path);
    EXPECT_TRUE(imports::ImportDepartmentDataOfSurveyWindows(t.app, QStringLiteral("frmLID123"), services));
    EXPECT_EQ(openAfterReading, std::optional<bool>(true));
    EXPECT_FALSE(open());
    EXPECT_EQ(nationality(), QStringLiteral("170"));

    // The process killed once the reading had stored its rows: the mark
    // stays, the passes did not run.
    t.survey(QStringLiteral("UPDATE Satz61 SET L61NAT = '133' WHERE zSNR = ?"), {school()});
    RecordFileValues killed;
    killed.FollowUpsAfterReading.of = transfer::reader::FollowUpsOf::SurveyLevel;
    ASSERT_EQ(transfer::reader::ReadDepartmentData(t.app, killed, path, services.reading), ReadingResult::Read)
        << (t.ui.messages.isEmpty() ? std::string() : t.ui.lastMessage().text.toStdString());
    EXPECT_TRUE(open());
    EXPECT_EQ(nationality(), QStringLiteral("133"));
    // The next start: told, the passes run, the mark gone; then nothing more.
    t.ui.messages.clear();
    EXPECT_TRUE(imports::CompleteCutOffDepartmentReading(t.app));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Die Einlesung der Abteilungsdaten vom "))
        << t.ui.messages.first().text.toStdString();
    EXPECT_TRUE(t.ui.messages.first().text.endsWith(u"Der Abgleich wird jetzt nachgeholt."));
    EXPECT_EQ(nationality(), QStringLiteral("170"));
    EXPECT_FALSE(open());
    t.ui.messages.clear();
    EXPECT_FALSE(imports::CompleteCutOffDepartmentReading(t.app));
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // A reading that stored nothing (an empty file) marks nothing.
    RecordFileValues empty;
    empty.FollowUpsAfterReading.of = transfer::reader::FollowUpsOf::SurveyLevel;
    EXPECT_EQ(transfer::reader::ReadDepartmentData(t.app, empty, t.writeFile(QStringLiteral("leer.txt"), QByteArray()),
                                                   services.reading),
              ReadingResult::EndedEarly);
    EXPECT_FALSE(open());
}

// A reading cut off after its unit is completed by its own passes and named
// as itself: the office's delivery file by the teachers' hours alone (the
// survey level's recodings and moves are not the office's), a survey
// window's by the passes of the windows open when it read, the survey
// level's by all of its own. Each reading's caller marks it as its own.
TEST_F(DepartmentDataImportTest, ACutOffReadingIsCompletedByItsOwnPassesAndNamedAsItself)
{
    using transfer::reader::FollowUpsOf;
    t.app.school.UnitsPerLessonHour = 1;
    t.app.school.MinutesPerUnit = 45;
    const QString header = u"00" + school() + u"160616V730V101212261557GE         KVQPC V8.21.1";
    QString master = QString(u"01" + school()).leftJustified(511, u' ');
    master.replace(486, 2, QStringLiteral("45"));
    const QString path = t.writeFile(QStringLiteral("abteilung.txt"), QString(header + u"\r\n" + master + u"\r\n").toLatin1());
    struct Case {
        const char* name;
        transfer::reader::FollowUps followUps;
        QString notice;        // the start's notice, up to " vom "
        QString title;
        const char* nationality;  // the teacher's after the completion
        qint64 oldReductions;     // the reduction rows of the old kind after it
    };
    const Case cases[] = {
        {"the office's delivery file", {FollowUpsOf::DeliveryFile, {}, {}}, QStringLiteral("Die Einlesung der Lieferdatei"),
         QStringLiteral("Lieferdatei"), "133", 1},
        {"the class window's", {FollowUpsOf::SurveyWindow, QStringLiteral("frmKLD323"), {QStringLiteral("class")}},
         QStringLiteral("Die Einlesung der Abteilungsdaten im Fenster frmKLD323"), QStringLiteral("Abteilungsdaten"), "170", 1},
        {"the teacher window's", {FollowUpsOf::SurveyWindow, QStringLiteral("frmLID123"), {QStringLiteral("teacher")}},
         QStringLiteral("Die Einlesung der Abteilungsdaten im Fenster frmLID123"), QStringLiteral("Abteilungsdaten"), "170", 0},
        {"the survey level's", {FollowUpsOf::SurveyLevel, {}, {}}, QStringLiteral("Die Einlesung der Abteilungsdaten"),
         QStringLiteral("Abteilungsdaten"), "170", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addTeacherWithOldReduction();
        t.survey(QStringLiteral("UPDATE Satz61 SET L61NAT = '133' WHERE zSNR = ?"), {school()});
        // The process killed once the reading had stored its rows.
        RecordFileValues killed;
        killed.FollowUpsAfterReading = c.followUps;
        ASSERT_EQ(transfer::reader::ReadDepartmentData(t.app, killed, path, services.reading), ReadingResult::Read);
        t.ui.messages.clear();

        EXPECT_TRUE(imports::CompleteCutOffDepartmentReading(t.app));

        ASSERT_FALSE(t.ui.messages.isEmpty());
        EXPECT_TRUE(t.ui.messages.first().text.startsWith(c.notice + u" vom "))
            << t.ui.messages.first().text.toStdString();
        EXPECT_TRUE(t.ui.messages.first().text.contains(u" wurde nach dem Speichern der Daten abgebrochen, bevor "))
            << t.ui.messages.first().text.toStdString();
        EXPECT_EQ(t.ui.messages.first().title, c.title);
        EXPECT_EQ(value(QStringLiteral("SELECT L61NAT FROM Satz61 WHERE zSNR = ?")), QString::fromUtf8(c.nationality));
        EXPECT_EQ(oldReductions(), c.oldReductions);
        const auto open = transfer::reader::DepartmentFollowUpsOpen(t.app);
        ASSERT_TRUE(open.ok());
        EXPECT_FALSE(open.value().has_value());
    }

    // The callers mark their readings as their own.
    std::optional<transfer::reader::FollowUps> marked;
    services.read = [&](core::App& app, RecordFileValues& values, const QString& file, const ReadingServices& reading) {
        const ReadingResult result = transfer::reader::ReadDepartmentData(app, values, file, reading);
        const auto open = transfer::reader::DepartmentFollowUpsOpen(app);
        if (open.ok() && open.value())
            marked = open.value()->followUps;
        return result;
    };
    t.ui.queueFile(path);
    shell::DepartmentDataImportCommand(ctx, services);
    ASSERT_TRUE(marked.has_value());
    EXPECT_EQ(marked->of, FollowUpsOf::SurveyLevel);
    marked.reset();
    t.ui.queueFile(path);
    EXPECT_TRUE(imports::ImportDepartmentDataOfSurveyWindows(t.app, QStringLiteral("frmLID123"), services));
    ASSERT_TRUE(marked.has_value());
    EXPECT_EQ(marked->of, FollowUpsOf::SurveyWindow);
    EXPECT_EQ(marked->form, QStringLiteral("frmLID123"));
}

// The office reads many schools in one installation: each school's cut-off
// reading and pupil import keep their own mark, which only that school's
// completion clears. School A is cut off, school B reads and imports
// through; A's next start still tells and completes A's.
TEST_F(DepartmentDataImportTest, EachSchoolKeepsItsOwnMarkOfACutOffReadingOrImport)
{
    using transfer::reader::FollowUpsOf;
    const QString a = school();
    const QString b = QStringLiteral("100002");
    clear("Satz61");
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61NAT) VALUES (?, 'MUE', '133')"), {a});
    ASSERT_TRUE(transfer::reader::MarkDepartmentFollowUpsOpen(t.app, {FollowUpsOf::SurveyLevel, {}, {}}).ok());
    ASSERT_TRUE(imports::MarkPupilImportBegun(t.app, imports::PupilImportKind::TakeOver).ok());

    // School B: its reading marks and completes, its import begins and ends.
    t.app.school.CurrentSchoolNumber = b;
    ASSERT_TRUE(transfer::reader::MarkDepartmentFollowUpsOpen(t.app, {FollowUpsOf::DeliveryFile, {}, {}}).ok());
    ASSERT_TRUE(imports::MarkPupilImportBegun(t.app, imports::PupilImportKind::SurveyLevel).ok());
    ASSERT_TRUE(transfer::reader::MarkDepartmentFollowUpsDone(t.app).ok());
    ASSERT_TRUE(imports::MarkPupilImportEnded(t.app).ok());
    t.ui.messages.clear();
    EXPECT_FALSE(imports::CompleteCutOffDepartmentReading(t.app));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    const auto importOfB = imports::CutOffPupilImport(t.app);
    ASSERT_TRUE(importOfB.ok());
    EXPECT_FALSE(importOfB.value().has_value());

    // School A's next start: both told, the reading completed.
    t.app.school.CurrentSchoolNumber = a;
    const auto importOfA = imports::CutOffPupilImport(t.app);
    ASSERT_TRUE(importOfA.ok());
    ASSERT_TRUE(importOfA.value().has_value());
    EXPECT_EQ(importOfA.value()->kind, imports::PupilImportKind::TakeOver);
    EXPECT_TRUE(imports::CompleteCutOffDepartmentReading(t.app));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Die Einlesung der Abteilungsdaten vom "));
    EXPECT_EQ(value(QStringLiteral("SELECT L61NAT FROM Satz61 WHERE zSNR = ?")), QStringLiteral("170"));
    t.ui.messages.clear();
    EXPECT_FALSE(imports::CompleteCutOffDepartmentReading(t.app));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// An authority that cannot be read in the school directory leaves the
// short name empty and is named among the steps that failed, not passed
// over.
TEST_F(DepartmentDataImportTest, AnAuthorityThatCannotBeReadIsNamed)
{
    clear("Satz01");
    t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01TKUR) VALUES (?, Null)"), {school()});
    testing_support::FailReadsOf(t.app.paths.SchoolDirectoryDbPath, QStringLiteral("DBS"));
    t.ui.messages.clear();

    shell::DepartmentDataImportCommand(ctx, services);

    EXPECT_EQ(value(QStringLiteral("SELECT B01TKUR FROM Satz01 WHERE zSNR = ?")), QString());
    QStringList warnings;
    for (const platform::ui::Message& m : t.ui.messages)
        if (m.text.startsWith(QStringLiteral("Diese Schritte konnten nicht ausgeführt werden:")))
            warnings.append(m.text);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("\r\n- Kurzbezeichnung des Schulträgers: "))) << warnings[0].toStdString();
}

// The survey-window item derives again only what belongs to the open
// windows, and shows those windows again; a cancelled dialog ends it.
TEST_F(DepartmentDataImportTest, TheSurveyWindowItemServesTheOpenWindows)
{
    struct Case {
        const char* name;
        QStringList open;
        bool chooseFile;
        bool teacherRowsDerived;
        QStringList refreshed;  // form: what it logged
    };
    const QString teacherLog = QStringLiteral(
        "frmLID123: refresh Grid1,refresh Grid2,refresh Grid3,refresh Grid4,refresh Grid5,refresh Grid6,refresh Grid7,"
        "refresh Grid8,window refreshed,row Grid1 1,hide Löschen");
    const QString teachingLog = QStringLiteral("frmUVD223: refresh Grid1,window refreshed,row Grid1 1,hide Löschen");
    const Case cases[] = {
        {"teacher window alone", {QStringLiteral("frmLID123")}, true, true, {teacherLog}},
        {"teacher and teaching window",
         {QStringLiteral("frmLID123"), QStringLiteral("frmUVD223")},
         true,
         false,
         {QStringLiteral("frmLID123: "), teachingLog}},
        {"class window",
         {QStringLiteral("frmKLD323")},
         true,
         false,
         {QStringLiteral("frmKLD323: refresh Grid1,refresh Grid2,refresh Grid3,refresh Grid4,window refreshed,"
                         "row Grid1 1")}},
        {"cancelled", {QStringLiteral("frmLID123")}, false, false, {QStringLiteral("frmLID123: ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms.clear();
        windows.loaded = {QStringLiteral("frmHMenue")};
        reads.clear();
        t.survey(QStringLiteral("UPDATE Satz83 SET K83NAT = '133' WHERE zSNR = ?"), {school()});
        addTeacherWithOldReduction();
        for (const QString& name : c.open)
            open(name);
        windows.SelectActiveSurveyForm(c.open.last());
        if (c.chooseFile)
            t.ui.queueFile(t.path(QStringLiteral("abteilung.txt")));

        shell::SurveyWindowDepartmentImportCommand(ctx, services);

        EXPECT_EQ(reads.size(), c.chooseFile ? 1 : 0);
        if (c.chooseFile) {
            EXPECT_EQ(reads.first().first, imports::DepartmentImportSource(c.open.last()));
        }
        EXPECT_EQ(value(QStringLiteral("SELECT K83NAT FROM Satz83 WHERE zSNR = ?")),
                  c.chooseFile ? QStringLiteral("170") : QStringLiteral("133"));
        EXPECT_EQ(oldReductions(), c.teacherRowsDerived ? 0 : 1);
        QStringList logs;
        for (const auto& form : forms)
            logs.append(form->formName() + u": " + form->log.join(u','));
        EXPECT_EQ(logs, c.refreshed);
    }
}

// A pass after the reading that cannot write its rows leaves them as they
// were; the passes after it still run, and one warning names each pass that
// failed.
TEST_F(DepartmentDataImportTest, APassThatFailsIsNamedOnceAndTheOthersStillRun)
{
    struct Case {
        const char* name;
        const char* openWindow;  // nullptr: the survey-level item
        const char* table;
        const char* pass;
    };
    const Case cases[] = {
        {"nationality code, survey level", nullptr, "Satz83", "Umschlüsseln der Staatsangehörigkeit 133 auf 170"},
        {"leaver order, survey level", nullptr, "Satz51", "Sortierung der Abgänger"},
        {"nationality code, class window", "frmKLD323", "Satz83", "Umschlüsseln der Staatsangehörigkeit 133 auf 170"},
        {"leaver order, leavers window", "frmSCD012A", "Satz51", "Sortierung der Abgänger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms.clear();
        windows.loaded = {QStringLiteral("frmHMenue")};
        t.ui.messages.clear();
        t.survey(QStringLiteral("UPDATE Satz83 SET K83NAT = '133' WHERE zSNR = ?"), {school()});
        clear("Satz51");
        t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SORT) VALUES (990, ?, 'Q1', 99)"),
                 {school()});
        clear("Satz01");
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01TKUR) VALUES (?, 'Träger')"), {school()});
        addTeacherWithOldReduction();
        FakeSurveyForm* window = nullptr;
        if (c.openWindow) {
            window = &open(QString::fromUtf8(c.openWindow));
            windows.SelectActiveSurveyForm(QString::fromUtf8(c.openWindow));
        }
        t.ui.queueFile(t.path(QStringLiteral("abteilung.txt")));
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QString::fromLatin1(c.table), QStringLiteral("UPDATE"));

        if (c.openWindow)
            shell::SurveyWindowDepartmentImportCommand(ctx, services);
        else
            shell::DepartmentDataImportCommand(ctx, services);
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Abteilungsdaten"));
        EXPECT_TRUE(t.ui.messages.first().text.startsWith(QStringLiteral("Diese Schritte konnten nicht ausgeführt werden:")));
        EXPECT_TRUE(t.ui.messages.first().text.contains(u"- " + QString::fromUtf8(c.pass) + u": "))
            << t.ui.messages.first().text.toStdString();
        if (QLatin1String(c.table) == QLatin1String("Satz83"))
            EXPECT_EQ(value(QStringLiteral("SELECT K83NAT FROM Satz83 WHERE zSNR = ?")), QStringLiteral("133"));
        else
            EXPECT_EQ(value(QStringLiteral("SELECT V51SORT FROM Satz51 WHERE zSNR = ?")), QStringLiteral("99"));
        if (window)
            EXPECT_TRUE(window->log.contains(QStringLiteral("window refreshed"))) << window->log.join(u',').toStdString();
        else
            EXPECT_EQ(oldReductions(), 0);  // a later pass still ran
    }
}

// As after the file imports, the toolbar's "Löschen" of a window whose rows
// were read again is shown exactly while its grid has rows.
TEST_F(DepartmentDataImportTest, TheDeleteButtonFollowsTheRowsReadAgain)
{
    const std::pair<const char*, const char*> windowsAndGrids[] = {
        {"frmLID123", "Grid1"},   {"frmUVD223", "Grid1"},  {"frmSCD011_1", "Grid1"},
        {"frmSCD011_7", "grdJahrgang"}, {"frmABIERGA", "Grid1"}, {"frmWahlpflicht", "Grid1"},
    };
    for (const auto& [name, gridName] : windowsAndGrids) {
        for (const bool withRows : {true, false}) {
            SCOPED_TRACE(std::string(name) + (withRows ? " with rows" : " without rows"));
            forms.clear();
            windows.loaded = {QStringLiteral("frmHMenue")};
            FakeSurveyForm& form = open(QString::fromUtf8(name));
            windows.SelectActiveSurveyForm(QString::fromUtf8(name));
            if (withRows)
                form.grids[QString::fromUtf8(gridName)].rows.append({{QStringLiteral("zSNR"), school()}});
            t.ui.queueFile(t.path(QStringLiteral("abteilung.txt")));
            shell::SurveyWindowDepartmentImportCommand(ctx, services);
            EXPECT_TRUE(form.log.contains(withRows ? QStringLiteral("show Löschen") : QStringLiteral("hide Löschen")))
                << form.log.join(u',').toStdString();
            EXPECT_FALSE(form.log.contains(withRows ? QStringLiteral("hide Löschen") : QStringLiteral("show Löschen")));
        }
    }
}

// From the address window, "Satz prüfen" is offered exactly while the
// window lists an address.
TEST_F(DepartmentDataImportTest, TheAddressWindowOffersTheRecordCheckOnlyWithRows)
{
    FakeSurveyForm& addresses = open(QStringLiteral("frmDependancen"));
    windows.SelectActiveSurveyForm(QStringLiteral("frmDependancen"));
    for (bool withRows : {true, false}) {
        addresses.grid1().rows.clear();
        if (withRows)
            addresses.grid1().rows.append({{QStringLiteral("B02MERKMAL"), QStringLiteral("A")}});
        menu.SetVisible(QStringLiteral("mnuPruefungSatz"), !withRows);
        t.ui.queueFile(t.path(QStringLiteral("abteilung.txt")));
        shell::SurveyWindowDepartmentImportCommand(ctx, services);
        EXPECT_EQ(menu.IsVisible(QStringLiteral("mnuPruefungSatz")), withRows);
        EXPECT_EQ(reads.last().first, 22);
    }
}

// The survey-level item with the program's own reading and master-data load.
class DepartmentDataReadingEndTest : public shell_testing::InstalledShellTest {
protected:
    DepartmentDataReadingEndTest() : InstalledShellTest(QStringLiteral("100003"))
    {
        ctx.services.LoadSchoolMasterData = [this] { return school::LoadSchoolMasterData(t.app); };
        EXPECT_TRUE(school::LoadSchoolMasterData(t.app));
        // The teachers' and the teaching lines' questions are asked for a
        // school that has both; the short name is there, so that the passes
        // after the reading have none to fill.
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'QQQ')"), {school()});
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71FACH) VALUES (?, 'D ')"), {school()});
        t.survey(QStringLiteral("UPDATE Satz01 SET B01TKUR = 'Stadt' WHERE zSNR = ?"), {school()});
    }

    const QString& school() { return t.app.school.CurrentSchoolNumber; }

    // The school's master record, every column.
    QStringList masterRecord()
    {
        QStringList columns;
        auto rs = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = ?"), {school()});
        EXPECT_TRUE(rs.ok());
        if (!rs.ok() || rs.value()->eof())
            return columns;
        for (int i = 0; i < rs.value()->fieldCount(); ++i) {
            const QVariant v = rs.value()->value(i);
            columns.append(rs.value()->fieldName(i) + u'='
                           + (platform::db::isNull(v) ? QStringLiteral("Null") : platform::db::toText(v)));
        }
        return columns;
    }

    // A department file of the school (or another) with its header, record
    // 01, a teacher and a teaching line: a file that brings teachers and
    // teaching lines asks whether the school's go first.
    QString departmentFile(const QString& name, const QString& number)
    {
        const QString header = u"00" + number + u"160616V730V101212261557GE         KVQPC V8.21.1";
        QString record01 = QString(u"01" + number).leftJustified(511, u' ');
        record01.replace(486, 2, QStringLiteral("45"));
        QString teacher = QString(u"61" + number).leftJustified(transfer::layouts::Find(QStringLiteral("61"))->lineLength(), u' ');
        teacher.replace(8, 4, QStringLiteral("NEU "));
        QString teaching = QString(u"71" + number).leftJustified(transfer::layouts::Find(QStringLiteral("71"))->lineLength(), u' ');
        teaching.replace(8, 4, QStringLiteral("0001"));
        QByteArray bytes;
        for (const QString& line : {header, record01, teacher, teaching})
            bytes += platform::text::toCp1252(line) + "\r\n";
        return t.writeFile(name, bytes);
    }

    imports::DepartmentImportServices services;
};

// A reading that ended without storing anything has changed nothing of the
// school: its master record stays as it was, byte for byte, also the
// coordinates a check wrote in full.
// A reading that read loads the master data again.
TEST_F(DepartmentDataReadingEndTest, AReadingThatStoredNothingLeavesTheMasterRecord)
{
    using platform::ui::Answer;
    struct Case {
        const char* name;
        QByteArray content;  // empty: the school's own file; "-": another school's; "x": no file chosen
        QList<Answer> answers;
        bool read;
    };
    const Case cases[] = {
        {"the file dialog cancelled", QByteArray("x"), {}, false},
        {"Escape at the teachers' question", {}, {Answer::Cancel}, false},
        {"close button at the teaching lines' question", {}, {Answer::No, Answer::Cancel}, false},
        {"an empty file", QByteArray(" "), {}, false},
        {"a binary file", QByteArray("\x01\x02\xff\xfe\x00\x00\x10GIF89a\x00\x00\x7f", 16), {}, false},
        {"another school's file", QByteArray("-"), {}, false},
        {"the school's file read", {}, {Answer::No, Answer::No}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(school::UpdateSchoolCoordinates(t.app).ok());
        const QString northing = t.surveyValue(QStringLiteral("SELECT B01KoHo FROM Satz01 WHERE zSNR = ?"), {school()}).toString();
        // The municipality's northing in the key tables, whole.
        ASSERT_EQ(northing, QStringLiteral("5677412"));
        const QStringList before = masterRecord();
        ASSERT_FALSE(before.isEmpty());
        QString file;
        if (c.content.isEmpty())
            file = departmentFile(QStringLiteral("abteilung.txt"), school());
        else if (c.content == "-")
            file = departmentFile(QStringLiteral("andere.txt"), QStringLiteral("100099"));
        else if (c.content != "x")
            file = t.writeFile(QStringLiteral("kaputt.txt"), c.content.trimmed());
        if (file.isEmpty())
            t.ui.queueCancel();
        else
            t.ui.queueFile(file);
        for (const Answer a : c.answers)
            t.ui.queueAnswer(a);
        t.ui.messages.clear();

        shell::DepartmentDataImportCommand(ctx, services);

        EXPECT_EQ(t.ui.pendingAnswers(), 0);
        const QString northingAfter =
            t.surveyValue(QStringLiteral("SELECT B01KoHo FROM Satz01 WHERE zSNR = ?"), {school()}).toString();
        if (c.read) {
            // The load ran: the program holds the kilometres of the
            // directory's coordinates, and the record keeps them whole.
            EXPECT_EQ(t.app.school.SchoolNorthing, 5677);
            EXPECT_EQ(northingAfter, QStringLiteral("5677412"));
        } else {
            EXPECT_EQ(masterRecord(), before);
            // Each reading said why it ended; a dialog cancelled says nothing.
            EXPECT_EQ(t.ui.messages.isEmpty(), file.isEmpty());
            if (!c.answers.isEmpty()) {
                ASSERT_FALSE(t.ui.messages.isEmpty());
                EXPECT_TRUE(t.ui.lastMessage().text.contains(QStringLiteral("Es wurden keine Daten geändert")))
                    << t.ui.lastMessage().text.toStdString();
            }
        }
        EXPECT_TRUE(windows.loaded.contains(QStringLiteral("frmGesamtDaten")));
    }
}

TEST_F(DepartmentDataImportTest, RefreshingAWindowThatIsNotOpenDoesNothing)
{
    EXPECT_FALSE(surveys::common::RefreshOpenSurveyForm(t.app, QStringLiteral("frmSCD012")));
    FakeSurveyForm& leavers = open(QStringLiteral("frmSCD012"));
    EXPECT_TRUE(surveys::common::RefreshOpenSurveyForm(t.app, QStringLiteral("frmSCD012"),
                                             {QStringLiteral("Grid1"), QStringLiteral("Grid2")}));
    EXPECT_EQ(leavers.log, (QStringList{QStringLiteral("refresh Grid1"), QStringLiteral("refresh Grid2"),
                                        QStringLiteral("window refreshed"), QStringLiteral("row Grid1 1")}));
}

}  // namespace
