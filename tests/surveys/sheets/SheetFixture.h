/*
 * Builds the school that the sheet tests work on and reads back what a check run recorded about
 * it. SheetSchool sets the form and its flags on an installed school and removes the sample rows;
 * a test then inserts its own classes, residences, addresses and catalogue codes. The rows go to
 * the survey database and the catalogue to the key tables, while findings are read from
 * PlausiTabelle in the admin database. The id that addClass returns ties dependent rows to their
 * class.
 */
#pragma once

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace sheets_testing {

// A class row of Satz81.
struct ClassRow {
    // The member order matters to tests that fill the struct by position: {"01", {}, {}, 4} sets
    // jg, leaves p and tk empty and makes pupils 4.
    QString jg, p, tk;
    int pupils = 0;
    QString sgl;
    QString fsp;
    QString adkz = QStringLiteral("A");
    QString xykl;
    int sw = 0, al = 0, alw = 0;
    QString jgt;
};

// An installed school without sample survey rows, with the rows a test
// lays out.
class SheetSchool {
public:
    // The form is compared with its padding: one-letter forms carry a trailing blank, so "S " sets
    // the special needs flag and a bare "S" would fall through to the general school.
    explicit SheetSchool(const QString& number = QStringLiteral("100001"), const QString& form = QStringLiteral("G "))
        : t(number)
    {
        core::SchoolContext& c = t.app.school;
        c.SchoolForm = form;
        c.IsAdultEducationCollege = form == u"WB";
        c.IsWaldorfSchool = form == u"FW";
        c.IsSpecialNeedsSchool = form == u"S " || form == u"SG";
        c.IsVocationalCollege = form == u"BK" || form == u"SB";
        c.IsGeneralSchool =
            !c.IsAdultEducationCollege && !c.IsWaldorfSchool && !c.IsSpecialNeedsSchool && !c.IsVocationalCollege;
        testing_support::RemoveSampleSurveyRows(*t.app.db.SurveyDb);
        // Findings left from the installation would otherwise mix with those of the run under
        // test.
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
    }

    QVariant addClass(const ClassRow& c)
    {
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81JG, K81P, K81TK, K81S, K81SGL, K81FSP, K81ADKZ, K81XYKL, "
                                "K81SW, K81AL, K81ALW, K81JGT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {school(), c.jg, c.p, c.tk, c.pupils, c.sgl, c.fsp, c.adkz, c.xykl, c.sw, c.al, c.alw, c.jgt});
        // The insert returns no id, so the highest one is taken as that of the new row; another
        // insert into Satz81 between the two statements would break this.
        return t.surveyValue(QStringLiteral("SELECT Max(K81SatzID) FROM Satz81"));
    }

    void addResidence(const QVariant& classId, const QString& key, const QString& postcode, const QString& place,
                      const QString& municipality, int pupils, const QString& partClass = {})
    {
        // The class key goes to X94XYKL for a vocational college and to X94KLAKX for the other
        // forms. Only the college branch stores partClass; elsewhere it is dropped.
        if (t.app.school.IsVocationalCollege)
            t.survey(QStringLiteral("INSERT INTO Satz94 (X94Satz81ID, zSNR, X94XYKL, X94TK, X94PLZ, X94WO, X94GMKZ, X94S) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {classId, school(), key, partClass, postcode, place, municipality, pupils});
        else
            t.survey(QStringLiteral("INSERT INTO Satz94 (X94Satz81ID, zSNR, X94KLAKX, X94PLZ, X94WO, X94GMKZ, X94S) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {classId, school(), key, postcode, place, municipality, pupils});
    }

    void addAddress(const QString& mark, const QString& postcode)
    {
        t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02PLZ, B02ART) VALUES (?, ?, ?, '1')"),
                 {school(), mark, postcode});
    }

    // The catalogue of a Beleg for the school's form: the codes, each with
    // its class.
    void catalogue(int beleg, const QHash<QString, QString>& codes)
    {
        // The delete covers the Beleg for all forms, whereas the new rows carry only the form set
        // at the time of the call. A test that changes SchoolForm afterwards has to lay out the
        // catalogue again.
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = ?"), {beleg});
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC, FBeschreibung) "
                                       "VALUES (?, ?, ?, ?, 1, 'Test')"),
                        {it.key(), it.value(), beleg, t.app.school.SchoolForm});
    }

    // "code|Art|Info" of the findings of an Id, ordered by code and Info.
    QStringList findings(const QString& id)
    {
        QStringList out;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT Trim(Symbol) & '|' & ART & '|' & Info FROM PlausiTabelle WHERE zSNR = ? And ID = ? "
                           "ORDER BY Symbol, Info"),
            {school(), id});
        // A failed read is reported here, so a test that expects no findings can't pass on the
        // empty list returned for it.
        EXPECT_TRUE(rs.ok());
        while (rs.ok() && !rs.value()->eof()) {
            out.append(rs.value()->value(0).toString());
            (void)rs.value()->moveNext();
        }
        return out;
    }

    QStringList codes(const QString& id)
    {
        QStringList out;
        // A code found twice stays in the list twice, in the order findings gives.
        for (const QString& f : findings(id))
            out.append(f.section(u'|', 0, 0));
        return out;
    }

    QString school() const { return t.app.school.CurrentSchoolNumber; }

    testing_support::InstalledSchool t;
};

}  // namespace sheets_testing
