#include "transfer/reader/TeachingRecordReader.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "core/forms/TeachingLines.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/ui/MessageService.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/FreshRecord.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/ReaderLookups.h"
#include "transfer/reader/ReadingUnit.h"
#include "transfer/reader/RecordLineCheck.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

namespace transfer::reader {

namespace db = platform::db;

namespace {

bool WideClass(const CutContext& c) { return c.file.newerThan(u"V660"); }
bool NarrowClass(const CutContext& c) { return !WideClass(c); }
bool NarrowPart(const CutContext& c) { return c.lineLength <= 55; }
bool WidePart(const CutContext& c) { return !NarrowPart(c); }
bool WithCourse(const CutContext& c) { return c.lineLength > 52; }
bool ShortCoupling(const CutContext& c) { return c.file.olderThan(u"V710"); }
bool LongCoupling(const CutContext& c) { return !ShortCoupling(c); }

// The fields as cut; the line kind decides what each column takes. Files
// of other software carry their name and version behind the line.
const ReaderLayout kRecord71 = ReaderLayoutOf(layouts::Record71(),
                                              {
                                                  {17, {u"U71P", Cut::AsCut, 1, NarrowClass}},
                                                  {19, {u"U71TK", Cut::AsCut, 1, NarrowPart}},
                                                  {56, {u"U71KOPN", Cut::AsCut, 2, ShortCoupling}},
                                                  {59, {u"Software", Cut::AsCut, 20}},
                                                  {59, {u"SoftwareVersion", Cut::AsCut, 20}},
                                              },
                                              {{17, WideClass}, {19, WidePart}, {27, WithCourse}, {56, LongCoupling}});

// The fields a line of record 71 gives, in the order of kColumns71.
enum class Spot71 : std::size_t {
    kUefz, kJg, kP, kTk, kXykl, kBg, kAg, kWst, kFach, kLehk, kS, kSw, kBu, kFremd, kKopn, kSoftware, kSoftwareVersion,
    kCount
};
constexpr std::array<const char16_t*, static_cast<std::size_t>(Spot71::kCount)> kColumns71{
    u"U71UEFZ", u"U71JG", u"U71P", u"U71TK", u"U71XYKL", u"U71BG", u"U71AG", u"U71WST", u"U71FACH",
    u"U71LEHK", u"U71S", u"U71SW", u"U71BU", u"U71FREMD", u"U71KOPN", u"Software", u"SoftwareVersion"};

// Where the reader finds the fields of a line: in the layout the line was
// checked against before the reading (LineLayoutsAsRead, by the file's
// version and the line's length), which names every field the reader
// takes, the sending software's behind the record too. The reader stores
// what that check took, and no line it refuses; a field the layout does
// not name is one the line does not have.
class Record71Fields {
public:
    Record71Fields(const RecordFileValues& file, const core::App& app) : m_file(file), m_app(app) {}

    // Takes the line's fields: the reason it is not taken when the check
    // refuses it.
    std::optional<QString> take(const QString& line, const QString& school)
    {
        m_line = &line;
        m_fitted = &fit(static_cast<int>(line.size()));
        m_cut = core::reading::CheckLine(m_fitted->layout, 0, line, school);
        if (!m_cut.refused)
            return std::nullopt;
        return m_cut.refused->field.isEmpty() ? m_cut.refused->reason
                                              : u"Feld " + m_cut.refused->field + u": " + m_cut.refused->reason;
    }

    bool has(Spot71 spot) const { return ruleOf(spot) >= 0; }
    QStringView view(Spot71 spot) const
    {
        const int rule = ruleOf(spot);
        return rule >= 0 ? QStringView(m_cut.fields.at(rule)) : QStringView();
    }
    // Whether the line ends before the field begins (or lacks it).
    bool endsBefore(Spot71 spot) const
    {
        const int rule = ruleOf(spot);
        return rule < 0 || m_fitted->layout.fields.at(rule).position > m_line->size();
    }

private:
    struct Fitted {
        core::reading::LineLayout layout;
        std::array<int, kColumns71.size()> rule{};
    };

    // The layout of lines of this length, and where each field is in it;
    // found once per length.
    const Fitted& fit(int length)
    {
        if (const auto found = m_byLength.constFind(length); found != m_byLength.cend())
            return *found;
        Fitted fitted;
        fitted.layout = LineLayoutsAsRead(QStringLiteral("71"), m_file, m_app, length).value(0);
        fitted.rule.fill(-1);
        for (qsizetype r = 0; r < fitted.layout.fields.size(); ++r)
            for (std::size_t i = 0; i < kColumns71.size(); ++i)
                if (fitted.rule[i] < 0 && fitted.layout.fields[r].name == QStringView(kColumns71[i]))
                    fitted.rule[i] = int(r);
        return *m_byLength.insert(length, std::move(fitted));
    }

