/*
 * Normalises a pupil's nationality and checks the sex by plain text rules that need no database.
 */
#include "imports/PupilValueRules.h"

#include "core/TextHelpers.h"

namespace imports {

namespace {

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

}  // namespace

QString PupilNationalityCode(const QString& staatsang)
{
    if (staatsang.trimmed().isEmpty())
        return QString::fromUtf16(kGermanNationality);
    // Padding runs before the quotes come off, so quotes count towards the three characters: 5
    // becomes 005, while '160' is already longer and ends as 160.
    QString code = core::PadLeft(staatsang, QStringLiteral("0"), 3);
    if (!code.isEmpty() && isQuote(code.front()))
        code.remove(0, 1);
    if (!code.isEmpty() && isQuote(code.back()))
        code.chop(1);
    if (code == u"133")
        code = QStringLiteral("170");
    return code;
}

bool IsForeignNationality(const QString& nationalityCode)
{
    return nationalityCode != kGermanNationality;
}

std::optional<QString> PupilSexFault(const QString& sex)
{
    if (sex == u"3" || sex == u"4" || sex == u"5" || sex == u"6")
        return std::nullopt;
    return u"„" + sex + u"“ ist kein Schlüssel des Geschlechts (3 männlich, 4 weiblich, 5 divers, 6 ohne Angabe)";
}

}  // namespace imports
