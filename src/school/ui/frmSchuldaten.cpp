/*
 * Builds the window for the school's own data and the grid of its attached school forms. User
 * actions go to m_form, which holds the record and the view state; refresh then copies that state
 * back into the widgets. bindGrid fills and sets up the grid, and the hooks from setupGridHooks
 * answer its requests for texts, lists, checks and storing. A new grid row runs from insertRow
 * through validateCell and beforeStore to rowStored, or ends in cancelInsert, with m_adding,
 * m_typedSgl and m_pendingDescriptions holding its state meanwhile. Widgets, callbacks and hooks
 * must exist before m_form.Load and the first refresh.
 */
#include "school/ui/frmSchuldaten.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/FailureMessage.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/GridCommit.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "school/AttachedSchoolForms.h"
#include "school/SchoolDataPrintout.h"
#include "platform/db/JetValues.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace school::ui {

using platform::db::textOf;
using platform::grid::qt::DataGrid;

namespace {

const QString kPrompt = QStringLiteral("Bitte wählen Sie hier aus!");
const QString kSgl = QStringLiteral("SGL");
const QString kFsp = QStringLiteral("FSP");
// The two description columns are not read from the database. bindGrid adds them under these names
// and unboundValue computes their texts.
const QString kSglDescription = QStringLiteral("BeschreibungSGL");
const QString kFspDescription = QStringLiteral("BeschreibungFSP");
const QString kFachklasse = QStringLiteral("Fachklasse");

}  // namespace

