#include "imports/TeachingLineImports.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/FileHelpers.h"
#include "core/StatusLine.h"
#include "core/reading/ImportFileText.h"
#include "imports/ImportContext.h"
#include "imports/ImportHelpers.h"
#include "imports/ImportStaging.h"
#include "imports/ImportWindows.h"
#include "imports/TeachingUnitBuilder.h"
#include "imports/TimeModelSwitch.h"
#include "maintenance/Backup.h"
#include "maintenance/CatalogueMigrations.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/files/Files.h"
#include "platform/textdriver/DelimitedText.h"
#include "platform/ui/MessageService.h"
#include "surveys/lid/TeacherHours.h"
#include "transfer/reader/ReaderLookups.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordLineCheck.h"
#include "transfer/reader/TeachingRecordReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace imports {

using platform::Status;
using platform::ui::Icon;

namespace {

// The teaching-distribution windows; the first loaded one is the one the
// user works in (only one is open at a time).
QString LoadedTeachingWindow(const core::App& app)
{
    for (const char* form : {"frmUVD223", "frmUVD223BK", "frmUVD223FW", "frmUVD223WB"})
        if (app.forms.isLoaded(QLatin1String(form)))
            return QLatin1String(form);
    return {};
}

// A field of the line from a 1-based position, as cut.
QString Cut(const QString& line, int position, int width)
{
    return transfer::reader::CutText(line, position, width);
}

}  // namespace

// --- pure parts ---------------------------------------------------------------

std::optional<QString> RecordVersionForLineLength(int length)
{
    if (length >= 98)
        return QStringLiteral("V710");
    if (length == 97)
        return QStringLiteral("V670");
    if (length >= 56)
        return QStringLiteral("V660");
    return std::nullopt;
}

UvdFileRoute ScanUvdFileRoute(const QStringList& lines)
{
    UvdFileRoute route;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(u"70"))
            continue;
        route.recordFile = true;
        route.fileMinutesPerUnit = platform::db::vbaVal(Cut(lines[i], 9, 2)) == 45.0 ? 45 : 1;
        route.version = RecordVersionForLineLength(i + 1 < lines.size() ? static_cast<int>(lines[i + 1].size()) : 0);
        break;
    }
    return route;
}

QByteArray QuoteDecimalHoursText(const QByteArray& bytes, bool* unchanged)
{
    bool same = true;
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    int hoursColumn = -1;
    bool header = true;
    qsizetype position = 0;
    while (position < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', position);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        QByteArray line = bytes.mid(position, end - position);
        position = end;
        QByteArray ending;
        if (line.endsWith("\r\n"))
            ending = "\r\n";
        else if (line.endsWith('\n'))
            ending = "\n";
        line.chop(ending.size());

        const QList<QByteArray> fields = line.split(';');
        if (header) {
            header = false;
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const QByteArray name = fields[i].toUpper();
                if (name == "WOSTD" || name == "\"WOSTD\"") {
                    hoursColumn = static_cast<int>(i);
                    break;
                }
            }
            out += line + ending;
            continue;
        }
        const bool quoted = hoursColumn >= 0 && hoursColumn < fields.size() && fields[hoursColumn].size() >= 2
                            && fields[hoursColumn].startsWith('"') && fields[hoursColumn].endsWith('"');
        if (hoursColumn < 0 || hoursColumn >= fields.size() || !fields[hoursColumn].contains(',') || quoted) {
            out += line + ending;
            continue;
        }
        QByteArray rewritten;
        for (qsizetype i = 0; i < fields.size(); ++i)
            rewritten += (i == hoursColumn ? '"' + fields[i] + '"' : fields[i]) + ';';
        out += rewritten + ending;
        same = false;
    }
    if (unchanged)
        *unchanged = same;
    return out;
}

std::optional<ExternDatLayout> ExternDatLayoutOfLength(int length)
{
    if (length == 24 || length == 64)
        return ExternDatLayout::Short;
    if (length == 27 || length == 67)
        return ExternDatLayout::Long;
    return std::nullopt;
}

core::reading::LineLayout ExternDatLineLayout(int length, bool vocational)
{
    core::reading::LineLayout layout;
    layout.shape = core::reading::LineLayout::Shape::Fixed;
    layout.lengths = {24, 27, 64, 67};
    layout.maxLength = 67;
    const std::optional<ExternDatLayout> kind = ExternDatLayoutOfLength(length);
    if (!kind)
        return layout;
    const auto add = [&layout](const char* column, int position, int width) {
        layout.fields.append(core::reading::FieldRule{QLatin1String(column), core::reading::FieldKind::Text, false,
                                                      position, width, {}, {}});
    };
    const bool isLong = *kind == ExternDatLayout::Long;
    // From Gruppe on, the long layout stands three characters further right.
    const int shift = isLong ? 3 : 0;
    if (isLong) {
        add("Klasse", 1, 6);
        add("TKM", 7, 1);
    } else if (vocational) {
        add("Klasse", 1, 3);
        add("TKM", 4, 1);
    } else {
        add("Klasse", 1, 4);
    }
    add("Gruppe", 5 + shift, 2);
    add("Wstd", 7 + shift, 2);
    add("Fach", 9 + shift, 4);
    add("Lehrer", 13 + shift, 4);
    add("Schueler", 17 + shift, 2);
    add("Dummy", 19 + shift, 2);
    add("Fremde", 21 + shift, 1);
    add("Bildungsgang", 22 + shift, 3);
    if (length == 64 || length == 67) {
        add("Produktname", 25 + shift, 20);
        add("Produktversion", 45 + shift, 20);
    }
    return layout;
}

namespace {

// The columns of EXTERN_DAT, in the order they are written.
const QStringList& ExternDatColumns()
{
    static const QStringList columns{QStringLiteral("Klasse"),       QStringLiteral("TKM"),
                                     QStringLiteral("Gruppe"),       QStringLiteral("Wstd"),
                                     QStringLiteral("Fach"),         QStringLiteral("Lehrer"),
                                     QStringLiteral("Schueler"),     QStringLiteral("Dummy"),
                                     QStringLiteral("Fremde"),       QStringLiteral("Bildungsgang"),
                                     QStringLiteral("Produktname"),  QStringLiteral("Produktversion")};
    return columns;
}

// The row of a line its layout passed, from the fields the layout cut:
// Klasse trimmed, the others as cut, a column the layout does not cut Null.
StagedRow ExternDatRow(const core::reading::LineLayout& layout, const QStringList& fields)
{
    StagedRow row;
    for (const QString& column : ExternDatColumns())
        row.insert(column, QVariant());
    for (qsizetype i = 0; i < layout.fields.size() && i < fields.size(); ++i) {
        const QString& column = layout.fields.at(i).name;
        row.insert(column, column == u"Klasse" ? fields.at(i).trimmed() : fields.at(i));
    }
    return row;
}

}  // namespace

