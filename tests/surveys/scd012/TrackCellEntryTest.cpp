/*
 * Checks how an entry in a track cell is judged and which pick lists the cells and the filter row
 * offer. CheckTrackCell returns a verdict and records accepted entries in a TrackEntryState. Later
 * checks of the same new row rely on that state, so the order of entry matters: variant A wants JG
 * before FSP, BK wants SGL and FKNEU before it. For an existing row these values come from its own
 * cells. The list tests resolve a list to its codes, by running its statement on the key tables
 * where it has one. The school kind has to be set first, since it decides which keys are valid.
 */
#include "surveys/scd012/TrackCellEntry.h"

#include "LeaverFixture.h"

#include <gtest/gtest.h>

using namespace surveys::scd012;
using namespace scd012_testing;
using testing_support::InstalledSchool;

namespace {

// Expected texts go through WrongKeyMessage, so the table names only what is wrong. Where the flag
// is set is part of the expectation: V51FSP and WB's V51JG and V51SFZ use it, V51FSP2 does not.
QString Refused(const char16_t* what, bool blank = false)
{
    return WrongKeyMessage(QString::fromUtf16(what), blank);
}

struct CellCase {
    const char16_t* number;
    const char16_t* form;
    LeaverVariant variant;
    const char16_t* column;
    const char16_t* entered;
    // 0 accepts the entry. In this table 1 goes with another cell that has to be filled first, and
    // 2 with a value that is not valid for the column.
    int result;
    QString message;
    // The entries accepted so far in the new row (JG, SGL, FKNEU).
    TrackEntryState state = {};
};

TEST(TrackCellEntry, CellChecksByVariantAndColumn)
{
    const auto st = [](const char16_t* jg, const char16_t* sgl, const char16_t* fk) {
        return TrackEntryState{QString::fromUtf16(jg), QString::fromUtf16(sgl), QString::fromUtf16(fk)};
    };
    // Several cases differ only in the state. At GY, LE in V51FSP gives 1 without a grade and 0
    // once 09 is accepted, while V51FSP2 takes LE with no grade at all. At school 164264 the class
    // 00000 is refused after section W09 but passes while no section is known. BK is stricter:
    // without a section even 10900 is refused, and V51FSP needs section and class both. An
    // apostrophe in an entry makes it an ordinary wrong value.
    const CellCase cases[] = {
        // A at a grammar school
        {u"100002", u"GY", LeaverVariant::A, u"V51JG", u"09", 0, {}},
        {u"100002", u"GY", LeaverVariant::A, u"V51JG", u"11", 2, Refused(u"Falscher Jahrgang.")},
        {u"100002", u"GY", LeaverVariant::A, u"V51JG", u"0'", 2, Refused(u"Falscher Jahrgang.")},
        {u"100002", u"GY", LeaverVariant::A, u"V51SGL", u"", 0, {}},
        {u"100002", u"GY", LeaverVariant::A, u"V51SGL", u"Y01", 0, {}},
        {u"100002", u"GY", LeaverVariant::A, u"V51SGL", u"Y06", 2, Refused(u"Falsche Schulgliederung.")},
        {u"100002", u"GY", LeaverVariant::A, u"V51FSP", u"", 0, {}},
        {u"100002", u"GY", LeaverVariant::A, u"V51FSP", u"LE", 1, QStringLiteral("Bitte zuerst Jahrgang eingeben.\r\n")},
        {u"100002", u"GY", LeaverVariant::A, u"V51FSP", u"LE", 0, {}, st(u"09", u"", u"")},
        {u"100002", u"GY", LeaverVariant::A, u"V51FSP", u"KM", 2, Refused(u"Falscher Förderschwerpunkt.", true),
         st(u"09", u"", u"")},
        {u"100002", u"GY", LeaverVariant::A, u"V51FSP2", u"LE", 0, {}},
        {u"100002", u"GY", LeaverVariant::A, u"V51FSP2", u"KM", 2, Refused(u"Falscher Förderschwerpunkt 2.")},
        {u"100002", u"GY", LeaverVariant::A, u"V51SBH", u"-1", 1, QStringLiteral("Bitte zuerst Jahrgang eingeben.\r\n")},
        {u"100002", u"GY", LeaverVariant::A, u"V51SBH", u"-1", 0, {}, st(u"09", u"", u"")},
        // subject classes only at the Waldorf school with rules of its own
        {u"100002", u"GY", LeaverVariant::A, u"V51FKNEU", u"xx", 0, {}},
        {u"164264", u"FW", LeaverVariant::A, u"V51FKNEU", u"90000", 0, {}, st(u"", u"W09", u"")},
        {u"164264", u"FW", LeaverVariant::A, u"V51FKNEU", u"00000", 2, Refused(u"Falsche Fachklasse."),
         st(u"", u"W09", u"")},
        {u"164264", u"FW", LeaverVariant::A, u"V51FKNEU", u"", 2, Refused(u"Falsche Fachklasse."), st(u"", u"W09", u"")},
        {u"164264", u"FW", LeaverVariant::A, u"V51FKNEU", u"00000", 0, {}},
        {u"164264", u"FW", LeaverVariant::A, u"V51SGL", u"W09", 0, {}},
        {u"164264", u"FW", LeaverVariant::A, u"V51SGL", u"W01", 2, Refused(u"Falsche Schulgliederung.")},
        // BK
        {u"100005", u"BK", LeaverVariant::BK, u"V51SGL", u"", 2, Refused(u"Falsche Schulgliederung.")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51SGL", u"A01", 0, {}},
        {u"100005", u"BK", LeaverVariant::BK, u"V51SGL", u"C03", 2, Refused(u"Falsche Schulgliederung.")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51FKNEU", u"10900", 2, Refused(u"Falsche Fachklasse.")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51FKNEU", u"10900", 0, {}, st(u"", u"A01", u"")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51FKNEU", u"50000", 2, Refused(u"Falsche Fachklasse."),
         st(u"", u"A01", u"")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51JG", u"01", 0, {}},
        {u"100005", u"BK", LeaverVariant::BK, u"V51JG", u"09", 2, Refused(u"Falscher Jahrgang der Teilklasse.")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51FSP", u"LE", 1,
         QStringLiteral("Bitte zuerst Schulgliederung und Fachklasse eingeben.\r\n"), st(u"", u"A01", u"")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51FSP", u"LE", 0, {}, st(u"", u"A01", u"10900")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51FSP", u"SQ", 2, Refused(u"Falscher Förderschwerpunkt.", true),
         st(u"", u"A01", u"10900")},
        {u"100005", u"BK", LeaverVariant::BK, u"V51SBH", u"0", 1,
         QStringLiteral("Bitte zuerst Schulgliederung und Fachklasse eingeben.\r\n")},
        // WB
        {u"100006", u"WB", LeaverVariant::WB, u"V51JG", u"01", 0, {}},
        {u"100006", u"WB", LeaverVariant::WB, u"V51JG", u"05", 2, Refused(u"Falsche Semesternummer.", true)},
        {u"100006", u"WB", LeaverVariant::WB, u"V51SFZ", u"A", 0, {}},
        {u"100006", u"WB", LeaverVariant::WB, u"V51SFZ", u"KS", 2, Refused(u"Falsches Bildungsgangkennzeichen.", true)},
    };
    InstalledSchool t;
    for (const CellCase& c : cases) {
        SetSchoolKind(t.app, QString::fromUtf16(c.number), QString::fromUtf16(c.form));
        // A copy, because the check writes accepted entries into the state it is given and the
        // table is constant.
        TrackEntryState state = c.state;
        // The arguments after the entry say that the row is new, that it has no cells yet and that
        // it is not a track of the default data.
        const CellVerdict v = CheckTrackCell(t.app, c.variant, state, QString::fromUtf16(c.column),
                                             QString::fromUtf16(c.entered), true, {}, false);
        EXPECT_EQ(v.result, c.result) << QString::fromUtf16(c.number).toStdString() << " " << QString::fromUtf16(c.column).toStdString() << " " << QString::fromUtf16(c.entered).toStdString();
        EXPECT_EQ(v.message, c.message) << QString::fromUtf16(c.number).toStdString() << " " << QString::fromUtf16(c.column).toStdString() << " " << QString::fromUtf16(c.entered).toStdString();
        if (c.result != 0) {
            EXPECT_EQ(v.title, QStringLiteral("Eingabefehler"));
        }
    }
}

TEST(TrackCellEntry, AcceptedEntriesAreRememberedForTheRow)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // One state runs through the three calls: the section makes the class valid, and both together
    // open V51FSP.
    TrackEntryState state;
    EXPECT_TRUE(CheckTrackCell(t.app, LeaverVariant::BK, state, QStringLiteral("V51SGL"), QStringLiteral("A01"), true, {},
                               false)
                    .accepted());
    EXPECT_TRUE(CheckTrackCell(t.app, LeaverVariant::BK, state, QStringLiteral("V51FKNEU"), QStringLiteral("10900"),
                               true, {}, false)
                    .accepted());
    EXPECT_EQ(state.SGL, QStringLiteral("A01"));
    EXPECT_EQ(state.FKNEU, QStringLiteral("10900"));
    EXPECT_TRUE(
        CheckTrackCell(t.app, LeaverVariant::BK, state, QStringLiteral("V51FSP"), QStringLiteral("LE"), true, {}, false)
            .accepted());
    // A new track starts without the entries of the row before.
    state.clear();
    // The same entry was accepted just before. After clear() section and class are missing again,
    // so the result is 1.
    EXPECT_EQ(
        CheckTrackCell(t.app, LeaverVariant::BK, state, QStringLiteral("V51FSP"), QStringLiteral("LE"), true, {}, false)
            .result,
        1);
}

TEST(TrackCellEntry, AnExistingRowIsJudgedByItsOwnCells)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    TrackEntryState state;
    // The state is still empty here, so the grade that V51FSP needs can only come from this row.
    const TrackCells row{{QStringLiteral("V51JG"), QStringLiteral("09")}};
    EXPECT_TRUE(
        CheckTrackCell(t.app, LeaverVariant::A, state, QStringLiteral("V51FSP"), QStringLiteral("LE"), false, row, false)
            .accepted());
    // Judging an existing row also carries its grade over into the state.
    EXPECT_EQ(state.JG, QStringLiteral("09"));
    // A track of the default data refuses every change.
    const CellVerdict refused =
        CheckTrackCell(t.app, LeaverVariant::A, state, QStringLiteral("V51JG"), QStringLiteral("09"), false, row, true);
    // The entry 09 is valid and equals what the cell holds, so the refusal comes from the last
    // argument alone. Its title is SCD012 and not the Eingabefehler of a wrong value.
    EXPECT_EQ(refused.result, 1);
    EXPECT_EQ(refused.title, QStringLiteral("SCD012"));
    EXPECT_EQ(refused.message, DefaultTrackChangeRefusal());
}

// Turns a pick list into its codes. A list holds either fixed items, which are returned as they
// are, or a statement with parameters, whose first column is read from the key tables.
QStringList Codes(InstalledSchool& t, const TrackPickList& list)
{
    if (list.statement.isEmpty())
        return list.items;
    const auto rows = t.app.db.KeyTablesDb->firstColumn(list.statement, list.params);
    EXPECT_TRUE(rows.ok()) << list.statement.toStdString();
    QStringList codes;
    // The expectation above does not end the function, so the result is tested again before its
    // value is used.
    if (rows.ok())
        for (const QVariant& v : rows.value())
            codes << v.toString();
    return codes;
}

TEST(TrackCellEntry, PickListsFullAndRestricted)
{
    InstalledSchool t;
    const struct {
        const char16_t* number;
        const char16_t* form;
        LeaverVariant variant;
        const char16_t* column;
        const char16_t* cell;
        // A restricted list looks up just the code in the cell. 09 gives 09 alone, and 1'0 gives
        // an empty list without breaking the statement. C03 at BK and KS at WB are found this way,
        // although the cell check refuses both, so a row holding such a code can still show it.
        bool restricted;
        // The order counts as well: EF, Q1 and Q2 follow 10. The V51FSP list of BK starts with an
        // empty entry, the one of the "S " school does not.
        QStringList codes;
        // In twips, twentieths of a point, so 400 is 20 points.
        int width;
    } cases[] = {
        {u"100002", u"GY", LeaverVariant::A, u"V51JG", u"", false,
         {QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"),
          QStringLiteral("10"), QStringLiteral("EF"), QStringLiteral("Q1"), QStringLiteral("Q2")},
         400},
        {u"100002", u"GY", LeaverVariant::A, u"V51JG", u"09", true, {QStringLiteral("09")}, 400},
        {u"100002", u"GY", LeaverVariant::A, u"V51JG", u"1'0", true, {}, 400},
        {u"100002", u"GY", LeaverVariant::A, u"V51SGL", u"", false,
         {QStringLiteral("Y01"), QStringLiteral("GY8"), QStringLiteral("GY9")}, 5000},
        {u"100004", u"S ", LeaverVariant::A, u"V51FSP", u"", false, {QStringLiteral("ES"), QStringLiteral("GG"), QStringLiteral("LE")}, 4400},
        {u"100004", u"S ", LeaverVariant::A, u"V51FSP", u"GG", true, {QStringLiteral("GG")}, 4400},
        {u"100005", u"BK", LeaverVariant::BK, u"V51SGL", u"", false,
         {QStringLiteral("A01"), QStringLiteral("A05"), QStringLiteral("B01"), QStringLiteral("D01"), QStringLiteral("D02"),
          QStringLiteral("D05"), QStringLiteral("D06"), QStringLiteral("E14")},
         7500},
        {u"100005", u"BK", LeaverVariant::BK, u"V51SGL", u"C03", true, {QStringLiteral("C03")}, 7500},
        {u"100005", u"BK", LeaverVariant::BK, u"V51FSP", u"", false, {QString(), QStringLiteral("GG"), QStringLiteral("LE")}, 4900},
        {u"100006", u"WB", LeaverVariant::WB, u"V51JG", u"", false, {QStringLiteral("01")}, 400},
        {u"100006", u"WB", LeaverVariant::WB, u"V51SFZ", u"KS", true, {QStringLiteral("KS")}, 3000},
    };
    for (const auto& c : cases) {
        SetSchoolKind(t.app, QString::fromUtf16(c.number), QString::fromUtf16(c.form));
        TrackEntryState state;
        const TrackPickList list = TrackCellList(t.app, c.variant, state, QString::fromUtf16(c.column),
                                                 QString::fromUtf16(c.cell), false, c.restricted, {});
        EXPECT_EQ(Codes(t, list), c.codes) << QString::fromUtf16(c.number).toStdString() << " " << QString::fromUtf16(c.column).toStdString() << " " << QString::fromUtf16(c.cell).toStdString();
        EXPECT_EQ(list.listWidthTwips, c.width) << QString::fromUtf16(c.column).toStdString();
    }
}

TEST(TrackCellEntry, SubjectClassListsNeedAValidSection)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    TrackEntryState state;
    // A new row without an accepted section gives a list with neither items nor statement; the
    // message says what has to be entered first.
    TrackPickList none = TrackCellList(t.app, LeaverVariant::BK, state, QStringLiteral("V51FKNEU"), {}, true, false, {});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.message, QStringLiteral("Bitte eine gültige Schulgliederung eingeben."));
    // An existing row reads its own section.
    const TrackCells row{{QStringLiteral("V51SGL"), QStringLiteral("A01")}};
    const TrackPickList full = TrackCellList(t.app, LeaverVariant::BK, state, QStringLiteral("V51FKNEU"), {}, false,
                                             false, row);
    // The state is still empty, so A01 was taken from the row.
    EXPECT_EQ(Codes(t, full), QStringList{QStringLiteral("10900")});
    const TrackPickList restricted = TrackCellList(t.app, LeaverVariant::BK, state, QStringLiteral("V51FKNEU"),
                                                   QStringLiteral("10900"), false, true, row);
    EXPECT_EQ(Codes(t, restricted), QStringList{QStringLiteral("10900")});
    // WB's SFZ list hides the section column.
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    const TrackPickList marks = TrackCellList(t.app, LeaverVariant::WB, state, QStringLiteral("V51SFZ"), {}, true, false, {});
    EXPECT_EQ(marks.columnWidthsTwips, (QVector<int>{300, 0, 2500}));
    // KS is missing from the full list, in line with the cell check, which refuses it as an entry.
    EXPECT_FALSE(Codes(t, marks).contains(QStringLiteral("KS")));
}

