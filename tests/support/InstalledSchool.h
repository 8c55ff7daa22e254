#pragma once

#include "support/TestApp.h"

#include <QString>
#include <QVariant>

namespace testing_support {

// A fresh installation with its sample schools (a local copy of the one
// made once per test program, its links pointed at the copies), the four
// databases open and a school logged in.
class InstalledSchool : public TestApp {
public:
    explicit InstalledSchool(const QString& schoolNumber = QStringLiteral("100001"));
    ~InstalledSchool();

    // Logs another school in, with the school context of a program start.
    void logIn(const QString& schoolNumber);

    // Runs a statement on a database of the installation and fails the test
    // when it fails.
    void survey(const QString& statement, const QVariantList& params = {});
    void admin(const QString& statement, const QVariantList& params = {});
    void directory(const QString& statement, const QVariantList& params = {});
    void keyTables(const QString& statement, const QVariantList& params = {});

    // The first field of the first row of a SELECT on the survey database.
    QVariant surveyValue(const QString& statement, const QVariantList& params = {});
    qint64 surveyCount(const QString& table, const QString& schoolNumber);
    // The number of rows a SELECT on the administration database gives; a
    // statement that counts (SELECT Count(*) ...) fails the test, as its one
    // row says nothing.
    qint64 adminCount(const QString& statement, const QVariantList& params = {});
};

}  // namespace testing_support
