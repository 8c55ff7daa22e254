/*
 * Lets the user edit three database folder paths, keeping what is typed and the rules' data apart.
 * The widgets hold the text on screen and m_state holds what the folder functions work on; take()
 * copies boxes to state and display() copies state to boxes, buttons and message. Browsing and OK
 * both need take() first, then the rule call on m_state, then display(), otherwise typed text
 * would be lost or stale. OK, Cancel and the close event each call CloseFoldersDialog.
 */
#include "evaluation/ui/frmVerzEvaluation.h"

#include "core/ui/TwipsLabels.h"
#include "core/ui/WindowHelpers.h"
#include "evaluation/Evaluation.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace evaluation::ui {

namespace {

using core::ui::TwipsToPixels;

}  // namespace

frmVerz::frmVerz(Evaluation& ev, QWidget* parent) : QDialog(parent), m_ev(ev)
{
    core::ui::MarkAsForm(this, QStringLiteral("frmVerz"));
    setWindowTitle(QStringLiteral("Verzeichnisse"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(7335), TwipsToPixels(3630));
    // Laid out for the small dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("Label1"));
    m_message->setGeometry(TwipsToPixels(270), TwipsToPixels(90), TwipsToPixels(6855), TwipsToPixels(780));
    m_message->setStyleSheet(QStringLiteral("color: #FF0000"));
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const char16_t* const captions[] = {u"Datenbank KVQPC.MDB", u"Datenbank KVQVW.MDB", u"Datenbank KVQTABS.MDB"};
    // Top edges of the three rows in twips, 480 apart; with boxes 375 high this leaves 105 between
    // rows.
    const int tops[] = {1035, 1515, 1995};
    QFont buttonFont = font();
    buttonFont.setPointSize(12);
    buttonFont.setBold(true);
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QString::fromUtf16(captions[i]), this);
        caption->setGeometry(TwipsToPixels(240), TwipsToPixels(tops[i]), TwipsToPixels(2280), TwipsToPixels(375));
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(u"txtPfad" + QString::number(i));
        m_boxes[i]->setGeometry(TwipsToPixels(2625), TwipsToPixels(tops[i]), TwipsToPixels(3615), TwipsToPixels(375));
        m_browse[i] = new QPushButton(QStringLiteral("..."), this);
        m_browse[i]->setObjectName(u"Command2_" + QString::number(i));
        m_browse[i]->setGeometry(TwipsToPixels(6345), TwipsToPixels(tops[i]), TwipsToPixels(825), TwipsToPixels(390));
        m_browse[i]->setFont(buttonFont);
        // The row index is captured by value because the loop variable is gone when the click
        // comes. take() runs first so that display() does not put older paths over text typed in
        // the other two boxes.
        connect(m_browse[i], &QPushButton::clicked, this, [this, i] {
            take();
            if (BrowseForFolder(m_ev, m_state, i))
                display(m_state);
        });
    }
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setGeometry(TwipsToPixels(1665), TwipsToPixels(3045), TwipsToPixels(1935), TwipsToPixels(375));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cancel->setGeometry(TwipsToPixels(3825), TwipsToPixels(3045), TwipsToPixels(1935), TwipsToPixels(375));
    connect(ok, &QPushButton::clicked, this, &frmVerz::pressOk);
    connect(cancel, &QPushButton::clicked, this, &frmVerz::pressCancel);

    // Loaded last, because display() writes to the message label, boxes and buttons created above.
    m_state = LoadFoldersDialog(ev);
    display(m_state);
}

void frmVerz::ShowModal(Evaluation& ev, QWidget* parent)
{
    // The exec() result is dropped, so callers do not learn whether OK or Cancel ended the dialog.
    frmVerz dialog(ev, parent);
    dialog.exec();
}

void frmVerz::display(const FoldersDialogState& state)
{
    for (int i = 0; i < 3; ++i) {
        m_boxes[i]->setText(state.folders[i]);
        m_browse[i]->setVisible(state.browseVisible);
    }
    m_message->setText(state.message);
}

void frmVerz::take()
{
    for (int i = 0; i < 3; ++i)
        m_state.folders[i] = m_boxes[i]->text();
}

void frmVerz::pressOk()
{
    take();
    const bool close = AcceptFolders(m_ev, m_state);
    // Shown whether or not the folders were accepted, so a message or path changed in m_state
    // becomes visible while the dialog stays open.
    display(m_state);
    if (close) {
        CloseFoldersDialog(m_ev);
        accept();
    }
}

void frmVerz::pressCancel()
{
    // No take() here: text typed since the last browse or OK never reaches m_state.
    CloseFoldersDialog(m_ev);
    reject();
}

void frmVerz::closeEvent(QCloseEvent* event)
{
    CloseFoldersDialog(m_ev);
    QDialog::closeEvent(event);
}

}  // namespace evaluation::ui
