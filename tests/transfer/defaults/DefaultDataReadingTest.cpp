#include "../ReaderTestSupport.h"
#include "RecordingWindows.h"

#include "core/BuildKind.h"
#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/defaults/DefaultDataReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace transfer::defaults;
using namespace Qt::StringLiterals;
using testing_support::RecordLine;
using testing_support::RowTexts;
using testing_support::kSchool;
using transfer_testing::Windows;

namespace {

class DefaultDataReadingTest : public testing_support::ReaderTest {
public:
    DefaultDataReadingTest()
    {
        asGymnasium(kSchool);
        for (const char* table : {"Satz51", "Satz54", "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67",
                                  "Satz88"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        for (const char* table : {"Vorgabe", "VorgabeSCD", "VorgabeADR", "VorgabeLID", "Protokoll"})
            t.admin(u"DELETE FROM " + QLatin1String(table));
        t.survey(u"INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, '45')"_s, {kSchool});
        t.app.school.MinutesPerUnit = 45;
        t.app.paths.DefaultDataDir = QFileInfo(t.path(u"x"_s)).absolutePath() + u'/';
    }

    QString address() const
    {
        return RecordLine(u"02"_s, kSchool, 130,
                          {{9, u"A"_s}, {18, u"Schulstr. 1 (Beispieldaten)"_s}, {109, u"5"_s}, {111, u"1"_s}, {126, u"1"_s},
                           {127, u"2022"_s}});
    }
    QString teacher() const
    {
        return RecordLine(u"61"_s, kSchool, 115, {{9, u"AB"_s}, {13, u"Abel"_s}, {84, u"0025.50"_s}, {105, u"12345678901"_s}});
    }
    QString track() const
    {
        return RecordLine(u"51"_s, kSchool, 184, {{9, u"10"_s}, {12, u"A01"_s}, {43, u"0003"_s}, {180, u"2022"_s}, {184, u"1"_s}});
    }
    QString file(const QStringList& lines) { return writeRecordFile(u"LV100002.230"_s, lines); }
    int read(const DefaultDataKinds& kinds)
    {
        DefaultDataCommand command{t.app, windows, nullptr, kinds, false};
        return ReadDefaultData(command, u"LV"_s + kSchool, u"23"_s);
    }
    QStringList bookkeeping()
    {
        return RowTexts(*t.app.db.AdminDb,
                        u"SELECT SCD, LID, Adressen, SCDDatei, LIDDatei, AdressenDatei, Schuljahr FROM Vorgabe WHERE zSNR = ?"_s,
                        {kSchool}, 7);
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : t.ui.messages)
            out << m.title + u": " + m.text;
        return out;
    }

    Windows windows;
};

TEST_F(DefaultDataReadingTest, AllThreeKindsWithTheirBookkeeping)
{
    const QString path = file({address(), track(), teacher()});
    windows.loaded.insert(u"frmGesamtDaten"_s);
    EXPECT_EQ(read({true, true, true}), 1);
    const QString marker = transfer::DefaultDataMarker(t.app, core::TestBuild);
    EXPECT_EQ(bookkeeping(), QStringList{u"-1|-1|-1|" + marker + u"|LV100002|" + marker + u"|20232024"});
    EXPECT_EQ(t.surveyCount(u"Satz02"_s, kSchool), 1);
    EXPECT_EQ(t.surveyCount(u"Satz51"_s, kSchool), 1);
    EXPECT_EQ(t.surveyCount(u"Satz61"_s, kSchool), 1);
    EXPECT_EQ(t.adminCount(u"SELECT * FROM VorgabeLID WHERE zSNR = ?"_s, {kSchool}), 1);
    EXPECT_EQ(windows.log, (QStringList{u"unload frmGesamtDaten"_s, u"show frmGesamtDaten"_s}));
    EXPECT_EQ(texts(), QStringList{u"Hinweis!: Hinweis:\r\n\r\nSie haben die Adressen-Vorgabedaten eingelesen.\r\n"
                                   u"Bitte überprüfen Sie im nächsten Schritt die Angaben im Beleg \"Adressen/Standorte\" und "
                                   u"nehmen Sie dort die notwendigen Eintragungen für die Spalte \"Art der Adresse\" vor.\r\n"
                                   u"Falls im Beleg \"KLD323\" bereits Klassen angelegt worden sind, überprüfen Sie dort bitte "
                                   u"die Zuordnung der Adresskennzeichen."_s});
    EXPECT_FALSE(QFile::exists(path));
    // In a release build the marker survives a restart's removal of test
    // markers, so both kinds stay current.
    if (!core::TestBuild) {
        t.app.today = [] { return QDate(2023, 11, 2); };
        EXPECT_TRUE(transfer::VorgabeOk(t.app, u"SCD012"_s));
        EXPECT_TRUE(transfer::VorgabeOk(t.app, u"Adressen"_s));
    }
}

// The chosen kinds and their bookkeeping are stored as one unit: a write
// that fails in any of them, the bookkeeping's included, leaves every kind
// as it was, is told, and keeps the file to be read again.
TEST_F(DefaultDataReadingTest, AFailingWriteOfAnyKindStoresNoKind)
{
    struct Case {
        const char* name;
        bool admin;  // the table lies in the administration file
        const char16_t* table;
    };
    const Case cases[] = {
        {"the addresses", false, u"Satz02"},
        {"the teachers", false, u"Satz61"},
        {"the leavers", false, u"Satz51"},
        {"the bookkeeping", true, u"Vorgabe"},
    };
    t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL) VALUES (?, 'Z')"_s, {kSchool});
    t.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'ALT')"_s, {kSchool});
    const auto school = [&] {
        QStringList rows;
        rows << RowTexts(*t.app.db.SurveyDb, u"SELECT B02MERKMAL FROM Satz02 WHERE zSNR = ?"_s, {kSchool}, 1)
             << RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 1)
             << RowTexts(*t.app.db.SurveyDb, u"SELECT V51JG FROM Satz51 WHERE zSNR = ?"_s, {kSchool}, 1)
             << RowTexts(*t.app.db.AdminDb, u"SELECT L61LEHK FROM VorgabeLID WHERE zSNR = ?"_s, {kSchool}, 1);
        return rows;
    };
    const QStringList before = school();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        const QString path = file({address(), track(), teacher()});
        const QString database = c.admin ? t.app.paths.AdminDbPath : t.app.paths.SurveyDbPath;
        testing_support::FailWritesTo(database, QString::fromUtf16(c.table), u"INSERT"_s);
        EXPECT_EQ(read({true, true, true}), 0);
        testing_support::LetWritesSucceed(database);

        EXPECT_EQ(school(), before);
        EXPECT_TRUE(bookkeeping().isEmpty());
        EXPECT_TRUE(QFile::exists(path));
        ASSERT_FALSE(t.ui.messages.isEmpty());
        const QString told = t.ui.messages.last().text;
        EXPECT_TRUE(told.startsWith(u"Die Vorgabedaten wurden nicht eingelesen:\r\n"_s)) << told.toStdString();
        EXPECT_TRUE(told.endsWith(u"\r\nEs wurden keine Daten geändert."_s)) << told.toStdString();
        EXPECT_EQ(t.ui.messages.last().icon, platform::ui::Icon::Critical);
    }
    // The file read again once the disk takes writes: every kind stored.
    t.ui.messages.clear();
    EXPECT_EQ(read({true, true, true}), 1);
    EXPECT_EQ(t.surveyCount(u"Satz51"_s, kSchool), 1);
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 1), QStringList{u"AB"_s});
}

