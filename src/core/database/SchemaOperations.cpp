/*
 * Alters and inspects tables in the two database files. The functions that take a path open a
 * short-lived connection through openTableCheck, match the table name (mostly through exactTable)
 * and turn a field description into a FieldDef through fieldDef. TableExists, the import header
 * functions and SetNullBehaviourProperty use the connections held in app.db instead. Errors that
 * mean the work is already done count as success, so an upgrade step can run again at the next
 * start. EnsureTable takes the columns of a table it creates from CatalogueEntry.
 */
#include "core/database/SchemaOperations.h"

#include "core/App.h"
#include "core/ProgramExit.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "core/database/TableCatalogue.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace core {

namespace {

using platform::db::Database;
using platform::db::FieldDef;
using platform::db::FieldType;
namespace errors = platform::db::errors;

// The file opened on a connection of its own, as the "TableCheck"
// workspace opens it.
platform::Result<std::unique_ptr<Database>> openTableCheck(App& app, const QString& path)
{
    auto db = Database::open(path, DatabaseOptions(app));
    // Only a refused password leads to the second attempt, with the password from the settings;
    // any other error goes back to the caller as it came.
    if (!db.ok() && db.error().number == errors::InvalidPassword)
        db = Database::open(path, DatabaseOptions(app, u"; pwd=" + app.settings.DatabasePassword));
    return db;
}

// The table of exactly that name, case included.
std::optional<QString> exactTable(Database& db, const QString& table)
{
    for (const QString& t : db.tableNames())
        if (t == table)
            return t;
    return std::nullopt;
}

// Yes/No (1) is not in this list, so its default passes through defaultText unchanged.
bool isNumericType(int type)
{
    return type == 2 || type == 3 || type == 4 || type == 5 || type == 6 || type == 7 || type == 11;
}

// The leading number of a default text: digits with an optional point, read
// as far as they go; "0" when the text does not begin with one.
QString leadingNumber(const QString& text)
{
    // "12.5abc" gives "12.5" and "1.2.3" gives "1.2", because a second point ends the scan. A
    // comma ends it too: "1,5" gives "1".
    qsizetype i = 0;
    bool point = false;
    while (i < text.size() && (text.at(i).isDigit() || (text.at(i) == u'.' && !point))) {
        point = point || text.at(i) == u'.';
        ++i;
    }
    QString n = text.left(i);
    // "3." becomes "3", and a lone "." becomes empty and so "0".
    if (n.endsWith(u'.'))
        n.chop(1);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

// Turns the caller's default into the text stored in the FieldDef. With "0" a numeric type stores
// 0, while types 10 and 12 store it as a quoted text. Other types keep it as written, so an
// expression such as Now stays an expression. An invalid or empty variant means no default.
QString defaultText(int type, const QVariant& defaultValue)
{
    const QString text = defaultValue.isValid() ? defaultValue.toString() : QString();
    if (text.isEmpty())
        return {};
    if (isNumericType(type))
        return leadingNumber(text);
    if (type == 10 || type == 12)
        return platform::db::quoted(text);
    return text;
}

FieldDef fieldDef(const QString& field, int type, const QVariant& size, const QVariant& defaultValue)
{
    FieldDef f;
    f.name = field;
    f.type = static_cast<FieldType>(type);
    // toInt gives 0 for an invalid or non-numeric variant, so callers may pass an empty size for
    // types that have none; FieldDef's own initial size then stays.
    const int n = size.toInt();
    if (n > 0)
        f.size = n;
    f.defaultValue = defaultText(type, defaultValue);
    return f;
}

void lockedMessage(App& app)
{
    app.ui.inform(QStringLiteral("Die Daten können zur Zeit nicht bearbeitet werden, da ein weiterer Benutzer "
                                 "darauf zugreift!"));
}

}  // namespace

// A missing table ends the call silently. A failed open and a failed addField both land in status,
// so one block below reports either of them.
void AddField(App& app, const QString& path, const QString& table, const QString& field, int type,
              const QVariant& size, const QVariant& defaultValue)
{
    auto db = openTableCheck(app, path);
    platform::Status status;
    if (db.ok()) {
        const auto name = exactTable(*db.value(), table);
        if (!name)
            return;
        status = db.value()->addField(*name, fieldDef(field, type, size, defaultValue));
    } else {
        status = db.error();
    }
    // The field being there already is the normal result of a repeated run.
    if (status.ok() || status.error().number == errors::FieldDefinedTwice)
        return;
    // The return after ExitProgram keeps the general error message below from following the locked
    // message.
    if (status.error().number == errors::TableLocked) {
        lockedMessage(app);
        ExitProgram(app);
        return;
    }
    app.ui.inform(u"Fehler beim Erzeugen des neuen Feldes [" + field + u"] in Tabelle [" + table + u"] Code: "
                  + QString::number(status.error().number) + u" - " + status.error().description);
}

// Results of both changes are dropped, and the index is attempted even when the field could not be
// added. A repeated run can therefore still create an index that is missing on an existing field.
void AddIndexedField(App& app, const QString& path, const QString& table, const QString& field, int type,
                     int attributes, const QVariant& size, const QVariant& defaultValue)
{
    auto db = openTableCheck(app, path);
    if (!db.ok())
        return;
    const auto name = exactTable(*db.value(), table);
    if (!name)
        return;
    FieldDef f = fieldDef(field, type, size, defaultValue);
    // The attributes are tested as a bit mask, so 17 makes a counter just as 16 does; on types
    // other than 4 the bit is ignored.
    if (type == 4 && (attributes & 16)) {
        f.autoIncrement = true;
        f.defaultValue.clear();  // a counter has no default
    }
    (void)db.value()->addField(*name, f);
    (void)db.value()->createIndex(*name, platform::db::IndexDef{field, {field}, false, false});
}

// Follows the same path as AddField, but a locked table neither shows a message nor ends the
// program: the field simply stays until a later call.
void DropField(App& app, const QString& path, const QString& table, const QString& field)
{
    auto db = openTableCheck(app, path);
    platform::Status status;
    if (db.ok()) {
        const auto name = exactTable(*db.value(), table);
        if (!name)
            return;
        status = db.value()->dropField(*name, field);
    } else {
        status = db.error();
    }
    if (status.ok())
        return;
    const int n = status.error().number;
    // ItemNotFound is the normal result when the field was dropped earlier.
    if (n == errors::FieldDefinedTwice || n == errors::TableLocked || n == errors::ItemNotFound)
        return;
    app.ui.inform(u"Fehler beim Löschen des Feldes [" + field + u"] in Tabelle [" + table + u"] Code: "
                  + QString::number(n) + u" - " + status.error().description);
}

// Changes nothing in the file. What is tested is whether the file opens; table and field serve
// only the message text.
void SetFieldProperty(App& app, const QString& path, const QString& table, const QString& field)
{
    auto db = openTableCheck(app, path);
    if (!db.ok()) {
        if (db.error().number == errors::TableLocked) {
            lockedMessage(app);
            ExitProgram(app);
            return;
        }
        app.ui.inform(u"Fehler beim Vergeben der Eigenschaft [" + field + u"] in Tabelle [" + table + u"] Code: "
                      + QString::number(db.error().number) + u" - " + db.error().description);
    }
}

void DropTable(App& app, const QString& path, const QString& table)
{
    auto db = openTableCheck(app, path);
    if (!db.ok())
        return;
    if (const auto name = exactTable(*db.value(), table))
        (void)db.value()->dropTable(*name);
}

// False also covers a file that cannot be opened; ColumnExists keeps the two cases apart.
bool TableDefExists(App& app, const QString& path, const QString& table)
{
    auto db = openTableCheck(app, path);
    return db.ok() && exactTable(*db.value(), table).has_value();
}

bool TableExists(App& app, const QString& table, const QString& selector)
{
    // A connection that is absent or closed counts as not holding the table.
    Database* db = selector == u"1" ? app.db.SurveyDb.get() : app.db.AdminDb.get();
    return db && db->isOpen() && exactTable(*db, table).has_value();
}

platform::Result<bool> ColumnExists(App& app, const QString& path, const QString& table, const QString& column)
{
    auto db = openTableCheck(app, path);
    if (!db.ok())
        return db.error();
    // The name is resolved by canonicalTableName rather than exactTable, which is what makes the
    // case of the table name irrelevant here. A missing table is an answer of false, not an error.
    const auto name = db.value()->canonicalTableName(table);
    return name.has_value() && db.value()->fieldExists(*name, column);
}

platform::Status AddImportHeaderField(App& app, const QString& headerTable, const QString& field)
{
    // The path is set before DCount runs and stays changed after the return.
    app.db.CurrentDomainDbPath = app.paths.AdminDbPath;
    if (DCount(app, QStringLiteral("*"), headerTable, QStringLiteral("feldnamen = ?"), QVariantList{field}) != 0)
        return {};
    Database* admin = app.db.AdminDb.get();
    if (!admin)
        return {};
    auto rs = admin->openRecordset(headerTable);
    if (!rs.ok())
        return rs.error();
    // The row is started, filled and written in this order; a step that fails returns its error
    // before update is reached.
    if (platform::Status s = rs.value()->addNew(); !s.ok())
        return s;
    if (platform::Status s = rs.value()->setValue(QStringLiteral("feldnamen"), field); !s.ok())
        return s;
    return rs.value()->update();
}

platform::Status DeleteImportHeaderField(App& app, const QString& headerTable, const QString& field)
{
    Database* admin = app.db.AdminDb.get();
    if (!admin)
        return {};
    // A table name cannot be bound as a parameter, so it goes into the statement text and must be
    // usable there unquoted; the field name is bound.
    const auto done = admin->execute(u"DELETE * FROM " + headerTable + u" WHERE feldnamen = ?", {field});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

void SetNullBehaviourProperty(App& app)
{
    Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return;
    // ObjectInCollection means the property exists already. Its present value is then neither read
    // nor changed.
    const platform::Status s = survey->createProperty(QStringLiteral("V1xNullBehavior"), true);
    if (s.ok() || s.error().number == errors::ObjectInCollection)
        return;
    const QStringList lines = {
        QStringLiteral("Sie haben nicht die nötigen Berechtigungen!"),
        QStringLiteral("Bitte wenden Sie sich an Ihren Administrator!"),
        QStringLiteral("Fehler beim Einrichten der Datenbankeigenschaft 'V1xNullBehavior'"),
        u"Fehler = " + s.error().description,
        u"Fehlercode = " + QString::number(s.error().number),
    };
    app.ui.show({lines.join(platform::text::CrLf), QStringLiteral("Fehler"), platform::ui::Icon::Critical,
                 platform::ui::Buttons::Ok, 0, {}});
}

void EnsureTable(App& app, const QString& path, const QString& table)
{
    auto failed = [&](const platform::Error& e) {
        app.ui.show({u"Fehler beim Tabellencheck: " + QString::number(e.number) + u" - " + e.description,
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
    };
    auto db = openTableCheck(app, path);
    if (!db.ok()) {
        failed(db.error());
        return;
    }
    // A query that names the table serves as the probe; its error number decides what follows.
    const platform::Status present = db.value()->check(u"SELECT * FROM " + table + u';');
    if (present.ok()) {
        // An existing Satz49 may still have the column S49S, which the catalogue calls S49AS. The
        // rename goes through the open SurveyDb, and its result is dropped because a table already
        // renamed has no S49S left.
        if (table.toUpper() == u"SATZ49" && app.db.SurveyDb)
            (void)app.db.SurveyDb->renameField(QStringLiteral("Satz49"), QStringLiteral("S49S"), QStringLiteral("S49AS"));
        return;
    }
    const int n = present.error().number;
    // These three numbers lead on to the creation; any other error is reported and leaves the file
    // alone.
    if (n != errors::TableNotFound && n != errors::TooFewParameters && n != errors::ObjectExists) {
        failed(present.error());
        return;
    }
    const CatalogueTable* entry = CatalogueEntry(table);
    if (!entry) {
        app.ui.show({u"Tabelle " + table + u" nicht erstellt (Keine Felddefinitionen vorhanden)", QStringLiteral("Fehler"),
                     platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
        return;
    }
    // The table is created under the requested spelling, not the catalogue's, and without indexes.
    // The path alone decides the file; the entry's own file value is not consulted.
    const platform::Status created = db.value()->createTable({table, entry->fields, {}});
    if (!created.ok())
        failed(created.error());
}

}  // namespace core
