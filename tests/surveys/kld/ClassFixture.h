/*
 * Sets up a school and its classes for tests. SetSchoolKind fills the school context from a number
 * and a school form; AddClass reads that number back for each row it inserts, so the school has to
 * be set first. AddClass writes one Satz81 row and six child rows that refer to it by its ID, with
 * fixed counts that tests can add up or change afterwards.
 */
#pragma once

#include "core/App.h"
#include "support/InstalledSchool.h"

#include <QString>

namespace surveys_testing {

// The tail of the entry messages that ask for a key from the pick list.
inline const QString kListTail = QStringLiteral("\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox.");

// The school context of a demo school of the installation, as the master
// data give it, without reading them.
inline void SetSchoolKind(core::App& app, const QString& number, const QString& schoolForm)
{
    core::SchoolContext& s = app.school;
    // Starts from a fresh context, so nothing from an earlier call stays in the fields not set
    // below.
    s = core::SchoolContext();
    s.CurrentSchoolNumber = number;
    s.SchoolForm = schoolForm;
    s.IsAdultEducationCollege = schoolForm == u"WB";
    s.IsWaldorfSchool = schoolForm == u"FW";
    s.IsSpecialNeedsSchool = schoolForm.startsWith(u'S');
    s.IsVocationalCollege = schoolForm == u"BK" || schoolForm == u"SB";
    // General is whatever none of the four tests above matched, such as "G " or "GY".
    s.IsGeneralSchool = !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool
                        && !s.IsVocationalCollege;
    s.SchoolKindCode = s.IsSpecialNeedsSchool ? QStringLiteral("S") : QStringLiteral("A");
}

// A class of the school with one row in each child table.
inline void AddClass(testing_support::InstalledSchool& t, qint64 id, const QString& grade, const QString& parallel,
                     const QString& part = {})
{
    const QString school = t.app.school.CurrentSchoolNumber;
    // Child rows carry the part in their key, while K81KLAK of the class row takes grade and
    // parallel alone.
    const QString key = grade + parallel + part;
    // An empty parallel is replaced by a literal that is not a null string, whereas an empty part
    // becomes an invalid QVariant. K81P therefore holds empty text where K81TK holds Null.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81TK, K81KLAK, K81S, K81SW, K81AL, "
                            "K81ALW, K81OF, HFehler, MFehler, Hinweis) VALUES (?, ?, ?, ?, ?, ?, 20, 10, 2, 1, '1', 0, 0, 0)"),
             QVariantList{id, school, grade, QVariant(parallel.isEmpty() ? QStringLiteral("") : parallel),
                          part.isEmpty() ? QVariant() : QVariant(part), QString(grade + parallel)});
    // Repeats the class row's 20, 10, 2 and 1, so sums over classes and over origins agree until a
    // test changes one of them.
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82SNR, K82SF, K82KART, K82S, K82SW, "
                            "K82AL, K82ALW) VALUES (?, ?, ?, '100001', 'KT', '1', 20, 10, 2, 1)"),
             {school, id, key});
    t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83Satz81ID, K83KLAKX, K83NAT, K83AL, K83ALW) "
                            "VALUES (?, ?, ?, '100', 2, 1)"),
             {school, id, key});
    t.survey(QStringLiteral("INSERT INTO Satz87 (zSNR, K87Satz81ID, K87KLAKX, K87OF, K87BS) VALUES (?, ?, ?, '1', 5)"),
             {school, id, key});
    t.survey(QStringLiteral("INSERT INTO Satz94 (zSNR, X94Satz81ID, X94KLAKX) VALUES (?, ?, ?)"), {school, id, key});
    t.survey(QStringLiteral("INSERT INTO Satz95 (zSNR, X95Satz81ID, X95KLAKX) VALUES (?, ?, ?)"), {school, id, key});
    t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98Satz81ID, X98KLAKX, X98SORT) VALUES (?, ?, ?, 0)"),
             {school, id, key});
}

}  // namespace surveys_testing
