/*
 * Corrects imported teaching lines in a staging table by folding the follow lines of a lesson
 * together. A pass reads the whole table into StagedLine records, merges them in memory, turns the
 * surviving lines back into rows and replaces the table's content in one transaction. A folded
 * line stays in the list with the class code "*" until the rows to write are built, which leave it
 * out. Row order carries meaning: a line with subject and teacher opens a lesson, and the lines
 * after it belong to it up to the next such line. When the merge reports no change, the pass ends
 * before it writes.
 */
#include "imports/StagedTeachingLines.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "imports/ImportHelpers.h"
#include "imports/ImportStaging.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace imports {

using platform::Error;
using platform::Result;
using platform::Status;

namespace {

// The one error the text conversions here raise; the general pass shows its description after
// "Fehler = ".
Error notANumber()
{
    return Error{13, QStringLiteral("Typen unverträglich")};
}

// A count read as CInt reads it: rounded, 0 for Null.
Result<int> roundedCount(const QVariant& value)
{
    // Blank text gives 0 as well, because StagedNumber returns no value for it; "2,5" becomes 2
    // and "3,5" becomes 4. A text that is no number is handed on as an error: the general pass
    // stops on it, the vocational pass counts 0.
    const auto number = StagedNumber(value);
    if (!number.ok())
        return number.error();
    return number.value() ? RoundHalfEven(*number.value()) : 0;
}

// The hours of a staged line as they stand: a pass folds pupils and class
// codes, never hours, so a school's half hour (1,5) goes through it as it
// came. 0 for Null.
Result<double> stagedHours(const QVariant& value)
{
    const auto number = StagedNumber(value);
    if (!number.ok())
        return number.error();
    return number.value().value_or(0.0);
}

// Hours written back as the text files spell them, with a decimal comma
// ("1,5"; whole hours without one).
QString stagedHoursText(double hours)
{
    // QString::number writes a point whatever the locale, so replacing it is enough. Fifteen
    // significant digits keep binary noise out of the text: 0.1 + 0.2 comes out as "0,3".
    return QString::number(hours, 'g', 15).replace(u'.', u',');
}

// Reads a count by its leading digits: "12 Sch" gives 12, and a text that starts with no number
// gives 0. Unlike roundedCount it has no error to return, so a pupil count in EXTERN_DAT cannot
// stop a pass.
int leadingCount(const QVariant& value)
{
    return value.isNull() ? 0 : RoundHalfEven(LeadingNumber(TrimmedText(value)));
}

// Female pupils of an Extern.dat line: one or two digits in Dummy.
int dummyCount(const QVariant& dummy)
{
    // The text is cut before it is read: "7" gives 7, "12" gives 12 and "123" also gives 12.
    const QString text = textOf(dummy);
    if (text.isEmpty())
        return 0;
    return RoundHalfEven(LeadingNumber(text.left(text.size() == 1 ? 1 : 2)));
}

// Accepts a decimal comma as well as a point, so "12" and "1,5" are numeric while blank text and
// "A01" are not. ReadGeneralLines uses it to sort out numbers in Bildungsgang.
bool isNumericText(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    t.replace(u',', u'.');
    bool ok = false;
    (void)t.toDouble(&ok);
    return ok;
}

// The product of the first row that names one (the file's line that
// carries it), not of whichever row came last; a pass keeps it for every row
// it writes. unknownForNull: without any, "Unbekannte Software".
void rememberProduct(StagedLines& out, const StagedRow& row, bool unknownForNull)
{
    // The placeholder does not count as known, so a later row that names a product still replaces
    // it. With the names Null, "X", "Y" and unknownForNull set, productName goes from
    // kUnknownSoftware to "X" and stays there.
    const QVariant name = col(row, "Produktname");
    const bool named = !TrimmedText(name).isEmpty();
    const bool known = !out.productName.trimmed().isEmpty() && out.productName != kUnknownSoftware;
    if (named && !known) {
        out.productName = name.toString();
        // Taken from the row that gave the name, so that name and version belong together; it is
        // empty when that row has no version.
        out.productVersion = textOf(col(row, "Produktversion"));
    } else if (unknownForNull && out.productName.isEmpty()) {
        out.productName = kUnknownSoftware;
    }
}

// Empty text leaves the column out of the row, and RewriteStagingTable then writes Null for it.
void putText(StagedRow& row, const char* column, const QString& text)
{
    if (!text.isEmpty())
        row.insert(QLatin1String(column), text);
}

// The part of a class code that is left in a lesson with follow lines: "05A" becomes "05", but
// stays "05A" at an adult-education college. Shorter codes and the mark "*" come back unchanged.
QString cut(const QString& classCode, bool adultEducation)
{
    return classCode.left(adultEducation ? 3 : 2);
}

// The fixed column order of a rewritten staging table.
QStringList columnsOf(StagingTable table)
{
    // RewriteStagingTable takes both the column names of the INSERT and the order of the bound
    // values from this list. The names must therefore match the keys of the rows to write, case
    // included: a key that is not listed is not written, and a listed column without a key becomes
    // Null.
    if (table == StagingTable::Uvd)
        return {QStringLiteral("Klasse"),  QStringLiteral("TKM"),      QStringLiteral("Fach"),
                QStringLiteral("Lehrer"),  QStringLiteral("Kursart"),  QStringLiteral("WoStd"),
                QStringLiteral("SchGes"),  QStringLiteral("SchWeibl"), QStringLiteral("USprache"),
                QStringLiteral("Fremde"),  QStringLiteral("Bildungsgang"), QStringLiteral("Produktname"),
                QStringLiteral("Produktversion")};
    return {QStringLiteral("Klasse"),  QStringLiteral("TKM"),    QStringLiteral("Fach"),
            QStringLiteral("Lehrer"),  QStringLiteral("Gruppe"), QStringLiteral("Wstd"),
            QStringLiteral("Schueler"), QStringLiteral("Dummy"), QStringLiteral("Fremde"),
            QStringLiteral("Bildungsgang"), QStringLiteral("Produktname"), QStringLiteral("Produktversion")};
}

}  // namespace

