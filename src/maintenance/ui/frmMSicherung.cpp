/*
 * Shows the restore choices as check boxes and hands the ticked ones to RunRestore. The table
 * kRows gives the order on screen, while m_boxes and RestoreBoxes are addressed by box index, so
 * the methods walk kRows to get from one to the other. A click runs through boxClicked, which lets
 * ClickRestoreBox settle which boxes exclude each other and writes the result back. The window
 * holds no restore logic of its own; it decides only whether to stay open afterwards.
 */
#include "maintenance/ui/frmMSicherung.h"

#include "core/App.h"
#include "core/forms/FormWindows.h"
#include "core/ui/WindowHelpers.h"

#include <QCheckBox>
#include <QColor>
#include <QPalette>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace maintenance::ui {

namespace {

// Twips to pixels at 96 dpi, 15 twips to the pixel, rounded to the nearest: 5235 gives 349. Adding
// 0.5 and cutting off rounds properly only for values from zero up.
int px(int twips)
{
    return static_cast<int>(twips / 15.0 + 0.5);
}

// The index is the box's place in RestoreBoxes, not its row: the addresses stand second on screen
// but have index 12.
struct BoxRow {
    int index;
    const char16_t* caption;  // box 1 gets its caption by school kind
};

// Top to bottom as the frame shows them.
constexpr BoxRow kRows[] = {
    {kRestoreAll, u"Alle Daten einlesen"},
    {kRestoreAddresses, u"Adressen einlesen"},
    {kRestoreClasses, u""},
    {kRestoreTeachers, u"LID123-Daten einlesen"},
    {kRestoreTeaching, u"UVD223-Daten einlesen"},
    {kRestoreSchoolData, u"SCD011-Daten einlesen"},
    {kRestoreLeavers, u"SCD012-Daten einlesen"},
    {kRestoreAbitur, u"Abiturprüfungsergebnisse einlesen"},
    {kRestoreBoarding, u"Internatsplätze einlesen"},
    {kRestoreSupportGroups, u"Deutschfördergruppen Teilnehmer/ -innen einlesen"},
    {kRestoreElectives, u"Wahlpflichtunterricht einlesen"},
    {kRestoreMigration, u"Zuwanderungsgeschichte einlesen"},
};

// A check box whose caption wraps into further lines, as the long captions
// of the class data and the support groups need; the whole box takes the
// click.
class WrappingCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The style draws a caption on one line, so it is asked for the indicator alone and the
    // caption is painted here with word wrap.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        // The box stands beside the first line of its caption.
        const QRect whole = option.rect;
        option.rect.setHeight(std::min(whole.height(), fontMetrics().height() + 2));
        painter.drawControl(QStyle::CE_CheckBox, option);
        // The full height and the caption come back before the style is asked for the contents
        // area; otherwise the text would get just the first line's height.
        option.rect = whole;
        option.text = caption;
        QRect area = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        area.setRight(rect().right());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

// The app is kept by reference, as are the form windows inside the services, so both must outlive
// the dialog.
frmMSicherung::frmMSicherung(core::App& app, RestoreServices services, QString backupPath, QWidget* parent)
    : QDialog(parent), m_app(app), m_services(std::move(services)), m_backupPath(std::move(backupPath))
{
    build();
}

void frmMSicherung::build()
{
    setObjectName(QStringLiteral("frmMSicherung"));
    setWindowTitle(QStringLiteral("Sicherung einlesen"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(5235), px(7650));

    m_label = new QLabel(
        QStringLiteral("Bitte beachten Sie, dass die vorhandenen Daten durch das Einlesen überschrieben werden."), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    QFont labelFont(QStringLiteral("MS Sans Serif"));
    labelFont.setPointSizeF(9.75);
    m_label->setFont(labelFont);
    QPalette red = m_label->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    m_label->setPalette(red);
    m_label->setGeometry(px(240), px(120), px(4755), px(720));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(px(120), px(960), px(4995), px(5880));

    int top = 240;
    // Tall rows take 780 twips and the others 420, so the first boxes start at 240, 660 and 1080,
    // and the one after the tall class data box at 1860. A new row also needs room in the frame's
    // 5880.
    for (const BoxRow& row : kRows) {
        auto* box = new WrappingCheckBox(QString::fromUtf16(row.caption), frame);
        box->setObjectName(u"Check1_" + QString::number(row.index));
        const bool tall = row.index == kRestoreClasses || row.index == kRestoreSupportGroups;
        box->setGeometry(px(240), px(top), px(4620), px(tall ? 660 : 300));
        top += tall ? 780 : 420;
        // Indexes 10, 11 and 13 have no row and keep a null pointer, which is why loops go over
        // kRows and not over the array.
        m_boxes[row.index] = box;
        // The clicked signal comes from the user's click and not from setChecked, so boxClicked
        // can set the boxes without calling itself again.
        connect(box, &QCheckBox::clicked, this, [this, index = row.index] { boxClicked(index); });
    }
    // The long caption of the class data wraps into its second line.
    QCheckBox* classes = m_boxes[kRestoreClasses];
    classes->setText(ClassDataRestoreCaption(m_app.school.IsVocationalCollege, m_app.options.ResidenceSheetOption));
    // A hidden box keeps its place in the frame, so the rows below don't move up.
    for (const BoxRow& row : kRows)
        m_boxes[row.index]->setVisible(RestoreBoxVisible(row.index, m_app.school));

    QFont buttonFont(QStringLiteral("Verdana"));
    buttonFont.setPointSizeF(7.5);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setGeometry(px(360), px(7020), px(2040), px(420));
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setGeometry(px(2820), px(7020), px(2040), px(420));
    m_ok->setFont(buttonFont);
    m_cancel->setFont(buttonFont);
    connect(m_ok, &QPushButton::clicked, this, &frmMSicherung::RestoreChoice);
    connect(m_cancel, &QPushButton::clicked, this, &frmMSicherung::CancelRestore);

    core::ui::CentreForm(this, nullptr);
}

// Qt has already switched the clicked box when this runs, so the state read here holds its new
// value. With boxes 2 and 3 ticked, a click on 0 leaves only 0 ticked.
void frmMSicherung::boxClicked(int index)
{
    RestoreBoxes state{};
    for (const BoxRow& row : kRows)
        state[row.index] = m_boxes[row.index]->isChecked();
    ClickRestoreBox(state, index, m_boxes[index]->isChecked());
    for (const BoxRow& row : kRows)
        m_boxes[row.index]->setChecked(state[row.index]);
}

void frmMSicherung::RestoreChoice()
{
    RestoreBoxes state{};
    for (const BoxRow& row : kRows)
        state[row.index] = m_boxes[row.index]->isChecked();
    const RestoreOutcome outcome = RunRestore(m_app, m_services, m_backupPath, state);
    // Other outcomes close the window, a failed or early ended restore included, so an accepted
    // dialog doesn't prove that data was restored.
    if (outcome == RestoreOutcome::NothingChosen)
        return;
    accept();
}

void frmMSicherung::CancelRestore()
{
    reject();
}

}  // namespace maintenance::ui
