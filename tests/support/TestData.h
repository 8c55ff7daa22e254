#pragma once

#include <QString>

namespace testing_support {

// A file below tests/data of the source tree ("plausi/x.txt"). Only the
// file behind this function knows where the source tree lies, so the
// compiled tests do not depend on the folder they were built in.
QString TestDataPath(const QString& relative);

// A file below data/sample of the source tree ("import/SIM.TXT"), likewise.
QString SampleDataPath(const QString& relative);

}  // namespace testing_support
