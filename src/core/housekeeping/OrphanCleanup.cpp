#include "core/housekeeping/OrphanCleanup.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/WriteWatch.h"
#include "platform/ui/MessageService.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace core {

using namespace housekeeping;
using platform::Status;
namespace db = platform::db;

namespace {

// One kind of orphan: the rows of a table that a test finds.
struct OrphanRule {
    QString table;
    // The test over the rows of every school; "" none.
    QString everySchool;
    // The test over the logged-in school's rows only; "" none.
    QString ownSchool;
    // The parent the rows hang on by id: the parent's table and id field, and
    // the rows' field that holds it; "" when the rows name no parent.
    QString parentTable;
    QString parentId;
    QString rowParentId;
    // The part of the test over every school that the test over the school's
    // own rows leaves to ask of those rows; "" the whole test.
    QString everySchoolBesideOwn;

    // Made once with the rule (withStatements): the school's number is
    // bound, so that each statement is the same for every school.
    // The condition of a clean-up over every school (the school's number in
    // it for the test over the school's own rows), and its DELETE.
    QString fullTest;
    QString full;
    // The condition over the school's rows alone and its DELETE; "" without
    // a test over every school.
    QString ownRowsOnlyTest;
    QString ownRowsOnly;
    // The test over the school's rows alone and its DELETE for a school
    // whose number holds more than spaces: a row whose number equals it is
    // neither Null nor blank, so the test's part for rows without a school
    // number is left out (it asked a function of every row).
    QString ownRowsOfNumberedSchoolTest;
    QString ownRowsOfNumberedSchool;
    // How many times each of the two takes the school's number.
    int fullSchoolMarks = 0;
    int ownRowsOnlySchoolMarks = 0;
    // The name under which the state after the kind's last clean-up is
    // kept with the connection.
    QString mark;
    // Whether the test reads no more of the parent row than its id.
    bool parentIdOnly = false;
};

OrphanRule withStatements(OrphanRule rule);

// The part of a test over every school that finds the rows without a school
// number.
const QString& withoutSchoolNumber()
{
    static const QString part = QStringLiteral(" Or IsNull(zSNR) Or Trim(zSNR) = ''");
    return part;
}

struct OrphanStep {
    QString statusText;  // "" shows nothing new
    QList<OrphanRule> rules;
};

// A teacher detail row goes when its parent id is missing, names no
// teacher, or names a teacher whose code differs from the row's code; a
// Null code on either side is no difference. The parent test and the code
// test are one lookup of the row's teacher by its id: the two "Not In"
// tests over the teacher table would give the same rows, but the code
// test's subquery builds a temporary index for every detail row of every
// school, which made this clean-up the slowest step of a department reading.
const QList<OrphanRule>& teacherRules()
{
    static const QList<OrphanRule> rules = [] {
        QList<OrphanRule> all;
        for (int nn = 62; nn <= 68; ++nn) {
            const QString n = QString::number(nn);
            const QString parent = u"L" + n + u"Satz61ID";
            all.append(withStatements(
                {u"Satz" + n,
                 u"IsNull(" + parent
                     + u") Or IsNull(zSNR) Or Trim(zSNR) = '' Or Not Exists (Select * From Satz61 Where L61SatzID = "
                     + parent + u" And (IsNull(L" + n + u"LEHK) Or IsNull(L61LEHK) Or L61LEHK = L" + n + u"LEHK))",
                 QString(), QStringLiteral("Satz61"), QStringLiteral("L61SatzID"), parent}));
        }
        return all;
    }();
    return rules;
}

// The column prefix of a class detail table.
QString prefixOf(int nn)
{
    return (nn == 82 || nn == 83 || nn == 85 || nn == 87) ? QStringLiteral("K") : QStringLiteral("X");
}

QString parentIdOf(int nn)
{
    return prefixOf(nn) + QString::number(nn) + u"Satz81ID";
}

QString parentTest(int nn)
{
    const QString id = parentIdOf(nn);
    return u"(" + id + u" Not in (Select K81SatzID From Satz81)) Or IsNull(" + id + u") Or IsNull(zSNR) Or Trim(zSNR) = ''";
}

OrphanRule classRule(int nn, const QString& ownSchool = {})
{
    OrphanRule rule{u"Satz" + QString::number(nn), parentTest(nn), ownSchool,
                    QStringLiteral("Satz81"), QStringLiteral("K81SatzID"), parentIdOf(nn)};
    // The class-key test finds a row without its class as well: over the
    // school's own rows the parent's own lookup is left out.
    if (!ownSchool.isEmpty())
        rule.everySchoolBesideOwn = u"IsNull(" + parentIdOf(nn) + u") Or IsNull(zSNR) Or Trim(zSNR) = ''";
    rule = withStatements(rule);
    rule.parentIdOnly = true;
    return rule;
}

const QList<OrphanRule>& vocationalClassRules()
{
    static const QList<OrphanRule> rules = [] {
        QList<OrphanRule> all;
        for (int nn : {82, 83, 96, 94, 95, 85, 98})
            all.append(classRule(nn));
        return all;
    }();
    return rules;
}

const QList<OrphanRule>& otherClassRules()
{
    static const QList<OrphanRule> others = [] {
        QList<OrphanRule> rules;
        // A row goes when its class's key differs from the row's key. The
        // test is a lookup of the row's class by its id: "key Not In (the
        // keys of the class)" gives the same rows (a Null key on either side
        // keeps the row, no class at all lets it go), but its subquery is
        // built anew for every row of the school.
        for (int nn : {82, 83, 87, 94, 95}) {
            const QString p = prefixOf(nn) + QString::number(nn);
            const QString key = QStringLiteral("(K81JG & K81P & K81TK)");
            rules.append(classRule(nn, u"Not Exists (Select * From Satz81 Where K81SatzID = " + p + u"Satz81ID And (IsNull("
                                           + p + u"KLAKX) Or IsNull" + key + u" Or " + p + u"KLAKX = " + key + u"))"));
        }
        rules.append(withStatements({QStringLiteral("Satz98"),
                                     QStringLiteral("IsNull(X98Satz81ID) Or IsNull(zSNR) Or Trim(zSNR) = ''"), QString(),
                                     QString(), QString(), QString()}));
        return rules;
    }();
    return others;
}

const QList<OrphanRule>& classRules(const App& app)
{
    return app.school.IsVocationalCollege ? vocationalClassRules() : otherClassRules();
}

const OrphanRule& leaverRule()
{
    static const OrphanRule rule = [] {
        OrphanRule r = withStatements(
            {QStringLiteral("Satz54"),
             QStringLiteral("V54Satz51ID Not in (Select V51SatzID From Satz51) Or IsNull(V54Satz51ID) Or IsNull(zSNR) "
                            "Or Trim(zSNR) = ''"),
             QString(), QStringLiteral("Satz51"), QStringLiteral("V51SatzID"), QStringLiteral("V54Satz51ID")});
        r.parentIdOnly = true;
        return r;
    }();
    return rule;
}

// The school's addresses: pupil totals of an address the school no longer has.
const OrphanRule& addressRule()
{
    static const OrphanRule rule = withStatements(
        {QStringLiteral("Satz88"), QString(),
         QStringLiteral("K88ADKZ Not in (Select B02MERKMAL From Satz02 Where zSNR = ?)"), QString(), QString(),
         QString()});
    return rule;
}

QList<OrphanStep> stepsOf(const App& app, int scope)
{
    QList<OrphanStep> steps;
    if (scope == 0 || scope == 1)
        steps.append({QStringLiteral("Reorganisation der Lehrerdaten"), teacherRules()});
    if (scope == 0 || scope == 2)
        steps.append({QStringLiteral("Reorganisation der Klassendaten"), classRules(app)});
    if (scope == 0 || scope == 3)
        steps.append({QStringLiteral("Reorganisation der SCD012-Daten"), {leaverRule()}});
    if (scope == 0)
        steps.append({QString(), {addressRule()}});
    return steps;
}

// The rules of every scope and school kind that name a parent, for the
// look at rows of other schools under the school's parents.
const QList<OrphanRule>& rulesWithParents()
{
    static const QList<OrphanRule> rules = [] {
        QList<OrphanRule> all = teacherRules();
        for (int nn : {82, 83, 85, 87, 94, 95, 96, 98})
            all.append(classRule(nn));
        all.append(leaverRule());
        return all;
    }();
    return rules;
}

// Every kind with a test over all schools, of every scope and school kind,
// each once.
const QList<const OrphanRule*>& everyKind()
{
    static const QList<const OrphanRule*> kinds = [] {
        QList<const OrphanRule*> all;
        QSet<QString> marks;
        const auto add = [&](const QList<OrphanRule>& rules) {
            for (const OrphanRule& rule : rules)
                if (!rule.everySchool.isEmpty() && !marks.contains(rule.mark)) {
                    marks.insert(rule.mark);
                    all.append(&rule);
                }
        };
        add(teacherRules());
        add(otherClassRules());
        add(vocationalClassRules());
        if (!marks.contains(leaverRule().mark))
            all.append(&leaverRule());
        return all;
    }();
    return kinds;
}

// The tables whose writes can make orphans of any kind: the rows' and
// their parents'.
const QStringList& watchedTables()
{
    static const QStringList tables = [] {
        QStringList all;
        for (const OrphanRule& rule : rulesWithParents()) {
            all.append(rule.table);
            if (!all.contains(rule.parentTable))
                all.append(rule.parentTable);
        }
        return all;
    }();
    return tables;
}

// A short number for each test over every school, the same for the same
// test: the marks are looked up several times in every clean-up, and a
// mark holding the whole test made each look-up hash and compare it.
int testNumber(const QString& everySchool)
{
    static QHash<QString, int> numbers;
    const auto found = numbers.constFind(everySchool);
    if (found != numbers.constEnd())
        return *found;
    const int number = static_cast<int>(numbers.size()) + 1;
    numbers.insert(everySchool, number);
    return number;
}

OrphanRule withStatements(OrphanRule rule)
{
    rule.mark = u"orphans:" + rule.table + u':' + QString::number(testNumber(rule.everySchool));
    if (rule.everySchool.isEmpty()) {
        rule.fullTest = u"zSNR = ? And " + rule.ownSchool;
    } else if (rule.ownSchool.isEmpty()) {
        rule.fullTest = rule.everySchool;
    } else {
        // The school test before the class-key test: the rows of the other
        // schools then skip the key's subquery.
        rule.fullTest = rule.everySchool + u" Or (zSNR = ? And " + rule.ownSchool + u')';
    }
    if (!rule.everySchool.isEmpty())
        rule.ownRowsOnlyTest = u"zSNR = ? And ("
                               + (rule.everySchoolBesideOwn.isEmpty() ? rule.everySchool : rule.everySchoolBesideOwn)
                               + (rule.ownSchool.isEmpty() ? QString() : QString(u" Or " + rule.ownSchool)) + u')';
    rule.full = u"Delete * From " + rule.table + u" Where " + rule.fullTest + u';';
    if (!rule.ownRowsOnlyTest.isEmpty()) {
        rule.ownRowsOnly = u"Delete * From " + rule.table + u" Where " + rule.ownRowsOnlyTest + u';';
        rule.ownRowsOfNumberedSchoolTest = QString(rule.ownRowsOnlyTest).remove(withoutSchoolNumber());
        rule.ownRowsOfNumberedSchool = u"Delete * From " + rule.table + u" Where " + rule.ownRowsOfNumberedSchoolTest + u';';
    }
    rule.fullSchoolMarks = static_cast<int>(rule.fullTest.count(u'?'));
    rule.ownRowsOnlySchoolMarks = static_cast<int>(rule.ownRowsOnlyTest.count(u'?'));
    return rule;
}

// The parameters of a statement: the school's number for each of its marks.
QVariantList schoolParams(int marks, const QString& school)
{
    // One value copied into a list made at its size at once: the start's
    // question takes the number for several dozen marks.
    return marks > 0 ? QVariantList(marks, QVariant(school)) : QVariantList();
}

// The question of the clean-up's start: whether a row of another school
// hangs on one of the school's parent rows, one count per parent table, all
// in one statement. It takes the school's number for every mark.
struct Question {
    QString statement;
    int schoolMarks = 0;
};

const Question& otherSchoolsUnderParentsQuestion()
{
    static const Question question = [] {
        QMap<QString, QStringList> byParent;
        for (const OrphanRule& rule : rulesWithParents())
            byParent[rule.parentTable + u'.' + rule.parentId].append(
                u"Exists (Select * From " + rule.table + u" Where " + rule.table + u'.' + rule.rowParentId + u" = "
                + rule.parentTable + u'.' + rule.parentId + u" And (IsNull(" + rule.table + u".zSNR) Or " + rule.table
                + u".zSNR <> ?))");
        QStringList counts;
        int marks = 0;
        for (auto it = byParent.cbegin(); it != byParent.cend(); ++it) {
            counts.append(u"SELECT Count(*) FROM " + it.key().section(u'.', 0, 0) + u" WHERE zSNR = ? AND ("
                          + it.value().join(u" Or ") + u')');
            marks += 1 + static_cast<int>(it.value().size());
        }
        return Question{counts.join(u" UNION ALL "), marks};
    }();
    return question;
}

}  // namespace

