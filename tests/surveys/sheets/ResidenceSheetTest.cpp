/*
 * Tests the rules behind the residence and age sheet windows without opening a window. The first
 * group works on real key tables and survey rows: finding a place's key and coordinates, accepting
 * or refusing typed cells, filling the postcode and place lists, and adding up the footer sums.
 * The second group takes a school context and compares the queries, captions, columns and window
 * names derived from it with fixed texts. Reads that are made to fail come last in their test,
 * since they spoil the tables for whatever follows.
 */
#include "SheetFixture.h"
#include "support/DatabaseFaults.h"

#include "surveys/sheets/ResidenceSheet.h"
#include "surveys/sheets/SheetWindowRules.h"

using namespace sheets_testing;
using namespace surveys::sheets;

namespace {

class ResidenceRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A place of the federal state with coordinates, one without, one
        // outside it, and one whose name holds an apostrophe.
        s.t.keyTables(QStringLiteral("INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES "
                                     "('05111003', '40003', 'Ohnekoord (Test)', 1)"));
        // The doubled apostrophe is SQL's way of writing one inside a text, so the stored name is
        // "Sankt Peter's Dorf (Test)".
        s.t.keyTables(QStringLiteral("INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES "
                                     "('05111004', '40004', 'Sankt Peter''s Dorf (Test)', 1)"));
        // Only 05111004 gets coordinates. 05111003 stays without, which makes it the case of a
        // known place that has a key but no position.
        s.t.keyTables(QStringLiteral("INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES "
                                     "('05111004', 5700001, 2500001)"));
    }
    SheetSchool s;
};

// A lookup by name can end in three ways: key and coordinates, a key with 0 and 0, or nothing at
// all.
TEST_F(ResidenceRules, TheMunicipalityKeyAndCoordinatesOfAPlace)
{
    struct Case {
        const char* place;
        const char* key;
        qint64 northing, easting;
    };
    // Koblenz has its key although it lies outside the state, with 0 for both coordinates. An
    // unknown name gives an empty key, so a caller can tell it from a known place without a
    // position only by the key.
    for (const Case& c : {Case{"Aachen (Beispieldaten)", "05334002", 5629412, 2506318},
                          Case{"Koblenz (Beispieldaten)", "07111000", 0, 0},
                          Case{"Ohnekoord (Test)", "05111003", 0, 0},
                          Case{"Sankt Peter's Dorf (Test)", "05111004", 5700001, 2500001},
                          Case{"Nirgendwo", "", 0, 0}}) {
        SCOPED_TRACE(c.place);
        const ResidenceLocation l = LookUpResidenceLocation(s.t.app, QString::fromUtf8(c.place));
        EXPECT_EQ(l.municipalityKey, QString::fromLatin1(c.key));
        EXPECT_EQ(l.northing, c.northing);
        EXPECT_EQ(l.easting, c.easting);
    }
    // Even the unknown place brings up no message; reporting it is left to the caller.
    EXPECT_TRUE(s.t.ui.messages.isEmpty());
}

