/*
 * Folds marked rows into their unmarked partners, resets mark and count columns, moves rows
 * between two staff tables, splits teacher names and deletes outdated preset data. Except for the
 * name splitter, the public functions run their work inside a transaction, so a failing step
 * undoes the steps before it. The merge is one loop driven by a description of the table, its mark
 * and its partner criteria. It finds its rows by the mark columns that the reset clears, so a
 * merge has to run before the reset.
 */
#include "core/housekeeping/Merges.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

#include <functional>

namespace core {

using namespace housekeeping;
using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

// What the shared merge loop needs to know about one table. Table and column names go into
// statement text, so they must be fixed names, not data.
struct MergeKind {
    QString table;
    QString select;  // the school's marked rows; its "?" takes the school number
    QString markColumn;
    // The criteria of the unmarked partner of the current row.
    std::function<BoundCriteria(const Recordset&)> partner;
    // Columns whose values are added to the partner before the marked row is deleted; a count
    // column not listed here would be lost with the row.
    QStringList counts;
};

MergeKind ageStructureMerge(const App& app)
{
    const QString school = app.school.CurrentSchoolNumber;
    // "Not X95AS = 0" is read as Not (X95AS = 0), so a mark of any value but 0 qualifies; a Null
    // mark does not, because the comparison yields Null.
    return {QStringLiteral("Satz95"), QStringLiteral("SELECT * FROM Satz95 Where Not X95AS = 0 And zSNR = ? order by X95KLAKX"),
            QStringLiteral("X95AS"),
            [school](const Recordset& rs) -> BoundCriteria {
                BoundCriteria partner{QStringLiteral("zSNR = ? And X95KLAKX = ? And X95AS = 0 And X95Jahr = ?"),
                                      {school, boundText(text(rs.value(QStringLiteral("X95KLAKX")))),
                                       boundText(text(rs.value(QStringLiteral("X95JAHR"))))}};
                const QVariant nationality = rs.value(QStringLiteral("X95NAT"));
                // A comparison with Null matches no row, so a missing nationality needs its own
                // IsNull test and adds no bound value. Criteria and values must grow together, or
                // the placeholders no longer line up.
                if (platform::db::isNull(nationality)) {
                    partner.criteria += u" And IsNull(X95NAT)";
                } else {
                    partner.criteria += u" And X95NAT = ?";
                    partner.values << boundText(text(nationality));
                }
                return partner;
            },
            {QStringLiteral("X95S"), QStringLiteral("X95SW")}};
}

MergeKind leaversMerge(const App& app)
{
    const QString school = app.school.CurrentSchoolNumber;
    return {QStringLiteral("Satz54"), QStringLiteral("SELECT * FROM Satz54 Where Not V54AS = 0 And zSNR = ?"),
            QStringLiteral("V54AS"),
            [school](const Recordset& rs) -> BoundCriteria {
                const QVariant parent = rs.value(QStringLiteral("V54Satz51ID"));
                // A row without a parent link binds Null here, which equals nothing: it finds no
                // partner and merely loses its mark.
                BoundCriteria partner{QStringLiteral("zSNR = ? And V54Satz51ID = ? And V54AS = 0 And V54AART = ? And "
                                                     "V54JAHRG = ?"),
                                      {school,
                                       platform::db::isNull(parent) ? QVariant() : QVariant(platform::db::toLong(parent)),
                                       boundText(text(rs.value(QStringLiteral("V54AART")))),
                                       boundText(text(rs.value(QStringLiteral("V54JAHRG"))))}};
                const QString nationality = text(rs.value(QStringLiteral("V54NAT"))).trimmed();
                // A nationality made of blanks only counts as empty, on the marked row as well as
                // on the partner.
                if (nationality.isEmpty()) {
                    partner.criteria += u" And trim(V54NAT) = ''";
                } else {
                    partner.criteria += u" And V54NAT = ?";
                    partner.values << boundText(text(rs.value(QStringLiteral("V54NAT"))));
                }
                return partner;
            },
            // A row without nationality keeps its foreign-pupil counts too:
            // they go with it to the partner instead of being lost.
            {QStringLiteral("V5462"), QStringLiteral("V5462W"), QStringLiteral("V5463A"), QStringLiteral("V5463AW")}};
}

Status merge(App& app, const MergeKind& kind)
{
    // Walks the marked rows once. Partner counts go through the same connection, so they see what
    // earlier rounds of the loop have changed.
    Database& db = *app.db.SurveyDb;
    auto opened = db.openRecordset(kind.select, {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    while (!rs.eof()) {
        const BoundCriteria partner = kind.partner(rs);
        const int partners = countRows(app, db, kind.table, partner.criteria, partner.values);
        if (partners < 1) {
            // Without a partner the row stays and becomes an ordinary one. It can then be the
            // partner of a later marked row: with two alike marked rows counting 2 and 3, the
            // first loses its mark, the second is added to it, and one row with 5 remains.
            if (Status s = rs.edit(); !s.ok())
                return s;
            if (Status s = rs.setValue(kind.markColumn, 0); !s.ok())
                return s;
            if (Status s = rs.update(); !s.ok())
                return s;
        } else {
            // The placeholder in Set comes before those in Where, so the count leads the value
            // list. Nz lets a Null count start at 0: a partner with Null and a marked row with 4
            // give 4, where plain addition would give Null.
            for (const QString& column : kind.counts)
                if (Status s = run(db,
                                   u"Update " + kind.table + u" Set " + column + u" = Nz(" + column + u", 0) + ? Where "
                                       + partner.criteria,
                                   QVariantList{number(rs.value(column))} + partner.values);
                    !s.ok())
                    return s;
            // The row may go only after all its counts have been read and added; an earlier
            // failure returns before this point.
            if (Status s = rs.remove(); !s.ok())
                return s;
        }
        if (Status s = next(rs); !s.ok())
            return s;
    }
    return {};
}

Status inTransaction(Database& db, const std::function<Status()>& pass)
{
    // Leaving without commit, as the early returns do, undoes everything the pass wrote. The pass
    // must therefore work on this same database.
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    if (Status s = pass(); !s.ok())
        return s;
    return tx.commit();
}

// The statements each take the school number bound.
// One statement per table: every column set in one pass over the school's
// rows, and only the rows that hold anything else are written.
QStringList resetStatements(const QString& table, const QStringList& columns)
{
    QStringList sets;
    QStringList others;
    for (const QString& column : columns) {
        sets << column + u" = 0";
        // Null <> 0 yields Null and not true, so rows with a Null column would be skipped without
        // the IsNull test.
        others << column + u" <> 0 Or IsNull(" + column + u')';
    }
    // For Satz54 and V54AS this gives "Update Satz54 Set V54AS = 0 where zsnr = ? And (V54AS <> 0
    // Or IsNull(V54AS));". The brackets keep the Or terms inside the school's rows.
    return {u"Update " + table + u" Set " + sets.join(u", ") + u" where zsnr = ? And (" + others.join(u" Or ")
            + u");"};
}

QStringList leaverResets()
{
    // The counts in Satz51 and the mark in Satz54 are cleared together. Once V54AS is 0, the
    // leavers merge finds no rows any more.
    return resetStatements(QStringLiteral("Satz51"),
                           {QStringLiteral("V5145"), QStringLiteral("V5145W"), QStringLiteral("V5153"),
                            QStringLiteral("V5153W"), QStringLiteral("V5192AS"), QStringLiteral("V5192ASW"),
                            QStringLiteral("V5196AS"), QStringLiteral("V5196ASW"), QStringLiteral("V5194AS"),
                            QStringLiteral("V5194ASW")})
           + resetStatements(QStringLiteral("Satz54"), {QStringLiteral("V54AS")});
}

QStringList classResets()
{
    // Satz84 has no name of its own in ResetAsCountFields; it is reset along with Satz81.
    return resetStatements(QStringLiteral("Satz81"), {QStringLiteral("K81AS"), QStringLiteral("K81ASW")})
           + resetStatements(QStringLiteral("Satz84"),
                             {QStringLiteral("K84AS"), QStringLiteral("K84ASW"), QStringLiteral("K84X97"),
                              QStringLiteral("K84X97W"), QStringLiteral("K84X100"), QStringLiteral("K84X100W")});
}

// Shared by the read and the delete, so that exactly the copied rows are removed. The outer
// brackets matter: And binds tighter than Or, and without them rows of other schools would match
// from the second reason on.
const char* const kMovedReasons =
    "(L67WG = '310' Or L67WG = '315' Or L67WG = '320' Or L67WG = '330' Or L67WG = '340')";

Status moveRows(App& app)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    const QString where = u" Where zSNR = ? And " + QLatin1String(kMovedReasons) + u';';
    {
        // The block closes the recordset before the delete runs on the same table.
        auto opened = db.openRecordset(u"SELECT * FROM Satz67" + where, school);
        if (!opened.ok())
            return opened.error();
        Recordset& rs = *opened.value();
        if (rs.eof())
            return {};
        while (!rs.eof()) {
            // The order must match the column list of the insert below: L67WSTD goes to L65ES,
            // L67WG to L65EG, TL67WSTD to TL65ES. The date in sixth place makes the moved row
            // count as not yet checked.
            const QVariantList values = {
                rs.value(QStringLiteral("L67Satz61ID")), rs.value(QStringLiteral("zSNR")),
                rs.value(QStringLiteral("L67LEHK")),     rs.value(QStringLiteral("L67WSTD")),
                rs.value(QStringLiteral("L67WG")),       notYetCheckedDate(),
                rs.value(QStringLiteral("aktiv")),       rs.value(QStringLiteral("TL67WSTD")),
                rs.value(QStringLiteral("L67ROW")),
            };
            if (Status s = run(db,
                               QStringLiteral("INSERT INTO Satz65 (L65Satz61ID, zSNR, L65LEHK, L65ES, L65EG, geprüft, "
                                              "aktiv, TL65ES, L65ROW) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               values);
                !s.ok())
                return s;
            if (Status s = next(rs); !s.ok())
                return s;
        }
    }
    // Reached only when every row has been inserted, since a failing insert returns earlier.
    return run(db, u"DELETE * FROM Satz67" + where, school);
}

Status fillFirstNames(App& app)
{
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz61 Where zSNR = ?;"),
                                                 {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    while (!rs.eof()) {
        const QVariant stored = rs.value(QStringLiteral("L61LNAM"));
        // A teacher who has a first name already is not written "name,
        // first name"; a second run thus keeps the names it split.
        const bool hasFirstName = !text(rs.value(QStringLiteral("L61VNAM"))).isEmpty();
        if (!platform::db::isNull(stored) && !hasFirstName) {
            QString name = text(stored);
            QString firstName;
            // Only a name with exactly one comma is split. With none or several, the name is
            // written back as it was and the first name is set from an empty text.
            if (name.count(u',') == 1)
                SplitTeacherName(name, firstName);
            if (Status s = rs.edit(); !s.ok())
                return s;
            if (Status s = rs.setValue(QStringLiteral("L61LNAM"), name); !s.ok())
                return s;
            if (Status s = rs.setValue(QStringLiteral("L61VNAM"), firstName); !s.ok())
                return s;
            if (Status s = rs.update(); !s.ok())
                return s;
        }
        if (Status s = next(rs); !s.ok())
            return s;
    }
    return {};
}

}  // namespace

Status MergeAsMarkedRows(App& app, int mode)
{
    // Any other mode is no error: nothing is written and success is returned.
    if (mode != 0 && mode != 1)
        return {};
    const MergeKind kind = mode == 0 ? ageStructureMerge(app) : leaversMerge(app);
    return inTransaction(*app.db.SurveyDb, [&] { return merge(app, kind); });
}

Status ResetAsCountFields(App& app, const QString& table)
{
    QStringList statements;
    // An empty table name stands for all groups, which then succeed or fail as one transaction.
    if (table.isEmpty()) {
        statements = leaverResets() + resetStatements(QStringLiteral("Satz93"), {QStringLiteral("X93AS")})
                     + resetStatements(QStringLiteral("Satz95"), {QStringLiteral("X95AS")}) + classResets();
    } else if (table == u"Satz51") {
        statements = leaverResets();
    } else if (table == u"Satz93") {
        statements = resetStatements(QStringLiteral("Satz93"), {QStringLiteral("X93AS")});
    } else if (table == u"Satz95") {
        statements = resetStatements(QStringLiteral("Satz95"), {QStringLiteral("X95AS")});
    } else if (table == u"Satz81") {
        statements = classResets();
    } else {
        // A name without a reset group changes nothing and still counts as success.
        return {};
    }
    // Each reset statement has exactly one placeholder, the school number, so one list serves them
    // all.
    const QVariantList school{app.school.CurrentSchoolNumber};
    return inTransaction(*app.db.SurveyDb, [&] { return executeAll(*app.db.SurveyDb, statements, school); });
}

Status MoveSatz67RowsToSatz65(App& app)
{
    return inTransaction(*app.db.SurveyDb, [&] { return moveRows(app); });
}

Status FillTeacherFirstNames(App& app)
{
    return inTransaction(*app.db.SurveyDb, [&] { return fillFirstNames(app); });
}

void SplitTeacherName(QString& name, QString& firstName)
{
    const QStringList atComma = name.split(u',');
    // value() gives an empty text when there is no second part, so a name without a comma yields
    // an empty first name. Parts after a second comma would be dropped, which is why
    // fillFirstNames counts the commas first.
    QString rest = atComma.value(1);
    qsizetype blanks = 0;
    // Only leading blanks are skipped: "Name,  Vorname" has two, giving "Name" and "Vorname".
    // Blanks at the end stay.
    while (blanks < rest.size() && rest.at(blanks) == u' ')
        ++blanks;
    name = atComma.value(0);
    firstName = rest.mid(blanks);
}

Status DeleteOldScd012Presets(App& app)
{
    Database& survey = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    // The year is taken from the first four characters. With a text starting "2023" the limit
    // below is "2022", so rows of 2021 or earlier, or without a year, count as old.
    const int surveyYear = app.SchoolYearText.left(4).toInt();
    // Counted as countRows counts (its message on a failure), but the
    // failure goes back to the caller, which must not take the later steps.
    const auto old = survey.countRows(
        DomainStatement(QStringLiteral("*"), QStringLiteral("Satz51"), QStringLiteral("zSNR = ? AND (V51JAHR < ? OR IsNull(V51JAHR))")),
        {app.school.CurrentSchoolNumber, QString::number(surveyYear - 1)});
    if (!old.ok()) {
        app.ui.show({u"Fehler bei DCount: " + old.error().description, {}, platform::ui::Icon::None,
                     platform::ui::Buttons::Ok, 0, {}});
        return old.error();
    }
    // The count only decides whether to go on. One old row is enough, and the deletes below are
    // limited by school number alone, so newer rows of the school go too.
    if (old.value() <= 0)
        return {};
    // Both files change or neither: the default data in KVQVW.MDB and the
    // leavers rows in KVQPC.MDB go in one unit of the two files.
    const Status s = InSurveyAndAdminTransactions(app, [&]() -> Status {
        if (Status done = executeAll(*app.db.AdminDb,
                                     {QStringLiteral("DELETE * FROM VorgabeSCD WHERE zSNR = ?"),
                                      QStringLiteral("UPDATE Vorgabe SET SCDDatei = NULL, SCD = False WHERE zSNR = ?")},
                                     school);
            !done.ok())
            return done;
        // Satz54 rows point to Satz51 through V54Satz51ID, so they are deleted before the rows
        // they belong to.
        return executeAll(*app.db.SurveyDb,
                          {QStringLiteral("DELETE * FROM Satz54 WHERE zSNR = ?"),
                           QStringLiteral("DELETE * FROM Satz51 WHERE zSNR = ?")},
                          school);
    });
    // The user sees the failure here and the caller gets it as well, so the caller need not show
    // it again.
    if (!s.ok()) {
        app.ui.show({u"Fehler beim Löschen des SCD012-Belegs\r\nFehlercode = " + QString::number(s.error().number)
                         + u"\r\nFehler = " + s.error().description,
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
        return s;
    }
    // Shown only after the unit over both files has ended without failure.
    app.ui.show({QStringLiteral("Alte SCD012-Vorgabedaten wurden erfolgreich gelöscht."), QStringLiteral("Hinweis"),
                 platform::ui::Icon::Information, platform::ui::Buttons::Ok, 0, {}});
    return {};
}

}  // namespace core
