#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Pictures of windows for the documentation, taken on demand.
namespace testing_support {

// With KVQ_SCREENSHOT_DIR set (a run under Xvfb), the window is saved there
// as a picture; without it nothing happens.
inline void saveScreenshot(QWidget& window, const char* fileName)
{
    const QString dir = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(dir + u'/' + QString::fromLatin1(fileName)));
}

}  // namespace testing_support
