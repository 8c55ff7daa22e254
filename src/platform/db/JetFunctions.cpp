/*
 * Gives a SQLite connection the functions, operators and text comparison of the Jet engine and
 * VBA. registerJetFunctions hooks the callbacks up under their JET names, and findJetFunction
 * leads from a VBA name to its table entry. A callback typically reads its arguments through
 * valueOf, asText or asNumber, settles Null, and answers with resultText, resultNumber or an error
 * message that fromSqlite can recognise. compareJetText, jetTextCollation and jetTextKey share the
 * same letter folding and must agree on which texts are equal. The state kept between calls is the
 * caller's clock and, per group, the value held by First and Last.
 */
#include "platform/db/JetFunctions.h"

#include "platform/base/Text.h"
#include "platform/db/FieldType.h"
#include "platform/db/JetValues.h"

#include <QDateTime>
#include <QHash>

#include <sqlite3.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace platform::db {

namespace {

// --- the function table -----------------------------------------------------

constexpr std::array kFunctions = {
    JetFunction{"LEFT", "JETLEFT", 2, 2, false},
    JetFunction{"RIGHT", "JETRIGHT", 2, 2, false},
    JetFunction{"MID", "JETMID", 2, 3, false},
    JetFunction{"LEN", "JETLEN", 1, 1, false, true},
    JetFunction{"TRIM", "JETTRIM", 1, 1, false},
    JetFunction{"LTRIM", "JETLTRIM", 1, 1, false},
    JetFunction{"RTRIM", "JETRTRIM", 1, 1, false},
    JetFunction{"UCASE", "JETUCASE", 1, 1, false},
    JetFunction{"LCASE", "JETLCASE", 1, 1, false},
    JetFunction{"INSTR", "JETINSTR", 2, 4, false, true},
    JetFunction{"REPLACE", "JETREPLACE", 3, 5, false},
    JetFunction{"SPACE", "JETSPACE", 1, 1, false},
    JetFunction{"STRING", "JETSTRING", 2, 2, false},
    JetFunction{"CHR", "JETCHR", 1, 1, false},
    JetFunction{"ASC", "JETASC", 1, 1, false, true},
    JetFunction{"VAL", "JETVAL", 1, 1, false, true},
    JetFunction{"STR", "JETSTR", 1, 1, false},
    JetFunction{"CSTR", "JETCSTR", 1, 1, false},
    JetFunction{"CVAR", "JETCVAR", 1, 1, false},
    JetFunction{"CINT", "JETCINT", 1, 1, false, true},
    JetFunction{"CLNG", "JETCLNG", 1, 1, false, true},
    JetFunction{"CBYTE", "JETCBYTE", 1, 1, false, true},
    JetFunction{"CDBL", "JETCDBL", 1, 1, false, true},
    JetFunction{"CSNG", "JETCDBL", 1, 1, false, true},
    JetFunction{"CCUR", "JETCCUR", 1, 1, false, true},
    JetFunction{"CBOOL", "JETCBOOL", 1, 1, false},
    JetFunction{"CDATE", "JETCDATE", 1, 1, false},
    JetFunction{"DATEVALUE", "JETDATEVALUE", 1, 1, false},
    JetFunction{"DATESERIAL", "JETDATESERIAL", 3, 3, false},
    JetFunction{"DATEADD", "JETDATEADD", 3, 3, false},
    JetFunction{"DATEDIFF", "JETDATEDIFF", 3, 5, false, true},
    JetFunction{"YEAR", "JETYEAR", 1, 1, false, true},
    JetFunction{"MONTH", "JETMONTH", 1, 1, false, true},
    JetFunction{"DAY", "JETDAY", 1, 1, false, true},
    JetFunction{"HOUR", "JETHOUR", 1, 1, false, true},
    JetFunction{"MINUTE", "JETMINUTE", 1, 1, false, true},
    JetFunction{"SECOND", "JETSECOND", 1, 1, false, true},
    JetFunction{"WEEKDAY", "JETWEEKDAY", 1, 2, false, true},
    JetFunction{"DATE", "JETTODAY", 0, 0, false},
    JetFunction{"NOW", "JETNOW", 0, 0, false},
    JetFunction{"TIME", "JETTIME", 0, 0, false},
    JetFunction{"FORMAT", "JETFORMAT", 1, 2, false},
    JetFunction{"INT", "JETINT", 1, 1, false, true},
    JetFunction{"FIX", "JETFIX", 1, 1, false, true},
    JetFunction{"ABS", "JETABS", 1, 1, false, true},
    JetFunction{"SGN", "JETSGN", 1, 1, false, true},
    JetFunction{"SQR", "JETSQR", 1, 1, false, true},
    JetFunction{"ROUND", "JETROUND", 1, 2, false, true},
    JetFunction{"ISNUMERIC", "JETISNUMERIC", 1, 1, false},
    JetFunction{"ISDATE", "JETISDATE", 1, 1, false},
    JetFunction{"FIRST", "JETFIRST", 1, 1, true},
    JetFunction{"LAST", "JETLAST", 1, 1, true},
};

// --- values between SQLite and Qt --------------------------------------------

QString textOf(sqlite3_value* v)
{
    // The text is asked for before its byte count: the first call may convert the value, and the
    // count then belongs to the converted text. Null gives a null pointer and 0 bytes, hence an
    // empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

// Null becomes an invalid QVariant, and integers keep their full 64 bits instead of passing
// through a double.
QVariant valueOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qlonglong>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: return textOf(v);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return {};
    }
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is gone when
    // this method returns.
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Returns whole results as integers, so that 6.0 comes back as 6 and its text in SQLite has no
// ".0"; 6.5 stays a double.
void resultNumber(sqlite3_context* ctx, double d)
{
    // The limit lies just below 2^53 (about 9.007e15), up to which a double holds every whole
    // number exactly. Infinity and NaN fail the first test and so do not reach the cast.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

// fromSqlite compares this message as a whole to give error 3464, so nothing may be added to it.
// The -1 lets SQLite read up to the terminating zero.
void typeMismatch(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, kTypeMismatch, -1);
}

// Callers with optional arguments pass the number of required ones instead of argc, as fnReplace
// and fnDateDiff do with 3.
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Text of a value as & and the text functions see it.
QString asText(sqlite3_value* v)
{
    // A double has to go through numberText, because SQLite's own conversion would write 3 as
    // "3.0".
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return numberText(sqlite3_value_double(v));
    return textOf(v);
}

// An empty result means Null or a text that is no number. Callers that answer the two differently
// have to test for Null themselves.
std::optional<double> asNumber(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return std::nullopt;
    default: return toNumber(textOf(v));
    }
}

// Banker's rounding, as the engine's conversions round.
double roundHalfEven(double d)
{
    // 2.5 becomes 2 and 3.5 becomes 4, where std::round would give 3 and 4.
    const double r = std::nearbyint(d);  // the default mode rounds half to even
    return r;
}

// The user data is the clock pointer handed to registerJetFunctions. It is followed on each call,
// so a clock exchanged later takes effect at once; a null pointer or an empty function means the
// system time.
QDateTime nowOf(sqlite3_context* ctx)
{
    auto* clock = static_cast<std::function<QDateTime()>*>(sqlite3_user_data(ctx));
    return clock && *clock ? (*clock)() : QDateTime::currentDateTime();
}

// --- text ---------------------------------------------------------------------