StagedRow CutExternDatLine(const QString& line, ExternDatLayout layout, bool vocational)
{
    // The line's length tells its layout; a line of another length is cut
    // as the caller asks, at the length of that layout without software.
    int length = static_cast<int>(line.size());
    if (ExternDatLayoutOfLength(length) != layout)
        length = layout == ExternDatLayout::Long ? 27 : 24;
    const core::reading::LineLayout cut = ExternDatLineLayout(length, vocational);
    QStringList fields;
    for (const core::reading::FieldRule& rule : cut.fields)
        fields.append(line.mid(rule.position - 1, rule.width));
    return ExternDatRow(cut, fields);
}

namespace {

// An Extern.dat row under the names of UVD's columns, for the unit check.
StagedRow AsUvdRow(const StagedRow& row)
{
    StagedRow out;
    out.insert(QStringLiteral("Klasse"), row.value(QStringLiteral("Klasse")));
    out.insert(QStringLiteral("Fach"), row.value(QStringLiteral("Fach")));
    out.insert(QStringLiteral("Lehrer"), row.value(QStringLiteral("Lehrer")));
    out.insert(QStringLiteral("WoStd"), row.value(QStringLiteral("Wstd")));
    out.insert(QStringLiteral("SchGes"), row.value(QStringLiteral("Schueler")));
    out.insert(QStringLiteral("SchWeibl"), row.value(QStringLiteral("Dummy")));
    return out;
}

}  // namespace

ExternDatFile ParseExternDat(const QString& text, bool vocational)
{
    QList<StagedRow> cut;
    StagingLoadReport read;
    QStringList lineTexts;
    // A line ends at CR LF, a lone CR or a lone LF, as every reader cuts
    // its lines: a file of CR-only ends is not one long line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        lineTexts.append(line);
        // An empty line (also the end of the last line) carries nothing.
        if (line.isEmpty())
            continue;
        ++read.linesRead;
        const int number = static_cast<int>(i) + 1;
        // The layout of the line's length checks it and cuts its fields.
        const core::reading::LineLayout layout = ExternDatLineLayout(static_cast<int>(line.size()), vocational);
        const core::reading::CheckedLine checked = core::reading::CheckLine(layout, number, line);
        if (!checked.ok()) {
            read.refused.append(*checked.refused);
            continue;
        }
        cut.append(ExternDatRow(layout, checked.fields));
        read.rowLines.append(number);
    }
    QList<StagedRow> asUvd;
    asUvd.reserve(cut.size());
    for (const StagedRow& row : cut)
        asUvd.append(AsUvdRow(row));
    const UvdLineCheck units = CheckUvdTextLines(asUvd, read, vocational, false);

    ExternDatFile file;
    file.report.linesRead = read.linesRead;
    file.report.refused = units.notes;
    // Every line not taken goes to the log as it stands in the file.
    for (core::reading::RefusedLine& note : file.report.refused)
        if (note.text.isEmpty() && note.line >= 1 && note.line <= lineTexts.size())
            note.text = lineTexts.at(note.line - 1);
    const QSet<int> refused(units.refusedRows.cbegin(), units.refusedRows.cend());
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (refused.contains(static_cast<int>(i)))
            continue;
        file.rows.append(cut.at(i));
        file.report.rowLines.append(read.rowLines.at(i));
    }
    return file;
}

// The width of a teaching line's teacher code (U71LEHK).
constexpr int kTeacherCodeWidth = 4;

