/*
 * Sets the candidates counted from Satz93 beside the leavers from Satz54, by birth year,
 * nationality and further keys that depend on the school form, and stores them in the
 * reconciliation table for the current school. A fill works on rows in memory: it reads the stored
 * rows, appends one for each candidate group, adds the sexes and the leavers into matching rows,
 * and only then writes. The German pass first clears the school's rows and the foreign pass adds
 * to them, so the Germans come first. The fills run in a transaction on the open survey database;
 * the table check uses its own connection.
 */
#include "surveys/abitur/AbiReconciliation.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/InstallationSchema.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

#include <QHash>
#include <QVector>

#include <optional>

namespace surveys::abitur {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::toText;
namespace errors = platform::db::errors;

const QString kTable = QString::fromUtf16(kReconciliationTable);

// --- the table -------------------------------------------------------------------

std::optional<platform::db::TableDef> installedTableDef()
{
    // A schema that cannot be read and a schema without this table both give nullopt, so the
    // caller has one message for the two.
    const auto schema = core::InstallationSchema(QStringLiteral("KVQPC"));
    if (!schema.ok())
        return std::nullopt;
    for (const platform::db::TableDef& t : schema.value())
        if (t.name.compare(kTable, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

// KVQPC.MDB on a connection of its own, as structural changes open it, with
// the password of the settings.
platform::Result<std::unique_ptr<Database>> openTableCheck(core::App& app)
{
    // The first try goes without the password, so that a file that has none opens too. Only the
    // error for a wrong password leads to the second try; other errors go back to the caller at
    // once.
    auto db = Database::open(app.paths.SurveyDbPath, core::DatabaseOptions(app));
    if (!db.ok() && db.error().number == errors::InvalidPassword)
        db = Database::open(app.paths.SurveyDbPath,
                            core::DatabaseOptions(app, u"; pwd=" + app.settings.DatabasePassword));
    return db;
}

void showTableCheckError(core::App& app, const Error& e)
{
    app.ui.show({.text = u"Fehler beim Tabellencheck (ZwischenTabelle ABI): " + QString::number(e.number) + u" - "
                         + e.description,
                 .title = QStringLiteral("Fehler"),
                 .icon = platform::ui::Icon::Critical});
}

// --- the fills -------------------------------------------------------------------

// Empty text as stored, not Null.
QVariant emptyText()
{
    // A default-made QString would be null as well as empty; this one is empty but not null, which
    // matters because store leaves null keys out.
    return QVariant(QStringLiteral(""));
}

// One row of the school in the work table: read from it (position in the
// set) or new.
struct WorkRow {
    // Counted from 0 in the set that load reads; -1 marks a row that is not in the table yet and
    // that store has to add.
    int position = -1;
    // Matters only for rows read from the table: store writes a new row in any case.
    bool changed = false;
    QVariant GebJg, Staat, X93SGL, X93FKS, X93AARTB, X93BKZ;
    int x93Total = 0, x93Male = 0, x93Female = 0;
    int v54Total = 0, v54Male = 0, v54Female = 0;
};

enum class Nationality { German, Foreign };

// One pass over the school for one nationality. The statements and the row keys are both made from
// the settings at the top, so these must not change during a run, or the groups read would no
// longer fit the rows they look for. Counting happens in rows; the reconciliation table itself is
// touched only by load and store.
struct Fill {
    core::App& app;
    Nationality nationality;
    ReconciliationVariant variant;
    bool grouping;
    // Has the General variant compare the track when a group looks for its row. Grouping without
    // matching gives several rows for one birth year, and the first of them takes the sexes and
    // leavers: with rows of 10 and 20 candidates, male groups of 4 and 9 both go into the first,
    // which then holds 13.
    bool matching;
    QVector<WorkRow> rows;

    QString school() const { return app.school.CurrentSchoolNumber; }
    bool german() const { return nationality == Nationality::German; }

    // --- the statements -----------------------------------------------------

    QString candidateKeys() const
    {
        // The list serves both as the selected columns and as the GROUP BY. Its commas are counted
        // to find the count column, so a key must be a plain column name, not an expression with
        // commas of its own.
        switch (variant) {
        case ReconciliationVariant::Vocational:
            return QStringLiteral("Satz93.X93SGL, Satz93.X93FK, Satz93.X93ABGART, Satz93.X93GEB");
        case ReconciliationVariant::AdultEducation:
            return QStringLiteral("Satz93.X93BKZ, Satz93.X93GEB");
        case ReconciliationVariant::General:
            break;
        }
        return grouping ? QStringLiteral("Satz93.X93SGL, Satz93.X93GEB") : QStringLiteral("Satz93.X93GEB");
    }

    // The count stands right after the key columns.
    int countColumn() const { return static_cast<int>(candidateKeys().count(u',')) + 1; }

    QString candidateNationality(bool totals) const
    {
        if (!german())
            return QStringLiteral("(Satz93.X93NAT Is Not Null And Satz93.X93NAT <> '')");
        // The vocational totals test for empty text alone: after the German
        // fill's first step a missing nationality is empty text.
        if (totals && variant == ReconciliationVariant::Vocational)
            return QStringLiteral("(Satz93.X93NAT = '')");
        return QStringLiteral("(Satz93.X93NAT Is Null or Satz93.X93Nat = '')");
    }

    QString leaverNationality() const
    {
        return german() ? QStringLiteral("(Satz54.V54NAT Is Null OR Satz54.V54NAT = '')")
                        : QStringLiteral("(Satz54.V54NAT Is Not Null And Satz54.V54NAT <> '')");
    }

    QString totalsStatement() const
    {
        // Columns tested in HAVING must be grouped on, hence X93STAT, X93NAT and zSNR beside the
        // keys. X93STAT and zSNR are held to one value each, so only X93NAT can split a key
        // further: foreigners of two nationalities born in the same year give two groups and so
        // two rows.
        const QString keys = candidateKeys();
        QString sql = u"SELECT DISTINCTROW " + keys;
        sql += u", Count(Satz93.X93SLN) AS [Anzahl von X93SLN], Satz93.X93STAT, Satz93.X93NAT From Satz93 GROUP BY "
               + keys + u", Satz93.X93STAT, Satz93.X93NAT, zSNR HAVING ((Satz93.X93STAT='1') AND ";
        return sql + candidateNationality(true) + u" AND (zSNR = ?)); ";
    }

    QString sexStatement(bool male) const
    {
        // Selects the same keys as the totals, so that candidateRow finds the columns it compares.
        // Grouping on X93MW as well means that codes 3 and 5 within one key arrive as two groups,
        // which sex adds up.
        const QString keys = candidateKeys();
        const QString sex = male ? QStringLiteral("(Satz93.X93MW='3' OR Satz93.X93MW='5' OR Satz93.X93MW='6')")
                                 : QStringLiteral("(Satz93.X93MW='4')");
        return u"SELECT DISTINCTROW " + keys
               + u", Count(Satz93.X93SLN) AS [Anzahl von X93SLN], Satz93.X93STAT, Satz93.X93NAT, Satz93.X93MW From "
                 u"Satz93 GROUP BY "
               + keys + u", Satz93.X93STAT, Satz93.X93NAT, Satz93.X93MW, zSNR HAVING ((Satz93.X93STAT='1') AND "
               + candidateNationality(false) + u" AND " + sex + u" AND (zSNR = ?)); ";
    }

    QString leaverStatement() const
    {
        // The vocational statement sums the leavers by key; the other two deliver the rows of
        // Satz54 singly and leave the adding to leavers. All three use the names V54Zusammen and
        // V54Weiblich, because leavers reads every result by these names.
        switch (variant) {
        case ReconciliationVariant::Vocational:
            return u"SELECT DISTINCTROW Satz54.V54SGL, Satz54.V54FKNEU, Satz54.V54AART, Satz54.V54JAHRG, "
                   u"Sum(Satz54.V5462) As V54Zusammen, Sum(Satz54.V5462W) As V54Weiblich, Satz54.V54NAT From Satz54 "
                   u"GROUP BY Satz54.V54SGL, Satz54.V54FKNEU, Satz54.V54AART, Satz54.V54JAHRG, Satz54.V54NAT, zSNR "
                   u"HAVING ((Satz54.V54AART='0K' Or Satz54.V54AART='4K' Or Satz54.V54AART='5K' Or "
                   u"Satz54.V54AART='8Q' Or Satz54.V54AART='8K') AND "
                   + leaverNationality() + u" AND (zSNR = ?));";
        case ReconciliationVariant::AdultEducation:
            return u"SELECT Satz54.V54SFZ, Satz54.V54AART, Satz54.V5462 As V54Zusammen, Satz54.V5462W as V54Weiblich, "
                   u"Satz54.V54JAHRG, Satz54.V54NAT From Satz54 WHERE ((Satz54.V54AART='K' Or Satz54.V54AART='5K') "
                   u"AND (Satz54.V54SFZ='K' Or Satz54.V54SFZ='G') AND "
                   + leaverNationality() + u" AND (zSNR = ?));";
        case ReconciliationVariant::General:
            break;
        }
        return u"SELECT " + QString(matching ? QStringLiteral("Satz54.V54SGL, ") : QString())
               + u"Satz54.V54AART, Satz54.V5462 As V54Zusammen, Satz54.V5462W as V54Weiblich, Satz54.V54JAHRG, "
                 u"Satz54.V54NAT From Satz54 WHERE ((Satz54.V54AART='K' Or Satz54.V54AART='5K') AND "
               + leaverNationality() + u" AND (zSNR = ?));";
    }

    // --- the rows by key -----------------------------------------------------
    //
    // A group of candidates or leavers adds into the first of the school's
    // rows that matches it. The rows are found by a key made of the texts
    // compared, each as the database compares it (or, for a leaver's track,
    // as it stands trimmed), in place of comparing the group with each row.
    // A row without a key for the fill's nationality matches no group.

    enum class Partner { Candidate, Leaver };

    static void addPart(QString& key, const QString& part)
    {
        // The length in front keeps the borders between the parts: "AB" and "C" give 2:AB1:C,
        // while "A" and "BC" give 1:A2:BC. Simply joined, both would be ABC and would meet in the
        // same row.
        key += QString::number(part.size()) + u':' + part;
    }

    static QString textKey(const QVariant& value) { return platform::db::jetTextKey(toText(value)); }

    // The key of a group: its nationality, birth year and the texts of the
    // variant compared.
    QString groupKey(const QString& nationality, const QString& birth, std::initializer_list<QString> texts) const
    {
        // rowKey, candidateRow and leaverRow must hand in the same parts in the same order, or a
        // group misses its row. The German fill leaves the nationality out, as its statements and
        // rowKey have already let through only missing or blank ones.
        QString key;
        if (!german())
            addPart(key, platform::db::jetTextKey(nationality));
        addPart(key, platform::db::jetTextKey(birth));
        for (const QString& text : texts)
            addPart(key, text);
        return key;
    }

    // The key under which a row is found by the groups of the partner; none
    // when its nationality is not the fill's.
    std::optional<QString> rowKey(const WorkRow& w, Partner partner) const
    {
        if (german() && !toText(w.Staat).trimmed().isEmpty())
            return std::nullopt;
        const QString nationality = german() ? QString() : toText(w.Staat);
        const QString birth = toText(w.GebJg);
        switch (variant) {
        case ReconciliationVariant::Vocational:
            return groupKey(nationality, birth, {textKey(w.X93SGL), textKey(w.X93FKS), textKey(w.X93AARTB)});
        case ReconciliationVariant::AdultEducation:
            return groupKey(nationality, birth, {textKey(w.X93BKZ)});
        case ReconciliationVariant::General:
            break;
        }
        if (!matching)
            return groupKey(nationality, birth, {});
        // A candidate's X93SGL goes through textKey, so the row's does too. A leaver brings G8 or
        // G9 straight from leaverTrack, so here the row's text is only trimmed and has to agree
        // exactly, case included. One row can therefore have two different keys, which is why each
        // partner has its own index.
        return groupKey(nationality, birth,
                        {partner == Partner::Candidate ? textKey(w.X93SGL) : toText(w.X93SGL).trimmed()});
    }

    // The first row under each key, for the groups of the partner; made when
    // first asked for, kept as rows are added.
    QHash<QString, int> firstRows[2];
    bool indexed[2] = {false, false};

    void index(int i, Partner partner)
    {
        // insert replaces what is stored under the key, so the last call wins: with rows 2 and 5
        // under one key, the backward walk enters 5 first and then puts 2 in its place.
        if (const std::optional<QString> key = rowKey(rows.at(i), partner))
            firstRows[static_cast<int>(partner)].insert(*key, i);
    }

    // Gives -1 when no row has the key. The index is built once and stays right because the later
    // stages change only the counts of a row, not its key columns, and add rows only through
    // appendRow.
    int firstRowOf(const QString& key, Partner partner)
    {
        const int p = static_cast<int>(partner);
        if (!indexed[p]) {
            // Backwards, so that the first row of a key is the one kept.
            for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
                index(i, partner);
            indexed[p] = true;
        }
        return firstRows[p].value(key, -1);
    }

    // A row added at the end: the first of its key only when no row before
    // has that key.
    void appendRow(const WorkRow& w)
    {
        rows.append(w);
        const int i = static_cast<int>(rows.size()) - 1;
        // An index that is not built yet is left alone; firstRowOf takes this row in when it
        // builds it.
        for (const Partner partner : {Partner::Candidate, Partner::Leaver})
            if (indexed[static_cast<int>(partner)])
                if (const std::optional<QString> key = rowKey(w, partner))
                    firstRows[static_cast<int>(partner)].insert(*key, firstRows[static_cast<int>(partner)].value(*key, i));
    }

    // The columns follow the order used in rowKey: X93FK is held against the row's X93FKS, and
    // X93ABGART against X93AARTB. totals fills the rows from the same pairs, so a change to one
    // needs the other.
    int candidateRow(const platform::db::Recordset& r)
    {
        const QString nationality = toText(r.value(QStringLiteral("X93NAT")));
        const QString birth = toText(r.value(QStringLiteral("X93GEB")));
        const auto text = [&r](const char* column) { return textKey(r.value(QString::fromLatin1(column))); };
        QString key;
        switch (variant) {
        case ReconciliationVariant::Vocational:
            key = groupKey(nationality, birth, {text("X93SGL"), text("X93FK"), text("X93ABGART")});
            break;
        case ReconciliationVariant::AdultEducation:
            key = groupKey(nationality, birth, {text("X93BKZ")});
            break;
        case ReconciliationVariant::General:
            key = matching ? groupKey(nationality, birth, {text("X93SGL")}) : groupKey(nationality, birth, {});
            break;
        }
        return firstRowOf(key, Partner::Candidate);
    }

    // Whatever is not the one G8 code counts as G9, empty text included. "Y8" gives G8 at a school
    // with examination tracks and G9 elsewhere; for "GY8" it is the other way round.
    QString leaverTrack(const QVariant& track) const
    {
        const QString t = toText(track).trimmed();
        const bool g8 = core::IsSchoolWithExaminationTracks(school()) ? t == u"Y8" : t == u"GY8";
        return g8 ? QStringLiteral("G8") : QStringLiteral("G9");
    }

    // Satz54 has other column names, but the order is again that of rowKey; in adult education
    // V54SFZ is held against the row's X93BKZ. V54SGL may be read in the General variant only when
    // matching is set, since the statement does not select it otherwise.
    int leaverRow(const platform::db::Recordset& r)
    {
        const QString nationality = toText(r.value(QStringLiteral("V54NAT")));
        const QString birth = toText(r.value(QStringLiteral("V54JAHRG")));
        const auto text = [&r](const char* column) { return textKey(r.value(QString::fromLatin1(column))); };
        QString key;
        switch (variant) {
        case ReconciliationVariant::Vocational:
            key = groupKey(nationality, birth, {text("V54SGL"), text("V54FKNEU"), text("V54AART")});
            break;
        case ReconciliationVariant::AdultEducation:
            key = groupKey(nationality, birth, {text("V54SFZ")});
            break;
        case ReconciliationVariant::General:
            key = matching ? groupKey(nationality, birth, {leaverTrack(r.value(QStringLiteral("V54SGL")))})
                           : groupKey(nationality, birth, {});
            break;
        }
        return firstRowOf(key, Partner::Leaver);
    }

    // --- the stages -------------------------------------------------------------

    Status load(Database& db)
    {
        // Finds nothing in the German pass, which has just deleted the rows; the foreign pass gets
        // the German rows here. store finds a row again by its position, so both must open the
        // same statement, and nothing may write to the table between them.
        auto rs = db.openRecordset(u"SELECT * FROM " + kTable + u" WHERE zSNR = ?", {school()});
        if (!rs.ok())
            return rs.error();
        int position = 0;
        return platform::db::ForEachRow(*rs.value(), [&](Recordset& r) {
            WorkRow w;
            w.position = position++;
            w.GebJg = r.value(QStringLiteral("GebJg"));
            w.Staat = r.value(QStringLiteral("Staat"));
            w.X93SGL = r.value(QStringLiteral("X93SGL"));
            w.X93FKS = r.value(QStringLiteral("X93FKS"));
            w.X93AARTB = r.value(QStringLiteral("X93AARTB"));
            w.X93BKZ = r.value(QStringLiteral("X93BKZ"));
            w.x93Total = ReconciliationCount(r.value(QStringLiteral("X93Zusammen")));
            w.x93Male = ReconciliationCount(r.value(QStringLiteral("X93Maennlich")));
            w.x93Female = ReconciliationCount(r.value(QStringLiteral("X93Weiblich")));
            w.v54Total = ReconciliationCount(r.value(QStringLiteral("V54Zusammen")));
            w.v54Male = ReconciliationCount(r.value(QStringLiteral("V54Maennlich")));
            w.v54Female = ReconciliationCount(r.value(QStringLiteral("V54Weiblich")));
            appendRow(w);
        });
    }

    Status totals(Database& db)
    {
        auto rs = db.openRecordset(totalsStatement(), {school()});
        if (!rs.ok())
            return rs.error();
        // Columns count from 0: the four vocational keys hold three commas, which gives 4, the
        // column right after keys 0 to 3.
        const int countAt = countColumn();
        return platform::db::ForEachRow(*rs.value(), [&](Recordset& r) {
            WorkRow w;
            w.GebJg = r.value(QStringLiteral("X93GEB"));
            w.x93Total = ReconciliationCount(r.value(countAt));
            const QVariant nationality = r.value(QStringLiteral("X93NAT"));
            switch (variant) {
            case ReconciliationVariant::General:
                if (grouping)
                    w.X93SGL = r.value(QStringLiteral("X93SGL"));
                // For Germans Staat stays unset in this variant, whereas the other two give it
                // empty text.
                if (!german())
                    w.Staat = nationality;
                break;
            case ReconciliationVariant::AdultEducation:
                w.X93BKZ = r.value(QStringLiteral("X93BKZ"));
                w.Staat = german() ? emptyText() : nationality;
                break;
            case ReconciliationVariant::Vocational:
                w.X93SGL = r.value(QStringLiteral("X93SGL"));
                w.X93FKS = r.value(QStringLiteral("X93FK"));
                w.X93AARTB = r.value(QStringLiteral("X93ABGART"));
                w.Staat = german() ? emptyText() : nationality;
                break;
            }
            appendRow(w);
        });
    }

    // The male groups (codes 3, 5 and 6 come apart) and the female groups
    // add into the first matching row. A row that gathers several groups (a
    // Gesamtschule's birth year split by track) keeps them all; a group
    // without a row is dropped.
    Status sex(Database& db, bool male)
    {
        auto rs = db.openRecordset(sexStatement(male), {school()});
        if (!rs.ok())
            return rs.error();
        const int countAt = countColumn();
        if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
            const int i = candidateRow(r);
            if (i < 0)
                return;
            WorkRow& w = rows[i];
            // Added, not set: male groups of 4, 2 and 1 for the codes 3, 5 and 6 come to 7.
            const int n = ReconciliationCount(r.value(countAt));
            (male ? w.x93Male : w.x93Female) += n;
            w.changed = true;
        }); !walked.ok())
            return walked;
        return {};
    }

    // Unlike a sex group, a leaver group without a row is not dropped. It gets a new row whose
    // candidate counts stay 0, so leavers with no candidates opposite them appear in the table
    // too, and later groups with the same key add into that row.
    Status leavers(Database& db)
    {
        auto rs = db.openRecordset(leaverStatement(), {school()});
        if (!rs.ok())
            return rs.error();
        return platform::db::ForEachRow(*rs.value(), [&](Recordset& r) {
            int i = leaverRow(r);
            if (i < 0) {
                WorkRow w;
                w.GebJg = r.value(QStringLiteral("V54JAHRG"));
                switch (variant) {
                case ReconciliationVariant::General:
                    if (matching)
                        w.X93SGL = leaverTrack(r.value(QStringLiteral("V54SGL")));
                    break;
                case ReconciliationVariant::AdultEducation:
                    w.X93BKZ = r.value(QStringLiteral("V54SFZ"));
                    break;
                case ReconciliationVariant::Vocational:
                    w.X93SGL = r.value(QStringLiteral("V54SGL"));
                    w.X93FKS = r.value(QStringLiteral("V54FKNEU"));
                    w.X93AARTB = r.value(QStringLiteral("V54AART"));
                    w.Staat = r.value(QStringLiteral("V54NAT"));
                    break;
                }
                // Has to be set before appendRow, which makes the row's key from it; otherwise the
                // next group of this nationality would not find the row and would make another.
                if (!german())
                    w.Staat = r.value(QStringLiteral("V54NAT"));
                appendRow(w);
                i = static_cast<int>(rows.size()) - 1;
            }
            // Taken only after appendRow, which can move the rows in memory and leave an earlier
            // reference dangling.
            WorkRow& w = rows[i];
            const int total = ReconciliationCount(r.value(QStringLiteral("V54Zusammen")));
            const int female = ReconciliationCount(r.value(QStringLiteral("V54Weiblich")));
            // Satz54 is read for total and female only, so the male count is the difference: 12
            // leavers with 5 female add 7.
            w.v54Total += total;
            w.v54Male += total - female;
            w.v54Female += female;
            w.changed = true;
        });
    }

    // The rows read from the table that changed, then the new rows, written
    // through one set over the school's rows.
    Status store(Database& db)
    {
        // The rows that load read stand before the appended ones, so every move to a stored
        // position is done before the first new row changes the set.
        auto rs = db.openRecordset(u"SELECT * FROM " + kTable + u" WHERE zSNR = ?", {school()});
        if (!rs.ok())
            return rs.error();
        Recordset& r = *rs.value();
        for (const WorkRow& w : std::as_const(rows)) {
            if (w.position >= 0 && !w.changed)
                continue;
            if (w.position >= 0) {
                if (Status s = r.setAbsolutePosition(w.position); !s.ok())
                    return s;
                if (Status s = r.edit(); !s.ok())
                    return s;
            } else {
                if (Status s = r.addNew(); !s.ok())
                    return s;
                const QList<std::pair<const char*, QVariant>> keys = {
                    {"zSNR", school()},   {"GebJg", w.GebJg},       {"Staat", w.Staat},  {"X93SGL", w.X93SGL},
                    {"X93FKS", w.X93FKS}, {"X93AARTB", w.X93AARTB}, {"X93BKZ", w.X93BKZ}};
                // A null key is not written, so the field keeps what addNew gave it. Rows already
                // stored keep their keys, and only their counts are written.
                for (const auto& [field, value] : keys)
                    if (!platform::db::isNull(value))
                        if (Status s = r.setValue(QString::fromLatin1(field), value); !s.ok())
                            return s;
            }
            const QList<std::pair<const char*, int>> counts = {
                {"X93Zusammen", w.x93Total}, {"X93Maennlich", w.x93Male}, {"X93Weiblich", w.x93Female},
                {"V54Zusammen", w.v54Total}, {"V54Maennlich", w.v54Male}, {"V54Weiblich", w.v54Female}};
            for (const auto& [field, value] : counts)
                if (Status s = r.setValue(QString::fromLatin1(field), value); !s.ok())
                    return s;
            if (Status s = r.update(); !s.ok())
                return s;
        }
        return {};
    }

    // The order carries the result. load comes first, so that stored rows stand in front. totals
    // must precede sex, which drops groups that have no row, and leavers, whose new rows would
    // otherwise stand beside a second row for the same key. store comes last, so a stage that
    // fails has written none of the counts.
    Status run(Database& db)
    {
        if (Status s = load(db); !s.ok())
            return s;
        if (Status s = totals(db); !s.ok())
            return s;
        if (Status s = sex(db, true); !s.ok())
            return s;
        if (Status s = sex(db, false); !s.ok())
            return s;
        if (Status s = leavers(db); !s.ok())
            return s;
        return store(db);
    }
};

// Runs inside the caller's transaction. The German pass deletes the school's rows of both
// nationalities, so the foreign ones are gone until the foreign pass has run. Other schools' rows
// stay, since the statements are bound to zSNR.
Status fill(core::App& app, Database& db, Nationality nationality)
{
    const QString school = app.school.CurrentSchoolNumber;
    if (nationality == Nationality::German) {
        if (auto r = db.execute(u"DELETE * FROM " + kTable + u" WHERE zSNR = ?", {school}); !r.ok())
            return r.error();
        // A missing nationality becomes empty text for good: both mean a
        // German candidate.
        if (auto r = db.execute(QStringLiteral("UPDATE Satz93 SET X93NAT = '' Where zSNR = ? AND IsNull(X93NAT)"),
                                {school});
            !r.ok())
            return r.error();
    }
    // The values go to the members in the order Fill declares them, ending with the empty rows, so
    // a member moved or put in between has to be followed here.
    Fill f{app, nationality, ReconciliationVariantOf(app), ReconciliationTrackGrouping(app),
           ReconciliationTrackMatching(app), {}};
    return f.run(db);
}

// A step that fails returns before the commit, so a half-made fill is not committed, and its error
// reaches the caller unchanged. Without an open survey database, work is not called at all.
Status inTransaction(core::App& app, const std::function<Status(Database&)>& work)
{
    Database* db = app.db.SurveyDb.get();
    if (!db)
        return Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    platform::db::Transaction tx(*db);
    if (!tx.started().ok())
        return tx.started();
    if (Status s = work(*db); !s.ok())
        return s;
    return tx.commit();
}

}  // namespace

