/*
 * Prepares an installation whose record files come out the same on each run, and reads back what
 * the writers made. The constructor pins the clock and the version and empties the school tables;
 * a test then takes on a kind of school, adds rows and runs either one writer through writeOne or
 * the whole sequence. The kind comes before the rows, because addSchoolRows stores the current
 * school form in Satz01. The readers return raw bytes or decoded text for comparison.
 */
#include "RecordFileFixture.h"

#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "transfer/RecordFile.h"

#include <QFile>

namespace testing_support {

// Version and clock go into the header line, so they have to be constant for the expected texts to
// hold. The eight tables are emptied so that line counts come from the rows a test adds and from
// nothing the installation brought along.
RecordFileTest::RecordFileTest()
{
    t.app.version = {8, 21, 1};
    t.app.settings.SchoolMailDomain = QStringLiteral("schule.orvando.example");
    t.app.now = [] { return QDateTime(QDate(2026, 12, 12), QTime(15, 57)); };
    t.app.SurveyNumber = 4;
    t.app.paths.WindowsDir = t.path(QStringLiteral("windows/"));
    for (const char* table : {"Satz01", "Satz02", "Satz03", "Satz04", "Satz05", "Satz20", "Satz42", "Satz43"})
        t.survey(u"DELETE FROM " + QLatin1String(table));
}

void RecordFileTest::asGymnasium(const QString& school)
{
    t.logIn(school);
    t.app.school.SchoolForm = QStringLiteral("GY");
    t.app.school.IsGeneralSchool = true;
    t.app.school.IsPublicSchool = true;
}

void RecordFileTest::asPrimarySchoolOfCompound(const QString& school)
{
    t.logIn(school);
    // The blank belongs to the value: the form takes two places in the header line, and the checks
    // on the record order use the same two-character text.
    t.app.school.SchoolForm = QStringLiteral("G ");
    t.app.school.IsGeneralSchool = true;
    t.app.school.IsCompoundSchool = true;
}

void RecordFileTest::asVocationalCollege(const QString& school)
{
    t.logIn(school);
    t.app.school.SchoolForm = QStringLiteral("BK");
    t.app.school.IsVocationalCollege = true;
    t.app.school.IsPublicSchool = true;
}

void RecordFileTest::asSpecialNeedsSchool(const QString& school)
{
    t.logIn(school);
    t.app.school.SchoolForm = QStringLiteral("S ");
    t.app.school.IsSpecialNeedsSchool = true;
}

void RecordFileTest::asWaldorfSchool(const QString& school)
{
    t.logIn(school);
    t.app.school.SchoolForm = QStringLiteral("FW");
    t.app.school.IsWaldorfSchool = true;
    t.app.school.IsPrivateSchool = true;
}

void RecordFileTest::asAdultEducationCollege(const QString& school)
{
    t.logIn(school);
    t.app.school.SchoolForm = QStringLiteral("WB");
    t.app.school.IsAdultEducationCollege = true;
}

// Adds to what is there and deletes nothing: a second call for the same school doubles the rows
// unless the tables are emptied in between. Together the calls insert thirteen rows.
void RecordFileTest::addSchoolRows(const QString& school)
{
    const QVariantList s{school};
    t.survey(QStringLiteral(
                 "INSERT INTO Satz01 (zSNR, B01SFN, B01SFKZ, B01RS, B01STAT, B01GTS, B01TART, B01TKUR, B01AB1, B01AB2, "
                 "B01AB3, B01STR, B01PLZ, B01ORT, B01TVOR, B01TNR, B01FVOR, B01FNR, B01URL, B01FSP, B01OGTS, "
                 "B01Betreuung, B01JVA, B01Bilingual, B01WADR, B01RPlusH, B01INTKON, B01KONKOP, B01TAL, B01REFPD, "
                 "B01BAKVQPC) VALUES (?, '20', ?, '051110', '1', '', '01', 'Städt. Gymnasium Süd', "
                 "'Städtisches Gymnasium', 'an der Weißen Brücke', "
                 "'Dritte Zeile, die länger ist als die vie', 'Königsallee 12', '40212', "
                 "'Düsseldorf', '0211', '8990011', '0211', '8990012', 'https://www.gymnasium-sued.example', NULL, "
                 "NULL, '1', -1, '2', '1', '0', '1', NULL, '2', '1', '1920x1080')"),
             {school, t.app.school.SchoolForm});
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02RS, B02STR, B02HNR, B02PLZ, B02ORT, B02SITZ, "
                            "B02STA, B02ART, B02QUAL, B02KoRe, B02KoHo, B02VOR, B02VORDAT) VALUES "
                            "(?, 'A', '05111000', 'Königsallee', '12', '40212', 'Düsseldorf', '1', '01', 'H', 'Q', "
                            "'254123', '5678123', 1, '2023')"),
             s);
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02RS, B02STR, B02HNR, B02PLZ, B02ORT, B02SITZ) "
                            "VALUES (?, 'B', '051110', 'Nebenstraße', '3a', '40213', 'Düsseldorf', NULL)"),
             s);
    QString longComment = QStringLiteral("Erste Zeile\r\nZweite Zeile\nDritte ");
    // As long as the field holds: the record's field takes all of it.
    while (longComment.size() < 255)
        longComment += QStringLiteral("Fortsetzung ");
    // The text starts with 33 characters and grows by 12 each round, so the loop stops at 261
    // after nineteen rounds; the cut takes off the last six.
    longComment.truncate(255);
    t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEG, B03KOMMENTAR) VALUES (?, ' 3', 'K81', ?)"),
             {school, longComment});
    t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEG, B03KOMMENTAR) VALUES (?, NULL, 'N03', NULL)"),
             s);
    t.survey(QStringLiteral("INSERT INTO Satz04 (zSNR, B04GL, B04FSP) VALUES (?, ' B1', 'LE')"), s);
    // A row of blanks and Null beside a filled one: the delivery test expects a single 05 line
    // from the two.
    t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) VALUES (?, '  ', NULL, ' ')"), s);
    t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) "
                            "VALUES (?, ' Jürgen Groß ', '0211 8990011', 'j.gross@gymnasium-sued.example')"),
             s);
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg, I20SVS, I20SVSVR, I20IDAT, I20IUHR) "
                            "VALUES (?, 'KLD', 'Schulverwaltung', '5.1', '011223', '0915')"),
             s);
    // The three rows go in with S42SORT 2, 1 and 3, so the order of insertion differs from the
    // order of that column.
    t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SORT, S42SL, S42SGL, S42FSP, S4222, S4222W, S4223, S4239, "
                            "S4250W, S4228, S4236W, S4237, S4237W, S4238, S4238W) "
                            "VALUES (?, 2, '06', 'B01', 'LE', 10, 5, 3, 1, 2, 4, 6, 7, 8, 9, 10)"),
             s);
    t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SORT, S42SL, S42SGL, S42FSP, S4222, S4227W) "
                            "VALUES (?, 1, '05', 'A01', NULL, 12, 1)"),
             s);
    t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SORT, S42SL, S42FSP, S4222) VALUES (?, 3, NULL, 'ES', 1)"),
             s);
    t.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW) VALUES (?, 3, NULL, 1, 0)"), s);
}