TEST_F(DefaultDataReadingTest, AForeignSchoolNumberRefusesTheFile)
{
    const QString path = file({address(), track(), RecordLine(u"61"_s, u"100777"_s, 115)});
    EXPECT_EQ(read({true, true, true}), 0);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].title, u"Dateifehler"_s);
    EXPECT_TRUE(t.ui.messages[0].text.contains(u"wurde die Schulnummer 100777 gefunden"_s));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(bookkeeping().isEmpty());
    EXPECT_EQ(t.surveyCount(u"Satz51"_s, kSchool), 0);
}

// A default-data file with a broken line is applied not at all: nothing is
// read, the file stays to be read once replaced, the line is logged in
// Protokoll and named. A UTF-8 file is read as such; an empty one is
// refused with a message.
TEST_F(DefaultDataReadingTest, ABrokenLineKeepsTheWholeFileOut)
{
    const auto teacherWith = [](std::initializer_list<std::pair<int, QString>> fields, int length = 115) {
        return RecordLine(u"61"_s, kSchool, length, fields);
    };
    const struct {
        const char* name;
        QString line;  // line 4 of the file
        QString refusal;
    } cases[] = {
        {"too few characters", u"61100002KUR Kurz"_s,
         u"Zeile 4, Satzart 61: die Zeile ist mit 16 Zeichen zu kurz, erwartet werden mindestens 104."_s},
        {"a letter in a number", teacherWith({{9, u"ZAHL"_s}, {84, u"00x0.00"_s}}),
         u"Zeile 4, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl."_s},
        {"the 31st of February", teacherWith({{9, u"TAG"_s}, {68, u"31021970"_s}}),
         u"Zeile 4, Satzart 61, Feld Geburtsdatum: „31.02.1970“ ist kein Tag."_s},
        {"an empty key", teacherWith({{13, u"Ohne Kürzel"_s}}), u"Zeile 4, Satzart 61, Feld L61LEHK: fehlt."_s},
        {"5,000 characters", teacherWith({{9, u"LANG"_s}}, 5000),
         u"Zeile 4, Satzart 61: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."_s},
        // The mark of an address the office predefines is a number (1 in
        // the file's first line, which is taken).
        {"a letter in an address's predefined mark", RecordLine(u"02"_s, kSchool, 130, {{9, u"B"_s}, {126, u"x"_s}, {127, u"2022"_s}}),
         u"Zeile 4, Satzart 02, Feld B02VOR: „x“ ist keine Zahl."_s},
        {"the same in upper case", RecordLine(u"02"_s, kSchool, 130, {{9, u"B"_s}, {126, u"X"_s}, {127, u"2022"_s}}),
         u"Zeile 4, Satzart 02, Feld B02VOR: „X“ ist keine Zahl."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        const QString path = file({address(), track(), teacher(), c.line});
        EXPECT_EQ(read({true, true, true}), 0);
        EXPECT_EQ(texts(), QStringList{u"Vorgabedaten: Die Vorgabedaten in der Datei '"_s + path
                                       + u"' wurden nicht eingelesen: 1 Zeile ist fehlerhaft. Die Datei bleibt erhalten; "
                                         u"bitte wenden Sie sich an das Orvando.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"_s
                                       + c.refusal});
        EXPECT_TRUE(QFile::exists(path));
        for (const char* table : {"Satz02", "Satz51", "Satz61"})
            EXPECT_EQ(t.surveyCount(QString::fromLatin1(table), kSchool), 0) << table;
        EXPECT_TRUE(bookkeeping().isEmpty());
        // The line whole, as every reading logs it.
        EXPECT_EQ(RowTexts(*t.app.db.AdminDb, u"SELECT Grund, satz FROM Protokoll"_s, {}, 2),
                  QStringList{c.refusal + u'|' + c.line});
    }

    // A UTF-8 file: the teacher's name as written.
    t.ui.messages.clear();
    t.writeFile(u"LV100002.230"_s, QString(teacherWith({{9, u"MUE"_s}, {13, u"Müller"_s}, {84, u"0020.00"_s}}) + u"\r\n").toUtf8());
    EXPECT_EQ(read({false, true, false}), 1);
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK, L61LNAM FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 2),
              QStringList{u"MUE|Müller"_s});

    // An empty file: refused, and kept.
    t.ui.messages.clear();
    const QString empty = t.writeFile(u"LV100002.230"_s, QByteArray());
    EXPECT_EQ(read({true, true, true}), 0);
    EXPECT_EQ(texts(), QStringList{u"Vorgabedaten: Die Datei '"_s + empty + u"' ist leer. Es wurde nichts eingelesen."_s});
    EXPECT_TRUE(QFile::exists(empty));

    // A character of code 0 in a teacher's name: refused and kept; it would
    // be stored inside the name and written again by the next export.
    t.ui.messages.clear();
    QByteArray nulBytes = QString(teacherWith({{9, u"NUL"_s}, {13, u"Null"_s}, {84, u"0020.00"_s}}) + u"\r\n").toLatin1();
    nulBytes[14] = '\0';
    const QString withNul = t.writeFile(u"LV100002.230"_s, nulBytes);
    EXPECT_EQ(read({false, true, false}), 0);
    EXPECT_EQ(texts(), QStringList{u"Vorgabedaten: Die Datei '"_s + withNul + u"' enthält ein Zeichen mit dem Code 0 (Zeile 1, "
                                   u"Satzart 61, Feld L61LNAM). Ein solches Zeichen steht in keiner Importdatei. Es wurde "
                                   u"nichts eingelesen."_s});
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK, L61LNAM FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 2),
              QStringList{u"MUE|Müller"_s});
    EXPECT_TRUE(QFile::exists(withNul));
}

