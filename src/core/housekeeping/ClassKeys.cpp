/*
 * Rewrites the grade codes of a school's classes in Satz81 and carries the change into the tables
 * that repeat them. Three entry points each wrap their work in one transaction: the entry phase
 * turns "01"/"02" into "1E"/"2E", the upper school turns "11" to "13" into EF, Q1 and Q2, and the
 * last one pads part-class marks and corrects the keys derived from them. The passes load class
 * rows into memory first, then issue updates row by row, and stop at the first failing statement.
 * Callers need the survey database open. EntryPhaseRekeyed in the housekeeping state tells whether
 * an entry-phase class was rewritten.
 */
#include "core/housekeeping/ClassKeys.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/SchemaOperations.h"
#include "core/housekeeping/ClassRenaming.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QVector>

#include <array>

namespace core {

using namespace housekeeping;
using platform::Error;
using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

// A class row as the passes read it: texts as the engine's & gives them.
struct ClassRow {
    qint64 id = 0;
    QVariant klak;  // K81KLAK as stored (may be Null)
    QString jg, p, tk, jgt, kart, sgl;
    // Kept apart from sgl because text() makes Null and an empty string look alike, while the
    // selection for Waldorf schools with their own rules tells them apart.
    bool sglIsNull = true;
    QVariant s, sw, al, alw;
};

// Copies the whole result into memory, so the passes can update Satz81 and its detail tables
// without a recordset open over the rows being changed. A failed step to the next row discards
// what was read and returns the error.
platform::Result<QVector<ClassRow>> readClasses(Database& db, const QString& statement, const QVariantList& params)
{
    auto opened = db.openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    QVector<ClassRow> rows;
    while (!rs.eof()) {
        ClassRow c;
        c.id = platform::db::toLong(rs.value(QStringLiteral("K81SatzID")));
        c.klak = rs.value(QStringLiteral("K81KLAK"));
        c.jg = text(rs.value(QStringLiteral("K81JG")));
        c.p = text(rs.value(QStringLiteral("K81P")));
        c.tk = text(rs.value(QStringLiteral("K81TK")));
        c.jgt = text(rs.value(QStringLiteral("K81JGT")));
        c.kart = text(rs.value(QStringLiteral("K81KART")));
        const QVariant sgl = rs.value(QStringLiteral("K81SGL"));
        c.sglIsNull = platform::db::isNull(sgl);
        c.sgl = text(sgl);
        c.s = rs.value(QStringLiteral("K81S"));
        c.sw = rs.value(QStringLiteral("K81SW"));
        c.al = rs.value(QStringLiteral("K81AL"));
        c.alw = rs.value(QStringLiteral("K81ALW"));
        rows.append(c);
        if (Status s = next(rs); !s.ok())
            return s.error();
    }
    return rows;
}

// --- School-entry phase -----------------------------------------------------------

// Only these school forms carry the new grades into their religion rows.
bool religionGradesFollowClasses(const App& app)
{
    // The form is compared with its padding, so "G " matches and "G" would not.
    const QString& form = app.school.SchoolForm;
    return form == u"G " || form == u"V " || form == u"PS";
}

// Rewrites one class of "01"/"02" with its detail keys, as one unit.
Status rewriteEntryPhaseClass(App& app, ClassRow& c)
{
    // A class "01A" without a mark goes from key "01A" to "1EA"; with the mark "02" it goes from
    // "01A02" to "1EA02". The detail rows, the religion rows and the class row change in one unit,
    // so a failure on the way leaves no key without its class.
    Database& db = *app.db.SurveyDb;
    const QString klak = text(c.klak);
    const bool firstYear = klak.startsWith(u"01");
    const QString newGrade = firstYear ? QStringLiteral("1E") : QStringLiteral("2E");
    QString jgt = c.jgt;
    // Without a part-class mark the grade follows from the class code alone. With a mark, the
    // stored grade decides, so a part class "02" of class "01A" whose K81JGT is "01" gets "E1",
    // and a value other than "01" or "02" is kept.
    if (c.tk.trimmed().isEmpty())
        jgt = firstYear ? QStringLiteral("E1") : QStringLiteral("E2");
    else if (jgt == u"01")
        jgt = QStringLiteral("E1");
    else if (jgt == u"02")
        jgt = QStringLiteral("E2");
    const QString kart = (c.kart == u"JB" || c.kart == u"JU") ? QStringLiteral("RK") : c.kart;
    const QString oldKey = klak + c.tk;
    const QString newKey = newGrade + c.p + c.tk;

    Transaction unit(db);
    if (!unit.started().ok())
        return unit.started();
    if (Status s = RenameClassInDetails(app, oldKey, newKey); !s.ok())
        return s;
    if (Status s = RenameClassInSatz98(app, oldKey, newKey); !s.ok())
        return s;
    const QString& school = app.school.CurrentSchoolNumber;
    // The update covers the grade for the whole school, not just this class: the first class of
    // "01" moves the rows with S42SL "01" to "1E", and later classes of that grade find none left
    // to change.
    if (religionGradesFollowClasses(app) && countRows(app, db, QStringLiteral("Satz42"), QStringLiteral("zSNR = ?"), {school}) > 0)
        if (Status s = run(db, QStringLiteral("Update Satz42 Set S42SL  = ? Where S42SL = ? AND zSNR = ?;"),
                           {boundText(newGrade), boundText(klak.left(2)), school});
            !s.ok())
            return s;
    const QString newKlak = newGrade + c.p;
    // Columns that keep their value are not written, so a Null stays Null.
    QString set = QStringLiteral("K81KLAK = ?, K81JG = ?");
    QVariantList params = {newKlak, newGrade};
    if (jgt != c.jgt) {
        set += u", K81JGT = ?";
        params.append(jgt);
    }
    if (kart != c.kart) {
        set += u", K81KART = ?";
        params.append(kart);
    }
    // The id goes in last because the WHERE placeholder follows a SET list whose length depends on
    // the columns that changed.
    params.append(c.id);
    if (Status s = run(db, u"UPDATE Satz81 SET " + set + u" WHERE K81SatzID = ?", params); !s.ok())
        return s;
    if (Status s = unit.commit(); !s.ok())
        return s;
    // The caller goes on working with this row: it tests jgt for "E2" and builds the origin key
    // from klak. The new values are therefore copied back, and only once the unit is committed.
    c.klak = newKlak;
    c.jg = newGrade;
    c.jgt = jgt;
    c.kart = kart;
    return {};
}

// An entry-phase class whose detail rows may still carry its old key.
Status followEntryPhaseClass(App& app, const ClassRow& c)
{
    Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    const QString klak = text(c.klak);
    // Rebuilds the key the class had before: "1EA" with mark "02" gives the old key "01A02" and
    // the current key "1EA02".
    const QString oldKey = (klak.startsWith(u"1E") ? QStringLiteral("01") : QStringLiteral("02")) + c.p + c.tk;
    const QString currentKey = klak + c.tk;
    static const std::array<std::pair<const char*, const char*>, 5> details = {{
        {"Satz82", "K82KLAKX"}, {"Satz83", "K83KLAKX"}, {"Satz87", "K87KLAKX"},
        {"Satz94", "X94KLAKX"}, {"Satz95", "X95KLAKX"},
    }};
    // The search covers the whole school rather than this class and ends at the first table with a
    // key starting "01" or "02". One such row is enough to run the rename for this class's old
    // key.
    bool oldKeysLeft = false;
    for (const auto& [table, column] : details) {
        const QString col = QLatin1String(column);
        if (countRows(app, db, QLatin1String(table),
                      u"zSNR = ? And (Left(" + col + u", 2) = '01' Or Left(" + col + u", 2) = '02')", {school})
            > 0) {
            oldKeysLeft = true;
            break;
        }
    }
    if (oldKeysLeft)
        if (Status s = RenameClassInDetails(app, oldKey, currentKey); !s.ok())
            return s;
    if (countRows(app, db, QStringLiteral("Satz98"),
                  QStringLiteral("zsnr = ? And (Left(X98KLAKX, 2) = '01' Or Left(X98KLAKX, 2) = '02')"), {school})
        >= 1)
        if (Status s = RenameClassInSatz98(app, oldKey, currentKey); !s.ok())
            return s;
    if (religionGradesFollowClasses(app)
        && countRows(app, db, QStringLiteral("Satz42"), QStringLiteral("zSNR = ? And (S42SL = '01' Or S42SL = '02')"),
                     {school})
               >= 1)
        return run(db, QStringLiteral("Update Satz42 Set S42SL  = ? Where S42SL = ? AND zSNR = ?;"),
                   {boundText(currentKey.left(2)), boundText(oldKey.left(2)), school});
    return {};
}

// Replaces the origin rows of a second-year class by one row of kind "04"
// with the class's pupil counts. The old rows go only when the new one is
// written.
Status rebuildSecondYearOrigins(App& app, const ClassRow& c, qint64& lastOriginId)
{
    // The class id links the new row to its class, and the key is built from klak and tk as they
    // stand in memory, so the class must have been rewritten before this is called.
    Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    Transaction unit(db);
    if (!unit.started().ok())
        return unit.started();
    if (countRows(app, db, QStringLiteral("Satz82"), QStringLiteral("zSNR = ?"), {school}) > 0)
        if (Status s = run(db, QStringLiteral("Delete * From Satz82 Where K82Satz81ID = ?;"), {c.id}); !s.ok())
            return s;
    // The number is taken after the delete, so a number freed by this class can be used again: if
    // its row held 40 and the next highest is 37, the new row gets 38. When the query for the
    // highest number fails, counting goes on from the last number given out in this run.
    qint64 originId = lastOriginId + 1;
    if (auto highest = db.scalar(QStringLiteral("SELECT Max(K82SatzID) FROM Satz82 WHERE zSNR = ?"), {school});
        highest.ok())
        originId = platform::db::toLong(highest.value()) + 1;
    // The form is stored without its padding, "G " as "G", unlike the padded form the religion
    // check compares.
    QString schoolForm = app.school.SchoolForm;
    while (schoolForm.endsWith(u' '))
        schoolForm.chop(1);
    // The order must match the column list of the INSERT below. The school number stands twice,
    // once for zSNR and once for K82SNR.
    const QVariantList values = {
        c.id, originId, app.school.CurrentSchoolNumber, app.school.CurrentSchoolNumber, QString(text(c.klak) + c.tk),
        QStringLiteral("04"), c.s, c.sw, c.al, c.alw, 0, 0, 0, notYetCheckedDate(), app.today(), true, schoolForm,
    };
    if (Status s = run(db,
                       QStringLiteral("INSERT INTO Satz82 (K82Satz81ID, K82SATZID, zSNR, K82SNR, K82KLAKX, K82KART, K82S, "
                                      "K82SW, K82AL, K82ALW, HFehler, MFehler, Hinweis, geprüft, erstellt, aktiv, K82SF) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       values);
        !s.ok())
        return s;
    if (Status s = unit.commit(); !s.ok())
        return s;
    // Moved on only after the commit, so a row that was not written uses up no number.
    lastOriginId = originId;
    return {};
}

// Picks the classes still coded "01" or "02". Waldorf schools with their own rules add a
// condition: K81SGL must be stored as an empty string, and a Null there leaves the class out.
bool isEntryPhaseSelection(const App& app, const ClassRow& c)
{
    if (platform::db::isNull(c.klak))
        return false;
    const QString klak = text(c.klak);
    if (!klak.startsWith(u"01") && !klak.startsWith(u"02"))
        return false;
    if (core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber))
        return !c.sglIsNull && c.sgl.isEmpty();
    return true;
}

// --- Upper school ------------------------------------------------------------------

QString phaseOf(const QString& grade)
{
    // The match is exact, and a grade outside the three gives an empty string, which callers test
    // to tell that there is nothing to convert.
    if (grade == u"11")
        return QStringLiteral("EF");
    if (grade == u"12")
        return QStringLiteral("Q1");
    if (grade == u"13")
        return QStringLiteral("Q2");
    return {};
}

// The inverse of phaseOf, used to find the old religion rows that belong to a phase row; "Q1"
// gives "12", and other codes give an empty string.
QString gradeOfPhase(const QString& phase)
{
    if (phase == u"EF")
        return QStringLiteral("11");
    if (phase == u"Q1")
        return QStringLiteral("12");
    if (phase == u"Q2")
        return QStringLiteral("13");
    return {};
}

// Names one detail table, the column with the repeated class key and the column with the id of the
// Satz81 row it belongs to.
struct DetailKey {
    const char* table;
    const char* keyColumn;
    const char* parentColumn;
};

// The detail tables that repeat the class key, with the sheets the options
// switch off.
QList<DetailKey> upperSchoolDetails(const App& app)
{
    QList<DetailKey> details = {{"Satz82", "K82KLAKX", "K82Satz81ID"},
                                {"Satz83", "K83KLAKX", "K83Satz81ID"},
                                {"Satz87", "K87KLAKX", "K87Satz81ID"}};
    // Satz94 and Satz95 join the list only when their option is on, so the list has four to six
    // tables and the updates built from it leave a switched-off sheet alone.
    if (app.options.ResidenceSheetOption)
        details.append({"Satz94", "X94KLAKX", "X94Satz81ID"});
    if (app.options.AgeStructureOption)
        details.append({"Satz95", "X95KLAKX", "X95Satz81ID"});
    details.append({"Satz98", "X98KLAKX", "X98Satz81ID"});
    return details;
}

// Finds the rows by the class id instead of the old key, so the old key need not be known and rows
// of another class with the same key are left alone.
Status rekeyDetailsByParent(App& app, qint64 classId, const QString& key)
{
    for (const DetailKey& d : upperSchoolDetails(app))
        if (Status s = run(*app.db.SurveyDb,
                           u"Update " + QLatin1String(d.table) + u" Set " + QLatin1String(d.keyColumn)
                               + u"  = ? Where zSNR = ? And " + QLatin1String(d.parentColumn) + u" = ?;",
                           {boundText(key), app.school.CurrentSchoolNumber, classId});
            !s.ok())
            return s;
    return {};
}

// The order matters: the second update copies U71JG into U71XYKL for the school's lines in EF, Q1
// or Q2, and so must see the lines the first one has just moved. Lines that already had a phase
// code are copied again with the same result.
Status rewriteTeachingGrades(App& app, const QString& phase, const QString& grade)
{
    const QString& school = app.school.CurrentSchoolNumber;
    if (Status s = run(*app.db.SurveyDb, QStringLiteral("Update Satz71 Set U71JG  = ? Where zSNR = ? And U71JG = ?;"),
                       {boundText(phase), school, boundText(grade)});
        !s.ok())
        return s;
    return run(*app.db.SurveyDb,
               QStringLiteral("Update Satz71 Set U71XYKL  = U71JG Where zSNR = ? And (U71JG = 'EF' Or U71JG = 'Q1' Or "
                              "U71JG = 'Q2');"),
               {school});
}

// The school's migration rows of the upper phases sort last; the statement
// takes the school number bound.
const QString kMigrationSortStatement = QStringLiteral(
    "Update Satz98 Set X98SORT  = 1 Where zSNR = ? And (Left(X98KLAKX, 2) = 'EF' Or Left(X98KLAKX, 2) = 'Q1' Or "
    "Left(X98KLAKX, 2) = 'Q2');");

Status rewriteUpperSchoolClass(App& app, const ClassRow& c)
{
    Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    // Not empty here, because the caller selects only classes of grades "11", "12" and "13".
    const QString phase = phaseOf(c.jg);
    const QString klak = phase + c.p;
    // Classes converted earlier in the same run count too. With two bare classes of grade "11",
    // the first finds no EF and becomes "EF"; the second finds it, turns it into part class "02"
    // with the detail key "EF02", and itself becomes "01" with the key "EF01".
    if (countRows(app, db, QStringLiteral("Satz81"), QStringLiteral("zSNR = ? And K81JG = ?"), {school, boundText(phase)}) != 0) {
        // A class of the phase exists already.
        if (c.tk.trimmed().isEmpty()) {
            // The existing bare class becomes part class "02"; only its own
            // detail rows follow, not those of other classes of the phase.
            if (Status s = run(db,
                               QStringLiteral("Update Satz81 Set K81TK  = '02', K81JGT  = ? Where zSNR = ? And "
                                              "Trim(K81KLAK) = ? And (IsNull(K81TK) Or Trim(K81TK) = '');"),
                               {boundText(phase), school, boundText(phase)});
                !s.ok())
                return s;
            for (const DetailKey& d : upperSchoolDetails(app)) {
                const QString column = QLatin1String(d.keyColumn);
                if (Status s = run(db,
                                   u"Update " + QLatin1String(d.table) + u" Set " + column + u"  = ? Where zSNR = ? And Trim("
                                       + column + u") = ?;",
                                   {boundText(phase + u"02"), school, boundText(phase)});
                    !s.ok())
                    return s;
            }
        }
        // A class that already has a mark keeps it, and in that case the existing class of the
        // phase was left as it is.
        const QString tk = c.tk.trimmed().isEmpty() ? QStringLiteral("01") : c.tk;
        if (Status s = run(db,
                           QStringLiteral("UPDATE Satz81 SET K81JG = ?, K81KLAK = ?, K81JGT = ?, K81TK = ?, K81SORT = 1 "
                                          "WHERE K81SatzID = ?"),
                           {phase, klak, phase, tk, c.id});
            !s.ok())
            return s;
        if (Status s = rekeyDetailsByParent(app, c.id, klak + tk); !s.ok())
            return s;
        // The religion rows and the Satz98 sort value are not touched on this path;
        // normaliseUpperSchool sees to both after its loop over the classes.
        return rewriteTeachingGrades(app, phase, c.jg);
    }
    // K81JGT is written only when it held "11", "12" or "13" itself. Otherwise the invalid
    // QVariant selects the statement without that column, and the stored value stays.
    const QString jgtPhase = phaseOf(c.jgt);
    const QVariant jgt = jgtPhase.isEmpty() ? QVariant() : QVariant(jgtPhase);
    if (Status s = jgt.isValid()
                       ? run(db,
                             QStringLiteral("UPDATE Satz81 SET K81JG = ?, K81KLAK = ?, K81JGT = ?, K81SORT = 1 "
                                            "WHERE K81SatzID = ?"),
                             {phase, klak, jgt, c.id})
                       : run(db, QStringLiteral("UPDATE Satz81 SET K81JG = ?, K81KLAK = ?, K81SORT = 1 WHERE K81SatzID = ?"),
                             {phase, klak, c.id});
        !s.ok())
        return s;
    if (Status s = rekeyDetailsByParent(app, c.id, klak + c.tk); !s.ok())
        return s;
    if (Status s = run(db, kMigrationSortStatement, {school}); !s.ok())
        return s;
    if (Status s = rewriteTeachingGrades(app, phase, c.jg); !s.ok())
        return s;
    return run(db, QStringLiteral("Update Satz42 Set S42SL  = ? Where zSNR = ? And S42SL = ?;"), {boundText(phase), school, boundText(c.jg)});
}

// The religion counts a row of an old grade adds to the row of its phase.
const std::array<const char*, 28> kReligionCounts = {
    "S4222", "S4222W", "S4223", "S4223W", "S4224", "S4224W", "S4225", "S4225W", "S4226", "S4226W",
    "S4227", "S4227W", "S4239", "S4239W", "S4228", "S4228W", "S4229", "S4229W", "S4231", "S4231W",
    "S4235", "S4235W", "S4236", "S4236W", "S4237", "S4237W", "S4238", "S4238W",
};

// The three keys are trimmed so that padding does not keep matching rows apart. The counts stand
// in the order of kReligionCounts, and used marks an old row whose counts have gone into a phase
// row.
struct ReligionRow {
    qint64 id = 0;
    QString sl, sgl, fsp;
    QVector<QVariant> counts;
    bool used = false;
};

// Reads the counts by walking kReligionCounts, the same list that builds the SET clause of the
// merge, so values and columns stay paired by position.
platform::Result<QVector<ReligionRow>> readReligionRows(Database& db, const QString& statement,
                                                         const QVariantList& params)
{
    auto opened = db.openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    QVector<ReligionRow> rows;
    while (!rs.eof()) {
        ReligionRow r;
        r.id = platform::db::toLong(rs.value(QStringLiteral("S42SatzID")));
        r.sl = text(rs.value(QStringLiteral("S42SL"))).trimmed();
        r.sgl = text(rs.value(QStringLiteral("S42SGL"))).trimmed();
        r.fsp = text(rs.value(QStringLiteral("S42FSP"))).trimmed();
        for (const char* column : kReligionCounts)
            r.counts.append(rs.value(QLatin1String(column)));
        rows.append(r);
        if (Status s = next(rs); !s.ok())
            return s.error();
    }
    return rows;
}

// Adds the counts of the school's active religion rows of grades 11, 12 and
// 13 to the rows of the same track and support focus in EF, Q1 and Q2. An
// active row without such a partner takes the phase code itself, so that
// its counts stay; the rows of the old grades are deleted afterwards.
Status mergeReligionRows(App& app)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    auto oldRows = readReligionRows(
        db, QStringLiteral("SELECT * FROM Satz42 WHERE zsnr = ? And aktiv = TRUE ORDER BY S42Sort, S42SL, S42FSP, S42SGL;"),
        school);
    if (!oldRows.ok())
        return oldRows.error();
    QVector<ReligionRow>& old = oldRows.value();
    auto phaseRows = readReligionRows(
        db, QStringLiteral("SELECT * FROM Satz42 WHERE zSNR = ? And (S42SL = 'EF'or S42SL = 'Q1' or S42SL = 'Q2')"), school);
    if (!phaseRows.ok())
        return phaseRows.error();
    QStringList assignments;
    for (const char* column : kReligionCounts)
        assignments << QLatin1String(column) + u" = ?";
    const QString update = u"UPDATE Satz42 SET " + assignments.join(u", ") + u" WHERE S42SatzID = ?";
    // An old row is added to the first phase row with the matching grade, track and support focus,
    // and used keeps it from being added to another. A count of 12 in EF and 3 in grade "11" gives
    // 15; a Null in the old row leaves the phase row's value as stored.
    for (const ReligionRow& row : std::as_const(phaseRows.value())) {
        const QString grade = gradeOfPhase(row.sl);
        QVector<QVariant> sums = row.counts;
        bool merged = false;
        for (ReligionRow& o : old) {
            if (o.used || o.sl != grade || o.sgl != row.sgl || o.fsp != row.fsp)
                continue;
            for (int i = 0; i < sums.size(); ++i)
                if (!platform::db::isNull(o.counts.at(i)))
                    sums[i] = number(sums.at(i)) + number(o.counts.at(i));
            o.used = true;
            merged = true;
        }
        // A phase row without a partner is not written, so its Null counts stay Null.
        if (!merged)
            continue;
        QVariantList params(sums.begin(), sums.end());
        params.append(row.id);
        if (Status s = run(db, update, params); !s.ok())
            return s;
    }
    // What remains unused is moved rather than added: a row of grade "12" becomes "Q1" with its
    // counts in place. Rows of other grades, which the first query also loads, have no phase and
    // are passed over.
    for (const ReligionRow& o : std::as_const(old)) {
        const QString phase = phaseOf(o.sl);
        if (o.used || phase.isEmpty())
            continue;
        if (Status s = run(db, QStringLiteral("UPDATE Satz42 SET S42SL = ? WHERE S42SatzID = ?"), {phase, o.id});
            !s.ok())
            return s;
    }
    return {};
}

// Converts the classes first, then the religion rows, and sets the sort values last. The merge has
// to come before the delete, which removes the rows still coded "11", "12" or "13" whether they
// are active or not; the other way round their counts would be lost.
Status normaliseUpperSchool(App& app)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    auto classes = readClasses(
        db, QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ? And (K81JG = '11'or K81JG = '12' or K81JG = '13') Order by K81JG"),
        school);
    if (!classes.ok())
        return classes.error();
    // The classes are handled one after another on purpose: each rewrite changes what the next one
    // finds when it looks for an existing class of its phase.
    for (const ClassRow& c : std::as_const(classes.value()))
        if (Status s = rewriteUpperSchoolClass(app, c); !s.ok())
            return s;
    if (Status s = mergeReligionRows(app); !s.ok())
        return s;
    return executeAll(db,
                      {QStringLiteral("Delete * from Satz42 Where zSNR = ? And (trim(S42SL) = '11' Or trim(S42SL) = '12' "
                                      "Or trim(S42SL) = '13');"),
                       QStringLiteral("Update Satz42 Set S42SORT  = 1 Where zSNR = ? And (S42SL = 'EF' Or S42SL = 'Q1' Or "
                                      "S42SL = 'Q2');"),
                       kMigrationSortStatement},
                      school);
}

