// The examination check run as a whole: the gate of the school forms, what
// it deletes and writes in each mode, the counts by the number's value, a
// cancel, a check that fails inside, and the whole-form button.
#include "surveys/abitur/checks/AbiturCheckHarness.h"

#include "plausi/TotalCheck.h"

using namespace abitur_checks_testing;
using namespace surveys::abitur::checks;

namespace {

class FakeView : public plausi::SurveyFormView {
public:
    void storeCounters(const plausi::RecordCounters& c) override { stored.append(c); }
    void showWholeFormButton(bool visible) override { shown = visible; }
    void paintWholeFormButton(quint32 colour) override { painted = colour; }

    QList<plausi::RecordCounters> stored;
    std::optional<bool> shown;
    std::optional<quint32> painted;
};

void AddFinding(AbiturCheckHarness& h, const QString& id, int beleg = 12)
{
    h.t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART, Info) VALUES (?, ?, ?, 'X', '1', ' ')"_s,
              {h.t.app.school.CurrentSchoolNumber, beleg, id});
}

// The catalogue row of a code for the school form: class H, M or K.
void Catalogue(AbiturCheckHarness& h, const QString& code, const QString& kind)
{
    h.t.keyTables(u"INSERT INTO FehlerTabelle_2014 (BC, FBeschreibung, FC, MK, Quilma_KVQPC, SF) "
                  u"VALUES (12, 'Test', ?, ?, 1, ?)"_s,
                  {code, kind, h.t.app.school.SchoolForm});
}

QHash<QString, QVariant> Sample(const QString& number, const QString& sex)
{
    return {{u"X93SLN"_s, number}, {u"X93SGL"_s, u"G9"_s}, {u"X93GEB"_s, u"2005"_s}, {u"X93MW"_s, sex},
            {u"X93STAT"_s, u"1"_s}, {u"X93NOTE"_s, u"2,3"_s}};
}

}  // namespace

TEST(AbiturCheckRun, OutsideTheSevenSchoolFormsNothingHappens)
{
    AbiturCheckHarness h(u"100001"_s, u"G "_s);
    h.candidate(Sample(u"1"_s, u"7"_s));
    AddFinding(h, u"00001"_s);
    FakeView view;
    RunAbiturChecks(h.t.app, plausi::CheckRunMode::AllRecords, &view);
    EXPECT_EQ(h.findings(), QStringList{u"X|00001|"_s});
    EXPECT_FALSE(view.shown);
    EXPECT_FALSE(view.painted);
}

TEST(AbiturCheckRun, ModeOneWithoutCandidatesClearsTheFormAndSetsTheFlag)
{
    AbiturCheckHarness h;
    AddFinding(h, u"00007"_s);
    AddFinding(h, u"Abi gesamt"_s);
    AddFinding(h, u"00007"_s, 11);
    h.t.admin(u"UPDATE PLTabelle SET ABI = False"_s);
    FakeView view;
    RunAbiturChecks(h.t.app, plausi::CheckRunMode::AllRecords, &view);
    EXPECT_EQ(h.findings(), QStringList());
    EXPECT_EQ(h.t.app.db.AdminDb->scalar(u"SELECT Count(*) FROM PlausiTabelle WHERE Beleg = 11"_s).value().toInt(), 1);
    EXPECT_EQ(view.shown, std::optional<bool>(false));
    EXPECT_EQ(h.t.app.db.AdminDb->scalar(u"SELECT ABI FROM PLTabelle"_s).value().toInt(), -1);
}

