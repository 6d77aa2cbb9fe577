// A stand-in for RevCAPI that plays a scenario (see Scenario.h) and logs
// every call with its arguments, one line per call, so a test can check the
// exact sequence. Built in variants that leave chosen entry points out
// (KIV_DOUBLE_LACKS_<name>); KIV_DOUBLE_EXPORT comes from the build.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "InstallRdk/RevCapiEntryPoints.h"
#include "tests/InstallRdk/double/Scenario.h"
#include "tests/InstallRdk/double/UnloadWatch.h"

using kiv::rdk::RevHandle;
using kiv::rdk::test::Block;
using kiv::rdk::test::Scenario;

namespace {

// The fixed values that the creating calls write. They differ, so the log shows which handle the
// program passed on: a RevSendScript line with 22 used the queue from RevCreateQueue.
constexpr RevHandle kEngine = 11;
constexpr RevHandle kQueue = 22;
constexpr RevHandle kRequest = 33;

// Plain storage: still there while the library is being freed, after its
// objects are gone.
char logPath[4096];

// Holds the state for one run. received counts the scripted receives used so far. current points
// at the block of the latest receive, or is null before any receive and once the script is used
// up.
struct State {
  // Without the variable, ReadScenario gets null and returns an empty scenario. logPath then stays
  // empty, nothing is logged, and every status is 0.
  Scenario scenario = kiv::rdk::test::ReadScenario(std::getenv("KIV_TEST_REVCAPI_SCENARIO"));
  std::size_t received = 0;
  const Block* current = nullptr;

