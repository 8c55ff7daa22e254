#pragma once

#include <QString>

// Database passwords are kept only as a salted hash (PBKDF2-HMAC-SHA256).
namespace platform::db {

QString makePasswordHash(const QString& password);
bool verifyPasswordHash(const QString& password, const QString& stored);

// The password of a connect text ("; pwd=secret"); empty when none.
QString passwordFromConnect(const QString& connect);

}  // namespace platform::db
