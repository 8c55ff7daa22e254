/*
 * Imports a file of examination results in two stages. ImportAbiturFile has the file chosen and
 * checked and loads it into the staging table ABI; BuildAbiturRecordsFromImport then converts the
 * ABI rows in memory and replaces the current school's rows in Satz93 with them. The build reads
 * whatever ABI holds, so the load has to come first. The conversion functions turn single staging
 * values into stored ones, and AbiturBirthYear also serves the line layout, so the load checks
 * birth dates by the same rule the build applies.
 */
#include "imports/AbiturImport.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/StatusLine.h"
#include "imports/ImportContext.h"
#include "imports/ImportStaging.h"
#include "imports/ImportWindows.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "transfer/AbiturGrades.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace imports {

using platform::Status;

namespace {

// Null and empty text count as empty, blanks do not: " " is still a given value.
bool IsEmptyValue(const QVariant& value)
{
    return platform::db::isNull(value) || platform::db::toText(value).isEmpty();
}

// The date a text spells: day.month.year (two or four year digits) or
// year-month-day; an invalid date when it spells none.
QDate DateOfText(const QString& text)
{
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    if (const auto m = german.match(t); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two-digit years as the desktop reads them: 00-29 this century.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
        // QDate itself rejects impossible days: "31.02.2004" fits the pattern but gives an invalid
        // date, so callers have to test isValid().
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

// Subject field and type of a subject code, each code looked up once.
class SubjectLookup {
public:
    // The choice of table is made once from the current school number, so an instance must not
    // outlive a change of school.
    explicit SubjectLookup(core::App& app) : m_app(app), m_ownTable(core::IsSchoolWithOwnExaminationSubjects(app.school.CurrentSchoolNumber)) {}

    // Empty texts mean that nothing was found; the build stores them as null.
    struct Entry {
        QString field;
        QString type;
    };

    Entry of(const QString& code)
    {
        // Entries without a hit are cached too, so an unknown code does not query the key tables
        // again for each candidate.
        if (auto found = m_cache.constFind(code); found != m_cache.constEnd())
            return *found;
        Entry entry;
        if (platform::db::Database* keys = m_app.db.KeyTablesDb.get()) {
            const auto text = [&](const QString& statement) {
                // A failed query is treated like a missing subject and does not stop the import.
                const auto value = keys->scalar(statement, {code});
                return value.ok() ? platform::db::toText(value.value()) : QString();
            };
            if (m_ownTable) {
                // Only the subject field is read from this table; the type stays empty for these
                // schools.
                entry.field = text(QStringLiteral("SELECT Aufgabenfeld FROM [Abiturfächer184871] WHERE Fach = ?"));
            } else {
                entry.field = text(QStringLiteral("SELECT Aufgabenfeld FROM [Abiturfächer] WHERE Fach = ?"));
                entry.type = text(QStringLiteral("SELECT Fachtyp FROM [Abiturfächer] WHERE Fach = ?"));
            }
        }
        m_cache.insert(code, entry);
        return entry;
    }

private:
    core::App& m_app;
    bool m_ownTable;
    QHash<QString, Entry> m_cache;
};

// Keeps "no value" as null in the target columns instead of an empty string.
QVariant TextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

// Normalises a subject code to trimmed upper case and drops a trailing digit for certain first
// letters. Null and blank codes give an empty text.
QString AbiturSubject(const QVariant& code)
{
    if (platform::db::isNull(code))
        return {};
    const QString c = platform::db::toText(code).trimmed().toUpper();
    if (c.isEmpty())
        return {};
    static const QString letters = QStringLiteral("CEFGHIKLNOPRSTUZ");
    const bool letterAlone = c.size() == 1;
    // The digits 3 and 4 are kept as part of the code: "e1" becomes "E", while "E3" stays "E3".
    // "D1" also stays whole, because D is not among the letters listed above.
    const bool letterAndDigit = c.size() == 2 && c.at(1).isDigit() && c.at(1) != u'3' && c.at(1) != u'4';
    if (letters.contains(c.at(0)) && (letterAlone || letterAndDigit))
        return c.left(1);
    return c;
}

QString AbiturGrade(const QVariant& grade)
{
    if (platform::db::isNull(grade))
        return QStringLiteral("0,0");
    // A decimal comma is read as the decimal separator, as a point is.
    QString text = platform::db::toText(grade).trimmed();
    // Val reads only a point as decimal separator and stops at other characters, so "2,3" would
    // otherwise count as 2.
    text.replace(u',', u'.');
    return transfer::AbiturGradeText(platform::db::vbaVal(text));
}

// Returns the year as text, null when there is no birth date, or an error when the text gives no
// year. Texts longer than four characters are tried as a date, two digits get a century, and
// others are taken as they stand: "05.03.2004" gives "2004", "98" gives "1998", "2004" stays.
platform::Result<QVariant> AbiturBirthYear(const QVariant& birthDate)
{
    if (platform::db::isNull(birthDate))
        return QVariant();
    // Blanks around it are no part of the date; blanks alone are none.
    const QString text = platform::db::toText(birthDate).trimmed();
    if (text.isEmpty())
        return QVariant();
    QString year = text;
    if (text.size() > 4) {
        if (const QDate date = DateOfText(text); date.isValid())
            year = QString::number(date.year());
    } else if (text.size() == 2 && platform::text::AllDigits(text)) {
        // Comparing as text works here because both sides are exactly two digits long: "04" sorts
        // before "29" and becomes "2004".
        year = (text < u"29" ? QStringLiteral("20") : QStringLiteral("19")) + text;
    }
    // "xx" would become "19xx": what is no number is no year.
    if (!platform::text::AllDigits(year))
        return platform::Error{13, u"„" + text + u"“ ist weder ein Datum noch ein Geburtsjahr"};
    // Digits only are guaranteed at this point, but not a length of four.
    return QVariant(year);
}

// Chooses the track by school form. Forms "20" and "15" keep a given track and otherwise use a
// default: G9 for "15", and for "20" G9 or G8 depending on inG8List. A vocational college gets the
// value unchanged, even if empty. Every other form gets null, even when the file names a track.
QVariant AbiturTrack(const QString& schoolFormNumber, bool vocational, bool inG8List, const QVariant& track)
{
    const bool given = !IsEmptyValue(track);
    if (schoolFormNumber == u"20")
        return given ? track : QVariant(inG8List ? QStringLiteral("G9") : QStringLiteral("G8"));
    if (schoolFormNumber == u"15")
        return given ? track : QVariant(QStringLiteral("G9"));
    if (vocational)
        return track;
    return {};
}

// Rebuilds the current school's Satz93 rows from ABI. `skipped` holds zero-based row positions in
// ABI, not candidate numbers. `built` may be null; it becomes non-zero only after the commit.
Status BuildAbiturRecordsFromImport(core::App& app, const QList<int>& skipped, int* built)
{
    // Set before the first return, so a caller never reads an old count after a failure or an
    // empty table.
    if (built)
        *built = 0;
    platform::db::Database* admin = app.db.AdminDb.get();
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!admin || !survey)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    // A '***' left in place would be read as a track.
    if (const auto cleared = admin->execute(QStringLiteral("UPDATE ABI SET Gliederung = '' WHERE Gliederung = '***';"));
        !cleared.ok())
        return cleared.error();
    // Opened after the UPDATE above, so the walk sees the cleared tracks.
    auto opened = admin->openRecordset(QStringLiteral("ABI"));
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& abi = *opened.value();
    // An empty staging table counts as success and leaves the school's existing rows alone.
    if (abi.eof()) {
        core::SetStatusText(app.ui, QString());
        return {};
    }

    core::BusyScope busy(app.ui);
    const core::SchoolContext& school = app.school;
    const bool inG8List = !school.G8ListSchoolForm.isEmpty();
    SubjectLookup subjects(app);
    static const char* const subjectColumns[] = {"LK1", "LK2", "GKS", "GKM"};

    QList<QVariantList> rows;
    // Two counters run side by side: `index` counts every ABI row, `n` only those taken. With row
    // 1 of three skipped, rows 0 and 2 become "00001" and "00002", without a gap.
    int n = 1;
    int index = -1;
    if (Status walked = platform::db::ForEachRow(abi, [&] {
        if (skipped.contains(++index))
            return;
        core::SetStatusText(app.ui, QStringLiteral("Bearbeite Satz %1").arg(n), true);
        const auto value = [&](const char* column) { return abi.value(QLatin1String(column)); };
        // Values are appended by position. Their order must match `columns` and the placeholders
        // of the INSERT below, 23 in each; a new column has to be added in all three places.
        QVariantList row{school.CurrentSchoolNumber, QString::number(n).rightJustified(5, u'0')};
        row.append(AbiturTrack(school.SchoolFormNumber, school.IsVocationalCollege, inG8List, value("Gliederung")));
        if (school.IsVocationalCollege) {
            row.append(value("Fachklasse"));
            const QVariant certificate = value("Zeugnis");
            row.append(platform::db::isNull(certificate) ? QVariant() : QVariant(platform::db::toText(certificate).toUpper()));
        } else {
            // Two nulls hold the places of X93FK and X93ABGART; without them all later values
            // would move into the wrong columns.
            row.append(QVariant());
            row.append(QVariant());
        }
        const QVariant course = value("Bildungsgang");
        row.append(school.IsAdultEducationCollege && !platform::db::isNull(course)
                       ? QVariant(platform::db::toText(course).toUpper())
                       : QVariant());
        // Collected apart because the target order is four codes, then four fields, then four
        // types. For LK1 the code lands at position 6, its field at 10 and its type at 14.
        QVariantList fields, types;
        for (const char* column : subjectColumns) {
            const QString code = AbiturSubject(value(column));
            row.append(TextOrNull(code));
            const SubjectLookup::Entry entry = code.isEmpty() ? SubjectLookup::Entry{} : subjects.of(code);
            fields.append(TextOrNull(entry.field));
            types.append(TextOrNull(entry.type));
        }
        row += fields;
        row += types;
        row.append(AbiturGrade(value("Abiturnote")));
        row.append(value("Geschlecht"));
        // A birth date that gives no year leaves the year empty.
        const auto year = AbiturBirthYear(value("Geburtsdatum"));
        row.append(year.ok() ? year.value() : QVariant());
        const QVariant nationality = value("Staatsang");
        // The code "000" is stored as no nationality.
        row.append(platform::db::toText(nationality) == u"000" ? QVariant() : nationality);
        row.append(value("Pruefstatus"));
        rows.append(row);
        ++n;
    });
        !walked.ok())
        return walked;
    // With every line passed over there is nothing to put in place of the
    // school's candidates.
    if (rows.isEmpty()) {
        // Returning before the transaction matters: the DELETE below would otherwise empty the
        // school's rows with nothing to follow.
        core::SetStatusText(app.ui, QString());
        return {};
    }

    // A text too long for its field is not written, as a refused field
    // assignment leaves the field empty; the candidate is kept.
    static const QStringList columns{
        QStringLiteral("zSNR"),  QStringLiteral("X93SLN"), QStringLiteral("X93SGL"),  QStringLiteral("X93FK"),
        QStringLiteral("X93ABGART"), QStringLiteral("X93BKZ"), QStringLiteral("X93F1"), QStringLiteral("X93F2"),
        QStringLiteral("X93F3"), QStringLiteral("X93F4"),  QStringLiteral("X93F1A"),  QStringLiteral("X93F2A"),
        QStringLiteral("X93F3A"), QStringLiteral("X93F4A"), QStringLiteral("X93F1T"), QStringLiteral("X93F2T"),
        QStringLiteral("X93F3T"), QStringLiteral("X93F4T"), QStringLiteral("X93NOTE"), QStringLiteral("X93MW"),
        QStringLiteral("X93GEB"), QStringLiteral("X93NAT"), QStringLiteral("X93STAT")};
    // If the field list cannot be read, the length check is skipped and the rows go to the INSERT
    // as they are.
    if (const auto fields = survey->fields(QStringLiteral("Satz93")); fields.ok()) {
        QHash<QString, int> sizes;
        for (const auto& field : fields.value())
            if (field.type == platform::db::FieldType::Text && field.size > 0)
                sizes.insert(field.name.toLower(), field.size);
        // Names are compared in lower case on both sides, since the table may spell them
        // differently from `columns`. Fields that are not text, or have no size, are missing from
        // `sizes` and yield 0, which means no limit.
        for (QVariantList& row : rows)
            for (qsizetype i = 0; i < row.size() && i < columns.size(); ++i) {
                const int size = sizes.value(columns[i].toLower(), 0);
                // The value is dropped whole, not cut: with a field size of 3, a text of four
                // characters becomes null.
                if (size > 0 && !platform::db::isNull(row[i]) && platform::db::toText(row[i]).size() > size)
                    row[i] = QVariant();
            }
    }

    // The school's candidates are replaced whole or not at all.
    platform::db::Transaction transaction(*survey);
    // From here each step runs only while `s` is still good, so the first error skips the rest,
    // including the commit, and is what the caller gets.
    Status s = transaction.started();
    if (s.ok()) {
        // Limited to the current school number; rows of other schools in the same table stay.
        const auto deleted = survey->execute(QStringLiteral("DELETE * FROM Satz93 WHERE zSNR = ?;"), {school.CurrentSchoolNumber});
        s = deleted.ok() ? Status() : Status(deleted.error());
    }
    if (s.ok()) {
        const auto inserted = survey->executeMany(
            u"INSERT INTO Satz93 (" + columns.join(u", ") + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            rows);
        s = inserted.ok() ? Status() : Status(inserted.error());
    }
    if (s.ok())
        s = transaction.commit();
    if (s.ok() && built)
        *built = static_cast<int>(rows.size());
    core::SetStatusText(app.ui, QString());
    return s;
}

// Describes the checks on single columns while the file is read into ABI.
core::reading::LineLayout AbiturLineLayout()
{
    using core::reading::FieldKind;
    using core::reading::FieldRule;
    // Turns the result round for the layout: no value means the date is acceptable, a text is the
    // reason for refusing it. An empty birth date is acceptable, because AbiturBirthYear returns
    // null for it without an error.
    const auto birthYear = [](const QString& value) -> std::optional<QString> {
        const auto year = AbiturBirthYear(value);
        return year.ok() ? std::nullopt : std::optional<QString>(year.error().description);
    };
    core::reading::LineLayout layout;
    layout.fields = {
        FieldRule{QStringLiteral("IDNR"), FieldKind::Text, true},
        FieldRule{QStringLiteral("Geburtsdatum"), FieldKind::Text, false, 0, 0, {}, birthYear},
        FieldRule{QStringLiteral("Abiturnote"), FieldKind::Decimal},
        FieldRule{QStringLiteral("Pruefstatus"), FieldKind::Number},
    };
    return layout;
}

// Runs the whole import for the current school. Cancelled means no file was chosen; EndedEarly
// that the file was turned down or yielded nothing; Failed that loading or building went wrong.
// `windows` may be null, in which case no grid is refreshed.
AbiturImportResult ImportAbiturFile(core::App& app, ImportWindows* windows)
{
    ImportContextOf(app).ImportTableKind = 2;
    const QString path = ChooseImportFile(app, 22);
    if (path.isEmpty()) {
        core::SetStatusText(app.ui, QString());
        return AbiturImportResult::Cancelled;
    }
    core::BusyScope busy(app.ui);
    // Used by every return from here on, so that the progress text does not stay in the status
    // line.
    const auto ready = [&](AbiturImportResult result) {
        core::SetStatusText(app.ui, QString());
        return result;
    };
    // The header is compared only once the file has proved readable.
    if (RefuseUnreadableImportFile(app, path) || !CheckImportFileHeader(kAbiturHeader, path))
        return ready(AbiturImportResult::EndedEarly);
    if (!WriteSchemaSection(app, core::FileNameOfPath(path), true).ok())
        return ready(AbiturImportResult::EndedEarly);
    ShowImportingStatus(app, path);
    // Decided before the load, so a file of mixed character sets ends the import while ABI and
    // Satz93 are untouched by it.
    if (DecideCharacterSet(app, path, false) == CharsetDecision::Mixed)
        return ready(AbiturImportResult::EndedEarly);

    StagingLoad load = StagingLoadOfFile(path, QStringLiteral("IMPABI"), QStringLiteral("ABI"), kAbiturColumns);
    load.layout = AbiturLineLayout();
    StagingLoadReport report;
    // The report is a local variable that the load fills through this pointer; it must live until
    // the closing notice has been built from it.
    load.report = &report;
    const auto loaded = LoadStagingTable(app, load);
    if (!loaded.ok())
        return ready(AbiturImportResult::Failed);
    // Nothing taken, which the load said: the school's results stay.
    if (loaded.value() == StagingLoaded::NothingTaken)
        return ready(AbiturImportResult::EndedEarly);

    AbiturImportResult result = AbiturImportResult::Imported;
    int built = 0;
    // An empty skip list: every row that reached ABI is built.
    Status s = BuildAbiturRecordsFromImport(app, {}, &built);
    if (!s.ok()) {
        app.ui.show({QStringLiteral("Die Prüfungsergebnisse konnten nicht übernommen werden.\n%1").arg(s.error().description),
                     QStringLiteral("Datenimport"), platform::ui::Icon::Critical});
        // No return here: the grids below are bound again after a failed build as well.
        result = AbiturImportResult::Failed;
    } else {
        // What was read and what was not, so that no line goes unsaid.
        const QString taken = built == 0   ? QStringLiteral("Es wurde kein Prüfungsergebnis eingelesen.")
                              : built == 1 ? QStringLiteral("Davon wurde 1 Prüfungsergebnis eingelesen.")
                                           : QStringLiteral("Davon wurden %1 Prüfungsergebnisse eingelesen.").arg(built);
        // Refused lines turn the notice into a warning even when other results were imported.
        app.ui.inform(core::reading::ClosingNotice(path, report.linesRead, taken, report.refused, report.logFailure),
                      QStringLiteral("Datenimport"),
                      report.refused.isEmpty() ? platform::ui::Icon::Information : platform::ui::Icon::Warning);
    }

    // Open grids are bound again because the build replaced the rows they show. Only the form for
    // the current kind of school is considered, and only if it is loaded.
    if (windows) {
        const QVariantList school{app.school.CurrentSchoolNumber};
        if (app.school.IsVocationalCollege) {
            if (app.forms.isLoaded(QStringLiteral("frmABIERBK")))
                windows->BindGrid(QStringLiteral("frmABIERBK"), QStringLiteral("Grid1"),
                                  QStringLiteral("Select zSNR, X93SLN, X93SGL, X93FK, X93ABGART, X93GEB, X93MW, X93NAT, X93AS, "
                                                 "X93STAT, X93NOTE, X93MEMO, HFehler, MFehler, Hinweis, geprüft, erstellt, "
                                                 "geaendert, aktiv from Satz93 WHERE zSNR = ? order by x93sln;"),
                                  school);
        } else if (app.forms.isLoaded(QStringLiteral("frmABIERGA"))) {
            windows->BindGrid(QStringLiteral("frmABIERGA"), QStringLiteral("Grid1"),
                              QStringLiteral("Select zsnr, x93sln, x93bkz, x93sgl, x93geb, x93mw, x93nat, x93as, x93f1, x93f1a, "
                                             "x93f1t, x93f2, x93f2a, x93f2t, x93f3, x93f3a, x93f3t, x93f4, x93f4a, x93f4t, "
                                             "x93stat, x93note, x93memo, hfehler, mfehler, hinweis, geprüft, erstellt, "
                                             "geaendert, aktiv from satz93 WHERE zSNR = ? order by x93sln;"),
                              school);
        }
    }
    return ready(result);
}

}  // namespace imports
