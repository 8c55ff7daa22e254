/*
 * Checks the fixed-width lines that the record writers produce for schools of several kinds. A
 * test chooses the school kind, stores rows in the survey tables, lets writeOne run one writer and
 * compares the result by character position. School data, menu settings and database last for a
 * whole test, so the loops over cases reset what the former case left behind. The last test runs
 * several writers in one RecordFileRun instead and looks at the listing beside the record file.
 */
#include "RecordFileFixture.h"

#include "platform/db/Database.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"

#include <gtest/gtest.h>

#include <array>

using testing_support::RecordFileTest;
using testing_support::writerOf;
using namespace transfer;

namespace {

// Characters from..to (1-based, inclusive) of a line.
QString at(const QString& line, int from, int to)
{
    // mid counts from 0, so positions 487 to 488 become mid(486, 2). On a line that ends before
    // `from` the result is empty, so a comparison with blanks fails there instead of passing by
    // accident.
    return line.mid(from - 1, to - from + 1);
}

TEST_F(RecordFileTest, Record01OfAGymnasium)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    // A second master row of the school is not delivered.
    t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ) VALUES ('100002', 'XX')"));
    t.app.DeliveryExport = true;
    const QStringList lines = writeOne(writerOf("01"));
    ASSERT_EQ(lines.size(), 1);
    const QString& r = lines[0];
    EXPECT_EQ(r.size(), 511);
    EXPECT_EQ(at(r, 1, 8), QStringLiteral("01100002"));
    EXPECT_EQ(at(r, 11, 12), QStringLiteral("GY"));
    EXPECT_EQ(at(r, 20, 20), QStringLiteral("0")) << "an empty B01GTS";
    EXPECT_EQ(at(r, 23, 62), QStringLiteral("Städt. Gymnasium Süd").leftJustified(40));
    EXPECT_EQ(at(r, 143, 182), QStringLiteral("Dritte Zeile, die länger ist als die vie")) << "the whole width";
    EXPECT_EQ(at(r, 327, 406), QStringLiteral("100002@schule.orvando.example").leftJustified(80));
    EXPECT_EQ(at(r, 487, 488), QStringLiteral("45")) << "lesson hours";
    EXPECT_EQ(at(r, 489, 490), QStringLiteral("  ")) << "B01FSP Null";
    EXPECT_EQ(at(r, 491, 491), QStringLiteral("0")) << "B01OGTS Null";
    EXPECT_EQ(at(r, 492, 492), QStringLiteral(" ")) << "care only at G, S, FW, V, PS";
    EXPECT_EQ(at(r, 493, 493), QStringLiteral("0")) << "prison school only at vocational colleges";
    EXPECT_EQ(at(r, 494, 500), QStringLiteral("2101021"));
    EXPECT_EQ(at(r, 501, 511), QStringLiteral("1920x1080  "));
}

