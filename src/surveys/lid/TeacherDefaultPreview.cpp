/*
 * Supplies the data rules, column layout and help texts of the preview that sets the office's
 * teacher list beside the school's own teachers. The button first makes sure that VorgabeLID holds
 * rows for the current school, reading the default data if it has none. The window then binds
 * TeacherDefaultsStatement, and TeacherDefaultFound tells for six values of a row whether Satz61
 * has a matching teacher. The two sides live in different databases, the list in AdminDb and the
 * teachers in SurveyDb, so the match is made by separate counts and not by a join.
 */
#include "surveys/lid/TeacherDefaultPreview.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageService.h"

namespace surveys::lid {

namespace {

constexpr char16_t kQuote = u'"';

}  // namespace

int CountTeacherDefaults(core::App& app)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return -1;
    auto n = db->countRows(QStringLiteral("SELECT * FROM VorgabeLID WHERE zSNR = ?"), {app.school.CurrentSchoolNumber});
    // A failed count gives -1, not 0, so that callers can tell it from an empty list. A test for
    // "> 0" treats both as no rows.
    return n.ok() ? static_cast<int>(n.value()) : -1;
}

bool PrepareTeacherDefaultPreview(core::App& app, const std::function<void()>& decryptUnapplied)
{
    if (CountTeacherDefaults(app) > 0)
        return true;
    // An empty std::function throws when called, so a missing service is skipped and the second
    // count decides.
    if (decryptUnapplied)
        decryptUnapplied();
    // The service returns nothing, so only a new count shows whether it brought in rows for this
    // school.
    if (CountTeacherDefaults(app) > 0)
        return true;
    app.ui.show({.text = QStringLiteral("Es konnten keine Informationen aus der Vorgabedatendatei gelesen werden, "
                                        "Vorgang wird abgebrochen."),
                 .title = QStringLiteral("Lehreridentnummern aus Vorgabedatei lesen")});
    return false;
}

QString TeacherDefaultsStatement()
{
    return QStringLiteral("SELECT * FROM VorgabeLID WHERE zSNR = ? ORDER BY L61LNNAM, L61LVNAM");
}

bool TeacherDefaultFound(core::App& app, const QStringList& sixValues)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    // The statement has seven placeholders: the school number and exactly six values. A list of
    // another length could not be bound to them and counts as not found.
    if (!db || sixValues.size() != 6)
        return false;
    QVariantList values{app.school.CurrentSchoolNumber};
    for (const QString& v : sixValues)
        values.append(v);
    auto n = db->countRows(QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ? And L61LNAM = ? And L61VNAM = ? "
                                          "And L61TT = ? And L61MM = ? And L61JJ = ? And L61MW = ?"),
                           values);
    return n.ok() && n.value() > 0;
}

const QList<PreviewColumn>& TeacherDefaultPreviewColumns()
{
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<PreviewColumn> columns = {
        {QStringLiteral("zSNR"), {}, {}, 0, false},
        {QStringLiteral("L61LEHK"), QStringLiteral("Abk."), {}, 640},
        {QStringLiteral("L61LNNAM"), QStringLiteral("Nachname"), {}, 2400},
        {QStringLiteral("L61LVNAM"), QStringLiteral("Vorname"), {}, 2400},
        {QStringLiteral("L61TT"), QStringLiteral("Tag"), QStringLiteral("00"), 440},
        {QStringLiteral("L61MM"), QStringLiteral("Mo-\nnat"), QStringLiteral("00"), 440},
        {QStringLiteral("L61JJ"), QStringLiteral("Jahr"), QStringLiteral("0000"), 600},
        {QStringLiteral("L61MW"), QStringLiteral("Ge-\nschl."), {}, 490},
        {QStringLiteral("L61SERN"), {}, {}, 0, false},
        {QStringLiteral("L61NAT"), QStringLiteral("Staats-\nang."), {}, 750},
        {QStringLiteral("L61RV"), QStringLiteral("Rechts-\nver-\nhältnis"), {}, 850},
        {QStringLiteral("L61BA"), QStringLiteral("Be-\nschäft.-\nart"), {}, 900},
        {QStringLiteral("L61AND"), QStringLiteral("Ein-\nsatz-\nstatus"), {}, 700},
        {QStringLiteral("L61PS"), QStringLiteral("Pfl.-\nstd.-\nsoll"), QStringLiteral("#0.00"), 860},
        {QStringLiteral("L61ELID"), {}, {}, 0, false},
        {QStringLiteral("L61EUVD"), {}, {}, 0, false},
        {QStringLiteral("L61JAHR"), {}, {}, 0, false},
        {QStringLiteral("Jahr"), {}, {}, 0, false},
        {QStringLiteral("L61LIDNR"), QStringLiteral("Ident-\nnummer"), {}, 1500},
    };
    return columns;
}

int TeacherDefaultPreviewWidthTwips()
{
    int width = 600;
    // The shown columns add up to 12970 twips, which gives 600 + 12970 + 210 = 13780. Hidden
    // columns are left out by their flag, whatever width they carry.
    for (const PreviewColumn& c : TeacherDefaultPreviewColumns())
        if (c.visible)
            width += c.widthTwips;
    return width + 210;
}

QString TeacherDefaultPreviewHelpTitle()
{
    return u"Erläuterung zur Übersicht " + QString(kQuote) + u"Identnummer aus den Lehrervorgabedaten" + kQuote;
}

QString TeacherDefaultPreviewHelpText()
{
    const QString q(kQuote);
    // The columns named in this text are the ones TeacherDefaultFound compares; a change to its
    // statement needs a change here as well.
    return u"KVQPC gleicht die Datenbestände des Belegs " + q + u"LID123 - Lehrerdaten" + q
           + u" mit dem Bestand der Übersicht " + q + u"Identnummer aus den Lehrervorgabedaten" + q
           + u" ab. Für den Abgleich werden die Spalten 'Nachname', 'Vorname', 'Tag', 'Monat', 'Jahr' und "
             u"'Geschlecht' herangezogen. Auffällige Datensätze werden in der Übersicht "
           + q + u"orange hinterlegt." + u"\n\nOrange:\n"
           + u"Ist ein Lehrerdatensatz in der Übersicht orange hinterlegt, dann findet sich die aufgeführte "
             u"Lehrkraft nicht im Datenbestand des Belegs "
           + q + u"LID123 - Lehrerdaten" + q + u".";
}

}  // namespace surveys::lid
