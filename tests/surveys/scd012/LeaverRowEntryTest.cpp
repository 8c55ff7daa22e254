/*
 * Checks how a leaver row is entered, in three stages: whether the track holds enough keys to
 * start, whether a typed cell is accepted, and which codes the pick lists offer. The cell checks
 * and the leaving kind lists depend on the school in the app, so SetSchoolKind precedes them and
 * is called again for each change of school. Both are answered from key tables, which some tests
 * extend with rows of their own before asking.
 */
#include "surveys/scd012/LeaverRowEntry.h"

#include "LeaverFixture.h"

#include <gtest/gtest.h>

using namespace surveys::scd012;
using namespace scd012_testing;
using testing_support::InstalledSchool;

namespace {

// All five key columns are present in the result, empty where no argument is given. The education
// mark comes last, so WB tracks pass empty strings for the arguments in between.
TrackCells Track(const char16_t* jg, const char16_t* sgl, const char16_t* fsp = u"", const char16_t* fk = u"",
                 const char16_t* sfz = u"")
{
    return {{QStringLiteral("V51JG"), QString::fromUtf16(jg)},   {QStringLiteral("V51SGL"), QString::fromUtf16(sgl)},
            {QStringLiteral("V51FSP"), QString::fromUtf16(fsp)}, {QStringLiteral("V51FKNEU"), QString::fromUtf16(fk)},
            {QStringLiteral("V51SFZ"), QString::fromUtf16(sfz)}};
}

TEST(LeaverRowEntry, TheTrackMustHoldItsKeysFirst)
{
    // Variant A asks for the grade alone: "09" without a section passes, while a blank grade is
    // refused in the next line although the section Y01 is there.
    EXPECT_TRUE(LeaverRowGateMessage(LeaverVariant::A, Track(u"09", u"")).isEmpty());
    EXPECT_EQ(LeaverRowGateMessage(LeaverVariant::A, Track(u" ", u"Y01")), QStringLiteral("Bitte zuerst Jahrgang eingeben."));
    // Grade and section are filled, so only the missing Fachklasse can cause the message; the same
    // track with 10900 passes below.
    EXPECT_EQ(LeaverRowGateMessage(LeaverVariant::BK, Track(u"01", u"A01")),
              QStringLiteral("Bitte zuerst Schulgliederung, Fachklasse und Jahrgang eingeben."));
    EXPECT_TRUE(LeaverRowGateMessage(LeaverVariant::BK, Track(u"01", u"A01", u"", u"10900")).isEmpty());
    // WB: a mark of blanks passes, a semester of blanks does not.
    EXPECT_TRUE(LeaverRowGateMessage(LeaverVariant::WB, Track(u"01", u"", u"", u"", u" ")).isEmpty());
    EXPECT_EQ(LeaverRowGateMessage(LeaverVariant::WB, Track(u"  ", u"", u"", u"", u"A")),
              QStringLiteral("Bitte zuerst Semesternummer und Bildungsgangkennzeichen eingeben."));
}

TEST(LeaverRowEntry, CellChecksByVariant)
{
    // The expected texts are built by WrongKeyMessage itself, so the cases compare against its
    // current wording rather than a copy of it.
    const QString wrongKind = WrongKeyMessage(QStringLiteral("Falsche Abgangsart."), false);
    const QString wrongNation = WrongKeyMessage(QStringLiteral("Falsche Staatsangehörigkeit."), false);
    const QString year = QStringLiteral("Bitte Geburtsjahrgang 4-stellig eingeben");
    // Result 0 goes with an empty message and 2 with a refusal. The same entry can fall either way
    // by track: for BK, "2" passes in 03/A01 and fails in 01/B01. A birth year needs four digits,
    // so "199", "19a9" and an empty cell are refused, whereas an empty nationality passes. An
    // entry with a quote must end as an ordinary wrong key, and "x" in V5462 shows that this check
    // does not judge the count.
    const struct {
        const char16_t* number;
        const char16_t* form;
        LeaverVariant variant;
        TrackCells track;
        const char16_t* column;
        const char16_t* entry;
        int result;
        QString message;
        const char16_t* kept;
    } cases[] = {
        {u"100002", u"GY", LeaverVariant::A, Track(u"09", u"Y01"), u"V54AART", u"2", 0, {}, u"2"},
        {u"100002", u"GY", LeaverVariant::A, Track(u"09", u"Y01"), u"V54AART", u"3", 2, wrongKind, u"3"},
        {u"100002", u"GY", LeaverVariant::A, Track(u"09", u"Y01"), u"V54AART", u"2'", 2, wrongKind, u"2'"},
        {u"100001", u"G ", LeaverVariant::A, Track(u"04", u"G01"), u"V54AART", u"1", 0, {}, u"1"},
        // Waldorf rule rows without section and focus (school 164264 has its own)
        {u"100004", u"S ", LeaverVariant::A, Track(u"05", u"S01", u"LE"), u"V54AART", u"1", 0, {}, u"1"},
        {u"100005", u"BK", LeaverVariant::BK, Track(u"03", u"A01"), u"V54AART", u"2", 0, {}, u"2"},
        {u"100005", u"BK", LeaverVariant::BK, Track(u"01", u"B01"), u"V54AART", u"2", 2, wrongKind, u"2"},
        {u"100006", u"WB", LeaverVariant::WB, Track(u"02", u"", u"", u"", u"AR"), u"V54AART", u"1", 0, {}, u"1"},
        {u"100006", u"WB", LeaverVariant::WB, Track(u"05", u"", u"", u"", u"AR"), u"V54AART", u"1", 2, wrongKind, u"1"},
        {u"100002", u"GY", LeaverVariant::A, {}, u"V54JAHRG", u"1999", 0, {}, u"1999"},
        {u"100002", u"GY", LeaverVariant::A, {}, u"V54JAHRG", u"199", 2, year, u"199"},
        {u"100002", u"GY", LeaverVariant::A, {}, u"V54JAHRG", u"19a9", 2, year, u"19a9"},
        {u"100002", u"GY", LeaverVariant::A, {}, u"V54JAHRG", u"", 2, year, u""},
        {u"100002", u"GY", LeaverVariant::A, {}, u"V54NAT", u"", 0, {}, u""},
        {u"100002", u"GY", LeaverVariant::A, {}, u"V54NAT", u"121", 0, {}, u"121"},
        {u"100002", u"GY", LeaverVariant::A, {}, u"V54NAT", u"99'", 2, wrongNation, u"99'"},
        {u"100002", u"GY", LeaverVariant::A, {}, u"V5462", u"x", 0, {}, u"x"},
    };
    InstalledSchool t;
    for (const auto& c : cases) {
        SetSchoolKind(t.app, QString::fromUtf16(c.number), QString::fromUtf16(c.form));
        // A fresh, writable copy for each case, because the check takes the entry by reference and
        // may change it; kept is what it must hold afterwards.
        QString entry = QString::fromUtf16(c.entry);
        const CellVerdict v = CheckLeaverCell(t.app, c.variant, c.track, QString::fromUtf16(c.column), entry);
        // Names the failing case by school, column and entry, for example "100002 V54AART 3".
        const std::string label = QString::fromUtf16(c.number).toStdString() + " "
                                  + QString::fromUtf16(c.column).toStdString() + " "
                                  + QString::fromUtf16(c.entry).toStdString();
        EXPECT_EQ(v.result, c.result) << label;
        EXPECT_EQ(v.message, c.message) << label;
        EXPECT_EQ(entry, QString::fromUtf16(c.kept)) << label;
    }
}

TEST(LeaverRowEntry, AGeneralSchoolsLeavingKindIsTakenInCapitals)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    // The code is stored in capitals while the entry below is typed as "4k"; the check must accept
    // it and write "4K" back into the caller's string.
    t.keyTables(QStringLiteral("INSERT INTO BF61A_Fehler (SF, AART) VALUES ('GY', '4K')"));
    QString entry = QStringLiteral("4k");
    EXPECT_TRUE(CheckLeaverCell(t.app, LeaverVariant::A, {}, QStringLiteral("V54AART"), entry).accepted());
    EXPECT_EQ(entry, QStringLiteral("4K"));
    // The adult-education college looks the entry up as typed.
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    QString typed = QStringLiteral("1");
    EXPECT_TRUE(CheckLeaverCell(t.app, LeaverVariant::WB, Track(u"01", u"", u"", u"", u"AR"), QStringLiteral("V54AART"),
                                typed)
                    .accepted());
}

