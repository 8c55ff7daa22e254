/*
 * Shows the master data of the school in a read-only window. The constructor builds the controls
 * once at fixed places and files them in maps by number, name or key. Each activation then fetches
 * a fresh view into m_view, which display() spreads over the controls and buildGrid() turns into
 * the list of further school forms. The maps tie the two halves together: a number, name, key or
 * check box text used when placing must be the same when filling. fitHeight() shortens the window
 * for small screens, and later activations keep that height.
 */
#include "evaluation/ui/frmSchuldaten.h"

#include <algorithm>

#include "core/App.h"
#include "core/ui/TwipsLabels.h"
#include "core/ui/WindowHelpers.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationServices.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace evaluation::ui {

namespace {

using core::ui::TwipsToPixels;

const char* const kGrey = "QLineEdit { background-color: rgb(192, 192, 192); }";

}  // namespace

// At 15 twips to the pixel the window starts as 762 by 800 pixels. buildGrid() may widen it later
// and fitHeight() may lower it. No data is read here; the fields stay empty until the first
// activation.
frmSchuldaten::frmSchuldaten(Evaluation& ev, QWidget* parent) : QWidget(parent), m_ev(ev)
{
    core::ui::MarkAsForm(this, QStringLiteral("frmSchuldaten"));
    setWindowTitle(QStringLiteral("Schuldaten"));
    setFixedSize(TwipsToPixels(11430), TwipsToPixels(12000));
    placeAddress();
    placeFlags();
    placeQuestions();
    placeAuthority();
    placeGrid();
    placeOk();
}

// Without a parent the label sits on the window itself; with one, x and y count from that parent's
// corner.
QLabel* frmSchuldaten::caption(const QString& text, int x, int y, int w, QWidget* parent)
{
    auto* l = new QLabel(text, parent ? parent : this);
    l->setGeometry(x, y, w, 20);
    return l;
}

// A read-only field known by its number.
QLineEdit* frmSchuldaten::field(int number, int x, int y, int w, bool grey, QWidget* parent)
{
    auto* e = new QLineEdit(parent ? parent : this);
    e->setObjectName(QStringLiteral("Text%1").arg(number));
    e->setGeometry(x, y, w, 20);
    e->setReadOnly(true);
    if (grey)
        e->setStyleSheet(QString::fromLatin1(kGrey));
    // Lets eventFilter() see the Enter key in this field.
    e->installEventFilter(this);
    // The number is the field's identity: display() picks the column by it and Enter follows its
    // order. A number used twice would replace the earlier field in the map.
    m_fields.insert(number, e);
    return e;
}

// A label whose text the view sets, known by its name.
QLabel* frmSchuldaten::named(const QString& name, const QString& text, int x, int y, int w, QWidget* parent)
{
    // Unlike caption() and field(), there is no fallback to the window here: the caller has to
    // pass the parent.
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, 20);
    m_labels.insert(name, l);
    return l;
}

// A framed row the view shows or hides by its key.
QFrame* frmSchuldaten::frame(const QString& key, int y, int h)
{
    auto* f = new QFrame(this);
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(10, y, 740, h);
    // display() looks the row up by this key and uses the result without a null check, so each key
    // it shows must be entered here or by the other place methods.
    m_rows.insert(key, f);
    return f;
}

void frmSchuldaten::placeAddress()
{
    caption(QStringLiteral("Schulnummer"), 10, 10);
    // The numbers 0 to 11 given out here follow the order of the column list in display();
    // renumbering a field means reordering that list.
    field(0, 140, 10, 70)->setMaxLength(6);
    caption(QStringLiteral("Bezeichnung"), 10, 36);
    field(1, 140, 36, 400);
    field(2, 140, 58, 400);
    field(3, 140, 80, 400);
    caption(QStringLiteral("Straße"), 10, 106);
    field(4, 140, 106, 400);
    caption(QStringLiteral("Ort"), 10, 130);
    field(5, 140, 130, 60)->setMaxLength(5);
    field(6, 205, 130, 335);
    caption(QStringLiteral("Ortsteil"), 10, 154);
    field(7, 140, 154, 400);
    caption(QStringLiteral("Telefon"), 10, 178);
    field(8, 140, 178, 80);
    field(9, 225, 178, 150);
    caption(QStringLiteral("Fax"), 10, 202);
    field(10, 140, 202, 80);
    field(11, 225, 202, 150);
    caption(QStringLiteral("Internetadresse (URL)"), 10, 226, 130);
    m_url = new QLineEdit(this);
    m_url->setObjectName(QStringLiteral("txtURL"));
    m_url->setGeometry(140, 226, 400, 20);
    m_url->setReadOnly(true);
    // QLineEdit cuts text set by the program to this length too, so a longer address is displayed
    // with its first 50 characters.
    m_url->setMaxLength(50);

    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("txtHinweis"));
    m_note->setGeometry(555, 36, 195, 190);
    m_note->setEnabled(false);
}

