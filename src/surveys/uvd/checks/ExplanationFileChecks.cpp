// The whole-survey checks that explain their findings in a file beside
// KVQPC.MDB, which the error window reads line by line: TI001 of Waldorf
// schools (pairs of identical lines), KID and KIM of vocational colleges
// (part classes with too few participants in German or Mathematics) and UKF
// (upper-school grades whose lessons show no female participant).
#include "surveys/uvd/checks/TeachingCheckGroups.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/JetFunctions.h"
#include "platform/files/Files.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <stdexcept>
#include <utility>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;
using plausi::data::LessonClassRow;

QString ExplanationPath(const core::App& app, const char16_t* name)
{
    return platform::files::resolve(platform::files::joinPath(app.paths.SurveyDbDir, QString::fromUtf16(name)));
}

// A file that cannot be written or removed is a failure of the check.
void WriteExplanation(const QString& path, const QStringList& lines)
{
    if (const platform::Status s = platform::files::writeTextLines(path, lines); !s.ok())
        throw std::runtime_error(s.error().description.toStdString());
}

void RemoveExplanation(const QString& path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        throw std::runtime_error("cannot remove " + path.toStdString());
}

// TI001: every pair of lines with the same grade, part-class field, group
// kind and subject, each pair as its two lines in the order of the lines.
bool TI001W(TeachingRun& run)
{
    const QVector<LessonCheckRow>& lines = run.records();
    // The later lines of each key, so that a pair is found without comparing
    // every line with every other.
    QHash<QString, QVector<qsizetype>> byKey;
    const auto keyOf = [](const LessonCheckRow& l) -> QString {
        return l.U71JG + u'\x1f' + l.U71TK + u'\x1f' + l.U71AG + u'\x1f' + l.U71FACH;
    };
    for (qsizetype i = 0; i < lines.size(); ++i)
        byKey[keyOf(lines.at(i))].append(i);
    const auto lineOf = [](const LessonCheckRow& l) -> QString {
        return l.U71UENR + u", " + l.U71JG + u", " + l.U71AG + u", " + l.U71FACH;
    };
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (const qsizetype j : std::as_const(byKey[keyOf(lines.at(i))])) {
            if (j <= i)
                continue;
            out.append(lineOf(lines.at(i)));
            out.append(lineOf(lines.at(j)));
        }
    }
    const QString path = ExplanationPath(run.app, kIdenticalUnitsFileName);
    if (out.isEmpty()) {
        RemoveExplanation(path);
        return true;
    }
    WriteExplanation(path, out);
    run.record(QStringLiteral("TI001"));
    return false;
}

// KID and KIM: the part classes of the classes "D01" and "D02" (part-class
// grade other than "04") whose whole class has no lesson in the subject and
// whose lessons in it count fewer participants than the part class has
// pupils. Both are found in one pass over the run's lines, which are every
// stored line of the school.
bool TooFewParticipants(TeachingRun& run, const QString& subject, const char16_t* fileName, const QString& code)
{
    const QVector<LessonCheckRow>& lines = run.records();
    // The classes taught the subject as a whole (a line without part class),
    // compared as the database compares texts: the subject with its blanks
    // trimmed, the class names keyed so that case and trailing blanks do not
    // count.
    QSet<QString> taughtWhole;
    // The participants of the lessons in the subject, by class and part
    // class exactly as stored: a main line in the subject, a pupil line
    // whose unit's main line is in it.
    QHash<std::pair<QString, QString>, int> participantsOf;
    for (const LessonCheckRow& l : lines) {
        if (platform::text::HoldsOnlyBlanks(l.U71TK)
            && platform::db::compareJetText(platform::text::TrimBlanks(l.U71FACH), subject) == 0)
            taughtWhole.insert(platform::db::jetTextKey(l.U71XYKL));
        bool inSubject = false;
        if (EqualsLatin1(l.U71ZM, "H")) {
            inSubject = l.U71FACH.trimmed() == subject;
        } else if (EqualsLatin1(l.U71ZM, "F")) {
            const qsizetype main = UnitOf(run, l.U71UENR).lastMainLine;
            inSubject = main >= 0 && lines.at(main).U71FACH.trimmed() == subject;
        }
        if (inSubject)
            participantsOf[{l.U71XYKL, l.U71TK}] += l.U71S;
    }
    QStringList out;
    for (const LessonClassRow& c : std::as_const(run.extra().ClassRows)) {
        if ((!EqualsLatin1(c.K81SGL, "D01") && !EqualsLatin1(c.K81SGL, "D02")) || EqualsLatin1(c.K81JGT, "04"))
            continue;
        if (taughtWhole.contains(platform::db::jetTextKey(c.K81XYKL)))
            continue;
        const int participants = participantsOf.value({c.K81XYKL, c.K81TK}, 0);
        if (participants < c.K81S)
            out.append(c.K81XYKL + c.K81TK + u' ' + QString::number(participants));
    }
    if (!out.isEmpty())
        run.record(code);
    WriteExplanation(ExplanationPath(run.app, fileName), out);
    return out.isEmpty();
}

bool KID(TeachingRun& run)
{
    return TooFewParticipants(run, QStringLiteral("D"), kGermanParticipantsFileName, QStringLiteral("KID"));
}

bool KIM(TeachingRun& run)
{
    return TooFewParticipants(run, QStringLiteral("M"), kMathsParticipantsFileName, QStringLiteral("KIM"));
}

// UKF: the grades "EF", "Q1", "Q2" with female pupils in their classes and
// lessons (other than "S3", pupils of other schools not taking part) none of
// which counts a female participant.
bool UKF(TeachingRun& run)
{
    const core::SchoolContext& s = run.app.school;
    if (!EqualsLatin1(s.SchoolForm, "GE") && !EqualsLatin1(s.SchoolForm, "GM") && !EqualsLatin1(s.SchoolForm, "GY") && !EqualsLatin1(s.SchoolForm, "SG")
        && !EqualsLatin1(s.SchoolForm, "PS"))
        return true;
    QStringList out;
    for (const QString& grade : {QStringLiteral("EF"), QStringLiteral("Q1"), QStringLiteral("Q2")}) {
        bool classHasFemale = false;
        for (const LessonClassRow& c : std::as_const(run.extra().ClassRows)) {
            const QString& classGrade = c.K81TK.isEmpty() ? c.K81JG : c.K81JGT;
            classHasFemale = classHasFemale || (c.K81SW > 0 && classGrade == grade);
        }
        bool lessons = false;
        bool femaleInLessons = false;
        for (const LessonCheckRow& l : run.records()) {
            if (l.U71JG != grade || EqualsLatin1(l.U71FACH, "S3") || l.U71FREMD == -1)
                continue;
            lessons = true;
            femaleInLessons = femaleInLessons || l.U71SW > 0;
        }
        if (lessons && classHasFemale && !femaleInLessons)
            out.append(grade);
    }
    const QString path = ExplanationPath(run.app, kUpperSchoolFemaleFileName);
    if (out.isEmpty()) {
        RemoveExplanation(path);
        return true;
    }
    run.record(QStringLiteral("UKF"));
    WriteExplanation(path, out);
    return false;
}

}  // namespace

const TeachingCheckGroup& ExplanationFileChecks()
{
    static const TeachingCheckGroup group = {
        {},
        {{"TI001W", TI001W}, {"KID", KID}, {"KIM", KIM}, {"UKF", UKF}},
    };
    return group;
}

}  // namespace surveys::uvd::checks