// Runs the writer alone, without the header or the control file, and decodes each line from
// Windows-1252. The writer's return value is handed out through the pointer, which may be null
// when the caller does not need it.
QStringList RecordFileTest::writeOne(const transfer::RecordWriterDef& writer, bool* result)
{
    transfer::RecordFileRun run(t.app, menus);
    run.RecordFilePath = t.path(QStringLiteral("one-record.txt"));
    // Several calls in one test share this path. Without the removal, a writer that writes nothing
    // would seem to have written the lines of the call before.
    QFile::remove(run.RecordFilePath);
    const bool done = transfer::WriteRecords(run, writer);
    if (result)
        *result = done;
    QStringList lines;
    for (const QByteArray& line : platform::text::splitLines(readBytes(run.RecordFilePath)))
        lines.append(platform::text::fromCp1252(line));
    EXPECT_EQ(run.WrittenLineCount, lines.size());
    return lines;
}

// A file that is missing or cannot be opened gives the same empty result as an empty one; where
// the difference matters, the tests ask for the file's existence as well.
QByteArray RecordFileTest::readBytes(const QString& path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString RecordFileTest::controlFile() const
{
    return QString::fromLatin1(readBytes(platform::files::joinPath(t.app.paths.DefaultDataDir, QStringLiteral("Satz"))));
}

QString RecordFileTest::deliveryFile() const
{
    return transfer::DeliveryFilePath(t.app);
}

}  // namespace testing_support
