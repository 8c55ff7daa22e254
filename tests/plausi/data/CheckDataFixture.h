#pragma once

#include "core/App.h"
#include "support/FakeSurveyWindows.h"
#include "support/TestApp.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace testing_support {

// A field name or value written in the test's source, as text.
inline QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// Several of them as a list.
inline QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out.append(L(n));
    return out;
}

using survey_windows::FakeGrid;
using survey_windows::FakeWindow;
using survey_windows::FakeWindows;

// The school kinds of the sample schools of a fresh installation.
enum class SchoolKind { General, SpecialNeeds, Waldorf, Vocational, AdultEducation };

const char* KindName(SchoolKind kind);

// A fresh installation shared by the tests of this executable: each test
// starts with empty survey tables, no open window and a school of the kind
// it picks.
class CheckDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    core::App& app() { return s_app->app; }
    platform::ui::ScriptedMessageService& ui() { return s_app->ui; }

    // Logs in the sample school of that kind (its number and form, and
    // exactly one school-kind flag).
    void useSchool(SchoolKind kind);
    // Another school's number, whose rows no loader of ours may read.
    static QString otherSchool() { return QStringLiteral("100099"); }

    // Adds a row to a table of KVQPC.MDB; zSNR is the logged-in school's
    // unless given.
    void insert(const QString& table, QVariantMap values);

    FakeWindows windows;

private:
    static std::unique_ptr<TestApp> s_app;
};

}  // namespace testing_support
