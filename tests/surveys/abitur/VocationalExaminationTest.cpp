/*
 * Exercises the vocational examination's cell validation, value lists, row completion, column
 * table and picture numbers at a demo school of form BK. The fixture logs in and adds key rows.
 * The tests then call free functions on the shared app and look at what these leave behind: the
 * rewritten text, the rejection flag, the shown messages and the completed row. Lists built from a
 * statement are run against the key tables, so their rows are compared and not their SQL. The last
 * test needs neither an app nor the fixture.
 */
#include "surveys/abitur/VocationalExamination.h"

#include "ExaminationFixture.h"
#include "platform/db/Database.h"
#include "surveys/common/SurveyTexts.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace surveys::abitur;
using namespace abitur_testing;
using testing_support::InstalledSchool;

namespace {

// Each test gets a fresh fixture, so the key rows inserted here and the candidates a test adds do
// not reach the next one.
class VocationalExaminationTest : public ::testing::Test {
protected:
    VocationalExaminationTest()
    {
        t.logIn(QStringLiteral("100005"));
        t.app.school.SchoolForm = QStringLiteral("BK");
        t.app.school.SchoolFormNumber = QStringLiteral("10");
        // The demo key tables hold the four structures of the examination
        // with their subject classes and the five leaving kinds; D03 is a
        // structure of none of them, and D01 and D05 get a subject class each.
        t.keyTables(QStringLiteral("INSERT INTO Gliederung (SF, BKAnlage, BKTyp, BKIndex, Flag, Beschreibung) VALUES "
                                   "('BK', 'D', '03', 903, '1', 'Gliederung (Beispieldaten)')"));
        // BKIndex 71 ties the class to D01 as 75 ties the next one to D05. FKS and AP together
        // make the code typed in the cell: "101" and "01" give "10101", which the cases below
        // accept for D01.
        t.keyTables(QStringLiteral("INSERT INTO Fachklasse (BKIndex, FKS, AP, Flag, Beschreibung) VALUES (71, '101', "
                                   "'01', '1', 'Fachklasse D01 (Beispieldaten)')"));
        // Flag 2 here and flag 1 above cover both values the list takes. This class, "10505", is
        // accepted for D05 and refused for D01, which shows that the validation looks at the row's
        // structure.
        t.keyTables(QStringLiteral("INSERT INTO Fachklasse (BKIndex, FKS, AP, Flag, Beschreibung) VALUES (75, '105', "
                                   "'05', '2', 'Fachklasse D05 (Beispieldaten)')"));
    }

    // Hands over the messages shown since the last call and checks their common title on the way.
    QStringList shownTexts()
    {
        QStringList out;
        for (const auto& m : t.ui.messages) {
            EXPECT_EQ(m.title, QStringLiteral("Eingabefehler"));
            out << m.text;
        }
        // Emptied so that the next case sees its own messages only. Otherwise the line of a
        // refused entry would turn up again in the comparison of the entry after it.
        t.ui.messages.clear();
        return out;
    }

    // The first column of a list's rows.
    QStringList codes(const PickList& l)
    {
        // The statement is run with the list's own parameters, so a placeholder without its value
        // shows up as a failed query.
        auto rows = t.app.db.KeyTablesDb->firstColumn(l.statement, l.params);
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. It
        // also tells a failed statement from one that finds no rows; both return an empty list.
        EXPECT_TRUE(rows.ok()) << l.statement.toStdString();
        QStringList out;
        if (rows.ok())
            for (const QVariant& v : rows.value())
                out << v.toString().trimmed();
        return out;
    }

