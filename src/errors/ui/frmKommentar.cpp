/*
 * Builds and runs the dialog in which the comments are edited one row at a time. The grid's
 * current row drives everything: rowChanged copies that row's text into the box, and textChanged
 * writes each edit straight back to the database and rereads the grid. Since these two trigger
 * each other, m_showingRow and m_storing mark which side is being filled, so that neither answers
 * its own change. The contact person is saved separately, by comparing the three boxes with the
 * values last stored. Closing by whichever way ends in finish, which does its work once.
 */
#include "errors/ui/frmKommentar.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/database/DatabaseConnections.h"
#include "core/ui/GridCommit.h"
#include "core/ui/TwipsLabels.h"
#include "core/ui/WindowHelpers.h"
#include "errors/Comments.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "surveys/common/SurveyTexts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace errors::ui {

using platform::ui::Icon;

namespace {

using core::ui::TwipsToPixels;

// Shared by the character count and the row status, so that both look alike.
QLabel* blueBold(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    return label;
}

}  // namespace

// build comes first because load fills the widgets and connects the signals that build has
// created.
frmKommentar::frmKommentar(core::App& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    build();
    load();
}

// Catches a window destroyed without being closed. The child widgets still exist while this body
// runs, so the contact boxes can be read. Nothing is asked here, as the window can no longer stay;
// after an ordinary close m_finished makes the call do nothing.
frmKommentar::~frmKommentar()
{
    finish(false);
}

