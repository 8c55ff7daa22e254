// The leaver check run as a whole: its keys, Infos and status texts, what
// it deletes and writes in each mode, the cancel, school form "G ", the
// duplicate gate of adult-education colleges and the rule tables it keeps.
#include "surveys/scd012/checks/LeaverCheckHarness.h"

#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "support/SampleSurveyRows.h"
#include "surveys/scd012/LeaverTrackKey.h"

#include <QMap>
#include <QSet>

using namespace scd012_testing;
using namespace surveys::scd012::checks;

namespace {

// Stands in for the survey form and keeps what a run reports to it, without acting on any of it,
// so a test can look at the calls afterwards.
class FakeView : public plausi::SurveyFormView {
public:
    // Appended, not overwritten, so the size of the list is the number of calls: one after a run
    // over the current record, none after a run over all tracks.
    void storeCounters(const plausi::RecordCounters& c) override { stored.append(c); }
    void showWholeFormButton(bool visible) override { shown = visible; }
    void paintWholeFormButton(quint32 colour) override { painted = colour; }

    QList<plausi::RecordCounters> stored;
    // Empty until the run calls the setter, which keeps "not told" apart from "told to hide". A
    // plain bool would make both look like false.
    std::optional<bool> shown;
    std::optional<quint32> painted;
};

// Wraps a Latin-1 literal for the value lists of track(). Text passed through here is a string
// even when blank; a field that must be Null takes QVariant() instead.
QVariant Q(const char* text)
{
    return QString::fromLatin1(text);
}

TEST(LeaverCheckRun, TheFindingIdFollowsTheSchoolKind)
{
    // The fields used by the various keys are filled with distinct values, so each expected id
    // shows which of them a school takes and in which order. V51FSP2 stays empty and leaves its
    // separator behind: "LE", blank, nothing, blank, "-1" gives the two blanks in "LE  -1".
    LeaverTrack t;
    t.V51JG = QStringLiteral("10");
    t.V51SGL = QStringLiteral("A01");
    t.V51FKNEU = QStringLiteral("10900");
    t.V51SFZ = QStringLiteral("G");
    t.V51FSP = QStringLiteral("LE");
    t.V51SBH = QStringLiteral("-1");
    // School form alone does not settle the key: 100006 and 163910 are both WB, yet the second
    // also carries V51FKNEU. In the same way 164264 gets a longer key than the other FW numbers.
    const struct {
        const char16_t* number;
        const char16_t* form;
        // The flag comes as a number or as a German word; "Wahr" must end as -1 and "Falsch" as 0,
        // so that both spellings lead to the same finding id.
        const char16_t* sbh;
        const char16_t* id;
    } cases[] = {
        {u"100002", u"GY", u"-1", u"10 A01 LE  -1"},
        {u"100004", u"S ", u"0", u"10 A01 LE  0"},
        {u"100005", u"BK", u"-1", u"A01 10900 10 LE  -1"},
        {u"100005", u"SB", u"Wahr", u"A01 10900 10 LE  -1"},
        {u"100006", u"WB", u"-1", u"10 G"},
        {u"163910", u"WB", u"-1", u"10 G 10900"},
        {u"863910", u"WB", u"-1", u"10 G 10900"},
        {u"100007", u"FW", u"Falsch", u"10 LE  0"},
        {u"164264", u"FW", u"0", u"10 A01 10900 LE  0"},
        // The Waldorf school's own key is decided by the school number
        // itself, in the window, the error window and the report alike.
        {u"864264", u"FW", u"0", u"10 LE  0"},
    };
    testing_support::TestApp test;
    for (const auto& c : cases) {
        SetSchoolKind(test.app, QString::fromUtf16(c.number), QString::fromUtf16(c.form));
        // A fresh copy for each case, so the flag text of one school does not carry over into the
        // next.
        LeaverTrack track = t;
        track.V51SBH = QString::fromUtf16(c.sbh);
        EXPECT_EQ(LeaverFindingId(test.app.school, track), QString::fromUtf16(c.id))
            << QString::fromUtf16(c.number).toStdString() << ' ' << QString::fromUtf16(c.form).toStdString();
    }
    // With nothing filled in, the four separators of the general key remain and the empty flag
    // reads as 0, hence four blanks and a zero.
    LeaverTrack empty;
    SetSchoolKind(test.app, QStringLiteral("100002"), QStringLiteral("GY"));
    EXPECT_EQ(LeaverFindingId(test.app.school, empty), QStringLiteral("    0"));
}

// The expected texts are compared to the blank and the dot, because the layouts differ in just
// such details.
TEST(LeaverCheckRun, RowInfosAndStatusTexts)
{
    LeaverDetailRow r;
    r.V54AART = QStringLiteral("3A");
    r.V54JAHRG = QStringLiteral("2006");
    r.V54NAT = QStringLiteral("121");
    // The number picks the layout. Against layout 1, the second has no dot after "Gebj", the third
    // has one blank instead of two before it, and the fourth leaves the birth year out.
    EXPECT_EQ(LeaverRowInfo(1, r), QStringLiteral("Abg.art: 3A  Gebj.: 2006  Staatsang.: 121"));
    EXPECT_EQ(LeaverRowInfo(2, r), QStringLiteral("Abg.art: 3A  Gebj: 2006  Staatsang.: 121"));
    EXPECT_EQ(LeaverRowInfo(3, r), QStringLiteral("Abg.art: 3A Gebj.: 2006  Staatsang.: 121"));
    EXPECT_EQ(LeaverRowInfo(4, r), QStringLiteral("Abg.art: 3A  Staatsang.: 121"));

    // V51FSP is left empty while V51FSP2 is set, so the two blanks before "GG" prove that an empty
    // field keeps its place in the text.
    LeaverTrack t;
    t.V51JG = QStringLiteral("10");
    t.V51SGL = QStringLiteral("A01");
    t.V51FKNEU = QStringLiteral("10900");
    t.V51SFZ = QStringLiteral("G");
    t.V51FSP2 = QStringLiteral("GG");
    // The school number stays the same for all cases, so the form alone decides here. At WB the
    // text names V51FKNEU, although the finding id of school 100006 does not contain it.
    const struct {
        const char16_t* form;
        const char16_t* text;
    } cases[] = {
        {u"BK", u"Prüfe Bildungsgang A01 10900 10  GG"},
        {u"WB", u"Prüfe Bildungsgang 10 G 10900"},
        {u"FW", u"Prüfe Bildungsgang 10 A01 10900  GG"},
        {u"GY", u"Prüfe Bildungsgang 10 A01  GG"},
    };
    testing_support::TestApp test;
    for (const auto& c : cases) {
        SetSchoolKind(test.app, QStringLiteral("100001"), QString::fromUtf16(c.form));
        EXPECT_EQ(LeaverProgressText(test.app.school, t), QString::fromUtf16(c.text));
    }
}

TEST(LeaverCheckRun, ModeOneWithoutTracksClearsTheFormAndSetsTheCheckedFlag)
{
    // The harness has already emptied Satz51, so the run finds no track and what it does to the
    // old findings comes from the run as a whole.
    LeaverCheckHarness h;
    // One finding of a track that no longer exists and one of the whole form: both have to go,
    // though no track is visited that could clear its own.
    AddFinding(h.t, QStringLiteral("A01 10900 01   0"));
    AddFinding(h.t, QString::fromUtf16(surveys::scd012::kLeaverWholeFormId));
    FakeView view;
    const LeaverRunDefinition def = LeaverCheckRunDefinition(h.t.app, h.windows);
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords, &view);

