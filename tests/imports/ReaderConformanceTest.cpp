// Every reader of a file the user brings, over one table of broken files.
//
// A reader that takes a file into the school's tables keeps one rule, whatever
// file it reads: a line it cannot take is refused and named, never stored and
// never skipped silently; a file of which nothing would be taken asks nothing,
// deletes nothing and says why; Escape at a question changes nothing. The
// tables below hold that rule for every reader at once: each cell reads one
// broken file through one reader, in a fresh copy of the installation, and
// states what is stored, what is deleted and what is said; a line refused
// while the reader still asks its question is named before that question.
//
// How to add a row (each a one-line change once the entry exists):
// - a cell: the reader's name (kDepartment, ...) in the list of the break;
//   where the reader says it in words of its own, a saidAt entry;
// - a break: one entry in Breaks(): its name, what it does to a reader's
//   good file, what every reader then does (Whole, Nothing, WithoutLine or
//   GroupKept), a piece of what is said, and the readers it runs on;
// - a reader: one entry in Readers(), made by a function beside the others:
//   its good file (the lines, the places of a number and a key, the rows
//   each line stores), the school's own rows before, how it is read and how
//   its rows are seen; then its name in the lists of the breaks it keeps;
// - an answer: one entry in the table of AnswersAtTheQuestion.
// The expected rows and texts are written here, in the readers' entries and
// the breaks; nothing is taken from the code under test.

#include "FakeImportWindows.h"
#include "ImportTestFiles.h"

#include "core/App.h"
#include "imports/AbiturImport.h"
#include "imports/DepartmentDataImport.h"
#include "imports/ImportContext.h"
#include "imports/StagingLoaders.h"
#include "imports/TeacherFileImport.h"
#include "imports/TeachingLineImports.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedMessageService.h"
#include "support/InstalledSchool.h"
#include "transfer/DeliveryFileReading.h"
#include "transfer/defaults/DefaultDataReading.h"
#include "transfer/defaults/RecordingWindows.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/RecordFileValues.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace reader_conformance {
namespace {

using platform::ui::Answer;
using testing_support::FakeImportWindows;
using testing_support::InstalledSchool;

const QString kSchool = QStringLiteral("100002");
const QString kOther = QStringLiteral("100099");

// A place in a line of the good file: the line (0-based) and the
// characters there.
struct Spot {
    int line = -1;
    int pos = 0;
    int width = 0;
};

// One reading of one file: the installation, the windows the reader brings
// up to date, and what it said.
struct Cell {
    InstalledSchool t{kSchool};
    FakeImportWindows windows;
    QString path;
    QStringList otherBefore;  // another school's rows before the reading
};

// The first field of each row of a statement on a database, as text.
QStringList Texts(platform::db::Database& db, const QString& statement, const QVariantList& params = {})
{
    QStringList out;
    auto column = db.firstColumn(statement, params);
    EXPECT_TRUE(column.ok()) << statement.toStdString();
    if (!column.ok())
        return out;
    for (const QVariant& v : column.value())
        out.append(v.toString());
    return out;
}

// A reader as the table runs it.
struct Reader {
    QString name;
    QString fileName;      // the user's file, below the test folder
    QStringList lines;     // the good file, in code page 1252 with CR LF
    int firstData = 0;     // the lines before it are the file's head, which no closing notice counts
    // The record types of lines the reader passes over, neither read nor
    // counted (the groups a survey window does not read).
    QStringList typesNotRead;
    Spot number;           // a number field that its reader checks
    Spot passedOverNumber;  // a number field of a line the reader passes over (typesNotRead)
    Spot key;              // a key field (a code, a class)
    Spot date;             // a date field, where the file has one
    Spot code;             // a field of a list of codes, where the file has one
    // Two text fields of two lines of a ";"-delimited file, and the rows of
    // those lines when they hold "Düsseldorf" and "Köln" (empty: as the
    // good file's).
    Spot text;
    Spot otherText;
    QHash<int, QStringList> twoCodePageRows;
    QString codeOutside;   // a value outside that list, as written in the field
    QString older;         // the version before, where the head names a version
    int modelLine = -1;    // the head's line of the file's time model, where it has one
    // A teaching line's weekly hours, where the file has them: the field, one
    // and a half hours as the file writes them, and the rows of the line then.
    Spot hours;
    QString halfHours;
    QStringList halfHourRows;
    QStringList olderLines;  // the good file in that version; empty: the lines under its head
    QString olderQuestion;   // what is asked first of a file of that version; empty: nothing
    // The lines that go with a line when it is refused (a teacher's
    // further lines with the teacher).
    QHash<int, QList<int>> dependents;
    QList<QStringList> rows;  // per line: the rows it stores, as observe() shows them
    // A record group of a file of several groups: its lines, and the rows of
    // it the school holds before (kept while the file brings none of it).
    QList<int> group;
    QStringList groupBefore;
    QList<int> secondGroup;  // a further group, where the file has one
    QStringList secondGroupBefore;
    int moved = -1;        // a line that, moved to the end, stands out of its type's order
    QStringList untouched;  // the school's rows before that the reader does not read into
    bool refusesWholeFile = false;  // a broken line refuses the whole file
    QStringList before;    // the school's own rows before the reading
    QStringList afterNo;   // after Nein to the question (empty: the reader asks none)
    // What is said, in order, when the good file is read and each question
    // answered Ja ("%1" the file).
    QStringList saidOfGood;
    std::function<void(Cell&)> prepare;  // the school and its rows before
    std::function<void(Cell&)> run;      // the reading, the file chosen
    std::function<QStringList(Cell&)> observe;  // the school's rows, sorted

    bool asks() const { return !afterNo.isEmpty(); }
    // The rows of the good file, the lines at `without` and those that go
    // with them left out, the rows of the lines `instead` names replaced.
    QStringList fileRows(const QList<int>& without = {}, const QHash<int, QStringList>& instead = {}) const
    {
        QList<int> gone = without;
        for (const int line : without)
            gone += dependents.value(line);
        QStringList out;
        for (int i = 0; i < rows.size(); ++i)
            if (!gone.contains(i))
                out += instead.value(i, rows.at(i));
        out.sort();
        return out;
    }
};

// What a reader does with a broken file.
enum class Outcome {
    Whole,        // the file is read as a good one: its rows stored, the school's before gone
    Nothing,      // nothing asked, nothing deleted, nothing stored
    WithoutLine,  // the broken line refused and named, every other line stored
    GroupKept,    // the group's rows of the school kept, every other line of the file stored
};

// A file: its lines and, where a break works on bytes, the bytes.
struct File {
    QStringList lines;
    QByteArray bytes;  // empty: the lines in code page 1252 with CR LF
    QList<int> broken;  // the good file's lines whose rows a reading leaves out
    int named = 0;      // the line (1-based, in the file as written) what is said names; 0: the first broken
    QStringList keptBefore;  // the school's rows of a group the file does not bring
    QHash<int, QStringList> rowsInstead;  // lines whose rows differ from the good file's
    QStringList saidFirst;  // what is said before what a good file makes said
    bool brokenLeftOut = false;  // the broken lines are not in the file at all
    // A line of the head refused (the time model's): counted then among
    // the lines read and refused, with every line it takes with it.
    bool headLineRefused = false;
    int namedLine() const { return named > 0 ? named : (broken.isEmpty() ? 0 : broken.first() + 1); }
};

QByteArray Cp1252Lines(const QStringList& lines, const QByteArray& end = "\r\n")
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::text::toCp1252(line) + end;
    return bytes;
}

// The byte offset of a spot in the file's bytes (the lines before it and
// the characters before it in its line are one byte each in code page
// 1252).
qsizetype ByteOffset(const QStringList& lines, const Spot& spot)
{
    qsizetype offset = 0;
    for (int i = 0; i < spot.line; ++i)
        offset += platform::text::toCp1252(lines.at(i)).size() + 2;
    return offset + platform::text::toCp1252(lines.at(spot.line).left(spot.pos)).size();
}