struct SchoolOrphanCleanup::Start {
    QString school;
    db::WriteStamp stamp;
    // Rows of another school hang on a parent row of this school: its
    // writes could take their parent.
    bool otherSchoolsUnderParents = true;
};

namespace {

// The clean-up; with start, limited where the reading's writes allow it.
// limited: whether every kind with a test over all schools was limited.
Status reorganise(App& app, int scope, const SchoolOrphanCleanup::Start* start, const db::KeyedWriteWatch* watch,
                  bool& limited)
{
    db::Database& survey = *app.db.SurveyDb;
    const bool outermost = survey.transactionDepth() == 0;
    db::Transaction tx(survey);
    if (!tx.started().ok())
        return tx.started();
    const QString& school = app.school.CurrentSchoolNumber;
    // Inside the transaction no other connection can commit any more: what
    // it wrote until now is in the stamp.
    const db::WriteStamp now = db::WriteHistory::stamp(survey);
    const bool mayLimit = start && watch && watch->onlyKeyedRows() && !start->otherSchoolsUnderParents
                          && start->school == app.school.CurrentSchoolNumber && now.valid()
                          && now.handle == start->stamp.handle && now.othersCommits == start->stamp.othersCommits;
    // A kind clean when the writing began stays clean when no row of it was
    // written since, nor a parent row taken or changed where its test looks.
    const auto stillClean = [&](const OrphanRule& rule) {
        return mayLimit && db::WriteHistory::kept(survey, rule.mark) == start->stamp
               && !watch->mayHaveWritten(rule.table)
               && (rule.parentTable.isEmpty()
                   || (rule.parentIdOnly ? !watch->mayHaveChangedOrDeleted(rule.parentTable, rule.parentId)
                                         : !watch->mayHaveChangedOrDeleted(rule.parentTable)));
    };
    QStringList cleaned;
    bool anyTest = false;
    limited = true;
    // Each kind's test, over every school or over the school's rows alone.
    struct Test {
        const OrphanRule* rule;
        bool ownRowsOnly;
    };
    const QList<OrphanStep> steps = stepsOf(app, scope);
    QList<QList<Test>> tests;
    for (const OrphanStep& step : steps) {
        QList<Test>& stepTests = tests.emplace_back();
        for (const OrphanRule& rule : step.rules) {
            bool ownRowsOnly = false;
            if (!rule.everySchool.isEmpty()) {
                anyTest = true;
                cleaned.append(rule.mark);
                ownRowsOnly = mayLimit && db::WriteHistory::kept(survey, rule.mark) == start->stamp;
                limited = limited && ownRowsOnly;
                // A kind still clean is not tested again. A test over the
                // school's own keys alone could find rows the earlier
                // clean-up did not look at, so a kind with one is tested all
                // the same.
                if (ownRowsOnly && rule.ownSchool.isEmpty() && stillClean(rule))
                    continue;
            }
            stepTests.append({&rule, ownRowsOnly});
        }
    }
    // A school number of spaces alone would equal a blank one.
    const bool numberedSchool =
        start && std::any_of(start->school.cbegin(), start->school.cend(), [](QChar c) { return c != u' '; });
    const auto testOf = [&](const Test& test) -> const QString& {
        if (!test.ownRowsOnly)
            return test.rule->fullTest;
        return numberedSchool ? test.rule->ownRowsOfNumberedSchoolTest : test.rule->ownRowsOnlyTest;
    };
    const auto deleteOf = [&](const Test& test) -> const QString& {
        if (!test.ownRowsOnly)
            return test.rule->full;
        return numberedSchool ? test.rule->ownRowsOfNumberedSchool : test.rule->ownRowsOnly;
    };
    auto paramsOf = [&](const Test& test) {
        return test.ownRowsOnly ? schoolParams(test.rule->ownRowsOnlySchoolMarks, start->school)
                                : schoolParams(test.rule->fullSchoolMarks, school);
    };
    // Mostly there is nothing to delete: one question over every kind
    // finds the kinds with orphans, and only their rows are deleted, in
    // place of a DELETE per kind. The deletes take no parent rows, so the
    // answers stay true while they run.
    QStringList parts;
    QVariantList questionParams;
    for (const QList<Test>& stepTests : std::as_const(tests))
        for (const Test& test : stepTests) {
            parts.append(u"SELECT IIf(Count(*) > 0, " + QString::number(parts.size() + 1) + u", 0) FROM "
                         + test.rule->table + u" WHERE " + testOf(test));
            questionParams += paramsOf(test);
        }
    QSet<qint64> withOrphans;
    if (!parts.isEmpty()) {
        const auto found = survey.firstColumn(parts.join(u" UNION ALL "), questionParams);
        if (!found.ok()) {
            limited = false;
            return found.error();
        }
        for (const QVariant& k : found.value())
            withOrphans.insert(k.toLongLong());
    }
    int k = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!steps[i].statusText.isEmpty())
            SetStatusText(app.ui, steps[i].statusText, true);
        for (const Test& test : std::as_const(tests[i])) {
            if (!withOrphans.contains(++k))
                continue;
            if (Status s = housekeeping::run(survey, deleteOf(test), paramsOf(test));
                !s.ok()) {
                limited = false;
                return s;
            }
        }
    }
    limited = limited && anyTest;
    // The kinds of other scopes and school kinds that are still clean stay
    // trusted: a reading of another kind of school need not look at every
    // school for them.
    for (const OrphanRule* rule : everyKind())
        if (!cleaned.contains(rule->mark) && stillClean(*rule))
            cleaned.append(rule->mark);
    // The state the kinds were cleaned to; kept once it is committed, and
    // only for a transaction of its own (an outer one may still undo it).
    const db::WriteStamp after = db::WriteHistory::stamp(survey);
    for (const QString& mark : std::as_const(cleaned))
        db::WriteHistory::forget(survey, mark);
    if (Status s = tx.commit(); !s.ok())
        return s;
    if (outermost)
        for (const QString& mark : std::as_const(cleaned))
            db::WriteHistory::keep(survey, mark, after);
    return {};
}