// Without an evaluation check from the caller the window makes its own, and m_ownEvaluation is
// null otherwise. Members are initialised in the order of their declaration, so the class has to
// declare m_ownEvaluation before m_evaluation, and both of them and m_menus before m_form.
frmSchuldaten::frmSchuldaten(core::App& app, core::EvaluationProgramCheck* evaluation,
                             std::unique_ptr<SchoolDataMenus> menus, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_ownEvaluation(evaluation ? nullptr : std::make_unique<core::EvaluationLockCheck>(app)),
      m_evaluation(evaluation ? *evaluation : *m_ownEvaluation),
      m_menus(std::move(menus)),
      m_form(app, m_evaluation, m_menus.get())
{
    core::ui::MarkAsForm(this, QStringLiteral("frmSchuldaten"));
    setWindowTitle(QStringLiteral("Schuldaten"));
    build();
    // These callbacks let m_form reach the grid, the number box and the printout. They are set
    // before Load, so they are in place for whatever it calls.
    m_form.bindGrid = [this] { bindGrid(); };
    m_form.focusNumberBox = [this] { m_number->setFocus(); };
    m_form.printSchoolData = [this] {
        school::ShownSchoolData shown = school::ShownSchoolDataOf(m_form);
        // The number comes from the box, so the printout also carries one when no record exists
        // and refresh has put in the current school's number.
        shown.number = m_number->text();
        school::DruckeSchuldaten(m_app, shown);
    };
    setupGridHooks();

    // The load: centred over the main window, the layout, the address from
    // the directory.
    m_form.Load();
    // The size and then the centring depend on which frames are visible, which refresh decides, so
    // the order of these three steps matters.
    refresh();
    adjustSize();
    core::ui::CentreForm(this, parent);
}

frmSchuldaten::~frmSchuldaten() = default;

// The order matters: buildButtons connects the number box that buildAddress creates, and layOut
// places what all the others have made.
void frmSchuldaten::build()
{
    QGroupBox* addressBox = buildAddress();
    buildNote();
    QVBoxLayout* questions = buildQuestions();
    buildAttachedForms();
    buildButtons();
    layOut(addressBox, questions);
}

// A read-only box showing one column of the directory's record.
QLineEdit* frmSchuldaten::display(const QString& column, int width)
{
    auto* box = new QLineEdit(this);
    // The object name is also the key by which refresh looks up the record's column, so it has to
    // be the exact column name.
    box->setObjectName(column);
    box->setReadOnly(true);
    // A positive width is an upper limit in pixels for short codes; otherwise the box is at least
    // 300 pixels wide and may grow.
    if (width > 0)
        box->setMaximumWidth(width);
    else
        box->setMinimumWidth(300);
    // refresh fills and enables the boxes in this list, so a box made here needs no further code
    // to show its value.
    m_boxes.append(box);
    return box;
}

// The school's address from the directory, a caption per line.
QGroupBox* frmSchuldaten::buildAddress()
{
    auto* addressBox = new QGroupBox(this);
    auto* address = new QGridLayout(addressBox);
    // Not made with display: the user may type here unless the view locks it, and refresh sets its
    // text by a rule of its own.
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Text1(0)"));
    m_number->setMaximumWidth(90);
    int row = 0;
    auto line = [&](const QString& caption, const QList<QWidget*>& widgets) {
        address->addWidget(new QLabel(caption, this), row, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        // The row is advanced only here, after the caption has been placed in the same row.
        address->addLayout(h, row++, 1);
    };
    line(QStringLiteral("Schulnummer"), {m_number});
    line(QStringLiteral("Bezeichnung"), {display(QStringLiteral("B01AB1"))});
    line(QString(), {display(QStringLiteral("B01AB2"))});
    line(QString(), {display(QStringLiteral("B01AB3"))});
    line(QStringLiteral("Straße"), {display(QStringLiteral("B01STR"))});
    line(QStringLiteral("Ort"), {display(QStringLiteral("B01PLZ"), 60), display(QStringLiteral("B01ORT"))});
    line(QStringLiteral("Telefon"), {display(QStringLiteral("B01TVOR"), 70), display(QStringLiteral("B01TNR"))});
    line(QStringLiteral("Fax"), {display(QStringLiteral("B01FVOR"), 70), display(QStringLiteral("B01FNR"))});
    line(QStringLiteral("Internetadresse (URL)"), {display(QStringLiteral("B01URL"))});
    line(QStringLiteral("Schulträger"), {display(QStringLiteral("B01TART"), 40), display(QStringLiteral("B01TKUR"))});
    // Filled from the view's school form name and not from a column, so it stays out of m_boxes.
    m_formName = new QLineEdit(this);
    m_formName->setObjectName(QStringLiteral("txtSchulformname"));
    m_formName->setReadOnly(true);
    line(QStringLiteral("Schulform"), {display(QStringLiteral("B01SFKZ"), 40), m_formName});
    auto* northing = display(QStringLiteral("B01KoHo"), 80);
    // Replaces the column name given by display. refresh translates Text4(0) and Text4(1) back to
    // B01KoHo and B01KoRe, so a renamed box needs the same change there.
    northing->setObjectName(QStringLiteral("Text4(0)"));
    auto* easting = display(QStringLiteral("B01KoRe"), 80);
    easting->setObjectName(QStringLiteral("Text4(1)"));
    line(QString(), {display(QStringLiteral("B01STAT"), 30), display(QStringLiteral("B01SFN"), 40),
                     display(QStringLiteral("B01Schulart"), 30), northing, easting});
    return addressBox;
}

void frmSchuldaten::buildNote()
{
    m_note = new QGroupBox(this);
    m_noteText = new QLabel(m_note);
    m_noteText->setWordWrap(true);
    (new QVBoxLayout(m_note))->addWidget(m_noteText);
}

// Makes the list and its red prompt together and files both under the id. The prompt is not placed
// here; buildQuestions fetches it from m_prompts, which works only after this call.
QComboBox* frmSchuldaten::combo(SchoolDataCombo id, const QString& name)
{
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setMinimumWidth(260);
    m_combos.at(static_cast<size_t>(id)) = c;
    auto* prompt = new QLabel(kPrompt, this);
    prompt->setObjectName(u"lblAuswahl" + name);
    QPalette p = prompt->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    prompt->setPalette(p);
    m_prompts.at(static_cast<size_t>(id)) = prompt;
    // activated reports only the user's choice, not setCurrentIndex, so the refresh at the end
    // does not come back here. It is needed because the answer may change what other widgets show.
    connect(c, &QComboBox::activated, this, [this, id](int position) {
        m_form.ComboClicked(id, position);
        refresh();
    });
    return c;
}

// The object name carries the number of the id, and the same number is the slot in m_checks that
// refresh uses.
QCheckBox* frmSchuldaten::check(SchoolDataCheck id, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(u"Check1(" + QString::number(static_cast<int>(id)) + u')');
    m_checks.at(static_cast<size_t>(id)) = box;
    // clicked is not emitted by setChecked, so only a user's click reaches m_form.
    connect(box, &QCheckBox::clicked, this, [this, id](bool ticked) {
        m_form.CheckBoxClicked(id, ticked);
        refresh();
    });
    return box;
}

QGroupBox* frmSchuldaten::frame(int number, const QString& caption, const QList<QWidget*>& widgets)
{
    auto* f = new QGroupBox(caption, this);
    f->setObjectName(u"Frame" + QString::number(number));
    auto* v = new QVBoxLayout(f);
    for (QWidget* w : widgets)
        v->addWidget(w);
    // refresh shows and hides the frames by these numbers: 1, 2, 4 and 5. Lists 3 and 6 stand
    // outside a frame.
    m_frames[number] = f;
    return f;
}

// The survey's questions about the school.
QVBoxLayout* frmSchuldaten::buildQuestions()
{
    auto* questions = new QVBoxLayout;
    auto* checks = new QHBoxLayout;
    checks->addWidget(check(SchoolDataCheck::AllDay, QStringLiteral("Ganztagsschule")));
    checks->addWidget(check(SchoolDataCheck::Prison, QStringLiteral("JVA Schule")));
    checks->addWidget(check(SchoolDataCheck::Talent, QStringLiteral("Talentschule")));
    checks->addWidget(check(SchoolDataCheck::Bus, QStringLiteral("Teilnahme am BUS-Projekt")));
    checks->addStretch(1);
    questions->addLayout(checks);
    questions->addWidget(check(SchoolDataCheck::HauptschuleTrack, QStringLiteral("Hauptschulbildungsgang nach §132c SchG")));

    m_careLabel = new QLabel(QStringLiteral("Betreuung im offenen Ganztag wird ... "), this);
    auto* openAllDay = check(SchoolDataCheck::OpenAllDay, QStringLiteral("Offene Ganztagsschule"));
    // The entries of a braced list are evaluated from left to right, so combo has stored its
    // prompt before m_prompts.at(1) reads it. The frames below rely on the same order.
    questions->addWidget(frame(1, QString(), {openAllDay, m_careLabel, combo(SchoolDataCombo::Care, QStringLiteral("Combo1")),
                                              m_prompts.at(1)}));
    questions->addWidget(frame(2, QStringLiteral("Bilingualer Unterricht wird ..."),
                               {combo(SchoolDataCombo::Bilingual, QStringLiteral("Combo2")), m_prompts.at(2)}));
    questions->addWidget(frame(4, QStringLiteral("Internationale Kontakte ..."),
                               {combo(SchoolDataCombo::Contacts, QStringLiteral("Combo4")), m_prompts.at(4)}));
    questions->addWidget(frame(5, QStringLiteral("Konfessionelle Kooperation im Religionsunterricht nach BASS 12-05 Nr. 1 "
                                                 "Nummer 6 ist ..."),
                               {combo(SchoolDataCombo::Confession, QStringLiteral("Combo5")), m_prompts.at(5)}));
    m_reformLabel = new QLabel(QStringLiteral("Reformpädagogik"), this);
    questions->addWidget(m_reformLabel);
    questions->addWidget(combo(SchoolDataCombo::Reform, QStringLiteral("Combo6")));
    m_prompts.at(6)->hide();
    m_focusLabel = new QLabel(QStringLiteral("Hauptförderschwerpunkt"), this);
    m_focusCode = display(QStringLiteral("B01FSP"), 40);
    auto* focusLine = new QHBoxLayout;
    focusLine->addWidget(m_focusLabel);
    focusLine->addWidget(m_focusCode);
    focusLine->addWidget(combo(SchoolDataCombo::MainFocus, QStringLiteral("Combo3")));
    focusLine->addWidget(m_prompts.at(3));
    focusLine->addStretch(1);
    questions->addLayout(focusLine);
    questions->addStretch(1);
    return questions;
}

// The grid of attached school forms with its toolbar.
void frmSchuldaten::buildAttachedForms()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    m_insert = m_toolbar->addAction(QStringLiteral("Einfügen"));
    // ToolbarButton finds the action by this name, not by its visible text.
    m_insert->setObjectName(QStringLiteral("Einfügen"));
    m_insert->setToolTip(QStringLiteral("Satz einfügen"));
    m_cancel = m_toolbar->addAction(QStringLiteral("Abbrechen"));
    m_cancel->setObjectName(QStringLiteral("Abbrechen"));
    m_cancel->setToolTip(QStringLiteral("Einfügen abbrechen"));
    m_delete = m_toolbar->addAction(QStringLiteral("Löschen"));
    m_delete->setObjectName(QStringLiteral("Löschen"));
    m_delete->setToolTip(QStringLiteral("Satz löschen"));
    connect(m_insert, &QAction::triggered, this, &frmSchuldaten::insertRow);
    connect(m_cancel, &QAction::triggered, this, &frmSchuldaten::cancelInsert);
    connect(m_delete, &QAction::triggered, this, &frmSchuldaten::deleteRow);
    m_grid = new DataGrid(m_app.ui, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setCaption(QStringLiteral("Schulgliederung und genehmigte Förderschwerpunkte"));
    m_grid->setMinimumHeight(160);
}

void frmSchuldaten::buildButtons()
{
    m_read = new QPushButton(QStringLiteral("Daten aus Schuldatei lesen"), this);
    m_read->setObjectName(QStringLiteral("roCommand1"));
    m_print = new QPushButton(QStringLiteral("Erstellen PDF-Datei/Drucken Schuldaten"), this);
    m_print->setObjectName(QStringLiteral("roCommand2"));
    connect(m_read, &QPushButton::clicked, this, [this] {
        m_form.ReadButtonPressed();
        refresh();
    });
    connect(m_print, &QPushButton::clicked, this, [this] { m_form.PrintButtonPressed(); });
    // Emitted on Return as well as on leaving the box. The 0 is the index in the box's object
    // name, Text1(0).
    connect(m_number, &QLineEdit::editingFinished, this, [this] {
        m_form.Text1_LostFocus(0);
        refresh();
    });
}

void frmSchuldaten::layOut(QGroupBox* addressBox, QVBoxLayout* questions)
{
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(addressBox);
    left->addWidget(m_note);
    top->addLayout(left, 1);
    top->addLayout(questions, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_read);
    buttons->addWidget(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_toolbar);
    // The only part of this column with a stretch factor, so extra height goes to the grid.
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

// The key has to match the object name exactly, umlauts and case included; any other key gives
// null.
QAction* frmSchuldaten::ToolbarButton(const QString& key) const
{
    for (QAction* action : {m_insert, m_cancel, m_delete}) {
        if (action->objectName() == key)
            return action;
    }
    return nullptr;
}

void frmSchuldaten::Form_Activate()
{
    m_form.Activate();
    refresh();
    // Inside the main window the MDI frame is moved, otherwise the window itself. A widget
    // embedded in some other parent is not moved.
    QWidget* outer = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    // Only the height changes, x stays. The view gives it in twips, 1440 to the inch, so at 96 dpi
    // a value of 1440 becomes 96 pixels.
    if (outer->isWindow() || outer != this)
        outer->move(outer->x(), platform::ui::twipsToPixels(m_form.view().topTwips, logicalDpiY()));
}

bool frmSchuldaten::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        // Inside the main window the window is activated with its MDI frame.
        if (!m_activationHooked) {
            // The MDI frame may not be the parent yet at the first of these events. The flag is
            // set only after a successful connection, so the next event tries again and a second
            // connection is never made.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmSchuldaten::Form_Activate);
                m_activationHooked = true;
            }
        }
        break;
    case QEvent::WindowActivate:
        // The activation of a top-level window is passed on to its child widgets too. Without this
        // check a window inside the main window would run Form_Activate here as well as through
        // its frame.
        if (isWindow())
            Form_Activate();
        break;
    case QEvent::FocusIn:
        m_form.FormFocused();
        break;
    default:
        break;
    }
    // Each case ends here, so the base class still handles the events looked at above.
    return QWidget::event(event);
}

