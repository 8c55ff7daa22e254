/*
 * Checks how the text of an import file is accepted, first as bytes and then line by line.
 * KindOfFileText tells the character set, and AsCp1252Bytes turns the bytes into Windows-1252 or
 * refuses the file with a message that names the place. CheckLine cuts a single line by a
 * LineLayout, delimited or fixed, and gives back either its fields or one refusal. Such refusals
 * are then worded by RefusedLineText, gathered into a closing notice or written to the table
 * Protokoll. The expected German texts are compared in full, so a change of wording has to be made
 * here as well.
 */
#include "core/reading/ImportFileText.h"
#include "core/reading/LineReading.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core::reading;
using namespace Qt::StringLiterals;

namespace {

// A delimited layout with a header, as the pupil file has it.
LineLayout PupilLikeLayout()
{
    // No limit for the length of a line is set here, yet a refusal below speaks of 1000
    // characters: that limit comes with the layout's defaults.
    LineLayout layout;
    layout.columns = {QStringLiteral("Status"), QStringLiteral("Klasse"), QStringLiteral("GebDat"),
                      QStringLiteral("Wohnort"), QStringLiteral("SNR")};
    // The third value marks a field that must not be empty, and the last one of Wohnort is its
    // greatest length. Rules are tied to the columns by name, not by position.
    layout.fields = {
        {QStringLiteral("Status"), FieldKind::Number, true},
        {QStringLiteral("Klasse"), FieldKind::Text, true},
        {QStringLiteral("GebDat"), FieldKind::Date},
        FieldRule{QStringLiteral("Wohnort"), FieldKind::Text, false, 0, 35},
        {QStringLiteral("SNR"), FieldKind::SchoolNumber},
    };
    return layout;
}

// A line can break several rules, but only one refusal comes back. The table gives each rule a
// line of its own and, with the longest line, shows which check comes first.
TEST(LineReadingTest, ADelimitedLineIsTakenOrRefusedByItsFirstFault)
{
    struct Case {
        const char* name;
        QString line;
        QString expected;  // "" when taken, else the refusal's text
    };
    // One character more than the 35 that Wohnort allows.
    const QString longPlace = QString(36, u'x');
    // The last line is 17 + 5000 + 7 = 5024 characters long. Its Wohnort is also far over 35, but
    // the refusal names the line's length, so that is checked before the fields. A key of blanks
    // counts as missing, and -1 is a number while a lone minus is not.
    const Case cases[] = {
        {"good", QStringLiteral("2;05a;01.05.2012;Köln;100004"), {}},
        {"empty optional fields", QStringLiteral("2;05a;;;"), {}},
        {"a flag written -1", QStringLiteral("-1;05a;;;"), {}},
        {"a minus alone", QStringLiteral("-;05a;;;"), QStringLiteral("Zeile 7, Feld Status: „-“ ist keine Zahl.")},
        {"too few fields", QStringLiteral("2;05a;01.05.2012"),
         QStringLiteral("Zeile 7: zu wenige Felder (3 statt 5).")},
        {"letter in a number", QStringLiteral("2x;05a;01.05.2012;Köln;100004"),
         QStringLiteral("Zeile 7, Feld Status: „2x“ ist keine Zahl.")},
        {"31 February", QStringLiteral("2;05a;31.02.2012;Köln;100004"),
         QStringLiteral("Zeile 7, Feld GebDat: „31.02.2012“ ist kein Datum der Form TT.MM.JJJJ.")},
        {"empty key", QStringLiteral("2;  ;01.05.2012;Köln;100004"), QStringLiteral("Zeile 7, Feld Klasse: fehlt.")},
        {"another school", QStringLiteral("2;05a;01.05.2012;Köln;100003"),
         QStringLiteral("Zeile 7, Feld SNR: die Schulnummer „100003“ ist nicht die der Schule (100004).")},
        {"field too long", QStringLiteral("2;05a;01.05.2012;") + longPlace + QStringLiteral(";100004"),
         QStringLiteral("Zeile 7, Feld Wohnort: „xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx“ ist mit 36 Zeichen länger "
                        "als die 35 Zeichen des Feldes.")},
        // The line's fields are those the layout checked: a line ending in
        // the delimiter carries empty fields past the header, one more field
        // than the header has columns would be stored nowhere.
        {"empty fields past the header", QStringLiteral("2;05a;01.05.2012;Köln;100004;;"), {}},
        {"a field past the header", QStringLiteral("2;05a;01.05.2012;Köln;100004;x"),
         QStringLiteral("Zeile 7: Mehr Felder (6) als Spalten im Dateikopf (5).")},
        {"5,000 characters", QStringLiteral("2;05a;01.05.2012;") + QString(5000, u'y') + QStringLiteral(";100004"),
         QStringLiteral("Zeile 7: die Zeile ist 5024 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000.")},
    };
    const LineLayout layout = PupilLikeLayout();
    // A quote never closed is refused with the text reader's own reason.
    const CheckedLine open = CheckLine(layout, 7, QStringLiteral("2;\"05a;01.05.2012;Köln;100004"));
    // The refusal is read right below, so the test has to stop here if there is none.
    ASSERT_FALSE(open.ok());
    EXPECT_EQ(open.refused->line, 7);
    EXPECT_FALSE(open.refused->reason.isEmpty());
    for (const Case& c : cases) {
        const CheckedLine checked = CheckLine(layout, 7, c.line, QStringLiteral("100004"));
        if (c.expected.isEmpty()) {
            // The text after << is evaluated only when the assertion fails, and only then is there
            // a refusal to read.
            ASSERT_TRUE(checked.ok()) << c.name << ": " << RefusedLineText(*checked.refused).toStdString();
            // Five also holds for the line that ends in two more delimiters: the empty fields past
            // the header are dropped.
            EXPECT_EQ(checked.fields.size(), 5) << c.name;
        } else {
            ASSERT_FALSE(checked.ok()) << c.name;
            EXPECT_EQ(RefusedLineText(*checked.refused), c.expected) << c.name;
            // The refusal keeps the line as it was read, not just the faulty field, so that it can
            // be logged later.
            EXPECT_EQ(checked.refused->text, c.line) << c.name;
            // A refused line hands out no fields at all, not even those in front of the fault.
            EXPECT_TRUE(checked.fields.isEmpty()) << c.name;
        }
    }
}

// A file's header names its columns in whatever letter case its program
// writes: each rule still finds its column and judges it, and the refusal
// names the field as the layout does.
TEST(LineReadingTest, AHeaderInAnotherLetterCaseFindsEveryRulesColumn)
{
    // All capitals, all small letters and a mixture. The rules of the layout keep their own
    // spelling, so the names have to be compared without regard to case.
    const QStringList headers[] = {
        {QStringLiteral("STATUS"), QStringLiteral("KLASSE"), QStringLiteral("GEBDAT"), QStringLiteral("WOHNORT"),
         QStringLiteral("SNR")},
        {QStringLiteral("status"), QStringLiteral("klasse"), QStringLiteral("gebdat"), QStringLiteral("wohnort"),
         QStringLiteral("snr")},
        {QStringLiteral("sTaTuS"), QStringLiteral("Klasse"), QStringLiteral("gebDat"), QStringLiteral("WohnOrt"),
         QStringLiteral("Snr")},
    };
    struct Case {
        QString line;
        QString expected;  // "" when taken
    };
    // One good line and one fault for each of the five rules. A rule that failed to find its
    // column would let its faulty line pass.
    const Case cases[] = {
        {QStringLiteral("2;05a;01.05.2012;Köln;100004"), {}},
        {QStringLiteral("2x;05a;01.05.2012;Köln;100004"), QStringLiteral("Zeile 3, Feld Status: „2x“ ist keine Zahl.")},
        {QStringLiteral("2;;01.05.2012;Köln;100004"), QStringLiteral("Zeile 3, Feld Klasse: fehlt.")},
        {QStringLiteral("2;05a;31.02.2012;Köln;100004"),
         QStringLiteral("Zeile 3, Feld GebDat: „31.02.2012“ ist kein Datum der Form TT.MM.JJJJ.")},
        {QStringLiteral("2;05a;01.05.2012;") + QString(36, u'x') + QStringLiteral(";100004"),
         QStringLiteral("Zeile 3, Feld Wohnort: „") + QString(36, u'x')
             + QStringLiteral("“ ist mit 36 Zeichen länger als die 35 Zeichen des Feldes.")},
        {QStringLiteral("2;05a;01.05.2012;Köln;100003"),
         QStringLiteral("Zeile 3, Feld SNR: die Schulnummer „100003“ ist nicht die der Schule (100004).")},
    };
    for (const QStringList& header : headers) {
        LineLayout layout = PupilLikeLayout();
        // Only the header changes; the rules stay as PupilLikeLayout() wrote them. The expected
        // texts therefore say "GebDat" even where the header says "gebdat".
        layout.columns = header;
        for (const Case& c : cases) {
            SCOPED_TRACE(QString(header.join(u';') + u" | " + c.line).toStdString());
            const CheckedLine checked = CheckLine(layout, 3, c.line, QStringLiteral("100004"));
            // When a faulty line is taken by mistake, the comparison below uses an empty text in
            // place of a refusal that does not exist, so the loop reports it and goes on.
            if (c.expected.isEmpty())
                EXPECT_TRUE(checked.ok());
            else
                EXPECT_EQ(checked.ok() ? QString() : RefusedLineText(*checked.refused), c.expected);
        }
    }
}

// A fixed line has no delimiters: each rule gives the first position, counted from 1, and the
// width of its field. The length of the line is checked against the allowed ones before a field is
// cut.
TEST(LineReadingTest, AFixedLineIsCutByItsLayoutAndRefusedByLengthOrField)
{
    LineLayout layout;
    layout.shape = LineLayout::Shape::Fixed;
    // The record type is repeated in each refusal as "Satzart 71". The delimited layout has none,
    // and its texts leave that part out.
    layout.recordType = QStringLiteral("71");
    // The three fields cover positions 1 to 12. A line of 14 is allowed as well, with two
    // characters at its end that no rule looks at.
    layout.lengths = {12, 14};
    // Positions 1 to 4, 5 to 8 and 9 to 12 follow each other without a gap. The date is day and
    // month only, so its rule carries the format ddMM.
    layout.fields = {
        FieldRule{QStringLiteral("Klasse"), FieldKind::Text, true, 1, 4},
        FieldRule{QStringLiteral("Wstd"), FieldKind::Decimal, false, 5, 4},
        FieldRule{QStringLiteral("Tag"), FieldKind::Date, false, 9, 4, QStringLiteral("ddMM")},
    };
    const CheckedLine good = CheckLine(layout, 2, QStringLiteral("05a 1,5 0102"));
    ASSERT_TRUE(good.ok());
    // Fields come back at their full width, with the padding blanks still in them; trimming is
    // left to the caller. The refusals below quote the trimmed value, as in „0x0“ for "0x0 ".
    EXPECT_EQ(good.fields, (QStringList{QStringLiteral("05a "), QStringLiteral("1,5 "), QStringLiteral("0102")}));

    struct Case {
        QString line;
        QString expected;
    };
    // The first line has 4 + 4 + 2 = 10 characters. In the others one field is wrong: 0x0 must not
    // pass as a hexadecimal number, "1.5," has two separators, four blanks are an empty key, and
    // 3102 would be 31 February.
    const Case cases[] = {
        {QStringLiteral("05a 1,5 01"), QStringLiteral("Zeile 3, Satzart 71: die Zeile ist 10 Zeichen lang, erwartet "
                                                      "werden 12 oder 14.")},
        {QStringLiteral("05a 0x0 0102"), QStringLiteral("Zeile 3, Satzart 71, Feld Wstd: „0x0“ ist keine Zahl.")},
        {QStringLiteral("05a 1.5,0102"), QStringLiteral("Zeile 3, Satzart 71, Feld Wstd: „1.5,“ ist keine Zahl.")},
        {QStringLiteral("    1,5 0102"), QStringLiteral("Zeile 3, Satzart 71, Feld Klasse: fehlt.")},
        {QStringLiteral("05a 1,5 3102"), QStringLiteral("Zeile 3, Satzart 71, Feld Tag: „3102“ ist kein Datum der "
                                                        "Form TTMM.")},
    };
    for (const Case& c : cases) {
        // No school number is passed, since this layout has no field to compare it with.
        const CheckedLine checked = CheckLine(layout, 3, c.line);
        ASSERT_FALSE(checked.ok()) << c.line.toStdString();
        EXPECT_EQ(RefusedLineText(*checked.refused), c.expected);
    }

    // A reader's own rule speaks through the same refusal.
    layout.fields[0].test = [](const QString& v) -> std::optional<QString> {
        // Refuses a value whose first character is a digit and whose second is not. "05a" passes
        // and "0x" does not. The value must have at least two characters, because both are read
        // without a check of the length.
        return v.at(0).isDigit() && !v.at(1).isDigit() ? std::optional<QString>(u"„" + v + u"“ ist kein Jahrgang")
                                                       : std::nullopt;
    };
    // The field is cut as "0x  " but quoted as „0x“, so a reader's own rule is given the value
    // without its padding.
    const CheckedLine grade = CheckLine(layout, 4, QStringLiteral("0x  1,5 0102"));
    ASSERT_FALSE(grade.ok());
    // The rule supplies only the reason. Line, record type, field name and the final full stop are
    // added by RefusedLineText.
    EXPECT_EQ(RefusedLineText(*grade.refused), QStringLiteral("Zeile 4, Satzart 71, Feld Klasse: „0x“ ist kein Jahrgang."));
}

// The notice counts lines, not refusals. Several faults in one line make it one refused line, but
// each of them is listed.
TEST(LineReadingTest, TheClosingNoticeCountsLinesAndNamesEachRefusedOneInFileOrder)
{
    const QList<RefusedLine> refused = {
        {9, {}, QStringLiteral("WoStd"), QStringLiteral("„x“ ist keine Zahl"), {}},
        {4, QStringLiteral("61"), {}, QStringLiteral("zu wenige Felder (2 statt 9)"), {}},
        {9, {}, QStringLiteral("SchGes"), QStringLiteral("„y“ ist keine Zahl"), {}},
    };
    EXPECT_EQ(ClosingNotice(QStringLiteral("/tmp/UVD.TXT"), 10, QStringLiteral("Davon 3 Klassen."), refused),
              QStringLiteral("Aus der Datei '/tmp/UVD.TXT' wurden 10 Zeilen gelesen: 8 übernommen, 2 abgelehnt.\r\n"
                             "Davon 3 Klassen.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
                             "Zeile 4, Satzart 61: zu wenige Felder (2 statt 9).\r\n"
                             "Zeile 9, Feld WoStd: „x“ ist keine Zahl.\r\n"
                             "Zeile 9, Feld SchGes: „y“ ist keine Zahl."));
    // A single line takes the singular "wurde 1 Zeile". With no extra text and no refusal the
    // notice ends after its first sentence, without a heading for an empty list.
    EXPECT_EQ(ClosingNotice(QStringLiteral("a.txt"), 1, {}, {}),
              QStringLiteral("Aus der Datei 'a.txt' wurde 1 Zeile gelesen: 1 übernommen, 0 abgelehnt."));

    QList<RefusedLine> many;
    for (int line = 40; line > 0; --line)
        many.append({line, {}, {}, QStringLiteral("kaputt"), {}});
    // At most 30 entries are written out; the other 10 of the 40 are only counted in the closing
    // line.
    const QString list = RefusedLinesText(many, 30);
    EXPECT_TRUE(list.startsWith(QStringLiteral("Zeile 1: kaputt.\r\nZeile 2: kaputt.")));
    EXPECT_TRUE(list.endsWith(QStringLiteral("Zeile 30: kaputt.\r\n… und 10 weitere Angaben zu späteren Zeilen.")));
    // One past those shown is counted in the singular; as many as shown
    // need no count.
    many = many.mid(9);
    EXPECT_TRUE(RefusedLinesText(many, 30).endsWith(QStringLiteral("Zeile 30: kaputt.\r\n… und 1 weitere Angabe zu einer späteren Zeile.")));
    many = many.mid(1);
    EXPECT_TRUE(RefusedLinesText(many, 30).endsWith(QStringLiteral("Zeile 30: kaputt.")));
}

TEST(LineReadingTest, RefusedLinesAreLoggedInProtokollInOneTransaction)
{
    // Declared before the database, so it is destroyed after it: the file is closed by the time
    // the directory is removed.
    QTemporaryDir dir;
    auto db = platform::db::Database::create(dir.filePath(QStringLiteral("KVQVW.MDB"))).value();
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Protokoll (satz MEMO, Grund TEXT(255))")).ok());
    // A row from an earlier run. It is absent from the expected rows below, so the log must be
    // emptied before the new refusals go in.
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Protokoll VALUES ('alt', 'alt')")).ok());
    // The first refusal has all its parts, the second has no text of its line, and the third has a
    // text of 300 characters and a reason too long for its field.
    const QList<RefusedLine> refused = {
        {3, QStringLiteral("61"), QStringLiteral("L61GEB"), QStringLiteral("„31021970“ ist kein Datum der Form TTMMJJJJ"),
         QStringLiteral("61100004KUR")},
        {5, {}, {}, QStringLiteral("zu wenige Felder (1 statt 4)"), {}},
        // A line's text is kept whole; its reason is cut to its field's 255.
        {7, {}, {}, QString(260, u'x'), QStringLiteral("61") + QString(298, u'K')},
    };
    // The last argument asks for the old rows to be cleared first.
    ASSERT_TRUE(LogRefusedLines(*db, refused, true).ok());
    // Sorted by the reason, which begins with "Zeile" and the number. As text this is the order of
    // the lines only while the numbers have one digit, as 3, 5 and 7 do.
    const auto rows = db->openRecordset(QStringLiteral("SELECT satz, Grund FROM Protokoll ORDER BY Grund")).value();
    QStringList got;
    while (!rows->eof()) {
        got.append(rows->value(QStringLiteral("satz")).toString() + u" | " + rows->value(QStringLiteral("Grund")).toString());
        // Ends the test if the recordset cannot move on; otherwise the loop would stay on the same
        // row.
        ASSERT_TRUE(rows->moveNext().ok());
    }
    // Where a refusal has no text, the line's number takes its place in satz, here "5". In the
    // third row "Zeile 7: " takes 9 characters, which leaves 246 of the 260 for the reason: 9 +
    // 246 = 255. Its text keeps all 2 + 298 characters.
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("61100004KUR | Zeile 3, Satzart 61, Feld L61GEB: „31021970“ ist kein Datum der "
                                      "Form TTMMJJJJ."),
                       QStringLiteral("5 | Zeile 5: zu wenige Felder (1 statt 4)."),
                       QStringLiteral("61") + QString(298, u'K') + u" | Zeile 7: " + QString(246, u'x'),
                   }));
}

