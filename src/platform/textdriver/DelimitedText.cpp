/*
 * Turns the bytes of a delimited text file into columns, rows and rejected lines. readTextTable is
 * the whole path: findTextTable locates the file and picks its format from a schema.ini,
 * readDelimitedLines decodes the header and the data lines, and parseDelimited splits each line
 * and fits it to the columns. A line that cannot be taken is recorded with its reason and number
 * and does not stop the reading; only a missing or unreadable file is an error. Decoding comes
 * before splitting, so delimiters and quotes are compared as characters.
 */
#include "platform/textdriver/DelimitedText.h"

#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace platform::textdriver {

namespace {

// Code page 850, bytes 128 to 255.
constexpr char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// The DOS umlauts ä Ä ü Ü ö Ö ß: a header line that holds one was not
// converted and is read in the DOS code page like the rows.
bool holdsDosUmlaut(const QByteArray& line)
{
    static const QByteArray dosUmlauts("\x84\x8E\x81\x9A\x94\x99\xE1");
    for (const char c : line)
        if (dosUmlauts.contains(c))
            return true;
    return false;
}

QString decode(const QByteArray& bytes, CharacterSet set)
{
    return set == CharacterSet::Oem ? fromCp850(bytes) : text::fromCp1252(bytes);
}

}  // namespace

QString fromCp850(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed, so without the cast the upper half could be negative and pass the
        // test below 128 instead of reaching the table.
        const auto b = static_cast<unsigned char>(c);
        out.append(b < 128 ? QChar(char16_t(b)) : QChar(kCp850High[b - 128]));
    }
    return out;
}

QString tooManyFieldsReason(int fields, int columns)
{
    return QStringLiteral("Mehr Felder (%1) als Spalten im Dateikopf (%2)").arg(fields).arg(columns);
}

// Walks the line once with two flags: inQuotes while delimiters count as text, wasQuoted once the
// current field has had its quotes. An empty line gives one empty field, and a delimiter at the
// end gives an empty last field. On failure the fields closed before the open quote stay in the
// list, so the caller must look at the result first.
bool splitDelimitedLine(const QString& line, QChar delimiter, QStringList* fields, QString* reason)
{
    fields->clear();
    QString field;
    bool inQuotes = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == u'"') {
                // A doubled quote is one quote of the text and both characters are consumed:
                // "a""b" in the file gives a"b.
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(c);
            }
        } else if (c == delimiter) {
            fields->append(field);
            field.clear();
            // The next field may open quotes of its own again.
            wasQuoted = false;
        } else if (c == u'"' && field.trimmed().isEmpty() && !wasQuoted) {
            // A quote opens a quoted field only at its start.
            field.clear();
            // Blanks before the opening quote are dropped, while blanks after the closing one are
            // kept. A quote in the middle of a field, as in 5" x, or after the quoted part stays
            // an ordinary character.
            inQuotes = true;
            wasQuoted = true;
        } else {
            field.append(c);
        }
    }
    if (inQuotes) {
        *reason = QStringLiteral("Anführungszeichen nicht geschlossen");
        return false;
    }
    // The last field has no delimiter behind it, so it is added here.
    fields->append(field);
    return true;
}

DelimitedLines readDelimitedLines(const QByteArray& bytes, const TextFormat& format)
{
    DelimitedLines read;
    const QList<QByteArray> lines = text::splitLines(bytes);
    qsizetype first = 0;
    if (format.columnNamesInHeader && !lines.isEmpty()) {
        const QByteArray& header = lines.first();
        // The header is read as ANSI even in an OEM file unless its bytes show otherwise; the data
        // lines follow the format alone.
        const CharacterSet headerSet =
            format.characterSet == CharacterSet::Oem && holdsDosUmlaut(header) ? CharacterSet::Oem : CharacterSet::Ansi;
        QString reason;
        QStringList names;
        splitDelimitedLine(decode(header, headerSet), format.delimiter, &names, &reason);
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Header names are trimmed, data fields are not. An empty third name becomes F3.
            QString name = names.at(i).trimmed();
            // The driver's name for a column without one.
            read.columns.append(name.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : name);
        }
        first = 1;
    }
    for (qsizetype n = first; n < lines.size(); ++n) {
        QString line = decode(lines.at(n), format.characterSet);
        if (line.trimmed().isEmpty())
            continue;
        read.lines.append({int(n) + 1, std::move(line)});
    }
    return read;
}

