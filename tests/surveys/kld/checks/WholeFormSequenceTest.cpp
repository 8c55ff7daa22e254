// The whole-form part of the class run: the school master record checks,
// the calls per school kind and survey in their order, and a mode-1 run on
// each demo school that ends with the whole form.
#include "surveys/kld/checks/WholeFormHarness.h"

#include "plausi/CheckRun.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::FormClass;
using surveys_testing::FormSchool;

namespace {

using Harness = surveys_testing::WholeFormHarness;

// Empty parts are skipped, so a doubled or trailing blank in a list adds no code. The result keeps
// the order of the text, which matters because the tests compare whole lists.
QStringList Codes(const char* list)
{
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}

// GoogleTest builds a new fixture object for each TEST_F, so each test gets its own installation,
// with the school's survey and directory rows already removed by the harness constructor. Inside a
// test, the loops share that one installation.
class WholeFormSequenceTest : public ::testing::Test, protected Harness {};

TEST_F(WholeFormSequenceTest, MasterRecordOfTheSchool)
{
    // Each case names the rows to write and whether the check must report. An empty master map
    // means that no Satz01 row exists, which differs from a row with a blank value.
    struct SequenceCase {
        const char* name;
        QVariantMap master;  // none: no Satz01 row
        QList<std::pair<QVariant, QVariant>> entries;  // WeitereSF (SGL, FSP)
        const char* code;
        ClassFormFn check;
        bool fails;
    };
    // An invalid QVariant stands for a Null track, as opposed to the empty string of a later case.
    // AGGF has to accept both as "without track".
    const QVariant null;
    // The focus checks come as a failing case, a passing one and one with a foreign focus. For
    // AGFHK, focus HK with only an LE entry fails, the same focus with an SG entry passes, and
    // focus GH passes although the school has no entries at all.
    const std::vector<SequenceCase> cases = {
        {"AGHF no master row", {}, {}, "AGHF", AGHF, true},
        {"AGHF blank focus", {{u"B01FSP"_s, u"  "_s}}, {}, "AGHF", AGHF, true},
        {"AGHF focus", {{u"B01FSP"_s, u"LE"_s}}, {}, "AGHF", AGHF, false},
        {"AGGF no entry without track", {}, {{u"S"_s, u"LE"_s}}, "AGGF", AGGF, true},
        {"AGGF an entry with a Null track", {}, {{null, u"LE"_s}}, "AGGF", AGGF, false},
        {"AGGF an entry with an empty track", {}, {{u""_s, u"LE"_s}}, "AGGF", AGGF, false},
        {"AGF1 focus KB not attached", {{u"B01FSP"_s, u"KB"_s}}, {{null, u"LE"_s}}, "AGF1", AGF1, true},
        {"AGF1 focus KB attached", {{u"B01FSP"_s, u"KB"_s}}, {{null, u"KB"_s}}, "AGF1", AGF1, false},
        {"AGF1 focus GH is not its concern", {{u"B01FSP"_s, u"GH"_s}}, {}, "AGF1", AGF1, false},
        {"AGFHK without GH or SG", {{u"B01FSP"_s, u"HK"_s}}, {{null, u"LE"_s}}, "AGFHK", AGFHK, true},
        {"AGFHK with SG", {{u"B01FSP"_s, u"HK"_s}}, {{null, u"SG"_s}}, "AGFHK", AGFHK, false},
        {"AGFHK focus GH is not its concern", {{u"B01FSP"_s, u"GH"_s}}, {}, "AGFHK", AGFHK, false},
        {"AGFSE without BL or SH", {{u"B01FSP"_s, u"SE"_s}}, {{null, u"SG"_s}}, "AGFSE", AGFSE, true},
        {"AGFSE with BL", {{u"B01FSP"_s, u"SE"_s}}, {{null, u"BL"_s}}, "AGFSE", AGFSE, false},
        {"AGFSE focus GH is not its concern", {{u"B01FSP"_s, u"GH"_s}}, {}, "AGFSE", AGFSE, false},
        {"AGIK no master row", {}, {}, "AGIK", AGIK, true},
        {"AGIK value", {{u"B01INTKON"_s, u"1"_s}}, {}, "AGIK", AGIK, false},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one installation, so the rows of the previous case must go first.
        // PlausiTabelle is not cleared here: the first two cases both fail with AGHF and each
        // expects exactly one finding, so a run also has to replace the findings of the one
        // before.
        clearSchoolRows();
        // Calling master with an empty map would still insert a row holding just the school
        // number, and the "no master row" cases would no longer test a missing row.
        if (!c.master.isEmpty())
            master(c.master);
        for (const auto& [sgl, fsp] : c.entries)
            directoryEntry(sgl, fsp);
        EXPECT_EQ(run(FormSchool{.form = u"S "_s}, {}, c.code, c.check),
                  c.fails ? QStringList{QString::fromLatin1(c.code)} : QStringList());
    }
}

// A count on the school directory that fails (-1) is neither 0 nor above.
TEST_F(WholeFormSequenceTest, AFailedDirectoryCountLetsTheChecksPass)
{
    // With a working directory and no entries, focus KB would make AGF1 report, and AGGF would
    // report the lack of an entry without track. An empty result therefore shows that a failed
    // count is not taken for 0.
    master({{u"B01FSP"_s, u"KB"_s}});
    t.app.db.SchoolDirectoryDb.reset();
    EXPECT_TRUE(run(FormSchool{.form = u"S "_s}, {}, {{"AGGF", AGGF}, {"AGF1", AGF1}}).isEmpty());
    EXPECT_TRUE(run(FormSchool{.form = u"R "_s}, {FormClass(u"05"_s)}, "BC2", BC2).isEmpty());
}

// The order is the expected call order. The pieces are joined by the compiler, so each one but the
// last needs its trailing blank: without it "BC2" and "BC41" would become the single code
// "BC2BC41".
const char* const kBlock5 =
    "88H 88Z 89A 89AS 89BT 89BTS 89BV 89BVS 89KAB 89KBT 89KBV 89KR 89SZ1 89SZ2 89VA 89VBT 89VBV AN3E4 BC12 BC13 BC2 "
    "BC41 BC42 BC43 BC44 BC46 BC47 BC48 BC6 BD4 BD6 BD7 BD8 BD9 BD11 BD12 BF1 BF2 BF3 BF4 BZ722 BZ723 BZBG1 BZPS1 "
    "BZRP1 BZRP2 BZRP3 CGBL CGEZ CGGB CGGH CGKB CGLB CGSB CGSG CGSH CGFSP CJX FM7 FM8 93z";
// In the table below these codes belong to all the school forms except BK.
const char* const kStep3 = "91H 93H 94H 95H 96H 99H 100H 111A 111B 111C 111H 112H";

TEST_F(WholeFormSequenceTest, CallsPerSchoolKindAndSurvey)
{
    const QStringList step1 = Codes("AGHF AGGF AGF1 AGFHK AGFSE");
    const QStringList step2 = Codes("AGIK 90H 91z");
    const QStringList block5 = Codes(kBlock5);
    const QStringList step3 = Codes(kStep3);
    struct SequenceCase {
        const char* form;
        int survey;
        QStringList codes;
    };
    // Survey 4 adds codes within the list, not just at its end. For "G ", 91w comes before block 5
    // and 93w after it, while survey 3 keeps only 94z after the block. For WB, BC1 moves ahead of
    // 88H, and BK drops step 3 altogether.
    const std::vector<SequenceCase> cases = {
        {"G ", 4,
         step2 + step3 + Codes("91w") + block5 + Codes("93w 94z 94w 91A 93A 93B 94A 100z 100w 100A 100B 100C")},
        {"G ", 3, step2 + step3 + block5 + Codes("94z")},
        {"S ", 4,
         step1 + step2 + step3 + Codes("91w") + block5
             + Codes("93w 94z 94w 91A 93A 93B 94A BC1 100z 100w 100A 100B 100C")},
        {"S ", 3, step1 + step2 + step3 + block5 + Codes("94z BC1")},
        // "SG" and "SR" are special-needs schools without the master-record
        // checks.
        {"SG", 3, step2 + step3 + block5 + Codes("94z BC1")},
        {"FW", 3, step2 + step3 + block5 + Codes("94z BC1")},
        {"WB", 4,
         step2 + step3
             + Codes("91w BC1 88H 88Z 91A 93A 93B 93z 93w 95z 95w 96z 96w 95A 96A 99A 99B FT1 FT2")},
        {"WB", 3, step2 + step3 + Codes("BC1 88H 88Z 95z 96z 99A FT1 FT2")},
        {"BK", 4,
         step2
             + Codes("91w 93z 93w 94z 94w 98z 98w 101z 101w 105I 105Z 105W 107I 108I 108Z 108W 109I 110I 111I 111W "
                     "111Z 88Z")},
        {"BK", 3,
         step2 + Codes("93z 98z 98w 101z 101w 105I 105Z 105W 107I 108I 108Z 108W 109I 110I 111I 111W 111Z")},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " in survey " + std::to_string(c.survey));
        // Only the school context and the survey number are set. The codes are worked out from
        // these without running a check, so no sheet or class is needed.
        prepare(FormSchool{.form = QString::fromLatin1(c.form), .survey = c.survey});
        EXPECT_EQ(ClassWholeFormCodes(t.app), c.codes);
    }
    // A school form that sets none of the kind flags runs steps 1 to 4.
    prepare(FormSchool{.form = u"S "_s, .adjust = [](core::SchoolContext& s) { s.IsSpecialNeedsSchool = false; }});
    // The adjustment runs after the school form has been set and so takes back the flag. 91w still
    // appears because the survey defaults to 4, but block 5 and what follows it drop out.
    EXPECT_EQ(ClassWholeFormCodes(t.app), step1 + step2 + step3 + Codes("91w"));
}

