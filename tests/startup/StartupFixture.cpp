/*
 * Carries out a scripted program start for the tests and compares database files before and after
 * it. A ProgramRun takes the folders and the clock from an installation, hands itself to the
 * start-up as its windows, and answers each window by counting it and calling the test's hook
 * where one is set. The dump functions read the files directly through SQLite, without the
 * program's database layer, and turn them into lines of text that FirstDifference and
 * DifferingLines compare by position.
 */
#include "StartupFixture.h"

#include "core/database/DatabaseConnections.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/Login.h"
#include "support/OfficeSide.h"
#include "transfer/crypto/KeyTable.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace testing_support {

namespace {

// Needs no content of its own, since ShowUpgradeNotice does the counting.
class RecordedNotice : public startup::UpgradeNotice {};

QString columnText(sqlite3_stmt* st, int i)
{
    // The type is asked first because sqlite3_column_text may convert the value. Null gets a text
    // of its own, so that it differs from an empty string in a dump.
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return QStringLiteral("<null>");
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
}

QStringList query(sqlite3* db, const QString& sql)
{
    QStringList rows;
    sqlite3_stmt* st = nullptr;
    // A statement that cannot be prepared yields its error as a single row, so the failure appears
    // in the dump and not as an empty result.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return {u"error: " + QString::fromUtf8(sqlite3_errmsg(db))};
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cols;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cols << columnText(st, i);
        rows << cols.join(u'|');
    }
    sqlite3_finalize(st);
    return rows;
}

}  // namespace

// Takes over folders, lock file, time and busy timeout, but no open database, so the run has to
// open its own. The functions set here capture this, so they must not be called once the run is
// gone.
ProgramRun::ProgramRun(const TestApp& installation, QString number) : schoolNumber(std::move(number))
{
    const core::Paths& from = installation.app.paths;
    app.paths.ProgramDir = from.ProgramDir;
    app.paths.WindowsDir = from.WindowsDir;
    app.paths.TempDir = from.TempDir;
    app.paths.EvaluationLockFile = from.EvaluationLockFile;
    app.now = installation.app.now;
    app.today = installation.app.today;
    app.settings.BusyTimeoutMs = installation.app.settings.BusyTimeoutMs;
    app.setup.MainWindow = &window;
    app.endProcess = [this](int) { ++exits; };
    // Setting UserCancelled is how the dialog reports that no folder was chosen.
    app.setup.ShowFoldersDialog = [this] {
        ++foldersDialogShown;
        if (foldersDialog)
            foldersDialog(app);
        else
            app.UserCancelled = true;
    };
}

ProgramRun::~ProgramRun()
{
    // The databases are closed before the locks are released, so that a following run does not get
    // the locks while this one still has files open. Locks is null when the run ended before
    // making them.
    core::CloseDatabases(app);
    if (app.setup.Locks)
        app.setup.Locks->Release();
}

startup::StartupResult ProgramRun::start()
{
    // Kept as a member, so the start-up object is still there for the test after Main has
    // returned.
    startup = std::make_unique<startup::Startup>(app, *this);
    return startup->Main();
}

void ProgramRun::ShowLogin()
{
    ++loginShown;
    // Any result other than LoggedIn fails the test and prints the messages shown up to then.
    if (cancelLogin)
        core::LoginCancel(app);
    else
        EXPECT_EQ(core::LoginOk(app, schoolNumber), core::LoginResult::LoggedIn) << messageTexts().join(u'|').toStdString();
    // The main window no longer stands where the settings file puts it, and
    // an option is ticked: saving the settings would show in the file.
    window.placement = core::WindowPlacement{0, 1111, 2222, 3333, 4444};
    window.checked.insert(QStringLiteral("mnuOptUnterrichtInMin"), true);
    // A school with its keys is not asked to create them.
    if (schoolHasKeys && !cancelLogin && app.db.SurveyDb) {
        // The key table has to be made before the row can be stored. The fixed key pair gives each
        // run the same keys.
        transfer::RecreateKeyTable(app);
        const platform::crypto::KeyPair pair = FixedSchoolKeyPair();
        EXPECT_TRUE(transfer::StoreKeyRow(app, {schoolNumber, pair.publicKey, pair.privateKey, QStringLiteral("20090210"),
                                                QStringLiteral("103045")})
                        .ok());
    }
    // Runs last, after a cancelled login too, so the hook finds the changed window and, where they
    // were stored, the keys.
    if (afterLogin)
        afterLogin(app);
}

std::unique_ptr<startup::UpgradeNotice> ProgramRun::ShowUpgradeNotice()
{
    // The hook runs before the notice is handed over, so the start-up does not hold the notice yet
    // while the hook works on the app.
    ++noticesShown;
    if (whileNoticeShown)
        whileNoticeShown(app);
    return std::make_unique<RecordedNotice>();
}

void ProgramRun::ShowStartPage()
{
    ++startPageShown;
    // Status line and cursor are copied now, because later steps may change them before the test
    // looks.
    statusAtStartPage = ui.statusLine;
    busyAtStartPage = ui.busyCursor;
}

QStringList ProgramRun::messageTexts() const
{
    QStringList texts;
    for (const auto& m : ui.messages)
        texts << m.text;
    return texts;
}

QStringList ProgramRun::messageTitles() const
{
    QStringList titles;
    for (const auto& m : ui.messages)
        titles << m.title;
    return titles;
}

QString DatabaseDump(const QString& path)
{
    sqlite3* db = nullptr;
    // SQLite usually hands out a connection even when opening fails, so it is closed on this path
    // too. The text returned takes the place of the dump and shows up in a comparison.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return u"cannot open " + path;
    }
    QStringList out;
    const QStringList tables =
        query(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    // Sorting by type and name, and the rows by rowid, keeps the dump the same for the same
    // content.
    out << query(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    for (const QString& table : tables)
        out << table + u": "
                   + query(db, u"SELECT * FROM \"" + table + u"\" ORDER BY rowid").join(QStringLiteral("; "));
    sqlite3_close(db);
    return out.join(u'\n');
}

QString SchemaDump(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return u"cannot open " + path;
    }
    QStringList out = query(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    // The links are rows of a table and not definitions in sqlite_master, so they are read
    // separately.
    out << query(db, QStringLiteral("SELECT * FROM \"_kvq_links\" ORDER BY 1"));
    sqlite3_close(db);
    return out.join(u'\n');
}

QString FirstDifference(const QString& before, const QString& after)
{
    const QStringList a = before.split(u'\n');
    const QStringList b = after.split(u'\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = a.value(i, QStringLiteral("<end>"));
        const QString y = b.value(i, QStringLiteral("<end>"));
        if (x == y)
            continue;
        qsizetype from = 0;
        while (from < x.size() && from < y.size() && x.at(from) == y.at(from))
            ++from;
        // Starts up to 60 characters ahead of the difference to show its surroundings: a
        // difference at 100 is shown from 40, one at 20 from 0.
        from = std::max<qsizetype>(0, from - 60);
        return u"line " + QString::number(i + 1) + u"\n before: ..." + x.mid(from, 300) + u"\n after:  ..."
               + y.mid(from, 300);
    }
    return {};
}

QStringList DifferingLines(const QString& before, const QString& after)
{
    const QStringList a = before.split(u'\n');
    const QStringList b = after.split(u'\n');
    QStringList out;
    // Lines are matched by position, so one inserted line makes those after it count as different
    // unless they happen to be equal.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            out << a.value(i).left(80) + u" ... " + b.value(i).right(80);
    return out;
}

}  // namespace testing_support
