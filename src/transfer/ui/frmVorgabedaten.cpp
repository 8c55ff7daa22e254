/*
 * Offers four check boxes for the kinds of default data and hands the ticked ones to
 * ImportDefaultDataFromDialog. DefaultDataDialogLayoutFor settles captions, visibility and
 * enabling once, at construction. Each click sends the states of the boxes through AfterBoxClick
 * and writes the answer back. Both ways out, a finished import and reject, call
 * CloseDefaultDataDialog with m_overviewClosed before the dialog itself closes.
 */
#include "transfer/ui/frmVorgabedaten.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace transfer::ui {

frmVorgabedaten::frmVorgabedaten(core::App& app, DefaultDataImportServices services, QWidget* parent)
    : QDialog(parent), m_app(app), m_services(std::move(services))
{
    setObjectName(QStringLiteral("frmVorgabedaten"));
    setWindowTitle(QStringLiteral("Vorgabedaten importieren"));
    const DefaultDataDialogLayout layout = DefaultDataDialogLayoutFor(app);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* boxes = new QVBoxLayout(frame);
    const QString captions[] = {layout.allCaption, QStringLiteral("Adressen"), QStringLiteral("Lehrer"),
                                QStringLiteral("Vorjahresschüler (SCD012)")};
    // One index ties together the caption, the layout's visible and enabled entries, the object
    // name and the slot in m_boxes. A new or moved kind has to change in all of them alike; 0 is
    // the box for everything.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(captions[i], frame);
        box->setObjectName(u"Check1_" + QString::number(i));
        box->setVisible(layout.visible[static_cast<size_t>(i)]);
        box->setEnabled(layout.enabled[static_cast<size_t>(i)]);
        if (!layout.visible[static_cast<size_t>(i)])
            box->hide();
        // Connected to clicked, not toggled: setChecked does not emit clicked, so boxClicked can
        // set the boxes without calling itself again.
        connect(box, &QCheckBox::clicked, this, &frmVorgabedaten::boxClicked);
        boxes->addWidget(box);
        m_boxes[static_cast<size_t>(i)] = box;
    }
    m_note = new QLabel(layout.note, frame);
    m_note->setObjectName(QStringLiteral("Label1"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: red;"));
    boxes->addWidget(m_note);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("roCommand1_0"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("roCommand1_1"));
    connect(m_ok, &QPushButton::clicked, this, &frmVorgabedaten::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &frmVorgabedaten::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);
    // The title shows whole beside the title bar's buttons; an own minimum
    // replaces the layout's, so it keeps what the layout needs.
    setMinimumWidth(std::max(core::ui::TitleBarWidth(this), minimumSizeHint().width()));
}

DefaultDataBoxes frmVorgabedaten::ticked() const
{
    DefaultDataBoxes t{};
    for (size_t i = 0; i < m_boxes.size(); ++i)
        t[i] = m_boxes[i]->isChecked() && m_boxes[i]->isEnabled();
    return t;
}

void frmVorgabedaten::boxClicked()
{
    DefaultDataBoxes t{};
    // Unlike ticked(), this takes disabled boxes as they show. The states are all read before the
    // first is written back, so AfterBoxClick sees the boxes as the click left them.
    for (size_t i = 0; i < m_boxes.size(); ++i)
        t[i] = m_boxes[i]->isChecked();
    const DefaultDataBoxes after = AfterBoxClick(t);
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(after[i]);
}

void frmVorgabedaten::okClicked()
{
    const DefaultDataImportResult result = ImportDefaultDataFromDialog(m_app, m_services, ticked(), m_overviewClosed);
    if (result != DefaultDataImportResult::Done) {
        // The dialog stays open for another choice.
        m_app.ui.setBusyCursor(false);
        return;
    }
    // accept() does not pass through reject(), so the closing step has to be called here as well.
    CloseDefaultDataDialog(m_app, m_services.windows, m_overviewClosed);
    accept();
}

void frmVorgabedaten::reject()
{
    CloseDefaultDataDialog(m_app, m_services.windows, m_overviewClosed);
    QDialog::reject();
}

}  // namespace transfer::ui
