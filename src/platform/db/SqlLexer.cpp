/*
 * Cuts a statement into tokens in one scan from left to right. The first character of each piece
 * decides how it is read; tokenize() hands quoted texts to readQuoted() and the inside of #...# to
 * jetDateToIso(), and both refuse by an empty result, which becomes the error text. The index i is
 * shared by all branches, and each must leave it just behind its token. The first error ends the
 * scan, with the tokens read so far kept.
 */
#include "platform/db/SqlLexer.h"

#include <QDate>
#include <QTime>

namespace platform::db::sql {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Digits and "$" may continue a name but not begin one, so a leading "$" is refused as an
// unexpected character.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

}  // namespace

QString jetDateToIso(const QString& inner)
{
    const QString t = inner.trimmed();
    const QStringList parts = t.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    QDate date;
    const QStringList dmy = parts.first().split(u'/');
    // Three parts between slashes are read month first: "3/4/2023" is the 4th of March. Anything
    // else must be an ISO date.
    if (dmy.size() == 3) {
        bool okM = false, okD = false, okY = false;
        const int m = dmy.at(0).toInt(&okM);
        const int d = dmy.at(1).toInt(&okD);
        int y = dmy.at(2).toInt(&okY);
        // A year of one or two digits is put in a century: "29" becomes 2029, "30" becomes 1930.
        // The length is tested, not the value, so "0029" stays the year 29.
        if (okY && dmy.at(2).size() <= 2)
            y += (y < 30) ? 2000 : 1900;
        if (okM && okD && okY)
            date = QDate(y, m, d);
    } else {
        date = QDate::fromString(parts.first(), Qt::ISODate);
    }
    if (!date.isValid())
        return {};
    if (parts.size() == 1)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    QString timeText = parts.at(1);
    bool pm = false, am = false;
    if (parts.size() > 2) {
        pm = parts.at(2).compare(u"PM", Qt::CaseInsensitive) == 0;
        am = parts.at(2).compare(u"AM", Qt::CaseInsensitive) == 0;
    }
    const QStringList hms = timeText.split(u':');
    if (hms.size() < 2)
        return {};
    int h = hms.at(0).toInt();
    const int mi = hms.at(1).toInt();
    const int s = hms.size() > 2 ? hms.at(2).toInt() : 0;
    // On the 12-hour clock 2 PM is 14, while 12 PM stays 12 and 12 AM becomes 0.
    if (pm && h < 12)
        h += 12;
    if (am && h == 12)
        h = 0;
    const QTime time(h, mi, s);
    if (!time.isValid())
        return {};
    // Midnight is written without a time, so "1/1/2023 00:00" and "1/1/2023" give the same text,
    // "2023-01-01".
    if (time == QTime(0, 0))
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("hh:mm:ss"));
}

// Needs i to stand on a quote inside s. When the closing quote is missing, i ends at the end of s
// and the characters gathered are dropped.
std::optional<QString> readQuoted(const QString& s, qsizetype& i)
{
    const QChar quote = s.at(i);
    const qsizetype n = s.size();
    QString value;
    ++i;
    while (i < n) {
        if (s.at(i) == quote) {
            // Only the quote that opened the literal counts: 'it''s' gives it's, while a " inside
            // it is an ordinary character.
            if (i + 1 < n && s.at(i + 1) == quote) {
                value += quote;
                i += 2;
                continue;
            }
            ++i;
            return value;
        }
        value += s.at(i++);
    }
    return std::nullopt;
}