void frmSchuldaten::closeEvent(QCloseEvent* event)
{
    // Qt may deliver more than one close event; m_closed keeps the commit and m_form.Close to a
    // single run. It is set only after the commit succeeded, so a refused close can be tried
    // again.
    if (!m_closed) {
        // A row that cannot be stored keeps the window open with the row.
        if (!core::ui::CommitOrStop(m_app, m_grid)) {
            event->ignore();
            return;
        }
        m_form.Close();
        m_closed = true;
    }
    QWidget::closeEvent(event);
}

// One-way copy from m_form to the widgets, called after each action that may have changed the
// view. A value set directly in a widget is overwritten here unless m_form knows it.
void frmSchuldaten::refresh()
{
    const SchoolDataView& view = m_form.view();
    const SchoolRecord& record = m_form.record();
    // Without a record the current school's number is shown, so the box does not go empty.
    m_number->setText(record.exists() ? record.text(QStringLiteral("zSNR")) : m_app.school.CurrentSchoolNumber);
    m_number->setReadOnly(view.numberReadOnly);
    for (QLineEdit* box : std::as_const(m_boxes)) {
        // The two renamed boxes are mapped back to their columns; for the others the object name
        // is the column itself.
        const QString column = box->objectName() == u"Text4(0)"   ? QStringLiteral("B01KoHo")
                               : box->objectName() == u"Text4(1)" ? QStringLiteral("B01KoRe")
                                                                  : box->objectName();
        box->setText(record.text(column));
        box->setEnabled(view.detailBoxesEnabled);
    }
    m_formName->setText(view.schoolFormName);
    // The school form's name shows whole ("Weiterbildungskolleg"), not
    // scrolled to its end.
    m_formName->setMinimumWidth(core::ui::LineEditWidthFor(m_formName, view.schoolFormName));
    m_note->setTitle(view.noteCaption);
    m_noteText->setText(view.note);

    const SchoolDataLayout& layout = view.layout;
    m_frames[1]->setVisible(layout.careFrameVisible);
    Check(SchoolDataCheck::OpenAllDay)->setEnabled(layout.careFrameVisible);
    m_frames[2]->setVisible(layout.bilingualFrameVisible);
    m_frames[4]->setVisible(layout.contactsFrameVisible);
    m_frames[5]->setVisible(layout.confessionFrameVisible);
    Check(SchoolDataCheck::Prison)->setVisible(layout.prisonVisible);
    Check(SchoolDataCheck::HauptschuleTrack)->setVisible(layout.hauptschuleTrackVisible);
    Check(SchoolDataCheck::AllDay)->setVisible(layout.allDayVisible);
    Check(SchoolDataCheck::Talent)->setVisible(view.talentVisible);
    Check(SchoolDataCheck::Bus)->setVisible(view.busVisible);
    m_focusLabel->setVisible(layout.mainFocusVisible);
    // Needs both conditions: the layout must have a main focus at all, and the view must want its
    // code shown.
    m_focusCode->setVisible(layout.mainFocusVisible && view.focusCodeVisible);
    m_reformLabel->setVisible(view.reformVisible);
    m_careLabel->setVisible(view.careLabelsVisible);
    // The box sits in frame 1, so it depends on the frame's flag in addition to the one for the
    // care labels.
    Check(SchoolDataCheck::OpenAllDay)->setVisible(view.careLabelsVisible && layout.careFrameVisible);
    m_toolbar->setVisible(layout.gridAcceptsInput);
    m_grid->setEnabled(layout.gridAcceptsInput);
    for (int i = 0; i < 6; ++i) {
        // Signals are blocked so that copying the state in stays one-way and is not answered like
        // a tick by the user.
        QSignalBlocker block(m_checks.at(static_cast<size_t>(i)));
        m_checks.at(static_cast<size_t>(i))->setChecked(view.ticked.at(static_cast<size_t>(i)));
    }
    // The ids of the lists count from 1 to 6, like Combo1 to Combo6; slot 0 is not used here.
    for (int i = 1; i <= 6; ++i) {
        const SchoolDataComboView& c = view.combos.at(static_cast<size_t>(i));
        QComboBox* box = m_combos.at(static_cast<size_t>(i));
        QSignalBlocker block(box);
        QStringList shown;
        for (int k = 0; k < box->count(); ++k)
            shown.append(box->itemText(k));
        // The entries are replaced only when they differ, so an ordinary refresh does not rebuild
        // a list that is already right.
        if (shown != c.items) {
            box->clear();
            box->addItems(c.items);
        }
        // A position beyond the list selects nothing: position 4 in a list of three entries
        // becomes -1.
        box->setCurrentIndex(c.position < box->count() ? c.position : -1);
        box->setEnabled(c.enabled && !c.locked);
        // Only these three lists have a visibility of their own. Lists 2, 4 and 5 appear and
        // vanish with their frames.
        if (i == static_cast<int>(SchoolDataCombo::MainFocus))
            box->setVisible(c.visible && layout.mainFocusVisible);
        else if (i == static_cast<int>(SchoolDataCombo::Reform))
            box->setVisible(view.reformVisible);
        else if (i == static_cast<int>(SchoolDataCombo::Care))
            box->setVisible(view.careLabelsVisible);
        m_prompts.at(static_cast<size_t>(i))->setVisible(c.promptVisible);
    }
    core::ui::SetComboDropWidth(m_combos.at(static_cast<size_t>(SchoolDataCombo::MainFocus)), 200,
                                platform::ui::ScaleMode::Pixel);
}

