/*
 * Shows one school of the school directory at a time and lets the user narrow, step through and
 * print the result. The filter handlers build a DirectoryFilter and hand it to bindTo, which
 * replaces the recordset, goes back to position 0 and has showRow fill the boxes. applyFilter and
 * allSchools also keep the filter in m_filter for the printout and count the result into m_count,
 * while numberChanged leaves m_filter as it was. m_quiet is raised while code changes the lists or
 * the number box, so that their handlers return early. The constructor binds the logged-in school;
 * the filter lists are filled by activate on the first show.
 */
#include "school/ui/frmSchulVerz.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace school::ui {

namespace {

// A column's place here is its index in m_fields. The labels in the constructor and the reads in
// currentAddress use the same numbers, for instance 3 for Schulnr and 6 for Ort, so a new order
// has to be made in all three.
const char16_t* const kBound[7] = {u"ABez1", u"ABez2", u"ABez3", u"Schulnr", u"Strasse", u"PLZ", u"Ort"};

// One box of the lower group. index is its slot in m_more, while the order of the table decides
// the order of the rows on the form.
struct MoreField {
    int index;
    const char16_t* caption;  // empty: hidden
    const char16_t* column;   // empty: derived
};

// Slot 4 is not listed, so m_more[4] stays null and Text2(4) returns null. Boxes 5, 7, 8 and 13
// are hidden and only hold the keys from which showRow derives the texts of 9 to 12.
const MoreField kMore[] = {
    {0, u"Telefon:", u"TelVorw"},     {1, u"", u"Telefon"},        {2, u"Fax:", u"FaxVorw"},
    {3, u"", u"Fax"},                 {14, u"Internetadresse:", u"URL"}, {9, u"Schulträger:", u""},
    {12, u"Schulform:", u""},         {6, u"Schulgliederung:", u"Schulgliederung"},
    {10, u"öffentl./privat:", u""},   {11, u"Ganztagsschule:", u""}, {5, u"", u"SF"},
    {7, u"", u"OeffPri"},             {8, u"", u"Ganztagsbetrieb"},  {13, u"", u"SchulträgerNr"},
};

// Read-only instead of disabled, so the text can still be selected and copied.
QLineEdit* lockedBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setMinimumWidth(280);
    return box;
}

}  // namespace

