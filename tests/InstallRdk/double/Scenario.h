// What the RevCAPI test double does in one run, read from a line-based
// text file that the environment variable KIV_TEST_REVCAPI_SCENARIO names:
//
//   log PATH              append one line per call to PATH (rest of line)
//   status NAME CODE      the status entry point NAME returns (default 0)
//   nohandle NAME         the creating call NAME leaves its handle at 0
//   receive CODE          the next status RawReceive writes; rows after it
//                         form the block that this receive delivers
//   row                   a new row in that block
//   col TEXT              a new column in the latest row; TEXT is the rest
//                         of the line after one blank, with \0 \n \r \\ and
//                         \xHH escapes; "col" alone is an empty value
//
// Once the receive statuses are used up, RawReceive writes 3 (the end).
#ifndef KIV_TESTS_INSTALLRDK_DOUBLE_SCENARIO_H_
#define KIV_TESTS_INSTALLRDK_DOUBLE_SCENARIO_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kiv::rdk::test {

struct Block {
  std::vector<std::vector<std::string>> rows;
};

struct Receive {
  std::int32_t status = 0;
  Block block;
};

struct Scenario {
  std::string logPath;
  std::map<std::string, std::int32_t> statuses;
  std::set<std::string> withoutHandle;
  std::vector<Receive> receives;
};

// An unreadable file or an unknown line gives what was read up to there.
Scenario ReadScenario(const char* path);

}  // namespace kiv::rdk::test

#endif  // KIV_TESTS_INSTALLRDK_DOUBLE_SCENARIO_H_