struct Break {
    const char* name;
    std::function<File(const Reader&)> make;
    Outcome outcome;
    // A piece of what is said ("%1" the file, "%2" the line the break
    // names): of the last message when the file is refused, of any
    // message when a line is; empty for a file read as a good one.
    QString said;
    QStringList readers;
    // Where a reader says it in its own words: the piece it says instead.
    QHash<QString, QString> saidAt = {};
};

QString Replaced(QString line, const Spot& spot, const QString& with)
{
    return line.replace(spot.pos, spot.width, with.leftJustified(spot.width, u' ').left(spot.width));
}

File AsWritten(const Reader& r)
{
    return {r.lines, {}, {}};
}

// A letter in the number field at the spot.
QStringList WithNumberBroken(const QStringList& lines, const Spot& spot)
{
    QStringList out = lines;
    const QString old = lines.at(spot.line).mid(spot.pos, spot.width);
    const QString broken = QString(old).replace(old.size() > 1 ? 1 : 0, 1, u'x');
    out[spot.line] = Replaced(out.at(spot.line), spot, broken);
    return out;
}

File NumberBroken(const Reader& r)
{
    return {WithNumberBroken(r.lines, r.number), {}, {r.number.line}};
}

// A number broken in a line the reader does not read: nothing of it is
// refused, the file is read as a good one.
File PassedOverNumberBroken(const Reader& r)
{
    return {WithNumberBroken(r.lines, r.passedOverNumber), {}, {}};
}

File KeyBlank(const Reader& r)
{
    File f{r.lines, {}, {r.key.line}};
    f.lines[r.key.line] = Replaced(f.lines.at(r.key.line), r.key, QString());
    return f;
}

// The code field given a value outside its list, or left empty (for a
// ";"-delimited file, whose field has no width of its own).
File CodeReplaced(const Reader& r, const QString& value)
{
    File f{r.lines, {}, {r.code.line}};
    f.lines[r.code.line].replace(r.code.pos, r.code.width, value);
    return f;
}

// The head's line of the time model with another school's number.
File ModelLineOfAnotherSchool(const Reader& r)
{
    File f{r.lines, {}, {}, r.modelLine + 1};
    f.lines[r.modelLine].replace(2, 6, kOther);
    f.headLineRefused = true;
    return f;
}

// The head's line of the time model 5,000 characters long.
File ModelLineTooLong(const Reader& r)
{
    File f{r.lines, {}, {}, r.modelLine + 1};
    f.lines[r.modelLine] = f.lines.at(r.modelLine).leftJustified(5000, u'9');
    f.headLineRefused = true;
    return f;
}

// One and a half weekly hours in a teaching line: a school's own half
// hours, read back as they are.
File HalfHours(const Reader& r)
{
    File f{r.lines, {}, {}};
    // As written: a ";"-delimited field may grow.
    f.lines[r.hours.line].replace(r.hours.pos, r.hours.width, r.halfHours);
    f.rowsInstead = {{r.hours.line, r.halfHourRows}};
    return f;
}

// One line in UTF-8 ("Düsseldorf" in a text field), another line in code
// page 1252 ("Köln"): a file of two code pages, each line read in its own.
File Utf8Line(const Reader& r)
{
    File f{r.lines, {}, {}, r.text.line + 1};
    f.lines[r.text.line].replace(r.text.pos, r.text.width, QStringLiteral("Düsseldorf"));
    f.lines[r.otherText.line].replace(r.otherText.pos, r.otherText.width, QStringLiteral("Köln"));
    for (int i = 0; i < f.lines.size(); ++i)
        f.bytes += (i == r.text.line ? f.lines.at(i).toUtf8() : platform::text::toCp1252(f.lines.at(i))) + "\r\n";
    f.rowsInstead = r.twoCodePageRows;
    return f;
}

// The 31st of February.
File DateBroken(const Reader& r)
{
    File f{r.lines, {}, {r.date.line}};
    f.lines[r.date.line] = Replaced(f.lines.at(r.date.line), r.date, QStringLiteral("31021970"));
    return f;
}

// The good file in the version before.
File Older(const Reader& r)
{
    File f{r.olderLines.isEmpty() ? r.lines : r.olderLines, {}, {}};
    if (r.olderLines.isEmpty())
        f.lines[0].replace(14, 4, r.older);
    if (!r.olderQuestion.isEmpty())
        f.saidFirst = {r.olderQuestion};
    return f;
}

// A number broken in a file of the version before.
File OlderNumberBroken(const Reader& r)
{
    Reader older = r;
    if (!r.olderLines.isEmpty())
        older.lines = r.olderLines;
    else
        older.lines[0].replace(14, 4, r.older);
    return NumberBroken(older);
}

// A byte in the key field's first character.
File ByteInKey(const Reader& r, char byte)
{
    File f{r.lines, Cp1252Lines(r.lines), {r.key.line}};
    f.bytes[ByteOffset(r.lines, r.key)] = byte;
    return f;
}

// The lines of the current version under the head of V700, whose reader
// cuts a teacher's line where that version had its fields.
File UnderTheHeadOfV700(const Reader& r)
{
    File f{r.lines, {}, {}};
    f.lines[0].replace(14, 4, QStringLiteral("V700"));
    return f;
}

File Utf16(const Reader& r)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& line : r.lines)
        for (const QChar c : QString(line + u"\r\n")) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
    return {r.lines, bytes, {}};
}

File CrOnly(const Reader& r)
{
    return {r.lines, Cp1252Lines(r.lines, "\r"), {}};
}

File HeadOnly(const Reader& r)
{
    File f{r.lines.mid(0, r.firstData), {}, {}};
    if (f.lines.isEmpty())
        f.bytes = QByteArray("\r\n");
    return f;
}

// Every line after the head cut to its first two characters.
File EveryLineBroken(const Reader& r)
{
    File f{r.lines, {}, {}};
    for (int i = r.firstData; i < f.lines.size(); ++i)
        f.lines[i] = f.lines.at(i).left(2);
    return f;
}

// The mark of UTF-8 before a file in code page 1252 that holds an "Ä"
// (0xC4, no UTF-8 of its own) in its key.
File WithMark(const Reader& r)
{
    File f = ByteInKey(r, '\xC4');
    f.bytes.prepend("\xEF\xBB\xBF");
    return f;
}

File OutOfOrder(const Reader& r)
{
    File f{r.lines, {}, {r.moved}, static_cast<int>(r.lines.size())};
    f.lines.append(f.lines.takeAt(r.moved));
    return f;
}

File GroupAbsent(const Reader& r, const QList<int>& group, const QStringList& before)
{
    File f{{}, {}, group, 0, before};
    f.brokenLeftOut = true;
    for (int i = 0; i < r.lines.size(); ++i)
        if (!group.contains(i))
            f.lines.append(r.lines.at(i));
    return f;
}

// Every line of the group cut after its school number, the further lines
// as written.
File GroupBroken(const Reader& r, const QList<int>& group, const QStringList& before)
{
    File f{r.lines, {}, group, 0, before};
    for (const int i : group)
        f.lines[i] = f.lines.at(i).left(8);
    return f;
}

// The head of the current version, without the record 70 that carries the
// time model of the file's teaching lines.
File WithoutTimeModel(const Reader& r)
{
    File f{{}, {}, {}};
    for (const QString& line : r.lines)
        if (line.startsWith(u"00"))
            f.lines.append(u"00" + kSchool + u"160616V730");
        else if (!line.startsWith(u"70"))
            f.lines.append(line);
    return f;
}

File AnotherSchool(const Reader& r)
{
    File f{r.lines, {}, {}};
    for (QString& line : f.lines)
        line.replace(kSchool, kOther);
    return f;
}