TEST_F(DefaultDataReadingTest, OnlyAddressesChosenInAFileWithoutThem)
{
    t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL) VALUES (?, 'Z')"_s, {kSchool});
    const QString path = file({track(), teacher()});
    EXPECT_EQ(read({true, false, false}), 1);
    EXPECT_EQ(texts(), QStringList{u"Hinweis: In der Datei '" + path + u"' wurden keine Adressen-Vorgabedaten gefunden."});
    // A file without addresses leaves the school's as they are; no address
    // marker.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT B02MERKMAL FROM Satz02 WHERE zSNR = ?"_s, {kSchool}, 1),
              QStringList{u"Z"_s});
    EXPECT_EQ(bookkeeping(), QStringList{u"Null|Null|Null|Null|Null|Null|Null"_s});
    EXPECT_FALSE(QFile::exists(path));
    // The teachers' identities are kept whatever was chosen; leavers are not read.
    EXPECT_EQ(t.adminCount(u"SELECT * FROM VorgabeLID WHERE zSNR = ?"_s, {kSchool}), 1);
    EXPECT_EQ(t.surveyCount(u"Satz51"_s, kSchool), 0);
}

TEST_F(DefaultDataReadingTest, AddressesOfAnotherYearAreNotMarkedAsRead)
{
    t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL) VALUES (?, 'Z')"_s, {kSchool});
    QString old = address();
    old.replace(126, 4, u"2021"_s);
    file({old});
    EXPECT_EQ(read({true, false, false}), 1);
    EXPECT_EQ(texts(), QStringList{u"Vorgabedaten: Sie versuchen alte Adressen-Vorgabedaten einzulesen"_s});
    EXPECT_EQ(t.surveyCount(u"Satz02"_s, kSchool), 1);
    EXPECT_EQ(bookkeeping(), QStringList{u"Null|Null|Null|Null|Null|Null|Null"_s});
}

