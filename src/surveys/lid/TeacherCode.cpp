/*
 * Checks the spelling of teacher codes and works out ages at a reference date read from the check
 * INI. For the age cell, three loosely typed values are first turned into whole numbers.
 * Alterberechnen then reads the reference date, takes it apart as YYYYMMDD and compares it with
 * the birth date. No result is kept, so each age calculation reads the INI value again.
 */
#include "surveys/lid/TeacherCode.h"

#include "core/App.h"
#include "plausi/SchoolFormContext.h"

namespace surveys::lid {

namespace {

bool isCapital(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || u == u'Ä' || u == u'Ö' || u == u'Ü';
}

// The leading whole number of a text, as Val reads it ("20230801abc" gives
// 20230801); 0 when it starts with no digit.
qint64 leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qint64 n = 0;
    int digits = 0;
    for (QChar c : t) {
        // isDigit also accepts digits of other scripts, for which subtracting u'0' would give
        // nonsense, hence the ASCII bound. Stopping at 18 digits keeps n within qint64.
        if (!c.isDigit() || c.unicode() > 127 || digits >= 18)
            break;
        n = n * 10 + (c.unicode() - u'0');
        ++digits;
    }
    return n;
}

bool wholeNumber(const QVariant& v, int& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return false;
    // The cast cuts off a fraction: "7.9" gives 7.
    out = static_cast<int>(d);
    return true;
}

}  // namespace

bool LehrerkuerzelPruefen(const QVariant& code)
{
    if (!code.isValid() || code.isNull())
        return false;
    const QString text = code.toString();
    if (text.trimmed().isEmpty())
        return false;
    // The text is tested untrimmed, so a leading blank is refused here.
    if (!isCapital(text.at(0)))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isCapital(c) && !(c.unicode() >= u'0' && c.unicode() <= u'9') && c != u'-')
            return false;
    }
    return true;
}

qint64 ReferenceDateNumber(const core::App& app, bool waldorf)
{
    return leadingNumber(plausi::ReadCheckIni(app, QStringLiteral("LID123"),
                                              waldorf ? QStringLiteral("Vergleichsdatum2")
                                                      : QStringLiteral("Vergleichsdatum1")));
}

int Alterberechnen(const core::App& app, int day, int month, int year)
{
    const qint64 reference = ReferenceDateNumber(app);
    // A date of fewer than eight digits names no year, month and day.
    if (reference < 10000101)
        return 0;
    const QString t = QString::number(reference);
    const int refYear = t.left(4).toInt();
    const int refMonth = t.mid(4, 2).toInt();
    const int refDay = t.right(2).toInt();
    int age = refYear - year;
    // The birthday is still to come in the reference year. With 20230801, a birth on 2.8.1980
    // gives 43 - 1 = 42, one on 1.8.1980 stays at 43.
    if (month > refMonth || (month == refMonth && day > refDay))
        --age;
    return age;
}

QString AgeCellText(const core::App& app, const QVariant& day, const QVariant& month, const QVariant& year)
{
    int d = 0, m = 0, y = 0;
    if (!wholeNumber(day, d) || !wholeNumber(month, m) || !wholeNumber(year, y))
        return QStringLiteral("0");
    return QString::number(Alterberechnen(app, d, m, y));
}

}  // namespace surveys::lid