// The bytes of a stored text that is plain ASCII, where one byte is one
// character: the text functions then work on the bytes as they are, with
// the same result as through QString and without the round trip, for
// statements that call them for every row they read. Other texts and
// numbers take the general way.
bool asciiText(sqlite3_value* v, const char** bytes, int* size)
{
    // Numbers are refused because their text has to come from asText. The pointer handed out
    // belongs to SQLite's value and may be used only during the callback.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    *bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    *size = sqlite3_value_bytes(v);
    // In UTF-8 every byte of a character beyond ASCII has its top bit set, so a single such byte
    // settles the matter.
    for (int i = 0; i < *size; ++i)
        if (static_cast<unsigned char>((*bytes)[i]) >= 0x80)
            return false;
    return true;
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Null in either argument gives Null, while a negative or unreadable length is an error.
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[1]);
    if (!n || *n < 0) return typeMismatch(ctx);
    const auto length = static_cast<qsizetype>(*n);
    const char* bytes = nullptr;
    int size = 0;
    // A length past the end gives the whole text; the minimum keeps SQLite from reading beyond the
    // value's bytes.
    if (asciiText(argv[0], &bytes, &size))
        return sqlite3_result_text(ctx, bytes, static_cast<int>(std::min<qsizetype>(length, size)), SQLITE_TRANSIENT);
    resultText(ctx, asText(argv[0]).left(length));
}

// A count larger than the text gives the whole text, as QString::right does: Right("AB", 5) is
// "AB".
void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[1]);
    if (!n || *n < 0) return typeMismatch(ctx);
    resultText(ctx, asText(argv[0]).right(static_cast<qsizetype>(*n)));
}

// Only a Null text gives Null. A Null start or length leaves asNumber empty and is reported as a
// type mismatch.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto start = asNumber(argv[1]);
    if (!start || *start < 1) return typeMismatch(ctx);
    const QString s = asText(argv[0]);
    if (argc == 3) {
        const auto len = asNumber(argv[2]);
        if (!len || *len < 0) return typeMismatch(ctx);
        // Positions count from 1 here and from 0 in QString: Mid("ABCDE", 2, 3) reads three
        // characters from index 1 and gives "BCD".
        return resultText(ctx, s.mid(static_cast<qsizetype>(*start) - 1, static_cast<qsizetype>(*len)));
    }
    resultText(ctx, s.mid(static_cast<qsizetype>(*start) - 1));
}

// Counts the UTF-16 units of the text form. "ä" therefore counts once although it takes two bytes,
// and Len(120) is 3.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, asText(argv[0]).size());
}

// Only the blank itself is cut; tabs and line breaks stay, unlike with QString::trimmed. Comparing
// a with b keeps the two ends from crossing, so a text of nothing but blanks becomes empty.
QString trimmedSpaces(const QString& s, bool left, bool right)
{
    qsizetype a = 0, b = s.size();
    if (left)
        while (a < b && s.at(a) == u' ') ++a;
    if (right)
        while (b > a && s.at(b - 1) == u' ') --b;
    return s.mid(a, b - a);
}

// Trim of a plain ASCII text on its bytes: the same result without the
// round trip through QString, for statements that trim a column of every
// row of a table. Other texts and numbers take the general way.
bool trimAsciiText(sqlite3_context* ctx, sqlite3_value* v)
{
    const char* bytes = nullptr;
    int n = 0;
    // False tells the caller that no result has been set and that it must take the general way;
    // true means the answer has been given.
    if (!asciiText(v, &bytes, &n))
        return false;
    int a = 0, b = n;
    while (a < b && bytes[a] == ' ') ++a;
    while (b > a && bytes[b - 1] == ' ') --b;
    // The pointer leads into SQLite's own value, so the result has to be copied from there.
    sqlite3_result_text(ctx, bytes + a, b - a, SQLITE_TRANSIENT);
    return true;
}

void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (trimAsciiText(ctx, argv[0])) return;
    resultText(ctx, trimmedSpaces(asText(argv[0]), true, true));
}

void fnLTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, trimmedSpaces(asText(argv[0]), true, false));
}

void fnRTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, trimmedSpaces(asText(argv[0]), false, true));
}

// Character by character, so that "ß" stays one character.
void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const char* bytes = nullptr;
    int size = 0;
    if (asciiText(argv[0], &bytes, &size)) {
        // Works on a copy, since the bytes belong to SQLite's value and must not be changed.
        std::string upper(bytes, static_cast<std::size_t>(size));
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return sqlite3_result_text(ctx, upper.data(), size, SQLITE_TRANSIENT);
    }
    QString s = asText(argv[0]);
    for (QChar& c : s) c = c.toUpper();
    resultText(ctx, s);
}

// Folds one UTF-16 unit at a time, so the text keeps its length.
void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString s = asText(argv[0]);
    for (QChar& c : s) c = c.toLower();
    resultText(ctx, s);
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // InStr([start, ]text, searched[, compare]): with three or four
    // arguments the first is the start.
    int first = 0;
    qsizetype start = 1;
    if (argc >= 3) {
        const auto s = asNumber(argv[0]);
        if (!s || *s < 1) return typeMismatch(ctx);
        start = static_cast<qsizetype>(*s);
        first = 1;
    }
    if (sqlite3_value_type(argv[first]) == SQLITE_NULL || sqlite3_value_type(argv[first + 1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Without a compare argument case is ignored. Only a mode of 0 asks for an exact comparison;
    // Null or another number changes nothing.
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (argc == 4) {
        const auto mode = asNumber(argv[3]);
        if (mode && *mode == 0) cs = Qt::CaseSensitive;
    }
    const QString hay = asText(argv[first]);
    const QString needle = asText(argv[first + 1]);
    // This test comes before the one for an empty search text, so an empty text gives 0 even when
    // nothing is searched for: start 1 is greater than size 0.
    if (start > hay.size()) return sqlite3_result_int(ctx, 0);
    if (needle.isEmpty()) return sqlite3_result_int64(ctx, start);
    // The position counts from the beginning of the text, not from the start: InStr(3, "ABCABC",
    // "B") searches from index 2, finds index 4 and gives 5. When nothing is found, indexOf gives
    // -1 and the sum is 0.
    sqlite3_result_int64(ctx, hay.indexOf(needle, start - 1, cs) + 1);
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Only the required arguments are tested here; Null as start or count ends in a type mismatch
    // below.
    if (anyNull(3, argv)) return sqlite3_result_null(ctx);
    QString s = asText(argv[0]);
    const QString find = asText(argv[1]);
    const QString with = asText(argv[2]);
    qsizetype start = 1;
    if (argc >= 4) {
        const auto st = asNumber(argv[3]);
        if (!st || *st < 1) return typeMismatch(ctx);
        start = static_cast<qsizetype>(*st);
    }
    // The result begins at the start position, and what lies before it is dropped: Replace("ABAB",
    // "B", "x", 3) works on "AB" and gives "Ax".
    QString tail = s.mid(start - 1);
    // An empty search text would be found at every position without moving the search on, and the
    // loop would not end.
    if (!find.isEmpty()) {
        // A negative count means no limit: only positive counts are lowered, so the loop's test
        // for 0 does not stop it. A count of 0 replaces nothing.
        qsizetype count = -1;
        if (argc == 5) {
            const auto c = asNumber(argv[4]);
            if (!c) return typeMismatch(ctx);
            count = static_cast<qsizetype>(*c);
        }
        QString out;
        qsizetype from = 0;
        while (count != 0) {
            const qsizetype at = tail.indexOf(find, from, Qt::CaseSensitive);
            if (at < 0) break;
            out += tail.mid(from, at - from) + with;
            // The search goes on behind the match in the old text, so inserted text is not
            // searched again and replacing "a" by "aa" comes to an end.
            from = at + find.size();
            if (count > 0) --count;
        }
        tail = out + tail.mid(from);
    }
    resultText(ctx, tail);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto n = asNumber(argv[0]);
    if (!n) return sqlite3_result_null(ctx);
    if (*n < 0) return typeMismatch(ctx);
    resultText(ctx, QString(static_cast<qsizetype>(*n), u' '));
}

void fnString(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n || *n < 0) return typeMismatch(ctx);
    QChar c;
    // A text lends its first character, a number the character with that code in code page 1252:
    // String(3, "ab") gives "aaa" and String(3, 45) gives "---". An empty text has no character to
    // repeat and is refused.
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const QString s = textOf(argv[1]);
        if (s.isEmpty()) return typeMismatch(ctx);
        c = s.at(0);
    } else {
        const auto code = asNumber(argv[1]);
        c = platform::text::fromCp1252(QByteArray(1, static_cast<char>(static_cast<int>(*code) & 0xFF))).at(0);
    }
    resultText(ctx, QString(static_cast<qsizetype>(*n), c));
}