    int ruleOf(Spot71 spot) const { return m_fitted->rule[static_cast<std::size_t>(spot)]; }

    const RecordFileValues& m_file;
    const core::App& m_app;
    QHash<int, Fitted> m_byLength;
    const Fitted* m_fitted = nullptr;
    core::reading::CheckedLine m_cut;
    const QString* m_line = nullptr;
};

}  // namespace

std::optional<bool> AskTeachingDeleteFirst(core::App& app, RecordFileValues& file, bool deleteFirst)
{
    if (!app.db.SurveyDb)
        return deleteFirst;
    const auto stored = app.db.SurveyDb->countRows(QStringLiteral("SELECT zSNR FROM Satz71 WHERE zSNR = ?"),
                                                   {app.school.CurrentSchoolNumber});
    if (stored.ok() && stored.value() >= 1) {
        // No write transaction of the reading waits for the answer.
        if (!CommitBeforeWaiting(file))
            return std::nullopt;
        // Either answer changes the school's lines: Escape ends the reading.
        const std::optional<bool> answer =
            AskDeleteFirst(app, QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"));
        if (!answer) {
            app.UserCancelled = true;
            return std::nullopt;
        }
        deleteFirst = *answer;
    }
    return deleteFirst;
}

namespace {

// The sending software in the import log, once.
void LogSendingSoftware(core::App& app, QString software, QString softwareVersion)
{
    if (software.trimmed().isEmpty()) {
        software = QStringLiteral("Unbekannte Software");
        softwareVersion.clear();
    }
    LogImportingSoftware(app, QStringLiteral("UVD"), software, softwareVersion, CurrentImportStamp(app));
}

}  // namespace

const ReaderLayout& Record71Layout()
{
    return kRecord71;
}

void ReadSatz71(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    RecordFileValues& file = call.values;
    if (!app.db.SurveyDb)
        return;
    db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    const std::optional<bool> replace =
        file.TeachingDeleteAnswer ? file.TeachingDeleteAnswer : AskTeachingDeleteFirst(app, file, deleteFirst);
    if (!replace)
        return;
    deleteFirst = *replace;
    const core::SchoolContext& kind = app.school;
    const QString form = kind.SchoolForm;
    const QString formTrimmed = form.trimmed();
    const bool active = file.RecordFileImportActive;
    TableStore rows(app, survey, TableTarget{QStringLiteral("Satz71"), deleteFirst ? ApplyMode::Replace : ApplyMode::Append, {}, {}});
    const bool buForms = formTrimmed == u"H" || formTrimmed == u"V" || formTrimmed == u"S" || kind.IsWaldorfSchool
                         || kind.IsAdultEducationCollege || form == u"SB";
    // What the file and the school decide for every line, decided once.
    const bool agForm = form == u"GE" || form == u"GM" || form == u"H " || form == u"R " || form == u"SK" || form == u"WB";
    const bool courseOfSg = !active && form == u"SG";
    const bool courseOfSk = !active && form == u"SK";
    const bool partAsWritten = file.isVersion(u"V720") || file.isVersion(u"V730");
    const bool partWithZero = !kind.IsVocationalCollege && !kind.IsWaldorfSchool;
    const bool adult = kind.IsAdultEducationCollege;
    const int minutesPerUnit = std::max(1, app.school.MinutesPerUnit);
    Record71Fields fields(file, app);
    int counter = 0;
    QString software, softwareVersion;
    // The lesson counter goes on after the school's highest number, read
    // when there are lines to number.
    RunOptions options = OneWritePerLine();
    options.beforeFirstLine = [&]() -> platform::Status {
        // Counting from 0 after a failed read would hand out the stored
        // lessons' numbers again: the lines are then rejected.
        const auto highest = core::MaxLessonNumber(app);
        if (!highest.ok())
            return highest.error();
        counter = highest.value();
        return {};
    };
    const int lines = ReadRecordRun(
        call, QStringLiteral("71"), options,
        [&]() -> platform::Status {
            if (deleteFirst)
                if (const auto done = survey.execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'UVD'"), {school});
                    !done.ok())
                    return done.error();
            return rows.open();
        },
        [&](const QString& line) {
            using enum Spot71;
            const CutContext context{file, app, static_cast<int>(line.size()), deleteFirst, 0};
            if (const std::optional<QString> refused = fields.take(line, school))
                return LineOutcome{false, *refused};
            const auto field = [&](Spot71 spot) { return fields.view(spot); };
            const auto endsBefore = [&](Spot71 spot) { return fields.endsBefore(spot); };
            PlainRecord row;
            // Each column set once, in the order of the line.
            FreshRecord values(row, 18);
            const QStringView schoolNumber = CutView(line, 3, 6);
            row.schoolNumber = schoolNumber == school ? school : schoolNumber.toString();
            const QStringView follow = field(kUefz).left(1);
            const char16_t followCode = follow.isEmpty() ? u'\0' : follow.front().unicode();
            const bool pupils = followCode == u'3', team = followCode == u'6', main = !pupils && !team;
            if (main)
                ++counter;
            values.add(QStringLiteral("U71UEFZ"), follow.toString());
            values.add(QStringLiteral("U71ZM"), pupils ? QStringLiteral("F") : team ? QStringLiteral("T") : QStringLiteral("H"));
            values.add(QStringLiteral("U71UENR"), QString::number(counter).rightJustified(4, u'0'));
            file.LastLessonNumber = counter;

            const QString grade = team ? QString() : deleteFirst ? field(kJg).trimmed().toString() : field(kJg).toString();
            values.add(QStringLiteral("U71JG"), grade);
            const QString cls = team ? QString() : adult ? field(kP).left(1).trimmed().toString() : field(kP).trimmed().toString();
            values.add(QStringLiteral("U71P"), cls);
            QString part;
            if (!team) {
                const QStringView partField = field(kTk);
                if (partAsWritten && line.size() > 55) {
                    part = partField.trimmed().toString();
                } else {
                    part = partField.left(1).toString();
                    if (partWithZero && !part.trimmed().isEmpty())
                        part.prepend(u'0');
                }
            }
            values.add(QStringLiteral("U71TK"), part);
            const QStringView code = field(kXykl).trimmed();
            values.add(QStringLiteral("U71XYKL"), team ? QString() : code.isEmpty() ? grade + cls : code.toString());
            QString course;
            if (!team && fields.has(kBg)) {
                course = field(kBg).trimmed().toString();
                if (courseOfSg || (courseOfSk && course == u"GS"))
                    course.clear();
            }
            values.add(QStringLiteral("U71BG"), course);
            values.add(QStringLiteral("U71AG"), main || (pupils && agForm) ? field(kAg).trimmed().toString() : QString());
            // Weekly hours in the school's model, kept as that model holds
            // them: a half hour is not rounded to a whole one.
            if (pupils) {
                values.add(QStringLiteral("U71WST"), QVariant());
            } else {
                const double weekly = core::TimeValueInModel(ValOf(field(kWst)), file.FileMinutesPerUnit, minutesPerUnit);
                values.add(QStringLiteral("U71WST"), weekly);
                // A department reading counts the hours of a main or team
                // line as its weekly hours once the lines are in: the row
                // gets them now, so that the count's statement afterwards
                // writes only the rows stored before, not each new row again.
                if (active)
                    values.add(QStringLiteral("U71ZSTD"), weekly);
            }
            // A line of subject "XX" stores nothing; its lesson number stays taken.
            const QStringView subject = field(kFach);
            if (subject.compare(u"XX", Qt::CaseInsensitive) == 0)
                return LineOutcome{false, QStringLiteral("Das Fach \"XX\" wird nicht eingelesen.")};
            const QStringView subjectTrimmed = subject.trimmed();
            if (subjectTrimmed.size() == 2 && subjectTrimmed.at(1).isDigit()
                && QStringView(u"AEPU").contains(subjectTrimmed.at(0)))
                values.add(QStringLiteral("U71FACH"), pupils ? QString() : subjectTrimmed.left(1).toString());
            else
                values.add(QStringLiteral("U71FACH"), subjectTrimmed.toString());
            values.add(QStringLiteral("U71LEHK"), followCode == u'1' || followCode == u'2' || team
                                                      ? field(kLehk).toString().toUpper().trimmed()
                                                      : QString());
            values.add(QStringLiteral("U71S"), team ? QVariant() : QVariant(static_cast<qint64>(ValOf(field(kS)))));
            values.add(QStringLiteral("U71SW"), team ? QVariant() : QVariant(static_cast<qint64>(ValOf(field(kSw)))));
            values.add(QStringLiteral("U71BU"), !buForms             ? QString()
                                                : endsBefore(kBu) ? QStringLiteral("  ")
                                                                  : field(kBu).trimmed().toString());
            values.add(QStringLiteral("U71FREMD"), !endsBefore(kFremd) && field(kFremd) != u"0");
            const int couplingWidth = ShortCoupling(context) ? 2 : 3;
            values.add(QStringLiteral("U71KOPN"), endsBefore(kKopn) ? QString(couplingWidth, u' ') : field(kKopn).toString());
            if (!active) {
                software = field(kSoftware).toString();
                softwareVersion = field(kSoftwareVersion).toString();
            }
            const auto storedRow = rows.store(row);
            if (!storedRow.ok())
                return LineOutcome{false, storedRow.error().description};
            return LineOutcome{true, QString()};
        });
    // Not in a department reading.
    if (lines == 0 || active)
        return;
    LogSendingSoftware(app, software, softwareVersion);
}

}  // namespace transfer::reader
