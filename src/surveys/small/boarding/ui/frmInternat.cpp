/*
 * Lets the user enter a kind and six numbers of one stored row. The constructor builds the
 * widgets, then load() has the row created before activate() reads it. A hidden line edit carries
 * the kind; it and the six boxes are what commitGrids() writes. m_dirty links the paths: typing,
 * choosing a kind or zeroing a box sets it, and a successful store or a fresh read clears it.
 * Since readRow() overwrites the boxes, activate() first stores what is outstanding and reads only
 * if that worked.
 */
#include "surveys/small/boarding/ui/frmInternat.h"
#include "core/FailureMessage.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/small/boarding/BoardingForm.h"
#include "surveys/small/boarding/checks/BoardingCheckRun.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace surveys::small::boarding::ui {

namespace {

const QString kFormName = QStringLiteral("frmInternat");
// Windows colour numbers hold blue, green and red from the high byte down, so this is red 255,
// green 255, blue 192, a light yellow.
constexpr quint32 kBackColour = 0xC0FFFF;  // &H00C0FFFF&
// The help topic of schools no rule names.
constexpr int kDefaultHelpTopic = 3001;

void SetBackground(QWidget* w, quint32 colour)
{
    // A child widget does not fill its own background by default, so the palette colour alone
    // would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, platform::ui::colorFromWindows(colour));
    w->setPalette(p);
}

}  // namespace

