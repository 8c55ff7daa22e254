/*
 * Takes the part number from classes that exist as a single record in the survey database.
 * AssignPartClassMarkers reads the school's Satz81 rows, counts the records per grade and parallel
 * part, and collects the statement parameters for those counted once. The child tables are renamed
 * first and Satz81 is changed last, because the part number stored there is what leads to the old
 * child keys. Each database step goes through the given ClassBuildSteps, and a false from it ends
 * the work at once.
 */
#include "imports/PartClassMarkers.h"

#include "imports/ClassBuildSteps.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <map>

namespace imports {

namespace {

// Grade and parallel part as the database compares them: case and
// trailing blanks do not count.
struct JetTextPairLess {
    bool operator()(const std::pair<QString, QString>& a, const std::pair<QString, QString>& b) const
    {
        // The parallel part decides only between equal grade parts; std::map takes two pairs for
        // one class when neither sorts before the other.
        if (const int c = platform::db::compareJetText(a.first, b.first); c != 0)
            return c < 0;
        return platform::db::compareJetText(a.second, b.second) < 0;
    }
};

struct ClassRow {
    QVariant id;
    QString gradePart;
    QString parallelPart;
    QString partNumber;
    QString classKey;
};

struct ChildTable {
    const char16_t* table;
    const char16_t* keyColumn;
};

// The child tables in the order their keys are renamed.
constexpr ChildTable kChildTables[] = {
    {u"Satz82", u"K82KLAKX"}, {u"Satz83", u"K83KLAKX"}, {u"Satz98", u"X98KLAKX"},
    {u"Satz94", u"X94KLAKX"}, {u"Satz95", u"X95KLAKX"}, {u"Satz87", u"K87KLAKX"},
};

}  // namespace

bool KeepsPartClassGrade(const QString& gradePart)
{
    // A stored " 1e" passes as "1E"; an empty text matches none.
    const QString g = gradePart.trimmed().toUpper();
    return g == u"JU" || g == u"1E" || g == u"2E" || g == u"3E";
}

bool AssignPartClassMarkers(core::App& app, ClassBuildSteps& steps)
{
    core::SetStatusText(app.ui, QStringLiteral("Vergeben der Teilklassenmerkmale"), true);
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;

    QList<ClassRow> rows;
    const bool read = steps.run([&]() -> platform::Status {
        // Emptied first, so that a second run of this step cannot list a row twice and make a
        // single record look like several.
        rows.clear();
        auto rs = db.openRecordset(QStringLiteral("Select K81SatzID, K81JG, K81P, K81TK, K81KLAK From Satz81 "
                                                  "WHERE zSNR = ? Order By K81KLAK, K81TK;"),
                                   {school});
        if (!rs.ok())
            return rs.error();
        if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
            // Read by position: the select list, these values and the fields of ClassRow have to
            // keep the same order.
            rows.append({r.value(0), platform::db::toText(r.value(1)), platform::db::toText(r.value(2)),
                         platform::db::toText(r.value(3)), platform::db::toText(r.value(4))});
        }); !walked.ok())
            return walked;
        return {};
    });
    if (!read)
        return false;

    std::map<std::pair<QString, QString>, int, JetTextPairLess> recordsOfClass;
    for (const ClassRow& row : rows)
        ++recordsOfClass[{row.gradePart, row.parallelPart}];

    QList<QVariantList> renames;       // new key, school, old key
    QList<QVariantList> clearPart;     // class id: part number only
    QList<QVariantList> clearPartAll;  // class id: part number and part-class grade
    for (const ClassRow& row : rows) {
        if (recordsOfClass[{row.gradePart, row.parallelPart}] > 1)
            continue;
        // With 05A01, 05A02 and 05B01 only 05B gets here: its child key "05B01" becomes the stored
        // K81KLAK, "05B".
        renames.append(QVariantList{row.classKey, school, QString(row.gradePart + row.parallelPart + row.partNumber)});
        (KeepsPartClassGrade(row.gradePart) ? clearPart : clearPartAll).append(QVariantList() << row.id);
    }
    if (renames.isEmpty())
        return true;
    for (const ChildTable& child : kChildTables) {
        const QString table = QString::fromUtf16(child.table);
        const QString column = QString::fromUtf16(child.keyColumn);
        // Table and column names cannot be bound as parameters, so they come from the constant
        // table above; the three marks take each rename's values in list order.
        const QString statement =
            u"Update " + table + u" Set " + column + u" = ? Where zSNR = ? AND " + column + u" = ?;";
        if (!steps.run([&]() -> platform::Status {
                const auto done = db.executeMany(statement, renames);
                return done.ok() ? platform::Status{} : platform::Status{done.error()};
            },
                       &db))
            return false;
    }
    // Each single-record class stands in exactly one of the two lists, so one of them may be empty
    // here, but not both.
    return steps.run(
        [&]() -> platform::Status {
            if (const auto done =
                    db.executeMany(QStringLiteral("Update Satz81 Set K81TK = Null Where K81SatzID = ?;"), clearPart);
                !done.ok())
                return done.error();
            if (const auto done = db.executeMany(
                    QStringLiteral("Update Satz81 Set K81TK = Null, K81JGT = Null Where K81SatzID = ?;"), clearPartAll);
                !done.ok())
                return done.error();
            return {};
        },
        &db);
}

}  // namespace imports
