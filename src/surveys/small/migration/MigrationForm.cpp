/*
 * Supplies what a grid over the Satz98 rows of a school needs: statements, column layout, filter
 * rules, texts, sums, the check of typed counts and deletion. MigrationSelect() is the common base
 * of the list and of the filter, so the field names used in the column and filter functions must
 * match it. The sums are read anew from the database on each call and are zero or empty when a
 * read fails. Deleting works on two databases and reports its error, and only a successful
 * deletion marks the total check as changed.
 */
#include "surveys/small/migration/MigrationForm.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/kld/MigrationClassRows.h"

namespace surveys::small::migration {

using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::Message;

namespace {

// Null and text that is no number count as 0; a fraction is cut off, so 12.9 gives 12.
qint64 Number(const QVariant& v)
{
    if (platform::db::isNull(v))
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? static_cast<qint64>(d) : 0;
}

// Accepts the forms in which a yes/no field can arrive as text: Jet's -1, 1, and the English or
// German word in either case. Null and anything else mean no.
bool IsTrue(const QVariant& v)
{
    if (platform::db::isNull(v))
        return false;
    const QString t = v.toString().trimmed();
    return t == u"-1" || t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0
           || t.compare(u"wahr", Qt::CaseInsensitive) == 0;
}

// The IsNull part is needed because in SQL a comparison with Null is not true: without it, classes
// with an empty K81SGL would drop out.
const QString kNotZ01 = QStringLiteral("(IsNull(K81SGL) Or K81SGL <> 'Z01')");

}  // namespace

QString MigrationSelect()
{
    // KurzBezBK is computed from two fields; & treats Null as empty text, so a missing part does
    // not make the whole designation Null. The statement has no condition, and callers append
    // theirs with a leading blank.
    return QStringLiteral(
        "Select X98SATZ81ID, zSNR, X98KLAKX, X98XYKL & X98TK As KurzBezBK, X98PER, X98ZG, X98ZVG, X98ZWG, X98ZNG, "
        "X98SIE, X98SI1E, X98SI2E, X98NDVS, HFehler, MFehler, Hinweis, geprüft, geaendert From SATZ98");
}

QString MigrationListStatement()
{
    return MigrationSelect() + u" WHERE zSNR = ? order by X98SORT, X98KLAKX";
}

// Both key columns are in the table for either kind of school; the flag decides which one is
// hidden. The fields in the hidden list are still selected, so their values stay available with
// the row.
common::ColumnTable MigrationColumns(bool vocational)
{
    using common::ColumnDef;
    using common::ColumnStyle;
    common::ColumnTable t;
    t.errorColumn = true;
    t.hidden = {QStringLiteral("X98SATZ81ID"), QStringLiteral("zSNR"),    QStringLiteral("X98ZVG"),
                QStringLiteral("X98ZWG"),      QStringLiteral("X98ZNG"),  QStringLiteral("X98SI1E"),
                QStringLiteral("X98SI2E"),     QStringLiteral("HFehler"), QStringLiteral("MFehler"),
                QStringLiteral("Hinweis"),     QStringLiteral("geprüft"), QStringLiteral("geaendert")};
    ColumnDef key;
    key.field = QStringLiteral("X98KLAKX");
    // Widths are in twips, 1440 to the inch: 900 twips are 60 pixels at 96 dpi.
    key.twips = 900;
    key.greyReadOnly = true;
    key.hidden = vocational;
    key.alignment = Qt::AlignCenter;
    t.columns.append(key);
    // The copy takes over width, grey read-only look and alignment, so hidden has to be set to the
    // opposite of the key column.
    ColumnDef designation = key;
    designation.field = QStringLiteral("KurzBezBK");
    designation.hidden = !vocational;
    t.columns.append(designation);
    for (const QString& field : kMigrationCounts) {
        ColumnDef c;
        c.field = field;
        c.twips = 1825;
        c.style = ColumnStyle::Integer;
        t.columns.append(c);
    }
    return t;
}

// The first column must be the one MigrationColumns() leaves visible, so both functions have to be
// called with the same flag.
QStringList MigrationVisibleOrder(bool vocational)
{
    QStringList order = {vocational ? QStringLiteral("KurzBezBK") : QStringLiteral("X98KLAKX"),
                         QString::fromUtf16(kPupilsColumn), QString::fromUtf16(kForeignersColumn)};
    order += kMigrationCounts;
    order.append(QString::fromUtf16(common::kErrorColumn));
    return order;
}

common::FilterParameters MigrationFilterParameters()
{
    // The parts after the base query begin with a blank so that they can be joined to it. The
    // order is that of MigrationListStatement(), so setting or resetting a filter keeps the rows
    // in the same sequence.
    common::FilterParameters p;
    p.baseQuery = MigrationSelect();
    p.schoolCondition = QStringLiteral(" WHERE zSNR = ?");
    p.criteriaFirst = true;
    p.filterOrder = QStringLiteral(" order by X98SORT, X98KLAKX");
    p.resetOrder = QStringLiteral(" order by X98SORT, X98KLAKX");
    p.findingsColumns = {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")};
    // A header click keeps an active filter.
    p.sortStart = common::SortStart::ShownList;
    p.ctrlAddsColumn = true;
    return p;
}

platform::grid::FilterColumn MigrationFilterColumn(const QString& column)
{
    using platform::grid::FilterKind;
    platform::grid::FilterColumn c;
    c.field = column;
    // KurzBezBK is an alias, and Jet does not know aliases in a WHERE clause, so the condition
    // must repeat the expression from MigrationSelect().
    if (column.compare(u"KurzBezBK", Qt::CaseInsensitive) == 0) {
        c.expression = QStringLiteral("X98XYKL & X98TK");
        c.kind = FilterKind::Text;
    } else if (column == QStringView(common::kErrorColumn)) {
        // The error column is no single field; its filter works on the three findings fields,
        // taken from MigrationFilterParameters() so that both stay alike.
        c.kind = FilterKind::Findings;
        c.findingsColumns = MigrationFilterParameters().findingsColumns;
    } else if (column == QStringView(kPupilsColumn) || column == QStringView(kForeignersColumn)) {
        c.kind = FilterKind::None;
    } else if (kMigrationCounts.contains(column, Qt::CaseInsensitive)) {
        c.kind = FilterKind::Number;
    } else {
        c.kind = FilterKind::Text;
    }
    return c;
}

// Gives the choices for a column's filter list: a statement with one placeholder for the school
// number, or fixed items. Columns without a case here get neither. The statements read the class
// data in Satz81, so a class can be offered even if it has no Satz98 row.
MigrationFilterList MigrationFilterListOf(const QString& column)
{
    MigrationFilterList l;
    if (column.compare(u"X98KLAKX", Qt::CaseInsensitive) == 0) {
        l.statement = QStringLiteral(
            "Select distinct K81KLAK & K81TK From Satz81 Where zSNR = ? Order by K81KLAK & K81TK");
        l.listWidthTwips = 1500;
    } else if (column.compare(u"KurzBezBK", Qt::CaseInsensitive) == 0) {
        // The same exclusion of 'Z01' as in kNotZ01, written out here; a change to one has to be
        // made in the other.
        l.statement = QStringLiteral("Select distinct K81XYKL & K81TK From Satz81 Where zSNR = ? And (IsNull(K81SGL) "
                                     "Or K81SGL <> 'Z01') Order by K81XYKL & K81TK");
        l.listWidthTwips = 1500;
    } else if (column == QStringView(common::kErrorColumn)) {
        l.items = {QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")};
        l.listWidthTwips = 1200;
        l.visibleRows = 2;
    }
    return l;
}

QString MigrationCaption()
{
    return QStringLiteral("Zuwanderungsgeschichte");
}

// The leading line breaks push a caption down inside its header cell. A label not in the table
// gives an empty text, as Label0 does.
QString HeaderCaption(const QString& label)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("Label0"), QString()},
        {QStringLiteral("Label1"), QStringLiteral("\n\n\nKlassen-\nkurzbe-\nzeich-\nnung")},
        {QStringLiteral("Label19"), QStringLiteral("\n\n\nSchüler\nzusammen\nSp.510\nKLD323")},
        {QStringLiteral("Label18"), QStringLiteral("\n\n\nAusländer\n\nSp.870\nKLD323")},
        {QStringLiteral("Label1_7"), QStringLiteral("Schülerinnen und Schüler mit Zuwanderungsgeschichte\n")},
        {QStringLiteral("Label2"), QStringLiteral("\n\n\nzusammen 1)")},
        {QStringLiteral("Label11"), QStringLiteral("darunter 2)\n")},
        {QStringLiteral("Label12"), QStringLiteral("\n\nnicht in Deutschland geboren\nmit Zuzug")},
        {QStringLiteral("Label13"),
         QStringLiteral("\nmit mindestens einem \nnicht in Deutschland \ngeborenen und\nzugezogenem\nElternteil")},
        {QStringLiteral("Label8"), QStringLiteral("\nmit\nnichtdeutscher\nVerkehrssprache\nin der Familie")},
        {QStringLiteral("Label14"), QStringLiteral("\n\n\n\n\n\n\nFehler")},
    };
    return captions.value(label);
}

