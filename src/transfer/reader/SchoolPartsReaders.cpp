/*
 * Takes the school-level records 03, 04, 05 and 20 of a transfer file into the survey database for
 * the current school. Records 03 and 05 go line by line through a TableStore into their tables,
 * while record 20 feeds the software log and then prunes its old rows. Record 04 takes two steps:
 * ReadSatz04 only notes new sections in a text property of the survey database, and
 * WritePendingSchoolSections later turns that note into directory rows and empties it. Both go
 * through PendingSchoolSections, so the format of the note has a single parser.
 */
#include "transfer/reader/SchoolPartsReaders.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/ReaderLookups.h"

#include <algorithm>

namespace transfer::reader {

namespace db = platform::db;

namespace {

// Built during static initialisation. The order between source files is not fixed there, so a
// static initialiser elsewhere must not call Record03Layout() or Record05Layout().
const ReaderLayout kRecord03 = ReaderLayoutOf(layouts::Record03());
const ReaderLayout kRecord05 = ReaderLayoutOf(layouts::Record05());

// The schools whose further sections carry their track.
bool IsTrackSchool(const core::App& app)
{
    // One-letter forms are padded with a blank to two characters. The comparison is exact, so "G"
    // without its blank would not match.
    static const QStringList forms{QStringLiteral("G "), QStringLiteral("H "), QStringLiteral("V "),
                                   QStringLiteral("R "), QStringLiteral("PS"), QStringLiteral("SK"),
                                   QStringLiteral("GE"), QStringLiteral("GM"), QStringLiteral("GY")};
    return forms.contains(app.school.SchoolForm)
           || core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber);
}

}  // namespace

const ReaderLayout& Record03Layout() { return kRecord03; }
const ReaderLayout& Record05Layout() { return kRecord05; }

// The replace flag is ignored: lines are appended in either mode, each under a new running number.
// A file that fails the version check leaves the table untouched.
void ReadSatz03(ReaderCall& call, bool)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb || !call.values.isVersion(kVersion730) || call.file.firstRun(QStringLiteral("03")).count == 0)
        return;
    TableStore rows(app, *app.db.SurveyDb, TableTarget{QStringLiteral("Satz03"), ApplyMode::Append, {}, {}});
    // The highest number in use. It outlives the single line because both callbacks capture it by
    // reference.
    int number = 0;
    // Taken once before the run, so that the rows of one file share the same time.
    const QDateTime changed = app.now();
    ReadRecordRun(
        call, QStringLiteral("03"), OneWritePerLine(),
        [&]() -> platform::Status {
            // The school's highest running number; the column holds text.
            const auto stored = app.db.SurveyDb->firstColumn(QStringLiteral("SELECT B03LfdNr FROM Satz03 WHERE zSNR = ?"),
                                                             {app.school.CurrentSchoolNumber});
            // Compared as numbers, since a text maximum would rank "9" above "10". Stored "2", "9"
            // and "10" leave 10 here, and the first line gets "11"; without stored rows the
            // numbering starts at "1".
            if (stored.ok())
                for (const QVariant& v : stored.value())
                    number = std::max(number, static_cast<int>(db::vbaVal(db::toText(v))));
            return rows.open();
        },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), false, 0};
            PlainRecord row = CutLine(line, kRecord03, context);
            row.set(QStringLiteral("B03LfdNr"), QString::number(number + 1));
            row.set(QStringLiteral("B03belegname"), FormNameForRecordPrefix(db::toText(row.value(QStringLiteral("B03BELEG")))));
            row.set(QStringLiteral("geändert"), changed);
            const auto stored = rows.store(row);
            // The number is used up only by a stored row, so a rejected line leaves no gap: after
            // 10, a stored, a failed and a stored line give 11, none and 12.
            if (stored.ok())
                ++number;
            return StoredLineOutcome(stored, row);
        });
}

namespace {

// The property of KVQPC.MDB per school: one line a section,
// "<1 with track, else 0>\t<track>\t<focus>".
QString pendingSectionsProperty(const core::App& app)
{
    return u"SchulformenOffen_" + app.school.CurrentSchoolNumber;
}

// How many of the school's directory rows are that section. A section
// without a track or focus may stand with an empty text or with none at all
// (rows made while the school had another form): both are the same
// section, never a second one.
platform::Result<qint64> sectionRows(db::Database& directory, const QString& school, const PendingSchoolSection& section)
{
    // The placeholders are positional, hence track and focus are each passed twice. A focus "X"
    // matches only "X", an empty one matches both '' and Null. Without a track the SGL column is
    // not looked at, so a row with any track and the same focus counts as found.
    return section.withTrack
               ? directory.countRows(QStringLiteral("SELECT SNR FROM WeitereSF WHERE SNR = ? AND "
                                                    "(SGL = ? OR (IsNull(SGL) AND ? = '')) AND "
                                                    "(FSP = ? OR (IsNull(FSP) AND ? = ''))"),
                                     {school, section.track, section.track, section.focus, section.focus})
               : directory.countRows(QStringLiteral("SELECT SNR FROM WeitereSF WHERE SNR = ? AND "
                                                    "(FSP = ? OR (IsNull(FSP) AND ? = ''))"),
                                     {school, section.focus, section.focus});
}

// A section with a track and one without are never the same here, even with equal focus. Tracks
// are compared only when both sections carry one.
bool sameSection(const PendingSchoolSection& a, const PendingSchoolSection& b)
{
    return a.withTrack == b.withTrack && (!a.withTrack || a.track == b.track) && a.focus == b.focus;
}

}  // namespace

