#pragma once

#include <QString>
#include <QList>

#include <optional>

// Tokens of the program's SQL dialect (the Jet dialect of the stored
// statements): names in [brackets], strings in '' or "", dates in #m/d/yyyy#.
namespace platform::db::sql {

enum class TokenKind {
    Identifier,  // a name; bracketed names keep their inner text
    String,      // text holds the value, quotes removed and doubled quotes undone
    Number,      // text holds the literal as written
    Date,        // text holds the ISO form "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss"
    Parameter,   // "?" of the caller's bound values
    Operator,    // = <> < > <= >= + - * / \ ^ & ! and ; as written
    LParen,
    RParen,
    Comma,
    Dot,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    QString upper;      // upper-cased text of identifiers, for keyword tests
    bool bracketed = false;
    int position = 0;   // offset in the statement, for messages
};

struct LexResult {
    QList<Token> tokens;  // ends with an End token
    QString error;        // empty when the statement could be read
};

LexResult tokenize(const QString& statement);

// The text literal whose quote (' or ") stands at s[i], a doubled quote
// standing for one; i moves past the closing quote. Empty when the literal
// is not closed.
std::optional<QString> readQuoted(const QString& s, qsizetype& i);

// "#3/31/1953#" contents ("3/31/1953", "1/1/2023 14:30") as ISO text; empty
// when it is no date.
QString jetDateToIso(const QString& inner);

}  // namespace platform::db::sql
