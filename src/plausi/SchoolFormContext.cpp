/*
 * Answers which school forms, support foci and location a school has, and turns the forms into an
 * SQL condition for the rule tables. The attached forms are read from the directory into the
 * school context, where the filter builder picks them up; it reloads them itself in the branches
 * that need them, so no earlier load is required. The hospital test reads the directory through
 * another connection and leaves the loaded forms alone. Database failures become a fixed answer in
 * the yes/no and distance questions, while loading the attached forms returns them.
 */
#include "plausi/SchoolFormContext.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "core/TextHelpers.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "plausi/SchoolFormMarker.h"
#include "platform/db/JetValues.h"

#include <cmath>

namespace plausi {

namespace {

using platform::db::textOf;

}  // namespace

QString LookupSchoolNumber(const core::App& app)
{
    return core::LookupNumber(app.school.CurrentSchoolNumber);
}

bool HasFurtherSchoolForm(core::App& app, const QString& schoolNumber, const QString& condition)
{
    platform::db::Database* directory = app.db.SchoolDirectoryDb.get();
    if (!directory)
        return false;
    // The parentheses keep an Or inside the condition from reaching past the school number.
    auto count = directory->scalar(u"Select Count(*) from WeitereSF Where SNR = ? And (" + condition + u')',
                                   {schoolNumber});
    return count.ok() && count.value().toInt() > 0;
}

double DistanceFromSchool(core::App& app, const QString& schoolNumber, const QString& municipalityKey)
{
    // A square root is never negative, so this value cannot be taken for a distance.
    constexpr double kFailed = -99;
    QString municipality;
    if (!schoolNumber.isEmpty()) {
        platform::db::Database* directory = app.db.SchoolDirectoryDb.get();
        if (!directory)
            return kFailed;
        auto key = directory->scalar(QStringLiteral("SELECT Regschl FROM DBS WHERE Schulnr = ?"), {schoolNumber});
        if (!key.ok())
            return kFailed;
        const QString directoryKey = textOf(key.value());
        // Without a directory key the municipality stays empty, the coordinate query is skipped
        // and the distance is 0.
        if (!directoryKey.isEmpty())
            municipality = u"05" + directoryKey;
    } else {
        municipality = municipalityKey;
    }
    // The differences as whole numbers: seven-digit coordinates of places
    // further apart than a 16-bit number reaches are distances too.
    qint64 northing = 0;
    qint64 easting = 0;
    if (!municipality.isEmpty()) {
        platform::db::Database* keys = app.db.KeyTablesDb.get();
        if (!keys)
            return kFailed;
        auto rs = keys->openRecordset(QStringLiteral("SELECT Hochwert, Rechtswert FROM Gauss_Krüger WHERE GemKZ = ?"),
                                      {municipality});
        if (!rs.ok())
            return kFailed;
        const platform::db::Recordset& r = *rs.value();
        if (!r.eof()) {
            // Null or empty text leaves that difference at 0 and still succeeds, so a place with
            // only one coordinate is measured along that axis alone. Text that is no number fails
            // the whole call. Decimals are cut off before subtracting.
            const auto coordinate = [](const QVariant& v, qint64 own, qint64& difference) {
                if (v.isNull() || v.toString().isEmpty())
                    return true;  // nothing found: no difference
                bool ok = false;
                const double value = v.toString().toDouble(&ok);
                if (!ok)
                    return false;
                difference = own - static_cast<qint64>(value);
                return true;
            };
            if (!coordinate(r.value(0), app.school.SchoolNorthing, northing)
                || !coordinate(r.value(1), app.school.SchoolEasting, easting))
                return kFailed;
        }
    }
    const double distance = std::sqrt(static_cast<double>(northing * northing + easting * easting));
    return core::RoundHalfUp(distance, 2);
}

platform::Status LoadAttachedSchoolForms(core::App& app)
{
    core::SchoolContext& school = app.school;
    platform::Status read;
    std::unique_ptr<platform::db::Recordset> rows;
    // With no directory open, read keeps its initial success and rows stays null, which leads to a
    // count of 0.
    if (app.db.SchoolDirectoryDb) {
        auto opened = app.db.SchoolDirectoryDb->openRecordset(
            QStringLiteral("SELECT SGL, FSP From WeitereSF Where SNR = ?;"), {LookupSchoolNumber(app)});
        if (opened.ok())
            rows = std::move(opened).value();
        else
            read = opened.error();
    }

    school.AttachedSchoolFormCount = 0;
    school.AttachedSchoolForms.clear();
    if (rows) {
        // A directory that fails partway counts as one that could not be
        // read: no attached forms, never a part of them.
        read = platform::db::ForEachRow(*rows, [&] {
            core::AttachedSchoolForm form;
            form.SGL = textOf(rows->value(QStringLiteral("SGL")));
            form.FSP = textOf(rows->value(QStringLiteral("FSP")));
            school.AttachedSchoolForms.append(form);
        });
        if (!read.ok())
            school.AttachedSchoolForms.clear();
    }
    // Taken before the own form is added below, so the list can hold one element while the count
    // is 0. This also happens after a failed read, whose error is still returned.
    school.AttachedSchoolFormCount = static_cast<int>(school.AttachedSchoolForms.size());

    // Checks that read the first element directly see the school's own form;
    // loops up to the count see nothing.
    if (school.AttachedSchoolFormCount == 0 && school.IsCompoundSchool) {
        core::AttachedSchoolForm own;
        own.SGL = school.SchoolForm;
        school.AttachedSchoolForms.append(own);
    }
    return read;
}

bool IsHospitalSchool(core::App& app)
{
    // The directory of the key-table folder, read through a connection of its
    // own, kept open between calls: a reading asks for every record group.
    const QString path = platform::files::findCaseInsensitive(
        platform::files::joinPath(app.paths.KeyTablesDir, QStringLiteral("SCHULVER.MDB")));
    if (path.isEmpty())
        return false;
    platform::db::Database* db = core::CachedReadConnection(app, path);
    if (!db)
        return false;
    // The foci read as plain values: no recordset to move through is needed.
    const auto foci = db->firstColumn(QStringLiteral("SELECT FSP From WeitereSF Where SNR = ?;"), {LookupSchoolNumber(app)});
    if (!foci.ok())
        return false;
    // Two or more rows give false, even if one of them has the focus KR.
    switch (foci.value().size()) {
    case 0:
        return app.school.SchoolFormNumber == u"83";
    case 1:
        return textOf(foci.value().constFirst()).toUpper() == u"KR";
    default:
        return false;
    }
}

core::BoundCriteria BuildSchoolFormFilter(core::App& app, const QString& column, const QString& variant)
{
    const QString isNull = u"IsNull(" + column + u')';
    // These colleges get just the rows with Null in the column, whatever their attached forms.
    if (core::IsCollegeWithOwnRules(LookupSchoolNumber(app)))
        return {isNull, {}};

    const core::SchoolContext& school = app.school;
    const QString& form = school.SchoolForm;
    QVariantList values;
    // "<column> = ? Or ": an empty code is the text "", never Null, so that
    // the rows holding "" are found.
    auto addCode = [&](QString& list, const QString& code) {
        // Text and value grow together, which keeps each "?" in step with its value.
        list += column + u" = ? Or ";
        values.append(core::housekeeping::boundText(code));
    };
    auto cutLastOr = [](QString& list) {
        if (!list.isEmpty())
            list.chop(4);  // the trailing " Or "
    };

    if (school.IsWaldorfSchool || school.IsAdultEducationCollege || form == u"S ") {
        // A failed read is shown and leaves the count at 0, so the result is the bare IsNull
        // condition.
        core::ShowReadFailureOf(app, LoadAttachedSchoolForms(app));
        // Only an adult education college that is neither Waldorf nor "S " compares markers made
        // from SGL; the others compare FSP and skip rows where it is empty.
        const bool byMarker = !school.IsWaldorfSchool && form != u"S ";
        QString list;
        for (int i = 0; i < school.AttachedSchoolFormCount; ++i) {
            const core::AttachedSchoolForm& attached = school.AttachedSchoolForms.at(i);
            if (byMarker)
                addCode(list, plausi::SchoolFormMarkerForTrack(app, attached.SGL, QString()));
            else if (!attached.FSP.isEmpty())
                addCode(list, attached.FSP);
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
            // Rows with Null in the column are selected for these schools as well, beside those of
            // the attached foci.
            list = list.isEmpty() ? isNull : list + u" Or " + isNull;
        }
        if (list.isEmpty())
            return {isNull, {}};
        // For the column FSP and the foci "AB" and "CD" this is "(FSP = ? Or FSP = ?)" with the
        // values AB and CD; the parentheses let the caller join it with And.
        return {u'(' + list + u')', values};
    }

    if (form == u"H " || form == u"R " || form == u"GE" || form == u"GY") {
        core::ShowReadFailureOf(app, LoadAttachedSchoolForms(app));
        // In this branch the Null rows are always selected. One SGL "H " gives "(IsNull(c) Or c =
        // ?)" for a column c; with no codes the trailing " Or " is cut and only the IsNull
        // remains.
        QString list = isNull + u" Or ";
        for (int i = 0; i < school.AttachedSchoolFormCount; ++i) {
            const QString& sgl = school.AttachedSchoolForms.at(i).SGL;
            if (!sgl.isEmpty())
                addCode(list, sgl);
        }
        cutLastOr(list);
        return {u'(' + list + u')', values};
    }
    // Any other school form gets no condition and no values.
    return {};
}

}  // namespace plausi
