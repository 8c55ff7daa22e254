#pragma once

#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace core {
class App;
}

// The commands of the class toolbar that work on the stored classes: the
// copy of a class with its child rows under a new key, the deletion of
// classes with their findings and child rows, and the import of classes
// built from the pupils.
namespace surveys::kld {

// The class under the cursor as the copy takes it: its id and the values
// of its cells by field name (yes/no columns as booleans).
struct ClassCopySource {
    QVariant classId;
    QHash<QString, QVariant> values;
};

// Asks for the new key (again while it is used), then appends the class and
// its origin, nationality and care rows under a new id. No value when the
// list was empty or the user cancelled; nothing is written then. A copy
// changes class data: the total check is to be repeated and the form's
// checked flag is cleared.
platform::Result<std::optional<qint64>> CopyClass(core::App& app, const ClassCopySource& source, bool classListEmpty);

// The question before classes are deleted: one row, or a selection of n.
platform::ui::Message DeleteClassesQuestion(const core::App& app, int selectedRows);

// Deletes the findings and the child rows (Satz82, Satz83, Satz87, Satz94,
// Satz95, Satz98) of the classes, in one transaction per database file.
platform::Status DeleteClassDependants(core::App& app, const QVector<qint64>& classIds, const QStringList& classKeys);

// After classes were deleted: when the school has no class left, its
// class entries of the import log (Satz20, Beleg "KLD") go too; the total
// check is marked as changed.
platform::Status AfterClassesDeleted(core::App& app);

}  // namespace surveys::kld