namespace {

// Where a line stands among the teaching units: a main line opens a unit,
// a follow line belongs to the unit before; of a line the reader refused
// it may not be known.
enum class UnitPlace { Head, Follow, Unknown };

// A line with subject and teacher opens a unit (a main line, or one that
// lost its class and is refused as such); every other line follows the
// main line before it.
UnitPlace PlaceOf(const QString& subject, const QString& teacher)
{
    return !subject.trimmed().isEmpty() && !teacher.trimmed().isEmpty() ? UnitPlace::Head : UnitPlace::Follow;
}

// What can still be read of a line the text reader refused: its fields as
// far as they can be split (a quote never closed leaves those before it),
// found by the file's column names. With class, subject and teacher read,
// the line's place is theirs; a line that names its own class but ends
// before its subject or teacher opens a unit of its own; anything else is
// not known.
UnitPlace PlaceOfRefusedLine(const core::reading::RefusedLine& refused, const StagingLoadReport& file)
{
    if (file.columns.isEmpty() || refused.text.isEmpty())
        return UnitPlace::Unknown;
    QStringList fields;
    QString reason;
    // A failed split keeps the fields before the quote that was never closed.
    if (!platform::textdriver::splitDelimitedLine(refused.text, file.delimiter, &fields, &reason) && fields.isEmpty())
        return UnitPlace::Unknown;
    const auto field = [&](QStringView name) -> std::optional<QString> {
        for (qsizetype i = 0; i < file.columns.size() && i < fields.size(); ++i)
            if (file.columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return fields.at(i).trimmed();
        return std::nullopt;
    };
    const auto klasse = field(u"Klasse");
    const auto fach = field(u"Fach");
    const auto lehrer = field(u"Lehrer");
    if (klasse && fach && lehrer)
        return PlaceOf(*fach, *lehrer);
    if (klasse && !klasse->isEmpty())
        return UnitPlace::Head;
    return UnitPlace::Unknown;
}

}  // namespace

UvdLineCheck CheckUvdTextLines(const QList<StagedRow>& rows, const StagingLoadReport& file, bool vocational,
                               bool refusePlaceholderUnits)
{
    struct Entry {
        int line = 0;
        int row = -1;  // -1: a line the text reader refused
        UnitPlace place = UnitPlace::Unknown;
    };
    QList<Entry> entries;
    for (qsizetype i = 0; i < rows.size(); ++i)
        entries.append({i < file.rowLines.size() ? file.rowLines.at(i) : 0, static_cast<int>(i),
                        PlaceOf(TrimmedText(col(rows.at(i), "Fach")), TrimmedText(col(rows.at(i), "Lehrer")))});
    for (const core::reading::RefusedLine& refused : file.refused)
        if (std::none_of(entries.cbegin(), entries.cend(), [&](const Entry& e) { return e.line == refused.line; }))
            entries.append({refused.line, -1, PlaceOfRefusedLine(refused, file)});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.line < b.line; });
    // A line of which nothing tells its place belongs to the unit it stands
    // in when follow lines come after it: the unit goes whole with it, as
    // its follow lines would otherwise land in another. Before a main line,
    // or at the end, it is refused alone and the unit before stays.
    UnitPlace next = UnitPlace::Head;
    for (qsizetype k = entries.size() - 1; k >= 0; --k) {
        Entry& e = entries[k];
        if (e.place == UnitPlace::Unknown)
            e.place = next == UnitPlace::Follow ? UnitPlace::Follow : UnitPlace::Head;
        else
            next = e.place;
    }

    // The subject the builder writes for a main line.
    auto subjectCode = [&](const StagedRow& row) {
        const QVariant fach = col(row, "Fach");
        return (vocational ? textOf(fach) : TrimmedText(fach)).left(2).toUpper();
    };
    QStringList numberColumns{QStringLiteral("WoStd"), QStringLiteral("SchGes")};
    if (!vocational)
        numberColumns.append(QStringLiteral("SchWeibl"));

    UvdLineCheck out;
    qsizetype start = 0;
    while (start < entries.size()) {
        // The unit: the line that opens it and the lines up to the next
        // one; the lines before the first main line are one of their own.
        qsizetype end = start + 1;
        while (end < entries.size() && entries.at(end).place != UnitPlace::Head)
            ++end;
        QList<core::reading::RefusedLine> broken;
        for (qsizetype k = start; k < end; ++k) {
            const Entry& e = entries.at(k);
            if (e.row < 0) {
                for (const core::reading::RefusedLine& refused : file.refused)
                    if (refused.line == e.line)
                        broken.append(refused);
                continue;
            }
            const StagedRow& row = rows.at(e.row);
            for (const QString& column : numberColumns) {
                const QVariant value = col(row, column);
                if (!StagedNumber(value).ok())
                    broken.append({e.line, {}, column, core::reading::NotANumberReason(TrimmedText(value)), {}});
            }
            // The teacher's code goes into a field of four characters; a
            // longer one would be stored as no teacher at all.
            if (const QString teacher = textOf(col(row, "Lehrer")); teacher.size() > kTeacherCodeWidth)
                broken.append({e.line, {}, QStringLiteral("Lehrer"), core::reading::TooLongReason(teacher, kTeacherCodeWidth), {}});
            // Only another teacher of the unit stands without class and
            // subject; a line with a subject and no class has lost its class.
            if (TrimmedText(col(row, "Klasse")).isEmpty() && !TrimmedText(col(row, "Fach")).isEmpty())
                broken.append({e.line, {}, QStringLiteral("Klasse"),
                               QStringLiteral("fehlt bei einer Zeile mit Fach (nur eine weitere Lehrkraft steht ohne "
                                              "Klasse und Fach)"),
                               {}});
        }
        const Entry& head = entries.at(start);
        const bool placeholder = refusePlaceholderUnits && head.row >= 0 && head.place == UnitPlace::Head
                                 && LineKindOf(col(rows.at(head.row), "Klasse"), col(rows.at(head.row), "Fach"),
                                               col(rows.at(head.row), "Lehrer")) == LineKind::Main
                                 && subjectCode(rows.at(head.row)) == u"XX";
        if (!broken.isEmpty()) {
            out.notes += broken;
            QList<int> brokenLines;
            for (const core::reading::RefusedLine& note : broken)
                brokenLines.append(note.line);
            for (qsizetype k = start; k < end; ++k) {
                const Entry& e = entries.at(k);
                if (e.row >= 0)
                    out.refusedRows.append(e.row);
                if (!brokenLines.contains(e.line))
                    out.notes.append({e.line, {}, QString(),
                                      QStringLiteral("gehört zur selben Unterrichtseinheit wie Zeile %1 und wird mit ihr "
                                                     "nicht übernommen")
                                          .arg(brokenLines.first()),
                                      {}});
            }
        } else if (placeholder) {
            // Refused like a broken unit: its lines never reach the staged
            // rows the correction pass folds and rounds.
            out.notes.append({head.line, {}, QStringLiteral("Fach"),
                              u"„" + TrimmedText(col(rows.at(head.row), "Fach"))
                                  + u"“ ist das Platzhalterfach; die Unterrichtseinheit wird nicht übernommen",
                              {}});
            out.refusedRows.append(head.row);
            for (qsizetype k = start + 1; k < end; ++k) {
                out.notes.append({entries.at(k).line, {}, QString(),
                                  QStringLiteral("gehört zur Unterrichtseinheit im Platzhalterfach aus Zeile %1 und wird "
                                                 "mit ihr nicht übernommen")
                                      .arg(head.line),
                                  {}});
                if (entries.at(k).row >= 0)
                    out.refusedRows.append(entries.at(k).row);
            }
        }
        start = end;
    }
    std::stable_sort(out.notes.begin(), out.notes.end(),
                     [](const core::reading::RefusedLine& a, const core::reading::RefusedLine& b) {
                         return a.line < b.line;
                     });
    return out;
}

// --- the UVD file -------------------------------------------------------------

platform::Result<bool> QuoteDecimalHours(const QString& path)
{
    const QString real = platform::files::resolve(path);
    const auto original = platform::files::readFile(real);
    if (!original.ok())
        return original.error();
    bool unchanged = true;
    const QByteArray rewritten = QuoteDecimalHoursText(original.value(), &unchanged);
    // The copy first: the file is replaced only once its original is kept.
    if (Status s = platform::files::writeFileAtomic(real + QStringLiteral(".bak"), original.value()); !s.ok())
        return s.error();
    if (Status s = platform::files::writeFileAtomic(real, rewritten); !s.ok())
        return s.error();
    return unchanged;
}

Status RemovePlaceholderSubjectUnits(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("Die Erhebungsdatenbank ist nicht geöffnet.")};
    platform::db::Transaction transaction(*app.db.SurveyDb);
    if (!transaction.started().ok())
        return transaction.started();
    if (Status s = DeletePlaceholderSubjectUnits(*app.db.SurveyDb, app.school.CurrentSchoolNumber); !s.ok())
        return s;
    return transaction.commit();
}

