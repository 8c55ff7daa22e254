/*
 * Compares the current school's addresses in Satz02 with the office's defaults for the year and
 * writes only the differences. Both sides are first read into memory, where SameAddress decides
 * which defaults are to be added and which predefined addresses are to go. The changes to Satz02
 * and to the control rows in Satz88 then run in one transaction, additions before deletions, and
 * the commit is the last step. An error at any point ends the work and is shown as a critical
 * message.
 */
#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/TotalCheck.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/defaults/DefaultDataLayout.h"

#include <QHash>
#include <QSet>

// The restoration of the office's predefined addresses from VorgabeADR.
namespace transfer {

namespace db = platform::db;

namespace {

// The columns an address is matched by; seat and kind take no part.
const QStringList& MatchedTexts()
{
    // B02VOR is missing here because it is compared as a number, by SameAddress and by the DELETE
    // below. The same list drives both places, so what counts as equal in memory is also what the
    // DELETE asks for.
    static const QStringList columns{QStringLiteral("B02MERKMAL"), QStringLiteral("B02RS"),  QStringLiteral("B02STR"),
                                     QStringLiteral("B02HNR"),     QStringLiteral("B02PLZ"), QStringLiteral("B02ORT"),
                                     QStringLiteral("B02STA"),     QStringLiteral("B02DAT"), QStringLiteral("B02QUAL"),
                                     QStringLiteral("B02KoRe"),    QStringLiteral("B02KoHo"), QStringLiteral("B02VORDAT")};
    return columns;
}

// Every column a restored address takes from its default.
const QStringList& AddressColumns()
{
    // The order matters only in that it is the same everywhere: the SELECTs, the column list of
    // the INSERT and its bound values all walk this list. A column added here must exist in both
    // VorgabeADR and Satz02.
    static const QStringList columns{QStringLiteral("B02MERKMAL"), QStringLiteral("B02RS"),   QStringLiteral("B02STR"),
                                     QStringLiteral("B02HNR"),     QStringLiteral("B02PLZ"),  QStringLiteral("B02ORT"),
                                     QStringLiteral("B02SITZ"),    QStringLiteral("B02STA"),  QStringLiteral("B02ART"),
                                     QStringLiteral("B02DAT"),     QStringLiteral("B02QUAL"), QStringLiteral("B02KoRe"),
                                     QStringLiteral("B02KoHo"),    QStringLiteral("B02VOR"),  QStringLiteral("B02VORDAT")};
    return columns;
}

using Row = QHash<QString, QVariant>;

// Two rows are the same address when all matched texts agree by SameStoredText and B02VOR agrees
// as well. A differing B02ART or B02SITZ alone therefore neither adds nor removes an address.
bool SameAddress(const Row& a, const Row& b)
{
    for (const QString& column : MatchedTexts())
        if (!defaults::SameStoredText(a.value(column), b.value(column)))
            return false;
    // B02VOR: Null matches only Null.
    const QVariant x = a.value(QStringLiteral("B02VOR"));
    const QVariant y = b.value(QStringLiteral("B02VOR"));
    if (x.isNull() || y.isNull())
        return x.isNull() && y.isNull();
    return x.toDouble() == y.toDouble();
}

// Copies the values out, so the rows outlive the recordset, which the callers let go before the
// first write.
QVector<Row> ReadRows(db::Recordset& rs, const QStringList& columns)
{
    QVector<Row> rows;
    for (auto s = rs.moveFirst(); s.ok() && !rs.eof(); s = rs.moveNext()) {
        Row row;
        for (const QString& column : columns)
            row.insert(column, rs.value(column));
        rows.append(row);
    }
    return rows;
}

// For example, a default of kind "5" with B02VOR 1, B02DAT 2017 and B02VORDAT 2022 is hidden.
bool Hidden(const Row& row)
{
    return defaults::IsHiddenDefaultAddress(row.value(QStringLiteral("B02VOR")), row.value(QStringLiteral("B02DAT")).toString(),
                                            row.value(QStringLiteral("B02VORDAT")).toString(),
                                            row.value(QStringLiteral("B02ART")).toString());
}

}  // namespace

void SyncAddressDefaults(core::App& app)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return;
    const QString school = app.school.CurrentSchoolNumber;
    const auto fail = [&](const platform::Error& error) {
        app.ui.show(platform::ui::Message{error.description, {}, platform::ui::Icon::Critical});
    };
    const QStringList& columns = AddressColumns();
    QVector<Row> defaultsRead;
    {
        // For the school year "2023 2024" this takes the defaults whose B02VORDAT is "2022".
        auto rs = app.db.AdminDb->openRecordset(u"SELECT " + columns.join(u", ")
                                                    + u" FROM VorgabeADR WHERE zSNR = ? And B02VORDAT = ?",
                                                {school, QString::number(defaults::DefaultDataYear(app.SchoolYearText))});
        if (!rs.ok())
            return fail(rs.error());
        defaultsRead = ReadRows(*rs.value(), columns);
    }
    // Without defaults for the year there is nothing to compare with; going on would find every
    // predefined address unmatched and delete it.
    if (defaultsRead.isEmpty())
        return;
    QVector<Row> addresses;
    {
        // Reads the school's own addresses too: a default that equals one of them in the matched
        // columns and in B02VOR is already held.
        auto rs = app.db.SurveyDb->openRecordset(u"SELECT " + columns.join(u", ") + u" FROM Satz02 WHERE zSNR = ?", {school});
        if (!rs.ok())
            return fail(rs.error());
        addresses = ReadRows(*rs.value(), columns);
    }