// A value that gives no number counts as 0, so it can be added like the others. Fractions are cut
// off, not rounded: 3.7 becomes 3.
int ReconciliationCount(const QVariant& value)
{
    const std::optional<double> n = platform::db::toNumber(value);
    return n ? static_cast<int>(*n) : 0;
}

// Probes the table with a SELECT and decides by the error number: no error leaves it as it is, a
// missing table is created, too few parameters has it dropped and created anew, and any other
// error is shown with nothing changed. The caller gets no result; failures are only shown to the
// user.
void EnsureAbiReconciliationTable(core::App& app)
{
    auto opened = openTableCheck(app);
    if (!opened.ok()) {
        showTableCheckError(app, opened.error());
        return;
    }
    Database& db = *opened.value();
    const Status probe = db.check(u"SELECT * FROM " + kTable + u";");
    if (probe.ok())
        return;
    const int n = probe.error().number;
    if (n != errors::TableNotFound && n != errors::TooFewParameters) {
        showTableCheckError(app, probe.error());
        return;
    }
    // Fetched before the drop, so that a missing description leaves the old table in place.
    const auto def = installedTableDef();
    if (!def) {
        showTableCheckError(app, Error{3078, u"Die Beschreibung der Tabelle " + kTable + u" fehlt."});
        return;
    }
    // The drop takes the rows of every school with it. A school's counts return with its next
    // fills, which take them from Satz93 and Satz54.
    if (n == errors::TooFewParameters)
        if (Status s = db.dropTable(kTable); !s.ok()) {
            showTableCheckError(app, s.error());
            return;
        }
    const Status created = db.createTable(*def);
    // ObjectExists is not shown as an error: the name is then already taken, for instance because
    // another program made the table after the probe.
    if (!created.ok() && created.error().number != errors::ObjectExists)
        showTableCheckError(app, created.error());
}

