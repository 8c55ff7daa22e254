/*
 * Works out which survey window counts as the active one, using fake windows that enter the list
 * of open forms when they are constructed, so their order of declaration is their order of
 * loading. ActiveSurveyFormName picks a name from that list and SelectActiveSurveyForm turns a
 * name into the ActiveSurveyForm pointer; for the large survey windows it also writes their
 * placement to the main ini file. The two steps are tested together because a name may be returned
 * that the second step then declines to select.
 */
#include "core/forms/ActiveSurveyForm.h"

#include "core/App.h"
#include "platform/ini/IniFile.h"
#include "support/FakeForms.h"
#include "support/TestApp.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace core;
using testing_support::FakeWindow;
using testing_support::TestApp;

namespace {

class ActiveSurveyFormTest : public ::testing::Test {
protected:
    // The default "<missing>" keeps a key that was never written apart from one written with an
    // empty value.
    QString ini(const QString& key)
    {
        return platform::ini::readPrivateProfile(t.app.paths.MainIniPath, QStringLiteral("KVQPC"), key,
                                                 QStringLiteral("<missing>"));
    }

    TestApp t;
    // Refers into t, so it has to be declared after it.
    OpenForms& forms = t.app.forms;
};

TEST_F(ActiveSurveyFormTest, NoSurveyWindowLoaded)
{
    FakeWindow info(forms, QStringLiteral("frmInfo"));
    FakeWindow earlier(forms, QStringLiteral("frmKLD323"));
    forms.ActiveSurveyForm = &earlier;
    earlier.unload();
    EXPECT_EQ(forms.ActiveSurveyForm, nullptr);  // an unloaded window is active no more

    // A survey window that was loaded and unloaded again must not be found, which leaves frmInfo
    // as the only one loaded.
    FakeWindow selected(forms, QStringLiteral("frmSCD011_1"));
    selected.unload();
    forms.ActiveSurveyForm = &info;
    // With no survey window the name is empty, and selecting by an empty name leaves the pointer
    // as it was instead of clearing it.
    EXPECT_EQ(ActiveSurveyFormName(t.app), QString());
    SelectActiveSurveyForm(t.app, ActiveSurveyFormName(t.app));
    EXPECT_EQ(forms.ActiveSurveyForm, &info);
}

TEST_F(ActiveSurveyFormTest, TheSurveyWindowLoadedLastIsNamed)
{
    FakeWindow kld(forms, QStringLiteral("frmKLD323"));
    FakeWindow internat(forms, QStringLiteral("frmInternat"));
    FakeWindow info(forms, QStringLiteral("frmInfo"));       // no survey window
    FakeWindow nameless(forms, QString());                   // a name that cannot be read
    // The two windows loaded later are passed over, so the search goes back to frmInternat.
    EXPECT_EQ(ActiveSurveyFormName(t.app), QStringLiteral("frmInternat"));
    SelectActiveSurveyForm(t.app, ActiveSurveyFormName(t.app));
    EXPECT_EQ(forms.ActiveSurveyForm, &internat);

    // Loading a window again makes it the last one.
    forms.opened(&kld);
    EXPECT_EQ(ActiveSurveyFormName(t.app), QStringLiteral("frmKLD323"));
}

TEST_F(ActiveSurveyFormTest, OverviewIsNamedButNeverSelected)
{
    FakeWindow kld(forms, QStringLiteral("frmKLD323"));
    SelectActiveSurveyForm(t.app, QStringLiteral("frmKLD323"));
    FakeWindow overview(forms, QStringLiteral("frmGesamtDaten"));
    // A returned name is no proof that the window becomes active: the overview is named because it
    // was loaded last, yet the pointer stays on frmKLD323.
    EXPECT_EQ(ActiveSurveyFormName(t.app), QStringLiteral("frmGesamtDaten"));
    SelectActiveSurveyForm(t.app, ActiveSurveyFormName(t.app));
    EXPECT_EQ(forms.ActiveSurveyForm, &kld);

    FakeWindow schoolData(forms, QStringLiteral("frmSchuldaten"));
    EXPECT_EQ(ActiveSurveyFormName(t.app), QStringLiteral("frmSchuldaten"));
    SelectActiveSurveyForm(t.app, QStringLiteral("frmSchuldaten"));
    EXPECT_EQ(forms.ActiveSurveyForm, &kld);
}

TEST_F(ActiveSurveyFormTest, PlacementOfTheLargeSurveyWindowsIsKept)
{
    {
        // The numbers are state, left, top, width and height. With state 2 only the state is
        // stored, and the position 20, 10, 30, 40 is left out.
        FakeWindow teachers(forms, QStringLiteral("frmLID123"), {2, 20, 10, 30, 40});
        SelectActiveSurveyForm(t.app, QStringLiteral("frmLID123"));
        EXPECT_EQ(forms.ActiveSurveyForm, &teachers);
    }
    EXPECT_EQ(ini(QStringLiteral("LID123WindowState")), QStringLiteral("2"));
    for (const char* key : {"LID123WindowTop", "LID123WindowLeft", "LID123WindowWidth", "LID123WindowHeight"})
        EXPECT_EQ(ini(QLatin1String(key)), QStringLiteral("<missing>")) << key;

    // The variants of a survey share its keys.
    FakeWindow teaching(forms, QStringLiteral("frmUVD223BK"), {0, 200, 100, 9000, 6000});
    SelectActiveSurveyForm(t.app, QStringLiteral("frmUVD223BK"));
    // The keys drop "frm" and the ending "BK", so all variants read and write the same placement.
    // With state 0 all five values are stored.
    EXPECT_EQ(ini(QStringLiteral("UVD223WindowState")), QStringLiteral("0"));
    // Left is 200 and top is 100, so swapped values would show.
    EXPECT_EQ(ini(QStringLiteral("UVD223WindowTop")), QStringLiteral("100"));
    EXPECT_EQ(ini(QStringLiteral("UVD223WindowLeft")), QStringLiteral("200"));
    EXPECT_EQ(ini(QStringLiteral("UVD223WindowWidth")), QStringLiteral("9000"));
    EXPECT_EQ(ini(QStringLiteral("UVD223WindowHeight")), QStringLiteral("6000"));

    // Small survey windows keep none.
    const QByteArray before = t.readFile(t.app.paths.MainIniPath);
    FakeWindow migration(forms, QStringLiteral("frmMigration"), {0, 2, 1, 3, 4});
    SelectActiveSurveyForm(t.app, QStringLiteral("frmMigration"));
    EXPECT_EQ(forms.ActiveSurveyForm, &migration);
    // Comparing the whole file catches a write under any key, not just under an expected one.
    EXPECT_EQ(t.readFile(t.app.paths.MainIniPath), before);
}

TEST_F(ActiveSurveyFormTest, TeachingWindowOfTheTeacherFollowsTheSchoolKind)
{
    FakeWindow kld(forms, QStringLiteral("frmKLD323"));
    // With this flag set, the name comes from the kind of school and not from the loaded windows:
    // only frmKLD323 is loaded, and no case returns it.
    t.app.UVD223FilteredByTeacher = true;
    struct Case {
        bool adultEducation, vocational, waldorf;
        const char* name;
    };
    // One flag at a time gives its own ending; with none set the plain name is returned.
    const Case cases[] = {{true, false, false, "frmUVD223WB"},
                          {false, true, false, "frmUVD223BK"},
                          {false, false, true, "frmUVD223FW"},
                          {false, false, false, "frmUVD223"}};
    for (const Case& c : cases) {
        // All three flags are written in each round, so nothing is left over from the case before.
        t.app.school.IsAdultEducationCollege = c.adultEducation;
        t.app.school.IsVocationalCollege = c.vocational;
        t.app.school.IsWaldorfSchool = c.waldorf;
        EXPECT_EQ(ActiveSurveyFormName(t.app), QLatin1String(c.name));
    }
}

}  // namespace
