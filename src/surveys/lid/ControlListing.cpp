/*
 * Rebuilds the table KontrollAnlistung in the admin database from the current school's rows in the
 * survey database, and shows the reference date for ages in a message. The listing first loads the
 * teachers into a hash from normalised code to surname, then runs through two sources that differ
 * only in their statement and column names. Each source row is looked up in that hash and, on a
 * match, inserted under the name found. Both databases must be open beforehand, and the first
 * error ends the run and is returned.
 */
#include "surveys/lid/ControlListing.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/lid/TeacherCode.h"

#include <QHash>

namespace surveys::lid {

namespace {

// The database compares codes without case and trailing blanks.
QString nameKey(const QVariant& code)
{
    // A Null code gets the same key as an empty or all-blank one, since a null QString equals an
    // empty one.
    if (platform::db::isNull(code))
        return QString();
    QString t = code.toString().toUpper();
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

}  // namespace

platform::Status FillControlListing(core::App& app)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet")};
    platform::db::Database& survey = *app.db.SurveyDb;
    platform::db::Database& admin = *app.db.AdminDb;
    const QString school = app.school.CurrentSchoolNumber;
    // The old listing goes and the new one comes together: a write that
    // fails leaves the old listing whole, and the rows are written in one
    // commit, not one each.
    platform::db::Transaction tx(admin);
    if (!tx.started().ok())
        return tx.started();
    if (auto r = admin.execute(QStringLiteral("DELETE * FROM KontrollAnlistung;")); !r.ok())
        return r.error();

    // The school's teachers with their surnames, read once.
    QHash<QString, QString> names;
    {
        auto rs = survey.openRecordset(QStringLiteral("SELECT L61LEHK, L61LNAM FROM Satz61 WHERE zSNR = ?"), {school});
        if (!rs.ok())
            return rs.error();
        // The loop header has no step: moveNext stands in the body so that its failure can be
        // returned.
        for (auto& r = *rs.value(); !r.eof();) {
            const QString key = nameKey(r.value(0));
            // Where two codes share a key, such as "Mei" and "MEI ", the first row read wins. A
            // Null surname is stored as empty, so the teacher still counts as known.
            if (!names.contains(key))
                names.insert(key, platform::db::isNull(r.value(1)) ? QString() : r.value(1).toString());
            if (platform::Status s = r.moveNext(); !s.ok())
                return s;
        }
    }
    struct Source {
        const char16_t* statement;
        const char16_t* code;
        const char16_t* hours;
        const char16_t* column;
    };
    const Source sources[] = {
        {u"SELECT * FROM Satz66 WHERE zSNR = ? And L66VG = '170';", u"L66LEHK", u"L66VSTD", u"Std80"},
        {u"SELECT * FROM Satz67 WHERE zSNR = ? And L67WG = '370';", u"L67LEHK", u"L67WSTD", u"Std81"},
    };
    for (const Source& source : sources) {
        auto rs = survey.openRecordset(QString::fromUtf16(source.statement), {school});
        if (!rs.ok())
            return rs.error();
        // A column name cannot be bound as a parameter, so it is joined in from the fixed table
        // above; the values are bound.
        const QString insert = u"INSERT INTO KontrollAnlistung (Lehrername, " + QString::fromUtf16(source.column)
                               + u") VALUES (?, ?)";
        for (auto& r = *rs.value(); !r.eof();) {
            const QVariant code = r.value(QString::fromUtf16(source.code));
            const QString codeText = platform::db::isNull(code) ? QString() : code.toString();
            const auto found = names.constFind(nameKey(code));
            if (found != names.constEnd()) {
                // The key serves only the lookup: code "mei " with surname "Meier" is listed as
                // "Meier", at a Waldorf school as "mei " unchanged.
                const QString name =
                    app.school.IsWaldorfSchool || found.value().isEmpty() ? codeText : found.value();
                if (auto w = admin.execute(insert, {name, r.value(QString::fromUtf16(source.hours))}); !w.ok())
                    return w.error();
            }
            if (platform::Status s = r.moveNext(); !s.ok())
                return s;
        }
    }
    return tx.commit();
}

void ShowReferenceDates(core::App& app)
{
    const bool waldorf = app.school.IsWaldorfSchool;
    const QString t = QString::number(ReferenceDateNumber(app, waldorf));
    // The digits are cut by position, year first: 20240801 becomes 01.08.2024, or 08.2024 at a
    // Waldorf school.
    const QString date = waldorf ? QString(t.mid(4, 2) + u'.' + t.left(4))
                                 : QString(t.right(2) + u'.' + t.mid(4, 2) + u'.' + t.left(4));
    platform::ui::Message m;
    m.text = u"Stichtag für Altersberechnungen: " + date;
    m.title = QStringLiteral("Parameter für Prüfungen");
    m.icon = platform::ui::Icon::Warning;
    app.ui.show(m);
}

}  // namespace surveys::lid
