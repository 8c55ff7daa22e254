/*
 * Carries pupils from the staging rows into plain records and class records back into the survey
 * tables. Reading resolves the columns once and passes the records on one at a time. Writing goes
 * through a column-and-value list per row, checked against the text sizes read from the table
 * beforehand, and runs as steps of the class build, whose result tells the caller whether to go
 * on. A build deletes the school's old rows first, then reads the last ids, then inserts.
 */
#include "imports/ClassRecordRows.h"

#include "imports/ClassBuildSteps.h"
#include "imports/ImportHelpers.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace imports {

// Rows are handed on while the recordset is still being walked, so when the walk fails, the caller
// gets the error after `take` has already seen the earlier rows.
platform::Status ReadPupilRows(platform::db::Database& admin, const QString& statement,
                               const std::function<void(PupilRecord&& pupil, const platform::db::Recordset& row)>& take)
{
    auto rs = admin.openRecordset(statement);
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    struct Column {
        const char16_t* name;
        QString PupilRecord::* text;
    };
    // Pairs each text column with the record member it fills. A further text column needs only a
    // member in PupilRecord and a line here; the loops below pick it up.
    static const Column kColumns[] = {
        {u"Klasse", &PupilRecord::klasse},
        {u"Gliederung", &PupilRecord::gliederung},
        {u"Klassenart", &PupilRecord::klassenart},
        {u"Fachklasse", &PupilRecord::fachklasse},
        {u"OrgForm", &PupilRecord::orgForm},
        {u"AktJahrgang", &PupilRecord::aktJahrgang},
        {u"VOJahrgang", &PupilRecord::voJahrgang},
        {u"VOGliederung", &PupilRecord::voGliederung},
        {u"VOFachklasse", &PupilRecord::voFachklasse},
        {u"Foerderschwerp", &PupilRecord::foerderschwerp},
        {u"Foerderschwerp2", &PupilRecord::foerderschwerp2},
        {u"Schwerstbeh", &PupilRecord::schwerstbeh},
        {u"Reformpdg", &PupilRecord::reformpdg},
        {u"Adressmerkmal", &PupilRecord::adressmerkmal},
        {u"LAbk", &PupilRecord::lAbk},
        {u"Staatsang", &PupilRecord::staatsang},
        {u"Geschlecht", &PupilRecord::geschlecht},
        {u"Betreuung", &PupilRecord::betreuung},
        {u"PLZ", &PupilRecord::plz},
        {u"Wohnort", &PupilRecord::wohnort},
        {u"GebDat", &PupilRecord::gebDat},
        {u"JahrZuzug", &PupilRecord::jahrZuzug},
        {u"JahrEinschulung", &PupilRecord::jahrEinschulung},
        {u"JahrWechselSekI", &PupilRecord::jahrWechselSekI},
        {u"GeburtslandMutter", &PupilRecord::geburtslandMutter},
        {u"GeburtslandVater", &PupilRecord::geburtslandVater},
        {u"Verkehrssprache", &PupilRecord::verkehrssprache},
        {u"Versetzung", &PupilRecord::versetzung},
        {u"LsSchulnummer", &PupilRecord::lsSchulnummer},
        {u"LSSchulform", &PupilRecord::lsSchulform},
        {u"LSGliederung", &PupilRecord::lsGliederung},
        {u"LSFachklasse", &PupilRecord::lsFachklasse},
        {u"LSJahrgang", &PupilRecord::lsJahrgang},
        {u"LSVersetz", &PupilRecord::lsVersetz},
        {u"LSQual", &PupilRecord::lsQual},
        {u"Zeugnis", &PupilRecord::zeugnis},
        {u"Berufsabschluss", &PupilRecord::berufsabschluss},
        {u"einschulungsart", &PupilRecord::einschulungsart},
        {u"Grundschulempfehlung", &PupilRecord::grundschulempfehlung},
    };
    // The positions are looked up once for the whole recordset instead of by name in each row. A
    // column that is not there is left out of the list, so its member keeps its initial value.
    QList<std::pair<int, QString PupilRecord::*>> present;
    for (const Column& c : kColumns)
        if (const int index = r.fieldIndex(QString::fromUtf16(c.name)); index >= 0)
            present.append({index, c.text});
    // These two are flags, converted with toBool, and so cannot stand in the table of text
    // members.
    const int moved = r.fieldIndex(QStringLiteral("zugezogen"));
    const int parentMoved = r.fieldIndex(QStringLiteral("Elternteilzugezogen"));

    if (platform::Status walked = platform::db::ForEachRow(r, [&] {
        PupilRecord p;
        for (const auto& [index, text] : present)
            p.*text = platform::db::toText(r.value(index));
        if (moved >= 0)
            p.zugezogen = platform::db::toBool(r.value(moved));
        if (parentMoved >= 0)
            p.elternteilzugezogen = platform::db::toBool(r.value(parentMoved));
        // The record is moved into `take` and belongs to it. The recordset still stands on the
        // same row, which lets `take` read further columns, but it moves on after the call.
        take(std::move(p), r);
    }); !walked.ok())
        return walked;
    return {};
}

// Only text columns with a stated size get an entry. A name that is not found therefore means "no
// limit known", and when the fields cannot be read the result is empty and no value is measured.
QHash<QString, int> TextSizesOf(platform::db::Database& db, const QString& table)
{
    QHash<QString, int> sizes;
    if (auto fields = db.fields(table); fields.ok())
        for (const platform::db::FieldInfo& f : fields.value())
            if (f.type == platform::db::FieldType::Text && f.size > 0)
                sizes.insert(f.name.toUpper(), f.size);
    return sizes;
}

