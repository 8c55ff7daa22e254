#pragma once

namespace core {
class App;
}

// The dialogs of the key management commands (KeyManagement in
// transfer/KeysAndDefaultData.h). Their texts name the school's number and
// the office's mailbox for public keys; a key itself is never shown.
namespace transfer {

// Asks whether to create a key pair (when keys exist already, with No
// preselected), generates and stores it, and tells where the public key went
// and where to send it. True when a new pair was stored; a No, a failed
// generation or a key missing afterwards give false, the latter two with
// "Schlüsselgenerierung nicht erfolgreich!".
bool ConfirmAndCreateKeyPair(core::App& app);

// Writes the public-key file again and tells in which folder it lies and to
// which mailbox the office wants it: afterExport 0 after the key generation,
// 1 after an explicit export. A failed export ends silently.
void ShowKeySendNotice(core::App& app, int afterExport);

// When and for which school the stored pair was created; "Es wurden noch
// keine Schlüssel erstellt." when a part of the row is empty; nothing
// without a row.
void ShowKeyInfo(core::App& app);

}  // namespace transfer