// The code is read in code page 1252 and not as Unicode, so 128 gives the euro sign. Codes outside
// one byte are a type mismatch.
void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto code = asNumber(argv[0]);
    if (!code) return sqlite3_result_null(ctx);
    if (*code < 0 || *code > 255) return typeMismatch(ctx);
    resultText(ctx, platform::text::fromCp1252(QByteArray(1, static_cast<char>(static_cast<int>(*code)))));
}

void fnAsc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString s = asText(argv[0]);
    if (s.isEmpty()) return typeMismatch(ctx);
    // The reverse of fnChr. The cast to unsigned char keeps codes from 128 up positive: "Ä" gives
    // 196 rather than -60.
    sqlite3_result_int(ctx, static_cast<unsigned char>(platform::text::toCp1252(s.left(1)).at(0)));
}

// --- numbers --------------------------------------------------------------------


void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Numbers are passed through without a detour over text. A text without a number gives 0 by
    // way of vbaVal, so there is no type mismatch here, unlike in the conversion functions.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT: return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    default: resultNumber(ctx, vbaVal(textOf(argv[0])));
    }
}

void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto n = asNumber(argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (!n) return typeMismatch(ctx);
    const QString t = numberText(*n);
    // Zero and positive numbers carry a blank in the place of the minus sign.
    resultText(ctx, *n >= 0 ? u' ' + t : t);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, asText(argv[0]));
}

// Hands the value on with its type, Null included.
void fnCVar(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, argv[0]);
}

// Serves CInt, CLng and CByte, which differ only in the bounds that registerJetFunctions gives
// them.
template <qint64 Min, qint64 Max>
void fnCInteger(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n) return typeMismatch(ctx);
    const double r = roundHalfEven(*n);
    // The bounds are tested after rounding: for CInt 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and overflows.
    if (r < static_cast<double>(Min) || r > static_cast<double>(Max))
        return sqlite3_result_error(ctx, "Überlauf", -1);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n) return typeMismatch(ctx);
    // Returned as a double even when whole, unlike through resultNumber, so that later arithmetic
    // does not turn to integers: SQLite gives 3 for 7 / 2 and 3.5 for 7.0 / 2.
    sqlite3_result_double(ctx, *n);
}

void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n) return typeMismatch(ctx);
    // Keeps four decimal places: 2.34567 becomes 23456.7, is rounded to 23457 and returned as
    // 2.3457.
    sqlite3_result_double(ctx, roundHalfEven(*n * 10000.0) / 10000.0);
}

void fnCBool(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QVariant v = valueOf(argv[0]);
    // Besides numbers only the words true and false are accepted, in any mix of cases. Other texts
    // are refused before toBool has to give them a value.
    if (!toNumber(v) && v.toString().compare(u"true", Qt::CaseInsensitive) != 0
        && v.toString().compare(u"false", Qt::CaseInsensitive) != 0)
        return typeMismatch(ctx);
    // True is -1, as in VBA.
    sqlite3_result_int(ctx, toBool(v) ? -1 : 0);
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n) return typeMismatch(ctx);
    // Rounds down on both sides of zero, so Int(-2.5) is -3.
    resultNumber(ctx, std::floor(*n));
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n) return typeMismatch(ctx);
    // Cuts toward zero, so Fix(-2.5) is -2 where Int gives -3.
    resultNumber(ctx, std::trunc(*n));
}

void fnAbs(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n) return typeMismatch(ctx);
    resultNumber(ctx, std::fabs(*n));
}

void fnSgn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n) return typeMismatch(ctx);
    sqlite3_result_int(ctx, *n > 0 ? 1 : (*n < 0 ? -1 : 0));
}

void fnSqr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    // A negative number is refused here, since its root would be NaN, which SQLite hands on as
    // Null instead of an error.
    if (!n || *n < 0) return typeMismatch(ctx);
    sqlite3_result_double(ctx, std::sqrt(*n));
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[0]);
    if (!n) return typeMismatch(ctx);
    double digits = 0;
    if (argc == 2) {
        const auto d = asNumber(argv[1]);
        if (!d || *d < 0) return typeMismatch(ctx);
        digits = *d;
    }
    const double scale = std::pow(10.0, digits);
    // Moves the wanted places in front of the point, rounds and moves them back: Round(0.125, 2)
    // is 12.5, rounded half to even to 12, and gives 0.12.
    resultNumber(ctx, roundHalfEven(*n * scale) / scale);
}

// Null and binary values give 0, so the answer is a definite yes or no and not Null.
void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT
                         || (type == SQLITE_TEXT && toNumber(textOf(argv[0])).has_value());
    sqlite3_result_int(ctx, numeric ? -1 : 0);
}

void fnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Dates are held as ISO text, so only a text can count as a date; a number gives 0.
    const bool date = type == SQLITE_TEXT && toDateTime(textOf(argv[0])).has_value();
    sqlite3_result_int(ctx, date ? -1 : 0);
}

// --- operators ------------------------------------------------------------------

// a & b: texts joined, Null counts as empty; Null only when both are Null.
void fnCat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const bool n0 = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    const bool n1 = sqlite3_value_type(argv[1]) == SQLITE_NULL;
    if (n0 && n1) return sqlite3_result_null(ctx);
    // A double on either side has to go through numberText for its text form. Other values can be
    // joined in the bytes SQLite gives for them.
    if (sqlite3_value_type(argv[0]) != SQLITE_FLOAT && sqlite3_value_type(argv[1]) != SQLITE_FLOAT) {
        // Byte-wise: both sides are UTF-8 already.
        QByteArray out;
        if (!n0) out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
        if (!n1) out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]));
        sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
        return;
    }
    resultText(ctx, (n0 ? QString() : asText(argv[0])) + (n1 ? QString() : asText(argv[1])));
}

// a + b: numbers add; two texts are joined; a text and a number add when the
// text holds a number; Null gives Null.
void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t0 = sqlite3_value_type(argv[0]);
    const int t1 = sqlite3_value_type(argv[1]);
    if (t0 == SQLITE_NULL || t1 == SQLITE_NULL) return sqlite3_result_null(ctx);
    // Integers are added as integers, because a double would lose digits beyond 2^53. If the sum
    // overflows 64 bits, it goes on as a double instead of failing.
    if (t0 == SQLITE_INTEGER && t1 == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 b = sqlite3_value_int64(argv[1]);
        sqlite3_int64 r;
        if (!__builtin_add_overflow(a, b, &r)) return sqlite3_result_int64(ctx, r);
        return sqlite3_result_double(ctx, static_cast<double>(a) + static_cast<double>(b));
    }
    const bool text0 = t0 == SQLITE_TEXT || t0 == SQLITE_BLOB;
    const bool text1 = t1 == SQLITE_TEXT || t1 == SQLITE_BLOB;
    // Two texts are joined even when both hold numbers: "1" + "2" is "12", but "1" + 2 is 3.
    if (text0 && text1) return resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
    const auto a = asNumber(argv[0]);
    const auto b = asNumber(argv[1]);
    if (!a || !b) return typeMismatch(ctx);
    resultNumber(ctx, *a + *b);
}

void fnIDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto a = asNumber(argv[0]);
    const auto b = asNumber(argv[1]);
    if (!a || !b) return typeMismatch(ctx);
    const double bb = roundHalfEven(*b);
    // Tested after rounding, so a divisor of 0.5, which rounds to 0, is an error as well.
    if (bb == 0) return sqlite3_result_error(ctx, "Division durch Null", -1);
    resultNumber(ctx, std::trunc(roundHalfEven(*a) / bb));
}

void fnMod(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto a = asNumber(argv[0]);
    const auto b = asNumber(argv[1]);
    if (!a || !b) return typeMismatch(ctx);
    const double bb = roundHalfEven(*b);
    if (bb == 0) return sqlite3_result_error(ctx, "Division durch Null", -1);
    // The operands are rounded as in fnIDiv, so 10 Mod 3.5 is 10 Mod 4 = 2. The sign follows the
    // left operand: -7 Mod 3 is -1.
    resultNumber(ctx, std::fmod(roundHalfEven(*a), bb));
}

void fnPow(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto a = asNumber(argv[0]);
    const auto b = asNumber(argv[1]);
    if (!a || !b) return typeMismatch(ctx);
    // A whole power comes back as an integer, so 2 ^ 3 is 8 and not 8.0.
    resultNumber(ctx, std::pow(*a, *b));
}

// Works on truth values and not on the bits of the numbers: two different numbers that both count
// as true give 0.
void fnXor(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const bool a = toBool(valueOf(argv[0]));
    const bool b = toBool(valueOf(argv[1]));
    sqlite3_result_int(ctx, (a != b) ? -1 : 0);
}

// A text compared with a number becomes a number, or the comparison fails.
void fnNum(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Where no column affinity steps in, SQLite sorts every number before every text and reports
    // no error. Converting the text first makes the comparison one of numbers.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    const auto n = toNumber(textOf(argv[0]));
    if (!n) return typeMismatch(ctx);
    resultNumber(ctx, *n);
}

// fromSqlite recognises this message by its beginning and takes the rest, the field in brackets,
// as the detail. The fixed text therefore has to come first.
void fieldTooSmall(sqlite3_context* ctx, sqlite3_value* field)
{
    const QByteArray message = QByteArray(kFieldTooSmall) + " (" + textOf(field).toUtf8() + ')';
    sqlite3_result_error(ctx, message.constData(), static_cast<int>(message.size()));
}

// A value written to a Text field: passed on when its text fits the field,
// counted in the units the program's texts count (a recordset's field
// compares the same count); otherwise the write fails. A number is counted
// in the text form the field stores it in, without changing the value.
void fnFit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    const sqlite3_int64 size = sqlite3_value_int64(argv[1]);
    // A size of 0 or less means that the field has no limit, and binary values are not counted.
    if (type == SQLITE_NULL || type == SQLITE_BLOB || size <= 0)
        return sqlite3_result_value(ctx, argv[0]);
    // Every unit takes at least one byte: a text no longer in bytes than the
    // field fits without being counted. Asking for its bytes alone leaves the
    // value as it was bound, where asking for its text would copy it to end
    // it with a zero, and passing it on would copy it once more.
    if (type == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) <= size)
        return sqlite3_result_value(ctx, argv[0]);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
        // The negation is done without a sign, since the smallest 64-bit integer has no positive
        // counterpart. For -123 the count starts at 2, and dividing 123 to 12 and then to 1 adds
        // two more: 4 units, the length of "-123".
        sqlite3_uint64 rest = n < 0 ? 0 - static_cast<sqlite3_uint64>(n) : static_cast<sqlite3_uint64>(n);
        sqlite3_int64 units = n < 0 ? 2 : 1;  // the sign and the last digit
        while (rest >= 10) {
            rest /= 10;
            ++units;
        }
        if (units <= size)
            return sqlite3_result_value(ctx, argv[0]);
        return fieldTooSmall(ctx, argv[2]);
    }
    // Only texts and doubles get this far. A double is counted on a copy, because asking argv[0]
    // for its text would add a text form to the value that is passed on.
    sqlite3_value* number = type == SQLITE_TEXT ? nullptr : sqlite3_value_dup(argv[0]);
    sqlite3_value* counted = number ? number : argv[0];
    const unsigned char* text = sqlite3_value_text(counted);
    const int bytes = sqlite3_value_bytes(counted);
    sqlite3_int64 units = 0;
    // Counts UTF-16 units without converting: continuation bytes (10xxxxxx) are skipped, so
    // "Grüße" has 7 bytes but 5 units, and a four-byte character counts as 2.
    for (int i = 0; text && i < bytes; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            ++units;
        if ((text[i] & 0xF8) == 0xF0)  // beyond the basic plane: two units
            ++units;
    }
    // For a text there is no copy, and sqlite3_value_free accepts the null pointer. The counted
    // text of a double lies inside the copy, so it must not be read after this.
    sqlite3_value_free(number);
    if (units <= size)
        return sqlite3_result_value(ctx, argv[0]);
    fieldTooSmall(ctx, argv[2]);
}

// --- dates ------------------------------------------------------------------------

// Whether a text is already the stored form of a date: "yyyy-MM-dd" of a
// valid day, or "yyyy-MM-dd hh:mm:ss" of a valid day and a time other than
// midnight (midnight is stored without its time). Such a text is stored as it
// is; reading it into a date and writing it back gives the same bytes, and a
// bound date is written once per row.
bool isStoredDateForm(const unsigned char* text, int bytes)
{
    // Only these two lengths are possible, and testing them first keeps the fixed positions below
    // inside the text.
    if (!text || (bytes != 10 && bytes != 19))
        return false;
    // Reads a fixed run of digits. Any other character gives -1, which the validity tests below
    // refuse.
    const auto digits = [text](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    if (text[4] != '-' || text[7] != '-')
        return false;
    const int year = digits(0, 4);
    // Years below 1000 are left to the general way, and -1 for an unreadable year falls under the
    // same test. QDate::isValid knows the calendar, so "2023-02-29" is refused.
    if (year < 1000 || !QDate::isValid(year, digits(5, 2), digits(8, 2)))
        return false;
    if (bytes == 10)
        return true;
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    const int h = digits(11, 2), m = digits(14, 2), sec = digits(17, 2);
    // The three numbers combined by OR give 0 only at midnight. "2024-05-01 00:00:00" is thus
    // refused, and fnDate writes it anew without the time.
    return QTime::isValid(h, m, sec) && (h | m | sec) != 0;
}

// The stored form of a value written to a Date field: dates become ISO text,
// other values stay as they are.
void fnDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (type == SQLITE_TEXT) {
        if (isStoredDateForm(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0])))
            return sqlite3_result_value(ctx, argv[0]);
        if (const auto dt = toDateTime(textOf(argv[0])))
            return resultText(ctx, isoText(*dt));
    }
    sqlite3_result_value(ctx, argv[0]);
}

// An empty result means that the value cannot be read as a date; the callers answer it with a type
// mismatch.
std::optional<QDateTime> dateArg(sqlite3_value* v)
{
    return toDateTime(valueOf(v));
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto dt = dateArg(argv[0]);
    if (!dt) return typeMismatch(ctx);
    resultText(ctx, isoText(*dt));
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto dt = dateArg(argv[0]);
    if (!dt) return typeMismatch(ctx);
    // Drops the time of day, which fnCDate keeps.
    resultText(ctx, dt->date().toString(QStringLiteral("yyyy-MM-dd")));
}

