// A refused teacher takes every further line of its code with it, up to the
// last record type of a teacher (68); lines of other teachers and of other
// record types stay.

#include "ReaderTestSupport.h"
#include "core/reading/ImportFileText.h"
#include "support/TestApp.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordLineCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace transfer::reader;
using namespace Qt::StringLiterals;

namespace {

TEST(RecordLineCheckTest, EveryFurtherLineOfARefusedTeacherUpToTheLastRecordTypeIsRefusedWithIt)
{
    QStringList lines{QStringLiteral("00100002160616V650"),
                      QStringLiteral("61100003ZAHL"),  // another school's number: refused
                      QStringLiteral("61100002GUT ")};
    QStringList expected{QStringLiteral(
        "Zeile 2, Satzart 61, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002).")};
    for (int type = 62; type <= 68; ++type) {
        const QString t = QString::number(type);
        lines.append(t + u"100002GUT ");
        lines.append(t + u"100002ZAHL");
        expected.append(u"Zeile " + QString::number(lines.size()) + u", Satzart " + t + u", Feld L" + t
                        + u"LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 2 und wird mit ihr nicht übernommen.");
    }
    // The code in another letter case is the same teacher's.
    lines.append(QStringLiteral("68100002zahl"));
    expected.append(u"Zeile " + QString::number(lines.size())
                    + u", Satzart 68, Feld L68LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 2 und wird mit ihr nicht "
                      u"übernommen.");
    // A teaching line is no further line of a teacher, whatever stands there.
    lines.append(QStringLiteral("71100002ZAHL"));

    const RecordFileText text(lines);
    testing_support::TestApp program;
    const core::App& app = program.app;
    RecordFileValues values;
    values.FileVersionCode = QStringLiteral("V650");
    QStringList refused;
    for (const core::reading::RefusedLine& r :
         CheckRecordLines(text, QStringLiteral("100002"), values, app))
        refused.append(core::reading::RefusedLineText(r));
    EXPECT_EQ(refused, expected);

    // With the teacher brought by another line of the file, its further
    // lines stay.
    lines.insert(3, QStringLiteral("61100002ZAHL"));
    const QStringList kept{expected.first()};
    EXPECT_EQ([&] {
        QStringList out;
        for (const core::reading::RefusedLine& r :
             CheckRecordLines(RecordFileText(lines), QStringLiteral("100002"), values, app))
            out.append(core::reading::RefusedLineText(r));
        return out;
    }(),
              kept);
}

// A record file is opened the one way: its bytes in code page 1252 (a
// UTF-8 file re-encoded, its byte-order mark dropped), its lines decoded; a
// refusal and a file that cannot be read name the file as the user knows
// it, and a refusal is told apart from a file that could not be read or
// found by its failure alone.
TEST(RecordLineCheckTest, ARecordFileIsOpenedInItsCodePageAndNamedAsShown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shown = QStringLiteral("C:/Eingang/LV100002.23X");
    const struct {
        const char* name;
        QByteArray bytes;
        bool folder;        // a folder in the file's place
        QByteArray opened;  // the bytes in code page 1252
        QStringList lines;
        bool refused;       // refused for its bytes
        int error;          // the number of a failure to read; 0 for none
        QString told;       // %1 the name shown
    } cases[] = {
        {"code page 1252", QByteArray("00100002\xE4\r\n02100002\r\n"), false, QByteArray("00100002\xE4\r\n02100002\r\n"),
         {QStringLiteral("00100002ä"), QStringLiteral("02100002")}, false, 0, {}},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF" "00100002\xC3\xA4\r\n02100002\r\n"), false,
         QByteArray("00100002\xE4\r\n02100002\r\n"), {QStringLiteral("00100002ä"), QStringLiteral("02100002")}, false, 0, {}},
        {"a character of code 0", QByteArray("00100002\r\n02100002\0\r\n", 21), false, {}, {}, true, 0,
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 0 (Zeile 2, Satzart 02, Feld B02MERKMAL). Ein "
                        "solches Zeichen steht in keiner Importdatei. Es wurde nichts eingelesen.")},
        {"an empty file", QByteArray(), false, {}, {}, true, 0,
         QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.")},
        {"a file that cannot be read", QByteArray(), true, {}, {}, false, 53, QStringLiteral("Datei nicht gefunden: %1")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("file%1.230").arg(++n));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        }
        for (const QString& name : {shown, QString()}) {
            const auto opened = OpenRecordFile(path, name);
            const QString told = name.isEmpty() ? path : name;
            if (!c.refused && c.error == 0) {
                ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
                EXPECT_EQ(opened.value().lines(), c.lines);
                const auto bytes = ReadRecordFileBytes(path, name);
                ASSERT_TRUE(bytes.ok());
                EXPECT_EQ(bytes.value(), c.opened);
            } else {
                ASSERT_FALSE(opened.ok());
                EXPECT_EQ(core::reading::IsRefusedFile(opened.error()), c.refused);
                if (!c.refused)
                    EXPECT_EQ(opened.error().number, c.error);
                EXPECT_EQ(opened.error().description, c.told.arg(c.refused ? QDir::toNativeSeparators(told) : told));
            }
        }
    }
}

}  // namespace

