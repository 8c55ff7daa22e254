/*
 * Shows six number boxes for one stored row of a hospital school and writes them back when the
 * dialog closes. The constructor makes sure the row exists, reads it into m_boxes and sets
 * m_readable; without a readable row the boxes are read-only and closing stores nothing. While the
 * sheet is open, eventFilter handles the keys and refuses a bad text as the focus leaves a box.
 * OK, Escape and the window's close button end in done, which checks the six boxes again before
 * saving. m_refusing and m_closing keep the focus changes caused by these steps from raising a
 * second message.
 */
#include "surveys/kld/ui/frmKLD323KR_SU.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/KeyFilters.h"
#include "core/ui/WindowHelpers.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/kld/HospitalSheet.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace surveys::kld::ui {

frmKLD323KR_SU::frmKLD323KR_SU(core::App& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    setObjectName(QString::fromUtf16(kHospitalSheetForm));
    setWindowTitle(QStringLiteral("Sonderbeleg für Klinikschule"));
    setModal(true);
    setProperty("HelpContextID", QString::fromUtf16(kHospitalSheetHelpId));

    // An entry just typed into the class grid is stored first.
    if (common::SurveyForm* w = common::FindSurveyForm(app.forms, QStringLiteral("frmKLD323")))
        (void)w->commitGrid(QStringLiteral("Grid1"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("420"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("98a"), this), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("98b"), this), 0, 2, Qt::AlignHCenter);
    auto* total = new QLabel(QStringLiteral("Insgesamt 1)"), this);
    auto* intensive =
        new QLabel(QStringLiteral("mit intensivpädagogischer Förderung bei Schwerstbehinderung 2)"), this);
    intensive->setWordWrap(true);
    grid->addWidget(total, 1, 1, Qt::AlignHCenter);
    grid->addWidget(intensive, 1, 2, Qt::AlignHCenter);
    const QString rows[] = {QStringLiteral("Allgemeinbildend"), QStringLiteral("Berufsbildend (Teilzeit)"),
                            QStringLiteral("Berufsbildend (Vollzeit)")};
    const QStringList columns = HospitalSheetColumns();
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(rows[r], this), r + 2, 0);
        for (int c = 0; c < 2; ++c) {
            // The boxes are numbered down a column first, then across, in the order of
            // HospitalSheetColumns: r = 1, c = 1 gives 1 * 3 + 1 = 4. Reading, saving and the
            // Enter key count on this order. The two heading rows account for r + 2.
            const int index = c * 3 + r;
            auto* box = new QLineEdit(this);
            box->setObjectName(columns.at(index));
            // Room for three digits, the decimal comma and one place, as in 123,4.
            box->setMaxLength(5);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            box->setFixedWidth(70);
            box->installEventFilter(this);
            m_boxes[index] = box;
            grid->addWidget(box, r + 2, c + 1, Qt::AlignHCenter);
        }
    }
    auto* notes = new QLabel(
        QStringLiteral("1) Durchschnittliche Schülerzahl des vorangegangenen Schuljahres: Summe der Unterrichtstage "
                       "aller Schüler/-innen (Tage mit tatsächlichem Unterricht an der Klinikschule; Ferien, Feiertage, "
                       "Samstage und Sonntage zählen nicht) geteilt durch die höchstmögliche Zahl der Unterrichtstage "
                       "des Schuljahres.\n2) Dasselbe für die Schüler/-innen mit intensivpädagogischer Förderung bei "
                       "Schwerstbehinderung.\nAngaben mit einer Nachkommastelle, mit Dezimalkomma."),
        this);
    notes->setWordWrap(true);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(notes);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);

    // The sheet stores into the school's row. Without it, or when it cannot
    // be read, what is typed would be lost or stored over values the boxes
    // do not show: that is said once and the boxes stay closed.
    const auto ensured = EnsureHospitalRow(app);
    // The row is read once it is known to exist; otherwise the error of making it is carried on as
    // the result, so one message serves both failures.
    const auto texts = ensured.ok() ? ReadHospitalRow(app) : platform::Result<QStringList>(ensured.error());
    m_readable = core::ShowFailureOf(app, QStringLiteral("Fehler beim Lesen der Angaben der Klinikschule"), texts);
    if (m_readable) {
        // Fewer texts than boxes leave the remaining boxes empty.
        for (int i = 0; i < 6 && i < texts.value().size(); ++i)
            m_boxes[i]->setText(texts.value().at(i));
    } else {
        for (QLineEdit* box : m_boxes)
            box->setReadOnly(true);
    }
    resize(620, sizeHint().height());
    core::ui::CentreForm(this, nullptr);
}

