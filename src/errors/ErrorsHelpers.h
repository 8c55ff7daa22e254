#pragma once

#include "core/forms/OpenForms.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

// Small helpers several files of the error lists share.
namespace errors {

inline QString str(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// A field's value as text; "" for Null.
inline QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Whether one of the named windows is open.
inline bool anyLoaded(const core::OpenForms& forms, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names)
        if (forms.isLoaded(QString::fromUtf16(name)))
            return true;
    return false;
}

}  // namespace errors
