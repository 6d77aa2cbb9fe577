#include "tests/core/support/SmallStack.h"

#include <process.h>
#include <windows.h>

#include <exception>
#include <stdexcept>

namespace kiv::test {
namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr failure;
};

unsigned __stdcall Run(void* argument) {
  auto* job = static_cast<Job*>(argument);
  try {
    (*job->work)();
  } catch (...) {
    job->failure = std::current_exception();
  }
  return 0;
}

}  // namespace

void RunOnStack(std::size_t bytes, const std::function<void()>& work) {
  Job job{&work, nullptr};
  // The size is what the thread reserves, as for a program's main stack,
  // not merely what it commits at first.
  const auto thread = reinterpret_cast<HANDLE>(_beginthreadex(
      nullptr, static_cast<unsigned>(bytes), Run, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (thread == nullptr) throw std::runtime_error("no thread with that stack size");
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace kiv::test