// Nothing is trimmed, so a name with blanks around it is not recognised. Both passes take nullopt
// as nothing to do.
std::optional<StagingTable> StagingTableOfName(const QString& name)
{
    if (name.compare(u"UVD", Qt::CaseInsensitive) == 0)
        return StagingTable::Uvd;
    if (name.compare(u"EXTERN_DAT", Qt::CaseInsensitive) == 0)
        return StagingTable::ExternDat;
    return std::nullopt;
}

// The name is put straight into the SQL text of RewriteStagingTable, because a table name cannot
// be bound as a parameter. It has to remain a plain identifier.
QString StagingTableName(StagingTable table)
{
    return table == StagingTable::Uvd ? QStringLiteral("UVD") : QStringLiteral("EXTERN_DAT");
}

QString TrimmedText(const QVariant& value)
{
    return textOf(value).trimmed();
}

// Works like VBA's Val: reading ends at the first character that does not fit a number, and the
// rest is ignored instead of refused.
double LeadingNumber(const QString& text)
{
    return platform::db::vbaVal(text);
}

Result<std::optional<double>> StagedNumber(const QVariant& value)
{
    // A missing value is kept apart from 0 here; the callers decide that it counts 0.
    if (value.isNull())
        return std::optional<double>();
    // Values already stored as numbers skip the text route; other types are read through their
    // string form.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong)
        return std::optional<double>(value.toDouble());
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::optional<double>();
    // Only a decimal separator is provided for. A thousands separator makes the text invalid:
    // "1.234,5" turns into "1.234.5" and ends in the error.
    text.replace(u',', u'.');
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return notANumber();
    return std::optional<double>(number);
}

