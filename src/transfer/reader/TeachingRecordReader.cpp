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

std::optional<bool> AskTeachingDeleteFirst(core::App& app, RecordFileValues& file, bool deleteFirst,
                                           const std::function<void()>& beforeTheQuestion)
{
    if (!app.db.SurveyDb)
        return deleteFirst;
    const auto stored = app.db.SurveyDb->countRows(QStringLiteral("SELECT zSNR FROM Satz71 WHERE zSNR = ?"),
                                                   {app.school.CurrentSchoolNumber});
    if (stored.ok() && stored.value() >= 1) {
        // No write transaction of the reading waits for the answer.
        if (!CommitBeforeWaiting(file))
            return std::nullopt;
        if (beforeTheQuestion)
            beforeTheQuestion();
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

const ReaderLayout& Record71Layout()
{
    return kRecord71;
}

namespace {

// What the school and the file decide for every line, decided once.
struct Record71Rules {
    QString school;
    bool deleteFirst = false;
    bool active = false;          // a department reading
    bool buForms = false;         // a school form that keeps U71BU
    bool agForm = false;          // a form whose pupils' lines keep U71AG
    bool courseOfSg = false;      // a form "SG" outside a department reading: no course
    bool courseOfSk = false;      // a form "SK" outside one: no course "GS"
    bool partAsWritten = false;   // V720 and V730 write the part class whole
    bool partWithZero = false;    // a one-character part class gets a leading 0
    bool adult = false;
    int minutesPerUnit = 1;
};

Record71Rules RulesOfRecord71(const core::App& app, const RecordFileValues& file, bool deleteFirst)
{
    const core::SchoolContext& kind = app.school;
    const QString form = kind.SchoolForm;
    const QString formTrimmed = form.trimmed();
    Record71Rules rules;
    rules.school = kind.CurrentSchoolNumber;
    rules.deleteFirst = deleteFirst;
    rules.active = file.RecordFileImportActive;
    rules.buForms = formTrimmed == u"H" || formTrimmed == u"V" || formTrimmed == u"S" || kind.IsWaldorfSchool
                    || kind.IsAdultEducationCollege || form == u"SB";
    rules.agForm = form == u"GE" || form == u"GM" || form == u"H " || form == u"R " || form == u"SK" || form == u"WB";
    rules.courseOfSg = !rules.active && form == u"SG";
    rules.courseOfSk = !rules.active && form == u"SK";
    rules.partAsWritten = file.isVersion(u"V720") || file.isVersion(u"V730");
    rules.partWithZero = !kind.IsVocationalCollege && !kind.IsWaldorfSchool;
    rules.adult = kind.IsAdultEducationCollege;
    rules.minutesPerUnit = std::max(1, kind.MinutesPerUnit);
    return rules;
}

// Whether the school's lines go first. A file that brings no kept line of
// record 71 replaces none, whatever was answered, and asks nothing: it
// would leave the school without its lines (and its teaching forms'
// entries of the import log). Else the answer given before the reading,
// or the question asked now; nothing when the reading ends.
std::optional<bool> DecideDeleteFirst(core::App& app, const RecordFileText& kept, RecordFileValues& file, bool deleteFirst)
{
    if (!BringsLinesOf(kept, {QStringLiteral("71")}))
        return false;
    return file.TeachingDeleteAnswer ? file.TeachingDeleteAnswer : AskTeachingDeleteFirst(app, file, deleteFirst);
}

// Before the first line: replacing the lines also clears the teaching
// forms' entries of the import log; then the table opens (replacing the
// school's rows, or adding to them).
platform::Status ClearAndOpen(db::Database& survey, const Record71Rules& rules, TableStore& rows)
{
    if (rules.deleteFirst)
        if (const auto done = survey.execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'UVD'"),
                                             {rules.school});
            !done.ok())
            return done.error();
    return rows.open();
}

// A line's place in its lesson, by its follow code: a main line opens a
// lesson, a pupils' line ("3") and a team-teaching line ("6") follow it.
struct LinePlace71 {
    QString follow;
    char16_t code = u'\0';
    bool pupils = false;
    bool team = false;
    bool main = true;
};

LinePlace71 PlaceOfLine71(QStringView followField)
{
    LinePlace71 place;
    const QStringView follow = followField.left(1);
    place.follow = follow.toString();
    place.code = follow.isEmpty() ? u'\0' : follow.front().unicode();
    place.pupils = place.code == u'3';
    place.team = place.code == u'6';
    place.main = !place.pupils && !place.team;
    return place;
}

// The columns of the lesson a line belongs to: its follow code, its kind
// and the lesson's number.
void AddLessonColumns(FreshRecord& values, const LinePlace71& place, int lesson)
{
    values.add(QStringLiteral("U71UEFZ"), place.follow);
    values.add(QStringLiteral("U71ZM"), place.pupils ? QStringLiteral("F") : place.team ? QStringLiteral("T") : QStringLiteral("H"));
    values.add(QStringLiteral("U71UENR"), QString::number(lesson).rightJustified(4, u'0'));
}

// The class the lesson is given in: grade, class, part class, class code,
// course and working group. A team-teaching line has none of them.
void AddClassColumns(FreshRecord& values, const Record71Rules& rules, const Record71Fields& fields,
                     const LinePlace71& place, qsizetype lineLength)
{
    using enum Spot71;
    const bool team = place.team;
    const QString grade = team ? QString() : rules.deleteFirst ? fields.view(kJg).trimmed().toString() : fields.view(kJg).toString();
    values.add(QStringLiteral("U71JG"), grade);
    const QString cls = team ? QString() : rules.adult ? fields.view(kP).left(1).trimmed().toString() : fields.view(kP).trimmed().toString();
    values.add(QStringLiteral("U71P"), cls);
    QString part;
    if (!team) {
        const QStringView partField = fields.view(kTk);
        if (rules.partAsWritten && lineLength > 55) {
            part = partField.trimmed().toString();
        } else {
            part = partField.left(1).toString();
            if (rules.partWithZero && !part.trimmed().isEmpty())
                part.prepend(u'0');
        }
    }
    values.add(QStringLiteral("U71TK"), part);
    const QStringView code = fields.view(kXykl).trimmed();
    values.add(QStringLiteral("U71XYKL"), team ? QString() : code.isEmpty() ? grade + cls : code.toString());
    QString course;
    if (!team && fields.has(kBg)) {
        course = fields.view(kBg).trimmed().toString();
        if (rules.courseOfSg || (rules.courseOfSk && course == u"GS"))
            course.clear();
    }
    values.add(QStringLiteral("U71BG"), course);
    values.add(QStringLiteral("U71AG"),
               place.main || (place.pupils && rules.agForm) ? fields.view(kAg).trimmed().toString() : QString());
}

// Weekly hours in the school's model, kept as that model holds them: a
// half hour is not rounded to a whole one. A pupils' line has none.
void AddWeeklyHours(FreshRecord& values, const Record71Rules& rules, const Record71Fields& fields,
                    const RecordFileValues& file, const LinePlace71& place)
{
    if (place.pupils) {
        values.add(QStringLiteral("U71WST"), QVariant());
        return;
    }
    const double weekly = core::TimeValueInModel(ValOf(fields.view(Spot71::kWst)), file.FileMinutesPerUnit, rules.minutesPerUnit);
    values.add(QStringLiteral("U71WST"), weekly);
    // A department reading counts the hours of a main or team line as its
    // weekly hours once the lines are in: the row gets them now, so that
    // the count's statement afterwards writes only the rows stored before,
    // not each new row again.
    if (rules.active)
        values.add(QStringLiteral("U71ZSTD"), weekly);
}

// The subject and the teacher. A line of subject "XX" stores nothing: the
// reason it is not taken.
std::optional<QString> AddSubjectAndTeacher(FreshRecord& values, const Record71Fields& fields, const LinePlace71& place)
{
    using enum Spot71;
    const QStringView subject = fields.view(kFach);
    if (subject.compare(u"XX", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Das Fach \"XX\" wird nicht eingelesen.");
    const QStringView subjectTrimmed = subject.trimmed();
    if (subjectTrimmed.size() == 2 && subjectTrimmed.at(1).isDigit() && QStringView(u"AEPU").contains(subjectTrimmed.at(0)))
        values.add(QStringLiteral("U71FACH"), place.pupils ? QString() : subjectTrimmed.left(1).toString());
    else
        values.add(QStringLiteral("U71FACH"), subjectTrimmed.toString());
    values.add(QStringLiteral("U71LEHK"), place.code == u'1' || place.code == u'2' || place.team
                                              ? fields.view(kLehk).toString().toUpper().trimmed()
                                              : QString());
    return std::nullopt;
}

// The pupils, the language of instruction, the foreign mark and the
// coupling, the last three from lines long enough to carry them.
void AddPupilsAndMarks(FreshRecord& values, const Record71Rules& rules, const Record71Fields& fields,
                       const CutContext& context, const LinePlace71& place)
{
    using enum Spot71;
    const bool team = place.team;
    values.add(QStringLiteral("U71S"), team ? QVariant() : QVariant(static_cast<qint64>(ValOf(fields.view(kS)))));
    values.add(QStringLiteral("U71SW"), team ? QVariant() : QVariant(static_cast<qint64>(ValOf(fields.view(kSw)))));
    values.add(QStringLiteral("U71BU"), !rules.buForms              ? QString()
                                        : fields.endsBefore(kBu) ? QStringLiteral("  ")
                                                                 : fields.view(kBu).trimmed().toString());
    values.add(QStringLiteral("U71FREMD"), !fields.endsBefore(kFremd) && fields.view(kFremd) != u"0");
    const int couplingWidth = ShortCoupling(context) ? 2 : 3;
    values.add(QStringLiteral("U71KOPN"),
               fields.endsBefore(kKopn) ? QString(couplingWidth, u' ') : fields.view(kKopn).toString());
}

// The sending software in the import log, once.
void LogSendingSoftware(core::App& app, QString software, QString softwareVersion)
{
    if (software.trimmed().isEmpty()) {
        software = QStringLiteral("Unbekannte Software");
        softwareVersion.clear();
    }
    LogImportingSoftware(app, QStringLiteral("UVD"), software, softwareVersion, CurrentImportStamp(app));
}

// One reading of record 71: the lines numbered on after the school's
// highest lesson, each made into a row and stored.
class Record71Reading {
public:
    Record71Reading(core::App& app, RecordFileValues& file, db::Database& survey, const Record71Rules& rules)
        : m_app(app), m_file(file), m_survey(survey), m_rules(rules), m_fields(file, app),
          m_rows(app, survey, TableTarget{QStringLiteral("Satz71"), rules.deleteFirst ? ApplyMode::Replace : ApplyMode::Append, {}, {}})
    {
    }

    // Reads the file's run of record 71; the number of lines taken.
    int read(ReaderCall& call)
    {
        RunOptions options = OneWritePerLine();
        options.beforeFirstLine = [this] { return numberOnAfterTheSchoolsLessons(); };
        return ReadRecordRun(
            call, QStringLiteral("71"), options, [this] { return ClearAndOpen(m_survey, m_rules, m_rows); },
            [this](const QString& line) { return storeLine(line); });
    }

    // The sending software the lines carried (outside a department reading).
    const QString& software() const { return m_software; }
    const QString& softwareVersion() const { return m_softwareVersion; }

private:
    // The lesson counter goes on after the school's highest number, read
    // when there are lines to number. Counting from 0 after a failed read
    // would hand out the stored lessons' numbers again: the lines are then
    // rejected.
    platform::Status numberOnAfterTheSchoolsLessons()
    {
        const auto highest = core::MaxLessonNumber(m_app);
        if (!highest.ok())
            return highest.error();
        m_counter = highest.value();
        return {};
    }

    LineOutcome storeLine(const QString& line)
    {
        if (const std::optional<QString> refused = m_fields.take(line, m_rules.school))
            return LineOutcome{false, *refused};
        PlainRecord row;
        // Each column set once, in the order of the line.
        FreshRecord values(row, 18);
        const QStringView schoolNumber = CutView(line, 3, 6);
        row.schoolNumber = schoolNumber == m_rules.school ? m_rules.school : schoolNumber.toString();
        const LinePlace71 place = PlaceOfLine71(m_fields.view(Spot71::kUefz));
        if (place.main)
            ++m_counter;
        AddLessonColumns(values, place, m_counter);
        m_file.LastLessonNumber = m_counter;
        AddClassColumns(values, m_rules, m_fields, place, line.size());
        AddWeeklyHours(values, m_rules, m_fields, m_file, place);
        // A line of subject "XX" stores nothing; its lesson number stays taken.
        if (const std::optional<QString> notTaken = AddSubjectAndTeacher(values, m_fields, place))
            return LineOutcome{false, *notTaken};
        const CutContext context{m_file, m_app, static_cast<int>(line.size()), m_rules.deleteFirst, 0};
        AddPupilsAndMarks(values, m_rules, m_fields, context, place);
        if (!m_rules.active) {
            m_software = m_fields.view(Spot71::kSoftware).toString();
            m_softwareVersion = m_fields.view(Spot71::kSoftwareVersion).toString();
        }
        const auto stored = m_rows.store(row);
        if (!stored.ok())
            return LineOutcome{false, stored.error().description};
        return LineOutcome{true, QString()};
    }

    core::App& m_app;
    RecordFileValues& m_file;
    db::Database& m_survey;
    const Record71Rules& m_rules;
    Record71Fields m_fields;
    TableStore m_rows;
    int m_counter = 0;
    QString m_software;
    QString m_softwareVersion;
};

}  // namespace

void ReadSatz71(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const std::optional<bool> replace = DecideDeleteFirst(app, call.file, call.values, deleteFirst);
    if (!replace)
        return;
    const Record71Rules rules = RulesOfRecord71(app, call.values, *replace);
    Record71Reading reading(app, call.values, *app.db.SurveyDb, rules);
    const int lines = reading.read(call);
    // Not in a department reading.
    if (lines == 0 || rules.active)
        return;
    LogSendingSoftware(app, reading.software(), reading.softwareVersion());
}

}  // namespace transfer::reader