void runCleanup(App& app, int scope, const SchoolOrphanCleanup::Start* start, const db::KeyedWriteWatch* watch,
                bool& limited)
{
    BeginBusy(app.ui);
    if (Status s = reorganise(app, scope, start, watch, limited); !s.ok()) {
        EndBusy(app.ui);
        app.ui.show({u"Fehler bei der Reorganisation der Tabelle(n)\r\nFehler = " + s.error().description
                         + u"\r\nFehlercode = " + QString::number(s.error().number),
                     {}, platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
    }
    SetStatusText(app.ui, QString(), false);
    EndBusy(app.ui);
}

}  // namespace

void ReorganiseData(App& app, int scope)
{
    bool limited = false;
    runCleanup(app, scope, nullptr, nullptr, limited);
}

SchoolOrphanCleanup::SchoolOrphanCleanup(App& app) : m_app(app), m_start(std::make_unique<Start>())
{
    if (!app.db.SurveyDb)
        return;
    db::Database& survey = *app.db.SurveyDb;
    m_start->school = app.school.CurrentSchoolNumber;
    m_start->stamp = db::WriteHistory::stamp(survey);
    if (!m_start->stamp.valid())
        return;
    bool anyKept = false;
    for (const OrphanRule& rule : rulesWithParents())
        anyKept = anyKept || db::WriteHistory::kept(survey, rule.mark) == m_start->stamp;
    for (const OrphanRule& rule : classRules(app))
        anyKept = anyKept || db::WriteHistory::kept(survey, rule.mark) == m_start->stamp;
    if (!anyKept)
        return;  // every kind is cleaned over all schools anyway
    // A row of another school under one of this school's parents could lose
    // its parent through this school's writes: a count per parent table.
    const Question& question = otherSchoolsUnderParentsQuestion();
    const auto counts = survey.firstColumn(question.statement, schoolParams(question.schoolMarks, m_start->school));
    bool others = !counts.ok();
    if (counts.ok())
        for (const QVariant& n : counts.value())
            others = others || n.toLongLong() != 0;
    m_start->otherSchoolsUnderParents = others;
    if (others)
        return;
    m_watch = std::make_unique<db::KeyedWriteWatch>(survey, watchedTables(), QStringLiteral("zSNR"), m_start->school);
}

SchoolOrphanCleanup::~SchoolOrphanCleanup() = default;

void SchoolOrphanCleanup::run(int scope)
{
    m_lastRunLimited = false;
    runCleanup(m_app, scope, m_start.get(), m_watch.get(), m_lastRunLimited);
}

}  // namespace core