// nearbyint uses the current floating-point rounding mode, which is half to even by default; code
// that changed the mode would change these counts. The value must fit into an int for the cast to
// be defined.
int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

bool PassSchool::dropsLanguage() const
{
    // The form is stored with two characters, so a one-letter form has to be trimmed before it can
    // equal "H", "V" or "S".
    const QString form = schoolForm.trimmed();
    return form == u"H" || form == u"V" || form == u"S" || isWaldorf || isAdultEducation;
}

// The leading zero matters for the merge, since grade() takes the first two characters. Without it
// "5A" and "5B" would be two grades; as "05A" and "05B" they share the grade "05".
QString NormaliseStagedClassCode(const QString& stored)
{
    // Two-character codes that are already complete, and below them the beginnings of
    // three-character codes that get no zero. Both lists are matched exactly, case included.
    static const QStringList upperGrades = {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
                                            QStringLiteral("EF"), QStringLiteral("Q1"), QStringLiteral("Q2")};
    static const QStringList keptPrefixes = {QStringLiteral("EP"), QStringLiteral("1E"), QStringLiteral("2E"),
                                             QStringLiteral("JU")};
    // "5" becomes "05".
    if (stored.size() == 1)
        return u'0' + stored;
    // "5A" becomes "05A". "10" stays, as its second character is no letter, and "EF" stays because
    // it is listed.
    if (stored.size() == 2 && !upperGrades.contains(stored) && isLetter(stored.at(1)))
        return u'0' + stored;
    // "5AB" becomes "05AB", while "10A" stays because of the digit in second place and "EPA"
    // because of its prefix.
    if (stored.size() == 3 && !keptPrefixes.contains(stored.left(2)) && isLetter(stored.at(1)) &&
        isLetter(stored.at(2)))
        return u'0' + stored;
    return stored;
}

// Buffers one line per row, in row order. The first value that is no number ends the reading with
// its error, so the pass stops before anything is written. TKM is not read, and GeneralRowsToWrite
// does not set it, so it is Null after a rewrite.
Result<StagedLines> ReadGeneralLines(StagingTable table, const QList<StagedRow>& rows, const PassSchool& school)
{
    const bool uvd = table == StagingTable::Uvd;
    StagedLines out;
    out.lines.reserve(rows.size());
    for (const StagedRow& row : rows) {
        StagedLine line;
        const QVariant klasse = col(row, "Klasse");
        line.classCode = klasse.isNull() ? QString() : NormaliseStagedClassCode(klasse.toString());
        // Exactly "1" marks a foreign line; other values, Null included, do not.
        line.foreign = textOf(col(row, "Fremde")) == u"1";
        const QString course = textOf(col(row, "Bildungsgang"));
        // A mere number is not kept as a course of education, and the column is then Null in the
        // rewritten table.
        line.courseOfEducation = isNumericText(course) ? QString() : course;
        line.group = textOf(col(row, uvd ? "Kursart" : "Gruppe"));
        const QVariant hours = col(row, uvd ? "WoStd" : "Wstd");
        // For EXTERN_DAT the hours are the one value that can fail, as its counts are read by
        // leading digits. Blank hours keep the default 0.0.
        if (uvd || !IsBlank(hours)) {
            const auto h = stagedHours(hours);
            if (!h.ok())
                return h.error();
            line.hours = h.value();
        }
        line.subject = TrimmedText(col(row, "Fach"));
        line.teacher = TrimmedText(col(row, "Lehrer"));
        if (uvd) {
            const auto pupils = roundedCount(col(row, "SchGes"));
            if (!pupils.ok())
                return pupils.error();
            const auto girls = roundedCount(col(row, "SchWeibl"));
            if (!girls.ok())
                return girls.error();
            line.pupils = pupils.value();
            line.femalePupils = girls.value();
            line.language = school.dropsLanguage() ? QString() : textOf(col(row, "USprache"));
        } else {
            line.pupils = leadingCount(col(row, "Schueler"));
            line.femalePupils = dummyCount(col(row, "Dummy"));
        }
        rememberProduct(out, row, true);
        out.lines.append(line);
    }
    return out;
}