void fnDateSerial(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto y = asNumber(argv[0]);
    const auto m = asNumber(argv[1]);
    const auto d = asNumber(argv[2]);
    if (!y || !m || !d) return typeMismatch(ctx);
    int year = static_cast<int>(*y);
    // Two-digit years are spread over two centuries: 29 becomes 2029 and 30 becomes 1930.
    if (year >= 0 && year < 30) year += 2000;
    else if (year >= 30 && year < 100) year += 1900;
    // Starting from 1 January and stepping on lets months and days outside their range carry over:
    // DateSerial(2023, 14, 1) is 2024-02-01, and DateSerial(2024, 3, 0) is 2024-02-29.
    const QDate date = QDate(year, 1, 1).addMonths(static_cast<int>(*m) - 1).addDays(static_cast<qint64>(*d) - 1);
    resultText(ctx, date.toString(QStringLiteral("yyyy-MM-dd")));
}

// Part selects the piece at compile time, from 0 for the year to 5 for the second. The numbers
// have to fit the entries in registerJetFunctions.
template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto dt = dateArg(argv[0]);
    if (!dt) return typeMismatch(ctx);
    int v = 0;
    switch (Part) {
    case 0: v = dt->date().year(); break;
    case 1: v = dt->date().month(); break;
    case 2: v = dt->date().day(); break;
    case 3: v = dt->time().hour(); break;
    case 4: v = dt->time().minute(); break;
    default: v = dt->time().second(); break;
    }
    sqlite3_result_int(ctx, v);
}

void fnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto dt = dateArg(argv[0]);
    if (!dt) return typeMismatch(ctx);
    int firstDay = 1;  // Sunday
    if (argc == 2) {
        const auto f = asNumber(argv[1]);
        // Null or a number outside 1 to 7 is passed over, and the week begins on Sunday.
        if (f && *f >= 1 && *f <= 7) firstDay = static_cast<int>(*f);
    }
    // Qt counts from Monday 1 to Sunday 7; the remainder turns Sunday into 0 and Monday into 1
    // before 1 is added.
    const int sundayBased = dt->date().dayOfWeek() % 7 + 1;  // Sunday 1 ... Saturday 7
    // With Monday (2) as the first day, a Monday gives (2 - 2 + 7) % 7 + 1 = 1 and a Sunday (1 - 2
    // + 7) % 7 + 1 = 7. Adding 7 keeps the left side of % from being negative.
    sqlite3_result_int(ctx, (sundayBased - firstDay + 7) % 7 + 1);
}

// VBA's Date is mapped to this function; the similar name JETDATE belongs to fnDate, which puts a
// value into its stored form.
void fnToday(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, nowOf(ctx).date().toString(QStringLiteral("yyyy-MM-dd")));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, nowOf(ctx).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void fnTime(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, nowOf(ctx).time().toString(QStringLiteral("hh:mm:ss")));
}

// The letters are VBA's, in either case: "m" is the month and "n" the minute, and "d", "y" and "w"
// each add days. An unknown interval clears ok and returns the date unchanged.
QDateTime addInterval(const QDateTime& dt, const QString& interval, qint64 n, bool* ok)
{
    *ok = true;
    const QString i = interval.toLower();
    if (i == u"yyyy") return dt.addYears(static_cast<int>(n));
    // addMonths keeps the day within the target month, so 31 January plus one month is the last
    // day of February.
    if (i == u"q") return dt.addMonths(static_cast<int>(n * 3));
    if (i == u"m") return dt.addMonths(static_cast<int>(n));
    if (i == u"d" || i == u"y" || i == u"w") return dt.addDays(n);
    if (i == u"ww") return dt.addDays(n * 7);
    if (i == u"h") return dt.addSecs(n * 3600);
    if (i == u"n") return dt.addSecs(n * 60);
    if (i == u"s") return dt.addSecs(n);
    *ok = false;
    return dt;
}

void fnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto n = asNumber(argv[1]);
    const auto dt = dateArg(argv[2]);
    if (!n || !dt) return typeMismatch(ctx);
    bool ok = false;
    const QDateTime r = addInterval(*dt, textOf(argv[0]), static_cast<qint64>(std::trunc(*n)), &ok);
    if (!ok) return typeMismatch(ctx);
    resultText(ctx, isoText(r));
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) return sqlite3_result_null(ctx);
    const auto a = dateArg(argv[1]);
    const auto b = dateArg(argv[2]);
    if (!a || !b) return typeMismatch(ctx);
    const QString i = textOf(argv[0]).toLower();
    qint64 r = 0;
    // Years, quarters and months count the calendar borders crossed, not the time passed: from
    // 2023-12-31 to 2024-01-01 "yyyy" gives 1, "q" gives 4 + 0 - 3 = 1 and "m" gives 12 + 1 - 12 =
    // 1.
    if (i == u"yyyy") r = b->date().year() - a->date().year();
    else if (i == u"q") r = (b->date().year() - a->date().year()) * 4 + (b->date().month() - 1) / 3 - (a->date().month() - 1) / 3;
    else if (i == u"m") r = (b->date().year() - a->date().year()) * 12 + b->date().month() - a->date().month();
    else if (i == u"d" || i == u"y") r = a->date().daysTo(b->date());
    else if (i == u"w" || i == u"ww") r = a->date().daysTo(b->date()) / 7;
    else if (i == u"h") r = a->secsTo(*b) / 3600;
    else if (i == u"n") r = a->secsTo(*b) / 60;
    else if (i == u"s") r = a->secsTo(*b);
    else return typeMismatch(ctx);
    // Negative when the second date is the earlier one.
    sqlite3_result_int64(ctx, r);
}

// Format with the formats the program uses: dates ("dd.mm.yyyy", "yyyy",
// "hh:nn", named "Short Date", ...) and numbers ("0", "00", "0.00", "#,##0")
// in German notation.
QString formatDate(const QDateTime& dt, const QString& format)
{
    const QString f = format.toLower();
    if (f == u"short date" || f == u"shortdate") return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (f == u"long date") return QLocale(QLocale::German).toString(dt.date(), QLocale::LongFormat);
    if (f == u"short time") return dt.time().toString(QStringLiteral("hh:mm"));
    if (f == u"long time") return dt.time().toString(QStringLiteral("hh:mm:ss"));
    if (f == u"general date") return germanText(dt);
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i).toLower();
        // The format is read in runs of one letter, and the length of a run chooses the form: 5
        // March 2024 is "05.03.2024" in "dd.mm.yyyy" and "5.3.24" in "d.m.yy".
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c) ++run;
        const QString piece = format.mid(i, run);
        if (c == u'd') {
            out += run >= 2 ? dt.toString(QStringLiteral("dd")) : QString::number(dt.date().day());
        } else if (c == u'm') {
            out += run >= 2 ? dt.toString(QStringLiteral("MM")) : QString::number(dt.date().month());
        } else if (c == u'y') {
            out += run >= 3 ? QString::number(dt.date().year()) : dt.toString(QStringLiteral("yy"));
        } else if (c == u'h') {
            out += run >= 2 ? dt.toString(QStringLiteral("hh")) : QString::number(dt.time().hour());
        } else if (c == u'n') {
            // Minutes are written with n, since m stands for the month; in Qt's own formats it is
            // "mm" for minutes and "MM" for months.
            out += run >= 2 ? dt.toString(QStringLiteral("mm")) : QString::number(dt.time().minute());
        } else if (c == u's') {
            out += run >= 2 ? dt.toString(QStringLiteral("ss")) : QString::number(dt.time().second());
        } else {
            // Points, colons, blanks and other characters are copied as they stand.
            out += piece;
        }
        i += run;
    }
    return out;
}