frmSchulVerz::frmSchulVerz(core::App& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    core::ui::MarkAsForm(this, QStringLiteral("frmSchulVerz"));
    setWindowTitle(QStringLiteral("Schuladressen"));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    for (const char16_t* key : {u"Erste Schule", u"Zurück", u"Weiter", u"Letzte Schule", u"Drucken", u"Exit"}) {
        QAction* action = m_toolbar->addAction(QString::fromUtf16(key));
        // toolbarClicked compares this name with its own literals, so a changed entry in the list
        // above has to be changed there as well.
        action->setObjectName(QString::fromUtf16(key));
    }
    connect(m_toolbar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { toolbarClicked(action->objectName()); });

    m_caption = lockedBox(this, QStringLiteral("Text5"));
    auto* fields = new QFormLayout;
    static const char16_t* const labels[7] = {u"Name:", u"", u"", u"Schulnummer:", u"Straße:", u"PLZ:", u"Ort:"};
    for (int i = 0; i < 7; ++i) {
        m_fields[i] = lockedBox(this, u"Text1(" + QString::number(i) + u')');
        fields->addRow(QString::fromUtf16(labels[i]), m_fields[i]);
    }
    for (const MoreField& f : kMore) {
        QLineEdit* box = lockedBox(this, u"Text2(" + QString::number(f.index) + u')');
        m_more[f.index] = box;
        // An empty caption normally hides the box. Boxes 1 and 3 are the exception: they get a row
        // without a caption below the Telefon and Fax rows.
        if (f.caption[0])
            fields->addRow(QString::fromUtf16(f.caption), box);
        else if (f.index == 1 || f.index == 3)
            fields->addRow(QString(), box);
        else
            box->hide();
    }

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Text3"));
    // The same length at which numberChanged starts its search, so the sixth character triggers it
    // and a seventh cannot be typed.
    m_number->setMaxLength(6);
    m_places = new QComboBox(this);
    m_places->setObjectName(QStringLiteral("Combo2"));
    m_postcodes = new QComboBox(this);
    m_postcodes->setObjectName(QStringLiteral("Combo3"));
    m_forms = new QComboBox(this);
    m_forms->setObjectName(QStringLiteral("Combo5"));
    m_all = new QPushButton(QStringLiteral("&Alle Schulen"), this);
    m_all->setObjectName(QStringLiteral("roCommand1(2)"));
    auto* filters = new QFormLayout;
    filters->addRow(QStringLiteral("Schulnummer"), m_number);
    filters->addRow(QStringLiteral("Ort"), m_places);
    filters->addRow(QStringLiteral("PLZ / Ort"), m_postcodes);
    filters->addRow(QStringLiteral("Schulform"), m_forms);
    filters->addRow(QString(), m_all);

    auto* columns = new QGridLayout;
    columns->addLayout(fields, 0, 0);
    columns->addLayout(filters, 0, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    // Set as the layout's menu bar, the toolbar sits at the top edge outside the layout's margins.
    layout->setMenuBar(m_toolbar);
    layout->addWidget(m_caption);
    layout->addLayout(columns);

    connect(m_places, &QComboBox::activated, this, &frmSchulVerz::placeChosen);
    connect(m_postcodes, &QComboBox::activated, this, &frmSchulVerz::postcodeChosen);
    connect(m_forms, &QComboBox::activated, this, &frmSchulVerz::schoolFormChosen);
    // Unlike the lists' activated signal, textChanged is also emitted when code changes the box.
    // The handlers therefore clear the box with m_quiet set.
    connect(m_number, &QLineEdit::textChanged, this, &frmSchulVerz::numberChanged);
    connect(m_all, &QPushButton::clicked, this, &frmSchulVerz::allSchools);

    // The first result: the logged-in school.
    bindTo(CurrentSchoolFilter(app));
    // bindTo touches neither the caption nor m_filter. The caption is set here, and m_filter keeps
    // its default until a list or "Alle Schulen" is used.
    m_caption->setText(CurrentSchoolFilter(app).caption);
    core::ui::CentreForm(this, parent);
}

// Defined here because the header only declares Recordset, and the unique_ptr needs the complete
// type to delete it.
frmSchulVerz::~frmSchulVerz() = default;

void frmSchulVerz::showEvent(QShowEvent* event)
{
    // Later shows, such as after minimising, skip activate, so the chosen filter and the position
    // survive them.
    QWidget::showEvent(event);
    if (!m_activated)
        activate();
}

// Fills the three filter lists and hooks the closing on loss of activation. m_activated is set
// first, so this runs once per window.
void frmSchulVerz::activate()
{
    m_activated = true;
    m_count = 0;
    setWindowTitle(u"Schuladressen - Datenbank: " + m_app.paths.SchoolDirectoryDbPath);
    // Keeps the list handlers from filtering while the lists are emptied and filled.
    m_quiet = true;
    m_places->clear();
    m_places->addItems(DirectoryPlaces(m_app));
    m_postcodes->clear();
    m_postcodes->addItems(DirectoryPostcodeEntries(m_app));
    m_forms->clear();
    m_forms->addItems(DirectorySchoolFormNames(m_app));
    m_quiet = false;
    showRow();
    // Switching to another window closes this one.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    // Only the step from active to not active counts. A change from active and
                    // maximised to merely maximised closes the window; a change of size while it
                    // stays active does not.
                    if ((before & Qt::WindowActive) && !(now & Qt::WindowActive) && !m_printing)
                        deactivated();
                });
}

void frmSchulVerz::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Covers the window standing on its own; inside the main window isWindow() is false and the
    // connection made in activate does this work. ActivationChange is sent for gaining and for
    // losing activation, hence the check of isActiveWindow.
    if (event->type() == QEvent::ActivationChange && isWindow() && m_activated && !m_printing && !isActiveWindow())
        deactivated();
}

void frmSchulVerz::deactivated()
{
    // Unloaded once the event that deactivated it is over.
    QWidget* outer = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    // With outer as the context object the timer call is dropped if the window is destroyed before
    // it fires.
    QTimer::singleShot(0, outer, [outer] { outer->close(); });
}

