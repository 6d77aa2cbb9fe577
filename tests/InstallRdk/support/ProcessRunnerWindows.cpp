/*
 * Runs the child with CreateProcessA and waits for it. The command line is quoted so that the C
 * runtime splits it back into the same arguments. The environment is built as a sorted Unicode
 * block from the parent's, with requested variables replaced and the library folder put in front
 * of PATH. The output files are created inheritable and become the child's standard handles; the
 * parent closes its own copies as soon as the start is attempted. Once the start succeeds,
 * RunProcess either terminates the child at the time limit and sets timedOut, or reads its exit
 * code.
 */
#include "tests/InstallRdk/support/ProcessRunner.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace kiv::test {
namespace {

// Quotes one argument so that the C runtime's command-line splitting gives
// it back byte for byte: backslashes count only before a double quote.
std::string QuoteArgument(const std::string& argument) {
  // An argument is left unquoted only when it is not empty and has no blank or quote; an empty
  // argument becomes "" so it is not lost.
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  // Backslashes are held back until it is known what follows. Before a quote they are doubled,
  // plus one that escapes the quote, so a\"b becomes "a\\\"b". Before any other character they
  // stay as they are.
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
  for (const std::string& a : request.arguments) {
    line += ' ';
    line += QuoteArgument(a);
  }
  return line;
}

// The environment goes over as UTF-16: the parent's own block is read that
// way, and the added texts are ANSI, like the command line.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

bool SameName(const std::wstring& entry, const std::wstring& name) {
  const std::size_t end = entry.find(L'=', 1);  // entries like "=C:=C:\" keep their first '='
  // The name must match over its full length, without regard to case, so PATH matches "Path=..."
  // but not "PATHEXT=...".
  return end == name.size() && _wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0;
}

std::wstring ValueOf(const std::vector<std::wstring>& entries, const std::wstring& name) {
  for (const std::wstring& e : entries) {
    // When PATH is absent the value is empty, and the new PATH becomes the folder followed by ";".
    if (SameName(e, name)) return e.substr(name.size() + 1);
  }
  return {};
}

std::vector<std::wstring> ParentEnvironment() {
  std::vector<std::wstring> entries;
  wchar_t* block = GetEnvironmentStringsW();
  // The block is a run of NUL-terminated strings that ends at an empty string.
  for (const wchar_t* p = block; *p != L'\0'; p += std::wcslen(p) + 1) entries.emplace_back(p);
  FreeEnvironmentStringsW(block);
  return entries;
}

// The block CreateProcess takes: sorted NUL-terminated entries, then a NUL.
std::wstring EnvironmentBlock(const ProcessRequest& request) {
  std::vector<std::wstring> entries = ParentEnvironment();
  std::vector<std::pair<std::wstring, std::wstring>> added;
  for (const auto& [name, value] : request.environment) added.emplace_back(Wide(name), Wide(value));
  if (!request.libraryFolder.empty()) {
    added.emplace_back(L"PATH", Wide(request.libraryFolder) + L";" + ValueOf(entries, L"PATH"));
  }
  for (const auto& [name, value] : added) {
    // Every existing entry with the same name is removed before the new one is added, so no
    // variable appears twice.
    std::erase_if(entries, [&](const std::wstring& e) { return SameName(e, name); });
    entries.push_back(name + L"=" + value);
  }
  // The entries are sorted without regard to case, the order the block CreateProcess takes is
  // described as having above.
  std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
  });
  std::wstring block;
  for (const std::wstring& e : entries) block += e + L'\0';
  return block + L'\0';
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
  // With STARTF_USESTDHANDLES the child gets no standard input handle.
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  std::string commandLine = CommandLine(request);
  std::wstring environment = EnvironmentBlock(request);
  const char* folder = request.libraryFolder.empty() ? nullptr : request.libraryFolder.c_str();
  // Handle inheritance must be TRUE, or the child could not use the output handles.
  // CREATE_UNICODE_ENVIRONMENT matches the wide block passed here.
  result.started = CreateProcessA(request.program.c_str(), commandLine.data(), nullptr, nullptr,
                                  TRUE, CREATE_UNICODE_ENVIRONMENT, environment.data(), folder, &startup, &process) != 0;
  CloseHandle(out);
  if (err != out) CloseHandle(err);
  if (!result.started) return result;

  // The limit is given in milliseconds. Any wait result other than signaled leads to terminating
  // the child with code 1 and waiting for it to end.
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