// Splits the format at its point and counts the places on each side. 1234.5 in "#,##0.00" is
// rounded to 1234.50, split into "1234" and "50", grouped and joined as "1.234,50".
QString formatNumber(double value, const QString& format)
{
    const qsizetype dot = format.indexOf(u'.');
    const QString intPart = dot < 0 ? format : format.left(dot);
    const QString fracPart = dot < 0 ? QString() : format.mid(dot + 1);
    // Both 0 and # allow a decimal place, but only 0 demands it; required below counts the
    // demanded ones.
    const int decimals = static_cast<int>(fracPart.count(u'0') + fracPart.count(u'#'));
    const int minInt = static_cast<int>(intPart.count(u'0'));
    const bool grouping = intPart.contains(u',');
    // Rounds halves away from zero, unlike roundHalfEven, so 2.5 in "0" gives "3". The sign is
    // left out here and put back at the end.
    const double rounded = std::round(std::fabs(value) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    QString digits = QString::number(rounded, 'f', decimals);
    QString whole = decimals > 0 ? digits.left(digits.indexOf(u'.')) : digits;
    QString frac = decimals > 0 ? digits.mid(digits.indexOf(u'.') + 1) : QString();
    // Optional decimal places (#) drop trailing zeros.
    const int required = static_cast<int>(fracPart.count(u'0'));
    while (frac.size() > required && frac.endsWith(u'0')) frac.chop(1);
    // Without a 0 before the point the leading zero is left out: 0.5 in "#.0" gives ",5".
    if (whole == u"0" && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend(u'0');
    if (grouping) {
        // Works from the right, so a point already set does not shift the places still to come: in
        // 1234567 the points go in at 4 and then at 1, giving "1.234.567".
        for (qsizetype p = whole.size() - 3; p > 0; p -= 3) whole.insert(p, u'.');
    }
    QString out = whole;
    if (!frac.isEmpty()) out += u',' + frac;
    // Testing the rounded value avoids a minus before zero: -0.001 in "0.00" is "0,00".
    if (value < 0 && rounded != 0) out.prepend(u'-');
    return out;
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QVariant v = valueOf(argv[0]);
    const QString format = argc == 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textOf(argv[1]) : QString();
    if (format.isEmpty()) return resultText(ctx, asText(argv[0]));
    const bool numericValue = sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT;
    // A 0 or # marks a format for numbers, unless the format begins with d.
    const bool numericFormat = !format.isEmpty() && QStringView(format).trimmed().front() != u'd'
                               && (format.contains(u'0') || format.contains(u'#'));
    if (numericFormat) {
        if (const auto n = toNumber(v)) return resultText(ctx, formatNumber(*n, format));
        return resultText(ctx, v.toString());
    }
    // A stored number is not taken for a date: with a date format it comes back as its plain text.
    if (!numericValue) {
        if (const auto dt = toDateTime(v)) return resultText(ctx, formatDate(*dt, format));
    }
    resultText(ctx, asText(argv[0]));
}

// --- aggregates -------------------------------------------------------------------

struct FirstLast {
    // A copy owned by this state; a later step of Last or finalFirstLast frees it.
    sqlite3_value* value = nullptr;
    // Set by the first row, after which First ignores the others.
    bool seen = false;
};

template <bool Last>
void stepFirstLast(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite allots this memory for each group at the first call, filled with zeros and without
    // running a constructor. The starting values in FirstLast therefore have to be zero ones. A
    // null pointer means that memory has run out.
    auto* state = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
    if (!state) return;
    if (state->seen && !Last) return;
    if (state->value) sqlite3_value_free(state->value);
    // The argument is valid only during this call, so it has to be copied. Last replaces its copy
    // with every row and ends with the last one that SQLite delivers.
    state->value = sqlite3_value_dup(argv[0]);
    state->seen = true;
}

void finalFirstLast(sqlite3_context* ctx)
{
    // Size 0 asks for existing memory without allotting any. A group that had no rows has none and
    // gives Null.
    auto* state = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->value) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, state->value);
    // sqlite3_result_value has copied the value by now, so the state's own copy can go.
    sqlite3_value_free(state->value);
    state->value = nullptr;
}

// --- LIKE and the collation -------------------------------------------------------

void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // x LIKE y calls like(y, x).
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    // SQLite's LIKE operator calls the function registered as like, so patterns use the wildcards
    // of jetLike (*, ?, #) and not % and _.
    sqlite3_result_int(ctx, jetLike(asText(argv[1]), asText(argv[0])) ? 1 : 0);
}

// Primary sort letter of a character: lower case without accents.
char16_t primaryOf(char16_t c)
{
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    static const std::array<char16_t, 64> latin1 = {
        u'a', u'a', u'a', u'a', u'a', u'a', u'a', u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
        u'd', u'n', u'o', u'o', u'o', u'o', u'o', 0xD7, u'o', u'u', u'u', u'u', u'u', u'y', u't', u's',
        u'a', u'a', u'a', u'a', u'a', u'a', u'a', u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
        u'd', u'n', u'o', u'o', u'o', u'o', u'o', 0xF7, u'o', u'u', u'u', u'u', u'u', u'y', u't', u'y',
    };
    // The table begins at 0xC0: "Ä" is 0xC4, index 4, and gives "a". The multiplication and
    // division signs, 0xD7 and 0xF7, stand for themselves.
    if (c >= 0xC0 && c <= 0xFF) return latin1[c - 0xC0];
    // Beyond the table only case is folded, so an accented letter such as "č" stays a letter of
    // its own.
    return QChar(c).toLower().unicode();
}

// Folds case but keeps the accent: "Ä" and "ä" give the same letter, "a" and "ä" do not. In
// compareJetText this decides only after the primary letters and the lengths are equal.
char16_t secondaryOf(char16_t c)
{
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return QChar(c).toLower().unicode();
}

