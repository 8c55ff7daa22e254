/*
 * Builds the modal login window and turns its buttons into the login state of the application. OK
 * hands the typed text to LoginOk, whose result either closes the window or keeps it open for
 * another try. "Abbrechen" and Escape both arrive in reject(), which runs LoginCancel before the
 * window closes. ShowModal answers from app.setup.LoginSucceeded and ignores the result code of
 * the dialog.
 */
#include "core/ui/frmAnmeldung.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace core::ui {

frmAnmeldung::frmAnmeldung(core::App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app)
{
    MarkAsForm(this, QStringLiteral("frmAnmeldung"));
    setWindowTitle(QStringLiteral("Anmeldung Ferlunko"));
    setModal(true);

    m_label = new QLabel(QStringLiteral("Schulnummer"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Text2"));
    m_label->setBuddy(m_number);
    m_unused = new QLineEdit(QStringLiteral("Text3"), this);
    m_unused->setObjectName(QStringLiteral("Text3"));
    m_unused->setVisible(false);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("roCommand1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("roCommand2"));
    // Without this the button would become the default while it has the focus, and Enter would
    // cancel instead of pressing OK.
    m_cancel->setAutoDefault(false);

    auto* number = new QHBoxLayout;
    number->addWidget(m_label);
    number->addWidget(m_number, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(number);
    // The buttons sit 1200 twips from the top of the window.
    layout->addSpacing(
        std::max(0, platform::ui::twipsToPixels(1200, logicalDpiY()) - 2 * m_number->sizeHint().height()));
    layout->addLayout(buttons);
    // Narrower than its title bar, the window would show "Anmeldung Ferl…".
    setMinimumWidth(TitleBarWidth(this));

    connect(m_ok, &QPushButton::clicked, this, &frmAnmeldung::okPressed);
    connect(m_cancel, &QPushButton::clicked, this, &frmAnmeldung::reject);
}

bool frmAnmeldung::ShowModal(core::App& app, QWidget* parent)
{
    frmAnmeldung dialog(app, parent);
    dialog.exec();
    return app.setup.LoginSucceeded;
}

void frmAnmeldung::okPressed()
{
    m_result = LoginOk(m_app, m_number->text());
    switch (m_result) {
    case LoginResult::LoggedIn:
        accept();
        break;
    case LoginResult::ProgramEnded:
        // done() closes the window without passing through reject(), so LoginCancel does not run
        // after LoginOk has already ended the program.
        done(QDialog::Rejected);
        break;
    case LoginResult::Rejected:
        // The window stays open; with the old number selected, the next key typed replaces it.
        m_number->setFocus();
        m_number->selectAll();
        break;
    }
}

void frmAnmeldung::reject()
{
    // LoginCancel comes first, so its effect on the application is in place when exec() returns to
    // ShowModal.
    LoginCancel(m_app);
    QDialog::reject();
}

}  // namespace core::ui
