/*
 * Lays out the figures of a RecordCountOverview as labels: a message line on top, a box with one
 * row per kind of record, a note beside it and the totals below. All of this happens in the
 * constructor, which takes the texts from the overview; no method fills the labels again, so new
 * figures need a new window. The value labels of the totals are kept under their index in the
 * overview, and total hands them out by that index.
 */
#include "evaluation/ui/frmGesamtDaten.h"

#include "core/ui/TwipsLabels.h"
#include "core/ui/WindowHelpers.h"

#include <QFont>
#include <QLabel>

namespace evaluation::ui {

namespace {

using core::ui::TwipsLabel;
using core::ui::TwipsToPixels;
using errors::ui::kOverviewBlue;
using errors::ui::kOverviewRed;
using errors::ui::kOverviewRight;

// Row order of the window, top to bottom, with its y in twips.
constexpr errors::ui::OverviewRowPlace kRows[] = {
    {OverviewRow::Addresses, 550},  {OverviewRow::Teachers, 840},      {OverviewRow::Teaching, 1155},
    {OverviewRow::Classes, 1485},   {OverviewRow::SchoolData, 1800},   {OverviewRow::Leavers, 2130},
    {OverviewRow::Examination, 2400}, {OverviewRow::Boarding, 2670},   {OverviewRow::Migration, 2985},
    {OverviewRow::Training, 3300},  {OverviewRow::Residence, 3585},    {OverviewRow::AgeStructure, 3885},
    {OverviewRow::GermanSupport, 4215},
};

}  // namespace

frmGesamtDaten::frmGesamtDaten(const RecordCountOverview& o, QWidget* parent) : QWidget(parent)
{
    core::ui::MarkAsForm(this, QStringLiteral("frmGesamtDaten"));
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(TwipsToPixels(13560), TwipsToPixels(8385));
    // The window's texts are laid out for the small dialog font.
    errors::ui::UseOverviewFont(this);

    m_message = TwipsLabel(this, o.message, 0, 0, 7455, 375, Qt::AlignCenter, kOverviewRed);
    // The font is read after UseOverviewFont, so the larger one differs from the window's font
    // only in its size.
    QFont big = font();
    big.setPointSizeF(9.75);
    m_message->setFont(big);

    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("Picture1"));
    box->setGeometry(TwipsToPixels(120), TwipsToPixels(480), TwipsToPixels(6615), TwipsToPixels(5295));
    TwipsLabel(box, QStringLiteral("Anzahl Sätze"), 2175, 120, 1575, 255, kOverviewRight);
    TwipsLabel(box, QStringLiteral("geprüft"), 3495, 120, 1575, 255, kOverviewRight);
    TwipsLabel(box, QStringLiteral("fehlerfrei"), 4815, 120, 1575, 255, kOverviewRight);

    // Each cell ends where its heading ends: 2280 + 1470 = 3750 equals 2175 + 1575, and the other
    // two pairs meet at 5070 and 6390. Whoever moves a heading must move its cells too.
    m_rows.place(box, o, kRows, {.captionLeft = 0, .captionWidth = 2640, .cell = [](OverviewRow, int c) {
                                     // The record-count cells start at 2640 for the wider special texts.
                                     constexpr int lefts[] = {2280, 4095, 5415};
                                     constexpr int widths[] = {1470, 975, 975};
                                     return std::pair{lefts[c], widths[c]};
                                 }});

    QFont heading = big;
    heading.setBold(true);
    heading.setUnderline(true);
    QLabel* note = TwipsLabel(this, QStringLiteral("Hinweis zu den dovizezaz Auswertungen"), 6840, 480, 4575, 375,
                         Qt::AlignCenter, kOverviewBlue);
    note->setFont(heading);
    QLabel* text = TwipsLabel(this,
                         QStringLiteral("Die hier aufgeführten Zahlen wurden aufgrund Ihrer Angaben in den "
                                        "Bildschirmen Klassendaten und Lehrerdaten ermittelt."),
                         6960, 840, 4575, 975, Qt::AlignLeft | Qt::AlignTop, kOverviewBlue);
    text->setWordWrap(true);
    text->setFont(big);

    // The totals: value and caption in three columns.
    struct Total {
        // The place in o.totals and in m_totals, not the order on the screen.
        int index;
        // From 0 to 2; selects the entry in valueLefts and captionLefts.
        int column;
        int top;
        QString caption;
    };
    const Total totals[] = {
        {0, 0, 6015, QStringLiteral("Lehrkräfte mit...")},
        {1, 0, 6375, o.teachingTimeCaption},
        {2, 0, 6735, o.nonTeachingTimeCaption},
        {8, 1, 6015, QStringLiteral("Schülerzahl insg.")},
        {7, 1, 6375, QStringLiteral("weiblich")},
        {6, 1, 6735, QStringLiteral("Ausländer insg.")},
        {9, 1, 7095, QStringLiteral("weiblich")},
        {10, 2, 6015, QStringLiteral("Schüler/innen im gemeinsamen Unterricht")},
        {11, 2, 6735, QStringLiteral("Teilnehmer/-innen \"Betreuung\"")},
    };
    // The second and third columns stand a little further right than in the
    // old layout, so that the long time caption of the first stays whole.
    const int valueLefts[] = {135, 4400, 6560};
    // The first column's captions end at 1035 + 3300 = 4335, just before the second column's
    // values at 4400.
    const int captionLefts[] = {1035, 5180, 7370};
    // Sized for the highest index, 11. The indices 3, 4 and 5 have no entry in the table above and
    // stay null.
    m_totals.resize(12);
    for (const Total& t : totals) {
        QLabel* value =
            TwipsLabel(this, o.totals[t.index], valueLefts[t.column], t.top, 690, 255, kOverviewRight, kOverviewBlue);
        // The third column can be wider because nothing follows it: 7370 + 6000 = 13370 still fits
        // the window's 13560.
        QLabel* caption = TwipsLabel(this, t.caption, captionLefts[t.column], t.top, t.column == 2 ? 6000 : 3300, 255);
        m_totals[t.index] = value;
        // Totals 10 and 11 depend on flags of the overview. Switched off, value and caption
        // disappear together, but the value label still exists and total returns it.
        const bool shown = t.index == 10 ? o.showInclusion : t.index == 11 ? o.showCare : true;
        value->setVisible(shown);
        caption->setVisible(shown);
    }
}

// Gives null for an index outside the list as well as for one that has no label.
QLabel* frmGesamtDaten::total(int index) const
{
    return m_totals.value(index);
}

}  // namespace evaluation::ui
