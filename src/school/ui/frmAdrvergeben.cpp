/*
 * Assigns one address key to the classes selected in a class window. SelectedClassesOf reads those
 * classes from the window's grid, and the caller passes them to the dialog. The constructor fills
 * the combo with the assignable addresses. From then on a change of its text is turned into a key,
 * which the hidden m_text1 holds. start passes that key and the classes to AssignAddressKey, whose
 * outcome decides whether the dialog stays open, rejects or accepts.
 */
#include "school/ui/frmAdrvergeben.h"

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"
#include "surveys/common/ui/SurveyWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace school::ui {

QVector<SelectedClass> SelectedClassesOf(QWidget* classWindow)
{
    QVector<SelectedClass> out;
    // The cast gives null for a null pointer as well as for another kind of window, so both end in
    // the empty list.
    auto* window = qobject_cast<surveys::common::ui::SurveyWindow*>(classWindow);
    platform::grid::qt::DataGrid* grid = window ? window->grid(QStringLiteral("Grid1")) : nullptr;
    if (!grid)
        return out;
    for (int row : grid->selectedRows()) {
        // Grid rows count from 1. In a grid of 5 rows, 0 and 6 are skipped, so no cell outside the
        // stored rows is read.
        if (row < 1 || row > grid->rowCount())
            continue;
        out.append({grid->cellText(row, QStringLiteral("K81JG")), grid->cellText(row, QStringLiteral("K81P")),
                    grid->cellText(row, QStringLiteral("K81TK")), grid->cellText(row, QStringLiteral("K81XYKL"))});
    }
    return out;
}

frmAdrvergeben::frmAdrvergeben(core::App& app, QVector<SelectedClass> classes, QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_classes(std::move(classes)),
      m_label3(new QLabel(this)),
      m_frame1(new QGroupBox(QStringLiteral("Bitte zugehörige Adresse auswählen:"), this)),
      m_combo1(new QComboBox(m_frame1)),
      m_text1(new QLineEdit(m_frame1)),
      m_start(new QPushButton(QStringLiteral("&Starten"), this)),
      m_cancel(new QPushButton(QStringLiteral("&Abbrechen"), this))
{
    setObjectName(QStringLiteral("frmAdrvergeben"));
    setWindowTitle(QStringLiteral("Adresse zuordnen"));
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_start->setObjectName(QStringLiteral("roCommand5"));
    m_cancel->setObjectName(QStringLiteral("roCommand2"));
    m_combo1->setEditable(true);
    m_combo1->setMinimumWidth(420);
    m_text1->hide();
    m_label3->setWordWrap(true);

    auto* frameLayout = new QVBoxLayout(m_frame1);
    frameLayout->addWidget(m_combo1);
    frameLayout->addWidget(m_text1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label3);
    layout->addWidget(m_frame1);
    layout->addLayout(buttons);

    // The load: the count of the selected classes, and the addresses with
    // school operation.
    m_text1->clear();
    const QStringList entries = AssignableAddressEntries(m_app);
    if (entries.isEmpty()) {
        m_label3->setStyleSheet(QStringLiteral("color: red;"));
        m_label3->setText(NoAssignableAddressText(QStringLiteral("\n")));
    } else {
        m_label3->setText(AssignmentLabelText(static_cast<int>(m_classes.size()), QStringLiteral("\n")));
        m_combo1->addItems(entries);
    }
    // Qt makes the first item current when an empty combo is filled. It is reset so that the user
    // has to choose, and before the connect below, so that takeChoice does not run for it.
    m_combo1->setCurrentIndex(-1);
    m_combo1->clearEditText();

    connect(m_combo1, &QComboBox::currentTextChanged, this, [this] { takeChoice(); });
    connect(m_start, &QPushButton::clicked, this, &frmAdrvergeben::start);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAdrvergeben::takeChoice()
{
    m_text1->setText(ChosenAddressKey(m_combo1->currentText()));
}

QString frmAdrvergeben::chosenKey() const
{
    return m_text1->text();
}

void frmAdrvergeben::start()
{
    // Takes the key from the text once more, so that what is assigned matches what the combo shows
    // now.
    takeChoice();
    switch (AssignAddressKey(m_app, chosenKey(), m_classes)) {
    // The dialog stays open with its entry kept, so the user can choose again or cancel.
    case AssignmentOutcome::Refused:
    case AssignmentOutcome::Failed:
        return;
    case AssignmentOutcome::NoAddress:
        reject();
        return;
    case AssignmentOutcome::Assigned:
        accept();
        return;
    }
}

}  // namespace school::ui
