/*
 * Turns the engine's error numbers into the German texts that go with them, and failed SQLite
 * calls into errors carrying those numbers. fromSqlite sorts first by the result code; what is
 * left is sorted by SQLite's English message, because only its wording tells a missing table from
 * a missing column. Recognised cases go through make, which fetches the text of its number, while
 * a message that nothing matches is passed on as it stands. The SQL functions depend on this order
 * too: they report a type mismatch or an overlong text by fixed messages that are recognised here.
 */
#include "platform/db/JetErrors.h"

#include "platform/db/JetFunctions.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace platform::db::errors {

// A number without a case, such as InvalidArgument, gets the detail alone as its text, so the
// caller has to word the whole message. With an empty detail the texts that quote an object show
// empty quotes.
QString text(int number, const QString& detail)
{
    switch (number) {
    case FileInUse: return QStringLiteral("Zugriff verweigert: Die Datei wird von einem anderen Prozess verwendet.");
    case TableExists: return u"Tabelle '" + detail + u"' ist bereits vorhanden.";
    case ObjectExists: return u"Objekt '" + detail + u"' ist bereits vorhanden.";
    case RecordUpdateWithoutEdit: return QStringLiteral("Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten.");
    case NoCurrentRecord: return QStringLiteral("Kein aktueller Datensatz.");
    case DuplicateKey:
        return QStringLiteral("Die von Ihnen vorgenommenen Änderungen an der Tabelle konnten nicht "
                              "vorgenommen werden, da der Index, Primärschlüssel oder die Beziehung "
                              "mehrfach vorkommende Werte enthalten würde.");
    case FileNotFound: return u"Datei '" + detail + u"' nicht gefunden.";
    case DiskFull: return QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger.");
    case ReadOnly: return QStringLiteral("Aktualisieren nicht möglich. Datenbank oder Objekt ist schreibgeschützt.");
    case InvalidPassword: return QStringLiteral("Kein gültiges Kennwort.");
    case PathNotValid: return u"'" + detail + u"' ist kein zulässiger Pfad.";
    case DatabaseDamaged:
        return u"Die Datenbank '" + detail + u"' kann nicht geöffnet werden. Sie wurde möglicherweise "
               u"nicht von dieser Anwendung erkannt, oder die Datei ist beschädigt.";
    // The count stays at 1 whatever the detail says; fromSqlite passes the one unknown name in
    // brackets.
    case TooFewParameters: return u"Zu wenig Parameter. Erwartet: 1. " + detail;
    case CannotExecuteSelect: return QStringLiteral("Eine Auswahlabfrage kann nicht ausgeführt werden.");
    case SyntaxError: return u"Syntaxfehler in Abfrageausdruck '" + detail + u"'.";
    case TableNotFound: return u"Die Eingabetabelle oder Abfrage '" + detail + u"' wurde nicht gefunden.";
    case UndefinedFunction: return detail;
    case SyntaxErrorInFrom: return u"Syntaxfehler in FROM-Klausel. " + detail;
    case SyntaxErrorInInsert: return u"Syntaxfehler in der INSERT INTO-Anweisung. " + detail;
    case SyntaxErrorInUpdate: return u"Syntaxfehler in der UPDATE-Anweisung. " + detail;
    case FieldTooSmall:
        return u"Das Feld ist zu klein für die Datenmenge, die Sie hinzufügen wollten. " + detail;
    case FieldNotUpdatable: return u"Feld kann nicht aktualisiert werden. " + detail;
    case RecordDeleted: return QStringLiteral("Datensatz ist gelöscht.");
    case ExternalDatabase: return u"Installierbares ISAM nicht gefunden. " + detail;
    case FieldDefinedTwice: return u"Das Feld '" + detail + u"' kann nicht mehrfach definiert werden.";
    case DatabaseExists: return u"Datenbank '" + detail + u"' existiert bereits.";
    case InvalidOperation: return QStringLiteral("Ungültige Operation.");
    case TableLocked:
        return u"Tabelle '" + detail + u"' konnte nicht gesperrt werden; sie wird momentan von einem "
               u"anderen Benutzer oder Prozess verwendet.";
    case ItemNotFound: return u"Element in dieser Auflistung nicht gefunden. " + detail;
    case FieldRequired: return u"Das Feld '" + detail + u"' kann keinen Nullwert enthalten.";
    case NumericOverflow: return u"Numerischer Feldüberlauf. " + detail;
    case QueryTooComplex: return QStringLiteral("Abfrage ist zu komplex.");
    case ObjectInCollection: return u"Anfügen nicht möglich. Ein Objekt mit diesem Namen ist bereits in der Auflistung vorhanden. " + detail;
    case FieldInIndex: return u"Das Feld '" + detail + u"' ist Teil eines Indexes und kann nicht gelöscht werden.";
    case IndexExists: return u"Die Tabelle hat bereits einen Index namens '" + detail + u"'.";
    case ObjectInvalid: return QStringLiteral("Objekt ist ungültig oder nicht mehr festgelegt.");
    case ConversionError: return u"Datentypkonvertierungsfehler. " + detail;
    case TypeMismatch: return QStringLiteral("Datentypen in Kriterienausdruck unverträglich.");
    default: return detail;
    }
}