QLineEdit* frmKLD323KR_SU::box(int index) const
{
    return index >= 0 && index < 6 ? m_boxes[index] : nullptr;
}

// Tells the filter which box an event belongs to; -1 stands for another object, whose events go on
// to QDialog.
int frmKLD323KR_SU::indexOf(QObject* box) const
{
    for (int i = 0; i < 6; ++i)
        if (m_boxes[i] == box)
            return i;
    return -1;
}

bool frmKLD323KR_SU::eventFilter(QObject* watched, QEvent* event)
{
    const int index = indexOf(watched);
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    QLineEdit* box = m_boxes[index];
    switch (event->type()) {
    case QEvent::FocusIn:
        // Selecting waits until the focus event is done: on a click, the mouse press that follows
        // would otherwise drop the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        // m_refusing stays set until the timer has put the focus back, so the focus changes around
        // the message are not checked in turn. m_closing does the same while the dialog hides.
        if (!m_refusing && !m_closing) {
            if (const auto refusal = HospitalEntryRefusal(box->text(), m_app.LineBreak)) {
                m_refusing = true;
                m_app.ui.show(common::ErrorMessage(*refusal, QStringLiteral("Eingabefehler")));
                // Back to the box once the focus change under way is done.
                QTimer::singleShot(0, box, [this, box] {
                    box->setFocus(Qt::OtherFocusReason);
                    m_refusing = false;
                });
            }
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete)
            return true;
        // Enter walks from box 0 to 5 and back to 0, since (5 + 1) % 6 is 0. It is consumed here;
        // passed on, it would reach the dialog, which takes it as a press of its default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_boxes[(index + 1) % 6]->setFocus(Qt::TabFocusReason);
            (void)core::DecimalKeyFilter(m_app.ui, 13);
            return true;
        }
        // In a closed box the remaining keys go to the box itself and leave the total check alone.
        if (!m_readable)
            return false;
        const QString text = key->text();
        const bool backspace = key->key() == Qt::Key_Backspace;
        if (text.isEmpty() && !backspace)
            return false;
        const int ascii = backspace ? 8 : text.at(0).unicode();
        if (backspace || (ascii >= '0' && ascii <= '9'))
            plausi::InvalidateTotalCheck(m_app);
        // The filter gives 0 for a refused key; true then keeps that key from the box.
        return core::DecimalKeyFilter(m_app.ui, ascii) == 0;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmKLD323KR_SU::done(int result)
{
    if (!m_closing && m_readable) {
        // A refused entry is not stored: the sheet stays open on it.
        for (QLineEdit* box : m_boxes) {
            if (const auto refusal = HospitalEntryRefusal(box->text(), m_app.LineBreak)) {
                // Set around the message and setFocus, because both can take the focus from a box
                // whose FocusOut would then report a refused text a second time.
                m_refusing = true;
                m_app.ui.show(common::ErrorMessage(*refusal, QStringLiteral("Eingabefehler")));
                box->setFocus(Qt::OtherFocusReason);
                m_refusing = false;
                return;
            }
        }
        // Set before the save and the hiding of the dialog: later focus changes are not checked,
        // and another call of done does not save again.
        m_closing = true;
        QStringList texts;
        for (QLineEdit* box : m_boxes)
            texts << box->text();
        // The texts go in box order, 0 to 5. A failed save is shown and the dialog then closes; a
        // refused entry above is what holds it open.
        if (const platform::Status saved = SaveHospitalRow(m_app, texts); !saved.ok())
            m_app.ui.show(common::ErrorMessage(u"Die Angaben konnten nicht gespeichert werden." + m_app.LineBreak
                                                   + u"Fehlercode = " + QString::number(saved.error().number)
                                                   + m_app.LineBreak + u"Fehler = " + saved.error().description,
                                               QStringLiteral("Fehler")));
    }
    QDialog::done(result);
}

}  // namespace surveys::kld::ui
