// Every code of the class run's sequences has a row in the sample error
// catalogue (Beleg 8) for each demo school form its sequence runs at, so
// that a demo school's findings are classed and counted.
#include "surveys/kld/checks/ClassCheckRun.h"
#include "surveys/kld/checks/WholeFormChecks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"
#include "surveys/kld/ClassFixture.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace surveys::kld::checks;
using testing_support::InstalledSchool;

namespace {

// Form codes are two characters wide, so a one-letter form carries a trailing blank, as in "G ".
// The blank is part of the lookup key: the query further down trims the error code but not SF, and
// a form written here as "G" would match no row that stores it with its blank. This list is the
// default for the general sequence: a code with no entry in RestrictedCodes() must have a
// catalogue row at each of these six forms.
const QStringList kGeneralForms = {QStringLiteral("G "), QStringLiteral("GY"), QStringLiteral("GE"),
                                   QStringLiteral("S "), QStringLiteral("FW"), QStringLiteral("WB")};
// Default for the vocational sequence, kept as a list of one so that it goes through the same
// lambda as the general forms and can be joined to them for the whole-form loop at the end.
const QStringList kVocationalForms = {QStringLiteral("BK")};

// Codes that run at some of their sequence's forms only.
const QHash<QString, QStringList>& RestrictedCodes()
{
    // Turns a braced list of plain literals into a QStringList, which keeps each table row on one
    // line. The literals hold ASCII only, so the Latin-1 conversion keeps every character,
    // including the blank that pads a one-letter form.
    const auto forms = [](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* f : list)
            out.append(QString::fromLatin1(f));
        return out;
    };
    // An entry replaces the default forms of the sequence, it does not narrow them, and it holds
    // for whichever sequence contains the code. AB34, for example, is looked up once, as
    // "AB34|GY", whereas a general code without an entry is looked up six times. An empty list
    // means that no catalogue row is demanded at all, which is different from leaving the code
    // out. When a check gains or loses a form, its entry has to follow, or the test asks for the
    // wrong rows. The table is built on the first call and then kept until the program ends.
    static const QHash<QString, QStringList> codes = {
        // mandatory entries by school kind
        {QStringLiteral("AA1"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("AA2"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("AA1A"), forms({"S "})},
        {QStringLiteral("AA2A"), forms({"S "})},
        {QStringLiteral("AA21E"), forms({"G "})},
        {QStringLiteral("AA22E"), forms({"G "})},
        {QStringLiteral("AA11E"), forms({"G "})},
        {QStringLiteral("AA12E"), forms({"G "})},
        {QStringLiteral("AA4"), forms({"GY", "GE"})},
        {QStringLiteral("AA5"), forms({"GY", "GE"})},
        {QStringLiteral("AA11"), forms({"FW", "WB"})},
        {QStringLiteral("AA21"), forms({"FW", "WB"})},
        {QStringLiteral("AA11A"), forms({"FW"})},
        {QStringLiteral("AA12"), forms({"FW"})},
        {QStringLiteral("AA13"), forms({"FW"})},
        {QStringLiteral("AA14"), forms({"FW"})},
        {QStringLiteral("AA21A"), forms({"FW"})},
        {QStringLiteral("AA22"), forms({"FW"})},
        {QStringLiteral("AA23"), forms({"FW"})},
        {QStringLiteral("AA24"), forms({"FW"})},
        // the class key and the coded columns
        {QStringLiteral("BA410"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("BA411"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("BA412"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("BA413"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("BA420"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("BA430"), forms({"FW"})},
        {QStringLiteral("BA431"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("BA435"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("BA440"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("BA442"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("BA443"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("BA450"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("BA510"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("BA610"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("BB441"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("BB442"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        // classes spanning grades, agreement of part classes
        {QStringLiteral("AFJU"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AFJUS"), forms({"GY", "GE"})},
        {QStringLiteral("AF123"), forms({"G ", "FW"})},
        {QStringLiteral("AFE03"), forms({"G ", "FW"})},
        {QStringLiteral("AF1E"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AF2E"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AF3E"), forms({"S ", "FW"})},
        {QStringLiteral("AF85"), forms({"S ", "FW"})},
        {QStringLiteral("AFE12"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AFE13"), forms({"G ", "FW"})},
        {QStringLiteral("AFE23"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AFE33"), forms({"G ", "FW"})},
        {QStringLiteral("AFE34"), forms({"G ", "FW"})},
        {QStringLiteral("AF34"), forms({"G ", "FW"})},
        {QStringLiteral("AF3E2"), forms({"G ", "FW"})},
        {QStringLiteral("AF43"), forms({"G ", "FW"})},
        {QStringLiteral("AL"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AKS2A"), forms({"GY", "GE"})},
        {QStringLiteral("AKS2B"), forms({"GY", "GE"})},
        {QStringLiteral("AM"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AN1EB"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AN2EB"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AN31E"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AN32E"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("AN33E"), forms({"S ", "FW"})},
        {QStringLiteral("AP"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("AQ"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("AQR"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("AY"), forms({"WB"})},
        // entry combinations and part classes
        {QStringLiteral("AB10"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AB11"), forms({"GY", "GE"})},
        {QStringLiteral("AB12"), forms({"G ", "S "})},
        {QStringLiteral("AB131"), forms({"S "})},
        {QStringLiteral("AB132"), forms({"S ", "FW"})},
        {QStringLiteral("AB133"), forms({"S ", "FW"})},
        {QStringLiteral("AB14"), forms({"S "})},
        {QStringLiteral("AB15"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AB17"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AB22"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AB34"), forms({"GY"})},
        {QStringLiteral("AB36"), forms({"G ", "GY", "GE"})},
        {QStringLiteral("AB381"), forms({"S "})},
        {QStringLiteral("AB41"), forms({"G ", "GY", "GE"})},
        {QStringLiteral("AB43"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AB45"), forms({"G ", "GY", "GE", "FW"})},
        {QStringLiteral("AB52"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AB54"), forms({"G ", "GY", "GE", "FW"})},
        {QStringLiteral("AC1"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("AC2"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("AC3"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("AC4"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("AE2"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("AE4"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AE5"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AE6"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("AE7"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("AE8"), forms({"S ", "FW"})},
        // school structure, organisation form and class size (none: "SK" and
        // "PS" are no demo forms, BV never records)
        {QStringLiteral("BC21"), forms({"GY"})},
        {QStringLiteral("BC5"), forms({"G ", "GY", "GE"})},
        {QStringLiteral("BC51"), QStringList()},
        {QStringLiteral("BC53"), forms({"GE"})},
        {QStringLiteral("BD1"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("BD2"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("BD3"), forms({"S ", "FW"})},
        {QStringLiteral("BD5"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("BF5"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("BF6"), QStringList()},
        {QStringLiteral("BF8"), QStringList()},
        {QStringLiteral("BG"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("BH"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("BH1"), forms({"G "})},
        {QStringLiteral("BH2"), forms({"G ", "GY", "GE"})},
        {QStringLiteral("BH3"), forms({"S "})},
        {QStringLiteral("BI"), forms({"GY", "GE"})},
        {QStringLiteral("BV"), QStringList()},
        {QStringLiteral("BW3"), forms({"G ", "GY", "GE"})},
        // the track ("SK" and "R " are no demo forms)
        {QStringLiteral("BZ65"), forms({"GY"})},
        {QStringLiteral("BZ726"), forms({"GY"})},
        {QStringLiteral("BZBG2"), forms({"GY"})},
        {QStringLiteral("BZBG3"), forms({"GY"})},
        {QStringLiteral("BZBG4"), forms({"GY"})},
        {QStringLiteral("BZGM7"), forms({"GE"})},
        {QStringLiteral("BZGM8"), forms({"GE"})},
        {QStringLiteral("BZGM9"), forms({"GE"})},
        {QStringLiteral("BZKR1"), forms({"S ", "FW"})},
        {QStringLiteral("BZKR2"), forms({"S ", "FW"})},
        {QStringLiteral("BZSK1"), QStringList()},
        {QStringLiteral("BZSK3"), QStringList()},
        {QStringLiteral("BZSK4"), QStringList()},
        {QStringLiteral("BZSK8"), forms({"GE"})},
        {QStringLiteral("BZSK9"), forms({"GE"})},
        {QStringLiteral("BZR1"), QStringList()},
        // the origin school numbers (none at adult-education colleges)
        {QStringLiteral("FA100"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA101"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA102"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA103"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA104"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA105"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA106"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA107"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA108"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA109"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA110"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("FA111"), forms({"G ", "GY", "GE"})},
        {QStringLiteral("FA112"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA113"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA114"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA115"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA118"), forms({"G ", "GY", "GE", "S ", "FW"})},
        // the origin school form, kind and recommendation
        {QStringLiteral("FA2"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("FA21"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA22"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA3"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA3A"), forms({"WB"})},
        {QStringLiteral("FA3B"), forms({"WB"})},
        {QStringLiteral("FA6"), forms({"GY", "GE", "FW"})},
        {QStringLiteral("FA31"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA32"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FA36"), forms({"WB"})},
        {QStringLiteral("FA4"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("FA5"), forms({"G ", "GY", "GE", "S ", "FW", "WB"})},
        {QStringLiteral("FA61"), forms({"GY", "GE", "FW"})},
        {QStringLiteral("FA62"), forms({"GY", "GE", "FW"})},
        {QStringLiteral("FA63"), forms({"GY", "GE", "FW"})},
        // combinations of codes and the address mark ("H ", "V ", "R ", "SK" and
        // "PS" are no demo forms)
        {QStringLiteral("CB"), QStringList()},
        {QStringLiteral("CC"), forms({"S "})},
        {QStringLiteral("CD"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("CE"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("CF"), forms({"S ", "FW", "WB"})},
        {QStringLiteral("CG"), forms({"S "})},
        {QStringLiteral("CH"), QStringList()},
        {QStringLiteral("CI"), forms({"GY", "GE", "FW"})},
        {QStringLiteral("DAL1"), forms({"G ", "GY", "GE", "S "})},
        {QStringLiteral("ES3"), forms({"G ", "GY", "GE", "S ", "FW"})},
        // the origin combinations and totals
        {QStringLiteral("FG"), forms({"G ", "GY", "GE", "S ", "FW"})},
        {QStringLiteral("FGF"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("FGSK1"), forms({"GY", "GE", "S ", "FW"})},
        {QStringLiteral("FJ3"), forms({"G ", "GY", "GE", "FW"})},
        {QStringLiteral("FM"), forms({"G ", "GY", "GE"})},
        {QStringLiteral("FM1"), forms({"S "})},
        {QStringLiteral("FM2"), forms({"S "})},
        {QStringLiteral("FM6"), forms({"S "})},
        {QStringLiteral("FO"), forms({"G "})},
        {QStringLiteral("FS1"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("FS2"), forms({"G ", "S ", "FW"})},
        {QStringLiteral("FS3"), forms({"GY", "GE", "FW"})},
        {QStringLiteral("FS5"), forms({"G ", "S "})},
        {QStringLiteral("FS6"), forms({"G ", "S "})},
        {QStringLiteral("FT3"), forms({"WB"})},
        {QStringLiteral("FT4"), forms({"WB"})},
        {QStringLiteral("FT5"), forms({"WB"})},
    };
    // The reference stays valid because the table is static, so the callers can look up code after
    // code without copying or rebuilding it.
    return codes;
}

// A template, so that it accepts both check sequences even if their row types differ. It needs
// something to iterate over whose elements have a check that can be tested for being set and a
// code that converts from Latin-1 text.
template <typename Rows>
QStringList CodesOf(const Rows& rows)
{
    QStringList codes;
    // A row without a check has nothing to run and so cannot record its code, which is why no
    // catalogue row is demanded for it. Order and repeats are kept; a code that occurs twice is
    // merely looked up twice, with the same outcome.
    for (const auto& row : rows)
        if (row.check)
            codes.append(QString::fromLatin1(row.code));
    return codes;
}

// Reads the catalogue once into a set of "code|form" keys and then asks for the expected keys in
// three passes: the general sequence, the vocational sequence and the whole-form codes. The
// comparison goes one way only. A code that lacks its row fails the test, but a catalogue row that
// no check uses goes unnoticed, and so does a code whose list of forms is empty, since it causes
// no lookup.
TEST(ClassCatalogueTest, EveryCodeOfTheSequencesHasACatalogueRowForItsDemoSchoolForms)
{
    // Declared before the recordset on purpose: locals are destroyed in reverse order, so the
    // recordset is gone before the installation whose database it was opened on.
    InstalledSchool t;
    // Keys have the shape "AA4|GY". Repeated catalogue rows collapse into one key, which is enough
    // because the test asks whether a row exists and not how many there are.
    QSet<QString> catalogue;
    // FC is trimmed because the codes in the check tables are written without padding, while SF
    // stays as stored so that it matches the two-character forms above. The condition on BC keeps
    // rows of other Belege out; without it, a code catalogued elsewhere could hide a gap here.
    auto rs = t.app.db.KeyTablesDb->openRecordset(
        QStringLiteral("SELECT Trim(FC) & '|' & SF FROM FehlerTabelle_2014 WHERE BC = 8"));
    // An ASSERT and not an EXPECT, because the loop below takes the recordset out of the result
    // and there is none to take if the query failed.
    ASSERT_TRUE(rs.ok());
    // The cast to void marks the result of moveNext as deliberately unused; the loop ends on eof
    // alone. If the query yields no rows, the set stays empty and each lookup below fails.
    for (; !rs.value()->eof(); (void)rs.value()->moveNext())
        catalogue.insert(rs.value()->value(0).toString());

    // The second parameter is the fallback for codes without an entry of their own, so the same
    // lambda serves both sequences. The set is captured by reference and must therefore be filled
    // before the first call.
    const auto expectRows = [&](const QStringList& codes, const QStringList& forms) {
        // For AA1 with the general forms, the table's entry wins and the keys are "AA1|G ",
        // "AA1|GY", "AA1|GE" and "AA1|S "; FW and WB are not asked for. The list returned by
        // value() is a temporary that the inner loop keeps alive until it ends. EXPECT lets the
        // loops run on, so a single run reports every missing row.
        for (const QString& code : codes)
            for (const QString& form : RestrictedCodes().value(code, forms))
                EXPECT_TRUE(catalogue.contains(code + u'|' + form)) << qPrintable(code) << " at " << qPrintable(form);
    };
    // Sequence and default forms belong together here. Passing the other list would ask for rows
    // at forms where the sequence does not run.
    expectRows(CodesOf(GeneralClassChecks()), kGeneralForms);
    expectRows(CodesOf(VocationalClassChecks()), kVocationalForms);
    // The whole-form codes at each demo school form whose blocks call them
    // in the main survey; CJX records three codes of its own.
    for (const QString& form : kGeneralForms + kVocationalForms) {
        // The form must be set before the codes are fetched, because ClassWholeFormCodes is given
        // nothing but the application and can learn the form only from there. The school number is
        // the same in each pass, so only the form changes.
        surveys_testing::SetSchoolKind(t.app, QStringLiteral("100001"), form);
        // Assigned again in each pass, after SetSchoolKind, so that the number holds whatever that
        // call does to the application's state.
        t.app.SurveyNumber = 4;
        // These codes are already chosen for the current form, so RestrictedCodes() is not
        // consulted and each code is expected at exactly this form.
        for (const QString& code : ClassWholeFormCodes(t.app)) {
            // "CJX" itself is never looked up. At GY, for example, the keys are "CJXEF|GY",
            // "CJXQ1|GY" and "CJXQ2|GY". Any other code becomes a list of one, so the loop below
            // need not tell the two cases apart.
            const QStringList recorded = code == u"CJX"
                                             ? QStringList{QStringLiteral("CJXEF"), QStringLiteral("CJXQ1"),
                                                           QStringLiteral("CJXQ2")}
                                             : QStringList{code};
            // The failure message names code and form, since a failed contains() would otherwise
            // report nothing but false and leave open which of the many keys was missing.
            for (const QString& r : recorded)
                EXPECT_TRUE(catalogue.contains(r + u'|' + form)) << qPrintable(r) << " at " << qPrintable(form);
        }
    }
}

}  // namespace
