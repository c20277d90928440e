// Where a write would land, and the plan of a run's files that refuses an
// output naming an input or another output: spellings, links (also links to
// files not there yet) and hard links.
#include <boost/test/unit_test.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileIdentity.h"
#include "platform/RunFiles.h"
#include "platform/WritePlan.h"

namespace {

// A fresh folder under the current one (the test runs in a scratch folder),
// made the current folder for the life of the object, so that relative
// spellings are checked as a user types them.
class InFolder {
 public:
  explicit InFolder(const std::string& name) {
    char buffer[4096];
    old = ::getcwd(buffer, sizeof buffer) ? buffer : ".";
    ::mkdir(name.c_str(), 0755);
    BOOST_REQUIRE(::chdir(name.c_str()) == 0);
    path = std::string(::getcwd(buffer, sizeof buffer));
  }
  ~InFolder() { (void)::chdir(old.c_str()); }
  std::string path;

 private:
  std::string old;
};

void touch(const std::string& path) { std::ofstream(path) << "x"; }

}  // namespace

BOOST_AUTO_TEST_SUITE(path_identity)

BOOST_AUTO_TEST_CASE(resolved_paths_follow_links_also_dangling_ones) {
  InFolder here("resolve");
  ::mkdir("real", 0755);
  touch("real/a.txt");
  BOOST_REQUIRE(::symlink("real", "via") == 0);
  BOOST_REQUIRE(::symlink("later.txt", "dangling") == 0);
  BOOST_REQUIRE(::symlink("loop", "loop") == 0);
  const std::string h = here.path;
  BOOST_TEST(platform::resolvedPath("real/a.txt") == h + "/real/a.txt");
  BOOST_TEST(platform::resolvedPath("./via/../real/./a.txt") == h + "/real/a.txt");
  BOOST_TEST(platform::resolvedPath("via/a.txt") == h + "/real/a.txt");
  // ".." after a link leaves the folder the link led to.
  BOOST_TEST(platform::resolvedPath("via/../x") == h + "/x");
  BOOST_TEST(platform::resolvedPath("dangling") == h + "/later.txt");
  BOOST_TEST(platform::resolvedPath("missing/deeper/f") == h + "/missing/deeper/f");
  // A loop of links ends instead of hanging.
  BOOST_TEST(!platform::resolvedPath("loop").empty());
}

BOOST_AUTO_TEST_CASE(same_target_by_identity_or_by_where_a_write_lands) {
  InFolder here("targets");
  touch("a.txt");
  BOOST_REQUIRE(::link("a.txt", "hard.txt") == 0);
  BOOST_REQUIRE(::symlink("new.txt", "to-new") == 0);
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"a.txt", "./a.txt", true},        {"a.txt", "hard.txt", true},     {"to-new", "new.txt", true},
      {"new.txt", "./sub/../new.txt", true}, {"a.txt", "b.txt", false}, {"new.txt", "other.txt", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    BOOST_TEST(platform::sameTarget(c.first, c.second) == c.same, c.first << " / " << c.second);
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(write_plan)

BOOST_AUTO_TEST_CASE(first_clash_and_its_text) {
  InFolder here("plan");
  touch("in.pr");
  touch("list.txt");
  BOOST_REQUIRE(::symlink("marked.txt", "sel.txt") == 0);
  BOOST_REQUIRE(::symlink("in.pr", "in.log") == 0);
  struct Case {
    const char* name;
    std::vector<std::string> outputs;
    std::string refusal;
  };
  const Case cases[] = {
      {"apart", {"out.csv", "out.log"}, ""},
      {"an output is an input", {"out.csv", "./in.pr"}, "Output ./in.pr would overwrite the input file in.pr."},
      {"a log linked to an input", {"out.csv", "in.log"}, "Output in.log would overwrite the input file in.pr."},
      {"the list file", {"list.txt"}, "Output list.txt would overwrite the list file list.txt."},
      {"a dangling link to another output",
       {"marked.txt", "sel.txt"},
       "Output sel.txt would overwrite the output marked.txt."},
  };
  for (const Case& c : cases) {
    platform::WritePlan plan;
    plan.addInput("in.pr");
    plan.addInput("list.txt", "list file");
    plan.addInput("");
    for (const std::string& output : c.outputs) plan.addOutput(output);
    const std::optional<platform::WritePlan::Clash> clash = plan.findClash();
    BOOST_TEST(clash.has_value() == !c.refusal.empty(), c.name);
    if (clash) BOOST_TEST(platform::WritePlan::describe(*clash) == c.refusal, c.name);
  }
}

BOOST_AUTO_TEST_CASE(a_candidate_is_checked_against_inputs_before_outputs) {
  InFolder here("candidate");
  touch("a.txt");
  platform::WritePlan plan;
  plan.addOutput("a.txt", "select list");
  plan.addInput("a.txt");
  const std::optional<platform::WritePlan::Clash> clash = plan.clashOf("./a.txt", "run log");
  BOOST_REQUIRE(clash.has_value());
  BOOST_TEST(!clash->otherIsOutput);
  BOOST_TEST(platform::WritePlan::describe(*clash) == "Run log ./a.txt would overwrite the input file a.txt.");
  BOOST_TEST(!plan.clashOf("b.txt").has_value());
  BOOST_TEST(!plan.clashOf("").has_value());
}

// A check only answers: the run's files reach the system log when the caller
// hands them over, the plan's inputs and outputs (no protected file) and the
// paths it checks.
BOOST_AUTO_TEST_CASE(a_check_names_no_run_file_and_the_plan_lists_them) {
  InFolder here("run-files");
  touch("in.txt");
  touch("log.txt");
  platform::RunFiles::begin();
  platform::WritePlan plan;
  plan.addInput("in.txt");
  plan.addProtected("log.txt", "system log");
  plan.addOutput("out.txt");
  plan.addInput("");
  BOOST_TEST(!plan.clashOf("other.txt").has_value());
  BOOST_TEST(!plan.findClash().has_value());
  BOOST_TEST(!platform::RunFiles::completed());
  std::size_t index = 0;
  BOOST_TEST(platform::RunFiles::firstOf(platform::identityOf("in.txt"), index).empty());

  const std::vector<std::string> files = plan.runFiles({"other.txt"});
  BOOST_TEST(files == (std::vector<std::string>{"in.txt", "out.txt", "other.txt"}), boost::test_tools::per_element());
  platform::RunFiles::name(files);
  BOOST_TEST(platform::RunFiles::completed());
  index = 0;
  BOOST_TEST(platform::RunFiles::firstOf(platform::identityOf("./in.txt"), index) == "in.txt");
  index = 0;
  BOOST_TEST(platform::RunFiles::firstOf(platform::identityOf("log.txt"), index).empty());
  platform::RunFiles::begin();
}

BOOST_AUTO_TEST_SUITE_END()