    EXPECT_EQ(h.findings(), QStringList());
    EXPECT_EQ(view.shown, std::optional<bool>(false));
    // A hidden button gets no colour, so the setter must not have been called at all.
    EXPECT_FALSE(view.painted);
    // The database stores True as -1, which is why the flag is compared with that and not with 1.
    EXPECT_EQ(h.t.app.db.AdminDb->scalar(QStringLiteral("SELECT SCD012 FROM PLTabelle")).value().toInt(), -1);
}

TEST(LeaverCheckRun, ModeOneWritesCountsAndTheWholeFormFinding)
{
    LeaverCheckHarness h;
    h.t.app.setup.PresetDataRequired = true;
    // An unknown section (AA41, a hard error of the sample catalogue), and
    // no leavers at all in the form (AA1).
    const qint64 id = h.track({{QStringLiteral("V51SGL"), Q("B07")}, {QStringLiteral("V51FKNEU"), Q("10900")},
                               {QStringLiteral("V51JG"), Q("01")}, {QStringLiteral("V51FSP"), Q("LE")},
                               {QStringLiteral("V51FSP2"), Q("GG")}});
    FakeView view;
    const LeaverRunDefinition def = LeaverCheckRunDefinition(h.t.app, h.windows);
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords, &view);

    const QStringList found = h.findings();
    // A finding of the whole form carries the fixed id in place of a track key. Its Info is empty,
    // so the line ends with the separator.
    EXPECT_TRUE(found.contains(QStringLiteral("AA1|SCD012-Gesamtfehler|"))) << found.join(u'\n').toStdString();
    // The key of a BK school: section, class, grade, both focuses and the flag. The 0 comes from
    // the False that track() fills in for V51SBH.
    EXPECT_TRUE(found.contains(QStringLiteral("AA41|B07 10900 01 LE GG 0|")));
    EXPECT_EQ(view.shown, std::optional<bool>(true));
    EXPECT_TRUE(view.painted);
    // In this mode the counts are written to Satz51, read back below, and not handed to the view.
    EXPECT_TRUE(view.stored.isEmpty());
    const QVariant hard = h.t.surveyValue(QStringLiteral("SELECT HFehler FROM Satz51 WHERE V51SatzID = ?"), {id});
    // A lower bound, since other checks of the full run may also record hard errors for this
    // track.
    EXPECT_GE(hard.toInt(), 1);
    EXPECT_FALSE(h.t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz51 WHERE V51SatzID = ?"), {id}).isNull());
}

