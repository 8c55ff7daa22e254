/*
 * Brings a delimited import file into an intermediate table and from there into a staging table of
 * the administration database. Around that load stand the steps that choose a file, test its
 * header, refuse text that cannot be decoded and settle the character set. DecideCharacterSet
 * leaves its result in the ImportContext's TextIsam, where LoadStagingTable looks it up, so the
 * decision has to come before the load. Only columns that both the header line and a list in the
 * database name reach the staging table. NumberStagingRows works afterwards on the filled table.
 */
#include "imports/ImportStaging.h"

#include "imports/ImportContext.h"

#include "core/reading/ImportFileText.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/StatusLine.h"
#include "core/setup/FileDialogKinds.h"
#include "core/setup/IniSettings.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/textdriver/DelimitedText.h"
#include "platform/ui/MessageService.h"

#include <QDir>

#include <algorithm>
#include <QFile>

namespace imports {

const QString kNoRelevantData = QStringLiteral("Keine relevanten Daten gefunden, oder Headerzeile nicht verwertbar ");

namespace {

platform::Status StatusOf(const platform::Result<int>& r)
{
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

// The first line of the file as bytes (up to CR or LF), without a UTF-8
// byte-order mark: it is no character of the line, and before a record
// file's school number it would move the number off its characters 3 to 8;
// "" when unreadable.
QByteArray FirstLineBytes(const QString& path)
{
    QFile file(platform::files::resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The limit of 1 MiB keeps a file without line breaks from being read whole just for its
    // header.
    const QByteArray read = file.readLine(1 << 20);
    QByteArray line = core::reading::WithoutByteOrderMark(read).toByteArray();
    // readLine keeps the line end, and a CR LF pair takes two rounds to remove.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

QString FirstLineUpper(const QString& path)
{
    // Decoded before the upper-casing, so that umlauts are raised as letters too; callers compare
    // with upper-case names and thus ignore case.
    return platform::text::fromCp1252(FirstLineBytes(path)).toUpper();
}

QString Bracketed(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString BracketedList(const QStringList& names)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString& n : names)
        out.append(Bracketed(n));
    return out.join(u", ");
}

// A column name the database can hold in brackets.
bool UsableColumnName(const QString& name)
{
    // The names go into SQL between brackets without any escaping, so a bracket inside a name
    // would break the statement.
    static const QString forbidden = QStringLiteral("[]`!.");
    for (const QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            return false;
    return true;
}

// Does all the writing of a load but neither commits nor rolls back: each early return relies on
// LoadStagingTable to undo what was done so far. The staging table is emptied first and filled
// last, in one statement, from the intermediate table.
platform::Status FillIntermediateAndStaging(platform::db::Database& db, const StagingLoad& load,
                                            const platform::textdriver::TextTable& table,
                                            const QStringList& listed)
{
    // The table of an earlier load may have other columns, so it is built anew and not just
    // emptied.
    if (db.tableExists(load.intermediate))
        if (platform::Status s = db.dropTable(load.intermediate); !s.ok())
            return s;
    if (platform::Status s = StatusOf(db.execute(u"DELETE FROM " + load.staging)); !s.ok())
        return s;
    for (const QString& other : load.alsoEmptied)
        if (db.tableExists(other))
            if (platform::Status s = StatusOf(db.execute(u"DELETE FROM " + other)); !s.ok())
                return s;

    platform::db::TableDef def;
    def.name = load.intermediate;
    QStringList seen;
    for (const QString& column : table.columns) {
        if (!UsableColumnName(column))
            return platform::Error{3125, QStringLiteral("Der Spaltenname '%1' ist nicht zulässig.").arg(column)};
        // The database does not tell column names apart by case, so "Name" and "NAME" would
        // collide; found here, the message can name the column.
        if (seen.contains(column, Qt::CaseInsensitive))
            return platform::Error{3191, QStringLiteral("Der Spaltenname '%1' kommt mehrfach vor.").arg(column)};
        seen.append(column);
        // Each column is long text, so the values are stored as read; the types of the staging
        // columns come into play only in the INSERT ... SELECT at the end.
        def.fields.append(platform::db::FieldDef{column, platform::db::FieldType::Memo});
    }
    if (def.fields.isEmpty())
        return platform::Error{3011, QStringLiteral("Die Datei hat keine Kopfzeile.")};
    if (platform::Status s = db.createTable(def); !s.ok())
        return s;

    // Three columns give "?, ?, ?". The values are bound to these marks and never become part of
    // the SQL text, so quotes in the data do no harm. Every row must bring exactly one value for
    // each column, which the caller ensures by padding short rows.
    QStringList marks;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString insert = u"INSERT INTO " + load.intermediate + u" (" + BracketedList(table.columns) + u") VALUES (" +
                           marks.join(u", ") + u")";
    for (const QStringList& row : table.rows) {
        QVariantList values;
        values.reserve(row.size());
        // The text reader gives Null for an empty field.
        for (const QString& v : row)
            values.append(v.isEmpty() ? QVariant() : QVariant(v));
        if (platform::Status s = StatusOf(db.execute(insert, values)); !s.ok())
            return s;
    }
    // Without a shared column the load still succeeds: the intermediate table is filled, the
    // staging table stays empty, and LoadStagingTable tells the user.
    if (listed.isEmpty())
        return {};
    const QString list = BracketedList(listed);
    // The same list on both sides pairs the columns by name, whatever their order in the file or
    // in the staging table.
    return StatusOf(db.execute(u"INSERT INTO " + load.staging + u" (" + list + u") SELECT " + list + u" FROM " +
                               load.intermediate));
}

}  // namespace

// Recognises a kind of file by its first line alone: text files by a column name that has to occur
// in it, record files by a number in a fixed place. A file that cannot be opened gives an empty
// line and so fails each of these tests, while a kind not listed passes without its file being
// opened.
bool CheckImportFileHeader(int kind, const QString& path)
{
    switch (kind) {
    case kPupilFileHeader:
        return FirstLineUpper(path).contains(u"STATUS");
    case kRecordFileHeader:
    case kTeacherFileHeader: {
        // Characters 3 to 8 of a record line hold the school number.
        bool numeric = false;
        (void)platform::text::fromCp1252(FirstLineBytes(path)).mid(2, 6).trimmed().toDouble(&numeric);
        // A line starting "XX123456" gives "123456" and passes. A line too short, or with blanks
        // there, leaves an empty text, which does not count as a number.
        return numeric;
    }
    case kUvdTextHeader:
        return FirstLineUpper(path).contains(u"\"KLASSE\"");
    case kAbiturHeader:
        return FirstLineUpper(path).contains(u"\"GKS\"");
    case kAddressFileHeader:
        return FirstLineUpper(path).contains(u"\"KEINSCHULBETRIEB\"");
    default:
        return true;
    }
}

QString HeaderTableOfKind(int kind)
{
    switch (kind) {
    case kUvdColumns:
        return QStringLiteral("UKOPF");
    case kAbiturColumns:
        return QStringLiteral("AKOPF");
    case kPupilColumns:
        return QStringLiteral("SIMKOPF");
    case kAddressColumns:
        return QStringLiteral("ADRKOPF");
    default:
        return {};
    }
}

// Does not split the header: each name from the kind's table is searched for in the upper-cased
// first line. The result therefore follows the order of the table, not of the file, and columns
// the table does not know are left out. A file that cannot be opened gives an empty list and no
// error.
platform::Result<QStringList> ImportColumnNames(core::App& app, int kind, const QString& path)
{
    const QString table = HeaderTableOfKind(kind);
    // Tested before the database is needed, so a kind without a table succeeds with no names even
    // when the database is closed.
    if (table.isEmpty())
        return QStringList{};
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    const QString line = FirstLineUpper(path);
    auto names = app.db.AdminDb->firstColumn(u"SELECT feldnamen FROM " + table);
    if (!names.ok())
        return names.error();
    QStringList present;
    for (const QVariant& v : names.value()) {
        const QString name = platform::db::toText(v);
        if (name.isEmpty())
            continue;
        const QString upper = name.toUpper();
        // The pupil file's header names come without quotes, and a name
        // counts when it is part of a longer one.
        const bool found = kind == kPupilColumns ? line.contains(upper) : line.contains(QLatin1Char('"') + upper + QLatin1Char('"'));
        if (found)
            present.append(name);
    }
    return present;
}

QString BuildImportColumnList(core::App& app, int kind, const QString& path)
{
    auto names = ImportColumnNames(app, kind, path);
    // A failed lookup gives "" just like a file without a known column; a caller that has to tell
    // them apart needs ImportColumnNames.
    return names.ok() ? names.value().join(u", ") : QString();
}

QString ChooseImportFile(core::App& app, int kind)
{
    // Reset first, so that a cancel from an earlier dialog is not taken for one of this dialog.
    app.UserCancelled = false;
    app.import.FileKindCode = kind;
    core::PrepareFileDialog(app);
    auto chosen = core::ShowOpen(app);
    // Any failure of the dialog counts as a cancel: the caller gets an empty path and finds
    // UserCancelled set.
    if (!chosen.ok()) {
        app.UserCancelled = true;
        return {};
    }
    return chosen.value();
}

void ShowImportingStatus(core::App& app, const QString& path)
{
    core::SetStatusText(app.ui, QStringLiteral("Importieren von '%1'").arg(QDir::toNativeSeparators(path)), true);
}

platform::Status WriteSchemaSection(core::App& app, const QString& fileName, bool columnNamesInHeader)
{
    const std::pair<QString, QString> keys[] = {
        {QStringLiteral("ColNameHeader"), columnNamesInHeader ? QStringLiteral("True") : QStringLiteral("False")},
        {QStringLiteral("CharacterSet"), QStringLiteral("ANSI")},
        {QStringLiteral("Format"), QStringLiteral("Delimited(;)")},
    };
    // WriteSchemaIni shows a failed write; the first is enough.
    for (const auto& [key, value] : keys)
        if (platform::Status written = core::WriteSchemaIni(app, fileName, key, value); !written.ok())
            return written;
    return {};
}

// Writes 1, 2, 3 and so on into SatzNr, in the order in which the recordset delivers the rows. One
// transaction covers them all, so a failure at row 500 does not leave 499 rows with new numbers
// beside old ones.
platform::Status NumberStagingRows(core::App& app, const QString& table)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    if (platform::Status s = db->beginTransaction(); !s.ok())
        return s;
    // The recordset is local to this lambda and so is gone before the commit or rollback below.
    auto work = [&]() -> platform::Status {
        auto rs = db->openRecordset(table);
        if (!rs.ok())
            return rs.error();
        platform::db::Recordset& r = *rs.value();
        int number = 0;
        if (platform::Status walked = platform::db::ForEachRow(r, [&]() -> platform::Status {
            if (platform::Status s = r.edit(); !s.ok())
                return s;
            if (platform::Status s = r.setValue(QStringLiteral("SatzNr"), ++number); !s.ok())
                return s;
            if (platform::Status s = r.update(); !s.ok())
                return s;
            return {};
        }); !walked.ok())
            return walked;
        return {};
    };
    const platform::Status s = work();
    if (!s.ok()) {
        (void)db->rollback();
        return s;
    }
    return db->commit();
}

QString FileStem(const QString& path)
{
    // Either separator may come last, as paths occur in both spellings. Cutting the folders off
    // first keeps a dot in a folder name from counting.
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    // The first dot ends the stem, not the last: "liste.alt.txt" gives "liste".
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Changes the user's file itself. One byte replaces one byte, so nothing in the file moves. None
// of the new codes is among those searched for, so a second run over a converted header changes
// nothing.
platform::Status ConvertHeaderLineToAnsi(const QString& path)
{
    const QString real = platform::files::resolve(path);
    auto bytes = platform::files::readFile(real);
    if (!bytes.ok())
        return bytes.error();
    QByteArray data = bytes.value();
    const qsizetype end = data.indexOf('\r');
    const qsizetype stop = end < 0 ? data.size() : end;
    for (qsizetype i = 0; i < stop; ++i) {
        // Where char is signed, byte 129 would arrive as -127 and match no case; hence the cast.
        switch (static_cast<unsigned char>(data[i])) {
        case 129: data[i] = char(0xFC); break;  // ü
        case 132: data[i] = char(0xE4); break;  // ä
        case 142: data[i] = char(0xC4); break;  // Ä
        case 148: data[i] = char(0xF6); break;  // ö
        case 153: data[i] = char(0xD6); break;  // Ö
        case 154: data[i] = char(0xDC); break;  // Ü
        case 225: data[i] = char(0xDF); break;  // ß
        default: break;
        }
    }
    return platform::files::writeFileAtomic(real, data);
}

// True means that the user has been told and the import should not go on. False does not promise a
// readable file: one that is missing or empty also gets it and is left to the later steps.
bool RefuseUnreadableImportFile(core::App& app, const QString& path)
{
    const auto bytes = platform::files::readFile(platform::files::resolve(path));
    if (!bytes.ok())
        return false;  // the load names an unreadable file
    if (core::reading::KindOfFileText(bytes.value()) == core::reading::FileTextKind::Empty)
        return false;
    // Before the character set is decided: a file whose header marks the
    // DOS code page is read in it.
    const auto text = core::reading::AsCp1252Bytes(bytes.value(), path, {}, core::reading::DosCodePage::ByFirstLine);
    if (text.ok())
        return false;
    app.ui.inform(text.error().description, QStringLiteral("Datenimport"), platform::ui::Icon::Warning);
    return true;
}

CharsetDecision DecideCharacterSet(core::App& app, const QString& path, bool convertOemHeader)
{
    // UTF-8 has to be ruled out before the search for DOS umlauts: "Ä" is the bytes C3 84 there,
    // and 84 by itself is the DOS "ä", so such a header could pass for a DOS one.
    if (const auto bytes = platform::files::readFile(platform::files::resolve(path));
        bytes.ok() && core::reading::KindOfFileText(bytes.value()) == core::reading::FileTextKind::Utf8) {
        ImportContextOf(app).TextIsam.insert(QStringLiteral("CharacterSet"), QStringLiteral("Ansi"));
        return CharsetDecision::Ansi;
    }
    auto dos = core::DetectDosCharset(app, path);
    if (!dos.ok())
        return CharsetDecision::Unreadable;
    // Has to be tested before DOS alone, or a header with both kinds of umlauts would be read as
    // OEM. No character set is recorded here, so TextIsam keeps its former value.
    if (app.import.ImportFileIsDos && app.import.ImportFileHasAnsiUmlauts) {
        app.ui.inform(QStringLiteral("In dem Dateiheader wurden sowohl ASCII-, als auch ANSI-Zeichen gefunden. "
                                     "Bitte überprüfen Sie Ihre Importdatei. Abbruch der Funktion."));
        (void)ConvertHeaderLineToAnsi(path);
        return CharsetDecision::Mixed;
    }
    if (app.import.ImportFileIsDos) {
        // LoadStagingTable compares this entry with "OEM" and then reads the file in the DOS code
        // page.
        ImportContextOf(app).TextIsam.insert(QStringLiteral("CharacterSet"), QStringLiteral("OEM"));
        if (convertOemHeader)
            (void)ConvertHeaderLineToAnsi(path);
        return CharsetDecision::Oem;
    }
    ImportContextOf(app).TextIsam.insert(QStringLiteral("CharacterSet"), QStringLiteral("Ansi"));
    return CharsetDecision::Ansi;
}

namespace {

// The staging table's own rules for the columns a load takes over: a text
// no longer than its column, a whole number where the column holds one.
void AddStagingColumnRules(core::reading::LineLayout& layout, const QList<platform::db::FieldInfo>& fields,
                           const QStringList& listed)
{
    // Rules the layout already has take precedence; the staging table only fills the gaps they
    // leave.
    for (const platform::db::FieldInfo& field : fields) {
        // A column that is not taken over never reaches the staging table, so its limits do not
        // apply to it.
        if (!listed.contains(field.name, Qt::CaseInsensitive))
            continue;
        const bool text = field.type == platform::db::FieldType::Text && field.size > 0;
        const bool whole = field.type == platform::db::FieldType::Byte || field.type == platform::db::FieldType::Integer
                           || field.type == platform::db::FieldType::Long;
        // Other types, such as dates, get no rule from here.
        if (!text && !whole)
            continue;
        core::reading::FieldRule* rule = nullptr;
        for (core::reading::FieldRule& r : layout.fields)
            if (r.name.compare(field.name, Qt::CaseInsensitive) == 0)
                rule = &r;
        if (!rule) {
            // Appending may move the list's elements, so the pointer is taken afterwards and
            // serves only for this field; the next round searches again.
            layout.fields.append(core::reading::FieldRule{field.name});
            rule = &layout.fields.last();
        }
        // A text column of size 10 gives width 10, but a rule that already says 8 keeps its 8.
        if (text && rule->width == 0)
            rule->width = field.size;
        if (whole && rule->kind == core::reading::FieldKind::Text)
            rule->kind = core::reading::FieldKind::Number;
    }
}

}  // namespace

// Fills in what follows from the path. The line layout, the extra line check, the further tables
// to empty and the report are for the caller to set before the load.
StagingLoad StagingLoadOfFile(const QString& path, const QString& intermediate, const QString& staging, int columnKind)
{
    StagingLoad load;
    load.folder = core::DirectoryOfPath(path);
    load.stem = FileStem(path);
    load.shownPath = path;
    load.intermediate = intermediate;
    load.staging = staging;
    load.columnKind = columnKind;
    load.columnSource = path;
    return load;
}

// Finds and decodes the file, checks each line in memory, then writes everything in one
// transaction. What becomes of the staged rows depends on where it ends. They stay when the
// database or the column lists fail, when the text is refused as a whole, or when no line is
// taken. They are deleted when the file cannot be found or read, or when the writing fails. Each
// failure has been shown to the user before it is returned.
platform::Result<StagingLoaded> LoadStagingTable(core::App& app, const StagingLoad& load)
{
    platform::db::Database* db = app.db.AdminDb.get();
    const QString shown = QDir::toNativeSeparators(load.shownPath);
    auto fail = [&](const platform::Error& e) -> platform::Error {
        app.ui.inform(QStringLiteral("Die Datei '%1' konnte nicht importiert werden.\n%2").arg(shown, e.description),
                      QStringLiteral("Datenimport"), platform::ui::Icon::Critical);
        return e;
    };
    if (!db)
        return fail(platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")});

    auto listed = ImportColumnNames(app, load.columnKind, load.columnSource);
    if (!listed.ok())
        return fail(listed.error());
    auto stagingFields = db->fields(load.staging);
    if (!stagingFields.ok())
        return fail(stagingFields.error());

    ImportContextOf(app).TextIsam.insert(QStringLiteral("ColNameHeader"), QStringLiteral("True"));
    app.ui.processEvents();
    const auto found = platform::textdriver::findTextTable(load.folder, load.stem, app.paths.SchemaIniPath);
    ImportContextOf(app).TextIsam.insert(QStringLiteral("ColNameHeader"), QStringLiteral("False"));
    // A file that cannot be read leaves no rows of an earlier file behind
    // as if they were its own.
    const auto failEmptied = [&](const platform::Error& e) {
        (void)db->execute(u"DELETE FROM " + load.staging);
        return fail(e);
    };
    if (!found.ok())
        return failEmptied(found.error());
    const auto bytes = platform::files::readFile(found.value().path);
    if (!bytes.ok())
        return failEmptied(bytes.error());
    platform::textdriver::TextFormat format = found.value().format;
    // Asked before the recorded character set, because the content decides: an "OEM" in the schema
    // or left in TextIsam does not apply to a UTF-8 file.
    if (core::reading::KindOfFileText(bytes.value()) == core::reading::FileTextKind::Utf8)
        format.characterSet = platform::textdriver::CharacterSet::Ansi;
    // A file the character-set decision found in the DOS code page is read
    // in it: its "ü" is 0x81, a byte 1252 leaves undefined.
    else if (ImportContextOf(app).TextIsam.value(QStringLiteral("CharacterSet")).compare(u"OEM", Qt::CaseInsensitive) == 0)
        format.characterSet = platform::textdriver::CharacterSet::Oem;
    // The whole file is read and checked before anything is written: a file
    // refused as a whole leaves the staging table as it was.
    const auto text = core::reading::AsCp1252Bytes(bytes.value(), load.shownPath, {},
                                                   format.characterSet == platform::textdriver::CharacterSet::Oem
                                                       ? core::reading::DosCodePage::Always
                                                       : core::reading::DosCodePage::Never);
    if (!text.ok()) {
        app.ui.inform(text.error().description, QStringLiteral("Datenimport"), platform::ui::Icon::Warning);
        return text.error();
    }
    // Each line is split once, by the layout that checks it; the fields it
    // checked are the fields stored.
    const platform::textdriver::DelimitedLines lines = platform::textdriver::readDelimitedLines(text.value(), format);
    // A copy, so the rules added from the staging table do not find their way into the caller's
    // StagingLoad.
    core::reading::LineLayout layout = load.layout;
    layout.columns = lines.columns;
    layout.delimiter = format.delimiter;
    AddStagingColumnRules(layout, stagingFields.value(), listed.value());

    StagingLoadReport report;
    report.linesRead = int(lines.lines.size());
    report.columns = lines.columns;
    report.delimiter = format.delimiter;
    platform::textdriver::TextTable read;
    read.columns = lines.columns;
    for (const platform::textdriver::DelimitedLine& line : lines.lines) {
        const core::reading::CheckedLine checked =
            core::reading::CheckLine(layout, line.number, line.text, app.school.CurrentSchoolNumber);
        std::optional<core::reading::RefusedLine> refused = checked.refused;
        // The caller's own check sees only lines the layout has accepted. Line number, record type
        // and text are filled in here, so that check need not supply them.
        if (!refused && load.checkLine) {
            refused = load.checkLine(read.columns, checked.fields);
            if (refused) {
                refused->line = line.number;
                refused->recordType = layout.recordType;
                refused->text = line.text;
            }
        }
        if (refused) {
            report.refused.append(*refused);
            continue;
        }
        // A file without a header names its columns by their places.
        for (qsizetype i = read.columns.size(); i < checked.fields.size(); ++i)
            read.columns.append(QStringLiteral("F%1").arg(i + 1));
        // Rows, line numbers and line texts grow together, so one index means the same line in all
        // three lists.
        read.rows.append(checked.fields);
        report.rowLines.append(line.number);
        report.rowTexts.append(line.text);
    }
    // The insert expects one value for each column: with five columns, a row of three gets two
    // empty fields, which are stored as Null. This has to wait until all lines are read, since a
    // later, longer line can still add columns.
    for (QStringList& row : read.rows)
        while (row.size() < read.columns.size())
            row.append(QString());

    // The refused lines of this load join the log: the last record-file
    // reading's lines stay there. A log that cannot be written is told in
    // the closing notice.
    const auto logRefused = [&] {
        if (const platform::Status logged = core::reading::LogRefusedLines(*db, report.refused, false); !logged.ok())
            report.logFailure = logged.error().description;
        if (load.report)
            *load.report = report;
    };
    // A file that brings no line to take (its head alone, every line
    // refused) would leave an empty staging table behind: the rows staged
    // before, which the user may still build on, stay as they are.
    if (read.rows.isEmpty()) {
        // Comes before the notice, because it sets the logFailure the notice reports.
        logRefused();
        app.ui.inform(core::reading::NothingTakenNotice(load.shownPath, report.linesRead, report.refused, report.logFailure),
                      QStringLiteral("Datenimport"), platform::ui::Icon::Warning);
        return StagingLoaded::NothingTaken;
    }

    // Dropping, creating and filling belong to one transaction. If it cannot even begin, the
    // failure takes the same way out below, without a rollback.
    platform::Status filled = db->beginTransaction();
    if (filled.ok()) {
        filled = FillIntermediateAndStaging(*db, load, read, listed.value());
        if (filled.ok())
            filled = db->commit();
        else
            (void)db->rollback();
    }
    if (!filled.ok()) {
        // Never a half-filled staging table: the rolled-back load leaves the
        // former rows, which belong to another file, so they go too.
        (void)db->execute(u"DELETE FROM " + load.staging);
        return fail(filled.error());
    }

    // Runs after the commit, so a load that failed while writing leaves neither log entries nor a
    // report.
    logRefused();
    // The result is still Rows, although the rows then stand in the intermediate table only and
    // the staging table is empty.
    if (listed.value().isEmpty())
        app.ui.inform(kNoRelevantData, QStringLiteral("Hinweis"), platform::ui::Icon::Warning);
    return StagingLoaded::Rows;
}

}  // namespace imports
