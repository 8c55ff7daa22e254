/*
 * Asks for the drop-down lists of the class table's columns, once for editing a row and once for
 * the filter, and runs the statements they carry against an installed test school. Each test first
 * sets the school's number and form, because the lists depend on them, and then compares the codes
 * read with the rows in the tables. Two tests add rows whose codes contain an apostrophe, to show
 * that such values travel as parameters and not as statement text. The helper codes() hides
 * whether a list is a fixed set of items or a query on one of two databases.
 */
#include "surveys/kld/ClassLists.h"

#include "ClassFixture.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"

#include <gtest/gtest.h>

using namespace surveys::kld;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

// The codes of a list, as the drop-down shows them.
QStringList codes(InstalledSchool& t, const ClassList& list)
{
    // Fixed items carry their codes with them, so no database is touched.
    if (list.source == ListSource::Items)
        return list.items;
    // Every source other than Items and Survey is read from the key tables.
    platform::db::Database* db = list.source == ListSource::Survey ? t.app.db.SurveyDb.get() : t.app.db.KeyTablesDb.get();
    const auto column = db->firstColumn(list.statement, list.params);
    // An EXPECT, because a gtest ASSERT cannot be used in a function that returns a value. A
    // failing statement is recorded here with its text and error, and the caller gets an empty
    // list.
    EXPECT_TRUE(column.ok()) << list.statement.toStdString() << ": "
                             << (column.ok() ? std::string() : column.error().description.toStdString());
    QStringList out;
    if (column.ok())
        for (const QVariant& v : column.value())
            out.append(v.toString());
    return out;
}

TEST(ClassLists, EveryListOfEverySchoolKindReadsItsTable)
{
    InstalledSchool t;
    const char* columns[] = {"K81JG", "K81P",   "K81SGL", "K81FK",  "K81KART", "K81OF", "K81ADKZ", "K81JGT",
                             "K81FSP", "K81FSP2", "K81RPG", "K81LEHK", "K81MK",  "K81SBH", "Fehler"};
    // The form codes are two characters wide, so the one-letter forms keep their trailing blank.
    // 164264 and 163910 stand beside ordinary schools of the same form because they have lists of
    // their own.
    const std::pair<const char*, const char*> schools[] = {{"100001", "G "}, {"100002", "GY"}, {"100004", "S "},
                                                           {"100006", "WB"}, {"100007", "FW"}, {"164264", "FW"},
                                                           {"163910", "WB"}};
    for (const auto& [number, form] : schools) {
        SetSchoolKind(t.app, QString::fromLatin1(number), QString::fromLatin1(form));
        for (const char* c : columns) {
            const QString column = QString::fromLatin1(c);
            for (const ClassList& list : {ClassEditList(t.app, column, QStringLiteral("A"), QStringLiteral("G01")),
                                          ClassFilterList(t.app, column, QStringLiteral("A"), QStringLiteral("G01"))}) {
                // Not every column has a list for every kind of school; an empty one has nothing
                // to run and no width to check.
                if (list.isEmpty())
                    continue;
                SCOPED_TRACE(std::string(number) + " " + c);
                (void)codes(t, list);
                // The codes themselves are dropped above: running the statement without an error
                // is what counts there, and a list without rows passes.
                EXPECT_GT(list.listWidthTwips, 0);
            }
        }
    }
}

