/*
 * Builds the window for choosing the sort order of a code-table printout. The constructor places
 * the controls, resets the sort flags and sets the option texts from the list code and school form
 * of that moment. From then on the handlers do the work: a click on an option writes the choice
 * into the application state, and OK starts the preview that the caller passed in.
 */
#include "errors/ui/Sortierauswahl.h"

#include "core/App.h"
#include "errors/CodeTablePrintouts.h"
#include "platform/ui/qt/WidgetTwips.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace errors::ui {

using platform::ui::qt::twipsRect;

Sortierauswahl::Sortierauswahl(core::App& app, std::function<void()> showPrintPreview, QWidget* parent)
    : QWidget(parent), m_app(app), m_showPrintPreview(std::move(showPrintPreview))
{
    setObjectName(QStringLiteral("Sortierauswahl"));
    setWindowTitle(QStringLiteral("SortierAuswahl"));
    // The window deletes itself after close(), so a caller must not keep a plain pointer to it
    // beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    const QRect form = twipsRect(this, 3540, 1830, 4560, 4680);
    move(form.topLeft());
    setFixedSize(form.size());

    auto* frame = new QGroupBox(QStringLiteral("Sortieren nach "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(this, 480, 480, 3495, 2655));
    const int tops[] = {360, 840, 1320, 1800};
    const int widths[] = {2415, 2535, 2415, 2655};
    for (int i = 0; i < 4; ++i) {
        m_options[i] = new QRadioButton(frame);
        m_options[i]->setObjectName(u"Option" + QString::number(i + 1));
        m_options[i]->setGeometry(twipsRect(this, 360, tops[i], widths[i], 495));
        // The loop index is captured by value and options count from 1: the third button, i = 2,
        // chooses option 3 and is named Option3.
        connect(m_options[i], &QRadioButton::clicked, this, [this, i] { ChooseSortOption(m_app, i + 1); });
    }

    // The flags mean the first option until a click.
    ResetSortFlags(m_app);
    const SortOptions options = SortOptionsFor(m_app.print.PrintListCode, m_app.school.SchoolForm);
    m_options[0]->setText(options.option1);
    m_options[1]->setText(QStringLiteral("2. Teilschlüssel"));
    m_options[1]->setVisible(options.option2Visible);
    m_options[2]->setText(QStringLiteral("3. Teilschlüssel"));
    m_options[2]->setVisible(options.option3Visible);
    m_options[3]->setText(QStringLiteral("Klartext"));

    QFont buttonFont(QStringLiteral("Verdana"));
    buttonFont.setPointSizeF(7.5);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("roCommand1"));
    m_ok->setFont(buttonFont);
    m_ok->setGeometry(twipsRect(this, 480, 3480, 1455, 495));
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("roCommand2"));
    m_cancel->setFont(buttonFont);
    m_cancel->setGeometry(twipsRect(this, 2520, 3480, 1455, 495));

    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The cursor belongs to this window alone and is not set back, since close() follows in
        // the same handler.
        setCursor(Qt::WaitCursor);
        // The callback may be empty; then OK just closes. The window stays open until the callback
        // returns.
        if (m_showPrintPreview)
            m_showPrintPreview();
        close();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        setCursor(Qt::WaitCursor);
        close();
    });
}

}  // namespace errors::ui