// The run calls the sequence's checks behind their conditions: a check
// outside its block is not called, however its data look.
TEST_F(WholeFormSequenceTest, TheRunCallsEachCheckUnderTheConditionOfItsCall)
{
    // These sums are put in after the sheets were loaded and stand against a sheet of zeros. All
    // three checks report on them in survey 4, so the empty result in survey 3 comes from the
    // conditions and not from the data.
    const auto totals = [](ClassRunData& d) {
        d.classTotals.sums[surveys::kld::ClassTotals::kFemaleForeigners] = 3;
        d.classTotals.sums[surveys::kld::ClassTotals::kIntensiveSupport] = 2;
        d.classTotals.sums[surveys::kld::ClassTotals::kFemaleIntensiveSupport] = 1;
    };
    QList<ClassFormCheck> block;
    // The calls are taken from the sequence because they carry their conditions with them. If a
    // code were missing there, the block would be shorter and the survey 4 expectation would fail.
    for (const ClassFormStep& step : ClassWholeFormSequence())
        if (QByteArrayView(step.code) == "93w" || QByteArrayView(step.code) == "94z"
            || QByteArrayView(step.code) == "94w")
            block.append({step.code, step.call});
    zeroSheet();
    EXPECT_TRUE(run(FormSchool{.form = u"BK"_s, .survey = 3, .data = totals}, {}, block).isEmpty());
    // zeroSheet inserts and does not replace, so without this the school would have two Satz84
    // rows.
    clearSchoolRows();
    zeroSheet();
    EXPECT_EQ(run(FormSchool{.form = u"BK"_s, .survey = 4, .data = totals}, {}, block),
              (QStringList{u"93w"_s, u"94z"_s, u"94w"_s}));
}

