/*
 * Pads a typed class key to its stored form, takes a completed key apart and joins the fields of a
 * class row into a key. The order is NormaliseTypedClassKey, CompleteClassKey, SplitClassKey,
 * because the split goes by the number of characters and so needs the padded form. The functions
 * keep no state and work only on the text, flags and field reader passed in.
 */
#include "surveys/kld/ClassKey.h"

namespace surveys::kld {

namespace {

bool isLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isDigitIn(QChar c, char from, char to)
{
    return c >= QLatin1Char(from) && c <= QLatin1Char(to);
}

// The first digit of a grade that may be written with one character.
bool isShortGradeDigit(QChar c, bool adultEducation)
{
    return isDigitIn(c, adultEducation ? '1' : '3', '9');
}

QString prefixed(const QString& key)
{
    return u'0' + key;
}

QString insertedBeforeLast(const QString& key)
{
    return key.left(key.size() - 1) + u'0' + key.right(1);
}

bool isNumber(const QString& text)
{
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

}  // namespace

QString NormaliseTypedClassKey(const QString& answer)
{
    QString key = answer.toUpper().trimmed();
    key.remove(u' ');
    return key;
}

// The steps run in order and each sees what the one before left, so a key can grow twice: "5A1"
// becomes "05A1" in B and "05A01" in C; outside WB colleges "5AB1" becomes "5AB01" in C and
// "05AB01" in D. With ThroughC the latter stays "5AB01".
QString CompleteClassKey(const QString& typed, bool wb, ClassKeySteps steps)
{
    QString key = typed.toUpper();
    // A: "5A" -> "05A"
    if (key.size() == 2 && isLetter(key.at(1)) && isShortGradeDigit(key.at(0), wb))
        key = prefixed(key);
    // B: three characters
    if (key.size() == 3) {
        if (isLetter(key.at(1)) && isShortGradeDigit(key.at(0), wb) && isDigitIn(key.at(2), '1', '9'))
            key = prefixed(key);  // "5A1" -> "05A1"
        else if (!wb && isDigitIn(key.at(0), '3', '9') && isLetter(key.at(1)) && isLetter(key.at(2)))
            key = prefixed(key);  // "5AB" -> "05AB"
        else if (!wb && (key.at(0) == u'E' || key.at(0) == u'Q')
                 && (key.at(1) == u'F' || key.at(1) == u'1' || key.at(1) == u'2') && isDigitIn(key.at(2), '1', '9'))
            key = insertedBeforeLast(key);  // "EF1" -> "EF01"
    }
    // C: four characters
    if (key.size() == 4) {
        if (isLetter(key.at(1)) && isShortGradeDigit(key.at(0), wb) && isDigitIn(key.at(2), '0', '9'))
            key = prefixed(key);
        else if (isLetter(key.at(2)) && isDigitIn(key.at(3), '1', '9'))
            key = insertedBeforeLast(key);  // "05A1" -> "05A01"
    }
    // D: five characters
    if (key.size() == 5 && !wb && steps == ClassKeySteps::All) {
        if (isDigitIn(key.at(0), '3', '9') && isLetter(key.at(1)))
            key = prefixed(key);  // "5AB01" -> "05AB01"
        else if (isLetter(key.at(2)) && isLetter(key.at(3)))
            key = insertedBeforeLast(key);
    }
    return key;
}

ClassKeyParts SplitClassKey(const QString& key, bool wb)
{
    ClassKeyParts parts;
    parts.grade = key.left(2);
    const int n = static_cast<int>(key.size());
    const QString lastTwo = key.right(2);
    switch (n) {
    case 2:
        parts.parallel = QString();
        break;
    case 3:
        parts.parallel = key.mid(2, 1);
        break;
    case 4:
    case 6: {
        const QString middle = key.mid(2, 2);
        // Four characters are ambiguous: "EF01" has a number in the middle, so its parallel is
        // empty and its part class "01", while "05AB" gives the parallel "AB" and no part class.
        // With wb the parallel is empty either way.
        parts.parallel = isNumber(middle) || wb ? QString() : middle;
        parts.partClass = isNumber(lastTwo) ? lastTwo : QString();
        break;
    }
    case 5:
        parts.parallel = key.mid(2, 1);
        parts.partClass = isNumber(lastTwo) ? lastTwo : QString();
        break;
    // Any other length leaves parallel without a value, which callers can tell from the empty
    // parallel of a two-character key; the grade is set all the same.
    default:
        break;
    }
    return parts;
}

QString ClassRecordKey(bool vocational, const std::function<QString(const QString&)>& field)
{
    if (vocational)
        return field(QStringLiteral("K81XYKL")) + field(QStringLiteral("K81TK"));
    return field(QStringLiteral("K81JG")) + field(QStringLiteral("K81P")) + field(QStringLiteral("K81TK"));
}

}  // namespace surveys::kld
