/*
 * These tests rename a school class, or turn it into a class spanning several grades, by queueing
 * dialog answers and then comparing the stored rows. The shared set-up seeds three classes of the
 * logged-in school with child rows, a teaching line and check findings, plus a second school that
 * uses the same key 05A. A snapshot string of the key copies is taken before a refused, cancelled
 * or failing run and must be equal afterwards. Successful runs compare against written-out rows
 * and check that the second school's rows are as before. A fake window covers the variants that
 * read the class from a grid, and two plain tests cover key completion and the refusal texts.
 */
#include "ClassToolsFixture.h"

#include "support/FakeForms.h"
#include "support/FakeSurveyForm.h"
#include "surveys/kld/ClassKey.h"
#include "surveys/kld/ClassRenameTool.h"
#include "surveys/kld/ClassWindowHooks.h"

#include <optional>
#include <tuple>

using namespace surveys::kld;
using namespace Qt::StringLiterals;
using platform::ui::Answer;

namespace {

// Both sides of a class window the rename uses: its class grid and the
// re-read of its class list.
class RenameWindow : public testing_support::FakeSurveyForm, public ClassWindowHooks {
public:
    using FakeSurveyForm::FakeSurveyForm;
    // The colour hooks are inert because the tests here look only at how often the list is read
    // again.
    quint32 totalErrorButtonColour() const override { return 0; }
    void setTotalsButtonColour(quint32) override {}
    void requeryClassGridAtFirstRow() override { ++requeries; }
    // Stays 0 until the tool asks for a re-read, so it separates a completed change from a
    // cancelled one.
    int requeries = 0;
};

class ClassRenameToolTest : public testing_support::ClassToolsTest {
protected:
    void SetUp() override
    {
        ClassToolsTest::SetUp();
        // The grades are replaced by exactly 05, 06 and 07 for school kind "G ". An answer such as
        // 8A is therefore inadmissible, and "JU" finds no sort number.
        exec(keyTables(), QStringLiteral("DELETE FROM ZulJahrgänge_Kurzbez"));
        // The sort number equals the grade, so moving a class from 05 to 06 must show up as
        // K81SORT going from 5 to 6.
        for (const auto& [grade, sort] : {std::pair{"05", 5}, std::pair{"06", 6}, std::pair{"07", 7}})
            insert(keyTables(), QStringLiteral("ZulJahrgänge_Kurzbez"),
                   {QStringLiteral("Schulform"), QStringLiteral("Jahrgang"), QStringLiteral("Sortierung")},
                   {QStringLiteral("G "), QString::fromLatin1(grade), sort});
        // Class 5A with two part classes, class 7C without part classes
        // (its child rows carry no marker), and the other school's 5A.
        a1 = addClass(u"100001"_s, classRow("05", "A", u"01"_s, 5));
        // The insertion order matters: addClass returns the highest id after its insert, and the
        // expected strings list the classes by ascending id, a1 before a2 before c.
        a2 = addClass(u"100001"_s, classRow("05", "A", u"02"_s, 5));
        c = addClass(u"100001"_s, classRow("07", "C", QVariant(), 7));
        other = addClass(kOtherSchool, classRow("05", "A", u"01"_s, 5));
        // The child rows hold the class key with the marker appended, "05A" and "01" giving
        // "05A01". For 7C the null marker turns into an empty string, so its key is plain "07C"
        // while the TK column stays null.
        for (const auto& [id, key, marker, school] :
             {std::tuple{a1, "05A", QVariant(u"01"_s), "100001"}, std::tuple{a2, "05A", QVariant(u"02"_s), "100001"},
              std::tuple{c, "07C", QVariant(), "100001"}, std::tuple{other, "05A", QVariant(u"01"_s), "654321"}}) {
            for (const char* t : {"82", "83", "87"})
                insert(u"Satz" + QString::fromLatin1(t),
                       {u"zSNR"_s, u"K" + QString::fromLatin1(t) + u"Satz81ID", u"K" + QString::fromLatin1(t) + u"KLAKX",
                        u"K" + QString::fromLatin1(t) + u"TK"},
                       {QString::fromLatin1(school), id, QString(QString::fromLatin1(key) + marker.toString()), marker});
            // These three tables have the same layout under an X prefix. X98SORT is left null
            // here, which lets the rename test see it being filled for the renamed class only.
            for (const char* t : {"94", "95", "98"})
                insert(u"Satz" + QString::fromLatin1(t),
                       {u"zSNR"_s, u"X" + QString::fromLatin1(t) + u"Satz81ID", u"X" + QString::fromLatin1(t) + u"KLAKX",
                        u"X" + QString::fromLatin1(t) + u"TK"},
                       {QString::fromLatin1(school), id, QString(QString::fromLatin1(key) + marker.toString()), marker});
        }
        // One teaching line per school, both for 05 A, so an update that ignored the school would
        // also change the second line.
        insert(QStringLiteral("Satz71"), {u"zSNR"_s, u"U71JG"_s, u"U71P"_s}, {u"100001"_s, u"05"_s, u"A"_s});
        insert(QStringLiteral("Satz71"), {u"zSNR"_s, u"U71JG"_s, u"U71P"_s}, {kOtherSchool, u"05"_s, u"A"_s});
        // The finding's Id uses the key with the marker, 05A01. The second finding belongs to 7C
        // and must survive whatever happens to 5A.
        insert(admin(), QStringLiteral("PlausiTabelle"), {u"zSNR"_s, u"Beleg"_s, u"Id"_s, u"Symbol"_s},
               {u"100001"_s, 8, u"05A01"_s, u"81A"_s});
        insert(admin(), QStringLiteral("PlausiTabelle"), {u"zSNR"_s, u"Beleg"_s, u"Id"_s, u"Symbol"_s},
               {u"100001"_s, 8, u"07C"_s, u"81A"_s});
        // The snapshot has to come after the last insert for the other school, or the set-up's own
        // rows would look like a change made by the tool.
        otherBefore = otherSchoolRows(kTables);
    }

