/*
 * Turns a short key into the context a school has after its login. context() looks the key up in a
 * table, writes the directory rows of schools that are not installed, logs in, loads the master
 * data and stores the result; use() copies it into the app. The work is done once for each key, so
 * later changes a test makes to app.school do not reach the stored context.
 */
#include "RuleSchools.h"

#include "plausi/SchoolFormContext.h"
#include "school/SchoolMasterData.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

struct SchoolDef {
    const char* key;
    const char* number;
    const char* formNumber;  // SF of the school directory; null: a demo school as installed
    const char* kind;        // Schulart
    int compound = 0;        // Verbund
    // Runs after the master data is loaded and before the context is stored, so what it changes
    // belongs to the stored context.
    void (*after)(core::App&) = nullptr;
};

void readAttachedForms(core::App& app)
{
    ASSERT_TRUE(plausi::LoadAttachedSchoolForms(app).ok());
}

void minuteModel(core::App& app)
{
    // 45 units of 1 minute still make a lesson hour of 45 minutes.
    app.school.MinutesPerUnit = 1;
    app.school.UnitsPerLessonHour = 45;
}

const SchoolDef kSchools[] = {
    {"G", "100001", nullptr, nullptr},
    {"GY", "100002", nullptr, nullptr},
    {"GE", "100003", nullptr, nullptr},
    {"S", "100004", nullptr, nullptr},
    {"BK", "100005", nullptr, nullptr},
    {"WB", "100006", nullptr, nullptr},
    {"FW", "100007", nullptr, nullptr},
    {"WB-2", "100006", nullptr, nullptr, 0, readAttachedForms},
    {"G-min", "100001", nullptr, nullptr, 0, minuteModel},
    {"FW-min", "100007", nullptr, nullptr, 0, minuteModel},
    {"190354", "190354", "15", "A"},
    {"190354G", "190354", "02", "A"},
    {"164264", "164264", "17", "A"},
    {"864264", "864264", "17", "A"},
    {"163910", "163910", "25", "W"},
    {"863910", "863910", "25", "W"},
    {"190860", "190860", "02", "A"},
    {"890860", "890860", "02", "A"},
    {"184883", "184883", "02", "A"},
    {"184871", "184871", "20", "A"},
    {"G9", "199002", "20", "A"},
    {"G-V", "100011", "02", "A", 1},
    {"FW-S", "170017", "17", "S", 0, readAttachedForms},
    {"FW-AS", "170018", "17", "AS"},
    {"FW-AB", "170019", "17", "AB"},
};

}  // namespace

QStringList RuleSchools::DemoSchools()
{
    return {QStringLiteral("G"),  QStringLiteral("GY"), QStringLiteral("GE"), QStringLiteral("S"),
            QStringLiteral("BK"), QStringLiteral("WB"), QStringLiteral("FW")};
}

const core::SchoolContext& RuleSchools::context(const QString& key)
{
    const auto known = m_contexts.constFind(key);
    if (known != m_contexts.cend())
        return *known;
    const SchoolDef* def = nullptr;
    for (const SchoolDef& s : kSchools)
        if (key == QLatin1String(s.key))
            def = &s;
    EXPECT_NE(def, nullptr) << key.toStdString();
    // An unknown key fails the test, but the function still has to return a reference, so a
    // default context is stored under that key.
    if (!def)
        return m_contexts[key];

    const QString number = QLatin1String(def->number);
    if (def->formNumber) {
        // Two keys can share a number: "190354" writes form 15 and "190354G" form 02. The old row
        // is removed first so that one row remains for the number.
        m_t.directory(QStringLiteral("DELETE * FROM DBS WHERE Schulnr = ?"), {number});
        m_t.directory(QStringLiteral("INSERT INTO DBS (Schulnr, SF, OeffPri, Regschl, SchBetrSchl, Schulart, Verbund) "
                                     "VALUES (?, ?, '1', '051110', 1, ?, ?)"),
                      {number, QLatin1String(def->formNumber), QLatin1String(def->kind), QString::number(def->compound)});
        // The form comes from the school's own row once it has one.
        m_t.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = ?"), {number});
    }
    if (key == u"G9")
        m_t.keyTables(QStringLiteral("INSERT INTO SchulnummernG8 (Schulnummer, Schulform) VALUES ('199002', 'G9')"));
    if (key == u"FW-S")
        m_t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES ('170017', 'LE')"));

    m_t.logIn(number);
    EXPECT_TRUE(school::LoadSchoolMasterData(m_t.app)) << key.toStdString();
    if (def->after)
        def->after(m_t.app);
    return m_contexts[key] = m_t.app.school;
}

void RuleSchools::use(const QString& key)
{
    // A copy, since a reference into the hash does not survive a later insertion.
    const core::SchoolContext ctx = context(key);
    m_t.app.school = ctx;
}

}  // namespace testing_support