TEST_F(DefaultDataReadingTest, SchoolKindsDecideWhatIsRead)
{
    // Form G: no leaver lines looked for, no leaver note.
    t.app.school.SchoolForm = u"G "_s;
    file({address(), teacher()});
    EXPECT_EQ(read({true, true, true}), 1);
    EXPECT_EQ(t.surveyCount(u"Satz51"_s, kSchool), 0);
    for (const auto& m : t.ui.messages)
        EXPECT_FALSE(m.text.contains(u"SCD012"_s));
    // A Waldorf school: no teachers read, the identities still kept.
    t.ui.messages.clear();
    t.survey(u"DELETE FROM Satz61"_s);
    t.app.school.SchoolForm = u"FW"_s;
    t.app.school.IsWaldorfSchool = true;
    file({address(), track(), teacher()});
    EXPECT_EQ(read({false, true, false}), 1);
    EXPECT_EQ(t.surveyCount(u"Satz61"_s, kSchool), 0);
    EXPECT_EQ(t.adminCount(u"SELECT * FROM VorgabeLID WHERE zSNR = ?"_s, {kSchool}), 1);
    // A closing school keeps no identities.
    t.admin(u"DELETE FROM VorgabeLID"_s);
    t.app.school.SchoolIsClosing = true;
    file({address(), track(), teacher()});
    EXPECT_EQ(read({true, false, true}), 1);
    EXPECT_EQ(t.adminCount(u"SELECT * FROM VorgabeLID WHERE zSNR = ?"_s, {kSchool}), 0);
}

