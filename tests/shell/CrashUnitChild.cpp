// The child of scripts/crash-test: runs the minute-model switch, the
// deletion of a school's data, the class building from the imported pupils
// or the take-over of the import table on an installation, and dies on
// purpose at a chosen write of the database engine; or reads an
// installation's two files as the next start would and says what state they
// are in. Built with the tests, run only by the script.
//
//   kvq_crash_child prepare <folder>     a fresh installation with school data and imported pupils
//   kvq_crash_child switch <folder>      the switch towards the minute model
//   kvq_crash_child delete <folder>      the deletion of all of the school's data
//   kvq_crash_child build <folder>       "Bilden der Klassen" from the imported pupils (SIM)
//   kvq_crash_child takeover <folder>    "Übernehmen" of the import table opened from the class window
//   kvq_crash_child reading <folder>     Datei > Import > "Abteilungsdaten" of the file prepare wrote, the
//                                         question answered No (the file's teachers merged into the school's)
//   kvq_crash_child deptreading <folder> the same in the office's department mode with the program's services:
//                                         record 01 replaced and the master data read again inside the unit,
//                                         both questions answered Yes (teachers and teaching lines replaced)
//   kvq_crash_child import <folder>      the survey level's Datei > Import > "Abteilungsdaten" of the same file, the
//                                         questions answered No, with its passes over the rows read after the
//                                         reading's unit; first, as the next start does, the passes of a reading
//                                         cut off before them
//   kvq_crash_child cleanup <folder>     the clean-up of orphaned rows a reading runs after its unit
//   kvq_crash_child check <folder>       the class check run over all classes
//   kvq_crash_child defaults <folder>    "Vorgabedaten importieren", box "Lehrer", of the second school, which is on
//                                         the minute model: the plain file prepare put in <folder>/eingang chosen,
//                                         every question answered Yes
//   kvq_crash_child backup <folder>      the manual backup into <folder>/Stick/Sicherung.mdb (Yes to overwriting it)
//   kvq_crash_child startclean <folder>  what the next start clears of runs killed midway: a backup's unfinished
//                                         file, a reading's working copies
//   kvq_crash_child leftovers <folder>   "leftovers=<the working copies and backup parts anywhere in the folder, or ->"
//   kvq_crash_child state <folder>       "integrity=<ok|...> survey=<digest> admin=<digest> model=<B01MODEL>
//                                         adminrest=<digest of KVQVW.MDB without SIM> sim=<digest>
//                                         classes=<digest of the school's Satz81>
//                                         marks=<a pupil import under way, check-run numbers that differ, a
//                                         department reading whose passes are open, or ->
//                                         stick=<the files in <folder>/Stick, or ->"
//
// KVQ_KILL_AT=n kills the process (SIGKILL) right before the n-th write,
// truncation, sync or deletion of a file in the folder; KVQ_KILL_AT_QUESTION=n
// kills it while the n-th question (a Yes/No box) waits for its answer;
// KVQ_COUNT=1 prints the number of those operations of a run that was not
// killed.
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/SetupState.h"
#include "core/EvaluationProgram.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "core/database/Links.h"
#include "imports/ClassBuilder.h"
#include "imports/DepartmentDataImport.h"
#include "imports/ImportContext.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "platform/db/JetFunctions.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ScriptedMessageService.h"
#include "shell/DataImportMenus.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuModel.h"
#include "shell/ExtrasOptions.h"
#include "surveys/kld/checks/ClassCheckRun.h"
#include "surveys/lid/MinuteModel.h"
#include "support/FakeShellWindows.h"
#include "support/NoFormWindows.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "transfer/DeleteSchoolData.h"
#include "transfer/DefaultDataImport.h"
#include "transfer/reader/DepartmentDataReading.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const QString kSchool = QStringLiteral("100001");

class NoEvaluationProgram : public core::EvaluationProgramCheck {
public:
    bool IsEvaluationProgramRunning() override { return false; }
};

