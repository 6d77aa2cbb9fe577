/*
 * Runs the callable on a new pthread whose stack size is set through a thread attribute. The
 * caller's Job carries the callable's address in and any exception out. Joining before reading the
 * failure keeps the Job alive for the thread's whole run.
 */
#include "tests/core/support/SmallStack.h"

#include <pthread.h>

#include <exception>
#include <stdexcept>

namespace kiv::test {
namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr failure;
};

void* Run(void* argument) {
  auto* job = static_cast<Job*>(argument);
  try {
    (*job->work)();
  } catch (...) {
    job->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunOnStack(std::size_t bytes, const std::function<void()>& work) {
  Job job{&work, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_t thread;
  // The && skips pthread_create when the size is refused, for example one below PTHREAD_STACK_MIN.
  const bool started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                       pthread_create(&thread, &attributes, Run, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) throw std::runtime_error("no thread with that stack size");
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace kiv::test