// --- Part-class keys --------------------------------------------------------------------

struct KeyedTable {
    // Appended to "Satz" to form the table name, and compared with 86 to pass over the table that
    // may not exist.
    int number;
    const char* keyColumn;
    const char* parentColumn;
    bool fiveCharacterRule;
};

const std::array<KeyedTable, 9> kKeyedTables = {{
    {82, "K82KLAKX", "K82SATZ81ID", true},
    {83, "K83KLAKX", "K83SATZ81ID", true},
    {85, "K85KLAKX", "K85SATZ81ID", false},
    {86, "K86KLAKX", "K86SATZ81ID", false},
    {87, "K87KLAKX", "K87SATZ81ID", true},
    {94, "X94KLAKX", "X94Satz81ID", true},
    {95, "X95KLAKX", "X95Satz81ID", true},
    {96, "X96KLAKX", "X96Satz81ID", false},
    {98, "X98KLAKX", "X98Satz81ID", true},
}};

// Accepts only the ASCII digits, whereas QChar::isDigit also accepts decimal digits of other
// scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Brings one-character marks to two characters, so "1" becomes "01". Null, empty and two-character
// marks do not match the conditions, so a second run changes nothing. Satz86 is left out when the
// caller found no such table, since a statement on it would fail.
Status padMarks(App& app, bool withSatz86)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    if (Status s = run(db,
                       QStringLiteral("UPDATE Satz81 SET K81TK = '0' & K81TK WHERE Not IsNull(K81TK) And Not K81TK = '' "
                                      "And Not Left(K81TK, 1) = '0' And len(k81tk) = 1 And zsnr = ?"),
                       school);
        !s.ok())
        return s;
    const QList<std::pair<QString, QString>> marks = {
        {QStringLiteral("Satz71"), QStringLiteral("U71TK")}, {QStringLiteral("Satz71D"), QStringLiteral("U71TK")},
        {QStringLiteral("Satz82"), QStringLiteral("K82TK")}, {QStringLiteral("Satz83"), QStringLiteral("K83TK")},
        {QStringLiteral("Satz85"), QStringLiteral("K85TK")}, {QStringLiteral("Satz86"), QStringLiteral("K86TK")},
        {QStringLiteral("Satz87"), QStringLiteral("K87TK")}, {QStringLiteral("Satz94"), QStringLiteral("X94TK")},
        {QStringLiteral("Satz95"), QStringLiteral("X95TK")}, {QStringLiteral("Satz96"), QStringLiteral("X96TK")},
    };
    for (const auto& [table, column] : marks) {
        if (table == u"Satz86" && !withSatz86)
            continue;
        // A one-digit mark gets its "0"; letter marks (the Waldorf lines'
        // "A" and "S") stay as they are.
        if (Status s = run(db, u"UPDATE " + table + u" SET " + column + u" = '0' & " + column + u" WHERE Len(" + column
                                   + u") = 1 And " + column + u" >= '1' And " + column + u" <= '9' And zsnr = ?",
                           school);
            !s.ok())
            return s;
    }
    return {};
}

