#include "surveys/small/support_groups/ui/frmFoerdergruppen.h"
#include "core/FailureMessage.h"

#include "core/App.h"
#include "maintenance/CodeRemapping.h"
#include "platform/db/JetValues.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/small/support_groups/checks/GermanSupportCheckRun.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace surveys::small::support_groups::ui {

namespace {

// Derived boxes are grey and locked, their numbers still readable.
const QString kGrey =
    QStringLiteral("color: black; background-color: ") + platform::ui::colorFromWindows(0xC0C0C0).name() + u';';

// The boxes derived from the class data would show old counts as current
// ones: a derivation that fails is said.
const QString kDeriveFailed = QStringLiteral("Fehler beim Übernehmen der Deutschfördergruppen aus den Klassendaten");

}  // namespace

frmFoerdergruppen::frmFoerdergruppen(core::App& app, common::SurveyShell shell, SupportGroupVariant variant,
                                     QWidget* parent)
    : SurveyWindow(app, std::move(shell), SupportGroupFormName(variant), parent), m_variant(variant)
{
    buildWidgets();
    load();
}

frmFoerdergruppen::~frmFoerdergruppen()
{
    // A window that goes without its close event still stores what it shows.
    if (!m_closing && m_rowFound) {
        zeroFillEmptyBoxes(true);
        (void)save();
    }
}

