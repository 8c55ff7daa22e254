#pragma once

#include "platform/base/Result.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace core {
class App;
}

// The main toolbar's own work on the teacher tables: the copy of a teacher
// under a new code and what the deletion of the last teacher leaves.
namespace surveys::lid {

// The teacher under the cursor, its values by field of the teacher list.
struct TeacherCopySource {
    QHash<QString, QVariant> values;
};

// Asks for the new code until it is usable ("Bitte neuen Lehrerkurznamen
// eingeben", title "Kopieren"; longer than 4 characters, malformed and
// taken codes are refused with their messages and asked again; an empty
// answer ends with "Kopieren abgebrochen"), then writes the new teacher with
// every detail row of the tables the school's window offers, in one
// transaction: a failed copy leaves nothing behind. L61AND, the check
// bookkeeping and the row number are not copied. Returns the new teacher's
// id, or nothing when there was nothing to copy or the user stopped.
platform::Result<std::optional<qint64>> CopyTeacher(core::App& app, const TeacherCopySource& source,
                                                    bool teacherListEmpty);

// Whether the code is already held by a teacher of the school (the
// database's comparison of texts).
bool TeacherCodeTaken(core::App& app, const QString& code);

// After a deletion: when the school has no teacher left, its teacher entry
// of the import log (Satz20, "LID") goes too.
platform::Status ForgetTeacherImportWhenEmpty(core::App& app);

}  // namespace surveys::lid
