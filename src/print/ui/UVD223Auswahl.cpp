/*
 * Offers five sort orders in one frame and stores the index of the checked one in the print
 * request. Captions and enabled options are settled once, in the constructor, from the school form
 * at that time. confirm() fills the request first, because the preview callback takes no
 * arguments.
 */
#include "print/ui/UVD223Auswahl.h"

#include "core/App.h"
#include "platform/ui/qt/WidgetTwips.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace print::ui {

using platform::ui::qt::twipsRect;

// The first match decides, and a form not named here, the empty one included, gets the last
// caption. " BK " is trimmed and so gives "Klassenkurzbezeichnung".
QString GradeOptionCaption(const QString& schoolForm)
{
    const QString form = schoolForm.trimmed();
    if (form == u"BK" || form == u"SB")
        return QStringLiteral("Klassenkurzbezeichnung");
    if (form == u"FW")
        return QStringLiteral("Jahrgang/ Bildungsbereich");
    if (form == u"WB")
        return QStringLiteral("Semesternummer/Schulformkennz.");
    return QStringLiteral("Jahrgang/Parallelität");
}

UVD223Auswahl::UVD223Auswahl(core::App& app, std::function<void()> showPrintPreview, QWidget* parent)
    : SelectionDialog(app, std::move(showPrintPreview), QStringLiteral("UVD223Auswahl"),
                      QStringLiteral("Auswahl UVD223"), {1545, 1785, 6240, 4575}, false, parent)
{
    m_frame = new QGroupBox(QStringLiteral("Sortieren nach"), this);
    m_frame->setObjectName(QStringLiteral("frasortieren1"));
    m_frame->setGeometry(twipsRect(this, 360, 240, 5400, 3120));
    const QString captions[] = {
        QStringLiteral("Unterrichtseinheitennummer "), GradeOptionCaption(app.school.SchoolForm),
        QStringLiteral("TKM"), QStringLiteral("Fach"), QStringLiteral("Lehrerkurzbezeichnung "),
    };
    for (int i = 0; i < 5; ++i) {
        m_options[i] = new QRadioButton(captions[i], m_frame);
        m_options[i]->setObjectName(u"optsort" + QString::number(i));
        // Rows are 540 twips apart: the last one starts at 360 + 4 * 540 = 2520 and ends at 2895,
        // inside the frame's height of 3120.
        m_options[i]->setGeometry(twipsRect(this, 360, 360 + i * 540, 4800, 375));
    }
    m_options[0]->setChecked(true);
    const QString schoolForm = app.school.SchoolForm.trimmed();
    const bool vocational = schoolForm == u"BK" || schoolForm == u"SB";
    m_options[2]->setEnabled(vocational);
    m_options[4]->setEnabled(schoolForm != u"FW");

    addButtons(360, 4065, 3600);
}

void UVD223Auswahl::confirm()
{
    setCursor(Qt::WaitCursor);
    // The index is stored as the order, so the captions above must keep their sequence.
    for (int i = 0; i < 5; ++i)
        if (m_options[i]->isChecked())
            m_app.print.TeachingPrintSortOrder = i;
    if (m_app.print.PrintBlankForm) {
        m_app.print.BlankFormLines = 50;
        m_app.print.BlankFormCopies = 1;
    }
    if (m_showPrintPreview)
        m_showPrintPreview();
    close();
}

}  // namespace print::ui
