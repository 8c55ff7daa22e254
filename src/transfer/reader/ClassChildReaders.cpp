#include "transfer/reader/ClassChildReaders.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/ClassRecordReader.h"

namespace transfer::reader {

namespace db = platform::db;
using Key = QVector<std::optional<QString>>;

namespace {

// The class field at position 9 is 4, 5 or 6 characters wide by version;
// its key is formed by the class-key rules (ClassKeyOfField).
const ReaderLayout kRecord85 = ClassDetailLayoutOf(layouts::Record85());
const ReaderLayout kRecord86 = ClassDetailLayoutOf(layouts::Record86());
const ReaderLayout kRecord87 = ClassDetailLayoutOf(layouts::Record87());

QString ClassField(const QString& line, const RecordFileValues& file)
{
    return CutText(line, 9, DetailClassKeyWidth(file));
}

// The class key of a child line by the rules of these records.
DetailClassKey ChildKey(const QString& field, const ReaderCall& call, bool widen)
{
    return ClassKeyOfField(field, call.values, call.app.school.IsVocationalCollege, widen,
                           ClassNumberTest::ReadsAsNumber);
}

// The part class of records 85 and 86: the last character of the field; at
// a vocational college the key after the class number (none for a class
// without part class, whose number's last digit is no part class).
QString PartClassOf(const QString& field, const DetailClassKey& key, const core::App& app)
{
    return app.school.IsVocationalCollege ? key.partClass : field.trimmed().right(1);
}

// The parent columns of a new row: the vocational designation (85, 86) and
// the class id; a class that is not there is noted on the line.
void SetParent(PlainRecord& row, const ClassIndex& classes, const QString& code, const QString& partClass,
               const QString& designationColumn, const QString& idColumn)
{
    if (!designationColumn.isEmpty())
        row.set(designationColumn, classes.vocationalDesignation(code.left(4), partClass), Merge::NewRowOnly);
    if (const std::optional<QVariant> parent = classes.classId(code))
        row.set(idColumn, *parent, Merge::NewRowOnly);
    else
        row.errors.append(MissingClassText(code));
}

}  // namespace

const ReaderLayout& Record85Layout()
{
    return kRecord85;
}

const ReaderLayout& Record86Layout()
{
    return kRecord86;
}

const ReaderLayout& Record87Layout()
{
    return kRecord87;
}

void ReadSatz85(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    TableTarget target{QStringLiteral("Satz85"), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge, {}, {}};
    target.rowKey = [](const std::function<QVariant(const QString&)>& valueOf) {
        return Key{TrimmedKeyPart(valueOf(QStringLiteral("K85KLAKX")))};
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes(ClassIndex::Designations::AtEverySchool);
    ReadRecordRun(
        call, QStringLiteral("85"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            const QString field = ClassField(line, call.values);
            // The lookup takes the field as it stands; a row added in merge
            // mode takes the old field widened.
            const Key lineKey{ChildKey(field, call, false).key.trimmed()};
            const DetailClassKey key = ChildKey(field, call, !deleteFirst);
            const QString partClass = PartClassOf(field, key, app);
            PlainRecord row = CutLine(line, kRecord85, context);
            row.set(QStringLiteral("K85KLAKX"), key.key, Merge::NewRowOnly);
            row.set(QStringLiteral("K85TK"), partClass, Merge::NewRowOnly);
            if (!rows.finds(lineKey))
                SetParent(row, classes, key.key, partClass, QStringLiteral("K85XYKL"), QStringLiteral("K85Satz81ID"));
            return StoredLineOutcome(rows.store(row, lineKey), row);
        });
}

void ReadSatz86(ReaderCall& call, bool)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    TableTarget target{QStringLiteral("Satz82"), ApplyMode::Merge, {}, {}};
    target.rowKey = [](const std::function<QVariant(const QString&)>& valueOf) {
        return Key{TrimmedKeyPart(valueOf(QStringLiteral("K82KLAKX"))), TrimmedKeyPart(valueOf(QStringLiteral("K82SF"))),
                   KeyPart(valueOf(QStringLiteral("K82KART"))), KeyPart(valueOf(QStringLiteral("K82SNR")))};
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes(ClassIndex::Designations::AtEverySchool);
    ReadRecordRun(
        call, QStringLiteral("86"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), false, 0};
            const QString field = ClassField(line, call.values);
            const DetailClassKey key = ChildKey(field, call, false);
            const QString partClass = PartClassOf(field, key, app);
            PlainRecord row = CutLine(line, kRecord86, context);
            const Key lineKey{key.key.trimmed(), db::toText(row.value(QStringLiteral("K82SF"))),
                              db::toText(row.value(QStringLiteral("K82KART"))),
                              db::toText(row.value(QStringLiteral("K82SNR")))};
            row.set(QStringLiteral("K82KLAKX"), key.key, Merge::NewRowOnly);
            row.set(QStringLiteral("K82TK"), partClass, Merge::NewRowOnly);
            if (!rows.finds(lineKey))
                SetParent(row, classes, key.key, partClass, QStringLiteral("K82XYKL"), QStringLiteral("K82Satz81ID"));
            return StoredLineOutcome(rows.store(row, lineKey), row);
        });
    // Whether or not the file held record 86: the durations of the origin
    // forms A06 and B03 are not delivered and go back to 0. A failure leaves
    // them as they are and is shown; the lines read stay.
    core::ShowFailureOf(app,
                        QStringLiteral("Die Dauer der Herkunftsschulformen A06 und B03 konnte nicht auf 0 gesetzt werden."),
                        surveys::kld::ResetOriginDurations(app));
}

void ReadSatz87(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    TableTarget target{QStringLiteral("Satz87"), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge, {}, {}};
    target.rowKey = [](const std::function<QVariant(const QString&)>& valueOf) {
        return Key{TrimmedKeyPart(valueOf(QStringLiteral("K87KLAKX"))), KeyPart(valueOf(QStringLiteral("K87OF")))};
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes;
    ReadRecordRun(
        call, QStringLiteral("87"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            // Old fields are widened for the lookup and the new row alike.
            const DetailClassKey key = ChildKey(ClassField(line, call.values), call, true);
            PlainRecord row = CutLine(line, kRecord87, context);
            const QString form = db::toText(row.value(QStringLiteral("K87OF")));
            const Key lineKey{key.key.trimmed(), form};
            row.set(QStringLiteral("K87KLAKX"), key.key, Merge::NewRowOnly);
            row.set(QStringLiteral("K87TK"), key.partClass, Merge::NewRowOnly);
            row.set(QStringLiteral("K87OF"), form.trimmed(), Merge::NewRowOnly);
            row.set(QStringLiteral("K87XYKL"), QString(), Merge::NewRowOnly);
            if (!rows.finds(lineKey))
                SetParent(row, classes, key.key, key.partClass, QString(), QStringLiteral("K87Satz81ID"));
            return StoredLineOutcome(rows.store(row, lineKey), row);
        });
}

}  // namespace transfer::reader
