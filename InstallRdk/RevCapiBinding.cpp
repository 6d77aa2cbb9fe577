/*
 * Binds RevCAPI's exports lazily: Load obtains the module and a fresh slot array, and each call
 * operation resolves its entry point through Find, casts the address to its typed signature and
 * calls it, or returns its fixed fallback when the address is null. Find caches one lookup per
 * entry point per load, and returns null before Load and after Release, since both leave no slots.
 * Release drops the slots before freeing the module.
 */
#include "InstallRdk/RevCapiBinding.h"

namespace kiv::rdk {

// The enumerator order is the index into kExportNames and into the slot array; all three must stay
// in step.
enum class RevCapiBinding::EntryPoint : std::size_t {
  kRevInitializeApi,
  kRevCreateEngine,
  kRevCreateQueue,
  kRevSetScript,
  kRevSendScript,
  kRawReceive,
  kRawGetNumberOfRows,
  kRawGetNumberOfColumns,
  kRawGetDataType,
  kRawGetColumn,
  kRevEndRequest,
  kRevCloseQueue,
  kRevCloseEngine,
  kRevTerminateApi,
};

namespace {

// In the order of RevCapiBinding::EntryPoint.
constexpr const char* kExportNames[] = {
    "RevInitializeApi",   "RevCreateEngine",       "RevCreateQueue", "RevSetScript",
    "RevSendScript",      "RawReceive",            "RawGetNumberOfRows",
    "RawGetNumberOfColumns", "RawGetDataType",     "RawGetColumn",   "RevEndRequest",
    "RevCloseQueue",      "RevCloseEngine",        "RevTerminateApi",
};
// Guards the count shared with the 14-slot array in the header; adding an entry point means
// changing the enum, this table and that array together.
static_assert(std::size(kExportNames) == 14);

}  // namespace

const char* RevCapiFileName() {
  return KIV_REVCAPI_FILE_NAME;  // chosen by the build from the pointer size
}

LibraryLoader HostLibraryLoader() {
  // The platform's own load, lookup and free functions, in the order the LibraryLoader fields
  // expect.
  return {platform::LoadDynamicLibrary, platform::FindLibraryProcedure,
          platform::FreeDynamicLibrary};
}

RevCapiBinding::RevCapiBinding(LibraryLoader loader) : loader_(loader) {}

bool RevCapiBinding::Load() {
  // A failed load leaves slots_ empty, so every later call acts as missing.
  module_ = loader_.load(RevCapiFileName());
  if (module_ == nullptr) return false;
  // std::once_flag cannot be reset, so a new array is the only way to let a new module be looked
  // up afresh.
  slots_ = std::make_unique<std::array<Slot, 14>>();
  return true;
}

void RevCapiBinding::Release() {
  // Without a module there is nothing to free, so calling Release twice is harmless.
  if (module_ == nullptr) return;
  // Slots go first, so Find returns null instead of looking up names in a freed module.
  slots_.reset();
  loader_.release(module_);
  module_ = nullptr;
}

platform::Procedure RevCapiBinding::Find(EntryPoint entryPoint) {
  // No slots means not loaded (or already released): every entry point reads as missing.
  if (!slots_) return nullptr;
  const auto index = static_cast<std::size_t>(entryPoint);
  Slot& slot = (*slots_)[index];
  // A lookup runs once even when it fails; a null address is kept and not retried until the next
  // Load.
  std::call_once(slot.lookedUp,
                 [&] { slot.address = loader_.find(module_, kExportNames[index]); });
  return slot.address;
}

RevStatus RevCapiBinding::RevInitializeApi() {
  // Resolve only casts what Find returns, so a null address gives a null pointer and the fallback
  // below.
  const auto fn = Resolve<RevInitializeApiFn>(EntryPoint::kRevInitializeApi);
  return fn ? fn() : kRevMissingProcedure;
}

RevStatus RevCapiBinding::RevCreateEngine(const char* engineName, const char* application,
                                          std::int32_t kind, std::int32_t flags,
                                          RevHandle* engine) {
  const auto fn = Resolve<RevCreateEngineFn>(EntryPoint::kRevCreateEngine);
  return fn ? fn(engineName, application, kind, flags, engine) : kRevMissingProcedure;
}

RevStatus RevCapiBinding::RevCreateQueue(RevHandle engine, const char* queueName,
                                         const char* application, const char* user,
                                         const char* password, RevHandle* queue) {
  const auto fn = Resolve<RevCreateQueueFn>(EntryPoint::kRevCreateQueue);
  return fn ? fn(engine, queueName, application, user, password, queue) : kRevMissingProcedure;
}

RevStatus RevCapiBinding::RevSetScript(const char* script, std::int32_t length) {
  const auto fn = Resolve<RevSetScriptFn>(EntryPoint::kRevSetScript);
  return fn ? fn(script, length) : kRevMissingProcedure;
}

RevStatus RevCapiBinding::RevSendScript(RevHandle queue, std::int32_t mode, RevHandle* request) {
  const auto fn = Resolve<RevSendScriptFn>(EntryPoint::kRevSendScript);
  return fn ? fn(queue, mode, request) : kRevMissingProcedure;
}

bool RevCapiBinding::RawReceive(RevHandle request, std::int32_t mode, RevStatus* status) {
  const auto fn = Resolve<RawReceiveFn>(EntryPoint::kRawReceive);
  // Without the export, *status keeps its value; ReceiveResults reports a missing procedure and
  // stops instead of looping on a stale status.
  if (!fn) return false;
  // The export's own return value is dropped; only the status written through the pointer is used.
  fn(request, mode, status);
  return true;
}

std::uint32_t RevCapiBinding::RawGetNumberOfRows(RevHandle request) {
  const auto fn = Resolve<RawGetNumberOfRowsFn>(EntryPoint::kRawGetNumberOfRows);
  // A missing export yields 0 rows, so PrintBlock prints nothing for that block.
  return fn ? fn(request) : 0;
}

std::uint32_t RevCapiBinding::RawGetNumberOfColumns(RevHandle request, std::uint32_t row) {
  const auto fn = Resolve<RawGetNumberOfColumnsFn>(EntryPoint::kRawGetNumberOfColumns);
  return fn ? fn(request, row) : 0;
}

void RevCapiBinding::RawGetDataType(RevHandle request, std::uint32_t row, std::uint32_t column) {
  const auto fn = Resolve<RawGetDataTypeFn>(EntryPoint::kRawGetDataType);
  // The type result is not used; the call is made only for any effect it has in the library.
  if (fn) fn(request, row, column);
}

const char* RevCapiBinding::RawGetColumn(RevHandle request, std::uint32_t row,
                                         std::uint32_t column, std::uint32_t* length) {
  const auto fn = Resolve<RawGetColumnFn>(EntryPoint::kRawGetColumn);
  // A null result with *length untouched makes WriteValueLine print an empty line.
  return fn ? fn(request, row, column, length) : nullptr;
}

void RevCapiBinding::RevEndRequest(RevHandle request) {
  const auto fn = Resolve<RevEndRequestFn>(EntryPoint::kRevEndRequest);
  if (fn) fn(request);
}

void RevCapiBinding::RevCloseQueue(RevHandle queue) {
  const auto fn = Resolve<RevCloseQueueFn>(EntryPoint::kRevCloseQueue);
  if (fn) fn(queue);
}

void RevCapiBinding::RevCloseEngine(RevHandle engine) {
  const auto fn = Resolve<RevCloseEngineFn>(EntryPoint::kRevCloseEngine);
  if (fn) fn(engine);
}

RevStatus RevCapiBinding::RevTerminateApi() {
  const auto fn = Resolve<RevTerminateApiFn>(EntryPoint::kRevTerminateApi);
  // Gives the same missing-procedure status as initialization, so Run reports it like any other
  // failed step.
  return fn ? fn() : kRevMissingProcedure;
}

}  // namespace kiv::rdk