// The decrypted file is offered with No preselected (Enter does not
// import): No, Escape (which a Yes/No box answers No) and Enter end the
// command with a word and change nothing; the file stays. The question
// names the file the user chose; Yes reads it.
TEST_F(DefaultDataReadingTest, TheFileIsOfferedWithNoPreselectedAndADeclineIsSaid)
{
    DefaultDataCommand command{t.app, windows, nullptr, {true, true, true}, false};
    FindAndReadDefaultData(command);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, u"Die Datei " + t.app.paths.DefaultDataDir + u"LV100002.230 nicht gefunden");
    const QString path = file({address()});
    const QString chosen = t.path(u"eingang/LV100002_20230901_101500.23X"_s);
    command.chosenFile = chosen;
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "No (or Escape)" : "Enter");
        t.ui.messages.clear();
        if (answered)
            t.ui.queueAnswer(platform::ui::Answer::No);
        command.result = -1;
        FindAndReadDefaultData(command);
        ASSERT_EQ(t.ui.messages.size(), 2);
        EXPECT_EQ(t.ui.messages[0].text,
                  u"Entschlüsselte Vorgabedaten '" + chosen + u"' gefunden. Möchten Sie diese Datei einlesen?");
        EXPECT_EQ(t.ui.messages[0].title, u"Hinweis"_s);
        EXPECT_EQ(t.ui.messages[0].defaultButton, 1);  // No
        EXPECT_EQ(texts()[1], u"Vorgabedaten: Der Import wurde abgebrochen. Es wurden keine Daten geändert."_s);
        EXPECT_EQ(command.result, 0);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(t.surveyCount(u"Satz02"_s, kSchool), 0);
        EXPECT_TRUE(bookkeeping().isEmpty());
    }
    EXPECT_EQ(t.app.startup.PresetFileSetting, u"23"_s);

    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    FindAndReadDefaultData(command);
    EXPECT_EQ(command.result, 1);
    EXPECT_EQ(t.surveyCount(u"Satz02"_s, kSchool), 1);
    EXPECT_FALSE(QFile::exists(path));
}

// What the reading tells of the file names the file the user chose, not
// the working copy it was decrypted to; a binary file, one in UTF-16 and
// one holding bytes of code 0 are refused as such (never "the school number
// Ê%0» was found") and nothing is read.
TEST_F(DefaultDataReadingTest, TheNoticesNameTheChosenFileAndABinaryFileIsRefused)
{
    const QString chosen = t.path(u"eingang/LV100002_20230901_101500.23X"_s);
    const struct {
        const char* name;
        QByteArray bytes;
        DefaultDataKinds kinds;
        QString told;  // title: text, %1 the chosen file
        bool kept;     // the working copy stays
    } cases[] = {
        {"another school's number", testing_support::RecordFileBytes({address(), RecordLine(u"61"_s, u"100777"_s, 115)}),
         {true, true, true},
         u"Dateifehler: In der Datei %1 wurde die Schulnummer 100777 gefunden. Bitte wenden Sie sich an das Orvando und "
         u"teilen Sie uns diese Schulnummer mit. Das Einlesen der Vorgabedaten wird abgebrochen."_s,
         false},
        {"a broken line", testing_support::RecordFileBytes({address(), u"61100002KUR Kurz"_s}), {true, true, true},
         u"Vorgabedaten: Die Vorgabedaten in der Datei '%1' wurden nicht eingelesen: 1 Zeile ist fehlerhaft. Die Datei "
         u"bleibt erhalten; bitte wenden Sie sich an das Orvando.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
         u"Zeile 2, Satzart 61: die Zeile ist mit 16 Zeichen zu kurz, erwartet werden mindestens 104."_s,
         true},
        {"no default data", testing_support::RecordFileBytes({RecordLine(u"03"_s, kSchool, 20)}), {true, true, true},
         u"Hinweis: In der Datei '%1' wurden keine Vorgabedaten gefunden. Abbruch der Funktion"_s, true},
        {"no teachers", testing_support::RecordFileBytes({address()}), {false, true, false},
         u"Hinweis: In der Datei '%1' wurden keine LID123-Vorgabedaten gefunden."_s, false},
        {"an empty file", QByteArray(), {true, true, true}, u"Vorgabedaten: Die Datei '%1' ist leer. Es wurde nichts eingelesen."_s,
         true},
        {"a binary file", QByteArray("\xCA%0\xBB\x00\x13\x8F\x02\x01\x00\xFF\xFE\x7F\r\n", 15), {true, true, true},
         u"Vorgabedaten: Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner Importdatei stehen. Es "
         u"wurde nichts eingelesen."_s,
         true},
        {"default data in UTF-16",
         QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(address().utf16()), address().size() * 2),
         {true, true, true},
         u"Vorgabedaten: Die Datei '%1' ist im Zeichensatz UTF-16 (Unicode) geschrieben. Bitte speichern Sie die Datei im "
         u"Zeichensatz ANSI. Es wurde nichts eingelesen."_s,
         true},
        {"default data with bytes of code 0", testing_support::RecordFileBytes({address()}) + QByteArray("02100002\0\0\0\r\n", 13),
         {true, true, true},
         u"Vorgabedaten: Die Datei '%1' enthält ein Zeichen mit dem Code 0 (Zeile 2, Satzart 02, Feld B02MERKMAL). Ein "
         u"solches Zeichen steht in keiner Importdatei. Es wurde nichts eingelesen."_s,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        const QString path = t.writeFile(u"LV100002.230"_s, c.bytes);
        DefaultDataCommand command{t.app, windows, nullptr, c.kinds, false};
        command.chosenFile = chosen;
        ReadDefaultData(command, u"LV"_s + kSchool, u"23"_s);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        EXPECT_EQ(texts().first(), c.told.arg(chosen));
        for (const QString& told : texts())
            EXPECT_FALSE(told.contains(path)) << told.toStdString();
        EXPECT_EQ(QFile::exists(path), c.kept);
        EXPECT_EQ(t.surveyCount(u"Satz61"_s, kSchool), 0);
    }
}

