// Runs a program as a child process for a test, with its standard output
// and standard error going to files, and waits for it.
#ifndef KIV_TESTS_INSTALLRDK_SUPPORT_PROCESSRUNNER_H_
#define KIV_TESTS_INSTALLRDK_SUPPORT_PROCESSRUNNER_H_

#include <string>
#include <utility>
#include <vector>

namespace kiv::test {

struct ProcessRequest {
  std::string program;                 // path of the executable
  std::vector<std::string> arguments;  // after the program's name, passed byte for byte
  // Variables added to (or replacing those of) this process's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  // When not empty: searched first for the libraries the child loads by
  // bare name, and the child's working folder.
  std::string libraryFolder;
  std::string stdoutPath;  // created anew
  std::string stderrPath;  // the same path as stdoutPath: one stream, both outputs in order
};

struct ProcessResult {
  bool started = false;
  bool timedOut = false;  // killed after the time limit
  int exitCode = -1;
};

// Waits at most timeoutSeconds for the child, then kills it.
ProcessResult RunProcess(const ProcessRequest& request, int timeoutSeconds = 60);

}  // namespace kiv::test

#endif  // KIV_TESTS_INSTALLRDK_SUPPORT_PROCESSRUNNER_H_
