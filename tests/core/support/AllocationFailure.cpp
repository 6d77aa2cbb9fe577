#include "tests/core/support/AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations still to pass before the failing one; negative when disarmed.
// Constant-initialized, so it holds before any allocation at start-up.
constinit long pending = -1;
constinit bool failed = false;

bool ShouldFail() {
  if (pending < 0) return false;
  if (pending-- > 0) return false;
  failed = true;
  return true;
}

void* Allocate(std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

namespace kiv::test {

void FailAllocationAfter(std::size_t skipped) {
  failed = false;
  pending = static_cast<long>(skipped);
}

bool StopFailingAllocations() {
  pending = -1;
  return failed;
}

}  // namespace kiv::test

// Every unaligned form is replaced, so that no block crosses between this
// allocator and the runtime's (or a sanitizer's) own.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