    // K81KLAK is built without the marker, so both part classes share "05A" here. The two error
    // counts start above zero so that a reset to 0 can be seen.
    static QVariantMap classRow(const char* grade, const char* parallel, const QVariant& marker, int sort)
    {
        return {{u"K81JG"_s, QString::fromLatin1(grade)},
                {u"K81P"_s, QString::fromLatin1(parallel)},
                {u"K81TK"_s, marker},
                {u"K81KLAK"_s, QString(QString::fromLatin1(grade) + QString::fromLatin1(parallel))},
                {u"K81SORT"_s, sort},
                {u"HFehler"_s, 2},
                {u"HFehlerS"_s, 1}};
    }

    // Every key copy of the school: the class keys, then each child table.
    QString keys()
    {
        // Ordering by id keeps each class at a fixed place in the string even when its key
        // changes, so a swapped or skipped class is visible.
        QStringList out{rows(u"SELECT K81KLAK, K81JG, K81P, K81TK, K81SORT FROM Satz81 WHERE zSNR = '100001' "
                             u"ORDER BY K81SatzID"_s)};
        for (const char* t : {"K82", "K83", "K87", "X94", "X95", "X98"}) {
            // Dropping the first letter gives the table number: "K82" reads column K82KLAKX from
            // Satz82, and "X94" reads X94KLAKX from Satz94.
            const QString p = QString::fromLatin1(t);
            out << rows(u"SELECT " + p + u"KLAKX FROM Satz" + p.mid(1) + u" WHERE zSNR = '100001' ORDER BY " + p
                        + u"KLAKX");
        }
        // No ordering is needed, since the set-up gives this school a single teaching line.
        out << rows(u"SELECT U71JG, U71P FROM Satz71 WHERE zSNR = '100001'"_s);
        return out.join(u'\n');
    }

