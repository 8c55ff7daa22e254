#pragma once

#include "platform/base/Text.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

// Text helpers several files of the evaluation program share.
namespace evaluation {

// A stored value as text; "" for Null.
inline QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The parts as lines of one message, joined by CR LF.
inline QString lines(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(platform::text::CrLf);
}

}  // namespace evaluation
