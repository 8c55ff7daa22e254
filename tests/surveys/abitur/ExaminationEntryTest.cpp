/*
 * Tests how examination rows are typed, offered and stored: ValidateExamCell judges one typed
 * cell, FillExamValueList and ExaminationPickList supply the choices, and CompleteExamRow adds the
 * dependent fields to a row's values. The rules follow the school in t.app.school, so a test logs
 * in before it calls them, and again when it changes school. Messages collect in t.ui.messages;
 * shownTexts checks and empties them, which keeps one case's messages out of the next.
 */
#include "surveys/abitur/ExaminationEntry.h"

#include "ExaminationFixture.h"
#include "platform/db/Database.h"
#include "surveys/common/SurveyTexts.h"

#include <QDate>

#include <utility>

#include <gtest/gtest.h>

using namespace surveys::abitur;
using namespace abitur_testing;
using testing_support::InstalledSchool;

namespace {

class ExaminationEntryTest : public ::testing::Test {
protected:
    ExaminationEntryTest()
    {
        // A nationality the list offers but the survey does not take.
        t.keyTables(QStringLiteral("INSERT INTO Nationalitäten (Schlüssel, Klartext, flag) VALUES ('998', "
                                   "'Ehemaliger Staat (Beispieldaten)', '0')"));
    }

    // A demo school, or one of the schools the rules name with the kind it has.
    void logIn(const QString& number)
    {
        // The login comes first, and the branches then set the school form by hand for three
        // numbers. Any other number keeps what LogInDemoSchool set up.
        LogInDemoSchool(t, number);
        core::SchoolContext& s = t.app.school;
        if (number == u"164197") {
            s.SchoolForm = QStringLiteral("GE");
            s.SchoolFormNumber = QStringLiteral("15");
        } else if (number == u"184871") {
            s.SchoolForm = QStringLiteral("GY");
            s.SchoolFormNumber = QStringLiteral("20");
        } else if (number == u"163910") {
            s.SchoolForm = QStringLiteral("WB");
            s.SchoolFormNumber = QStringLiteral("25");
            s.IsAdultEducationCollege = true;
        }
    }

    // The texts of the messages shown since the last call.
    QStringList shownTexts()
    {
        // Title and icon are checked here once for all callers. This includes the grade message
        // that comes with an accepted entry, which is also shown as a critical input error.
        QStringList out;
        for (const auto& m : t.ui.messages) {
            EXPECT_EQ(m.title, QStringLiteral("Eingabefehler"));
            EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
            out << m.text;
        }
        // Without this, the messages of one case would be compared again in the next and fail it.
        t.ui.messages.clear();
        return out;
    }

