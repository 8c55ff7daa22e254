#include "imports/ImportStaging.h"

#include "imports/ImportContext.h"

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

// The first line of the file as bytes (up to CR or LF); "" when unreadable.
QByteArray FirstLineBytes(const QString& path)
{
    QFile file(platform::files::resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine(1 << 20);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

QString FirstLineUpper(const QString& path)
{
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
    static const QString forbidden = QStringLiteral("[]`!.");
    for (const QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            return false;
    return true;
}

platform::Status FillIntermediateAndStaging(platform::db::Database& db, const StagingLoad& load,
                                            const platform::textdriver::TextTable& table,
                                            const QStringList& listed)
{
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
        if (seen.contains(column, Qt::CaseInsensitive))
            return platform::Error{3191, QStringLiteral("Der Spaltenname '%1' kommt mehrfach vor.").arg(column)};
        seen.append(column);
        def.fields.append(platform::db::FieldDef{column, platform::db::FieldType::Memo});
    }
    if (def.fields.isEmpty())
        return platform::Error{3011, QStringLiteral("Die Datei hat keine Kopfzeile.")};
    if (platform::Status s = db.createTable(def); !s.ok())
        return s;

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
    if (listed.isEmpty())
        return {};
    const QString list = BracketedList(listed);
    return StatusOf(db.execute(u"INSERT INTO " + load.staging + u" (" + list + u") SELECT " + list + u" FROM " +
                               load.intermediate));
}

}  // namespace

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

platform::Result<QStringList> ImportColumnNames(core::App& app, int kind, const QString& path)
{
    const QString table = HeaderTableOfKind(kind);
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
    return names.ok() ? names.value().join(u", ") : QString();
}

QString ChooseImportFile(core::App& app, int kind)
{
    app.UserCancelled = false;
    app.import.FileKindCode = kind;
    core::PrepareFileDialog(app);
    auto chosen = core::ShowOpen(app);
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

platform::Status NumberStagingRows(core::App& app, const QString& table)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    if (platform::Status s = db->beginTransaction(); !s.ok())
        return s;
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
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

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

CharsetDecision DecideCharacterSet(core::App& app, const QString& path, bool convertOemHeader)
{
    auto dos = core::DetectDosCharset(app, path);
    if (!dos.ok())
        return CharsetDecision::Unreadable;
    if (app.import.ImportFileIsDos && app.import.ImportFileHasAnsiUmlauts) {
        app.ui.inform(QStringLiteral("In dem Dateiheader wurden sowohl ASCII-, als auch ANSI-Zeichen gefunden. "
                                     "Bitte überprüfen Sie Ihre Importdatei. Abbruch der Funktion."));
        (void)ConvertHeaderLineToAnsi(path);
        return CharsetDecision::Mixed;
    }
    if (app.import.ImportFileIsDos) {
        ImportContextOf(app).TextIsam.insert(QStringLiteral("CharacterSet"), QStringLiteral("OEM"));
        if (convertOemHeader)
            (void)ConvertHeaderLineToAnsi(path);
        return CharsetDecision::Oem;
    }
    ImportContextOf(app).TextIsam.insert(QStringLiteral("CharacterSet"), QStringLiteral("Ansi"));
    return CharsetDecision::Ansi;
}

platform::Status LoadStagingTable(core::App& app, const StagingLoad& load)
{
    platform::db::Database* db = app.db.AdminDb.get();
    const QString shown = QDir::toNativeSeparators(load.shownPath);
    auto fail = [&](const platform::Error& e) -> platform::Status {
        app.ui.inform(QStringLiteral("Die Datei '%1' konnte nicht importiert werden.\n%2").arg(shown, e.description),
                      QStringLiteral("Datenimport"), platform::ui::Icon::Critical);
        return e;
    };
    if (!db)
        return fail(platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")});

    auto listed = ImportColumnNames(app, load.columnKind, load.columnSource);
    if (!listed.ok())
        return fail(listed.error());

    ImportContextOf(app).TextIsam.insert(QStringLiteral("ColNameHeader"), QStringLiteral("True"));
    app.ui.processEvents();
    auto table = platform::textdriver::readTextTable(load.folder, load.stem, app.paths.SchemaIniPath);
    ImportContextOf(app).TextIsam.insert(QStringLiteral("ColNameHeader"), QStringLiteral("False"));

    platform::Status filled = table.ok() ? platform::Status() : platform::Status(table.error());
    platform::textdriver::TextTable read = table.ok() ? table.value() : platform::textdriver::TextTable{};
    StagingLoadReport report;
    if (filled.ok()) {
        // A refused line is not stored at all: never half of it.
        report.linesRead = int(read.rows.size() + read.rejected.size());
        for (const auto& r : read.rejected)
            report.refused.append({r.number, {}, r.reason});
        if (load.checkLine) {
            QList<QStringList> kept;
            for (qsizetype i = 0; i < read.rows.size(); ++i) {
                const int found = i < read.rowFieldCounts.size() ? read.rowFieldCounts.at(i) : int(read.rows.at(i).size());
                if (auto refused = load.checkLine(read.columns, read.rows.at(i), found)) {
                    refused->line = i < read.rowLines.size() ? read.rowLines.at(i) : 0;
                    report.refused.append(*refused);
                } else {
                    kept.append(read.rows.at(i));
                }
            }
            read.rows = kept;
        }
    }
    if (filled.ok()) {
        filled = db->beginTransaction();
        if (filled.ok()) {
            filled = FillIntermediateAndStaging(*db, load, read, listed.value());
            if (filled.ok())
                filled = db->commit();
            else
                (void)db->rollback();
        }
    }
    if (!filled.ok()) {
        // Never a half-filled staging table: the rolled-back load leaves the
        // former rows, which belong to another file, so they go too.
        (void)db->execute(u"DELETE FROM " + load.staging);
        return fail(filled.error());
    }

    if (load.report)
        *load.report = report;
    if (!read.rejected.isEmpty()) {
        // The rejected lines of this load replace those of the last one.
        if (db->beginTransaction().ok()) {
            bool logged = db->execute(QStringLiteral("DELETE FROM Protokoll")).ok();
            for (const auto& r : read.rejected)
                logged = logged && db->execute(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES (?, ?)"),
                                               {r.line, r.reason.left(255)})
                                       .ok();
            if (logged)
                (void)db->commit();
            else
                (void)db->rollback();
        }
    }
    if (listed.value().isEmpty())
        app.ui.inform(kNoRelevantData, QStringLiteral("Hinweis"), platform::ui::Icon::Warning);
    return {};
}

}  // namespace imports