// Opens the filter's statement and shows its first row. Without a database, or when the statement
// fails, m_rows stays null and showRow empties the boxes. Caption, m_count and m_filter are left
// to the caller.
void frmSchulVerz::bindTo(const DirectoryFilter& source)
{
    m_rows.reset();
    m_position = 0;
    if (platform::db::Database* db = m_app.db.SchoolDirectoryDb.get()) {
        auto rs = db->openRecordset(source.statement, source.params);
        if (rs.ok())
            m_rows = std::move(rs.value());
    }
    showRow();
}

void frmSchulVerz::showRow()
{
    // False for a missing or empty result; value() then returns an empty text for each column, so
    // no text of the previous school remains.
    const bool onRow = m_rows && !m_rows->eof() && !m_rows->bof();
    auto value = [&](const char16_t* column) {
        const QVariant v = onRow ? m_rows->value(QString::fromUtf16(column)) : QVariant();
        return v.isNull() ? QString() : v.toString();
    };
    for (int i = 0; i < 7; ++i)
        m_fields[i]->setText(value(kBound[i]));
    for (const MoreField& f : kMore)
        if (f.column[0])
            m_more[f.index]->setText(value(f.column));
    // Has to come after the loop above: the keys are read back from the hidden boxes, which must
    // already hold this row's values.
    const DerivedSchoolFields derived = DeriveSchoolFields(m_app, m_more[5]->text(), m_more[7]->text(),
                                                           m_more[8]->text(), m_more[13]->text());
    m_more[12]->setText(derived.schoolFormName);
    m_more[11]->setText(derived.allDay);
    m_more[10]->setText(derived.ownership);
    m_more[9]->setText(derived.authority);
}

// The common end of the three list handlers. The caption is set twice, first plain and then with
// the number of schools, once CountSchools has returned.
void frmSchulVerz::applyFilter(const DirectoryFilter& filter)
{
    core::BusyScope busy(m_app.ui);
    m_filter = filter;
    m_count = 0;
    m_caption->setText(filter.caption);
    bindTo(filter);
    m_count = CountSchools(m_app, filter);
    m_caption->setText(CountedCaption(filter.caption, m_count));
}

// Place and postcode exclude each other, so choosing a place resets the postcode list and the
// number. The school form stays and narrows the place further: with a form already chosen, the
// filter gets both place and form.
void frmSchulVerz::placeChosen(int index)
{
    if (m_quiet || index <= 0)
        return;
    m_quiet = true;
    m_postcodes->setCurrentIndex(0);
    m_number->clear();
    m_quiet = false;
    DirectorySelection s;
    s.place = m_places->currentText();
    // Entry 0 of a list stands for no choice, so it leaves the name empty and no key is looked up.
    s.formName = m_forms->currentIndex() > 0 ? m_forms->currentText() : QString();
    s.formKey = s.formName.isEmpty() ? QString() : SchoolFormKeyOfName(m_app, s.formName);
    applyFilter(DirectoryFilterFor(DirectoryTrigger::Place, s));
}

// The counterpart of placeChosen: the place list is reset instead, and a chosen school form is
// again combined.
void frmSchulVerz::postcodeChosen(int index)
{
    if (m_quiet || index <= 0)
        return;
    m_quiet = true;
    m_places->setCurrentIndex(0);
    m_number->clear();
    m_quiet = false;
    DirectorySelection s;
    s.postcodeEntry = m_postcodes->currentText();
    s.formName = m_forms->currentIndex() > 0 ? m_forms->currentText() : QString();
    s.formKey = s.formName.isEmpty() ? QString() : SchoolFormKeyOfName(m_app, s.formName);
    applyFilter(DirectoryFilterFor(DirectoryTrigger::PostcodePlace, s));
}

// Keeps place and postcode and passes on what is chosen there. At most one of the two is set,
// because each of their handlers resets the other.
void frmSchulVerz::schoolFormChosen(int index)
{
    if (m_quiet || index <= 0)
        return;
    m_quiet = true;
    m_number->clear();
    m_quiet = false;
    DirectorySelection s;
    s.formName = m_forms->currentText();
    s.formKey = SchoolFormKeyOfName(m_app, s.formName);
    s.place = m_places->currentIndex() > 0 ? m_places->currentText() : QString();
    s.postcodeEntry = m_postcodes->currentIndex() > 0 ? m_postcodes->currentText() : QString();
    applyFilter(DirectoryFilterFor(DirectoryTrigger::SchoolForm, s));
}