// Each line ends either in rows or in rejected. rows, rowLines and rowFieldCounts are appended
// together, so one index fits all three.
TextTable parseDelimited(const QByteArray& bytes, const TextFormat& format)
{
    TextTable table;
    const DelimitedLines read = readDelimitedLines(bytes, format);
    table.columns = read.columns;
    for (const DelimitedLine& numbered : read.lines) {
        const QString& line = numbered.text;
        const int number = numbered.number;
        QStringList fields;
        QString reason;
        if (!splitDelimitedLine(line, format.delimiter, &fields, &reason)) {
            table.rejected.append({line, reason, number});
            continue;
        }
        // Without a header the columns grow with the widest line met, so no line is refused here
        // for having too many fields.
        if (!format.columnNamesInHeader && table.columns.size() < fields.size()) {
            for (qsizetype i = table.columns.size(); i < fields.size(); ++i)
                table.columns.append(QStringLiteral("F%1").arg(i + 1));
        }
        // A line that ends in the delimiter carries empty fields past the
        // header's columns; they hold nothing, so the line is taken.
        while (fields.size() > table.columns.size() && fields.last().isEmpty())
            fields.removeLast();
        // With three columns, a;b;c;; has five fields, loses two empty ones and is taken; a;b;c;d;
        // loses one, still has four and is refused. The reason names the count after this
        // trimming.
        if (fields.size() > table.columns.size()) {
            table.rejected.append({line, tooManyFieldsReason(int(fields.size()), int(table.columns.size())), number});
            continue;
        }
        table.rowLines.append(number);
        // Must be noted before the filling below, or short lines could no longer be told from full
        // ones.
        table.rowFieldCounts.append(int(fields.size()));
        while (fields.size() < table.columns.size())
            fields.append(QString());
        table.rows.append(fields);
    }
    return table;
}

// Starts from the defaults and changes only what the section states, so a missing key or an
// unknown value of CharacterSet or Format leaves the default in force.
TextFormat readSchemaSection(const QString& schemaIniPath, const QString& fileName)
{
    TextFormat format;
    if (schemaIniPath.isEmpty() || !files::fileExists(schemaIniPath))
        return format;
    const QString path = files::resolve(schemaIniPath);
    const QString header = ini::readPrivateProfile(path, fileName, QStringLiteral("ColNameHeader"));
    // Any value other than False, in whatever case, means that there is a header.
    if (!header.isEmpty())
        format.columnNamesInHeader = header.compare(u"False", Qt::CaseInsensitive) != 0;
    const QString set = ini::readPrivateProfile(path, fileName, QStringLiteral("CharacterSet"));
    if (set.compare(u"OEM", Qt::CaseInsensitive) == 0)
        format.characterSet = CharacterSet::Oem;
    const QString fmt = ini::readPrivateProfile(path, fileName, QStringLiteral("Format"));
    // "Delimited(" has 10 characters, so with one delimiter and the closing bracket the text has
    // 12 and the delimiter stands at index 10. Delimited(;) therefore gives the semicolon; a
    // longer or empty bracket does not match.
    if (fmt.startsWith(u"Delimited(", Qt::CaseInsensitive) && fmt.size() == 12 && fmt.endsWith(u')'))
        format.delimiter = fmt.at(10);
    else if (fmt.compare(u"TabDelimited", Qt::CaseInsensitive) == 0)
        format.delimiter = u'\t';
    else if (fmt.compare(u"CSVDelimited", Qt::CaseInsensitive) == 0)
        format.delimiter = u',';
    return format;
}

Result<TextTableFile> findTextTable(const QString& folder, const QString& stem, const QString& fallbackSchemaIni)
{
    const QString wanted = files::joinPath(folder, stem + u".TXT");
    const QString path = files::findCaseInsensitive(wanted);
    if (path.isEmpty())
        return Error{3011, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(QDir::toNativeSeparators(wanted))};
    // The section is looked up under the name as found on disk, which may differ in case from the
    // stem asked for.
    const QString fileName = QFileInfo(path).fileName();
    const QString ownSchema = files::findCaseInsensitive(files::joinPath(folder, QStringLiteral("schema.ini")));
    TextTableFile found{path, {}};
    // The folder's schema.ini is used only if its section for this file has a Format entry.
    // Otherwise the whole section comes from the fallback; keys of the two are not mixed.
    if (!ownSchema.isEmpty() && !ini::readPrivateProfile(ownSchema, fileName, QStringLiteral("Format")).isEmpty())
        found.format = readSchemaSection(ownSchema, fileName);
    else
        found.format = readSchemaSection(fallbackSchemaIni, fileName);
    return found;
}

Result<TextTable> readTextTable(const QString& folder, const QString& stem, const QString& fallbackSchemaIni)
{
    const auto found = findTextTable(folder, stem, fallbackSchemaIni);
    if (!found.ok())
        return found.error();
    const QString& path = found.value().path;
    auto bytes = files::readFile(path);
    if (!bytes.ok())
        return Error{3051, QStringLiteral("Die Datei '%1' kann nicht gelesen werden: %2")
                               .arg(QDir::toNativeSeparators(path), bytes.error().description)};
    // Rejected lines do not make the result an error; the caller finds them in the table.
    return parseDelimited(bytes.value(), found.value().format);
}

}  // namespace platform::textdriver
