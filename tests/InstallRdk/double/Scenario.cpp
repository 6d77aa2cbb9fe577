/*
 * Reads the double's scenario file into a Scenario, one line at a time. ReadScenario strips a
 * trailing carriage return from each line and passes it to ReadLine, which picks the action from
 * the first word. The whole read stops at the first line ReadLine does not accept. row and col
 * lines attach to the latest receive and its latest row, so a row before any receive, or a col
 * before any row, counts as unknown and ends the read. Unescape turns col text into raw bytes.
 */
#include "tests/InstallRdk/double/Scenario.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kiv::rdk::test {
namespace {

// A character that is not a hex digit counts as 0, so "\xG1" gives the byte 1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash as the last character is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char e = text[++i];
    if (e == '0') out += '\0';
    else if (e == 'n') out += '\n';
    else if (e == 'r') out += '\r';
    else if (e == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else out += e;
  }
  return out;
}

std::vector<std::string>* LatestRow(Scenario& scenario) {
  if (scenario.receives.empty() || scenario.receives.back().block.rows.empty()) return nullptr;
  return &scenario.receives.back().block.rows.back();
}

bool ReadLine(Scenario& scenario, const std::string& line) {
  std::istringstream words(line);
  std::string keyword, name;
  words >> keyword;
  // Blank or all-space lines are skipped without ending the read.
  if (keyword.empty()) return true;
  if (keyword == "log") {
    // Everything after "log " is the path, inner blanks included.
    scenario.logPath = line.size() > 4 ? line.substr(4) : "";
  } else if (keyword == "status") {
    std::int32_t code = 0;
    // A status line with no code or a bad code stores 0.
    words >> name >> code;
    scenario.statuses[name] = code;
  } else if (keyword == "nohandle") {
    words >> name;
    scenario.withoutHandle.insert(name);
  } else if (keyword == "receive") {
    Receive receive;
    words >> receive.status;
    scenario.receives.push_back(receive);
  } else if (keyword == "row" && !scenario.receives.empty()) {
    scenario.receives.back().block.rows.emplace_back();
  } else if (keyword == "col" && LatestRow(scenario) != nullptr) {
    LatestRow(scenario)->push_back(line.size() > 4 ? Unescape(line.substr(4)) : "");
  } else {
    return false;
  }
  return true;
}

}  // namespace

Scenario ReadScenario(const char* path) {
  Scenario scenario;
  if (path == nullptr) return scenario;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ReadLine(scenario, line)) break;
  }
  return scenario;
}

}  // namespace kiv::rdk::test
