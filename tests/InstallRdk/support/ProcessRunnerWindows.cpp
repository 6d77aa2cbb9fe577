#include "tests/InstallRdk/support/ProcessRunner.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace kiv::test {
namespace {

// Quotes one argument so that the C runtime's command-line splitting gives
// it back byte for byte: backslashes count only before a double quote.
std::string QuoteArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') quoted.append(backslashes * 2 + 1, '\\');
    else quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string CommandLine(const ProcessRequest& request) {
  std::string line = QuoteArgument(request.program);
  for (const std::string& a : request.arguments) line += " " + QuoteArgument(a);
  return line;
}

bool SameName(const std::string& entry, const std::string& name) {
  const std::size_t end = entry.find('=', 1);  // entries like "=C:=C:\" keep their first '='
  return end == name.size() && _strnicmp(entry.c_str(), name.c_str(), name.size()) == 0;
}

std::string ValueOf(const std::vector<std::string>& entries, const std::string& name) {
  for (const std::string& e : entries) {
    if (SameName(e, name)) return e.substr(name.size() + 1);
  }
  return {};
}

std::vector<std::string> ParentEnvironment() {
  std::vector<std::string> entries;
  char* block = GetEnvironmentStringsA();
  for (const char* p = block; *p != '\0'; p += std::strlen(p) + 1) entries.emplace_back(p);
  FreeEnvironmentStringsA(block);
  return entries;
}

// The block CreateProcess takes: sorted NUL-terminated entries, then a NUL.
std::string EnvironmentBlock(const ProcessRequest& request) {
  std::vector<std::string> entries = ParentEnvironment();
  auto added = request.environment;
  if (!request.libraryFolder.empty()) {
    added.emplace_back("PATH", request.libraryFolder + ";" + ValueOf(entries, "PATH"));
  }
  for (const auto& [name, value] : added) {
    std::erase_if(entries, [&](const std::string& e) { return SameName(e, name); });
    entries.push_back(name + "=" + value);
  }
  std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return _stricmp(a.c_str(), b.c_str()) < 0;
  });
  std::string block;
  for (const std::string& e : entries) block += e + '\0';
  return block + '\0';
}

HANDLE CreateOutput(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProcessResult RunProcess(const ProcessRequest& request, int timeoutSeconds) {
  ProcessResult result;
  HANDLE out = CreateOutput(request.stdoutPath);
  HANDLE err = request.stderrPath == request.stdoutPath ? out : CreateOutput(request.stderrPath);
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) return result;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  std::string commandLine = CommandLine(request);
  std::string environment = EnvironmentBlock(request);
  const char* folder = request.libraryFolder.empty() ? nullptr : request.libraryFolder.c_str();
  result.started = CreateProcessA(request.program.c_str(), commandLine.data(), nullptr, nullptr,
                                  TRUE, 0, environment.data(), folder, &startup, &process) != 0;
  CloseHandle(out);
  if (err != out) CloseHandle(err);
  if (!result.started) return result;

  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutSeconds) * 1000) !=
      WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    result.timedOut = true;
  } else {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exitCode = static_cast<int>(code);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

}  // namespace kiv::test