TEST(LineReadingTest, AFileIsTakenAs1252ReadFromUtf8OrRefusedWhenEmptyOrBinary)
{
    // The same text in both character sets, so that the conversion of one can be compared with the
    // other byte by byte.
    const QByteArray utf8 = QStringLiteral("Status;Wohnort\r\n2;Düsseldorf\r\n").toUtf8();
    const QByteArray cp1252 = platform::text::toCp1252(QStringLiteral("Status;Wohnort\r\n2;Düsseldorf\r\n"));
    EXPECT_EQ(KindOfFileText(utf8), FileTextKind::Utf8);
    EXPECT_EQ(KindOfFileText(cp1252), FileTextKind::Cp1252);
    EXPECT_EQ(KindOfFileText("\xEF\xBB\xBFStatus\r\n2\r\n"), FileTextKind::Utf8);  // the mark alone says UTF-8
    // Plain ASCII has the same bytes in both sets and is reported as 1252, the set that needs no
    // conversion.
    EXPECT_EQ(KindOfFileText("Status\r\n2\r\n"), FileTextKind::Cp1252);           // plain ASCII
    EXPECT_EQ(KindOfFileText(""), FileTextKind::Empty);
    // Line breaks and blanks alone hold no data, so such a file counts as empty, like one of no
    // bytes.
    EXPECT_EQ(KindOfFileText(" \r\n\r\n"), FileTextKind::Empty);
    // The length 9 is given because the text holds zero bytes; without it the array would end at
    // the first of them.
    EXPECT_EQ(KindOfFileText(QByteArray("PK\x03\x04\0\0abc", 9)), FileTextKind::Binary);
    // 1252 bytes that happen to form no UTF-8 ("ü" alone is 0xFC).
    EXPECT_EQ(KindOfFileText("M\xFCller\r\n"), FileTextKind::Cp1252);

    EXPECT_EQ(AsCp1252Bytes(utf8, QStringLiteral("SIM.TXT")).value(), cp1252);
    // The mark of three bytes is removed. Left in place, it would become part of the first
    // column's name.
    EXPECT_EQ(AsCp1252Bytes("\xEF\xBB\xBFStatus\r\n", QStringLiteral("SIM.TXT")).value(), QByteArray("Status\r\n"));
    // Bytes already in 1252 come back unchanged.
    EXPECT_EQ(AsCp1252Bytes(cp1252, QStringLiteral("SIM.TXT")).value(), cp1252);

    struct Case {
        QByteArray bytes;
        QString message;
    };
    const Case refusals[] = {
        {QByteArray(), QStringLiteral("Die Datei 'SIM.TXT' ist leer. Es wurde nichts eingelesen.")},
        {QByteArray("ab\x01\0cd", 6), QStringLiteral("Die Datei 'SIM.TXT' ist keine Textdatei: sie enthält Steuerzeichen, "
                                                      "die in keiner Importdatei stehen. Es wurde nichts eingelesen.")},
        {QStringLiteral("Status\r\n2;Łódź\r\n").toUtf8(),
         QStringLiteral("Die Datei 'SIM.TXT' ist im Zeichensatz UTF-8 geschrieben und enthält in Zeile 2 das Zeichen "
                        "„Ł“, das der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht kennt. Bitte speichern "
                        "Sie die Datei im Zeichensatz ANSI. Es wurde nichts eingelesen.")},
    };
    for (const Case& c : refusals) {
        const auto read = AsCp1252Bytes(c.bytes, QStringLiteral("SIM.TXT"));
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().description, c.message);
    }
}

