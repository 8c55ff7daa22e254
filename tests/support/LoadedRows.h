#pragma once

#include "platform/base/Result.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace testing_support {

// What a loader read: the value of its result (a failed load fails the test
// and gives an empty value), or a plain value as it is.
template <typename T>
T Rows(platform::Result<T> loaded)
{
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? std::string() : loaded.error().description.toStdString());
    return loaded.ok() ? std::move(loaded).value() : T{};
}

template <typename T>
std::decay_t<T> Rows(T&& plain)
{
    return std::forward<T>(plain);
}

}  // namespace testing_support
