#pragma once

#include "core/App.h"
#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"

#include <QFileInfo>
#include <QString>

// Small steps the encryption, the decryption and the key files share.
namespace transfer {

// A failure that is no refusal of the cryptography (a file that cannot be
// read or written): its description, a blank and its number.
inline void showRuntimeFailure(core::App& app, const platform::Error& e)
{
    app.ui.inform(e.description + u' ' + QString::number(e.number));
}

// A non-empty path naming an existing file (not a folder).
inline bool isExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}


}  // namespace transfer
