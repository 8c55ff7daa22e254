/*
 * Turns the kind of school into what the religion window shows and accepts: the statement for its
 * rows, the column tables and captions of three grids, the lookups and lists for keys, and its
 * messages. ListFields feeds both the select list and the hidden columns, and KeyColumns feeds the
 * grids and their captions, so a change to either reaches all of them. The functions up to the
 * delete question return values built from the SchoolContext, apart from RefusedReligionKey, which
 * queries the key tables. The opening and deletion steps work on the survey database, where the
 * order of the calls matters.
 */
#include "surveys/scd011/ReligionWindowRules.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "maintenance/NullColumns.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "plausi/TotalCheck.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/ReligionRows.h"

#include <QDateTime>

namespace surveys::scd011 {

using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;

namespace {

// ReligionBaseStatement selects exactly these fields, and HideTheRest hides those a grid does not
// show. A field that a grid is to display must therefore stand here too, or the statement would
// not deliver it.
const QStringList& ListFields()
{
    static const QStringList fields = {
        QStringLiteral("zSNR"),   QStringLiteral("S42SL"),   QStringLiteral("S42FSP"),  QStringLiteral("S42SGL"),
        QStringLiteral("S4222"),  QStringLiteral("S4222W"),  QStringLiteral("S4223"),   QStringLiteral("S4223W"),
        QStringLiteral("S4224"),  QStringLiteral("S4224W"),  QStringLiteral("S4225"),   QStringLiteral("S4225W"),
        QStringLiteral("S4226"),  QStringLiteral("S4226W"),  QStringLiteral("S4227"),   QStringLiteral("S4227W"),
        QStringLiteral("S4239"),  QStringLiteral("S4239W"),  QStringLiteral("S4250"),   QStringLiteral("S4250W"),
        QStringLiteral("S4228"),  QStringLiteral("S4228W"),  QStringLiteral("S4229"),   QStringLiteral("S4229W"),
        QStringLiteral("S4231"),  QStringLiteral("S4231W"),  QStringLiteral("S42KLDZ"), QStringLiteral("S42KLDW"),
        QStringLiteral("S4235"),  QStringLiteral("S4235W"),  QStringLiteral("S4236"),   QStringLiteral("S4236W"),
        QStringLiteral("S4237"),  QStringLiteral("S4237W"),  QStringLiteral("S4238"),   QStringLiteral("S4238W"),
        QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis"), QStringLiteral("geprüft"),
        QStringLiteral("geaendert"),
        // Not shown: a new row of the window is made active through it.
        QStringLiteral("aktiv")};
    return fields;
}

// The form code is compared with its trailing blank: "G " matches, "G" does not.
bool IsCompoundPrimary(const core::SchoolContext& s)
{
    return s.SchoolForm == u"G " && s.IsCompoundSchool;
}

// The school flags are tested in this order and the grade caption is the fallback, so a school
// without any of the three flags gets "Jahrg.".
QString FirstKeyCaption(const core::SchoolContext& s)
{
    if (s.IsVocationalCollege)
        return QStringLiteral("Schulgl.");
    if (s.IsSpecialNeedsSchool)
        return QStringLiteral("FöSwPkt");
    if (s.IsWaldorfSchool)
        return QStringLiteral("Schulf.");
    return QStringLiteral("Jahrg.");
}

// The girls' column is the pupils' column with a W appended: S4222 gives S4222W. S42KLDZ is the
// exception, as its Z is replaced and not extended, giving S42KLDW.
QString PairPartner(const QString& field)
{
    return field == u"S42KLDZ" ? QStringLiteral("S42KLDW") : QString(field + u'W');
}

// The key columns as Grid1 shows them; the other grids copy them grey.
QVector<ColumnDef> KeyColumns(const core::SchoolContext& s, bool aleviPair)
{
    ColumnDef level{QStringLiteral("S42SL"), {}, 1000, ColumnStyle::DropDown, Qt::AlignCenter};
    ColumnDef focus{QStringLiteral("S42FSP"), {}, 1000, ColumnStyle::DropDown, Qt::AlignCenter};
    ColumnDef section{QStringLiteral("S42SGL"), {}, 900, ColumnStyle::DropDown, Qt::AlignCenter};
    // The key columns' names stand in the group captions above them.
    (void)aleviPair;
    // Vocational colleges are told apart by level and focus, so only the section is hidden; the
    // narrower focus applies to them alone.
    if (s.IsVocationalCollege) {
        focus.twips = 900;
        section.hidden = true;
    } else if (s.IsSpecialNeedsSchool || s.IsWaldorfSchool) {
        // Here the focus alone is the visible key; level and section stay in the table as hidden
        // columns.
        level.hidden = true;
        section.twips = 1000;
        section.hidden = true;
    } else {
        focus.hidden = true;
        // The section tells rows of the same grade apart at compound primary schools; at the other
        // general schools the grade is the whole visible key.
        section.hidden = !IsCompoundPrimary(s);
    }
    // All three columns are returned at every school, hidden or not, and in this order.
    // ReligionGrid3Columns relies on it when it takes the section by index 2.
    return {level, focus, section};
}

// A pair of pupils ("z") and girls ("w"); its name is the group caption above it.
void AddPair(ColumnTable& t, const QString& field, bool readOnly = false)
{
    // Both columns of a pair get the same width and the same readOnly, so pupils and girls can be
    // entered together or not at all.
    t.columns.append(ColumnDef{field, {QStringLiteral("z")}, 550, ColumnStyle::Integer, Qt::AlignCenter, readOnly});
    t.columns.append(ColumnDef{PairPartner(field),
                               {QStringLiteral("w")},
                               550,
                               ColumnStyle::Integer,
                               Qt::AlignCenter,
                               readOnly});
}

// Must run after the last column was appended: it looks up what the table already holds, and a
// pair added later would be listed as hidden as well as shown.
void HideTheRest(ColumnTable& t)
{
    for (const QString& field : ListFields())
        if (!t.column(field))
            t.hidden.append(field);
}

// Builds the education area condition behind the caller's keyword, " And" or " Where", whose
// leading blank separates it from the statement before it. With "S" and " And" the result is " And
// Bildungsbereich = 'S'". The code itself is compared but not put into the SQL text.
QString SchoolKindPart(const QString& kindCode, const QString& keyword)
{
    if (kindCode == u"A")
        return keyword + u" Bildungsbereich = 'A'";
    if (kindCode == u"S")
        return keyword + u" Bildungsbereich = 'S'";
    // The parentheses keep the alternatives together when the keyword is And; without them the Or
    // would also let through rows that fail the condition before it.
    if (kindCode == u"AS")
        return keyword + u" (Bildungsbereich = 'A' Or Bildungsbereich = 'S')";
    if (kindCode == u"AB")
        return keyword + u" (Bildungsbereich = 'A' Or Bildungsbereich = 'B' Or Bildungsbereich = 'K')";
    // Another code adds neither keyword nor condition, which leaves the caller's statement valid
    // and unrestricted.
    return {};
}

// The religion grid's lists show a short key and its description.
platform::grid::PickList religionList()
{
    // Default widths for a two-column list; ReligionKeyListOf and ReligionFilterListOf replace
    // them for Waldorf schools.
    platform::grid::PickList l;
    l.listWidthTwips = 8500;
    l.columnWidthsTwips = {500, 5000};
    return l;
}

}  // namespace

QString ReligionListStatement()
{
    // The order group leads, so that it decides before the text of the level does; the key columns
    // then order the rows within a group.
    return ReligionBaseStatement() + u" order by S42Sort, S42SL, S42FSP, S42SGL";
}

QString ReligionBaseStatement()
{
    // The text ends in its WHERE condition, so a caller can append a further And or an order by.
    // The one "?" takes the school number.
    return u"Select " + ListFields().join(u", ") + u" From Satz42 WHERE zSNR = ?";
}

// The order of the AddPair calls is the order of the columns on the screen, and
// ReligionGroupCaptions lists its captions in the same order.
ColumnTable ReligionGrid1Columns(const core::SchoolContext& s, bool aleviPair)
{
    ColumnTable t;
    t.columns = KeyColumns(s, aleviPair);
    AddPair(t, QStringLiteral("S4222"));
    AddPair(t, QStringLiteral("S4223"));
    AddPair(t, QStringLiteral("S4224"));
    AddPair(t, QStringLiteral("S4225"));
    AddPair(t, QStringLiteral("S4226"));
    AddPair(t, QStringLiteral("S4227"));
    // Without the pair, S4239 and S4239W are not lost: HideTheRest finds them missing and adds
    // them to the hidden fields.
    if (aleviPair)
        AddPair(t, QStringLiteral("S4239"));
    AddPair(t, QStringLiteral("S4250"));
    AddPair(t, QStringLiteral("S4228"));
    AddPair(t, QStringLiteral("S4229"));
    // The total and the pupils of the class data are derived by RecalculateReligionRows, hence
    // read-only for the user.
    AddPair(t, QStringLiteral("S4231"), true);
    AddPair(t, QStringLiteral("S42KLDZ"), true);
    t.errorColumn = true;
    HideTheRest(t);
    return t;
}

ColumnTable ReligionGrid2Columns(const core::SchoolContext& s)
{
    ColumnTable t;
    t.columns = KeyColumns(s, true);
    // The keys are repeated here to identify the row; they are typed in Grid1, where
    // RefusedReligionKey checks them.
    for (ColumnDef& c : t.columns)
        c.greyReadOnly = true;
    AddPair(t, QStringLiteral("S4235"));
    AddPair(t, QStringLiteral("S4236"));
    HideTheRest(t);
    return t;
}

ColumnTable ReligionGrid3Columns(const core::SchoolContext& s)
{
    ColumnTable t;
    t.columns = KeyColumns(s, true);
    // Index 2 is the section, by the order KeyColumns keeps. It is hidden whatever the school
    // kind, matching the skip of S42SGL in ReligionGroupCaptions.
    t.columns[2].hidden = true;
    for (ColumnDef& c : t.columns)
        c.greyReadOnly = true;
    AddPair(t, QStringLiteral("S4237"));
    AddPair(t, QStringLiteral("S4238"));
    HideTheRest(t);
    return t;
}

QVector<ReligionGroupCaption> ReligionGroupCaptions(const core::SchoolContext& s, bool aleviPair, int grid)
{
    QVector<ReligionGroupCaption> captions;
    // Ties one caption to both columns of a pair, using the same PairPartner as AddPair, so that
    // caption and grid name the same fields.
    auto pair = [&](const char* label, const QString& field, const QString& text) {
        captions.append({QString::fromLatin1(label), text, {field, PairPartner(field)}});
    };
    // The key columns: the first and, where shown, the second.
    const QVector<ColumnDef> keys = KeyColumns(s, aleviPair);
    // Holds the texts for the visible key columns from left to right, so their number and order
    // must follow what KeyColumns leaves visible for the school.
    QStringList keyTexts;
    if (grid == 3) {
        keyTexts = {QStringLiteral("Schulgl."), QStringLiteral("FöSwPkt")};
    } else if (s.IsVocationalCollege) {
        keyTexts = {FirstKeyCaption(s), QStringLiteral("FöSwPkt")};
    } else if (s.IsSpecialNeedsSchool || s.IsWaldorfSchool) {
        keyTexts = {FirstKeyCaption(s)};
    } else {
        keyTexts = {FirstKeyCaption(s)};
        // The longer "Gliederung" appears only in grid 1 without the Alevi pair; with the pair,
        // and in the other grids, the short form is used.
        if (IsCompoundPrimary(s))
            keyTexts.append(aleviPair || grid != 1 ? QStringLiteral("Schulgl.") : QStringLiteral("Gliederung"));
    }
    // Indexed by grid - 1 and by the position of the visible key, so grid must be 1, 2 or 3.
    static const char* const kKeyLabels[3][2] = {{"Label1", "Label2"}, {"Label13", "Label14"}, {"Label17", "Label18"}};
    int shown = 0;
    for (const ColumnDef& key : keys) {
        // Grid 3 drops the section by name and keeps the other two keys even if hidden; the other
        // grids go by the hidden flag.
        if (grid == 3 ? key.field == u"S42SGL" : key.hidden)
            continue;
        // The counter runs over shown keys, not over all three. At a compound primary school in
        // grid 1 the level takes Label1, the focus is skipped without counting, and the section
        // takes Label2. The size test also keeps the index within the two labels per grid.
        if (shown < keyTexts.size())
            captions.append({QString::fromLatin1(kKeyLabels[grid - 1][shown]), keyTexts.at(shown), {key.field}});
        ++shown;
    }
    if (grid == 1) {
        pair("Label3", QStringLiteral("S4222"), QStringLiteral("Evang."));
        pair("Label4", QStringLiteral("S4223"), QStringLiteral("Kath."));
        pair("Label5", QStringLiteral("S4224"), QStringLiteral("Jüdisch"));
        pair("Label6", QStringLiteral("S4225"), QStringLiteral("Orthodox"));
        pair("Label7", QStringLiteral("S4226"), QStringLiteral("Syr. -orth."));
        pair("Label8", QStringLiteral("S4227"), QStringLiteral("Islamisch"));
        // Needs the same condition as in ReligionGrid1Columns, or the caption would stand over
        // columns the grid does not have.
        if (aleviPair)
            pair("Label8a", QStringLiteral("S4239"), QStringLiteral("Alevitisch"));
        // The "*)" refers the user to the note whose title, from MennoniteNoteTitle, starts with
        // the same sign.
        pair("Label8B", QStringLiteral("S4250"), QStringLiteral("Mennon.\n\nBG ZLT*)"));
        pair("Label9", QStringLiteral("S4228"), QStringLiteral("Andere"));
        pair("Label10", QStringLiteral("S4229"), QStringLiteral("Ohne Bek."));
        pair("Label11", QStringLiteral("S4231"), QStringLiteral("Insgesamt"));
        pair("Label12", QStringLiteral("S42KLDZ"), QStringLiteral("Laut KLD"));
    } else if (grid == 2) {
        pair("Label15", QStringLiteral("S4235"), QStringLiteral("Abm. evang."));
        pair("Label16", QStringLiteral("S4236"), QStringLiteral("Abm. kath."));
    } else {
        pair("Label19", QStringLiteral("S4237"), QStringLiteral("evangelisch"));
        pair("Label20", QStringLiteral("S4238"), QStringLiteral("katholisch"));
    }
    return captions;
}

platform::ui::Message SortHintMessage()
{
    platform::ui::Message m;
    // The "w" and "z" named here are the column headers that AddPair sets; a change of those must
    // be followed in this text.
    m.text = QStringLiteral("Für die Sortierung bitte eine Zeile tiefer klicken. z.b. \"w\" oder \"z\" ");
    return m;
}

bool IsOrganisationalLevel(const QString& level)
{
    static const QStringList kLevels = {QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("A03"),
                                        QStringLiteral("A04"), QStringLiteral("A12"), QStringLiteral("A13"),
                                        QStringLiteral("A14"), QStringLiteral("A15"), QStringLiteral("A16")};
    // Blanks around the level are ignored, but the case counts: "A01 " is found, "a01" is not. The
    // list has a gap, so A05 to A11 are not organisational levels.
    return kLevels.contains(level.trimmed());
}

// Picks a lookup by column and school kind, together with the word for its refusal, and runs it
// once at the end. A branch that sets no statement means there is nothing to check. The order of
// params must follow the "?" in the statement.
std::optional<QString> RefusedReligionKey(core::App& app, const QString& column, const QString& typed)
{
    const core::SchoolContext& s = app.school;
    const QString t = typed.trimmed();
    const QString sf = s.SchoolForm;
    QString statement;
    QVariantList params;
    QString word;
    if (column.compare(u"S42SL", Qt::CaseInsensitive) == 0) {
        if (s.IsVocationalCollege) {
            statement = QStringLiteral("SELECT (BKAnlage & BKTyp) As GL FROM Gliederung WHERE Not BKAnlage = 'Z' "
                                       "And SF = ? And (Flag = '1' Or Flag = '4') AND BKAnlage & BKTyp = ?");
            params = {sf, t};
            word = QStringLiteral("Falsche Schulgliederung");
        } else if (s.IsGeneralSchool) {
            // With a G8 list the grades stored under that SNR count; otherwise those whose SNR is
            // Null, the general ones of the school form. An empty grade is refused in both cases,
            // because the final test wants a non-empty result.
            if (!s.G8ListSchoolForm.isEmpty()) {
                statement = QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge WHERE ZulJahrgänge.Schulform = ? "
                                           "And SNR = ? And ZulJahrgänge.Jahrgang = ?");
                params = {sf, s.G8ListSchoolForm, t};
            } else {
                statement = QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge WHERE ZulJahrgänge.Schulform = ? "
                                           "And IsNull(SNR) And ZulJahrgänge.Jahrgang = ?");
                params = {sf, t};
            }
            word = QStringLiteral("Falscher Jahrgang.");
        }
    } else if (column.compare(u"S42FSP", Qt::CaseInsensitive) == 0) {
        // An empty focus is not looked up at vocational colleges, whereas special-needs and
        // Waldorf schools look up and refuse it.
        if (s.IsVocationalCollege && !t.isEmpty()) {
            statement = sf == u"SB" ? QStringLiteral("SELECT FSP FROM Förderschwerpunkt WHERE SF = ? And FSP <> '' "
                                                     "AND FSP = ? And Not Flag = '3' And Not Flag = '4'")
                                    : QStringLiteral("SELECT FSP FROM Förderschwerpunkt WHERE SF = ? AND FSP = ? "
                                                     "And Not Flag = '3' And Not Flag = '4'");
            params = {sf, t};
            word = QStringLiteral("Falscher Förderschwerpunkt");
        } else if (s.IsSpecialNeedsSchool) {
            statement = QStringLiteral("SELECT FSP FROM Förderschwerpunkt WHERE SF = ? AND FSP = ?");
            params = {sf, t};
            word = QStringLiteral("Falscher Förderschwerpunkt");
        } else if (s.IsWaldorfSchool) {
            // The area condition contains no "?", so the typed text stays the only value to bind.
            statement = u"SELECT Bildungsbereich FROM Bildungsbereich WHERE Bildungsbereich = ?"
                        + SchoolKindPart(s.SchoolKindCode, QStringLiteral(" And"));
            params = {t};
            word = QStringLiteral("Falsche Schulform");
        }
    } else if (column.compare(u"S42SGL", Qt::CaseInsensitive) == 0 && !t.isEmpty()) {
        // The school kind is not asked here: a non-empty section is looked up by school form, an
        // empty one is accepted.
        statement = QStringLiteral("SELECT BKAnlage & BKTyp FROM Gliederung WHERE SF = ? And (Flag = '1' Or "
                                   "Flag = '4') And (BKAnlage & BKTyp) = ?");
        params = {sf, t};
        word = QStringLiteral("Falsche Schulgliederung.");
    }
    // Without the key tables nothing can be looked up, and the key is accepted.
    if (statement.isEmpty() || !app.db.KeyTablesDb)
        return std::nullopt;
    const auto found = app.db.KeyTablesDb->scalar(statement, params);
    // Only a hit with text accepts the key. No row, an empty result and a failed query all lead to
    // the refusal below.
    if (found.ok() && !platform::db::toText(found.value()).isEmpty())
        return std::nullopt;
    return word;
}

