#pragma once

#include <QList>
#include <QString>

// The SQL statements the program runs, as stored in tests/data, and the
// helpers that make them runnable for tests.
namespace testing_support {

struct Stored {
    QString id;
    QString statement;
};

QList<Stored> storedStatements();

// Some statements are quoted only in part, where the program builds the
// rest (a field list that goes on, a condition that follows, "..."): those
// are not statements of their own.
bool isFragment(const QString& statement);

// Statements that read text files through the text driver, not SQL tables.
bool readsTextFile(const QString& statement);

// Values for the placeholders ("<school number>"): inside quotes any text
// will do; outside, what the place needs.
QString fillPlaceholders(QString statement);

// Whether a statement names its table or fields through placeholders
// ("<table>", "<column>", "Satz<nn>"), so that it is a pattern, not one
// statement.
bool isPattern(const QString& statement);

}  // namespace testing_support
