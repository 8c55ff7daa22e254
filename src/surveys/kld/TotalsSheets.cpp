/*
 * Describes the pupil totals sheets as plain data and moves their counts between the window and
 * the survey database. A builder function for each school kind fills a TotalsSheet, TotalsSheetFor
 * picks one by form name, and the Enter path, the Select column list and the Null columns of a new
 * row all follow from that data. Loading has to come before saving: LoadTotalsSheet makes a
 * missing Satz84 row, while SaveSchoolTotals is a plain UPDATE and adds none. Smaller functions
 * serve the address grid with its query, the class pupils per address, the check of a typed count
 * and the stamp of a changed row.
 */
#include "surveys/kld/TotalsSheets.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "surveys/kld/ClassToolsSupport.h"

#include <cmath>

namespace surveys::kld {

namespace {

using platform::Status;

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The label of line 94 on every sheet that has it.
const char16_t* const kIntensiveSupportLabel =
    u"Schüler/\n-innen mit\nintensivpä-\ndagogischer\nFörderung bei\nSchwerst-\nbehinderung";

// Derives the female column from the total column by adding "W": "K84S" gives "K84SW". A pair of
// columns that breaks this naming needs its female column set afterwards, as hiddenLine does.
TotalsSheetLine line(const char16_t* code, const QString& label, const char16_t* total, int totalSum = -1,
                     int femaleSum = -1)
{
    TotalsSheetLine l;
    l.code = s(code);
    l.label = label;
    l.total = s(total);
    l.female = l.total + u'W';
    l.totalSum = totalSum;
    l.femaleSum = femaleSum;
    return l;
}

// Takes the female column as an argument because the "W" rule fails for one pair: "K84INTL"
// belongs to "K84INTW", not to "K84INTLW". EnterOrder passes over the line, so Enter does not
// reach its boxes.
TotalsSheetLine hiddenLine(const char16_t* code, const char16_t* label, const char16_t* total,
                           const char16_t* female)
{
    TotalsSheetLine l = line(code, s(label), total);
    l.female = s(female);
    l.hidden = true;
    return l;
}

// Leaves the total column empty, which is how EnterOrder and setBoxHelp recognise a line without
// boxes. The sums may still be set, so a heading can show class totals.
TotalsSheetLine heading(const QString& label, int totalSum = -1, int femaleSum = -1)
{
    TotalsSheetLine l;
    l.label = label;
    l.totalSum = totalSum;
    l.femaleSum = femaleSum;
    return l;
}

// Puts the columns shared by the sheets around the given ones: {K84S} becomes "zSNR, K84S, K84DIV,
// K84OAGR, K84Version, ...". LoadTotalsSheet places the text directly between "Select" and "From",
// so each name must be a column of Satz84.
QString columnsOf(std::initializer_list<const char16_t*> middle)
{
    QStringList c{QStringLiteral("zSNR")};
    for (const char16_t* m : middle)
        c << s(m);
    c << QStringLiteral("K84DIV") << QStringLiteral("K84OAGR") << QStringLiteral("K84Version")
      << QStringLiteral("K84VersBuild") << QStringLiteral("HFehler") << QStringLiteral("MFehler")
      << QStringLiteral("Hinweis");
    return c.join(u", ");
}

const QString kGeneralColumns =
    columnsOf({u"K84S", u"K84SW", u"K84AS", u"K84ASW", u"K84AL", u"K84ALW", u"K84BEH", u"K84BEHW", u"K84GEMU",
               u"K84GEMUW", u"K84FODU", u"K84FODUW", u"K84GTS", u"K84GTSW"});

// The lines 91, 93 and 94 that most sheets share.
QVector<TotalsSheetLine> commonLines(const QString& intensiveLabel)
{
    return {line(u"91", QStringLiteral("Schüler/-innen insgesamt"), u"K84S", 0, 1),
            line(u"93", QStringLiteral("Ausländer/-innen"), u"K84AL", 4, 5),
            line(u"94", intensiveLabel, u"K84BEH", 6, 7)};
}

TotalsSheetLine supportFocusLine()
{
    return line(u"100", QStringLiteral("Schüler/-innen mit Förderschwerpunkt"), u"K84GEMU", 16, 17);
}

// Adds the two gender columns to every list, so that a new row holds them as Null too. Lists put
// together without this function have to name them themselves, as the adult education and
// vocational sheets do.
QStringList nulls(std::initializer_list<const char16_t*> columns)
{
    QStringList out;
    for (const char16_t* c : columns)
        out << s(c);
    return out << QStringLiteral("K84DIV") << QStringLiteral("K84OAGR");
}

// Turns each number into two column names: 95 gives "K84X95" and "K84X95W".
QStringList pairs(std::initializer_list<int> numbers)
{
    QStringList out;
    for (int n : numbers)
        out << u"K84X" + QString::number(n) << u"K84X" + QString::number(n) + u'W';
    return out;
}

// Works on the lines present at the time of the call, so it has to follow the last line added.
// Hidden lines get the help id as well; headings are skipped because they have no box.
void setBoxHelp(TotalsSheet& sheet, const QString& helpId)
{
    for (TotalsSheetLine& l : sheet.lines)
        if (!l.total.isEmpty())
            l.boxHelpId = helpId;
}

TotalsSheet general(const core::SchoolContext& school)
{
    TotalsSheet t;
    t.form = QStringLiteral("frmKLD323_SU");
    t.caption = QStringLiteral("Schülergesamtzahlen");
    t.lines = commonLines(s(kIntensiveSupportLabel));
    t.lines << supportFocusLine()
            << hiddenLine(u"102", u"Teilnehmer/-innen am BUS-Projekt", u"K84BUS", u"K84BUSW")
            << hiddenLine(u"103", u"Integrative Lerngruppen", u"K84INTL", u"K84INTW");
    t.columns = kGeneralColumns;
    t.nullColumns = nulls({u"K84S", u"K84SW", u"K84AL", u"K84ALW", u"K84BEH", u"K84BEHW", u"K84GEMU", u"K84GEMUW"});
    // The one-letter codes carry a trailing blank and the comparison is exact, so "G" without the
    // blank would not be found and the sheet would stay without a help id.
    static const QStringList withHelp = {QStringLiteral("G "), QStringLiteral("V "), QStringLiteral("H "),
                                         QStringLiteral("R "), QStringLiteral("GE"), QStringLiteral("GY"),
                                         QStringLiteral("SK")};
    if (withHelp.contains(school.SchoolForm))
        t.helpId = QStringLiteral("323013191");
    // K84GEMUW is the last box of the visible lines. For this school form Enter therefore stays
    // there and does not go on to K84DIV and K84OAGR, which EnterOrder puts behind it.
    if (school.SchoolForm == u"G ")
        t.enterStopsAt = QStringLiteral("K84GEMUW");
    return t;
}

TotalsSheet specialNeeds()
{
    TotalsSheet t;
    t.form = QStringLiteral("frmKLD323S_SU");
    t.caption = QStringLiteral("Schülergesamtzahlen");
    t.lines = commonLines(u"\n\n" + s(kIntensiveSupportLabel));
    t.lines << hiddenLine(u"102", u"Teilnehmer/-innen am BUS-Projekt", u"K84BUS", u"K84BUSW");
    t.columns = columnsOf({u"K84S", u"K84SW", u"K84AS", u"K84ASW", u"K84AL", u"K84ALW", u"K84BEH", u"K84BEHW",
                           u"K84GTS", u"K84GTSW"});
    t.nullColumns = nulls({u"K84S", u"K84SW", u"K84AL", u"K84ALW", u"K84BEH", u"K84BEHW"});
    setBoxHelp(t, QStringLiteral("323033191"));
    return t;
}

// The one sheet that asks for survey colours and for the address grid with clicks on the count
// only. SurveyBoxColour supplies the colours.
TotalsSheet specialNeedsSgSr()
{
    TotalsSheet t;
    t.form = QStringLiteral("frmKLD323_85_SU");
    t.caption = QStringLiteral("Schülergesamtzahlen");
    t.lines = commonLines(s(kIntensiveSupportLabel));
    t.columns = columnsOf({u"K84S", u"K84SW", u"K84AS", u"K84ASW", u"K84AL", u"K84ALW", u"K84BEH", u"K84BEHW"});
    t.nullColumns = nulls({u"K84S", u"K84SW", u"K84AL", u"K84ALW", u"K84BEH", u"K84BEHW"});
    t.helpId = QStringLiteral("323033191");
    t.addressGrid = AddressGridStyle::CountOnly;
    t.coloursBySurvey = true;
    return t;
}

// For school kind "S" the support focus line is hidden and its two columns drop out of the Null
// list. Both choices hang on the same flag and must stay in step, so that a new row is given Null
// just for the boxes that are shown. The code is trimmed first, so padding does not matter here.
TotalsSheet waldorf(const core::SchoolContext& school)
{
    const bool specialNeedsKind = school.SchoolKindCode.trimmed() == u"S";
    TotalsSheet t;
    t.form = QStringLiteral("frmKLD323W_SU");
    t.caption = QStringLiteral("Schülergesamtzahlen");
    t.lines = commonLines(s(kIntensiveSupportLabel));
    TotalsSheetLine focus = supportFocusLine();
    focus.hidden = specialNeedsKind;
    t.lines << focus << hiddenLine(u"103", u"Integrative Lerngruppen", u"K84INTL", u"K84INTW");
    t.columns = kGeneralColumns;
    t.nullColumns = specialNeedsKind
                        ? nulls({u"K84S", u"K84SW", u"K84AL", u"K84ALW", u"K84BEH", u"K84BEHW"})
                        : nulls({u"K84S", u"K84SW", u"K84AL", u"K84ALW", u"K84BEH", u"K84BEHW", u"K84GEMU",
                                 u"K84GEMUW"});
    setBoxHelp(t, QStringLiteral("323033192"));
    return t;
}

TotalsSheet adultEducation()
{
    TotalsSheet t;
    t.form = QStringLiteral("frmKLD323WBK_SU");
    t.caption = QStringLiteral("Gesamtzahlen der Studierenden");
    // In the order Enter walks the boxes.
    t.lines = {line(u"91", QStringLiteral("Insgesamt"), u"K84S", 0, 1),
               line(u"95", QStringLiteral("Vollbeleger"), u"K84X95", 8, 9),
               line(u"96", QStringLiteral("Teilbeleger"), u"K84X96", 10, 11),
               line(u"93", QStringLiteral("Ausländer"), u"K84AL", 4, 5),
               line(u"99", QStringLiteral("nachrichtlich: Studier., die während des lfd. Semesters beurlaubt sind"),
                    u"K84X99")};
    // K84X97 and K84X98 have no line on this sheet, yet they are read here and set to Null in a
    // new row below.
    t.columns = columnsOf({u"K84S", u"K84SW", u"K84AS", u"K84ASW", u"K84AL", u"K84ALW", u"K84X95", u"K84X95W",
                           u"K84X96", u"K84X96W", u"K84X97", u"K84X97W", u"K84X98", u"K84X98W", u"K84X99",
                           u"K84X99W"});
    t.nullColumns = QStringList{QStringLiteral("K84S"), QStringLiteral("K84SW"), QStringLiteral("K84AL"),
                                QStringLiteral("K84ALW")}
                    + pairs({95, 96, 97, 98, 99}) + QStringList{QStringLiteral("K84DIV"), QStringLiteral("K84OAGR")};
    t.helpId = QStringLiteral("323043191");
    // Set here because TotalsSheetFor fills in the wording for "Schüler" only where a builder left
    // this text empty.
    t.genderLabelStart = QStringLiteral("Studierende insgesamt mit dem Geschlecht ");
    return t;
}

TotalsSheet vocational()
{
    const QString threeEmpty = QStringLiteral("\n\n\n");
    TotalsSheet t;
    t.form = QStringLiteral("frmKLD323B_SU");
    t.caption = QStringLiteral("Schülergesamtzahlen");
    const QString expected = QStringLiteral("weitere zu\nerwartende\nSchülerzahl");
    const QString actual = QStringLiteral("tatsächliche\nSchülerzahl");
    t.lines = {line(u"91", threeEmpty + u"Schüler/-innen insges.", u"K84S", 0, 1),
               line(u"93", threeEmpty + u"Aus-\nländer/\n-innen", u"K84AL", 4, 5),
               line(u"94", u'\n' + s(kIntensiveSupportLabel), u"K84BEH", 6, 7),
               heading(QStringLiteral("Teilzeitberufsschule\nSGL=A01-A04,A13")),
               line(u"98", threeEmpty + u"Ausländer/-innen", u"K84X98", 14, 15),
               heading(QStringLiteral("Vollzeitberufsschule\n    SGL=A12")),
               line(u"101", threeEmpty + u"Ausländer/-innen", u"K84X101", 26, 27),
               heading(QStringLiteral("Berufsschule SGL=A12"), 32, 33),
               line(u"105", actual, u"K84X105"),
               line(u"107", expected, u"K84X107"),
               heading(QStringLiteral("Berufsschule SGL=A13"), 34, 35),
               line(u"108", actual, u"K84X108"),
               line(u"109", expected, u"K84X109"),
               line(u"110", QStringLiteral("zu erwartende\nSchülerzahl\nvon Maßnah-\nmenträgern"), u"K84X110")};
    // Reads the whole Satz84 row, so the loaded row map also has keys that belong to no box of the
    // sheet.
    t.columns = QStringLiteral("*");
    t.nullColumns = QStringList{QStringLiteral("K84S"), QStringLiteral("K84SW"), QStringLiteral("K84AL"),
                                QStringLiteral("K84ALW"), QStringLiteral("K84BEH"), QStringLiteral("K84BEHW")}
                    + pairs({98, 101, 105, 107, 108, 109, 110})
                    + QStringList{QStringLiteral("K84DIV"), QStringLiteral("K84OAGR")};
    // From K84OAGR, the last box, Enter goes back to K84S.
    t.enterWraps = true;
    t.withoutZ01 = true;
    return t;
}

}  // namespace

// Compares the form name exactly. A new sheet needs a branch here and its name in
// TotalsSheetForms; nothing ties the two together.
std::optional<TotalsSheet> TotalsSheetFor(const QString& form, const core::SchoolContext& school)
{
    std::optional<TotalsSheet> t;
    if (form == u"frmKLD323_SU")
        t = general(school);
    else if (form == u"frmKLD323S_SU")
        t = specialNeeds();
    else if (form == u"frmKLD323_85_SU")
        t = specialNeedsSgSr();
    else if (form == u"frmKLD323W_SU")
        t = waldorf(school);
    else if (form == u"frmKLD323WBK_SU")
        t = adultEducation();
    else if (form == u"frmKLD323B_SU")
        t = vocational();
    if (t && t->genderLabelStart.isEmpty())
        t->genderLabelStart = QStringLiteral("Schüler insgesamt mit dem Geschlecht ");
    return t;
}

QStringList TotalsSheetForms()
{
    return {QStringLiteral("frmKLD323_SU"),  QStringLiteral("frmKLD323S_SU"),   QStringLiteral("frmKLD323_85_SU"),
            QStringLiteral("frmKLD323W_SU"), QStringLiteral("frmKLD323WBK_SU"), QStringLiteral("frmKLD323B_SU")};
}

// Follows the order of the lines, total before female, and ends with the two gender columns.
// Moving a line in a builder therefore moves its boxes in the Enter path. The list holds at least
// those two columns, which lets NextBox take its first element without a test.
QStringList EnterOrder(const TotalsSheet& sheet)
{
    QStringList order;
    for (const TotalsSheetLine& l : sheet.lines)
        if (!l.hidden && !l.total.isEmpty())
            order << l.total << l.female;
    return order << s(kDiverseColumn) << s(kWithoutEntryColumn);
}

QString NextBox(const TotalsSheet& sheet, const QString& column)
{
    const QStringList order = EnterOrder(sheet);
    const qsizetype at = order.indexOf(column);
    // A column outside the order, such as one of a hidden line, keeps the focus where it is. So
    // does the stop box, although another box follows it.
    if (at < 0 || column == sheet.enterStopsAt)
        return column;
    if (at + 1 < order.size())
        return order.at(at + 1);
    return sheet.enterWraps ? order.first() : column;
}

platform::Result<bool> EnsureSchoolTotalsRow(core::App& app, const TotalsSheet& sheet)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen().error();
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    // The count and the insert share one transaction, so the row is added on the basis of what was
    // counted. When a row exists nothing has been written, and the function returns without a
    // commit.
    platform::db::Transaction unit(db);
    if (!unit.started().ok())
        return unit.started().error();
    const auto present = db.countRows(QStringLiteral("SELECT zSNR FROM Satz84 WHERE zSNR = ?"), {school});
    if (!present.ok())
        return present.error();
    if (present.value() > 0)
        return false;
    // The two halves of the statement grow in step, one name and one Null for each column. With
    // K84S alone the result is "INSERT INTO Satz84 (zSNR, K84Version, K84VersBuild, K84S) VALUES
    // (?, ?, ?, Null)". The Nulls are written out, so three parameters are bound however long the
    // list is.
    QString statement = QStringLiteral("INSERT INTO Satz84 (zSNR, K84Version, K84VersBuild");
    QString values = QStringLiteral(") VALUES (?, ?, ?");
    // The columns with a default of 0 are Null too: a count never entered.
    for (const QString& column : sheet.nullColumns) {
        statement += u", " + column;
        values += u", Null";
    }
    const core::ProgramVersion& v = app.version;
    // Major and minor number are joined without a point: 5 and 2 are stored as "52". The revision
    // goes into a column of its own.
    const auto added = db.execute(statement + values + u')', {school, QString(QString::number(v.Major) + QString::number(v.Minor)),
                                                              QString::number(v.Revision)});
    if (!added.ok())
        return added.error();
    if (const Status done = unit.commit(); !done.ok())
        return done.error();
    return true;
}