TEST_F(RecordFileTest, Record01FieldsThatDependOnSchoolFileAndMenu)
{
    // An unset `minutes` stands for an option that cannot be read and gives the same "01" as a
    // ticked one; an unticked one gives "45". In `flags` the first character is position 491, so
    // the G school has its 1 at 492 and the prison school at 493. A closing school keeps 495-496
    // ("10") but leaves 494 and 497-500 blank. The screen size depends on `delivery` alone.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        bool closing;
        bool delivery;
        std::optional<bool> minutes;
        const char* hourModel;  // positions 487-488
        const char* flags;      // positions 491-500
        const char* screen;     // positions 501-511
    } cases[] = {
        {"GY delivery, minutes", &RecordFileTest::asGymnasium, false, true, true, "01", "0 02101021", "1920x1080  "},
        {"option unreadable", &RecordFileTest::asGymnasium, false, false, std::nullopt, "01", "0 02101021",
         "           "},
        {"closing GY", &RecordFileTest::asGymnasium, true, true, false, "45", "0 0 10    ", "1920x1080  "},
        {"BK in a prison", &RecordFileTest::asVocationalCollege, false, false, false, "45", "0 12101021",
         "           "},
        {"G school", &RecordFileTest::asPrimarySchoolOfCompound, false, false, false, "45", "0102101021",
         "           "},
        {"closing G school", &RecordFileTest::asPrimarySchoolOfCompound, true, false, false, "45", "0 0 10    ",
         "           "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.kind)(QStringLiteral("100002"));
        t.app.school.SchoolIsClosing = c.closing;
        t.app.DeliveryExport = c.delivery;
        menus.minuteOptionTicked = c.minutes;
        // addSchoolRows stores a master row on each pass. As a second row of the school is not
        // delivered, a leftover one could be written in place of the new one.
        t.survey(QStringLiteral("DELETE FROM Satz01"));
        addSchoolRows(QStringLiteral("100002"));
        const QStringList lines = writeOne(writerOf("01"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(at(lines[0], 487, 488), QLatin1String(c.hourModel));
        EXPECT_EQ(at(lines[0], 491, 500), QLatin1String(c.flags));
        EXPECT_EQ(at(lines[0], 501, 511), QLatin1String(c.screen));
    }
}

TEST_F(RecordFileTest, Record01GtsAndWithoutARow)
{
    asGymnasium();
    // Starts as false so that the true below must come from the writer: a school without a master
    // row gives no line, yet that counts as success.
    bool result = false;
    EXPECT_TRUE(writeOne(writerOf("01"), &result).isEmpty());
    EXPECT_TRUE(result);

    // Position 20 tells three stored states apart: an empty text becomes "0", Null stays a blank,
    // and a value is trimmed, so " 2 " becomes "2".
    const struct {
        const char* gts;  // nullptr: Null
        const char* expected;
    } cases[] = {{"", "0"}, {nullptr, " "}, {" 2 ", "2"}};
    // Wide enough for a value a former version may have stored with blanks.
    ASSERT_TRUE(t.app.db.SurveyDb->alterField(QStringLiteral("Satz01"), QStringLiteral("B01GTS"),
                                              platform::db::FieldType::Text, 3)
                    .ok());
    for (const auto& c : cases) {
        t.survey(QStringLiteral("DELETE FROM Satz01"));
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01GTS, B01WADR, B01RPlusH) VALUES ('100002', ?, NULL, '')"),
                 {c.gts ? QVariant(QString::fromUtf8(c.gts)) : QVariant()});
        const QStringList lines = writeOne(writerOf("01"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(at(lines[0], 20, 20), QLatin1String(c.expected)) << (c.gts ? c.gts : "Null");
        EXPECT_EQ(at(lines[0], 495, 496), QStringLiteral("00")) << "Null and empty yes/no texts are false";
    }
}

// One line per address row, with the address key at position 9 and the region key at 10-17. The
// six-character key of row B is left out as a whole, so eight blanks stand there rather than a
// part of it.
TEST_F(RecordFileTest, Record02SplitsTheRegionKeyAndNeedsTheAddressForm)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    const QStringList lines = writeOne(writerOf("02"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 130);
    EXPECT_EQ(at(lines[0], 9, 17), QStringLiteral("A05111000"));
    EXPECT_EQ(at(lines[0], 108, 108), QStringLiteral("1"));
    EXPECT_EQ(at(lines[1], 9, 17), QStringLiteral("B        ")) << "a six-character key is not split";
    EXPECT_EQ(at(lines[1], 108, 108), QStringLiteral("0")) << "B02SITZ Null";

    // A seat of two characters, as a former version may have stored it.
    ASSERT_TRUE(t.app.db.SurveyDb->alterField(QStringLiteral("Satz02"), QStringLiteral("B02SITZ"),
                                              platform::db::FieldType::Text, 2)
                    .ok());
    t.survey(QStringLiteral("UPDATE Satz02 SET B02SITZ = '12' WHERE B02MERKMAL = 'A'"));
    // value(0) gives an empty text if no line was written, so the check fails instead of reading
    // past the end of the list. Neither of the two characters is used: a seat that is too long
    // counts as 0, like Null.
    EXPECT_EQ(at(writeOne(writerOf("02")).value(0), 108, 108), QStringLiteral("0")) << "B02SITZ of two characters";

    menus.notOffered.insert(QStringLiteral("mnuBelegAdressen"));
    bool result = false;
    EXPECT_TRUE(writeOne(writerOf("02"), &result).isEmpty());
    EXPECT_TRUE(result);
}

TEST_F(RecordFileTest, Records03To05And20)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));

    const QStringList comments = writeOne(writerOf("03"));
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments[0].size(), 270);
    EXPECT_EQ(at(comments[0], 9, 15), QStringLiteral("0003K81"));
    // The stored text is brought onto one line: blanks stand where its parts meet and no carriage
    // return is left, as a break inside the text would cut the record in two.
    EXPECT_TRUE(at(comments[0], 16, 270).startsWith(QStringLiteral("Erste Zeile  Zweite Zeile Dritte Fortsetzung")));
    EXPECT_FALSE(comments[0].contains(u'\r'));
    EXPECT_EQ(at(comments[1], 9, 15), QStringLiteral("0000N03")) << "B03LfdNr Null";
    EXPECT_EQ(at(comments[1], 16, 270), QString(255, u' '));

    const QStringList focuses = writeOne(writerOf("04"));
    ASSERT_EQ(focuses.size(), 1);
    EXPECT_EQ(focuses[0], QStringLiteral("04100002B1 LE"));

    const QStringList contacts = writeOne(writerOf("05"));
    ASSERT_EQ(contacts.size(), 1) << "a contact row of blanks is skipped";
    EXPECT_EQ(contacts[0].size(), 168);
    EXPECT_EQ(at(contacts[0], 9, 20), QStringLiteral("Jürgen Groß "));
    EXPECT_EQ(at(contacts[0], 64, 75), QStringLiteral("0211 8990011"));

    const QStringList imports = writeOne(writerOf("20"));
    ASSERT_EQ(imports.size(), 1);
    EXPECT_EQ(imports[0], u"20100002KLD   " + QStringLiteral("Schulverwaltung").leftJustified(20)
                              + QStringLiteral("5.1").leftJustified(20) + u"0112230915");
}