platform::Error make(int number, const QString& detail)
{
    return {number, text(number, detail)};
}

// Call this before any other call on the same connection, since sqlite3_errmsg reports on the most
// recent one. The statement serves only as the detail for locked, unopened or damaged databases.
platform::Error fromSqlite(sqlite3* db, int resultCode, const QString& statement)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    // An extended code keeps its primary code in the low byte: SQLITE_CONSTRAINT_NOTNULL is 1299,
    // and 1299 & 0xFF is 19, SQLITE_CONSTRAINT.
    const int primary = resultCode & 0xFF;
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return make(TableLocked, statement);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: {
        // The message names a database: the file, not the statement that
        // met it (a statement held for reuse has no text to give).
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        // The file name is empty for a database held in memory; the statement then takes its
        // place.
        return make(DatabaseDamaged, file && *file ? QString::fromUtf8(file) : statement);
    }
    case SQLITE_CANTOPEN: return make(FileNotFound, statement);
    case SQLITE_READONLY: return make(ReadOnly);
    case SQLITE_FULL: return make(DiskFull);
    case SQLITE_PERM:
    case SQLITE_AUTH: return make(FileInUse);
    case SQLITE_CONSTRAINT:
        // The test needs the extended code. Given the primary code 19 alone, a missing value would
        // be reported as DuplicateKey like the other constraints.
        if (resultCode == SQLITE_CONSTRAINT_NOTNULL) {
            // Takes the field from behind the table: "NOT NULL constraint failed: Kunden.Name"
            // gives "Name". If nothing matches, the whole message becomes the detail.
            static const QRegularExpression re(QStringLiteral("NOT NULL constraint failed: [^.]*\\.(.*)$"));
            const auto m = re.match(message);
            return make(FieldRequired, m.hasMatch() ? m.captured(1) : message);
        }
        return make(DuplicateKey);
    default: break;
    }
    // Errors raised by the SQL functions arrive with SQLite's general error code, so their text is
    // all that identifies them; this one has to match in full.
    if (message == QString::fromUtf8(kTypeMismatch))
        return make(TypeMismatch);
    // The field follows the fixed text in brackets, so cutting off the beginning and the blank
    // leaves "(Name)" as the detail.
    if (const QString tooSmall = QString::fromUtf8(kFieldTooSmall); message.startsWith(tooSmall))
        return make(FieldTooSmall, message.mid(tooSmall.size()).trimmed());
    // The patterns follow the wording of SQLite's messages; a message worded otherwise ends in the
    // fallback below. A schema name in front is dropped, so "no such table: main.Kunden" gives
    // "Kunden".
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:[^.]+\\.)?(.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
    static const QRegularExpression tableExists(QStringLiteral("^table \"?([^\"]+)\"? already exists$"));
    static const QRegularExpression indexExists(QStringLiteral("^index \"?([^\"]+)\"? already exists$"));
    static const QRegularExpression duplicateColumn(QStringLiteral("^duplicate column name: (.+)$"));
    if (auto m = noTable.match(message); m.hasMatch())
        return make(TableNotFound, m.captured(1));
    // A name SQLite cannot resolve is reported as a parameter without a value, which is how the
    // Jet engine treats unknown names in a query.
    if (auto m = noColumn.match(message); m.hasMatch())
        return make(TooFewParameters, u"(" + m.captured(1) + u")");
    if (auto m = tableExists.match(message); m.hasMatch())
        return make(TableExists, m.captured(1));
    if (auto m = indexExists.match(message); m.hasMatch()) {
        QString name = m.captured(1);
        // Only what follows the first dot is shown: "Kunden.Nummer" gives "Nummer", and a name
        // without a dot is kept whole.
        const qsizetype dot = name.indexOf(u'.');
        return make(IndexExists, dot >= 0 ? name.mid(dot + 1) : name);
    }
    if (auto m = duplicateColumn.match(message); m.hasMatch())
        return make(FieldDefinedTwice, m.captured(1));
    // Built without make, so SQLite's message is not wrapped in the syntax error text. Function
    // errors without a number of their own, such as "Division durch Null", also end here.
    return {SyntaxError, message};
}

}  // namespace platform::db::errors
