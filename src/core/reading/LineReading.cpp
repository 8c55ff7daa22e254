/*
 * Checks single lines of an import file against a layout, then turns refusals into German texts
 * for the user and into rows of the table Protokoll. CheckLine splits or cuts a raw line into
 * fields; delimited fields go on to CheckFields, fixed ones are tested on the spot, and both ways
 * put a value through FieldFault, which answers with a reason or nothing. The first fault ends the
 * check, so one call yields at most one RefusedLine. No state is kept between calls: the refusals
 * come back as a list in the arguments of ClosingNotice and LogRefusedLines, which both word them
 * through RefusedLineText.
 */
#include "core/reading/LineReading.h"

#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/textdriver/DelimitedText.h"

#include <QDate>
#include <QDir>
#include <QSet>

#include <algorithm>

namespace core::reading {

namespace {

// A value as a refusal quotes it: long values cut, so that the notice of a
// line of thousands of characters stays readable.
QString Quoted(const QString& value)
{
    const QString shown = value.size() > 40 ? value.left(40) + u"…" : value;
    return u"„" + shown + u"“";
}

// Digits, with a minus in front where a file writes a flag as -1.
bool IsNumber(const QString& trimmed)
{
    return platform::text::AllDigits(trimmed.startsWith(u'-') ? QStringView(trimmed).sliced(1) : QStringView(trimmed));
}

// Counts digits and separators separately, so their places do not matter: "1,5", ".5" and "5."
// pass, while "1.234,5" fails with two separators and "-1,5" fails at the minus, which this kind
// does not allow.
bool IsDecimal(const QString& trimmed)
{
    int digits = 0;
    int separators = 0;
    for (const QChar c : trimmed) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' || c == u',')
            ++separators;
        else
            return false;
    }
    return digits > 0 && separators <= 1;
}

// The reason a value breaks its rule, or nothing.
std::optional<QString> FieldFault(const FieldRule& rule, const QString& value, const QString& schoolNumber)
{
    const QString trimmed = value.trimmed();
    // Emptiness is settled before any other rule: an empty optional field ends here as good, so
    // the kinds and the reader's test below see only values with content.
    if (trimmed.isEmpty())
        return rule.key ? std::optional<QString>(MissingReason()) : std::nullopt;
    // Measures the value untrimmed, so blanks around it count: with a width of 3, "12" followed by
    // two blanks has 4 characters and is refused. A width of 0 turns the check off.
    if (rule.width > 0 && value.size() > rule.width)
        return TooLongReason(value, rule.width);
    switch (rule.kind) {
    case FieldKind::Text:
        break;
    case FieldKind::Number:
        if (!IsNumber(trimmed))
            return NotANumberReason(trimmed);
        break;
    case FieldKind::Decimal:
        if (!IsDecimal(trimmed))
            return NotANumberReason(trimmed);
        break;
    case FieldKind::Date: {
        const QString format = rule.format.isEmpty() ? QStringLiteral("dd.MM.yyyy") : rule.format;
        // fromString also rejects days that do not exist, such as 31.02.2024. The message shows
        // the form in German letters, "dd.MM.yyyy" as "TT.MM.JJJJ"; replace works in place, hence
        // the copy of the const format.
        if (!QDate::fromString(trimmed, format).isValid())
            return QStringLiteral("%1 ist kein Datum der Form %2")
                .arg(Quoted(trimmed), QString(format).replace(QStringLiteral("dd"), QStringLiteral("TT")).replace(QStringLiteral("yyyy"), QStringLiteral("JJJJ")));
        break;
    }
    case FieldKind::SchoolNumber:
        // Compares text, not numbers: "0123" and "123" differ. With an empty schoolNumber, the
        // default of CheckLine and CheckFields, every non-empty value is refused here.
        if (trimmed != schoolNumber)
            return QStringLiteral("die Schulnummer %1 ist nicht die der Schule (%2)").arg(Quoted(trimmed), schoolNumber);
        break;
    }
    // Runs last and on the trimmed value, so a reader's test can count on the kind being right
    // already.
    if (rule.test)
        return rule.test(trimmed);
    return std::nullopt;
}

// Leaves `text` empty, since the raw line is not known here; CheckLine fills it in afterwards. A
// refusal taken straight from CheckFields has no text unless its caller sets one, and
// LogRefusedLines then logs the line number instead.
RefusedLine Refusal(const LineLayout& layout, int lineNumber, const QString& field, const QString& reason)
{
    return RefusedLine{lineNumber, layout.recordType, field, reason, {}};
}

// A maxLength of 0 or less switches the limit off; a line of exactly maxLength characters still
// passes.
std::optional<RefusedLine> TooLong(const LineLayout& layout, int lineNumber, qsizetype length)
{
    if (layout.maxLength <= 0 || length <= layout.maxLength)
        return std::nullopt;
    return Refusal(layout, lineNumber, {},
                   QStringLiteral("die Zeile ist %1 Zeichen lang, eine Zeile dieser Datei hat höchstens %2")
                       .arg(length)
                       .arg(layout.maxLength));
}

// A line that ends in the delimiter carries empty fields past the header's
// columns; they hold nothing and go. True when fields are still left over.
bool TrimmedToColumns(QStringList& fields, qsizetype columns)
{
    // Stops at the column count or at the first non-empty field from the end. With 3 columns,
    // "a;b;c;;" shrinks from 5 fields to 3 and is accepted; "a;b;c;;d" keeps its 5 and is reported
    // as too many.
    while (fields.size() > columns && fields.last().isEmpty())
        fields.removeLast();
    return fields.size() > columns;
}

// Needs at least one length, because takeLast on an empty list is not allowed; CheckLine asks only
// when the layout has lengths. The list 80, 100, 120 reads "80, 100 oder 120".
QString LengthsText(const QList<int>& lengths)
{
    QStringList texts;
    for (int n : lengths)
        texts.append(QString::number(n));
    if (texts.size() == 1)
        return texts.first();
    const QString last = texts.takeLast();
    return texts.join(u", ") + u" oder " + last;
}

}  // namespace

