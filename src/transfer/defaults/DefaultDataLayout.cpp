#include "transfer/defaults/DefaultDataLayout.h"

#include "platform/db/JetFunctions.h"

namespace transfer::defaults {

namespace {

using R = DefaultRule;

const DefaultRecordLayout kRecord02{
    QStringLiteral("02"),
    130,
    {
        {9, 1, u"B02MERKMAL", R::Upper},
        {10, 8, u"B02RS", R::Trimmed},
        {18, 40, u"B02STR", R::Trimmed},
        {58, 10, u"B02HNR", R::Trimmed},
        {68, 5, u"B02PLZ", R::Trimmed},
        {73, 35, u"B02ORT", R::Trimmed},
        {108, 1, u"B02SITZ", R::Trimmed},
        {109, 2, u"B02STA", R::LeadingZero},
        {111, 1, u"B02ART", R::Trimmed},
        {112, 1, u"B02QUAL", R::Trimmed},
        {113, 6, u"B02KoRe", R::Trimmed},
        {119, 7, u"B02KoHo", R::Trimmed},
        {126, 1, u"B02VOR", R::Number},
        {127, 4, u"B02VORDAT", R::Trimmed},
    },
};

// Positions 11, 27-42 and 59-178 are not read.
const DefaultRecordLayout kRecord51{
    QStringLiteral("51"),
    184,
    {
        {9, 2, u"V51JG", R::Trimmed},
        {12, 3, u"V51SGL", R::Trimmed},
        {15, 5, u"V51FKNEU", R::Trimmed},
        {20, 2, u"V51JG", R::VocationalGrade},
        {22, 2, u"V51FSP", R::Trimmed},
        {24, 2, u"V51FSP2", R::Trimmed},
        {26, 1, u"V51SBH", R::TrueIfOne},
        {43, 4, u"V5193", R::Number},
        {47, 4, u"V5193W", R::Number},
        {51, 4, u"V5194", R::Number},
        {55, 4, u"V5194W", R::Number},
        {179, 1, u"V51BEST", R::Trimmed},
        {180, 4, u"V51JAHR", R::Trimmed},
        {184, 1, u"V51VORGABE", R::FalseIfZero},
    },
};

// The columns of Satz61; VorgabeLID takes the raw texts.
const DefaultRecordLayout kRecord61{
    QStringLiteral("61"),
    115,
    {
        {9, 4, u"L61LEHK", R::Upper},
        {13, 25, u"L61LNAM", R::RightTrimmed},
        {38, 30, u"L61VNAM", R::RightTrimmed},
        {68, 2, u"L61TT", R::Trimmed},
        {70, 2, u"L61MM", R::Trimmed},
        {72, 4, u"L61JJ", R::Trimmed},
        {76, 1, u"L61MW", R::Trimmed},
        {77, 3, u"L61NAT", R::UnsetUnless, u"***"},
        {80, 1, u"L61RV", R::Trimmed},
        {81, 2, u"L61BA", R::Trimmed},
        {83, 1, u"L61AND", R::UnsetUnless, u"*"},
        {84, 7, u"L61PS", R::Number},
        {91, 7, u"L61EUNT", R::Number},
        {98, 7, u"L61EUVD", R::Number},
        {105, 11, u"L61LIDNR", R::AsCut},
    },
};

const DefaultRecordLayout kRecord62{QStringLiteral("62"), 14, {{9, 4, u"L62LEHK", R::Upper}, {13, 2, u"L62LA", R::Trimmed}}};
const DefaultRecordLayout kRecord63{QStringLiteral("63"),
                                    15,
                                    {{9, 4, u"L63LEHK", R::Upper},
                                     {13, 2, u"L63FR", R::Trimmed},
                                     {15, 1, u"L63FRQ", R::UnsetUnless, u"*"}}};
const DefaultRecordLayout kRecord64{QStringLiteral("64"),
                                    15,
                                    {{9, 4, u"L64LEHK", R::Upper},
                                     {13, 2, u"L64LB", R::Trimmed},
                                     {15, 1, u"L64LBQ", R::UnsetUnless, u"*"}}};
const DefaultRecordLayout kRecord65{
    QStringLiteral("65"), 22, {{9, 4, u"L65LEHK", R::Upper}, {13, 7, u"L65ES", R::Number}, {20, 3, u"L65EG", R::Trimmed}}};
const DefaultRecordLayout kRecord66{
    QStringLiteral("66"), 22, {{9, 4, u"L66LEHK", R::Upper}, {13, 7, u"L66VSTD", R::Number}, {20, 3, u"L66VG", R::Trimmed}}};
const DefaultRecordLayout kRecord67{
    QStringLiteral("67"), 22, {{9, 4, u"L67LEHK", R::Upper}, {13, 7, u"L67WSTD", R::Number}, {20, 3, u"L67WG", R::Trimmed}}};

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
    return {&kRecord02, &kRecord51, &kRecord61, &kRecord62, &kRecord63, &kRecord64, &kRecord65, &kRecord66, &kRecord67};
}

QString DefaultRecord::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

double DefaultRecord::number(const QString& column) const
{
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
        case R::AsCut:
            record.values.insert(column, text);
            break;
        case R::Trimmed:
            record.values.insert(column, trimmed);
            break;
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
            record.values.insert(column, trimmed.size() == 1 ? QString(u'0' + trimmed) : trimmed);
            break;
        case R::Number:
            record.values.insert(column, platform::db::vbaVal(text));
            break;
        case R::TrueIfOne:
            record.values.insert(column, text == u"1");
            break;
        case R::FalseIfZero:
            record.values.insert(column, text != u"0");
            break;
        case R::UnsetUnless:
            if (trimmed != QString::fromUtf16(field.unsetText))
                record.values.insert(column, trimmed);
            break;
        case R::VocationalGrade:
            // Vocational colleges carry their grade behind the subject class.
            if (context.isVocationalCollege) {
                record.values.insert(column, trimmed);
                record.raw.insert(column, text);
            }
            continue;
        }
        record.raw.insert(column, text);
    }
    if (record.recordType == u"02")
        record.values.insert(QStringLiteral("B02DAT"), AddressDataYear(record.text(QStringLiteral("B02ART")), context.schoolYearText));
    if (record.recordType == u"51")
        record.values.insert(QStringLiteral("V51FK"), record.text(QStringLiteral("V51FKNEU")).left(2));
    return record;
}

