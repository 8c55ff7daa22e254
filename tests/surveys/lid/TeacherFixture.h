#pragma once

#include "core/App.h"
#include "platform/ini/IniFile.h"
#include "platform/files/Files.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"

#include <QString>
#include <QVariantMap>

namespace lid_testing {

// The demo general school the tests work in.
inline const QString kSchool = QStringLiteral("100001");

// The text of a UTF-8 literal.
inline QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// The school context of a demo school, as the master data give it.
inline void SetSchoolKind(core::App& app, const QString& number, const QString& schoolForm)
{
    core::SchoolContext& s = app.school;
    s = core::SchoolContext();
    s.CurrentSchoolNumber = number;
    s.SchoolForm = schoolForm;
    s.IsAdultEducationCollege = schoolForm == u"WB";
    s.IsWaldorfSchool = schoolForm == u"FW";
    s.IsSpecialNeedsSchool = schoolForm.startsWith(u'S');
    s.IsVocationalCollege = schoolForm == u"BK" || schoolForm == u"SB";
    s.IsGeneralSchool = !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool
                        && !s.IsVocationalCollege;
    s.SchoolKindCode = QStringLiteral("A");
}

// A teacher row; columns beyond id, school and code as given.
inline void AddTeacher(testing_support::InstalledSchool& t, const QString& school, qint64 id, const QString& code,
                       const QVariantMap& more = {})
{
    QStringList names{QStringLiteral("L61SatzID"), QStringLiteral("zSNR"), QStringLiteral("L61LEHK")};
    QVariantList values{id, school, code};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    for (auto it = more.cbegin(); it != more.cend(); ++it) {
        names << it.key();
        values << it.value();
        marks << QStringLiteral("?");
    }
    t.survey(u"INSERT INTO Satz61 (" + names.join(u", ") + u") VALUES (" + marks.join(u", ") + u')', values);
}

// A detail row of table 62 to 68: link, school, code and the data columns.
inline void AddChild(testing_support::InstalledSchool& t, int table, const QString& school, qint64 id,
                     const QString& code, const QVariantMap& values)
{
    const QString n = QString::number(table);
    QStringList names{u"L" + n + u"Satz61ID", QStringLiteral("zSNR"), u"L" + n + u"LEHK"};
    QVariantList v{id, school, code};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        v << it.value();
        marks << QStringLiteral("?");
    }
    t.survey(u"INSERT INTO Satz" + n + u" (" + names.join(u", ") + u") VALUES (" + marks.join(u", ") + u')', v);
}

// Sets (or removes, with an empty value) a key of section LID123 of PRQPL32.INI.
inline void SetReferenceDate(core::App& app, const QString& key, const QString& value)
{
    const QString path = platform::files::joinPath(app.paths.ProgramDir, QStringLiteral("PRQPL32.INI"));
    (void)platform::ini::writePrivateProfile(path, QStringLiteral("LID123"), key, value);
}

// The demo installation's teachers of the general school (100001), the
// vocational college (100005) and the Waldorf school (100007) with their
// detail rows.
inline void AddDemoTeachers(testing_support::InstalledSchool& t)
{
    testing_support::InsertSampleSurveyRows(
        *t.app.db.SurveyDb, {QStringLiteral("Satz61"), QStringLiteral("Satz62"), QStringLiteral("Satz63"),
                             QStringLiteral("Satz64"), QStringLiteral("Satz65"), QStringLiteral("Satz66"),
                             QStringLiteral("Satz67"), QStringLiteral("Satz68")});
}

}  // namespace lid_testing