namespace {

// The teaching window the user works in, if one is loaded, and the windows
// service that brings it up to date.
struct TeachingWindow {
    QString form;
    ImportWindows* windows = nullptr;
};

// The loaded teaching window, its column of findings hidden while its lines
// are replaced under it.
TeachingWindow HideFindingsOfTheWindow(core::App& app, const TeachingLineImportServices& services)
{
    TeachingWindow window{LoadedTeachingWindow(app), nullptr};
    window.windows = window.form.isEmpty() ? nullptr : services.windows;
    if (window.windows)
        window.windows->SetColumnVisible(window.form, QStringLiteral("Grid1"), QStringLiteral("FEHLER"), false);
    return window;
}

// Every teaching line, and the line of the file's time model, against its
// layout before anything is asked or written; a refused line, and the rest
// of its unit, is named in the closing notice and never read. A file of an
// older version (the route tells it by the length of its lines) has its
// fields where the reader cuts them for that version.
transfer::reader::CheckedRecordFile CheckTeachingRecordLines(core::App& app, const transfer::reader::RecordFileText& text,
                                                             const transfer::reader::RecordFileValues& values,
                                                             StagingLoadReport* report)
{
    transfer::reader::CheckedRecordFile checked = transfer::reader::CheckRecordFile(
        text, app.school.CurrentSchoolNumber, values, app, {QStringLiteral("70"), QStringLiteral("71")});
    if (report) {
        // A refused line of the time model counts as a line read, as it is
        // named among the refused ones.
        report->linesRead = transfer::reader::RecordLinesOf(text, {QStringLiteral("71")})
                            + static_cast<int>(std::count_if(checked.refused.cbegin(), checked.refused.cend(),
                                                             [](const core::reading::RefusedLine& r) {
                                                                 return r.recordType == u"70";
                                                             }));
        report->refused = checked.refused;
    }
    return checked;
}

// The school's model and the window as they were before the import.
void PutBackModelAndWindow(core::App& app, const TeachingWindow& window)
{
    const int stored = ImportContextOf(app).StoredTimeModel;
    if (stored != 0) {
        app.school.MinutesPerUnit = stored;
        app.school.UnitsPerLessonHour = 45 / stored;
    }
    if (window.windows)
        window.windows->SetColumnVisible(window.form, QStringLiteral("Grid1"), QStringLiteral("FEHLER"), true);
    core::EndBusy(app.ui);
}

// Either answer changes the school's lines (and the model switch below the
// teacher data): the question comes before anything is touched, the lines
// the check refused named just before it. False when the user ended the
// import there with Escape, which is said.
bool AskWhetherTheLinesGoFirst(core::App& app, transfer::reader::RecordFileValues& values, const QString& shownFile,
                               const QList<core::reading::RefusedLine>& refused)
{
    app.UserCancelled = false;
    values.TeachingDeleteAnswer = transfer::reader::AskTeachingDeleteFirst(app, values, true, [&] {
        transfer::reader::ShowRefusedBeforeTheQuestion(app, shownFile, refused, QStringLiteral("Datenimport"));
    });
    if (values.TeachingDeleteAnswer)
        return true;
    app.UserCancelled = false;
    return false;
}

// Record 71 read into the school's lines by the answer already given.
// Rejected lines are not kept on this road.
void ReadTeachingRecords(core::App& app, const transfer::reader::RecordFileText& lines,
                         transfer::reader::RecordFileValues& values, const TeachingLineImportServices& services)
{
    const transfer::reader::RejectedLineSink sink = values.Protokoll;
    values.Protokoll = {};
    transfer::reader::ReaderCall call{app, lines, values, &services.reading};
    transfer::reader::ReadSatz71(call, true);
    values.Protokoll = sink;
    values.TeachingDeleteAnswer.reset();
}

// The teaching window shows the lines read, in the school's model now.
void ShowTheLinesInTheWindow(core::App& app, const TeachingWindow& window)
{
    if (!window.windows)
        return;
    const bool hours = app.school.MinutesPerUnit == 45;
    const QString& form = window.form;
    window.windows->BindGrid(form, QStringLiteral("Grid1"), QString(), {});
    window.windows->SetColumnVisible(form, QStringLiteral("Grid1"), QStringLiteral("FEHLER"), true);
    window.windows->SetGridCaption(form, QStringLiteral("Grid1"),
                                   hours ? QStringLiteral("UVD223 - Angaben in Unterrichtseinheiten zu 45 Minuten")
                                         : QStringLiteral("UVD223 - Angaben in Minuten"));
    window.windows->SetColumnCaption(form, QStringLiteral("Grid1"), QStringLiteral("U71WST"),
                                     QStringList{QStringLiteral("Wo-"), QStringLiteral("chen-"),
                                                 hours ? QStringLiteral("Std.") : QStringLiteral("Min."),
                                                 QStringLiteral("120")}
                                         .join(platform::text::CrLf));
}

// The weekly hours of the lines read count as their counted hours, and the
// teachers' hours follow the lines.
void CountTheWeeklyHours(core::App& app)
{
    if (app.db.SurveyDb)
        core::ShowFailureOf(app, QStringLiteral("Fehler beim Übernehmen der Wochenstunden"),
                            app.db.SurveyDb->execute(
                                QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST WHERE zSNR = ? And U71WST > 0;"),
                                {app.school.CurrentSchoolNumber}));
    surveys::lid::UpdateTeacherWeeklyHours(app);
}

// The window's delete button is there while the school has lines.
void ShowTheDeleteButton(core::App& app, const TeachingWindow& window)
{
    if (!window.windows || !app.db.SurveyDb)
        return;
    const auto rows = app.db.SurveyDb->countRows(QStringLiteral("SELECT zSNR FROM Satz71 WHERE zSNR = ?"),
                                                 {app.school.CurrentSchoolNumber});
    window.windows->SetDeleteButtonVisible(window.form, rows.ok() && rows.value() > 0);
}

}  // namespace

