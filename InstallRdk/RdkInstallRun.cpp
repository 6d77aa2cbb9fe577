#include "InstallRdk/RdkInstallRun.h"

#include <cstdint>
#include <optional>

#include "InstallRdk/ConsoleOutput.h"
#include "InstallRdk/InstallerOptions.h"
#include "InstallRdk/RdkScript.h"
#include "InstallRdk/RevCapiBinding.h"
#include "InstallRdk/RevCapiStatus.h"

namespace kiv::rdk {
namespace {

constexpr char kEngineName[] = "\\\\.\\RDKINSTALL";
constexpr char kQueueName[] = "KivOengineRpc";
constexpr char kLibraryMissing[] = "Could not find RevCAPI DLL";

// Values RevCAPI expects for these arguments; they mean nothing here.
constexpr std::int32_t kEngineKind = 66;
constexpr std::int32_t kEngineFlags = 1;
constexpr std::int32_t kSendMode = 0;
constexpr std::int32_t kReceiveMode = 1;

// Receive statuses: a block is ready, or the results have ended.
bool IsBlock(RevStatus status) { return status == 2 || status == 5; }
bool IsEnd(RevStatus status) { return status == 3 || status == 4; }

// One run over a loaded library. Each Run... step opens one thing, runs the
// steps inside it, and closes it; a failed opening returns at once, so the
// caller's closing steps are exactly those for what is open.
class InstallSession {
 public:
  InstallSession(RevCapiBinding& api, const InstallerOptions& options, const RdkScript& script)
      : api_(api), options_(options), script_(script) {}

  // Returns whether anything was reported.
  bool Run() {
    if (Succeeded(api_.RevInitializeApi())) {
      RunWithApi();
      Succeeded(api_.RevTerminateApi());
    }
    return failed_;
  }

 private:
  void RunWithApi() {
    RevHandle engine = 0;
    const RevStatus status = api_.RevCreateEngine(kEngineName, options_.application.c_str(),
                                                  kEngineKind, kEngineFlags, &engine);
    if (!Created(status, engine)) return;
    RunWithEngine(engine);
    api_.RevCloseEngine(engine);
  }

  void RunWithEngine(RevHandle engine) {
    RevHandle queue = 0;
    const RevStatus status =
        api_.RevCreateQueue(engine, kQueueName, options_.application.c_str(),
                            options_.user.c_str(), options_.password.c_str(), &queue);
    if (!Created(status, queue)) return;
    RunWithQueue(queue);
    api_.RevCloseQueue(queue);
  }

  void RunWithQueue(RevHandle queue) {
    if (!Succeeded(api_.RevSetScript(script_.text.data(), script_.length))) return;
    RevHandle request = 0;
    const RevStatus status = api_.RevSendScript(queue, kSendMode, &request);
    if (!Created(status, request)) return;
    ReceiveResults(request);
    api_.RevEndRequest(request);
  }

  // Receives until RevCAPI says the results have ended. A library without
  // RawReceive could never say so: that is reported as a missing entry
  // point and taken as the end.
  void ReceiveResults(RevHandle request) {
    RevStatus status = kRevSuccess;
    for (;;) {
      if (!api_.RawReceive(request, kReceiveMode, &status)) {
        Report(kRevMissingProcedure);
        return;
      }
      if (IsEnd(status)) return;
      if (IsBlock(status)) PrintBlock(request);
    }
  }

  // Rows by columns, one value per line. Counted from 0 and passed from 1,
  // so a count of 4294967295 still ends.
  void PrintBlock(RevHandle request) {
    const std::uint32_t rows = api_.RawGetNumberOfRows(request);
    for (std::uint32_t row = 0; row < rows; ++row) {
      const std::uint32_t columns = api_.RawGetNumberOfColumns(request, row + 1);
      for (std::uint32_t column = 0; column < columns; ++column) {
        PrintValue(request, row + 1, column + 1);
      }
    }
  }

  void PrintValue(RevHandle request, std::uint32_t row, std::uint32_t column) {
    api_.RawGetDataType(request, row, column);
    std::uint32_t length = 0;
    const char* value = api_.RawGetColumn(request, row, column, &length);
    WriteValueLine(value, length);
  }

  bool Succeeded(RevStatus status) {
    if (status == kRevSuccess) return true;
    Report(status);
    return false;
  }

  // A creating step also fails when it leaves its handle at 0; a status of
  // 0 is then reported as it stands. Takes the status and the handle after
  // the call has filled it (never both as arguments of one expression: the
  // handle could be read before the call).
  bool Created(RevStatus status, RevHandle handle) {
    if (status == kRevSuccess && handle != 0) return true;
    Report(status);
    return false;
  }

  void Report(RevStatus status) {
    ReportRevCapiStatus(status);
    failed_ = true;
  }

  RevCapiBinding& api_;
  const InstallerOptions& options_;
  const RdkScript& script_;
  bool failed_ = false;
};

}  // namespace

int RunRdkInstall(int count, const char* const* arguments) {
  PrepareConsole();
  const InstallerOptions options = ParseInstallerOptions(count, arguments);
  // Checked before anything is loaded, so a refused argument touches nothing.
  const std::optional<RdkScript> script = ComposeRdkScript(options.rdkArgument);
  if (!script) {
    WriteError(RdkArgumentRefusal(options.rdkArgument));
    return 1;
  }
  RevCapiBinding api;
  if (!api.Load()) {
    WriteError(kLibraryMissing);
    return 1;
  }
  const bool failed = InstallSession(api, options, *script).Run();
  api.Release();
  return failed ? 1 : 0;
}

}  // namespace kiv::rdk