// The readers by the names their entries give them.
const QString kDepartment = QStringLiteral("department reading");
const QString kOffice = QStringLiteral("office's reading");
const QString kSurveyWindow = QStringLiteral("survey window's reading");
const QString kTeacherFile = QStringLiteral("lehrer.txt");
const QString kTeacherList = QStringLiteral("teacher list");
const QString kTeachingRecords = QStringLiteral("UVD record file");
const QString kDefaultData = QStringLiteral("default data");
const QString kTeachingText = QStringLiteral("UVD.TXT");
const QString kExternDat = QStringLiteral("Extern.dat");
const QString kAbitur = QStringLiteral("Abi.txt");
const QString kPupils = QStringLiteral("SIM.TXT");
const QString kAddresses = QStringLiteral("address file");

const QStringList kAllReaders{kDepartment, kOffice,  kSurveyWindow, kTeacherFile, kTeacherList, kTeachingRecords,
                              kDefaultData, kTeachingText, kExternDat, kAbitur, kPupils, kAddresses};
// The readers that replace a group of the school's rows (lehrer.txt its
// teachers) only when the file brings a kept line of it.
const QStringList kGroupReaders{kDepartment, kOffice, kSurveyWindow, kTeacherFile};
// The readers of files that carry the school's number.
const QStringList kRecordReaders{kDepartment, kOffice, kSurveyWindow, kTeacherFile, kTeacherList, kTeachingRecords,
                                 kDefaultData};

QStringList AllBut(const QStringList& left)
{
    QStringList readers = kAllReaders;
    for (const QString& r : left)
        readers.removeAll(r);
    return readers;
}

// A byte that code page 1252 leaves undefined, in the key.
std::function<File(const Reader&)> Undefined(char byte)
{
    return [byte](const Reader& r) { return ByteInKey(r, byte); };
}

