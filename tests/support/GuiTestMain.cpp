#include "platform/ui/qt/GermanTranslations.h"

#include <QApplication>
#include <QByteArray>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// KVQ_TEST_SCREEN=<width>x<height> gives Qt's offscreen platform one screen of
// that size (the size of a school's screen) in place of its default 800x800.
// The platform reads its screens from a file; it lives as long as the program.
std::unique_ptr<QTemporaryFile> screenConfig(const QByteArray& platform)
{
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(QString::fromLatin1(qgetenv("KVQ_TEST_SCREEN")));
    if (platform != "offscreen" || !size.hasMatch())
        return nullptr;
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        return nullptr;
    file->write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(size.captured(1), size.captured(2))
                    .toUtf8());
    file->close();
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                       : qgetenv("QT_QPA_PLATFORM");
    const std::unique_ptr<QTemporaryFile> screen = screenConfig(platform);
    qputenv("QT_QPA_PLATFORM", screen ? platform + ":configfile=" + screen->fileName().toLocal8Bit() : platform);
    QApplication app(argc, argv);
    // Pictures for the documentation show Qt's own texts in German, as the
    // programs do.
    if (!qEnvironmentVariableIsEmpty("KVQ_SCREENSHOT_DIR"))
        platform::ui::InstallGermanQtTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
