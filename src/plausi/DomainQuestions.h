#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {
class App;
}
namespace platform::db {
class Database;
}

namespace plausi {

// The domain questions of a check run: a count, a single value, a row or a
// sum over the rows of a table of one of the program's databases, the values
// bound. A question that fails answers as the checks expect of a failure
// (-1, "", an empty row, 0) and is reported once per run as "Fehler bei
// <function>: <reason>", not once per record.
class DomainQuestions {
public:
    int count(core::App& app, platform::db::Database* db, const QString& domain, const QString& criteria,
              const QVariantList& params);
    // The first column of the first row as text; "" for none or Null.
    QString lookup(core::App& app, platform::db::Database* db, const QString& expression, const QString& domain,
                   const QString& criteria, const QVariantList& params);
    double sum(core::App& app, platform::db::Database* db, const QString& expression, const QString& domain,
               const QString& criteria, const QVariantList& params);
    // The columns of the first row as texts (Null as ""); no row gives an
    // empty list, and so does a question that fails.
    QStringList row(core::App& app, platform::db::Database* db, const QString& columns, const QString& domain,
                    const QString& criteria, const QVariantList& params);

    // A question the caller put in a statement of its own failed: told as
    // a failed question of the function is told, once per run.
    void report(core::App& app, const char* function, const QString& text);

private:
    bool m_reported = false;
};

}  // namespace plausi