const std::vector<Break>& Breaks()
{
    static const std::vector<Break> breaks = {
        {"the file as written", AsWritten, Outcome::Whole, {}, kAllReaders},
        {"a number broken", NumberBroken, Outcome::WithoutLine, QStringLiteral("Zeile %2"), kAllReaders},
        {"a number broken in a line of a group the reader does not read", PassedOverNumberBroken, Outcome::Whole, {},
         {kSurveyWindow}},
        {"a key left blank", KeyBlank, Outcome::WithoutLine, QStringLiteral("Zeile %2"),
         AllBut({kTeacherFile, kTeachingRecords})},
        {"a date that is no day", DateBroken, Outcome::WithoutLine, QStringLiteral("Zeile %2"),
         {kDepartment, kOffice, kSurveyWindow, kTeacherFile}},
        {"the file of the version before", Older, Outcome::Whole, {},
         {kDepartment, kOffice, kSurveyWindow, kTeacherFile, kTeachingRecords}},
        {"a number broken in a file of the version before", OlderNumberBroken, Outcome::WithoutLine, QStringLiteral("Zeile %2"),
         {kDepartment, kOffice, kSurveyWindow, kTeacherFile, kTeachingRecords}},
        {"the current version's lines under the head of V700", UnderTheHeadOfV700, Outcome::Nothing,
         QStringLiteral("Zeile 3, Satzart 61, Feld L61EUVD: „0.00Pla“ ist keine Zahl."),
         {kTeacherFile}},
        {"a code outside its list", [](const Reader& r) { return CodeReplaced(r, r.codeOutside); }, Outcome::WithoutLine,
         QStringLiteral("Zeile %2"), {kPupils}},
        {"a code left empty", [](const Reader& r) { return CodeReplaced(r, QString(r.code.width, u' ')); },
         Outcome::WithoutLine, QStringLiteral("Zeile %2"), {kPupils}},
        {"a UTF-8 line among code page 1252 lines", Utf8Line, Outcome::Whole, {},
         {kTeachingText, kAbitur, kPupils, kAddresses}},
        {"NUL in a key", [](const Reader& r) { return ByteInKey(r, '\0'); }, Outcome::Nothing,
         QStringLiteral("Es wurde nichts eingelesen."), kAllReaders},
        {"0x81 in a key", Undefined('\x81'), Outcome::Nothing,
         QStringLiteral("enthält ein Zeichen mit dem Code 129 (Zeile %2"), kAllReaders},
        {"0x8D in a key", Undefined('\x8D'), Outcome::Nothing,
         QStringLiteral("enthält ein Zeichen mit dem Code 141 (Zeile %2"), kAllReaders},
        {"0x8F in a key", Undefined('\x8F'), Outcome::Nothing,
         QStringLiteral("enthält ein Zeichen mit dem Code 143 (Zeile %2"), kAllReaders},
        {"0x90 in a key", Undefined('\x90'), Outcome::Nothing,
         QStringLiteral("enthält ein Zeichen mit dem Code 144 (Zeile %2"), kAllReaders},
        {"0x9D in a key", Undefined('\x9D'), Outcome::Nothing,
         QStringLiteral("enthält ein Zeichen mit dem Code 157 (Zeile %2"), kAllReaders},
        {"a byte-order mark before code page 1252", WithMark, Outcome::Nothing,
         QStringLiteral("beginnt mit der Kennung des Zeichensatzes UTF-8, enthält aber in Zeile %2 das Byte mit dem Code 196 "
                        "(„Ä“ im Zeichensatz ANSI)"),
         kAllReaders,
         // The first byte UTF-8 cannot hold is the "ü" of record 01.
         {{kDepartment, QStringLiteral("enthält aber in Zeile 2 das Byte mit dem Code 252 („ü“ im Zeichensatz ANSI)")},
          {kOffice, QStringLiteral("enthält aber in Zeile 2 das Byte mit dem Code 252 („ü“ im Zeichensatz ANSI)")},
          {kSurveyWindow, QStringLiteral("enthält aber in Zeile 2 das Byte mit dem Code 252 („ü“ im Zeichensatz ANSI)")}}},
        {"UTF-16", Utf16, Outcome::Nothing,
         QStringLiteral("ist im Zeichensatz UTF-16 (Unicode) geschrieben. Bitte speichern Sie die Datei im Zeichensatz ANSI. "
                        "Es wurde nichts eingelesen."),
         kAllReaders},
        {"one and a half weekly hours", HalfHours, Outcome::Whole, {}, {kDepartment, kOffice, kTeachingRecords, kTeachingText}},
        {"CR-only line ends", CrOnly, Outcome::Whole, {}, kAllReaders},
        {"the head only", HeadOnly, Outcome::Nothing, QStringLiteral("wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt."),
         {kDepartment, kOffice, kSurveyWindow, kTeacherFile, kTeacherList, kTeachingRecords, kDefaultData, kTeachingText,
          kExternDat, kAbitur, kPupils, kAddresses},
         // A file without a head holds nothing at all then.
         {{kExternDat, QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.")},
          {kDefaultData, QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.")},
          {kTeacherList, QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.")}}},
        {"every line broken", EveryLineBroken, Outcome::Nothing, QStringLiteral(" 0 übernommen, "),
         {kDepartment, kOffice, kSurveyWindow, kTeacherFile, kTeacherList, kTeachingRecords, kTeachingText, kAbitur,
          kAddresses, kPupils, kExternDat, kDefaultData},
         {{kDefaultData, QStringLiteral("Die Vorgabedaten in der Datei '%1' wurden nicht eingelesen: 2 Zeilen sind fehlerhaft.")}}},
        {"a file of the current version without its time model", WithoutTimeModel, Outcome::Nothing,
         QStringLiteral("aber keine Satzart 70 mit dem Zeitmodell der Unterrichtsverteilung. Es wurde nichts eingelesen."),
         {kTeachingRecords}},
        {"a line out of its type's order", OutOfOrder, Outcome::WithoutLine, QStringLiteral("Zeile %2"),
         {kDepartment, kOffice, kSurveyWindow, kTeacherFile}},
        {"a group absent", [](const Reader& r) { return GroupAbsent(r, r.group, r.groupBefore); }, Outcome::GroupKept, {},
         kGroupReaders},
        {"every line of a group broken, the further lines good",
         [](const Reader& r) { return GroupBroken(r, r.group, r.groupBefore); }, Outcome::GroupKept,
         QStringLiteral("Zeile %2"), kGroupReaders},
        {"a further group absent", [](const Reader& r) { return GroupAbsent(r, r.secondGroup, r.secondGroupBefore); },
         Outcome::GroupKept, {}, {kDepartment, kOffice}},
        {"every line of a further group broken, the others good",
         [](const Reader& r) { return GroupBroken(r, r.secondGroup, r.secondGroupBefore); }, Outcome::GroupKept,
         QStringLiteral("Zeile %2"), {kDepartment, kOffice}},
        {"the time model's line of another school", ModelLineOfAnotherSchool, Outcome::Nothing, QStringLiteral("Zeile %2"),
         {kTeacherFile, kTeachingRecords}},
        {"the time model's line 5,000 characters long", ModelLineTooLong, Outcome::Nothing, QStringLiteral("Zeile %2"),
         {kTeacherFile, kTeachingRecords}},
        {"another school", AnotherSchool, Outcome::Nothing,
         QStringLiteral("Andere Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!"), kRecordReaders,
         {{kDefaultData, QStringLiteral("In der Datei %1 wurde die Schulnummer 100099 gefunden.")}}},
    };
    return breaks;
}

// --- the readers ------------------------------------------------------------

void AsGymnasium(Cell& c, const QString& model = QStringLiteral("45"))
{
    InstalledSchool& t = c.t;
    t.app.now = [] { return QDateTime(QDate(2023, 9, 14), QTime(8, 5)); };
    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
    t.logIn(kSchool);
    t.app.school.SchoolForm = QStringLiteral("GY");
    t.app.school.SchoolFormNumber = QStringLiteral("20");
    t.app.school.IsGeneralSchool = true;
    t.app.school.IsPublicSchool = true;
    t.app.school.MinutesPerUnit = 45;
    t.app.school.UnitsPerLessonHour = 1;
    t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = ?"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, ?)"), {kSchool, model});
    imports::ImportContextOf(t.app) = imports::ImportContext();
}

void ClearTeachers(InstalledSchool& t)
{
    for (const char* table : {"Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68"})
        t.survey(u"DELETE FROM " + QLatin1String(table));
}

QStringList Teachers(InstalledSchool& t)
{
    QStringList rows = Texts(*t.app.db.SurveyDb, QStringLiteral("SELECT '61 ' & L61LEHK FROM Satz61 WHERE zSNR = ?"), {kSchool});
    for (const char* type : {"62", "65", "67"})
        rows += Texts(*t.app.db.SurveyDb,
                      QStringLiteral("SELECT '%1 ' & L%1LEHK FROM Satz%1 WHERE zSNR = ?").arg(QLatin1String(type)), {kSchool});
    rows.sort();
    return rows;
}

QStringList Sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// The school's own row (its short name) and its sections.
QStringList SchoolRows(InstalledSchool& t)
{
    return Texts(*t.app.db.SurveyDb, QStringLiteral("SELECT '01 ' & Trim(B01TKUR) FROM Satz01 WHERE zSNR = ?"), {kSchool})
           + Texts(*t.app.db.SurveyDb, QStringLiteral("SELECT '04 ' & B04GL FROM Satz04 WHERE zSNR = ?"), {kSchool});
}

// The school's pupils by religious education: level and count.
QStringList Religion(InstalledSchool& t)
{
    return Texts(*t.app.db.SurveyDb, QStringLiteral("SELECT '42 ' & Trim(S42SL) & ' ' & S4222 FROM Satz42 WHERE zSNR = ?"),
                 {kSchool});
}

QStringList Lessons(InstalledSchool& t)
{
    QStringList rows = Texts(*t.app.db.SurveyDb,
                             QStringLiteral("SELECT '71 ' & U71JG & U71P & ' ' & U71FACH & ' ' & U71WST & ' ' & U71LEHK "
                                            "FROM Satz71 WHERE zSNR = ?"),
                             {kSchool});
    rows.sort();
    return rows;
}

QStringList SampleLines(const char* name)
{
    QStringList lines =
        platform::text::fromCp1252(imports_testing::SampleImportFile(QLatin1String(name))).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The place of a text in a line of the lines.
Spot At(const QStringList& lines, int line, const QString& text)
{
    const int pos = static_cast<int>(lines.at(line).indexOf(text));
    EXPECT_GE(pos, 0) << text.toStdString();
    return {line, pos, static_cast<int>(text.size())};
}

// The place of a field of a ";"-delimited line.
Spot Field(const QStringList& lines, int line, int field)
{
    const QStringList fields = lines.at(line).split(u';');
    int pos = 0;
    for (int i = 0; i < field; ++i)
        pos += static_cast<int>(fields.at(i).size()) + 1;
    return {line, pos, static_cast<int>(fields.at(field).size())};
}

void ChooseFile(Cell& c)
{
    c.t.ui.queueFile(c.path);
}

QString Line(const QString& type, int length, std::initializer_list<std::pair<int, QString>> fields)
{
    QString line = QString(type + kSchool).leftJustified(length, u' ');
    for (const auto& [position, value] : fields)
        line.replace(position - 1, value.size(), value);
    return line;
}

// Where a teacher's day of birth stands in record 61 (0-based).
constexpr int kBirthDate = 67;

Reader DepartmentReading()
{
    Reader r;
    r.name = kDepartment;
    r.fileName = QStringLiteral("abteilung/abt.txt");
    r.lines = {u"00" + kSchool + u"160616V730V101212261557GY         KVQPC V8.21.1",
               Line(QStringLiteral("01"), 511,
                    {{9, QStringLiteral("20")}, {11, QStringLiteral("GY")}, {13, QStringLiteral("051110")},
                     {20, QStringLiteral("2")}, {23, QStringLiteral("Gymnasium Süd")}, {228, QStringLiteral("Düsseldorf")},
                     {487, QStringLiteral("45")}, {491, QStringLiteral("1")}, {493, QStringLiteral("1")}}),
               Line(QStringLiteral("42"), 136, {{9, QStringLiteral("05")}, {17, QStringLiteral("0012")}}),
               Line(QStringLiteral("61"), 104,
                    {{9, QStringLiteral("ABCD")}, {kBirthDate + 1, QStringLiteral("03121970")}, {84, QStringLiteral("0028.00")}}),
               Line(QStringLiteral("61"), 104,
                    {{9, QStringLiteral("EFGH")}, {kBirthDate + 1, QStringLiteral("14021982")}, {84, QStringLiteral("0025.50")}}),
               Line(QStringLiteral("71"), 58,
                    {{9, QStringLiteral("0001")}, {13, QStringLiteral("1")}, {15, QStringLiteral("09")}, {17, QStringLiteral("b ")},
                     {32, QStringLiteral("0003.00")}, {39, QStringLiteral("E ")}, {41, QStringLiteral("ABCD")},
                     {45, QStringLiteral("0028")}, {49, QStringLiteral("0014")}})};
    r.firstData = 1;
    r.number = {4, 83, 7};
    r.key = {3, 8, 4};
    r.date = {4, kBirthDate, 8};
    r.older = QStringLiteral("V720");
    r.olderLines = r.lines;
    r.olderLines[0].replace(14, 4, r.older);
    // Before V730 three characters stood before the short name.
    r.olderLines[1] = Line(QStringLiteral("01"), 500,
                           {{9, QStringLiteral("20")}, {11, QStringLiteral("GY")}, {13, QStringLiteral("051110")},
                            {20, QStringLiteral("2")}, {26, QStringLiteral("Gymnasium Süd")}, {490, QStringLiteral("45")}});
    r.olderQuestion = QStringLiteral("Sie haben Abteilungsdaten ausgewählt, die mit einer veralteten KVQPC-Version erzeugt worden "
                                     "sind. Es handelt sich vermutlich um einen alten Datenbestand.\r\n\r\nWollen Sie diese "
                                     "Daten dennoch einlesen?");
    r.rows = {{}, {}, {QStringLiteral("42 05 12")}, {QStringLiteral("61 ABCD")}, {QStringLiteral("61 EFGH")},
              {QStringLiteral("71 09b E 3 ABCD")}};
    // Outside the office the school keeps its own row.
    r.before = {QStringLiteral("01 "), QStringLiteral("42 09 7"), QStringLiteral("61 ALT"), QStringLiteral("71 09a M 2 ALT")};
    r.untouched = {QStringLiteral("01 ")};
    r.group = {5};
    r.groupBefore = {QStringLiteral("71 09a M 2 ALT")};
    r.hours = {5, 31, 7};
    r.halfHours = QStringLiteral("0001.50");
    r.halfHourRows = {QStringLiteral("71 09b E 1.5 ABCD")};
    r.secondGroup = {2};
    r.secondGroupBefore = {QStringLiteral("42 09 7")};
    r.moved = 4;
    r.afterNo = {QStringLiteral("01 "), QStringLiteral("42 05 12"), QStringLiteral("61 ABCD"), QStringLiteral("61 ALT"),
                 QStringLiteral("61 EFGH"), QStringLiteral("71 09a M 2 ALT"), QStringLiteral("71 09b E 3 ABCD")};
    r.saidOfGood = {QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"),
                    QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?")};
    r.prepare = [](Cell& c) {
        AsGymnasium(c);
        ClearTeachers(c.t);
        c.t.survey(QStringLiteral("DELETE FROM Satz71"));
        c.t.survey(QStringLiteral("DELETE FROM Satz42"));
        c.t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S4222) VALUES (?, '09', 7)"), {kSchool});
        c.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'ALT')"), {kSchool});
        c.t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71P, U71FACH, U71WST, U71LEHK) "
                                  "VALUES (?, '0001', 'H', '09', 'a', 'M', 2, 'ALT')"),
                   {kSchool});
    };
    r.run = [](Cell& c) {
        transfer::reader::RecordFileValues values;
        (void)transfer::reader::ReadDepartmentData(c.t.app, values, c.path);
    };
    r.observe = [](Cell& c) { return Sorted(SchoolRows(c.t) + Religion(c.t) + Teachers(c.t) + Lessons(c.t)); };
    return r;
}