// Column names are compared exactly here, unlike in RefusedReligionKey, which ignores their case.
// A combination without a branch returns the default widths and no statement.
platform::grid::PickList ReligionKeyListOf(const core::SchoolContext& s, const QString& column)
{
    platform::grid::PickList list = religionList();
    const QString sf = s.SchoolForm;
    if (column == u"S42SL") {
        if (s.IsVocationalCollege) {
            list.statement = QStringLiteral("Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where "
                                            "SF = ? And (Flag = '1' Or Flag = '4') order by BKAnlage, BKTyp");
            list.params = {sf};
        } else if (s.IsGeneralSchool && !s.G8ListSchoolForm.isEmpty()) {
            // The join reaches the grades of the G8 list through the school's own number, while
            // RefusedReligionKey binds G8ListSchoolForm directly.
            list.statement = QStringLiteral(
                "Select DISTINCT Jahrgang, Beschreibung From ZulJahrgänge INNER JOIN SchulnummernG8 ON "
                "ZulJahrgänge.SNR = SchulnummernG8.Schulform where ZulJahrgänge.Schulform = ? And "
                "ZulJahrgänge.Jahrgang <> '' And SchulnummernG8.Schulnummer = ? order by ZulJahrgänge.Jahrgang");
            list.params = {sf, s.CurrentSchoolNumber};
        } else if (s.IsGeneralSchool) {
            // Offers the grades with a Null SNR, the same set that RefusedReligionKey accepts for
            // a school without a G8 list.
            list.statement = QStringLiteral(
                "SELECT DISTINCT Jahrgang, Beschreibung FROM ZulJahrgänge Where ZulJahrgänge.Schulform = ? And "
                "ZulJahrgänge.Jahrgang <> '' And IsNull(ZulJahrgänge.SNR) order by ZulJahrgänge.Jahrgang;");
            list.params = {sf};
        }
    } else if (column == u"S42FSP") {
        if (s.IsSpecialNeedsSchool) {
            list.statement = QStringLiteral("Select DISTINCT FSP, Beschreibung From Förderschwerpunkt where SF = ? "
                                            "and (Flag = '1' or Flag = '2') order by FSP");
            list.params = {sf};
        } else if (s.IsVocationalCollege) {
            list.statement = sf == u"SB" ? QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt Where "
                                                          "SF = ? And FSP <> '' And Not Flag = '3' And Not Flag = "
                                                          "'4' order by FSP")
                                         : QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt where "
                                                          "SF = ? And Not Flag = '3' And Not Flag = '4' order by FSP");
            list.params = {sf};
        } else if (s.IsWaldorfSchool) {
            // Uses the same area condition as the check of a typed key, here behind Where. For a
            // kind code without a condition the Where is dropped too, and all areas are listed.
            list.statement = u"Select Bildungsbereich, Beschreibung From Bildungsbereich"
                             + SchoolKindPart(s.SchoolKindCode, QStringLiteral(" Where"))
                             + u" order by Bildungsbereich";
            list.listWidthTwips = 10350;
            list.columnWidthsTwips = {450, 700, 9200};
        }
    } else if (column == u"S42SGL" && IsCompoundPrimary(s)) {
        list.statement = QStringLiteral("Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = ? "
                                        "And (Flag = '1' Or Flag = '4') order by (BKAnlage & BKTyp)");
        list.params = {sf};
    }
    return list;
}