// --- the attached school forms ---------------------------------------------------------

void frmSchuldaten::bindGrid()
{
    const core::SchoolContext& school = m_app.school;
    const QString formKey = m_form.formKey();
    // The setup depends on the school and the school form, so columns, captions, widths and
    // editing are all set again on each call.
    const AttachedFormsGridSetup setup = AttachedFormsGrid(school, formKey);
    platform::db::Database* db = setup.source == AttachedFormsSource::KeyTables ? m_app.db.KeyTablesDb.get()
                                                                                : m_app.db.SchoolDirectoryDb.get();
    // Drawing is held until resumeDrawing below, so the half-configured grid is not painted. An
    // early return added in between would leave it suspended.
    m_grid->suspendDrawing();
    m_grid->setAllowAddNew(false);
    // Without an open database nothing is bound, but the columns and buttons are still set up; a
    // failed read is reported.
    if (db)
        core::ShowReadFailureOf(m_app, m_grid->bind(*db, setup.statement, setup.params));
    // Either the statement delivers this column or an unbound one takes its place. The index
    // check, here and for the descriptions, prevents a second copy when the column is already
    // there.
    if (!setup.fachklasseBound && m_grid->model().columnIndex(kFachklasse) < 0)
        m_grid->addUnboundColumn(kFachklasse);
    if (m_grid->model().columnIndex(kSglDescription) < 0)
        m_grid->addUnboundColumn(kSglDescription);
    if (m_grid->model().columnIndex(kFspDescription) < 0)
        m_grid->addUnboundColumn(kFspDescription);
    m_grid->setColumnCaption(kSgl, setup.sglCaption);
    m_grid->setColumnWidthTwips(kSgl, setup.sglWidthTwips);
    m_grid->setColumnWidthTwips(kFsp, setup.fspWidthTwips);
    if (setup.fachklasseBound)
        m_grid->setColumnCaption(kFachklasse, QStringLiteral("Fachklasse"));
    m_grid->setColumnCaption(kSglDescription, setup.sglDescriptionCaption);
    m_grid->setColumnCaption(kFspDescription, setup.fspDescriptionCaption);
    m_grid->setColumnWidthTwips(kSglDescription, setup.descriptionWidthTwips);
    m_grid->setColumnWidthTwips(kFspDescription, setup.descriptionWidthTwips);
    // The descriptions are computed from the codes in the row, so typing into them would have
    // nowhere to go.
    m_grid->setColumnReadOnly(kSglDescription, true);
    m_grid->setColumnReadOnly(kFspDescription, true);
    // The names of the school's forms and focuses are shown whole.
    m_grid->widenColumnToTexts(kSglDescription);
    m_grid->widenColumnToTexts(kFspDescription);
    // Runs after the unbound columns have been added, so they are covered too. Visibility is set
    // both ways, which brings back a column hidden by an earlier setup.
    for (const platform::grid::GridColumn& column : m_grid->model().columns())
        m_grid->setColumnVisible(column.name, !setup.hiddenColumns.contains(column.name, Qt::CaseInsensitive));
    m_grid->setCaption(setup.gridCaption);
    m_grid->setCaptionVisible(true);
    m_grid->setMinimumWidth(platform::ui::twipsToPixels(setup.gridWidthTwips, logicalDpiX()));
    m_grid->setHighlightColours(palette().color(QPalette::Button), palette().color(QPalette::ButtonText));
    // The office's own course marks of the college with its own rules are
    // key-table rows: shown, but not changed here.
    const bool editable = AttachedFormsAcceptInput(school) && setup.source == AttachedFormsSource::SchoolDirectory;
    m_grid->setAllowEdit(editable);
    m_grid->setAllowDelete(false);  // only the toolbar's "Löschen" deletes, after its question
    m_insert->setEnabled(editable);
    // Only a row begun by insertRow can be cancelled, and insertRow enables the button itself.
    m_cancel->setEnabled(false);
    m_grid->resumeDrawing();
    // Has to follow setAllowEdit, because the delete button's state is taken from the model's
    // allowEdit.
    updateDeleteButton();
}