Reader TeacherRecordFile()
{
    Reader r;
    r.name = kTeacherFile;
    r.fileName = QStringLiteral("export/lehrer.txt");
    r.lines = SampleLines("lehrer.txt");
    r.firstData = 2;
    r.number = At(r.lines, 5, QStringLiteral("0002.00"));
    r.key = {2, 8, 3};
    r.date = At(r.lines, 3, QStringLiteral("03121970"));
    r.older = QStringLiteral("V720");
    r.modelLine = 1;
    r.dependents = {{2, {4, 5}}, {3, {6}}};
    r.group = {2, 3};
    r.groupBefore = {QStringLiteral("61 ALT")};
    r.moved = 3;
    r.rows = {{}, {}, {QStringLiteral("61 MUE")}, {QStringLiteral("61 ABE")}, {QStringLiteral("62 MUE")},
              {QStringLiteral("65 MUE")}, {QStringLiteral("67 ABE")}};
    r.before = {QStringLiteral("61 ALT")};
    r.afterNo = {QStringLiteral("61 ABE"), QStringLiteral("61 ALT"), QStringLiteral("61 MUE"), QStringLiteral("62 MUE"),
                 QStringLiteral("65 MUE"), QStringLiteral("67 ABE")};
    r.saidOfGood = {QStringLiteral("Sollen bereits vorhandene LID-Daten gelöscht werden?"),
                    QStringLiteral("Aus der Datei '%1' wurden 5 Zeilen gelesen: 5 übernommen, 0 abgelehnt.")};
    r.prepare = [](Cell& c) {
        AsGymnasium(c);
        ClearTeachers(c.t);
        c.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'ALT')"), {kSchool});
    };
    r.run = [](Cell& c) {
        ChooseFile(c);
        (void)imports::ImportTeacherFile(c.t.app, &c.windows, {});
    };
    r.observe = [](Cell& c) { return Teachers(c.t); };
    return r;
}

void WithALesson(Cell& c)
{
    AsGymnasium(c);
    c.t.survey(QStringLiteral("DELETE FROM Satz71"));
    c.t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71P, U71FACH, U71WST, U71LEHK) "
                              "VALUES (?, '0001', 'H', '09', 'a', 'M', 2, 'ALT')"),
               {kSchool});
}

void ReadTeachingFile(Cell& c)
{
    ChooseFile(c);
    imports::TeachingLineImportServices services;
    services.windows = &c.windows;
    (void)imports::ImportUVDFile(c.t.app, services);
}

Reader TeachingRecordFile()
{
    Reader r;
    r.name = kTeachingRecords;
    r.fileName = QStringLiteral("export/UVD.txt");
    r.lines = SampleLines("UVD_V710.txt");
    r.firstData = 2;
    r.number = At(r.lines, 3, QStringLiteral("0026"));
    r.key = At(r.lines, 2, QStringLiteral("MUE"));
    r.older = QStringLiteral("V670");
    r.olderLines = SampleLines("UVD_V670.txt");
    r.hours = {2, 31, 7};
    r.halfHours = QStringLiteral("   1.50");
    r.halfHourRows = {QStringLiteral("71 05a D 1.5 MUE")};
    r.modelLine = 1;
    // The unit in the placeholder subject goes after every reading.
    r.rows = {{}, {}, {QStringLiteral("71 05a D 4 MUE")}, {QStringLiteral("71 06b M 3 ABE")}, {}};
    r.before = {QStringLiteral("71 09a M 2 ALT")};
    r.afterNo = {QStringLiteral("71 05a D 4 MUE"), QStringLiteral("71 06b M 3 ABE"), QStringLiteral("71 09a M 2 ALT")};
    r.saidOfGood = {QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"),
                    QStringLiteral("Aus der Datei '%1' wurden 2 Zeilen der Unterrichtsverteilung eingelesen.")};
    r.prepare = WithALesson;
    r.run = ReadTeachingFile;
    r.observe = [](Cell& c) { return Lessons(c.t); };
    return r;
}

Reader TeachingTextFile()
{
    Reader r;
    r.name = kTeachingText;
    r.fileName = QStringLiteral("export/UVD.TXT");
    r.lines = {QStringLiteral("\"Klasse\";\"Kursart\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\";\"Fremde\";"
                              "\"USprache\";\"Produktname\";\"Produktversion\""),
               QStringLiteral("05a;;4;D;MUE;28;14;0;;Plan;3.1"), QStringLiteral("06b;;3;M;ABE;26;12;0;;Plan;3.1")};
    r.firstData = 1;
    r.number = Field(r.lines, 2, 5);
    r.key = Field(r.lines, 1, 0);
    r.hours = Field(r.lines, 1, 2);
    r.text = Field(r.lines, 2, 9);
    r.otherText = Field(r.lines, 1, 9);
    r.halfHours = QStringLiteral("1,5");
    r.halfHourRows = {QStringLiteral("71 05A D 1.5 MUE")};
    r.rows = {{}, {QStringLiteral("71 05A D 4 MUE")}, {QStringLiteral("71 06B M 3 ABE")}};
    r.before = {QStringLiteral("71 09a M 2 ALT")};
    r.afterNo = {QStringLiteral("71 05A D 4 MUE"), QStringLiteral("71 06B M 3 ABE"), QStringLiteral("71 09a M 2 ALT")};
    r.saidOfGood = {QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"),
                    QStringLiteral("Aus der Datei '%1' wurden 2 Zeilen gelesen: 2 übernommen, 0 abgelehnt.\r\n"
                                   "2 Zeilen der Unterrichtsverteilung wurden in die Daten der Schule eingelesen.")};
    r.prepare = WithALesson;
    r.run = ReadTeachingFile;
    r.observe = [](Cell& c) { return Lessons(c.t); };
    return r;
}