// The key fields of record 42 by the kind of school.
TEST_F(RecordFileTest, Record42KeysByKindOfSchool)
{
    // The key parts move with the kind of school: a GY has the level at 9-10, the G school adds
    // the track at 11-13, and the vocational college has the level at 11-12 and the focus LE at
    // 15-16. A part that a kind does not deliver stays blank, so the lines keep one width.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        // Positions 9-16 of the rows in the file's order: general schools
        // sort by S42SORT (level 05 with track A01 and no focus, level 06
        // with track B01 and focus LE, no level with focus ES), the others
        // by level (no level first).
        std::array<const char*, 3> keys;
    } cases[] = {
        {"GY", &RecordFileTest::asGymnasium, {"05      ", "06      ", "        "}},
        {"G of a compound school", &RecordFileTest::asPrimarySchoolOfCompound,
         {"05A01   ", "06B01   ", "        "}},
        {"special-needs school", &RecordFileTest::asSpecialNeedsSchool, {"        ", "        ", "      LE"}},
        {"Waldorf school", &RecordFileTest::asWaldorfSchool, {"        ", "        ", "     L  "}},
        {"vocational college", &RecordFileTest::asVocationalCollege, {"        ", "  05    ", "  06  LE"}},
        {"adult-education college", &RecordFileTest::asAdultEducationCollege, {"        ", "        ", "        "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.kind)(QStringLiteral("100002"));
        t.survey(QStringLiteral("DELETE FROM Satz42"));
        addSchoolRows(QStringLiteral("100002"));
        const QStringList lines = writeOne(writerOf("42"));
        ASSERT_EQ(lines.size(), 3);
        QStringList keys;
        for (const QString& line : lines) {
            EXPECT_EQ(line.size(), 136);
            keys.append(at(line, 9, 16));
        }
        EXPECT_EQ(keys, (QStringList{QLatin1String(c.keys[0]), QLatin1String(c.keys[1]), QLatin1String(c.keys[2])}));
        // addSchoolRows fills these tables too, so they are emptied for the next pass; Satz42 has
        // its own DELETE at the top of the loop.
        for (const char* table : {"Satz01", "Satz02", "Satz03", "Satz04", "Satz05", "Satz20", "Satz43"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
    }
}

TEST_F(RecordFileTest, Record42CountsInTheTablesColumnOrder)
{
    asVocationalCollege(QStringLiteral("100002"));
    addSchoolRows(QStringLiteral("100002"));
    const QStringList lines = writeOne(writerOf("42"));
    ASSERT_EQ(lines.size(), 3);
    // Ordered by level: the row without a level first at a vocational college.
    const QString& row06 = lines[2];
    EXPECT_EQ(at(row06, 17, 28), QStringLiteral("001000050003"));  // 22, 22W, 23
    EXPECT_EQ(at(row06, 65, 68), QStringLiteral("0001"));            // 39
    // 50W stands before 28 here: the order of the table's columns decides, not the number in the
    // column name.
    EXPECT_EQ(at(row06, 77, 84), QStringLiteral("00020004"));        // 50W, 28
    EXPECT_EQ(at(row06, 117, 136), QStringLiteral("00060007000800090010"));  // 36W, 37 to 38W

    // The same rows are now written for a general school, where S42SORT orders them and level 06
    // is second. Its last four counts, 7 to 10 above, come out as zeros although they are still
    // stored.
    asGymnasium();
    EXPECT_EQ(at(writeOne(writerOf("42")).value(1), 121, 136), QStringLiteral("0000000000000000"));
}

TEST_F(RecordFileTest, Records42And43NeedTheirFormsInTheMenu)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    EXPECT_EQ(writeOne(writerOf("43")), QStringList{QStringLiteral("431000020003000000010000")});

    menus.notOffered = {QStringLiteral("mnuBelegSCD011Religion")};
    EXPECT_TRUE(writeOne(writerOf("42")).isEmpty());
    EXPECT_EQ(writeOne(writerOf("43")).size(), 1);

    // The assignment replaces the whole set, so the form taken away before is offered again. Each
    // of the two records thus depends on a form of its own.
    menus.notOffered = {QStringLiteral("mnuBelegSCD011Zurückstellungen")};
    EXPECT_EQ(writeOne(writerOf("42")).size(), 3);
    EXPECT_TRUE(writeOne(writerOf("43")).isEmpty());
}

TEST_F(RecordFileTest, Record43LeavesMissingCountsBlankInDepartmentData)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    // In this mode the second count changes from 0000 to four blanks while the fourth stays 0000,
    // so a missing count no longer looks like a zero.
    t.app.DepartmentDataMode = true;
    EXPECT_EQ(writeOne(writerOf("43")), QStringList{QStringLiteral("431000020003    00010000")});
}

