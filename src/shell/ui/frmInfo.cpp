/*
 * Builds the info dialog in its constructor: a picture, a column of labels filled from
 * InfoLabelTexts beside it, and a default button that accepts the dialog.
 */
#include "shell/ui/frmInfo.h"

#include "shell/HelpMenu.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace shell::ui {

// CustomizeWindowHint switches off the default title bar controls, so only the title and the close
// box named here appear.
frmInfo::frmInfo(core::App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Info"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    const QStringList labels = InfoLabelTexts(app);
    // The array's size rules the loop: value(i) gives an empty text beyond the end of a shorter
    // list, and surplus texts are not shown.
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i) {
        auto* label = new QLabel(labels.value(i), this);
        label->setObjectName(u"Label1_" + QString::number(i));
        if (i == 0) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        m_labels.at(static_cast<size_t>(i)) = label;
        texts->addWidget(label);
    }

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("roCommand1"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0);
    layout->addLayout(texts, 0, 1);
    layout->addWidget(m_ok, 1, 1, Qt::AlignRight);
    // The dialog follows the layout's size and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace shell::ui