TEST(LeaverCheckRun, ModeZeroReplacesTheFindingsOfTheTrackUnderTheCursorOnly)
{
    LeaverCheckHarness h;
    // The first track of a harness gets id 1, the V51SatzID that the grid row below names.
    h.track({{QStringLiteral("V51SGL"), Q("B07")}, {QStringLiteral("V51FKNEU"), Q("10900")},
             {QStringLiteral("V51JG"), Q("01")}, {QStringLiteral("V51FSP"), Q("LE")}, {QStringLiteral("V51FSP2"), Q("GG")}});
    const QString key = QStringLiteral("B07 10900 01 LE GG 0");
    AddFinding(h.t, key);  // an old finding of the track: replaced
    AddFinding(h.t, QStringLiteral("A01 10900 02   0"));
    AddFinding(h.t, QString::fromUtf16(surveys::scd012::kLeaverWholeFormId));
    // In this mode the track is taken from the window's grid, so a row has to be open under the
    // cursor before the run. Its section has a trailing blank, "B07 ", which must not show in the
    // finding key.
    h.windows.open(QStringLiteral("frmSCD012BK"))
        .grid(QStringLiteral("Grid1"))
        .row({{QStringLiteral("V51SatzID"), QStringLiteral("1")},
              {QStringLiteral("V51SGL"), QStringLiteral("B07 ")},
              {QStringLiteral("V51FKNEU"), QStringLiteral("10900")},
              {QStringLiteral("V51JG"), QStringLiteral("01")},
              {QStringLiteral("V51FSP"), QStringLiteral("LE")},
              {QStringLiteral("V51FSP2"), QStringLiteral("GG")},
              {QStringLiteral("V51SBH"), QStringLiteral("0")},
              {QStringLiteral("V5191"), QStringLiteral("5")},
              {QStringLiteral("V5193"), QStringLiteral("5")}});
    FakeView view;
    const LeaverRunDefinition def = LeaverCheckRunDefinition(h.t.app, h.windows);
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::CurrentRecord, &view);

    const QStringList found = h.findings();
    // AddFinding stores its rows under the code X. For the checked key the X row is gone and AA41
    // is there, while the X rows of the other track and of the whole form survive.
    EXPECT_TRUE(found.contains(QStringLiteral("AA41|") + key + u'|')) << found.join(u'\n').toStdString();
    EXPECT_FALSE(found.contains(QStringLiteral("X|") + key + u'|'));
    EXPECT_TRUE(found.contains(QStringLiteral("X|A01 10900 02   0|")));
    EXPECT_TRUE(found.contains(QStringLiteral("X|SCD012-Gesamtfehler|")));
    // The counts go into the window's track, the flag stays as it was.
    EXPECT_EQ(view.stored.size(), 1);
    // A check of one track says nothing about the whole form, so the button is left untouched,
    // neither shown nor hidden.
    EXPECT_FALSE(view.shown);
    // The table keeps no error count, because the result went to the view instead.
    EXPECT_EQ(h.t.surveyValue(QStringLiteral("SELECT HFehler FROM Satz51 WHERE V51SatzID = 1")).toInt(), 0);
}

