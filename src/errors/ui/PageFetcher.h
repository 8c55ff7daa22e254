#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace errors::ui {

// Reads a web page within a time limit; a timeout, a network error or an
// HTTP error is returned as an error.
platform::Result<QString> FetchPage(const QString& url, int timeoutMs);

}  // namespace errors::ui
