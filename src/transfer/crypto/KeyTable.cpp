/*
 * Creates, reads and writes a school's key row over two kinds of connection. Work on the table's
 * layout (keyExists making a missing table, RecreateKeyTable replacing an old one) opens the file
 * by its path, while the row itself is read and written through the shared app.db.SurveyDb.
 * ReadKeyRow and StoreKeyRow do not make the table, so it must exist before they run. The
 * single-value readers go through ReadKeyRow and turn a failure into an empty text; a caller that
 * must tell an error from a missing row needs ReadKeyRow itself.
 */
#include "transfer/crypto/KeyTable.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/SchemaOperations.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace transfer {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;
namespace errors = platform::db::errors;

const QString kCreateKeyTable = QStringLiteral(
    "CREATE TABLE schluessel(schulnummer text, schule_pub_key Memo, schule_sec_key Memo, datum text, uhrzeit text);");
const QString kSelectSchoolKey = QStringLiteral("SELECT * FROM SCHLUESSEL WHERE schulnummer = ?");

// KVQPC.MDB on a connection of its own, with the database password of the
// settings when the file has one.
platform::Result<std::unique_ptr<Database>> openTableCheck(core::App& app)
{
    auto db = Database::open(app.paths.SurveyDbPath, core::DatabaseOptions(app));
    // Only a refused password leads to the second attempt; any other failure of the first one goes
    // back to the caller as it is.
    if (!db.ok() && db.error().number == errors::InvalidPassword)
        db = Database::open(app.paths.SurveyDbPath,
                            core::DatabaseOptions(app, u"; pwd=" + app.settings.DatabasePassword));
    return db;
}

QString text(const platform::db::Recordset& rs, const char* column)
{
    return platform::db::toText(rs.value(QLatin1String(column)));
}

void showKeyTableFailure(core::App& app, const Error& e)
{
    app.ui.inform(e.description + QString::number(e.number));
}

}  // namespace

bool keyExists(core::App& app, const QString& mode)
{
    auto tableCheck = openTableCheck(app);
    if (!tableCheck.ok()) {
        showKeyTableFailure(app, tableCheck.error());
        return false;
    }
    // Compared in upper case, so the table made below as "schluessel" is found by the next call
    // and not made twice.
    bool found = false;
    for (const QString& name : tableCheck.value()->tableNames())
        found = found || name.toUpper() == u"SCHLUESSEL";
    if (!found) {
        const auto created = tableCheck.value()->execute(kCreateKeyTable);
        if (!created.ok()) {
            showKeyTableFailure(app, created.error());
            return false;
        }
        // AddIndexedField gets the file's path instead of this connection, so the connection that
        // made the table is closed first.
        tableCheck.value()->close();
        core::AddIndexedField(app, app.paths.SurveyDbPath, QStringLiteral("schluessel"), QStringLiteral("PI"), 4, 16,
                              QStringLiteral("0"), QStringLiteral("1"));
    }
    tableCheck.value().reset();

    if (!app.db.SurveyDb) {
        showKeyTableFailure(app, errors::make(errors::ObjectInvalid));
        return false;
    }
    auto opened = app.db.SurveyDb->openRecordset(kSelectSchoolKey, {app.school.CurrentSchoolNumber});
    if (!opened.ok()) {
        showKeyTableFailure(app, opened.error());
        return false;
    }
    platform::db::Recordset& rs = *opened.value();
    if (rs.eof())
        return false;
    // Two rows leave open which key counts, so neither mode gets an answer here, whereas
    // ReadKeyRow and StoreKeyRow take the first row without a message.
    if (rs.recordCount() > 1) {
        app.ui.inform(QStringLiteral("Es ist mehr als ein Schlüssel in der \"schluessel\" Tabelle vorhanden"));
        return false;
    }
    if (mode == u"schule_pub")
        return !text(rs, "schule_pub_key").isEmpty();
    if (mode == u"schule_sec")
        return !text(rs, "schule_sec_key").isEmpty();
    app.ui.inform(QStringLiteral("In der Funktion keyExists ist ein ungültiger Modus gesetzt"));
    return false;
}

