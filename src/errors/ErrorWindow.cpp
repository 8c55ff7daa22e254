/*
 * Decides what the error window lists and what its explanation button does, without touching a
 * widget. ShowErrorWindow puts the Beleg and the Id into the shared PlausiState, and
 * ErrorWindowListSql builds its statement from these two values, so they must be set before the
 * list is read. For the button, the open survey forms give a context, and context, code and school
 * together decide whether it is enabled. ExplainError carries out the click: it either builds a
 * message from the lines of a file or stores the code in PlausiState and asks the caller's
 * callback for a further window.
 */
#include "errors/ErrorWindow.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "errors/ErrorsHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "plausi/ErrorCatalogue.h"
#include "plausi/PlausiState.h"

#include <QStringList>

#include <array>

namespace errors {

namespace {

using platform::ui::Icon;

// The windows of each context, tested in the context's order.
bool teachingOpen(const core::OpenForms& forms)
{
    // ErrorWindowContextOf asks this twice, once to rule out the teacher context and once to
    // choose the teaching context, so both tests must use the same four windows.
    return anyLoaded(forms, {u"frmUVD223", u"frmUVD223BK", u"frmUVD223WB", u"frmUVD223FW"});
}

// The codes each context explains. "BC" is not among the teacher form's
// codes: its click would open nothing there.
struct ContextCodes {
    ErrorWindowContext context;
    // The list does not own its elements; they last as long as the table because each row is
    // brace-initialised in it. A row built elsewhere and copied in could leave the list pointing
    // at an array that is gone.
    std::initializer_list<const char16_t*> codes;
};

// AgeStructure has an empty row and None has no row, so listed answers false for both. Codes that
// depend on the school, the detail text or a file are not in the table; ExplanationButtonFor tests
// them itself.
const std::array<ContextCodes, 7>& contextCodes()
{
    static const std::array<ContextCodes, 7> table{{
        {ErrorWindowContext::Teacher,
         {u"BW", u"BZ1", u"BZ4", u"DE1", u"DE2", u"BCG", u"BCGA", u"BCN", u"BCNA", u"BCT", u"BCTA", u"BCV",
          u"BCVA", u"DB5A", u"DB5B", u"DI", u"AD525", u"BVH"}},
        {ErrorWindowContext::Class,
         {u"CA1", u"CD", u"CE", u"CF", u"CG", u"FF", u"FG", u"FGF", u"FGJG1", u"KC", u"RA2", u"RA4", u"SA", u"SB",
          u"SK", u"SL", u"SM", u"SN", u"SO", u"SP", u"QA", u"TJ", u"TZ"}},
        {ErrorWindowContext::Teaching,
         {u"UC", u"UD", u"UEN", u"UFN", u"UGN", u"UHN", u"KB", u"KD", u"UKD1", u"UKD2", u"UKD3", u"UKD4"}},
        {ErrorWindowContext::Leavers,
         {u"AF", u"AG", u"AA44A", u"AC", u"AT", u"BA1", u"BA3", u"BC2", u"CA41", u"CB42", u"CC42", u"CD44A",
          u"CE44A", u"CE44B", u"CG61A", u"CH61A", u"CI61A", u"CK61B", u"FC61A"}},
        {ErrorWindowContext::Examination, {u"F12"}},
        {ErrorWindowContext::AgeStructure, {}},
        {ErrorWindowContext::SchoolData, {u"LD"}},
    }};
    return table;
}

// The comparison is exact and case-sensitive, so the caller must pass a trimmed code: "BC2 " with
// a trailing blank would not be found.
bool listed(ErrorWindowContext context, const QString& code)
{
    for (const ContextCodes& row : contextCodes()) {
        if (row.context != context)
            continue;
        for (const char16_t* c : row.codes)
            if (code == QStringView(c))
                return true;
    }
    return false;
}

// General, special-needs, Waldorf and further-education schools.
bool notVocational(const core::SchoolContext& school)
{
    // The four kinds are tested by their own flags, so a school with none of them set is refused
    // as well, not only a vocational college.
    return school.IsGeneralSchool || school.IsSpecialNeedsSchool || school.IsWaldorfSchool
           || school.IsAdultEducationCollege;
}

// Returns the path as the mark of success and fills the lines only then. An empty return means
// that the user has already been told, so the caller just stops.
QString readLinesOf(core::App& app, const QString& code, QStringList& lines)
{
    const QString fileName = ExplanationFileOf(code);
    const QString path = FindExplanationFile(app, fileName);
    // A file that was not found gets an error of its own here, so that it takes the same path to
    // the message as a file that exists but cannot be read.
    auto read = path.isEmpty() ? platform::Result<QStringList>(platform::Error{53, QStringLiteral("Datei nicht gefunden")})
                               : platform::files::readTextLines(path);
    if (!read.ok()) {
        app.ui.inform(u"Die Erläuterungsdatei " + fileName + u" kann nicht gelesen werden: Sie ist nicht mehr vorhanden"
                          u" oder nicht lesbar. Bitte prüfen Sie die Unterrichtsverteilung erneut.",
                      u"Erläuterung zum Fehler " + code, Icon::Warning);
        return {};
    }
    lines = read.value();
    return path;
}

}  // namespace

// The order decides when several windows are open. LID123 together with KLD323 gives Teacher;
// LID123 together with a teaching window gives Teaching, unless a class window is open too, which
// is tested first and gives Class.
ErrorWindowContext ErrorWindowContextOf(const core::OpenForms& forms)
{
    if (forms.isLoaded(QStringLiteral("frmLID123")) && !teachingOpen(forms))
        return ErrorWindowContext::Teacher;
    if (anyLoaded(forms, {u"frmKLD323", u"frmKLD323BK"}))
        return ErrorWindowContext::Class;
    if (teachingOpen(forms))
        return ErrorWindowContext::Teaching;
    if (anyLoaded(forms, {u"frmSCD012A", u"frmSCD012WB", u"frmSCD012BK"}))
        return ErrorWindowContext::Leavers;
    if (anyLoaded(forms, {u"frmABIERGA", u"frmABIERBK"}))
        return ErrorWindowContext::Examination;
    if (anyLoaded(forms, {u"frmKLD323_Alter", u"frmKLD323BK_Alter"}))
        return ErrorWindowContext::AgeStructure;
    if (anyLoaded(forms, {u"frmSCD011_1", u"frmSCD011_2", u"frmSCD011_3", u"frmSCD011_5", u"frmSCD011_6",
                          u"frmSCD011_7"}))
        return ErrorWindowContext::SchoolData;
    return ErrorWindowContext::None;
}

// An empty name for any other code is passed on to FindExplanationFile, which answers it with an
// empty path.
QString ExplanationFileOf(const QString& code)
{
    if (code == u"KID")
        return QString::fromUtf16(kClassGermanFile);
    if (code == u"KIM")
        return QString::fromUtf16(kClassMathsFile);
    if (code == u"UKF")
        return QString::fromUtf16(kUpperSchoolFemaleFile);
    if (code == u"TI001")
        return QString::fromUtf16(kIdenticalUnitsFile);
    return {};
}

QString FindExplanationFile(const core::App& app, const QString& fileName)
{
    if (fileName.isEmpty() || app.paths.SurveyDbDir.isEmpty())
        return {};
    return platform::files::findCaseInsensitive(platform::files::joinPath(app.paths.SurveyDbDir, fileName));
}

ExplanationButton ExplanationButtonFor(const core::App& app, ErrorWindowContext context, const QString& rawCode,
                                       const QString& info)
{
    // The table and the comparisons below hold codes without blanks, so the trimmed copy must be
    // used throughout.
    const QString code = rawCode.trimmed();
    const core::SchoolContext& school = app.school;
    ExplanationButton button;
    switch (context) {
    case ErrorWindowContext::Teacher:
        button.enabled = listed(context, code);
        // The explanation of these two codes is a control list and not a table of rules, so the
        // button is named after it.
        if (code == u"AD525" || code == u"BVH")
            button.caption = QStringLiteral("&Kontrollanlistung");
        break;
    case ErrorWindowContext::Class:
        // BC and BC1 are explained only outside the vocational colleges. FJ3 also needs the
        // finding's detail text, because its statement cuts the school number out of it.
        button.enabled = listed(context, code) || ((code == u"BC" || code == u"BC1") && notVocational(school))
                         || (code == u"FJ3" && info.size() >= 2);
        break;
    case ErrorWindowContext::Teaching:
        // These codes are explained by a file, so the button follows the file's existence at this
        // moment. ExplainError looks for it again, since it can vanish before the click.
        if (code == u"UKF" || code == u"KID" || code == u"KIM")
            button.enabled = !FindExplanationFile(app, ExplanationFileOf(code)).isEmpty();
        else if (code == u"TI001")
            button.enabled = school.IsWaldorfSchool && !FindExplanationFile(app, ExplanationFileOf(code)).isEmpty();
        else
            button.enabled = listed(context, code);
        break;
    case ErrorWindowContext::AgeStructure:
        button.enabled = code == u"CA35" && notVocational(school);
        break;
    case ErrorWindowContext::Leavers:
    case ErrorWindowContext::Examination:
    case ErrorWindowContext::SchoolData:
        button.enabled = listed(context, code);
        break;
    case ErrorWindowContext::None:
        break;
    }
    return button;
}

std::optional<quint32> ErrorClassColour(const QString& art, bool redWeaknessColours)
{
    // Any class other than the three, including an empty one, gives no value, and the caller has
    // to choose what to do without a colour.
    const QString a = art.trimmed();
    if (a == u"1")
        return HardErrorLegendColour(redWeaknessColours);
    if (a == u"2")
        return plausi::kMustErrorColour;
    if (a == u"3")
        return plausi::kHintColour;
    return std::nullopt;
}

quint32 HardErrorLegendColour(bool redWeaknessColours)
{
    return redWeaknessColours ? plausi::kHardErrorColourRedWeakness : plausi::kHardErrorColour;
}

QString ErrorWindowStatus(int row, int rowCount)
{
    // Row 3 of 12 gives "3 von 12"; the row is printed as passed, so it must count from 1.
    return QString::number(row) + u" von " + QString::number(rowCount);
}

QString UpperSchoolFemaleMessage(const QStringList& lines, const QString& lineBreak)
{
    QString text = u"Für folgende Jahrgangsstufen der SEK II" + lineBreak + u"sind keine weibl. Teilnehmer eingetragen:"
                   + lineBreak + lineBreak;
    // The lines "11" and "12" give "11, 12, " here, and the cut below leaves "11, 12".
    for (const QString& line : lines)
        text += line + u", ";
    text.chop(2);  // the final ", " (or the last line break of an empty file)
    return text;
}

QString IdenticalUnitsMessage(const QStringList& lines, const QString& lineBreak)
{
    QString text =
        u"Folgende Unterrichtseinheiten weisen" + lineBreak + u"identische Eintragungen auf:" + lineBreak + lineBreak;
    // Each number gets a line of its own, and the last one keeps its line break; without lines
    // only the heading remains.
    for (const QString& line : lines)
        text += u"UENR: " + line + lineBreak;
    return text;
}

QString TooFewParticipantsMessage(const QString& subject, const QStringList& lines, const QString& lineBreak)
{
    QString text = u"Für folgende Teilklassen wurden im Pflichtfach " + subject + lineBreak
                   + u"zu wenig Teilnehmer eingetragen:" + lineBreak + lineBreak;
    // The word follows the file's text, so a line ending in 3 reads "3 Schüler".
    for (const QString& line : lines)
        text += line + u" Schüler " + lineBreak;
    return text;
}

void ExplainError(core::App& app, const QString& storedCode,
                  const std::function<void(const QString& form)>& showFormModal)
{
    plausi::PlausiState& state = plausi::State(app);
    const QString code = storedCode.trimmed();
    // An empty callback is allowed: the code is still stored in the state, but no window appears.
    const auto show = [&](const QString& form) {
        if (showFormModal)
            showFormModal(form);
    };
    if (code == u"UKD1" || code == u"UKD2" || code == u"UKD3" || code == u"UKD4") {
        // Stored before the window is shown, because the callback passes on only the form's name
        // and the code has to reach the window through the state.
        state.ReconciliationErrorCode = code;
        show(QStringLiteral("frmAbgleichKLDUVD"));
        return;
    }
    // TI001 counts as a file code only at Waldorf schools; elsewhere it falls through to the
    // general explanation window.
    const bool fileCode =
        code == u"UKF" || code == u"KID" || code == u"KIM" || (code == u"TI001" && app.school.IsWaldorfSchool);
    if (fileCode) {
        QStringList lines;
        if (readLinesOf(app, code, lines).isEmpty())
            return;
        QString text;
        if (code == u"UKF")
            text = UpperSchoolFemaleMessage(lines, app.LineBreak);
        else if (code == u"TI001")
            text = IdenticalUnitsMessage(lines, app.LineBreak);
        else
            text = TooFewParticipantsMessage(code == u"KID" ? QStringLiteral("Deutsch") : QStringLiteral("Mathematik"),
                                             lines, app.LineBreak);
        app.ui.inform(text, u"Erläuterung zum Fehler " + code, Icon::Warning);
        return;
    }
    // The code is kept as stored, with any blanks; the trimmed copy serves only the comparisons
    // above.
    state.ExplainedErrorCode = storedCode;
    show(QStringLiteral("frmErläuterungen"));
}

platform::Result<std::unique_ptr<platform::db::Database>> OpenFindingsReader(core::App& app)
{
    platform::db::OpenOptions options = core::DatabaseOptions(app);
    options.readOnly = true;
    auto db = platform::db::Database::open(app.paths.AdminDbPath, options);
    // Only a refused password leads to a second attempt, with the password from the settings. Any
    // other error goes back to the caller unchanged, as does the result of the second attempt.
    if (!db.ok() && db.error().number == platform::db::errors::InvalidPassword) {
        options.connect = u"; pwd=" + app.settings.DatabasePassword;
        db = platform::db::Database::open(app.paths.AdminDbPath, options);
    }
    return db;
}

ErrorListQuery ErrorWindowListSql(core::App& app)
{
    const plausi::PlausiState& state = plausi::State(app);
    const bool reconciliation = app.forms.isLoaded(QStringLiteral("frmABI_SCD012_Abgleich_A"))
                                || app.forms.isLoaded(QStringLiteral("frmABI_SCD012_Abgleich_B"));
    // The findings of one record, by the index on school and Id: the form's
    // number as "+ 0" keeps the engine from the index on school and form,
    // through which it walked every finding of the form once for each row
    // of the error table.
    QString sql = QStringLiteral(
        "SELECT DISTINCTROW PlausiTabelle.Symbol, PlausiTabelle.Art, FehlerTabelle_2014.FBeschreibung AS FText,"
        "PlausiTabelle.Info FROM (FehlerTabelle_2014 INNER JOIN PlausiTabelle ON (FehlerTabelle_2014.BC = "
        "PlausiTabelle.Beleg + 0) AND (FehlerTabelle_2014.FC = PlausiTabelle.Symbol)) WHERE ((PlausiTabelle.zSNR =?) AND "
        "(PlausiTabelle.Id=?) AND (PlausiTabelle.Beleg + 0 = ?) AND (FehlerTabelle_2014.SF = ?) AND "
        "(Fehlertabelle_2014.Quilma_KVQPC = 1 OR Fehlertabelle_2014.Quilma_KVQPC = 2)) ");
    // The asterisk is the wildcard of the Jet dialect. The condition adds no "?", so the four
    // bound values fit with or without it.
    if (reconciliation)
        sql += u"AND PlausiTabelle.Symbol LIKE 'K*' ";
    sql += u" ORDER BY PlausiTabelle.Art, PlausiTabelle.Symbol;";
    // The values follow the order of the "?" in the text: school number, Id, Beleg, school form.
    return {sql, {app.school.CurrentSchoolNumber, state.CurrentCheckId, state.CurrentBeleg, app.school.SchoolForm}};
}

void ShowErrorWindow(core::App& app, int beleg, const QString& checkId,
                     const std::function<void(const QString& form)>& showFormModal)
{
    plausi::PlausiState& state = plausi::State(app);
    // Both values must be in place before Rebind or the callback runs, since the list is read for
    // whatever the state holds then.
    state.CurrentBeleg = beleg;
    state.CurrentCheckId = checkId;
    // The cast gives null when frmFehler is not loaded and also when the loaded window is not an
    // ErrorWindowView; both cases go on to the callback.
    if (auto* loaded = dynamic_cast<ErrorWindowView*>(app.forms.find(QStringLiteral("frmFehler")))) {
        loaded->Rebind();
        return;
    }
    if (showFormModal)
        showFormModal(QStringLiteral("frmFehler"));
}

}  // namespace errors
