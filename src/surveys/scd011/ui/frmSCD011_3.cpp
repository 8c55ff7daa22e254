/*
 * Puts four counts of deferred children into boxes and writes them back to the school's stored
 * row. load builds the window, has the row made if need be and fills the boxes. Typing sets
 * m_dirty, and commitGrids stores all four texts together and clears the flag once that succeeds.
 * Closing and destruction store only while m_dirty is set, whereas the check of all records stores
 * beforehand in any case. The result of a check comes back as one background colour shared by the
 * four boxes.
 */
#include "surveys/scd011/ui/frmSCD011_3.h"
#include "core/FailureMessage.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/scd011/DeferralRow.h"
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace surveys::scd011::ui {

namespace {

const QString kDeferralFormName = QStringLiteral("frmSCD011_3");

}  // namespace

frmSCD011_3::frmSCD011_3(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SurveyWindow(app, std::move(shell), kDeferralFormName, parent),
      m_errorButton(new QPushButton(QStringLiteral("Fehler anzeigen"), this))
{
    setWindowTitle(QStringLiteral("SCD011 -  Zurückstellungen"));
    setProperty("Tag", QStringLiteral("Erhebung"));
    m_errorButton->setObjectName(QStringLiteral("roCommand1"));
    // load places m_errorButton in the layout and connects its click, so the button has to exist
    // by now, which the initialiser list ensures.
    load();
}

frmSCD011_3::~frmSCD011_3()
{
    // What was typed is never lost, however the window goes.
    if (m_dirty)
        (void)commitGrids();
    // The catalogue the checks loaded goes with the window.
    plausi::State(app()).catalogue.clear();
}

void frmSCD011_3::load()
{
    core::App& a = app();
    // The toolbar; the window is found open by its name among the loaded
    // windows.
    common::ui::SurveyToolbar* bar = toolbar();
    bar->addKey(QStringLiteral("Exit"), QStringLiteral("Beenden"), QStringLiteral("Zurückstellungen schließen"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Eintragungshilfen"), {}, QStringLiteral("Zu den Eintragungshilfen/Schlüsseltabellen"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("drucken"), QStringLiteral("Drucken"), QStringLiteral("SCD011 drucken"));
    // The entry aids need both conditions: an internet connection and a session outside terminal
    // server mode.
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), a.InternetAvailable > 0 && !a.TerminalServerMode);
    statusLabel()->hide();
    filterLabel()->hide();
    wholeFormButton()->hide();

    // The boxes in their table.
    auto* frame = new QGroupBox(QStringLiteral("Zurückstellungen"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* table = new QGridLayout(frame);
    auto* heading = new QLabel(QStringLiteral("Vom Schulbesuch\nzurückgestellte Kinder"), frame);
    table->addWidget(heading, 0, 1, 1, 2, Qt::AlignCenter);
    table->addWidget(new QLabel(QStringLiteral(" zusammen"), frame), 1, 1, Qt::AlignCenter);
    table->addWidget(new QLabel(QStringLiteral(" Ausländer"), frame), 1, 2, Qt::AlignCenter);
    table->addWidget(new QLabel(QStringLiteral(" zus."), frame), 2, 0);
    table->addWidget(new QLabel(QStringLiteral(" weibl."), frame), 3, 0);
    // The pattern also matches no digits at all, so a box may be left empty. One validator serves
    // the four boxes and belongs to the window.
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this);
    // The index runs down a column first. Box 3 lands in row 2 + 1 = 3 and column 1 + 1 = 2, the
    // foreign girls.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(u"Text1_" + QString::number(i));
        box->setAlignment(Qt::AlignRight);
        box->setMaxLength(kDeferralDigits);
        box->setValidator(validator);
        box->setFixedWidth(80);
        box->installEventFilter(this);
        // textEdited reports only what the user does, not setText, so filling the boxes below
        // leaves m_dirty false.
        connect(box, &QLineEdit::textEdited, this, [this] { m_dirty = true; });
        m_boxes[i] = box;
        addTextBox(QStringLiteral("Text1"), i, box);
        // Text1(0) and (1) are the column "zusammen", (2) and (3) "Ausländer".
        table->addWidget(box, 2 + i % 2, 1 + i / 2);
    }
    auto* note = new QLabel(QStringLiteral("Eintragungen bitte nur bei Grundschulen!"), this);
    note->setObjectName(QStringLiteral("Label1_13"));
    note->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    layout->addSpacing(20);
    layout->addWidget(frame, 0, Qt::AlignHCenter);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    layout->addWidget(m_errorButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::ui::colorFromWindows(12648447));
    setPalette(p);

    connect(m_errorButton, &QPushButton::clicked, this, &frmSCD011_3::showErrors);

    // The school's row, made once.
    if (EnsureDeferralRow(a).ok()) {
        // m_bound is set only when the row was both ensured and read. Otherwise the boxes stay
        // unfilled, and commitGrids uses the flag to keep them from replacing stored counts that
        // were never shown.
        if (auto counts = ReadDeferralCounts(a); counts.ok()) {
            m_bound = true;
            for (int i = 0; i < 4; ++i)
                m_boxes[i]->setText(platform::db::toText(counts.value()[i]));
        }
    }

    setCheckRun(
        [this](core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view) {
            // "Beleg prüfen" checks the stored row: what was typed is stored
            // first. "Satz prüfen" checks what the boxes show.
            if (mode == plausi::CheckRunMode::AllRecords && !commitGrids())
                return;
            // Reached with unsaved boxes only in the mode that checks what they show. The colour
            // depends on the findings, so it is fetched again after the run.
            checks::RunDeferralChecks(app, mode, view);
            refreshColours();
        },
        {}, {});
    // Has to follow the filling of the boxes, because activate compares the loaded texts with "0".
    activate();
    refreshColours();
}

// At a school form other than "G " (the blank is part of the value) the boxes become read-only
// zeros. A loaded "12" turns into "0" and marks the window for storing; a box already at "0"
// leaves the flag alone, so repeated calls cause no further store.
void frmSCD011_3::activate()
{
    // Other school forms store zeros.
    const bool primary = app().school.SchoolForm == u"G ";
    for (QLineEdit* box : m_boxes) {
        if (!primary && box->text() != u"0") {
            box->setText(QStringLiteral("0"));
            // setText does not trigger the textEdited handler, so the flag is set by hand.
            m_dirty = true;
        }
        box->setReadOnly(!primary);
    }
}

void frmSCD011_3::showEvent(QShowEvent* event)
{
    SurveyWindow::showEvent(event);
    // Applied at each showing, since the school form in the application state may no longer be the
    // one load saw.
    activate();
}

bool frmSCD011_3::commitGrids()
{
    // Without a row read there is nothing to store. The answer is still true, so that checking and
    // closing can go on.
    if (!m_bound)
        return true;
    std::array<QString, 4> texts;
    for (int i = 0; i < 4; ++i)
        texts[i] = m_boxes[i]->text();
    const platform::Status s = StoreDeferralCounts(app(), texts);
    // After a failure m_dirty stays set, so a later close tries the store again.
    if (s.ok())
        m_dirty = false;
    return core::ShowFailureOf(app(), QStringLiteral("Fehler beim Speichern der Datenzeile"), s);
}

void frmSCD011_3::refreshColours()
{
    // The Windows colour number is kept for boxColour; the style sheet gets the same colour as
    // #rrggbb text.
    m_boxColour = DeferralBoxColour(app());
    const QString css = u"background-color: " + platform::ui::colorFromWindows(m_boxColour).name() + u';';
    for (QLineEdit* box : m_boxes)
        box->setStyleSheet(css);
}

void frmSCD011_3::showErrors()
{
    plausi::PlausiState& state = plausi::State(app());
    // The error window is opened by name alone, so the check and the Beleg are put into the shared
    // state before the call.
    state.CurrentCheckId = checks::kDeferralId;
    state.CurrentBeleg = checks::kSchoolDataBeleg;
    if (shell().showFormModal)
        shell().showFormModal(QStringLiteral("frmFehler"));
}

bool frmSCD011_3::eventFilter(QObject* watched, QEvent* event)
{
    // For a box, true swallows the event and false passes it on to the line edit. Other watched
    // objects are left to the base class.
    const auto it = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (it == m_boxes.end())
        return SurveyWindow::eventFilter(watched, event);
    QLineEdit* box = *it;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete)
            return true;  // swallowed
        if (key->key() == Qt::Key_Down) {
            // The step wraps round: from box 3 it gives (3 + 1) % 4 = 0, the first box.
            const int next = static_cast<int>((it - m_boxes.begin() + 1) % 4);
            m_boxes[next]->setFocus();
            return true;
        }
        if (key->matches(QKeySequence::Paste))
            return false;  // the validator keeps what does not fit out
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace || (text.size() == 1 && text.at(0).isDigit())) {
            // The total check is invalidated before the key reaches the box. In a read-only box
            // the key changes nothing, so the check stays valid.
            if (!box->isReadOnly())
                plausi::InvalidateTotalCheck(app());
            return false;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
            return false;
        // Other visible characters are refused with a beep, where the validator would drop them
        // silently. Control characters are not printable and pass through, which keeps shortcuts
        // such as copying working.
        if (!text.isEmpty() && text.at(0).isPrint()) {
            app().ui.beep();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        // With the whole text selected, the first digit typed replaces the old count.
        box->selectAll();
        return false;
    case QEvent::FocusOut:
        // Moving the cursor also removes the selection made on entry.
        box->setCursorPosition(0);
        return false;
    default:
        return false;
    }
}

void frmSCD011_3::closeEvent(QCloseEvent* event)
{
    // Counts that cannot be stored (commitGrids said why) keep the window
    // open with them, unless the user leaves without them.
    if (m_dirty && !commitGrids()) {
        if (app().ui.show(common::LeaveWithoutSavingQuestion()) != platform::ui::Answer::Yes) {
            event->ignore();
            return;
        }
        // With the flag cleared, the destructor does not attempt the abandoned store once more.
        m_dirty = false;
    }
    SurveyWindow::closeEvent(event);
}

}  // namespace surveys::scd011::ui