void setPaths(core::App& app, const QString& base)
{
    const QString root = QDir(base).absolutePath() + u"/KVQPC32/";
    core::Paths& p = app.paths;
    p.ProgramDir = QDir(base).absolutePath() + u'/';
    p.WorkDir = p.DefaultDataDir = p.SurveyDbDir = p.AdminDbDir = root + u"KVQ/";
    p.KeyTablesDir = root + u"KEYTABS/";
    p.SurveyDbPath = p.SurveyDbDir + u"KVQPC.MDB";
    p.AdminDbPath = p.AdminDbDir + u"KVQVW.MDB";
    p.KeyTablesDbPath = p.KeyTablesDir + u"KVQTABS.MDB";
    p.SchoolDirectoryDbPath = p.KeyTablesDir + u"SCHULVER.MDB";
    p.MainIniPath = p.WorkDir + u"KVQPC32.INI";
}

bool run(platform::db::Database& db, const QString& statement, const QVariantList& params = {})
{
    const auto done = db.execute(statement, params);
    if (!done.ok())
        std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(done.error().description));
    return done.ok();
}

// The department file the reading reads: the school's record, a contact
// person, and teachers merged into the school's (a second reading of the
// same file changes nothing more).
bool writeRecordFile(const QString& path, const QStringList& lines)
{
    return platform::files::writeFileAtomic(path, platform::text::toCp1252(lines.join(QStringLiteral("\r\n")) + u"\r\n")).ok();
}