// Keeps the argument of each showWholeFormButton call, so comparing with a list of one true also
// proves that there was a single call. Painting is only counted; the colour is ignored.
struct FakeView : plausi::SurveyFormView {
    void storeCounters(const plausi::RecordCounters&) override {}
    void showWholeFormButton(bool visible) override { shown.append(visible); }
    void paintWholeFormButton(quint32) override { ++painted; }
    QList<bool> shown;
    int painted = 0;
};

// A failed read counts as not checked.
bool ClassFormChecked(testing_support::InstalledSchool& t)
{
    auto flag = t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle"));
    return flag.ok() && flag.value().toBool();
}

// Every demo school's run ends with the whole form: its findings carry the
// whole-form Id, the window's button is shown and coloured, and the class
// form is marked as checked.
TEST(WholeFormRunTest, AModeOneRunOnEachDemoSchoolEndsWithTheWholeForm)
{
    for (const char* number : {"100001", "100002", "100003", "100004", "100005", "100006", "100007"}) {
        SCOPED_TRACE(number);
        // A new installation per school keeps findings, flags and messages of one school from
        // reaching the next.
        testing_support::InstalledSchool t(QString::fromLatin1(number));
        t.app.SurveyNumber = 4;
        // Without a totals sheet 90H, which every school runs, fails.
        t.survey(QStringLiteral("DELETE FROM Satz84 WHERE zSNR = ?"), {QString::fromLatin1(number)});
        FakeView view;
        // Unlike the harness, this uses the class run with its own loading and its full set of
        // checks. Other findings may therefore turn up, and the query below counts 90H alone.
        RunClassChecks(t.app, plausi::CheckRunMode::AllRecords, &view);
        EXPECT_EQ(t.adminCount(QStringLiteral("SELECT ID FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = ? AND "
                                              "ID = 'KLD-Gesamtfehler' AND Trim(Symbol) = '90H'"),
                               {QString::fromLatin1(number)}),
                  1);
        EXPECT_EQ(view.shown, QList<bool>{true});
        EXPECT_EQ(view.painted, 1);
        EXPECT_TRUE(ClassFormChecked(t));
        EXPECT_TRUE(t.ui.messages.isEmpty()) << qPrintable(t.ui.messages.isEmpty() ? QString()
                                                                                    : t.ui.lastMessage().text);
    }
}