// Runs each of the three input columns through accepted and refused texts, and compares the
// refusal word for word with its title and icon.
TEST_F(ResidenceRules, ATypedPlacePostcodeOrCountIsCheckedAgainstItsOwnTables)
{
    // Set before the first check, because the refusal texts contain line breaks and are compared
    // with "\r\n" in them.
    s.t.app.LineBreak = QStringLiteral("\r\n");
    const QString placeRefused =
        QStringLiteral("Falscher Wohnort.\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox.\r\n\r\n"
                       "Die Auswahlbox öffnet sich mit F4 oder Alt+Pfeil nach unten in der Zelle; "
                       "„Wohnorte auswählen“ grenzt sie auf einen Regierungsbezirk oder Kreis ein.");
    const QString postcodeRefused =
        QStringLiteral("Falsche Postleitzahl.\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox.\r\n\r\n"
                       "Die Auswahlbox öffnet sich mit F4 oder Alt+Pfeil nach unten in der Zelle; "
                       "„Wohnorte auswählen“ grenzt sie auf einen Regierungsbezirk oder Kreis ein.");
    struct Case {
        const char* column;
        const char* text;
        QString refusal;  // empty: accepted
    };
    // The count is accepted from 0 to 32767 with blanks around it ignored, so " 0 " passes, while
    // 32768, -1, "1,5" and an empty text are refused. Places and postcodes outside the state pass
    // if the key tables know them. An apostrophe in a typed text is part of the value looked up:
    // it finds Sankt Peter's Dorf, and a postcode containing one matches no row and is refused.
    for (const Case& c : {Case{"X94WO", "Aachen (Beispieldaten)", {}}, Case{"X94WO", "Koblenz (Beispieldaten)", {}},
                          Case{"X94WO", "Sankt Peter's Dorf (Test)", {}}, Case{"X94WO", "Nirgendwo", placeRefused},
                          Case{"X94WO", "", placeRefused}, Case{"X94PLZ", "52062", {}}, Case{"X94PLZ", "56068", {}},
                          Case{"X94PLZ", "52062' OR '1'='1", postcodeRefused}, Case{"X94PLZ", "", postcodeRefused},
                          Case{"X94S", "12", {}}, Case{"X94S", " 0 ", {}}, Case{"X94S", "32767", {}},
                          Case{"X94S", "32768", PupilCountRefused().text}, Case{"X94S", "-1", PupilCountRefused().text},
                          Case{"X94S", "1,5", PupilCountRefused().text}, Case{"X94S", "", PupilCountRefused().text}}) {
        // Column and text together name the case, since the same text, such as the empty one, is
        // tried in several columns.
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const auto refused = ValidateResidenceCell(s.t.app, QString::fromLatin1(c.column), QString::fromUtf8(c.text));
        if (c.refusal.isEmpty()) {
            EXPECT_FALSE(refused.has_value());
        } else {
            // Stops here if there is no refusal, because the next lines read its text, title and
            // icon.
            ASSERT_TRUE(refused.has_value());
            EXPECT_EQ(refused->text, c.refusal);
            EXPECT_EQ(refused->title, QStringLiteral("Eingabefehler"));
            EXPECT_EQ(refused->icon, platform::ui::Icon::Critical);
        }
    }
}

// The list of places is narrowed by a postcode, and which postcode that is depends on whether a
// row is being added or edited.
TEST_F(ResidenceRules, ThePlaceListFollowsThePostcodeOfTheEditState)
{
    // The second argument counts while adding and the third while editing. In any other state
    // neither does, and the empty result leads to the full list of places.
    EXPECT_EQ(PlaceListPostcode(SheetEditState::Adding, QStringLiteral("52062"), QStringLiteral("53111")),
              QStringLiteral("52062"));
    EXPECT_EQ(PlaceListPostcode(SheetEditState::Editing, QStringLiteral("52062"), QStringLiteral("53111")),
              QStringLiteral("53111"));
    EXPECT_EQ(PlaceListPostcode(SheetEditState::None, QStringLiteral("52062"), QStringLiteral("53111")), QString());

    // Runs the list's statement with its bound values against the key tables and collects the
    // first column, so the test judges the rows found and not the SQL text.
    auto places = [this](const QString& postcode) {
        const ResidenceList l = ResidencePlaceList(postcode);
        QStringList out;
        auto rs = s.t.app.db.KeyTablesDb->openRecordset(l.statement, l.params);
        EXPECT_TRUE(rs.ok());
        // EXPECT_TRUE above lets the test go on after a failure, so the loop checks again before
        // it touches the recordset.
        while (rs.ok() && !rs.value()->eof()) {
            out.append(rs.value()->value(0).toString());
            (void)rs.value()->moveNext();
        }
        return out;
    };
    EXPECT_EQ(places(QStringLiteral("52062")), QStringList{QStringLiteral("Aachen (Beispieldaten)")});
    EXPECT_EQ(places(QStringLiteral("56068")), QStringList{QStringLiteral("Koblenz (Beispieldaten)")});
    // Without a postcode the list is not narrowed at all and holds places of the own state and of
    // others alike.
    const QStringList all = places(QString());
    EXPECT_TRUE(all.contains(QStringLiteral("Koblenz (Beispieldaten)")));
    EXPECT_TRUE(all.contains(QStringLiteral("Bonn (Beispieldaten)")));

    // The residence filter's selection goes on with its bound values.
    s.t.app.ResidencePostcodeList = {QStringLiteral("Select PLZ, Ort, Sortierung From zlt_plz_ort Where Ort = ?"),
                                     {QStringLiteral("x")}};
    // A stored selection is passed on unchanged. Statement and values belong together, as the ? in
    // the one needs the value in the other.
    const ResidenceList chosen = ResidencePostcodeList(s.t.app);
    EXPECT_EQ(chosen.statement, s.t.app.ResidencePostcodeList.statement);
    EXPECT_EQ(chosen.params, s.t.app.ResidencePostcodeList.params);
    // An emptied selection falls back to the full list, which has nothing to bind; values kept
    // from the earlier selection would no longer fit the statement.
    s.t.app.ResidencePostcodeList = {};
    EXPECT_TRUE(ResidencePostcodeList(s.t.app).statement.startsWith(u"Select Distinct PLZ, Ort, Sortierung"));
    EXPECT_TRUE(ResidencePostcodeList(s.t.app).params.isEmpty());
}