bool writeDepartmentFile(const QString& base)
{
    const auto line = [](const QString& type, int length, std::initializer_list<std::pair<int, QString>> fields) {
        QString text = QString(type + kSchool).leftJustified(length, u' ');
        for (const auto& [position, value] : fields)
            text.replace(position - 1, value.size(), value);
        return text;
    };
    QStringList lines{u"00" + kSchool + u"160616V730V101212261557G          KVQPC V8.21.1",
                      line(QStringLiteral("01"), 511,
                           {{9, QStringLiteral("02")}, {11, QStringLiteral("G ")}, {23, QStringLiteral("Grundschule")},
                            {228, QStringLiteral("Düsseldorf")}, {487, QStringLiteral("45")}}),
                      line(QStringLiteral("05"), 168, {{9, QStringLiteral("Frau Neu")}})};
    for (int i = 0; i < 60; ++i)
        lines.append(line(QStringLiteral("61"), 104,
                          {{9, QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'))}, {13, QStringLiteral("Neu %1").arg(i)},
                           {84, QStringLiteral("0025.00")}}));
    if (!writeRecordFile(QDir(base).absoluteFilePath(QStringLiteral("abteilung.txt")), lines))
        return false;
    // The office's reading of the school's file: the same lines and the
    // school's teaching lines, which replace the school's.
    for (int i = 0; i < 40; ++i)
        lines.append(line(QStringLiteral("71"), 60, {{39, i % 2 == 0 ? QStringLiteral("D ") : QStringLiteral("M ")}}));
    return writeRecordFile(QDir(base).absoluteFilePath(QStringLiteral("abteilung-fach.txt")), lines);
}

// The office's plain default-data file of the second school: 60 teachers
// with 25.5 hours each, a reduction of another reason (which moves to the
// other activities) and another activity, all in hours.
bool writeDefaultDataFile(const QString& folder)
{
    const QString school = QStringLiteral("100002");
    const auto line = [&](const QString& type, int length, std::initializer_list<std::pair<int, QString>> fields) {
        QString text = QString(type + school).leftJustified(length, u' ');
        for (const auto& [position, value] : fields)
            text.replace(position - 1, value.size(), value);
        return text;
    };
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines.append(line(QStringLiteral("61"), 115,
                          {{9, QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'))}, {13, QStringLiteral("Vorgabe %1").arg(i)},
                           {84, QStringLiteral("0025.50")}, {105, QStringLiteral("%1").arg(10000000000LL + i)}}));
    for (int i = 0; i < 60; ++i)
        lines.append(line(QStringLiteral("65"), 22,
                          {{9, QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'))}, {13, QStringLiteral("0001.50")},
                           {20, QStringLiteral("110")}}));
    for (int i = 0; i < 60; ++i)
        lines.append(line(QStringLiteral("67"), 22,
                          {{9, QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'))}, {13, QStringLiteral("0002.00")},
                           {20, QStringLiteral("310")}}));
    return writeRecordFile(QDir(folder).absoluteFilePath(QStringLiteral("LV100002.230")), lines);
}

// Message boxes that may die while a question waits for its answer.
class DyingAtAQuestion : public platform::ui::ScriptedMessageService {
public:
    int killAtQuestion = 0;

protected:
    platform::ui::Answer showBox(const platform::ui::Message& message) override
    {
        if (message.buttons == platform::ui::Buttons::YesNo && ++m_questions == killAtQuestion)
            ::kill(::getpid(), SIGKILL);
        return ScriptedMessageService::showBox(message);
    }

private:
    int m_questions = 0;
};

// The school's data in both files: teachers with their time values and
// details, teaching lines, classes with details, findings, the total check,
// default teacher values and import rows; a second school's rows beside them.
int prepare(const QString& base)
{
    platform::ui::ScriptedMessageService ui;
    core::App app(ui);
    if (const platform::Status s = core::CreateInstallation(app, base); !s.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error().description));
        return 1;
    }
    if (!core::OpenDatabases(app).ok())
        return 1;
    platform::db::Database& survey = *app.db.SurveyDb;
    platform::db::Database& admin = *app.db.AdminDb;
    bool ok = true;
    for (const QString& school : {kSchool, QStringLiteral("100002")}) {
        ok = ok && run(survey, QStringLiteral("INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, '45')"), {school});
        platform::db::Transaction tx(survey);
        for (int i = 0; i < 120 && ok; ++i) {
            const QString code = QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
            const double hours = 1.0 + i % 28;
            ok = run(survey, QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61PS, L61EUNT, L61EUVD) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"),
                     {school, code, QStringLiteral("Lehrkraft %1").arg(i), hours, hours, hours / 2})
                 && run(survey, QStringLiteral("INSERT INTO Satz65 (zSNR, L65LEHK, L65ES) VALUES (?, ?, ?)"),
                        {school, code, hours})
                 && run(survey, QStringLiteral("INSERT INTO Satz66 (zSNR, L66LEHK, L66VSTD) VALUES (?, ?, ?)"),
                        {school, code, hours})
                 && run(survey, QStringLiteral("INSERT INTO Satz67 (zSNR, L67LEHK, L67WSTD) VALUES (?, ?, ?)"),
                        {school, code, hours})
                 && run(survey, QStringLiteral("INSERT INTO Satz68 (zSNR, L68LEHK, L68ESTD) VALUES (?, ?, ?)"),
                        {school, code, hours});
            for (int line = 0; line < 4 && ok; ++line)
                ok = run(survey, QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71WST, U71ZSTD) VALUES (?, ?, ?, ?)"),
                         {school, QString::number(i * 4 + line), hours, hours + 1});
        }
        for (int c = 0; c < 40 && ok; ++c) {
            const QString key = QStringLiteral("%1a").arg(5 + c % 8, 2, 10, QLatin1Char('0')) + QString::number(c % 10);
            ok = run(survey, QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81S) VALUES (?, ?, ?)"),
                     {school, key.left(3), 20 + c % 10})
                 && run(survey, QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82SNR, K82S) VALUES (?, ?, ?, ?)"),
                        {school, key.left(3), school, c % 10});
        }
        ok = ok && tx.commit().ok();
        platform::db::Transaction adminTx(admin);
        for (int i = 0; i < 120 && ok; ++i) {
            const double hours = 1.0 + i % 28;
            ok = run(admin, QStringLiteral("INSERT INTO VorgabeLID (zSNR, L61LEHK, L61PS, L61ELID, L61EUVD) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                     {school, QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')), hours, hours, hours / 2})
                 && run(admin, QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id) VALUES (?, 3, ?)"),
                        {school, QStringLiteral("LID%1").arg(i)});
        }
        ok = ok && run(admin, QStringLiteral("INSERT INTO GesamtPrüfung (zSNR) VALUES (?)"), {school})
             && adminTx.commit().ok();
    }
    // The import of the first school's pupils, with codes of the former
    // catalogue that the building recodes first (placeholders, care "4",
    // class kind "BP", religion "IS") and classes of the school-entry phase
    // that the take-over's pass renames afterwards.
    platform::db::Transaction simTx(admin);
    for (int i = 0; i < 240 && ok; ++i) {
        const int grade = 1 + i % 4;
        const QString klass = QString::number(grade) + QChar(u'a' + (i / 4) % 3);
        ok = run(admin,
                 QStringLiteral("INSERT INTO SIM (Status, Klasse, AktJahrgang, Gliederung, Klassenart, Betreuung, "
                                "Religion, Staatsang, Geschlecht, Reformpdg) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {i % 20 == 0 ? 1 : 2, klass, QStringLiteral("0%1").arg(grade), QStringLiteral("***"),
                  i % 7 == 0 ? QStringLiteral("BP") : QStringLiteral("RK"), i % 5 == 0 ? QStringLiteral("4") : QString(),
                  i % 3 == 0 ? QStringLiteral("IS") : QStringLiteral("RK"), i % 11 == 0 ? QStringLiteral("160") : QStringLiteral("000"),
                  i % 2 == 0 ? QStringLiteral("W") : QStringLiteral("M"), i % 9 == 0 ? QStringLiteral("*") : QString()});
    }
    // The record of a rise of the school years, which the building empties.
    ok = ok && run(admin, QStringLiteral("INSERT INTO ProtokollJahrgängeErhöht (ID) VALUES (1)")) && simTx.commit().ok();
    // The second school counts in minutes: the default data's hours become
    // minutes when they are read.
    ok = ok && run(survey, QStringLiteral("UPDATE Satz01 SET B01MODEL = '01' WHERE zSNR = '100002'"));
    core::CloseDatabases(app);
    return ok && writeDepartmentFile(base) && QDir().mkpath(QDir(base).absoluteFilePath(QStringLiteral("eingang")))
                   && writeDefaultDataFile(QDir(base).absoluteFilePath(QStringLiteral("eingang")))
                   && QDir().mkpath(QDir(base).absoluteFilePath(QStringLiteral("Stick")))
               ? 0
               : 1;
}

