#include "plausi/BelegCheckedFlag.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"

#include <algorithm>

namespace plausi {

namespace {

struct FlagColumn {
    int code;
    const char16_t* column;
};

// Flag code to column. The code is the Beleg number for the training places
// and the forms from 17 on; the older forms have codes of their own.
constexpr FlagColumn kFlagColumns[] = {
    {1, u"LID123"},             // teachers, Beleg 6
    {2, u"UVD223"},             // teaching distribution, Beleg 7
    {3, u"KLD323"},             // classes, Beleg 8
    {4, u"SCD011"},             // school-data survey, Beleg 9
    {5, u"SCD012"},             // leavers, Beleg 11
    {7, u"ABI"},                // examination results, Beleg 12
    {9, u"KLD323_Sond"},        // residence sheet, Beleg 16
    {10, u"KLD323_Alter"},      // age-structure sheet, Beleg 20
    {15, u"KLD323_Ausbildung"}, // training places
    {17, u"Internat"},          // boarding places
    {19, u"Zuwanderung"},       // migration history
    {22, u"Standorte"},         // addresses
    {24, u"Fördergruppen"},     // German-support groups
};

// The columns of the first row in the order the row is written; the flags
// that nothing changes start as Yes.
struct InitialFlag {
    const char16_t* column;
    bool value;
};

constexpr InitialFlag kFirstRow[] = {
    {u"LID123", false},      {u"UVD223", false},      {u"KLD323", false},
    {u"SCD011", false},      {u"SCD012", false},      {u"ABI", false},
    {u"KLD323_Sond", false}, {u"KLD323_Alter", false}, {u"Internat", false},
    {u"Sprache", true},      {u"Zuwanderung", false}, {u"Standorte", false},
    {u"KLD323_Ausbildung", false}, {u"Eingang", true}, {u"Fördergruppen", false},
    {u"Wahlpflicht", true},
};

// Whether the program's own connection to the administration file is open.
platform::db::Database* ownAdminConnection(core::App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    return admin && admin->isOpen() && admin->path() == app.paths.AdminDbPath ? admin : nullptr;
}

// Whether the table has rows and every row holds the value in every column.
bool everyRowHolds(platform::db::Database& admin, const QStringList& columns, bool checked)
{
    QStringList parts;
    for (const QString& column : columns)
        parts.append(u"SELECT " + column + u" FROM PLTabelle");
    const auto held = admin.firstColumn(parts.join(u" UNION ALL "));
    return held.ok() && !held.value().isEmpty()
           && std::all_of(held.value().cbegin(), held.value().cend(), [checked](const QVariant& v) {
                  return !platform::db::isNull(v) && platform::db::toBool(v) == checked;
              });
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

std::optional<QString> BelegFlagColumn(int code)
{
    for (const FlagColumn& f : kFlagColumns) {
        if (f.code == code)
            return QString::fromUtf16(f.column);
    }
    return std::nullopt;
}

platform::Status SetBelegCheckedFlag(core::App& app, int mode, int code)
{
    if (mode != 0 && mode != 1)
        return {};
    const std::optional<QString> column = BelegFlagColumn(code);
    if (!column)
        return {};
    const bool checked = mode == 1;

    app.db.CurrentDomainDbPath = app.paths.AdminDbPath;
    // Counted on the program's own connection to the file when it holds it
    // open: a reading sets flags after each group of records, and a second
    // connection would read the file's definitions again after every write.
    platform::db::Database* admin = ownAdminConnection(app);
    const bool ownConnection = admin != nullptr;
    const QString update = u"UPDATE PLTabelle SET " + *column + u" = " + boolText(checked) + u';';
    // Once the table has its row, as after the first flag of an
    // installation, the update alone does the work: it touches rows only
    // where the count would have found them. Only an update that touched
    // nothing or failed takes the way over the count, which then writes the
    // first row or reports and returns the failure as ever.
    if (ownConnection) {
        // A reading clears the same flags for every school: when every row
        // holds the value already, the question alone does the work, and the
        // file is not written at all.
        if (everyRowHolds(*admin, {*column}, checked))
            return {};
        const auto done = admin->execute(update);
        if (done.ok() && done.value() > 0)
            return {};
    }
    const int rows = ownConnection ? core::DCount(app, *admin, QStringLiteral("*"), QStringLiteral("PLTabelle"))
                                   : core::DCount(app, QStringLiteral("*"), QStringLiteral("PLTabelle"), QString());

    QString statement;
    if (rows != 0) {
        // A failed count (-1) takes this branch as well.
        statement = update;
    } else {
        QStringList columns;
        QStringList values;
        for (const InitialFlag& flag : kFirstRow) {
            const QString name = QString::fromUtf16(flag.column);
            columns.append(name);
            values.append(boolText(name == *column ? checked : flag.value));
        }
        statement = u"INSERT INTO PLTabelle (" + columns.join(u", ") + u") VALUES (" + values.join(u", ") + u");";
    }
    if (!app.db.AdminDb)
        return platform::Error{91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt")};
    const auto done = app.db.AdminDb->execute(statement);
    if (!done.ok())
        return done.error();
    return {};
}

platform::Status SetBelegCheckedFlags(core::App& app, int mode, const QList<int>& codes)
{
    if (mode != 0 && mode != 1)
        return {};
    QStringList columns;
    for (const int code : codes)
        if (const std::optional<QString> column = BelegFlagColumn(code))
            columns.append(*column);
    if (columns.isEmpty())
        return {};
    // A reading clears the flags of the same forms for every school: one
    // question over all their columns in place of one per flag.
    if (platform::db::Database* admin = ownAdminConnection(app); admin && everyRowHolds(*admin, columns, mode == 1)) {
        app.db.CurrentDomainDbPath = app.paths.AdminDbPath;
        return {};
    }
    platform::Status first;
    for (const int code : codes)
        if (platform::Status s = SetBelegCheckedFlag(app, mode, code); !s.ok() && first.ok())
            first = s;
    return first;
}

}  // namespace plausi
