/*
 * Tells users of the former print program, in one message box, that printing now belongs to KVQPC,
 * and then returns an exit code.
 */
#include "notice/PrintProgramNotice.h"

#include "platform/base/Text.h"
#include "platform/ui/MessageService.h"

#include <exception>

namespace notice {

QString PrintProgramNoticeText()
{
    const QStringList lines = {
        QStringLiteral("Das Druckprogramm wurde in KVQPC integriert!"),
        QString(),
        QStringLiteral("Bitte melden Sie sich in KVQPC an."),
        QStringLiteral("Unter dem Menüpunkt 'Datei' können Sie Belege,"),
        QStringLiteral("Leerbelege und Schlüsseltabellen drucken!"),
    };
    return lines.join(platform::text::CrLf);
}

// A standard exception while showing the notice leads to a second message with its text. The exit
// code is 0 in that case too, so a caller can't tell the two apart; an exception from the second
// message leaves the function.
int RunPrintProgramNotice(platform::ui::MessageService& ui)
{
    using namespace platform::ui;
    try {
        ui.show({PrintProgramNoticeText(), QStringLiteral("Achtung"), Icon::Warning, Buttons::Ok, 0, {}});
    } catch (const std::exception& e) {
        const QString text = u"Fehler beim Starten von KVQDruck" + platform::text::CrLf
                             + u"Fehler = " + QString::fromLocal8Bit(e.what()) + platform::text::CrLf
                             + u"Fehlercode = " + QString::number(5);
        ui.show({text, QStringLiteral("Achtung"), Icon::Critical, Buttons::Ok, 0, {}});
    }
    return 0;
}

}  // namespace notice
