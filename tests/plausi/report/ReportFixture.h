#pragma once

#include "core/App.h"
#include "support/TestApp.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

enum class SchoolKind { General, SpecialNeeds, Waldorf, Vocational, AdultEducation };

// A fresh installation shared by the tests of one executable: each test
// starts with no findings and empty teacher, teaching, class and leaver
// tables, and the general sample school 100001 logged in.
class ReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    core::App& app() { return s_app->app; }
    platform::ui::ScriptedMessageService& ui() { return s_app->ui; }
    QString path(const QString& relative) const { return s_app->path(relative); }

    // Logs a school in: its number, its form and exactly one school-kind flag.
    void useSchool(SchoolKind kind, const QString& number, const QString& form);

    // Adds a row to a table of KVQPC.MDB; returns its counter value when
    // counterField is given.
    qint64 insert(const QString& table, const QVariantMap& values, const QString& counterField = {});

    // Adds a finding to PlausiTabelle (KVQVW.MDB).
    void addFinding(const QString& school, int beleg, const QString& id, const QString& symbol = QStringLiteral("TEST"));

    // The findings of three schools behind the department's overview:
    //   100001  Beleg 8  K1001 twice, 1234 once; Beleg 6  K1001 once
    //   100002  Beleg 7  ÜB01
    //   100003  Beleg 11 M2001
    void addOverviewFindings();

    // The stored findings as "zSNR/Beleg/ID", sorted.
    QStringList storedFindings();

    // The golden files of these tests; UPDATE_GOLDEN=1 rewrites them from
    // what the test produced.
    static QString goldenPath(const QString& name);
    static void expectGolden(const QString& name, const QByteArray& actual);

private:
    static std::unique_ptr<TestApp> s_app;
};

}  // namespace testing_support