// Has no error to return, unlike ReadGeneralLines. Female pupils, Fremde and Bildungsgang are not
// buffered, and VocationalRowsToWrite does not set them, so they are Null after a rewrite.
StagedLines ReadVocationalLines(StagingTable table, const QList<StagedRow>& rows, const PassSchool& school)
{
    const bool uvd = table == StagingTable::Uvd;
    StagedLines out;
    out.lines.reserve(rows.size());
    for (const StagedRow& row : rows) {
        StagedLine line;
        line.classCode = textOf(col(row, "Klasse"));
        // Part class, subject and teacher are put in capitals so that MergeVocationalLines finds
        // equal keys, and "BT" or "HU", however the source spelt them.
        line.partClass = TrimmedText(col(row, "TKM")).toUpper();
        line.group = TrimmedText(col(row, uvd ? "Kursart" : "Gruppe"));
        if (uvd) {
            const auto hours = stagedHours(col(row, "WoStd"));
            line.hours = hours.ok() ? hours.value() : 0.0;
            const auto pupils = roundedCount(col(row, "SchGes"));
            line.pupils = pupils.ok() ? pupils.value() : 0;
            line.language = school.schoolForm == u"SB" ? QString() : textOf(col(row, "USprache"));
        } else {
            line.hours = LeadingNumber(TrimmedText(col(row, "Wstd")));
            line.pupils = leadingCount(col(row, "Schueler"));
        }
        line.subject = TrimmedText(col(row, "Fach")).toUpper();
        line.teacher = TrimmedText(col(row, "Lehrer")).toUpper();
        // Without any product name both product columns stay Null here, where the general pass
        // writes kUnknownSoftware.
        rememberProduct(out, row, false);
        out.lines.append(line);
    }
    return out;
}

// Example: main line "05A" with 20 pupils, follow lines "05B" with 8, "06A" with 5 and "06B" with
// 4. "05B" folds into the main line, "06B" into "06A", and what remains is "05" with 28 and "06"
// with 9 pupils.
bool MergeGeneralLines(QList<StagedLine>& lines, bool adultEducation)
{
    bool changed = false;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        StagedLine& main = lines[i];
        // Lines before the first main line belong to no lesson and stay as they are.
        if (!main.isMainLine())
            continue;
        int end = i + 1;
        while (end < count && !lines[end].isMainLine())
            ++end;
        int pupilSum = 0;
        int girlSum = 0;
        bool foldedIntoMain = false;
        for (int j = i + 1; j < end; ++j) {
            StagedLine& follow = lines[j];
            if (follow.dropped())
                continue;
            if (follow.grade() != main.grade() || follow.foreign != main.foreign) {
                // A team-teaching line has no class, so its grade is empty and would match other
                // lines without a class. It therefore collects nothing.
                if (!follow.isTeamTeachingLine()) {
                    // Looking forward is enough: an earlier line of the same grade and flag that
                    // could collect would already have folded this one.
                    for (int k = j + 1; k < end; ++k) {
                        StagedLine& later = lines[k];
                        if (later.dropped() || later.grade() != follow.grade() || later.foreign != follow.foreign)
                            continue;
                        // Both counts travel with the folded line; the
                        // girls of a folded group belong to the total.
                        follow.pupils += later.pupils;
                        follow.femalePupils += later.femalePupils;
                        later.classCode = QStringLiteral("*");
                        changed = true;
                    }
                }
            } else {
                pupilSum += follow.pupils;
                girlSum += follow.femalePupils;
                follow.classCode = QStringLiteral("*");
                foldedIntoMain = true;
                changed = true;
            }
            // Cutting inside the loop does not disturb later comparisons, because grade() reads
            // two characters and the cut leaves at least those.
            const QString shorter = cut(follow.classCode, adultEducation);
            if (!follow.dropped() && shorter != follow.classCode) {
                follow.classCode = shorter;
                changed = true;
            }
        }
        // A lesson without follow lines keeps its full class code, "05A" and not "05".
        if (end > i + 1) {
            const QString shorter = cut(main.classCode, adultEducation);
            if (shorter != main.classCode) {
                main.classCode = shorter;
                changed = true;
            }
            if (foldedIntoMain) {
                main.pupils += pupilSum;
                main.femalePupils += girlSum;
            }
        }
        // The loop's own increment then lands on the next main line or past the end.
        i = end - 1;
    }
    return changed;
}

