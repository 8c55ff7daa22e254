#include "core/forms/ActiveSurveyForm.h"

#include "core/App.h"
#include "core/setup/IniSettings.h"

namespace core {

namespace {

struct SurveyForm {
    const char16_t* name;
    const char16_t* placementKey;  // stem of the INI keys; null for none
};

// The survey windows in the order they are tested. The window variants of
// one survey share the keys of its placement.
constexpr SurveyForm kSurveyForms[] = {
    {u"frmLID123", u"LID123"},
    {u"frmUVD223", u"UVD223"},
    {u"frmUVD223BK", u"UVD223"},
    {u"frmUVD223FW", u"UVD223"},
    {u"frmUVD223WB", u"UVD223"},
    {u"frmKLD323", u"KLD323"},
    {u"frmKLD323BK", u"KLD323"},
    {u"frmSCD011_1", nullptr},
    {u"frmSCD011_2", nullptr},
    {u"frmSCD011_3", nullptr},
    {u"frmSCD011_5", nullptr},
    {u"frmSCD011_6", nullptr},
    {u"frmSCD011_7", nullptr},
    {u"frmABIERBK", nullptr},
    {u"frmABIERGA", nullptr},
    {u"frmSCD012A", nullptr},
    {u"frmSCD012BK", nullptr},
    {u"frmSCD012WB", nullptr},
    {u"frmImportTabelle", nullptr},
    {u"frmKLD323_Sond", nullptr},
    {u"frmKLD323BK_Sond", nullptr},
    {u"frmKLD323_Alter", nullptr},
    {u"frmKLD323BK_Alter", nullptr},
    {u"frmKLD323BK_AUSB", nullptr},
    {u"frmInternat", nullptr},
    {u"frmMigration", nullptr},
    {u"frmKLD323_Eingang", nullptr},
    {u"frmDependancen", nullptr},
    {u"frmFördergruppen", nullptr},
    {u"frmFördgrBK", nullptr},
    {u"frmFördgrFW", nullptr},
    {u"frmWahlpflicht", nullptr},
    {u"frmFakir", nullptr},
    {u"frmX99SPRACHE", nullptr},
};

// Windows that ActiveSurveyFormName names but that never become active.
constexpr const char16_t* kOtherNamedForms[] = {u"frmGesamtDaten", u"frmSchuldaten"};

const SurveyForm* surveyForm(const QString& name)
{
    for (const SurveyForm& form : kSurveyForms) {
        if (name.compare(QStringView(form.name), Qt::CaseInsensitive) == 0)
            return &form;
    }
    return nullptr;
}

bool isNamedForm(const QString& name)
{
    if (surveyForm(name))
        return true;
    for (const char16_t* other : kOtherNamedForms) {
        if (name.compare(QStringView(other), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}


}  // namespace

bool IsSurveyFormName(const QString& name)
{
    return surveyForm(name) != nullptr;
}

QString TeachingFormName(const SchoolContext& school)
{
    if (school.IsAdultEducationCollege)
        return QStringLiteral("frmUVD223WB");
    if (school.IsVocationalCollege)
        return QStringLiteral("frmUVD223BK");
    // The teaching window opened over the teacher window of a Waldorf school
    // is its own variant; naming another one would leave it open on close.
    if (school.IsWaldorfSchool)
        return QStringLiteral("frmUVD223FW");
    return QStringLiteral("frmUVD223");
}

QString ActiveSurveyFormName(const App& app)
{
    if (app.UVD223FilteredByTeacher)
        return TeachingFormName(app.school);
    const QList<FormWindow*>& windows = app.forms.inLoadOrder();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const QString name = (*it)->formName();
        if (!name.isEmpty() && isNamedForm(name))
            return name;
    }
    return {};
}

void SelectActiveSurveyForm(App& app, const QString& name)
{
    const SurveyForm* form = surveyForm(name);
    if (!form)
        return;
    FormWindow* window = app.forms.find(name);
    if (!window)
        return;
    app.forms.ActiveSurveyForm = window;
    if (!form->placementKey)
        return;

    const QString stem = QStringView(form->placementKey).toString();
    const WindowPlacement placement = window->placement();
    QList<std::pair<QString, QString>> keys = {{stem + u"WindowState", QString::number(placement.WindowState)}};
    if (placement.WindowState == 0)
        keys += {{stem + u"WindowTop", QString::number(placement.Top)},
                 {stem + u"WindowLeft", QString::number(placement.Left)},
                 {stem + u"WindowWidth", QString::number(placement.Width)},
                 {stem + u"WindowHeight", QString::number(placement.Height)}};
    // A file that cannot be written is shown once; the window closes anyway.
    (void)WriteIniKeys(app, QStringLiteral("KVQPC"), keys);
}

}  // namespace core