void frmKommentar::build()
{
    setObjectName(QStringLiteral("frmKommentar"));
    setWindowTitle(QStringLiteral("Kommentare zu  PL-Fehlern"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog#frmKommentar { background-color: #FFFFC0; }"));

    auto* layout = new QGridLayout(this);
    m_toolbar = new QToolBar(this);
    // The first string of a pair is the key that ButtonClick compares, so a key changed here must
    // be changed there too.
    const std::pair<const char16_t*, const char16_t*> buttons[] = {
        {u"Exit", u"Kommentarfenster Schließen"}, {nullptr, nullptr},
        {u"ErsterSatz", u"Gehe zum ersten Satz"}, {u"Zurück", u"Gehe zurück"},
        {u"Weiter", u"Gehe Weiter"}, {u"LetzterSatz", u"Gehe zum letzten Satz"}, {nullptr, nullptr},
        {u"Einfügen", u"Satz einfügen"}, {u"Löschen", u"Satz löschen"}, {nullptr, nullptr}};
    core::ui::AddToolbarKeys(m_toolbar, buttons, [this](const QString& k) { ButtonClick(k); });
    layout->addWidget(m_toolbar, 0, 0, 1, 2);

    m_grid = new platform::grid::qt::DataGrid(m_app.ui, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    // 3000 is the width load gives the B03LfdNr column; the further 480 keeps the grid wider than
    // that column alone.
    m_grid->setMinimumWidth(TwipsToPixels(3000 + 480));
    layout->addWidget(m_grid, 1, 0, 2, 1);

    auto* frame1 = new QGroupBox(QStringLiteral("Kommentar"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(frame1);
    m_text = new QPlainTextEdit(frame1);
    m_text->setObjectName(QStringLiteral("Text1"));
    // Sends the box's key presses through eventFilter before the box handles them.
    m_text->installEventFilter(this);
    m_count = blueBold(QStringLiteral("0 von 255"), frame1);
    m_count->setObjectName(QStringLiteral("lblAnzahlZeichen"));
    f1->addWidget(m_text);
    f1->addWidget(m_count);
    layout->addWidget(frame1, 1, 1);

    auto* frame2 = new QGroupBox(QStringLiteral("Hinweis"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* hint = new QLabel(
        QStringLiteral("Es können mehrere Kommentare bzw. Sätze eingegeben werden.\nZu jedem Kommentar können "
                       "maximal 255 Zeichen erfasst werden. Zeilenumbrüche innerhalb eines Kommentars sind nicht möglich."),
        frame2);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    (new QVBoxLayout(frame2))->addWidget(hint);
    layout->addWidget(frame2, 2, 1);

    m_status = blueBold(QStringLiteral("Satz 1 von 1"), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_status, 3, 0);
    auto* spacer = new QLabel(this);
    spacer->setObjectName(QStringLiteral("lblPlatzhalter"));
    spacer->setFixedHeight(TwipsToPixels(250));
    layout->addWidget(spacer, 4, 0);

    auto* frame3 = new QGroupBox(QStringLiteral("Kontaktperson für Orvando"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    frame3->setStyleSheet(QStringLiteral("QGroupBox#Frame3 { font-weight: bold; }"));
    auto* f3 = new QGridLayout(frame3);
    auto* info = new QLabel(
        QStringLiteral("Im Zuge der Prüfung der Ferlunko durch Orvando ergeben sich vereinzelt Fragen zu "
                       "unterschiedlichsten Sachverhalten. Bitte geben Sie daher für Ihre Schule an dieser Stelle eine "
                       "Ansprechpartnerin oder einen Ansprechpartner an, um Orvando die Kontaktaufnahme zu erleichtern. "
                       "Vielen Dank."),
        frame3);
    info->setObjectName(QStringLiteral("Label2"));
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("font-weight: normal;"));
    f3->addWidget(info, 0, 0, 1, 3);
    // Each label with the longest text its box takes. The order name, phone, email is fixed: load
    // and saveContactPerson address the boxes by these positions.
    const std::pair<const char16_t*, int> fields[] = {
        {u"Vor-, Nachname:", 55}, {u"Telefonnummer:", 25}, {u"Email-Adresse:", 80}};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf16(fields[i].first), frame3);
        label->setStyleSheet(QStringLiteral("font-weight: normal;"));
        m_contact[i] = new QLineEdit(frame3);
        m_contact[i]->setObjectName(u"Text2_" + QString::number(i));
        m_contact[i]->setMaxLength(fields[i].second);
        m_contact[i]->setStyleSheet(QStringLiteral("font-weight: normal;"));
        f3->addWidget(label, 1, i);
        f3->addWidget(m_contact[i], 2, i);
        // The row is written back when the user leaves a box.
        connect(m_contact[i], &QLineEdit::editingFinished, this, &frmKommentar::saveContactPerson);
    }
    layout->addWidget(frame3, 5, 0, 1, 2);
}

// Fills the contact boxes first, then binds the grid and shows its first row. A failed step is
// reported and the load goes on, so the window opens even when something could not be read.
void frmKommentar::load()
{
    m_helpContext = m_app.school.IsVocationalCollege ? 102 : 108;

    // The row has to be there before it is read; a failure here does not stop the read that
    // follows.
    if (platform::Status made = EnsureContactPersonRow(m_app); !made.ok())
        m_app.ui.show({.text = made.error().description, .title = QStringLiteral("Fehler"), .icon = Icon::Critical});
    if (auto person = ReadContactPerson(m_app); person.ok()) {
        // Remembered as read, so that leaving a box without a change writes nothing.
        m_storedContact = {person.value().name, person.value().phone, person.value().email};
        for (int i = 0; i < 3; ++i)
            m_contact[i]->setText(m_storedContact[i]);
    } else {
        // The boxes stay empty, and empty boxes are not written over the
        // contact person that could not be read.
        core::ShowReadFailureOf(m_app, person.error());
    }

    m_grid->setCaption(QStringLiteral("PL-Fehler aller Schulen"));
    m_grid->setCaptionVisible(true);
    m_grid->setFooterVisible(true);
    m_grid->setAllowEdit(true);
    m_grid->setAllowAddNew(true);
    m_grid->setAllowDelete(true);
    // Returning true ends the key's handling in the grid, false leaves the key to it. Rows count
    // from 1, so with three rows Down is held on row 3, unless a cell is being edited.
    m_grid->keyDown = [this](platform::grid::qt::GridKey& key) {
        // Down on the last row stays on it instead of opening a new row.
        if (key.key == Qt::Key_Down && !key.inEditor && m_grid->currentRow() == m_grid->rowCount()) {
            m_grid->setCurrentRow(m_grid->rowCount());
            return true;
        }
        return false;
    };
    connect(m_grid, &platform::grid::qt::DataGrid::currentRowChanged, this, &frmKommentar::rowChanged);
    connect(m_text, &QPlainTextEdit::textChanged, this, &frmKommentar::textChanged);

    core::ShowReadFailureOf(m_app,
                            m_grid->bind(*m_app.db.SurveyDb, CommentsStatement(), {m_app.school.CurrentSchoolNumber}));
    // Hidden, but still needed in the statement: rowChanged reads B03KOMMENTAR from the grid's
    // current row.
    for (const char* hidden : {"zSNR", "B03KOMMENTAR", "B03BELEG", "B03BELEGNAME"})
        m_grid->setColumnVisible(QLatin1String(hidden), false);
    m_grid->setColumnCaption(QStringLiteral("B03LfdNr"), QStringLiteral("Lfd. Nr."));
    m_grid->setColumnWidthTwips(QStringLiteral("B03LfdNr"), 3000);
    m_grid->moveFirst();
    // Called directly, so that status, box and count are filled even if moveFirst reports no
    // change of row.
    rowChanged(m_grid->currentRow());

    adjustSize();
    core::ui::CentreForm(this, parentWidget());
    m_grid->setFocus();
}

// Brings status, text box and count in line with the given row; row 0 means there is none and
// empties the box. Besides the grid's signal, load, addComment and deleteComment call it
// themselves, because the content can change while the row number stays the same.
void frmKommentar::rowChanged(int row)
{
    m_status->setText(u"Satz " + QString::number(row) + u" von " + QString::number(m_grid->rowCount()));
    if (m_storing)
        return;  // the row shows what the box holds
    // setPlainText emits textChanged at once; without the flag, merely moving to a row would store
    // its text again.
    m_showingRow = true;
    m_text->setPlainText(row > 0 ? m_grid->cellText(row, QStringLiteral("B03KOMMENTAR")) : QString());
    m_showingRow = false;
    m_count->setText(QString::number(m_text->toPlainText().size()) + u" von 255");
}

// Runs on each edit: cuts the text to the limit, stores it under the row's running number, then
// rereads the grid. A comment is therefore in the database while it is being typed, and no save
// step follows on closing.
void frmKommentar::textChanged()
{
    // The text a row change puts into the box is no edit of the user's.
    if (m_showingRow || m_grid->rowCount() == 0)
        return;
    QString text = m_text->toPlainText();
    if (text.size() > kCommentMaxLength) {
        // The key filter sees single keys only, so pasted text can pass the limit and is cut here.
        text.truncate(kCommentMaxLength);
        m_showingRow = true;
        m_text->setPlainText(text);
        // setPlainText puts the cursor back at the start; typing should go on at the end.
        m_text->moveCursor(QTextCursor::End);
        m_showingRow = false;
    }
    const int row = m_grid->currentRow();
    if (row > 0) {
        // The comment is found by its stored number, not by its position in the grid, which need
        // not agree once comments have been deleted.
        const QString number = m_grid->cellText(row, QStringLiteral("B03LfdNr"));
        if (platform::Status stored = StoreCommentText(m_app, number, text); stored.ok()) {
            // The reread can report row changes. With m_storing set, rowChanged updates only the
            // status, so the box keeps its text and cursor while the user types.
            m_storing = true;
            core::ShowReadFailureOf(m_app, m_grid->refresh());
            // Returns to the edited row, wherever the reread left the grid.
            m_grid->setCurrentRow(row);
            m_storing = false;
        }
    }
    m_count->setText(QString::number(text.size()) + u" von 255");
}

// Judges keys before the text box gets them: true swallows the key, false lets the box handle it.
bool frmKommentar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QChar typed;
        // Enter is translated by hand because its character is not printable and would otherwise
        // pass as a movement key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            typed = QChar(13);
        else if (key->text().size() == 1 && key->text().at(0).isPrint())
            typed = key->text().at(0);
        else
            return false;  // movement and deletion keys
        switch (FilterCommentKey(typed, m_grid->rowCount() > 0)) {
        case CommentKey::RefuseLineBreak:
            m_app.ui.show({.text = LineBreakRefusedText(m_app.LineBreak), .title = QStringLiteral("Achtung"),
                           .icon = Icon::Critical});
            return true;
        case CommentKey::RefuseNoRow:
            m_app.ui.show({.text = kNoCommentRowText, .title = QStringLiteral("Bitte beachten"),
                           .icon = Icon::Information});
            return true;
        case CommentKey::Accept:
            // For a printable key typed began as the key's own character, so a difference means
            // the filter has replaced it. The replacement is inserted here and the original key
            // swallowed, or both would appear.
            if (typed != key->text().at(0)) {
                m_text->insertPlainText(QString(typed));
                return true;
            }
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the keys of the toolbar table in build; an unknown key does nothing.
void frmKommentar::ButtonClick(const QString& key)
{
    if (key == u"ErsterSatz")
        m_grid->moveFirst();
    else if (key == u"Zurück")
        m_grid->movePrevious();
    else if (key == u"Weiter") {
        // Keeps the move inside the existing rows, as the grid itself allows new ones to be added.
        if (m_grid->currentRow() < m_grid->rowCount())
            m_grid->moveNext();
    } else if (key == u"LetzterSatz")
        m_grid->moveLast();
    else if (key == u"Einfügen")
        addComment();
    else if (key == u"Löschen")
        deleteComment();
    else if (key == u"Exit")
        close();
}

// Stores a new, empty comment and puts the cursor in the box for its text. If a check or the
// number cannot be read, no row is added.
void frmKommentar::addComment()
{
    auto empty = HasEmptyComment(m_app);
    if (!empty.ok())
        return;
    // One empty comment at a time: the user is told to use the existing one before another is
    // made.
    if (empty.value()) {
        m_app.ui.show({.text = EmptyCommentExistsText(m_app.LineBreak), .title = QStringLiteral("Achtung!"),
                       .icon = Icon::Information});
        return;
    }
    auto number = NextCommentNumber(m_app);
    if (!number.ok())
        return;
    // Code and name of the form the comment belongs to, taken from the shared check state at the
    // moment of adding.
    const plausi::PlausiState& state = plausi::State(m_app);
    if (platform::Status added = AddComment(m_app, number.value(), state.CommentBelegCode, state.CommentBelegName);
        !added.ok()) {
        m_app.ui.show({.text = added.error().description, .title = QStringLiteral("Fehler"), .icon = Icon::Critical});
        return;
    }
    // The grid shows the new row only after a reread; moveLast then goes to the end of the list.
    core::ShowReadFailureOf(m_app, m_grid->refresh());
    m_grid->moveLast();
    rowChanged(m_grid->currentRow());
    m_text->setFocus();
}

void frmKommentar::deleteComment()
{
    if (m_grid->rowCount() == 0)
        return;
    core::ui::DeleteRowsOrTell(m_app, *m_grid);
    // After a deletion another comment can stand under the same row number, so the box is refilled
    // without waiting for a signal.
    rowChanged(m_grid->currentRow());
    if (m_grid->rowCount() == 0)
        m_count->setText(QStringLiteral("0 von 255"));
}

bool frmKommentar::saveContactPerson()
{
    // A box that loses its focus to the message of a failed store asks for
    // a store of its own: the message is shown once.
    if (m_savingContact)
        return false;
    // The three values are compared and written together; a change in one box stores them all.
    const std::array<QString, 3> typed{m_contact[0]->text(), m_contact[1]->text(), m_contact[2]->text()};
    if (typed == m_storedContact)
        return true;
    m_savingContact = true;
    const bool stored = core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Speichern der Kontaktperson"),
                                            WriteContactPerson(m_app, {typed[0], typed[1], typed[2]}));
    m_savingContact = false;
    // Updated only after a successful write, so a failed one is tried again when a box is next
    // left or the window closes.
    if (stored)
        m_storedContact = typed;
    return stored;
}

bool frmKommentar::finish(bool mayStay)
{
    if (m_finished)
        return true;
    // The question comes up only if the store failed and the window may stay. Any answer but Yes
    // keeps the window open with the typed text.
    if (!saveContactPerson() && mayStay
        && m_app.ui.show(surveys::common::LeaveWithoutSavingQuestion()) != platform::ui::Answer::Yes) {
        m_contact[0]->setFocus();
        return false;
    }
    // Set before the deletion, so that a second close arriving during its message, or the
    // destructor later, does not repeat the work.
    m_finished = true;
    // Empty comments do not outlive the window; one that could not be
    // deleted is shown once, and the window closes all the same.
    core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Löschen der leeren Kommentare"), DeleteEmptyComments(m_app));
    return true;
}

// QDialog's own closeEvent goes on through reject to done, which calls finish again; m_finished
// lets that second call pass without a new question.
void frmKommentar::closeEvent(QCloseEvent* event)
{
    if (!finish(true)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and reject come here without a close event, so the check is needed here as well.
void frmKommentar::done(int result)
{
    if (!finish(true))
        return;
    QDialog::done(result);
}

}  // namespace errors::ui