void frmSchuldaten::placeFlags()
{
    // The boxes stand in one line, 10 pixels apart: x runs 10, 140, 420, 540. A hidden box leaves
    // its gap, as the others are not moved up.
    int x = 10;
    for (const auto& [key, text, width] :
         {std::tuple{"allDaySchool", "Ganztagsschule", 120}, std::tuple{"lowerSecondaryCourse",
                                                                        "Hauptschulbildungsgang nach §132c SchG", 270},
          std::tuple{"talentSchool", "Talentschule", 110}, std::tuple{"prisonSchool", "JVA Schule", 100}}) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setGeometry(x, 256, width, 20);
        box->setEnabled(false);
        m_boxes.append(box);
        // Here the check box itself is the row, so display() sets its visibility through m_rows
        // and its tick through m_boxes.
        m_rows.insert(QString::fromLatin1(key), box);
        x += width + 10;
    }
}

// Reform pedagogy and the framed questions.
void frmSchuldaten::placeQuestions()
{
    // This row has no border, so it does not come from frame() and has to be entered in m_rows by
    // hand.
    auto* reform = new QWidget(this);
    reform->setGeometry(10, 282, 740, 22);
    caption(QStringLiteral("Reformpädagogik:"), 0, 0, 120, reform);
    named(QStringLiteral("reformText"), QStringLiteral("Reformpädagogik"), 125, 0, 600, reform);
    m_rows.insert(QStringLiteral("reformPedagogy"), reform);
    QFrame* openAllDay = frame(QStringLiteral("openAllDay"), 308, 52);
    // This box is not a row of its own: it appears and disappears with the frame around it.
    auto* ogts = new QCheckBox(QStringLiteral("Offene Ganztagsschule"), openAllDay);
    ogts->setGeometry(6, 4, 200, 20);
    ogts->setEnabled(false);
    m_boxes.append(ogts);
    named(QStringLiteral("careCaption"), QStringLiteral("Betreuung im offenen Ganztag wird "), 6, 27, 250, openAllDay);
    named(QStringLiteral("careText"), QStringLiteral("Betreuung"), 260, 27, 470, openAllDay);

    QFrame* cooperation = frame(QStringLiteral("cooperation"), 364, 30);
    caption(QStringLiteral("Konfessionelle Kooperation im Religionsunterricht nach BASS 12-05 Nr. 1 Nummer 6 ist"), 6,
            5, 550, cooperation);
    named(QStringLiteral("cooperationText"), QStringLiteral("Kooperation"), 560, 5, 175, cooperation);
    QFrame* bilingual = frame(QStringLiteral("bilingual"), 398, 30);
    caption(QStringLiteral("Bilingualer Unterricht wird"), 6, 5, 170, bilingual);
    named(QStringLiteral("bilingualText"), QStringLiteral("Bilingual"), 180, 5, 550, bilingual);
    QFrame* contacts = frame(QStringLiteral("internationalContacts"), 432, 30);
    caption(QStringLiteral("Internationale Kontakte"), 6, 5, 170, contacts);
    named(QStringLiteral("contactsText"), QStringLiteral("IntKont"), 180, 5, 550, contacts);
}

