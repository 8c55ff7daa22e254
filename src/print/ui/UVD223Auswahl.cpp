#include "print/ui/UVD223Auswahl.h"

#include "core/App.h"
#include "platform/ui/qt/WidgetTwips.h"
#include "print/ui/SelectionDialogLook.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace print::ui {

using platform::ui::qt::twipsRect;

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
    : QWidget(parent, Qt::Window), m_app(app), m_showPrintPreview(std::move(showPrintPreview))
{
    setObjectName(QStringLiteral("UVD223Auswahl"));
    setWindowTitle(QStringLiteral("Auswahl UVD223"));
    setAttribute(Qt::WA_DeleteOnClose);
    ApplySelectionDialogLook(this);
    const QRect form = twipsRect(this, 1545, 1785, 6240, 4575);
    move(form.topLeft());
    setFixedSize(form.size());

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
        m_options[i]->setGeometry(twipsRect(this, 360, 360 + i * 540, 4800, 375));
    }
    m_options[0]->setChecked(true);
    const QString schoolForm = app.school.SchoolForm.trimmed();
    const bool vocational = schoolForm == u"BK" || schoolForm == u"SB";
    m_options[2]->setEnabled(vocational);
    m_options[4]->setEnabled(schoolForm != u"FW");

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twipsRect(this, 360, 3600, 1695, 495));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("cmdAbbrechen"));
    m_cancel->setGeometry(twipsRect(this, 4065, 3600, 1695, 495));

    connect(m_ok, &QPushButton::clicked, this, &UVD223Auswahl::ok);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        setCursor(Qt::WaitCursor);
        close();
    });
}

void UVD223Auswahl::ok()
{
    setCursor(Qt::WaitCursor);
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
