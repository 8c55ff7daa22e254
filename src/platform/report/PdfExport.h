#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace platform::report {

class Document;

// Writes the pages of a finished document to a PDF file. The file is
// replaced only when it has been written whole.
Status WritePdf(const Document& document, const QString& path);

}  // namespace platform::report