// Depends on the row count, so it is called again after binding, adding, cancelling and deleting.
void frmSchuldaten::updateDeleteButton()
{
    m_delete->setEnabled(m_grid->rowCount() > 0 && m_grid->model().allowEdit);
}

// Run once from the constructor. The hooks ask for the school and the form key at each call
// instead of capturing them, so they stay right when bindGrid sets the grid up anew.
void frmSchuldaten::setupGridHooks()
{
    // Changes only what an SGL cell displays; the value in the row keeps its stored form. Other
    // columns pass through unchanged.
    m_grid->model().shownText = [this](int, int column, const QString& text) {
        return m_grid->model().column(column).name.compare(kSgl, Qt::CaseInsensitive) == 0
                   ? ShownSgl(m_app.school, text)
                   : text;
    };
    m_grid->unboundValue = [this](int row, const QString& column) -> QVariant {
        if (column == kSglDescription)
            return SglDescription(m_app, textOf(m_grid->cellValue(row, kSgl)));
        // The statement may come without an FSP column; the description then falls through to the
        // empty value at the end.
        if (column == kFspDescription && m_grid->model().columnIndex(kFsp) >= 0)
            return FspDescription(m_app, textOf(m_grid->cellValue(row, kFsp)));
        return {};
    };
    m_grid->cellList = [this](int, int column, platform::grid::qt::DropDownList& list) {
        const QString name = m_grid->model().column(column).name;
        std::optional<AttachedFormsList> source;
        if (name.compare(kSgl, Qt::CaseInsensitive) == 0)
            source = SglList(m_app.school, m_form.formKey());
        else if (name.compare(kFsp, Qt::CaseInsensitive) == 0)
            source = FspList(m_app.school, m_form.formKey());
        // Columns other than SGL and FSP have no list, so the grid's request is left unanswered.
        if (!source)
            return;
        // The lists come from the key tables even when the grid's own rows come from the school
        // directory.
        list.db = m_app.db.KeyTablesDb.get();
        list.statement = source->statement;
        list.params = source->params;
        list.listWidthTwips = source->listWidthTwips;
        list.columnWidthsTwips = source->columnWidthsTwips;
    };
    m_grid->pickCommits = [this](int, int column) {
        const QString name = m_grid->model().column(column).name;
        return PickCommits(m_app.school, name.compare(kSgl, Qt::CaseInsensitive) == 0);
    };
    m_grid->validateCell = [this](int row, const QString& column, QVariant& value) {
        const bool sgl = column.compare(kSgl, Qt::CaseInsensitive) == 0;
        const bool fsp = column.compare(kFsp, Qt::CaseInsensitive) == 0;
        // Other columns are accepted without a check.
        if (!sgl && !fsp)
            return true;
        platform::grid::GridModel& model = m_grid->model();
        AttachedFormRow context;
        // The grid counts rows from 1 and the model from 0, so grid row 3 is asked about as model
        // row 2.
        context.adding = model.isNewRow(row - 1);
        // The SGL confirmed earlier in the new row, so that a check of its FSP can take it into
        // account.
        context.typedSgl = m_typedSgl;
        // Only an existing row has stored values to compare with; for a new one both fields stay
        // empty.
        if (!context.adding) {
            context.storedSgl = textOf(m_grid->cellValue(row, kSgl));
            context.storedFsp = model.columnIndex(kFsp) >= 0 ? textOf(m_grid->cellValue(row, kFsp)) : QString();
        }
        QString text = textOf(value);
        const auto refusal = sgl ? ValidateSgl(m_app, m_form.formKey(), context, text)
                                 : ValidateFsp(m_app, m_form.formKey(), context, text);
        if (refusal) {
            // The message is shown here, and false tells the grid that the value was not accepted.
            ShowRefusal(m_app, *refusal);
            return false;
        }
        // Written back as text, in the form the check left it in.
        value = text;
        if (context.adding) {
            const int descriptionColumn = model.columnIndex(sgl ? kSglDescription : kFspDescription);
            if (sgl)
                m_typedSgl = text;
            if (descriptionColumn >= 0)
                m_pendingDescriptions.insert(descriptionColumn,
                                             sgl ? SglDescription(m_app, text) : FspDescription(m_app, text));
            showPendingDescriptions();
        }
        return true;
    };
    m_grid->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) -> platform::Status {
        // A new row whose FSP cell was never confirmed is checked as an
        // empty one before it is stored: the grid stores no empty row.
        if (adding && !values.contains(kFsp) && m_grid->model().columnIndex(kFsp) >= 0
            && !AttachedFormsGrid(m_app.school, m_form.formKey()).hiddenColumns.contains(kFsp)) {
            QString empty;
            AttachedFormRow context{true, {}, {}, m_typedSgl};
            if (const auto refusal = ValidateFsp(m_app, m_form.formKey(), context, empty)) {
                ShowRefusal(m_app, *refusal);
                // Error number 0 marks a refusal that has already been shown; the rowError handler
                // below stays silent for it.
                return platform::Error{0, QStringLiteral("refused")};
            }
        }
        QVariant snr = values.value(QStringLiteral("SNR"));
        QVariant sgl = values.value(kSgl);
        CompleteAttachedFormRow(m_app.school, adding, snr, sgl);
        // SNR is written only into a new row; an existing one keeps the number it has.
        if (adding)
            values.insert(QStringLiteral("SNR"), snr);
        // SGL is written back only if it was among the values to store, so changing just the FSP
        // does not add SGL to the update.
        if (values.contains(kSgl))
            values.insert(kSgl, sgl);
        return {};
    };
    connect(m_grid, &DataGrid::rowStored, this, [this](int, bool wasNew) {
        // A changed existing row needs no follow-up; the steps below end the adding of a new one.
        if (!wasNew)
            return;
        m_adding = false;
        m_grid->setAllowAddNew(false);
        // Reads the rows again after adding is switched off, so the new row appears as a stored
        // one and its descriptions come from unboundValue.
        core::ShowReadFailureOf(m_app, m_grid->refresh());
        m_cancel->setEnabled(false);
        AfterAttachedFormAdded(m_app);
        updateDeleteButton();
    });
    connect(m_grid, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction, const platform::Error& error) {
        if (error.number == 0)
            return;  // a refused value, already told
        m_app.ui.show({u"Fehler beim Speichern des Satzes, Fehler = " + QString::number(error.number) + u": "
                           + error.description,
                       QStringLiteral("Fehler"), platform::ui::Icon::Critical});
    });
}

