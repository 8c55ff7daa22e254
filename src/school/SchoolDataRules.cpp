/*
 * Holds the school's Satz01 row in memory and the rules that decide what the school data window
 * offers for it. SchoolRecord::load reads the row, setValue notes which columns differ, and save
 * writes just those back. The free functions keep no state: one group derives visibility and
 * permission from the SchoolContext, the other translates between a combo position or check box
 * and the code or column in the record. Positions and codes must stay in step in both directions,
 * or a saved choice would come back as a different entry.
 */
#include "school/SchoolDataRules.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace school {

using core::SchoolContext;

platform::Status SchoolRecord::load(core::App& app)
{
    // Everything is reset before the first possible failure. After a failed load the record has no
    // columns, so setValue ignores every call and save does nothing; unsaved changes are gone as
    // well.
    m_exists = false;
    m_number = app.school.CurrentSchoolNumber;
    m_names.clear();
    m_values.clear();
    m_changed.clear();
    if (!app.db.SurveyDb)
        return platform::Error{91, QStringLiteral("Objektvariable nicht festgelegt")};
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = ?;"), {m_number});
    if (!opened.ok())
        return opened.error();
    const platform::db::Recordset& row = *opened.value();
    for (int i = 0; i < row.fieldCount(); ++i) {
        const QString name = row.fieldName(i);
        // Upper-case keys make the lookup independent of case, while m_names keeps the database's
        // own spelling for the UPDATE. The columns are registered even when no row was found, with
        // null values.
        m_names.insert(name.toUpper(), name);
        m_values.insert(name.toUpper(), row.eof() ? QVariant() : row.value(name));
    }
    m_exists = !row.eof();
    return {};
}

QVariant SchoolRecord::value(const QString& column) const
{
    return m_values.value(column.toUpper());
}