// Authority, school form and support focus.
void frmSchuldaten::placeAuthority()
{
    // Built without frame() because this block has no key and stays visible whatever the view
    // says.
    auto* lower = new QFrame(this);
    lower->setFrameShape(QFrame::StyledPanel);
    lower->setGeometry(10, 468, 740, 112);
    caption(QStringLiteral("Schulträger"), 6, 6, 100, lower);
    field(12, 110, 6, 60, true, lower);
    field(13, 175, 6, 300, true, lower);
    caption(QStringLiteral("Schulform"), 6, 32, 100, lower);
    field(14, 110, 32, 60, true, lower);
    // Fields 14 and 16 share one place, and display() shows exactly one of them. Until the first
    // display this one is hidden.
    field(16, 110, 32, 60, true, lower)->hide();
    field(15, 175, 32, 300, true, lower);
    caption(QStringLiteral("Förderschwerpkt. lt. Schuldatei"), 490, 6, 200, lower);
    named(QStringLiteral("focusLabel"), QStringLiteral("Hauptförderschwerpunkt"), 490, 32, 160, lower);
    // The two focus boxes do not go through field(): they have no number, and Enter does not move
    // from or to them.
    m_focusCode = new QLineEdit(lower);
    m_focusCode->setObjectName(QStringLiteral("txtFSP"));
    m_focusCode->setGeometry(655, 32, 60, 20);
    m_focusCode->setReadOnly(true);
    m_focusCode->setStyleSheet(QString::fromLatin1(kGrey));
    m_focusDescription = new QLineEdit(lower);
    m_focusDescription->setObjectName(QStringLiteral("txtFSPBeschreibung"));
    m_focusDescription->setGeometry(6, 62, 725, 20);
    m_focusDescription->setReadOnly(true);
    m_focusDescription->setStyleSheet(QString::fromLatin1(kGrey));
}

void frmSchuldaten::placeGrid()
{
    m_grid = new platform::grid::qt::DataGrid(m_ev.app.ui, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setGeometry(TwipsToPixels(200), 588, 700, 150);
    m_grid->setAllowEdit(false);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setFilterRowVisible(false);
    m_grid->hide();
    // Supplies the two description columns, which the statement does not deliver: BeschreibungGLD
    // is looked up from the row's SGL code, the other column from FSP. A null code is looked up as
    // empty text, and an empty description gives a null cell.
    m_grid->model().unboundValue = [this](int row, int column) -> QVariant {
        const platform::grid::GridModel& model = m_grid->model();
        const QString name = model.column(column).name;
        const bool structure = name == u"BeschreibungGLD";
        const QVariant code = model.value(row, structure ? QStringLiteral("SGL") : QStringLiteral("FSP"));
        const QString text = code.isNull() ? QString() : code.toString();
        // One cache serves both columns, so the column name is part of the key; the separator
        // keeps name and code apart. A code that occurs in many rows is looked up once per
        // binding.
        const QString key = name + u'\x1f' + text;
        auto it = m_descriptions.constFind(key);
        if (it == m_descriptions.constEnd())
            it = m_descriptions.insert(key, structure ? StructureDescription(m_ev, text) : FocusDescription(m_ev, text));
        return it->isEmpty() ? QVariant() : QVariant(*it);
    };
}

// Example at 15 twips to the pixel: the full height is 800 and the least is 800 - 90 = 710. With
// 750 available the grid shrinks by 50 to 100 and the button's top moves to 710. With 600
// available the height stops at 710, the grid at 60.
void frmSchuldaten::fitHeight(int available)
{
    // On a small screen the list of further school forms gives up rows (it
    // scrolls) and the OK button moves up with it, so that nothing of the
    // window lies below the main window's area.
    const int full = TwipsToPixels(12000);
    const int gridTop = 588, gridFull = 150, gridLeast = 60;
    const int height = std::clamp(available, full - (gridFull - gridLeast), full);
    m_grid->setGeometry(m_grid->x(), gridTop, m_grid->width(), gridFull - (full - height));
    m_ok->move(m_ok->x(), height - 40);
    // The present width is kept, because buildGrid() may already have widened the window.
    setFixedSize(width(), height);
}

void frmSchuldaten::placeOk()
{
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(TwipsToPixels(11430) / 2 - 50, TwipsToPixels(12000) - 40, 100, 28);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Inside the MDI area the surrounding frame has to close, otherwise it would remain there
        // empty; standing alone, the window closes itself.
        if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

// Finds a box by its exact text, so a changed wording has to be changed in display() as well. Null
// if no box has that text.
QCheckBox* frmSchuldaten::checkBox(const QString& caption) const
{
    for (QCheckBox* box : m_boxes) {
        if (box->text() == caption)
            return box;
    }
    return nullptr;
}

QLabel* frmSchuldaten::label(const QString& name) const
{
    // An unknown name gives null.
    return m_labels.value(name);
}

void frmSchuldaten::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Connected at the first show only; a second connection would run Activate() twice for each
    // activation. The first filling is done directly here.
    if (!m_connected) {
        m_connected = true;
        // Every return to the window is an activation.
        core::ui::OnFrameActivated(this, [this] { Activate(); });
        Activate();
    }
}

void frmSchuldaten::Activate()
{
    ++m_activations;
    // The order matters: display() and buildGrid() read the view fetched here, and buildGrid() may
    // widen the window, so centring comes after it.
    ActivateSchoolData(m_ev, m_view);
    display();
    buildGrid();
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->showNormal();
        // Centred in the main window's inner area, lifted by 800 twips.
        if (QWidget* area = sub->parentWidget()) {
            // The centring rule reckons in twips, so pixel sizes go in times 15 (762 becomes
            // 11430) and the result is turned back into pixels. Negative places are raised to 0.
            const auto twips = [](const QSize& size) { return QRect(0, 0, size.width() * 15, size.height() * 15); };
            const Placement p = CentreFormOnMainWindow(twips(sub->size()), twips(area->size()), {}, true, true);
            sub->move(std::max(0, TwipsToPixels(p.left)), std::max(0, TwipsToPixels(p.top)));
        }
    }
    m_ok->setFocus();
}

