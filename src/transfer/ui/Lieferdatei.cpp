/*
 * Builds a fixed-size dialog listing delivery files and reads the one selected. The constructor
 * fills the list once from DeliveryFileEntries. OK passes the selected text to
 * ReadChosenDeliveryFile, and only the outcome Read closes the dialog with accept. The other two
 * outcomes go into the same label that shows the prompt, and the dialog stays open for another
 * try.
 */
#include "transfer/ui/Lieferdatei.h"

#include "core/App.h"
#include "platform/ui/Measures.h"
#include "transfer/DeliveryFileReading.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace transfer::ui {

namespace {
const QString kPrompt = QStringLiteral("Bitte wählen Sie die gewünschte Lieferdatei aus und bestätigen Sie mit OK!");
}  // namespace

Lieferdatei::Lieferdatei(core::App& app, reader::ReadingServices services, QWidget* parent)
    : QDialog(parent), m_app(app), m_services(std::move(services))
{
    setObjectName(QStringLiteral("Lieferdatei"));
    setWindowTitle(QStringLiteral("Lieferdatei suchen"));
    // Positions and sizes are in twips, 1440 to the inch, and depend on the screen's logical dpi:
    // at 96 dpi a pixel is 15 twips, so the width of 11970 comes to 798 pixels.
    const double dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return platform::ui::twipsToPixels(twips, dpi); };
    setFixedSize(px(11970), px(3360));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(px(120), px(120), px(11775), px(2400));

    m_label = new QLabel(kPrompt, this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    m_label->setFont(font);
    // Where the font is wider than the one the window was laid out for, the
    // text wraps into the space below instead of being cut off.
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setGeometry(px(480), px(2760), px(6615), px(3360 - 2760 - 60));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command2"));
    m_ok->setGeometry(px(7320), px(2760), px(1215), px(495));
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("Command3"));
    m_cancel->setGeometry(px(10320), px(2760), px(1215), px(495));
    connect(m_ok, &QPushButton::clicked, this, &Lieferdatei::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &Lieferdatei::reject);
    // A file chosen after the request for a choice takes the request back:
    // it must not stand there while the file is read.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the selection also raises this signal, hence the second test: without a
        // selected row the request has to stay. The text after a failed reading is not matched, so
        // it stays when another row is picked.
        if (m_label->text() == NoDeliveryFileChosenText() && !m_list->selectedItems().isEmpty())
            m_label->setText(kPrompt);
    });

    m_list->hide();
    m_list->clear();
    const QStringList entries = DeliveryFileEntries(app);
    m_list->addItems(entries);
    if (entries.isEmpty()) {
        m_label->setText(NoDeliveryFileText(DeliveryFileName(app)));
        m_ok->hide();
    }
    m_list->show();
}

void Lieferdatei::okClicked()
{
    const QListWidgetItem* chosen = m_list->currentItem();
    // A list widget can have a current row that is not selected, so the current item alone does
    // not prove a choice. Without a selected row an empty entry is passed on.
    const QString entry = chosen && chosen->isSelected() ? chosen->text() : QString();
    switch (ReadChosenDeliveryFile(m_app, entry, m_services)) {
    case DeliveryFileOutcome::NothingChosen:
        m_label->setText(NoDeliveryFileChosenText());
        break;
    case DeliveryFileOutcome::NotRead:
        m_label->setText(DeliveryFileNotReadText());
        break;
    case DeliveryFileOutcome::Read:
        accept();
        break;
    }
}

}  // namespace transfer::ui
