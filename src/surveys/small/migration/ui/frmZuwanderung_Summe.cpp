/*
 * Compares the number of persons in the migration form with a control number the user types and
 * confirms with a tick. The constructor commits open class grids, loads the three sums into
 * labels, makes sure the totals row exists and fills in the stored number. While the user types,
 * eventFilter restricts the keys and invalidates the total check; accept stores number and tick
 * and derives the colour for the calling window. m_readable links the two ends: if the totals row
 * could not be made, the fields are locked and nothing is stored.
 */
#include "surveys/small/migration/ui/frmZuwanderung_Summe.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/KeyFilters.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/small/migration/ControlSum.h"
#include "surveys/small/migration/MigrationForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace surveys::small::migration::ui {

frmZuwanderung_Summe::frmZuwanderung_Summe(core::App& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("frmZuwanderung_Summe"));
    setWindowTitle(QStringLiteral("Kontrollsumme der Zuwanderungsgeschichte"));
    // Takes the close box out of the title bar, so that the OK button, which stores the number, is
    // the visible way out.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
    setModal(true);

    // The sums include what the class window is still editing.
    for (const char* form : {"frmKLD323", "frmKLD323BK"})
        if (common::SurveyForm* w = common::FindSurveyForm(app.forms, QString::fromLatin1(form)))
            (void)w->commitGrid(QStringLiteral("Grid1"));

    auto* grid = new QGridLayout;
    const QString captions[] = {
        QStringLiteral("Summe der Schülerinnen und Schüler insgesamt  laut KLD323"),
        QStringLiteral("Summe der ausländischen Schülerinnen und Schüler laut KLD323"),
        QStringLiteral("Summe der Schülerinnen und Schüler mit Zuwanderungsgeschichte laut Beleg"),
    };
    // Has to follow the commits above, or counts still in an editor would be missing. The sums are
    // not read again while the dialog is open.
    const ControlSums sums = LoadControlSums(app);
    // Label_SU(1) pupils, (2) foreigners, (0) persons: shown in that order.
    const int order[] = {1, 2, 0};
    const qint64 values[] = {sums.pupils, sums.foreigners, sums.persons};
    // i is the row on screen, order[i] the index in m_sums. The third row, i = 2, holds the
    // persons and goes to index 0, the entry accept() compares with the number typed.
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(captions[i], this);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(i + 2));
        auto* value = new QLabel(QString::number(values[i]), this);
        value->setObjectName(QStringLiteral("Label_SU_%1").arg(order[i]));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_sums[order[i]] = value;
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
    }
    auto* numberCaption = new QLabel(
        QStringLiteral("Eingabe der Kontrollzahl (Summe der Schülerinnen und Schüler mit Zuwanderungsgeschichte)"), this);
    numberCaption->setWordWrap(true);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Text1_0"));
    // Four characters limit the number to 9999.
    m_number->setMaxLength(4);
    m_number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_number->installEventFilter(this);
    grid->addWidget(numberCaption, 3, 0);
    grid->addWidget(m_number, 3, 1);

    auto* rule = new QLabel(QStringLiteral("Die Summe der Schüler-/innen im Beleg der Zuwanderungsgeschichte muss mit "
                                           "der Kontrollzahl übereinstimmen!"),
                            this);
    rule->setAlignment(Qt::AlignCenter);
    rule->setWordWrap(true);
    m_check = new QCheckBox(QStringLiteral("Bitte bestätigen Sie die Kontrollzahl mit einem Häkchen!"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    connect(m_ok, &QPushButton::clicked, this, &frmZuwanderung_Summe::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(rule);
    layout->addWidget(m_check);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);

    // Without the school's totals row the number typed could not be stored:
    // that is said once, and the dialog only shows.
    m_readable =
        core::ShowFailureOf(app, QStringLiteral("Fehler beim Anlegen der Summenzeile"), EnsureTotalsRow(app));
    // Read after EnsureTotalsRow, so that a row just created is found. Filling the field does not
    // invalidate the total check, because the event filter reacts to keys and focus, not to
    // setText.
    const ControlNumber stored = ReadControlNumber(app);
    m_number->setText(stored.number);
    m_check->setChecked(stored.confirmed);
    m_number->setReadOnly(!m_readable);
    m_check->setEnabled(m_readable);
    m_number->setCursorPosition(0);
}

// Returns null for an index outside 0 to 2; 0 is persons, 1 pupils, 2 foreigners.
QLabel* frmZuwanderung_Summe::sumLabel(int index) const
{
    return index >= 0 && index < 3 ? m_sums[index] : nullptr;
}

bool frmZuwanderung_Summe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_number) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Keys without text, such as the arrows, go straight to the field. Backspace is
            // excepted, because it changes the number and must reach the test below.
            const bool navigation = text.isEmpty() && key->key() != Qt::Key_Backspace;
            if (navigation)
                return false;
            const int ascii = key->key() == Qt::Key_Backspace ? 8 : (text.isEmpty() ? 0 : text.at(0).unicode());
            // A digit or Backspace changes the number the total check compared.
            if (ascii == 8 || (ascii >= '0' && ascii <= '9'))
                plausi::InvalidateTotalCheck(m_app);
            // A result of 0 means that the key is refused, and returning true keeps it from the
            // field.
            if (core::DigitsOnlyKeyFilter(m_app.ui, ascii) == 0)
                return true;
            return false;
        }
        if (event->type() == QEvent::FocusIn) {
            if (m_number->text().isEmpty())
                m_number->setText(QStringLiteral("0"));
            // With everything selected, the first digit replaces the old number or the 0 just
            // filled in, instead of being added to it.
            m_number->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            if (m_number->text().isEmpty())
                m_number->setText(QStringLiteral("0"));
            // Leaving the field invalidates the check even if no digit key was pressed, which also
            // covers text pasted with the mouse.
            plausi::InvalidateTotalCheck(m_app);
            m_number->setCursorPosition(0);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stores what was typed even if it does not match; the match shows in the colour alone. With 37
// persons, typing 37 and ticking gives true, while 36 or a missing tick gives false. If the row is
// not available or storing fails, m_colour stays as it was. The dialog closes in each of these
// cases.
void frmZuwanderung_Summe::accept()
{
    if (m_number->text().trimmed().isEmpty())
        m_number->setText(QStringLiteral("0"));
    const int n = ControlNumberValue(m_number->text());
    const int s = m_sums[0] ? m_sums[0]->text().toInt() : 0;
    const bool ticked = m_check->isChecked();
    if (m_readable
        && core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Speichern der Kontrollzahl"),
                               StoreControlNumber(m_app, m_number->text(), ticked)))
        m_colour = ControlSumColour(m_app, n == s && ticked);
    QDialog::accept();
}

}  // namespace surveys::small::migration::ui