// Every other form, an empty one included, is General. The form is compared as it stands, blanks
// and case included, whereas the form number in the next two functions is trimmed.
ReconciliationVariant ReconciliationVariantOf(const core::App& app)
{
    const QString& form = app.school.SchoolForm;
    if (form == u"BK" || form == u"SB")
        return ReconciliationVariant::Vocational;
    if (form == u"WB")
        return ReconciliationVariant::AdultEducation;
    return ReconciliationVariant::General;
}

// Must hold wherever ReconciliationTrackMatching holds, because matching reads X93SGL from the
// candidates and the General statements select it only under grouping.
bool ReconciliationTrackGrouping(const core::App& app)
{
    const QString number = app.school.SchoolFormNumber.trimmed();
    return number == QStringView(kComprehensiveSchoolNumber) || number == QStringView(kGrammarSchoolNumber)
           || core::IsSchoolWithExaminationTracks(app.school.CurrentSchoolNumber);
}

// Leaves out kComprehensiveSchoolNumber: unless such a school has examination tracks, its groups
// look for their row by birth year and nationality alone.
bool ReconciliationTrackMatching(const core::App& app)
{
    return app.school.SchoolFormNumber.trimmed() == QStringView(kGrammarSchoolNumber)
           || core::IsSchoolWithExaminationTracks(app.school.CurrentSchoolNumber);
}

Status FillAbiReconciliationGermans(core::App& app)
{
    return inTransaction(app, [&app](Database& db) { return fill(app, db, Nationality::German); });
}

// Deletes nothing and appends its totals without looking for stored ones, so the German fill has
// to run before it each time; repeated alone, it would give the foreign groups second rows.
Status FillAbiReconciliationForeigners(core::App& app)
{
    return inTransaction(app, [&app](Database& db) { return fill(app, db, Nationality::Foreign); });
}

// One transaction spans both passes: if the foreign one fails, the German one is not committed
// either. The foreign pass reads the new German rows before the commit, through the same
// connection.
Status FillAbiReconciliation(core::App& app)
{
    return inTransaction(app, [&app](Database& db) {
        if (Status s = fill(app, db, Nationality::German); !s.ok())
            return s;
        return fill(app, db, Nationality::Foreign);
    });
}

}  // namespace surveys::abitur
