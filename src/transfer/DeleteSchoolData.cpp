/*
 * Deletes or resets the chosen kinds of data of the current school in the survey and
 * administration databases, and on request empties the import staging tables. DeleteSchoolData
 * asks for confirmation, closes the overview window and collects the answers about default data in
 * PresetRows. SchoolDataDeletion then runs one step per choice inside
 * InSurveyAndAdminTransactions. Each step returns a Status, and KVQ_TRY leaves at the first
 * failure, which travels up through run() to the transaction wrapper. A new step therefore has to
 * use the same two databases and pass its errors on.
 */
#include "transfer/DeleteSchoolData.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "core/database/SchemaOperations.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "transfer/DeleteDataSteps.h"

namespace transfer {

using core::App;
using core::DCount;
using core::FormWindow;
using core::TableExists;

namespace {

using platform::Status;
using platform::db::Database;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

// What the user decided about the rows the office delivered as default data.
struct PresetRows {
    // False is also the value when no question was asked, so outside department mode the default
    // rows stay.
    bool deleteAddresses = false;
    bool deleteLeaverTracks = false;
};

bool askDepartment(App& app, const QString& question, const QString& title)
{
    const Answer answer = app.ui.show({u"Sie sind als Fachabteilung angemeldet," + app.LineBreak + question, title,
                                       Icon::Question, Buttons::YesNo});
    return answer == Answer::Yes;
}

// The steps of one deletion; every statement runs inside the one transaction
// of the survey and the administration database, and the first failure ends
// it.
class SchoolDataDeletion {
public:
    // Both database pointers are dereferenced here, so both databases must be open. The choices
    // and presets are held by reference and have to outlive the object, which deleteInTransactions
    // keeps only for the length of one run().
    SchoolDataDeletion(App& app, const DeleteChoices& choices, const PresetRows& presets)
        : m_app(app), m_choices(choices), m_presets(presets), m_survey(*app.db.SurveyDb), m_admin(*app.db.AdminDb)
    {
    }

    Status run();

private:
    Status survey(const QString& statement, const QVariantList& params = {});
    Status admin(const QString& statement, const QVariantList& params = {});
    Status deleteRows(const QString& table);  // the school's rows of a survey table
    // DeleteAllData stands for each single choice passed through here. ResetCheckResults is not
    // passed through it.
    bool chosen(bool choice) const { return choice || m_choices.DeleteAllData; }

    Status sheets();
    Status addresses();
    Status scd011();
    Status scd012();
    Status teachers();
    Status teaching();
    Status classes();
    Status importTables();
    Status checkResults();