// Puts the descriptions kept so far into the new row, both of them each time. Confirming the FSP
// therefore also sets the SGL's description again.
void frmSchuldaten::showPendingDescriptions()
{
    for (auto it = m_pendingDescriptions.cbegin(); it != m_pendingDescriptions.cend(); ++it)
        m_grid->model().setPendingDisplayValue(it.key(), it.value());
}

void frmSchuldaten::insertRow()
{
    // Asked before anything else, so a refusal leaves the grid and the flags untouched.
    if (core::RefuseWhileEvaluationRuns(m_app, m_evaluation))
        return;
    const bool yes = m_app.ui.show({QStringLiteral("Neuen Satz einfügen, sind Sie sicher?"), QStringLiteral("Einfügen"),
                                    platform::ui::Icon::Question, platform::ui::Buttons::YesNo, 1})
                     == platform::ui::Answer::Yes;
    if (!yes)
        return;
    m_adding = true;
    m_form.AttachedFormsChanged();
    // Leftovers of an earlier insert would otherwise count as this row's SGL in the checks and
    // show as its descriptions.
    m_typedSgl.clear();
    m_pendingDescriptions.clear();
    // Only this one row can be entered: adding ends with it.
    m_grid->setAllowAddNew(true);
    // If the row cannot be begun, the flag and the permission to add are taken back, and
    // "Abbrechen" stays disabled.
    if (m_grid->beginNewRow().ok()) {
        m_cancel->setEnabled(true);
    } else {
        m_adding = false;
        m_grid->setAllowAddNew(false);
    }
}

