/*
 * Compares a test's bytes with a stored file; in update mode it writes the file first, so the
 * comparison reads back the new bytes.
 */
#include "support/GoldenFiles.h"

#include "platform/files/Files.h"
#include "support/TestData.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testing_support {

void ExpectGoldenFile(const QString& relative, const QByteArray& actual)
{
    const QString path = TestDataPath(relative);
    // Unset or non-numeric text reads as 0 and leaves the file alone.
    if (qEnvironmentVariableIntValue("UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(platform::files::writeFileAtomic(path, actual).ok()) << path.toStdString();
    }
    const auto golden = platform::files::readFile(path);
    ASSERT_TRUE(golden.ok()) << path.toStdString();
    EXPECT_EQ(actual, golden.value()) << path.toStdString();
}

}  // namespace testing_support