platform::grid::PickList ReligionFilterListOf(const core::SchoolContext& s, const QString& column)
{
    platform::grid::PickList list = religionList();
    if (column == u"S42SL" && s.IsGeneralSchool) {
        // Unlike the key list, this one does not restrict SNR, so the filter offers the grades of
        // the school form with and without a G8 list. DISTINCT merges the entries that occur in
        // both.
        list.statement = QStringLiteral(
            "SELECT DISTINCT Jahrgang, Beschreibung FROM ZulJahrgänge Where ZulJahrgänge.Schulform = ? And "
            "ZulJahrgänge.Jahrgang <> '' order by ZulJahrgänge.Jahrgang;");
        list.params = {s.SchoolForm};
    } else if (column == u"S42SL" && s.IsVocationalCollege) {
        // Takes over the whole entry list, including widths and bound values, so that filter and
        // entry offer the same keys.
        list = ReligionKeyListOf(s, column);
    } else if (column == u"S42FSP" && (s.IsSpecialNeedsSchool || s.IsVocationalCollege)) {
        list = ReligionKeyListOf(s, column);
    } else if (column == u"S42FSP" && s.IsWaldorfSchool) {
        // The first column is what the filter takes; it is not shown.
        list.items = {QStringLiteral("A\tA \tAllgemeinbildender Bereich"), QStringLiteral("S\tS \tSonderschul Bereich"),
                      QStringLiteral("B\tB \tBerufsbildender Bereich"), QStringLiteral("K\tK \tBildungsgang Kolleg")};
        list.listWidthTwips = 3000;
        list.columnWidthsTwips = {0, 250, 1000};
    }
    return list;
}

