/*
 * Lets the user pick an administrative district and a county and passes them to the residence
 * search. The two lists are filled from the key tables, and the base class resolves an entry to
 * its hidden key when the list loses the focus. A change of the district key refills the county
 * list. The buttons then start the search, take the favourites or reset the list, and these close
 * the dialog as accepted; a search that returns false leaves it open.
 */
#include "school/ui/WohnortSuch.h"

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

// The names of a statement's rows (its second column, ABez1) as the
// entries of a list. A list that fails partway is offered empty, as one that
// could not be opened: never a part of the names.
void fillNames(QComboBox* combo, platform::db::Database* db, const QString& statement, const QVariantList& params = {})
{
    combo->clear();
    // The list is emptied before this test, so a missing database leaves no old names behind.
    if (!db)
        return;
    auto rs = db->openRecordset(statement, params);
    if (rs.ok())
        if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
            combo->addItem(r.value(1).toString());
        }); !walked.ok())
            combo->clear();
}

QComboBox* listOf(QWidget* parent, const QString& name, platform::db::Database* db, const QString& statement)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(320);
    fillNames(combo, db, statement);
    // Adding entries makes the first one current, so the selection and the text are cleared to
    // open the dialog with nothing chosen.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

}  // namespace

WohnortSuch::WohnortSuch(core::App& app, QWidget* parent)
    : FilterDialogFrame(app, QStringLiteral("WohnortSuch"), QStringLiteral("Wohnorte in der Auswahlbox selektieren"),
                        parent)
{
    platform::db::Database* keys = app.db.KeyTablesDb.get();
    m_district = listOf(this, QStringLiteral("Combo0"), keys,
                        QStringLiteral("Select RBSchl, ABez1 From RBtabelle order by ABez1"));
    m_county = listOf(this, QStringLiteral("Combo1"), keys,
                      QStringLiteral("Select KreisSchl, ABez1 From Kreistabelle order by ABez1"));
    // The key boxes are hidden but still work as fields: their text feeds the search, and a change
    // in the district's box drives the county list.
    m_districtKey = new QLineEdit(this);
    m_districtKey->setObjectName(QStringLiteral("Text0"));
    m_districtKey->hide();
    m_countyKey = new QLineEdit(this);
    m_countyKey->setObjectName(QStringLiteral("Text1"));
    m_countyKey->hide();
    setKeyLists({m_district, m_districtKey, QStringLiteral("Regierungsbezirk")},
                {m_county, m_countyKey, QStringLiteral("Kreis")});
    // A chosen region offers its own counties only; no region, all of them.
    // A county already chosen stays when it lies in the region.
    connect(m_districtKey, &QLineEdit::textChanged, this, [this, keys](const QString& district) {
        // Must be read before fillNames, which clears the list and its text. When one district
        // replaces another, this handler runs for the emptied key and again for the new one; a
        // county that lies in the new district survives both.
        const QString chosen = m_county->currentText();
        // A district key is matched as a prefix: a key "1" passes length 1 and "1", giving the
        // counties whose key begins with 1.
        if (district.isEmpty())
            fillNames(m_county, keys, QStringLiteral("Select KreisSchl, ABez1 From Kreistabelle order by ABez1"));
        else
            fillNames(m_county, keys,
                      QStringLiteral("Select KreisSchl, ABez1 From Kreistabelle Where Left(KreisSchl, ?) = ? "
                                     "order by ABez1"),
                      {int(district.size()), district});
        // findText gives -1 for a county outside the district, for an empty entry and for typed
        // text that is no entry.
        m_county->setCurrentIndex(m_county->findText(chosen));
        if (m_county->currentIndex() < 0) {
            // Text and key are emptied together, otherwise start() would pass the key of a county
            // that is no longer shown. A county that stays keeps its key untouched.
            m_county->setEditText(QString());
            m_countyKey->clear();
        }
    });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Regierungsbezirk"), m_district);
    fields->addRow(QStringLiteral("Kreis"), m_county);

    // The numbers name the buttons roCommand1 to roCommand5 and do not follow their position; the
    // order here is the order in the row.
    QHBoxLayout* row = buttonRow({
        {5, u"&Starten", [this] { start(); }},
        {4, u"&Häufig verwendete Wohnorte selektieren", [this] { favourites(); }},
        {3, u"&Zurücksetzen", [this] { resetList(); }},
        {1, u"H&ilfe", [this] { help(); }},
        {2, u"&Abbrechen", nullptr},
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(row);
    adjustSize();
    core::ui::CentreForm(this, parent);
}

void WohnortSuch::start()
{
    // Passes names and resolved keys alike. On false the dialog stays open with its entries, so
    // the user can change them and start again.
    if (StartResidenceSearch(m_app, m_district->currentText(), m_districtKey->text(), m_county->currentText(),
                             m_countyKey->text()))
        done(QDialog::Accepted);
}

void WohnortSuch::favourites()
{
    // Uses nothing entered in the lists, and closes as accepted without asking for a result.
    TakeResidenceFavourites(m_app);
    done(QDialog::Accepted);
}

void WohnortSuch::resetList()
{
    ResetResidenceList(m_app);
    done(QDialog::Accepted);
}

void WohnortSuch::help()
{
    // exec() blocks until the help is closed, so the window can live on the stack; the filter
    // dialog and its entries stay as they are.
    FilterHelpWindow window(FilterHelpWindow::Topic::Residences, this);
    window.exec();
}

}  // namespace school::ui