    // Tables compared for the second school; each is filtered by zSNR.
    const QStringList kTables{u"Satz81"_s, u"Satz82"_s, u"Satz83"_s, u"Satz87"_s, u"Satz94"_s,
                              u"Satz95"_s, u"Satz98"_s, u"Satz71"_s};
    // Ids of the seeded classes, valid once SetUp has run. Tests use them to find a class after
    // its key has changed.
    qint64 a1 = 0, a2 = 0, c = 0, other = 0;
    QString otherBefore;
};

TEST_F(ClassRenameToolTest, TheClassWithItsPartClassesChildRowsAndTeachingLinesGetsTheNewKey)
{
    // The answer is normalised before use: the blanks go, the letter becomes upper case and the
    // grade gets a leading zero, so " 6 b " becomes 06B.
    t.ui.queueText(u" 6 b "_s);
    t.ui.queueAnswer(Answer::Yes);
    const auto renamed = RenameClassOf(t.app, u"05"_s, u"A"_s);
    ASSERT_TRUE(renamed.ok()) << renamed.error().description.toStdString();
    // A cancelled rename also returns ok, so the value must be checked too: true means the rows
    // were changed.
    EXPECT_TRUE(renamed.value());

    ASSERT_EQ(t.ui.textQuestions.size(), 1);
    EXPECT_EQ(t.ui.textQuestions.at(0).title, u"Umbenennen"_s);
    EXPECT_EQ(t.ui.textQuestions.at(0).prompt, u"Bitte neue Klassenkurzbezeichnung eingeben\r\n(Jg P)"_s);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& ask = t.ui.messages.at(0);
    EXPECT_EQ(ask.text, u"Möchten Sie die Klasse 05A mit sämtlichen Teilklassen in die\r\nKlasse 06B umschlüsseln?\r\n"
                        u"Die Umschlüsselung erstreckt sich ggf. auch auf die UVD223."_s);
    EXPECT_EQ(ask.title, u"Achtung"_s);
    EXPECT_EQ(ask.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(ask.defaultButton, 1);

    // The first line holds the three classes with the sort number now 6. Then come six equal
    // lines, one per child table, with the markers 01 and 02 kept behind the new key, and last the
    // teaching line.
    EXPECT_EQ(keys(), u"06B|06|B|01|6;06B|06|B|02|6;07C|07|C|<null>|7\n"
                      u"06B01;06B02;07C\n06B01;06B02;07C\n06B01;06B02;07C\n06B01;06B02;07C\n06B01;06B02;07C\n"
                      u"06B01;06B02;07C\n06|B"_s);
    // The sort number of the new grade is written to the renamed rows, while 7C's row keeps the
    // null it was seeded with.
    EXPECT_EQ(rows(u"SELECT X98SORT FROM Satz98 WHERE zSNR = '100001' ORDER BY X98KLAKX"_s), u"6;6;<null>"_s);
    // The renamed classes are unchecked: counts 0, today's date; 7C keeps its.
    EXPECT_EQ(rows(u"SELECT HFehler, HFehlerS, geprüft FROM Satz81 WHERE zSNR = '100001' ORDER BY K81SatzID"_s),
              QString(u"0|0|" + t.app.today().toString(u"dd.MM.yyyy"_s) + u";0|0|"
                      + t.app.today().toString(u"dd.MM.yyyy"_s) + u";2|1|<null>"));
    // The finding 05A01 is removed rather than moved to the new key, in line with the classes
    // counting as unchecked again.
    EXPECT_EQ(rows(admin(), u"SELECT Id FROM PlausiTabelle WHERE zSNR = '100001' ORDER BY Id"_s), u"07C"_s);
    // The other school has its own 05A, so this fails if a statement matches on the key without
    // the school.
    EXPECT_EQ(otherSchoolRows(kTables), otherBefore);
}

TEST_F(ClassRenameToolTest, AClassWithoutPartClassesTakesItsUnmarkedChildRowsAlong)
{
    // 7C's child rows have a null marker, and in SQL null equals nothing, so matching them by
    // comparing markers with = would leave them at 07C.
    t.ui.queueText(u"6c"_s);
    t.ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(RenameClassOf(t.app, u"07"_s, u"C"_s).ok());
    EXPECT_EQ(rows(u"SELECT K81KLAK, K81JG, K81P FROM Satz81 WHERE K81SatzID = " + QString::number(c)),
              u"06C|06|C"_s);
    // The rows are looked up by class id, which the rename leaves alone, and the new key is 06C
    // with no suffix.
    for (const char* t : {"K82", "K83", "K87", "X94", "X95", "X98"}) {
        const QString p = QString::fromLatin1(t);
        EXPECT_EQ(rows(u"SELECT " + p + u"KLAKX FROM Satz" + p.mid(1) + u" WHERE " + p + u"Satz81ID = "
                       + QString::number(c)),
                  u"06C"_s)
            << t;
    }
}

TEST_F(ClassRenameToolTest, RefusalsAndCancelsChangeNothing)
{
    struct Case {
        const char* name;
        QStringList typed;  // answers of the input box; a null text cancels it
        // Left empty where the run ends before the yes/no question, so that no unused answer stays
        // in the queue for the next case.
        std::optional<Answer> confirmation;
        QStringList messages;
    };
    // 8A fails because only 05 to 07 are admissible. The answer 7c becomes 07C, which class c
    // already holds, so the box appears a second time and takes the queued cancel.
    const Case cases[] = {
        {"empty answer", {u"  "_s}, std::nullopt, {u"Umbenennen abgebrochen"_s}},
        {"cancelled box", {QString()}, std::nullopt, {u"Umbenennen abgebrochen"_s}},
        {"grade not admissible", {u"8A"_s}, std::nullopt,
         {u"Kein gültiger Jahrgang/Parallelität! Umbenennen abgebrochen!"_s}},
        {"key in use, asked again, then cancelled",
         {u"7c"_s, QString()},
         std::nullopt,
         {u"Kurzbez. 07C schon vorhanden\r\nBitte neu eingeben oder die Taste 'Abbrechen' drücken."_s,
          u"Umbenennen abgebrochen"_s}},
        {"answered No", {u"6B"_s}, Answer::No,
         {u"Möchten Sie die Klasse 05A mit sämtlichen Teilklassen in die\r\nKlasse 06B umschlüsseln?\r\n"
          u"Die Umschlüsselung erstreckt sich ggf. auch auf die UVD223."_s}},
    };
    const QString before = keys();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The recorded dialogs pile up over the loop, and the counts below are meant for one case
        // only.
        t.ui.messages.clear();
        t.ui.textQuestions.clear();
        // A null string stands for Cancel, whereas the blank answer is not null and goes through
        // the box as text. Both end with the same message.
        for (const QString& typed : k.typed)
            typed.isNull() ? t.ui.queueTextCancel() : t.ui.queueText(typed);
        if (k.confirmation)
            t.ui.queueAnswer(*k.confirmation);
        const auto renamed = RenameClassOf(t.app, u"05"_s, u"A"_s);
        // Refusing or cancelling is a normal outcome, ok with the value false. An error result is
        // kept for failures such as the failing statement in the next test.
        ASSERT_TRUE(renamed.ok());
        EXPECT_FALSE(renamed.value());
        EXPECT_EQ(messageTexts(), k.messages);
        // As many boxes as queued answers: the tool neither asked once more nor stopped early.
        EXPECT_EQ(t.ui.textQuestions.size(), k.typed.size());
        EXPECT_EQ(keys(), before);
    }
}

TEST_F(ClassRenameToolTest, AStatementFailingMidwayLeavesEveryRowAsItWas)
{
    const QString before = keys();
    // The update of one child table is made to fail. The other tables must then show their old
    // keys too, so changes already made have to be rolled back with it.
    failOn(u"Satz95"_s, u"UPDATE"_s);
    t.ui.queueText(u"6B"_s);
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_FALSE(RenameClassOf(t.app, u"05"_s, u"A"_s).ok());
    EXPECT_EQ(keys(), before);
    // The findings are reached through admin(), apart from the survey tables, so keys() does not
    // cover them and their survival needs its own check.
    EXPECT_EQ(rows(admin(), u"SELECT Id FROM PlausiTabelle WHERE zSNR = '100001' ORDER BY Id"_s), u"05A01;07C"_s);
}

TEST_F(ClassRenameToolTest, TheWindowsCurrentClassIsRenamedAndItsListReadAgain)
{
    RenameWindow window(t.app.forms, u"frmKLD323"_s);
    // The first row is a decoy: a tool that ignored the current row would rename 7C instead of 5A.
    window.grid1().rows = {{{u"K81JG"_s, u"07"_s}, {u"K81P"_s, u"C"_s}},
                           {{u"K81JG"_s, u"05"_s}, {u"K81P"_s, u"A"_s}}};
    // Grid rows count from 1, so 2 selects the entry for 05 A.
    window.grid1().row = 2;
    t.ui.queueText(u"6B"_s);
    t.ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(RenameClass(t.app, u"frmKLD323"_s).ok());
    EXPECT_EQ(rows(u"SELECT K81KLAK FROM Satz81 WHERE zSNR = '100001' ORDER BY K81SatzID"_s), u"06B;06B;07C"_s);
    EXPECT_EQ(window.requeries, 1);

    // A cancel leaves the list where it is; an empty grid asks nothing.
    t.ui.queueTextCancel();
    // The fake grid still shows 05 A because its rows are never re-read, so this call gets as far
    // as the box and is cancelled there.
    ASSERT_TRUE(RenameClass(t.app, u"frmKLD323"_s).ok());
    EXPECT_EQ(window.requeries, 1);
    // With no rows there is no current class. The boxes recorded by the two earlier calls must be
    // cleared first, or the check for none would fail.
    window.grid1().rows.clear();
    t.ui.textQuestions.clear();
    ASSERT_TRUE(RenameClass(t.app, u"frmKLD323"_s).ok());
    EXPECT_TRUE(t.ui.textQuestions.isEmpty());
}

TEST(ClassKeyCompletion, ARenamedKeyStopsAfterTheRulesOfFourCharacters)
{
    // Up to four characters the short form still completes the key: 5A becomes 05A and 5AB becomes
    // 05AB.
    EXPECT_EQ(CompleteClassKey(u"5A"_s, false, ClassKeySteps::ThroughC), u"05A"_s);
    EXPECT_EQ(CompleteClassKey(u"5AB"_s, false, ClassKeySteps::ThroughC), u"05AB"_s);
    // A five-character answer is left untouched when the steps stop at ThroughC, but the default
    // steps pad the same answer to 05AB01.
    EXPECT_EQ(CompleteClassKey(u"5AB01"_s, false, ClassKeySteps::ThroughC), u"5AB01"_s);
    EXPECT_EQ(CompleteClassKey(u"5AB01"_s, false), u"05AB01"_s);
}

TEST(SpanningParallel, EachRefusalHasItsMessage)
{
    // Ending shared by the longer refusals. Its line break matches the one passed in as the last
    // argument below.
    const QString stop = u"\r\ndie Verarbeitung wird an dieser Stelle abgebrochen."_s;
    struct Case {
        const char* answer;
        bool inUse;
        QString message;
    };
    // An empty message means the parallel is accepted. One or two letters pass, while a digit in
    // either place or an umlaut counts as not alphabetic. The same X is accepted or refused
    // depending on the in-use flag alone.
    const Case cases[] = {
        {"X", false, {}},
        {"XY", false, {}},
        {"", false, u"Die Verarbeitung wird an dieser Stelle abgebrochen."_s},
        {"ABC", false, u"Ihr Parallelitätskennzeichen besteht aus mehr als 2 Zeichen,"_s + stop},
        {"A1", false, u"Ihr Parallelitätskennzeichen ist nicht alphabetisch,"_s + stop},
        {"1A", false, u"Ihr Parallelitätskennzeichen ist nicht alphabetisch,"_s + stop},
        {"Ä", false, u"Ihr Parallelitätskennzeichen ist nicht alphabetisch,"_s + stop},
        {"X", true,
         u"Ihr Parallelitätskennzeichen wurde bei einer jahrgangsübergreifenden Klasse schon verwendet,"_s + stop},
    };
    // The answers are decoded as UTF-8 so that Ä arrives as one character; read as Latin-1, its
    // two bytes would become two.
    for (const Case& c : cases)
        EXPECT_EQ(SpanningParallelRefusal(QString::fromUtf8(c.answer), c.inUse, u"\r\n"_s).value_or(QString()),
                  c.message)
            << c.answer;
}

// Extends the rename set-up with what a grade-spanning class needs: part classes with different
// grades in K81JGT and one parallel already taken under "JU".
class ClassSpanningTest : public ClassRenameToolTest {
protected:
    void SetUp() override
    {
        ClassRenameToolTest::SetUp();
        // 5A's part classes belong to grades 5 and 6; a class "JU" X is in use.
        exec(u"UPDATE Satz81 SET K81JGT = '05' WHERE K81SatzID = ?"_s, {a1});
        exec(u"UPDATE Satz81 SET K81JGT = '06' WHERE K81SatzID = ?"_s, {a2});
        // This class has no child rows, so in keys() it adds to the class line only. It belongs to
        // the logged-in school and leaves the snapshot of the other one valid.
        addClass(u"100001"_s, classRow("JU", "X", u"01"_s, 0));
    }
};

TEST_F(ClassSpanningTest, RefusalsAndCancelsChangeNothing)
{
    const QString question = u"Möchten Sie die Klasse 05A mit sämtlichen Teilklassen in eine\r\n"
                             u"jahrgangsübergreifende Klasse umschlüsseln\r\n"
                             u"(Eintrag der Spalte Jahrgang wird durch 'JU' ersetzt)?\r\n"
                             u"Die Umschlüsselung erstreckt sich ggf. auch auf die UVD223."_s;
    const QString stop = u"\r\ndie Verarbeitung wird an dieser Stelle abgebrochen."_s;
    struct Case {
        const char* name;
        const char* grade;
        const char* parallel;
        QString marker;
        // Sets the second part class to grade 05 as well, which removes the difference in grades
        // that the conversion requires.
        bool sameGrades;  // both part classes of grade 5
        std::optional<Answer> confirmation;
        std::optional<QString> typed;  // an empty optional: no input box
        QStringList messages;
    };
    // The first three cases are refused before any question. The others get the question first,
    // and the typed parallel is judged only after Yes. The answer " x" is trimmed and raised to X,
    // which the seeded JU class already uses.
    const Case cases[] = {
        {"no part classes", "07", "C", u" "_s, false, std::nullopt, std::nullopt,
         {u"Jahrgangsübergreifend bedeutet,\r\ndaß eine Klasse mehrere Teilklassen hat.\r\n"
          u"Diese Klasse hat keine weiteren Teilklassen!"_s}},
        {"already spanning", "JU", "X", u"01"_s, false, std::nullopt, std::nullopt,
         {u"Diese Klasse hat bereits den jahrgangsübergreifenden Schlüssel 'JU'"_s}},
        {"one part-class grade", "05", "A", u"01"_s, true, std::nullopt, std::nullopt,
         {u"Diese Klasse hat keine unterschiedlichen Jahrgänge,"_s + stop}},
        {"answered No", "05", "A", u"01"_s, false, Answer::No, std::nullopt, {question}},
        {"empty parallel", "05", "A", u"01"_s, false, Answer::Yes, u" "_s,
         {question, u"Die Verarbeitung wird an dieser Stelle abgebrochen."_s}},
        {"three characters", "05", "A", u"01"_s, false, Answer::Yes, u"abc"_s,
         {question, u"Ihr Parallelitätskennzeichen besteht aus mehr als 2 Zeichen,"_s + stop}},
        {"digit at the end", "05", "A", u"01"_s, false, Answer::Yes, u"a1"_s,
         {question, u"Ihr Parallelitätskennzeichen ist nicht alphabetisch,"_s + stop}},
        {"parallel in use", "05", "A", u"01"_s, false, Answer::Yes, u" x"_s,
         {question, u"Ihr Parallelitätskennzeichen wurde bei einer jahrgangsübergreifenden Klasse schon verwendet,"_s
                        + stop}},
    };
    const QString before = keys();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        t.ui.messages.clear();
        t.ui.textQuestions.clear();
        // Written in each round so that the case with equal grades does not affect the ones after
        // it. K81JGT is not part of keys(), so this update cannot upset the comparison with the
        // earlier snapshot.
        exec(u"UPDATE Satz81 SET K81JGT = ? WHERE K81SatzID = ?"_s, {k.sameGrades ? u"05"_s : u"06"_s, a2});
        if (k.confirmation)
            t.ui.queueAnswer(*k.confirmation);
        if (k.typed)
            t.ui.queueText(*k.typed);
        const auto marked =
            MarkClassSpanningGradesOf(t.app, QString::fromLatin1(k.grade), QString::fromLatin1(k.parallel), k.marker);
        ASSERT_TRUE(marked.ok());
        EXPECT_FALSE(marked.value());
        EXPECT_EQ(messageTexts(), k.messages);
        // The box must stay closed whenever the refusal or the No comes before it.
        EXPECT_EQ(t.ui.textQuestions.size(), k.typed ? 1 : 0);
        EXPECT_EQ(keys(), before);
    }
    // The blank at the end of the title is part of the expected text.
    EXPECT_EQ(t.ui.messages.last().title, u"Jahrgangsübergreifende Klasse "_s);
}

