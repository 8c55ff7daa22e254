#pragma once

#include "core/App.h"
#include "platform/ini/IniFile.h"
#include "platform/files/Files.h"
#include "support/InstalledSchool.h"

#include <QString>
#include <QVariantMap>

namespace lid_testing {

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

// Teachers of the demo general school (100001), vocational college (100005)
// and Waldorf school (100007) with their detail rows.
inline void AddDemoTeachers(testing_support::InstalledSchool& t)
{
    static const char* const rows[] = {
        "INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61PS, HFehler, MFehler, Hinweis, aktiv) VALUES (1, '100001', 'BER', 'Berg (Beispieldaten)', 'Anna', '14', '03', '1968', '4', '000', 'L', 'V', 28, 0, 0, 0, -1)",
        "INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61PS, HFehler, MFehler, Hinweis, aktiv) VALUES (2, '100001', 'KLE', 'Klein (Beispieldaten)', 'Jonas', '02', '11', '1985', '3', '000', 'U', 'T', 14, 0, 0, 0, -1)",
        "INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61AND, L61PS, HFehler, MFehler, Hinweis, aktiv) VALUES (3, '100001', 'SON', 'Sonne (Beispieldaten)', 'Mira', '07', '1959', '4', '121', 'L', 'X', '1', 28, 0, 0, 0, -1)",
        "INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61PS, HFehler, MFehler, Hinweis, aktiv) VALUES (4, '100005', 'HAM', 'Hammer (Beispieldaten)', 'Paul', '21', '05', '1972', '3', '000', 'L', 'V', 25.5, 0, 0, 0, -1)",
        "INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61PS, HFehler, MFehler, Hinweis, aktiv) VALUES (5, '100005', 'WEB', 'Weber (Beispieldaten)', 'Lea', '09', '09', '1990', '4', '000', 'U', 'T', 12.75, 0, 0, 0, -1)",
        "INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61MM, L61JJ, L61MW, L61NAT, L61BA, L61PS, HFehler, MFehler, Hinweis, aktiv) VALUES (6, '100007', 'LIN', '(Beispieldaten)', '04', '1975', '4', '000', 'V', 24, 0, 0, 0, -1)",
        "INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61MM, L61JJ, L61MW, L61BA, L61PS, HFehler, MFehler, Hinweis, aktiv) VALUES (7, '100007', 'ROS', '(Beispieldaten)', '12', '1963', '3', 'T', 12, 0, 0, 0, -1)",
        "INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK, L62LA, aktiv) VALUES (1, '100001', 'BER', '01', -1)",
        "INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK, L62LA, aktiv) VALUES (2, '100001', 'KLE', '01', -1)",
        "INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK, L62LA, aktiv) VALUES (4, '100005', 'HAM', '05', -1)",
        "INSERT INTO Satz63 (L63Satz61ID, zSNR, L63LEHK, L63FR, L63FRQ, aktiv) VALUES (1, '100001', 'BER', '01', '1', -1)",
        "INSERT INTO Satz63 (L63Satz61ID, zSNR, L63LEHK, L63FR, L63FRQ, aktiv) VALUES (1, '100001', 'BER', '02', '2', -1)",
        "INSERT INTO Satz63 (L63Satz61ID, zSNR, L63LEHK, L63FR, aktiv) VALUES (4, '100005', 'HAM', '02', -1)",
        "INSERT INTO Satz64 (L64Satz61ID, zSNR, L64LEHK, L64LB, L64LBQ, aktiv) VALUES (2, '100001', 'KLE', 'M', '1', -1)",
        "INSERT INTO Satz65 (L65Satz61ID, zSNR, L65LEHK, L65ES, L65EG, L65ROW, aktiv) VALUES (1, '100001', 'BER', 3, '510', 1, -1)",
        "INSERT INTO Satz65 (L65Satz61ID, zSNR, L65LEHK, L65ES, L65EG, L65ROW, aktiv) VALUES (4, '100005', 'HAM', 1.5, '520', 1, -1)",
        "INSERT INTO Satz66 (L66Satz61ID, zSNR, L66LEHK, L66VSTD, L66VG, L66ROW, aktiv) VALUES (2, '100001', 'KLE', 2, '170', 1, -1)",
        "INSERT INTO Satz66 (L66Satz61ID, zSNR, L66LEHK, L66VSTD, L66VG, L66ROW, aktiv) VALUES (6, '100007', 'LIN', 1, '180', 1, -1)",
        "INSERT INTO Satz67 (L67Satz61ID, zSNR, L67LEHK, L67WSTD, L67WG, L67ROW, aktiv) VALUES (3, '100001', 'SON', 1, '370', 1, -1)",
        "INSERT INTO Satz67 (L67Satz61ID, zSNR, L67LEHK, L67WSTD, L67WG, L67ROW, aktiv) VALUES (5, '100005', 'WEB', 0.75, '310', 1, -1)",
        "INSERT INTO Satz68 (L68Satz61ID, zSNR, L68LEHK, L68ESTD, L68STUFE, L68ROW, aktiv) VALUES (6, '100007', 'LIN', 14, '1', 1, -1)",
        "INSERT INTO Satz68 (L68Satz61ID, zSNR, L68LEHK, L68ESTD, L68STUFE, L68ROW, aktiv) VALUES (6, '100007', 'LIN', 9, '2', 2, -1)",
        "INSERT INTO Satz68 (L68Satz61ID, zSNR, L68LEHK, L68ESTD, L68STUFE, L68ROW, aktiv) VALUES (7, '100007', 'ROS', 12, '2', 1, -1)",
    };
    for (const char* row : rows)
        t.survey(QString::fromUtf8(row));
}

}  // namespace lid_testing