platform::ui::Message ReligionDeleteQuestion(int rows)
{
    platform::ui::Message m;
    // Any number but 1 takes the plural text with the number in it; for 3 it reads "Es sind 3
    // Datensätze selektiert."
    m.text = rows == 1 ? QStringLiteral("Datensatz löschen?")
                       : u"Achtung!\nEs sind " + QString::number(rows)
                             + u" Datensätze selektiert.\n\nAlle selektierten Datenzeilen löschen?";
    m.title = QStringLiteral("Bildungsgang löschen");
    m.icon = platform::ui::Icon::Question;
    m.buttons = platform::ui::Buttons::YesNo;
    return m;
}

platform::Status SetEmptyReligionKeys(core::App& app)
{
    const platform::Status level = maintenance::SetNullColumnsEmpty(app, QStringLiteral("Satz42"), QStringLiteral("S42SL"));
    const platform::Status section =
        maintenance::SetNullColumnsEmpty(app, QStringLiteral("Satz42"), QStringLiteral("S42SGL"));
    // Both calls have run by now. If both failed, the failure of the level is returned and that of
    // the section is dropped.
    return level.ok() ? section : level;
}

void PrepareReligionRows(core::App& app)
{
    // Comes first because the comparison with the classes and the sums below read the class rows.
    // Its status is kept for the message at the end.
    platform::Status keys = maintenance::SetNullColumnsEmpty(app, QStringLiteral("Satz81"), QStringLiteral("K81fsp"));
    qint64 classes = 0;
    bool classesCounted = true;
    if (app.db.SurveyDb) {
        // Over the whole table, as the survey has always asked. Classes
        // that cannot be counted are said: the warning that there are none
        // would be false.
        const auto n = app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz81"));
        classesCounted = core::ShowReadFailureOf(app, n);
        // After a failed count the 0 is a mere placeholder: classesCounted is false then and keeps
        // both the comparison and the warning from using it.
        classes = classesCounted ? n.value() : 0;
    }
    // Runs before the sums, so that rows it adds for the classes are there when the pupils are
    // summed.
    if (classesCounted && classes != 0)
        (void)CheckSCD011AgainstClasses(app);
    (void)SumPupilsForSCD011(app);
    if (classesCounted && classes == 0)
        app.ui.show({.text = QStringLiteral("         Es sind keine KLD-Daten vorhanden!\n"
                                            "Es können daher keine Schülerzahlen vorgegeben werden!\n"),
                     .title = QStringLiteral("Hinweis"),
                     .icon = platform::ui::Icon::Warning});
    // A key left Null hides its row from the comparisons with the classes:
    // the rows would be added again or not summed, so it is said.
    const platform::Status religionKeys = SetEmptyReligionKeys(app);
    // One message covers both key steps; a failure at the class keys takes precedence over one at
    // the religion keys.
    if (keys.ok())
        keys = religionKeys;
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Vorbereiten der Schlüssel der Religionsdaten"), keys);
}