// Bytes no import file holds are refused, each by its code and the place
// of its first: the code 0 and the codes 1252 leaves undefined (a reader
// would store them as control characters, in keys too), named by line
// (CR LF, a lone CR and a lone LF each end one) and, for a reader that
// knows its layout, by record type and field. Their neighbours, letters of
// 1252, pass; so do the undefined codes in a file a reader reads in the DOS
// code page, where they are letters.
TEST(LineReadingTest, BytesNoImportFileHoldsAreRefusedAndNamedByTheirPlace)
{
    // Filled in two steps: arg(129) replaces %1, and the following arg with two texts replaces %2,
    // the place, and %3, the count of further lines.
    const QString undefined = QStringLiteral("Die Datei 'SIM.TXT' enthält ein Zeichen mit dem Code %1 (%2)%3. Ein solches "
                                             "Zeichen kennt der Zeichensatz Windows-1252 (ANSI) der Importdateien "
                                             "nicht; es stünde als Steuerzeichen in den Daten. Es wurde nichts "
                                             "eingelesen.");
    // Code 0 has a wording of its own, with the code already in it, so only the place and the
    // count of further lines are filled in.
    const QString nul = QStringLiteral("Die Datei 'SIM.TXT' enthält ein Zeichen mit dem Code 0 (%1)%2. Ein solches "
                                       "Zeichen steht in keiner Importdatei. Es wurde nichts eingelesen.");
    // Names the record type of a line's first two characters and, past
    // them, the field "F" + the column.
    const BytePlaceNamer named = [](QByteArrayView line, int column, BytePlace& place) {
        // Needs a line of at least two bytes. The cases that use this namer have lines that begin
        // with a record type.
        place.recordType = QString::fromLatin1(line.first(2));
        // The column counts from 1: in "61100002MU" followed by the byte 129 that byte is the
        // eleventh, which gives the field F11.
        place.field = u'F' + QString::number(column);
    };
    const struct {
        const char* name;
        QByteArray bytes;
        bool withNamer;
        QString message;  // "" when the bytes are taken as they are
        DosCodePage dos = DosCodePage::Never;
    } cases[] = {
        {"129 in line 2", "Status;Name\r\n2;M\x81ller\r\n", false, undefined.arg(129).arg(u"Zeile 2"_s, QString())},
        {"141", "Status;Name\r\n2;M\x8Dller\r\n", false, undefined.arg(141).arg(u"Zeile 2"_s, QString())},
        {"143", "Status;Name\r\n2;M\x8Fller\r\n", false, undefined.arg(143).arg(u"Zeile 2"_s, QString())},
        {"144", "Status;Name\r\n2;M\x90ller\r\n", false, undefined.arg(144).arg(u"Zeile 2"_s, QString())},
        {"157 in the last line, which has no break", "Status;Name\r\n2;Maier\r\n3;M\x9Dller", false,
         undefined.arg(157).arg(u"Zeile 3"_s, QString())},
        {"the letters beside them", "Status;Name\r\n2;\x80\x8C\x8E\x91\x9C\x9E\x9F\xA0\r\n", false, {}},
        {"129 in a key line, named by record type and field", "0010000216\r\n61100002MU\x81\r\n", true,
         undefined.arg(129).arg(u"Zeile 2, Satzart 61, Feld F11"_s, QString())},
        {"in three lines: the first named, the others counted", "a\r\nb\x90\r\nc\x90\x90\r\nd\x81\r\n", false,
         undefined.arg(144).arg(u"Zeile 2"_s, u" und 2 weitere Zeilen mit einem solchen Zeichen"_s)},
        {"in two lines", "a\x9D\r\nb\x9D\r\n", false,
         undefined.arg(157).arg(u"Zeile 1"_s, u" und 1 weitere Zeile mit einem solchen Zeichen"_s)},
        {"lines ended by CR alone", "a\rb\rc\x8D\r", false, undefined.arg(141).arg(u"Zeile 3"_s, QString())},
        {"lines ended by LF alone", "a\nb\nc\nd\x8D\n", false, undefined.arg(141).arg(u"Zeile 4"_s, QString())},
        {"a DOS first line, at a reader that reads such a file as DOS", "Sch\x81ler;Name\r\n2;M\x81ller\r\n", false, {},
         DosCodePage::ByFirstLine},
        {"a DOS first line, at a reader that reads 1252 only", "Sch\x81ler;Name\r\n2;M\x81ller\r\n", false,
         undefined.arg(129).arg(u"Zeile 1"_s, u" und 1 weitere Zeile mit einem solchen Zeichen"_s), DosCodePage::Never},
        {"no DOS first line, at a reader that reads such a file as DOS", "Name\r\n2;M\x81ller\r\n", false,
         undefined.arg(129).arg(u"Zeile 2"_s, QString()), DosCodePage::ByFirstLine},
        {"a file a reader reads as DOS", "Name\r\n2;M\x81ller\r\n", false, {}, DosCodePage::Always},
        {"a UTF-8 file with U+0081", "Name\r\nM\xC3\xBCller\xC2\x81\r\n", false, undefined.arg(129).arg(u"Zeile 2"_s, QString())},
        {"code 0 in line 3", QByteArray("a\r\nb\r\nc\0d\r\n", 11), false, nul.arg(u"Zeile 3"_s, QString())},
        {"code 0 in two lines ended by CR", QByteArray("a\0\rb\rc\0\r", 8), false,
         nul.arg(u"Zeile 1"_s, u" und 1 weitere Zeile mit einem solchen Zeichen"_s)},
        {"code 0 named by the reader's layout", QByteArray("61100002\0\r\n", 11), true,
         nul.arg(u"Zeile 1, Satzart 61, Feld F9"_s, QString())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty namer means that the reader knows no layout, and the place is then given by the
        // line alone.
        const auto read = AsCp1252Bytes(c.bytes, u"SIM.TXT"_s, c.withNamer ? named : BytePlaceNamer(), c.dos);
        if (c.message.isEmpty()) {
            ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
            // Bytes that are taken come back as they went in. This includes the DOS files, which
            // are not converted here but left to the reader that knows their code page.
            EXPECT_EQ(read.value(), c.bytes);
        } else {
            ASSERT_FALSE(read.ok());
            // Both kinds of refusal, code 0 and the undefined codes, carry the same error number;
            // only the description tells them apart.
            EXPECT_EQ(read.error().number, kFileRefusedForItsBytes);
            EXPECT_EQ(read.error().description, c.message);
        }
    }
}

// UTF-16 is named as such, with or without its byte-order mark, never as
// a file of control characters; a file that begins with the UTF-8 mark
// but holds bytes UTF-8 cannot is named by its first such byte and that
// byte's line, not by a character that is not in the file.
TEST(LineReadingTest, AFileIsNamedByItsCharacterSetAndAWrongMarkByItsByte)
{
    // Writes the text as UTF-16 by hand, two bytes for each QChar, so that byte order and mark can
    // be chosen separately.
    const auto utf16 = [](const QString& text, bool bigEndian, bool mark) {
        QByteArray bytes;
        if (mark)
            bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : text) {
            const char high = static_cast<char>(c.unicode() >> 8);
            const char low = static_cast<char>(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low);
            bytes.append(bigEndian ? low : high);
        }
        return bytes;
    };
    const QString text = u"Status;Wohnort\r\n2;Düsseldorf\r\n"_s;
    // One message for all four forms: byte order and mark make no difference to what the user is
    // asked to do.
    const QString utf16Message = QStringLiteral("Die Datei 'SIM.TXT' ist im Zeichensatz UTF-16 (Unicode) geschrieben. "
                                                "Bitte speichern Sie die Datei im Zeichensatz ANSI. Es wurde nichts "
                                                "eingelesen.");
    // %1 is the line, %2 the code of the byte and %3 the letter this byte is in 1252. The last is
    // empty for a code that 1252 leaves undefined, such as 129.
    const QString markMessage = QStringLiteral("Die Datei 'SIM.TXT' beginnt mit der Kennung des Zeichensatzes UTF-8, "
                                               "enthält aber in Zeile %1 das Byte mit dem Code %2%3, das in UTF-8 so "
                                               "nicht stehen kann. Bitte speichern Sie die Datei im Zeichensatz ANSI. "
                                               "Es wurde nichts eingelesen.");
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"UTF-16 little-endian with its mark", utf16(text, false, true), utf16Message},
        {"UTF-16 big-endian with its mark", utf16(text, true, true), utf16Message},
        {"UTF-16 little-endian without a mark", utf16(text, false, false), utf16Message},
        {"UTF-16 big-endian without a mark", utf16(text, true, false), utf16Message},
        {"1252 behind the UTF-8 mark", "\xEF\xBB\xBFStatus;Wohnort\r\n2;D\xFCsseldorf\r\n",
         markMessage.arg(2).arg(252).arg(u" („ü“ im Zeichensatz ANSI)"_s)},
        {"1252 behind the mark in line 3 of CR-only ends", "\xEF\xBB\xBF" "a\rb\r\xDF\r",
         markMessage.arg(3).arg(223).arg(u" („ß“ im Zeichensatz ANSI)"_s)},
        {"an undefined byte behind the mark", "\xEF\xBB\xBF" "a\r\nb\x81\r\n", markMessage.arg(2).arg(129).arg(QString())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected kind is taken from the first letter of the case's name: a name that begins
        // with U stands for UTF-16, any other for UTF-8. A new case must be named to suit. Behind
        // the UTF-8 mark the kind is Utf8 even though the bytes that follow are not valid in it.
        EXPECT_EQ(KindOfFileText(c.bytes), c.name[0] == 'U' ? FileTextKind::Utf16 : FileTextKind::Utf8);
        const auto read = AsCp1252Bytes(c.bytes, u"SIM.TXT"_s);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().description, c.message);
    }
    // Two bytes with a code 0 between them that are no UTF-16: a binary
    // file, not one in UTF-16.
    EXPECT_EQ(KindOfFileText(QByteArray("ab\0\0cd\0e", 8)), FileTextKind::Binary);
}

