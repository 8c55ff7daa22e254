// The demo year as the README tells it a new user: each demo school reads
// the boxes of its default data the README names, types its address's
// pupils, finds exactly the deliberate errors the README lists, mends them
// with the values the README says to type and nothing else, and delivers
// without the office's switch.
#include "JourneySteps.h"

#include "core/App.h"

#include <gtest/gtest.h>

namespace journeys {
namespace demo_year {

// Walks seven demo schools through a whole survey year, one per test, with the tests supplying
// only data and WalkTheDemoYear doing the work. The walk starts the year, imports the default
// data, types the pupils and compares the total check's hard errors with the expected list. It
// then applies the mends, expects a second total check to find nothing and writes the delivery
// file. All steps share one Journey and build on what the step before left, so the walk ends at
// the first fatal failure. Members a test leaves out keep their defaults, and an empty list of
// mends or answers skips its step.
struct DemoSchool {
    // Also forms the name of the import file: 100001 gives "LV100001.230".
    QString school;
    // The school data window asks for missing answers at the first start.
    bool missingAnswers = true;
    QString defaultData;  // the box of "Vorgabedaten importieren"
    // The Waldorf school replaces this path; the other schools keep it.
    QStringList addresses = BelegePath({"Adressen/Standorte"});
    int addressPupils = 0;  // typed for address A
    // What the total check names as hard errors before the mends:
    // "Beleg Symbol Id", in the order of HardErrorsLeft.
    QStringList deliberate;
    // Applied in list order, before the candidates and the answers.
    QList<CellMend> cells;
    // Used only when candidates is not empty, so the two have to be set together.
    QString candidatesForm;
    // Each entry gives the candidate's id, the column and the value to type, as in 00003, X93F2,
    // GE.
    QList<CandidateMend> candidates;
    QList<std::pair<QString, QString>> answers;  // in the school data window
    // Stays empty for a school whose delivery asks nothing.
    QString deliveryQuestion;                      // asked before the delivery, answered "Ja"
};

// A template: id and value are still unset, and With fills them in for one teacher.
const CellMend kTeacherDay{.menu = BelegePath({"LID123 - Lehrerdaten"}),
                           .form = QStringLiteral("frmLID123"),
                           .idColumn = QStringLiteral("L61LEHK"),
                           .column = QStringLiteral("L61TT"),
                           .table = QStringLiteral("Satz61")};
const CellMend kClassKind{.menu = BelegePath({"KLD323 - Klassendaten"}),
                          .form = QStringLiteral("frmKLD323"),
                          .idColumn = QStringLiteral("K81KLAK"),
                          .column = QStringLiteral("K81KART"),
                          .table = QStringLiteral("Satz81")};

// Takes the template by value, so the shared constants stay unchanged. With(kTeacherDay, "SON",
// "12") describes typing 12 into column L61TT for the teacher whose L61LEHK is SON.
CellMend With(CellMend mend, const QString& id, const QString& value)
{
    mend.id = id;
    mend.value = value;
    return mend;
}

const std::pair<QString, QString> kNoBilingualTeaching{QStringLiteral("Combo2"),
                                                      QStringLiteral("nicht erteilt (Beispieldaten)")};
const std::pair<QString, QString> kNoCareOffered{QStringLiteral("Combo1"),
                                                QStringLiteral("nicht angeboten (Beispieldaten)")};

// The hard errors left, without their info texts.
QStringList HardErrorCodes(Journey& j)
{
    QStringList codes;
    // Keeps the text before the first colon, and the whole line if it has none. Order and
    // duplicates survive, which matters because the result is compared with a list.
    for (const QString& line : HardErrorsLeft(j))
        codes.append(line.section(u':', 0, 0));
    return codes;
}

void WalkTheDemoYear(const DemoSchool& d)
{
    // The same lines run for every school, so a failure has to name the school it belongs to.
    SCOPED_TRACE(d.school.toStdString());
    Journey j;
    StartSurveyYearAsANewUser(j, d.school, d.missingAnswers);
    // A fatal assertion inside a helper returns only from that helper. Without this check after
    // each step, the walk would go on with a half-finished state.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ImportDefaultData(j, u"LV" + d.school + u".230", d.defaultData,
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TypeAddressPupils(j, QStringLiteral("A"), d.addressPupils, d.addresses);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    RunTotalCheck(j);
    // Compares order and number as well as content, so an additional error fails as surely as a
    // lacking one. Being non-fatal, it still lets the mends run.
    EXPECT_EQ(HardErrorCodes(j), d.deliberate) << "the total check does not find the README's errors";

    for (const CellMend& mend : d.cells) {
        MendCell(j, mend);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    if (!d.candidates.isEmpty()) {
        MendCandidates(j, d.candidatesForm, d.candidates);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    // The adult college lists no answers and skips this step.
    if (!d.answers.isEmpty()) {
        StartAnsweringSchoolData(j, d.school, d.answers);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    // The check runs again so that the errors read next reflect the mends and answers.
    RunTotalCheck(j);
    EXPECT_TRUE(HardErrorCodes(j).isEmpty()) << "hard errors remain after the README's mends";
    const QStringList delivered = WriteDeliveryFile(j, d.school, OfficeSwitch::NotNeeded, d.deliveryQuestion);
    EXPECT_FALSE(delivered.isEmpty()) << "no delivery file";
    j.quit();
}

TEST(Journey, DemoYearPrimarySchool)
{
    // One teacher cell and two answers have to clear all four errors; SON alone accounts for two
    // of them.
    WalkTheDemoYear({.school = QStringLiteral("100001"),
                     .defaultData = QStringLiteral("Adressen und Lehrer"),
                     .addressPupils = 94,
                     .deliberate = {QStringLiteral("6 AC SON"), QStringLiteral("6 AD341 SON"),
                                    QStringLiteral("7 UKZ1 UVD-Gesamtfehler"), QStringLiteral("8 BD11 KLD-Gesamtfehler")},
                     .cells = {With(kTeacherDay, QStringLiteral("SON"), QStringLiteral("12"))},
                     .answers = {kNoCareOffered, kNoBilingualTeaching}});
}

TEST(Journey, DemoYearGrammarSchool)
{
    // Candidate 00003 has two errors, F12 and F15, but gets a single mend in X93F2; 00004 likewise
    // has B10 and C03 and gets only X93NOTE.
    WalkTheDemoYear({.school = QStringLiteral("100002"),
                     .defaultData = QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                     .addressPupils = 195,
                     .deliberate = {QStringLiteral("7 UKZ1 UVD-Gesamtfehler"), QStringLiteral("12 B10 00004"),
                                    QStringLiteral("12 C03 00004"), QStringLiteral("12 F12 00003"),
                                    QStringLiteral("12 F15 00003")},
                     .candidatesForm = QStringLiteral("frmABIERGA"),
                     .candidates = {{QStringLiteral("00003"), QStringLiteral("X93F2"), QStringLiteral("GE")},
                                    {QStringLiteral("00004"), QStringLiteral("X93NOTE"), QStringLiteral("3,5")}},
                     .answers = {kNoBilingualTeaching}});
}

TEST(Journey, DemoYearComprehensiveSchool)
{
    // The only school here whose delivery is expected to raise a question.
    WalkTheDemoYear({.school = QStringLiteral("100003"),
                     .defaultData = QStringLiteral("Adressen"),
                     .addressPupils = 53,
                     .deliberate = {QStringLiteral("7 UKZ1 UVD-Gesamtfehler"), QStringLiteral("7 UUKK2 UVD-Gesamtfehler"),
                                    QStringLiteral("8 AA1 05A")},
                     .cells = {With(kClassKind, QStringLiteral("05A"), QStringLiteral("00"))},
                     .answers = {kNoBilingualTeaching, {QStringLiteral("Combo5"), QStringLiteral("nicht genehmigt")}},
                     .deliveryQuestion = QStringLiteral("Trotzdem bereitstellen?")});
}

TEST(Journey, DemoYearSpecialSchool)
{
    // No missing answers are expected at the start, yet one answer is still given later as a mend.
    WalkTheDemoYear({.school = QStringLiteral("100004"),
                     .missingAnswers = false,
                     .defaultData = QStringLiteral("Adressen"),
                     .addressPupils = 23,
                     .deliberate = {QStringLiteral("8 AA1 07A"), QStringLiteral("8 BD11 KLD-Gesamtfehler")},
                     .cells = {With(kClassKind, QStringLiteral("07A"), QStringLiteral("RK"))},
                     .answers = {kNoCareOffered}});
}

TEST(Journey, DemoYearVocationalCollege)
{
    // The value for X93ABGART is the digit zero followed by K, not the letter O.
    WalkTheDemoYear({.school = QStringLiteral("100005"),
                     .defaultData = QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                     .addressPupils = 100,
                     .deliberate = {QStringLiteral("7 BUH UVD-Gesamtfehler"), QStringLiteral("12 B05 00005"),
                                    QStringLiteral("12 D01 00004")},
                     .candidatesForm = QStringLiteral("frmABIERBK"),
                     .candidates = {{QStringLiteral("00004"), QStringLiteral("X93ABGART"), QStringLiteral("0K")},
                                    {QStringLiteral("00005"), QStringLiteral("X93GEB"), QStringLiteral("1985")}},
                     .answers = {kNoBilingualTeaching}});
}

TEST(Journey, DemoYearAdultCollege)
{
    // Mends both a teacher cell and two candidates, so it runs both mending steps.
    WalkTheDemoYear({.school = QStringLiteral("100006"),
                     .missingAnswers = false,
                     .defaultData = QStringLiteral("Adressen"),
                     .addressPupils = 75,
                     .deliberate = {QStringLiteral("6 AC PFE"), QStringLiteral("6 AD341 PFE"), QStringLiteral("12 B01B 00003"),
                                    QStringLiteral("12 C01 00003"), QStringLiteral("12 F12 00002")},
                     .cells = {With(kTeacherDay, QStringLiteral("PFE"), QStringLiteral("17"))},
                     .candidatesForm = QStringLiteral("frmABIERGA"),
                     .candidates = {{QStringLiteral("00002"), QStringLiteral("X93F4"), QStringLiteral("GE")},
                                    {QStringLiteral("00003"), QStringLiteral("X93BKZ"), QStringLiteral("G")}}});
}

TEST(Journey, DemoYearWaldorfSchool)
{
    CellMend hours = With(kTeacherDay, QStringLiteral("LIN"), QStringLiteral("28"));
    // Points the copied teacher template at another column: 28 goes into L61PS for LIN, while
    // kTeacherDay itself keeps L61TT.
    hours.column = QStringLiteral("L61PS");
    WalkTheDemoYear({.school = QStringLiteral("100007"),
                     .missingAnswers = false,
                     .defaultData = QStringLiteral("Adressen und Vorjahresschüler"),
                     .addresses = BelegePath({"Adressen und Vorjahresschüler"}),
                     .addressPupils = 54,
                     .deliberate = {QStringLiteral("6 BCV LIN"), QStringLiteral("6 CB LIN"), QStringLiteral("8 AA11 05A"),
                                    QStringLiteral("8 BD11 KLD-Gesamtfehler")},
                     .cells = {hours, With(kClassKind, QStringLiteral("05A"), QStringLiteral("00"))},
                     .answers = {kNoCareOffered}});
}

}  // namespace demo_year
}  // namespace journeys
