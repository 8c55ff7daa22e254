#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

// Small text helpers the teaching rules and lists share.
namespace surveys::uvd {

// Whether the text is one of the values, exactly.
inline bool oneOf(const QString& value, std::initializer_list<const char16_t*> values)
{
    for (const char16_t* v : values)
        if (value == QStringView(v))
            return true;
    return false;
}

// The column separator of the lists' rows.
inline const QString kTab = QStringLiteral("\t");

}  // namespace surveys::uvd