// A line in UTF-8 inside a 1252 file (written into it by another program)
// is read as UTF-8, never as "DÃ¼sseldorf"; the 1252 lines beside it stay
// as they are, and a UTF-8 line with a character 1252 cannot hold is named
// by its line.
TEST(LineReadingTest, AUtf8LineInA1252FileIsReadAsUtf8)
{
    const QByteArray mixed = "Status;Wohnort\r\n2;K\xF6ln\r\n3;D\xC3\xBCsseldorf\r\n4;M\xFCnster\r\n5;Stra\xC3\x9F" "e";
    // The file as a whole is no valid UTF-8 because of the single bytes F6 and FC, so it is
    // classed as 1252 and the UTF-8 lines are found only in the conversion.
    EXPECT_EQ(KindOfFileText(mixed), FileTextKind::Cp1252);
    const auto read = AsCp1252Bytes(mixed, u"ADRESSEN.TXT"_s);
    ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
    // The pairs C3 BC and C3 9F have become the single bytes FC and DF, while F6 and FC in the
    // lines between are untouched. The set is thus decided line by line.
    EXPECT_EQ(read.value(), QByteArray("Status;Wohnort\r\n2;K\xF6ln\r\n3;D\xFCsseldorf\r\n4;M\xFCnster\r\n5;Stra\xDF" "e"));

    const auto refused = AsCp1252Bytes("Status;Wohnort\r\n2;K\xF6ln\r\n3;\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n", u"ADRESSEN.TXT"_s);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().description,
              QStringLiteral("Die Datei 'ADRESSEN.TXT' enthält in Zeile 3 Text im Zeichensatz UTF-8 mit dem Zeichen „Ł“, "
                             "das der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht kennt. Bitte speichern Sie "
                             "die Datei im Zeichensatz ANSI. Es wurde nichts eingelesen."));
    // A DOS file is read in its code page: bytes that would form UTF-8
    // there are its letters.
    const QByteArray dos = "Sch\x81ler;Ort\r\n2;\xC3\xBC\r\n";
    EXPECT_EQ(AsCp1252Bytes(dos, u"SIM.TXT"_s, {}, DosCodePage::ByFirstLine).value(), dos);
}

}  // namespace