// Compares UTF-8 bytes whose lengths are n1 and n2; they need not end with a zero. The order has
// to be that of compareJetText. Indexes on disk are sorted by it, so a change to the order calls
// for rebuilding them.
int jetTextCollation(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    // The same bytes are the same text (an index over one school's rows
    // meets its own key at every step of a search).
    if (n1 == n2 && std::memcmp(a, b, static_cast<std::size_t>(n1)) == 0)
        return 0;
    const int n = std::min(n1, n2);
    bool ascii = true;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = a[i], cb = b[i];
        // From the first non-ASCII byte on, bytes no longer stand for characters, so the loop
        // gives up. A difference found earlier is final, because the first unequal primary letter
        // decides in compareJetText too.
        if ((ca | cb) & 0x80) {
            ascii = false;
            break;
        }
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (ascii) {
        // Equal up to the shorter length: a longer text that still has
        // non-ASCII characters is compared in full below.
        bool restAscii = true;
        for (int i = n; i < n1 && restAscii; ++i) restAscii = !(a[i] & 0x80);
        for (int i = n; i < n2 && restAscii; ++i) restAscii = !(b[i] & 0x80);
        // With equal beginnings the shorter text comes first, "AB" before "AB1"; trailing blanks
        // have already been taken off both lengths.
        if (restAscii) return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }
    return compareJetText(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                          QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
}

// One scalar function to register: its SQL name, the number of arguments (-1 for any number), the
// callback, and whether equal arguments give equal results.
struct Registration {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

}  // namespace

// VBA's Val: blanks, tabs and line feeds are skipped anywhere; the number
// ends at the first character that cannot continue it; &H and &O prefixes.
double vbaVal(const QString& input)
{
    // Blanks anywhere are passed over; a text without any (as nearly every
    // field of a record line is) is read as it stands.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    QString s = input;
    if (std::any_of(input.cbegin(), input.cend(), blank)) {
        s.clear();
        s.reserve(input.size());
        for (const QChar c : input)
            if (!blank(c))
                s += c;
    }
    // "&HFF" gives 255 and "&O17" gives 15; the prefix without a digit behind it gives 0.
    if (s.startsWith(u"&H", Qt::CaseInsensitive) || s.startsWith(u"&O", Qt::CaseInsensitive)) {
        const int base = s.at(1).toUpper() == u'H' ? 16 : 8;
        qsizetype i = 2;
        qint64 v = 0;
        // Digits past what a 64-bit whole number holds go on in a double,
        // which keeps the number's size where the whole number would overflow.
        double large = -1;
        while (i < s.size()) {
            const int d = s.at(i).digitValue() >= 0 ? s.at(i).digitValue()
                          : (base == 16 && s.at(i).toUpper() >= u'A' && s.at(i).toUpper() <= u'F')
                              ? s.at(i).toUpper().unicode() - u'A' + 10 : -1;
            // The first character that is no digit of the base ends the number: "&O178" is 1 * 8 +
            // 7 = 15, and the 8 is ignored.
            if (d < 0 || d >= base) break;
            // Divided out so that the test itself cannot overflow: v * base + d still fits just
            // when v is not above (max - d) / base. Once large is no longer negative, it alone
            // carries the value.
            if (large < 0 && v > (std::numeric_limits<qint64>::max() - d) / base)
                large = static_cast<double>(v);
            if (large < 0)
                v = v * base + d;
            else
                large = large * base + d;
            ++i;
        }
        return large < 0 ? static_cast<double>(v) : large;
    }
    qsizetype i = 0;
    // From here i moves to the end of the sign, digits, point and further digits. A comma ends the
    // number, so "12,5" gives 12.
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) ++i;
    while (i < s.size() && s.at(i).isDigit()) ++i;
    if (i < s.size() && s.at(i) == u'.') {
        ++i;
        while (i < s.size() && s.at(i).isDigit()) ++i;
    }
    if (i < s.size() && (s.at(i) == u'E' || s.at(i) == u'e' || s.at(i) == u'D' || s.at(i) == u'd')) {
        // j looks ahead, since the letter belongs to the number only when a digit follows, with or
        // without a sign: "12D" is 12.
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-')) ++j;
        if (j < s.size() && s.at(j).isDigit()) {
            while (j < s.size() && s.at(j).isDigit()) ++j;
            QString num = s.left(j);
            num[i] = u'E';
            return num.toDouble();
        }
    }
    // A whole number of ASCII digits that a double holds exactly, as most
    // fields of a record line are, is added up here.
    {
        const bool negative = i > 0 && s.at(0) == u'-';
        const qsizetype first = (i > 0 && (s.at(0) == u'+' || s.at(0) == u'-')) ? 1 : 0;
        // Numbers of up to fifteen digits lie below 2^53 and convert exactly. The test i > first
        // leaves out an empty text and a lone sign. For "-42" i is 3 and first is 1, which makes
        // two digits.
        if (i > first && i - first <= 15) {
            qint64 v = 0;
            bool digits = true;
            for (qsizetype k = first; k < i && digits; ++k) {
                const char16_t c = s.at(k).unicode();
                digits = c >= u'0' && c <= u'9';
                v = v * 10 + (c - u'0');
            }
            if (digits)
                return negative ? -static_cast<double>(v) : static_cast<double>(v);
        }
    }
    // A decimal of ASCII digits on both sides of the point, fifteen digits
    // at most: its digits as a whole number divided by the power of ten is
    // exact in both parts, so the one rounding of the division gives the
    // nearest double, as reading the text does.
    {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const qsizetype first = (i > 0 && (s.at(0) == u'+' || s.at(0) == u'-')) ? 1 : 0;
        qint64 v = 0;
        // fraction is -1 until the point is met and then counts the digits behind it. "12.50"
        // gives v = 1250, digits = 4 and fraction = 2, so 1250 / 100 = 12.5.
        int digits = 0, fraction = -1;
        bool plain = true;
        for (qsizetype k = first; k < i && plain; ++k) {
            const char16_t c = s.at(k).unicode();
            if (c == u'.') {
                plain = fraction < 0 && digits > 0;
                fraction = 0;
            } else if (c >= u'0' && c <= u'9') {
                // A longer number is read as text below; its digits past the
                // fifteenth would overflow the whole number.
                if (++digits <= 15)
                    v = v * 10 + (c - u'0');
                if (fraction >= 0)
                    ++fraction;
            } else {
                plain = false;
            }
        }
        // A limit of fifteen digits also keeps fraction within the table of powers.
        if (plain && fraction > 0 && digits <= 15) {
            const double value = static_cast<double>(v) / kPowersOfTen[fraction];
            return first == 1 && s.at(0) == u'-' ? -value : value;
        }
    }
    // Left over are long numbers, digits of other scripts and a point at either end. Where nothing
    // but a sign or a point was found, the result is 0.
    const QString num = s.left(i);
    if (num.isEmpty() || num == u"+" || num == u"-" || num == u"." || num == u"+." || num == u"-.")
        return 0.0;
    return num.toDouble();
}

// Weighs primary letters first, then the length, then accents. "äb" comes before "ac" because b
// precedes c, "ä" before "ab" because it is shorter, and "a" before "ä" by the accent alone.
int compareJetText(const QString& fullA, const QString& fullB)
{
    auto withoutTrailingBlanks = [](const QString& s) {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == u' ') --n;
        // A view and not a copy; it stays valid because s refers to the caller's string.
        return QStringView(s).left(n);
    };
    const QStringView a = withoutTrailingBlanks(fullA);
    const QStringView b = withoutTrailingBlanks(fullB);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t pa = primaryOf(a.at(i).unicode());
        const char16_t pb = primaryOf(b.at(i).unicode());
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t sa = secondaryOf(a.at(i).unicode());
        const char16_t sb = secondaryOf(b.at(i).unicode());
        if (sa != sb) return sa < sb ? -1 : 1;
    }
    return 0;
}

// Two texts have the same key just when compareJetText gives 0, so keys can stand for texts in a
// hash. They do not sort like the texts: "ä" comes before "ab", but its key "aä" comes after
// "abab".
QString jetTextKey(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    // Equal texts have the same length without their trailing blanks and
    // the same primary and secondary letter at every place: the key holds
    // both rows of letters, one after the other.
    QString key(2 * n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        // Fills both halves of the uninitialised key in one pass: "Äb " has n = 2 and gives "ab"
        // followed by "äb".
        out[i] = primaryOf(c);
        out[n + i] = secondaryOf(c);
    }
    return key;
}

// Formats values outside SQL and chooses between number and date by the same test of the format as
// fnFormat.
QString formatValue(const QVariant& value, const QString& format)
{
    if (isNull(value))
        return {};
    // Tested on the trimmed format, so that front() below has a character to look at.
    if (format.trimmed().isEmpty())
        return toText(value);
    const bool numericFormat = QStringView(format).trimmed().front() != u'd'
                               && (format.contains(u'0') || format.contains(u'#'));
    if (numericFormat) {
        if (const auto n = toNumber(value))
            return formatNumber(*n, format);
        return toText(value);
    }
    if (const auto dt = toDateTime(value))
        return formatDate(*dt, format);
    return toText(value);
}

