#pragma once

#include "platform/db/Database.h"

#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// A database with one class table for the grid tests: texts, numbers, a
// yes/no and a date column, a memo, and the three finding counts.
//
//  ID zSNR   K81JG K81P K81S K81SBH geprüft     Bemerkung HFehler MFehler Hinweis
//  1  123456 05    A    25   ja     02.05.2023  abc       0       0       0
//  2  123456 05    B    20   nein   01.08.2022  xyz       1       0       0
//  3  123456 06    AA   18   ja     31.03.1929  ''        0       2       0
//  4  123456 10    C    30   nein   Null        Null      Null    Null    Null
//  5  123456 ''    Ä    22   nein   01.08.2009  O'Neill   0       0       1
//  6  654321 05    a    28   ja     01.01.2023  abc       0       0       0
class GridDb {
public:
    GridDb();

    // The IDs of the rows of "SELECT ID FROM Klassen WHERE <condition>"
    // (all schools), ordered by ID and joined by ","; "error <n>" on failure.
    QString idsWhere(const QString& condition, const QVariantList& params = {});

    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
};

}  // namespace testing_support