    // Must stay above refusals: members are initialised in the order of their declaration, and
    // refusals takes t.app.
    InstalledSchool t;
    surveys::common::EntryRefusals refusals{t.app};
};

TEST_F(VocationalExaminationTest, EachColumnAcceptsItsEntriesAndRefusesOthersWithItsLines)
{
    const QString structure = u"Falsche Schulgliederung." + kList;
    const QString subjectClass = u"Falsche Fachklasse." + kList;
    const QString leaving = u"Falsche Abgangsart." + kList;
    const QString range = QStringLiteral("Falsche Notenangabe.\r\nBitte geben Sie eine Note \r\nzwischen 1 und 4 ein.");
    const struct {
        const char* column;
        const char* text;
        // The structure code of the row the cell belongs to. It matters to X93FK, while X93SGL,
        // X93STAT and others are tried with an empty one.
        const char* structure;
        const char* stored;  // nullptr: refused with message
        QString message;
    } cases[] = {
        {"X93SGL", "d01", "", "D01", {}},
        {"X93SGL", "D06", "", "D06", {}},
        {"X93SGL", "D03", "", nullptr, structure},
        {"X93SGL", "", "", nullptr, structure},
        {"X93FK", "10101", "D01", "10101", {}},
        {"X93FK", "10101", "d01", "10101", {}},
        {"X93FK", "10505", "D01", nullptr, subjectClass},
        {"X93FK", "10505", "D05", "10505", {}},
        {"X93FK", "1' OR '1'='1", "D01", nullptr, subjectClass},
        // The validation knows the five kinds, whatever the structure offers.
        {"X93ABGART", "8q", "D01", "8Q", {}},
        {"X93ABGART", "0K", "", "0K", {}},
        {"X93ABGART", "9K", "D01", nullptr, leaving},
        {"X93ABGART", "'", "D01", nullptr, leaving},
        // Every status typed by hand is taken though the list offers "1" only.
        {"X93STAT", "3", "", "3", {}},
        // The grade does not ask for the status.
        {"X93NOTE", "2,25", "", "2,3", {}},
        {"X93NOTE", "5", "", nullptr, range},
        {"X93MEMO", "frei", "", "frei", {}},
    };
    for (const auto& c : cases) {
        // Names the column, entry and structure in each failure, since all cases share the same
        // EXPECT lines.
        SCOPED_TRACE(std::string(c.column) + " " + c.text + " " + c.structure);
        QString text = QString::fromUtf8(c.text);
        // The text goes in as typed and comes back as stored: "d01" becomes "D01", "8q" becomes
        // "8Q" and "2,25" is rounded to "2,3".
        const bool accepted =
            ValidateVocationalCell(t.app, refusals, QLatin1String(c.column), text, QLatin1String(c.structure));
        EXPECT_EQ(accepted, c.stored != nullptr);
        // The flag is not reset between the cases, so an accepted entry after a refused one, such
        // as "10101" after the empty structure, also shows that accepting clears it.
        EXPECT_EQ(t.app.forms.GridInputRejected, c.stored == nullptr);
        // A refused entry is left exactly as typed, so "9K" is still "9K" afterwards.
        EXPECT_EQ(text, c.stored ? QString::fromUtf8(c.stored) : QString::fromUtf8(c.text));
        EXPECT_EQ(shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(VocationalExaminationTest, ListsAreNarrowedByTheStructure)
{
    EXPECT_EQ(codes(FillVocationalValueList(t.app, QStringLiteral("X93SGL"), {})),
              QStringList({QStringLiteral("D01"), QStringLiteral("D02"), QStringLiteral("D05"), QStringLiteral("D06")}));
    // The lower-case structure is deliberate: the parameter has to arrive as "D05".
    const PickList classes = FillVocationalValueList(t.app, QStringLiteral("X93FK"), QStringLiteral("d05"));
    EXPECT_EQ(classes.params, QVariantList{QStringLiteral("D05")});
    // The structure's classes of flag 1 and 2, by their description.
    EXPECT_EQ(codes(classes), QStringList({QStringLiteral("10505"), QStringLiteral("11100"), QStringLiteral("10100")}));
    // The quote is part of a bound value. It matches no structure and gives an empty list, while
    // codes() still expects the statement itself to succeed.
    EXPECT_EQ(codes(FillVocationalValueList(t.app, QStringLiteral("X93FK"), QStringLiteral("D01'"))), QStringList());
    const struct {
        const char* structure;
        QStringList kinds;
    } kinds[] = {
        {"D01", {QStringLiteral("0K"), QStringLiteral("5K")}},
        {"D02", {QStringLiteral("0K"), QStringLiteral("4K")}},
        {"D06", {QStringLiteral("8K"), QStringLiteral("8Q")}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.structure);
        const PickList l = FillVocationalValueList(t.app, QStringLiteral("X93ABGART"), QLatin1String(k.structure));
        // The school form is the only parameter, even though the rows differ by structure; the
        // structure narrows the list in some way other than a bound value.
        EXPECT_EQ(l.params, QVariantList{QStringLiteral("BK")});
        EXPECT_EQ(codes(l), k.kinds);
    }
    // Without a structure every kind of the school form is offered.
    EXPECT_TRUE(codes(FillVocationalValueList(t.app, QStringLiteral("X93ABGART"), {})).contains(u"8Q"));
    // This list carries its rows itself, code and text parted by a tab, so it is compared through
    // items and not through codes().
    EXPECT_EQ(FillVocationalValueList(t.app, QStringLiteral("X93STAT"), {}).items,
              QStringList{QStringLiteral("1\tbestanden")});
    EXPECT_EQ(FillVocationalValueList(t.app, QStringLiteral("X93NAT"), {}).boundColumn, 1);
}

TEST_F(VocationalExaminationTest, StoredRowsGetSchoolDateActiveMarkAndNewRowsAnUnusedNumber)
{
    QHash<QString, QVariant> status{{QStringLiteral("X93STAT"), QStringLiteral("2")}};
    // With false the row counts as a stored one; the call adds its columns to the hash it is
    // given.
    ASSERT_TRUE(CompleteVocationalRow(t.app, false, status).ok());
    EXPECT_EQ(status.value(QStringLiteral("zSNR")).toString(), QStringLiteral("100005"));
    // The program's today, which tests fix, not the system's clock.
    t.app.today = [] { return QDate(2023, 5, 2); };
    QHash<QString, QVariant> stamped;
    ASSERT_TRUE(CompleteVocationalRow(t.app, false, stamped).ok());
    EXPECT_EQ(stamped.value(QStringLiteral("geaendert")).toDate(), QDate(2023, 5, 2));
    EXPECT_TRUE(status.value(QStringLiteral("aktiv")).toBool());
    // No grade reset at vocational colleges.
    EXPECT_FALSE(status.contains(QStringLiteral("X93NOTE")));

    // After a deletion without renumbering, two rows hold 00001 and 00003:
    // the row count would give 00003 again, the highest number gives 00004.
    AddCandidate(t, {QStringLiteral("00001")});
    AddCandidate(t, {QStringLiteral("00003")});
    // The entry made beforehand has to survive the completion, which adds the number beside it.
    QHash<QString, QVariant> added{{QStringLiteral("X93SGL"), QStringLiteral("D01")}};
    ASSERT_TRUE(CompleteVocationalRow(t.app, true, added).ok());
    EXPECT_EQ(added.value(QStringLiteral("X93SLN")).toString(), QStringLiteral("00004"));
    EXPECT_EQ(added.value(QStringLiteral("X93SGL")).toString(), QStringLiteral("D01"));
}

TEST(VocationalExaminationColumnsTest, ColumnsAndPictures)
{
    const surveys::common::ColumnTable t = VocationalExaminationColumns();
    QStringList fields;
    for (const auto& c : t.columns)
        fields << c.field;
    EXPECT_EQ(fields, QStringList({QStringLiteral("X93SLN"), QStringLiteral("X93SGL"), QStringLiteral("X93FK"),
                                   QStringLiteral("X93ABGART"), QStringLiteral("X93GEB"), QStringLiteral("X93MW"),
                                   QStringLiteral("X93NAT"), QStringLiteral("X93STAT"), QStringLiteral("X93NOTE"),
                                   QStringLiteral("X93MEMO")}));
    // Counts the commas of the statement, so adding or removing a column there has to be followed
    // here.
    EXPECT_EQ(VocationalExaminationSelect().count(u','), 18);
    EXPECT_EQ(VocationalPictureFiles(true).value(2), QStringLiteral("fehler9.ico"));
    EXPECT_EQ(VocationalPictureFiles(false).size(), 6);
    // The arguments are ranked from left to right: a first one above zero gives 3 whatever
    // follows, then the second gives 6, then the third 4, and all zero gives 0.
    EXPECT_EQ(VocationalExaminationPicture(1, 1, 1), 3);
    EXPECT_EQ(VocationalExaminationPicture(0, 1, 1), 6);
    EXPECT_EQ(VocationalExaminationPicture(0, 0, 1), 4);
    EXPECT_EQ(VocationalExaminationPicture(0, 0, 0), 0);
}

}  // namespace
