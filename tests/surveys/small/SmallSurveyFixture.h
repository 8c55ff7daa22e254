#pragma once

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "support/InstalledSchool.h"
#include "surveys/common/SurveyForm.h"
#include "support/SampleSurveyRows.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace small_testing {

// The school context of a school of that form, as the master data give
// it, without reading them.
inline void SetSchoolKind(core::App& app, const QString& number, const QString& schoolForm)
{
    core::SchoolContext& s = app.school;
    s = core::SchoolContext();
    s.CurrentSchoolNumber = number;
    s.SchoolForm = schoolForm;
    s.IsAdultEducationCollege = schoolForm == u"WB";
    s.IsWaldorfSchool = schoolForm == u"FW";
    s.IsSpecialNeedsSchool = schoolForm == u"S " || schoolForm == u"SG";
    s.IsVocationalCollege = schoolForm == u"BK" || schoolForm == u"SB";
    s.IsGeneralSchool = !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool
                        && !s.IsVocationalCollege;
}

// Whether the form of the flag code counts as checked in PLTabelle.
inline bool FormChecked(testing_support::InstalledSchool& t, int code)
{
    const std::optional<QString> column = plausi::BelegFlagColumn(code);
    if (!column)
        return false;
    const auto v = t.app.db.AdminDb->scalar(u"SELECT " + *column + u" FROM PLTabelle");
    return v.ok() && v.value().toInt() != 0;
}

// An INSERT of the named values (column, value) with the school number.
inline void Insert(testing_support::InstalledSchool& t, const QString& table, const QHash<QString, QVariant>& values)
{
    QStringList columns = {QStringLiteral("zSNR")};
    QVariantList params = {t.app.school.CurrentSchoolNumber};
    QStringList marks = {QStringLiteral("?")};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(it.key());
        params.append(it.value());
        marks.append(QStringLiteral("?"));
    }
    t.survey(u"INSERT INTO " + table + u" (" + columns.join(u", ") + u") VALUES (" + marks.join(u", ") + u')',
             params);
}

// The school's findings of an Id as "code|Art|Info", ordered by code.
inline QStringList Findings(testing_support::InstalledSchool& t, const QString& id)
{
    QStringList out;
    auto rs = t.app.db.AdminDb->openRecordset(
        QStringLiteral("SELECT Trim(Symbol) & '|' & ART & '|' & Info FROM PlausiTabelle WHERE zSNR = ? And ID = ? "
                       "ORDER BY Symbol"),
        {t.app.school.CurrentSchoolNumber, id});
    EXPECT_TRUE(rs.ok());
    while (rs.ok() && !rs.value()->eof()) {
        out.append(rs.value()->value(0).toString());
        (void)rs.value()->moveNext();
    }
    return out;
}

// Only the codes of the findings.
inline QStringList Codes(testing_support::InstalledSchool& t, const QString& id)
{
    QStringList codes;
    for (const QString& f : Findings(t, id))
        codes.append(f.section(u'|', 0, 0));
    return codes;
}

// A catalogue row of a Beleg for the school's form.
inline void AddCatalogueRow(testing_support::InstalledSchool& t, int beleg, const QString& code, const QString& cls)
{
    t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC, FBeschreibung) "
                               "VALUES (?, ?, ?, ?, 1, 'Test')"),
                {code, cls, beleg, t.app.school.SchoolForm});
}

// An open survey window of text boxes as the check data read them in
// mode 0: texts by "name#index" ("Text1#0"), or by name alone.
class FakeSurveyWindow : public surveys::common::SurveyForm, public plausi::data::SurveyWindowReader {
public:
    FakeSurveyWindow(core::OpenForms& forms, const QString& name) : m_forms(forms), m_name(name)
    {
        m_forms.opened(this);
    }
    ~FakeSurveyWindow() override { m_forms.closed(this); }

    QString formName() const override { return m_name; }
    core::WindowPlacement placement() const override { return {}; }
    void unload() override {}
    const plausi::data::SurveyWindowReader& windowReader() const override { return *this; }
    bool commitGrids() override { return true; }
    void runFormCheck(plausi::CheckRunMode) override {}
    const plausi::data::SurveyGridReader* grid(const QString&) const override { return nullptr; }
    std::optional<QString> textBox(const QString& name, int index) const override
    {
        const QString key = index < 0 ? name : QString(name + u'#' + QString::number(index));
        const auto it = texts.constFind(key);
        if (it == texts.cend())
            return std::nullopt;
        return it.value();
    }

    QHash<QString, QString> texts;

private:
    core::OpenForms& m_forms;
    QString m_name;
};

}  // namespace small_testing