// Walks the lessons as MergeGeneralLines does, but compares class and part class instead of the
// grade and leaves the class codes uncut. Lines of another class gather under the first of their
// kind, and pupils are added except in "BT" and "HU" lessons.
bool MergeVocationalLines(QList<StagedLine>& lines)
{
    bool changed = false;
    // Reports a change only when there was a key or a count to clear.
    auto clearKeyAndPupils = [&changed](StagedLine& line) {
        if (!line.partClass.isEmpty() || line.pupils != 0)
            changed = true;
        line.partClass.clear();
        line.pupils = 0;
    };
    auto sameClass = [](const StagedLine& a, const StagedLine& b) {
        return a.classCode + a.partClass == b.classCode + b.partClass;
    };
    const int count = static_cast<int>(lines.size());
    for (int j = 0; j < count; ++j) {
        StagedLine& main = lines[j];
        if (!main.isMainLine())
            continue;
        int end = j + 1;
        while (end < count && !lines[end].isMainLine())
            ++end;
        const bool wholeClassLesson = main.subject == u"BT" || main.subject == u"HU";
        if (wholeClassLesson) {
            // Without follow lines this is all that happens to such a lesson; the main line's
            // pupil count is cleared in the loop below.
            main.partClass.clear();
            changed = true;
        }
        int pupilSum = 0;
        bool foldedIntoMain = false;
        for (int i = j + 1; i < end; ++i) {
            StagedLine& follow = lines[i];
            if (follow.dropped())
                continue;
            // The keys have to go before sameClass is asked. Only then do "10A" with part class
            // "X" and "10A" with part class "Y" count as one class and fold.
            if (wholeClassLesson) {
                clearKeyAndPupils(main);
                clearKeyAndPupils(follow);
            }
            if (sameClass(follow, main)) {
                if (!wholeClassLesson)
                    pupilSum += follow.pupils;
                follow.classCode = QStringLiteral("*");
                foldedIntoMain = true;
                changed = true;
                continue;
            }
            // A line without a class that did not match the main line stays a line of its own and
            // collects no others.
            if (follow.isTeamTeachingLine())
                continue;
            for (int k = i + 1; k < end; ++k) {
                StagedLine& later = lines[k];
                if (later.dropped())
                    continue;
                // The later line is cleared before the comparison for the same reason as above,
                // even if it then turns out to be of another class.
                if (wholeClassLesson) {
                    clearKeyAndPupils(follow);
                    clearKeyAndPupils(later);
                }
                if (!sameClass(later, follow))
                    continue;
                if (!wholeClassLesson)
                    follow.pupils += later.pupils;
                later.classCode = QStringLiteral("*");
                changed = true;
            }
        }
        if (foldedIntoMain)
            main.pupils += pupilSum;
        j = end - 1;
    }
    return changed;
}