TotalsSheetData LoadTotalsSheet(core::App& app, const TotalsSheet& sheet)
{
    TotalsSheetData data;
    // An entry just typed into the class grid counts.
    for (const char16_t* window : {u"frmKLD323", u"frmKLD323BK"})
        if (common::SurveyForm* w = common::FindSurveyForm(app.forms, s(window)))
            (void)w->commitGrid(QStringLiteral("Grid1"));
    if (auto totals = ComputeClassTotals(app); totals.ok())
        data.totals = totals.value();

    const core::BoundCriteria ofSchool = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    data.importedDiverse = platform::db::toText(core::DLookup(app, QStringLiteral("K84DIV_SIM"), QStringLiteral("Satz84"),
                                                              ofSchool.criteria, ofSchool.values, app.paths.SurveyDbPath));
    data.importedWithoutEntry =
        platform::db::toText(core::DLookup(app, QStringLiteral("K84OAGR_SIM"), QStringLiteral("Satz84"),
                                           ofSchool.criteria, ofSchool.values, app.paths.SurveyDbPath));

    // Has to run before the Select below, which would otherwise find no row for a school opening
    // the sheet for the first time.
    if (auto created = EnsureSchoolTotalsRow(app, sheet); created.ok())
        data.rowCreated = created.value();
    if (app.db.SurveyDb) {
        auto rs = app.db.SurveyDb->openRecordset(u"Select " + sheet.columns + u" From Satz84 WHERE zSNR = ?",
                                                 {app.school.CurrentSchoolNumber});
        if (rs.ok() && !rs.value()->eof()) {
            const platform::db::Recordset& r = *rs.value();
            for (int i = 0; i < r.fieldCount(); ++i)
                data.row.insert(r.fieldName(i), r.value(i));
        }
        const AddressRowsQuery q = AddressRowsOf(app);
        const auto n = app.db.SurveyDb->countRows(q.statement, q.params);
        // A failed count is treated like no address rows.
        data.hasAddresses = n.ok() && n.value() > 0;
    }
    return data;
}