TEST(AbiturCheckRun, CountsGoToEveryRowOfTheNumbersValue)
{
    AbiturCheckHarness h;
    h.t.keyTables(u"DELETE FROM FehlerTabelle_2014 WHERE BC = 12"_s);
    Catalogue(h, u"B06"_s, u"H"_s);
    Catalogue(h, u"C03"_s, u"M"_s);
    h.candidate(Sample(u"12"_s, u"7"_s));
    QHash<QString, QVariant> other = Sample(u"3"_s, u"3"_s);
    h.candidate(other);
    // No catalogue row for B09: recorded with Art " ", counted nowhere.
    QHash<QString, QVariant> noStatus = Sample(u"4"_s, u"3"_s);
    noStatus.insert(u"X93STAT"_s, u"9"_s);
    h.candidate(noStatus);
    RunAbiturChecks(h.t.app, plausi::CheckRunMode::AllRecords);

    const QStringList found = h.findings();
    EXPECT_TRUE(found.contains(u"B06|00012|00012"_s)) << found.join(u' ').toStdString();
    EXPECT_TRUE(found.contains(u"B09|00004|00004"_s));
    EXPECT_EQ(h.t.surveyValue(u"SELECT HFehler FROM Satz93 WHERE X93SLN = '12'"_s).toInt(), 1);
    EXPECT_EQ(h.t.surveyValue(u"SELECT HFehler FROM Satz93 WHERE X93SLN = '3'"_s).toInt(), 0);
    EXPECT_EQ(h.t.surveyValue(u"SELECT HFehler + MFehler + Hinweis FROM Satz93 WHERE X93SLN = '4'"_s).toInt(), 0);
    EXPECT_EQ(h.t.app.db.AdminDb
                  ->scalar(u"SELECT ART FROM PlausiTabelle WHERE ID = '00004' AND Trim(Symbol) = 'B09'"_s)
                  .value()
                  .toString(),
              u" "_s);
}

// A number is matched by the value Val reads from it: "12x" is a row of
// candidate 12 and gets its counts and date; "9x" matches no candidate and
// keeps what it had; a number without a value of its own writes nothing.
TEST(AbiturCheckRun, CountsFollowTheValueValReadsFromEachRowsNumber)
{
    AbiturCheckHarness h;
    h.t.keyTables(u"DELETE FROM FehlerTabelle_2014 WHERE BC = 12"_s);
    Catalogue(h, u"B06"_s, u"H"_s);
    h.candidate(Sample(u"12"_s, u"7"_s));
    h.candidate(Sample(u"12x"_s, u"3"_s));
    h.candidate(Sample(u"9x"_s, u"7"_s));
    h.t.survey(u"UPDATE Satz93 SET HFehler = 5, geprüft = Null WHERE X93SLN = '9x'"_s);
    RunAbiturChecks(h.t.app, plausi::CheckRunMode::AllRecords);

    const auto state = [&](const QString& number) {
        return h.t
            .surveyValue(u"SELECT HFehler & ',' & IIf(IsNull(geprüft), '-', 'geprüft') FROM Satz93 WHERE X93SLN = ?"_s,
                         {number})
            .toString();
    };
    EXPECT_EQ(state(u"12"_s), u"1,geprüft"_s);
    EXPECT_EQ(state(u"12x"_s), u"1,geprüft"_s);
    EXPECT_EQ(state(u"9x"_s), u"5,-"_s);
}

TEST(AbiturCheckRun, ModeZeroChecksTheWindowsCandidateAndKeepsTheWholeForm)
{
    AbiturCheckHarness h;
    h.t.keyTables(u"DELETE FROM FehlerTabelle_2014 WHERE BC = 12"_s);
    Catalogue(h, u"B10"_s, u"H"_s);
    h.candidate(Sample(u"00012"_s, u"3"_s));
    AddFinding(h, u"00012"_s);
    AddFinding(h, u"00013"_s);
    AddFinding(h, u"Abi gesamt"_s);
    // The window shows a grade the column could not hold.
    h.windows.open(u"frmABIERGA"_s).grid(u"Grid1"_s).row({{u"X93SLN"_s, u"12"_s},
                                                           {u"X93SGL"_s, u"G9"_s},
                                                           {u"X93GEB"_s, u"2005"_s},
                                                           {u"X93MW"_s, u"3"_s},
                                                           {u"X93STAT"_s, u"1"_s},
                                                           {u"X93NOTE"_s, u"2,35"_s},
                                                           {u"X93F1"_s, u"D"_s}});
    FakeView view;
    AbiturRunDefinition def = AbiturCheckRunDefinition(h.t.app, h.windows);
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::CurrentRecord, &view);

    const QStringList found = h.findings();
    EXPECT_TRUE(found.contains(u"B10|00012|00012"_s)) << found.join(u' ').toStdString();
    EXPECT_FALSE(found.contains(u"X|00012|"_s));
    EXPECT_TRUE(found.contains(u"X|00013|"_s));
    EXPECT_TRUE(found.contains(u"X|Abi gesamt|"_s));
    ASSERT_EQ(view.stored.size(), 1);
    EXPECT_EQ(view.stored.first().hard, 1);
    // The button follows the stored whole-form findings.
    EXPECT_EQ(view.shown, std::optional<bool>(true));
    EXPECT_TRUE(view.painted);
    EXPECT_EQ(h.t.surveyValue(u"SELECT HFehler FROM Satz93"_s).toInt(), 0);
}