void RecreateKeyTable(core::App& app)
{
    if (!app.db.SurveyDb)
        return;
    // Jet takes a column name it does not know for a parameter, so a table without schulnummer
    // fails with TooFewParameters. A missing table gives a different error and is left alone
    // below.
    const Status probe = app.db.SurveyDb->check(QStringLiteral("SELECT schulnummer FROM schluessel"));
    if (probe.ok() || probe.error().number != errors::TooFewParameters)
        return;
    // A layout of an earlier version: its keys were made by another
    // component in a form this program cannot use, and go.
    auto db = openTableCheck(app);
    // When the drop fails the old table is still there, so the CREATE, which would meet the same
    // name, is not tried.
    if (!db.ok() || !db.value()->execute(QStringLiteral("DROP TABLE schluessel")).ok())
        return;
    (void)db.value()->execute(kCreateKeyTable);
}

platform::Result<std::optional<KeyRow>> ReadKeyRow(core::App& app, const QString& schoolNumber)
{
    if (!app.db.SurveyDb)
        return errors::make(errors::ObjectInvalid);
    auto opened = app.db.SurveyDb->openRecordset(kSelectSchoolKey, {schoolNumber});
    if (!opened.ok())
        return opened.error();
    const platform::db::Recordset& rs = *opened.value();
    if (rs.eof())
        return std::optional<KeyRow>();
    return std::optional<KeyRow>(KeyRow{text(rs, "schulnummer"), text(rs, "schule_pub_key"),
                                        text(rs, "schule_sec_key"), text(rs, "datum"), text(rs, "uhrzeit")});
}

Status StoreKeyRow(core::App& app, const KeyRow& row)
{
    if (!app.db.SurveyDb)
        return errors::make(errors::ObjectInvalid);
    auto opened = app.db.SurveyDb->openRecordset(kSelectSchoolKey, {row.schulnummer});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    // At eof the school has no row yet and addNew starts one; otherwise edit opens the existing
    // row, so storing again replaces the key pair instead of adding a second row. The values reach
    // the table only with the update at the end.
    if (Status s = rs.eof() ? rs.addNew() : rs.edit(); !s.ok())
        return s;
    const std::pair<const char*, const QString*> values[] = {
        {"schulnummer", &row.schulnummer}, {"schule_pub_key", &row.publicKey}, {"schule_sec_key", &row.privateKey},
        {"datum", &row.datum},             {"uhrzeit", &row.uhrzeit},
    };
    for (const auto& [column, value] : values)
        if (Status s = rs.setValue(QLatin1String(column), *value); !s.ok()) {
            // Gives up the pending row, so a new public key is not stored beside an old private
            // key or date.
            rs.cancelUpdate();
            return s;
        }
    return rs.update();
}

namespace {

// The member pointer picks the field, so the readers below share one way of treating errors and
// missing rows.
QString readColumn(core::App& app, QString KeyRow::*column)
{
    const auto row = ReadKeyRow(app, app.school.CurrentSchoolNumber);
    if (!row.ok() || !row.value())
        return {};
    return (*row.value()).*column;
}

}  // namespace

QString ReadPrivateKey(core::App& app)
{
    return readColumn(app, &KeyRow::privateKey);
}

QString ReadKeyDate(core::App& app)
{
    return readColumn(app, &KeyRow::datum);
}

QString ReadKeyTime(core::App& app)
{
    return readColumn(app, &KeyRow::uhrzeit);
}

QString ReadKeyTimestamp(core::App& app)
{
    // One read serves both parts, so date and time come from the same state of the row: 20240131
    // and 134502 give "20240131_134502".
    const auto row = ReadKeyRow(app, app.school.CurrentSchoolNumber);
    if (!row.ok() || !row.value())
        return {};
    return row.value()->datum + u'_' + row.value()->uhrzeit;
}

// Cuts by position without checking: "20240131" gives "31" + "01" + "2024", thus "31.01.2024". An
// empty text gives "..", not an empty one.
QString FormatKeyDate(const QString& text)
{
    return text.right(2) + u'.' + text.mid(4, 2) + u'.' + text.left(4);
}

// Takes pairs of digits from 0, 2 and 4: "134502" gives "13:45:02", and an empty text gives "::".
QString FormatKeyTime(const QString& text)
{
    return text.left(2) + u':' + text.mid(2, 2) + u':' + text.mid(4, 2);
}

}  // namespace transfer