Status rederiveKeys(App& app, bool withSatz86)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    // Class codes by Satz81 id, read once so that the detail rows need no query of their own. The
    // block closes this recordset before the detail tables are opened for editing.
    QHash<qint64, QString> classCodes;
    {
        auto opened = db.openRecordset(QStringLiteral("SELECT K81SatzID, K81KLAK FROM Satz81 WHERE zSNR = ?"), school);
        if (!opened.ok())
            return opened.error();
        Recordset& rs = *opened.value();
        while (!rs.eof()) {
            classCodes.insert(platform::db::toLong(rs.value(0)), text(rs.value(1)));
            if (Status s = next(rs); !s.ok())
                return s;
        }
    }
    for (const KeyedTable& t : kKeyedTables) {
        if (t.number == 86 && !withSatz86)
            continue;
        const QString keyColumn = QLatin1String(t.keyColumn);
        auto opened = db.openRecordset(u"SELECT * FROM Satz" + QString::number(t.number) + u" where zsnr = ?;", school);
        if (!opened.ok())
            return opened.error();
        Recordset& rs = *opened.value();
        while (!rs.eof()) {
            const QVariant parentId = rs.value(QLatin1String(t.parentColumn));
            // A row without a parent id, or with one that is not among the school's classes, gets
            // an empty code; the five-character rule then cannot apply to it.
            const QString parentCode =
                platform::db::isNull(parentId) ? QString() : classCodes.value(platform::db::toLong(parentId));
            const QVariant key = rs.value(keyColumn);
            const QString trimmed = text(key).trimmed();
            // No value means the row is not written. An empty string is a real value here, as a
            // Null key under an unknown class becomes empty.
            std::optional<QString> newKey;
            // At most one rule applies to a row. A Null key takes the class code. A key of four
            // such as "10A1" becomes "10A01", while "1001" stays because its third character is a
            // digit. A key of five such as "05A01" under the class "05B" becomes "05B01", keeping
            // its mark.
            if (platform::db::isNull(key)) {
                newKey = parentCode;
            } else if (trimmed.size() == 4 && !isDigit(trimmed.at(2)) && isDigit(trimmed.at(3))) {
                newKey = trimmed.left(3) + u'0' + trimmed.mid(3);
            } else if (trimmed.size() == 5 && t.fiveCharacterRule && parentCode.size() == 3
                       && trimmed.left(3) != parentCode) {
                // Only under a class code of three characters is a key of
                // five the code and a two-character mark.
                newKey = parentCode + trimmed.mid(3);
            }
            if (newKey) {
                // The new value is written between edit and update, and before the recordset moves
                // on to the next row.
                if (Status s = rs.edit(); !s.ok())
                    return s;
                if (Status s = rs.setValue(keyColumn, *newKey); !s.ok())
                    return s;
                if (Status s = rs.update(); !s.ok())
                    return s;
            }
            if (Status s = next(rs); !s.ok())
                return s;
        }
    }
    return {};
}

