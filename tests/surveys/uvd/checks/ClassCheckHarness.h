#pragma once

// Lines and classes built in memory and handed to the teaching run in
// place of the stored ones, so that a table of cases can hold one check
// against the class data without writing the tables.
#include "TeachingCheckHarness.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

namespace uvd_testing {

// A teaching line; the unit "0001" unless given.
struct L {
    const char* zm = "H";
    const char* jg = "";
    const char* p = "";
    const char* tk = "";
    const char* bg = "";
    const char* ag = "";
    const char* fach = "";
    int s = 0;
    int sw = 0;
    int fremd = 0;
    const char* unit = "0001";
    int wst = 0;
    const char* bu = "";
};

// A class of the class data.
struct C {
    const char* jg = "";
    const char* p = "";
    const char* tk = "";
    const char* jgt = "";
    const char* sgl = "";
    const char* fsp = "";
    int s = 0;
    int sw = 0;
};

// The expected codes of a case as texts.
inline QStringList Codes(std::initializer_list<const char*> codes)
{
    QStringList out;
    for (const char* c : codes)
        out.append(QString::fromUtf8(c));
    return out;
}

inline plausi::data::LessonCheckRow LineOf(const L& l, int id)
{
    plausi::data::LessonCheckRow r;
    r.U71UENR = QString::fromUtf8(l.unit);
    r.U71ZM = QString::fromUtf8(l.zm);
    r.U71JG = QString::fromUtf8(l.jg);
    r.U71P = QString::fromUtf8(l.p);
    r.U71TK = QString::fromUtf8(l.tk);
    r.U71BG = QString::fromUtf8(l.bg);
    r.U71AG = QString::fromUtf8(l.ag);
    r.U71FACH = QString::fromUtf8(l.fach);
    r.U71S = l.s;
    r.U71SW = l.sw;
    r.U71FREMD = l.fremd;
    r.U71WST = l.wst;
    r.U71BU = QString::fromUtf8(l.bu);
    r.U71SatzID = QString::number(id);
    return r;
}

inline plausi::data::LessonClassRow ClassOf(const C& c)
{
    plausi::data::LessonClassRow r;
    r.K81JG = QString::fromUtf8(c.jg);
    r.K81P = QString::fromUtf8(c.p);
    r.K81TK = QString::fromUtf8(c.tk);
    r.K81JGT = QString::fromUtf8(c.jgt);
    r.K81SGL = QString::fromUtf8(c.sgl);
    r.K81FSP = QString::fromUtf8(c.fsp);
    r.K81S = c.s;
    r.K81SW = c.sw;
    return r;
}

// One installed school; every run checks the lines given, against the
// classes given, with the checks of the run's order whose function is one
// of those named (their step conditions included).
class ClassCheckBench {
public:
    explicit ClassCheckBench(const QString& schoolForm = QStringLiteral("GY")) : f(schoolForm) {}

    void asSchool(const QString& schoolForm, const QString& number = QStringLiteral("100005"))
    {
        f.asSchool(schoolForm, number);
    }

    // The codes found on the line at `looked` (the first unless given).
    QStringList codes(const QStringList& functions, const std::vector<L>& lines, const std::vector<C>& classes,
                      std::size_t looked = 0)
    {
        surveys::uvd::checks::TeachingCheckFunctions chosen;
        const auto& all = surveys::uvd::checks::TeachingChecks();
        for (const QString& name : functions)
            chosen.rows.insert(name, all.rows.value(name));
        return codes(chosen, lines, classes, looked);
    }

    // The same with the functions given, each at the step of its name.
    QStringList codes(const surveys::uvd::checks::TeachingCheckFunctions& chosen, const std::vector<L>& lines,
                      const std::vector<C>& classes, std::size_t looked = 0)
    {
        run(chosen, lines, classes, looked);
        return codesOf(QString::fromUtf8(lines.at(looked).unit) + QString::number(static_cast<int>(looked) + 1));
    }