// The column "erstellt" holds the moment a row was made, which the engine
// writes from the real clock: two runs that make the same rows differ only
// there, so a digest leaves it out.
bool isCreationTime(sqlite3_stmt* st, int column)
{
    return qstricmp(sqlite3_column_name(st, column), "erstellt") == 0;
}

// The digest of every row of every table of a file (the layer's own tables
// of links and properties aside, which name the folder). Opening the file
// plays back a journal that a killed process left, as the next start does.
QString fileState(const QString& path, QString* integrity, const QString& leftOut = {})
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *integrity = QStringLiteral("cannot-open");
        sqlite3_close(db);
        return {};
    }
    sqlite3_busy_timeout(db, 5000);
    // The indexes are ordered by the program's collation: the check needs it.
    static std::function<QDateTime()> clock;
    platform::db::registerJetFunctions(db, &clock);
    sqlite3_stmt* st = nullptr;
    QString check;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            check += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (check != u"ok")
        *integrity = check.isEmpty() ? QStringLiteral("unreadable") : check.left(60).replace(u' ', u'_');
    QStringList tables;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                           "AND name NOT LIKE '\\_kvq\\_%' ESCAPE '\\' ORDER BY name",
                           -1, &st, nullptr)
        == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& table : tables) {
        if (table == leftOut)
            continue;
        hash.addData(table.toUtf8());
        QString quotedName = table;
        quotedName.replace(u'"', QStringLiteral("\"\""));
        const QByteArray sql = "SELECT * FROM \"" + quotedName.toUtf8() + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (isCreationTime(st, i))
                    continue;
                const auto* text = sqlite3_column_text(st, i);
                hash.addData(text ? QByteArray(reinterpret_cast<const char*>(text)) : QByteArray("\x01null"));
                hash.addData("\x02");
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return QString::fromLatin1(hash.result().toHex().left(12));
}

