/*
 * Copies a teacher in three stages: a dialog loop settles the new code, the detail rows are read
 * into memory, and one transaction takes the next id and inserts the teacher and those rows.
 * Nothing is written before the third stage, so stopping in the dialog or failing to read leaves
 * nothing to undo. The entries of TeacherChildTables steer both reading and writing, with
 * ChildRows carrying the rows between them. ForgetTeacherImportWhenEmpty stands apart and has to
 * run after the deletion, because it counts the teachers still stored.
 */
#include "surveys/lid/TeacherToolbar.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/lid/TeacherCode.h"
#include "surveys/lid/TeacherTables.h"

namespace surveys::lid {

using common::ErrorMessage;
using platform::ui::Message;

namespace {

// The rows read from one detail table, held between reading and inserting. The table pointer is
// not owned; it points into the static list of TeacherChildTables. Each row holds its values in
// the order of table->values, which the insert relies on.
struct ChildRows {
    const TeacherChildTable* table;
    QVector<QVariantList> rows;
};

}  // namespace

// False also covers a database that is not open and a count that fails, so it does not prove that
// the code is free.
bool TeacherCodeTaken(core::App& app, const QString& code)
{
    if (!app.db.SurveyDb)
        return false;
    auto n = app.db.SurveyDb->countRows(QStringLiteral("SELECT L61LEHK FROM Satz61 WHERE zSNR = ? AND L61LEHK = ?"),
                                        {app.school.CurrentSchoolNumber, code});
    return n.ok() && n.value() > 0;
}

platform::Result<std::optional<qint64>> CopyTeacher(core::App& app, const TeacherCopySource& source,
                                                    bool teacherListEmpty)
{
    // Tested before the database, so an empty list gets its message and an empty result even when
    // no database is open.
    if (teacherListEmpty) {
        app.ui.show(ErrorMessage(QStringLiteral("Keine Lehrerdaten vorhanden"), QStringLiteral("Achtung")));
        return std::optional<qint64>{};
    }
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet")};
    platform::db::Database& db = *app.db.SurveyDb;

    platform::ui::TextQuestion ask;
    ask.title = QStringLiteral("Kopieren");
    ask.prompt = QStringLiteral("Bitte neuen Lehrerkurznamen eingeben");
    QString code;
    // Left only by the break with a usable code or by the return on an empty answer; each refusal
    // asks again.
    for (;;) {
        const std::optional<QString> answer = app.ui.askText(ask);
        // Upper case comes before the tests because it can change the length: "groß" becomes
        // "GROSS", 5 characters, and is refused. A cancelled dialog turns into an empty code and
        // ends like an empty answer.
        code = answer ? answer->toUpper() : QString();
        if (code.isEmpty()) {
            app.ui.show(ErrorMessage(QStringLiteral("Kopieren abgebrochen"), QStringLiteral("Kopieren")));
            return std::optional<qint64>{};
        }
        if (code.size() > 4) {
            app.ui.show(ErrorMessage(QStringLiteral("Bitte Lehrerkurznamen nur max. 4-stellig eingeben"),
                                     QStringLiteral("Eingabefehler")));
            continue;
        }
        if (!LehrerkuerzelPruefen(code)) {
            app.ui.show(ErrorMessage(QStringLiteral("Lehrerkürzel falsch"), QStringLiteral("Fehler")));
            continue;
        }
        // Comes last, so only codes of valid length and form cost a query.
        if (TeacherCodeTaken(app, code)) {
            app.ui.show(ErrorMessage(u"Lehrerkurzname " + code + u" schon vorhanden" + app.LineBreak
                                         + u"Bitte neu eingeben oder die Taste 'Abbrechen' drücken.",
                                     QStringLiteral("Fehler")));
            continue;
        }
        break;
    }

    // The detail rows of the teacher, in the orders of the window's grids.
    const QVariant teacherId = source.values.value(QStringLiteral("L61SatzID"));
    QVector<ChildRows> children;
    for (const TeacherChildTable& t : TeacherChildTables()) {
        if (!ChildTableOffered(app.school, t))
            continue;
        ChildRows c{&t, {}};
        // Only the data columns are read, so column i belongs to t.values[i]; the link, school
        // number and code are set anew when the row is inserted.
        auto rs = db.openRecordset(u"SELECT " + t.values.join(u", ") + u" FROM " + t.table + u" WHERE " + t.link
                                       + u" = ? ORDER BY " + t.order,
                                   {teacherId});
        if (!rs.ok())
            return rs.error();
        // The loop header has no step because moveNext can fail, and its error has to be returned
        // from the body.
        for (auto& r = *rs.value(); !r.eof();) {
            QVariantList row;
            for (int i = 0; i < t.values.size(); ++i)
                row.append(r.value(i));
            c.rows.append(row);
            if (platform::Status s = r.moveNext(); !s.ok())
                return s.error();
        }
        children.append(c);
    }

    // Started only after the dialog and the reading, so no transaction stays open while the user
    // is typing.
    platform::db::Transaction tx(db);
    if (!tx.started().ok())
        return tx.started().error();
    auto next = NextTeacherId(app);
    if (!next.ok())
        return next.error();
    const qint64 id = next.value();
    // These names serve both as columns of Satz61 and as keys into source.values. A field added
    // here must also be read by TeacherListStatement, or the lookup yields an invalid QVariant.
    static const char16_t* const copied[] = {u"L61LNAM", u"L61VNAM", u"L61TT",  u"L61MM",   u"L61JJ",
                                             u"L61MW",   u"L61SERN", u"L61NAT", u"L61RV",   u"L61BA",
                                             u"L61PS",   u"L61EUNT", u"L61EUVD"};
    QStringList fields{QStringLiteral("L61SatzID"), QStringLiteral("zSNR"), QStringLiteral("L61LEHK")};
    QVariantList values{id, source.values.value(QStringLiteral("zSNR")), code};
    for (const char16_t* f : copied) {
        fields << QString::fromUtf16(f);
        values << source.values.value(QString::fromUtf16(f));
    }
    // One placeholder per field: 3 fixed and 13 copied fields make 16. Fields and values must grow
    // in step, since values are bound by position.
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    if (auto r = db.execute(u"INSERT INTO Satz61 (" + fields.join(u", ") + u") VALUES (" + marks.join(u", ") + u')',
                            values);
        !r.ok())
        return r.error();
    for (const ChildRows& c : std::as_const(children)) {
        const TeacherChildTable& t = *c.table;
        // For Satz63 the columns become L63Satz61ID, zSNR, L63LEHK, L63FR, L63FRQ, with five
        // placeholders. The statement is built once per table and run for each row.
        QStringList childFields{t.link, QStringLiteral("zSNR"), t.code};
        childFields << t.values;
        QStringList childMarks;
        for (qsizetype i = 0; i < childFields.size(); ++i)
            childMarks << QStringLiteral("?");
        const QString insert = u"INSERT INTO " + t.table + u" (" + childFields.join(u", ") + u") VALUES ("
                               + childMarks.join(u", ") + u')';
        for (const QVariantList& row : c.rows) {
            // Same order as childFields: link, school number, code, then the data columns.
            // Streaming the row appends its elements one by one, not the list as a single value.
            QVariantList v{id, app.school.CurrentSchoolNumber, code};
            v << row;
            if (auto r = db.execute(insert, v); !r.ok())
                return r.error();
        }
    }
    if (platform::Status s = tx.commit(); !s.ok())
        return s.error();
    // The id is handed out only after the commit, so a caller never receives the id of a teacher
    // that was not stored.
    return std::optional<qint64>{id};
}

platform::Status ForgetTeacherImportWhenEmpty(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet")};
    auto n = app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ?"),
                                        {app.school.CurrentSchoolNumber});
    // A failed count is returned as an error and never taken for an empty school, which would
    // delete the log entry.
    if (!n.ok())
        return n.error();
    if (n.value() != 0)
        return {};
    // Limited to 'LID', so the school's other entries in Satz20 remain, as do those of other
    // schools.
    auto r = app.db.SurveyDb->execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"),
                                      {app.school.CurrentSchoolNumber});
    return r.ok() ? platform::Status{} : platform::Status{r.error()};
}

}  // namespace surveys::lid