TEST(ClassLists, TheGradesOfAPrimarySchoolAndTheFixedFilterItems)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // The comparison covers the order as well as the codes.
    EXPECT_EQ(codes(t, ClassEditList(t.app, QStringLiteral("K81JG"), {}, {})),
              (QStringList{QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("1E"), QStringLiteral("2E")}));
    EXPECT_EQ(codes(t, ClassEditList(t.app, QStringLiteral("K81SGL"), {}, {})),
              (QStringList{QStringLiteral("G01"), QStringLiteral("G02")}));
    EXPECT_EQ(ClassFilterList(t.app, QStringLiteral("Fehler"), {}, {}).items,
              (QStringList{QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")}));
    EXPECT_EQ(ClassFilterList(t.app, QStringLiteral("K81SBH"), {}, {}).items,
              (QStringList{QStringLiteral("ja"), QStringLiteral("nein")}));
    // Only WB colleges and school 164264 / 163910 have lists of their own there.
    EXPECT_TRUE(ClassEditList(t.app, QStringLiteral("K81P"), {}, {}).isEmpty());
    EXPECT_TRUE(ClassEditList(t.app, QStringLiteral("K81FK"), {}, {}).isEmpty());
    // The school's addresses come from the survey database.
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100001', 'B', '9')"));
    // Entered after B, yet expected before it below, so the edit list has to sort its codes.
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100001', 'A', '1')"));
    EXPECT_EQ(codes(t, ClassEditList(t.app, QStringLiteral("K81ADKZ"), {}, {})),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // The edit list offers both rows, the filter list only A, the row with B02ART 1.
    EXPECT_EQ(codes(t, ClassFilterList(t.app, QStringLiteral("K81ADKZ"), {}, {})), QStringList{QStringLiteral("A")});
}

// Values from the school and the edited row reach the list statements as
// bound values: the statement's text never holds them, and a value with an
// apostrophe still finds its rows.
TEST(ClassLists, TheRowsAndTheSchoolFormAreBoundValues)
{
    InstalledSchool t;
    const QString college = core::CollegeWithOwnRulesNumber();
    const QString waldorf = core::WaldorfSchoolWithOwnRulesNumber();
    // The apostrophe values are passed as parameters here too, so the setup needs no escaping of
    // its own.
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, Fachklasse, SNR, Bemerkung) "
                               "VALUES ('D01', ?, 'F7', ?, 'x')"),
                {QStringLiteral("A'1"), college});
    // The section of the Waldorf cases is BKAnlage followed by BKTyp: X' and 1 give X'1. BKIndex
    // 777 ties this row to the subject class inserted next.
    t.keyTables(QStringLiteral("INSERT INTO Gliederung (SF, BKAnlage, BKTyp, BKIndex, Flag) "
                               "VALUES ('FW', ?, '1', 777, '9')"),
                {QStringLiteral("X'")});
    // The expected code 123 is FKS 12 followed by AP 3.
    t.keyTables(QStringLiteral("INSERT INTO Fachklasse (FKS, AP, BKIndex, Flag, Beschreibung, Sortierung) "
                               "VALUES ('12', '3', 777, '1', 'Holz', 1)"));
    t.keyTables(QStringLiteral("INSERT INTO ZulMKTyp (Schulform, MKTyp, Bezeichnung) VALUES (?, 'Q', 'x')"),
                {QStringLiteral("G'")});
    t.keyTables(QStringLiteral("INSERT INTO Reformpädagogik (SF, RPG, Beschreibung) VALUES (?, 'R', 'x')"),
                {QStringLiteral("G'")});

    enum Which { Edit, Filter };
    struct Case {
        const char* name;
        QString school, form;
        Which list;
        QString column, parallel, section;
        QString value;  // the value that must be bound, not written into the text
        QStringList codes;
    };
    // The last case expects no codes, as no grades are entered for the form G'. It still proves
    // that the statement runs with that value bound, because codes() reports an error.
    const Case cases[] = {
        {"subject classes of the college by its marker", college, QStringLiteral("WB"), Edit, QStringLiteral("K81FK"),
         QStringLiteral("A'1"), {}, QStringLiteral("A'1"), {QStringLiteral("F7")}},
        {"subject classes of the Waldorf school by its section", waldorf, QStringLiteral("FW"), Edit,
         QStringLiteral("K81FK"), {}, QStringLiteral("X'1"), QStringLiteral("X'1"), {QStringLiteral("123")}},
        {"the same in the filter row", waldorf, QStringLiteral("FW"), Filter, QStringLiteral("K81FK"), {},
         QStringLiteral("X'1"), QStringLiteral("X'1"), {QStringLiteral("123")}},
        {"class kinds of the filter by school form", QStringLiteral("100001"), QStringLiteral("G'"), Filter,
         QStringLiteral("K81MK"), {}, {}, QStringLiteral("G'"), {QStringLiteral("Q")}},
        {"reform pedagogy by school form", QStringLiteral("100001"), QStringLiteral("G'"), Edit,
         QStringLiteral("K81RPG"), {}, {}, QStringLiteral("G'"), {QStringLiteral("R")}},
        {"grades by school form", QStringLiteral("100001"), QStringLiteral("G'"), Filter, QStringLiteral("K81JG"), {},
         {}, QStringLiteral("G'"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSchoolKind(t.app, c.school, c.form);
        const ClassList list = c.list == Edit ? ClassEditList(t.app, c.column, c.parallel, c.section)
                                              : ClassFilterList(t.app, c.column, c.parallel, c.section);
        // A list of fixed items or an empty list has no statement, and the check for the quoted
        // value would then pass without testing anything.
        ASSERT_FALSE(list.statement.isEmpty());
        EXPECT_FALSE(list.statement.contains(platform::db::quoted(c.value))) << list.statement.toStdString();
        EXPECT_EQ(codes(t, list), c.codes);
    }
}

// The codes of the school's attached forms (its support foci, the markers of
// its structures) reach the lists as bound values: a code with an apostrophe
// finds its rows, and rows of other codes stay out.
TEST(ClassLists, TheCodesOfTheAttachedFormsAreBoundValues)
{
    InstalledSchool t;
    // Each table gets a row with an apostrophe code that a case must find and, for the marks,
    // grades of the college and class kinds, a second row with a plain code that must stay out.
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, Bemerkung) VALUES (?, ?, 'x')"),
                {QStringLiteral("X'3"), QStringLiteral("B'Z")});
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, Bemerkung) VALUES ('X4', 'BY', 'y')"));
    // Reached in two steps: the attached structure X'3 leads to the marker B'Z in SF_Kennzeichen,
    // and that marker leads to the grade S9 here. S8 hangs on the marker BY of X4, which no case
    // attaches.
    t.keyTables(QStringLiteral("INSERT INTO ZulJahrgänge_Kurzbez (Schulform, Jahrgang, Beschreibung, BKZ) "
                               "VALUES ('WB', 'S9', 'x', ?)"),
                {QStringLiteral("B'Z")});
    t.keyTables(QStringLiteral("INSERT INTO ZulJahrgänge_Kurzbez (Schulform, Jahrgang, Beschreibung, BKZ) "
                               "VALUES ('WB', 'S8', 'y', 'BY')"));
    t.keyTables(QStringLiteral("INSERT INTO ZulMKTyp (Schulform, MKTyp, Bezeichnung, FSP) VALUES ('S ', 'Q', 'x', ?)"),
                {QStringLiteral("L'")});
    t.keyTables(QStringLiteral("INSERT INTO ZulMKTyp (Schulform, MKTyp, Bezeichnung, FSP) VALUES ('S ', 'P', 'y', 'GG')"));
    // W9 goes into both grade tables with the same focus; the two Waldorf cases expect it for
    // K81JG and for K81JGT.
    t.keyTables(QStringLiteral("INSERT INTO ZulJahrgänge_Kurzbez (Schulform, Jahrgang, Beschreibung, FSP) "
                               "VALUES ('FW', 'W9', 'x', ?)"),
                {QStringLiteral("L'")});
    t.keyTables(QStringLiteral("INSERT INTO ZulJahrgänge (Schulform, Jahrgang, Beschreibung, FSP, Flag) "
                               "VALUES ('FW', 'W9', 'x', ?, '1')"),
                {QStringLiteral("L'")});

    enum Which { Edit, Filter };
    struct Case {
        const char* name;
        const char* school;
        const char* form;
        const char* kindCode;
        QStringList attached;  // the SGL (colleges) or FSP (others) of each WeitereSF row
        Which list;
        const char* column;
        QStringList codes;
    };
    const QString marker = QStringLiteral("B'Z");
    const QString focus = QStringLiteral("L'");
    const Case cases[] = {
        {"marks of the college", "100098", "WB", "A", {QStringLiteral("X'3")}, Edit, "K81P", {marker}},
        {"grades of the college by its marks", "100098", "WB", "A", {QStringLiteral("X'3")}, Edit, "K81JG",
         {QStringLiteral("S9")}},
        {"class kinds of a special-needs school by its focus", "100099", "S ", "S", {focus}, Filter, "K81MK",
         {QStringLiteral("Q")}},
        {"grades of a Waldorf school of kind S by its focus", "100097", "FW", "S", {focus}, Edit, "K81JG",
         {QStringLiteral("W9")}},
        {"part-class grades of the same school", "100097", "FW", "S", {focus}, Edit, "K81JGT", {QStringLiteral("W9")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QString::fromLatin1(c.school);
        SetSchoolKind(t.app, number, QString::fromLatin1(c.form));
        // Set after SetSchoolKind, so that the code of the case is the one in force when the list
        // is built.
        t.app.school.SchoolKindCode = QString::fromLatin1(c.kindCode);
        // Cases share school numbers, so the rows attached by an earlier case have to go first or
        // they would pile up.
        t.directory(QStringLiteral("DELETE * FROM WeitereSF WHERE SNR = ?"), {number});
        // Read only after the school has been switched, since the flag belongs to the current
        // school. It picks the column of WeitereSF that takes the code: SGL for a college, FSP for
        // the others.
        const bool bySgl = t.app.school.IsAdultEducationCollege;
        for (const QString& code : c.attached)
            t.directory(bySgl ? QStringLiteral("INSERT INTO WeitereSF (SNR, SGL) VALUES (?, ?)")
                              : QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES (?, ?)"),
                        {number, code});
        const QString column = QString::fromLatin1(c.column);
        const ClassList list = c.list == Edit ? ClassEditList(t.app, column, {}, {}) : ClassFilterList(t.app, column, {}, {});
        ASSERT_FALSE(list.statement.isEmpty());
        // A code written into the text as a literal would have its apostrophe doubled, B'Z
        // becoming 'B''Z'. An empty literal would trip this check as well, so the statements may
        // not contain one.
        EXPECT_FALSE(list.statement.contains(u"''")) << list.statement.toStdString();
        // Equality also keeps the plain rows out: the first case must give B'Z alone, without BY.
        EXPECT_EQ(codes(t, list), c.codes);
    }
}

}  // namespace