  // snprintf cuts the path to 4095 bytes. OnLibraryFreed reads only this copy.
  State() { std::snprintf(logPath, sizeof logPath, "%s", scenario.logPath.c_str()); }
};

// A function-local static is built on the first call. Every helper goes through Run, so the
// scenario is read before any use, whatever order the statics start in.
State& Run() {
  static State state;
  return state;
}

// Read at load, so the release is logged even by a run that calls nothing.
[[maybe_unused]] const State& loaded = Run();

// Texts go into the log between double quotes, bytes outside printable
// ASCII as \xHH.
std::string Quoted(const char* text) {
  // Null is logged as the bare word null, so it differs from an empty text, which is logged as "".
  // A tab in "a\tb" is logged as "a\x09b".
  if (text == nullptr) return "null";
  std::string out = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= 0x20 && byte < 0x7F) {
      out += *p;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out + "\"";
}

std::string N(unsigned long long value) { return std::to_string(value); }
std::string N(std::int32_t value) { return std::to_string(value); }
std::string N(std::uint32_t value) { return std::to_string(value); }
// Logs the value the pointer holds on entry, not its address. Entry points log before Create
// writes, so the log shows what the caller passed in.
std::string N(RevHandle* handle) { return handle ? N(static_cast<unsigned long long>(*handle)) : "null"; }

void Log(const std::string& line) {
  // Calling Run first makes sure logPath is filled before it is checked, even when logging is the
  // first use of the state.
  Run();
  if (logPath[0] == '\0') return;
  // The file is opened in append mode and closed for each line, so every line is on disk before
  // the call returns. A failed open drops the line without any report.
  if (std::FILE* f = std::fopen(logPath, "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

std::int32_t StatusOf(const char* name) {
  const auto& statuses = Run().scenario.statuses;
  const auto it = statuses.find(name);
  // An entry point with no status line returns 0.
  return it == statuses.end() ? 0 : it->second;
}

std::int32_t Create(const char* name, RevHandle value, RevHandle* handle) {
  // The handle is written only when the caller passed one and the scenario has no nohandle line
  // for this call; otherwise it keeps the caller's value. The status is returned either way, so a
  // call can fail and still give a handle, or succeed without one.
  if (handle != nullptr && Run().scenario.withoutHandle.count(name) == 0) *handle = value;
  return StatusOf(name);
}

const std::vector<std::string>* RowAt(std::uint32_t row) {
  const Block* block = Run().current;
  // Rows are numbered from 1, so row 1 is rows[0]. Row 0, a row past the end, or no current block
  // gives null; with 2 rows, row 3 gives null.
  if (block == nullptr || row == 0 || row > block->rows.size()) return nullptr;
  return &block->rows[row - 1];
}

}  // namespace

// Called once the program frees the library (not when the process ends
// with it loaded), so the release shows in the log as the last call.
void kiv::rdk::test::OnLibraryFreed() {
  // Only logPath and C stdio are used here, since State may already be destroyed.
  if (logPath[0] == '\0') return;
  if (std::FILE* f = std::fopen(logPath, "ab")) {
    std::fputs("FreeLibrary\n", f);
    std::fclose(f);
  }
}

#define DOUBLE_FUNCTION(type) extern "C" KIV_DOUBLE_EXPORT type KIV_WINAPI_CALL

#ifndef KIV_DOUBLE_LACKS_RevInitializeApi
DOUBLE_FUNCTION(std::int32_t) RevInitializeApi() {
  Log("RevInitializeApi");
  return StatusOf("RevInitializeApi");
}
static_assert(std::is_same_v<decltype(&RevInitializeApi), kiv::rdk::RevInitializeApiFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RevCreateEngine
DOUBLE_FUNCTION(std::int32_t) RevCreateEngine(const char* engineName, const char* application,
                                              std::int32_t kind, std::int32_t flags,
                                              RevHandle* engine) {
  Log("RevCreateEngine " + Quoted(engineName) + " " + Quoted(application) + " " + N(kind) +
      " " + N(flags) + " " + N(engine));
  return Create("RevCreateEngine", kEngine, engine);
}
static_assert(std::is_same_v<decltype(&RevCreateEngine), kiv::rdk::RevCreateEngineFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RevCreateQueue
DOUBLE_FUNCTION(std::int32_t) RevCreateQueue(RevHandle engine, const char* queueName,
                                             const char* application, const char* user,
                                             const char* password, RevHandle* queue) {
  Log("RevCreateQueue " + N(static_cast<unsigned long long>(engine)) + " " + Quoted(queueName) +
      " " + Quoted(application) + " " + Quoted(user) + " " + Quoted(password) + " " + N(queue));
  return Create("RevCreateQueue", kQueue, queue);
}
static_assert(std::is_same_v<decltype(&RevCreateQueue), kiv::rdk::RevCreateQueueFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RevSetScript
DOUBLE_FUNCTION(std::int32_t) RevSetScript(const char* script, std::int32_t length) {
  Log("RevSetScript " + Quoted(script) + " " + N(length));
  return StatusOf("RevSetScript");
}
static_assert(std::is_same_v<decltype(&RevSetScript), kiv::rdk::RevSetScriptFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RevSendScript
DOUBLE_FUNCTION(std::int32_t) RevSendScript(RevHandle queue, std::int32_t mode,
                                            RevHandle* request) {
  Log("RevSendScript " + N(static_cast<unsigned long long>(queue)) + " " + N(mode) + " " +
      N(request));
  return Create("RevSendScript", kRequest, request);
}
static_assert(std::is_same_v<decltype(&RevSendScript), kiv::rdk::RevSendScriptFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RawReceive
DOUBLE_FUNCTION(std::int32_t) RawReceive(RevHandle request, std::int32_t mode,
                                         std::int32_t* status) {
  Log("RawReceive " + N(static_cast<unsigned long long>(request)) + " " + N(mode));
  State& run = Run();
  // Once the receives are used up the status is 3. With two receive lines, the third call writes
  // 3. The return value is 0 in every case; the scripted code reaches the caller only through
  // status.
  std::int32_t next = 3;
  // current is cleared first, so a receive past the script leaves no block, and the row and column
  // calls then return 0.
  run.current = nullptr;
  if (run.received < run.scenario.receives.size()) {
    const auto& receive = run.scenario.receives[run.received++];
    next = receive.status;
    run.current = &receive.block;
  }
  if (status != nullptr) *status = next;
  return 0;
}
static_assert(std::is_same_v<decltype(&RawReceive), kiv::rdk::RawReceiveFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RawGetNumberOfRows
DOUBLE_FUNCTION(std::uint32_t) RawGetNumberOfRows(RevHandle request) {
  Log("RawGetNumberOfRows " + N(static_cast<unsigned long long>(request)));
  const Block* block = Run().current;
  // Gives 0 before the first receive and after the script is used up.
  return block ? static_cast<std::uint32_t>(block->rows.size()) : 0;
}
static_assert(std::is_same_v<decltype(&RawGetNumberOfRows), kiv::rdk::RawGetNumberOfRowsFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RawGetNumberOfColumns
DOUBLE_FUNCTION(std::uint32_t) RawGetNumberOfColumns(RevHandle request, std::uint32_t row) {
  Log("RawGetNumberOfColumns " + N(static_cast<unsigned long long>(request)) + " " + N(row));
  const auto* columns = RowAt(row);
  return columns ? static_cast<std::uint32_t>(columns->size()) : 0;
}
static_assert(std::is_same_v<decltype(&RawGetNumberOfColumns), kiv::rdk::RawGetNumberOfColumnsFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RawGetDataType
DOUBLE_FUNCTION(std::int32_t) RawGetDataType(RevHandle request, std::uint32_t row,
                                             std::uint32_t column) {
  Log("RawGetDataType " + N(static_cast<unsigned long long>(request)) + " " + N(row) + " " +
      N(column));
  // Always type 1, whatever the scenario holds.
  return 1;
}
static_assert(std::is_same_v<decltype(&RawGetDataType), kiv::rdk::RawGetDataTypeFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RawGetColumn
DOUBLE_FUNCTION(const char*) RawGetColumn(RevHandle request, std::uint32_t row,
                                          std::uint32_t column, std::uint32_t* length) {
  Log("RawGetColumn " + N(static_cast<unsigned long long>(request)) + " " + N(row) + " " +
      N(column) + " " + (length ? N(*length) : "null"));
  const auto* columns = RowAt(row);
  // Columns are also numbered from 1.
  if (columns == nullptr || column == 0 || column > columns->size()) return nullptr;
  const std::string& value = (*columns)[column - 1];
  if (length != nullptr) *length = static_cast<std::uint32_t>(value.size());
  // The pointer points into the scenario, which is not changed after loading. A value may hold NUL
  // bytes from a \0 escape, so the caller should use length.
  return value.data();
}
static_assert(std::is_same_v<decltype(&RawGetColumn), kiv::rdk::RawGetColumnFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RevEndRequest
DOUBLE_FUNCTION(std::int32_t) RevEndRequest(RevHandle request) {
  Log("RevEndRequest " + N(static_cast<unsigned long long>(request)));
  // This and the two close calls always return 0; a status line naming them has no effect.
  return 0;
}
static_assert(std::is_same_v<decltype(&RevEndRequest), kiv::rdk::RevEndRequestFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RevCloseQueue
DOUBLE_FUNCTION(std::int32_t) RevCloseQueue(RevHandle queue) {
  Log("RevCloseQueue " + N(static_cast<unsigned long long>(queue)));
  return 0;
}
static_assert(std::is_same_v<decltype(&RevCloseQueue), kiv::rdk::RevCloseQueueFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RevCloseEngine
DOUBLE_FUNCTION(std::int32_t) RevCloseEngine(RevHandle engine) {
  Log("RevCloseEngine " + N(static_cast<unsigned long long>(engine)));
  return 0;
}
static_assert(std::is_same_v<decltype(&RevCloseEngine), kiv::rdk::RevCloseEngineFn>);
#endif

#ifndef KIV_DOUBLE_LACKS_RevTerminateApi
DOUBLE_FUNCTION(std::int32_t) RevTerminateApi() {
  Log("RevTerminateApi");
  // Unlike the close calls, termination returns the scripted status.
  return StatusOf("RevTerminateApi");
}
static_assert(std::is_same_v<decltype(&RevTerminateApi), kiv::rdk::RevTerminateApiFn>);
#endif
