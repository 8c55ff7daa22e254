/*
 * Makes the choices a class window needs as it opens, from the school in App and from row counts.
 * AddressWarning counts in up to two steps and stops at the first that settles the matter, while
 * HospitalSheetVisible counts in the school directory database. No state is kept between calls, so
 * their order is free, but the current school must be set first because its number is bound into
 * the statements.
 */
#include "surveys/kld/ClassWindowLoad.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"

#include <QDir>

namespace surveys::kld {

namespace {

// A database that is not open and a count that fails both give 0 here, so this suits only
// questions where "unknown" may be treated as "none"; addressCount exists for the other kind.
qint64 count(platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    if (!db)
        return 0;
    const auto n = db->countRows(statement, params);
    return n.ok() ? n.value() : 0;
}

// The school's addresses that meet the condition; a count that cannot be
// read is a failure, never "no address".
platform::Result<qint64> addressCount(core::App& app, const QString& condition)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // The condition is joined to the statement text as it stands, so it must be empty or begin
    // with a space and AND, and must bring no placeholder of its own.
    const auto n = app.db.SurveyDb->countRows(u"SELECT * FROM Satz02 WHERE zSNR = ?" + condition,
                                              {app.school.CurrentSchoolNumber});
    if (!n.ok())
        return n.error();
    return qint64(n.value());
}

}  // namespace

std::optional<platform::ui::Message> AddressWarning(core::App& app, bool vocational)
{
    // Addresses that cannot be counted are said as such: the warning that
    // none were entered would send the user to enter them again.
    const auto all = addressCount(app, QString());
    if (!all.ok())
        return core::FailureMessage(app, QStringLiteral("Fehler beim Lesen der Daten"), all.error());
    const QString lb = app.LineBreak;
    platform::ui::Message m;
    m.title = QStringLiteral("Achtung!");
    m.icon = platform::ui::Icon::Warning;
    if (all.value() == 0) {
        // The vocational window's text has no line on the address key.
        m.text = QStringLiteral("Achtung!") + lb + u"Sie haben noch keine Adressvorgabedaten eingelesen bzw. " + lb
                 + u"nicht mindestens einen Datensatz im Adressenbeleg mit aktivem Schulbetrieb angelegt." + lb + lb
                 + (vocational ? QString()
                               : u"Es wird Ihnen nicht möglich sein, in diesem Beleg ein Adressmerkmal zu vergeben." + lb)
                 + u"Bitte verlassen Sie diesen Beleg und öffnen zuerst den Adressenbeleg.";
        return m;
    }
    const auto active = addressCount(app, QStringLiteral(" AND B02Art = '1'"));
    if (!active.ok())
        return core::FailureMessage(app, QStringLiteral("Fehler beim Lesen der Daten"), active.error());
    // Only schools with at least one address get this far: with three addresses and one of kind 1
    // there is no warning, with three and none of kind 1 the text below is shown.
    if (active.value() > 0)
        return std::nullopt;
    m.text = QStringLiteral("Im Beleg \"Adressen/Standorte\" weist keine Adresse in der Spalte \"Art der Adresse\" "
                            "den Schlüssel 1 (Schulbetrieb im aktuellen Schuljahr) auf.")
             + lb + u"Bitte bearbeiten Sie den Beleg \"Adressen/Standorte\" bevor Sie mit der KLD fortfahren.";
    return m;
}

BoundQuery ClassListQuery(const core::App& app)
{
    // Ordering by len(K81P) before K81P puts shorter marks first within a grade: "B" comes before
    // "AA", which a plain text order would turn round.
    return {QStringLiteral("Select  K81SatzID, zSNR, K81ADKZ, K81KLAK, K81JG, K81P, K81TK, K81MK, K81SGL, K81FK, "
                           "K81KART, K81KK, K81OF, K81JGT, K81FSP, K81FSP2, K81SBH, K81RPG, K81LEHK, K81S, K81SW, "
                           "K81AS, K81ASW, K81AL, K81ALW, HFehler, MFehler, Hinweis, geprüft, geaendert, K81BB, "
                           "K81SORT From Satz81 WHERE zSNR = ? order by K81SORT, K81JG, len(K81P), K81P, K81TK"),
            {app.school.CurrentSchoolNumber}};
}

bool HospitalSheetVisible(core::App& app)
{
    const core::SchoolContext& s = app.school;
    const qint64 hospitalFocus =
        count(app.db.SchoolDirectoryDb.get(), QStringLiteral("SELECT * FROM WeitereSF WHERE SNR = ? AND FSP = 'KR'"),
              {s.CurrentSchoolNumber});
    // Either half is enough, but both need a kind flag: the form number 83 alone does not show the
    // button.
    return (hospitalFocus > 0 && (s.IsWaldorfSchool || s.IsSpecialNeedsSchool))
           || (s.SchoolFormNumber == u"83" && s.IsSpecialNeedsSchool);
}

QString TotalsSheetForm(const core::SchoolContext& school)
{
    if (school.IsGeneralSchool)
        return QStringLiteral("frmKLD323_SU");
    // Only within this kind does the school form matter: SR and SG share one sheet, the others use
    // the S sheet.
    if (school.IsSpecialNeedsSchool)
        return school.SchoolForm == u"SR" || school.SchoolForm == u"SG" ? QStringLiteral("frmKLD323_85_SU")
                                                                         : QStringLiteral("frmKLD323S_SU");
    if (school.IsWaldorfSchool)
        return QStringLiteral("frmKLD323W_SU");
    if (school.IsAdultEducationCollege)
        return QStringLiteral("frmKLD323WBK_SU");
    if (school.IsVocationalCollege)
        return QStringLiteral("frmKLD323B_SU");
    return {};
}

QString TotalsButtonCaption(const core::SchoolContext& school)
{
    return school.IsAdultEducationCollege ? QStringLiteral("Studier.-Summen") : QStringLiteral("Schülersummen");
}

}  // namespace surveys::kld
