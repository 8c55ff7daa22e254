/*
 * Loads the German qtbase catalogue from Qt's own translations folder and installs it in the
 * application object.
 */
#include "platform/ui/qt/GermanTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::ui {

bool InstallGermanQtTranslations()
{
    static QTranslator* installed = nullptr;
    // Only a success is remembered; after a failed load the next call tries again.
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Set last, so a non-null pointer means loaded and installed.
    installed = translator;
    return true;
}

}  // namespace platform::ui
