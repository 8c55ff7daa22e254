#include "support/GoldenFiles.h"

#include "platform/files/Files.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testing_support {

QString GoldenFilePath(const QString& relative)
{
    return QStringLiteral(KVQ_TEST_DATA_DIR "/") + relative;
}

void ExpectGoldenFile(const QString& relative, const QByteArray& actual)
{
    const QString path = GoldenFilePath(relative);
    if (qEnvironmentVariableIntValue("UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(platform::files::writeFileAtomic(path, actual).ok()) << path.toStdString();
    }
    const auto golden = platform::files::readFile(path);
    ASSERT_TRUE(golden.ok()) << path.toStdString();
    EXPECT_EQ(actual, golden.value()) << path.toStdString();
}

}  // namespace testing_support
