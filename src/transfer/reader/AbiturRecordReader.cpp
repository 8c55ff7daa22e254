/*
 * Reads the lines of record 93 into the table Satz93 and then tidies the current school's rows.
 * Each line is cut by a table whose conditions look at its length, the file's version and the
 * layout variant; the cut texts are then converted and stored as one row. The flag deleteFirst
 * sets the mode for the whole run: true replaces the rows, false appends to them, and some
 * conversions differ between the two. The survey database has to be open before either step.
 */
#include "transfer/reader/AbiturRecordReader.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "transfer/layouts/RecordLayouts.h"

namespace transfer::reader {

namespace db = platform::db;

namespace {

constexpr int kShortLayout = 1;
bool FullLayout(const CutContext& c) { return c.variant != kShortLayout; }
// The grade has three characters at 48 in lines of up to 85 characters and four at 51 from 86 on.
bool ShortGrade(const CutContext& c) { return c.lineLength < 86; }
bool LongGrade(const CutContext& c) { return !ShortGrade(c); }
bool WithAgeFlag(const CutContext& c) { return c.file.olderThan(u"V660"); }

// Texts as cut; the conversions, which depend on the mode, follow in
// ReadSatz93. Lines of the short layout lack the candidate's class.
const ReaderLayout kRecord93 = ReaderLayoutOf(layouts::Record93(),
                                              {
                                                  {51, {u"X93NOTE", Cut::AsCut, 4, LongGrade}},
                                                  {54, {u"X93AS", Cut::AsCut, 1, WithAgeFlag}},
                                              },
                                              {
                                                  {14, FullLayout},
                                                  {16, FullLayout},
                                                  {17, FullLayout},
                                                  {20, FullLayout},
                                                  {25, FullLayout},
                                                  {48, ShortGrade},
                                              });

const char* const kSubjects[] = {"X93F1", "X93F1A", "X93F1T", "X93F2", "X93F2A", "X93F2T",
                                 "X93F3", "X93F3A", "X93F3T", "X93F4", "X93F4A", "X93F4T"};

// False for a blank text, so a missing candidate number is not turned into zeros.
bool ReadsAsNumber(const QString& text)
{
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return ok;
}

// A two-digit birth year: up to 28 in this century, from 29 in the last.
QString BirthYear(const QString& cut)
{
    const QString two = cut.trimmed();
    // Anything but two characters, such as "1998" or a blank field, comes back as cut, its blanks
    // included.
    if (two.size() != 2)
        return cut;
    // Comparing as text works because both sides have two characters: "05" gives "2005", "29"
    // gives "1929".
    return (two < u"29" ? QStringLiteral("20") : QStringLiteral("19")) + two;
}

// The grade as its number, written with a decimal comma whatever the
// machine's locale ("2,3", "0"), which the grades' normalisation reads.
QString Grade(QString cut, bool mergeMode)
{
    if (cut.startsWith(u'0'))
        cut.remove(0, 1);
    if (mergeMode) {
        const qsizetype comma = cut.indexOf(u',');
        if (comma >= 0)
            cut[comma] = u'.';
    }
    // When merging, "02,3" loses its zero, becomes "2.3" for vbaVal and returns as "2,3". Fifteen
    // digits keep binary rounding noise out of the text.
    return QString::number(db::vbaVal(cut.trimmed()), 'g', 15).replace(u'.', u',');
}

}  // namespace

// Hands out the same table that ReadSatz93 cuts by. It is built during static initialisation, so
// the initialiser of a global in another file must not call this.
const ReaderLayout& Record93Layout()
{
    return kRecord93;
}

void ReadSatz93(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const bool v720 = call.values.isVersion(u"V720");
    TableStore rows(app, *app.db.SurveyDb,
                    TableTarget{QStringLiteral("Satz93"), deleteFirst ? ApplyMode::Replace : ApplyMode::Append, {}, {}});
    const int lines = ReadRecordRun(
        call, QStringLiteral("93"), OneWritePerLine(), [&] { return rows.open(); },
        [&](const QString& line) {
            const int length = static_cast<int>(line.size());
            // In V720 files a replacing run takes every line as short, an appending one only lines
            // under 74 characters: 73 is short, 74 is full. Files of other versions are read as
            // full.
            const int variant = v720 && (deleteFirst || length < 74) ? kShortLayout : 0;
            const CutContext context{call.values, app, length, deleteFirst, variant};
            PlainRecord row = CutLine(line, kRecord93, context);
            const QString number = db::toText(row.value(QStringLiteral("X93SLN")));
            // Pads the number to five digits, "12" to "00012"; a text that is no number stays as
            // cut.
            if (ReadsAsNumber(number))
                row.set(QStringLiteral("X93SLN"), QString::number(static_cast<qint64>(db::vbaVal(number))).rightJustified(5, u'0'));
            row.set(QStringLiteral("X93GEB"), BirthYear(db::toText(row.value(QStringLiteral("X93GEB")))));
            if (!deleteFirst)
                for (const char* subject : kSubjects)
                    row.set(QLatin1String(subject), db::toText(row.value(QLatin1String(subject))).trimmed());
            row.set(QStringLiteral("X93NOTE"), Grade(db::toText(row.value(QStringLiteral("X93NOTE"))), !deleteFirst));
            // The flag is in the row only if the file is older than V660. Appending stores it as
            // false whatever the line says.
            if (const PlainValue* flag = row.find(QStringLiteral("X93AS")))
                row.set(QStringLiteral("X93AS"), deleteFirst && db::toText(flag->value).trimmed() != u"0");
            const auto stored = rows.store(row);
            if (!stored.ok())
                return LineOutcome{false, stored.error().description};
            // The row is stored even when single fields had errors; these are passed on as the
            // line's message.
            return LineOutcome{true, row.errors.join(QStringLiteral("; "))};
        });
    // The lines read stay; candidates left untidy would be delivered as
    // they are, so a failure is shown.
    if (lines > 0)
        core::ShowFailureOf(app, QStringLiteral("Die eingelesenen Abiturdaten konnten nicht bereinigt werden."),
                            TidyAbiturRecords(app));
}

platform::Status TidyAbiturRecords(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")};
    db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    // A row is deleted only if all seven columns are blank; a single filled one keeps it. This
    // relies on the reader leaving a blank candidate number unpadded.
    QStringList empty;
    for (const char* column : {"X93SLN", "X93GEB", "X93MW", "X93F1", "X93F2", "X93F3", "X93F4"})
        empty.append(u"(" + QLatin1String(column) + u" Is Null OR Trim(" + QLatin1String(column) + u") = '')");
    // Each statement takes the school number as its one parameter and covers all rows of the
    // school, also those stored before an appending run.
    const QString statements[] = {
        u"DELETE * FROM Satz93 WHERE zSNR = ? AND " + empty.join(QStringLiteral(" AND ")),
        QStringLiteral("UPDATE Satz93 SET X93NAT = '' WHERE zSNR = ? AND X93NAT = '000'"),
        QStringLiteral("UPDATE Satz93 SET X93STAT = '1' WHERE zSNR = ? AND (X93STAT Is Null OR Trim(X93STAT) = '' OR X93STAT = '0')"),
    };
    platform::Status first;
    // A failed statement does not stop the following ones; the first error is the one returned.
    for (const QString& statement : statements)
        if (const auto done = survey.execute(statement, {school}); !done.ok() && first.ok())
            first = done.error();
    return first;
}

}  // namespace transfer::reader