QString Footnote1()
{
    // Each item stands on a line of its own.
    return QStringLiteral(
        "1) Jede Schülerin bzw. jeder Schüler der Klasse bzw. Teilklasse ist hier zu zählen, wenn einer oder mehrere "
        "der folgenden Sachverhalte zutrifft/zutreffen\n"
        "- nicht in Deutschland geboren mit Zuzug\n"
        "- mindestens ein Elternteil ist nicht in Deutschland geborenen und zugezogen\n"
        "- nichtdeutsche Verkehrssprache in der Familie");
}

QString Footnote2()
{
    return QStringLiteral(
        "2) Hier werden die Gründe für eine vorliegende Zuwanderungsgeschichte einzeln abgefragt. Die Gründe sind "
        "jeweils für sich zu betrachten. Für jede Schülerin bzw. jeden Schüler können ein, zwei oder alle drei Gründe "
        "vorliegen.");
}

QString ControlSumButtonCaption()
{
    return QStringLiteral("Summe der Schüler mit\nZuwanderungsgeschichte");
}

// Columns without an entry get an empty tip. The lookup is case-sensitive, unlike the field
// comparisons of the filter functions: "x98per" finds nothing.
QString FooterTip(const QString& column)
{
    static const QHash<QString, QString> tips = {
        {QString::fromUtf16(kPupilsColumn), QStringLiteral("Summe der Schüler")},
        {QString::fromUtf16(kForeignersColumn), QStringLiteral("Summe der Ausländer")},
        {QStringLiteral("X98PER"), QStringLiteral("Summe der Personen insgesamt")},
        {QStringLiteral("X98ZG"), QStringLiteral("Schüler insg. mit eigenem Zuzug")},
        {QStringLiteral("X98SIE"), QStringLiteral(" min. ein Elternteil nicht in Deutschland geboren")},
        {QStringLiteral("X98NDVS"), QStringLiteral("nicht deutsche Verkehrssprache in der Familie")},
    };
    return tips.value(column);
}

