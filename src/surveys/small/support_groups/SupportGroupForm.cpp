/*
 * Describes the support-groups form of a school as data and moves its one Satz90 row between the
 * database and that description. The school's flags choose a variant, and BuildBoxes turns the
 * variant into a table of box number, column and whether the user types it. Reading, storing,
 * summing and the box lists all walk that table, so a changed column or typed flag reaches them
 * together. The Enter order and the row captions are written out separately and have to be kept in
 * step with it by hand. A row that was read goes on to SumsOf and SupportGroupBoxColour, while
 * typed text goes back through StoreSupportGroupRow. Both database functions work on the open
 * survey database and the current school number.
 */
#include "surveys/small/support_groups/SupportGroupForm.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "plausi/data/CheckDataValues.h"
#include "surveys/small/support_groups/checks/GermanSupportCheckRun.h"

#include <QRegularExpression>

namespace surveys::small::support_groups {

namespace {

using Variant = SupportGroupVariant;

// The order fixes both the column names and the box numbers, because BuildBoxes uses the position
// as the row. The first three entries are the rows whose boxes are not typed, so inserting or
// moving an entry shifts boxes, typed flags and Enter order. BuildBoxes reads exactly nine
// entries.
const QStringList& VocationalMeasures()
{
    static const QStringList kMeasures = {QStringLiteral("IFK"), QStringLiteral("FFM"), QStringLiteral("FFF"),
                                          QStringLiteral("ADS"), QStringLiteral("AAV"), QStringLiteral("B"),
                                          QStringLiteral("C"),   QStringLiteral("D"),   QStringLiteral("E")};
    return kMeasures;
}

// The one place that ties box numbers to columns. Boxes are appended in index order, so a box's
// position in the result equals its index.
QVector<SupportGroupBox> BuildBoxes(Variant v)
{
    if (v == Variant::Vocational) {
        QVector<SupportGroupBox> boxes;
        const QStringList& m = VocationalMeasures();
        // Each column of the form takes a block of nine numbers: groups from 0, participants from
        // 9, newly immigrated from 18. Row 3 (ADS) therefore gets box 3 with X90ADSGR, box 12 with
        // X90ADSTI and box 21 with X90ADSTNZ.
        for (int r = 0; r < 9; ++r)
            boxes.append({r, u"X90" + m[r] + u"GR", r >= 3});
        for (int r = 0; r < 9; ++r)
            boxes.append({r + 9, u"X90" + m[r] + u"TI", r >= 3});
        // Rows 0 to 2 get an empty column name here. The empty name is the sign by which reading,
        // summing and the bound list skip boxes 18 to 20.
        for (int r = 0; r < 9; ++r)
            boxes.append({r + 18, r >= 3 ? QString(u"X90" + m[r] + u"TNZ") : QString(), r >= 3});
        return boxes;
    }
    const bool waldorf = v == Variant::Waldorf;
    // Here the numbers run across the two rows first: even boxes belong to DFK, odd ones to DFG.
    // Groups and participants of DFK are typed only at Waldorf schools; elsewhere those two boxes
    // are display only, so a save leaves their columns alone.
    return {
        {0, QStringLiteral("X90DFKGR"), waldorf},  {1, QStringLiteral("X90DFGGR"), true},
        {2, QStringLiteral("X90DFKTI"), waldorf},  {3, QStringLiteral("X90DFGTI"), true},
        {4, QStringLiteral("X90DFKTNZ"), true},    {5, QStringLiteral("X90DFGTNZ"), true},
    };
}

// A namespace constant that is set up at program start, so TextsOf must not be called from another
// static initializer that could run earlier.
const QString kHintStart = QStringLiteral(" Weitere Hinweise finden sich durch Drücken der <F1> Taste oder");

// The opening footnote shared by both general texts. The number in each pair is a count of blanks
// that BuildFootnotes ignores.
const QVector<std::pair<int, QString>>& CommonFirstPieces()
{
    static const QVector<std::pair<int, QString>> kPieces = {
        {0, QStringLiteral("    *    Deutschfördermaßnahmen für nicht neu zugewanderte Schüler/-innen dürfen in diesem")},
        {15, QStringLiteral("Beleg nicht angegeben werden. Auch Einzelintegrationsmaßnahmen sind hier nicht zu")},
        {18, QStringLiteral("erfassen.")},
    };
    return kPieces;
}

// Fills every text field, which lets VocationalTexts start from it and replace only what differs.
// The flag changes nothing but the second footnote.
SupportGroupTexts GeneralTexts(bool waldorf)
{
    SupportGroupTexts t;
    t.caption = QStringLiteral("Deutschfördergruppen und Internationale Förderklassen");
    t.helpContext = 111;
    t.groupCaption = QStringLiteral("Gruppe");
    t.columnCaptions = {QStringLiteral("Anzahl Klassen/Gruppen"), QStringLiteral("Anzahl Teilnehmer insgesamt"),
                        QStringLiteral("darunter:Anzahl neu zugewanderte Teilnehmer")};
    t.rowCaptions = {QStringLiteral("Deutschförderklasse**: (eigene Lerngruppe)"),
                     QStringLiteral("Deutschfördergruppe***"), QStringLiteral("Summe:")};
    t.heading = QStringLiteral(
        "Deutschförderklassen und Deutschfördergruppen für neu zugewanderte Schüler/-innen gemäß KEVRA 13-63 Nr.3* ");
    t.notesCaption = QStringLiteral("    Hinweise");
    // A copy, so the pieces appended below do not end up in the shared static list.
    QVector<std::pair<int, QString>> pieces = CommonFirstPieces();
    if (waldorf) {
        pieces += {
            {129, QStringLiteral("    **  vollständige äußere Differenzierung gemäß KEVRA 13-63 Nr. 3 Nummer 3.5.1")},
            {35, QStringLiteral("(z.B. Vorbereitungsklasse, Willkommensklasse, Internationale Klasse)")},
            {33, QStringLiteral(
                     "    *** im Zuge teilweiser äußerer und innerer Differenzierung gemäß KEVRA 13-63 Nr. 3, Nummer")},
            {12, QStringLiteral("3.5.2 und 3.5.3")},
        };
    } else {
        pieces += {
            {129, QStringLiteral(
                      "    **  Bei den Deutschförderklassen werden zur Ermittlung der Anzahl der Klassen und")},
            {26, QStringLiteral("Teilnehmer die Angaben in der KLD323 herangezogen. Es werden alle Klassen")},
            {29, QStringLiteral("berücksichtigt, bei denen die Klassenart \"SG\" vorliegt (vollständige äußere")},
            {35, QStringLiteral("Differenzierung gemäß KEVRA 13-63 Nr. 3 Nummer 3.5.1 (z.B. Vorbereitungsklasse,")},
            {23, QStringLiteral("Willkommensklasse, Internationale Klasse))")},
            {75, QStringLiteral(
                     "    *** im Zuge teilweiser äußerer und innerer Differenzierung gemäß KEVRA 13-63 Nr. 3, Nummer")},
            {12, QStringLiteral("3.5.2 und 3.5.3")},
        };
    }
    t.footnotes = BuildFootnotes(pieces);
    t.helpHint = kHintStart + QStringLiteral(" in den Eintragungshilfen unter dem Menüpunkt 'Hilfe'.");
    t.confirmCaption = QStringLiteral("Bitte bestätigen Sie die Zahlen mit einem Häkchen");
    return t;
}

SupportGroupTexts VocationalTexts()
{
    // Caption, group caption, the first two column captions, notes caption and confirmation text
    // stay as GeneralTexts sets them; everything else is replaced below.
    SupportGroupTexts t = GeneralTexts(false);
    t.helpContext = 168;
    t.columnCaptions[2] = QStringLiteral("darunter:Anzahl neu zugwanderte Teilnehmer");
    // One caption per entry of VocationalMeasures, in the same order, then the sum row.
    t.rowCaptions = {
        QStringLiteral("Internationale Förderklassen:2) (eigene Lerngruppe)"),
        QStringLiteral("Fit für mehr:2) (eigene Lerngruppe)"),
        QStringLiteral("Förderzentren für Flüchtlinge:2) (eigene Lerngruppe)"),
        QStringLiteral("Deutschfördergruppe in Anlage A - duales System:3)"),
        QStringLiteral("Deutschfördergruppe in Anlage A - Ausbildungsvorbereitung:3,4)"),
        QStringLiteral("Deutschfördergruppe in Anlage B:3)"),
        QStringLiteral("Deutschfördergruppe in Anlage C:3)"),
        QStringLiteral("Deutschfördergruppe in Anlage D:3)"),
        QStringLiteral("Deutschfördergruppe in Anlage E:3)"),
        QStringLiteral("Summe:"),
    };
    t.heading = QStringLiteral(
        "Deutschförderklassen und Deutschfördergruppen für neu zugewanderte Schüler/-innen gemäß KEVRA 13-63 Nr.3  1) ");
    t.footnotes = BuildFootnotes({
        {0, QStringLiteral("  1)   Deutschfördermaßnahmen für nicht neu zugewanderte Schüler/-innen dürfen in diesem")},
        {15, QStringLiteral("Beleg nicht angegeben werden. Auch Einzelintegrationsmaßnahmen sind hier nicht zu")},
        {18, QStringLiteral("erfassen.")},
        {129, QStringLiteral("   2)  vollständige äußere Differenzierung gemäß KEVRA 13-63 Nr. 3 Nummer 3.5.1 (z.B.")},
        {25, QStringLiteral(" Vorbereitungsklasse, Willkommensklasse, Internationale Klasse im Beleg für die ")},
        {27, QStringLiteral("Klassendaten)")},
        {121, QStringLiteral(
                  "   3)  im Zuge teilweiser äußerer und innerer Differenzierung gemäß KEVRA 13-63 Nr. 3,       ")},
        {19, QStringLiteral("Nummer 3.5.2")},
        {120, QStringLiteral(
                  "     4)  Teilnehmende an \"Internationalen Förderklassen\", \"Fit für mehr\" oder")},
        {42, QStringLiteral(" \"Förderzentren für Flüchtlinge\" sind hier nicht zu erfassen.")},
    });
    t.helpHint = kHintStart + QStringLiteral(" in den Eintragungshilfen unter dem Menüpunkt 'Hilfe'.");
    return t;
}

// A value from which no whole number can be had counts as 0, so sums and check counts need no
// separate handling of it.
int CountOf(const QVariant& v)
{
    return plausi::data::WholeNumberOf(v).value_or(0);
}

}  // namespace

SupportGroupVariant SupportGroupVariantOf(const core::SchoolContext& school)
{
    // The vocational flag is asked first and wins if both flags are set.
    if (school.IsVocationalCollege)
        return Variant::Vocational;
    if (school.IsWaldorfSchool)
        return Variant::Waldorf;
    return Variant::General;
}

QString SupportGroupFormName(SupportGroupVariant variant)
{
    switch (variant) {
    case Variant::Vocational:
        return QStringLiteral("frmFördgrBK");
    case Variant::Waldorf:
        return QStringLiteral("frmFördgrFW");
    case Variant::General:
        // Leaving the switch instead of returning here gives the function a value on every path.
        break;
    }
    return QStringLiteral("frmFördergruppen");
}

QVector<SupportGroupBox> SupportGroupBoxes(SupportGroupVariant variant)
{
    return BuildBoxes(variant);
}

QVector<int> TypedSupportGroupBoxes(SupportGroupVariant variant)
{
    QVector<int> out;
    for (const SupportGroupBox& b : BuildBoxes(variant))
        if (b.typed)
            out.append(b.index);
    return out;
}

QVector<int> BoundSupportGroupBoxes(SupportGroupVariant variant)
{
    QVector<int> out;
    for (const SupportGroupBox& b : BuildBoxes(variant))
        if (!b.column.isEmpty())
            out.append(b.index);
    return out;
}

int NextBoxOnEnter(SupportGroupVariant variant, int index)
{
    // Boxes 0 and 2 are missing because they are not typed in this variant. The order is 1, 3, 5,
    // 4 and back to 1; a box made typed in BuildBoxes needs an entry here as well, otherwise Enter
    // finds no successor.
    static const QHash<int, int> kGeneral = {{1, 3}, {3, 5}, {5, 4}, {4, 1}};
    static const QHash<int, int> kWaldorf = {{0, 2}, {2, 4}, {4, 1}, {1, 3}, {3, 5}, {5, 0}};
    switch (variant) {
    case Variant::General:
        return kGeneral.value(index, -1);
    case Variant::Waldorf:
        return kWaldorf.value(index, -1);
    case Variant::Vocational:
        break;
    }
    // In a typed row: GR (r) to TI (r + 9) to TNZ (r + 18), then the next
    // row's GR; the last box goes back to the first typed one.
    if (index == 26)
        return 3;
    if (index >= 3 && index <= 8)
        return index + 9;
    if (index >= 12 && index <= 17)
        return index + 9;
    // Back from the third block to the first and one row down: 21 - 18 + 1 = 4. Box 26 would give
    // 9, a participants box that is not typed, which is why it is handled before the ranges.
    if (index >= 21 && index <= 25)
        return index - 18 + 1;
    return -1;
}

const SupportGroupTexts& TextsOf(SupportGroupVariant variant)
{
    // All three sets are built on the first call and live until the program ends, so callers may
    // keep the returned reference.
    static const SupportGroupTexts kGeneral = GeneralTexts(false);
    static const SupportGroupTexts kWaldorf = GeneralTexts(true);
    static const SupportGroupTexts kVocational = VocationalTexts();
    switch (variant) {
    case Variant::Vocational:
        return kVocational;
    case Variant::Waldorf:
        return kWaldorf;
    case Variant::General:
        break;
    }
    return kGeneral;
}

QString BuildFootnotes(const QVector<std::pair<int, QString>>& pieces)
{
    // The counts of blanks between the pieces once pushed the text to the
    // next line of a fixed-width label. The label wraps the words itself
    // now: a footnote (a piece that begins with its mark, "**" or "3)")
    // begins a line of its own, the other pieces continue it after one
    // blank, and blanks inside a piece are kept to one.
    static const QRegularExpression mark(QStringLiteral("^(\\*+|\\d+\\))\\s"));
    QString out;
    for (const auto& [blanks, text] : pieces) {
        (void)blanks;
        // Simplifying has to come before the match: it removes the leading blanks that would keep
        // the anchored pattern from finding a mark. "   3)  im Zuge" becomes "3) im Zuge" and
        // starts a new line, while "3.5.2 und 3.5.3" has no bracket after its digits and continues
        // the current one.
        const QString piece = text.simplified();
        if (!out.isEmpty())
            out += mark.match(piece).hasMatch() ? u'\n' : u' ';
        out += piece;
    }
    return out;
}

platform::Result<SupportGroupRowValues> ReadSupportGroupRow(core::App& app, SupportGroupVariant variant)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto rs = db->openRecordset(QStringLiteral("Select * From Satz90 Where zSNR = ?"), {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return rs.error();
    // Only a reference into the result, so rs has to stay alive until the last field is read.
    platform::db::Recordset& r = *rs.value();
    SupportGroupRowValues row;
    // A school without a row is a success with found still false, which callers can tell apart
    // from a database error.
    if (r.eof())
        return row;
    row.found = true;
    for (const SupportGroupBox& b : BuildBoxes(variant)) {
        if (b.column.isEmpty())
            continue;
        // A box column that cannot be read fails the whole read, so no partly filled row is
        // returned.
        auto v = r.field(b.column);
        if (!v.ok())
            return v.error();
        row.boxes.insert(b.index, v.value());
    }
    // More lenient than the boxes: if one of these columns cannot be read, an empty value takes
    // its place and the read goes on.
    auto field = [&r](const char* name) {
        auto v = r.field(QString::fromLatin1(name));
        return v.ok() ? v.value() : QVariant();
    };
    row.confirmed = platform::db::toBool(field("X90BF"));
    row.hard = CountOf(field("HFehler"));
    row.must = CountOf(field("MFehler"));
    row.hints = CountOf(field("Hinweis"));
    return row;
}

bool IsSupportGroupCountText(const QString& text)
{
    static const QRegularExpression kCount(QStringLiteral("^[0-9]{0,4}$"));
    return kCount.match(text).hasMatch();
}

void SupportGroupsChanged(core::App& app)
{
    // A flag that cannot be cleared leaves the entry as it is and is told.
    plausi::MarkFormEdited(app, checks::kSupportGroupBeleg);
}

platform::Status StoreSupportGroupRow(core::App& app, SupportGroupVariant variant, const QHash<int, QString>& typed,
                                      bool confirmed)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    QStringList sets;
    QVariantList params;
    for (const SupportGroupBox& b : BuildBoxes(variant)) {
        // A typed box that the caller leaves out of the map keeps its stored value; entries for
        // boxes that are not typed are ignored.
        if (!b.typed || !typed.contains(b.index))
            continue;
        const QString text = typed.value(b.index).trimmed();
        // Texts are checked while the statement is still being assembled, so one bad text such as
        // "12a" returns before anything is executed.
        if (!IsSupportGroupCountText(text))
            return platform::Error{13, u"Keine Anzahl: " + typed.value(b.index)};
        // Column and parameter are appended as a pair because the placeholders are positional. The
        // confirmation follows the counts and the school number comes last, for the WHERE clause.
        sets.append(b.column + u" = ?");
        // At most four digits get this far, so the conversion cannot overflow: " 12 " is stored as
        // 12, blanks alone as 0.
        params.append(text.isEmpty() ? 0 : text.toInt());
    }
    sets.append(QStringLiteral("X90BF = ?"));
    params.append(confirmed);
    params.append(app.school.CurrentSchoolNumber);
    auto done = db->execute(u"UPDATE Satz90 SET " + sets.join(u", ") + u" WHERE zSNR = ?", params);
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

SupportGroupSums SumsOf(SupportGroupVariant variant, const SupportGroupRowValues& row)
{
    SupportGroupSums s;
    for (const SupportGroupBox& b : BuildBoxes(variant)) {
        if (b.column.isEmpty())
            continue;
        const int n = CountOf(row.boxes.value(b.index));
        // The column's ending decides which sum a box joins, so one loop serves all variants. With
        // X90DFKGR = 2, X90DFKTI = 30 and X90DFKTNZ = 12 and the other boxes at 0, the sums are 2,
        // 30 and 12. A column with a new ending would be added to the groups.
        if (b.column.endsWith(u"TNZ"))
            s.newlyImmigrated += n;
        else if (b.column.endsWith(u"TI"))
            s.participants += n;
        else
            s.groups += n;
    }
    return s;
}

std::optional<quint32> SupportGroupBoxColour(const SupportGroupRowValues& row, bool redWeaknessColours)
{
    // The most severe kind decides: a row with 1 hard error and 5 hints gets the hard colour. The
    // flag only swaps that one colour. Windows colours hold red in the lowest byte, so 255 is pure
    // red and 65535, red plus green, is yellow.
    if (row.hard != 0)
        return redWeaknessColours ? 16744703u : 255u;
    if (row.must != 0)
        return 33023u;
    if (row.hints != 0)
        return 65535u;
    return std::nullopt;
}

}  // namespace surveys::small::support_groups