TEST(TrackCellEntry, FilterListsByVariant)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    // These items are the words that the filter tip of the findings column asks the user to type.
    EXPECT_EQ(TrackFilterList(t.app, LeaverVariant::A, QStringLiteral("Fehler")).items,
              (QStringList{QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")}));
    EXPECT_EQ(TrackFilterList(t.app, LeaverVariant::A, QStringLiteral("V51SBH")).items,
              (QStringList{QStringLiteral("ja"), QStringLiteral("nein")}));
    // The list starts with an empty entry ahead of the single code LE.
    EXPECT_EQ(Codes(t, TrackFilterList(t.app, LeaverVariant::A, QStringLiteral("V51FSP2"))),
              (QStringList{QString(), QStringLiteral("LE")}));
    // This school has no subject classes to filter by, so the list is empty rather than an error.
    EXPECT_TRUE(TrackFilterList(t.app, LeaverVariant::A, QStringLiteral("V51FKNEU")).isEmpty());
    SetSchoolKind(t.app, QStringLiteral("164197"), QStringLiteral("GY"));
    // School 164197 needs a key row of its own. Its code is put together from BKAnlage and BKTyp,
    // "Y" and "8 ", and keeps the trailing blank: "Y8 ". The sections that the other GY school
    // offers do not appear beside it.
    t.keyTables(QStringLiteral("INSERT INTO Gliederung (SF, BKAnlage, BKTyp, BKIndex, Flag, Beschreibung) VALUES "
                               "('GY', 'Y', '8 ', 27, '7', 'x')"));
    EXPECT_EQ(Codes(t, TrackFilterList(t.app, LeaverVariant::A, QStringLiteral("V51SGL"))),
              QStringList{QStringLiteral("Y8 ")});
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    EXPECT_EQ(Codes(t, TrackFilterList(t.app, LeaverVariant::BK, QStringLiteral("V51JG"))).size(), 3);
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    // WB has no SBH filter, although variant A offers ja and nein for the same column.
    EXPECT_TRUE(TrackFilterList(t.app, LeaverVariant::WB, QStringLiteral("V51SBH")).isEmpty());
}

}  // namespace