QString NotANumberReason(const QString& value)
{
    return Quoted(value) + u" ist keine Zahl";
}

QString TooLongReason(const QString& value, int width)
{
    return QStringLiteral("%1 ist mit %2 Zeichen länger als die %3 Zeichen des Feldes")
        .arg(Quoted(value))
        .arg(value.size())
        .arg(width);
}

QString MissingReason()
{
    return QStringLiteral("fehlt");
}

QString RefusedLineText(const RefusedLine& refused)
{
    QString text = u"Zeile " + QString::number(refused.line);
    if (!refused.recordType.isEmpty())
        text += u", Satzart " + refused.recordType;
    if (!refused.field.isEmpty())
        text += u", Feld " + refused.field;
    return text + u": " + refused.reason + (refused.reason.endsWith(u'.') ? QString() : QStringLiteral("."));
}

std::optional<RefusedLine> CheckFields(const LineLayout& layout, int lineNumber, const QStringList& fields,
                                       int fieldsFound, const QString& schoolNumber)
{
    // Column names, when present, outrank minFields. The test uses fieldsFound rather than
    // fields.size(), because the list may already be filled up with empty texts and would then
    // hide a short line.
    const int needed = layout.columns.isEmpty() ? layout.minFields : int(layout.columns.size());
    if (fieldsFound < needed)
        return Refusal(layout, lineNumber, {},
                       QStringLiteral("zu wenige Felder (%1 statt %2)").arg(fieldsFound).arg(needed));
    for (const FieldRule& rule : layout.fields) {
        qsizetype place = -1;
        if (layout.columns.isEmpty()) {
            place = rule.position - 1;
        } else {
            // Names match without regard to case, and the first of two equal column names wins.
            for (qsizetype i = 0; i < layout.columns.size(); ++i)
                if (layout.columns.at(i).compare(rule.name, Qt::CaseInsensitive) == 0) {
                    place = i;
                    break;
                }
        }
        // Also passes over a key field: `key` demands a value only where the column or position
        // exists.
        if (place < 0)
            continue;
        // A position past the end of the line counts as an empty value, so there a key field is
        // refused as missing and an optional one passes.
        const QString value = place < fields.size() ? fields.at(place) : QString();
        if (const auto fault = FieldFault(rule, value, schoolNumber))
            return Refusal(layout, lineNumber, rule.name, *fault);
    }
    return std::nullopt;
}

