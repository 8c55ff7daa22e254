#pragma once

#include "shell/ShellContext.h"

#include <QString>

// The menus "Extras" and "Optionen" of the school-data level. Every command
// is refused while the evaluation program runs.
namespace shell {

// Extras > "KVQPC-Datenbanken reorganisieren".
void ReorganiseDatabasesCommand(ShellContext& ctx);

// Extras > "dienstliche Dokumente bzw. Dateien entschlüsseln" and the items
// of "Schlüsselverwaltung": the key management with its mode ("keygen",
// "exportpaar", "importpaar", "export", "info", "entschlüsseln_pdf").
void KeyManagementCommand(ShellContext& ctx, const QString& mode);

// Optionen > "Verzeichnisse": the folders dialog, as opened from the menu.
void FoldersCommand(ShellContext& ctx);

// Optionen > "Daten bei Programmstart sichern" and "Farbeinstellung
// (Rotschwäche)": the tick turns over, the option follows it, and the
// setting (AutoSave, AutoFarbe) is written at once as "-1" or "0".
void ToggleAutoSaveOption(ShellContext& ctx);
void ToggleRedWeaknessColours(ShellContext& ctx);

// The switch of the minute model (surveys::lid::SwitchMinuteModel) with the
// tick of mnuOptUnterrichtInMin.
void SwitchMinuteModel(ShellContext& ctx);

// Optionen > "Unterrichtseinheiten in Minuten": the switch of the minute
// model; the option and the setting Minuten follow the tick it leaves.
void MinuteModelCommand(ShellContext& ctx);

}  // namespace shell
