/*
 * Cuts the lines of the office's default data into records and holds the rules for their years,
 * file name and comparison, without touching a database itself. DefaultLayouts derives its layouts
 * once from the general record layouts; ParseDefaultLine picks one by the line's first two
 * characters and turns each field into a value by the field's rule. Values are filed under
 * upper-cased column names, which the accessors of DefaultRecord rely on. The year functions read
 * the school-year text by position, so it must have the form "2023 2024".
 */
#include "transfer/defaults/DefaultDataLayout.h"

#include "platform/db/JetFunctions.h"
#include "transfer/layouts/RecordLayouts.h"

namespace transfer::defaults {

namespace {

using R = DefaultRule;

// The fields of the record type's layout this reader takes, and those that
// only the office's lines carry behind the layout's last field.
DefaultRecordLayout FromLayout(const RecordLayout& current, int lineLength = 0, const QVector<DefaultField>& behind = {})
{
    // A lineLength of 0 keeps the layout's own length. Fields without a preset are left out, so
    // ParseDefaultLine never sees them, and the fields behind come last.
    DefaultRecordLayout layout{current.recordType(), lineLength > 0 ? lineLength : current.lineLength(), {}};
    for (const FieldDef& field : current.fields())
        if (field.preset != R::None)
            layout.fields.append({field.position, field.width, field.source, field.preset, field.unsetText});
    layout.fields += behind;
    return layout;
}

// Positions count from 1, mid counts from 0: position 3 and width 6 take characters 3 to 8. A
// field that begins past the end is empty, and one that the end cuts through is shorter. A
// negative width is refused because mid would take the whole rest of the line.
QString Cut(const QString& line, int position, int width)
{
    if (position < 1 || width <= 0 || position > line.size())
        return {};
    return line.mid(position - 1, width);
}

}  // namespace

const DefaultRecordLayout* DefaultLayout(const QString& recordType)
{
    for (const DefaultRecordLayout* layout : DefaultLayouts())
        if (layout->recordType == recordType)
            return layout;
    return nullptr;
}

QVector<const DefaultRecordLayout*> DefaultLayouts()
{
    // Built on the first call and kept, so the pointers handed out stay valid. A new record type
    // needs both a static here and a place in the returned list, which DefaultLayout searches too.
    // The extra field of record 61 fills its line exactly: 105 + 11 - 1 = 115.
    static const DefaultRecordLayout record02 = FromLayout(layouts::Record02());
    static const DefaultRecordLayout record51 = FromLayout(layouts::Record51());
    // Where a school's own file names its software, the office's lines carry
    // the teacher's identification number.
    static const DefaultRecordLayout record61 =
        FromLayout(layouts::Record61(), 115, {{105, 11, u"L61LIDNR", R::AsCut}});
    static const DefaultRecordLayout record62 = FromLayout(layouts::Record62());
    static const DefaultRecordLayout record63 = FromLayout(layouts::Record63());
    static const DefaultRecordLayout record64 = FromLayout(layouts::Record64());
    static const DefaultRecordLayout record65 = FromLayout(layouts::Record65());
    static const DefaultRecordLayout record66 = FromLayout(layouts::Record66());
    static const DefaultRecordLayout record67 = FromLayout(layouts::Record67());
    return {&record02, &record51, &record61, &record62, &record63, &record64, &record65, &record66, &record67};
}

QString DefaultRecord::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

double DefaultRecord::number(const QString& column) const
{
    // An unset column gives 0 as well; only has() tells the two apart.
    return value(column).toDouble();
}

DefaultRecord ParseDefaultLine(const QString& line, const DefaultParseContext& context)
{
    DefaultRecord record;
    record.recordType = line.left(2);
    record.schoolNumber = Cut(line, 3, 6);
    const DefaultRecordLayout* layout = DefaultLayout(record.recordType);
    if (!layout)
        return record;
    for (const DefaultField& field : layout->fields) {
        const QString column = QString::fromUtf16(field.column).toUpper();
        const QString text = Cut(line, field.position, field.width);
        const QString trimmed = text.trimmed();
        switch (field.rule) {
        case R::None:
            continue;
        case R::AsCut:
            record.values.insert(column, text);
            break;
        case R::Trimmed:
            record.values.insert(column, trimmed);
            break;
        // Keeps leading blanks, unlike Trimmed.
        case R::RightTrimmed: {
            QString right = text;
            while (!right.isEmpty() && right.back().isSpace())
                right.chop(1);
            record.values.insert(column, right);
            break;
        }
        case R::Upper:
            record.values.insert(column, trimmed.toUpper());
            break;
        case R::LeadingZero:
            // "7" becomes "07", while "12" and an empty text stay as they are.
            record.values.insert(column, trimmed.size() == 1 ? QString(u'0' + trimmed) : trimmed);
            break;
        case R::Number:
            record.values.insert(column, platform::db::vbaVal(text));
            break;
        case R::TrueIfOne:
            record.values.insert(column, text == u"1");
            break;
        // Differs from TrueIfOne for a blank or missing field: that rule gives false, this one
        // true.
        case R::FalseIfZero:
            record.values.insert(column, text != u"0");
            break;
        case R::UnsetUnless:
            // A column left unset here is absent from values, so has() is false, but its raw text
            // is still kept below.
            if (trimmed != QString::fromUtf16(field.unsetText))
                record.values.insert(column, trimmed);
            break;
        case R::VocationalGrade:
            // Vocational colleges carry their grade behind the subject class.
            if (context.isVocationalCollege) {
                record.values.insert(column, trimmed);
                record.raw.insert(column, text);
            }
            // Skips the common raw entry below, so for other schools the column is absent from
            // both values and raw.
            continue;
        }
        record.raw.insert(column, text);
    }
    // Comes after the loop because it needs B02ART: for "2023 2024", kind "5" gives "2017" and
    // kind "1" gives "2023".
    if (record.recordType == u"02")
        record.values.insert(QStringLiteral("B02DAT"), AddressDataYear(record.text(QStringLiteral("B02ART")), context.schoolYearText));
    if (record.recordType == u"51")
        record.values.insert(QStringLiteral("V51FK"), record.text(QStringLiteral("V51FKNEU")).left(2));
    return record;
}

int DefaultDataYear(const QString& schoolYearText)
{
    // A text that does not begin with a number gives 0 - 1 = -1, which the four characters taken
    // by the year checks below cannot equal.
    return schoolYearText.left(4).toInt() - 1;
}

bool AddressDefaultsYearOk(const QString& line, const QString& schoolYearText)
{
    // Counted from the end, so the line must come without its line break and with its trailing
    // characters intact.
    return line.size() >= 4 && line.right(4) == QString::number(DefaultDataYear(schoolYearText));
}

bool LeaverDefaultsYearOk(const QString& line, const QString& schoolYearText)
{
    // A line ending in "20221" holds the year 2022; its last character is passed over.
    return line.size() >= 5 && line.mid(line.size() - 5, 4) == QString::number(DefaultDataYear(schoolYearText));
}

QString DefaultDataYearPart(const QString& setting, const QString& schoolYearText)
{
    const QString part = setting.toUpper();
    // An empty setting, or one of any length but two, falls back to the year: "2023 2024" gives
    // "23".
    return part.size() == 2 ? part : schoolYearText.mid(2, 2);
}

QString DefaultDataFileName(const QString& schoolNumber, const QString& yearPart)
{
    // School number 123456 and year part "23" give "LV123456.230".
    return u"LV" + schoolNumber + u'.' + yearPart + u'0';
}

QString AddressDataYear(const QString& kind, const QString& schoolYearText)
{
    const QString k = kind.trimmed();
    return k == u"5" || k == u"6" || k == u"7" ? QStringLiteral("2017") : schoolYearText.left(4);
}

bool IsHiddenDefaultAddress(const QVariant& vor, const QString& dat, const QString& vordat, const QString& kind)
{
    const QString k = kind.trimmed();
    // The years are compared as texts, which orders four-digit years correctly: "2017" comes
    // before "2022". An empty B02DAT comes before any year, and a Null B02VOR is never hidden.
    return vor.isValid() && !vor.isNull() && vor.toDouble() == 1 && dat < vordat && (k == u"5" || k == u"6" || k == u"7");
}

namespace {

QString StoredText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    QString text = v.toString();
    // Takes off blanks only, not tabs or other white space as RightTrimmed does, and leaves
    // leading blanks to count.
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

}  // namespace

bool SameStoredText(const QVariant& a, const QVariant& b)
{
    // "Hauptstr. " equals "HAUPTSTR.", and Null equals a text of blanks only.
    return StoredText(a).compare(StoredText(b), Qt::CaseInsensitive) == 0;
}

bool SameStoredNumber(const QVariant& a, const QVariant& b)
{
    // Null becomes 0 here, so a comparison that must keep Null apart, such as that of B02VOR in
    // SameAddress, cannot use this function.
    const double x = a.isValid() && !a.isNull() ? a.toDouble() : 0;
    const double y = b.isValid() && !b.isNull() ? b.toDouble() : 0;
    return x == y;
}

}  // namespace transfer::defaults
