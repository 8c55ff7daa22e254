#include "school/ui/WohnortSuch.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "school/OriginFilters.h"
#include "school/ui/FilterHelpWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace school::ui {

namespace {

QComboBox* listOf(QWidget* parent, const QString& name, platform::db::Database* db, const QString& statement)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(320);
    if (db) {
        // The second column holds the names (ABez1).
        auto rs = db->openRecordset(statement);
        if (rs.ok())
            for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
                combo->addItem(r.value(1).toString());
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

}  // namespace

WohnortSuch::WohnortSuch(core::App& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    core::ui::MarkAsForm(this, QStringLiteral("WohnortSuch"));
    setWindowTitle(QStringLiteral("Wohnorte in der Auswahlbox selektieren"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    platform::db::Database* keys = app.db.KeyTablesDb.get();
    m_district = listOf(this, QStringLiteral("Combo0"), keys,
                        QStringLiteral("Select RBSchl, ABez1 From RBtabelle order by ABez1"));
    m_county = listOf(this, QStringLiteral("Combo1"), keys,
                      QStringLiteral("Select KreisSchl, ABez1 From Kreistabelle order by ABez1"));
    m_districtKey = new QLineEdit(this);
    m_districtKey->setObjectName(QStringLiteral("Text0"));
    m_districtKey->hide();
    m_countyKey = new QLineEdit(this);
    m_countyKey->setObjectName(QStringLiteral("Text1"));
    m_countyKey->hide();
    for (QComboBox* list : {m_district, m_county})
        list->installEventFilter(this);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Regierungsbezirk"), m_district);
    fields->addRow(QStringLiteral("Kreis"), m_county);

    struct Button {
        int number;
        const char16_t* caption;
        void (WohnortSuch::*action)();
    };
    const Button buttons[] = {
        {5, u"&Starten", &WohnortSuch::start},
        {4, u"&Häufig verwendete Wohnorte selektieren", &WohnortSuch::favourites},
        {3, u"&Zurücksetzen", &WohnortSuch::resetList},
        {1, u"H&ilfe", &WohnortSuch::help},
        {2, u"&Abbrechen", nullptr},
    };
    auto* row = new QHBoxLayout;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(u"roCommand" + QString::number(b.number));
        button->setAutoDefault(false);
        m_buttons[b.number] = button;
        row->addWidget(button);
        if (b.action)
            connect(button, &QPushButton::clicked, this, b.action);
        else
            connect(button, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(row);
    adjustSize();
    core::ui::CentreForm(this, parent);
}

QPushButton* WohnortSuch::roCommand(int number) const
{
    return number >= 1 && number <= 5 ? m_buttons[number] : nullptr;
}

bool WohnortSuch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == m_district)
            listLostFocus(0);
        else if (watched == m_county)
            listLostFocus(1);
    }
    return QDialog::eventFilter(watched, event);
}

void WohnortSuch::listLostFocus(int list)
{
    QComboBox* combo = list == 0 ? m_district : m_county;
    QLineEdit* key = list == 0 ? m_districtKey : m_countyKey;
    if (combo->currentText().isEmpty())
        return;
    key->clear();
    bool ambiguous = false;
    key->setText(ResolveListEntry(m_app, list == 0 ? QStringLiteral("Regierungsbezirk") : QStringLiteral("Kreis"),
                                  combo->currentText(), &ambiguous));
    if (ambiguous) {
        combo->setEditText(QString());
        combo->setFocus();
    }
}

void WohnortSuch::start()
{
    if (StartResidenceSearch(m_app, m_district->currentText(), m_districtKey->text(), m_county->currentText(),
                             m_countyKey->text()))
        done(QDialog::Accepted);
}

void WohnortSuch::favourites()
{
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
    FilterHelpWindow window(FilterHelpWindow::Topic::Residences, this);
    window.exec();
}

void WohnortSuch::reject()
{
}

}  // namespace school::ui