// Works in a fixed order: the class rows with their detail keys, the origin rows of second-year
// classes, the grades left in Satz81, and last the teaching lines. The origin number is carried
// through both rebuilding loops.
Status normaliseEntryPhase(App& app)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    qint64 lastOriginId = 0;

    auto classes = readClasses(db, QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"), school);
    if (!classes.ok())
        return classes.error();
    for (ClassRow& c : classes.value()) {
        const QString klak = text(c.klak);
        if (isEntryPhaseSelection(app, c)) {
            if (Status s = rewriteEntryPhaseClass(app, c); !s.ok())
                return s;
            app.housekeeping.EntryPhaseRekeyed = true;
        } else if (klak.startsWith(u"1E") || klak.startsWith(u"2E")) {
            if (Status s = followEntryPhaseClass(app, c); !s.ok())
                return s;
        }
        // jgt is read after the rewrite above, so a class that has just gone from "02" to "E2"
        // gets its origin row at once.
        if (app.housekeeping.EntryPhaseRekeyed && c.jgt == u"E2")
            if (Status s = rebuildSecondYearOrigins(app, c, lastOriginId); !s.ok())
                return s;
    }

    // Reads the table again, so it finds only classes whose K81JGT is still "02" after the loop,
    // not those already changed to "E2". It has to run before the update below, which turns the
    // remaining "02" into "E2" and would leave this query empty.
    auto secondYear = readClasses(db, QStringLiteral("SELECT * FROM Satz81 WHERE K81JGT = '02' AND zSNR = ?"), school);
    if (!secondYear.ok())
        return secondYear.error();
    for (const ClassRow& c : std::as_const(secondYear.value()))
        if (Status s = rebuildSecondYearOrigins(app, c, lastOriginId); !s.ok())
            return s;

    if (countRows(app, db, QStringLiteral("Satz81"), QStringLiteral("zSNR = ?"), school) > 0)
        if (Status s = executeAll(db,
                                  {QStringLiteral("Update Satz81 Set K81JGT  = 'E1' Where K81JGT = '01' AND zSNR = ?;"),
                                   QStringLiteral("Update Satz81 Set K81JGT  = 'E2' Where K81JGT = '02' AND zSNR = ?;")},
                                  school);
            !s.ok())
            return s;

    // The grades of the teaching lines: Waldorf schools only on their lines
    // "A" and "S", others by whether the line has a parallel class.
    QStringList teaching;
    // Only collects the statement; executeAll runs the list at the end with the school number for
    // the one placeholder in each.
    const auto rewrite = [&teaching](const char* grade, const char* code, const char* condition) {
        teaching << u"Update Satz71 Set U71JG  = '" + QLatin1String(grade) + u"' Where U71JG = '" + QLatin1String(code)
                        + u"' And " + QLatin1String(condition) + u" AND zSNR = ?;";
    };
    if (app.school.IsWaldorfSchool) {
        for (const auto& [grade, code] : {std::pair{"E1", "01"}, std::pair{"E2", "02"}})
            rewrite(grade, code, "(Trim(U71TK) = 'A' Or Trim(U71TK) = 'S')");
    } else if (countRows(app, db, QStringLiteral("Satz71"), QStringLiteral("zSNR = ?"), school) > 0) {
        for (const auto& [grade, code] : {std::pair{"E1", "01"}, std::pair{"E2", "02"}})
            rewrite(grade, code, "(Isnull(U71P) Or Trim(U71P) = '')");
        for (const auto& [grade, code] : {std::pair{"1E", "01"}, std::pair{"2E", "02"}})
            rewrite(grade, code, "(not Isnull(U71P) AND Not Trim(U71P) = '')");
    }
    return executeAll(db, teaching, school);
}

}  // namespace

