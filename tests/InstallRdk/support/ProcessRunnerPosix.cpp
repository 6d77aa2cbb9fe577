/*
 * Runs the child with fork and execve, then polls until it ends. The argument and environment
 * arrays are built before fork, so after fork the child only redirects its descriptors, changes
 * folder and execs. The child's environment is the parent's, with each requested variable replaced
 * and the library folder put in front of LD_LIBRARY_PATH. Any failure inside the child ends it
 * with 127, which the caller sees as that exit code while started is still true.
 */
#include "tests/InstallRdk/support/ProcessRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace kiv::test {
namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> ChildEnvironment(const ProcessRequest& request) {
  std::vector<std::pair<std::string, std::string>> added = request.environment;
  if (!request.libraryFolder.empty()) {
    const char* old = std::getenv("LD_LIBRARY_PATH");
    added.emplace_back("LD_LIBRARY_PATH",
                       request.libraryFolder + (old && *old ? std::string(":") + old : ""));
  }
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    bool replaced = false;
    // An inherited entry with the same name as any added variable is dropped, and the added
    // variable is appended at the end.
    for (const auto& [name, value] : added) replaced = replaced || NameOf(*e) == name;
    if (!replaced) entries.emplace_back(*e);
  }
  for (const auto& [name, value] : added) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers point into texts, so the strings must outlive the exec; args and env stay alive in
// RunProcess across the fork.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

[[noreturn]] void BecomeChild(const ProcessRequest& request, char** argv, char** envp) {
  const int flags = O_WRONLY | O_CREAT | O_TRUNC;
  const int out = open(request.stdoutPath.c_str(), flags, 0644);
  const int err = request.stderrPath == request.stdoutPath
                      ? out
                      : open(request.stderrPath.c_str(), flags, 0644);
  const int in = open("/dev/null", O_RDONLY);
  // Any open that fails ends the child before exec, with the same 127 that a failed execve gives.
  if (out < 0 || err < 0 || in < 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  if (!request.libraryFolder.empty() && chdir(request.libraryFolder.c_str()) != 0) _exit(127);
  execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

ProcessResult RunProcess(const ProcessRequest& request, int timeoutSeconds) {
  std::vector<std::string> args{request.program};
  args.insert(args.end(), request.arguments.begin(), request.arguments.end());
  std::vector<std::string> env = ChildEnvironment(request);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  ProcessResult result;
  const pid_t child = fork();
  if (child < 0) return result;
  if (child == 0) BecomeChild(request, argv.data(), envp.data());
  result.started = true;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  // Polls with WNOHANG every 5 ms. Past the deadline the child is killed and reaped, so no zombie
  // is left, and exitCode stays -1.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.timedOut = true;
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child killed by a signal reports 128 plus the signal number, so SIGKILL (9) gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace kiv::test