Reader ExternDat()
{
    Reader r;
    r.name = kExternDat;
    r.fileName = QStringLiteral("export/EXTERN.DAT");
    r.lines = SampleLines("EXTERN_kurz.DAT");
    r.firstData = 0;
    r.number = At(r.lines, 1, QStringLiteral("28"));
    r.key = At(r.lines, 0, QStringLiteral("05a"));
    r.rows = {{QStringLiteral("05a D MUE")}, {QStringLiteral("05a M ABE")}, {QStringLiteral("06b E SCH")}};
    r.before = {QStringLiteral("alt  ")};
    r.saidOfGood = {QStringLiteral("Aus der Datei '%1' wurden 3 Zeilen gelesen: 3 übernommen, 0 abgelehnt.\r\n"
                                   "3 Zeilen stehen zur Übernahme in die Unterrichtsverteilung bereit.")};
    r.prepare = [](Cell& c) {
        AsGymnasium(c);
        c.t.admin(QStringLiteral("DELETE FROM UVD"));
        c.t.admin(QStringLiteral("DELETE FROM EXTERN_DAT"));
        c.t.admin(QStringLiteral("INSERT INTO UVD (Klasse) VALUES ('alt')"));
    };
    r.run = [](Cell& c) {
        ChooseFile(c);
        (void)imports::ImportExternDat(c.t.app, 0);
    };
    r.observe = [](Cell& c) {
        QStringList rows = Texts(*c.t.app.db.AdminDb,
                                 QStringLiteral("SELECT Trim(Klasse) & ' ' & Trim(Fach) & ' ' & Trim(Lehrer) FROM UVD"));
        rows.sort();
        return rows;
    };
    return r;
}

Reader AbiturFile()
{
    Reader r;
    r.name = kAbitur;
    r.fileName = QStringLiteral("export/Abi.txt");
    r.lines = SampleLines("Abi.txt");
    r.text = Field(r.lines, 2, 11);
    r.otherText = Field(r.lines, 1, 11);
    r.firstData = 1;
    r.number = Field(r.lines, 2, 8);
    r.key = Field(r.lines, 1, 0);
    r.rows = {{}, {QStringLiteral("2005 W 2,4")}, {QStringLiteral("2005 M 2,3")}, {QStringLiteral("2004 W 2,0")}};
    r.before = {QStringLiteral("1999 M 3,0")};
    r.saidOfGood = {QStringLiteral("Aus der Datei '%1' wurden 3 Zeilen gelesen: 3 übernommen, 0 abgelehnt.\r\n"
                                   "Davon wurden 3 Prüfungsergebnisse eingelesen.")};
    r.prepare = [](Cell& c) {
        AsGymnasium(c);
        c.t.survey(QStringLiteral("DELETE FROM Satz93"));
        c.t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93GEB, X93MW, X93NOTE) VALUES (?, 1, '1999', 'M', '3,0')"),
                   {kSchool});
    };
    r.run = [](Cell& c) {
        ChooseFile(c);
        (void)imports::ImportAbiturFile(c.t.app, &c.windows);
    };
    r.observe = [](Cell& c) {
        QStringList rows = Texts(*c.t.app.db.SurveyDb,
                                 QStringLiteral("SELECT X93GEB & ' ' & X93MW & ' ' & X93NOTE FROM Satz93 WHERE zSNR = ?"), {kSchool});
        rows.sort();
        return rows;
    };
    return r;
}

Reader PupilFile()
{
    Reader r;
    r.name = kPupils;
    r.fileName = QStringLiteral("export/SIM.TXT");
    r.lines = SampleLines("SIM.TXT");
    r.text = Field(r.lines, 2, 12);
    r.otherText = Field(r.lines, 1, 12);
    r.firstData = 1;
    r.number = Field(r.lines, 2, 3);
    r.key = Field(r.lines, 1, 4);
    r.code = Field(r.lines, 2, 8);
    r.codeOutside = QStringLiteral("\"7\"");
    r.rows = {{}, {QStringLiteral("1 5a 3")}, {QStringLiteral("2 5a 5")}, {QStringLiteral("3 10b 3")}};
    r.before = {QStringLiteral("9 alt 4")};
    r.saidOfGood = {QStringLiteral("Aus der Datei '%1' wurden 3 Zeilen gelesen: 3 übernommen, 0 abgelehnt.\r\n"
                                   "Davon 2 Schüler des laufenden Schuljahres in 1 Klasse.")};
    r.prepare = [](Cell& c) {
        AsGymnasium(c);
        c.t.admin(QStringLiteral("DELETE FROM SIM"));
        c.t.admin(QStringLiteral("INSERT INTO SIM (LfdNr, Klasse, Geschlecht) VALUES (9, 'alt', '4')"));
    };
    r.run = [](Cell& c) {
        ChooseFile(c);
        (void)imports::ImportPupilFile(c.t.app, false);
    };
    r.observe = [](Cell& c) {
        QStringList rows =
            Texts(*c.t.app.db.AdminDb, QStringLiteral("SELECT LfdNr & ' ' & Klasse & ' ' & Geschlecht FROM SIM"));
        rows.sort();
        return rows;
    };
    return r;
}

Reader AddressFile()
{
    Reader r;
    r.name = kAddresses;
    r.fileName = QStringLiteral("export/Adressen.TXT");
    r.lines = SampleLines("Adressen.TXT");
    r.text = Field(r.lines, 2, 2);
    r.otherText = Field(r.lines, 1, 2);
    r.firstData = 1;
    r.number = Field(r.lines, 2, 1);
    r.key = {1, 1, 1};
    r.rows = {{},
              {QStringLiteral("A 52525 Sankt Peter's Heide (Beispieldaten)")},
              {QStringLiteral("B 47533 Kleve (Beispieldaten)")},
              {QStringLiteral("C 99999 Unbekanntdorf (Beispieldaten)")}};
    r.twoCodePageRows = {{1, {QStringLiteral("A 52525 Köln")}}, {2, {QStringLiteral("B 47533 Düsseldorf")}}};
    r.before = {QStringLiteral("Z 40212 Düsseldorf")};
    r.saidOfGood = {QStringLiteral("Aus der Datei '%1' wurden 3 Zeilen gelesen: 3 übernommen, 0 abgelehnt.\r\n"
                                   "3 Adressen der Schule übernommen.")};
    r.prepare = [](Cell& c) {
        AsGymnasium(c);
        c.t.survey(QStringLiteral("DELETE FROM Satz02"));
        c.t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02PLZ, B02ORT) VALUES (?, 'Z', '40212', 'Düsseldorf')"),
                   {kSchool});
    };
    r.run = [](Cell& c) {
        ChooseFile(c);
        (void)imports::ImportAddressFile(c.t.app, false);
    };
    r.observe = [](Cell& c) {
        QStringList rows = Texts(*c.t.app.db.SurveyDb,
                                 QStringLiteral("SELECT B02MERKMAL & ' ' & B02PLZ & ' ' & B02ORT FROM Satz02 WHERE zSNR = ?"),
                                 {kSchool});
        rows.sort();
        return rows;
    };
    return r;
}

// The office's reading of a school's delivery file: the file of the
// department reading, chosen from the office's archive.
Reader OfficeReading()
{
    Reader r = DepartmentReading();
    r.name = kOffice;
    r.fileName = QStringLiteral("Archiv/V4100002.230");
    // The office takes the school's own row from the file.
    r.rows[1] = {QStringLiteral("01 Gymnasium Süd")};
    r.saidOfGood = {QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"),
                    QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"),
                    QStringLiteral("Die Lieferdatei der Schule wurde eingelesen!\r\n"
                                   "Aus der Datei '%1' wurden 5 Zeilen gelesen: 5 übernommen, 0 abgelehnt.")};
    r.untouched = {};
    r.afterNo = {QStringLiteral("01 Gymnasium Süd"), QStringLiteral("42 05 12"), QStringLiteral("61 ABCD"), QStringLiteral("61 ALT"),
                 QStringLiteral("61 EFGH"), QStringLiteral("71 09a M 2 ALT"), QStringLiteral("71 09b E 3 ABCD")};
    r.prepare = [prepare = r.prepare](Cell& c) {
        prepare(c);
        c.t.app.DepartmentMode = true;
        c.t.app.startup.PresetFileSetting = QStringLiteral("23");
        c.t.app.paths.InboxDir = c.t.path(QStringLiteral("Eingang"));
    };
    r.run = [](Cell& c) { (void)transfer::ReadChosenDeliveryFile(c.t.app, u"    " + c.path); };
    return r;
}