    App& m_app;
    const DeleteChoices& m_choices;
    const PresetRows& m_presets;
    Database& m_survey;
    Database& m_admin;
};

// Passes on the error alone. The value of a successful execution is not looked at, so a DELETE
// that matches no row does not end the deletion.
Status execute(Database& db, const QString& statement, const QVariantList& params)
{
    auto done = db.execute(statement, params);
    return done.ok() ? Status() : Status(done.error());
}

Status SchoolDataDeletion::survey(const QString& statement, const QVariantList& params)
{
    return execute(m_survey, statement, params);
}

Status SchoolDataDeletion::admin(const QString& statement, const QVariantList& params)
{
    return execute(m_admin, statement, params);
}

// A table name cannot be a query parameter, so it is joined into the statement; the callers pass
// names fixed in the code. The school number does go in as a parameter.
Status SchoolDataDeletion::deleteRows(const QString& table)
{
    return survey(u"DELETE * FROM " + table + u" Where zSNR = ?;", {m_app.school.CurrentSchoolNumber});
}

// Returns from the enclosing function, which must itself return a Status. The do/while makes it a
// single statement, so that it can stand under an if without braces.
#define KVQ_TRY(expression)                         \
    do {                                            \
        if (Status kvq_s = (expression); !kvq_s.ok()) \
            return kvq_s;                           \
    } while (false)

Status SchoolDataDeletion::run()
{
    const QVariantList school{m_app.school.CurrentSchoolNumber};
    KVQ_TRY(admin(QStringLiteral("DELETE * FROM GesamtPrüfung Where zSNR = ?;"), school));
    // Called without a condition, because sheets() covers three choices and tests them itself.
    KVQ_TRY(sheets());
    if (chosen(m_choices.DeleteAddressData))
        KVQ_TRY(addresses());
    if (chosen(m_choices.DeleteScd011Data))
        KVQ_TRY(scd011());
    if (chosen(m_choices.DeleteScd012Data))
        KVQ_TRY(scd012());
    if (chosen(m_choices.DeleteLid123Data))
        KVQ_TRY(teachers());
    if (chosen(m_choices.DeleteUvd223Data))
        KVQ_TRY(teaching());
    if (chosen(m_choices.DeleteKld323Data))
        KVQ_TRY(classes());
    if (chosen(m_choices.DeleteAbiturData))
        KVQ_TRY(deleteRows(QStringLiteral("Satz93")));
    // The Clear functions work on app.db.SurveyDb, the database m_survey refers to, so their
    // changes belong to the same transaction. They carry on after a failed statement but still
    // report the first failure, which ends the run here.
    if (chosen(m_choices.DeleteBoardingData))
        KVQ_TRY(transfer::ClearBoardingData(m_app));
    if (chosen(m_choices.DeleteMigrationData))
        KVQ_TRY(deleteRows(QStringLiteral("Satz98")));
    if (chosen(m_choices.DeleteComments))
        KVQ_TRY(deleteRows(QStringLiteral("Satz03")));
    if (chosen(m_choices.DeleteSupportGroupData))
        KVQ_TRY(transfer::ClearGermanSupportGroupData(m_app));
    if (chosen(m_choices.DeleteContactPersons))
        KVQ_TRY(deleteRows(QStringLiteral("Satz05")));
    if (chosen(m_choices.DeleteImportTables))
        KVQ_TRY(importTables());
    // Runs after the deletions, so only the rows that remain are updated. DeleteAllData alone does
    // not lead here; the findings in PlausiTabelle are then removed by the block below.
    if (m_choices.ResetCheckResults)
        KVQ_TRY(checkResults());
    if (m_choices.DeleteAllData) {
        KVQ_TRY(admin(QStringLiteral("DELETE * FROM PlausiTabelle Where zSNR = ?;"), school));
        KVQ_TRY(admin(QStringLiteral("DELETE * FROM GesamtPrüfung Where zSNR = ?;"), school));
    }
    return {};
}

// The school's findings go and every row it keeps reads as not checked
// again (the check date back to the not-yet-checked date, no errors).
Status SchoolDataDeletion::checkResults()
{
    const QString& number = m_app.school.CurrentSchoolNumber;
    KVQ_TRY(admin(QStringLiteral("DELETE * FROM PlausiTabelle Where zSNR = ?;"), {number}));
    static const char16_t* const tables[] = {
        u"Satz02", u"Satz42", u"Satz43", u"Satz47", u"Satz48", u"Satz49", u"Satz51", u"Satz54", u"Satz61",
        u"Satz62", u"Satz63", u"Satz64", u"Satz65", u"Satz66", u"Satz67", u"Satz68", u"Satz71", u"Satz81",
        u"Satz82", u"Satz83", u"Satz84", u"Satz88", u"Satz89", u"Satz85", u"Satz87", u"Satz90", u"Satz93",
        u"Satz94", u"Satz95", u"Satz96", u"Satz97", u"Satz98"};
    // The order follows the placeholders: first the date inside checkSet, then the school number
    // in the WHERE.
    const QVariantList params{m_app.MinBirthDateText, number};
    // Each call adds exactly one placeholder, for the date. Satz81 with the suffix "S2" gives
    // Satz81.HFehlerS2 = 0, Satz81.MFehlerS2 = 0, Satz81.HinweisS2 = 0, Satz81.geprüftS2 = CDate
    // (?).
    auto checkSet = [](const QString& table, const QString& suffix) -> QString {
        return table + u".HFehler" + suffix + u" = 0, " + table + u".MFehler" + suffix + u" = 0, " + table
               + u".Hinweis" + suffix + u" = 0, " + table + u".geprüft" + suffix + u" = CDate (?)";
    };
    for (const char16_t* name : tables) {
        const QString table = QString::fromUtf16(name);
        // Satz81 carries four sets of check columns: its own without a suffix, and S, S2 and S3
        // for the sheets. The first statement resets two sets and so needs the date twice before
        // the school number; the other two sets get a statement each with the usual parameters.
        if (table == u"Satz81") {
            KVQ_TRY(survey(u"UPDATE Satz81 SET " + checkSet(table, {}) + u", " + checkSet(table, QStringLiteral("S"))
                               + u" Where zSnr = ?;",
                           {m_app.MinBirthDateText, m_app.MinBirthDateText, number}));
            for (const char* suffix : {"S2", "S3"})
                KVQ_TRY(survey(u"UPDATE Satz81 SET " + checkSet(table, QLatin1String(suffix)) + u" Where zSnr = ?;",
                               params));
            continue;
        }
        KVQ_TRY(survey(u"UPDATE " + table + u" SET " + checkSet(table, {}) + u" Where zSnr = ?;", params));
    }
    return {};
}

Status SchoolDataDeletion::sheets()
{
    const DeleteChoices& c = m_choices;
    // With none of these choices nothing is touched, not even the check columns in Satz81.
    if (!c.DeleteAllData && !c.DeleteResidenceData && !c.DeleteAgeStructureData && !c.DeleteTrainingPlaceData)
        return {};
    if (chosen(c.DeleteResidenceData))
        KVQ_TRY(deleteRows(QStringLiteral("Satz94")));
    if (chosen(c.DeleteAgeStructureData))
        KVQ_TRY(deleteRows(QStringLiteral("Satz95")));
    if (chosen(c.DeleteTrainingPlaceData)) {
        KVQ_TRY(deleteRows(QStringLiteral("Satz96")));
        KVQ_TRY(deleteRows(QStringLiteral("Satz85")));
    }

    // The check results of the sheet in the class rows, for the single choices.
    const QVariantList params{m_app.MinBirthDateText, m_app.school.CurrentSchoolNumber};
    // Tested by the single choices and not by chosen(): with DeleteAllData the Satz81 rows are
    // deleted later by classes() anyway. With DeleteAgeStructureData alone the Satz95 rows go and
    // just the S2 columns are reset.
    const std::pair<bool, const char16_t*> checkSets[] = {
        {c.DeleteResidenceData, u"S"}, {c.DeleteAgeStructureData, u"S2"}, {c.DeleteTrainingPlaceData, u"S3"}};
    for (const auto& [choice, suffix] : checkSets) {
        if (!choice)
            continue;
        const QString s = QString::fromUtf16(suffix);
        KVQ_TRY(survey(u"UPDATE Satz81 SET Satz81.HFehler" + s + u" = 0, Satz81.MFehler" + s + u" = 0, Satz81.Hinweis"
                           + s + u" = 0, Satz81.geprüft" + s + u" = CDate (?) Where zSNR = ?;",
                       params));
    }
    return {};
}

// The Satz88 rows of an address are found through its B02MERKMAL, so they have to be deleted while
// the Satz02 rows still exist. Both steps use the same condition; otherwise an address that stays
// could lose its Satz88 rows, or a deleted one leave them behind.
Status SchoolDataDeletion::addresses()
{
    const QString& number = m_app.school.CurrentSchoolNumber;
    // Without the department's consent the addresses read from the default
    // data stay.
    const QString keepPresets =
        m_presets.deleteAddresses ? QString() : QStringLiteral("  And (IsNull(B02VOR) Or B02VOR = 0)");
    auto opened = m_survey.openRecordset(u"Select B02MERKMAL From Satz02 Where zSNR = ?" + keepPresets, {number});
    if (!opened.ok())
        return opened.error();
    if (platform::Status walked = platform::db::ForEachRow(*opened.value(), [&](platform::db::Recordset& rows) {
            return survey(QStringLiteral("DELETE * FROM Satz88 WHERE zSNR = ? AND K88ADKZ = ?"),
                          {number, rows.value(QStringLiteral("B02MERKMAL"))});
        });
        !walked.ok())
        return walked;
    // Releases the recordset that reads Satz02 before rows of that table are deleted.
    opened.value().reset();
    KVQ_TRY(survey(u"DELETE * FROM Satz02 WHERE zSNR = ?" + keepPresets, {number}));
    return survey(QStringLiteral("UPDATE Satz01 SET B01WADR = '0' WHERE zSNR = ?"), {number});
}

// Satz20 is shared by several forms and told apart by I20BELEG. This step and the four after
// addresses() and scd011() each remove just their own mark: SCD011, SCD012, LID, UVD and KLD.
Status SchoolDataDeletion::scd011()
{
    KVQ_TRY(transfer::ClearSCD011Data(m_app));
    return survey(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'SCD011'"),
                  {m_app.school.CurrentSchoolNumber});
}

Status SchoolDataDeletion::scd012()
{
    const QString& number = m_app.school.CurrentSchoolNumber;
    // With consent all tracks go. Otherwise the two statements split the rows by V51VORGABE: FALSE
    // is deleted, TRUE is kept and reset. Satz54 is emptied in both cases.
    if (m_presets.deleteLeaverTracks) {
        KVQ_TRY(survey(QStringLiteral("DELETE * FROM Satz51 WHERE zSNR = ?;"), {number}));
    } else {
        KVQ_TRY(survey(QStringLiteral("DELETE * FROM Satz51 WHERE zSNR = ? AND V51VORGABE = FALSE;"), {number}));
        // The default tracks stay with their course and previous-year data;
        // their counts and check results are reset.
        KVQ_TRY(survey(QStringLiteral("UPDATE Satz51 SET "
                                      "V5143 = 0, V5143W = 0, V5144 = 0, V5144W = 0, V5145 = 0, V5145W = 0, "
                                      "V5151 = 0, V5151W = 0, V5152 = 0, V5152W = 0, V5153 = 0, V5153W = 0, "
                                      "V5191 = 0, V5191W = 0, V5192 = 0, V5192W = 0, "
                                      "V5195 = 0, V5195W = 0, V5196 = 0, V5196W = 0, "
                                      "V5192AS = 0, V5192ASW = 0 , V5196AS = 0, V5196ASW = 0 , "
                                      "HFehler = 0, MFehler = 0, Hinweis = 0, geprüft = CDate (?) "
                                      "WHERE zSNR = ? AND V51VORGABE = TRUE"),
                       {m_app.MinBirthDateText, number}));
    }
    KVQ_TRY(deleteRows(QStringLiteral("Satz54")));
    return survey(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'SCD012'"), {number});
}

Status SchoolDataDeletion::teachers()
{
    // Satz61 to Satz68, both ends included.
    for (int table = 61; table <= 68; ++table)
        KVQ_TRY(deleteRows(u"Satz" + QString::number(table)));
    return survey(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"),
                  {m_app.school.CurrentSchoolNumber});
}

Status SchoolDataDeletion::teaching()
{
    const QVariantList school{m_app.school.CurrentSchoolNumber};
    KVQ_TRY(deleteRows(QStringLiteral("Satz71")));
    // The teacher rows outlive the deletion of the teaching lines, so their L61EUVD is set back to
    // 0. When the teachers were chosen too, teachers() has already run and this update finds no
    // row.
    KVQ_TRY(survey(QStringLiteral("UPDATE Satz61 SET L61EUVD = 0 Where zSNR = ?;"), school));
    return survey(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'UVD'"), school);
}

Status SchoolDataDeletion::classes()
{
    const QVariantList school{m_app.school.CurrentSchoolNumber};
    for (const char16_t* table : {u"Satz81", u"Satz82", u"Satz83", u"Satz84"})
        KVQ_TRY(deleteRows(QString::fromUtf16(table)));
    // The Satz88 rows belong to addresses and stay; only K88S is set to 0.
    KVQ_TRY(survey(QStringLiteral("UPDATE Satz88 SET K88S = 0 Where zSNR = ?;"), school));
    KVQ_TRY(deleteRows(QStringLiteral("Satz89")));
    KVQ_TRY(deleteRows(QStringLiteral("Satz85")));
    // Satz86 need not exist. A DELETE on a missing table would fail, and that failure would undo
    // the whole deletion.
    if (TableExists(m_app, QStringLiteral("Satz86"), QStringLiteral("1"))) {
        // DCount is given no database, so the path is set right before the call.
        m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
        const core::BoundCriteria ofSchool = core::CurrentSchoolCriteria(m_app, QStringLiteral("zSNR"));
        if (DCount(m_app, QStringLiteral("*"), QStringLiteral("SATZ86"), ofSchool.criteria, ofSchool.values) > 0)
            KVQ_TRY(deleteRows(QStringLiteral("Satz86")));
    }
    // Satz94 to Satz96, and Satz85 above, are also deleted by sheets(). Deleting the classes takes
    // these sheets along even when they were not chosen, and a second DELETE simply finds nothing.
    for (const char16_t* table : {u"Satz87", u"Satz94", u"Satz95", u"Satz96"})
        KVQ_TRY(deleteRows(QString::fromUtf16(table)));
    return survey(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'KLD'"), school);
}

Status SchoolDataDeletion::importTables()
{
    // The staging tables hold the rows of every school. An import may have
    // dropped one of them; a missing table has nothing to delete.
    for (const char16_t* table : {u"ABI", u"SCHUELER", u"SIM", u"UVD", u"EXTERN_DAT", u"ADRESSEN"}) {
        const QString name = QString::fromUtf16(table);
        // Looked up in the administration database, since that is where the DELETE below runs.
        if (!m_admin.tableExists(name))
            continue;
        KVQ_TRY(admin(u"Delete * From " + name + u';'));
    }
    return {};
}

#undef KVQ_TRY

// Runs the deletion as one unit of both files: one commit deletes in both
// or, after any failure (also of the commit itself, or a kill), in neither.
Status deleteInTransactions(App& app, const DeleteChoices& choices, const PresetRows& presets)
{
    // The object is created inside the callback, and the Status of run() is handed to the wrapper
    // as the outcome of the whole unit.
    return InSurveyAndAdminTransactions(app, [&] { return SchoolDataDeletion(app, choices, presets).run(); });
}

}  // namespace

Status DeleteSchoolData(App& app, const DeleteChoices& choices)
{
    // Any answer but Yes ends with an ok status, before a window is closed or a row touched.
    if (app.ui.show({QStringLiteral("Möchten Sie die Daten wirklich löschen?"), QStringLiteral("Achtung"),
                     Icon::Question, Buttons::YesNo})
        != Answer::Yes)
        return {};

    const QString overviewName = QStringLiteral("frmGesamtDaten");
    bool overviewWasOpen = false;
    // Remembered so that the window is shown again at the end, after a failure as well as after a
    // success.
    if (FormWindow* overview = app.forms.find(overviewName)) {
        overview->unload();
        overviewWasOpen = true;
    }

    // The questions about default data come first, so that no dialog waits
    // while the files are locked for writing.
    PresetRows presets;
    const bool all = choices.DeleteAllData;
    if (all || choices.DeleteAddressData) {
        // Only department mode offers a choice here. Other users are told that the default
        // addresses stay, and the preset keeps its false.
        if (app.DepartmentMode) {
            presets.deleteAddresses =
                askDepartment(app, QStringLiteral("wollen Sie auch Adress-Vorgabedaten löschen?"), QStringLiteral("Adressen"));
        } else {
            app.ui.show({u"Adressen, die als Vorgabedaten eingelesen worden sind," + app.LineBreak
                             + u"werden nicht gelöscht.",
                         QStringLiteral("Achtung"), Icon::Warning});
        }
    }
    if (all || choices.DeleteScd012Data) {
        if (app.DepartmentMode) {
            presets.deleteLeaverTracks =
                askDepartment(app, QStringLiteral("wollen Sie auch SCD012-Vorgabedaten löschen?"), QStringLiteral("SCD012"));
        } else {
            const QString second = all ? QStringLiteral("die als SCD012-Vorgabedaten eingelesen worden sind,")
                                       : QStringLiteral("die als Vorgabedaten eingelesen worden sind,");
            app.ui.show({u"Bildungsgänge und Anzahl der Vorjahresschüler," + app.LineBreak + second + app.LineBreak
                             + u"werden nicht gelöscht.",
                         QStringLiteral("Achtung"), Icon::Warning});
        }
    }

    const Status result = deleteInTransactions(app, choices, presets);
    // The failure is shown here and also returned, so a caller that shows the status again would
    // tell it twice.
    if (!result.ok()) {
        app.ui.show({u"Die Daten konnten nicht gelöscht werden, es wurde nichts gelöscht." + app.LineBreak
                         + u"Fehler = " + result.error().description,
                     QStringLiteral("Fehler"), Icon::Critical});
    }

    // showForm is tested first because it may be unset.
    if (overviewWasOpen && app.forms.showForm)
        app.forms.showForm(overviewName);
    return result;
}

}  // namespace transfer