QString modelOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString model = QStringLiteral("?");
    sqlite3_stmt* st = nullptr;
    static std::function<QDateTime()> clock;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && platform::db::registerJetFunctions(db, &clock) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT B01MODEL FROM Satz01 WHERE zSNR = '100001'", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        model = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return model;
}

// The digest of the rows of one table a statement selects.
QString rowsDigest(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    sqlite3_stmt* st = nullptr;
    static std::function<QDateTime()> clock;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && platform::db::registerJetFunctions(db, &clock) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (isCreationTime(st, i))
                    continue;
                const auto* text = sqlite3_column_text(st, i);
                hash.addData(text ? QByteArray(reinterpret_cast<const char*>(text)) : QByteArray("\x01null"));
                hash.addData("\x02");
            }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// What the next start finds of an operation cut off: the mark of a pupil
// import under way, and the forms whose check-run numbers differ between
// the two files (the program's own properties), joined; "-" for none.
QString marksOf(const QString& surveyPath, const QString& adminPath)
{
    const auto property = [](const QString& path, const char* key) {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        QString value;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, "SELECT Value FROM _kvq_meta WHERE Key = ?", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return value;
    };
    QStringList marks;
    // Each school's marks are its own.
    const QString import = property(adminPath, "prop:SCHUELERIMPORTBEGONNEN_100001");
    if (!import.isEmpty())
        marks.append(u"import," + import.section(u'\t', 1, 1));
    const QString surveyStamps = property(surveyPath, "prop:PRUEFSTAENDE_100001");
    const QString adminStamps = property(adminPath, "prop:PRUEFSTAENDE_100001");
    if (surveyStamps != adminStamps)
        marks.append(u"check," + surveyStamps + u',' + adminStamps);
    const QString department = property(surveyPath, "prop:ABTEILUNGSDATENFOLGESCHRITTEOFFEN_100001");
    if (!department.isEmpty())
        marks.append(u"department," + department.section(u'\t', 0, 0) + u',' + department.section(u'\t', 3, 3));
    return marks.isEmpty() ? QStringLiteral("-") : marks.join(u'/').replace(u' ', u'_');
}

int state(const QString& base)
{
    platform::ui::ScriptedMessageService ui;
    core::App app(ui);
    setPaths(app, base);
    QString integrity = QStringLiteral("ok");
    // The survey file is opened first, as the program's start does; either
    // file's journal names the super-journal that decides for both.
    const QString survey = fileState(app.paths.SurveyDbPath, &integrity);
    const QString admin = fileState(app.paths.AdminDbPath, &integrity);
    QString unused;
    const QString adminRest = fileState(app.paths.AdminDbPath, &unused, QStringLiteral("SIM"));
    const QString sim = rowsDigest(app.paths.AdminDbPath, "SELECT * FROM SIM ORDER BY rowid");
    const QString classes = rowsDigest(app.paths.SurveyDbPath,
                                       "SELECT * FROM Satz81 WHERE zSNR = '100001' ORDER BY K81KLAK, K81TK");
    const QStringList stick = QDir(QDir(base).absoluteFilePath(QStringLiteral("Stick")))
                                  .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    std::printf("integrity=%s survey=%s admin=%s model=%s adminrest=%s sim=%s classes=%s marks=%s stick=%s\n",
                qPrintable(integrity), qPrintable(survey), qPrintable(admin),
                qPrintable(modelOf(app.paths.SurveyDbPath)), qPrintable(adminRest), qPrintable(sim),
                qPrintable(classes), qPrintable(marksOf(app.paths.SurveyDbPath, app.paths.AdminDbPath)),
                qPrintable(stick.isEmpty() ? QStringLiteral("-") : stick.join(u',')));
    return 0;
}

