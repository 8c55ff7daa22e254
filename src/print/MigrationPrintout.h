#pragma once

#include "errors/PrintContext.h"

#include <QList>
#include <QString>
#include <QVariant>

// The migration history of the school's classes ("Zuwanderungsgeschichte",
// Satz98): one row per class and a total row, or the empty form.
namespace print {

// The whole printout: page header, the four heading tables, the class rows
// or 20 writing rows, and on a filled form the signature block. In the
// school-authority variant (appended to the class-data printout) the class
// data's page header stays and the heading lines add to the page's count.
platform::Status PrintMigration(errors::PrintContext& c);

// The class rows and, in bold, their total at the current position; says
// so when the school has none.
void PrintMigrationRows(errors::PrintContext& c);

// The four sums of the total row: pupils with migration history, born
// abroad, a parent born abroad, another language in the family.
struct MigrationSums {
    qint64 together = 0;
    qint64 bornAbroad = 0;
    qint64 parentAbroad = 0;
    qint64 otherLanguage = 0;

    void add(const QVariant& together, const QVariant& bornAbroad, const QVariant& parentAbroad,
             const QVariant& otherLanguage);
    QStringList totalRow() const;  // "Summe" and the four sums
};

// The class cell: the class short name, at vocational colleges the class
// designation followed by the sub-class ("" when either is Null).
QString MigrationClassText(bool vocational, const QVariant& shortName, const QVariant& designation,
                           const QVariant& subClass);

}  // namespace print
