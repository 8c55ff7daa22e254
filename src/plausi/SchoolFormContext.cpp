#include "plausi/SchoolFormContext.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "plausi/SchoolFormMarker.h"

namespace plausi {

namespace {

using platform::db::quoted;

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

}  // namespace

QString LookupSchoolNumber(const core::App& app)
{
    const QString& number = app.school.CurrentSchoolNumber;
    if (number.startsWith(u'8'))
        return u'1' + number.right(5);
    return number;
}

void LoadAttachedSchoolForms(core::App& app)
{
    core::SchoolContext& school = app.school;
    std::unique_ptr<platform::db::Recordset> rows;
    if (app.db.SchoolDirectoryDb) {
        auto opened = app.db.SchoolDirectoryDb->openRecordset(
            QStringLiteral("SELECT SGL, FSP From WeitereSF Where SNR = ?;"), {LookupSchoolNumber(app)});
        if (opened.ok())
            rows = std::move(opened).value();
    }

    school.AttachedSchoolFormCount = 0;
    school.AttachedSchoolForms.clear();
    if (rows) {
        for (; !rows->eof(); (void)rows->moveNext()) {
            core::AttachedSchoolForm form;
            form.SGL = textOf(rows->value(QStringLiteral("SGL")));
            form.FSP = textOf(rows->value(QStringLiteral("FSP")));
            school.AttachedSchoolForms.append(form);
        }
    }
    school.AttachedSchoolFormCount = static_cast<int>(school.AttachedSchoolForms.size());

    // Checks that read the first element directly see the school's own form;
    // loops up to the count see nothing.
    if (school.AttachedSchoolFormCount == 0 && school.IsCompoundSchool) {
        core::AttachedSchoolForm own;
        own.SGL = school.SchoolForm;
        school.AttachedSchoolForms.append(own);
    }
}

bool IsHospitalSchool(core::App& app)
{
    // The directory of the key-table folder, read through a connection of its own.
    const QString path = platform::files::findCaseInsensitive(
        platform::files::joinPath(app.paths.KeyTablesDir, QStringLiteral("SCHULVER.MDB")));
    if (path.isEmpty())
        return false;
    platform::db::OpenOptions options = core::DatabaseOptions(app);
    options.readOnly = true;
    auto db = platform::db::Database::open(path, options);
    if (!db.ok())
        return false;
    auto rows = db.value()->openRecordset(QStringLiteral("SELECT FSP From WeitereSF Where SNR = ?;"),
                                          {LookupSchoolNumber(app)});
    if (!rows.ok())
        return false;
    platform::db::Recordset& rs = *rows.value();
    switch (rs.recordCount()) {
    case 0:
        return app.school.SchoolFormNumber == u"83";
    case 1:
        return textOf(rs.value(QStringLiteral("FSP"))).toUpper() == u"KR";
    default:
        return false;
    }
}

QString BuildSchoolFormFilter(core::App& app, const QString& column, const QString& variant)
{
    const QString isNull = u"IsNull(" + column + u')';
    if (LookupSchoolNumber(app) == QStringView(core::kCollegeWithOwnRules))
        return isNull;

    const core::SchoolContext& school = app.school;
    const QString& form = school.SchoolForm;
    auto cutLastOr = [](QString& list) {
        if (!list.isEmpty())
            list.chop(4);  // the trailing " Or "
    };

    if (school.IsWaldorfSchool || school.IsAdultEducationCollege || form == u"S ") {
        LoadAttachedSchoolForms(app);
        const bool byMarker = !school.IsWaldorfSchool && form != u"S ";
        QString list;
        for (int i = 0; i < school.AttachedSchoolFormCount; ++i) {
            const core::AttachedSchoolForm& attached = school.AttachedSchoolForms.at(i);
            if (byMarker) {
                const QString marker = plausi::SchoolFormMarkerForTrack(app, attached.SGL, QString());
                list += column + u" = " + quoted(marker) + u" Or ";
            } else if (!attached.FSP.isEmpty()) {
                list += column + u" = " + quoted(attached.FSP) + u" Or ";
            }
        }
        cutLastOr(list);

        if (variant == u"ZulMKTyp" && (school.IsSpecialNeedsSchool || school.IsWaldorfSchool)
            && school.AttachedSchoolFormCount > 1) {
            // Joined only to a condition before it, so that the text stays a condition.
            list += (list.isEmpty() ? QString() : QStringLiteral(" Or ")) + u"MKTyp = 'I' Or MKTyp = 'X'";
        }
        const QString kind = school.SchoolKindCode.trimmed();
        if (variant == u"FSP" && school.IsWaldorfSchool
            && (kind == u"A" || kind == u"AS" || school.SchoolKindCode == u"ABS")) {
            list = list.isEmpty() ? isNull : list + u" Or " + isNull;
        }
        return list.isEmpty() ? isNull : u'(' + list + u')';
    }

    if (form == u"H " || form == u"R " || form == u"GE" || form == u"GY") {
        LoadAttachedSchoolForms(app);
        QString list = isNull + u" Or ";
        for (int i = 0; i < school.AttachedSchoolFormCount; ++i) {
            const QString& sgl = school.AttachedSchoolForms.at(i).SGL;
            if (!sgl.isEmpty())
                list += column + u" = " + quoted(sgl) + u" Or ";
        }
        cutLastOr(list);
        return u'(' + list + u')';
    }
    return {};
}

}  // namespace plausi