// Collects the new sections first, then writes the note once, and reports the rejected lines at
// the end. The flag is ignored, as sections are only ever added.
void ReadSatz04(ReaderCall& call, bool)
{
    core::App& app = call.app;
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("04"));
    db::Database* directory = run.count > 0 ? core::SchoolSectionsDb(app) : nullptr;
    if (!directory || run.count == 0 || !app.db.SurveyDb)
        return;
    // Both conditions must hold: a track school reading a file older than V690 gets its sections
    // without a track.
    const bool withTrack = IsTrackSchool(app) && call.values.orNewer(u"V690");
    const bool primary = app.school.SchoolForm == u"G ";
    const FieldDef& trackField = layouts::Record04().at(9);
    const FieldDef& focusField = layouts::Record04().at(12);
    core::SetStatusText(app.ui, ReadingStatusText(QStringLiteral("04")), true);
    QList<std::pair<QString, QString>> rejected;
    const QString& own = app.school.CurrentSchoolNumber;
    // An unreadable note does not end the run. Each line of this school is then rejected with that
    // error, and as nothing gets noted, the unreadable text is not overwritten.
    auto pending = PendingSchoolSections(app);
    QList<PendingSchoolSection> sections = pending.ok() ? pending.value() : QList<PendingSchoolSection>();
    QStringList noted;  // the lines of the sections this file adds
    for (int i = 0; i < run.count; ++i) {
        const QString& line = call.file.lines()[run.first + i];
        const QString school = CutText(line, 3, 6);
        // Another school's section is not this school's to add.
        if (school != own) {
            rejected.append({line, ForeignSchoolLineReason(own)});
            continue;
        }
        if (!pending.ok()) {
            rejected.append({line, pending.error().description});
            continue;
        }
        // Trimmed and in capitals, because sameSection compares exactly: " a" and "A" have to give
        // one section.
        const PendingSchoolSection section{withTrack, withTrack ? CutField(line, trackField).toUpper().trimmed() : QString(),
                                           CutField(line, focusField).toUpper().trimmed()};
        // A line without a focus counts only where the track alone makes a section. Track "A" with
        // a blank focus is kept for form "R " from V690 on, but passed over for form "G " and
        // wherever no track is cut.
        if (section.focus.isEmpty() && !(withTrack && !primary))
            continue;
        const auto found = sectionRows(*directory, school, section);
        if (!found.ok()) {
            rejected.append({line, found.error().description});
            continue;
        }
        // Already in the directory or in the note. The list grows with each accepted line, so a
        // repeat within the same file is caught as well; it is passed over without a rejection.
        if (found.value() > 0
            || std::any_of(sections.cbegin(), sections.cend(),
                           [&section](const PendingSchoolSection& s) { return sameSection(s, section); }))
            continue;
        sections.append(section);
        noted.append(line);
    }
    // The property is replaced as a whole, so the text repeats the sections noted earlier along
    // with the new ones. Without a new section it is not written at all.
    if (!noted.isEmpty()) {
        QStringList text;
        for (const PendingSchoolSection& s : std::as_const(sections))
            text.append(QString(s.withTrack ? u'1' : u'0') + u'\t' + s.track + u'\t' + s.focus);
        // Noted with the school's tables in the unit: a line whose section
        // cannot be noted is not taken.
        if (const platform::Status written = app.db.SurveyDb->setProperty(pendingSectionsProperty(app), text.join(u'\n'));
            !written.ok())
            for (const QString& line : std::as_const(noted))
                rejected.append({line, written.error().description});
    }
    for (const auto& [line, reason] : rejected)
        call.values.reject(line, reason);
    core::SetStatusText(app.ui, QString());
}