// The codes the list's statement reads (every list here is read from the key tables).
QStringList QueriedCodes(InstalledSchool& t, const TrackPickList& list)
{
    const auto rows = t.app.db.KeyTablesDb->firstColumn(list.statement, list.params);
    // A fatal assertion is not possible in a function that returns a value, so a failed query is
    // recorded here and the guard below keeps value() from being called. The empty list returned
    // then cannot pass unnoticed where a test expects no codes.
    EXPECT_TRUE(rows.ok()) << list.statement.toStdString();
    QStringList codes;
    if (rows.ok())
        for (const QVariant& v : rows.value())
            codes << v.toString();
    return codes;
}

TEST(LeaverRowEntry, LeavingKindListsPerVariantAndSchool)
{
    InstalledSchool t;
    t.keyTables(QStringLiteral("INSERT INTO Abgangsart (SF, Art, KZ_Bereich, KZ_Bereich_JG, Beschreibung, AbgangsJG, "
                               "Flag) VALUES ('GY', '2', 9, 9, 'x', '09', '1')"));
    t.keyTables(QStringLiteral("INSERT INTO Abgangsart (SF, Art, KZ_Bereich, KZ_Bereich_JG, Beschreibung, AbgangsJG, "
                               "Flag) VALUES ('FW', '7', 9, 9, 'x', '11', '1')"));
    // This rule names school 164264 itself, with section W09 in grade 11 and no focus.
    t.keyTables(QStringLiteral("INSERT INTO CH61A_Fehler (SF, SNR, JG_Von, JG_Bis, SGL, FSP, AART) VALUES "
                               "('FW', '164264', '11', '11', 'W09', NULL, '7')"));
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    EXPECT_EQ(QueriedCodes(t, LeavingKindList(t.app, LeaverVariant::A, Track(u"09", u"Y01"))), QStringList{QStringLiteral("2")});
    // The same track with the focus LE finds nothing, so the focus takes part in the selection.
    EXPECT_TRUE(QueriedCodes(t, LeavingKindList(t.app, LeaverVariant::A, Track(u"09", u"Y01", u"LE"))).isEmpty());
    // The quote in the grade must not break the statement: QueriedCodes expects it to run, and it
    // simply finds no codes.
    EXPECT_TRUE(QueriedCodes(t, LeavingKindList(t.app, LeaverVariant::A, Track(u"0'9", u"Y01"))).isEmpty());
    SetSchoolKind(t.app, QStringLiteral("164264"), QStringLiteral("FW"));
    EXPECT_EQ(QueriedCodes(t, LeavingKindList(t.app, LeaverVariant::A, Track(u"11", u"W09"))), QStringList{QStringLiteral("7")});
    // Form, grade and section stay the same and only the school number changes, so the 7 offered
    // to 164264 must disappear.
    SetSchoolKind(t.app, QStringLiteral("100007"), QStringLiteral("FW"));
    EXPECT_TRUE(QueriedCodes(t, LeavingKindList(t.app, LeaverVariant::A, Track(u"11", u"W09"))).isEmpty());
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // No row is added for BK in this test; the code 2 comes from the key tables InstalledSchool
    // brings along.
    EXPECT_EQ(QueriedCodes(t, LeavingKindList(t.app, LeaverVariant::BK, Track(u"03", u"A01"))), QStringList{QStringLiteral("2")});
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    const TrackPickList wb = LeavingKindList(t.app, LeaverVariant::WB, Track(u"05", u"", u"", u"", u"AG"));
    // Widths are in twips, 1440 to the inch, so 9000 is 6.25 inches. For WB only the width is
    // checked; the statement is not run.
    EXPECT_EQ(wb.listWidthTwips, 9000);
    EXPECT_EQ(NationalityList(LeaverVariant::A).listWidthTwips, 5500);
    EXPECT_FALSE(QueriedCodes(t, NationalityList(LeaverVariant::BK)).isEmpty());
}

}  // namespace
