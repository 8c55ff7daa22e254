/*
 * Prepares a test school: it fills the app's school context directly and writes rows into the
 * survey and admin databases through InstalledSchool. SetSchoolKind comes first, because the
 * helpers for tracks, leaver rows, findings and check dates take the school number from the
 * context it fills. A leaver row then hangs on a track through the id that both calls are given.
 */
#pragma once

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace scd012_testing {

// The school context of a school of that form, as the master data give it,
// without reading them.
inline void SetSchoolKind(core::App& app, const QString& number, const QString& schoolForm)
{
    core::SchoolContext& s = app.school;
    // Clears everything a previous call left behind, since one test may switch the same app
    // through several schools.
    s = core::SchoolContext();
    s.CurrentSchoolNumber = number;
    s.SchoolForm = schoolForm;
    s.IsAdultEducationCollege = schoolForm == u"WB";
    s.IsWaldorfSchool = schoolForm == u"FW";
    // The form is compared exactly, trailing blank included: "S" without it would match none of
    // the four groups and end up as a general school.
    s.IsSpecialNeedsSchool = schoolForm == u"S " || schoolForm == u"SG" || schoolForm == u"SR";
    s.IsVocationalCollege = schoolForm == u"BK" || schoolForm == u"SB";
    s.IsGeneralSchool =
        !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool && !s.IsVocationalCollege;
}

// Inserts a row of the named columns and returns nothing; the test fails
// when the insert does.
inline void Insert(testing_support::InstalledSchool& t, const QString& table, const QHash<QString, QVariant>& values)
{
    QStringList columns;
    QStringList marks;
    QVariantList params;
    // QHash has no fixed order, so names, marks and values are gathered in one pass to keep the
    // nth value under the nth column.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    // Only the values are bound; table and column names go into the text as they are.
    t.survey(u"INSERT INTO " + table + u" (" + columns.join(u", ") + u") VALUES (" + marks.join(u", ") + u')', params);
}

// A track of the logged-in school with its number and the columns given.
inline void AddTrack(testing_support::InstalledSchool& t, qint64 id, QHash<QString, QVariant> values)
{
    values.insert(QStringLiteral("V51SatzID"), id);
    // A zSNR among the values wins, which allows a track of another school.
    if (!values.contains(QStringLiteral("zSNR")))
        values.insert(QStringLiteral("zSNR"), t.app.school.CurrentSchoolNumber);
    Insert(t, QStringLiteral("Satz51"), values);
}

// A leaver row of a track.
inline void AddLeaverRow(testing_support::InstalledSchool& t, qint64 trackId, const QString& kind, int count,
                         int female, const QString& nationality = {})
{
    Insert(t, QStringLiteral("Satz54"),
           {{QStringLiteral("zSNR"), t.app.school.CurrentSchoolNumber},
            {QStringLiteral("V54Satz51ID"), trackId},
            {QStringLiteral("V54AART"), kind},
            {QStringLiteral("V54JAHRG"), QStringLiteral("2006")},
            {QStringLiteral("V54NAT"), nationality},
            {QStringLiteral("V5462"), count},
            {QStringLiteral("V5462W"), female}});
}

inline QString TotalCheckDate(testing_support::InstalledSchool& t)
{
    auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = ?"),
                                      {t.app.school.CurrentSchoolNumber});
    // A failed read also gives an empty string.
    return v.ok() ? v.value().toString() : QString();
}

inline void AddFinding(testing_support::InstalledSchool& t, const QString& id)
{
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART, Info) VALUES (?, 11, ?, 'X', '1', ' ')"),
            {t.app.school.CurrentSchoolNumber, id});
}

inline qint64 FindingCount(testing_support::InstalledSchool& t, const QString& id)
{
    return t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ? And ID = ?"),
                        {t.app.school.CurrentSchoolNumber, id});
}

}  // namespace scd012_testing