// Derives the window settings from three kinds of school and compares what follows from them. The
// queries are compared as whole texts, so a changed column order or sort order fails here too.
TEST_F(ResidenceRules, TheClassListAndTheSheetRowsPerSchoolKind)
{
    core::SchoolContext general;
    general.SchoolForm = QStringLiteral("G ");
    const SheetWindowParameters p = ResidenceWindowParameters(general);
    EXPECT_EQ(p.formName, QStringLiteral("frmKLD323_Sond"));
    // Sorting by the length of the letter before the letter itself puts one-letter classes ahead
    // of two-letter ones: "b" comes before "aa", which plain text order would reverse.
    EXPECT_EQ(ClassListQuery(p, QStringLiteral("100001")).statement,
              QStringLiteral("Select  K81SatzID, zSNR, K81ADKZ, K81KLAK, K81JG, K81P, K81TK, K81MK, K81SGL, K81FK, "
                             "K81KART, K81KK, K81OF, K81JGT, K81FSP, K81FSP2, K81SBH, K81RPG, K81S, HFehlerS, MFehlerS, "
                             "HinweisS, geaendert, geprüftS From Satz81 WHERE zSNR = ? order by K81SORT, K81JG, "
                             "len(K81P), K81P, K81TK"));
    EXPECT_EQ(SheetRowsQuery(p, 17, QStringLiteral("100001")).statement,
              QStringLiteral("Select X94Satz81ID, zSNR, X94KLAKX, X94GMKZ, X94PLZ, X94WO, X94S, X94KoHo, X94KoRe From "
                             "Satz94 WHERE X94Satz81ID = ? order by X94WO"));
    // With no class selected, the school number is the only value bound, in place of the class id.
    EXPECT_EQ(SheetRowsQuery(p, QVariant(), QStringLiteral("100001")).params, QVariantList{QStringLiteral("100001")});

    // A copy, so the school form stays "G " and the differences below come from the flag alone.
    core::SchoolContext adult = general;
    adult.IsAdultEducationCollege = true;
    const SheetWindowParameters w = ResidenceWindowParameters(adult);
    EXPECT_EQ(w.caption, QStringLiteral("KLD323 - Wohnorte der Studierenden"));
    EXPECT_EQ(w.totalsButtonCaption, QStringLiteral("Studierende"));
    EXPECT_FALSE(ClassListColumns(w, adult).isShown(QStringLiteral("K81SGL")));
    EXPECT_EQ(ClassListColumns(w, adult).column(QStringLiteral("K81JG"))->caption.first(), QStringLiteral("Sem.-"));

    core::SchoolContext college;
    college.SchoolForm = QStringLiteral("SB");
    college.IsVocationalCollege = true;
    const SheetWindowParameters v = ResidenceWindowParameters(college);
    EXPECT_EQ(v.formName, QStringLiteral("frmKLD323BK_Sond"));
    // At a vocational school the "Z01" classes are left out by the query itself, so the list never
    // receives them.
    EXPECT_TRUE(ClassListQuery(v, QStringLiteral("100005")).statement.contains(u"AND Not K81SGL = 'Z01' "));
    EXPECT_FALSE(ClassListColumns(v, college).isShown(QStringLiteral("K81VERHJ")));
    college.SchoolForm = QStringLiteral("BK");
    // The window settings in v are the same as two lines above. Only the school form in the
    // context changed from SB to BK, so that decides whether the column is shown.
    EXPECT_TRUE(ClassListColumns(v, college).isShown(QStringLiteral("K81VERHJ")));
    const SheetWindowParameters age = AgeStructureWindowParameters(general);
    EXPECT_EQ(age.formName, QStringLiteral("frmKLD323_Alter"));
    EXPECT_EQ(ClassListColumns(age, general).column(QStringLiteral("K81JGT"))->caption,
              (QStringList{QStringLiteral("Jg. der"), QStringLiteral("Teilkl."), QString(), QStringLiteral("440")}));
    EXPECT_TRUE(ClassListColumns(age, general).isShown(QStringLiteral("K81ALW")));
    // The same school with the residence settings hides the column that the age sheet shows.
    EXPECT_FALSE(ClassListColumns(p, general).isShown(QStringLiteral("K81ALW")));
    // Ctrl adds a sort column in every sheet window; only the vocational
    // window keeps its filter on a header sort.
    EXPECT_TRUE(ClassListFilterParameters(p).ctrlAddsColumn);
    // The vocational window starts a header sort from the list as shown, which is how it keeps its
    // filter.
    EXPECT_TRUE(ClassListFilterParameters(v).ctrlAddsColumn);
    EXPECT_EQ(ClassListFilterParameters(v).sortStart, surveys::common::SortStart::ShownList);
    EXPECT_EQ(ClassListFilterParameters(p).partLetterField, QStringLiteral("K81P"));
}