frmInternat::frmInternat(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SurveyWindow(app, std::move(shell), kFormName, parent)
{
    buildWidgets();
    load();
}

// Stores outstanding input when the window is destroyed without a completed close. After an
// accepted close m_closing stays true, so input the user agreed to lose is not stored after all.
frmInternat::~frmInternat()
{
    if (!m_closing && m_dirty)
        (void)commitGrids();
    // The catalogue the checks kept goes with the window.
    plausi::State(app()).catalogue.clear();
}

void frmInternat::buildWidgets()
{
    setWindowTitle(QStringLiteral("Internatsplätze"));
    addBoxFormKeys(QStringLiteral("Internatsplätze"));

    auto* frame = new QGroupBox(QStringLiteral("Internatsplätze"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    SetBackground(frame, kBackColour);
    auto* table = new QGridLayout(frame);
    auto* kindLabel = new QLabel(QStringLiteral("Internat:"), frame);
    kindLabel->setObjectName(QStringLiteral("Label7"));
    SetBackground(kindLabel, kBackColour);
    m_combo = new QComboBox(frame);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    // Text confirmed with Return must not become a list entry, because the position in the list is
    // the value that is stored.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(220);
    table->addWidget(kindLabel, 0, 0);
    table->addWidget(m_combo, 0, 1, 1, 2);

    auto* possible = new QLabel(QStringLiteral("Anzahl der möglichen Plätze"), frame);
    possible->setObjectName(QStringLiteral("Label1"));
    auto* occupied = new QLabel(QStringLiteral("Anzahl belegter Plätze"), frame);
    occupied->setObjectName(QStringLiteral("Label2"));
    table->addWidget(possible, 1, 1, Qt::AlignCenter);
    table->addWidget(occupied, 1, 2, Qt::AlignCenter);
    const QStringList rowCaptions = {QStringLiteral("NUR für Jungen"), QStringLiteral("NUR für Mädchen"),
                                     QStringLiteral("geschlechtsneutral")};
    // The pattern also accepts an empty text, so a box can be cleared while typing; readRow() and
    // the FocusOut case turn empty boxes back into 0.
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this);
    for (int r = 0; r < 3; ++r) {
        auto* caption = new QLabel(rowCaptions[r], frame);
        caption->setObjectName(u"Label" + QString::number(3 + r));
        table->addWidget(caption, 2 + r, 0);
    }
    // Boxes 0 to 2 fill the column of possible places and 3 to 5 the column of occupied ones. Box
    // 4, for example, lands in row 2 + 1 = 3, column 1 + 1 = 2: occupied places, girls only.
    for (int i = 0; i < 6; ++i) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(u"Text1_" + QString::number(i));
        box->setAlignment(Qt::AlignRight);
        box->setMaxLength(kBoardingDigits);
        box->setValidator(validator);
        box->setFixedWidth(90);
        box->installEventFilter(this);
        // textEdited is emitted for the user's edits but not for setText(), so filling the boxes
        // from the row does not count as a change.
        connect(box, &QLineEdit::textEdited, this, [this] { m_dirty = true; });
        m_boxes[static_cast<size_t>(i)] = box;
        addTextBox(QStringLiteral("Text1"), i, box);
        table->addWidget(box, 2 + i % 3, 1 + i / 3, Qt::AlignCenter);
    }
    // Holds the position of the kind as text. commitGrids() stores this field and not the text of
    // the list, which the user can type over.
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();
    addTextBox(QStringLiteral("Text2"), -1, m_text2);

    m_errorButton = new QPushButton(QStringLiteral("Fehler anzeigen"), this);
    m_errorButton->setObjectName(QStringLiteral("roCommand1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(toolbar());
    layout->addSpacing(20);
    layout->addWidget(frame, 0, Qt::AlignHCenter);
    layout->addWidget(m_errorButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    SetBackground(this, kBackColour);

    // Only a choice from the list sets the kind; text typed into the edit
    // field stores nothing.
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, &frmInternat::chooseKind);
    connect(m_errorButton, &QPushButton::clicked, this, &frmInternat::showErrors);
}

void frmInternat::load()
{
    core::App& a = app();
    // Without the school's row the numbers typed could not be stored.
    core::ShowFailureOf(a, QStringLiteral("Fehler beim Anlegen der Datenzeile"), EnsureBoardingRow(a));
    m_helpTopic = BoardingHelpTopic(a, kDefaultHelpTopic);
    setProperty("HelpContextID", m_helpTopic);
    // m_dirty is still false here, so this first call reads the row without storing anything.
    activate();
}

void frmInternat::refreshWindow()
{
    paintColours();
}

// Copies the stored row into the hidden field and the boxes. If the read fails or finds no row,
// they keep their text and only blank boxes change.
void frmInternat::readRow()
{
    auto row = ReadBoardingRow(app());
    if (row.ok() && row.value().found) {
        const BoardingRowValues& r = row.value();
        m_text2->setText(platform::db::isNull(r.kind) ? QString() : platform::db::toText(r.kind));
        for (size_t i = 0; i < m_boxes.size(); ++i)
            m_boxes[i]->setText(platform::db::isNull(r.numbers[i]) ? QString() : platform::db::toText(r.numbers[i]));
    }
    // A Null number arrives as an empty text and is shown as 0 from here on.
    for (QLineEdit* box : m_boxes)
        if (box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));
    m_dirty = false;
    paintColours();
}

// Runs from load(), from the MDI child's aboutToActivate signal and from changeEvent(), so it has
// to stand being repeated: it rebuilds the list and the enabled boxes from scratch.
void frmInternat::activate()
{
    core::App& a = app();
    toolbar()->setKeyEnabled(QStringLiteral("Eintragungshilfen"), a.InternetAvailable > 0 && !a.TerminalServerMode);
    // What was typed and not yet stored is kept: it is stored before the
    // boxes show the stored row again.
    // Numbers that cannot be stored stay in the boxes (commitGrids said why).
    if (!m_dirty || commitGrids())
        readRow();
    // The blank belongs to the compared code; "S" without it would not match.
    if (a.school.IsGeneralSchool || a.school.SchoolForm == u"S ")
        m_combo->setFocus();
    // While this is set chooseKind() returns at once, so nothing done to refill the list counts as
    // a choice or resets findings.
    m_showing = true;
    m_combo->clear();
    m_combo->addItems(BoardingKindTexts());
    if (m_text2->text().trimmed().isEmpty())
        m_text2->setText(QStringLiteral("0"));
    // clear() has dropped the list's selection, so it is worked out again from the hidden field.
    const int kind = KindPosition(m_text2->text());
    // Showing the stored kind is not a choice.
    m_combo->setCurrentIndex(kind);
    // A stored text without a position in the list leaves the list unselected and its edit field
    // empty.
    if (kind < 0)
        m_combo->setEditText(QString());
    m_showing = false;
    applyBoardingKind(kind);
}

// Adapts the boxes to the kind; if EnabledBoxesOf() has no answer for it, they stay as they are.
// Boxes the kind does not use are zeroed before they are disabled, so no number remains that the
// user could not edit.
void frmInternat::applyBoardingKind(int kind)
{
    const std::optional<std::array<bool, 6>> enabled = EnabledBoxesOf(kind);
    if (!enabled)
        return;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if ((*enabled)[i])
            continue;
        // Only a real change marks the data: "12" becomes "0" and sets m_dirty, while a box
        // already at "0" leaves the flag alone.
        if (m_boxes[i]->text() != u"0") {
            m_boxes[i]->setText(QStringLiteral("0"));
            m_dirty = true;
        }
    }
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setEnabled((*enabled)[i]);
}

// Takes positions 0 to 3 and ignores others. The signal behind it also comes when the entry
// already shown is picked again, and the whole sequence then runs again too.
void frmInternat::chooseKind(int position)
{
    if (m_showing || position < 0 || position > 3)
        return;
    m_text2->setText(QString::number(position));
    m_dirty = true;
    BoardingChanged(app());
    // Findings of the old kind would stay beside the new one: said once.
    core::ShowFailureOf(app(), QStringLiteral("Fehler beim Zurücksetzen der Prüfergebnisse"), ResetBoardingChecks(app()));
    // White is set directly rather than through paintColours(), as the old findings no longer
    // apply to the new kind.
    m_colour = 16777215u;
    const QString css = QStringLiteral("background-color: #ffffff;");
    m_combo->setStyleSheet(css);
    for (QLineEdit* box : m_boxes)
        box->setStyleSheet(css);
    applyBoardingKind(position);
}

// Keeps the Windows colour number in m_colour for boxColour() and turns it into the #rrggbb form
// that style sheets need.
void frmInternat::paintColours()
{
    m_colour = BoardingBoxColour(app());
    const QString css = u"background-color: " + platform::ui::colorFromWindows(m_colour).name() + u';';
    m_combo->setStyleSheet(css);
    for (QLineEdit* box : m_boxes)
        box->setStyleSheet(css);
}

// Writes whether or not m_dirty is set. On failure the flag stays as it was, so unsaved input is
// tried again at the next activation and not overwritten. Callers take true as stored.
bool frmInternat::commitGrids()
{
    std::array<QString, 6> numbers;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        numbers[i] = m_boxes[i]->text();
    const platform::Status stored = StoreBoardingRow(app(), m_text2->text(), numbers);
    if (stored.ok())
        m_dirty = false;
    return core::ShowFailureOf(app(), QStringLiteral("Fehler beim Speichern der Datenzeile"), stored);
}

// Stores first and stops if that fails, so the checks do not run while the boxes and the row
// differ. The colours come last because the run can change the findings they depend on.
void frmInternat::showErrors()
{
    if (!commitGrids())
        return;
    checks::RunBoardingChecks(app(), plausi::CheckRunMode::AllRecords);
    showFindings(checks::kBoardingBeleg, checks::kBoardingId);
    paintColours();
}

void frmInternat::changeEvent(QEvent* event)
{
    SurveyWindow::changeEvent(event);
    if (activatedAnew(event) && !m_closing)
        activate();
}

bool frmInternat::event(QEvent* event)
{
    // The window gets its MDI child as parent only after construction, so the signal is connected
    // here. The unique connection keeps a repeated parent change from running activate() twice per
    // activation.
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmInternat::activate, Qt::UniqueConnection);
    }
    return SurveyWindow::event(event);
}