// A run cancelled among the classes runs no whole-form check, leaves the
// button alone and does not mark the form as checked.
TEST(WholeFormRunTest, ACancelledRunLeavesTheWholeFormAlone)
{
    testing_support::InstalledSchool t(QStringLiteral("100002"));
    t.app.SurveyNumber = 4;
    // With two classes added, a cancel during the first class checked leaves at least one more
    // unchecked.
    surveys_testing::AddClass(t, 9901, QStringLiteral("05"), QStringLiteral("A"));
    surveys_testing::AddClass(t, 9902, QStringLiteral("06"), QStringLiteral("A"));
    testing_support::survey_windows::FakeWindows windows;
    ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
    // A static can be used in the lambda without a capture. It is assigned in a separate statement
    // because a static's initializer runs only once per process.
    static core::App* app = nullptr;
    app = &t.app;
    // Placed first, so the cancel is set while the first class is being checked, ahead of the
    // regular class checks.
    def.recordChecks.prepend({"CANCEL", [](ClassRun&, const ClassCheckRow&) {
                                 app->UserCancelled = true;
                                 return true;
                             }});
    FakeView view;
    plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords, &view);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT ID FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = '100002' "
                                          "AND ID = 'KLD-Gesamtfehler'")),
              0);
    // An empty list means the button was not even told to hide, which would have recorded a false.
    EXPECT_TRUE(view.shown.isEmpty());
    EXPECT_EQ(view.painted, 0);
    EXPECT_FALSE(ClassFormChecked(t));
}

}  // namespace