TEST(LeaverCheckRun, ACancelBeforeATrackChecksNothingAndKeepsTheFlag)
{
    LeaverCheckHarness h;
    h.track({{QStringLiteral("V51SGL"), Q("B07")}, {QStringLiteral("V51JG"), Q("01")}});
    // The key of the track below, with class and both focuses empty. If the run did reach the
    // track, this row would be replaced.
    AddFinding(h.t, QStringLiteral("B07  01   0"));
    // Set to False first, so that a run which wrongly marks the form as checked shows up as -1 in
    // the last expectation.
    h.t.admin(QStringLiteral("UPDATE PLTabelle SET SCD012 = False"));
    // Set before the run starts, so the cancel is already pending when the first track comes up.
    h.t.app.UserCancelled = true;
    const LeaverRunDefinition def = LeaverCheckRunDefinition(h.t.app, h.windows);
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords);

    // The old findings of the track that was not reached stay.
    EXPECT_EQ(h.findings(), QStringList{QStringLiteral("X|B07  01   0|")});
    EXPECT_EQ(h.t.surveyValue(QStringLiteral("SELECT HFehler FROM Satz51 WHERE V51SatzID = 1")).toInt(), 0);
    EXPECT_EQ(h.t.app.db.AdminDb->scalar(QStringLiteral("SELECT SCD012 FROM PLTabelle")).value().toInt(), 0);
}

TEST(LeaverCheckRun, SchoolFormGLoadsNoLeaverRows)
{
    // A track with a key, no counts and one leaver row with a kind: AA4
    // passes where the rows are read and fails at "G ", where they are not.
    for (const char16_t* form : {u"G ", u"GY"}) {
        // A new harness per form gives each round its own installation, so findings of the first
        // form cannot reach the second.
        LeaverCheckHarness h(QStringLiteral("100001"), QString::fromUtf16(form));
        h.track({{QStringLiteral("V51SGL"), Q("G")}, {QStringLiteral("V51JG"), Q("04")}}, {LeaverRowSpec{QStringLiteral("2")}});
        const QStringList found = h.runChecks({QStringLiteral("AA4")});
        // The trailing blank is part of the form code; comparing with "G" would send both rounds
        // into the else branch.
        if (QStringView(form) == u"G ")
            EXPECT_EQ(found, QStringList{QStringLiteral("AA4|04 G   0|")});
        else
            EXPECT_EQ(found, QStringList());
    }
}

TEST(LeaverCheckRun, ADuplicateTrackOfAnAdultEducationCollegeGetsAG51Alone)
{
    LeaverCheckHarness h(QStringLiteral("100006"), QStringLiteral("WB"));
    // Grade and mark fail BA40 and BA401, the row BG61B; none of them runs.
    const QHash<QString, QVariant> track{{QStringLiteral("V51JG"), Q("07")}, {QStringLiteral("V51SFZ"), Q("X")}};
    // The null birth year replaces the default of 2005 and makes the row faulty. It belongs to a
    // track whose key occurs twice, so the row's fault must not be reported.
    h.track(track, {LeaverRowSpec{QStringLiteral("3"), QString()}});
    h.track(track);
    // The control track: same grade but a mark of its own, so its key is unique and the ordinary
    // checks have to run.
    h.track({{QStringLiteral("V51JG"), Q("07")}, {QStringLiteral("V51SFZ"), Q("Y")}});
    const LeaverRunDefinition def = LeaverCheckRunDefinition(h.t.app, h.windows);
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords);

    QStringList ofDuplicates;
    QStringList ofSingle;
    // At school 100006 the id is grade and mark, so "07 X" picks out both duplicates, and what is
    // left belongs to the track marked Y.
    for (const QString& f : h.findings())
        (f.section(u'|', 1, 1) == u"07 X" ? ofDuplicates : ofSingle) << f.section(u'|', 0, 0);
    // One AG51 for each of the two tracks and no other code, which shows that the duplicate check
    // shuts out the rest.
    EXPECT_EQ(ofDuplicates, (QStringList{QStringLiteral("AG51"), QStringLiteral("AG51")}));
    EXPECT_TRUE(ofSingle.contains(QStringLiteral("BA40")));
    EXPECT_TRUE(ofSingle.contains(QStringLiteral("BA401")));
}

