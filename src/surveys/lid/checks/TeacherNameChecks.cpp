// The written form of a teacher's surname and first name.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherCheckRules.h"

namespace surveys::lid::checks {

namespace {

// Digits and the special characters a name must not hold, and the double
// quote.
bool HasForbiddenCharacter(const QString& name)
{
    static const QString forbidden = QStringLiteral("0123456789!?()[]{}%&§/$@€=+*<>|#:,;.~\"");
    for (QChar ch : name)
        if (forbidden.contains(ch))
            return true;
    return false;
}

bool HasFormOfAddress(const QString& name)
{
    return name.contains(u"Herr ") || name.contains(u"Frau ");
}

}  // namespace

// A surname or first name of a single character.
void AA5(TeacherCheck& c, const QString& L61LNAM, const QString& L61VNAM)
{
    if (Waldorf(c))
        return;
    if (L61LNAM.trimmed().size() == 1 || L61VNAM.trimmed().size() == 1)
        c.fail();
}

// A name with digits or special characters.
void AA6(TeacherCheck& c, const QString& L61LNAM, const QString& L61VNAM)
{
    if (Waldorf(c))
        return;
    for (const QString& name : {L61LNAM.trimmed(), L61VNAM.trimmed()})
        if (!name.isEmpty() && HasForbiddenCharacter(name))
            c.fail();
}

// A blank beside a hyphen of the surname.
void AA7(TeacherCheck& c, const QString& L61LNAM)
{
    if (L61LNAM.contains(u" -") || L61LNAM.contains(u"- "))
        c.fail();
}

// A form of address typed into a name.
void AA8(TeacherCheck& c, const QString& L61LNAM, const QString& L61VNAM)
{
    const QString surname = L61LNAM.trimmed();
    if (!surname.isEmpty() && surname != u"Herr" && HasFormOfAddress(L61LNAM))
        c.fail();
    if (!IsBlank(L61VNAM) && HasFormOfAddress(L61VNAM))
        c.fail();
}

QList<TeacherCheckFunction> TeacherNameChecks()
{
    return {
        {"AA5", AA5},
        {"AA6", AA6},
        {"AA7", AA7},
        {"AA8", AA8},
    };
}

}  // namespace surveys::lid::checks
