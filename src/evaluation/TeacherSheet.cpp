#include "evaluation/TeacherSheet.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "evaluation/Evaluation.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

namespace evaluation {

namespace {

QString text(const QVariant& v)
{
    return platform::db::isNull(v) ? QString() : v.toString();
}

// "<field> = '<code>' And zSNR = '<school>'", the values quoted.
QString byTeacher(const Evaluation& ev, const QString& field, const QString& code)
{
    return field + u" = " + platform::db::quoted(code) + u" And zSNR = "
           + platform::db::quoted(ev.app.school.CurrentSchoolNumber);
}

QString lookUp(core::App& app, const char16_t* expression, const char16_t* domain, const char16_t* codeField,
               const QVariant& code)
{
    const QVariant found = core::DLookup(app, QString::fromUtf16(expression), QString::fromUtf16(domain),
                                         QString(QString::fromUtf16(codeField) + u" = " + platform::db::quoted(text(code))));
    return text(found);
}

SheetCodeTexts codeTexts(Evaluation& ev, const QVariant& sex, const QVariant& deployment, const QVariant& employment,
                         const QVariant& legalRelation)
{
    core::App& app = ev.app;
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    SheetCodeTexts t;
    t.sex = lookUp(app, u"Beschreibung", u"Geschlecht", u"Art", sex);
    t.deployment = lookUp(app, u"Klartext", u"AndereSchule", u"AndereSchule", deployment);
    t.employment = lookUp(app, u"Klartext", u"Beschäftigungsart", u"Beschäftigungsart", employment);
    t.legalRelation = lookUp(app, u"Klartext", u"Rechtsverhältnis", u"Rechtsverhältnis", legalRelation);
    return t;
}

FixedDecimal sumOf(Evaluation& ev, const char16_t* expression, const char16_t* domain, const char16_t* codeField,
                   const QString& code)
{
    const QVariant sum = core::DSum(ev.app, QString::fromUtf16(expression), QString::fromUtf16(domain),
                                    byTeacher(ev, QString::fromUtf16(codeField), code));
    return SheetCurrency(sum);
}

}  // namespace

platform::Result<QList<SheetTeacher>> LoadSheetTeachers(Evaluation& ev)
{
    core::App& app = ev.app;
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")};
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ? order by L61LEHK;"),
                                                 {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    QList<SheetTeacher> teachers;
    while (!rs.eof()) {
        teachers.append({rs.value(QStringLiteral("L61LEHK")), rs.value(QStringLiteral("L61LNAM")),
                         rs.value(QStringLiteral("L61VNAM")), rs.value(QStringLiteral("L61MW")),
                         rs.value(QStringLiteral("L61AND")), rs.value(QStringLiteral("L61BA")),
                         rs.value(QStringLiteral("L61RV")), rs.value(QStringLiteral("L61PS"))});
        const platform::Status moved = rs.moveNext();
        if (!moved.ok())
            return moved.error();
    }
    return teachers;
}

QString SheetRecordIndicator(int position, int count)
{
    if (count <= 0)
        return QStringLiteral("keine Sätze vorhanden");
    return u"Satz " + QString::number(position) + u" von " + QString::number(count);
}

QString SheetTeacherName(const SheetTeacher& teacher, const QString& schoolForm)
{
    if (schoolForm == u"FW")
        return text(teacher.code);
    QString last = text(teacher.lastName);
    while (last.endsWith(u' '))
        last.chop(1);
    return last + u", " + text(teacher.firstName);
}

QString SheetHoursText(FixedDecimal value)
{
    // Two places, rounded half away from zero, as the format "0.00" gives them.
    const qint64 units = value.units();
    const qint64 magnitude = units < 0 ? -units : units;
    const qint64 hundredths = (magnitude + 50) / 100;
    QString out = QString::number(hundredths / 100) + u','
                  + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    if (units < 0 && hundredths != 0)
        out.prepend(u'-');
    return out + u' ';
}

FixedDecimal SheetCurrency(const QVariant& value)
{
    const std::optional<double> n = platform::db::toNumber(value);
    return n ? FixedDecimal::fromDouble(*n) : FixedDecimal();
}

SheetCodeTexts LookUpSheetCodeTexts(Evaluation& ev, const SheetTeacher& teacher)
{
    return codeTexts(ev, teacher.sex, teacher.deployment, teacher.employment, teacher.legalRelation);
}

SheetCodeTexts LookUpSheetCodeTextsByCode(Evaluation& ev, const QString& teacherCode)
{
    core::App& app = ev.app;
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    const QString where = byTeacher(ev, QStringLiteral("L61LEHK"), teacherCode);
    const auto field = [&](const char16_t* name) {
        return core::DLookup(app, QString::fromUtf16(name), QStringLiteral("Satz61"), where);
    };
    const QVariant sex = field(u"L61MW");
    const QVariant deployment = field(u"L61AND");
    const QVariant employment = field(u"L61BA");
    const QVariant legalRelation = field(u"L61RV");
    return codeTexts(ev, sex, deployment, employment, legalRelation);
}

SheetHours TeacherSheetHours(Evaluation& ev, const SheetTeacher& teacher)
{
    core::App& app = ev.app;
    SheetHours h;
    h.obligatory = SheetCurrency(teacher.obligatoryHours);
    const QString code = text(teacher.code);
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    h.ermstd = sumOf(ev, u"L65ES", u"Satz65", u"L65LEHK", code);
    h.zuviel = sumOf(ev, u"L66VSTD", u"Satz66", u"L66LEHK", code);
    h.zuwenig = sumOf(ev, u"L67WSTD", u"Satz67", u"L67LEHK", code);
    h.unt = sumOf(ev, u"U71ZSTD", u"Satz71", u"U71LEHK", code);
    h.ertunt = h.obligatory;
    h.ertunt -= h.ermstd;
    h.ertunt += h.zuviel;
    h.ertunt -= h.zuwenig;
    return h;
}

}  // namespace evaluation