// The footer sums cover the rows of one class; a class without rows sums to
// 0, but a sum that cannot be read is a failure, never a 0.
TEST_F(ResidenceRules, TheFooterSumsOfAClassAndTheirFailedReads)
{
    const QVariant id = s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    const QVariant other = s.addClass({QStringLiteral("06"), QStringLiteral("a"), {}, 4});
    const QVariant empty = s.addClass({QStringLiteral("07"), QStringLiteral("a"), {}, 0});
    // These two rows, 6 and 3, make the 9 expected below. The 4 of the next class must not be
    // added to them.
    s.addResidence(id, {}, QStringLiteral("40003"), QStringLiteral("Ohnekoord (Test)"), QStringLiteral("05111003"), 6);
    s.addResidence(id, {}, QStringLiteral("40004"), QStringLiteral("Sankt Peter's Dorf (Test)"),
                   QStringLiteral("05111004"), 3);
    s.addResidence(other, {}, QStringLiteral("40003"), QStringLiteral("Ohnekoord (Test)"), QStringLiteral("05111003"), 4);
    // Year, nationality, pupils, girls: a row without nationality counts in
    // the first line only.
    const QVariantList ageRows[] = {{id, 2014, QVariant(), 5, 2}, {id, 2014, QStringLiteral("160"), 3, 1},
                                    {id, 2013, QStringLiteral("475"), 2, 2}, {other, 2013, QStringLiteral("160"), 7, 7}};
    for (const QVariantList& r : ageRows)
        s.t.survey(QStringLiteral("INSERT INTO Satz95 (X95Satz81ID, zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) "
                                  "VALUES (?, ?, '05a', ?, ?, ?, ?)"),
                   {r.at(0), s.school(), r.at(1), r.at(2), r.at(3), r.at(4)});

    const SheetWindowParameters residence = ResidenceWindowParameters(s.t.app.school);
    // Turns a failed read into -1, which no sum of pupils can be, so a failure cannot pass for the
    // 0 of an empty class.
    const auto sum = [&](const QVariant& classId) {
        const auto r = SheetPupilSum(s.t.app, residence, classId);
        return r.ok() ? r.value() : -1;
    };
    EXPECT_EQ(sum(id), 9);
    EXPECT_EQ(sum(other), 4);
    EXPECT_EQ(sum(empty), 0);
    // No class selected also sums to 0 and is not a failure.
    EXPECT_EQ(sum(QVariant()), 0);

    // For this class the pupils are 5 + 3 + 2 = 10 and the girls 2 + 1 + 2 = 5. Among those with a
    // nationality the pupils are 3 + 2 = 5 and the girls 1 + 2 = 3. The other class's 7 would show
    // at once if its row were counted.
    const auto ages = AgeSheetSums(s.t.app, id);
    ASSERT_TRUE(ages.ok());
    EXPECT_EQ(ages.value().pupils, 10);
    EXPECT_EQ(ages.value().girls, 5);
    EXPECT_EQ(ages.value().foreignPupils, 5);
    EXPECT_EQ(ages.value().foreignGirls, 3);
    // A class without rows gives four zeros and a successful result, which is what separates it
    // from the failed read below.
    const auto none = AgeSheetSums(s.t.app, empty);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value().pupils, 0);
    EXPECT_EQ(none.value().girls, 0);
    EXPECT_EQ(none.value().foreignPupils, 0);
    EXPECT_EQ(none.value().foreignGirls, 0);

    // From here on reads of the two tables fail, so the sums that should succeed must all be taken
    // before.
    testing_support::FailReadsOf(s.t.app.paths.SurveyDbPath, QStringLiteral("Satz94"));
    testing_support::FailReadsOf(s.t.app.paths.SurveyDbPath, QStringLiteral("Satz95"));
    const auto failedSum = SheetPupilSum(s.t.app, residence, id);
    // Stops the test if the read succeeded after all, since the next line asks the result for its
    // error.
    ASSERT_FALSE(failedSum.ok());
    EXPECT_NE(failedSum.error().number, 0);
    const auto failedAges = AgeSheetSums(s.t.app, id);
    ASSERT_FALSE(failedAges.ok());
    EXPECT_NE(failedAges.error().number, 0);
}