void frmSchulVerz::numberChanged(const QString& text)
{
    // Five characters do nothing yet. Shortening a complete number does nothing either, so the
    // school found stays on show.
    if (m_quiet || text.size() < 6)
        return;
    core::BusyScope busy(m_app.ui);
    resetLists();
    const DirectoryFilter number = SchoolNumberFilter(text);
    bindTo(number);  // the printout's statement stays
    // Set without counting. "Drucken" then asks no question about all schools and prints the one
    // shown.
    m_count = 1;
    m_caption->setText(number.caption);
}

void frmSchulVerz::allSchools()
{
    m_filter = AllSchoolsFilter();
    bindTo(m_filter);
    m_count = CountSchools(m_app, m_filter);
    m_caption->setText(QString::number(m_count) + u" Schulen");
    m_quiet = true;
    m_number->clear();
    m_quiet = false;
    // Called outside the quiet section above, since resetLists sets and clears m_quiet itself.
    resetLists();
}

// Leaves m_quiet false whatever it was before, so it must not be called in the middle of another
// quiet section. A list without entries gets -1, as it has no entry 0.
void frmSchulVerz::resetLists()
{
    m_quiet = true;
    for (QComboBox* list : {m_places, m_postcodes, m_forms})
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    m_quiet = false;
}

void frmSchulVerz::moveTo(int position)
{
    if (!m_rows || position < 0)
        return;
    // m_position and the boxes follow only when the recordset accepted the move; otherwise both
    // stay on the old school.
    if (m_rows->setAbsolutePosition(position).ok()) {
        m_position = position;
        showRow();
    }
}

// Reads the boxes, not the recordset, so the printed address is the one on screen. Without a row
// the fields are empty.
SchoolAddress frmSchulVerz::currentAddress() const
{
    SchoolAddress s;
    s.Schulnr = m_fields[3]->text();
    s.ABez1 = m_fields[0]->text();
    s.ABez2 = m_fields[1]->text();
    s.ABez3 = m_fields[2]->text();
    s.Strasse = m_fields[4]->text();
    s.PLZ = m_fields[5]->text();
    s.Ort = m_fields[6]->text();
    s.TelVorw = m_more[0]->text();
    s.Telefon = m_more[1]->text();
    s.FaxVorw = m_more[2]->text();
    s.Fax = m_more[3]->text();
    return s;
}

void frmSchulVerz::toolbarClicked(const QString& key)
{
    const int rows = m_rows ? m_rows->recordCount() : 0;
    if (key == u"Erste Schule") {
        if (rows > 0)
            moveTo(0);
    } else if (key == u"Letzte Schule") {
        // Positions count from 0, so the last of 25 rows is 24.
        if (rows > 0)
            moveTo(rows - 1);
    } else if (key == u"Weiter") {
        if (rows > 1)
            moveTo(NextSchool(m_position, m_count));
    } else if (key == u"Zurück") {
        if (rows > 1)
            moveTo(PreviousSchool(m_position, rows));
    } else if (key == u"Drucken") {
        // Stays false without a question when m_count is 0 or 1, which includes the logged-in
        // school shown at the start.
        bool all = false;
        if (m_count > 1)
            all = m_app.ui.show({u"Möchten Sie alle " + QString::number(m_count) + u" Schulen drucken?",
                                 QStringLiteral("Drucken"), platform::ui::Icon::Question,
                                 platform::ui::Buttons::YesNo})
                  == platform::ui::Answer::Yes;
        // Held during the whole call, so that a dialog opened in it can take the activation
        // without closing this window.
        m_printing = true;
        PrintSchoolAddresses(m_app, all, currentAddress(), m_filter);
        m_printing = false;
    } else if (key == u"Exit") {
        // Inside the main window the MDI frame has to be closed; closing only the widget would
        // leave an empty frame behind.
        QWidget* outer = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        outer->close();
    }
}

}  // namespace school::ui