// Puts the keys of the map into the statement as column names, so they must be Satz84 columns and
// not text typed by a user. Names and values are gathered in the same pass and the school number
// is added last, which keeps the parameters in the order of the question marks. An empty map
// returns success before the database is looked at.
Status SaveSchoolTotals(core::App& app, const QMap<QString, QString>& boxes)
{
    if (boxes.isEmpty())
        return {};
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    QStringList assignments;
    QVariantList params;
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        assignments << it.key() + u" = ?";
        const QString text = it.value().trimmed();
        // An empty box becomes Null and not 0, so that a count never entered can still be told
        // from an entered 0.
        params << (text.isEmpty() ? QVariant() : QVariant(text.toInt()));
    }
    params << app.school.CurrentSchoolNumber;
    return support::execute(*app.db.SurveyDb, u"UPDATE Satz84 SET " + assignments.join(u", ") + u" WHERE zSNR = ?",
                            params);
}

// Only a missing import count suppresses the mark. An empty box beside an import count of "3"
// gives Differs.
ImportCountMark CompareWithImportCount(const QString& entered, const QString& imported)
{
    if (imported.isEmpty())
        return ImportCountMark::None;
    return entered == imported ? ImportCountMark::Same : ImportCountMark::Differs;
}

// In survey 1 the female box is green and the total box keeps the normal colour; in survey 3 both
// are green; in survey 4 neither is.
std::optional<quint32> SurveyBoxColour(int surveyNumber, bool femaleBox)
{
    if (surveyNumber == 3 || ((surveyNumber == 1 || surveyNumber == 2) && femaleBox))
        return kSurveyBoxGreen;
    return std::nullopt;
}

