/*
 * Joins relative paths to data folders given as string literal macros.
 */
#include "support/TestData.h"

namespace testing_support {

QString TestDataPath(const QString& relative)
{
    return QStringLiteral(KVQ_TEST_DATA_DIR "/") + relative;
}

QString SampleDataPath(const QString& relative)
{
    return QStringLiteral(KVQ_SAMPLE_DATA_DIR "/") + relative;
}

}  // namespace testing_support