    InstalledSchool t;
    // Declared after t because members are initialised in order of declaration and this one takes
    // t.app.
    surveys::common::EntryRefusals refusals{t.app};
};

TEST_F(ExaminationEntryTest, EachColumnAcceptsItsEntriesAndRefusesOthersWithItsLines)
{
    const QString track = u"Falscher Bildungsgang." + kList;
    const QString birth = QStringLiteral("Falsches Geburtsjahr\r\nBitte geben Sie eine vierstellige\r\nZahl an.");
    const QString sex =
        QStringLiteral("Falsches Geschlecht.\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox.");
    const QString nationality = u"Falsche Nationalität." + kList;
    const QString status = u"Falscher Prüfungsstatus." + kList;
    // The same text can be right at one school and wrong at another: "G8" passes at 100002 and is
    // refused at 100003. A birth year needs four digits, not just four characters, so "20,5" and
    // "-200" are refused as well as "205". X93MW and X93NAT may be left empty, X93GEB and X93STAT
    // may not. Texts with apostrophes must be refused like any other unknown key.
    const struct {
        const char* school;
        const char* column;
        const char* text;
        QString message;  // empty: accepted
    } cases[] = {
        {"100002", "X93SGL", "G8", {}},
        {"100002", "X93SGL", "G9", {}},
        {"100002", "X93SGL", "G7", track},
        {"100003", "X93SGL", "G9", {}},
        {"100003", "X93SGL", "G8", track},
        {"164197", "X93SGL", "G8", {}},
        {"100006", "X93SGL", "X", {}},
        {"100002", "X93GEB", "2005", {}},
        {"100002", "X93GEB", "205", birth},
        {"100002", "X93GEB", "", birth},
        {"100002", "X93GEB", "20,5", birth},
        {"100002", "X93GEB", "-200", birth},
        {"100002", "X93MW", "", {}},
        {"100002", "X93MW", "3", {}},
        {"100002", "X93MW", "9", sex},
        {"100002", "X93MW", "'", sex},
        {"100002", "X93NAT", "", {}},
        {"100002", "X93NAT", "000", {}},
        {"100002", "X93NAT", "998", nationality},
        {"100002", "X93NAT", "0' OR '1'='1", nationality},
        {"100002", "X93STAT", "1", {}},
        {"100002", "X93STAT", "4", {}},
        {"100002", "X93STAT", "5", status},
        {"100002", "X93STAT", "", status},
        {"163910", "X93BKZ", "KS", {}},
        {"163910", "X93BKZ", "AR", track},
        {"100006", "X93BKZ", "Q", track},
        {"100006", "X93BKZ", "'", track},
        // Columns without a rule take any text.
        {"100002", "X93MEMO", "Ausnahme 'a'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.school) + " " + c.column + " " + c.text);
        logIn(QLatin1String(c.school));
        // A fresh copy for each case, because ValidateExamCell can rewrite the text it is given.
        QString text = QString::fromUtf8(c.text);
        // The flag starts as the opposite of what the case expects: false before a refusal, true
        // before an acceptance. The check below therefore passes only if ValidateExamCell sets the
        // flag in both directions.
        t.app.forms.GridInputRejected = !c.message.isEmpty() ? false : true;
        // The empty braces stand for no remembered texts and a blank row, which is enough for
        // these columns. Grades and subjects do depend on them and have their own tests below.
        const bool accepted = ValidateExamCell(t.app, refusals, QLatin1String(c.column), text, {}, {});
        EXPECT_EQ(accepted, c.message.isEmpty());
        EXPECT_EQ(t.app.forms.GridInputRejected, !c.message.isEmpty());
        // A refused text stays as typed for correction.
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(ExaminationEntryTest, TheGradeIsRoundedHalfUpAndWrittenWithTheDecimalComma)
{
    logIn(QStringLiteral("100002"));
    // Drawn by an empty text and by anything that is not a plain number. "-2" belongs here too:
    // its sign draws this message, not the one about the range.
    const QString numeric =
        QStringLiteral("Falsche Notenangabe.\r\nBitte geben Sie einen numerischen Wert\r\nzwischen 1 und 4 ein.");
    // The range applies to the rounded grade. "4,04" rounds to 4,0 and is accepted, while "4,05"
    // rounds up to 4,1 and draws this message, as "0,9" does at the lower end.
    const QString range = QStringLiteral("Falsche Notenangabe.\r\nBitte geben Sie eine Note \r\nzwischen 1 und 4 ein.");
    const QString onlyPassed = QStringLiteral("Notenangabe nur bei Prüfungsstatus 1 möglich.\r\n");
    // A refusal is marked by stored being nullptr and not by message, because a message can come
    // with an accepted entry: "2" at status "2" is stored as "0,0" and still draws onlyPassed.
    const struct {
        const char* text;
        const char* rememberedStatus;
        const char* rowStatus;
        const char* stored;  // nullptr: refused
        QString message;
    } cases[] = {
        {"2", "1", "", "2,0", {}},
        {"1", "", "1", "1,0", {}},
        {"2,34", "1", "1", "2,3", {}},
        {"2,25", "1", "1", "2,3", {}},
        {"2.34", "1", "1", "2,3", {}},
        // A rounded grade is written as its number's text: a whole number
        // has no decimals (a text without a separator gets ",0").
        {"4,04", "1", "1", "4", {}},
        {"3,0", "1", "1", "3", {}},
        {"2,0", "1", "1", "2", {}},
        {"1.02", "1", "1", "1", {}},
        {"1,95", "1", "1", "2", {}},
        {"4,05", "1", "1", nullptr, range},
        {"5", "1", "1", nullptr, range},
        {"0,9", "1", "1", nullptr, range},
        {"", "1", "1", nullptr, numeric},
        {"abc", "1", "1", nullptr, numeric},
        {"2,a", "1", "1", nullptr, numeric},
        {"-2", "1", "1", nullptr, numeric},
        // Without a passed examination every text becomes "0,0"; only a
        // grade above 0 draws the message, and nothing is refused.
        {"2", "2", "2", "0,0", onlyPassed},
        {"3,5", "", "4", "0,0", onlyPassed},
        {"abc", "3", "", "0,0", {}},
        {"0", "2", "2", "0,0", {}},
        {"", "", "", "0,0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " status " + c.rememberedStatus + "/" + c.rowStatus);
        // A status of "1" from either source lets a grade through: the first case has it only
        // among the remembered texts, the second only in the row.
        RememberedExamTexts remembered;
        remembered.status = QLatin1String(c.rememberedStatus);
        ExamRowCells row;
        row.status = QLatin1String(c.rowStatus);
        QString text = QString::fromUtf8(c.text);
        const bool accepted = ValidateExamCell(t.app, refusals, QStringLiteral("X93NOTE"), text, remembered, row);
        EXPECT_EQ(accepted, c.stored != nullptr);
        // The flag is not preset here, so its value carries over from case to case. The accepted
        // "2" at status "2" follows the refused "-2" and passes only if ValidateExamCell clears
        // the flag again.
        EXPECT_EQ(t.app.forms.GridInputRejected, c.stored == nullptr);
        // An accepted grade is replaced by its stored form, a refused one stays as typed.
        EXPECT_EQ(text, c.stored ? QString::fromUtf8(c.stored) : QString::fromUtf8(c.text));
        EXPECT_EQ(shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(ExaminationEntryTest, ASubjectMustBeOfferedAndAppearOnlyOnce)
{
    const QString wrong = u"Falsches Fach." + kList;
    const QString twice = QStringLiteral("Doppeltes Fach.\r\nBitte geben Sie jedes Fach \r\nnur einmal ein.");
    // Position 0 of both arrays belongs to X93F1 and position 3 to X93F4. "D" typed in X93F3
    // therefore clashes with the "D" at position 0, while "D" typed in X93F1 skips position 0 in
    // the row and in the remembered texts. A remembered subject counts even when the row is blank:
    // "m" in X93F1 clashes with the remembered "M" of X93F4.
    const struct {
        const char* school;
        const char* column;
        const char* text;
        std::array<const char*, 4> rowSubjects;
        std::array<const char*, 4> rememberedSubjects;
        QStringList messages;  // empty: accepted
    } cases[] = {
        {"100002", "X93F1", "d", {"", "", "", ""}, {"", "", "", ""}, {}},
        {"100002", "X93F2", "M", {"D", "", "", ""}, {"", "", "", ""}, {}},
        // The cell being typed does not count against itself.
        {"100002", "X93F1", "D", {"D", "M", "", ""}, {"D", "", "", ""}, {}},
        {"100002", "X93F3", "D", {"D", "", "", ""}, {"", "", "", ""}, {twice}},
        {"100002", "X93F1", "m", {"", "", "", ""}, {"", "", "", "M"}, {twice}},
        // Physics is no subject of the demo Gesamtschule.
        {"100003", "X93F1", "PH", {"", "", "", ""}, {"", "", "", ""}, {wrong}},
        {"100002", "X93F1", "", {"", "", "", ""}, {"", "", "", ""}, {wrong}},
        {"100002", "X93F2", "D'", {"", "", "", ""}, {"", "", "", ""}, {wrong}},
        // An unknown subject typed twice draws both messages.
        {"100002", "X93F2", "Q", {"Q", "", "", ""}, {"", "", "", ""}, {wrong, twice}},
        // The school with its own subject table.
        {"184871", "X93F1", "IB", {"", "", "", ""}, {"", "", "", ""}, {}},
        {"184871", "X93F1", "M", {"", "", "", ""}, {"", "", "", ""}, {wrong}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.school) + " " + c.column + " " + c.text);
        logIn(QLatin1String(c.school));
        ExamRowCells row;
        RememberedExamTexts remembered;
        for (int i = 0; i < 4; ++i) {
            row.subjects[i] = QLatin1String(c.rowSubjects[i]);
            remembered.subjects[i] = QLatin1String(c.rememberedSubjects[i]);
        }
        QString text = QString::fromUtf8(c.text);
        const bool accepted = ValidateExamCell(t.app, refusals, QLatin1String(c.column), text, remembered, row);
        EXPECT_EQ(accepted, c.messages.isEmpty());
        EXPECT_EQ(t.app.forms.GridInputRejected, !c.messages.isEmpty());
        // Unlike the other columns, a subject is put in capitals even when it is refused: the
        // doubled "m" comes back as "M".
        EXPECT_EQ(text, QString::fromUtf8(c.text).toUpper());
        // The order counts as well: for "Q" the message about the unknown subject comes before the
        // one about the double.
        EXPECT_EQ(shownTexts(), c.messages);
    }
}

TEST_F(ExaminationEntryTest, RememberedTextsKeepSubjectsInCapitalsAndTheStatus)
{
    RememberedExamTexts r;
    // Column names are matched without regard to case, so "x93f3" fills position 2. The X93MEMO
    // call comes last, so the checks below would notice if a column of another kind overwrote the
    // subject or the status.
    r.remember(QStringLiteral("x93f3"), QStringLiteral("bi"));
    r.remember(QStringLiteral("X93STAT"), QStringLiteral("2"));
    r.remember(QStringLiteral("X93MEMO"), QStringLiteral("x"));
    EXPECT_EQ(r.subjects[2], QStringLiteral("BI"));
    EXPECT_EQ(r.status, QStringLiteral("2"));
    // Texts left in place would count against the next row: a kept "BI" would make the same
    // subject there look like a double.
    r.forget();
    EXPECT_TRUE(r.subjects[2].isEmpty());
    EXPECT_TRUE(r.status.isEmpty());
}

TEST_F(ExaminationEntryTest, CellListsFollowTheSchool)
{
    logIn(QStringLiteral("100002"));
    PickList track = FillExamValueList(t.app, QStringLiteral("X93SGL"));
    EXPECT_EQ(track.items, QStringList({QStringLiteral("G8"), QStringLiteral("G9")}));
    const PickList subjects = FillExamValueList(t.app, QStringLiteral("X93F2"));
    // The school form is bound as a value and is not part of the statement's text.
    EXPECT_EQ(subjects.params, QVariantList{QStringLiteral("GY")});
    EXPECT_EQ(subjects.columnWidthsTwips, QVector<int>({400, 400, 4700, 0}));
    const PickList nationality = FillExamValueList(t.app, QStringLiteral("X93NAT"));
    EXPECT_EQ(nationality.statement, QStringLiteral("Select klartext, Schlüssel From Nationalitäten order by klartext"));
    EXPECT_EQ(nationality.boundColumn, 1);
    EXPECT_EQ(FillExamValueList(t.app, QStringLiteral("X93STAT")).items.size(), 4);
    // A column without a list gives an empty pick list, not an error.
    EXPECT_TRUE(FillExamValueList(t.app, QStringLiteral("X93MEMO")).isEmpty());
    // X93BKZ can be edited at 100006 but not here. The typed text follows the same split: "a"
    // stays "a" at this school and becomes "A" at 100006, while X93MEMO keeps what was typed.
    EXPECT_FALSE(ExamCellEditable(t.app, QStringLiteral("X93BKZ")));
    EXPECT_EQ(ExamTypedText(t.app, QStringLiteral("X93F1"), QStringLiteral("d")), QStringLiteral("D"));
    EXPECT_EQ(ExamTypedText(t.app, QStringLiteral("X93BKZ"), QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(ExamTypedText(t.app, QStringLiteral("X93MEMO"), QStringLiteral("a")), QStringLiteral("a"));

    logIn(QStringLiteral("100003"));
    EXPECT_EQ(FillExamValueList(t.app, QStringLiteral("X93SGL")).items, QStringList{QStringLiteral("G9")});
    logIn(QStringLiteral("100006"));
    EXPECT_TRUE(ExamCellEditable(t.app, QStringLiteral("X93BKZ")));
    EXPECT_EQ(ExamTypedText(t.app, QStringLiteral("X93BKZ"), QStringLiteral("a")), QStringLiteral("A"));
    logIn(QStringLiteral("163910"));
    const PickList own = FillExamValueList(t.app, QStringLiteral("X93BKZ"));
    // At this school the marks are looked up by its own number, which is the only bound value.
    EXPECT_EQ(own.params, QVariantList{QStringLiteral("163910")});
    logIn(QStringLiteral("184871"));
    // A table name cannot be bound as a value, so the school's own subject table has to appear in
    // the statement's text.
    EXPECT_TRUE(FillExamValueList(t.app, QStringLiteral("X93F1")).statement.contains(u"Abiturfächer184871"));
}

// An adult-education college's track marks are those of its attached school
// forms, bound as values: a mark with an apostrophe is offered and accepted,
// and a mark of a form the college lacks is refused.
TEST_F(ExaminationEntryTest, TheCollegesTrackMarksComeFromItsAttachedFormsAsBoundValues)
{
    logIn(QStringLiteral("100006"));
    // Removes the forms the demo school already has, so that X'3 is the only one attached and the
    // expected list below holds exactly one mark.
    t.directory(QStringLiteral("DELETE * FROM WeitereSF WHERE SNR = '100006'"));
    // The directory says which forms the college has, and the key tables say which mark each form
    // carries. The SGL value links the two: X'3 leads to the mark B'Z.
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL) VALUES ('100006', ?)"), {QStringLiteral("X'3")});
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, Bemerkung) VALUES (?, ?, 'x')"),
                {QStringLiteral("X'3"), QStringLiteral("B'Z")});
    // BY is a known mark, but its form X4 is not attached to the college, so it must be neither
    // offered nor accepted.
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, Bemerkung) VALUES ('X4', 'BY', 'y')"));

    for (const ExamListUse use : {ExamListUse::Cell, ExamListUse::Filter}) {
        const PickList marks = ExaminationPickList(t.app, QStringLiteral("X93BKZ"), use);
        // A doubled apostrophe in the statement would show that the mark had been written into the
        // text. Running the statement with its parameters then proves that the bound form finds
        // the mark.
        EXPECT_FALSE(marks.statement.contains(u"'B''Z'")) << marks.statement.toStdString();
        const auto codes = t.app.db.KeyTablesDb->firstColumn(marks.statement, marks.params);
        ASSERT_TRUE(codes.ok()) << codes.error().description.toStdString();
        EXPECT_EQ(codes.value(), QVariantList{QStringLiteral("B'Z")});
    }
    // "B" is the part of "B'Z" before the apostrophe. It must be refused, since only the whole
    // mark counts.
    for (const auto& [typed, accepted] : {std::pair{"B'Z", true}, std::pair{"BY", false}, std::pair{"B", false}}) {
        SCOPED_TRACE(typed);
        QString text = QString::fromUtf8(typed);
        EXPECT_EQ(ValidateExamCell(t.app, refusals, QStringLiteral("X93BKZ"), text, {}, {}), accepted);
        EXPECT_EQ(shownTexts().size(), accepted ? 0 : 1);
    }
}

TEST_F(ExaminationEntryTest, AStoredChangeCarriesSubjectDataSchoolDateAndActiveMark)
{
    logIn(QStringLiteral("100002"));
    // The program's today, which tests fix, not the system's clock.
    t.app.today = [] { return QDate(2023, 5, 2); };
    // The keys are lower case because a QHash tells "x93f1a" and "X93F1A" apart. CompleteExamRow
    // has to find the fields in any case and overwrite the old "9" under the existing key; adding
    // the other spelling would leave two values for one field. "Q" is a subject the school does
    // not know.
    QHash<QString, QVariant> subject{{QStringLiteral("x93f1"), QStringLiteral("M")},
                                     {QStringLiteral("x93f1a"), QStringLiteral("9")},
                                     {QStringLiteral("x93f2"), QStringLiteral("Q")}};
    // The false stands for a row that already exists; a new candidate is completed with true.
    ASSERT_TRUE(CompleteExamRow(t.app, false, subject).ok());
    // Written under the row's own names, unknown subjects' data emptied.
    EXPECT_EQ(subject.value(QStringLiteral("x93f1a")).toString(), QStringLiteral("3"));
    EXPECT_FALSE(subject.contains(QStringLiteral("X93F1A")));
    EXPECT_EQ(subject.value(QStringLiteral("X93F1T")).toString(), QStringLiteral("L"));
    EXPECT_EQ(subject.value(QStringLiteral("X93F2A")).toString(), QString());
    // value() gives an empty text for a missing key too, so only contains shows that the field was
    // written and will clear what the row held.
    EXPECT_TRUE(subject.contains(QStringLiteral("X93F2T")));
    EXPECT_EQ(subject.value(QStringLiteral("zSNR")).toString(), QStringLiteral("100002"));
    EXPECT_EQ(subject.value(QStringLiteral("geaendert")).toDate(), QDate(2023, 5, 2));
    EXPECT_TRUE(subject.value(QStringLiteral("aktiv")).toBool());
    // The grade is left alone because the change does not touch the status.
    EXPECT_FALSE(subject.contains(QStringLiteral("X93NOTE")));

    // A status other than "1" resets the grade and leaves date and mark.
    QHash<QString, QVariant> failed{{QStringLiteral("x93stat"), QStringLiteral("3")}};
    ASSERT_TRUE(CompleteExamRow(t.app, false, failed).ok());
    EXPECT_EQ(failed.value(QStringLiteral("X93NOTE")).toString(), QStringLiteral("0,0"));
    EXPECT_FALSE(failed.contains(QStringLiteral("geaendert")));
    EXPECT_FALSE(failed.contains(QStringLiteral("aktiv")));
    QHash<QString, QVariant> passed{{QStringLiteral("x93stat"), QStringLiteral("1")}};
    ASSERT_TRUE(CompleteExamRow(t.app, false, passed).ok());
    // With status "1" no grade is put into the change, so the one already in the row is not reset.
    EXPECT_FALSE(passed.contains(QStringLiteral("X93NOTE")));
}

TEST_F(ExaminationEntryTest, ANewCandidateGetsTheNextNumberTrackAndSubjectData)
{
    logIn(QStringLiteral("100003"));
    // The highest number in use is 00007, so the new candidate below gets 00008, still with five
    // digits.
    AddCandidate(t, {QStringLiteral("00007")});
    QHash<QString, QVariant> values{{QStringLiteral("x93f4"), QStringLiteral("D")},
                                    {QStringLiteral("x93geb"), QStringLiteral("2006")}};
    ASSERT_TRUE(CompleteExamRow(t.app, true, values).ok());
    EXPECT_EQ(values.value(QStringLiteral("X93SLN")).toString(), QStringLiteral("00008"));
    // G9 is the only track this school offers, and it is filled in although the values did not
    // name one.
    EXPECT_EQ(values.value(QStringLiteral("X93SGL")).toString(), QStringLiteral("G9"));
    // The data follow the subject into its own column: "D" in X93F4 fills X93F4A with "1" and
    // X93F4T with "S".
    EXPECT_EQ(values.value(QStringLiteral("X93F4A")).toString(), QStringLiteral("1"));
    EXPECT_EQ(values.value(QStringLiteral("X93F4T")).toString(), QStringLiteral("S"));
    EXPECT_TRUE(values.value(QStringLiteral("aktiv")).toBool());

    // The school with its own subject table has no subject types.
    logIn(QStringLiteral("184871"));
    // The lookup still finds the field for "IB", but leaves the type empty.
    const ExamSubjectData own = LookUpExamSubject(t.app, QStringLiteral("IB"));
    EXPECT_EQ(own.field, QStringLiteral("1"));
    EXPECT_TRUE(own.type.isEmpty());
}

}  // namespace