// Also decides hasAddresses in LoadTotalsSheet, so a change to the condition affects both the grid
// and that flag. Null is tested by itself because a comparison with Null is not true in SQL.
AddressRowsQuery AddressRowsOf(const core::App& app)
{
    return {QStringLiteral("SELECT zSNR, K88ADKZ, K88S, HFehler, MFehler, Hinweis, geprüft, geändert FROM Satz88 "
                           "WHERE zSNR = ? and (K88NSichtbar = '0' or K88NSichtbar = '' or Isnull(K88NSichtbar)) "
                           "ORDER BY K88ADKZ"),
            {app.school.CurrentSchoolNumber}};
}

qint64 ClassPupilsAtAddress(core::App& app, const QString& addressKey, bool withoutZ01)
{
    QString criteria = QStringLiteral("zSNR = ? And K81ADKZ= ?");
    // Classes without a structure have to be named explicitly: for a Null in K81SGL the test <>
    // 'Z01' alone is not true, and their pupils would be missing from the sum.
    if (withoutZ01)
        criteria += QStringLiteral(" And (K81SGL Is Null Or Trim(K81SGL) = '' Or K81SGL <> 'Z01')");
    const QVariant sum = core::DSum(app, QStringLiteral("K81S"), QStringLiteral("Satz81"), criteria,
                                    {app.school.CurrentSchoolNumber, addressKey}, app.paths.SurveyDbPath);
    // The sum is Null when no class matches, which counts as 0 pupils.
    return platform::db::isNull(sum) ? 0 : static_cast<qint64>(std::llround(sum.toDouble()));
}

bool IsPupilCount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The test by character refuses signs, points and inner blanks. isDigit also accepts digits of
    // other scripts, so anything above 0x7f is refused as well.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 0x7f)
            return false;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Leading zeros pass: "007" is 7. "32768" is over the limit, and a number too long for int
    // fails through ok.
    return ok && n >= 0 && n <= 32767;
}

Status MarkAddressCountChanged(core::App& app, const QString& addressKey)
{
    Status stamped;
    if (!app.db.SurveyDb)
        stamped = support::databaseNotOpen();
    else
        stamped = support::execute(*app.db.SurveyDb,
                                   QStringLiteral("Update Satz88 Set geändert = ? Where zSNR = ? And K88ADKZ = ?"),
                                   {app.today(), app.school.CurrentSchoolNumber, addressKey});
    // Runs even when the stamp failed, because the checked state no longer fits the changed count
    // in either case.
    plausi::MarkFormEdited(app, kClassCheckedFlagCode);
    return stamped;
}

QString BoxText(const QVariant& value)
{
    return platform::db::isNull(value) ? QString() : platform::db::toText(value);
}

}  // namespace surveys::kld