// These rules need no database: they depend only on the school context or on the fields of the
// class.
TEST(SheetWindowRulesTest, TotalsWindowDeleteQuestionAndClassNames)
{
    core::SchoolContext s;
    struct Case {
        std::function<void(core::SchoolContext&)> kind;
        const char* window;
    };
    // A special needs school has two windows, and the form SG decides between them, so the flag
    // alone is not enough. Every other kind follows from its single flag, and a school without any
    // gets the general window.
    for (const Case& c : {Case{[](core::SchoolContext&) {}, "frmKLD323_SU"},
                          Case{[](core::SchoolContext& x) { x.IsSpecialNeedsSchool = true; }, "frmKLD323S_SU"},
                          Case{[](core::SchoolContext& x) { x.IsSpecialNeedsSchool = true; x.SchoolForm = QStringLiteral("SG"); },
                               "frmKLD323_85_SU"},
                          Case{[](core::SchoolContext& x) { x.IsWaldorfSchool = true; }, "frmKLD323W_SU"},
                          Case{[](core::SchoolContext& x) { x.IsAdultEducationCollege = true; }, "frmKLD323WBK_SU"},
                          Case{[](core::SchoolContext& x) { x.IsVocationalCollege = true; }, "frmKLD323B_SU"}}) {
        // A new context for each case, so no flag carries over from the one before.
        core::SchoolContext k;
        c.kind(k);
        EXPECT_EQ(TotalsWindowName(k), QString::fromLatin1(c.window));
    }
    // One row gets the short question. From several on, the text names the number and uses the
    // line break passed in.
    const platform::ui::Message one = DeleteSheetRowsQuestion(1, QStringLiteral("\r\n"));
    EXPECT_EQ(one.text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(one.title, QStringLiteral("Herkunftsdaten löschen"));
    EXPECT_EQ(DeleteSheetRowsQuestion(3, QStringLiteral("\r\n")).text,
              QStringLiteral("Achtung!\r\nEs sind 3 Datensätze selektiert.\r\n\r\nAlle selektierten Datenzeilen löschen?"));
    // Holds the year and letter as well as the short name, so the flag in the calls below alone
    // decides which name is used.
    SheetClass cls{QVariant(1), QStringLiteral("05"), QStringLiteral("a"), QString(), QStringLiteral("AB1")};
    EXPECT_EQ(ClassLabelText(cls, false), QStringLiteral("Klasse 05a"));
    EXPECT_EQ(ClassFindingsId(cls, false), QStringLiteral("05a"));
    cls.K81TK = QStringLiteral("01");
    // The label puts a blank between short name and mark, while the findings id joins them
    // directly. The id has to be "AB101" exactly, since the checks file their findings under that
    // name.
    EXPECT_EQ(ClassLabelText(cls, true), QStringLiteral("Klasse AB1 01"));
    EXPECT_EQ(ClassFindingsId(cls, true), QStringLiteral("AB101"));
    (void)s;
}

}  // namespace