TeachingImportResult ImportUVDRecordFile(core::App& app, const transfer::reader::RecordFileText& text,
                                         const QString& shownFile, const TeachingLineImportServices& services,
                                         StagingLoadReport* report)
{
    ImportContext& context = ImportContextOf(app);
    transfer::reader::RecordFileValues& values = context.RecordFile;
    const TeachingWindow window = HideFindingsOfTheWindow(app, services);
    context.ImportSource = 3;
    values.ImportSource = 3;
    values.FileHourFieldWidth = 7;
    const transfer::reader::CheckedRecordFile checked = CheckTeachingRecordLines(app, text, values, report);
    // A file that brings no teaching line to take (every one refused, or
    // none at all) asks nothing and deletes nothing: nothing of it would be
    // taken.
    if (!checked.takes({QStringLiteral("71")})) {
        PutBackModelAndWindow(app, window);
        return TeachingImportResult::EndedEarly;
    }
    if (!AskWhetherTheLinesGoFirst(app, values, shownFile, checked.refused)) {
        PutBackModelAndWindow(app, window);
        app.ui.inform(maintenance::ImportCancelledText(), QStringLiteral("Datenimport"));
        return TeachingImportResult::Declined;
    }
    // The teacher data follow the teaching lines' model before the lines
    // come in; when they cannot, the lines are read into the school's.
    TakeFileTimeModel(app, values.FileMinutesPerUnit, context.StoredTimeModel, QStringLiteral("LID"), services.windows);
    ReadTeachingRecords(app, checked.kept, values, services);
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Umschlüsseln der Bildungsgänge"),
                        maintenance::RecodeCourseOfEducation(app, QStringLiteral("Abteilungsdaten")));
    ShowTheLinesInTheWindow(app, window);
    CountTheWeeklyHours(app);
    ShowTheDeleteButton(app, window);
    app.ui.processEvents();
    return TeachingImportResult::Imported;
}

QString NoTimeModelRecordText(const QString& path)
{
    return u"Die Datei '" + QDir::toNativeSeparators(path)
           + u"' enthält Zeilen der Satzart 71, aber keine Satzart 70 mit dem Zeitmodell der Unterrichtsverteilung. "
             u"Es wurde nichts eingelesen.";
}

QString TeachingLinesReadNotice(const QString& path, qint64 lines)
{
    const QString what = lines == 0   ? QStringLiteral("wurde keine Zeile")
                         : lines == 1 ? QStringLiteral("wurde 1 Zeile")
                                      : u"wurden " + QString::number(lines) + u" Zeilen";
    return u"Aus der Datei '" + path + u"' " + what + u" der Unterrichtsverteilung eingelesen.";
}