void frmFoerdergruppen::buildWidgets()
{
    const SupportGroupTexts& t = TextsOf(m_variant);
    setWindowTitle(t.caption);
    setProperty("HelpContextID", t.helpContext);

    addBoxFormKeys(QStringLiteral("Deutschfördergruppen"));

    m_heading = new QLabel(t.heading, this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setWordWrap(true);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* table = new QGridLayout(frame);
    auto label2 = [this, frame](int index, const QString& text) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(u"Label2_" + QString::number(index));
        l->setWordWrap(true);
        m_label2.insert(index, l);
        return l;
    };
    // Captions: the group caption, the three columns; the row captions
    // after them; the sums last (9, 10, 11).
    int next = 12;
    table->addWidget(label2(next++, t.groupCaption), 0, 0);
    for (int c = 0; c < 3; ++c)
        table->addWidget(label2(next++, t.columnCaptions.at(c)), 0, 1 + c, Qt::AlignCenter);
    const int rows = static_cast<int>(t.rowCaptions.size()) - 1;
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this);
    const QVector<int> typed = TypedSupportGroupBoxes(m_variant);
    for (int r = 0; r < rows; ++r) {
        table->addWidget(label2(next++, t.rowCaptions.at(r)), 1 + r, 0);
        for (int c = 0; c < 3; ++c) {
            // General and Waldorf variants: Text1(r + 2c); vocational: r + 9c.
            const int index = m_variant == SupportGroupVariant::Vocational ? r + 9 * c : r + 2 * c;
            auto* box = new QLineEdit(frame);
            box->setObjectName(u"Text1_" + QString::number(index));
            box->setAlignment(Qt::AlignRight);
            box->setMaxLength(4);
            box->setValidator(validator);
            box->setFixedWidth(90);
            box->installEventFilter(this);
            if (!typed.contains(index)) {
                // Derived from the class data, or without a column: grey,
                // locked, without focus.
                box->setReadOnly(true);
                box->setEnabled(false);
                box->setFocusPolicy(Qt::NoFocus);
                box->setStyleSheet(kGrey);
            }
            connect(box, &QLineEdit::textEdited, this, [this] {
                // Edits that come without a digit key (a paste, Delete)
                // change the data too.
                if (!m_markedByKey)
                    SupportGroupsChanged(app());
                m_markedByKey = false;
            });
            m_boxes.insert(index, box);
            addTextBox(QStringLiteral("Text1"), index, box);
            table->addWidget(box, 1 + r, 1 + c, Qt::AlignCenter);
        }
    }
    table->addWidget(label2(next++, t.rowCaptions.last()), 1 + rows, 0);
    for (int c = 0; c < 3; ++c)
        table->addWidget(label2(9 + c, QStringLiteral("0")), 1 + rows, 1 + c, Qt::AlignRight);
    m_check = new QCheckBox(t.confirmCaption, frame);
    m_check->setObjectName(QStringLiteral("Check1"));
    table->addWidget(m_check, 2 + rows, 0, 1, 4);
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();
    addTextBox(QStringLiteral("Text2"), -1, m_text2);

    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(u"Label3_" + QString::number(i));
        l->setWordWrap(true);
        m_label3.insert(i, l);
    }
    m_label3[0]->setText(t.notesCaption);
    m_errorButton = new QPushButton(QStringLiteral("Fehler anzeigen"), this);
    m_errorButton->setObjectName(QStringLiteral("roCommand1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(toolbar());
    layout->addWidget(m_heading);
    layout->addWidget(frame);
    layout->addWidget(m_errorButton, 0, Qt::AlignLeft);
    for (int i = 0; i < 3; ++i)
        layout->addWidget(m_label3[i]);
    layout->addStretch();

    connect(m_check, &QCheckBox::clicked, this, &frmFoerdergruppen::confirmClicked);
    connect(m_errorButton, &QPushButton::clicked, this, &frmFoerdergruppen::showErrors);
}

void frmFoerdergruppen::load()
{
    core::App& a = app();
    const SupportGroupTexts& t = TextsOf(m_variant);
    // The vocational variant derives its class-based counts before the row
    // is read, the general one after; the Waldorf one types all of them.
    if (m_variant == SupportGroupVariant::Vocational)
        core::ShowFailureOf(a, kDeriveFailed, maintenance::DeriveGermanSupportGroups(a));
    auto row = ReadSupportGroupRow(a, m_variant);
    m_rowFound = row.ok() && row.value().found;
    // A row that cannot be read is not shown as an empty one without a
    // word; nothing typed is stored over it then.
    if (row.ok())
        showRow(row.value(), false);
    else
        core::ShowReadFailureOf(a, row.error());
    zeroFillEmptyBoxes(false);
    // A row that cannot be read cannot take the derived counts either: its
    // failure is said once, above.
    if (m_variant == SupportGroupVariant::General && row.ok()) {
        core::ShowFailureOf(a, kDeriveFailed, maintenance::DeriveGermanSupportGroups(a));
        // The derived boxes show what was just derived.
        if (auto derived = ReadSupportGroupRow(a, m_variant); derived.ok())
            showRow(derived.value(), true);
    }
    m_label3[1]->setText(t.footnotes);
    m_label3[2]->setText(QString());
    m_label3[2]->setText(m_label3[2]->text() + t.helpHint);
    m_check->setChecked(m_text2->text() != u"0" && !m_text2->text().isEmpty());
    showSums();
    enableEntryHelps();
}

void frmFoerdergruppen::showRow(const SupportGroupRowValues& row, bool derivedOnly)
{
    const QVector<int> typed = TypedSupportGroupBoxes(m_variant);
    for (auto it = row.boxes.cbegin(); it != row.boxes.cend(); ++it) {
        if (derivedOnly && typed.contains(it.key()))
            continue;
        if (QLineEdit* box = m_boxes.value(it.key()))
            box->setText(platform::db::isNull(it.value()) ? QString() : platform::db::toText(it.value()));
    }
    if (!derivedOnly) {
        m_text2->setText(row.confirmed ? QStringLiteral("1") : QStringLiteral("0"));
        showColours(row);
    }
}

void frmFoerdergruppen::zeroFillEmptyBoxes(bool markTotalCheck)
{
    for (int index : BoundSupportGroupBoxes(m_variant)) {
        QLineEdit* box = m_boxes.value(index);
        if (!box || !box->text().trimmed().isEmpty())
            continue;
        box->setText(QStringLiteral("0"));
        if (markTotalCheck)
            SupportGroupsChanged(app());
    }
}

bool frmFoerdergruppen::save()
{
    if (!m_rowFound)
        return true;
    QHash<int, QString> typed;
    for (int index : TypedSupportGroupBoxes(m_variant))
        typed.insert(index, m_boxes.value(index)->text());
    const bool confirmed = !m_text2->text().isEmpty() && m_text2->text() != u"0";
    return core::ShowFailureOf(app(), QStringLiteral("Fehler beim Speichern der Datenzeile"),
                               StoreSupportGroupRow(app(), m_variant, typed, confirmed));
}

void frmFoerdergruppen::showSums()
{
    auto row = ReadSupportGroupRow(app(), m_variant);
    const SupportGroupSums s = row.ok() ? SumsOf(m_variant, row.value()) : SupportGroupSums{};
    m_label2[9]->setText(QString::number(s.groups));
    m_label2[10]->setText(QString::number(s.participants));
    m_label2[11]->setText(QString::number(s.newlyImmigrated));
}

void frmFoerdergruppen::showColours(const SupportGroupRowValues& row)
{
    m_colour = SupportGroupBoxColour(row, app().options.RedWeaknessColours);
    const QString css =
        m_colour ? QString(u"background-color: " + platform::ui::colorFromWindows(*m_colour).name() + u';') : QString();
    for (int index : TypedSupportGroupBoxes(m_variant))
        m_boxes.value(index)->setStyleSheet(css);
}

void frmFoerdergruppen::confirmClicked()
{
    m_text2->setText(m_check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    (void)save();
}

bool frmFoerdergruppen::commitGrids()
{
    zeroFillEmptyBoxes(true);
    return save();
}

void frmFoerdergruppen::refreshWindow()
{
    auto row = ReadSupportGroupRow(app(), m_variant);
    if (!core::ShowReadFailureOf(app(), row.ok() ? platform::Status() : platform::Status(row.error())))
        return;
    m_rowFound = row.value().found;
    showRow(row.value(), false);
    zeroFillEmptyBoxes(false);
    m_check->setChecked(row.value().confirmed);
    showSums();
}

void frmFoerdergruppen::refreshAfterDepartmentImport()
{
    if (!app().school.IsWaldorfSchool)
        core::ShowFailureOf(app(), kDeriveFailed, maintenance::DeriveGermanSupportGroups(app()));
    refreshWindow();
    m_check->setChecked(m_text2->text() != u"0");
    m_check->setFocus();
}

void frmFoerdergruppen::showErrors()
{
    // "Beleg prüfen" of the main window for this window: what was typed is
    // stored, the row is checked, its findings are shown and the window
    // reads the row again, so it shows the new counts and colours. What
    // cannot be stored stops it, with the reason.
    if (!commitGrids())
        return;
    checks::RunGermanSupportChecks(app(), plausi::CheckRunMode::AllRecords);
    showFindings(checks::kSupportGroupBeleg, checks::kSupportGroupId);
    refreshWindow();
}

void frmFoerdergruppen::enableEntryHelps()
{
    toolbar()->setKeyEnabled(QStringLiteral("Eintragungshilfen"),
                             app().InternetAvailable > 0 && !app().TerminalServerMode);
}

void frmFoerdergruppen::changeEvent(QEvent* event)
{
    SurveyWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        enableEntryHelps();
}

bool frmFoerdergruppen::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const int index = box ? m_boxes.key(box, -1) : -1;
    if (index < 0)
        return SurveyWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on, and the digit filter drops it with a beep.
            const int target = NextBoxOnEnter(m_variant, index);
            if (QLineEdit* next = m_boxes.value(target))
                next->setFocus();
            app().ui.beep();
            return true;
        }
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
            key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return false;  // the validator keeps what is no count out
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace || (text.size() == 1 && text.at(0).isDigit())) {
            SupportGroupsChanged(app());
            m_markedByKey = true;
            return false;
        }
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        if (!text.isEmpty() && text.at(0).isPrint()) {
            app().ui.beep();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        box->selectAll();
        return false;
    case QEvent::FocusOut:
        if (m_closing)
            return false;
        if (box->text().trimmed().isEmpty()) {
            box->setText(QStringLiteral("0"));
            SupportGroupsChanged(app());
        }
        box->setCursorPosition(0);
        (void)save();
        showSums();
        return false;
    default:
        return false;
    }
}

void frmFoerdergruppen::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    zeroFillEmptyBoxes(true);
    // What cannot be stored is not lost without a word: save() has said
    // why, and the user stays with what was typed or leaves without it.
    if (!save() && app().ui.show(common::LeaveWithoutSavingQuestion()) != platform::ui::Answer::Yes) {
        event->ignore();
        m_closing = false;
        return;
    }
    SurveyWindow::closeEvent(event);
    if (!event->isAccepted())
        m_closing = false;
}

}  // namespace surveys::small::support_groups::ui
