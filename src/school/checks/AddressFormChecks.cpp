// The checks of the whole address form, after every address was checked in
// a run over all addresses. Their findings carry "Adressen gesamt". The
// stored counts read Satz02 as it is: those of the seat and of any address
// include the superseded addresses, those of the school's active addresses
// leave out rows without a kind.
#include "school/checks/AddressCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"

namespace school::checks {

using plausi::data::AddressCheckRow;

namespace {

// Rows of the school's Satz02 matching a condition; -1 when the count failed.
qint64 addressCount(AddressRun& run, const QString& condition)
{
    // A closed database gives -1 just as a failed query does. Callers compare with 0, 1 or "more
    // than 1", so -1 records no finding in any of them.
    platform::db::Database* survey = run.app.db.SurveyDb.get();
    if (!survey)
        return -1;
    QString statement = QStringLiteral("Select * From Satz02 Where zSNR = ?");
    // The condition is appended as SQL text, so it must be a complete expression; an empty one
    // counts all rows of the school.
    if (!condition.isEmpty())
        statement += u" And " + condition;
    const auto n = survey->countRows(statement, {run.app.school.CurrentSchoolNumber});
    return n.ok() ? n.value() : -1;
}

qint64 activeAddressCount(AddressRun& run)
{
    return addressCount(run, QStringLiteral("(Not B02Art = '7' and not B02Art = '6' And Not B02Art = '5')"));
}

QString singleAddressMark(AddressRun& run)
{
    platform::db::Database* survey = run.app.db.SurveyDb.get();
    if (!survey)
        return {};
    const auto v = survey->scalar(QStringLiteral("Select B01WADR From Satz01 Where zSNR = ?"),
                                  {run.app.school.CurrentSchoolNumber});
    // A failed read gives an empty text, which is neither "0" nor "1", so SB4 and SB5 both pass.
    return v.ok() ? platform::db::toText(v.value()) : QString();
}

// The same kinds that activeAddressCount excludes, but tested on the loaded records: a record with
// an empty kind is not given up here and still takes part in SB8.
bool givenUp(const AddressCheckRow& a)
{
    return a.B02ART == u"5" || a.B02ART == u"6" || a.B02ART == u"7";
}

bool SA0(AddressRun& run)
{
    return addressCount(run, {}) != 0 || fail(run, "SA0");
}

bool SB3(AddressRun& run)
{
    // Without loaded records there is no kind to look for; whether rows are stored at all is
    // tested by SA0.
    if (run.records().isEmpty())
        return true;
    for (const AddressCheckRow& a : run.records())
        if (a.B02ART == u"1" || a.B02ART == u"9")
            return true;
    return fail(run, "SB3");
}

bool SB4(AddressRun& run)
{
    // SB4 and SB5 are the two contradictions between count and mark: one active address with mark
    // "0" fails here, two with mark "1" fail in SB5. No active address passes both.
    return !(activeAddressCount(run) == 1 && singleAddressMark(run) == u"0") || fail(run, "SB4");
}

bool SB5(AddressRun& run)
{
    return !(activeAddressCount(run) > 1 && singleAddressMark(run) == u"1") || fail(run, "SB5");
}

bool SB7(AddressRun& run)
{
    const QVector<AddressCheckRow>& all = run.records();
    QStringList keys;
    // Compares each record with the later ones and stops at the first match. Keys A, B, A give "A"
    // once: the first record finds the third, and the third has no later record.
    for (qsizetype i = 0; i < all.size(); ++i)
        for (qsizetype j = i + 1; j < all.size(); ++j)
            if (all.at(j).B02MERKMAL == all.at(i).B02MERKMAL) {
                keys.append(all.at(i).B02MERKMAL);
                break;
            }
    if (keys.isEmpty())
        return true;
    run.setInfo(u"Adressmerkmal: " + keys.join(u", "));
    return fail(run, "SB7");
}

bool SB8(AddressRun& run)
{
    const QVector<AddressCheckRow>& all = run.records();
    QStringList pairs;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const AddressCheckRow& a = all.at(i);
        if (givenUp(a))
            continue;
        // There is no break here, so every equal pair is listed: three active records with the
        // same town, street and house number give three entries.
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            const AddressCheckRow& b = all.at(j);
            if (givenUp(b))
                continue;
            if (a.B02ORT.trimmed() == b.B02ORT.trimmed() && a.B02STR.trimmed() == b.B02STR.trimmed()
                && a.B02HNR.trimmed() == b.B02HNR.trimmed())
                pairs.append(a.B02ORT.trimmed() + u' ' + a.B02STR.trimmed() + u' ' + a.B02HNR.trimmed());
        }
    }
    if (pairs.isEmpty())
        return true;
    run.setInfo(u"Adresse: " + pairs.join(u", "));
    return fail(run, "SB8");
}

bool SB21(AddressRun& run)
{
    // SB21 and SB22 together ask for exactly one seat: a count of 0 fails here, 2 fails in SB22,
    // and 1 passes both.
    return addressCount(run, QStringLiteral("B02SITZ = '1'")) != 0 || fail(run, "SB21");
}

bool SB22(AddressRun& run)
{
    return !(addressCount(run, QStringLiteral("B02SITZ = '1'")) > 1) || fail(run, "SB22");
}

}  // namespace

const QList<AddressFormCheck>& AddressFormChecks()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<AddressFormCheck> checks = {
        {"SA0", SA0}, {"SB3", SB3}, {"SB4", SB4},   {"SB5", SB5},
        {"SB7", SB7}, {"SB8", SB8}, {"SB21", SB21}, {"SB22", SB22},
    };
    return checks;
}

}  // namespace school::checks