namespace {

// The highest id any teaching line ever had: the lines an import writes get
// higher ones, also where they replace the school's lines.
QVariant HighestTeachingLineId(core::App& app)
{
    if (!app.db.SurveyDb)
        return {};
    const auto highest = app.db.SurveyDb->scalar(QStringLiteral("SELECT Max(U71SatzID) FROM Satz71"));
    return highest.ok() ? highest.value() : QVariant();
}

// The staged lines of the text file checked against the file; the broken
// units leave the staging table before anything is built, in one rewrite.
// The notes name every line not taken.
platform::Result<QList<core::reading::RefusedLine>> RefuseBrokenUvdLines(core::App& app, const StagingLoadReport& file)
{
    const auto staged = ReadStagedRows(app, StagingTable::Uvd);
    if (!staged.ok())
        return staged.error();
    if (file.rowLines.size() != staged.value().size())
        return platform::Error{3011, QStringLiteral("Die eingelesenen Zeilen lassen sich den Zeilen der Datei nicht "
                                                    "zuordnen.")};
    const UvdLineCheck check = CheckUvdTextLines(staged.value(), file, app.school.IsVocationalCollege);
    if (!check.refusedRows.isEmpty()) {
        const QSet<int> refused(check.refusedRows.cbegin(), check.refusedRows.cend());
        QList<StagedRow> kept;
        for (qsizetype i = 0; i < staged.value().size(); ++i)
            if (!refused.contains(static_cast<int>(i)))
                kept.append(staged.value().at(i));
        if (Status s = RewriteStagingTable(app, StagingTable::Uvd, kept, false); !s.ok())
            return s.error();
        if (Status s = NumberStagingRows(app, QStringLiteral("UVD")); !s.ok())
            return s.error();
    }
    return check.notes;
}

// The lines the unit check refused join the load's refused lines in the
// log, each as it stands in the file; a log that cannot be written is told
// in the closing notice.
void LogUnitRefusals(core::App& app, const QList<core::reading::RefusedLine>& notes, StagingLoadReport& report)
{
    QSet<int> logged;
    for (const core::reading::RefusedLine& r : report.refused)
        logged.insert(r.line);
    QList<core::reading::RefusedLine> more;
    for (core::reading::RefusedLine note : notes) {
        if (logged.contains(note.line))
            continue;
        const qsizetype row = report.rowLines.indexOf(note.line);
        if (note.text.isEmpty() && row >= 0 && row < report.rowTexts.size())
            note.text = report.rowTexts.at(row);
        more.append(note);
    }
    if (more.isEmpty() || !app.db.AdminDb || !report.logFailure.isEmpty())
        return;
    if (const Status written = core::reading::LogRefusedLines(*app.db.AdminDb, more, false); !written.ok())
        report.logFailure = written.error().description;
}

// Tells how many teaching lines the import added to the school and, for a
// text file, the closing notice of its lines read, taken and refused; a
// count that fails shows its failure in place of the number.
void ShowTeachingLinesRead(core::App& app, const QString& path, const QVariant& highestBefore,
                           const std::optional<StagingLoadReport>& textFile,
                           const QList<core::reading::RefusedLine>& notTaken)
{
    if (!app.db.SurveyDb)
        return;
    const auto added = app.db.SurveyDb->scalar(
        QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ? AND U71SatzID > ?"),
        {app.school.CurrentSchoolNumber, highestBefore.isNull() ? QVariant(0) : highestBefore});
    if (!added.ok()) {
        app.ui.show({u"Die eingelesenen Zeilen der Unterrichtsverteilung konnten nicht gezählt werden:\n"
                         + added.error().description,
                     QStringLiteral("Datenimport"), Icon::Warning});
        return;
    }
    const qint64 count = added.value().toLongLong();
    const QString text =
        textFile ? core::reading::ClosingNotice(
                       path, textFile->linesRead,
                       count == 1 ? QStringLiteral("1 Zeile der Unterrichtsverteilung wurde in die Daten der Schule "
                                                   "eingelesen.")
                                  : QStringLiteral("%1 Zeilen der Unterrichtsverteilung wurden in die Daten der Schule "
                                                   "eingelesen.")
                                        .arg(count),
                       notTaken, textFile->logFailure)
                 : TeachingLinesReadNotice(path, count);
    app.ui.inform(text, QStringLiteral("Datenimport"), notTaken.isEmpty() ? Icon::Information : Icon::Warning);
}

// How the reading of a chosen UVD file ended, for the steps every reading
// ends with: the clean-up of the units in "XX" and the closing notice.
struct UvdReadingEnd {
    TeachingImportResult result = TeachingImportResult::Imported;
    // Ended before the file was read into the school (refused whole, another
    // school's, no UVD file, Escape at the question, nothing to take), with
    // its own word: nothing is cleaned up and nothing more is said.
    bool early = false;
    // The lines read are told at the end: an import that says nothing leaves
    // the user guessing whether it did anything.
    bool tellLinesRead = false;
    // The lines of the file not taken, each with its reason, and what the
    // load of a text file read.
    QList<core::reading::RefusedLine> notTaken;
    std::optional<StagingLoadReport> textFile;
};

UvdReadingEnd EndedBeforeReading(TeachingImportResult result)
{
    UvdReadingEnd end;
    end.result = result;
    end.early = true;
    return end;
}

// The chosen file, opened once: its lines, and the route that reads them.
struct OpenedUvdFile {
    platform::Result<transfer::reader::RecordFileText> text;
    // Why the record reading refuses the file's bytes, where it does.
    std::optional<platform::Error> refusedAsRecordFile;
    UvdFileRoute route;
};

// The file opened as every record file is: its bytes in code page 1252, a
// UTF-8 file re-encoded and its byte-order mark dropped (so that its first
// line still carries the school number in characters 3-8). A file the
// record reading refuses (an empty or binary file, UTF-16, a character of
// code 0, UTF-8 that 1252 cannot hold) is looked at as it stands: the text
// route refuses it, or the record route names why.
OpenedUvdFile OpenUvdFile(const QString& path)
{
    const auto opened = transfer::reader::OpenRecordFile(path);
    OpenedUvdFile file{opened.ok() ? opened : transfer::reader::RecordFileText::load(path),
                       opened.ok() ? std::nullopt : std::optional<platform::Error>(opened.error()), {}};
    file.route = ScanUvdFileRoute(file.text.ok() ? file.text.value().lines() : QStringList());
    return file;
}

// A record file refused whole (a character of code 0 in it, UTF-8 that 1252
// cannot hold) is named once and read no further: nothing of it is taken.
UvdReadingEnd RefuseTheWholeFile(core::App& app, const platform::Error& refusal)
{
    app.ui.setBusyCursor(false);
    app.ui.show({refusal.description, QStringLiteral("Achtung"), Icon::Warning});
    Ready(app);
    return EndedBeforeReading(TeachingImportResult::EndedEarly);
}

// The school reads a record file in the file's model, and the reader cuts
// its lines in the version the route found.
void ReadInTheFilesModel(core::App& app, const UvdFileRoute& route)
{
    ImportContext& context = ImportContextOf(app);
    transfer::reader::RecordFileValues& values = context.RecordFile;
    values.FileMinutesPerUnit = route.fileMinutesPerUnit;
    values.FileUnitsPerLessonHour = 45 / route.fileMinutesPerUnit;
    if (route.version)
        values.FileVersionCode = *route.version;
    context.StoredTimeModel = StoredMinutesPerUnit(app);
    app.school.MinutesPerUnit = route.fileMinutesPerUnit;
}

// Whether the file's first line carries the logged-in school's number.
bool IsTheSchoolsFile(const core::App& app, const transfer::reader::RecordFileText& text)
{
    return text.lines().value(0).mid(2, 6) == app.school.CurrentSchoolNumber;
}

// Another school's file is refused whole; the school keeps its model.
UvdReadingEnd RefuseAnotherSchoolsFile(core::App& app)
{
    app.ui.setBusyCursor(false);
    transfer::reader::TellAnotherSchoolsFile(app);
    if (const int stored = ImportContextOf(app).StoredTimeModel; stored != 0)
        app.school.MinutesPerUnit = stored;
    Ready(app);
    return EndedBeforeReading(TeachingImportResult::EndedEarly);
}

// The record-file route: the school's number, then record 71 read by
// ImportUVDRecordFile. Escape at its question, or a file that brings no
// line to take, ends the reading there: nothing was touched, and nothing
// may be after it. A file of which nothing was taken names its refused
// lines.
UvdReadingEnd ReadUvdRecordFile(core::App& app, const QString& path, const OpenedUvdFile& file,
                                const TeachingLineImportServices& services)
{
    ReadInTheFilesModel(app, file.route);
    ShowImportingStatus(app, path);
    // The record reader cuts the lines itself and reads no schema section; a
    // failed write has been shown.
    (void)WriteSchemaSection(app, core::FileNameOfPath(path), false);
    const transfer::reader::RecordFileText& text = file.text.value();
    if (!IsTheSchoolsFile(app, text))
        return RefuseAnotherSchoolsFile(app);
    StagingLoadReport report;
    const TeachingImportResult read = ImportUVDRecordFile(app, text, path, services, &report);
    if (read == TeachingImportResult::EndedEarly)
        app.ui.inform(core::reading::ClosingNotice(path, report.linesRead, {}, report.refused),
                      QStringLiteral("Datenimport"), Icon::Warning);
    Ready(app);
    if (read != TeachingImportResult::Imported)
        return EndedBeforeReading(read);
    UvdReadingEnd end;
    end.tellLinesRead = true;
    // A file read whole keeps its one-line notice; one with refused lines
    // counts them and names each.
    end.notTaken = report.refused;
    if (!report.refused.isEmpty())
        end.textFile = report;
    return end;
}

// The text file looked at before it is loaded: its bytes, its header, the
// text reader's settings for it and its character set. False when the
// import ends here, having said why where there is something to say.
bool PrepareUvdTextFile(core::App& app, const QString& path,
                        const platform::Result<transfer::reader::RecordFileText>& text)
{
    if (RefuseUnreadableImportFile(app, path))
        return false;
    if (!CheckImportFileHeader(kUvdTextHeader, path)) {
        // A record file without its record 70 has no time model to read its
        // hours in: it is no text file either, and is not read, which is
        // said.
        if (text.ok() && transfer::reader::RecordLinesOf(text.value(), {QStringLiteral("71")}) > 0)
            app.ui.show({NoTimeModelRecordText(path), QStringLiteral("Datenimport"), Icon::Warning});
        return false;
    }
    if (!WriteSchemaSection(app, core::FileNameOfPath(path), true).ok())
        return false;
    ImportContextOf(app).TextIsam.insert(QStringLiteral("MaxScanrows"), QStringLiteral("1"));
    ShowImportingStatus(app, path);
    return DecideCharacterSet(app, path, false) != CharsetDecision::Mixed;
}

// The text file loaded into the staging table UVD, a second time once its
// decimal hours are quoted. Nothing when it could not be, which has been
// shown; NothingTaken, also said, when the file brought no line to take.
std::optional<StagingLoaded> LoadUvdTextFile(core::App& app, const QString& path, StagingLoadReport& report)
{
    StagingLoad load = StagingLoadOfFile(path, QStringLiteral("IMPUVD"), QStringLiteral("UVD"), kUvdColumns);
    load.report = &report;
    const auto first = LoadStagingTable(app, load);
    if (!first.ok())
        return std::nullopt;
    if (first.value() == StagingLoaded::NothingTaken)
        return StagingLoaded::NothingTaken;
    const auto quoted = QuoteDecimalHours(path);
    if (!quoted.ok()) {
        app.ui.show({QStringLiteral("Die Datei '%1' konnte nicht umgeschrieben werden.\n%2").arg(path, quoted.error().description),
                     QStringLiteral("Datenimport"), Icon::Critical});
        return std::nullopt;
    }
    if (quoted.value())
        return StagingLoaded::Rows;
    const auto second = LoadStagingTable(app, load);
    if (!second.ok())
        return std::nullopt;
    return second.value();
}

// The broken units of the loaded text file leave the staging table, their
// lines named and logged. Nothing when the lines could not be checked,
// which has been shown.
std::optional<QList<core::reading::RefusedLine>> RefuseBrokenUnits(core::App& app, const QString& path,
                                                                   StagingLoadReport& report)
{
    const auto refused = RefuseBrokenUvdLines(app, report);
    if (!refused.ok()) {
        app.ui.show({QStringLiteral("Die Zeilen der Datei '%1' konnten nicht geprüft werden.\n%2")
                         .arg(path, refused.error().description),
                     QStringLiteral("Datenimport"), Icon::Critical});
        return std::nullopt;
    }
    LogUnitRefusals(app, refused.value(), report);
    return refused.value();
}

// The staged lines built into the school's teaching lines by the builder of
// the school's kind; the lines not taken are named before its question.
TeachingImportOutcome BuildTeachingLinesOfTheText(core::App& app, const QString& path,
                                                  const QList<core::reading::RefusedLine>& notTaken,
                                                  const TeachingLineImportServices& services)
{
    TeachingImportServices builders;
    builders.windows = services.formWindows;
    builders.recodeCourseOfEducation = maintenance::RecodeCourseOfEducation;
    builders.beforeTheQuestion = [&] {
        transfer::reader::ShowRefusedBeforeTheQuestion(app, path, notTaken, QStringLiteral("Datenimport"));
    };
    return app.school.IsVocationalCollege ? BuildUVDFromUVDFileVocational(app, builders)
                                          : BuildUVDFromUVDFile(app, builders);
}

// The text route: the file checked, loaded, its broken units refused, and
// only after a good load built into the school's lines, with the teachers'
// hours recomputed.
UvdReadingEnd ReadUvdTextFile(core::App& app, const QString& path, const OpenedUvdFile& file,
                              const TeachingLineImportServices& services)
{
    if (!PrepareUvdTextFile(app, path, file.text)) {
        Ready(app);
        return EndedBeforeReading(TeachingImportResult::EndedEarly);
    }
    StagingLoadReport report;
    const std::optional<StagingLoaded> staged = LoadUvdTextFile(app, path, report);
    // Nothing taken, which the load said: the lines staged from an earlier
    // file are not built into the school's teaching lines.
    if (staged == StagingLoaded::NothingTaken) {
        Ready(app);
        return EndedBeforeReading(TeachingImportResult::EndedEarly);
    }
    bool loaded = staged.has_value();
    (void)NumberStagingRows(app, QStringLiteral("UVD"));
    UvdReadingEnd end;
    if (loaded) {
        if (const auto notTaken = RefuseBrokenUnits(app, path, report)) {
            end.notTaken = *notTaken;
            end.textFile = report;
        } else {
            loaded = false;
        }
    }
    Ready(app);
    if (!loaded) {
        end.result = TeachingImportResult::Failed;
        return end;
    }
    // A build that ended with its own message (nothing staged, the user's
    // No, a failure) is not told as lines read.
    const TeachingImportOutcome built = BuildTeachingLinesOfTheText(app, path, end.notTaken, services);
    // Escape at the builder's question: it said that nothing changed, so
    // neither the teachers' hours nor the school's units in "XX" are
    // touched.
    if (built.cancelled)
        return EndedBeforeReading(TeachingImportResult::Declined);
    surveys::lid::UpdateTeacherWeeklyHours(app);
    end.tellLinesRead = built.completed;
    return end;
}

// The chosen file read by the route its lines tell.
UvdReadingEnd ReadUvdFile(core::App& app, const QString& path, const TeachingLineImportServices& services)
{
    core::BusyScope busy(app.ui);
    const OpenedUvdFile file = OpenUvdFile(path);
    ImportContextOf(app).UVDFileIsRecordFile = file.route.recordFile;
    if (!file.route.recordFile)
        return ReadUvdTextFile(app, path, file, services);
    if (file.refusedAsRecordFile)
        return RefuseTheWholeFile(app, *file.refusedAsRecordFile);
    return ReadUvdRecordFile(app, path, file, services);
}

// The school's teaching units in the placeholder subject "XX" go; a failure
// is shown.
void RemovePlaceholderUnitsOrSay(core::App& app)
{
    if (Status s = RemovePlaceholderSubjectUnits(app); !s.ok())
        app.ui.show({QStringLiteral("Die Unterrichtseinheiten im Fach \"XX\" konnten nicht entfernt werden.\n%1")
                         .arg(s.error().description),
                     QStringLiteral("Fehler"), Icon::Critical});
}

// The closing notice: the lines the import added and those it did not take;
// after a reading that ended with a message of its own, only the lines not
// taken.
void TellWhatWasRead(core::App& app, const QString& path, const QVariant& highestBefore, const UvdReadingEnd& end)
{
    if (end.tellLinesRead)
        ShowTeachingLinesRead(app, path, highestBefore, end.textFile, end.notTaken);
    else if (!end.notTaken.isEmpty())
        app.ui.inform(core::reading::ClosingNotice(path, end.textFile ? end.textFile->linesRead : 0, {}, end.notTaken,
                                                   end.textFile ? end.textFile->logFailure : QString()),
                      QStringLiteral("Datenimport"), Icon::Warning);
}

}  // namespace