void frmSchuldaten::display()
{
    const SchoolDataView& v = m_view;
    // The position in this list is the field number: entry 0 goes to field 0, entry 14 (B01SFKZ)
    // to field 14. Fields 15 and 16 are filled separately below, and the loop limit must match the
    // length of the list.
    static const char* const columns[] = {"zSNR",    "B01AB1", "B01AB2",  "B01AB3", "B01STR",  "B01PLZ",
                                          "B01ORT",  "B01OT",  "B01TVOR", "B01TNR", "B01FVOR", "B01FNR",
                                          "B01TART", "B01TKUR", "B01SFKZ"};
    for (int i = 0; i < 15; ++i)
        m_fields.value(i)->setText(v.field(columns[i]));
    m_fields.value(16)->setText(v.field("B01SGL"));
    m_fields.value(15)->setText(v.schoolFormName);
    m_url->setText(v.field("B01URL"));
    m_note->setPlainText(v.note);

    // Visibility and tick are separate values of the view: v.rows decides whether a row appears,
    // the flags further down whether its box is ticked.
    const auto show = [this](const char* key, bool on) { m_rows.value(QString::fromLatin1(key))->setVisible(on); };
    show("allDaySchool", v.rows.allDaySchool);
    show("prisonSchool", v.rows.prisonSchool);
    show("lowerSecondaryCourse", v.rows.lowerSecondaryCourse);
    show("talentSchool", v.rows.talentSchool);
    show("reformPedagogy", v.rows.reformPedagogy);
    show("openAllDay", v.rows.openAllDay);
    show("bilingual", v.rows.bilingual);
    show("cooperation", v.rows.cooperation);
    show("internationalContacts", v.rows.internationalContacts);

    checkBox(QStringLiteral("Ganztagsschule"))->setChecked(v.allDaySchool);
    checkBox(QStringLiteral("Offene Ganztagsschule"))->setChecked(v.openAllDay);
    checkBox(QStringLiteral("Hauptschulbildungsgang nach §132c SchG"))->setChecked(v.lowerSecondaryCourse);
    checkBox(QStringLiteral("Talentschule"))->setChecked(v.talentSchool);
    checkBox(QStringLiteral("JVA Schule"))->setChecked(v.prisonSchool);

    m_labels.value(QStringLiteral("careCaption"))->setText(v.careCaption);
    m_labels.value(QStringLiteral("careText"))->setText(v.careText);
    m_labels.value(QStringLiteral("cooperationText"))->setText(v.cooperationText);
    m_labels.value(QStringLiteral("bilingualText"))->setText(v.bilingualText);
    m_labels.value(QStringLiteral("contactsText"))->setText(v.contactsText);
    m_labels.value(QStringLiteral("reformText"))->setText(v.reformText);
    m_labels.value(QStringLiteral("focusLabel"))->setText(v.focusLabel);

    // Both fields have been filled above; this picks the one that is seen at their common place.
    m_fields.value(16)->setVisible(v.structureFieldShown);
    m_fields.value(14)->setVisible(!v.structureFieldShown);
    m_focusCode->setVisible(v.focusShown);
    m_focusCode->setText(v.focusCode);
    m_focusDescription->setVisible(v.focusShown);
    m_focusDescription->setText(v.focusDescription);
}