QString SchoolRecord::text(const QString& column) const
{
    // A column that does not exist yields an invalid QVariant, which also counts as null, so it
    // reads as empty text.
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

void SchoolRecord::setValue(const QString& column, const QVariant& value)
{
    const QString key = column.toUpper();
    if (!m_names.contains(key))
        return;
    const QVariant old = m_values.value(key);
    // Null and empty text count as different, but the number 1 and the text "1" as equal. The
    // comparison is with the current value, not the loaded one: going from 0 to 1 and back to 0
    // keeps the column marked, and save writes the 0.
    if (old.isNull() == value.isNull() && old.toString() == value.toString())
        return;
    m_values.insert(key, value);
    if (!m_changed.contains(key))
        m_changed.append(key);
}

platform::Status SchoolRecord::save(core::App& app)
{
    // A school without a row in Satz01 counts as success here: this method updates and does not
    // insert.
    if (!m_exists || m_changed.isEmpty())
        return {};
    if (!app.db.SurveyDb)
        return platform::Error{91, QStringLiteral("Objektvariable nicht festgelegt")};
    QStringList assignments;
    QVariantList params;
    // Names and values are collected in the same pass so that they match by position. Changes to
    // B01GTS and B01OGTS give "B01GTS = ?, B01OGTS = ?" with two values, and the number follows
    // for the WHERE clause.
    for (const QString& key : std::as_const(m_changed)) {
        assignments.append(m_names.value(key) + u" = ?");
        params.append(m_values.value(key));
    }
    // This is the number remembered by load, so the write goes to the row that was read even if
    // the current school has changed since.
    params.append(m_number);
    auto written = app.db.SurveyDb->execute(u"UPDATE Satz01 SET " + assignments.join(u", ") + u" WHERE zSNR = ?",
                                            params);
    if (!written.ok())
        return written.error();
    // Reached only after a successful write; after an error the marks remain and the next save
    // tries the same columns again.
    m_changed.clear();
    return {};
}

namespace {

bool isAdultOrVocational(const SchoolContext& school)
{
    return school.IsAdultEducationCollege || school.IsVocationalCollege;
}

}  // namespace

bool IsBilingualForm(const QString& schoolForm)
{
    static const QStringList forms = {QStringLiteral("G "), QStringLiteral("R "), QStringLiteral("PS"),
                                      QStringLiteral("SK"), QStringLiteral("GE"), QStringLiteral("GM"),
                                      QStringLiteral("GY"), QStringLiteral("BK"), QStringLiteral("SR"),
                                      QStringLiteral("SG")};
    return forms.contains(schoolForm);
}

SchoolDataLayout LayoutRules(const SchoolContext& school)
{
    static const QStringList careForms = {QStringLiteral("G "), QStringLiteral("S "), QStringLiteral("FW"),
                                          QStringLiteral("V "), QStringLiteral("PS")};
    // Closing hides the care, bilingual, contacts, confession and prison parts. Main focus,
    // Hauptschule track and the all-day box do not depend on it.
    const bool open = !school.SchoolIsClosing;
    SchoolDataLayout layout;
    layout.gridAcceptsInput = school.SchoolForm != u"BK";
    layout.careFrameVisible = careForms.contains(school.SchoolForm) && open;
    layout.bilingualFrameVisible = IsBilingualForm(school.SchoolForm) && open;
    layout.contactsFrameVisible = open;
    layout.confessionFrameVisible = open;
    layout.prisonVisible = school.IsVocationalCollege && open;
    // Trimming turns "S " into "S" but leaves "SR" and "SG" as they are, so those two do not show
    // the main focus.
    layout.mainFocusVisible = school.SchoolForm.trimmed() == u"S";
    layout.hauptschuleTrackVisible = school.SchoolForm.trimmed() == u"R";
    layout.allDayVisible = !isAdultOrVocational(school);
    return layout;
}

bool TalentSchoolVisible(const SchoolContext& school)
{
    const QString& form = school.SchoolForm;
    return !(form == u"G " || form == u"V " || form == u"PS" || form == u"SB" || school.IsSpecialNeedsSchool
             || school.IsWaldorfSchool || school.IsAdultEducationCollege);
}

bool ReformPedagogyShown(const SchoolContext& school)
{
    return !isAdultOrVocational(school) && !school.IsWaldorfSchool && !school.SchoolIsClosing;
}

bool OpenAllDayCareOffered(const SchoolContext& school)
{
    return !isAdultOrVocational(school);
}

bool ChoosesMainFocus(const SchoolContext& school)
{
    return school.SchoolForm.trimmed() == u"S";
}

QString ComboColumn(SchoolDataCombo combo)
{
    switch (combo) {
    case SchoolDataCombo::Care: return QStringLiteral("B01Betreuung");
    case SchoolDataCombo::Bilingual: return QStringLiteral("B01Bilingual");
    case SchoolDataCombo::MainFocus: return QStringLiteral("B01FSP");
    case SchoolDataCombo::Contacts: return QStringLiteral("B01INTKON");
    case SchoolDataCombo::Confession: return QStringLiteral("B01KONKOP");
    case SchoolDataCombo::Reform: return QStringLiteral("B01REFPD");
    }
    return {};
}

bool ComboFilled(const SchoolContext& school, SchoolDataCombo combo)
{
    switch (combo) {
    case SchoolDataCombo::Care: return OpenAllDayCareOffered(school);
    case SchoolDataCombo::Bilingual: return IsBilingualForm(school.SchoolForm);
    case SchoolDataCombo::MainFocus: return ChoosesMainFocus(school);
    case SchoolDataCombo::Contacts:
    case SchoolDataCombo::Confession: return true;
    case SchoolDataCombo::Reform: return ReformPedagogyShown(school);
    }
    return false;
}

bool ComboWritesFor(const SchoolContext& school, SchoolDataCombo combo)
{
    switch (combo) {
    case SchoolDataCombo::Care: return OpenAllDayCareOffered(school);
    case SchoolDataCombo::Bilingual: return IsBilingualForm(school.SchoolForm);
    // Unlike ReformPedagogyShown this does not ask whether the school is closing, so the combo may
    // still write for a closing school although ComboFilled says no.
    case SchoolDataCombo::Reform: return !isAdultOrVocational(school) && !school.IsWaldorfSchool;
    case SchoolDataCombo::MainFocus:
    case SchoolDataCombo::Contacts:
    case SchoolDataCombo::Confession: return true;
    }
    return false;
}

namespace {

// The index is the combo position, so the order must not change: position 1 means "M", and
// position 0 is the empty code for no reform pedagogy.
const QStringList& reformCodes()
{
    static const QStringList codes = {QString(), QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("C"),
                                      QStringLiteral("J"), QStringLiteral("S")};
    return codes;
}

// Entries of the lists whose position is its own code ("0", "1", ...).
int numberedEntries(SchoolDataCombo combo)
{
    switch (combo) {
    case SchoolDataCombo::Care: return 3;
    case SchoolDataCombo::Bilingual: return 4;
    case SchoolDataCombo::Contacts:
    case SchoolDataCombo::Confession: return 2;
    default: return 0;
    }
}

}  // namespace

// An empty optional means that no code can be derived from the position, as for the main focus or
// a reform position out of range. An empty string is a real result: Care at position 2 gives "2",
// but at -1 (no selection) it gives "".
std::optional<QString> CodeOfPosition(SchoolDataCombo combo, int position)
{
    if (combo == SchoolDataCombo::Reform) {
        if (position < 0 || position >= reformCodes().size())
            return std::nullopt;
        return reformCodes().at(position);
    }
    if (combo == SchoolDataCombo::MainFocus)
        return std::nullopt;
    if (position < 0 || position >= numberedEntries(combo))
        return QString();
    return QString::number(position);
}

// The way back from a stored code to a position, with -1 for no selection. For Reform "P" gives 2,
// an empty or null code 0, and an unknown one -1.
int PositionOfCode(SchoolDataCombo combo, const QVariant& code)
{
    const QString text = code.isNull() ? QString() : code.toString().trimmed();
    if (combo == SchoolDataCombo::Reform)
        return static_cast<int>(reformCodes().indexOf(text));
    if (combo == SchoolDataCombo::MainFocus)
        return -1;
    // An empty confession code selects the first entry, "nicht genehmigt"; the other numbered
    // combos show no selection.
    if (text.isEmpty())
        return combo == SchoolDataCombo::Confession ? 0 : -1;
    bool isNumber = false;
    const int position = text.toInt(&isNumber);
    // The length check refuses spellings such as "01", which toInt would read as 1. Care has three
    // entries, so "2" is accepted and "3" gives -1.
    return isNumber && text.size() == 1 && position >= 0 && position < numberedEntries(combo) ? position : -1;
}

QStringList ComboItems(core::App& app, SchoolDataCombo combo)
{
    if (combo == SchoolDataCombo::Confession)
        return {QStringLiteral("nicht genehmigt"), QStringLiteral("genehmigt")};
    QString table;
    switch (combo) {
    case SchoolDataCombo::Care: table = QStringLiteral("Betreuung_Andere_Schule"); break;
    case SchoolDataCombo::Bilingual: table = QStringLiteral("Bilingual_Schule"); break;
    case SchoolDataCombo::MainFocus: table = QStringLiteral("Hauptförderschwerpunkte"); break;
    case SchoolDataCombo::Contacts: table = QStringLiteral("InternationaleKontakte"); break;
    case SchoolDataCombo::Reform: table = QStringLiteral("RefPaedSchule"); break;
    case SchoolDataCombo::Confession: break;
    }
    QStringList items;
    if (!app.db.KeyTablesDb)
        return items;
    // A table name cannot be passed as a parameter, so it is put into the text; it comes only from
    // the fixed names above.
    auto rows = app.db.KeyTablesDb->openRecordset(u"SELECT Beschreibung FROM " + table);
    if (!rows.ok())
        return items;
    if (platform::Status walked = platform::db::ForEachRow(*rows.value(), [&](platform::db::Recordset& row) {
        const QVariant v = row.value(QStringLiteral("Beschreibung"));
        // A null description still becomes an (empty) item. Leaving it out would move the later
        // items up, and their positions would stand for other codes.
        items.append(v.isNull() ? QString() : v.toString());
    }); !walked.ok())
        return {};
    return items;
}

QString CheckColumn(SchoolDataCheck check)
{
    switch (check) {
    case SchoolDataCheck::AllDay: return QStringLiteral("B01GTS");
    case SchoolDataCheck::Bus: return QStringLiteral("B01BUS");
    case SchoolDataCheck::HauptschuleTrack: return QStringLiteral("B01RPlusH");
    case SchoolDataCheck::OpenAllDay: return QStringLiteral("B01OGTS");
    case SchoolDataCheck::Prison: return QStringLiteral("B01JVA");
    case SchoolDataCheck::Talent: return QStringLiteral("B01TAL");
    }
    return {};
}

bool IsTicked(const QVariant& hidden)
{
    if (hidden.isNull())
        return false;
    // Must come before the text comparison, because a boolean converts to "true", which matches
    // neither "1" nor "-1".
    if (hidden.typeId() == QMetaType::Bool)  // a yes/no column
        return hidden.toBool();
    const QString text = hidden.toString().trimmed();
    return text == u"1" || text == u"-1";
}

}  // namespace school
