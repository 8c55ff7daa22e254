#pragma once

#include "../TeachingFixture.h"

#include <QStringList>

namespace uvd_testing {

// Rows given as "field=value;field=value"; an absent field stays Null.
inline QVariantMap Fields(const char* rowText)
{
    QVariantMap map;
    for (const QString& pair : QString::fromUtf8(rowText).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        map.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return map;
}

inline void AddClass(testing_support::InstalledSchool& t, const QString& school, const char* rowText)
{
    QVariantMap fields = Fields(rowText);
    fields.insert(QStringLiteral("zSNR"), school);
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    t.survey(u"INSERT INTO Satz81 (" + fields.keys().join(u", ") + u") VALUES (" + marks.join(u", ") + u')',
             fields.values());
}

// Teaching lines numbered from unit 0001 on, one unit each unless the row text
// names U71UENR; the kind is "H" unless U71ZM is given.
inline void AddLines(testing_support::InstalledSchool& t, const QString& school, std::initializer_list<const char*> rowTexts)
{
    int n = 0;
    for (const char* rowText : rowTexts) {
        QVariantMap fields = Fields(rowText);
        ++n;
        const QString unit = fields.take(QStringLiteral("U71UENR")).toString();
        const QString kind = fields.take(QStringLiteral("U71ZM")).toString();
        if (!fields.contains(QStringLiteral("U71UEFZ")))
            fields.insert(QStringLiteral("U71UEFZ"), QString::number(n % 10));
        AddLine(t, school, unit.isEmpty() ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : unit,
                kind.isEmpty() ? QStringLiteral("H") : kind, fields);
    }
}

inline void AddClasses(testing_support::InstalledSchool& t, const QString& school, std::initializer_list<const char*> rowTexts)
{
    for (const char* rowText : rowTexts)
        AddClass(t, school, rowText);
}

// Another school's rows in the same file: classes that would be listed and
// lines that would match, were they read.
inline const QString kOtherSchool = QStringLiteral("100009");
inline void AddOtherSchoolRows(testing_support::InstalledSchool& t)
{
    AddClasses(t, kOtherSchool, {"K81JG=42;K81P=Q", "K81XYKL=ZZZ;K81TK=1"});
    AddLines(t, kOtherSchool,
             {"U71JG=05;U71P=A;U71XYKL=05A;U71WST=7;U71FACH=D;U71LEHK=AAA", "U71JG=1E;U71P=A;U71WST=1",
              "U71JG=05;U71P=;U71WST=1", "U71XYKL=ABC;U71WST=1", "U71JG=05;U71TK=1;U71WST=1",
              "U71UENR=0002;U71JG=99;U71P=Z;U71XYKL=99Z;U71WST=10", "U71JG=06;U71P=A;U71WST=1"});
}

inline QString Joined(const QStringList& rows)
{
    QStringList shown;
    for (QString r : rows)
        shown << r.replace(u'\t', u'|');
    return shown.join(u" / ");
}

}  // namespace uvd_testing