LexResult tokenize(const QString& s)
{
    LexResult out;
    out.tokens.reserve(s.size() / 3 + 4);
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto push = [&](TokenKind kind, QString text, qsizetype pos, bool bracketed = false) {
        Token t;
        t.kind = kind;
        t.position = static_cast<int>(pos);
        t.bracketed = bracketed;
        // The upper-cased form must be made before text is moved into the token.
        if (kind == TokenKind::Identifier)
            t.upper = text.toUpper();
        t.text = std::move(text);
        out.tokens.append(std::move(t));
    };
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (c == u'[') {
            // The first "]" closes the name; there is no way to write one inside it. Blanks within
            // the brackets are kept.
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0) {
                out.error = QStringLiteral("Klammer ']' fehlt");
                break;
            }
            // The upper-cased text is filled for bracketed names too, so only the flag tells the
            // name [Select] from the word Select.
            push(TokenKind::Identifier, s.mid(i + 1, close - i - 1), start, true);
            i = close + 1;
        } else if (c == u'\'' || c == u'"') {
            const std::optional<QString> value = readQuoted(s, i);
            if (!value) {
                out.error = QStringLiteral("Zeichenfolge ohne Abschluss");
                break;
            }
            push(TokenKind::String, *value, start);
        } else if (c == u'#') {
            const qsizetype close = s.indexOf(u'#', i + 1);
            const QString iso = close < 0 ? QString() : jetDateToIso(s.mid(i + 1, close - i - 1));
            if (iso.isEmpty()) {
                out.error = QStringLiteral("Ungültiges Datum");
                break;
            }
            push(TokenKind::Date, iso, start);
            // A dot begins a number only before a digit and not after a name: ".5" is one Number,
            // but in "T.5" the dot stays a Dot token.
            i = close + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit()
                                   && (out.tokens.isEmpty() || out.tokens.last().kind != TokenKind::Identifier))) {
            while (i < n && s.at(i).isDigit())
                ++i;
            if (i < n && s.at(i) == u'.') {
                ++i;
                while (i < n && s.at(i).isDigit())
                    ++i;
            }
            // The exponent is taken only when a digit follows it, so "1.5E-3" is one token, while
            // "2e" gives the Number 2 and then the name e.
            if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (s.at(j) == u'+' || s.at(j) == u'-'))
                    ++j;
                if (j < n && s.at(j).isDigit()) {
                    i = j;
                    while (i < n && s.at(i).isDigit())
                        ++i;
                }
            }
            push(TokenKind::Number, s.mid(start, i - start), start);
        } else if (isIdentStart(c)) {
            while (i < n && isIdentChar(s.at(i)))
                ++i;
            push(TokenKind::Identifier, s.mid(start, i - start), start);
        } else if (c == u'(') {
            push(TokenKind::LParen, QStringLiteral("("), start);
            ++i;
        } else if (c == u')') {
            push(TokenKind::RParen, QStringLiteral(")"), start);
            ++i;
        } else if (c == u',') {
            push(TokenKind::Comma, QStringLiteral(","), start);
            ++i;
        } else if (c == u'.') {
            push(TokenKind::Dot, QStringLiteral("."), start);
            ++i;
        } else if (c == u'?') {
            push(TokenKind::Parameter, QStringLiteral("?"), start);
            ++i;
        } else if (c == u'<' || c == u'>') {
            QString op(c);
            // Joins "<=", ">=" and "<>" into one token; i then stands on the second character, and
            // the step below leaves it.
            if (i + 1 < n && (s.at(i + 1) == u'=' || (c == u'<' && s.at(i + 1) == u'>')))
                op += s.at(++i);
            push(TokenKind::Operator, op, start);
            ++i;
        } else if (QStringLiteral("=+-*/\\^&!;").contains(c)) {
            push(TokenKind::Operator, QString(c), start);
            ++i;
        } else {
            out.error = u"Unerwartetes Zeichen '" + QString(c) + u'\'';
            break;
        }
    }
    // Added after an error as well, so the list is never empty; a caller has to look at the error,
    // not at the tokens, to know whether the reading succeeded.
    Token end;
    end.kind = TokenKind::End;
    end.position = static_cast<int>(n);
    out.tokens.append(end);
    return out;
}

}  // namespace platform::db::sql
