#pragma once

#include <QByteArray>
#include <QString>

namespace testing_support {

// Compares bytes with a golden file below tests/data, byte for byte. With
// UPDATE_GOLDEN=1 the file is first rewritten from what the test produced.
void ExpectGoldenFile(const QString& relative, const QByteArray& actual);

}  // namespace testing_support