TEST(AbiturCheckRun, ACancelAfterTheThirdCandidateKeepsTheOthersFindings)
{
    AbiturCheckHarness h;
    for (const char16_t* n : {u"1", u"2", u"3", u"4", u"5"})
        h.candidate(Sample(QString::fromUtf16(n), u"7"_s));
    AddFinding(h, u"00005"_s);
    h.t.admin(u"UPDATE PLTabelle SET ABI = False"_s);
    AbiturRunDefinition def = AbiturCheckRunDefinition(h.t.app, h.windows);
    def.prepareRecord = [](AbiturRun& run, surveys::abitur::checks::Candidate&) {
        if (run.currentIndex() == 2)
            run.app.UserCancelled = true;
        return platform::Status();
    };
    plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords);
    h.t.app.UserCancelled = false;

    const QStringList found = h.findings();
    for (const char16_t* id : {u"00001", u"00002", u"00003"})
        EXPECT_TRUE(found.contains(u"B06|"_s + QString::fromUtf16(id) + u"|"_s + QString::fromUtf16(id)));
    EXPECT_FALSE(found.join(u' ').contains(u"B06|00004"_s));
    // The candidate the run did not reach keeps its old finding.
    EXPECT_TRUE(found.contains(u"X|00005|"_s));
    EXPECT_FALSE(found.join(u' ').contains(u"Abi gesamt"_s));
    EXPECT_EQ(h.t.app.db.AdminDb->scalar(u"SELECT ABI FROM PLTabelle"_s).value().toInt(), 0);
}

TEST(AbiturCheckRun, ACheckFailingInsideIsShownOnlyWithTheDiagnosticOption)
{
    for (const bool diagnostic : {false, true}) {
        AbiturCheckHarness h;
        // Two places after the comma break a rule, then the first character
        // cannot be read as a number.
        QHash<QString, QVariant> c = Sample(u"1"_s, u"3"_s);
        c.insert(u"X93NOTE"_s, u",55"_s.left(3));
        h.candidate(c);
        QHash<QString, QVariant> d = Sample(u"2"_s, u"3"_s);
        d.insert(u"X93NOTE"_s, u"X,5"_s);
        h.candidate(d);
        h.t.app.startup.ShowDiagnosticErrors = diagnostic;
        h.t.ui.messages.clear();
        EXPECT_EQ(h.runCandidateChecks({u"B10"_s}), QStringList{u"B10|00001|00001"_s});
        // Either way the check did not run for every candidate: the run
        // names it, at its end when the department's box is not shown.
        if (diagnostic) {
            ASSERT_EQ(h.t.ui.messages.size(), 2);
            EXPECT_TRUE(h.t.ui.messages.first().text.endsWith(u" ABI_B10Fehler"_s))
                << h.t.ui.messages.first().text.toStdString();
        } else {
            ASSERT_EQ(h.t.ui.messages.size(), 1);
            EXPECT_EQ(h.t.ui.messages.first().text,
                      u"Fehler beim Ausführen des PL-Fehlers ABI_B10\nDie Prüfung ist nicht vollständig; das "
                      u"Formular gilt nicht als geprüft."_s);
        }
    }
}

TEST(AbiturCheckRun, TheTotalCheckFindsTheRegisteredRun)
{
    AbiturCheckHarness h;
    h.candidate(Sample(u"1"_s, u"7"_s));
    RegisterAbiturCheckRun();
    const auto& run = plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Abitur];
    ASSERT_TRUE(static_cast<bool>(run));
    run(h.t.app, plausi::CheckRunMode::AllRecords);
    EXPECT_TRUE(h.findings().contains(u"B06|00001|00001"_s));
}
