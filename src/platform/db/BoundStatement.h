#pragma once

#include <QString>
#include <QVariantList>

namespace platform::db {

// A statement and the values bound to its "?", in order: how the rules hand
// a statement to whoever runs it, so that no value is pasted into SQL text.
struct BoundStatement {
    QString statement;
    QVariantList params;

    friend bool operator==(const BoundStatement&, const BoundStatement&) = default;
};

}  // namespace platform::db
