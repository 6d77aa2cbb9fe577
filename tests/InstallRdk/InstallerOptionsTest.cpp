/*
 * Checks ParseInstallerOptions against a table of argument lists, each placed after a fixed
 * program name, comparing all four result fields. The cases pin the parser's rules: an argument
 * starting with '-', '/' or '\\' is an option, and the next byte, in either case, picks
 * application, user or password while the rest is ignored. The following argument fills that
 * field, and a new option drops a pending one. Unknown letters and a lone introducer still count
 * as options. Any other argument replaces the script argument, later values win, and an empty
 * password takes the user.
 */
#include "InstallRdk/InstallerOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv::rdk {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> arguments;  // after the program's name
  InstallerOptions expected;           // application, user, password, rdkArgument
};

// The argv pointers borrow from arguments, so they stay valid only for this call.
InstallerOptions Parse(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"KivInstallRdk"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  return ParseInstallerOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(ParseInstallerOptions, Cases) {
  const Case cases[] = {
      {"nothing", {}, {"", "", "", ""}},
      {"all four, password from user", {"-A", "app", "-U", "bob", "pkg"}, {"app", "bob", "bob", "pkg"}},
      {"explicit password", {"-u", "bob", "-p", "pw"}, {"", "bob", "pw", ""}},
      {"slash lower case", {"/a", "app"}, {"app", "", "", ""}},
      {"backslash", {"\\A", "app"}, {"app", "", "", ""}},
      {"rest of option ignored", {"-Afoo", "x"}, {"x", "", "", ""}},
      {"pending option dropped", {"-A", "-U", "x"}, {"", "x", "x", ""}},
      {"unknown letter", {"-x", "value"}, {"", "", "", "value"}},
      {"upper unknown letter", {"-Q", "value"}, {"", "", "", "value"}},
      {"introducer alone", {"-", "value"}, {"", "", "", "value"}},
      {"later value wins", {"one", "two"}, {"", "", "", "two"}},
      {"later option value wins", {"-A", "a1", "-A", "a2", "-P", "p1", "-p", "p2"}, {"a2", "", "p2", ""}},
      {"option last", {"-A"}, {"", "", "", ""}},
      {"empty value clears", {"-A", "app", "-A", ""}, {"", "", "", ""}},
      {"empty password becomes user", {"-U", "bob", "-P", ""}, {"", "bob", "bob", ""}},
      {"value resets pending letter", {"-A", "app", "pkg"}, {"app", "", "", "pkg"}},
      {"path or negative number is an option", {"/tmp/x", "-5", "v"}, {"", "", "", "v"}},
      {"empty argument is a value", {"pkg", ""}, {"", "", "", ""}},
      {"bytes kept as they are", {"-A", " A b\xE9 ", "'q'"}, {" A b\xE9 ", "", "", "'q'"}},
      {"high byte is not a letter", {"-\xC1", "v"}, {"", "", "", "v"}},
      {"other first bytes make values", {"\xC1x", "\"q"}, {"", "", "", "\"q"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InstallerOptions got = Parse(c.arguments);
    EXPECT_EQ(got.application, c.expected.application);
    EXPECT_EQ(got.user, c.expected.user);
    EXPECT_EQ(got.password, c.expected.password);
    EXPECT_EQ(got.rdkArgument, c.expected.rdkArgument);
  }
}

// The count, not argv's length, bounds parsing: 1 or 0 reads no argument, even though argv holds
// "pkg".
TEST(ParseInstallerOptions, CountOfOneOrLessReadsNothing) {
  const char* argv[] = {"KivInstallRdk", "pkg"};
  EXPECT_EQ(ParseInstallerOptions(1, argv).rdkArgument, "");
  EXPECT_EQ(ParseInstallerOptions(0, argv).rdkArgument, "");
}

}  // namespace
}  // namespace kiv::rdk
