// Runs test code on a thread with a stack of a chosen size, such as the
// 1 MiB main stack of a Windows program, whatever the test runner's own.
#ifndef KIV_TESTS_CORE_SUPPORT_SMALLSTACK_H_
#define KIV_TESTS_CORE_SUPPORT_SMALLSTACK_H_

#include <cstddef>
#include <functional>

namespace kiv::test {

// Runs `work` to its end on a new thread whose stack holds `bytes`, and
// rethrows here what it throws. Throws std::runtime_error when no such
// thread can be made.
void RunOnStack(std::size_t bytes, const std::function<void()>& work);

}  // namespace kiv::test

#endif  // KIV_TESTS_CORE_SUPPORT_SMALLSTACK_H_