    // Defaults no address of the school matches are added again; predefined
    // addresses no default matches go.
    QVector<int> additions;
    for (int d = 0; d < defaultsRead.size(); ++d) {
        bool held = false;
        for (const Row& address : addresses)
            held = held || SameAddress(address, defaultsRead[d]);
        // Also compares with the defaults chosen so far, so one that stands twice in VorgabeADR is
        // added once.
        for (int a : additions)
            held = held || SameAddress(defaultsRead[a], defaultsRead[d]);
        if (!held)
            additions.append(d);
    }
    // Equal addresses may stand here more than once; the DELETE for the first removes them all,
    // and the next finds no row left.
    QVector<Row> prunes;
    for (const Row& address : addresses) {
        if (address.value(QStringLiteral("B02VOR")).isNull() || address.value(QStringLiteral("B02VOR")).toDouble() != 1)
            continue;  // the school's own addresses are never touched
        bool matched = false;
        for (const Row& d : defaultsRead)
            matched = matched || SameAddress(address, d);
        if (!matched)
            prunes.append(address);
    }
    // Leaves before the total check is marked, so a run that changes nothing keeps its result
    // valid.
    if (additions.isEmpty() && prunes.isEmpty())
        return;

    // The total check is outdated before the first row changes (marked
    // outside the transaction, in the administration file).
    plausi::InvalidateTotalCheck(app);
    db::Database& survey = *app.db.SurveyDb;
    db::Transaction transaction(survey);
    if (!transaction.started().ok())
        return fail(transaction.started().error());
    // Each step hands its error back as a Status, so there is one place to show it, and the commit
    // is reached only when all steps succeeded.
    const auto run = [&]() -> platform::Status {
        // 17 placeholders: one for zSNR, then columns.size() + 1 = 16 for the 15 address columns
        // and geprüft. The parameters below must follow in this order.
        const QString insert = u"INSERT INTO Satz02 (zSNR, " + columns.join(u", ") + u", geprüft) VALUES (?, "
                               + QStringList(columns.size() + 1, QStringLiteral("?")).join(u", ") + u")";
        const QDateTime notChecked(QDate::fromString(app.MinBirthDateText, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        for (int d : additions) {
            QVariantList params{school};
            for (const QString& column : columns)
                params << defaultsRead[d].value(column);
            params << notChecked;
            if (const auto done = survey.execute(insert, params); !done.ok())
                return done.error();
        }
        // A predefined address goes by its values: every row equal to it in
        // the columns it is matched by (B02VOR 1 included).
        for (const Row& address : prunes) {
            QStringList where{QStringLiteral("zSNR = ?"), QStringLiteral("B02VOR = 1")};
            QVariantList params{school};
            for (const QString& column : MatchedTexts()) {
                const QVariant v = address.value(column);
                // SameStoredText takes Null and an empty text as equal, but in SQL a comparison
                // with '' is not true for Null, so both are asked for. This condition has no
                // placeholder and adds no parameter, which keeps the others in step.
                if (v.isNull() || v.toString().isEmpty()) {
                    where << u"(IsNull(" + column + u") Or " + column + u" = '')";
                } else {
                    where << column + u" = ?";
                    params << v;
                }
            }
            if (const auto done = survey.execute(u"DELETE * FROM Satz02 WHERE " + where.join(u" AND "), params); !done.ok())
                return done.error();
        }
        // One control row per address key: a pruned key whose letter no
        // address keeps loses it; a restored key gets its own, hidden by the
        // default's rule, or keeps the one it has with that rule.
        auto controlKeys = survey.firstColumn(QStringLiteral("SELECT K88ADKZ FROM Satz88 WHERE zSNR = ?"), {school});
        if (!controlKeys.ok())
            return controlKeys.error();
        // Keys are held in upper case because the database compares texts without regard to case:
        // "a" and "A" share one control row.
        QSet<QString> controlled;
        for (const QVariant& key : controlKeys.value())
            controlled.insert(key.toString().toUpper());
        QSet<QString> keptKeys;
        for (const Row& address : addresses)
            keptKeys.insert(address.value(QStringLiteral("B02MERKMAL")).toString().toUpper());
        for (const Row& address : prunes)
            keptKeys.remove(address.value(QStringLiteral("B02MERKMAL")).toString().toUpper());
        for (int d : additions) {
            const QString key = defaultsRead[d].value(QStringLiteral("B02MERKMAL")).toString();
            keptKeys.insert(key.toUpper());
            // Written on every restoration, so a control row that already exists takes over the
            // default's rule as well.
            const QString hidden = Hidden(defaultsRead[d]) ? QStringLiteral("1") : QStringLiteral("0");
            const auto done =
                controlled.contains(key.toUpper())
                    ? survey.execute(QStringLiteral("UPDATE Satz88 SET K88NSichtbar = ? WHERE zSNR = ? AND K88ADKZ = ?"),
                                     {hidden, school, key})
                    : survey.execute(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88NSichtbar) VALUES (?, ?, ?)"),
                                     {school, key, hidden});
            if (!done.ok())
                return done.error();
            // Two restored addresses may share a key: the first inserts the control row, and the
            // second then finds it here and updates it.
            controlled.insert(key.toUpper());
        }
        // Runs after the additions, whose keys are in keptKeys by now. When address "B" was pruned
        // and a changed "B" restored, its control row stays.
        for (const Row& address : prunes) {
            const QString key = address.value(QStringLiteral("B02MERKMAL")).toString();
            if (keptKeys.contains(key.toUpper()) || !controlled.contains(key.toUpper()))
                continue;
            if (const auto done = survey.execute(QStringLiteral("DELETE * FROM Satz88 WHERE zSNR = ? AND K88ADKZ = ?"), {school, key});
                !done.ok())
                return done.error();
            // A second pruned address with the same key is skipped from here on.
            controlled.remove(key.toUpper());
        }
        return transaction.commit();
    };
    if (const platform::Status s = run(); !s.ok())
        fail(s.error());
}

}  // namespace transfer
