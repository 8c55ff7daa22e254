/*
 * Answers questions about a record file from its first line and the database, and writes a
 * renumbered copy of such a file. The header tests come in pairs, one taking a path and one taking
 * bytes already read; both go through the same decoding of the first line, so they judge alike.
 * The marker and log lookups bind their values as parameters and turn a failed query into a plain
 * answer instead of an error. The renumbering works on raw bytes, reads the whole source before it
 * touches the target, and hands the offset it used back to the caller.
 */
#include "transfer/reader/ReaderLookups.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/reading/ImportFileText.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "transfer/TrackForSchoolFormMarker.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace transfer::reader {

namespace db = platform::db;

namespace {

// How much of a file the tests of its first line read.
constexpr qsizetype kHeadBytes = 4096;

// The first line of a file's head, decoded: up to its first CR or LF, after
// a UTF-8 byte-order mark, which is no character of the line.
QString FirstLineOf(QByteArrayView head)
{
    // The limit is applied here too because the content tests pass a whole file; the path tests
    // have already read no more than this.
    head = core::reading::WithoutByteOrderMark(head.first(std::min(head.size(), kHeadBytes)));
    const char* const begin = head.data();
    const char* const end = begin + head.size();
    // Without a CR or LF the search ends at the end of the head, so an unfinished line is taken as
    // it is and an empty file gives an empty line.
    const char* lineEnd = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    return platform::text::fromCp1252(QByteArray::fromRawData(begin, lineEnd - begin));
}

// The first line of a file, decoded; no value when it cannot be read.
std::optional<QString> FirstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(kHeadBytes);
    // A failed read also returns no bytes, so only the error state tells it from an empty file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return FirstLineOf(head);
}

// The six characters are trimmed before conversion: " 12345" passes, while blanks or a line too
// short to reach position 3 give an empty text, which is no number.
bool NumberAt3To8(const QString& line)
{
    bool ok = false;
    (void)line.mid(2, 6).trimmed().toDouble(&ok);
    return ok;
}

// The college with rule rows of its own, under either of its numbers: its
// school-form markers are rows of its own, told apart by subject class.
bool HasOwnSchoolFormMarkers(QStringView school)
{
    return core::IsCollegeWithOwnRulesByEitherNumber(school.toString());
}

// Blanks are not trimmed, so a text of spaces counts as filled.
bool NullOrEmpty(const QVariant& v)
{
    return db::isNull(v) || db::toText(v).isEmpty();
}

}  // namespace

bool FileMatchesSchoolNumber(const core::App& app, const QString& path)
{
    const std::optional<QString> line = FirstLine(path);
    // Compared as text, untrimmed: a line that ends early or a number padded with blanks does not
    // equal the full school number.
    return line && line->mid(2, 6) == app.school.CurrentSchoolNumber;
}

bool CheckImportFileHeader(int kind, const QString& path)
{
    // Other kinds are refused before the file is opened.
    if (kind != 1)
        return false;
    const std::optional<QString> line = FirstLine(path);
    return line && NumberAt3To8(*line);
}

bool ContentMatchesSchoolNumber(const core::App& app, QByteArrayView content)
{
    return FirstLineOf(content).mid(2, 6) == app.school.CurrentSchoolNumber;
}

bool CheckImportContentHeader(int kind, QByteArrayView content)
{
    return kind == 1 && NumberAt3To8(FirstLineOf(content));
}

void TellAnotherSchoolsFile(core::App& app)
{
    // Only shows the box; ending the reading is left to the caller.
    app.ui.show({QStringLiteral("Andere Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!"),
                 QStringLiteral("Achtung"), platform::ui::Icon::Critical});
}

QString TrackForSchoolFormMarker(core::App& app, const QVariant& kennzeichen)
{
    if (NullOrEmpty(kennzeichen))
        return {};
    // The qualifier is needed: unqualified, the name would find this function first, and the text
    // would convert to a QVariant and call it again without end.
    return transfer::TrackForSchoolFormMarker(app, db::toText(kennzeichen));
}

QString SchoolFormMarkerForTrack(core::App& app, const QVariant& sgl, const QVariant& fachklasse)
{
    if (NullOrEmpty(sgl))
        return {};
    if (!app.db.KeyTablesDb)
        return QStringLiteral("?");
    const QString school = app.school.CurrentSchoolNumber;
    QString statement = QStringLiteral("SELECT Kennzeichen FROM SF_Kennzeichen WHERE SGL = ?");
    QVariantList params{db::toText(sgl)};
    // Placeholders are filled by position, so each parameter is appended in step with its
    // condition: track, then class, then school. With a class the college asks by all three;
    // without one, by track and school among rows whose class is Null. The class is trimmed only
    // for the test and bound as given.
    if (HasOwnSchoolFormMarkers(school)) {
        if (!db::isNull(fachklasse) && !db::toText(fachklasse).trimmed().isEmpty()) {
            statement += QStringLiteral(" AND Fachklasse = ?");
            params.append(db::toText(fachklasse));
        } else {
            statement += QStringLiteral(" AND IsNull(Fachklasse)");
        }
        statement += QStringLiteral(" AND SNR = ?");
        params.append(school);
    } else {
        // Keeps rows belonging to a single school out of every other school's answer; the class
        // plays no part here.
        statement += QStringLiteral(" AND IsNull(SNR)");
    }
    const auto marker = app.db.KeyTablesDb->scalar(statement, params);
    if (!marker.ok())
        return QStringLiteral("?");
    return db::isNull(marker.value()) ? QString() : db::toText(marker.value());
}

