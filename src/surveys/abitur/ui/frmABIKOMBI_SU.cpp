/*
 * Builds the two sums dialogs from a shared grid of labels and fills them once, inside their
 * constructors. The derived classes lay out titles and value rows first, which registers the
 * numbered labels in the base class's map. They then compute the sums and hand them to finish,
 * which finds the labels by number and writes the texts. The order matters: a value handed over
 * before its label is registered would be dropped silently.
 */
#include "surveys/abitur/ui/frmABIKOMBI_SU.h"

#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"
#include "surveys/abitur/CandidateSums.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace surveys::abitur::ui {

namespace {

using platform::ui::colorFromWindows;

constexpr quint32 kCaptionGrey = 12632256;
constexpr quint32 kValueGrey = 14737632;
// Windows colour numbers hold red in the lowest byte and blue in the highest, so 16711680 (hex
// FF0000) is pure blue here, not red.
constexpr quint32 kTitleBlue = 16711680;
constexpr quint32 kEmptyFrame = 8421504;

// Calling this again on the same label replaces its colours, which groupTitles relies on for its
// blue titles.
void Paint(QLabel* l, quint32 back, quint32 fore = 0)
{
    // A label does not fill its own background by default; without this the back colour would not
    // show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colorFromWindows(back));
    p.setColor(QPalette::WindowText, colorFromWindows(fore));
    l->setPalette(p);
    l->setFrameShape(QFrame::Box);
    l->setMargin(2);
}

}  // namespace

CandidateSumsDialog::CandidateSumsDialog(const QString& formName, QWidget* parent) : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Abiturprüfungsergebnisse - Schülersummen"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_grid->setSpacing(1);
    layout->addLayout(m_grid);
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("roCommand1"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
}

// The label belongs to the dialog. With an index of 0 or more it is also registered, so finish can
// replace its text; with -1 the text given here stays.
QLabel* CandidateSumsDialog::caption(int row, int column, const QString& text, int index, int span)
{
    auto* l = new QLabel(text, this);
    Paint(l, kCaptionGrey);
    m_grid->addWidget(l, row, column, 1, span);
    if (index >= 0) {
        l->setObjectName(u"Label1_" + QString::number(index));
        m_labels.insert(index, l);
    }
    return l;
}

// Takes three grid rows, starting at row. A group is four columns wide and column 0 stays free for
// the row captions, so the second title starts at column 5. Value rows must begin at row + 3:
// titles at 6 go with values at 9.
void CandidateSumsDialog::groupTitles(int row, const QList<std::pair<int, QString>>& titles)
{
    int column = 1;
    for (const auto& [index, text] : titles) {
        QLabel* title = caption(row, column, text, index, 4);
        title->setAlignment(Qt::AlignCenter);
        Paint(title, kCaptionGrey, kTitleBlue);
        caption(row + 1, column, QStringLiteral("Insgesamt"), -1, 2)->setAlignment(Qt::AlignCenter);
        caption(row + 1, column + 2, QStringLiteral("Ausländer"), -1, 2)->setAlignment(Qt::AlignCenter);
        for (int i = 0; i < 4; ++i)
            caption(row + 2, column + i, i % 2 == 0 ? QStringLiteral("m") : QStringLiteral("w"))
                ->setAlignment(Qt::AlignCenter);
        column += 4;
    }
}

// The column runs on across the groups, so a group must hold exactly four entries to stay under
// its titles; a shorter one would shift the following groups to the left.
void CandidateSumsDialog::valueRow(int row, const QString& text, const QList<QList<int>>& groups, int captionIndex)
{
    caption(row, 0, text, captionIndex);
    int column = 1;
    for (const QList<int>& group : groups) {
        for (int index : group) {
            auto* l = new QLabel(this);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A frame without a value is not registered, so finish cannot write into it.
            if (index < 0) {
                Paint(l, kEmptyFrame);
            } else {
                Paint(l, kValueGrey);
                // The 0 stays in a cell whose index is absent from the values.
                l->setText(QStringLiteral("0"));
                l->setObjectName(u"Label1_" + QString::number(index));
                m_labels.insert(index, l);
            }
            m_grid->addWidget(l, row, column++);
        }
    }
}

// Values are written after captions and would win for an index found in both. An index that has no
// label in this dialog is skipped.
void CandidateSumsDialog::finish(const QMap<int, QString>& values, const QMap<int, QString>& captions)
{
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        if (QLabel* l = m_labels.value(it.key()))
            l->setText(it.value());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (QLabel* l = m_labels.value(it.key()))
            l->setText(it.value());
    // The title shows whole beside the title bar's buttons; an own minimum
    // replaces the layout's, so it keeps what the layout needs once every
    // row and caption stands in it.
    setMinimumWidth(std::max(core::ui::TitleBarWidth(this), minimumSizeHint().width()));
}

frmABIKOMBI_SU_A::frmABIKOMBI_SU_A(core::App& app, QWidget* parent)
    : CandidateSumsDialog(QStringLiteral("frmABIKOMBI_SU_A"), parent)
{
    groupTitles(0, {{-1, QStringLiteral("Bestanden")},
                    {-1, QStringLiteral("Nicht bestanden")},
                    {-1, QStringLiteral("Nicht zugelassen")},
                    {-1, QStringLiteral("Freiwillig zurückgetreten")}});
    const QList<int> none = {-1, -1, -1, -1};
    valueRow(3, QStringLiteral("Schüler laut Beleg"),
             {{12, 13, 16, 17}, {34, 35, 38, 39}, {56, 57, 60, 61}, {78, 79, 82, 83}});
    // The indexes are mere keys; the place within the group gives the meaning. Here 162 is the
    // cell for not female and 159 the one for foreign female, although the numbers fall from left
    // to right.
    valueRow(4, QStringLiteral("Abgänge mit Abitur laut SCD012"), {{162, 161, 160, 159}, none, none, none});
    // The 17 columns are the caption column and four groups of four.
    caption(5, 0, QStringLiteral("  nachrichtlich"), -1, 17);
    groupTitles(6, {{-1, QStringLiteral("Abitur")}, {-1, QStringLiteral("ohne Abitur")}});
    valueRow(9, QStringLiteral("Abgänge laut SCD012"), {{14, 15, 18, 19}, {96, 95, 94, 93}});
    groupTitles(10, {{-1, QStringLiteral("Schülerbestand")},
                     {120, QStringLiteral("Nicht versetzt")},
                     {137, QStringLiteral("Freiwillige Wiederholer")}});
    // The class block's caption is set at loading.
    valueRow(13, QString(), {{44, 41, 40, 37}, {67, 66, 63, 62}, {84, 81, 80, 59}}, 130);
    const CandidateSums sums = GeneralCandidateSums(app);
    finish(sums.values, sums.captions);
}

frmABIKOMBI_SU_B::frmABIKOMBI_SU_B(core::App& app, QWidget* parent)
    : CandidateSumsDialog(QStringLiteral("frmABIKOMBI_SU_B"), parent)
{
    // Some indexes are the same as in the other dialog, such as 12 and 162. They do not clash,
    // because the label map belongs to the dialog object.
    groupTitles(0, {{-1, QStringLiteral("Bestanden")}});
    valueRow(3, QStringLiteral("Schüler laut Beleg"), {{12, 13, 16, 17}});
    valueRow(4, QStringLiteral("Abgänge mit Abitur laut SCD012"), {{162, 161, 160, 159}});
    const CandidateSums sums = VocationalCandidateSums(app);
    finish(sums.values, sums.captions);
}

}  // namespace surveys::abitur::ui