    // The whole-survey findings of the whole-survey checks named.
    QStringList wholeSurveyCodes(const QStringList& functions, const std::vector<L>& lines,
                                 const std::vector<C>& classes)
    {
        surveys::uvd::checks::TeachingCheckFunctions chosen;
        const auto& all = surveys::uvd::checks::TeachingChecks();
        for (const QString& name : functions)
            chosen.wholeSurvey.insert(name, all.wholeSurvey.value(name));
        run(chosen, lines, classes, 0);
        return codesOf(surveys::uvd::checks::kTeachingWholeSurveyId);
    }

    bool found(const QString& function, const char* code, const std::vector<L>& lines, const std::vector<C>& classes,
               std::size_t looked = 0)
    {
        return codes({function}, lines, classes, looked).contains(QString::fromUtf8(code));
    }

    // The same with the teacher code of the looked-at line given.
    bool foundWithTeacher(const QString& function, const char* code, std::vector<L> lines, const char* teacher,
                          std::size_t looked = 0)
    {
        teacherOfLooked = QString::fromUtf8(teacher);
        const bool result = found(function, code, lines, {}, looked);
        teacherOfLooked.reset();
        return result;
    }

    void run(const surveys::uvd::checks::TeachingCheckFunctions& chosen, const std::vector<L>& lines,
             const std::vector<C>& classes, std::size_t looked)
    {
        auto def = surveys::uvd::checks::TeachingCheckRunDefinition(f.t.app, f.windows, chosen);
        QVector<plausi::data::LessonCheckRow> rows;
        for (std::size_t i = 0; i < lines.size(); ++i)
            rows.append(LineOf(lines[i], static_cast<int>(i) + 1));
        if (teacherOfLooked)
            rows[static_cast<qsizetype>(looked)].U71LEHK = *teacherOfLooked;
        QVector<plausi::data::LessonClassRow> classRows;
        for (const C& c : classes)
            classRows.append(ClassOf(c));
        def.loadRuleTables = nullptr;
        def.releaseRuleTables = nullptr;
        def.releaseAfterEveryRun = nullptr;
        def.storeCounters = nullptr;
        def.storeCountersBatch = nullptr;
        def.loadRecords = [rows](core::App&, plausi::CheckRunMode) { return rows; };
        def.loadExtra = [classRows, this](core::App&, plausi::CheckRunMode) {
            surveys::uvd::checks::TeachingRunData d;
            d.ClassRows = classRows;
            d.TeacherStatusRows = teachers;
            d.TeacherQualificationRows = qualifications;
            return d;
        };
        plausi::RunChecks(f.t.app, def, plausi::CheckRunMode::AllRecords);
    }

    QStringList codesOf(const QString& id)
    {
        QStringList out;
        for (const QString& finding : f.findings()) {
            const QStringList parts = finding.split(u'|');
            if (parts.at(0) == id)
                out.append(parts.at(1));
        }
        return out;
    }

    TeachingRunFixture f;
    std::optional<QString> teacherOfLooked;
    // The school's teachers and their subject entries, as the run loads them.
    QVector<plausi::data::TeacherStatusRow> teachers;
    QVector<plausi::data::TeacherQualificationRow> qualifications;
};

// The common case of a table: at a school form, one check over the lines
// of a unit (the first looked at) and the classes, and whether it finds its
// code.
struct LineClassCase {
    const char* what;
    const char* form;
    const char* function;
    std::vector<L> lines;
    std::vector<C> classes;
    bool found;
    const char* code = nullptr;  // the function's name unless given
};

inline void RunLineClassCases(const std::vector<LineClassCase>& cases)
{
    ClassCheckBench bench;
    for (const LineClassCase& c : cases) {
        SCOPED_TRACE(c.what);
        bench.asSchool(QString::fromUtf8(c.form));
        EXPECT_EQ(bench.found(QString::fromUtf8(c.function), c.code ? c.code : c.function, c.lines, c.classes),
                  c.found);
    }
}

}  // namespace uvd_testing