namespace {

// The columns a staged line of either kind writes alike, under the staging
// table's names.
void putLineColumns(StagedRow& row, const StagedLine& line, bool uvd)
{
    // Texts go through putText and are left out when empty, while hours and pupils are inserted
    // even when they are 0.
    putText(row, "Klasse", line.classCode);
    putText(row, "Fach", line.subject);
    putText(row, "Lehrer", line.teacher);
    putText(row, uvd ? "Kursart" : "Gruppe", line.group);
    row.insert(uvd ? QStringLiteral("WoStd") : QStringLiteral("Wstd"), stagedHoursText(line.hours));
    row.insert(uvd ? QStringLiteral("SchGes") : QStringLiteral("Schueler"), QString::number(line.pupils));
}

void putProduct(StagedRow& row, const StagedLines& lines)
{
    putText(row, "Produktname", lines.productName);
    putText(row, "Produktversion", lines.productVersion);
}

}  // namespace

QList<StagedRow> GeneralRowsToWrite(StagingTable table, const StagedLines& lines, const PassSchool& school)
{
    const bool uvd = table == StagingTable::Uvd;
    QList<StagedRow> out;
    for (const StagedLine& line : lines.lines) {
        if (line.dropped())
            continue;
        StagedRow row;
        putLineColumns(row, line, uvd);
        row.insert(uvd ? QStringLiteral("SchWeibl") : QStringLiteral("Dummy"), QString::number(line.femalePupils));
        if (uvd) {
            if (school.dropsLanguage())
                row.insert(QStringLiteral("USprache"), QStringLiteral(""));
            else
                putText(row, "USprache", line.language);
        }
        // Written in both cases, in the spelling that ReadGeneralLines reads back.
        row.insert(QStringLiteral("Fremde"), line.foreign ? QStringLiteral("1") : QStringLiteral("0"));
        putText(row, "Bildungsgang", line.courseOfEducation);
        putProduct(row, lines);
        out.append(row);
    }
    return out;
}

QList<StagedRow> VocationalRowsToWrite(StagingTable table, const StagedLines& lines)
{
    const bool uvd = table == StagingTable::Uvd;
    QList<StagedRow> out;
    for (const StagedLine& line : lines.lines) {
        if (line.dropped())
            continue;
        StagedRow row;
        putLineColumns(row, line, uvd);
        putText(row, "TKM", line.partClass);
        if (uvd)
            putText(row, "USprache", line.language);
        putProduct(row, lines);
        out.append(row);
    }
    return out;
}

// Returns the rows in the order the recordset delivers them, which the merges need to tell which
// follow line belongs to which lesson.
Result<QList<StagedRow>> ReadStagedRows(core::App& app, StagingTable table)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    auto opened = db->openRecordset(StagingTableName(table));
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    // The field names are collected once and serve as the keys of all rows.
    QStringList names;
    for (int f = 0; f < rs.fieldCount(); ++f)
        names << rs.fieldName(f);
    QList<StagedRow> rows;
    if (platform::Status walked = platform::db::ForEachRow(rs, [&] {
        StagedRow row;
        for (int f = 0; f < names.size(); ++f)
            row.insert(names.at(f), rs.value(f));
        rows.append(row);
    }); !walked.ok())
        return walked.error();
    return rows;
}

Status RewriteStagingTable(core::App& app, StagingTable table, const QList<StagedRow>& rows, bool dropOverlong)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    const QString name = StagingTableName(table);
    const QStringList columns = columnsOf(table);
    QHash<QString, int> textSizes;
    // Sizes are looked up only on request. Otherwise the map stays empty, size is 0 below and
    // values pass at full length.
    if (dropOverlong) {
        const auto fields = db->fields(name);
        if (!fields.ok())
            return fields.error();
        for (const auto& field : fields.value())
            if (field.type == platform::db::FieldType::Text && field.size > 0)
                textSizes.insert(field.name.toLower(), field.size);
    }
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const StagedRow& row : rows) {
        QVariantList list;
        for (const QString& c : columns) {
            QVariant v = row.value(c);
            const int size = textSizes.value(c.toLower(), 0);
            // For a field of size 5 a text of 6 characters becomes Null as a whole; it is not
            // shortened.
            if (size > 0 && !v.isNull() && v.toString().size() > size)
                v = QVariant();
            list << v;
        }
        values << list;
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    // Emptying and filling share one transaction, and the returns before commit() leave it
    // uncommitted. Done separately, a failed insert would leave the table empty. The values are
    // complete before this point, so only database calls remain inside.
    platform::db::Transaction transaction(*db);
    if (!transaction.started().ok())
        return transaction.started();
    if (auto emptied = db->execute(QStringLiteral("Delete * From %1;").arg(name)); !emptied.ok())
        return emptied.error();
    if (auto written = db->executeMany(insert, values); !written.ok())
        return written.error();
    return transaction.commit();
}

