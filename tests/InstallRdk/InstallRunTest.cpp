// The installer as a program: KivInstallRdk runs as a child process against
// the RevCAPI test double, and each test checks its standard output and
// standard error byte for byte, its exit code, and the exact sequence of
// calls that reached the library (as the double logged them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/InstallRdk/support/ProcessRunner.h"

namespace kiv::rdk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Every report starts with this prefix and no line break follows the message, so two reports in
// one run appear back to back, as the road table below expects.
const std::string kPrefix = "RevCAPI ERROR: ";
// The report for an entry point the library lacks: the prefix and the message for status 2001.
const std::string kMissing = kPrefix + "Unable to locate RecCAPI DLL procedure.";

// What the double logs for each call of a run with default values.
const std::string kInit = "RevInitializeApi";
// The double logs each string argument inside double quotes, with nothing escaped.
const std::string kQueueName = "\"KivOengineRpc\"";
// Default app "" matches a run without -A; the C++ escapes make the logged engine name read
// \\.\RDKINSTALL.
std::string Engine(const std::string& app = "") {
  return "RevCreateEngine \"\\\\.\\RDKINSTALL\" \"" + app + "\" 66 1 0";
}
// 11 is the engine handle the double hands out (RevCloseEngine 11 closes it), just as 22 is the
// queue and 33 the request. The password defaults separately from the user here, but a run with -U
// and no -P logs the user twice.
std::string Queue(const std::string& app = "", const std::string& user = "",
                  const std::string& password = "") {
  return "RevCreateQueue 11 " + kQueueName + " \"" + app + "\" \"" + user + "\" \"" + password +
         "\" 0";
}
// The double logs the script text between quotes without escaping its inner quotes, followed by
// the script's length. With an empty argument that is 4 + 10 + 1 + 2 = 17.
std::string SetScript(const std::string& argument = "") {
  const std::string script = "RUN RDKINSTALL \"" + argument + "\"";
  return "RevSetScript \"" + script + "\" " + std::to_string(script.size());
}
const std::string kSend = "RevSendScript 22 0 0";
// Each RawReceive is logged for request 33, whatever status the scenario makes it return.
const std::string kReceive = "RawReceive 33 1";
const std::string kRows = "RawGetNumberOfRows 33";
// Rows and columns are numbered from 1.
std::string Columns(int row) { return "RawGetNumberOfColumns 33 " + std::to_string(row); }
// Each value costs two calls, its data type and then its column, both at the same row and column.
Lines Value(int row, int column) {
  const std::string at = std::to_string(row) + " " + std::to_string(column);
  return {"RawGetDataType 33 " + at, "RawGetColumn 33 " + at + " 0"};
}
// These five, in this order, are the tear-down of a run that opened everything (kClosed below).
const std::string kEnd = "RevEndRequest 33";
const std::string kCloseQueue = "RevCloseQueue 22";
const std::string kCloseEngine = "RevCloseEngine 11";
const std::string kTerminate = "RevTerminateApi";
const std::string kFree = "FreeLibrary";

// Concatenates the groups in order, so an expected call list can be written in the same blocks the
// installer's loop produces.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Standard output is in text mode: a line feed goes out as the host's line end.
std::string Text(const std::string& bytes) {
  std::string out;
  // Only line feeds are widened; every other byte, NUL included, is copied as it is.
  for (char c : bytes) out += c == '\n' ? std::string(KIV_TEST_NEWLINE) : std::string(1, c);
  return out;
}

// Binary mode keeps line ends as written. A file that was never created reads as an empty string,
// which is how a run that never reached the library shows an empty call list.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// getline drops each line feed and keeps a last line that has none; empty text gives no lines at
// all.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// out and err are the raw bytes of the child's streams; calls are the double's log lines in order.
struct Outcome {
  std::string out;
  std::string err;
  Lines calls;
  int exitCode = -1;
};