TEST_F(ClassSpanningTest, TheClassBecomesJUWithTheTypedParallelEverywhere)
{
    t.ui.queueAnswer(Answer::Yes);
    t.ui.queueText(u" y "_s);
    // Only marker 01 is passed, yet the checks below expect part class 02 to be converted as well.
    const auto marked = MarkClassSpanningGradesOf(t.app, u"05"_s, u"A"_s, u"01"_s);
    ASSERT_TRUE(marked.ok()) << marked.error().description.toStdString();
    EXPECT_TRUE(marked.value());
    ASSERT_EQ(t.ui.textQuestions.size(), 1);
    EXPECT_EQ(t.ui.textQuestions.at(0).title, u"Jahrgangsübergreifende Klasse "_s);
    // The hint lists the parallels already used with JU, here the X from the set-up.
    EXPECT_EQ(t.ui.textQuestions.at(0).prompt,
              u"Bitte geben Sie eine Parallelität ein!\r\n\r\nHinweis:\r\nEs wurden folgende Parallelitäten für "
              u"jahrgangsübergreifende Klassen bereits verwendet: \r\nX"_s);
    // No sort number for "JU" in the admissible grades: 0.
    EXPECT_EQ(rows(u"SELECT K81KLAK, K81JG, K81P, K81TK, K81SORT, HFehler FROM Satz81 WHERE K81SatzID IN (?, ?) "
                   u"ORDER BY K81SatzID"_s.replace(u"?, ?"_s, QString::number(a1) + u", " + QString::number(a2))),
              u"JUY|JU|Y|01|0|0;JUY|JU|Y|02|0|0"_s);
    // The rows are picked by the two class ids, which keeps 7C's 07C out of the result. Each key
    // is the new class key plus the old marker, JUY and 01 giving JUY01.
    for (const char* t : {"K82", "K83", "K87", "X94", "X95", "X98"}) {
        const QString p = QString::fromLatin1(t);
        EXPECT_EQ(rows(u"SELECT " + p + u"KLAKX FROM Satz" + p.mid(1) + u" WHERE zSNR = '100001' And " + p
                       + u"Satz81ID IN (" + QString::number(a1) + u", " + QString::number(a2) + u") ORDER BY " + p
                       + u"KLAKX"),
                  u"JUY01;JUY02"_s)
            << t;
    }
    EXPECT_EQ(rows(u"SELECT U71JG, U71P FROM Satz71 WHERE zSNR = '100001'"_s), u"JU|Y"_s);
    EXPECT_EQ(rows(admin(), u"SELECT Id FROM PlausiTabelle WHERE zSNR = '100001' ORDER BY Id"_s), u"07C"_s);
    EXPECT_EQ(otherSchoolRows(kTables), otherBefore);
}

