// Running out of memory on demand, for the one test executable that links
// AllocationFailure.cpp: it replaces the global operator new and delete
// (with malloc and free underneath, so sanitizers still see every block).
#ifndef KIV_TESTS_CORE_SUPPORT_ALLOCATIONFAILURE_H_
#define KIV_TESTS_CORE_SUPPORT_ALLOCATIONFAILURE_H_

#include <cstddef>

namespace kiv::test {

// The allocation `skipped` allocations from now (0: the next one) fails with
// std::bad_alloc, or returns null for the nothrow forms. Only that one.
void FailAllocationAfter(std::size_t skipped);

// Disarms a failure still pending; tells whether the armed one happened.
bool StopFailingAllocations();

}  // namespace kiv::test

#endif  // KIV_TESTS_CORE_SUPPORT_ALLOCATIONFAILURE_H_