void frmSchuldaten::buildGrid()
{
    const FurtherFormsGrid& g = m_view.grid;
    core::App& app = m_ev.app;
    // Without a list to show or without the administration database only the grid disappears; the
    // other fields are already filled.
    if (!g.visible || !app.db.AdminDb) {
        m_grid->hide();
        return;
    }
    // Each way out from here on has to resume drawing, including the failed binding below.
    m_grid->suspendDrawing();
    // Descriptions are kept for one binding only, so that a new activation looks them up again.
    // This has to precede bind(), after which cells may be asked for.
    m_descriptions.clear();
    if (!m_grid->bind(*app.db.AdminDb, g.statement, g.params).ok()) {
        m_grid->resumeDrawing();
        m_grid->hide();
        return;
    }
    platform::grid::GridModel& model = m_grid->model();
    // The description columns are added once and kept over later bindings.
    for (const char* name : {"BeschreibungGLD", "BeschreibungFSP"}) {
        if (model.columnIndex(QString::fromLatin1(name)) < 0)
            m_grid->addUnboundColumn(QString::fromLatin1(name), QStringLiteral("Beschreibung"));
    }
    // All five are hidden first and the view's columns shown afterwards; otherwise a column shown
    // at an earlier activation would remain visible.
    for (const char* name : {"SNR", "SGL", "BeschreibungGLD", "FSP", "BeschreibungFSP"})
        m_grid->setColumnVisible(QString::fromLatin1(name), false);
    for (const FurtherFormsColumn& c : g.columns) {
        m_grid->setColumnVisible(c.key, true);
        m_grid->setColumnWidthTwips(c.key, c.widthTwips);
        m_grid->setColumnCaption(c.key, c.caption);
        m_grid->setColumnAlignment(c.key, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The structure description stands between SGL and FSP.
    QHeaderView* header = m_grid->view()->horizontalHeader();
    // Visual positions are compared because moving a section leaves its model index unchanged.
    // With SNR, SGL, FSP and the descriptions added behind them, the move goes from 3 to 2 and
    // puts the description before FSP. At the next activation it is already on the left and
    // nothing moves.
    const int from = header->visualIndex(model.columnIndex(QStringLiteral("BeschreibungGLD")));
    const int to = header->visualIndex(model.columnIndex(QStringLiteral("FSP")));
    if (from > to)
        header->moveSection(from, to);
    m_grid->setCaption(g.caption);
    m_grid->setCaptionVisible(!g.caption.isEmpty());
    // The names of the school's forms and focuses are shown whole; the grid
    // grows with them.
    for (const char* name : {"BeschreibungGLD", "BeschreibungFSP"})
        m_grid->widenColumnToTexts(QString::fromLatin1(name));
    const int columns = std::max(TwipsToPixels(g.widthTwips), header->length());
    // The height is passed through unchanged, so a grid shortened by fitHeight() stays short.
    m_grid->resize(columns + m_grid->view()->verticalHeader()->width() + 24, m_grid->height());
    // The window keeps the grid's margin on its right as on its left.
    if (const int needed = m_grid->x() + m_grid->width() + m_grid->x(); needed > width()) {
        // The window only grows: a grid at x 13 and 760 wide needs 13 + 760 + 13 = 786, more than
        // 762. A narrower grid later does not shrink it again.
        setFixedWidth(needed);
        // The MDI frame does not follow by itself and must have its new size before Activate()
        // centres it.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->adjustSize();
    }
    m_grid->resumeDrawing();
    m_grid->show();
}

bool frmSchuldaten::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves to the next field that can take the focus.
            for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it) {
                if (it.value() != watched)
                    continue;
                // Hidden fields are skipped: with field 14 hidden, Enter in 13 goes to 15 and from
                // there to 16. isVisibleTo() asks about visibility within this window, whether or
                // not the window itself is on screen.
                for (int next = it.key() + 1; next <= 16; ++next) {
                    QLineEdit* f = m_fields.value(next);
                    if (f && f->isVisibleTo(this)) {
                        f->setFocus();
                        break;
                    }
                }
                // Enter is used up here even if no further field was found; the focus then stays
                // where it is.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace evaluation::ui