TEST_F(ClassSpanningTest, AStatementFailingMidwayLeavesEveryRowAsItWas)
{
    const QString before = keys();
    // Same check as for the rename, with the failure placed in another table: no key may remain
    // changed.
    failOn(u"Satz94"_s, u"UPDATE"_s);
    t.ui.queueAnswer(Answer::Yes);
    t.ui.queueText(u"Y"_s);
    EXPECT_FALSE(MarkClassSpanningGradesOf(t.app, u"05"_s, u"A"_s, u"01"_s).ok());
    EXPECT_EQ(keys(), before);
}

TEST_F(ClassSpanningTest, TheWindowsCurrentClassIsMarkedAndItsListReadAgain)
{
    RenameWindow window(t.app.forms, u"frmKLD323"_s);
    // The current row is the second part class this time, and the whole class is still found
    // through it.
    window.grid1().rows = {{{u"K81JG"_s, u"05"_s}, {u"K81P"_s, u"A"_s}, {u"K81TK"_s, u"02"_s}}};
    t.ui.queueAnswer(Answer::Yes);
    t.ui.queueText(u"Z"_s);
    ASSERT_TRUE(MarkClassSpanningGrades(t.app, u"frmKLD323"_s).ok());
    EXPECT_EQ(rows(u"SELECT K81KLAK FROM Satz81 WHERE K81SatzID = " + QString::number(a2)), u"JUZ"_s);
    EXPECT_EQ(window.requeries, 1);
    // A refusal leaves the list as it is.
    window.grid1().rows = {{{u"K81JG"_s, u"07"_s}, {u"K81P"_s, u"C"_s}, {u"K81TK"_s, u""_s}}};
    ASSERT_TRUE(MarkClassSpanningGrades(t.app, u"frmKLD323"_s).ok());
    EXPECT_EQ(window.requeries, 1);
}

}  // namespace