// The whole text has to match, without regard to case: * stands for any run, ? for one character,
// # for one digit, [a-c] for one character of a set and [!a-c] for one outside it.
bool jetLike(const QString& text, const QString& pattern)
{
    // Iterative matcher with back-tracking for "*".
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    auto fold = [](QChar c) { return c.toCaseFolded(); };
    // Compares one element of the pattern with one character. pi is moved past the element even
    // when it does not match, which is why the loop below passes a copy.
    auto matchOne = [&](qsizetype& pi, QChar c) -> bool {
        const QChar pc = pattern.at(pi);
        if (pc == u'?') { ++pi; return true; }
        if (pc == u'#') { ++pi; return c.isDigit(); }
        if (pc == u'[') {
            const qsizetype close = pattern.indexOf(u']', pi + 1);
            // A bracket that is not closed is an ordinary character.
            if (close < 0) { ++pi; return fold(c) == fold(pc); }
            QString set = pattern.mid(pi + 1, close - pi - 1);
            pi = close + 1;
            bool negate = false;
            if (set.startsWith(u'!')) { negate = true; set.remove(0, 1); }
            bool found = false;
            for (qsizetype k = 0; k < set.size() && !found; ++k) {
                // A range needs a character on both sides of the minus. At the start or end of a
                // set, as in "[a-]", the minus stands for itself.
                if (k + 2 < set.size() && set.at(k + 1) == u'-') {
                    const QChar lo = fold(set.at(k)), hi = fold(set.at(k + 2));
                    const QChar fc = fold(c);
                    found = fc >= lo && fc <= hi;
                    k += 2;
                } else {
                    found = fold(set.at(k)) == fold(c);
                }
            }
            // For "[!0-9]" and a digit both found and negate are true, so the digit is refused.
            return found != negate;
        }
        ++pi;
        return fold(c) == fold(pc);
    };
    while (t < text.size()) {
        if (p < pattern.size() && pattern.at(p) == u'*') {
            // Notes the place behind the star and lets the star stand for nothing at first.
            starP = ++p;
            starT = t;
            continue;
        }
        qsizetype np = p;
        if (p < pattern.size() && matchOne(np, text.at(t))) {
            p = np;
            ++t;
            continue;
        }
        if (starP >= 0) {
            p = starP;
            // Gives the latest star one character more and tries the rest again. "*bc" on "abbc"
            // fails from index 0 and 1 and matches from index 2. Earlier stars need no second try,
            // since the latest one can take up any run.
            t = ++starT;
            continue;
        }
        return false;
    }
    while (p < pattern.size() && pattern.at(p) == u'*') ++p;
    // With the text used up only stars may remain, as they can stand for nothing.
    return p == pattern.size();
}

const JetFunction* findJetFunction(const QString& upperName)
{
    // Built at the first call. The pointers lead into kFunctions, which lasts as long as the
    // program, so callers may keep them. The name has to be in upper case; an unknown one gives a
    // null pointer.
    static const QHash<QString, const JetFunction*> byName = [] {
        QHash<QString, const JetFunction*> h;
        for (const JetFunction& f : kFunctions)
            h.insert(QLatin1String(f.vbaName), &f);
        return h;
    }();
    return byName.value(upperName, nullptr);
}

// Has to run on each connection that uses these functions or the collation. SQLite keeps the clock
// pointer, so the clock must live as long as the connection can call them. A failure is returned
// at once and leaves the earlier registrations in place.
int registerJetFunctions(sqlite3* db, std::function<QDateTime()>* clock)
{
    // The size has to equal the number of entries: a larger one would leave entries with a null
    // name at the end. With -1 SQLite checks no argument count, and the callbacks rely on the
    // bounds kept in kFunctions.
    static const std::array<Registration, 59> scalars = {{
        {"JETLEFT", 2, fnLeft, true},
        {"JETRIGHT", 2, fnRight, true},
        {"JETMID", 2, fnMid, true},
        {"JETMID", 3, fnMid, true},
        {"JETLEN", 1, fnLen, true},
        {"JETTRIM", 1, fnTrim, true},
        {"JETLTRIM", 1, fnLTrim, true},
        {"JETRTRIM", 1, fnRTrim, true},
        {"JETUCASE", 1, fnUCase, true},
        {"JETLCASE", 1, fnLCase, true},
        {"JETINSTR", -1, fnInStr, true},
        {"JETREPLACE", -1, fnReplace, true},
        {"JETSPACE", 1, fnSpace, true},
        {"JETSTRING", 2, fnString, true},
        {"JETCHR", 1, fnChr, true},
        {"JETASC", 1, fnAsc, true},
        {"JETVAL", 1, fnVal, true},
        {"JETSTR", 1, fnStr, true},
        {"JETCSTR", 1, fnCStr, true},
        {"JETCVAR", 1, fnCVar, true},
        {"JETCINT", 1, fnCInteger<-32768, 32767>, true},
        {"JETCLNG", 1, fnCInteger<-2147483648LL, 2147483647LL>, true},
        {"JETCBYTE", 1, fnCInteger<0, 255>, true},
        {"JETCDBL", 1, fnCDbl, true},
        {"JETCCUR", 1, fnCCur, true},
        {"JETCBOOL", 1, fnCBool, true},
        {"JETCDATE", 1, fnCDate, true},
        {"JETDATEVALUE", 1, fnDateValue, true},
        {"JETDATESERIAL", 3, fnDateSerial, true},
        {"JETDATEADD", 3, fnDateAdd, true},
        {"JETDATEDIFF", -1, fnDateDiff, true},
        {"JETYEAR", 1, fnDatePart<0>, true},
        {"JETMONTH", 1, fnDatePart<1>, true},
        {"JETDAY", 1, fnDatePart<2>, true},
        {"JETHOUR", 1, fnDatePart<3>, true},
        {"JETMINUTE", 1, fnDatePart<4>, true},
        {"JETSECOND", 1, fnDatePart<5>, true},
        {"JETWEEKDAY", -1, fnWeekday, true},
        {"JETTODAY", 0, fnToday, false},
        {"JETNOW", 0, fnNow, false},
        {"JETTIME", 0, fnTime, false},
        {"JETFORMAT", -1, fnFormat, true},
        {"JETINT", 1, fnInt, true},
        {"JETFIX", 1, fnFix, true},
        {"JETABS", 1, fnAbs, true},
        {"JETSGN", 1, fnSgn, true},
        {"JETSQR", 1, fnSqr, true},
        {"JETROUND", -1, fnRound, true},
        {"JETISNUMERIC", 1, fnIsNumeric, true},
        {"JETISDATE", 1, fnIsDate, true},
        {"JETCAT", 2, fnCat, true},
        {"JETADD", 2, fnAdd, true},
        {"JETIDIV", 2, fnIDiv, true},
        {"JETMOD", 2, fnMod, true},
        {"JETPOW", 2, fnPow, true},
        {"JETXOR", 2, fnXor, true},
        {"JETNUM", 1, fnNum, true},
        {"JETDATE", 1, fnDate, true},
        {"JETFIT", 3, fnFit, true},
    }};
    for (const Registration& r : scalars) {
        // The deterministic mark lets SQLite compute a call with constant arguments once and use
        // the function in an index. The three clock functions go without it, since their answer
        // changes.
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(db, r.name, r.args, flags, clock, r.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    int rc = sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnLike,
                                        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Aggregates leave the scalar callback null and give a step and a final callback instead. Both
    // kinds share finalFirstLast and differ only in the step.
    rc = sqlite3_create_function_v2(db, "JETFIRST", 1, SQLITE_UTF8, nullptr, nullptr, stepFirstLast<false>,
                                    finalFirstLast, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_create_function_v2(db, "JETLAST", 1, SQLITE_UTF8, nullptr, nullptr, stepFirstLast<true>,
                                    finalFirstLast, nullptr);
    if (rc != SQLITE_OK) return rc;
    // The name must be the one that columns and comparisons use; a connection without this
    // collation cannot use their indexes.
    rc = sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, jetTextCollation, nullptr);
    if (rc != SQLITE_OK) return rc;
    // The engine's Bloom filters, which it sets before the automatic index of
    // a join, hash a text by its length: two texts this collation calls equal
    // but that differ in trailing blanks (a finding's code "EB870   " and the
    // catalogue's "EB870") then miss each other, and the join drops the row.
    // Without the filters the automatic index compares by the collation. The
    // optimizations are switched off by their bits of the engine's mask.
    constexpr int kBloomFilter = 0x00080000;
    // These bits are internal to SQLite and have to be compared with its source when its version
    // changes. The call sets the whole mask of switched-off optimizations, so a further one has to
    // be added to the same argument.
    constexpr int kBloomPulldown = 0x00100000;
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kBloomFilter | kBloomPulldown);
    return SQLITE_OK;
}

}  // namespace platform::db
