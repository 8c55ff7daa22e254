// The checks of one address, in the order they run. Checks of the fields the
// school types itself run only for its own addresses; a predefined address
// is checked for its kind, its seat and its classes.
#include "school/checks/AddressCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"

namespace school::checks {

using plausi::data::AddressCheckRow;

namespace {

const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Rows of zlt_plz_ort matching a condition; a failed count counts as found.
bool foundInPostcodes(AddressRun& run, const QString& condition, const QVariantList& params)
{
    // Counting an unreadable key table as a match keeps SA5, SA6 and SB6 from blaming an address
    // for a lookup that could not be made. The condition goes into the SQL as text, the values as
    // parameters.
    platform::db::Database* keys = run.app.db.KeyTablesDb.get();
    if (!keys)
        return true;
    const auto n = keys->countRows(u"Select * From zlt_plz_ort Where " + condition, params);
    return !n.ok() || n.value() != 0;
}

bool isNumeric(const QString& text)
{
    // Only the success flag matters; the number itself is dropped. An empty text does not convert
    // and so is not numeric.
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return ok;
}

bool SA1(AddressRun& run, const AddressCheckRow& a)
{
    const QString key = a.B02MERKMAL.trimmed();
    // The length test is needed because contains() looks for a substring: "AB" would be found in
    // the alphabet, and so would an empty key. "A" passes, "a" and "AB" fail.
    if (!a.isOwn() || (!key.isEmpty() && key.size() == 1 && kLetters.contains(key, Qt::CaseSensitive)))
        return true;
    return fail(run, "SA1");
}

bool SA2(AddressRun& run, const AddressCheckRow& a)
{
    if (!a.isOwn())
        return true;
    const QString site = a.B02STA.trimmed();
    // "01" passes; "0", "00", a blank and "x1" fail.
    if (a.B02STA == u"00" || site == u"0" || site.isEmpty() || !isNumeric(site))
        return fail(run, "SA2");
    return true;
}

bool SA3(AddressRun& run, const AddressCheckRow& a)
{
    return !a.isOwn() || !a.B02STR.trimmed().isEmpty() || fail(run, "SA3");
}

bool SA4(AddressRun& run, const AddressCheckRow& a)
{
    return !a.isOwn() || !a.B02HNR.trimmed().isEmpty() || fail(run, "SA4");
}

bool SA5(AddressRun& run, const AddressCheckRow& a)
{
    if (!a.isOwn())
        return true;
    const QString postcode = a.B02PLZ.trimmed();
    // The blank test comes first, so an empty postcode fails without a query, even when the key
    // tables cannot be read.
    if (postcode.isEmpty() || !foundInPostcodes(run, QStringLiteral("Trim(PLZ) = ?"), {postcode}))
        return fail(run, "SA5");
    return true;
}

bool SA6(AddressRun& run, const AddressCheckRow& a)
{
    if (!a.isOwn())
        return true;
    const QString town = a.B02ORT.trimmed();
    if (town.isEmpty() || !foundInPostcodes(run, QStringLiteral("Trim(ORT) = ?"), {town}))
        return fail(run, "SA6");
    return true;
}

bool SA9A(AddressRun& run, const AddressCheckRow& a)
{
    // Tests only that a kind is given; whether the kind exists is left to SA9B.
    return WithDiagnosticReport(run, "SA9A", [&] { return !a.B02ART.trimmed().isEmpty() || fail(run, "SA9A"); });
}

bool SA9B(AddressRun& run, const AddressCheckRow& a)
{
    return WithDiagnosticReport(run, "SA9B", [&] {
        // A missing kind is already reported by SA9A, so it passes here and one gap does not give
        // two findings.
        if (a.B02ART.trimmed().isEmpty())
            return true;
        // Column 0 of the ArtAdresse rows holds the permitted kinds. The comparison is exact, so
        // with no rows loaded any kind that is given fails.
        const plausi::RuleRows& kinds = plausi::State(run.app).rules.rows(QStringLiteral("ArtAdresse"));
        for (int i = 0; i < kinds.count(); ++i)
            if (kinds.text(i, 0) == a.B02ART)
                return true;
        return fail(run, "SA9B");
    });
}

bool SA15(AddressRun& run, const AddressCheckRow& a)
{
    // An empty seat mark fails as well, since only "0" and "1" are accepted.
    return WithDiagnosticReport(run, "SA15",
                                [&] { return a.B02SITZ == u"1" || a.B02SITZ == u"0" || fail(run, "SA15"); });
}

// A site with an address of kind 1 needs at least two classes taught at its
// kind-1 addresses; the part classes of one class count once, classes
// without grade and letter not at all.
bool SB1(AddressRun& run, const AddressCheckRow& a)
{
    // A school with a single address has nothing to split its classes between, so it is not
    // checked.
    if (run.records().size() <= 1 || a.B02ART != u"1")
        return true;
    int classes = 0;
    QString last;
    // Gathers classes over all kind-1 addresses of the site, the address under check included. Two
    // addresses with one class each therefore satisfy the rule for both.
    for (const AddressCheckRow& other : run.records()) {
        if (other.B02STA != a.B02STA || other.B02ART != u"1")
            continue;
        for (const plausi::data::ClassCheckRow& c : run.extra().classes) {
            if (c.K81ADKZ.trimmed() != other.B02MERKMAL.trimmed())
                continue;
            const QString name = c.K81JG + c.K81P;
            // Compares with the name counted last, so part classes merge when they follow one
            // another: 05a, 05a, 05b counts 2.
            if (name != last) {
                last = name;
                ++classes;
            }
            if (classes > 1)
                return true;
        }
    }
    // Only a count of exactly one fails. With none the address passes here, and SB2 reports that
    // it has no class.
    return classes != 1 || fail(run, "SB1");
}

bool SB2(AddressRun& run, const AddressCheckRow& a)
{
    if (a.B02ART != u"9" && a.B02ART != u"1")
        return true;
    // One class whose address key matches is enough; both sides are trimmed before the comparison.
    for (const plausi::data::ClassCheckRow& c : run.extra().classes)
        if (c.K81ADKZ.trimmed() == a.B02MERKMAL.trimmed())
            return true;
    return fail(run, "SB2");
}

bool SB6(AddressRun& run, const AddressCheckRow& a)
{
    if (!a.isOwn())
        return true;
    // Asks for town and postcode in the same row. SA5 and SA6 look them up separately, so a real
    // town with another town's postcode passes those two and is caught here.
    return foundInPostcodes(run, QStringLiteral("ORT = ? And trim(PLZ) = ?"), {a.B02ORT.trimmed(), a.B02PLZ})
           || fail(run, "SB6");
}

bool SB12(AddressRun& run, const AddressCheckRow& a)
{
    const bool givenUp = a.B02ART == u"7" || a.B02ART == u"6" || a.B02ART == u"5";
    // Fails only for the kinds 5, 6 and 7 in combination with B02VOR "0"; any other B02VOR value
    // passes.
    return !(givenUp && a.B02VOR == u"0") || fail(run, "SB12");
}

bool SB20(AddressRun& run, const AddressCheckRow& a)
{
    // The seat may only be at an address of kind 1 or 3; an empty kind with seat mark "1" fails
    // too.
    return !(a.B02SITZ == u"1" && a.B02ART != u"3" && a.B02ART != u"1") || fail(run, "SB20");
}

}  // namespace

const QList<AddressRecordCheck>& AddressRecordChecks()
{
    // The order of the entries is the order of the checks; each code matches the one its function
    // records.
    static const QList<AddressRecordCheck> checks = {
        {"SA1", SA1},   {"SA2", SA2},   {"SA3", SA3},   {"SA4", SA4},   {"SA5", SA5},
        {"SA6", SA6},   {"SA9A", SA9A}, {"SA9B", SA9B}, {"SA15", SA15}, {"SB1", SB1},
        {"SB2", SB2},   {"SB6", SB6},   {"SB12", SB12}, {"SB20", SB20},
    };
    return checks;
}

}  // namespace school::checks
