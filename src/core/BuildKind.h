#pragma once

// Whether this is a test build (CMake option KVQ_TEST_BUILD). A test build
// keeps the export of the delivery data disabled and marks the default data
// it reads as test data, which the start-up then removes.
namespace core {

#ifdef KVQ_TEST_BUILD
inline constexpr bool TestBuild = true;
#else
inline constexpr bool TestBuild = false;
#endif

}  // namespace core
