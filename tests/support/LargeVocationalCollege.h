#pragma once

#include <QString>

namespace core {
class App;
}

namespace testing_support {

// The survey data of a large vocational college in the open KVQPC.MDB of
// the program context: the school's master row, two sites, comments,
// support focuses, a contact person, import log rows, 40 rows of the
// religion sheet and the deferral row; 200 classes with their origin and
// nationality rows, 300 teachers, 5,000 teaching lines (units of a main line
// and its follow lines) and 1,000 leaver rows. Earlier rows of the school
// are replaced. False when a statement failed.
bool FillLargeVocationalCollege(core::App& app, const QString& schoolNumber = QStringLiteral("100005"));

}  // namespace testing_support