CheckedLine CheckLine(const LineLayout& layout, int lineNumber, const QString& line, const QString& schoolNumber)
{
    CheckedLine out;
    // Comes before any splitting, so an overlong line is never taken apart. This early return
    // skips the common ending below and therefore sets `text` itself.
    if (auto tooLong = TooLong(layout, lineNumber, line.size())) {
        out.refused = tooLong;
        out.refused->text = line;
        return out;
    }
    if (layout.shape == LineLayout::Shape::Delimited) {
        QString reason;
        if (!platform::textdriver::splitDelimitedLine(line, layout.delimiter, &out.fields, &reason)) {
            out.refused = Refusal(layout, lineNumber, {}, reason);
        } else if (!layout.columns.isEmpty() && TrimmedToColumns(out.fields, layout.columns.size())) {
            out.refused = Refusal(layout, lineNumber, {},
                                  platform::textdriver::tooManyFieldsReason(int(out.fields.size()),
                                                                           int(layout.columns.size())));
        } else {
            // Taken before the padding: a line of 3 fields under 5 columns must reach CheckFields
            // as 3, or it would look complete.
            const int found = int(out.fields.size());
            while (out.fields.size() < layout.columns.size())
                out.fields.append(QString());
            out.refused = CheckFields(layout, lineNumber, out.fields, found, schoolNumber);
        }
    } else {
        const int length = int(line.size());
        if (!layout.lengths.isEmpty() && !layout.lengths.contains(length)) {
            out.refused = Refusal(layout, lineNumber, {},
                                  QStringLiteral("die Zeile ist %1 Zeichen lang, erwartet werden %2")
                                      .arg(length)
                                      .arg(LengthsText(layout.lengths)));
        } else if (layout.lengths.isEmpty() && length < layout.minLength) {
            // minLength counts only when the layout lists no exact lengths.
            out.refused = Refusal(layout, lineNumber, {},
                                  QStringLiteral("die Zeile ist mit %1 Zeichen zu kurz, erwartet werden mindestens %2")
                                      .arg(length)
                                      .arg(layout.minLength));
        } else {
            for (const FieldRule& rule : layout.fields) {
                // Positions start at 1 and mid at 0, so position 3 with width 6 cuts characters 3
                // to 8. Past the end of the line mid gives a shorter or empty text, which
                // FieldFault then judges like any other value.
                const QString value = rule.position > 0 ? line.mid(rule.position - 1, rule.width) : QString();
                out.fields.append(value);
                // The width of a fixed field is where it is cut, no limit
                // its value could pass.
                FieldRule cut = rule;
                cut.width = 0;
                if (const auto fault = FieldFault(cut, value, schoolNumber)) {
                    out.refused = Refusal(layout, lineNumber, rule.name, *fault);
                    break;
                }
            }
        }
    }
    // Common ending of both shapes: fields collected before the fault are dropped, so that a
    // refused line never hands out half a record.
    if (out.refused) {
        out.refused->text = line;
        out.fields.clear();
    }
    return out;
}

int RefusedLineCount(const QList<RefusedLine>& refused)
{
    QSet<int> lines;
    for (const RefusedLine& r : refused)
        lines.insert(r.line);
    return int(lines.size());
}

QString RefusedLinesText(QList<RefusedLine> refused, int shown)
{
    // Stable, so several notes on one line keep the order in which they were added. The list is
    // taken by value, which leaves the caller's own order alone.
    std::stable_sort(refused.begin(), refused.end(),
                     [](const RefusedLine& a, const RefusedLine& b) { return a.line < b.line; });
    QStringList lines;
    for (qsizetype i = 0; i < refused.size() && i < shown; ++i)
        lines.append(RefusedLineText(refused.at(i)));
    if (refused.size() > shown)
        lines.append(refused.size() - shown == 1
                         ? QStringLiteral("… und 1 weitere Angabe zu einer späteren Zeile.")
                         : QStringLiteral("… und %1 weitere Angaben zu späteren Zeilen.").arg(refused.size() - shown));
    return lines.join(QStringLiteral("\r\n"));
}