ImportStamp CurrentImportStamp(const core::App& app)
{
    // One clock reading serves both texts, so they cannot fall on either side of midnight. Calling
    // the two single functions below in turn reads the clock twice. Nine hours five minutes gives
    // "0905".
    const QDateTime now = app.now();
    return {now.toString(QStringLiteral("ddMMyy")), now.toString(QStringLiteral("HHmm"))};
}

QString CurrentDateDDMMYY(const core::App& app)
{
    return CurrentImportStamp(app).date;
}

QString CurrentTimeHHNN(const core::App& app)
{
    return CurrentImportStamp(app).time;
}

void LogImportingSoftware(core::App& app, const QString& form, const QString& software, const QString& version,
                          const ImportStamp& stamp)
{
    // SurveyDb must be set before the call; it is used without a test.
    db::Database& survey = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    const auto known = survey.countRows(
        QStringLiteral("SELECT zSNR FROM Satz20 WHERE zSNR = ? AND I20BELEG = ? AND I20SVS = ? AND I20SVSVR = ?"),
        {school, form, software, version});
    // A failed count also ends here, since adding a row then could double one already logged.
    if (!known.ok() || known.value() > 0)
        return;
    // The log row only tells which software sent the lines: a reading whose
    // lines are stored does not fail, nor is it undone, for the want of it.
    (void)survey.execute(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS, I20SVSVR, I20IDAT, I20IUHR) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         {school, form, software, version, stamp.date, stamp.time});
}

QString FormNameForRecordPrefix(const QString& code)
{
    // Several codes share a form name, so a name does not lead back to one code.
    static const QHash<QString, QString> names{
        {QStringLiteral("L61"), QStringLiteral("LID123")},
        {QStringLiteral("U71"), QStringLiteral("UVD223")},
        {QStringLiteral("U72"), QStringLiteral("Wahlpflichtunterricht")},
        {QStringLiteral("K81"), QStringLiteral("KLD323")},
        {QStringLiteral("S42"), QStringLiteral("SCD011")},
        {QStringLiteral("S43"), QStringLiteral("SCD011")},
        {QStringLiteral("S49"), QStringLiteral("SCD011")},
        {QStringLiteral("X94"), QStringLiteral("Wohnorte")},
        {QStringLiteral("X95"), QStringLiteral("Altersstruktur")},
        {QStringLiteral("K85"), QStringLiteral("Ausbildungsorte")},
        {QStringLiteral("V51"), QStringLiteral("SCD012")},
        {QStringLiteral("X90"), QStringLiteral("Deutschfördergruppen")},
        {QStringLiteral("X93"), QStringLiteral("Abiturergebnisse")},
        {QStringLiteral("X97"), QStringLiteral("Internat")},
        {QStringLiteral("X98"), QStringLiteral("Zuwanderungsgeschichte")},
        {QStringLiteral("B02"), QStringLiteral("Adressen")},
        {QStringLiteral("N03"), QStringLiteral("Gesamtdaten")},
    };
    return names.value(code);
}

bool RekeyClassNumbersInFile(core::App& app, int& classNumberOffset, const QString& source, const QString& target)
{
    // Other schools use the offset the caller passes in. Here it is overwritten before any file is
    // opened, so it stays changed even when the copy fails; a failed query or a college without
    // classes sets it to 0.
    if (app.school.IsVocationalCollege && app.db.SurveyDb) {
        // Class numbers are compared as texts, which matches numeric order only while they all
        // have three digits, as the zero padding below writes them.
        const auto max = app.db.SurveyDb->scalar(
            QStringLiteral("SELECT Max(K81KLAK) FROM Satz81 WHERE K81KLAK < '900' AND zSNR = ?"),
            {app.school.CurrentSchoolNumber});
        const std::optional<double> n = max.ok() ? db::toNumber(max.value()) : std::nullopt;
        classNumberOffset = n ? static_cast<qint16>(static_cast<int>(*n)) : 0;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = platform::text::splitLines(in.readAll());
    in.close();
    // A new copy holds the school's data: a data file's rights from its
    // first moment.
    if (!platform::files::ensureDataFile(target).ok())
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    static const QByteArrayList classTypes{"81", "82", "83", "95", "96"};
    int classNumber = 0;
    for (QByteArray line : lines) {
        // The type is the line's first two bytes; lines of other types are copied byte for byte.
        if (classTypes.contains(line.left(2))) {
            bool isNumber = false;
            const int n = line.mid(8, 3).trimmed().toInt(&isNumber);
            if (isNumber)
                classNumber = n;
            // Characters 55-56, counted from 0 here. A line too short to hold them gives an empty
            // text, which counts as 0 and so takes the offset.
            const QString part = QString::fromLatin1(line.mid(54, 2));
            const double partValue = db::vbaVal(part);
            if (partValue == 0)
                classNumber += classNumberOffset;
            // With an offset of 20, class "005" becomes "025" where characters 55-56 are "00", and
            // stays "005" where they are "01".
            QByteArray field = QByteArray::number(classNumber).rightJustified(3, '0');
            // A short line is filled up to the end of the class field, so that the replacement
            // lands on characters 9-11.
            while (line.size() < 11)
                line.append(' ');
            line.replace(8, 3, field);
        }
        out.write(line);
        out.write("\r\n");
    }
    // QSaveFile collects the lines in a temporary file and remembers a failed write, so the single
    // writes need no test: commit then returns False and the target keeps its former content.
    return out.commit();
}

}  // namespace transfer::reader
