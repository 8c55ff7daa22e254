// The order of the teaching checks and the groups' tables of functions
// name the same checks: a step whose function is missing, or sits among the
// other kind of rows (a line check among the whole-survey checks, or the
// reverse), is passed over by the run without a word, a function without a
// step never runs, and of two rows with one name only one is kept.
#include "surveys/uvd/checks/TeachingCheckGroups.h"
#include "surveys/uvd/checks/TeachingCheckRun.h"
#include "surveys/uvd/checks/TeachingCheckSteps.h"

#include "core/App.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;

namespace {

TEST(TeachingCheckOrderTest, EveryStepHasItsFunctionAndEveryFunctionItsStep)
{
    const TeachingCheckFunctions& functions = TeachingChecks();
    QSet<QString> orderedLines;
    for (const QList<TeachingStep>* steps : {&VocationalLineSteps(), &OtherLineSteps()}) {
        for (const TeachingStep& step : *steps) {
            if (!step.function)
                continue;  // the step that loads a unit's team teachers calls no check
            const QString name = QString::fromLatin1(step.function);
            SCOPED_TRACE(name.toStdString());
            orderedLines.insert(name);
            EXPECT_NE(functions.rows.value(name), nullptr) << "a line step without its line check";
        }
    }

    QSet<QString> orderedSurvey;
    core::SchoolContext vocational;
    vocational.IsVocationalCollege = true;
    core::SchoolContext waldorf;
    waldorf.IsWaldorfSchool = true;
    const core::SchoolContext other;
    for (const core::SchoolContext& school : {vocational, waldorf, other}) {
        for (const TeachingStep& step : WholeSurveySteps(school)) {
            ASSERT_NE(step.function, nullptr) << step.code;
            const QString name = QString::fromLatin1(step.function);
            SCOPED_TRACE(name.toStdString());
            orderedSurvey.insert(name);
            EXPECT_NE(functions.wholeSurvey.value(name), nullptr) << "a whole-survey step without its check";
        }
    }

    for (auto it = functions.rows.cbegin(); it != functions.rows.cend(); ++it)
        EXPECT_TRUE(orderedLines.contains(it.key())) << "a line check without a line step: " << qPrintable(it.key());
    for (auto it = functions.wholeSurvey.cbegin(); it != functions.wholeSurvey.cend(); ++it)
        EXPECT_TRUE(orderedSurvey.contains(it.key()))
            << "a whole-survey check without a whole-survey step: " << qPrintable(it.key());

    // A name in two rows would leave one of the two functions out.
    QHash<QString, int> rowsOfName;
    for (const TeachingCheckGroup* group : TeachingCheckGroupList()) {
        for (const auto& row : group->rows)
            ++rowsOfName[u"line check " + QString::fromLatin1(row.first)];
        for (const auto& row : group->wholeSurvey)
            ++rowsOfName[u"whole-survey check " + QString::fromLatin1(row.first)];
    }
    for (auto it = rowsOfName.cbegin(); it != rowsOfName.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "a name in more than one row: " << qPrintable(it.key());
}

}  // namespace