// The result is that of the recalculation alone; the later steps run whether it succeeded or not,
// and their outcome is not returned.
platform::Status AfterReligionRowsDeleted(core::App& app)
{
    const platform::Status summed = sumSchueler(app);
    // Set even after a failed recalculation, since the rows are already gone and the total check
    // no longer matches them.
    plausi::MarkTotalCheckChanged(app);
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return summed;
    const auto rows = db->countRows(QStringLiteral("SELECT * FROM Satz42 WHERE zSNR = ?"),
                                    {app.school.CurrentSchoolNumber});
    // A failed count leaves the import log alone: it is removed only when the school is known to
    // have no rows left.
    if (rows.ok() && rows.value() == 0) {
        // The form's import log goes with its last row.
        (void)db->execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'SCD011'"),
                          {app.school.CurrentSchoolNumber});
    }
    return summed;
}

void CompleteNewReligionRow(core::App& app, QHash<QString, QVariant>& values)
{
    // Inserting into a QHash replaces an existing value, so these three win over whatever the
    // window already put there.
    values.insert(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    values.insert(QStringLiteral("geaendert"), app.now());
    // A new row takes part in the checks and the delivery.
    values.insert(QStringLiteral("aktiv"), true);
}

QString MennoniteNoteTitle()
{
    return QStringLiteral("*) Hinweis zur Eingabe der Schülerinnen und Schüler der \"Mennonitischen Brüdergemeinde ZLT\"");
}

// Pupils of other Mennonite communities belong under "Andere", the pair S4228, and not in the
// column S4250 that this note explains.
QString MennoniteNoteText()
{
    return QStringLiteral("Einzutragen sind nur die Schülerinnen und Schüler der Religionsgemeinschaft der "
                          "Mennonitischen Brüdergemeinden in ZLT.\nSchülerinnen und Schüler mit "
                          "Bekenntniszugehörigkeit zu anderen mennonitischen Religionsgemeinschaften sind unter "
                          "\"Andere\" zu erfassen.");
}

}  // namespace surveys::scd011
