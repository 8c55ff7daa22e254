/*
 * Shows a column of tick boxes and turns the ticked ones into a deletion request. The table
 * kBoxRows gives order, captions and spacing, while the box index links a row to its place in
 * m_boxes and m_state. A click passes through the rule function, whose result is copied back to
 * the boxes; OK reads the boxes again, closes the dialog and starts the deletion.
 */
#include "errors/ui/frmLoeschen.h"

#include "core/App.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>

namespace errors::ui {

namespace {

// 15 twips make one pixel at 96 dpi, since an inch has 1440 twips.
constexpr double kTwip = 1.0 / 15.0;
// Adding 0.5 before the cut rounds to the nearest pixel, for lengths that are not negative: 305
// twips are 20.33 pixels and give 20.
int roundPx(int twips)
{
    return static_cast<int>(twips * kTwip + 0.5);
}

// One box of the frame. Each index from 0 to kDeleteBoxes - 1 needs a row, because the loops below
// use m_boxes[i] without a null check.
struct BoxRow {
    // In twips; used only to work out the gaps between rows.
    int top;
    // The box's fixed number, independent of its place on the screen.
    int index;
    const char16_t* caption;
};

// Top to bottom as the frame shows them.
constexpr BoxRow kBoxRows[] = {
    {360, 0, u"Alle Daten löschen"},
    {960, 14, u"Adressen-Daten löschen"},
    {1155, 1, u"KLD323-Daten löschen  (inkl. Ausbildungsort)"},
    {1815, 2, u"LID123-Daten löschen"},
    {2115, 3, u"UVD223-Daten löschen"},
    {2415, 4, u"SCD011-Daten löschen"},
    {2715, 5, u"SCD012-Daten löschen"},
    {3015, 6, u"Abiturprüfungsergebnisse löschen"},
    {3315, 7, u"Zuwanderungsgeschichte löschen"},
    {3615, 8, u"Internatsplätze löschen"},
    {3915, 15, u"Ausbildungsort/Ausbildung der Berufsschüler löschen"},
    {4215, 16, u"Deutschfördergruppen Teilnehmer/ -innen löschen"},
    {4575, 13, u"Altersstruktur löschen"},
    {4875, 12, u"Wohnorte löschen"},
    {5170, 9, u"Wahlpflichtunterricht löschen"},
    {5760, 10, u"Fehlertabelle löschen"},
    {6060, 11, u"interne Importtabellen löschen"},
    {6360, 17, u"Kommentare löschen"},
    {6660, 18, u"Ansprechpartner löschen"},
};

}  // namespace

frmLoeschen::frmLoeschen(core::App& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    build();
}

void frmLoeschen::build()
{
    setObjectName(QStringLiteral("frmLöschen"));
    setWindowTitle(QStringLiteral("Daten löschen"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);

    // Laid out by Qt layouts: the dialog is as large as its captions need,
    // at least its designed width; the gaps between the groups of boxes
    // stay.
    auto* frame = new QGroupBox(QStringLiteral("Bitte wählen Sie die zu löschenden Daten"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setMinimumWidth(roundPx(4410));
    auto* boxes = new QVBoxLayout(frame);
    // The designed box heights; a gap of more than a few twips below one
    // separates two groups.
    const auto heightOf = [](const BoxRow& row) { return row.index == 1 ? 600 : 285; };
    const BoxRow* previous = nullptr;
    for (const BoxRow& row : kBoxRows) {
        auto* box = new QCheckBox(QString::fromUtf16(row.caption), frame);
        box->setObjectName(u"Check1_" + QString::number(row.index));
        if (previous) {
            // From box 0 to box 14: 960 - 360 - 285 = 315, so 21 pixels are added. From box 1 to
            // box 2: 1815 - 1155 - 600 = 60, so nothing is.
            if (const int gap = row.top - previous->top - heightOf(*previous); gap > 100)
                boxes->addSpacing(roundPx(gap));
        }
        previous = &row;
        boxes->addWidget(box);
        m_boxes[row.index] = box;
        // clicked comes from the user only, not from setChecked, so boxClicked can set the boxes
        // without calling itself.
        connect(box, &QCheckBox::clicked, this, [this, index = row.index] { boxClicked(index); });
    }
    boxes->addStretch();

    // Replaces the table's caption for box 1, whose wording depends on the school and an option.
    m_boxes[1]->setText(ClassDataBoxCaption(m_app.school.IsVocationalCollege, m_app.options.ResidenceSheetOption));
    for (int i = 0; i < kDeleteBoxes; ++i)
        m_boxes[i]->setVisible(DeleteBoxVisible(i, m_app.school));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setMinimumWidth(roundPx(1680));
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setMinimumWidth(roundPx(1680));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addSpacing(roundPx(480));
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_ok, &QPushButton::clicked, this, &frmLoeschen::ApplyDeleteChoice);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// One click may change other boxes too, so the whole state is copied back, not just the clicked
// box.
void frmLoeschen::boxClicked(int index)
{
    ClickDeleteBox(m_state, index, m_boxes[index]->isChecked());
    for (int i = 0; i < kDeleteBoxes; ++i)
        m_boxes[i]->setChecked(m_state[i]);
}

void frmLoeschen::ApplyDeleteChoice()
{
    // Read afresh, so that ticks set by setChecked without a click count as well.
    for (int i = 0; i < kDeleteBoxes; ++i)
        m_state[i] = m_boxes[i]->isChecked();
    const std::optional<transfer::DeleteChoices> choices = ChoicesOfBoxes(m_state);
    if (!choices) {
        m_app.ui.show({.text = kNoDeleteChoiceText});
        return;
    }
    // Closes the dialog before the deletion asks its question; choices is a local copy and no
    // longer depends on the boxes.
    accept();
    (void)transfer::DeleteSchoolData(m_app, *choices);
}

}  // namespace errors::ui
