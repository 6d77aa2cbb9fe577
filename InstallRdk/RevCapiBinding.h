// RevCAPI, bound at run time: the library is loaded by file name, never
// linked, so the program starts and explains itself where it is missing.
//
// Each entry point is looked up by its exact export name on its first use
// and the outcome is kept for as long as the library stays loaded: an entry
// point is looked up at most once per load, one the run never reaches never.
// When the library lacks an entry point, its call operation does not call
// and gives a fixed outcome instead:
//   - RevInitializeApi, RevCreateEngine, RevCreateQueue, RevSetScript,
//     RevSendScript, RevTerminateApi: kRevMissingProcedure (2001), with the
//     out-argument left as it was;
//   - RawGetNumberOfRows, RawGetNumberOfColumns: 0;
//   - RawGetColumn: null, with *length left as it was;
//   - RawGetDataType, RevEndRequest, RevCloseQueue, RevCloseEngine: nothing;
//   - RawReceive: false, with *status left as it was.
// Before Load succeeds and after Release, every entry point acts as missing.
// Results that the installer does not use are not passed on.
#ifndef KIV_INSTALLRDK_REVCAPIBINDING_H_
#define KIV_INSTALLRDK_REVCAPIBINDING_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "InstallRdk/RevCapiEntryPoints.h"
#include "InstallRdk/RevCapiStatus.h"
#include "platform/DynamicLibrary.h"

namespace kiv::rdk {

// The file name the build loads: "REVCAPI.dll", or "REVCAP32.dll" in the
// 32-bit Windows build.
const char* RevCapiFileName();

// The loader the binding goes through; the host's own by default.
struct LibraryLoader {
  platform::LibraryHandle (*load)(const char* fileName);
  platform::Procedure (*find)(platform::LibraryHandle library, const char* name);
  void (*release)(platform::LibraryHandle library);
};
LibraryLoader HostLibraryLoader();

class RevCapiBinding {
 public:
  explicit RevCapiBinding(LibraryLoader loader = HostLibraryLoader());
  RevCapiBinding(const RevCapiBinding&) = delete;
  RevCapiBinding& operator=(const RevCapiBinding&) = delete;
  // Does not release the library: the run does that as its last step.
  ~RevCapiBinding() = default;

  // Loads RevCapiFileName() without a path. Returns whether a module was
  // obtained. REQUIRES: not loaded.
  bool Load();
  // Frees the loaded library; does nothing when none is loaded.
  void Release();

  RevStatus RevInitializeApi();
  RevStatus RevCreateEngine(const char* engineName, const char* application, std::int32_t kind,
                            std::int32_t flags, RevHandle* engine);
  RevStatus RevCreateQueue(RevHandle engine, const char* queueName, const char* application,
                           const char* user, const char* password, RevHandle* queue);
  RevStatus RevSetScript(const char* script, std::int32_t length);
  RevStatus RevSendScript(RevHandle queue, std::int32_t mode, RevHandle* request);
  // Returns whether the entry point was there to call; its own result is
  // not used, the status it writes is.
  bool RawReceive(RevHandle request, std::int32_t mode, RevStatus* status);
  std::uint32_t RawGetNumberOfRows(RevHandle request);
  std::uint32_t RawGetNumberOfColumns(RevHandle request, std::uint32_t row);
  void RawGetDataType(RevHandle request, std::uint32_t row, std::uint32_t column);
  const char* RawGetColumn(RevHandle request, std::uint32_t row, std::uint32_t column,
                           std::uint32_t* length);
  void RevEndRequest(RevHandle request);
  void RevCloseQueue(RevHandle queue);
  void RevCloseEngine(RevHandle engine);
  RevStatus RevTerminateApi();

 private:
  enum class EntryPoint : std::size_t;
  struct Slot {
    std::once_flag lookedUp;
    platform::Procedure address = nullptr;
  };

  platform::Procedure Find(EntryPoint entryPoint);
  template <typename Fn>
  Fn Resolve(EntryPoint entryPoint) {
    return reinterpret_cast<Fn>(Find(entryPoint));
  }

  LibraryLoader loader_;
  platform::LibraryHandle module_ = nullptr;
  // One per entry point, made fresh by each Load: a lookup belongs to the
  // module it was made in.
  std::unique_ptr<std::array<Slot, 14>> slots_;
};

}  // namespace kiv::rdk

#endif  // KIV_INSTALLRDK_REVCAPIBINDING_H_