// What the next start clears of runs killed midway, as it clears it: only
// while it holds the survey database's lock.
int startClean(const QString& base)
{
    platform::ui::ScriptedMessageService ui;
    core::App app(ui);
    setPaths(app, base);
    app.setup.Locks = std::make_unique<core::DatabaseFileLocks>();
    if (app.setup.Locks->Lock({app.paths.SurveyDbPath}) != QStringList{app.paths.SurveyDbPath}) {
        std::fprintf(stderr, "the survey database is locked\n");
        return 1;
    }
    maintenance::RemoveLeftBackupParts(app);
    core::RemoveLeftWorkingCopies(app);
    return 0;
}

// Copies of the school's data a run leaves while it works, anywhere in the
// folder: a reading's working copies, a backup's unfinished file and its
// journals, the decrypted default data in the data folder (the office's
// file the user chose lies in the inbox) with its unfinished hidden writes.
int leftovers(const QString& base)
{
    QStringList found;
    platform::ui::ScriptedMessageService ui;
    core::App app(ui);
    setPaths(app, base);
    const QString data = QDir(app.paths.DefaultDataDir).absolutePath();
    static const QRegularExpression plainDefaults(QStringLiteral("^\\.?LV\\d{6}\\.\\d\\d0(\\.[0-9a-f]+\\.tmp)?$"));
    QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (core::IsWorkingCopyFileName(name) || (name.startsWith(u'.') && name.contains(QStringLiteral(".teil")))
            || (QFileInfo(path).absolutePath() == data && plainDefaults.match(name).hasMatch()))
            found.append(QDir(base).relativeFilePath(path));
    }
    found.sort();
    std::printf("leftovers=%s\n", qPrintable(found.isEmpty() ? QStringLiteral("-") : found.join(u',').replace(u' ', u'_')));
    return 0;
}

long g_operations = 0;
long g_killAt = 0;

void countAndMaybeDie(const QString& folder)
{
    platform::db::faults::setHook([folder](platform::db::faults::Operation, const QString& path) {
        if (!path.startsWith(folder))
            return SQLITE_OK;
        if (++g_operations == g_killAt)
            ::kill(::getpid(), SIGKILL);
        return SQLITE_OK;
    });
}

