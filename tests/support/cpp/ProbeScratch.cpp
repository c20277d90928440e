// Part of every self-check program: a probe run by hand, from any folder,
// writes only inside a scratch folder of its own, as one run through
// tests/run-in-scratch.sh does. The folder is made before the first check
// (with HOME, XDG_STATE_HOME and CORVANE_SCRATCH pointing into it, and the
// checks run in its "work" folder) and removed after the last, unless a
// check failed: then it stays, and its place is told on standard error.
#include <boost/test/execution_monitor.hpp>
#include <boost/test/framework.hpp>
#include <boost/test/tree/global_fixture.hpp>
#include <boost/test/tree/test_unit.hpp>

#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string currentFolder() {
  std::vector<char> room(PATH_MAX);
  return ::getcwd(room.data(), room.size()) != nullptr ? std::string(room.data()) : std::string();
}

std::string resolved(const char* path) {
  char room[PATH_MAX];
  return ::realpath(path, room) != nullptr ? std::string(room) : std::string();
}

// True when tests/run-in-scratch.sh started the probe: its scratch folder is
// named by CORVANE_SCRATCH and holds the current folder.
bool inGivenScratch() {
  const char* given = std::getenv("CORVANE_SCRATCH");
  if (given == nullptr || given[0] != '/') return false;
  const std::string scratch = resolved(given);
  const std::string here = currentFolder();
  return !scratch.empty() && here.compare(0, scratch.size() + 1, scratch + "/") == 0;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

class ProbeScratch : public boost::unit_test::global_configuration {
 public:
  void test_start(boost::unit_test::counter_t, boost::unit_test::test_unit_id) override {
    if (inGivenScratch()) return;
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    std::string pattern = base + "/corvane-" +
                          boost::unit_test::framework::master_test_suite().p_name.get() + ".XXXXXX";
    if (::mkdtemp(&pattern[0]) == nullptr) {
      ::perror(("The probe's scratch folder could not be made in " + base).c_str());
      std::exit(1);
    }
    folder = pattern;
    started = currentFolder();
    const std::string home = folder + "/home";
    const std::string state = folder + "/state";
    const std::string work = folder + "/work";
    for (const std::string& part : {home, state, work}) ::mkdir(part.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::setenv("CORVANE_SCRATCH", folder.c_str(), 1);
    if (::chdir(work.c_str()) != 0) {
      ::perror(("The probe could not enter its scratch folder " + work).c_str());
      std::exit(1);
    }
  }

  void test_finish() override {
    if (folder.empty()) return;
    if (!started.empty() && ::chdir(started.c_str()) != 0) static_cast<void>(::chdir("/"));
    if (failed) {
      std::cerr << "A check failed: the probe's scratch folder stays at " << folder << "\n";
    } else if (::nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) != 0) {
      std::cerr << "The probe's scratch folder " << folder << " could not be removed whole\n";
    }
    folder.clear();
  }

  void assertion_result(boost::unit_test::assertion_result result) override {
    if (result == boost::unit_test::AR_FAILED) failed = true;
  }
  void exception_caught(boost::execution_exception const&) override { failed = true; }
  void test_unit_aborted(boost::unit_test::test_unit const&) override { failed = true; }
  void test_unit_timed_out(boost::unit_test::test_unit const&) override { failed = true; }
  void test_aborted() override { failed = true; }

 private:
  std::string folder;
  std::string started;
  bool failed = false;
};

ProbeScratch probeScratch;

}  // namespace
