#include "school/SchoolDataForm.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/FailureMessage.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "school/SchoolDirectoryReread.h"
#include "school/SchoolMasterData.h"
#include "platform/db/JetValues.h"
#include "transfer/SchoolDirectoryFill.h"

namespace school {

using platform::db::textOf;
using core::App;

namespace {

SchoolDataComboView& comboView(SchoolDataView& view, SchoolDataCombo combo)
{
    return view.combos.at(static_cast<size_t>(combo));
}

// A file of an older layout lacks some columns of Satz01, and a write to
// one of them fails with "too few parameters": that is the normal case there
// and is passed over. Any other failure is shown.
void showUnlessOlderLayout(App& app, const QString& action, const platform::Result<int>& written)
{
    if (!written.ok() && written.error().number != platform::db::errors::TooFewParameters)
        core::ShowFailure(app, action, written.error());
}

constexpr SchoolDataCombo kPositionedCombos[] = {SchoolDataCombo::Reform, SchoolDataCombo::Care,
                                                 SchoolDataCombo::Bilingual, SchoolDataCombo::Contacts,
                                                 SchoolDataCombo::Confession};

}  // namespace

SchoolDataForm::SchoolDataForm(App& app, core::EvaluationProgramCheck& evaluation, SchoolDataMenus* menus)
    : m_app(app), m_evaluation(evaluation), m_menus(menus)
{
}

void SchoolDataForm::Load()
{
    m_changed = false;
    aktiviereGridsUndInputs();
    refreshAddressFromDirectory();
    m_view.busVisible = false;
    m_view.talentVisible = TalentSchoolVisible(m_app.school);
}

void SchoolDataForm::aktiviereGridsUndInputs()
{
    m_view.layout = LayoutRules(m_app.school);
    const QString& number = m_app.school.CurrentSchoolNumber;
    if (!m_app.db.SurveyDb)
        return;
    // Answers a school is not asked are blanked, so that no stale answer
    // reaches the delivery.
    const QString failed = QStringLiteral("Fehler beim Leeren einer nicht erfragten Angabe der Schuldaten");
    if (!m_view.layout.careFrameVisible)
        showUnlessOlderLayout(m_app, failed,
                              m_app.db.SurveyDb->execute(
                                  QStringLiteral("Update Satz01 Set B01Betreuung = ' ' Where zSNR = ?"), {number}));
    if (!m_view.layout.bilingualFrameVisible)
        showUnlessOlderLayout(m_app, failed,
                              m_app.db.SurveyDb->execute(
                                  QStringLiteral("Update Satz01 Set B01Bilingual = ' ' Where zSNR = ?"), {number}));
}

void SchoolDataForm::refreshAddressFromDirectory()
{
    if (!m_app.db.SchoolDirectoryDb || !m_app.db.SurveyDb)
        return;
    const QString& number = m_app.school.CurrentSchoolNumber;
    auto opened =
        m_app.db.SchoolDirectoryDb->openRecordset(QStringLiteral("SELECT * FROM DBS WHERE Schulnr = ?"), {number});
    if (!opened.ok() || opened.value()->eof())
        return;
    const platform::db::Recordset& dbs = *opened.value();
    static const std::pair<const char16_t*, const char16_t*> columns[] = {
        {u"B01AB1", u"ABez1"},    {u"B01AB2", u"ABez2"},    {u"B01AB3", u"ABez3"},  {u"B01STR", u"Strasse"},
        {u"B01PLZ", u"PLZ"},      {u"B01ORT", u"Ort"},      {u"B01TVOR", u"TelVorw"}, {u"B01TNR", u"Telefon"},
        {u"B01FVOR", u"FaxVorw"}, {u"B01FNR", u"Fax"},      {u"B01URL", u"URL"},    {u"B01EMAIL", u"EMail"},
    };
    QStringList assignments;
    QVariantList params;
    auto assign = [&](const QString& column, const QString& value) {
        assignments.append(column + u" = ?");
        // A directory value that is empty is stored as one blank.
        params.append(value.isEmpty() ? QStringLiteral(" ") : value);
    };
    for (const auto& [column, source] : columns)
        assign(QString::fromUtf16(column), textOf(dbs.value(QString::fromUtf16(source))));
    const QString municipality = textOf(dbs.value(QStringLiteral("RegSchl"))).trimmed();
    if (!municipality.isEmpty()) {
        for (const auto& [column, source] : {std::pair{u"B01KoHo", u"Hochwert"}, std::pair{u"B01KoRe", u"Rechtswert"}}) {
            const QString value = textOf(MunicipalityCoordinate(m_app, QString::fromUtf16(source), municipality));
            if (!value.trimmed().isEmpty())
                assign(QString::fromUtf16(column), value);
        }
    }
    params.append(number);
    // One statement: the address is refreshed whole or not at all.
    showUnlessOlderLayout(
        m_app, QStringLiteral("Fehler beim Übernehmen der Schuladresse aus dem Schulverzeichnis"),
        m_app.db.SurveyDb->execute(u"UPDATE Satz01 SET " + assignments.join(u", ") + u" WHERE zSNR = ?", params));
}

void SchoolDataForm::Activate()
{
    core::SchoolContext& school = m_app.school;
    // Help topic and the school directory's help item
    m_view.helpTopic = school.IsVocationalCollege ? 1 : 100;
    if (m_menus) {
        m_menus->SetMenuVisible(QStringLiteral("mnuHilfeSchulverzeichnis"), true);
        m_menus->SetMenuVisible(QStringLiteral("mnuStr52"), true);
    }
    // A school without its master record gets one from the directory
    createMissingRow();
    // The note
    m_view.noteCaption = QStringLiteral("Hinweis");
    m_view.note = QStringLiteral(
        "Änderungen bei der Schuladresse, der Telefon- bzw. Fax-Nummer und der Internetadresse müssen über das "
        "Omnavist (zugangsgeschützter Bereich) mitgeteilt werden. ");
    // The main support focus
    SchoolDataComboView& focus = comboView(m_view, SchoolDataCombo::MainFocus);
    if (ChoosesMainFocus(school)) {
        focus.promptVisible = true;
        focus.locked = false;
        focus.items = ComboItems(m_app, SchoolDataCombo::MainFocus);
        focus.enabled = !school.SchoolIsClosing;
        focus.visible = true;
        m_view.focusCodeVisible = true;
    } else {
        focus.promptVisible = false;
        focus.visible = false;
        focus.locked = true;
        focus.enabled = false;
        m_view.focusCodeVisible = false;
    }
    // The approved foci registered anew
    reregisterApprovedFoci();
    // The record
    core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Lesen der Schuldaten"), m_record.load(m_app));
    // The lists
    m_view.reformVisible = ReformPedagogyShown(school);
    m_view.careLabelsVisible = OpenAllDayCareOffered(school);
    fillCombos();
    // 11., 12.
    m_view.topTwips = 50;
    m_app.UserCancelled = false;
    // The school form's name
    showSchoolFormName();
    // The check boxes from their fields
    refreshChecksFromRecord();
    m_changed = false;
    // The display boxes
    m_view.detailBoxesEnabled = false;
    // 16., 17. the combos' positions and prompts
    positionCombos();
    setPrompts();
    showMainFocus();
    // The attached school forms
    if (bindGrid)
        bindGrid();
    // The top menus need a school number
    const QString number = m_record.exists() ? m_record.text(QStringLiteral("zSNR")) : school.CurrentSchoolNumber;
    enableTopMenus(!number.isEmpty());
    // A number too short
    const qsizetype length = school.CurrentSchoolNumber.size();
    if (length >= 1 && length <= 5) {
        m_app.ui.show({QStringLiteral("Bitte prüfen Sie die eingegebene Schulnummer!"), QStringLiteral("Achtung"),
                       platform::ui::Icon::Critical});
        if (focusNumberBox)
            focusNumberBox();
    }
    m_view.numberReadOnly = true;
    // Once after a program update
    if (m_app.startup.ProgramVersionChanged) {
        LeseSchuldaten();
        m_app.startup.ProgramVersionChanged = false;
    }
}

namespace {

// The first field of a statement's first row; no value when the statement
// fails or finds nothing. The activation passes over a step whose read
// fails, without a message.
std::optional<QVariant> firstValue(platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    if (!db)
        return std::nullopt;
    auto rows = db->openRecordset(statement, params);
    if (!rows.ok() || rows.value()->eof() || rows.value()->fieldCount() == 0)
        return std::nullopt;
    return rows.value()->value(rows.value()->fieldName(0));
}

}  // namespace

void SchoolDataForm::createMissingRow()
{
    const auto count = firstValue(m_app.db.SurveyDb.get(), QStringLiteral("SELECT Count(*) FROM satz01 WHERE zSNR = ?"),
                                  {m_app.school.CurrentSchoolNumber});
    if (!count || count->toInt() != 0)
        return;
    transfer::FillSchoolDataFromDirectory(m_app);
    LoadSchoolMasterData(m_app);
}

void SchoolDataForm::reregisterApprovedFoci()
{
    const QString& number = m_app.school.CurrentSchoolNumber;
    const auto renew = firstValue(m_app.db.AdminDb.get(),
                                  QStringLiteral("SELECT Neuerfassung FROM GenehmigteFSP WHERE zSNR = ?"), {number});
    if (!renew || platform::db::isNull(*renew) || !platform::db::toBool(*renew))
        return;
    // The office registers the school's foci anew: the old ones go. Each
    // statement is tried on its own; the first failure is shown, and the
    // renewal mark stays so that the next opening tries again.
    platform::FirstFailure renewed;
    const auto tryStep = [&renewed](platform::Result<int> done) { renewed.take(std::move(done)); };
    if (m_app.db.SurveyDb)
        tryStep(m_app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01FSP = '' Where zSNR = ?;"), {number}));
    if (platform::db::Database* directory = m_app.db.SchoolDirectoryDb.get()) {
        tryStep(directory->execute(QStringLiteral("Update DBS SET FSP = '' Where Schulnr = ?;"), {number}));
        tryStep(directory->execute(
            QStringLiteral("Delete from WeitereSF Where SNR = ? And (IsNull(SGL) Or Trim(SGL) = '');"), {number}));
        tryStep(directory->execute(QStringLiteral("Update WeitereSF SET FSP = '' Where SNR = ? And Not Trim(SGL) = '';"),
                                   {number}));
    }
    m_fociRenewed =
        core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Neuerfassen der genehmigten Förderschwerpunkte"),
                            renewed.status());
}

void SchoolDataForm::fillCombos()
{
    for (SchoolDataCombo combo : {SchoolDataCombo::Reform, SchoolDataCombo::Care, SchoolDataCombo::Bilingual,
                                  SchoolDataCombo::Contacts, SchoolDataCombo::Confession}) {
        SchoolDataComboView& view = comboView(m_view, combo);
        if (ComboFilled(m_app.school, combo))
            view.items = ComboItems(m_app, combo);
    }
    comboView(m_view, SchoolDataCombo::Reform).visible = m_view.reformVisible;
    comboView(m_view, SchoolDataCombo::Care).visible = m_view.careLabelsVisible;
}

void SchoolDataForm::showSchoolFormName()
{
    if (!m_app.db.KeyTablesDb)
        return;
    auto rows = m_app.db.KeyTablesDb->openRecordset(
        QStringLiteral("SELECT * FROM Schulformen WHERE SF = ? AND Schulform = ?;"),
        {formKey(), m_app.school.SchoolFormNumber});
    // A key the directory's number does not give (a delivery file changed
    // the school's form) is named by its own row, not left without a name.
    if (rows.ok() && rows.value()->eof())
        rows = m_app.db.KeyTablesDb->openRecordset(
            QStringLiteral("SELECT * FROM Schulformen WHERE SF = ? ORDER BY Schulform;"), {formKey()});
    if (!rows.ok() || rows.value()->eof())
        return;
    m_view.schoolFormName = textOf(rows.value()->value(QStringLiteral("Bezeichnung")));
}

void SchoolDataForm::refreshChecksFromRecord()
{
    for (int i = 0; i < 6; ++i)
        m_view.ticked.at(static_cast<size_t>(i)) = IsTicked(m_record.value(CheckColumn(static_cast<SchoolDataCheck>(i))));
    m_touched = {};
}

void SchoolDataForm::positionCombos()
{
    const core::SchoolContext& school = m_app.school;
    for (SchoolDataCombo combo : kPositionedCombos) {
        bool positioned = true;
        if (combo == SchoolDataCombo::Reform)
            positioned = ComboWritesFor(school, combo);
        else if (combo == SchoolDataCombo::Care || combo == SchoolDataCombo::Bilingual)
            positioned = ComboFilled(school, combo);
        if (positioned)
            comboView(m_view, combo).position = PositionOfCode(combo, m_record.value(ComboColumn(combo)));
    }
}

void SchoolDataForm::setPrompts()
{
    const core::SchoolContext& school = m_app.school;
    const bool open = !school.SchoolIsClosing;
    auto unselected = [this](SchoolDataCombo combo) { return comboView(m_view, combo).position < 0; };
    comboView(m_view, SchoolDataCombo::Care).promptVisible =
        open && OpenAllDayCareOffered(school) && unselected(SchoolDataCombo::Care);
    comboView(m_view, SchoolDataCombo::Bilingual).promptVisible = open && unselected(SchoolDataCombo::Bilingual);
    comboView(m_view, SchoolDataCombo::Contacts).promptVisible = open && unselected(SchoolDataCombo::Contacts);
    comboView(m_view, SchoolDataCombo::Confession).promptVisible = false;
}

void SchoolDataForm::showMainFocus()
{
    if (!ChoosesMainFocus(m_app.school))
        return;
    m_app.db.CurrentDomainDbPath = m_app.paths.KeyTablesDbPath;
    const QString description =
        textOf(core::DLookup(m_app, QStringLiteral("Beschreibung"), QStringLiteral("Hauptförderschwerpunkte"),
                             QStringLiteral("FSP = ?"), QVariantList{m_record.text(QStringLiteral("B01FSP"))}));
    SchoolDataComboView& focus = comboView(m_view, SchoolDataCombo::MainFocus);
    focus.text = description;
    focus.position = static_cast<int>(focus.items.indexOf(description));
    // A stored focus is a chosen one: the prompt asks only while none is.
    if (focus.position >= 0)
        focus.promptVisible = false;
}

void SchoolDataForm::enableTopMenus(bool enabled)
{
    if (!m_menus)
        return;
    for (const char16_t* menu : {u"mnoErhebung", u"mnoExtras", u"mnoOptionen", u"mnoHilfe"})
        m_menus->SetMenuEnabled(QString::fromUtf16(menu), enabled);
}

void SchoolDataForm::writeCombo(SchoolDataCombo combo, int position)
{
    SchoolDataComboView& view = comboView(m_view, combo);
    view.position = position;
    // The prompt asks only while the question has no answer, whether the
    // answer was clicked or chosen with the keys.
    if (position >= 0)
        view.promptVisible = false;
    if (combo == SchoolDataCombo::MainFocus) {
        view.text = position >= 0 && position < view.items.size() ? view.items.at(position) : QString();
        writeMainFocus(view.text);
        return;
    }
    if (!ComboWritesFor(m_app.school, combo))
        return;
    if (const auto code = CodeOfPosition(combo, position))
        m_record.setValue(ComboColumn(combo), *code);
    m_changed = true;
}

void SchoolDataForm::writeMainFocus(const QString& description)
{
    if (description.isEmpty())
        return;
    SchoolDataComboView& view = comboView(m_view, SchoolDataCombo::MainFocus);
    view.promptVisible = false;
    m_app.db.CurrentDomainDbPath = m_app.paths.KeyTablesDbPath;
    const QString fsp = textOf(core::DLookup(m_app, QStringLiteral("FSP"), QStringLiteral("Hauptförderschwerpunkte"),
                                             QStringLiteral("Beschreibung = ?"), QVariantList{description}));
    m_record.setValue(QStringLiteral("B01FSP"), fsp);
    m_changed = true;
}

void SchoolDataForm::ComboChanged(SchoolDataCombo combo, int position)
{
    writeCombo(combo, position);
}

void SchoolDataForm::ComboClicked(SchoolDataCombo combo, int position)
{
    writeCombo(combo, position);
    core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Speichern der Schuldaten"), m_record.save(m_app));
}

void SchoolDataForm::CheckBoxClicked(SchoolDataCheck check, bool ticked)
{
    const auto index = static_cast<size_t>(check);
    m_view.ticked.at(index) = ticked;
    m_touched.at(index) = true;
    m_changed = true;
    // The JVA box is bound to its column itself.
    if (check == SchoolDataCheck::Prison)
        m_record.setValue(CheckColumn(check), ticked ? -1 : 0);
}

void SchoolDataForm::Text1_LostFocus(int index)
{
    if (index == 0)
        SaveStep();
}

bool SchoolDataForm::SaveStep()
{
    const QString number = m_record.exists() ? m_record.text(QStringLiteral("zSNR")) : m_app.school.CurrentSchoolNumber;
    if (number.isEmpty())
        return true;
    core::SchoolContext& school = m_app.school;

    // A main support focus chosen here goes into the school directory.
    const QString focus = m_record.text(QStringLiteral("B01FSP")).trimmed();
    if (!focus.isEmpty() && m_app.db.SchoolDirectoryDb) {
        m_app.db.CurrentDomainDbPath = m_app.paths.SchoolDirectoryDbPath;
        const QString stored = textOf(
            core::DLookup(m_app, QStringLiteral("FSP"), QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"), QVariantList{number}));
        if (focus != stored)
            core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Speichern des Förderschwerpunkts im Schulverzeichnis"),
                                m_app.db.SchoolDirectoryDb->execute(
                                    QStringLiteral("Update DBS SET FSP = ? Where Schulnr = ?;"), {focus, number}));
    }

    // The boxes the user clicked go into their fields. A box the user
    // left alone keeps its field as it is: a field the box cannot show
    // (an all-day mode "2" shows as a clear box) is not overwritten. The
    // talent-school box is stored like the others; a tick the user set is
    // never dropped.
    if (m_changed) {
        auto take = [this](SchoolDataCheck check) {
            const auto index = static_cast<size_t>(check);
            if (m_touched.at(index))
                m_record.setValue(CheckColumn(check), m_view.ticked.at(index) ? QStringLiteral("1") : QStringLiteral("0"));
        };
        for (SchoolDataCheck check : {SchoolDataCheck::AllDay, SchoolDataCheck::Bus, SchoolDataCheck::HauptschuleTrack,
                                      SchoolDataCheck::OpenAllDay, SchoolDataCheck::Talent})
            take(check);
        auto ticked = [this](SchoolDataCheck check) { return m_view.ticked.at(static_cast<size_t>(check)); };
        auto touched = [this](SchoolDataCheck check) { return m_touched.at(static_cast<size_t>(check)); };
        if (touched(SchoolDataCheck::AllDay) && !school.IsAdultEducationCollege && !school.IsVocationalCollege)
            school.IsAllDaySchool = ticked(SchoolDataCheck::AllDay);
        if (touched(SchoolDataCheck::OpenAllDay))
            school.IsOpenAllDaySchool = ticked(SchoolDataCheck::OpenAllDay);
        if (touched(SchoolDataCheck::Prison))
            school.IsPrisonSchool = ticked(SchoolDataCheck::Prison);
        core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Speichern der Schuldaten"), m_record.save(m_app));
    }

    // Only a six-digit number is a school number.
    if (number.trimmed().size() != 6) {
        m_app.ui.show({QStringLiteral("Keine korrekte Schulnummer eingegeben!"), QStringLiteral("Achtung"),
                       platform::ui::Icon::Warning});
        if (focusNumberBox)
            focusNumberBox();
        return false;
    }
    enableTopMenus(true);
    return true;
}

void SchoolDataForm::Close()
{
    for (SchoolDataCombo combo : {SchoolDataCombo::Care, SchoolDataCombo::Bilingual, SchoolDataCombo::MainFocus,
                                  SchoolDataCombo::Contacts, SchoolDataCombo::Reform}) {
        const SchoolDataComboView& view = comboView(m_view, combo);
        // A combo without a selection writes nothing: an answer it cannot
        // show (a code from an import) is kept.
        if (combo == SchoolDataCombo::MainFocus)
            writeMainFocus(view.text);
        else if (view.visible && view.position >= 0)
            writeCombo(combo, view.position);
    }
    SaveStep();
    if (m_app.db.AdminDb && m_fociRenewed)
        core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Zurücksetzen der Neuerfassung der Förderschwerpunkte"),
                            m_app.db.AdminDb->execute(
                                QStringLiteral("UPDATE GenehmigteFSP SET Neuerfassung = 0 Where zSNR = ?;"),
                                {m_app.school.CurrentSchoolNumber}));
}

void SchoolDataForm::LeseSchuldaten()
{
    const QString number = m_record.exists() ? m_record.text(QStringLiteral("zSNR")) : m_app.school.CurrentSchoolNumber;
    QString name = m_view.schoolFormName;
    const bool read = school::LeseSchuldaten(m_app, number, m_record, name);
    m_view.schoolFormName = name;
    refreshChecksFromRecord();
    positionCombos();
    if (read && bindGrid)
        bindGrid();
}

void SchoolDataForm::ReadButtonPressed()
{
    if (core::RefuseWhileEvaluationRuns(m_app, m_evaluation))
        return;
    LeseSchuldaten();
    aktiviereGridsUndInputs();
}

void SchoolDataForm::PrintButtonPressed()
{
    if (core::RefuseWhileEvaluationRuns(m_app, m_evaluation))
        return;
    if (printSchoolData)
        printSchoolData();
}

}  // namespace school