// The readers of a kind replace the school's rows only when the file brings
// lines of that kind: a file of addresses alone leaves the school's
// teachers, their further rows and hours as they are though the teachers
// were chosen, and a file of teachers alone the school's addresses.
TEST_F(DefaultDataReadingTest, AKindTheFileBringsNoLineOfKeepsTheSchoolsRows)
{
    const struct {
        const char* name;
        QStringList lines;
        QStringList teachers;   // code and obligation
        QStringList addresses;  // mark and street
    } cases[] = {
        {"addresses alone", {address()}, {u"ALT|28"_s}, {u"A|Schulstr. 1 (Beispieldaten)"_s}},
        {"teachers alone", {teacher()}, {u"AB|25.5"_s}, {u"Z|Alte Str. 9"_s}},
        {"both", {address(), teacher()}, {u"AB|25.5"_s}, {u"A|Schulstr. 1 (Beispieldaten)"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Satz02", "Satz61", "Satz65"})
            t.survey(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {kSchool});
        t.survey(u"INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (801, ?, 'ALT', 28)"_s, {kSchool});
        t.survey(u"INSERT INTO Satz65 (L65Satz61ID, zSNR, L65LEHK, L65ES) VALUES (801, ?, 'ALT', 2)"_s, {kSchool});
        t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02STR) VALUES (?, 'Z', 'Alte Str. 9')"_s, {kSchool});
        t.ui.messages.clear();
        file(c.lines);
        EXPECT_EQ(read({true, true, false}), 1) << texts().join(u'|').toStdString();
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK, L61PS FROM Satz61 WHERE zSNR = ?"_s,
                                            {kSchool}, 2),
                  c.teachers);
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, u"SELECT Trim(B02MERKMAL), Trim(B02STR) FROM Satz02 WHERE zSNR = ?"_s,
                                            {kSchool}, 2),
                  c.addresses);
        // The further row of the school's teacher goes only with it.
        EXPECT_EQ(t.surveyCount(u"Satz65"_s, kSchool), c.teachers == QStringList{u"ALT|28"_s} ? 1 : 0);
    }
}

// A working copy that cannot be read is said, named as the file the user
// chose, and stays; nothing is read.
TEST_F(DefaultDataReadingTest, AFileThatCannotBeReadIsSaidAndKept)
{
    const QString chosen = t.path(u"eingang/LV100002_20230901_101500.23X"_s);
    // A folder in the file's place exists but gives no bytes.
    const QString path = t.path(u"LV100002.230"_s);
    ASSERT_TRUE(QDir().mkpath(path));
    DefaultDataCommand command{t.app, windows, nullptr, {true, true, true}, false};
    command.chosenFile = chosen;
    EXPECT_EQ(ReadDefaultData(command, u"LV"_s + kSchool, u"23"_s), 0);
    EXPECT_EQ(texts(), QStringList{u"Vorgabedaten: Datei nicht gefunden: "_s + chosen});
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(bookkeeping(), QStringList());
    EXPECT_EQ(t.surveyCount(u"Satz61"_s, kSchool), 0);
}

}  // namespace
