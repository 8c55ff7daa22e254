/*
 * Reads and edits INI files as a list of lines, so that comments, blank lines and unknown text
 * survive a rewrite. load turns the file into Line records, findSection and findKey give indexes
 * into that list, and save puts the text of the records back on disk. Writing checks its arguments
 * first, then loads, changes or inserts a line and saves; reading and deleting start with load.
 * Nothing is cached between calls, so an edit works on the file as it is on disk at that moment.
 */
#include "platform/ini/IniFile.h"

#include "platform/base/Text.h"
#include "platform/files/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::ini {

namespace {

constexpr int kInvalidArgument = 5;  // the system's "invalid procedure call or argument"

struct Line {
    // save writes this text and ignores name and value, which serve the lookup; an edit therefore
    // has to change text.
    QString text;
    // Other covers comments, blank lines and lines without a usable '='; they stay in the list so
    // that save can write them back.
    enum Kind { Other, Section, Key } kind = Other;
    QString name;   // section name or key name, trimmed
    QString value;  // raw value after '=' for keys
};

QList<Line> parse(const QByteArray& bytes)
{
    QList<Line> lines;
    for (const QByteArray& raw : platform::text::splitLines(bytes)) {
        Line line;
        line.text = platform::text::fromCp1252(raw);
        const QString t = line.text.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            line.kind = Line::Section;
            // A missing ']' lets the name run to the end of the line. For "[ Main ]" close is 7,
            // mid(1, 6) gives " Main " and the trim leaves "Main".
            line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        } else if (!t.startsWith(u';')) {
            const qsizetype eq = t.indexOf(u'=');
            // At 0 there is no name before the '=', so such a line stays Other and cannot be found
            // as a key.
            if (eq > 0) {
                line.kind = Line::Key;
                line.name = t.left(eq).trimmed();
                // The split is at the first '=', so "a=b=c" is key "a" with value "b=c".
                line.value = t.mid(eq + 1);
            }
        }
        lines.append(line);
    }
    return lines;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first section line of that name, or -1.
qsizetype findSection(const QList<Line>& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).kind == Line::Section && sameName(lines.at(i).name, section.trimmed()))
            return i;
    return -1;
}

// Index after the last line of the section starting at sectionIndex.
qsizetype sectionEnd(const QList<Line>& lines, qsizetype sectionIndex)
{
    // The result is one past the section, or lines.size() for the last one, so it also fits as an
    // insert position.
    qsizetype i = sectionIndex + 1;
    while (i < lines.size() && lines.at(i).kind != Line::Section)
        ++i;
    return i;
}

qsizetype findKey(const QList<Line>& lines, qsizetype sectionIndex, const QString& key)
{
    // The search stops at the next section line, so a second section of the same name is not
    // looked at.
    const qsizetype end = sectionEnd(lines, sectionIndex);
    for (qsizetype i = sectionIndex + 1; i < end; ++i)
        if (lines.at(i).kind == Line::Key && sameName(lines.at(i).name, key.trimmed()))
            return i;
    return -1;
}