// Adds up pupils and foreigners in one pass, both for the school and per class key. The two can
// differ: with one class of 20 and a "Z01" class of 5, a general school gets a school total of 20,
// while its class entries add up to 25.
ClassSums LoadClassSums(core::App& app)
{
    ClassSums s;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return s;
    const bool vocational = app.school.IsVocationalCollege;
    auto rs = db->openRecordset(
        QStringLiteral("SELECT K81JG, K81P, K81TK, K81KLAK, K81SGL, K81S, K81AL FROM Satz81 WHERE zSNR = ?"),
        {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return s;
    platform::db::Recordset& r = *rs.value();
    // If the walk breaks off, the partial sums are thrown away, so a caller does not get totals of
    // only some rows.
    if (platform::Status walked = platform::db::ForEachRow(r, [&] {
        using platform::db::toText;
        const bool z01 = toText(r.value(4)) == u"Z01";
        const qint64 pupils = Number(r.value(5));
        const qint64 foreigners = Number(r.value(6));
        if (!z01) {
            s.schoolPupils += pupils;
            s.schoolForeigners += foreigners;
        }
        // The general key counts every class; the vocational one leaves "Z01" out.
        if (vocational && z01)
            return;
        // A vocational key is K81KLAK and K81TK, a general one K81JG, K81P and K81TK, joined
        // without separators.
        const QString key = vocational ? QString(toText(r.value(3)) + toText(r.value(2)))
                                       : QString(toText(r.value(0)) + toText(r.value(1)) + toText(r.value(2)));
        // Keys are stored in upper case, so a lookup has to use upper case too. Rows whose keys
        // differ only in case add up: "05A" with 20 and "05a" with 8 give 28 under "05A".
        s.pupils[key.toUpper()] += pupils;
        s.foreigners[key.toUpper()] += foreigners;
    }); !walked.ok())
        return ClassSums{};
    return s;
}

// For a school without rows the query still returns one row, filled with Null, which Number()
// turns into zeros.
MigrationSums LoadMigrationSums(core::App& app)
{
    MigrationSums s;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return s;
    auto rs = db->openRecordset(QStringLiteral("SELECT SUM(X98PER), SUM(X98ZG), SUM(X98SIE), SUM(X98NDVS) FROM SATZ98 "
                                               "WHERE zSNR = ?"),
                                {app.school.CurrentSchoolNumber});
    if (!rs.ok() || rs.value()->eof())
        return s;
    const platform::db::Recordset& r = *rs.value();
    s.X98PER = Number(r.value(0));
    s.X98ZG = Number(r.value(1));
    s.X98SIE = Number(r.value(2));
    s.X98NDVS = Number(r.value(3));
    return s;
}

// A closed database and a failed query also give 0, so callers cannot tell them from a school
// without classes.
int ClassCount(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return 0;
    auto n = db->scalar(u"SELECT Count(*) FROM Satz81 WHERE zSNR = ? And " + kNotZ01,
                        {app.school.CurrentSchoolNumber});
    return n.ok() ? n.value().toInt() : 0;
}

// Synchronises the rows only if there are classes to take them from; otherwise it tells the user.
// The count is returned so that the caller can act on 0. A failure of the synchronisation is not
// passed on.
int PrepareMigrationRows(core::App& app)
{
    const int classes = ClassCount(app);
    if (classes != 0) {
        // Opened by the user, the rows of classes without counts stay.
        app.TotalCheckRunning.clear();
        (void)kld::SyncMigrationRows(app);
    } else {
        app.ui.show({.text = QStringLiteral("         Es sind keine KLD-Daten vorhanden!\nEs können daher keine Klassen "
                                            "vorgegeben werden!\n"),
                     .title = QStringLiteral("Hinweis"),
                     .icon = Icon::Warning});
    }
    return classes;
}

// As Windows colour numbers, with red in the lowest byte, 255 is pure red and 16744703 (0xFF80FF)
// a light magenta, used when the option for red weakness is on.
quint32 ControlSumColour(core::App& app, bool agrees)
{
    if (agrees)
        return kControlSumAgrees;
    return app.options.RedWeaknessColours ? 16744703u : 255u;
}

// Shows agreement only if the sum of X98PER equals the control number and the number is confirmed.
// With 40 on both sides but no confirmation it still shows disagreement. So does a school without
// a Satz84 row, since confirmed then stays false.
quint32 ControlSumButtonColour(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return ControlSumColour(app, false);
    const QString number = app.school.CurrentSchoolNumber;
    auto persons = db->scalar(QStringLiteral("SELECT Sum(X98PER) FROM Satz98 WHERE zSNR = ?"), {number});
    auto totals = db->openRecordset(QStringLiteral("SELECT K84ZUW, K84ZUW_JN FROM Satz84 WHERE zSNR = ?"), {number});
    qint64 control = 0;
    bool confirmed = false;
    if (totals.ok()) {
        // DSum over every row of the school; DLookup the first.
        platform::db::Recordset& r = *totals.value();
        // Should the school have several rows, their numbers are added, but only the first row's
        // confirmation counts.
        bool first = true;
        if (platform::Status walked = platform::db::ForEachRow(r, [&] {
            control += Number(r.value(0));
            if (first)
                confirmed = IsTrue(r.value(1));
            first = false;
        }); !walked.ok())
            return ControlSumColour(app, false);
    }
    const qint64 sum = persons.ok() ? Number(persons.value()) : 0;
    return ControlSumColour(app, sum == control && confirmed);
}

// Checks a typed count and rewrites value in place as an int; an empty entry becomes 0. On refusal
// value stays as typed, and the result is that of refuse().
bool ValidateMigrationCount(common::EntryRefusals& refusals, QVariant& value)
{
    refusals.begin();
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    bool digits = true;
    // Compares with 0 to 9 directly, because QChar::isDigit() also accepts digits of other
    // scripts. A minus sign fails here too.
    for (QChar c : text)
        digits = digits && c >= u'0' && c <= u'9';
    // Text with other characters or more than six digits becomes -1 and is refused below. "0032"
    // gives 32, while "40000" is converted but exceeds 32767, the largest 16-bit integer.
    const qint64 n = digits && text.size() <= 6 ? text.toLongLong() : -1;
    if (n < 0 || n > 32767)
        return refusals.refuse(common::EntryMessage(QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein.")));
    value = static_cast<int>(n);
    return true;
}

void MigrationRowStored(core::App& app)
{
    plausi::MarkFormEdited(app, kMigrationBeleg);
}

// Names the number only for more than one row: 3 gives the warning with "3", while 1 or less gives
// the plain question.
Message DeleteQuestion(int selected)
{
    const QString text = selected > 1 ? QString(u"Achtung!\nEs sind " + QString::number(selected)
                                                 + u" Datensätze selektiert.\n\nAlle selektierten Datenzeilen löschen?")
                                      : QStringLiteral("Datensatz löschen?");
    return {.text = text, .title = QStringLiteral("Klassendaten löschen"), .icon = Icon::Question, .buttons = Buttons::YesNo};
}

// The keys are X98KLAKX values of the current school. An empty list counts as success and changes
// nothing, not even the mark for the total check.
platform::Status DeleteMigrationRows(core::App& app, const QStringList& keys)
{
    if (keys.isEmpty())
        return {};
    const QString number = app.school.CurrentSchoolNumber;
    // The findings are in the admin database and the rows in the survey database, so the work runs
    // under transactions on both. The callback stops at the first error and returns it, which
    // tells the wrapper that the work failed.
    const platform::Status done = core::InSurveyAndAdminTransactions(app, [&]() -> platform::Status {
        for (const QString& key : keys) {
            // The findings are found by the same key as the row, so both statements need the same
            // school and key; otherwise findings would remain for a row that is gone.
            auto findings = app.db.AdminDb->execute(
                QStringLiteral("Delete * From PlausiTabelle WHERE zSNR = ? And Id = ?;"), {number, key});
            if (!findings.ok())
                return findings.error();
            auto row = app.db.SurveyDb->execute(QStringLiteral("Delete * From Satz98 WHERE zSNR = ? And X98KLAKX = ?;"),
                                                {number, key});
            if (!row.ok())
                return row.error();
        }
        return {};
    });
    if (done.ok())
        plausi::MarkTotalCheckChanged(app);
    return done;
}

Message KeyColumnRefusal()
{
    return {.text = QStringLiteral("Dieses Feld kann hier nicht geändert werden"),
            .title = QStringLiteral("Bitte beachten"),
            .icon = Icon::Information};
}

// Suits the pupils and foreigners columns, which MigrationFilterColumn() gives the kind None.
Message NoFilterOnColumn()
{
    return {.text = QStringLiteral("Auf Diese Spalte kann kein Filter gesetzt werden."),
            .title = QStringLiteral("Bitte beachten"),
            .icon = Icon::Information};
}

}  // namespace surveys::small::migration
