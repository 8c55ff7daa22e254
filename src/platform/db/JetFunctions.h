#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

struct sqlite3;

// The VBA functions the stored statements call, the text collation and the
// LIKE of the program's dialect, registered on every connection.
namespace platform::db {

struct JetFunction {
    const char* vbaName;   // upper case, without "$"
    const char* sqlName;   // the registered name
    int minArgs;
    int maxArgs;
    bool aggregate;
    bool numeric = false;  // gives a number
};

// The functions the translator may call, by their VBA name; null when the
// name is unknown.
const JetFunction* findJetFunction(const QString& upperName);

// Registers the functions, the JETTEXT collation and LIKE on a connection.
// Date() and Now() read the clock, which must outlive the connection (the
// real clock when it is null or empty).
int registerJetFunctions(sqlite3* db, std::function<QDateTime()>* clock);

// VBA's Val: the number at the start of a text ("12a" 12, "abc" 0, "&H1F"
// 31); blanks, tabs and line breaks are skipped anywhere.
double vbaVal(const QString& input);

// The JETTEXT order of two texts: <0, 0, >0.
int compareJetText(const QString& a, const QString& b);

// A text's key under the JETTEXT order: two texts compare equal exactly
// when their keys are equal. Rows are found by it in a hash as
// "WHERE field = ?" finds them, without comparing each row with each.
QString jetTextKey(QStringView text);

// Jet's LIKE: * any text, ? one character, # one digit, [abc], [!abc] and
// [a-z] character lists; case is ignored.
bool jetLike(const QString& text, const QString& pattern);

// VBA's Format as the statements use it: number formats ("##0", "0.00",
// "#,##0") in German notation and date formats ("dd.mm.yyyy"); the value's
// text for an empty format, "" for Null.
QString formatValue(const QVariant& value, const QString& format);

// The error text functions return for a value of the wrong type; the
// connection reports it as error 3464.
inline constexpr const char* kTypeMismatch = "Datentypen in Kriterienausdruck unverträglich.";

// The error text of JETFIT(value, size, field), which passes a value on
// only when its text fits a Text field of that size; followed by the field
// in brackets, the connection reports it as error 3163.
inline constexpr const char* kFieldTooSmall = "Das Feld ist zu klein für die Datenmenge, die Sie hinzufügen wollten.";

}  // namespace platform::db
