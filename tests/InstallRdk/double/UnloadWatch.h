// Tells the double when the program frees it, as distinct from the process
// ending with the library still loaded (which unloads it too, but is not a
// release by the program).
#ifndef KIV_TESTS_INSTALLRDK_DOUBLE_UNLOADWATCH_H_
#define KIV_TESTS_INSTALLRDK_DOUBLE_UNLOADWATCH_H_

namespace kiv::rdk::test {

// Defined by the double; called from the library's unload when the program
// freed it. Must not rely on the library's static objects.
void OnLibraryFreed();

}  // namespace kiv::rdk::test

#endif  // KIV_TESTS_INSTALLRDK_DOUBLE_UNLOADWATCH_H_
