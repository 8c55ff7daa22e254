/*
 * Holds the rules of the general and the vocational class window, with a vocational flag choosing
 * between their tables, queries and steps. Lookups and messages are plain values built for the
 * window, such as help pages, tips and sort columns. The definitions from ClassChildGrids drive
 * the work on child rows: FindChildGrid picks one, ChildRowKeys turns it and the class into field
 * values, and StoreChildRowKeys writes them. Other functions delete classes with their dependants,
 * clear origin detail counts and run the steps due when a window closes; those that write report
 * failures as a Status.
 */
#include "surveys/kld/ClassWindowRules.h"
#include "surveys/kld/OriginGridRules.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "maintenance/CodeRemapping.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/grid/GridTexts.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/kld/ClassGridValidation.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/MigrationClassRows.h"

namespace surveys::kld {

using platform::ui::Icon;
using platform::ui::Message;

quint32 ClassHighlightColour(int hard, int must, int hints, bool redWeaknessColours, int selectedRows)
{
    // With two or more rows selected the findings of a single row no longer decide the colour, so
    // the neutral one is used whatever the counts are.
    if (selectedRows >= 2)
        return common::kNoFindingsColour;
    return common::FindingsRowColour(hard, must, hints, redWeaknessColours);
}

// --- help pages --------------------------------------------------------

namespace {

// One row per grid column, holding a page for each of the two help events. The pages often differ:
// a click gives the page of the column itself, while a column change may give another one, as for
// K81TK in the general table with 323000041 and 323004113.
struct HelpRow {
    const char16_t* column;
    int cellClick;    // 0: the school form's page
    int columnChange;
};

// The general window's pages per column.
const HelpRow kGeneralHelp[] = {
    {u"K81ADKZ", 102, 102},
    {u"K81JG", 323000041, 323000041},
    {u"K81KLAK", 0, 323000041},
    {u"K81P", 323000041, 323000041},
    {u"K81TK", 323000041, 323004113},
    {u"K81MK", 323004113, 323004121},
    {u"K81SGL", 323004121, 323004122},
    {u"K81KART", 323004122, 323004351},
    {u"K81KK", 109, 109},
    {u"K81OF", 323004351, 323000044},
    {u"K81JGT", 323000044, 323004411},
    {u"K81FSP", 323004411, 323004421},
    {u"K81FSP2", 323004411, 323004421},
    {u"K81SBH", 323004421, 323004431},
    {u"K81RPG", 323004431, 323000045},
    {u"K81LEHK", 323000045, 323000151},
    {u"K81S", 323000151, 323000151},
    {u"K81SW", 323000151, 323000171},
    {u"K81AS", 323000171, 323000171},
    {u"K81ASW", 323000171, 323000187},
    {u"K81AL", 323000187, 323000187},
    {u"K81ALW", 323000187, 323000041},
};

// The vocational window's pages per column.
const HelpRow kVocationalHelp[] = {
    {u"K81ADKZ", 101, 101},
    {u"K81XYKL", 323000041, 323004121},
    {u"K81JVA", 323100006, 323100006},
    {u"K81TK", 323000041, 323004113},
    {u"K81SGL", 323004121, 323004122},
    {u"K81FK", 323004122, 323000435},
    {u"K81OF", 323000435, 323000044},
    {u"K81JGT", 323000044, 323000441},
    {u"K81FSP", 323000441, 323000442},
    {u"K81FSP2", 323000441, 323000442},
    {u"K81SBH", 323000442, 323000045},
    {u"K81LEHK", 323000045, 323000151},
    {u"K81S", 323000151, 323000151},
    {u"K81SW", 323000151, 323000171},
    {u"K81AS", 323000171, 323000171},
    {u"K81ASW", 323000171, 323000187},
    {u"K81AL", 323000187, 323000187},
    {u"K81ALW", 323000187, 323000041},
    {u"K81VERHJ", 165, 165},
};

// The array size is deduced, so both tables can be searched without a length that has to be kept
// in step. An unknown column gives 0, the same value as an entry without a page, and
// ClassColumnHelpId treats both alike. K81KLAK in the general table gives 0 on a click and
// 323000041 on a column change.
template <std::size_t N>
int lookUpHelp(const HelpRow (&rows)[N], const QString& column, HelpEvent event)
{
    for (const HelpRow& r : rows)
        if (column.compare(QString::fromUtf16(r.column), Qt::CaseInsensitive) == 0)
            return event == HelpEvent::CellClick ? r.cellClick : r.columnChange;
    return 0;
}

}  // namespace

// The vocational flag widens two of the groups: BK gives 323000001 in the vocational window and
// 323000000 in the general one, and WB gives 323000002 only in the vocational one. S gives
// 323000002 in both, and a form in none of the groups gives 323000000.
int SchoolFormHelpId(const QString& schoolForm, bool vocational)
{
    const QString trimmed = schoolForm.trimmed();
    QStringList first{QStringLiteral("G"), QStringLiteral("V"), QStringLiteral("H"), QStringLiteral("R")};
    if (vocational)
        first << QStringLiteral("B") << QStringLiteral("SB") << QStringLiteral("BK");
    if (first.contains(trimmed) || schoolForm == u"GE" || schoolForm == u"GY" || schoolForm == u"SK")
        return 323000001;
    if (trimmed == u"S" || (vocational && trimmed == u"WB"))
        return 323000002;
    return 323000000;
}

int ClassColumnHelpId(const QString& column, HelpEvent event, const QString& schoolForm, bool vocational)
{
    const int id = vocational ? lookUpHelp(kVocationalHelp, column, event) : lookUpHelp(kGeneralHelp, column, event);
    // No column page is numbered 0, so 0 can stand for "no page of its own" and lead to the page
    // of the school form.
    return id != 0 ? id : SchoolFormHelpId(schoolForm, vocational);
}

// --- sorting -----------------------------------------------------------

QVector<platform::grid::SortColumn> ClassSortColumns(const QStringList& columns, bool vocational)
{
    QVector<platform::grid::SortColumn> out;
    for (const QString& c : columns) {
        platform::grid::SortColumn s;
        s.field = c;
        s.sortable = c != QString::fromUtf16(common::kErrorColumn);
        // This carries the length rule of ClassListQuery over to header clicks, so that sorting by
        // K81P keeps "B" before "AA". The vocational query has no K81P column.
        s.lengthFirst = !vocational && c == u"K81P";
        out.append(s);
    }
    return out;
}

BoundQuery ClassSortBase(const core::App& app, bool vocational)
{
    // The school number is bound; the statement carries no order, so a
    // header click's order is the only one.
    if (vocational)
        return {QStringLiteral("Select K81SatzID, zSNR, K81ADKZ, K81JVA, K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, "
                               "K81FSP, K81FSP2, K81SBH, K81LEHK, K81S, K81SW, K81AS, K81ASW, K81AL, K81ALW, K81VERHJ, "
                               "HFehler, MFehler, Hinweis, geprüft, geaendert From Satz81 WHERE zSNR = ?"),
                {app.school.CurrentSchoolNumber}};
    // The field list is the same as in ClassListQuery. Change the two together, or the grid would
    // lose or gain columns once the user sorts.
    return {QStringLiteral("Select  K81SatzID, zSNR, K81ADKZ, K81KLAK, K81JG, K81P, K81TK, K81MK, K81SGL, K81FK, "
                           "K81KART, K81KK, K81OF, K81JGT, K81FSP, K81FSP2, K81SBH, K81RPG, K81LEHK, K81S, K81SW, "
                           "K81AS, K81ASW, K81AL, K81ALW, HFehler, MFehler, Hinweis, geprüft, geaendert, K81BB, "
                           "K81SORT From Satz81 WHERE zSNR = ?"),
            {app.school.CurrentSchoolNumber}};
}

Message NotSortableMessage()
{
    return platform::grid::notSortableMessage();
}

// --- tooltips ----------------------------------------------------------

Tip ClassHeaderTip(const QString& column)
{
    Tip t;
    t.title = QStringLiteral("Info zur Sortierungs-Funktion");
    if (column == QString::fromUtf16(common::kErrorColumn))
        t.text = QStringLiteral("Nach dieser Spalte kann nicht sortiert werden.");
    else
        t.text = QStringLiteral("Klicken Sie auf einen Spaltenbezeichner, um den Inhalt des KLD-Beleges nach dieser "
                                "Spalte zu sortieren.\r\nDrücken Sie gleichzeitig die Strg-Taste, um die Spalte der "
                                "aktuellen Sortierfolge hinzuzufügen.");
    return t;
}

Tip ClassFilterTip(const QString& column)
{
    const platform::grid::TipText tip = column == QString::fromUtf16(common::kErrorColumn)
                                            ? platform::grid::findingsFilterTip()
                                            : platform::grid::filterCellTip(platform::grid::FilterTip::ExamplesCheckboxesAndNote);
    return {tip.title, tip.text};
}

// A column without a sum gets the title with an empty text. The name must match in upper and lower
// case here, unlike in ChildFooterTip.
Tip ClassFooterTip(const QString& column)
{
    static const QHash<QString, QString> tips{
        {QStringLiteral("K81S"), QStringLiteral("Summe der Schüler insgesamt")},
        {QStringLiteral("K81SW"), QStringLiteral("Summe der Schüler weiblich insgesamt")},
        {QStringLiteral("K81AS"), QStringLiteral("Summe der Aussiedler insgesamt")},
        {QStringLiteral("K81ASW"), QStringLiteral("Summe der Aussiedler weiblich insgesamt")},
        {QStringLiteral("K81AL"), QStringLiteral("Summe der Ausländer insgesamt")},
        {QStringLiteral("K81ALW"), QStringLiteral("Summe der Ausländer weiblich insgesamt")},
    };
    return {QStringLiteral("Info"), tips.value(column)};
}

Tip ClassErrorCellTip()
{
    return {QStringLiteral("Info"), QStringLiteral("Klick öffnet das Fehlerfenster.")};
}

// --- a new class row ---------------------------------------------------

namespace {

// A key table database that is not open, a failed read, a missing row and a null value all come
// back as an empty string. Callers can therefore tell only "found" from "not found".
QString keyTableText(core::App& app, const QString& statement, const QVariantList& params)
{
    if (!app.db.KeyTablesDb)
        return {};
    const auto v = app.db.KeyTablesDb->scalar(statement, params);
    return v.ok() && !platform::db::isNull(v.value()) ? v.value().toString() : QString();
}

}  // namespace

// Works out the keys of a new class row and writes nothing itself. Schools that are not adult
// education colleges get the id, grade, short name and sort number; for the colleges the parallel
// mark is also looked up in the key tables. Whatever is not found keeps the default of
// NewClassRow.
NewClassRow NewClassRowKeys(core::App& app, const QString& grade, const QString& parallel)
{
    NewClassRow r;
    // No condition is given, so the highest id is taken over the classes of all schools in the
    // file, not just the current one. Numbering per school would produce ids that another school
    // already uses.
    const QVariant max = core::DMax(app, QStringLiteral("K81SatzID"), QStringLiteral("Satz81"), {},
                                    app.paths.SurveyDbPath);
    bool ok = false;
    const qint64 highest = platform::db::isNull(max) ? 0 : max.toLongLong(&ok);
    // A highest id of 412 gives 413. In an empty table the maximum is null, ok stays false and the
    // first id is 1.
    r.id = (ok ? highest : 0) + 1;
    // An empty grade is stored as a single blank, which then also leads the short name: parallel
    // "A" without a grade gives " A". The sort number is taken from this adjusted grade too.
    r.grade = grade.isEmpty() ? QStringLiteral(" ") : grade;
    r.shortName = r.grade + parallel;
    r.sort = GradeSortNumber(app, r.grade);
    if (!app.school.IsAdultEducationCollege)
        return r;
    // The course mark names the section; the college with rules of its own
    // keeps its marks in rows of its own number, which also give the
    // subject class. Other colleges use the marks of every college.
    const bool ownRules = core::IsCollegeWithOwnRules(app.school.CurrentSchoolNumber);
    // The two forms need different numbers of values: with own rules the school number comes
    // before the mark, otherwise the mark is the only one. The parameter list has to follow the
    // same choice.
    const QString criterion = ownRules ? QStringLiteral("SNR = ? And Kennzeichen = ?")
                                       : QStringLiteral("SNR Is Null And Kennzeichen = ?");
    const QString section =
        keyTableText(app, u"SELECT SGL FROM SF_Kennzeichen WHERE " + criterion,
                     ownRules ? QVariantList{app.school.CurrentSchoolNumber, parallel} : QVariantList{parallel});
    // An unknown mark leaves the section as it was, so it is not overwritten with an empty text.
    if (!section.isEmpty())
        r.section = section;
    if (!ownRules)
        return r;
    // Mark R is settled without a lookup: the subject class is set to empty on purpose and no
    // message is raised.
    if (parallel == u"R") {
        r.subjectClass = QString();
        return r;
    }
    const QString fk = keyTableText(app, u"SELECT Fachklasse FROM SF_Kennzeichen WHERE " + criterion, {parallel});
    if (fk.isEmpty()) {
        Message m;
        m.text = QStringLiteral("Fachklasse konnte nicht ermittelt werden");
        m.title = QStringLiteral("Achtung");
        m.icon = Icon::Critical;
        r.message = m;
    } else {
        r.subjectClass = fk;
    }
    return r;
}

// --- child grids -------------------------------------------------------

QVector<ChildGridDef> ClassChildGrids(bool vocational)
{
    // Describes each child grid as data, so that the code for keys, deletion, tips and sums needs
    // no case per table. The vocational window keeps designation and part class in two key fields,
    // the general one joins everything into a single KLAKX field, for which partField stays empty.
    // Only the origin grid names a row number field, and ChildRowKeys numbers rows just for grids
    // that do.
    QVector<ChildGridDef> out;
    ChildGridDef origin;
    origin.grid = QStringLiteral("Grid2");
    origin.table = QStringLiteral("Satz82");
    origin.classIdField = QStringLiteral("K82Satz81ID");
    origin.keyField = vocational ? QStringLiteral("K82XYKL") : QStringLiteral("K82KLAKX");
    origin.partField = vocational ? QStringLiteral("K82TK") : QString();
    origin.rowNumberField = QStringLiteral("K82SATZID");
    origin.deleteTitle = QStringLiteral("Herkunftsdaten löschen");
    origin.copyTip = vocational ? QStringLiteral("Herkunftsdatensatz kopieren") : QStringLiteral("Herkunftsdaten kopieren");
    origin.sumColumns = {QStringLiteral("K82S"), QStringLiteral("K82SW"), QStringLiteral("K82AL"), QStringLiteral("K82ALW")};
    origin.noMinusColumns = origin.sumColumns;
    origin.upperCaseColumns = {QStringLiteral("K82SF"), QStringLiteral("k82kart1"), QStringLiteral("k82kart2")};
    out.append(origin);

    ChildGridDef nationality;
    nationality.grid = QStringLiteral("Grid3");
    nationality.table = QStringLiteral("Satz83");
    nationality.classIdField = QStringLiteral("K83Satz81ID");
    nationality.keyField = vocational ? QStringLiteral("K83XYKL") : QStringLiteral("K83KLAKX");
    nationality.partField = vocational ? QStringLiteral("K83TK") : QString();
    nationality.deleteTitle = QStringLiteral("Ausländerdaten löschen");
    nationality.copyTip = vocational ? QStringLiteral("Kopieren") : QStringLiteral("Satz kopieren");
    nationality.sumColumns = {QStringLiteral("K83AL"), QStringLiteral("K83ALW")};
    // Nationality fills noMinusExistingRow, while origin and care fill noMinusColumns. The two
    // lists are separate, so code that reads one does not see the columns of the other.
    nationality.noMinusExistingRow = nationality.sumColumns;
    out.append(nationality);

    // The vocational window ends with two grids; the care rows in Satz87 belong to the general
    // window only, which DeleteClassesWithDependants mirrors.
    if (vocational)
        return out;
    ChildGridDef care;
    care.grid = QStringLiteral("Grid4");
    care.table = QStringLiteral("Satz87");
    care.classIdField = QStringLiteral("K87Satz81ID");
    care.keyField = QStringLiteral("K87KLAKX");
    care.deleteTitle = QStringLiteral("Betreuung löschen");
    care.copyTip = QStringLiteral("Satz kopieren");
    care.sumColumns = {QStringLiteral("K87BS")};
    care.noMinusColumns = care.sumColumns;
    out.append(care);
    return out;
}

// The result points into the vector that was passed in. It stays valid only while that vector
// lives unchanged, so the list must be held in a variable and not passed as a temporary whose
// result is kept. An unknown grid name gives null.
const ChildGridDef* FindChildGrid(const QVector<ChildGridDef>& grids, const QString& grid)
{
    for (const ChildGridDef& d : grids)
        if (d.grid.compare(grid, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

Message ChildDeleteQuestion(const ChildGridDef& def, int selectedRows, const QString& lb)
{
    Message m;
    m.title = def.deleteTitle;
    m.icon = Icon::Question;
    m.buttons = platform::ui::Buttons::YesNo;
    // A selection of 0 or 1 rows gets the short question about a single record; from 2 on the text
    // names the number and asks about all selected rows.
    m.text = selectedRows <= 1 ? QStringLiteral("Datensatz löschen?")
                               : u"Achtung!" + lb + u"Es sind " + QString::number(selectedRows)
                                     + u" Datensätze selektiert." + lb + lb + u"Alle selektierten Datenzeilen löschen?";
    return m;
}

Message NoClassForChildRowMessage()
{
    Message m;
    m.text = QStringLiteral("Satz kann nicht eingefügt werden, noch keine Klassen vorhanden");
    m.title = QStringLiteral("Achtung");
    m.icon = Icon::Critical;
    return m;
}

Tip ChildFooterTip(const QString& column)
{
    static const QHash<QString, QString> tips{
        {QStringLiteral("K82S"), QStringLiteral("Summe der Herkunfts-Schüler insgesamt")},
        {QStringLiteral("K82SW"), QStringLiteral("Summe der Herkunftsschüler weiblich insgesamt")},
        {QStringLiteral("K82AL"), QStringLiteral("Summe der ausländischen Herkunftsschüler insgesamt")},
        {QStringLiteral("K82ALW"), QStringLiteral("Summe der ausländischen Herkunftsschüler weiblich")},
        {QStringLiteral("K83AL"), QStringLiteral("Summe der ausländischen Schüler insgesamt")},
        {QStringLiteral("K83ALW"), QStringLiteral("Summe der ausländischen Schüler weiblich")},
        {QStringLiteral("K87BS"), QStringLiteral("Summe der Teilnehmer-/innen zusammen")},
    };
    // The table is walked instead of looked up because a hash lookup heeds case: a column given as
    // "k82s" must still find the text for K82S.
    for (auto it = tips.cbegin(); it != tips.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return {QStringLiteral("Info"), it.value()};
    return {QStringLiteral("Info"), QString()};
}

// Gathers the field values that tie a new child row to its class and school; StoreChildRowKeys can
// then write them. The definition decides which fields are filled, so a new child table needs a
// new definition and no new branch here.
QHash<QString, QVariant> ChildRowKeys(core::App& app, const ChildGridDef& def, const ClassOfChildRow& cls,
                                      bool vocational)
{
    QHash<QString, QVariant> keys;
    keys.insert(def.classIdField, cls.classId);
    keys.insert(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    if (vocational) {
        keys.insert(def.keyField, cls.designation);
        keys.insert(def.partField, cls.partClass);
    } else {
        // Grade "05", parallel "a" and part class "1" give the single key "05a1". The vocational
        // branch stores designation and part class apart, which is why it alone uses partField.
        keys.insert(def.keyField, QString(cls.grade + cls.parallel + cls.partClass));
    }
    if (!def.rowNumberField.isEmpty()) {
        // The running number counts over the school's rows of every class.
        qint64 highest = 0;
        // The number is one above the highest of the school: 37 gives 38, and a school without
        // rows starts at 1. It is not counted per class, so a single class can show gaps.
        if (app.db.SurveyDb) {
            const auto v = app.db.SurveyDb->scalar(
                u"SELECT Max(" + def.rowNumberField + u") FROM " + def.table + u" WHERE zSNR = ?",
                {app.school.CurrentSchoolNumber});
            if (v.ok() && !platform::db::isNull(v.value()))
                highest = v.value().toLongLong();
        }
        keys.insert(def.rowNumberField, highest + 1);
    }
    return keys;
}

// Writes the prepared keys to the rows whose whereField equals whereValue. The survey database
// must be open and keys must not be empty, since an empty SET list is no valid statement. Every
// matching row is changed, so whereField has to identify the one row meant.
platform::Status StoreChildRowKeys(core::App& app, const ChildGridDef& def, const QHash<QString, QVariant>& keys,
                                   const QString& whereField, const QVariant& whereValue)
{
    QStringList sets;
    QVariantList params;
    // A hash has no fixed order, so names and values are collected in the same pass; each
    // placeholder then meets its own value. Two keys give "[a] = ?, [b] = ?" with two parameters
    // in the same order.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        sets.append(u'[' + it.key() + u"] = ?");
        params.append(it.value());
    }
    // The placeholder of the WHERE clause stands last in the statement, so its value must be
    // appended after those of the SET list.
    params.append(whereValue);
    const auto done = app.db.SurveyDb->execute(
        u"UPDATE " + def.table + u" SET " + sets.join(u", ") + u" WHERE [" + whereField + u"] = ?", params);
    if (!done.ok())
        return done.error();
    // Reached only after a successful update, so a failed one does not mark the form as edited.
    plausi::MarkFormEdited(app, kClassCheckedFlagCode);
    return {};
}

// --- deleting classes --------------------------------------------------

platform::Status DeleteClassesWithDependants(core::App& app, const QVector<ClassToDelete>& classes, bool vocational)
{
    // Taken once and used for both transactions, so the rows and the findings are removed for the
    // same school.
    const QString school = app.school.CurrentSchoolNumber;
    // Each pair names a child table and its field for the class id. The vocational window uses
    // Satz85 and Satz96, the general one Satz87; the rest are common to both. A new child table
    // has to be added here, or its rows would outlive their class.
    QList<std::pair<QString, QString>> children{{QStringLiteral("Satz82"), QStringLiteral("K82Satz81ID")},
                                                {QStringLiteral("Satz83"), QStringLiteral("K83Satz81ID")}};
    if (vocational)
        children << std::pair{QStringLiteral("Satz85"), QStringLiteral("K85Satz81ID")};
    else
        children << std::pair{QStringLiteral("Satz87"), QStringLiteral("K87Satz81ID")};
    children << std::pair{QStringLiteral("Satz94"), QStringLiteral("X94Satz81ID")}
             << std::pair{QStringLiteral("Satz95"), QStringLiteral("X95Satz81ID")};
    if (vocational)
        children << std::pair{QStringLiteral("Satz96"), QStringLiteral("X96Satz81ID")};
    children << std::pair{QStringLiteral("Satz98"), QStringLiteral("X98Satz81ID")};

    // Both files must be open on entry, even though the administration file is not used until the
    // class rows are gone.
    platform::db::Database& admin = *app.db.AdminDb;
    platform::db::Database& survey = *app.db.SurveyDb;
    // The classes and their child rows go in one transaction: a failure
    // leaves every one of them. The findings follow in a transaction of
    // the administration file (which reaches the survey file through its
    // links, so the two cannot be held open together).
    {
        // The inner block limits the life of this transaction: it has ended before the one on the
        // administration file starts. Every early return inside leaves without a commit.
        platform::db::Transaction rows(survey);
        if (!rows.started().ok())
            return rows.started();
        // For each class the child rows go first and the class row last, so at no point does a
        // child row refer to a class already deleted. The school number in each condition keeps
        // the deletion within the current school.
        for (const ClassToDelete& c : classes) {
            for (const auto& [table, field] : std::as_const(children)) {
                const auto done =
                    survey.execute(u"Delete * From " + table + u" WHERE " + field + u" = ? And zSNR = ?", {c.id, school});
                if (!done.ok())
                    return done.error();
            }
            const auto done =
                survey.execute(QStringLiteral("Delete * From Satz81 WHERE K81SatzID = ? And zSNR = ?"), {c.id, school});
            if (!done.ok())
                return done.error();
        }
        if (const platform::Status s = rows.commit(); !s.ok())
            return s;
    }
    // The class rows are already committed here. A failure from now on is returned to the caller,
    // but it undoes only the deletion of findings and does not bring the classes back.
    platform::db::Transaction findings(admin);
    if (!findings.started().ok())
        return findings.started();
    for (const ClassToDelete& c : classes) {
        // Findings are found by their own id, findingsId, and not by the class id used above, so
        // the caller has to fill both in ClassToDelete.
        if (const platform::Status s = DeleteClassFindings(admin, school, c.findingsId); !s.ok())
            return s;
    }
    return findings.commit();
}

// Opens no transaction of its own, so a caller with several classes can put one around all calls,
// as DeleteClassesWithDependants does. Finding no matching row is not a failure. The list of Beleg
// numbers contains kClassBeleg (8) and four others.
platform::Status DeleteClassFindings(platform::db::Database& admin, const QString& school, const QString& findingsId)
{
    const auto done = admin.execute(
        QStringLiteral("Delete * From PlausiTabelle WHERE zSNR = ? And Id = ? And Beleg IN (8, 15, 16, 19, 20)"),
        {school, findingsId});
    if (!done.ok())
        return done.error();
    return {};
}

Message DeleteFailedMessage(const platform::Error& error, const QString& lb)
{
    return core::GridRowFailureMessage(QStringLiteral("Fehler beim Löschen der Datenzeile"), error, lb);
}

Message AddFailedMessage(const platform::Error& error, const QString& lb)
{
    return core::GridRowFailureMessage(QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile"), error, lb);
}

Message StoreFailedMessage(const platform::Error& error, const QString& lb)
{
    return core::GridRowFailureMessage(QStringLiteral("Fehler beim Speichern der Datenzeile"), error, lb);
}

// --- the origin-school list --------------------------------------------

Message OriginSchoolListResetMessage()
{
    Message m;
    m.text = QStringLiteral("Es werden wieder alle Herkunftschulen in der Spalte 609 angezeigt!");
    m.title = QStringLiteral("Auswahl zurücksetzen");
    m.icon = Icon::Information;
    return m;
}

// --- the vocational window's origin details -----------------------------

namespace {

const QStringList kTransitionSections{QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("A03"),
                                      QStringLiteral("A04")};

}  // namespace

// Both conditions must hold: a class in section A02 whose origin form is not among
// OriginDetailCodes stays closed, and so does a listed form in a class outside these sections.
// ClearOriginDetailCounts uses the same two tests, so change them together.
bool OriginDetailColumnsEditable(const QString& classSection, const QString& originSchoolForm)
{
    return kTransitionSections.contains(classSection) && OriginDetailCodes().contains(originSchoolForm);
}

// Sets the detail counts to zero where OriginDetailColumnsEditable would refuse an entry. A class
// outside A01 to A04 loses the counts of all its origin rows. In a class of section A02, row 7 is
// cleared alone, and only if its school form is not a listed one.
platform::Status ClearOriginDetailCounts(core::App& app, const QVariant& classId, const QString& classSection,
                                         const QVariant& originRowNumber, const QString& originSchoolForm)
{
    const QString zero = QStringLiteral("UPDATE Satz82 SET K86OHNE = 0, K866M = 0, K8612M = 0, K8618M = 0, K86SUM = 0 "
                                        "WHERE K82Satz81ID = ? AND zSNR = ?");
    const QString school = app.school.CurrentSchoolNumber;
    if (!kTransitionSections.contains(classSection)) {
        const auto done = app.db.SurveyDb->execute(zero, {classId, school});
        return done.ok() ? platform::Status{} : platform::Status{done.error()};
    }
    // Without a row number there is no single row to clear, and with a listed school form the
    // counts are legitimate, so nothing is written and the call succeeds.
    if (originRowNumber.isNull() || !originRowNumber.isValid() || OriginDetailCodes().contains(originSchoolForm))
        return {};
    // The added condition brings a third placeholder, so the row number must come last in the
    // list.
    const auto done = app.db.SurveyDb->execute(zero + u" AND K82SATZID = ?", {classId, school, originRowNumber});
    return done.ok() ? platform::Status{} : platform::Status{done.error()};
}

// Grade "05", parallel "a" and part class "1" read "Klasse 05a1". The vocational window ignores
// the parallel and puts a blank before the part class, giving "Klasse X 1" for designation "X".
QString ClassLabelText(bool vocational, const QString& gradeOrDesignation, const QString& parallel,
                       const QString& partClass)
{
    if (vocational)
        return u"Klasse " + gradeOrDesignation + u' ' + partClass;
    return u"Klasse " + gradeOrDesignation + parallel + partClass;
}

// --- closing -----------------------------------------------------------

platform::Status CloseClassWindowSteps(core::App& app, bool vocational)
{
    platform::Status first;
    // Remembers the first failure only. The steps after it still run, so the rule tables are
    // released even when a derivation fails, and the caller learns of the earliest cause.
    auto keep = [&first](const platform::Status& s) {
        if (!s.ok() && first.ok())
            first = s;
    };
    const core::SchoolContext& school = app.school;
    if (!vocational)
        keep(DeriveClassCategory(app));
    // Waldorf schools are left out only in the general window; the vocational flag overrides the
    // school's kind here.
    if (vocational || !school.IsWaldorfSchool)
        keep(maintenance::DeriveGermanSupportGroups(app));
    // In the general window adult education colleges and Waldorf schools have no migration rows to
    // bring up to date. The option and an open survey database are needed as well.
    const bool migrationSchool = vocational || (!school.IsAdultEducationCollege && !school.IsWaldorfSchool);
    if (migrationSchool && app.options.MigrationSheetOption && app.db.SurveyDb) {
        const auto classes = app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"),
                                                        {school.CurrentSchoolNumber});
        // Without a counted class the sync is skipped, and the closing steps go on.
        if (classes.ok() && classes.value() > 0) {
            app.TotalCheckRunning.clear();
            keep(SyncMigrationRows(app));
        }
    }
    // The rule tables the window's checks loaded.
    plausi::PlausiState& state = plausi::State(app);
    // The catalogue is emptied as a whole, whereas the rule tables are released by name below. A
    // table that a check of this window newly loads has to be added to the matching list, or it
    // stays in memory after closing.
    state.catalogue.clear();
    QStringList released;
    if (vocational) {
        released = {QStringLiteral("Herkunftsschulform"), QStringLiteral("Herkunftsart"),
                    QStringLiteral("Nationalitaeten"),    QStringLiteral("KB_Fehler1"),
                    QStringLiteral("KB_Fehler2"),         QStringLiteral("GliederungPlain"),
                    QStringLiteral("RA2_Fehler"),         QStringLiteral("SA_Fehler1"),
                    QStringLiteral("SA_Fehler2"),         QStringLiteral("SA_Fehler3"),
                    QStringLiteral("SB_Fehler1"),         QStringLiteral("SB_Fehler2"),
                    QStringLiteral("SB_Fehler3"),         QStringLiteral("Gliederung_TZ"),
                    QStringLiteral("ZulJG_AuslBG")};
        if (school.SchoolForm == u"SB")
            released << QStringLiteral("KC_Fehler");
    } else {
        released = {QStringLiteral("Herkunftsschulform"), QStringLiteral("Herkunftsart"),
                    QStringLiteral("Nationalitaeten"),    QStringLiteral("GliederungFlag14"),
                    QStringLiteral("ZulKlArt"),           QStringLiteral("ZulJahrgaenge"),
                    QStringLiteral("CA1_Fehler"),         QStringLiteral("CC_Fehler"),
                    QStringLiteral("CD_Fehler"),          QStringLiteral("CE_Fehler")};
        // The general window's list has two endings: adult education colleges release their own
        // mark and error tables, the other schools the pupil tables and FF_Fehler.
        if (school.IsAdultEducationCollege)
            released << QStringLiteral("SF_Kennzeichen") << QStringLiteral("FF_Fehler1_WB")
                     << QStringLiteral("FF_Fehler2_WB") << QStringLiteral("FF_Fehler3_WB");
        else
            released << QStringLiteral("PrimSEKI_Schueler") << QStringLiteral("SEKII_Schueler")
                     << QStringLiteral("FF_Fehler");
    }
    for (const QString& name : std::as_const(released))
        state.rules.release(name);
    // Runs last, after the steps that write, and also when one of them has failed. Its outcome
    // does not enter the returned status, which speaks only for the steps passed to keep.
    core::ReorganiseData(app, 2);
    return first;
}

Message InvalidDateEntryMessage()
{
    Message m;
    m.text = QStringLiteral("Ungültige Datum/Zeit-Angabe!");
    m.icon = Icon::Critical;
    m.buttons = platform::ui::Buttons::OkCancel;
    return m;
}

}  // namespace surveys::kld