int DefaultDataYear(const QString& schoolYearText)
{
    return schoolYearText.left(4).toInt() - 1;
}

bool AddressDefaultsYearOk(const QString& line, const QString& schoolYearText)
{
    return line.size() >= 4 && line.right(4) == QString::number(DefaultDataYear(schoolYearText));
}

bool LeaverDefaultsYearOk(const QString& line, const QString& schoolYearText)
{
    return line.size() >= 5 && line.mid(line.size() - 5, 4) == QString::number(DefaultDataYear(schoolYearText));
}

QString DefaultDataYearPart(const QString& setting, const QString& schoolYearText)
{
    const QString part = setting.toUpper();
    return part.size() == 2 ? part : schoolYearText.mid(2, 2);
}

QString DefaultDataFileName(const QString& schoolNumber, const QString& yearPart)
{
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
    return vor.isValid() && !vor.isNull() && vor.toDouble() == 1 && dat < vordat && (k == u"5" || k == u"6" || k == u"7");
}

namespace {

QString StoredText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    QString text = v.toString();
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

}  // namespace

bool SameStoredText(const QVariant& a, const QVariant& b)
{
    return StoredText(a).compare(StoredText(b), Qt::CaseInsensitive) == 0;
}

bool SameStoredNumber(const QVariant& a, const QVariant& b)
{
    const double x = a.isValid() && !a.isNull() ? a.toDouble() : 0;
    const double y = b.isValid() && !b.isNull() ? b.toDouble() : 0;
    return x == y;
}

}  // namespace transfer::defaults