// The flag is cleared first, so a run that cannot start or finds no entry-phase class leaves it
// false. It stays true only when the commit has succeeded as well.
Status NormaliseClassCodes(App& app)
{
    app.housekeeping.EntryPhaseRekeyed = false;
    Transaction tx(*app.db.SurveyDb);
    if (!tx.started().ok())
        return tx.started();
    Status done = normaliseEntryPhase(app);
    if (done.ok())
        done = tx.commit();
    // Rolled back: no class was rewritten after all.
    if (!done.ok())
        app.housekeeping.EntryPhaseRekeyed = false;
    return done;
}

// A mode other than 0 changes nothing and reports success. On a failure the function returns
// before the commit, so the classes converted up to then are not kept.
Status NormaliseUpperSchoolClasses(App& app, int mode)
{
    if (mode != 0)
        return {};
    Transaction tx(*app.db.SurveyDb);
    if (!tx.started().ok())
        return tx.started();
    if (Status s = normaliseUpperSchool(app); !s.ok())
        return s;
    return tx.commit();
}

// Looks for Satz86 once and passes the answer to both steps, so they agree on whether to include
// it. Marks and keys share one transaction and are committed together.
Status PadPartClassKeys(App& app)
{
    const bool withSatz86 = TableExists(app, QStringLiteral("Satz86"), QStringLiteral("1"));
    Transaction tx(*app.db.SurveyDb);
    if (!tx.started().ok())
        return tx.started();
    if (Status s = padMarks(app, withSatz86); !s.ok())
        return s;
    if (Status s = rederiveKeys(app, withSatz86); !s.ok())
        return s;
    return tx.commit();
}

}  // namespace core