// Datei > Import > Abteilungsdaten of the teacher window.
Reader SurveyWindowReading()
{
    Reader r = DepartmentReading();
    r.name = kSurveyWindow;
    // The teacher window reads the teachers alone.
    r.rows[2] = {};
    r.rows[5] = {};
    r.saidOfGood = {QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?")};
    r.untouched = {QStringLiteral("01 "), QStringLiteral("42 09 7"), QStringLiteral("71 09a M 2 ALT")};
    r.typesNotRead = {QStringLiteral("42"), QStringLiteral("71")};
    r.passedOverNumber = {2, 16, 4};
    r.group = {3, 4};
    r.groupBefore = {QStringLiteral("61 ALT")};
    r.secondGroup = {};
    r.secondGroupBefore = {};
    r.afterNo = {QStringLiteral("01 "), QStringLiteral("42 09 7"), QStringLiteral("61 ABCD"), QStringLiteral("61 ALT"),
                 QStringLiteral("61 EFGH"), QStringLiteral("71 09a M 2 ALT")};
    r.run = [](Cell& c) {
        ChooseFile(c);
        imports::DepartmentImportServices services;
        services.reading = {};
        (void)imports::ImportDepartmentDataOfSurveyWindows(c.t.app, QStringLiteral("frmLID123"), services);
    };
    return r;
}

// The teacher list: "LS" lines and the records 65 and 68 merged into the
// school's teachers.
Reader TeacherList()
{
    Reader r;
    r.name = kTeacherList;
    r.fileName = QStringLiteral("export/lehrer.txt");
    r.lines = SampleLines("lehrer_liste.txt");
    r.firstData = 0;
    r.number = At(r.lines, 2, QStringLiteral("02.00"));
    r.key = {0, 8, 3};
    // The list merges into the teachers the school has; it adds none.
    r.rows = {{}, {}, {QStringLiteral("65 MUE")}, {QStringLiteral("68 SCH")}};
    r.untouched = {QStringLiteral("61 MUE"), QStringLiteral("61 SCH")};
    r.before = {QStringLiteral("61 MUE"), QStringLiteral("61 SCH")};
    r.saidOfGood = {QStringLiteral("Aus der Datei '%1' wurden 4 Zeilen gelesen: 4 übernommen, 0 abgelehnt.")};
    r.prepare = [](Cell& c) {
        AsGymnasium(c);
        ClearTeachers(c.t);
        c.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'MUE')"), {kSchool});
        c.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'SCH')"), {kSchool});
    };
    r.run = [](Cell& c) {
        ChooseFile(c);
        (void)imports::ImportTeacherFile(c.t.app, &c.windows, {});
    };
    r.observe = [](Cell& c) {
        QStringList rows = Teachers(c.t);
        rows += Texts(*c.t.app.db.SurveyDb, QStringLiteral("SELECT '68 ' & L68LEHK FROM Satz68 WHERE zSNR = ?"), {kSchool});
        rows.sort();
        return rows;
    };
    return r;
}

// The office's default data of the school's teachers.
Reader DefaultData()
{
    Reader r;
    r.name = kDefaultData;
    r.fileName = QStringLiteral("vorgabe/LV100002.230");
    r.lines = {Line(QStringLiteral("61"), 115, {{9, QStringLiteral("AB")}, {13, QStringLiteral("Abel")}, {84, QStringLiteral("0025.50")},
                                                {105, QStringLiteral("12345678901")}}),
               Line(QStringLiteral("61"), 115, {{9, QStringLiteral("CD")}, {13, QStringLiteral("Clas")}, {84, QStringLiteral("0020.00")},
                                                {105, QStringLiteral("12345678902")}})};
    r.firstData = 0;
    r.number = {1, 83, 7};
    r.key = {0, 8, 2};
    r.rows = {{QStringLiteral("61 AB")}, {QStringLiteral("61 CD")}};
    r.before = {QStringLiteral("61 ALT")};
    r.refusesWholeFile = true;
    r.prepare = [](Cell& c) {
        AsGymnasium(c);
        ClearTeachers(c.t);
        for (const char* table : {"Vorgabe", "VorgabeSCD", "VorgabeADR", "VorgabeLID", "Protokoll"})
            c.t.admin(u"DELETE FROM " + QLatin1String(table));
        c.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'ALT')"), {kSchool});
        c.t.app.paths.DefaultDataDir = c.t.path(QStringLiteral("vorgabe")) + u'/';
    };
    r.run = [](Cell& c) {
        transfer_testing::Windows windows;
        transfer::defaults::DefaultDataCommand command{c.t.app, windows, nullptr, {false, true, false}, false};
        (void)transfer::defaults::ReadDefaultData(command, u"LV" + kSchool, QStringLiteral("23"));
    };
    r.observe = [](Cell& c) { return Teachers(c.t); };
    return r;
}

const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = {DepartmentReading(), TeacherRecordFile(), TeachingRecordFile(),
                                                TeachingTextFile(), ExternDat(), AbiturFile(), PupilFile(), AddressFile(),
                                                OfficeReading(), SurveyWindowReading(), TeacherList(), DefaultData()};
    return readers;
}

// What was said, each message's text with the file's path as "%1".
QStringList Said(const Cell& c)
{
    QStringList out;
    for (const auto& m : c.t.ui.messages)
        out.append(QString(m.text).replace(c.path, QStringLiteral("%1")));
    return out;
}

bool Asked(const Cell& c)
{
    return std::any_of(c.t.ui.messages.begin(), c.t.ui.messages.end(),
                       [](const platform::ui::Message& m) { return m.buttons != platform::ui::Buttons::Ok; });
}

// The tables the readers write, with a row of another school in each that
// no reading may touch.
const char* const kSchoolTables[] = {"Satz01", "Satz02", "Satz42", "Satz61", "Satz62", "Satz65", "Satz67", "Satz68",
                                     "Satz71", "Satz93"};

void AddOtherSchoolRows(InstalledSchool& t)
{
    for (const char* table : {"Satz01", "Satz02", "Satz42", "Satz71", "Satz93"})
        t.survey(u"INSERT INTO " + QLatin1String(table) + u" (zSNR) VALUES (?)", {kOther});
    // A teacher with a line of each kind under it.
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (990, ?, 'AND')"), {kOther});
    for (const char* type : {"62", "65", "67", "68"})
        t.survey(QStringLiteral("INSERT INTO Satz%1 (zSNR, L%1Satz61ID, L%1LEHK) VALUES (?, 990, 'AND')").arg(QLatin1String(type)),
                 {kOther});
}

// The other school's rows, as "table count".
QStringList OtherSchoolRows(InstalledSchool& t)
{
    QStringList rows;
    for (const char* table : kSchoolTables)
        rows.append(QLatin1String(table) + u' ' + QString::number(t.surveyCount(QLatin1String(table), kOther)));
    return rows;
}

// Reads the file through the reader, each question answered.
std::unique_ptr<Cell> ReadFile(const Reader& r, const File& file, Answer answer)
{
    auto c = std::make_unique<Cell>();
    r.prepare(*c);
    AddOtherSchoolRows(c->t);
    EXPECT_EQ(r.observe(*c), r.before) << "the school's rows before";
    c->otherBefore = OtherSchoolRows(c->t);
    c->path = c->t.writeFile(r.fileName, file.bytes.isEmpty() ? Cp1252Lines(file.lines) : file.bytes);
    for (int i = 0; i < 3; ++i)
        c->t.ui.queueAnswer(answer);
    r.run(*c);
    return c;
}