class InstallRunTest : public testing::Test {
 protected:
  // Every run's files go under one temporary folder per test (the suite may
  // run in several build trees at once), removed when the test ends.
  void SetUp() override {
    // The random suffix keeps concurrent runs of the suite apart; remove_all first clears a
    // leftover folder that happens to have the same name.
    scratch_ = fs::temp_directory_path() /
               ("kiv-installrdk-" + std::to_string(std::random_device{}()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(scratch_, ignored);
  }

  // Runs the installer with the double variant (or, for "", no library at
  // all) playing the scenario. With merged, out holds both streams.
  Outcome Run(const std::string& variant, const std::string& scenario,
              const std::vector<std::string>& arguments, bool merged = false) {
    // Each run gets its own numbered folder, so one test's several runs never share a log or an
    // output file.
    const fs::path folder = NewFolder();
    const fs::path log = folder / "calls.log";
    // The scenario file opens with a "log" line that tells the double where to write its calls;
    // the test's scenario follows. Binary mode keeps the line feeds exact.
    std::ofstream(folder / "scenario.txt", std::ios::binary)
        << "log " << log.string() << "\n" << scenario;
    // With no variant, the library folder is an empty directory, so the installer finds no
    // library; otherwise it is revcapi/<variant> under the working directory.
    fs::path libraries = folder / "empty";
    fs::create_directories(libraries);
    if (!variant.empty()) libraries = fs::absolute("revcapi") / variant;

    test::ProcessRequest request;
    request.program = fs::absolute(KIV_TEST_INSTALLER).string();
    request.arguments = arguments;
    request.environment = {{"KIV_TEST_REVCAPI_SCENARIO", (folder / "scenario.txt").string()}};
    request.libraryFolder = libraries.string();
    request.stdoutPath = (folder / "out").string();
    // With merged, both streams go to the same file, so their bytes keep the order in which they
    // were written.
    request.stderrPath = (folder / (merged ? "out" : "err")).string();
    const test::ProcessResult result = test::RunProcess(request);
    // EXPECT rather than ASSERT, so the outcome is still read and compared after a failed start.
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);

    Outcome outcome;
    outcome.out = ReadFile(folder / "out");
    // When merged, standard error went into "out", so err stays empty.
    outcome.err = merged ? "" : ReadFile(folder / "err");
    outcome.calls = SplitLines(ReadFile(log));
    outcome.exitCode = result.exitCode;
    return outcome;
  }

 private:
  fs::path NewFolder() {
    const fs::path folder = scratch_ / std::to_string(runs_++);
    fs::create_directories(folder);
    return folder;
  }

  fs::path scratch_;
  int runs_ = 0;
};

TEST_F(InstallRunTest, CompleteRunPrintsEveryValueInOrder) {
  // Each "receive" line sets the status of the next RawReceive. The \\0 and \\n escapes become a
  // NUL and line feeds in the values. A row line with no "col" lines is a row without columns.
  const std::string scenario =
      "receive 1\n"              // not 2 to 5: received again, nothing else
      "receive 2\n"              // 2 rows: 3 columns, then 1
      "row\ncol a\ncol b b\ncol c\n"
      "row\ncol d\n"
      "receive 1006\n"
      "receive 5\n"              // NULs, line feeds, an empty value
      "row\ncol ab\\0cd\ncol x\\ny\\n\ncol\n"
      "receive 2\n"              // no rows
      "receive 2\nrow\n"         // a row without columns
      "receive -7\n"
      "receive 4\n";
  // -U bob sets both user and password, as the logged Queue shows.
  const Outcome run = Run("full", scenario, {"-A", "app", "-U", "bob", "pkg"});
  // The s suffix keeps the embedded NUL in the string. Each value ends with a line feed, so
  // "x\ny\n" prints as x, y and an empty line, and the empty value prints as a bare line feed.
  EXPECT_EQ(run.out, Text("a\nb b\nc\nd\nab\0cd\nx\ny\n\n\n"s));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  // Statuses 1, 1006 and -7 each cost a single receive. Status 2 and 5 read the row count and then
  // every row. A row with no columns asks for its column count and nothing more. Status 4 ends the
  // loop before tear-down.
  EXPECT_EQ(run.calls,
            Join({{kInit, Engine("app"), Queue("app", "bob", "bob"), SetScript("pkg"), kSend},
                  {kReceive, kReceive, kRows, Columns(1)},
                  Value(1, 1), Value(1, 2), Value(1, 3),
                  {Columns(2)}, Value(2, 1),
                  {kReceive, kReceive, kRows, Columns(1)},
                  Value(1, 1), Value(1, 2), Value(1, 3),
                  {kReceive, kRows, kReceive, kRows, Columns(1), kReceive, kReceive},
                  {kEnd, kCloseQueue, kCloseEngine, kTerminate, kFree}}));
}

// The calls of a run without arguments, up to and including the send.
const Lines kOpened = {kInit, Engine(), Queue(), SetScript(), kSend};
const Lines kClosed = {kEnd, kCloseQueue, kCloseEngine, kTerminate, kFree};

// One failure path: the double variant, its scenario, the expected stderr and call log, and
// stdout, which is empty unless a case sets it.
struct Road {
  const char* name;
  const char* variant;
  const char* scenario;
  std::string err;
  Lines calls;
  std::string out = "";
};

// Every way into the tear-down, by a failure status or a missing entry
// point; the exit code is 1 exactly when something went to standard error.
TEST_F(InstallRunTest, EachRoadTearsDownWhatWasOpened) {
  // Tear-down undoes only what was opened: a failed engine skips RevCloseEngine and a failed queue
  // skips RevCloseQueue. "nohandle" and status 1002 report the bare prefix with an empty message,
  // yet still count as a failure. Statuses 3 and 4 end the results after one receive with no
  // report. A missing entry point that yields no result (data type, end request, the closes) is
  // skipped silently, as "lacks what is not tested" shows. A missing RawGetColumn prints each
  // value as an empty line.
  const Road roads[] = {
      {"init fails", "full", "status RevInitializeApi 2\n", kPrefix + "Out of memory.",
       {kInit, kFree}},
      {"engine without handle", "full", "nohandle RevCreateEngine\n", kPrefix,
       {kInit, Engine(), kTerminate, kFree}},
      {"engine and terminate fail", "full",
       "status RevCreateEngine 38\nstatus RevTerminateApi 37\n",
       kPrefix + "Unable to create new engine." + kPrefix + "Unable to shutdown engine.",
       {kInit, Engine(), kTerminate, kFree}},
      {"queue fails", "full", "status RevCreateQueue 15\n", kPrefix + "Queue does not exist.",
       {kInit, Engine(), Queue(), kCloseEngine, kTerminate, kFree}},
      {"queue without handle", "full", "nohandle RevCreateQueue\n", kPrefix,
       {kInit, Engine(), Queue(), kCloseEngine, kTerminate, kFree}},
      {"set script fails", "full", "status RevSetScript 21\n",
       kPrefix + "Invalid parameter passed.",
       {kInit, Engine(), Queue(), SetScript(), kCloseQueue, kCloseEngine, kTerminate, kFree}},
      {"send fails", "full", "status RevSendScript 1005\n",
       kPrefix + "Request made while another request is active.",
       {kInit, Engine(), Queue(), SetScript(), kSend, kCloseQueue, kCloseEngine, kTerminate,
        kFree}},
      {"send without handle", "full", "nohandle RevSendScript\n", kPrefix,
       {kInit, Engine(), Queue(), SetScript(), kSend, kCloseQueue, kCloseEngine, kTerminate,
        kFree}},
      {"first receive ends (3)", "full", "receive 3\n", "", Join({kOpened, {kReceive}, kClosed})},
      {"first receive ends (4)", "full", "receive 4\n", "", Join({kOpened, {kReceive}, kClosed})},
      {"terminate fails with unknown code", "full", "status RevTerminateApi 1002\n", kPrefix,
       Join({kOpened, {kReceive}, kClosed})},
      {"lacks RevInitializeApi", "lacks-RevInitializeApi", "", kMissing, {kFree}},
      {"lacks RevCreateEngine", "lacks-RevCreateEngine", "", kMissing, {kInit, kTerminate, kFree}},
      {"lacks RevCreateQueue", "lacks-RevCreateQueue", "", kMissing,
       {kInit, Engine(), kCloseEngine, kTerminate, kFree}},
      {"lacks RevSetScript", "lacks-RevSetScript", "", kMissing,
       {kInit, Engine(), Queue(), kCloseQueue, kCloseEngine, kTerminate, kFree}},
      {"lacks RevSendScript", "lacks-RevSendScript", "", kMissing,
       {kInit, Engine(), Queue(), SetScript(), kCloseQueue, kCloseEngine, kTerminate, kFree}},
      {"lacks RevTerminateApi", "lacks-RevTerminateApi", "", kMissing,
       Join({kOpened, {kReceive, kEnd, kCloseQueue, kCloseEngine, kFree}})},
      // Without RawReceive the results could never end: reported, then
      // torn down as if they had.
      {"lacks RawReceive", "lacks-RawReceive", "receive 2\nrow\ncol a\n", kMissing,
       Join({kOpened, kClosed})},
      {"lacks what is not tested", "lacks-untested", "receive 2\nrow\ncol a\ncol b\n", "",
       Join({kOpened, {kReceive, kRows, Columns(1), "RawGetColumn 33 1 1 0",
                       "RawGetColumn 33 1 2 0", kReceive, kTerminate, kFree}}),
       "a\nb\n"},
      {"lacks RawGetColumn", "lacks-RawGetColumn", "receive 2\nrow\ncol a\ncol b\n", "",
       Join({kOpened, {kReceive, kRows, Columns(1), "RawGetDataType 33 1 1",
                       "RawGetDataType 33 1 2", kReceive}, kClosed}),
       "\n\n"},
      {"lacks RawGetNumberOfColumns", "lacks-RawGetNumberOfColumns", "receive 5\nrow\ncol a\n",
       "", Join({kOpened, {kReceive, kRows, kReceive}, kClosed})},
      {"lacks RawGetNumberOfRows, never reached", "lacks-RawGetNumberOfRows", "receive 3\n", "",
       Join({kOpened, {kReceive}, kClosed})},
  };
  for (const Road& road : roads) {
    // Names the failing road in any assertion message from this pass of the loop.
    SCOPED_TRACE(road.name);
    // No arguments, so every road expects the default Engine(), Queue() and SetScript() calls.
    const Outcome run = Run(road.variant, road.scenario, {});
    EXPECT_EQ(run.err, road.err);
    EXPECT_EQ(run.out, Text(road.out));
    EXPECT_EQ(run.calls, road.calls);
    // The exit code follows stderr alone, whether the report was the bare prefix or a full
    // message.
    EXPECT_EQ(run.exitCode, road.err.empty() ? 0 : 1);
  }
}

// With no library, nothing is logged, the message carries no "RevCAPI ERROR: " prefix, and the
// exit code is 1.
TEST_F(InstallRunTest, LibraryAbsent) {
  const Outcome run = Run("", "", {"pkg"});
  EXPECT_EQ(run.err, "Could not find RevCAPI DLL");
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.calls.empty());
  EXPECT_EQ(run.exitCode, 1);
}