QString ClosingNotice(const QString& shownFile, int linesRead, const QString& taken, const QList<RefusedLine>& refused,
                      const QString& logFailure)
{
    const int refusedCount = RefusedLineCount(refused);
    QString text = QStringLiteral("Aus der Datei '%1' %2 %3 gelesen: %4 übernommen, %5 abgelehnt.")
                       .arg(QDir::toNativeSeparators(shownFile), linesRead == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"))
                       .arg(linesRead == 1 ? QStringLiteral("1 Zeile") : QString::number(linesRead) + u" Zeilen")
                       .arg(linesRead - refusedCount)
                       .arg(refusedCount);
    if (!taken.isEmpty())
        text += QStringLiteral("\r\n") + taken;
    if (!refused.isEmpty())
        text += QStringLiteral("\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n") + RefusedLinesText(refused);
    if (!logFailure.isEmpty())
        text += QStringLiteral("\r\n\r\nDie abgelehnten Zeilen konnten nicht ins Protokoll geschrieben werden: ") + logFailure;
    return text;
}

QString ClosingNoticeOfTaken(const QString& shownFile, int linesTaken, const QString& taken,
                             const QList<RefusedLine>& refused)
{
    // linesTaken must leave out the refused lines: 8 taken and 2 refused become 10 read, from
    // which ClosingNotice gets back to 8.
    return ClosingNotice(shownFile, linesTaken + RefusedLineCount(refused), taken, refused);
}

QString NothingTakenNotice(const QString& shownFile, int linesRead, const QList<RefusedLine>& refused,
                           const QString& logFailure)
{
    return ClosingNotice(shownFile, linesRead, QStringLiteral("Es wurde nichts eingelesen."), refused, logFailure);
}

platform::Status EmptyProtokoll(platform::db::Database& admin)
{
    const auto any = admin.firstColumn(QStringLiteral("SELECT TOP 1 satz FROM Protokoll;"));
    if (any.ok() && any.value().isEmpty())
        return {};
    if (auto emptied = admin.execute(QStringLiteral("DELETE * FROM Protokoll;")); !emptied.ok())
        return emptied.error();
    return {};
}

platform::Status LogRefusedLines(platform::db::Database& admin, const QList<RefusedLine>& refused, bool replace)
{
    // With `replace` an empty list still goes on, because the rows of the previous reading have to
    // be cleared even when nothing was refused this time.
    if (!replace && refused.isEmpty())
        return {};
    platform::db::Transaction transaction(admin);
    if (!transaction.started().ok())
        return transaction.started();
    // Emptying comes after the start of the transaction and before the insert, so that old rows go
    // and new ones arrive with the same commit, and the delete cannot hit the new rows.
    if (replace)
        if (const platform::Status emptied = EmptyProtokoll(admin); !emptied.ok())
            return emptied;
    QList<ProtokollRow> rows;
    rows.reserve(refused.size());
    for (const RefusedLine& r : refused)
        rows.append({r.text.isEmpty() ? QString::number(r.line) : r.text, RefusedLineText(r)});
    if (const platform::Status added = WriteProtokollRows(admin, rows); !added.ok())
        return added;
    return transaction.commit();
}

platform::Status WriteProtokollRows(platform::db::Database& admin, const QList<ProtokollRow>& rows)
{
    // The reason's field holds 255 characters; the line's is a memo.
    constexpr qsizetype kReasonWidth = 255;
    if (rows.isEmpty())
        return {};
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const ProtokollRow& row : rows)
        values.append({row.satz, row.grund.left(kReasonWidth)});
    // The values are bound in the order satz, Grund, so quotes or semicolons in a raw line need no
    // escaping.
    if (auto added = admin.executeMany(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES (?, ?)"), values);
        !added.ok())
        return added.error();
    return {};
}

}  // namespace core::reading