TeachingImportResult ImportUVDFile(core::App& app, const TeachingLineImportServices& services)
{
    ImportContextOf(app).ImportTableKind = 1;
    const QString path = ChooseImportFile(app, 20);
    if (path.isEmpty()) {
        // Here a cancelled dialog leaves UserCancelled clear and an empty
        // name sets it: the caller's clean-up runs after both, and so does
        // the clean-up of the units in "XX".
        app.UserCancelled = !app.UserCancelled;
        RemovePlaceholderUnitsOrSay(app);
        return TeachingImportResult::Cancelled;
    }
    const QVariant highestBefore = HighestTeachingLineId(app);
    const UvdReadingEnd end = ReadUvdFile(app, path, services);
    if (end.early)
        return end.result;
    RemovePlaceholderUnitsOrSay(app);
    TellWhatWasRead(app, path, highestBefore, end);
    return end.result;
}

// --- Extern.dat ---------------------------------------------------------------

Status CopyExternDatToUVD(core::App& app)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    platform::db::Transaction transaction(*db);
    if (!transaction.started().ok())
        return transaction.started();
    if (const auto emptied = db->execute(QStringLiteral("DELETE * FROM UVD;")); !emptied.ok())
        return emptied.error();
    const auto copied = db->execute(QStringLiteral(
        "INSERT INTO UVD ( Klasse, TKM, Kursart, WoStd, Fach, Lehrer, SchGes, SchWeibl, Fremde, Produktname, "
        "Produktversion, Bildungsgang ) SELECT DISTINCTROW EXTERN_DAT.Klasse, EXTERN_DAT.TKM, EXTERN_DAT.Gruppe, "
        "EXTERN_DAT.Wstd, EXTERN_DAT.Fach, EXTERN_DAT.Lehrer, EXTERN_DAT.Schueler, EXTERN_DAT.Dummy, "
        "EXTERN_DAT.Fremde, EXTERN_DAT.Produktname, EXTERN_DAT.Produktversion, EXTERN_DAT.Bildungsgang FROM "
        "EXTERN_DAT;"));
    if (!copied.ok())
        return copied.error();
    return transaction.commit();
}

