#pragma once

// The class rows, origin rows and schools that several class check tests
// build their cases from alike, and the finding texts they expect.
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "plausi/data/ClassCheckData.h"
#include "surveys/kld/checks/ClassChecks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include <gtest/gtest.h>

namespace surveys_testing {

// A class of grade `grade`, parallel class "A", with 20 pupils, 10 of them
// girls, changed as given.
inline plausi::data::ClassCheckRow Class(const QString& grade,
                                         const std::function<void(plausi::data::ClassCheckRow&)>& change = {})
{
    plausi::data::ClassCheckRow r{.K81JG = grade, .K81P = QStringLiteral("A"), .K81SGL = QStringLiteral("R"),
                                  .K81KART = QStringLiteral("R"), .K81S = 20, .K81SW = 10,
                                  .K81OF = QStringLiteral("1"), .K81ADKZ = QStringLiteral("A")};
    if (change)
        change(r);
    return r;
}

// A class with its parallel class and part: grade, parallel, part, 20
// pupils, 10 of them girls, 2 foreign pupils, 1 of them a girl.
inline plausi::data::ClassCheckRow Row(const QString& grade, const QString& parallel, const QString& part,
                                       const std::function<void(plausi::data::ClassCheckRow&)>& change = {})
{
    plausi::data::ClassCheckRow r{.K81JG = grade, .K81P = parallel, .K81TK = part, .K81SGL = QStringLiteral("R"),
                                  .K81KART = QStringLiteral("R"), .K81S = 20, .K81SW = 10, .K81AL = 2, .K81ALW = 1,
                                  .K81OF = QStringLiteral("1"), .K81ADKZ = QStringLiteral("A")};
    if (change)
        change(r);
    return r;
}

// The pupils of an origin row.
struct Counts {
    int pupils = 3, girls = 1, foreign = 0, foreignGirls = 0;
};

inline plausi::data::OriginCheckRow Origin(const QString& key, const QString& form, const QString& kind,
                                           Counts n = {}, const QString& number = QStringLiteral("980001"))
{
    return plausi::data::OriginCheckRow{.K82KLAKX = key, .K82SNR = number, .K82SF = form, .K82KART = kind,
                                        .K82S = n.pupils, .K82SW = n.girls, .K82AL = n.foreign,
                                        .K82ALW = n.foreignGirls};
}

// A school of the form whose run (and every class group) has the origin rows.
inline ClassSchool School(const char16_t* form, const QVector<plausi::data::OriginCheckRow>& origins)
{
    ClassSchool s{QString::fromUtf16(form)};
    s.data = [origins](surveys::kld::checks::ClassRunData& d) {
        d.originRows = origins;
        d.classGroupOriginRows = origins;
    };
    return s;
}

// Further settings of a school: its attached forms (tracks), then `more`.
inline std::function<void(core::SchoolContext&)> Attached(const QStringList& tracks,
                                                          const std::function<void(core::SchoolContext&)>& more = {})
{
    return [tracks, more](core::SchoolContext& s) {
        for (const QString& t : tracks)
            s.AttachedSchoolForms.append({t, QString()});
        s.AttachedSchoolFormCount = static_cast<int>(tracks.size());
        if (more)
            more(s);
    };
}

// The row of the table that calls the function.
inline surveys::kld::checks::ClassCheck RowOf(const QList<surveys::kld::checks::ClassCheck>& table, ClassCheckFn fn)
{
    for (const surveys::kld::checks::ClassCheck& k : table)
        if (k.check == fn)
            return k;
    ADD_FAILURE() << "check not in the table";
    return {};
}

// "<Id>|<code>| ": a finding without Info.
inline QString Once(const char* id, const char* code)
{
    return QString::fromLatin1(id) + u'|' + QString::fromLatin1(code) + QStringLiteral("| ");
}

// "<Id>|<code>|Herkunftsschulform <form> Herk.-Art <kind>": a finding of an
// origin row.
inline QString D(const char* id, const char* code, const char* form, const char* kind)
{
    return QString::fromLatin1(id) + u'|' + QString::fromLatin1(code) + QStringLiteral("|Herkunftsschulform ")
           + QString::fromLatin1(form) + QStringLiteral(" Herk.-Art ") + QString::fromLatin1(kind);
}

}  // namespace surveys_testing
