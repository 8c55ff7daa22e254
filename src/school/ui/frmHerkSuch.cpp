/*
 * Lets the user narrow the list of origin schools by school form, name and place. loadLists fills
 * the two combos from the key tables, and setKeyLists ties each to a hidden field for its key.
 * start gathers texts and keys into an OriginSearch, while favourites and resetList change the
 * list without reading the fields. These three close the dialog as accepted, start only when the
 * search reports success.
 */
#include "school/ui/frmHerkSuch.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "school/OriginFilters.h"
#include "school/ui/FilterHelpWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace school::ui {

namespace {

// Reads one field of a query into a list. A missing database or a query that does not open gives
// an empty list, so the combo has no entries but can still be typed into.
QStringList columnOf(platform::db::Database* db, const QString& statement, const QString& field)
{
    QStringList values;
    if (!db)
        return values;
    auto rs = db->openRecordset(statement);
    if (!rs.ok())
        return values;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        values.append(r.value(field).toString());
    }); !walked.ok())
        return {};
    return values;
}

QComboBox* editableList(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list as a new entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(320);
    return combo;
}

}  // namespace

frmHerkSuch::frmHerkSuch(core::App& app, bool vocational, QWidget* parent)
    : FilterDialogFrame(app, vocational ? QStringLiteral("HerkSuchBK") : QStringLiteral("HerkSuch"),
                        QStringLiteral("Herkunftsschulen in der Auswahlbox (Sp. 609) selektieren"), parent),
      m_vocational(vocational)
{
    m_form = editableList(this, QStringLiteral("Combo0"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_place = editableList(this, QStringLiteral("Combo1"));
    m_formKey = new QLineEdit(this);
    m_formKey->setObjectName(QStringLiteral("Text3"));
    m_formKey->hide();
    m_placeKey = new QLineEdit(this);
    m_placeKey->setObjectName(QStringLiteral("Text2"));
    m_placeKey->hide();
    // Passes each combo with its hidden key field and the name of the key column. It comes before
    // loadLists, so the pairs are known when the combos are filled.
    setKeyLists({m_form, m_formKey, QStringLiteral("Schulform")}, {m_place, m_placeKey, QStringLiteral("Ort")});

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Schulform"), m_form);
    fields->addRow(QStringLiteral("Schulbezeichnung"), m_name);
    fields->addRow(QStringLiteral("Ort"), m_place);

    QHBoxLayout* row = buttonRow({
        {5, u"&Starten", [this] { start(); }},
        {4, u"&Häufig verwendete Herkunftsschulnummern selektieren", [this] { favourites(); }},
        {3, u"Auswahl &Zurücksetzen", [this] { resetList(); }},
        {1, u"H&ilfe", [this] { help(); }},
        {2, u"&Abbrechen", nullptr},
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(row);
    loadLists();
    adjustSize();
    core::ui::CentreForm(this, parent);
}

void frmHerkSuch::loadLists()
{
    platform::db::Database* keys = m_app.db.KeyTablesDb.get();
    // Vocational schools get the forms without '02', the others every form that has a key. Both
    // lists are sorted by the name shown.
    const QString forms =
        m_vocational ? QStringLiteral("Select Schulform, Bezeichnung From Schulformen Where not schulform = '02' order "
                                      "by Bezeichnung")
                     : QStringLiteral("Select Schulform, Bezeichnung From Schulformen Where Not Isnull(Schulform) "
                                      "order by Bezeichnung");
    m_form->addItems(columnOf(keys, forms, QStringLiteral("Bezeichnung")));
    // Towns and federal states share one list, ordered by Sortierung first and by name within it.
    m_place->addItems(columnOf(keys,
                               QStringLiteral("Select Regschl, Ort, Sortierung From zlt_plz_ort Order By Sortierung, "
                                              "Ort Union Select Regschl, Ort, Sortierung From Bundesländer Order By "
                                              "Sortierung, Ort"),
                               QStringLiteral("Ort")));
    // Filling an empty combo makes its first entry current. Index and text are both reset, so an
    // untouched field does not narrow the search.
    m_form->setCurrentIndex(-1);
    m_place->setCurrentIndex(-1);
    m_form->setEditText(QString());
    m_place->setEditText(QString());
}

void frmHerkSuch::start()
{
    OriginSearch search;
    search.schoolFormText = m_form->currentText();
    search.schoolFormKey = m_formKey->text();
    search.name = m_name->text();
    search.placeText = m_place->currentText();
    search.placeKey = m_placeKey->text();
    // If the search reports false, the dialog stays open with its entries, and the user can change
    // them.
    if (StartOriginSearch(m_app, search, m_vocational))
        done(QDialog::Accepted);
}

void frmHerkSuch::favourites()
{
    // Takes no notice of what was entered in the fields; the dialog closes as accepted in any
    // case.
    TakeOriginFavourites(m_app, m_vocational);
    done(QDialog::Accepted);
}

void frmHerkSuch::resetList()
{
    ResetOriginList(m_app, m_vocational);
    done(QDialog::Accepted);
}

void frmHerkSuch::help()
{
    FilterHelpWindow window(FilterHelpWindow::Topic::OriginSchools, this);
    // exec waits until the help window is closed, so the local object lives long enough. The
    // search dialog keeps its entries meanwhile.
    window.exec();
}

}  // namespace school::ui