// A missing property and an empty one both give an empty list. One malformed line fails the whole
// call, so that no caller works with, or writes back, part of a note.
platform::Result<QList<PendingSchoolSection>> PendingSchoolSections(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const std::optional<QVariant> stored = app.db.SurveyDb->property(pendingSectionsProperty(app));
    QList<PendingSchoolSection> sections;
    if (!stored)
        return sections;
    for (const QString& line : stored->toString().split(u'\n', Qt::SkipEmptyParts)) {
        // Empty parts are kept here, unlike in the split into lines: "0", an empty track and "X"
        // must still count as three fields.
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3 || (fields.at(0) != u"0" && fields.at(0) != u"1"))
            return platform::Error{3021, u"Unlesbare Markierung der Schulformen der Schule: " + line};
        sections.append({fields.at(0) == u"1", fields.at(1), fields.at(2)});
    }
    return sections;
}

// Repeatable: sections already in the directory are skipped, and an empty note succeeds without
// asking for the directory.
platform::Status WritePendingSchoolSections(core::App& app)
{
    const auto pending = PendingSchoolSections(app);
    if (!pending.ok())
        return pending.error();
    if (pending.value().isEmpty())
        return {};
    db::Database* directory = core::SchoolSectionsDb(app);
    if (!directory)
        return platform::Error{3420, QStringLiteral("SCHULVER.MDB ist nicht geöffnet.")};
    const QString& school = app.school.CurrentSchoolNumber;
    {
        db::Transaction transaction(*directory);
        if (!transaction.started().ok())
            return transaction.started();
        for (const PendingSchoolSection& section : pending.value()) {
            // Looked up again, as the directory may have changed since the note was made, and rows
            // added in this loop count too. If the note holds track "A" with focus "X" and then
            // focus "X" without a track, the first is inserted and the second is found.
            const auto found = sectionRows(*directory, school, section);
            if (!found.ok())
                return found.error();
            if (found.value() > 0)
                continue;
            // Without a track the SGL column is left out of the insert; sectionRows accepts an
            // empty text or Null there.
            const auto added =
                section.withTrack
                    ? directory->execute(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, ?, ?)"),
                                         {school, section.track, section.focus})
                    : directory->execute(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES (?, ?)"),
                                         {school, section.focus});
            if (!added.ok())
                return added.error();
        }
        if (const platform::Status committed = transaction.commit(); !committed.ok())
            return committed;
    }
    // Cleared only after the commit. If an insert fails, the note stays for another attempt; if
    // only the clearing fails, the next call finds the rows and adds none.
    return app.db.SurveyDb->setProperty(pendingSectionsProperty(app), QString());
}

// Works in replace mode whatever the flag says.
void ReadSatz05(ReaderCall& call, bool)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb || call.file.firstRun(QStringLiteral("05")).count == 0)
        return;  // without a line the stored contact person stays
    TableStore rows(app, *app.db.SurveyDb, TableTarget{QStringLiteral("Satz05"), ApplyMode::Replace, {}, {}});
    ReadRecordRun(
        call, QStringLiteral("05"), OneWritePerLine(), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), true, 0};
            const PlainRecord row = CutLine(line, kRecord05, context);
            return StoredLineOutcome(rows.store(row), row);
        });
}

// For a form code outside the list nothing is logged and nothing deleted. For a listed one the old
// log rows go even when the file has no 20 line.
void ReadSatz20(ReaderCall& call, const QString& formCode)
{
    static const QStringList forms{QStringLiteral("KLD"), QStringLiteral("LID"), QStringLiteral("UVD"),
                                   QStringLiteral("SCD011"), QStringLiteral("SCD012")};
    core::App& app = call.app;
    db::Database* survey = app.db.SurveyDb.get();
    if (!survey || !forms.contains(formCode))
        return;
    const QString school = app.school.CurrentSchoolNumber;
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("20"));
    const RecordLayout& layout = layouts::Record20();
    if (run.count > 0) {
        core::SetStatusText(app.ui, ReadingStatusText(QStringLiteral("20")), true);
        for (int i = 0; i < run.count; ++i) {
            const QString& line = call.file.lines()[run.first + i];
            const QString form = CutField(line, layout.at(9));
            // Lines of another school or form are passed over without a rejection. The form is
            // trimmed only for this comparison and goes to the log as it was cut.
            if (CutText(line, 3, 6) != school || form.trimmed() != formCode)
                continue;
            const QString software = CutField(line, layout.at(15));
            const QString version = CutField(line, layout.at(35));
            LogImportingSoftware(app, form, software, version,
                                 {CutField(line, layout.at(55)), CutField(line, layout.at(61))});
        }
    }
    // The log rows of earlier years, and of the default-data year before May.
    const QString year = app.startup.PresetFileSetting;
    (void)survey->execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND (Right(I20IDAT, 2) < ? OR "
                                         "(Right(I20IDAT, 2) = ? AND Mid(I20IDAT, 3, 2) < '05'))"),
                          {school, year, year});
    core::SetStatusText(app.ui, QString());
}

}  // namespace transfer::reader