// A run over every track counts the tracks of a key once, as the database
// finds them: case and trailing blanks do not count, an empty field is Null
// or blank.
TEST(LeaverCheckRun, TracksOfOneKeyAreCountedAsTheDatabaseComparesThem)
{
    LeaverCheckHarness h(QStringLiteral("100006"), QStringLiteral("WB"));
    // Three pairs follow, each equal in a different way: by case, by a trailing blank in the
    // grade, and by Null against a blank mark. The last track shares its mark with the first but
    // not its grade, so it must stay without AG51.
    h.track({{QStringLiteral("V51JG"), Q("07")}, {QStringLiteral("V51SFZ"), Q("x")}});
    h.track({{QStringLiteral("V51JG"), Q("07")}, {QStringLiteral("V51SFZ"), Q("X")}});
    h.track({{QStringLiteral("V51JG"), Q("8 ")}, {QStringLiteral("V51SFZ"), Q("Y")}});
    h.track({{QStringLiteral("V51JG"), Q("8")}, {QStringLiteral("V51SFZ"), Q("Y")}});
    // The explicit QVariant() keeps track() from filling in an empty string, so the field is
    // really Null.
    h.track({{QStringLiteral("V51JG"), Q("09")}, {QStringLiteral("V51SFZ"), QVariant()}});
    h.track({{QStringLiteral("V51JG"), Q("09")}, {QStringLiteral("V51SFZ"), Q(" ")}});
    h.track({{QStringLiteral("V51JG"), Q("10")}, {QStringLiteral("V51SFZ"), Q("x")}});
    const LeaverRunDefinition def = LeaverCheckRunDefinition(h.t.app, h.windows);
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords);

    QMap<QString, int> duplicatesByGrade;
    for (const QString& f : h.findings())
        if (f.section(u'|', 0, 0) == u"AG51")
            ++duplicatesByGrade[f.section(u'|', 1, 1).left(2).trimmed()];
    // Comparing the whole map also proves that grade 10 has no entry.
    EXPECT_EQ(duplicatesByGrade, (QMap<QString, int>{{QStringLiteral("07"), 2}, {QStringLiteral("8"), 2},
                                                     {QStringLiteral("09"), 2}}))
        << h.findings().join(u'\n').toStdString();
}

TEST(LeaverCheckRun, RuleTablesStayAfterModeZeroAndGoAfterModeOneButTwo)
{
    LeaverCheckHarness h;
    h.track({{QStringLiteral("V51SGL"), Q("A01")}, {QStringLiteral("V51JG"), Q("01")}});
    h.windows.open(QStringLiteral("frmSCD012BK"))
        .grid(QStringLiteral("Grid1"))
        .row({{QStringLiteral("V51SatzID"), QStringLiteral("1")}, {QStringLiteral("V51SGL"), QStringLiteral("A01")}});
    // A reference to the live tables, so the counts below show the state after whichever run came
    // last.
    const plausi::RuleTables& rules = plausi::State(h.t.app).rules;
    const LeaverRunDefinition def = LeaverCheckRunDefinition(h.t.app, h.windows);

    // The harness started with empty rule tables, so rows found after this run were loaded by it
    // and kept for the next check of a single track.
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::CurrentRecord);
    for (const char* table : {"GliederungFlag12", "BH_Fehler", "ZulJahrgaenge", "AG_Fehler2", "Abgangsart"})
        EXPECT_GT(rules.count(QString::fromLatin1(table)), 0) << table;
    EXPECT_TRUE(plausi::State(h.t.app).catalogue.loaded);

    // The full run lets go of its tables and the error catalogue at the end, except for the two
    // tables tested first below.
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords);
    EXPECT_GT(rules.count(QStringLiteral("GliederungFlag12")), 0);
    EXPECT_GT(rules.count(QStringLiteral("BH_Fehler")), 0);
    for (const char* table : {"ZulJahrgaenge", "AG_Fehler2", "Abgangsart", "Nationalitaeten", "RA4_Fehler"})
        EXPECT_EQ(rules.count(QString::fromLatin1(table)), 0) << table;
    EXPECT_FALSE(plausi::State(h.t.app).catalogue.loaded);
}