QString unquote(QString v)
{
    v = v.trimmed();
    // The size check keeps a lone quote mark from counting as both ends of a pair. One pair goes,
    // and blanks inside it stay.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

Result<QList<Line>> load(const QString& path)
{
    QFile f(path);
    // A missing file counts as an empty one: reading then falls back to the default, and writing
    // starts a new file.
    if (!f.exists())
        return QList<Line>{};
    if (!f.open(QIODevice::ReadOnly))
        return Error{75, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + path};
    return parse(f.readAll());
}

Status save(const QString& path, const QList<Line>& lines)
{
    QByteArray out;
    for (const Line& l : lines) {
        out += platform::text::toCp1252(l.text);
        out += "\r\n";
    }
    // A new settings file is made with the rights of a data file first; the
    // replacing write keeps the rights of the file it replaces.
    if (Status made = platform::files::ensureDataFile(path); !made.ok())
        return made;
    // QSaveFile collects the bytes in a temporary file and replaces the old one in commit(), which
    // also fails if the write before it did.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Error{75, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + path};
    f.write(out);
    if (!f.commit())
        return Error{75, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + path};
    return {};
}

// A line break in a section, key or value would end its line early and
// start another: a value could add keys of its own to the file.
bool breaksLine(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

Status checkOneLine(const QString& section, const QString& key, const QString& value)
{
    // parse ends a section name at the first ']', so "a]b" would be read back as "a".
    if (breaksLine(section) || section.contains(u']'))
        return Error{kInvalidArgument, u"Der Abschnitt '" + section.simplified()
                                           + u"' kann nicht geschrieben werden: Er enthält einen Zeilenumbruch "
                                             u"oder eine schließende Klammer."};
    // Tested in trimmed form, since parse trims the line before it looks at the first character: "
    // ;x" would come back as a comment.
    const QString name = key.trimmed();
    if (breaksLine(key) || key.contains(u'=') || name.startsWith(u'[') || name.startsWith(u';'))
        return Error{kInvalidArgument, u"Der Schlüssel '" + key.simplified()
                                           + u"' kann nicht geschrieben werden: Er enthält einen Zeilenumbruch "
                                             u"oder ein Gleichheitszeichen oder beginnt mit '[' oder ';'."};
    if (breaksLine(value))
        return Error{kInvalidArgument, u"Der Wert für '" + key.trimmed()
                                           + u"' kann nicht geschrieben werden: Er enthält einen Zeilenumbruch."};
    return {};
}

}  // namespace

QString readPrivateProfile(const QString& path, const QString& section, const QString& key,
                           const QString& defaultValue, int bufferSize)
{
    // A file that cannot be opened gives the default as well, without an error for the caller.
    const auto loaded = load(path);
    if (!loaded.ok())
        return defaultValue;
    const QList<Line>& lines = loaded.value();
    const qsizetype s = findSection(lines, section);
    if (s < 0)
        return defaultValue;
    const qsizetype k = findKey(lines, s, key);
    if (k < 0)
        return defaultValue;
    QString v = unquote(lines.at(k).value);
    // The cut comes after unquoting, so the quotes use up no room: with bufferSize 5 up to 4
    // characters come back. Zero or less means no limit.
    if (bufferSize > 0 && v.size() > bufferSize - 1)
        v.truncate(bufferSize - 1);
    return v;
}

Status writePrivateProfile(const QString& path, const QString& section, const QString& key,
                           const QString& value)
{
    if (Status s = checkOneLine(section, key, value); !s.ok())
        return s;
    auto loaded = load(path);
    if (!loaded.ok())
        return loaded.error();
    QList<Line> lines = std::move(loaded).value();
    const QString keyLine = key.trimmed() + u'=' + value;

    qsizetype s = findSection(lines, section);
    if (s < 0) {
        lines.append(Line{u'[' + section.trimmed() + u']', Line::Section, section.trimmed(), {}});
        lines.append(Line{keyLine, Line::Key, key.trimmed(), value});
        return save(path, lines);
    }
    const qsizetype k = findKey(lines, s, key);
    if (k >= 0) {
        // A key that already says so leaves the file as it is: a setting
        // kept again at every delivery costs no rewrite of the file.
        if (lines.at(k).text == lines.at(k).name + u'=' + value)
            return {};
        // The key keeps the spelling it has in the file, whatever case the caller used.
        lines[k].text = lines.at(k).name + u'=' + value;
        lines[k].value = value;
        return save(path, lines);
    }
    // After the last non-blank line of the section.
    qsizetype insertAt = sectionEnd(lines, s);
    // With the section line at 0, a key at 1, blank lines at 2 and 3 and the next section at 4,
    // insertAt goes from 4 to 2, and the blank lines still part the sections. The bound s keeps
    // the key below the section line when the section is empty.
    while (insertAt - 1 > s && lines.at(insertAt - 1).text.trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, Line{keyLine, Line::Key, key.trimmed(), value});
    return save(path, lines);
}

Status deletePrivateProfile(const QString& path, const QString& section, const QString& key)
{
    auto loaded = load(path);
    if (!loaded.ok())
        return loaded.error();
    QList<Line> lines = std::move(loaded).value();
    const qsizetype s = findSection(lines, section);
    // A section or key that is not there counts as deleted: success, and the file is not
    // rewritten.
    if (s < 0)
        return {};
    if (key.isEmpty()) {
        // Takes the section line and what follows up to the next section, comments included.
        lines.remove(s, sectionEnd(lines, s) - s);
    } else {
        const qsizetype k = findKey(lines, s, key);
        if (k < 0)
            return {};
        lines.remove(k);
    }
    return save(path, lines);
}

}  // namespace platform::ini