// The three numbers of a closing notice.
struct Counts {
    int read = 0;
    int taken = 0;
    int refused = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c)
{
    return os << c.read << " gelesen, " << c.taken << " übernommen, " << c.refused << " abgelehnt";
}

// The counts of every closing notice said ("Aus der Datei '%1' wurden n
// Zeilen gelesen: m übernommen, k abgelehnt.").
std::vector<Counts> NoticeCounts(const QStringList& said)
{
    static const QRegularExpression notice(
        QStringLiteral("Aus der Datei '%1' (?:wurde|wurden) (\\d+) Zeilen? gelesen: (\\d+) übernommen, (\\d+) abgelehnt\\."));
    std::vector<Counts> out;
    for (const QString& text : said)
        for (auto it = notice.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()});
        }
    return out;
}

// What a closing notice of the file must count: every line the reader
// reads (the head, unless refused, and the lines of groups it passes over
// aside), the broken lines and those refused with them as refused (a
// teacher's further lines also where the teacher's line is left out of the
// file), the rest taken; a file of which nothing is taken refuses every
// line it counts.
Counts ExpectedCounts(const Reader& r, const File& file, Outcome outcome)
{
    int read = file.headLineRefused ? 1 : 0;
    for (int i = r.firstData; i < file.lines.size(); ++i)
        if (!r.typesNotRead.contains(file.lines.at(i).left(2)))
            ++read;
    QSet<int> refused;
    if (outcome == Outcome::WithoutLine || outcome == Outcome::GroupKept)
        for (const int line : file.broken) {
            if (!file.brokenLeftOut)
                refused.insert(line);
            for (const int dependent : r.dependents.value(line))
                refused.insert(dependent);
        }
    const int k = outcome == Outcome::Nothing ? read : static_cast<int>(refused.size());
    return {read, read - k, k};
}

// The place of the reader's own question whether the school's rows go first
// (the first question it asks of a good file) among what was said; -1 when
// it asked none.
qsizetype PlaceOfTheQuestion(const Cell& c, const Reader& r)
{
    const QStringList said = Said(c);
    for (qsizetype i = 0; i < said.size(); ++i)
        if (c.t.ui.messages.at(i).buttons != platform::ui::Buttons::Ok && r.saidOfGood.contains(said.at(i)))
            return i;
    return -1;
}

// Whether a message names the refused lines of the file the way they are
// named before a question: a warning that only informs, the given line
// among those it names (the lines that go with it may come first).
bool NamesTheRefusedLine(const platform::ui::Message& m, const QString& text, int line)
{
    const QString named = QStringLiteral("\r\nZeile ") + QString::number(line);
    return m.buttons == platform::ui::Buttons::Ok && m.icon == platform::ui::Icon::Warning
           && text.startsWith(QStringLiteral("Aus der Datei '%1' werden diese Zeilen nicht übernommen:\r\n"))
           && (text.contains(named + u',') || text.contains(named + u':'));
}

// A line refused while the reader still asks whether the school's rows go
// first is named before that question: the user answers knowing what will
// not be taken, not only in the closing notice after it.
void CheckRefusedLineNamedBeforeTheQuestion(const Cell& c, const Reader& r, const File& file)
{
    const qsizetype question = PlaceOfTheQuestion(c, r);
    if (question < 0)
        return;  // the reader asked nothing: its closing notice names the line
    const QStringList said = Said(c);
    bool named = false;
    for (qsizetype i = 0; i < question; ++i)
        named = named || NamesTheRefusedLine(c.t.ui.messages.at(i), said.at(i), file.namedLine());
    EXPECT_TRUE(named) << "line " << file.namedLine() << " named before the question: "
                       << said.join(QStringLiteral(" / ")).toStdString();
}

// One cell of the table: the break's file read by the reader, each
// question answered Ja.
void CheckCell(const Break& b, const Reader& r)
{
    const File file = b.make(r);
    const auto c = ReadFile(r, file, Answer::Yes);
    const QStringList said = Said(*c);
    const QString shown = said.join(QStringLiteral(" / "));
    const QString piece = QString(b.saidAt.value(r.name, b.said)).replace(QStringLiteral("%2"), QString::number(file.namedLine()));
    EXPECT_EQ(OtherSchoolRows(c->t), c->otherBefore) << "another school's rows";
    Outcome outcome = b.outcome;
    if (outcome == Outcome::WithoutLine && r.refusesWholeFile)
        outcome = Outcome::Nothing;
    for (const Counts& counts : NoticeCounts(said))
        EXPECT_EQ(counts, ExpectedCounts(r, file, outcome)) << "the closing notice: " << shown.toStdString();
    switch (outcome) {
    case Outcome::Whole:
        EXPECT_EQ(r.observe(*c), Sorted(r.untouched + r.fileRows({}, file.rowsInstead)));
        EXPECT_EQ(Asked(*c), r.asks()) << shown.toStdString();
        EXPECT_EQ(said, file.saidFirst + r.saidOfGood);
        break;
    case Outcome::Nothing:
        EXPECT_FALSE(piece.isEmpty()) << "a refused file is refused with a word";
        EXPECT_EQ(r.observe(*c), r.before);
        EXPECT_FALSE(Asked(*c)) << shown.toStdString();
        ASSERT_FALSE(said.isEmpty());
        EXPECT_TRUE(said.last().contains(piece)) << shown.toStdString();
        break;
    case Outcome::GroupKept:
        EXPECT_EQ(r.observe(*c), Sorted(r.untouched + file.keptBefore + r.fileRows(file.broken)));
        EXPECT_TRUE(shown.contains(piece)) << shown.toStdString();
        // A group left out of the file refuses no line.
        if (!piece.isEmpty() && r.asks())
            CheckRefusedLineNamedBeforeTheQuestion(*c, r, file);
        break;
    case Outcome::WithoutLine:
        EXPECT_EQ(r.observe(*c), Sorted(r.untouched + r.fileRows(file.broken)));
        EXPECT_TRUE(shown.contains(piece)) << shown.toStdString();
        if (r.asks())
            CheckRefusedLineNamedBeforeTheQuestion(*c, r, file);
        break;
    }
}

TEST(ReaderConformance, EveryBreakAtEveryReader)
{
    for (const Break& b : Breaks())
        for (const Reader& r : Readers()) {
            if (!b.readers.contains(r.name))
                continue;
            SCOPED_TRACE(r.name.toStdString() + " | " + b.name);
            CheckCell(b, r);
        }
}

// The answers at the question whether the school's rows go first, at every
// reader that asks it of a good file: Ja replaces them by the file's, Nein
// adds the file's to them, Escape changes nothing and says so.
TEST(ReaderConformance, AnswersAtTheQuestion)
{
    enum Expect { FileRows, AfterNo, Before };
    const struct {
        const char* name;
        Answer answer;
        Expect rows;
        QString said;  // the last thing said; empty: what the reader says of a good file
    } answers[] = {
        {"Ja", Answer::Yes, FileRows, {}},
        {"Nein", Answer::No, AfterNo, {}},
        {"Escape", Answer::Cancel, Before, QStringLiteral("Der Import wurde abgebrochen. Es wurden keine Daten geändert.")},
    };
    for (const Reader& r : Readers()) {
        if (!r.asks())
            continue;
        for (const auto& a : answers) {
            SCOPED_TRACE(r.name.toStdString() + " | " + a.name);
            const auto c = ReadFile(r, AsWritten(r), a.answer);
            EXPECT_TRUE(Asked(*c));
            EXPECT_EQ(OtherSchoolRows(c->t), c->otherBefore) << "another school's rows";
            EXPECT_EQ(r.observe(*c), a.rows == FileRows ? Sorted(r.untouched + r.fileRows())
                                     : a.rows == AfterNo ? r.afterNo : r.before);
            const QStringList said = Said(*c);
            if (a.said.isEmpty()) {
                EXPECT_EQ(said, r.saidOfGood);
            } else {
                ASSERT_FALSE(said.isEmpty());
                EXPECT_EQ(said.last(), a.said);
            }
        }
    }
}

}  // namespace
}  // namespace reader_conformance