int work(const QString& command, const QString& base)
{
    DyingAtAQuestion ui;
    ui.killAtQuestion = qEnvironmentVariableIntValue("KVQ_KILL_AT_QUESTION");
    core::App app(ui);
    setPaths(app, base);
    app.today = [] { return QDate(2023, 5, 2); };
    // Rows stamped with the time they were written come out alike in every run.
    app.now = [] { return QDateTime(QDate(2023, 5, 2), QTime(10, 30)); };
    // The copied installation's links still name the files it was copied from.
    core::RelinkTables(app);
    // The hook reaches the connections opened after it: the program's own,
    // on which a check run writes, too.
    g_killAt = qEnvironmentVariableIntValue("KVQ_KILL_AT");
    countAndMaybeDie(QDir(base).absolutePath() + u'/');
    if (const platform::Status s = core::OpenDatabases(app); !s.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error().description));
        return 1;
    }
    app.db.DatabasesOpen = true;
    app.school.CurrentSchoolNumber = kSchool;
    app.school.MinutesPerUnit = 45;
    app.school.UnitsPerLessonHour = 1;
    app.school.SchoolForm = QStringLiteral("G ");
    app.school.IsGeneralSchool = true;

    shell::MenuModel menu{shell::MainMenuTree()};
    testing_support::FakeShellWindows windows{app};
    NoEvaluationProgram evaluation;
    shell::ShellContext ctx{app, menu, windows, evaluation, {}};

    for (int i = 0; i < 4; ++i)
        ui.queueAnswer(command == u"reading" || command == u"import" ? platform::ui::Answer::No : platform::ui::Answer::Yes);
    if (command == u"switch") {
        // The tick shows the hour model, whatever a run before left: a switch
        // towards minutes on data in minutes must convert nothing.
        menu.SetChecked(QStringLiteral("mnuOptUnterrichtInMin"), false);
        shell::SwitchMinuteModel(ctx);
    } else if (command == u"reading") {
        transfer::reader::RecordFileValues values;
        values.ImportSource = 0;
        (void)transfer::reader::ReadDepartmentData(app, values, QDir(base).absoluteFilePath(QStringLiteral("abteilung.txt")));
    } else if (command == u"deptreading") {
        app.DepartmentMode = true;
        transfer::reader::RecordFileValues values;
        values.ImportSource = 0;
        (void)transfer::reader::ReadDepartmentData(app, values, QDir(base).absoluteFilePath(QStringLiteral("abteilung-fach.txt")),
                                                   imports::ProgramReadingServices());
    } else if (command == u"import") {
        imports::CompleteCutOffDepartmentReading(app);
        ui.queueFile(QDir(base).absoluteFilePath(QStringLiteral("abteilung.txt")));
        imports::ImportDepartmentData(app, imports::DepartmentImportServices{});
    } else if (command == u"defaults") {
        // The second school, on the minute model, reads the teachers of its
        // default data.
        app.school.CurrentSchoolNumber = QStringLiteral("100002");
        app.school.MinutesPerUnit = 1;
        app.school.UnitsPerLessonHour = 45;
        app.paths.InboxDir = QDir(base).absoluteFilePath(QStringLiteral("eingang"));
        app.options.AutoSaveOption = false;
        testing_support::NoFormWindows forms;
        const transfer::reader::ReadingServices reading = imports::ProgramReadingServices();
        transfer::DefaultDataImportServices services{forms, &reading};
        ui.queueFile(QDir(base).absoluteFilePath(QStringLiteral("eingang/LV100002.230")));
        bool overviewClosed = false;
        (void)transfer::ImportDefaultDataFromDialog(app, services, {false, false, true, false}, overviewClosed);
    } else if (command == u"backup") {
        ui.queueFile(QDir(base).absoluteFilePath(QStringLiteral("Stick/Sicherung.mdb")));
        (void)maintenance::BackupDatabase(app, QString());
    } else if (command == u"cleanup") {
        core::ReorganiseData(app, 0);
    } else if (command == u"build") {
        (void)imports::BuildClassesFromPupils(app);
    } else if (command == u"check") {
        // What the run told is printed below.
        (void)surveys::kld::checks::RunClassChecks(app, plausi::CheckRunMode::AllRecords);
    } else if (command == u"takeover") {
        // The import table of the pupils, opened from the class window.
        imports::ImportContext& import = imports::ImportContextOf(app);
        import.ImportTableKind = 0;
        import.ImportSource = 2;
        // What the take-over told is printed below.
        (void)shell::TakeOverImportedRows(ctx);
    } else {
        transfer::DeleteChoices all;
        all.DeleteAllData = true;
        (void)transfer::DeleteSchoolData(app, all);
    }
    platform::db::faults::setHook({});
    core::CloseDatabases(app);
    for (const platform::ui::Message& m : ui.messages)
        std::fprintf(stderr, "message: %s\n", qPrintable(QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral(" / "))));
    if (qEnvironmentVariableIsSet("KVQ_COUNT"))
        std::printf("operations=%ld\n", g_operations);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kvq_crash_child prepare|switch|delete|build|takeover|reading|deptreading|import|cleanup|"
                             "check|defaults|backup|startclean|leftovers|state <folder>\n");
        return 2;
    }
    const QString& command = args.at(1);
    if (command == u"prepare")
        return prepare(args.at(2));
    if (command == u"state")
        return state(args.at(2));
    if (command == u"startclean")
        return startClean(args.at(2));
    if (command == u"leftovers")
        return leftovers(args.at(2));
    if (command == u"switch" || command == u"delete" || command == u"build" || command == u"takeover"
        || command == u"reading" || command == u"deptreading" || command == u"import" || command == u"cleanup"
        || command == u"check" || command == u"defaults" || command == u"backup")
        return work(command, args.at(2));
    std::fprintf(stderr, "unknown command %s\n", qPrintable(command));
    return 2;
}
