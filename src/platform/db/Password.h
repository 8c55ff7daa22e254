#pragma once

#include <QString>

// Database passwords are kept only as a salted hash (PBKDF2-HMAC-SHA256).
namespace platform::db {

QString makePasswordHash(const QString& password);
// Whether the password matches the stored hash. False at once, with nothing
// derived, for an empty password and for a stored hash that is malformed or
// names more iterations than the program ever writes (a file must not be
// able to hold its opening up for minutes).
bool verifyPasswordHash(const QString& password, const QString& stored);

// The password of a connect text ("; pwd=secret"); empty when none.
QString passwordFromConnect(const QString& connect);

}  // namespace platform::db