platform::Status InsertClassRow(platform::db::Database& db, const QString& table,
                                const QHash<QString, int>& textSizes, const ColumnValues& values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (const auto& [name, value] : values) {
        // Size 0 stands for no known limit. Only values held as QString are measured: in a column
        // of size 4, a text of 4 characters is written and one of 5 is left out, while a number is
        // bound whatever its length.
        const int size = textSizes.value(name.toUpper(), 0);
        if (size > 0 && value.typeId() == QMetaType::QString && value.toString().size() > size)
            continue;
        // The three lists must grow together, because the n-th mark takes the n-th bound value for
        // the n-th name.
        names << name;
        marks << QStringLiteral("?");
        bound << value;
    }
    // Table and column names cannot be bound as parameters and are joined into the statement, so
    // they have to come from the program; the values go in through the marks.
    const auto done = db.execute(u"INSERT INTO " + table + u" (" + names.join(u", ") + u") VALUES ("
                                     + marks.join(u", ") + u");",
                                 bound);
    return done.ok() ? platform::Status{} : platform::Status{done.error()};
}

// An abort ends the loop before the next table. Deletions of the tables before it are not taken
// back here; that is left to the unit of work around the run.
bool DeleteSchoolRowsAsSteps(ClassBuildSteps& steps, platform::db::Database& survey,
                             std::initializer_list<const char16_t*> tables, const QString& school)
{
    for (const char16_t* table : tables)
        if (!steps.run(
                [&] {
                    return asStatus(
                        survey.execute(u"Delete * From " + QString::fromUtf16(table) + u" Where zSNR = ?;", {school}));
                },
                &survey))
            return false;
    return true;
}

// Dereferences the survey database at once, so it must be open before a writer is made. The writer
// keeps references to the database and the run, and both must outlive it.
ClassRowWriter::ClassRowWriter(core::App& app, ClassBuildSteps& steps, bool singleAddressMarker, qint64 lastClassId,
                               qint64 lastOriginId, std::initializer_list<const char*> tables)
    : m_app(app),
      m_db(*app.db.SurveyDb),
      m_steps(steps),
      m_singleAddressMarker(singleAddressMarker),
      m_lastClassId(lastClassId),
      m_lastOriginId(lastOriginId)
{
    // The sizes are read once per table here, not for each insert. A table that is missing from
    // this list is still written by insert(), but with no sizes, so its texts are not measured.
    for (const char* table : tables)
        m_sizes.insert(QLatin1String(table), TextSizesOf(m_db, QLatin1String(table)));
}

bool ClassRowWriter::insert(const QString& table, const QList<ColumnValues>& rows)
{
    return InsertRowsAsOneStep(m_steps, m_db, table, m_sizes[table], rows);
}

bool InsertRowsAsOneStep(ClassBuildSteps& steps, platform::db::Database& db, const QString& table,
                         const QHash<QString, int>& textSizes, const QList<ColumnValues>& rows)
{
    // Without rows no step is started, and the caller goes on as after a successful one.
    if (rows.isEmpty())
        return true;
    return steps.run(
        [&]() -> platform::Status {
            // The first row that fails ends the loop and its error becomes the result of the whole
            // step, so the savepoint takes back the rows added before it.
            for (const ColumnValues& row : rows)
                if (platform::Status s = InsertClassRow(db, table, textSizes, row); !s.ok())
                    return s;
            return {};
        },
        &db);
}

platform::Status DeleteSchoolFindings(platform::db::Database& admin, const QString& school,
                                      std::initializer_list<int> belege)
{
    // One parameter row per Beleg for the same statement: Belege 1 and 2 give (school, 1) and
    // (school, 2).
    QList<QVariantList> rows;
    for (int beleg : belege)
        rows.append({school, beleg});
    const auto done =
        admin.executeMany(QStringLiteral("Delete * From PlausiTabelle Where zSNR = ? And Beleg = ?;"), rows);
    return done.ok() ? platform::Status{} : platform::Status{done.error()};
}

std::optional<LastClassIds> ReadLastClassIds(ClassBuildSteps& steps, platform::db::Database& survey,
                                             const QString& school)
{
    // The id is set only after a successful read and otherwise keeps its 0. No database is passed
    // to the step, since it only reads and has nothing to take back.
    const auto largest = [&](const QString& statement, const QVariantList& params, qint64& id) {
        return steps.run([&]() -> platform::Status {
            auto max = survey.scalar(statement, params);
            if (!max.ok())
                return max.error();
            id = platform::db::toLong(max.value());
            return {};
        });
    };
    LastClassIds ids;
    // Class ids are counted over all schools, origin ids within the school. After an abort in the
    // first read the second is not started.
    if (!largest(QStringLiteral("SELECT Max(K81SatzID) FROM Satz81;"), {}, ids.classId)
        || !largest(QStringLiteral("SELECT Max(K82SatzID) FROM Satz82 WHERE zSNR = ?;"), {school}, ids.originId))
        return std::nullopt;
    return ids;
}

// Each count travels with its column name, so the order decides only how the statement is written,
// not which column a count lands in.
ColumnValues MigrationCountColumns(const MigrationCounts& m)
{
    return {{QStringLiteral("X98PER"), m.per},   {QStringLiteral("X98ZVG"), m.zvg},   {QStringLiteral("X98ZWG"), m.zwg},
            {QStringLiteral("X98ZNG"), m.zng},   {QStringLiteral("X98SI1E"), m.si1e}, {QStringLiteral("X98SI2E"), m.si2e},
            {QStringLiteral("X98NDVS"), m.ndvs}, {QStringLiteral("X98ZG"), m.zg},     {QStringLiteral("X98SIE"), m.sie}};
}

}  // namespace imports
