/*
 * Builds a modal dialog in code around a rules object that holds the state. The constructor
 * creates the widgets, loads the rules and copies their texts into the boxes; the browse and OK
 * handlers write the typed folders back, let the rules act and then show their state again. The
 * dialog ends through accept once the rules agree, or through reject, which tells the rules first,
 * and the destructor unloads them either way.
 */
#include "school/ui/frmVerz.h"

#include "core/ui/WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace school::ui {

frmVerz::frmVerz(core::App& app, QWidget* parent) : QDialog(parent), m_rules(app)
{
    core::ui::MarkAsForm(this, QStringLiteral("frmVerz"));
    setWindowTitle(QStringLiteral("Verzeichnis"));
    setModal(true);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("Label1"));
    m_message->setWordWrap(true);

    static const char16_t* const captions[] = {u"Datenbank KVQPC.MDB", u"Datenbank KVQVW.MDB",
                                               u"Datenbanken KVQTABS.MDB und SCHULVER.MDB"};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf16(captions[i]), this);
        label->setObjectName(u"lblPfad(" + QString::number(i) + u')');
        auto* box = new QLineEdit(this);
        box->setObjectName(u"txtPfad(" + QString::number(i) + u')');
        box->setMinimumWidth(360);
        label->setBuddy(box);
        auto* button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(u"cmd2(" + QString::number(i) + u')');
        // Push buttons in a QDialog are auto-default, so without this a focused browse button
        // would take the Enter key from OK.
        button->setAutoDefault(false);
        // Each entry takes two grid rows, the label above its box and button: entry 2 fills rows 4
        // and 5.
        grid->addWidget(label, 2 * i, 0, 1, 2);
        grid->addWidget(box, 2 * i + 1, 0);
        grid->addWidget(button, 2 * i + 1, 1);
        m_boxes.at(static_cast<size_t>(i)) = box;
        m_browse.at(static_cast<size_t>(i)) = button;
        connect(button, &QPushButton::clicked, this, [this, i] { browse(i); });
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("roCommand1(0)"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("roCommand1(1)"));
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &frmVerz::okPressed);
    connect(m_cancel, &QPushButton::clicked, this, &frmVerz::reject);

    m_rules.Load();
    for (QPushButton* button : m_browse)
        button->setVisible(m_rules.BrowseVisible());
    refresh();
    adjustSize();
    core::ui::CentreForm(this, parent);
}

frmVerz::~frmVerz()
{
    m_rules.Unload();
}

void frmVerz::ShowModal(core::App& app, QWidget* parent)
{
    frmVerz dialog(app, parent);
    dialog.exec();
}

void frmVerz::refresh()
{
    m_message->setText(m_rules.Message());
    for (int i = 0; i < 3; ++i)
        m_boxes.at(static_cast<size_t>(i))->setText(m_rules.Folder(i));
}

void frmVerz::takeTypedFolders()
{
    for (int i = 0; i < 3; ++i)
        m_rules.SetFolder(i, m_boxes.at(static_cast<size_t>(i))->text());
}

void frmVerz::browse(int index)
{
    takeTypedFolders();
    m_rules.Browse(index);
    refresh();
}

void frmVerz::okPressed()
{
    // Typed text goes into the rules first, because refresh overwrites the boxes with what the
    // rules hold.
    takeTypedFolders();
    const bool closes = m_rules.Ok();
    refresh();
    if (closes)
        accept();
}

void frmVerz::reject()
{
    // QDialog sends Escape and the title bar's close button through reject too, so the rules hear
    // of those as well.
    m_rules.Cancel();
    QDialog::reject();
}

}  // namespace school::ui