namespace as_read {

using testing_support::RecordLine;

const QString kSchool = QStringLiteral("100002");

QStringList RefusalTexts(const QList<core::reading::RefusedLine>& refused)
{
    QStringList texts;
    for (const core::reading::RefusedLine& r : refused)
        texts.append(core::reading::RefusedLineText(r));
    return texts;
}

// Every version's lines are checked where that version's reader cuts their
// fields: a letter in a number is refused in a file of any version, named
// by line, record type and field, and a number where an older version has
// a text field is no fault of that version's line.
TEST(RecordLineCheckTest, EveryVersionsFieldsAreCheckedWhereItsReaderCutsThem)
{
    testing_support::TestApp program;
    const struct {
        const char* name;
        const char* version;
        int hourWidth;
        QString line;     // line 2, after the header
        QString refusal;  // "" when the line is taken
    } cases[] = {
        // A teacher's obligation: at 84 since V710, at 87 in V700, where the
        // year of birth had two characters and five were skipped.
        {"V730 obligation", "V730", 7, RecordLine(u"61"_s, kSchool, 104, {{9, u"ZAHL"_s}, {84, u"00x0.00"_s}}),
         u"Zeile 2, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl."_s},
        {"V720 obligation", "V720", 7, RecordLine(u"61"_s, kSchool, 104, {{9, u"ZAHL"_s}, {84, u"00x0.00"_s}}),
         u"Zeile 2, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl."_s},
        {"V700 obligation", "V700", 7, RecordLine(u"61"_s, kSchool, 111, {{9, u"ZAHL"_s}, {87, u"00x0.00"_s}}),
         u"Zeile 2, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl."_s},
        {"V700 reduction", "V700", 7, RecordLine(u"61"_s, kSchool, 111, {{9, u"ZAHL"_s}, {94, u"0001.x0"_s}}),
         u"Zeile 2, Satzart 61, Feld L61EUNT: „0001.x0“ ist keine Zahl."_s},
        {"V700 year of birth", "V700", 7, RecordLine(u"61"_s, kSchool, 111, {{9, u"ZAHL"_s}, {108, u"19x5"_s}}),
         u"Zeile 2, Satzart 61, Feld L61JJJJ: „19x5“ ist keine Zahl."_s},
        // V700's marker and employment stand at 84 to 86: text, no fault.
        {"V700 text where V730 has the obligation", "V700", 7,
         RecordLine(u"61"_s, kSchool, 111, {{9, u"TEXT"_s}, {84, u"BAx"_s}, {87, u"0025.00"_s}}), QString()},
        {"V700 obligation five wide", "V700", 5, RecordLine(u"61"_s, kSchool, 111, {{9, u"ZAHL"_s}, {87, u"2x.50"_s}}),
         u"Zeile 2, Satzart 61, Feld L61PS: „2x.50“ ist keine Zahl."_s},
        // A teaching line's hours: at 32 since V670, at 31 in V660, whose
        // parallel mark had one character.
        {"V730 hours", "V730", 7, RecordLine(u"71"_s, kSchool, 58, {{13, u"1"_s}, {32, u"00x3.00"_s}}),
         u"Zeile 2, Satzart 71, Feld U71WST: „00x3.00“ ist keine Zahl."_s},
        {"V700 hours", "V700", 7, RecordLine(u"71"_s, kSchool, 57, {{13, u"1"_s}, {32, u"00x3.00"_s}}),
         u"Zeile 2, Satzart 71, Feld U71WST: „00x3.00“ ist keine Zahl."_s},
        {"V700 pupils", "V700", 7, RecordLine(u"71"_s, kSchool, 57, {{13, u"1"_s}, {45, u"00x6"_s}}),
         u"Zeile 2, Satzart 71, Feld U71S: „00x6“ ist keine Zahl."_s},
        {"V660 hours", "V660", 7, RecordLine(u"71"_s, kSchool, 56, {{13, u"1"_s}, {31, u"00x3.00"_s}}),
         u"Zeile 2, Satzart 71, Feld U71WST: „00x3.00“ ist keine Zahl."_s},
        {"V660 hours a place earlier", "V660", 7, RecordLine(u"71"_s, kSchool, 56, {{13, u"1"_s}, {31, u"0003.00"_s}}),
         QString()},
        // A teacher's activity: hours from 13, seven or five wide.
        {"V720 activity hours", "V720", 7, RecordLine(u"65"_s, kSchool, 22, {{9, u"ZAHL"_s}, {13, u"000x.00"_s}}),
         u"Zeile 2, Satzart 65, Feld L65ES: „000x.00“ ist keine Zahl."_s},
        {"V700 activity hours five wide", "V700", 5, RecordLine(u"65"_s, kSchool, 20, {{9, u"ZAHL"_s}, {13, u"0x.00"_s}}),
         u"Zeile 2, Satzart 65, Feld L65ES: „0x.00“ ist keine Zahl."_s},
        // The keys that never moved stay keys.
        {"V700 teacher without code", "V700", 7, RecordLine(u"61"_s, kSchool, 111, {{13, u"Ohne"_s}}),
         u"Zeile 2, Satzart 61, Feld L61LEHK: fehlt."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFileValues values;
        values.FileVersionCode = QString::fromLatin1(c.version);
        values.FileHourFieldWidth = c.hourWidth;
        const RecordFileText text({testing_support::HeaderLine(kSchool, values.FileVersionCode), c.line});
        EXPECT_EQ(RefusalTexts(CheckRecordLines(text, kSchool, values, program.app)),
                  c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

// A line of the current layout's length: the record type, the school
// number and the key (a teacher's code) at 9.
QString Line(const QString& type, const QString& key = {}, const QString& school = kSchool)
{
    const RecordLayout* layout = transfer::layouts::Find(type);
    return RecordLine(type, school, layout ? layout->lineLength() : 10, {{9, key}});
}

// A reader reads the first run of lines of its type: a line of the type
// that stands apart from it is refused and named, and the further lines of
// a teacher so refused go with it, never stored without their teacher. A
// reader that takes its lines wherever they stand (a teacher file's further
// lines 65 to 68, a teacher list's lines) refuses none for where it
// stands, and a refused line between two lines of a type does not part
// them.
TEST(RecordLineCheckTest, ALineApartFromTheLinesOfItsTypeIsRefusedAndNamed)
{
    testing_support::TestApp program;
    const QString header = testing_support::HeaderLine(kSchool, u"V730"_s);
    const QString apart = u"steht nicht bei den Zeilen der Satzart %1 ab Zeile %2 und wird nicht gelesen; die Zeilen "
                          u"einer Satzart müssen aufeinander folgen."_s;
    const QString withTeacher = u"gehört zur Lehrkraft „%1“ aus Zeile %2 und wird mit ihr nicht übernommen."_s;
    const QStringList furtherAnywhere{u"LS"_s, u"65"_s, u"66"_s, u"67"_s, u"68"_s};
    const struct {
        const char* name;
        QStringList lines;  // from line 2
        QStringList types;
        QStringList anywhere;
        QStringList refusals;
    } cases[] = {
        {"teachers and their lines in turns",
         {Line(u"61"_s, u"AB"_s), Line(u"64"_s, u"AB"_s), Line(u"61"_s, u"CD"_s), Line(u"64"_s, u"CD"_s)}, {}, {},
         {u"Zeile 4, Satzart 61: "_s + apart.arg(u"61"_s).arg(2),
          u"Zeile 5, Satzart 64, Feld L64LEHK: "_s + withTeacher.arg(u"CD"_s).arg(4)}},
        {"the same in a teacher file, whose 67 is read wherever it stands",
         {Line(u"61"_s, u"AB"_s), Line(u"67"_s, u"AB"_s), Line(u"61"_s, u"CD"_s), Line(u"67"_s, u"CD"_s)},
         {u"61"_s, u"67"_s}, furtherAnywhere,
         {u"Zeile 4, Satzart 61: "_s + apart.arg(u"61"_s).arg(2),
          u"Zeile 5, Satzart 67, Feld L67LEHK: "_s + withTeacher.arg(u"CD"_s).arg(4)}},
        {"a 67 apart in a teacher file of a teacher it brings",
         {Line(u"61"_s, u"AB"_s), Line(u"67"_s, u"AB"_s), Line(u"64"_s, u"AB"_s), Line(u"67"_s, u"AB"_s)},
         {u"61"_s, u"64"_s, u"67"_s}, furtherAnywhere, {}},
        {"school data in turns, the last type too",
         {Line(u"42"_s), Line(u"43"_s), Line(u"42"_s), Line(u"43"_s), Line(u"99"_s), Line(u"43"_s)}, {}, {},
         {u"Zeile 4, Satzart 42: "_s + apart.arg(u"42"_s).arg(2), u"Zeile 7, Satzart 43: "_s + apart.arg(u"43"_s).arg(3)}},
        {"each type in one run", {Line(u"61"_s, u"AB"_s), Line(u"61"_s, u"CD"_s), Line(u"64"_s, u"AB"_s), Line(u"64"_s, u"CD"_s)},
         {}, {}, {}},
        {"a teacher list's lines in turns", {RecordLine(u"LS"_s, kSchool, 17, {{9, u"AB"_s}}), Line(u"65"_s, u"AB"_s),
                                             RecordLine(u"LS"_s, kSchool, 17, {{9, u"CD"_s}}), Line(u"65"_s, u"CD"_s)},
         {u"LS"_s, u"65"_s}, furtherAnywhere, {}},
        {"a refused line between two teachers",
         {Line(u"61"_s, u"AB"_s), Line(u"62"_s, u"AB"_s, u"100003"_s), Line(u"61"_s, u"CD"_s)}, {}, {},
         {u"Zeile 3, Satzart 62, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002)."_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFileValues values;
        values.FileVersionCode = u"V730"_s;
        const RecordFileText text(QStringList{header} + c.lines);
        EXPECT_EQ(RefusalTexts(CheckRecordLines(text, kSchool, values, program.app, c.types, c.anywhere)), c.refusals);
    }
}

// The line of a teacher or teaching file's time model (record 60 or 70) is
// held to its length and school number as every other line; when it is
// refused, the file's times cannot be read and every further line is
// refused with it.
TEST(RecordLineCheckTest, ATimeModelLineIsCheckedAndTakesTheFileWithIt)
{
    testing_support::TestApp program;
    const QString without = u"ohne das Zeitmodell aus Zeile 2 wird die Zeile nicht übernommen."_s;
    const struct {
        const char* name;
        QString model;  // line 2
        QString next;   // line 3
        QStringList types;
        QString refusal;  // of line 2; "" when taken
    } cases[] = {
        {"60 of the school", u"6010000245"_s, Line(u"61"_s, u"AB"_s), {u"60"_s, u"61"_s}, QString()},
        {"70 of the school in minutes", u"7010000201"_s, Line(u"71"_s), {u"70"_s, u"71"_s}, QString()},
        {"60 of another school", u"6010000345"_s, Line(u"61"_s, u"AB"_s), {u"60"_s, u"61"_s},
         u"Zeile 2, Satzart 60, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002)."_s},
        {"70 of another school", u"7010000345"_s, Line(u"71"_s), {u"70"_s, u"71"_s},
         u"Zeile 2, Satzart 70, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002)."_s},
        {"60 of 5,000 characters", u"6010000245"_s.leftJustified(5000, u' '), Line(u"61"_s, u"AB"_s), {u"60"_s, u"61"_s},
         u"Zeile 2, Satzart 60: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."_s},
        {"70 of 5,000 characters", u"7010000245"_s.leftJustified(5000, u' '), Line(u"71"_s), {u"70"_s, u"71"_s},
         u"Zeile 2, Satzart 70: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."_s},
        {"70 without its model", u"70100002"_s, Line(u"71"_s), {u"70"_s, u"71"_s},
         u"Zeile 2, Satzart 70: die Zeile ist mit 8 Zeichen zu kurz, erwartet werden mindestens 10."_s},
        {"70 with a letter in its model", u"701000024x"_s, Line(u"71"_s), {u"70"_s, u"71"_s},
         u"Zeile 2, Satzart 70, Feld Zeitmodell: „4x“ ist keine Zahl."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFileValues values;
        values.FileVersionCode = u"V730"_s;
        // The file's lines after the model: the next, and one of the last
        // type.
        const QString last = c.next.left(2) == u"61" ? Line(u"67"_s, u"AB"_s) : c.next;
        const RecordFileText text({testing_support::HeaderLine(kSchool, u"V730"_s), c.model, c.next, last});
        QStringList types = c.types;
        if (!types.contains(last.left(2)))
            types.append(last.left(2));
        const QStringList expected =
            c.refusal.isEmpty() ? QStringList()
                                : QStringList{c.refusal, u"Zeile 3, Satzart "_s + c.next.left(2) + u": "_s + without,
                                              u"Zeile 4, Satzart "_s + last.left(2) + u": "_s + without};
        EXPECT_EQ(RefusalTexts(CheckRecordLines(text, kSchool, values, program.app, types)), expected);
    }
}

}  // namespace as_read