void frmSchuldaten::cancelInsert()
{
    if (core::RefuseWhileEvaluationRuns(m_app, m_evaluation))
        return;
    // Without a row begun by insertRow there is nothing to drop.
    if (!m_adding)
        return;
    // The typed row is dropped before the rows are read again, so only stored rows remain. The
    // flag and the buttons then return to their state before insertRow.
    m_grid->abandonNewRow();
    m_grid->setAllowAddNew(false);
    core::ShowReadFailureOf(m_app, m_grid->refresh());
    m_adding = false;
    m_cancel->setEnabled(false);
    updateDeleteButton();
}

void frmSchuldaten::deleteRow()
{
    if (core::RefuseWhileEvaluationRuns(m_app, m_evaluation))
        return;
    const int row = m_grid->currentRow();
    // Grid rows run from 1 to rowCount, so with four rows 1 to 4 pass. No current row, or a row
    // not yet stored at the end, leaves without a question.
    if (row < 1 || row > m_grid->rowCount())
        return;
    const bool yes = m_app.ui.show({QStringLiteral("Datensatz löschen, sind Sie sicher?"), QStringLiteral("Löschen"),
                                    platform::ui::Icon::Question, platform::ui::Buttons::YesNo, 1})
                     == platform::ui::Answer::Yes;
    if (!yes)
        return;
    // Deleting is allowed just for this one call and withdrawn before the result is looked at, so
    // it is off again on failure too.
    m_grid->setAllowDelete(true);
    // The model counts from 0, so grid row 1 is removed as model row 0.
    const auto removed = m_grid->model().removeRows({row - 1});
    m_grid->setAllowDelete(false);
    if (!removed.ok()) {
        m_app.ui.show({u"Fehler beim Löschen des Satzes, Fehler = " + QString::number(removed.error().number) + u": "
                           + removed.error().description,
                       QStringLiteral("Fehler"), platform::ui::Icon::Critical});
        return;
    }
    // Reached only after a successful delete; a failed one has returned above with its message and
    // changes nothing in m_form.
    m_form.AttachedFormsChanged();
    updateDeleteButton();
    // rowCount is read after the removal, so the number of remaining rows is passed on, 0 when the
    // last one was deleted.
    AfterAttachedFormsDeleted(m_app, m_grid->rowCount());
}

}  // namespace school::ui