namespace {

// The values are assigned by position and the last two are both bool, so a swap would compile. The
// order must follow the fields of PassSchool.
PassSchool passSchoolOf(const core::App& app)
{
    return PassSchool{app.school.SchoolForm, app.school.IsWaldorfSchool, app.school.IsAdultEducationCollege};
}

}  // namespace

bool CorrectStagedTeachingLines(core::App& app, const QString& tableName)
{
    const auto table = StagingTableOfName(tableName);
    if (!table)
        return true;
    // Shows the error and gives the pass its return value: a failure ends this pass, but the
    // caller still gets true.
    auto fail = [&app](const Error& error) {
        app.ui.show({QStringLiteral("Fehler = ") + error.description, QString(), platform::ui::Icon::None,
                     platform::ui::Buttons::Ok});
        return true;
    };
    const auto rows = ReadStagedRows(app, *table);
    if (!rows.ok())
        return fail(rows.error());
    if (rows.value().isEmpty())
        return true;
    core::SetStatusText(app.ui, QStringLiteral("Einlesen der importierten UVD-Daten"), true);
    const PassSchool school = passSchoolOf(app);
    auto lines = ReadGeneralLines(*table, rows.value(), school);
    if (!lines.ok())
        return fail(lines.error());
    core::SetStatusText(app.ui, QStringLiteral("Korrigieren UVD-Daten"), true);
    StagedLines buffer = std::move(lines).value();
    // Without a change the table is neither rewritten nor numbered.
    if (!MergeGeneralLines(buffer.lines, app.school.IsAdultEducationCollege))
        return true;
    core::SetStatusText(app.ui, QStringLiteral("UVD-Daten werden korrigiert"), true);
    if (Status s = RewriteStagingTable(app, *table, GeneralRowsToWrite(*table, buffer, school), false); !s.ok())
        return fail(s.error());
    // Comes after the rewrite has been committed, so an error here is shown while the corrected
    // rows stay.
    if (Status s = NumberStagingRows(app, QStringLiteral("UVD")); !s.ok())
        return fail(s.error());
    return true;
}

bool CorrectStagedTeachingLinesVocational(core::App& app, const QString& tableName)
{
    const auto table = StagingTableOfName(tableName);
    if (!table)
        return true;
    const auto rows = ReadStagedRows(app, *table);
    // A read error and an empty table end the pass alike, without a message.
    if (!rows.ok() || rows.value().isEmpty())
        return true;
    core::SetStatusText(app.ui, QStringLiteral("Einlesen der importierten UVD-Daten"), true);
    StagedLines buffer = ReadVocationalLines(*table, rows.value(), passSchoolOf(app));
    core::SetStatusText(app.ui, QStringLiteral("Korrigieren UVD-Daten"), true);
    if (!MergeVocationalLines(buffer.lines))
        return true;
    core::SetStatusText(app.ui, QStringLiteral("UVD-Daten werden korrigiert"), true);
    // What fails here is passed over: the table then stays as it was.
    if (RewriteStagingTable(app, *table, VocationalRowsToWrite(*table, buffer), true).ok())
        (void)NumberStagingRows(app, QStringLiteral("UVD"));
    return true;
}

}  // namespace imports
