// Records 81 to 89: the classes, their origins, nationalities, the school's
// totals, training places, origins from vocational schools, care forms,
// pupils per address key and the hospital-school sheet.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/StatementRow.h"
#include "platform/db/JetValues.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassNumbering.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordWriter.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/records/RecordItems.h"

#include <QLocale>

#include <span>

namespace transfer {

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

void SetClassKey(RecordRow& row, const QString& column)
{
    row.buffer.Set(9, FormatClassKeyField(row.value(column)));
}

// The class order of every school but vocational colleges.
QString Record81Selection(const core::App& app)
{
    return app.school.IsVocationalCollege
               ? QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ? ORDER BY K81XYKL, K81TK;")
               : QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ? ORDER BY K81SORT, K81JG, len(K81P), K81P, K81TK;");
}

bool DeriveCategories(RecordFileRun& run)
{
    // The class rows are delivered with the categories derived now; rows
    // with the categories as they were stored would pass for derived ones,
    // so a failure is shown once and the file is dropped.
    if (!core::ShowFailureOf(run.app, QStringLiteral("Die Kategorien der Klassen konnten nicht abgeleitet werden. "
                                                     "Die Datei wird nicht erstellt."),
                             surveys::kld::DeriveClassCategory(run.app))) {
        run.RecordFileBroken = true;
        return false;
    }
    return true;
}

bool FillRecord81(RecordRow& row)
{
    const core::App& app = row.run.app;
    const core::SchoolContext& school = app.school;
    RecordBuffer& b = row.buffer;
    const QString& number = school.CurrentSchoolNumber;
    if (school.IsVocationalCollege || core::IsCollegeWithOwnRules(number)
        || core::IsWaldorfSchoolWithOwnRules(number)) {
        const QVariant subjectClass = row.value(QStringLiteral("K81FK"));
        if (!platform::db::isNull(subjectClass))
            b.Set(24, FieldText(subjectClass));
    }
    if (school.IsVocationalCollege && school.IsPrisonSchool)
        b.Set(40, platform::db::toBool(row.value(QStringLiteral("K81JVA"))) ? QStringLiteral("1") : QStringLiteral("0"));
    const bool privateSchool = school.IsPrivateSchool && !school.IsPublicSchool;
    if (app.SchoolAuthorityExport && !privateSchool) {
        b.Set(42, QStringLiteral("----"));
    } else {
        const QVariant teacher = row.value(QStringLiteral("K81LEHK"));
        if (!platform::db::isNull(teacher))
            b.Set(42, FieldText(teacher).toUpper());
    }
    if (school.IsVocationalCollege)
        b.Set(63, platform::db::toBool(row.value(QStringLiteral("K81VERHJ"))) ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

QStringList ListRecord81(const RecordBuffer& b)
{
    return {
        ListingLine(item(b, u"K81KLAK = ", 9), item(b, u"K81TK   = ", 13)),
        ListingLine(item(b, u"K81XYKL = ", 15), item(b, u"K81SGL  = ", 21)),
        ListingLine(item(b, u"K81FK   = ", 24), item(b, u"K81KART = ", 29)),
        ListingLine(item(b, u"K81JGT  = ", 31)),
        ListingLine(item(b, u"K81OF   = ", 33), item(b, u"K81FSP  = ", 34)),
        ListingLine(item(b, u"K81SBH  = ", 38), item(b, u"K81BB   = ", 39)),
        ListingLine(item(b, u"K81RPG  = ", 41)),
        ListingLine(item(b, u"K81LEHK = ", 42)),
        ListingLine(item(b, u"K81S    = ", 46), item(b, u"K81SW   = ", 50)),
        ListingLine(item(b, u"K81AL   = ", 54), item(b, u"K81ALW  = ", 58)),
    };
}

// Origin and nationality rows follow their class at general schools, and a
// row whose class is gone is not delivered; vocational colleges read the
// rows of their own table.
QString Record82Selection(const core::App& app)
{
    if (app.school.IsVocationalCollege)
        return QStringLiteral(
            "SELECT * FROM Satz82 WHERE zSNR = ? ORDER BY K82XYKL, K82TK, K82SNR, K82SF, K82KART, K82GSEM;");
    return QStringLiteral(
        "SELECT K81SORT, K81JG, K81P, K81TK, K82KLAKX, K82SNR, K82SF, K82KART, K82GSEM, K82S, K82SW, K82AL, K82ALW"
        " FROM Satz81 INNER JOIN Satz82 ON Satz81.K81SatzID = Satz82.K82Satz81ID WHERE Satz81.zSNR = ?"
        " ORDER BY K81SORT, K81JG, len(K81P), K81P, K81TK, K82KLAKX, K82SNR, K82SF, K82KART, K82GSEM;");
}

// Whether the origin school is delivered: not by hospital schools and
// adult-education colleges. Asked once per file.
bool AskOriginSchoolDelivered(RecordFileRun& run)
{
    run.WriterState = !run.app.school.IsAdultEducationCollege && !plausi::IsHospitalSchool(run.app);
    return true;
}

bool FillRecord82(RecordRow& row)
{
    SetClassKey(row, QStringLiteral("K82KLAKX"));
    if (row.run.WriterState.toBool()) {
        const QVariant origin = row.value(QStringLiteral("K82SNR"));
        if (!platform::db::isNull(origin))
            row.buffer.Set(15, FieldText(origin));
    }
    return true;
}

QStringList ListRecord82(const RecordBuffer& b)
{
    return {
        ListingLine(item(b, u"K82KLAKX = ", 9), item(b, u"K82SF  = ", 21)),
        ListingLine(item(b, u"K82HART  = ", 24)),
        ListingLine(item(b, u"K82S     = ", 30), item(b, u"K82SW  = ", 34)),
        ListingLine(item(b, u"K82AL    = ", 38), item(b, u"K82ALW = ", 42)),
    };
}

QString Record83Selection(const core::App& app)
{
    if (app.school.IsVocationalCollege)
        return QStringLiteral("SELECT * FROM Satz83 WHERE zSNR = ? ORDER BY K83XYKL, K83TK, K83NAT;");
    return QStringLiteral(
        "SELECT K81SORT, K81JG, K81P, K81TK, K83KLAKX, K83NAT, K83AL, K83ALW"
        " FROM Satz81 INNER JOIN Satz83 ON Satz81.K81SatzID = Satz83.K83Satz81ID WHERE Satz81.zSNR = ?"
        " ORDER BY K81SORT, K81JG, len(K81P), K81P, K81TK, K83KLAKX, K83NAT;");
}

bool FillRecord83(RecordRow& row)
{
    SetClassKey(row, QStringLiteral("K83KLAKX"));
    return true;
}

QStringList ListRecord83(const RecordBuffer& b)
{
    return {
        ListingLine(item(b, u"K83KLAKX = ", 9), item(b, u"K83NAT = ", 15)),
        ListingLine(item(b, u"K83AL    = ", 18), item(b, u"K83ALW = ", 22)),
    };
}

bool FillRecord84(RecordRow& row)
{
    const core::SchoolContext& school = row.run.app.school;
    RecordBuffer& b = row.buffer;
    if (school.IsAdultEducationCollege) {
        // The evening classes as the class rows give them now, where the
        // school's totals hold a value at all.
        auto totals = surveys::kld::ComputeClassTotals(row.run.app);
        if (!totals.ok()) {
            row.noteError(totals.error());
        } else {
            using T = surveys::kld::ClassTotals;
            if (!platform::db::isNull(row.value(QStringLiteral("K84X95"))))
                b.Set(33, PadFieldWithZeros(QString::number(totals.value().sums[T::kEveningPupils]), 4));
            if (!platform::db::isNull(row.value(QStringLiteral("K84X95W"))))
                b.Set(37, PadFieldWithZeros(QString::number(totals.value().sums[T::kEveningFemalePupils]), 4));
        }
    }
    if (!school.IsVocationalCollege) {
        for (const auto& [position, column] : {std::pair{41, u"K84X96"}, std::pair{45, u"K84X96W"}})
            if (const auto count = WholeNumberField(row.value(text(column)), 4))
                b.Set(position, *count);
    }
    return true;
}

bool FillRecord85(RecordRow& row)
{
    SetClassKey(row, QStringLiteral("K85KLAKX"));
    return true;
}

QStringList ListRecord85(const RecordBuffer& b)
{
    return {
        ListingLine(item(b, u"K85KLAKX = ", 9), item(b, u"K85BET = ", 15)),
        ListingLine(item(b, u"K85TR    = ", 19)),
    };
}

// The structure of each row's class comes with the row; a row whose class
// is gone has none and does not qualify.
constexpr const char16_t* kRecord86Selection =
    u"SELECT Satz82.*, Satz81.K81SGL AS ParentSGL FROM Satz82 LEFT JOIN Satz81 ON Satz81.K81SatzID = "
    u"Satz82.K82Satz81ID WHERE Satz82.zSNR = ? ORDER BY K82XYKL, K82TK, K82SNR, K82SF, K82KART;";

bool FillRecord86(RecordRow& row)
{
    static const QStringList structures = {QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("A03"),
                                           QStringLiteral("A04")};
    static const QStringList schoolForms = {
        QStringLiteral("B06"), QStringLiteral("B07"), QStringLiteral("B08"), QStringLiteral("B09"),
        QStringLiteral("B10"), QStringLiteral("C01"), QStringLiteral("C03"), QStringLiteral("C12"),
        QStringLiteral("C13"), QStringLiteral("D01"), QStringLiteral("D02")};
    const QString structure = FieldText(row.value(QStringLiteral("ParentSGL")));
    const QString origin = FieldText(row.value(QStringLiteral("K82SF")));
    if (!structures.contains(structure, Qt::CaseInsensitive) || !schoolForms.contains(origin, Qt::CaseInsensitive))
        return false;
    SetClassKey(row, QStringLiteral("K82KLAKX"));
    return true;
}

QStringList ListRecord86(const RecordBuffer& b)
{
    return {
        ListingLine(item(b, u"K86KLAKX = ", 9), item(b, u"K86SNR  = ", 15)),
        ListingLine(item(b, u"K86SF  = ", 21), item(b, u"K86HART  = ", 24)),
        ListingLine(item(b, u"K86OHNE     = ", 26), item(b, u"K866M  = ", 30)),
        ListingLine(item(b, u"K8612M     = ", 34), item(b, u"K8618M  = ", 38)),
    };
}

// Care rows follow the class order, at every school.
constexpr const char16_t* kRecord87Selection =
    u"SELECT K81SORT, K81JG, K81P, K81TK, K87KLAKX, K87OF, K87BS FROM Satz81 INNER JOIN Satz87 ON "
    u"Satz81.K81SatzID = Satz87.K87Satz81ID WHERE Satz81.zSNR = ? AND Satz87.zSNR = Satz81.zSNR "
    u"ORDER BY K81SORT, K81JG, len(K81P), K81P, K81TK, K87KLAKX, K87OF;";

bool FillRecord87(RecordRow& row)
{
    SetClassKey(row, QStringLiteral("K87KLAKX"));
    return true;
}

QStringList ListRecord87(const RecordBuffer& b)
{
    return {
        ListingLine(item(b, u"K87KLAKX = ", 9)),
        ListingLine(item(b, u"K87OF  = ", 15), item(b, u"K87BS  = ", 16)),
    };
}

// The pupils per address key are counted afresh from the classes, whatever
// the row stores; vocational colleges leave out the classes of structure
// Z01. The classes are summed once per key for all the rows, which then
// take the sum of the key that is the first letter of their own (as the
// database compares texts), instead of one sum over the classes for each
// row.
platform::Result<QVariantHash> PupilsPerAddressKey(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    const QString z01 = app.school.IsVocationalCollege ? QStringLiteral(" AND K81SGL <> 'Z01'") : QString();
    QVariantHash sums;
    const platform::Status walked = app.db.SurveyDb->forEachRow(
        u"SELECT K81ADKZ, Sum(K81S) FROM Satz81 WHERE zSNR = ?" + z01 + u" GROUP BY K81ADKZ;",
        {app.school.CurrentSchoolNumber}, [&sums](const platform::db::StatementRow& row) {
            if (!row.isNull(0))
                sums.insert(platform::db::jetTextKey(row.text(0)), row.value(1));
            return true;
        });
    if (!walked.ok())
        return walked.error();
    return sums;
}

bool FillRecord88(RecordRow& row)
{
    if (!row.run.WriterState.isValid()) {
        auto counted = PupilsPerAddressKey(row.run.app);
        row.run.WriterState = counted.ok() ? counted.value() : QVariantHash();
        if (!counted.ok()) {
            // The rows lack their counts: the file is not made.
            row.run.RowsUnread = true;
            row.noteError(counted.error());
        }
    }
    const QVariant key = row.value(QStringLiteral("K88ADKZ"));
    QVariant pupils;
    if (!platform::db::isNull(key)) {
        const QString text = FieldText(key);
        row.buffer.Set(9, text.toUpper());
        pupils = row.run.WriterState.toHash().value(platform::db::jetTextKey(text.left(1)));
    }
    row.buffer.Set(10, PadWithZeros(platform::db::isNull(pupils) ? QVariant(0) : pupils, 4));
    return true;
}

// Only a school listed with the further school form "KR" delivers the
// hospital-school sheet.
bool ListedAsHospitalSchool(RecordFileRun& run)
{
    const core::BoundCriteria school = core::CurrentSchoolCriteria(run.app, QStringLiteral("SNR"));
    return core::DCount(run.app, QStringLiteral("FSP"), QStringLiteral("WeitereSF"), school.criteria + u" And FSP = 'KR'",
                        school.values, run.app.paths.SchoolDirectoryDbPath)
           >= 1;
}

// A decimal value as its German text, the comma made a point and zeros in
// front, whatever the machine's locale: 2.5 gives "002.5", 12 "012.0".
QString HospitalValue(const QVariant& value)
{
    if (platform::db::isNull(value) || value.toDouble() == 0.0)
        return QStringLiteral("000.0");
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    // Single values: the seven digits they hold.
    return PadFieldWithZeros(DecimalCommaToPoint(german.toString(value.toDouble(), 'g', 7)), 5);
}

// Whether the school teaches the hospital-school structure 621 or the
// support focus "KR": one of its attached structures or school forms has it,
// or one of its classes. The same question the school master data answer,
// asked here in one query.
bool TeachesHospitalClasses(RecordRow& row)
{
    const core::SchoolContext& school = row.run.app.school;
    for (int i = 1; i <= school.AttachedStructureCount && i < school.AttachedStructures.size(); ++i)
        if (school.AttachedStructures.at(i) == u"621")
            return true;
    for (int i = 0; i < school.AttachedSchoolFormCount && i < school.AttachedSchoolForms.size(); ++i)
        if (school.AttachedSchoolForms.at(i).FSP.trimmed() == u"KR")
            return true;
    if (!row.run.app.db.SurveyDb)
        return false;
    auto classes = row.run.app.db.SurveyDb->scalar(
        QStringLiteral("SELECT Count(*) FROM Satz81 WHERE zSNR = ? AND (K81SGL = '621' OR K81FSP = 'KR')"),
        {school.CurrentSchoolNumber});
    if (!classes.ok()) {
        row.noteError(classes.error());
        return false;
    }
    return classes.value().toInt() > 0;
}

bool FillRecord89(RecordRow& row)
{
    const core::SchoolContext& school = row.run.app.school;
    const bool delivered = (school.SchoolStructureCode == u"621" && school.IsSpecialNeedsSchool)
                           || school.IsWaldorfSchool || TeachesHospitalClasses(row);
    if (!delivered)
        return true;
    // A value that cannot be read is reported and keeps "000.0".
    for (const FieldDef& field : row.buffer.layout().fields())
        if (*field.source)
            row.buffer.Set(field.position, HospitalValue(row.value(text(field.source))));
    return true;
}

const RecordWriterDef kClassWriters[] = {
    {
        .layout = &layouts::Record81(),
        .statusText = u" Exportiere Klassendaten KLD323...",
        .offeredMenuItem = u"mnuBelegKLD",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Klassendaten (Satzart 81a): ",
        .chooseSelection = Record81Selection,
        .fillRow = FillRecord81,
        .listRow = ListRecord81,
        .prepare = DeriveCategories,
    },
    {
        .layout = &layouts::Record82(),
        .statusText = u" Exportiere Klassendaten KLD323...",
        .offeredMenuItem = u"mnuBelegKLD",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Klassendaten (Satzart 82) ",
        .chooseSelection = Record82Selection,
        .fillRow = FillRecord82,
        .listRow = ListRecord82,
        .prepare = AskOriginSchoolDelivered,
    },
    {
        .layout = &layouts::Record83(),
        .statusText = u" Exportiere Klassendaten KLD323...",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Klassendaten (Satzart 83): ",
        .chooseSelection = Record83Selection,
        .fillRow = FillRecord83,
        .listRow = ListRecord83,
    },
    {
        .layout = &layouts::Record84(),
        .statusText = u" Exportiere Klassendaten KLD323...",
        .selection = u"SELECT * FROM Satz84 WHERE zSNR = ?;",
        .offeredMenuItem = u"mnuBelegKLD",
        .errorText = u"Fehler beim Schreiben der Klassendaten (84): ",
        .maxRows = 1,
        .fillRow = FillRecord84,
    },
    {
        .layout = &layouts::Record85(),
        .statusText = u" Exportiere Klassendaten Ausbildungsort...",
        .selection = u"SELECT * FROM Satz85 WHERE zSNR = ? ORDER BY K85XYKL, K85TK;",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Klassendaten (Satzart 85): ",
        .fillRow = FillRecord85,
        .listRow = ListRecord85,
    },
    {
        .layout = &layouts::Record86(),
        .statusText = u" Exportiere Klassendaten KLD323...",
        .selection = kRecord86Selection,
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Klassendaten (Satzart 86): ",
        .fillRow = FillRecord86,
        .listRow = ListRecord86,
    },
    {
        .layout = &layouts::Record87(),
        .statusText = u" Exportiere Klassendaten KLD323...",
        .selection = kRecord87Selection,
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Klassendaten (Satzart 87): ",
        .fillRow = FillRecord87,
        .listRow = ListRecord87,
    },
    {
        .layout = &layouts::Record88(),
        .statusText = u" Exportiere Schüler je Adresse...",
        .selection = u"SELECT K88ADKZ FROM Satz88 WHERE zSNR = ? ORDER BY K88ADKZ;",
        .offeredMenuItem = u"mnuBelegKLD",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 88):",
        .fillRow = FillRecord88,
        .statusOnlyWithRows = true,
    },
    {
        .layout = &layouts::Record89(),
        .statusText = u" Exportiere Klassendaten KLD323...",
        .selection = u"SELECT * FROM Satz89 WHERE zSNR = ?;",
        .offeredMenuItem = u"mnuBelegKLD",
        .errorText = u"Fehler beim Schreiben der Klassendaten (89): ",
        .policy = FailurePolicy::ReportEachStep,
        .maxRows = 1,
        .fillRow = FillRecord89,
        .prepare = ListedAsHospitalSchool,
    },
};

}  // namespace

std::span<const RecordWriterDef> ClassRecordWriters()
{
    return kClassWriters;
}

}  // namespace transfer