// Values and reports share one console in the order they happened.
TEST_F(InstallRunTest, ReportsFollowTheValuesPrintedBeforeThem) {
  // Status 14 on RevTerminateApi makes the report come after both values, at tear-down.
  const Outcome run = Run("full", "receive 2\nrow\ncol a\ncol b\nstatus RevTerminateApi 14\n",
                          {}, /*merged=*/true);
  // Merged output shows the values, with their line ends, before the report, which has no line end
  // of its own.
  EXPECT_EQ(run.out, Text("a\nb\n") + kPrefix + "Undefined error.");
  EXPECT_EQ(run.exitCode, 1);
}

TEST_F(InstallRunTest, ArgumentGoesIntoTheScriptByteForByte) {
  // 2030 bytes is the longest argument accepted; one more is refused (see the next test).
  const std::string longest(2030, 'x');
  // The third argument has spaces, single quotes and backslashes, all of which must reach the
  // script unchanged.
  for (const std::string& argument :
       {std::string(), longest, std::string("C:\\a b\\ 'q' \\\\"), std::string("-")}) {
    SCOPED_TRACE(argument.size());
    // "-" is an option, so the argument stays empty for that run.
    const std::string expected = argument == "-" ? "" : argument;
    // An empty scenario ends the results after a single receive.
    const Outcome run = Run("full", "", {argument});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.calls, Join({{kInit, Engine(), Queue(), SetScript(expected), kSend, kReceive},
                               kClosed}));
  }
  // Pins the helper itself: an empty argument logs three quotes in a row and a length of 17.
  EXPECT_EQ(SetScript(), "RevSetScript \"RUN RDKINSTALL \"\"\" 17");
  // 2030 bytes of argument plus the 17 fixed characters gives a script length of 2047.
  EXPECT_EQ(SetScript(longest).substr(SetScript(longest).size() - 5), " 2047");
}

// An argument that does not fit the script, or that could end its quoted
// text, is refused before the library is touched.
TEST_F(InstallRunTest, UnsafeArgumentIsRefusedBeforeLoading) {
  // why is text the refusal message must contain: the length for oversized arguments, the quote
  // otherwise.
  const struct {
    std::string argument;
    std::string why;
  } cases[] = {
      {std::string(2031, 'x'), "2031 bytes long"},
      {std::string(5000, 'x'), "5000 bytes long"},
      {"pkg\" & DELETE \"x", "double quote"},
      {"\"", "double quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument.substr(0, 20));
    // -A app is given so the refusal is shown to come before loading even when options precede the
    // argument.
    const Outcome run = Run("full", "", {"-A", "app", c.argument});
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    // The refusal is a single line: its only line feed is its last byte.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    EXPECT_EQ(run.out, "");
    // No log at all, so the library was never loaded.
    EXPECT_TRUE(run.calls.empty());
    EXPECT_EQ(run.exitCode, 1);
  }
}

}  // namespace
}  // namespace kiv::rdk
