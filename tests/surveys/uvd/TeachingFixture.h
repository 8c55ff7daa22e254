#pragma once

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "surveys/common/SurveyForm.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"

#include <QString>
#include <QVariantMap>

namespace uvd_testing {

// The demo school the tests work in, and a second school whose rows must stay.
inline const QString kSchool = QStringLiteral("100001");
inline const QString kOther = QStringLiteral("100009");

// The school context of a demo school, as the master data give it.
inline void SetSchoolKind(core::App& app, const QString& number, const QString& schoolForm)
{
    core::SchoolContext& s = app.school;
    // Replaces the whole context, so attached school forms and other values set for an earlier
    // case are gone too.
    s = core::SchoolContext();
    s.CurrentSchoolNumber = number;
    s.SchoolForm = schoolForm;
    s.IsAdultEducationCollege = schoolForm == u"WB";
    s.IsWaldorfSchool = schoolForm == u"FW";
    // "SB" begins with S but counts as vocational, so it is taken out here; "S " stays a special
    // needs school.
    s.IsSpecialNeedsSchool = schoolForm.startsWith(u'S') && schoolForm != u"SB";
    s.IsVocationalCollege = schoolForm == u"BK" || schoolForm == u"SB";
    // Must come last, as it is what remains when the four kinds above are all false.
    s.IsGeneralSchool = !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool
                        && !s.IsVocationalCollege;
    s.SchoolKindCode = QStringLiteral("A");
}

// A teaching line; columns beyond school, unit and kind as given.
inline void AddLine(testing_support::InstalledSchool& t, const QString& school, const QString& unit, const QString& kind,
                    const QVariantMap& more = {})
{
    QStringList names{QStringLiteral("zSNR"), QStringLiteral("U71UENR"), QStringLiteral("U71ZM")};
    QVariantList values{school, unit, kind};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    // The three lists grow in step, so each mark meets its value. Column names go into the
    // statement text and only values are bound, so a key must be a real column other than the
    // three above.
    for (auto it = more.cbegin(); it != more.cend(); ++it) {
        names << it.key();
        values << it.value();
        marks << QStringLiteral("?");
    }
    t.survey(u"INSERT INTO Satz71 (" + names.join(u", ") + u") VALUES (" + marks.join(u", ") + u')', values);
}

// The teacher window as the teaching rules see it: loaded, its Grid1 on a
// teacher.
class FakeTeacherWindow : public surveys::common::SurveyForm,
                          public plausi::data::SurveyWindowReader,
                          public plausi::data::SurveyGridReader {
public:
    // The application keeps a pointer to this object until the destructor signs it off, so `app`
    // has to outlive the window.
    FakeTeacherWindow(core::App& app, QString code) : m_app(app), m_code(std::move(code)) { m_app.forms.opened(this); }
    ~FakeTeacherWindow() override { m_app.forms.closed(this); }

    QString formName() const override { return QStringLiteral("frmLID123"); }
    core::WindowPlacement placement() const override { return {}; }
    void unload() override {}
    const plausi::data::SurveyWindowReader& windowReader() const override { return *this; }
    bool commitGrids() override { return true; }
    void runFormCheck(plausi::CheckRunMode) override {}

    const plausi::data::SurveyGridReader* grid(const QString& name) const override
    {
        return name == u"Grid1" ? this : nullptr;
    }
    std::optional<QString> textBox(const QString&, int) const override { return std::nullopt; }
    int currentRow() const override { return 1; }
    // Row 1 is the only row, and the teacher's code its only filled cell; other cells have no
    // value.
    std::optional<QString> cellText(int row, const QString& column) const override
    {
        if (row == 1 && column == u"L61LEHK")
            return m_code;
        return std::nullopt;
    }
    int recordCount() const override { return 1; }

private:
    core::App& m_app;
    QString m_code;
};

}  // namespace uvd_testing
