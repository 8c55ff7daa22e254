#pragma once

#include "plausi/data/ClassCheckData.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the class survey's supplementary sheets that the class
// run does not read itself.
namespace plausi::data {

// The residence rows of one class group: at schools other than vocational
// colleges the rows whose class name is the full name (K81JG & K81P & K81TK)
// of one of the group's stored classes, where the group key is K81JG & K81P;
// at vocational colleges the rows of the short class name K81XYKL. Never a
// text prefix: the group "05a" does not take the rows of the class "05aa".
platform::Result<QVector<ResidenceCheckRow>> LoadSatz94GroupRows(core::App& app, const QString& groupKey);

// An age-structure row (Satz95).
struct AgeCheckRow {
    QString X95KLAKX;  // empty at vocational colleges
    QString X95XYKL;   // empty at other schools
    QString X95TK;
    QString X95JAHR;   // birth year
    QString X95NAT;    // nationality
    int X95AS = 0;
    int X95S = 0;
    int X95SW = 0;

    bool operator==(const AgeCheckRow&) const = default;
};

// The age-structure rows of a class key (K81JG & K81P & K81TK; at
// vocational colleges K81XYKL & K81TK), or of the school for kAllClasses.
platform::Result<QVector<AgeCheckRow>> LoadSatz95Rows(core::App& app, const QString& key);

// The nationality rows of one class by its full key (K83KLAKX; at
// vocational colleges K83XYKL & K83TK), never a text prefix: "05a" does not
// take the rows of "05aa".
platform::Result<QVector<ClassChildCheckRow>> LoadSatz83ClassRows(core::App& app, const QString& classKey);

// A place of training of a class (Satz96); Null texts read as "", a Null
// count as 0.
struct TrainingPlaceCheckRow {
    QString X96XYKL;
    QString X96TK;
    QString X96GMKZ;  // municipality key of the place
    QString X96AO;    // place of training
    int X96S = 0;     // pupils trained there

    bool operator==(const TrainingPlaceCheckRow&) const = default;
};

// The places of training of a class key (K81XYKL & K81TK), or of the school
// for kAllClasses (ordered by X96XYKL, X96TK).
platform::Result<QVector<TrainingPlaceCheckRow>> LoadSatz96Rows(core::App& app, const QString& key);

// A class's training counts (Satz85) as stored: a count is kept as text so
// that an empty value and one that is no number can be told apart.
struct TrainingCountCheckRow {
    QString K85XYKL;
    QString K85TK;
    QString K85BET;  // pupils trained in a company; "" for Null
    QString K85TR;   // pupils trained at a provider; "" for Null
    bool betNull = true;
    bool trNull = true;
};

// The Satz85 rows of the school with the short class name K85XYKL (any part
// class), or every row of the school for kAllClasses; in stored order.
platform::Result<QVector<TrainingCountCheckRow>> LoadSatz85Rows(core::App& app, const QString& shortClassName);

}  // namespace plausi::data