// Returning true swallows the event; false lets the box handle it. Objects other than the six
// boxes go to the base class.
bool frmInternat::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (it == m_boxes.end())
        return SurveyWindow::eventFilter(watched, event);
    QLineEdit* box = *it;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tested before the text, because Ctrl+V can carry a control character that the last
        // branch would refuse with a beep.
        if (key->matches(QKeySequence::Paste)) {
            // The validator keeps what is no number out; what it lets in
            // changes the data as typed digits do.
            BoardingChanged(app());
            return false;
        }
        const QString text = key->text();
        // The change is reported before the box sees the key, thus also for a digit the validator
        // then refuses. m_dirty follows only when the text really changes.
        if (key->key() == Qt::Key_Backspace || (text.size() == 1 && text.at(0).isDigit())) {
            BoardingChanged(app());
            return false;
        }
        // These keys can carry a control character as text, so they must pass before the text test
        // below.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        // Letters and signs end here. Keys without text, such as the arrows, fall through to the
        // box.
        if (!text.isEmpty()) {
            app().ui.beep();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        box->selectAll();
        return false;
    case QEvent::FocusOut:
        for (QLineEdit* b : m_boxes)
            if (b->text().isEmpty())
                b->setText(QStringLiteral("0"));
        box->setCursorPosition(0);
        return false;
    default:
        return false;
    }
}

void frmInternat::closeEvent(QCloseEvent* event)
{
    // Numbers that cannot be stored (commitGrids said why) keep the window
    // open with them, unless the user leaves without them.
    if (!commitGrids() && app().ui.show(common::LeaveWithoutSavingQuestion()) != platform::ui::Answer::Yes) {
        event->ignore();
        return;
    }
    // Set before the base class runs, so that an activation during closing does not read the row
    // again; taken back below if the close is refused.
    m_closing = true;
    SurveyWindow::closeEvent(event);
    if (!event->isAccepted())
        m_closing = false;
}

}  // namespace surveys::small::boarding::ui