TEST(LeaverCheckRun, TheRegisteredRunIsTheLeaverRun)
{
    LeaverCheckHarness h;
    h.track({{QStringLiteral("V51SGL"), Q("B07")}, {QStringLiteral("V51JG"), Q("01")}});
    // Has to come before the lookup, since this call puts the entry into the table of registered
    // runs.
    RegisterLeaverCheckRun();
    const auto& run = plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Leaver];
    // Stops the test here if nothing is registered, before an empty entry would be called.
    ASSERT_TRUE(run);
    run(h.t.app, plausi::CheckRunMode::AllRecords);
    EXPECT_TRUE(h.findings().contains(QStringLiteral("AA41|B07  01   0|")));
}

// Every code of the run's variants has a row in the sample error catalogue
// (Beleg 11) for each demo school form of its variant, so that a demo
// school's findings are classed and counted.
TEST(LeaverCheckRun, EveryCodeHasACatalogueRowForItsDemoSchoolForms)
{
    testing_support::InstalledSchool t;
    QSet<QString> catalogue;
    // The form is not trimmed as the code is, because "G " and "S " are looked up with their
    // trailing blank.
    auto rs = t.app.db.KeyTablesDb->openRecordset(
        QStringLiteral("SELECT Trim(FC) & '|' & SF FROM FehlerTabelle_2014 WHERE BC = 11"));
    ASSERT_TRUE(rs.ok());
    for (; !rs.value()->eof(); (void)rs.value()->moveNext())
        catalogue.insert(rs.value()->value(0).toString());
    const struct {
        LeaverCheckVariant variant;
        QStringList forms;
    } variants[] = {
        {LeaverCheckVariant::Vocational, {QStringLiteral("BK")}},
        {LeaverCheckVariant::AdultEducation, {QStringLiteral("WB")}},
        {LeaverCheckVariant::General,
         {QStringLiteral("G "), QStringLiteral("GY"), QStringLiteral("GE"), QStringLiteral("S "), QStringLiteral("FW")}},
    };
    for (const auto& v : variants) {
        QStringList codes;
        for (const LeaverCheck& c : LeaverChecksOf(v.variant))
            codes << QString::fromLatin1(c.code);
        // Whole-form checks come as pairs of code and check; the code is enough here, as nothing
        // is run.
        for (const auto& [code, check] : LeaverWholeFormChecksOf(v.variant))
            codes << QString::fromLatin1(code);
        // The adult-education colleges' AH51 never records.
        for (const QString& code : codes)
            for (const QString& form : v.forms)
                EXPECT_TRUE((code == u"AH51" && form == u"WB") || catalogue.contains(code + u'|' + form))
                    << code.toStdString() << " at " << form.toStdString();
    }
}

// The demo schools' sample tracks record findings of the families, each
// classed by the catalogue. The adult-education college's leavers agree
// with its rules, so its evening secondary school's leaver is given a
// leaving kind the college does not know.
TEST(LeaverCheckRun, TheDemoSchoolsTracksRecordFindings)
{
    const struct {
        const char16_t* number;
        const char16_t* form;
        // An SQL statement that spoils the sample rows, or nullptr where they already give
        // findings as they are.
        const char16_t* fault;
    } schools[] = {{u"100005", u"BK", nullptr},
                   {u"100006", u"WB", u"UPDATE Satz54 SET V54AART = '4' WHERE zSNR = '100006' AND V54SFZ = 'R'"},
                   {u"100007", u"FW", nullptr},
                   {u"100002", u"GY", nullptr}};
    for (const auto& s : schools) {
        LeaverCheckHarness h(QString::fromUtf16(s.number), QString::fromUtf16(s.form));
        // Must follow the harness, whose constructor empties both tables; the other way round the
        // sample rows would be deleted again.
        testing_support::InsertSampleSurveyRows(*h.t.app.db.SurveyDb, {QStringLiteral("Satz51"), QStringLiteral("Satz54")});
        if (s.fault)
            h.t.survey(QString::fromUtf16(s.fault));
        const LeaverRunDefinition def = LeaverCheckRunDefinition(h.t.app, h.windows);
        plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords);
        // Without this, the next expectation would also hold for a run that recorded nothing.
        EXPECT_FALSE(h.findings().isEmpty()) << QString::fromUtf16(s.number).toStdString();
        // A blank ART marks a finding that was not classed by the catalogue, and there must be
        // none.
        EXPECT_EQ(h.t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE Beleg = 11 AND ART = ' '")), 0)
            << QString::fromUtf16(s.number).toStdString();
    }
}

}  // namespace
