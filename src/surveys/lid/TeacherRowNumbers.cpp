/*
 * Rewrites the row number column of one teacher table for the current school. The record type
 * picks a row of kTables, from which the query is built, and its recordset is then walked once in
 * key order, each row being edited, numbered and updated in turn. The numbering depends on that
 * order, since a row's number follows only from the row before it.
 */
#include "surveys/lid/TeacherRowNumbers.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

namespace surveys::lid {

namespace {

struct NumberedTeacherTable {
    int recordType;
    const char16_t* table;
    const char16_t* teacherCode;
    const char16_t* secondKey;  // empty for the master rows
    const char16_t* rowNumber;
};

// The record types that can be renumbered; 61 has no second key and is ordered by the teacher code
// alone.
constexpr NumberedTeacherTable kTables[] = {
    {61, u"Satz61", u"L61LEHK", u"", u"L61ROW"},
    {65, u"Satz65", u"L65LEHK", u"L65EG", u"L65ROW"},
    {66, u"Satz66", u"L66LEHK", u"L66VG", u"L66ROW"},
    {67, u"Satz67", u"L67LEHK", u"L67WG", u"L67ROW"},
    {68, u"Satz68", u"L68LEHK", u"L68STUFE", u"L68ROW"},
};

// "SELECT L65LEHK, L65EG, L65ROW From Satz65 WHERE zSNR = ? ORDER BY L65LEHK, L65EG;", the school's
// number bound.
QString numberingQuery(const NumberedTeacherTable& t)
{
    const QString code = QString::fromUtf16(t.teacherCode);
    const QString second = QString::fromUtf16(t.secondKey);
    const QString keys = second.isEmpty() ? code : code + u", " + second;
    return u"SELECT " + keys + u", " + QString::fromUtf16(t.rowNumber) + u" From " + QString::fromUtf16(t.table) +
           u" WHERE zSNR = ? ORDER BY " + keys + u';';
}

using platform::db::textOf;

}  // namespace

platform::Status RenumberTeacherRows(core::App& app, int recordType)
{
    const NumberedTeacherTable* table = nullptr;
    for (const NumberedTeacherTable& t : kTables) {
        if (t.recordType == recordType)
            table = &t;
    }
    // Another record type has no query; opening none fails as it would.
    const QString query = table ? numberingQuery(*table) : QString();
    if (!app.db.SurveyDb)
        return platform::Error{91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt")};
    auto opened =
        app.db.SurveyDb->openRecordset(query, table ? QVariantList{app.school.CurrentSchoolNumber} : QVariantList{});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    if (rs.eof())
        return {};

    // From here on table is dereferenced, so an unmatched record type must already have left
    // through the failed open.
    const QString codeField = QString::fromUtf16(table->teacherCode);
    const QString rowField = QString::fromUtf16(table->rowNumber);
    const bool perTeacher = recordType != 61;
    int n = 0;
    QString previousCode;
    platform::Status moved = rs.moveFirst();
    while (moved.ok() && !rs.eof()) {
        if (auto s = rs.edit(); !s.ok())
            return s;
        // Master rows count through the school from 1: 1, 2, 3. In a detail table a changed code
        // restarts at 0, so the codes AB, ab, CD get 0, 1, 0.
        int number = n + 1;
        if (perTeacher) {
            // The teacher codes compare as the database orders them, without
            // regard to case, so one teacher's rows are never split.
            const QString code = textOf(rs.value(codeField));
            if (code.compare(previousCode, Qt::CaseInsensitive) != 0) {
                previousCode = code;
                number = 0;
            }
        }
        if (auto s = rs.setValue(rowField, number); !s.ok())
            return s;
        if (auto s = rs.update(); !s.ok())
            return s;
        // Carries a restart on as well: after a 0 the teacher's next row gets 1.
        n = number;
        moved = rs.moveNext();
    }
    // A failed move ends the loop just as the end of the rows does; only this check tells them
    // apart.
    if (!moved.ok())
        return moved;
    return {};
}

}  // namespace surveys::lid