TeachingImportResult ImportExternDat(core::App& app, int layout)
{
    ImportContextOf(app).ImportTableKind = 2;
    const QString path = ChooseImportFile(app, layout == 0 ? 24 : 25);
    if (path.isEmpty()) {
        // Without a file the caller must not build from the rows of an
        // earlier one.
        app.UserCancelled = true;
        return TeachingImportResult::Cancelled;
    }
    core::BusyScope busy(app.ui);
    ShowImportingStatus(app, path);
    // The lines are cut by ParseExternDat, which reads no schema section; a
    // failed write has been shown.
    (void)WriteSchemaSection(app, core::FileNameOfPath(path), false);

    auto fail = [&](const platform::Error& e) {
        app.ui.show({QStringLiteral("Die Datei '%1' konnte nicht importiert werden.\n%2").arg(path, e.description),
                     QStringLiteral("EXTERN.DAT einlesen"), Icon::Critical});
        app.UserCancelled = true;
        Ready(app);
        return TeachingImportResult::Failed;
    };
    const auto bytes = platform::files::readFile(platform::files::resolve(path));
    if (!bytes.ok())
        return fail(bytes.error());
    // The whole file is read and checked before anything is written.
    const auto text = core::reading::AsCp1252Bytes(bytes.value(), path);
    if (!text.ok()) {
        app.ui.show({text.error().description, QStringLiteral("EXTERN.DAT einlesen"), Icon::Warning});
        app.UserCancelled = true;
        Ready(app);
        return TeachingImportResult::EndedEarly;
    }
    ExternDatFile file = ParseExternDat(platform::text::fromCp1252(text.value()), app.school.IsVocationalCollege);

    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return fail(platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")});
    // The refused lines of this reading join the log: the last record-file
    // reading's lines stay there. A log that cannot be written is told in
    // the notice, which names every line.
    const auto logRefused = [&] {
        if (const Status logged = core::reading::LogRefusedLines(*db, file.report.refused, false); !logged.ok())
            file.report.logFailure = logged.error().description;
    };
    // Without a line taken the lines staged before stay, and there is
    // nothing to build: the school's teaching lines stay as they are, and
    // no question about them is asked.
    if (file.rows.isEmpty()) {
        logRefused();
        app.ui.show({core::reading::NothingTakenNotice(path, file.report.linesRead, file.report.refused,
                                                       file.report.logFailure),
                     QStringLiteral("EXTERN.DAT einlesen"), Icon::Warning});
        app.UserCancelled = true;
        Ready(app);
        return TeachingImportResult::EndedEarly;
    }
    // The lines, their copy in UVD and its numbers together, or nothing.
    platform::db::Transaction transaction(*db);
    Status s = transaction.started();
    if (s.ok()) {
        const auto emptied = db->execute(QStringLiteral("DELETE * FROM EXTERN_DAT;"));
        s = emptied.ok() ? Status() : Status(emptied.error());
    }
    if (s.ok()) {
        const QStringList& columns = ExternDatColumns();
        QList<QVariantList> values;
        values.reserve(file.rows.size());
        for (const StagedRow& row : file.rows) {
            QVariantList one;
            for (const QString& column : columns)
                one.append(row.value(column));
            values.append(one);
        }
        const auto inserted = db->executeMany(u"INSERT INTO EXTERN_DAT (" + columns.join(u", ")
                                                  + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                              values);
        s = inserted.ok() ? Status() : Status(inserted.error());
    }
    if (s.ok())
        s = CopyExternDatToUVD(app);
    if (s.ok())
        s = NumberStagingRows(app, QStringLiteral("UVD"));
    if (s.ok())
        s = transaction.commit();
    if (!s.ok())
        return fail(s.error());
    logRefused();
    const int taken = static_cast<int>(file.rows.size());
    app.ui.show({core::reading::ClosingNotice(path, file.report.linesRead,
                                              taken == 1 ? QStringLiteral("1 Zeile steht zur Übernahme in die "
                                                                          "Unterrichtsverteilung bereit.")
                                                         : QStringLiteral("%1 Zeilen stehen zur Übernahme in die "
                                                                          "Unterrichtsverteilung bereit.")
                                                               .arg(taken),
                                              file.report.refused, file.report.logFailure),
                 QStringLiteral("EXTERN.DAT einlesen"),
                 file.report.refused.isEmpty() ? Icon::Information : Icon::Warning});
    Ready(app);
    return TeachingImportResult::Imported;
}

}  // namespace imports
