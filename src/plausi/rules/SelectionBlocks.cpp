#include "plausi/rules/SelectionBlocks.h"

#include "core/App.h"
#include "platform/db/JetTranslator.h"

namespace plausi::rules {

using platform::db::quoted;

QString FormLiteral(const core::App& app)
{
    return quoted(app.school.SchoolForm);
}

QString TrimmedFormLiteral(const core::App& app)
{
    return quoted(app.school.SchoolForm.trimmed());
}

bool IsFormS(const core::App& app)
{
    return app.school.SchoolForm == u"S ";
}

QString G8ListCriterion(const core::App& app)
{
    const QString& list = app.school.G8ListSchoolForm;
    return list.isEmpty() ? QStringLiteral("IsNull(SNR)") : u"left(SNR, 2) = " + quoted(list);
}

Selection Fixed(const char16_t* statement)
{
    const QString text = QString::fromUtf16(statement);
    return [text](core::App&) { return text; };
}

Selection ByForm(const char16_t* statement, const char16_t* forFormS)
{
    const QString text = QString::fromUtf16(statement);
    const QString textS = forFormS ? QString::fromUtf16(forFormS) : text;
    return [text, textS](core::App& app) { return (IsFormS(app) ? textS : text).arg(FormLiteral(app)); };
}

RuleField Text(const char16_t* column)
{
    return {QString::fromUtf16(column), RuleFieldType::Text, {}};
}

RuleField TrimmedText(const char16_t* column)
{
    return {QString::fromUtf16(column), RuleFieldType::TrimmedText, {}};
}

RuleField Integer(const char16_t* column)
{
    return {QString::fromUtf16(column), RuleFieldType::Integer, {}};
}

RuleField Double(const char16_t* column)
{
    return {QString::fromUtf16(column), RuleFieldType::Double, {}};
}

RuleTableLoader Loader(const char16_t* name, Selection select, QList<RuleField> fields)
{
    return Loader(name, name, std::move(select), std::move(fields));
}

RuleTableLoader Loader(const char16_t* name, const char16_t* rows, Selection select, QList<RuleField> fields)
{
    return {QString::fromUtf16(name), RuleTableDef{QString::fromUtf16(rows), std::move(select), std::move(fields), {}}};
}

}  // namespace plausi::rules