TEST_F(RecordFileTest, ListingHeaderOnlyForRowsAndOnlyInDepartmentMode)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    t.survey(QStringLiteral("DELETE FROM Satz04"));
    t.survey(QStringLiteral("DELETE FROM Satz05 WHERE N05ATNR IS NOT NULL"));
    const QString listing = t.path(QStringLiteral("EXPORT.TXT"));
    const auto writeListing = [&] {
        transfer::RecordFileRun run(t.app, menus);
        run.RecordFilePath = t.path(QStringLiteral("record.txt"));
        EXPECT_TRUE(run.OpenListing(listing).ok());
        // One listing covers several cases: 04 selects nothing and gets no header, 05 selects a
        // row it then skips and gets one, 01 and 42 have rows but put no header into the text.
        for (const RecordWriterDef* writer : {&writerOf("01"), &writerOf("04"), &writerOf("05"), &writerOf("42")})
            EXPECT_TRUE(transfer::WriteRecords(run, *writer));
        run.CloseListing();
        return QString::fromLatin1(readBytes(listing));
    };
    EXPECT_EQ(writeListing(), QString());
    t.app.DepartmentMode = true;
    // Record 05's only row is skipped, but its selection had rows.
    EXPECT_EQ(writeListing(), u"Schule: 100002   Satzart 05\r\n" + QString(50, u'-') + u"\r\n");
}

}  // namespace
