#include "core/housekeeping/OrphanCleanup.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageService.h"

namespace core {

using namespace housekeeping;
using platform::Status;

namespace {

// A teacher detail row goes when its parent id is missing, names no
// teacher, or names a teacher whose code differs from the row's code; a
// Null code on either side is no difference. The parent test and the code
// test are one lookup of the row's teacher by its id: the two "Not In"
// tests over the teacher table would give the same rows, but the code
// test's subquery builds a temporary index for every detail row of every
// school, which made this clean-up the slowest step of a department reading.
QStringList teacherStatements()
{
    QStringList statements;
    for (int nn = 62; nn <= 68; ++nn) {
        const QString n = QString::number(nn);
        statements << u"Delete * From Satz" + n + u" Where IsNull(L" + n
                          + u"Satz61ID) Or IsNull(zSNR) Or Trim(zSNR) = '' Or Not Exists (Select * From Satz61 Where "
                            u"L61SatzID = L" + n + u"Satz61ID And (IsNull(L" + n + u"LEHK) Or IsNull(L61LEHK) Or L61LEHK = L"
                          + n + u"LEHK));";
    }
    return statements;
}

// The column prefix of a class detail table.
QString prefixOf(int nn)
{
    return (nn == 82 || nn == 83 || nn == 85 || nn == 87) ? QStringLiteral("K") : QStringLiteral("X");
}

QString parentTest(int nn)
{
    const QString n = QString::number(nn);
    const QString id = prefixOf(nn) + n + u"Satz81ID";
    return u"(" + id + u" Not in (Select K81SatzID From Satz81)) Or IsNull(" + id + u") Or IsNull(zSNR) Or Trim(zSNR) = ''";
}

QStringList classStatements(const App& app)
{
    QStringList statements;
    if (app.school.IsVocationalCollege) {
        for (int nn : {82, 83, 96, 94, 95, 85, 98})
            statements << u"Delete * From Satz" + QString::number(nn) + u" Where " + parentTest(nn) + u";";
        return statements;
    }
    const QString school = schoolLiteral(app);
    for (int nn : {82, 83, 87, 94, 95}) {
        const QString n = QString::number(nn);
        const QString p = prefixOf(nn) + n;
        // The school test before the class-key test: the rows of the other
        // schools then skip the key's subquery.
        statements << u"Delete * From Satz" + n + u" Where " + parentTest(nn) + u" Or (zSNR = " + school + u" And " + p
                          + u"KLAKX Not In (Select K81JG & K81P & K81TK From Satz81 Where K81SatzID = " + p
                          + u"Satz81ID));";
    }
    statements << QStringLiteral("Delete * From Satz98 Where IsNull(X98Satz81ID) Or IsNull(zSNR) Or Trim(zSNR) = '';");
    return statements;
}

Status runStep(App& app, const QString& statusText, const QStringList& statements)
{
    if (!statusText.isEmpty())
        SetStatusText(app.ui, statusText, true);
    return executeAll(*app.db.SurveyDb, statements);
}

Status reorganise(App& app, int scope)
{
    platform::db::Transaction tx(*app.db.SurveyDb);
    if (!tx.started().ok())
        return tx.started();
    if (scope == 0 || scope == 1)
        if (Status s = runStep(app, QStringLiteral("Reorganisation der Lehrerdaten"), teacherStatements()); !s.ok())
            return s;
    if (scope == 0 || scope == 2)
        if (Status s = runStep(app, QStringLiteral("Reorganisation der Klassendaten"), classStatements(app)); !s.ok())
            return s;
    if (scope == 0 || scope == 3)
        if (Status s = runStep(app, QStringLiteral("Reorganisation der SCD012-Daten"),
                               {QStringLiteral("Delete * From Satz54 Where V54Satz51ID Not in (Select V51SatzID From "
                                               "Satz51) Or IsNull(V54Satz51ID) Or IsNull(zSNR) Or Trim(zSNR) = '';")});
            !s.ok())
            return s;
    if (scope == 0) {
        const QString school = schoolLiteral(app);
        if (Status s = runStep(app, {},
                               {u"Delete * From Satz88 Where zSNR = " + school
                                + u" And K88ADKZ Not in (Select B02MERKMAL From Satz02 Where zSNR = " + school + u")"});
            !s.ok())
            return s;
    }
    return tx.commit();
}

}  // namespace

void ReorganiseData(App& app, int scope)
{
    BeginBusy(app.ui);
    if (Status s = reorganise(app, scope); !s.ok()) {
        EndBusy(app.ui);
        app.ui.show({u"Fehler bei der Reorganisation der Tabelle(n)\r\nFehler = " + s.error().description
                         + u"\r\nFehlercode = " + QString::number(s.error().number),
                     {}, platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
    }
    SetStatusText(app.ui, QString(), false);
    EndBusy(app.ui);
}

}  // namespace core
