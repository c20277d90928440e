/*
 * Checks how canOpenFile, checkOpenedFile and checkWrittenFile respond to present, missing and
 * unusable files, using real files in scratch folders. canOpenFile is tested by its plain answer
 * and by its lack of effect on the disk. The two stream checks run inside run, which catches the
 * expected error type and copies its message and tags into an Outcome, so that the assertions can
 * examine them after the exception is gone.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <boost/exception/get_error_info.hpp>
#include <boost/test/unit_test.hpp>

#include "ScratchFolder.h"
#include "exceptions/IoErrors.h"
#include "utils/StreamFunc.h"

namespace {

// What a check threw: nothing, or the error with its tags.
struct Outcome {
  bool thrown = false;
  std::string message;
  const std::string* fileName = nullptr;
  const std::string* description = nullptr;
  std::string function;
  std::string storedName;
  std::string storedDescription;
};

// Error is named by the caller and Check is deduced. Only Error and classes derived from it are
// caught; anything else escapes and fails the test case, so the named type is itself part of what
// is tested.
template <typename Error, typename Check>
Outcome run(Check check) {
  Outcome outcome;
  try {
    check();
  } catch (const Error& e) {
    outcome.thrown = true;
    outcome.message = e.what();
    if (const std::string* n = boost::get_error_info<err_filename>(e)) {
      outcome.storedName = *n;
      outcome.fileName = &outcome.storedName;
    }
    if (const std::string* d = boost::get_error_info<err_file_description>(e)) {
      outcome.storedDescription = *d;
      outcome.description = &outcome.storedDescription;
    }
    // This tag holds a C string, hence the pointer to a pointer. Without the tag, function stays
    // empty and the searches for a function name fail.
    if (const char* const* f = boost::get_error_info<boost::throw_function>(e)) outcome.function = *f;
  }
  return outcome;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the next line uses it.
void touch(const std::string& name) { std::ofstream(name) << "x"; }

}  // namespace

BOOST_AUTO_TEST_SUITE(can_open_file)

BOOST_AUTO_TEST_CASE(answers_for_names_that_do_not_open) {
  const corvane_test::ScratchFolder scratch("filecheck");
  // Must exist, so that the rows for "folder" and "folder/" test a real directory and not just
  // another missing name.
  std::filesystem::create_directory(scratch / "folder");
  const std::vector<std::string> names = {
      "", scratch / "missing.txt", scratch / "fil/e_for_test.s/afa.s/fa/.ing.txt", scratch / "folder", ".",
      scratch / "folder/"};
  for (const std::string& name : names) {
    BOOST_TEST_CONTEXT('"' << name << '"') { BOOST_TEST(!canOpenFile(name)); }
  }
}

BOOST_AUTO_TEST_CASE(follows_a_file_through_creation_and_removal) {
  const corvane_test::ScratchFolder scratch("filecheck");
  const std::string name = scratch / "come-and-go.txt";
  BOOST_TEST(!canOpenFile(name));
  touch(name);
  BOOST_TEST(canOpenFile(name));
  BOOST_TEST(std::filesystem::file_size(name) == 1u);  // neither created nor changed
  std::remove(name.c_str());
  BOOST_TEST(!canOpenFile(name));
  // Guards against a check that creates the file by trying to open it.
  BOOST_TEST(!std::filesystem::exists(name));
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(stream_checks)

BOOST_AUTO_TEST_CASE(a_good_stream_passes) {
  const corvane_test::ScratchFolder scratch("filecheck");
  touch(scratch / "present.txt");
  std::ifstream in(scratch / "present.txt");
  BOOST_TEST(!run<file_open_error>([&] { checkOpenedFile(in, "present.txt", "input"); }).thrown);
  std::ofstream out(scratch / "written.txt");
  out << "x";
  BOOST_TEST(!run<file_write_error>([&] { checkWrittenFile(out, "written.txt", "output"); }).thrown);
}

BOOST_AUTO_TEST_CASE(a_failed_stream_throws_with_the_tags_that_have_text) {
  // An empty fileName or description stands for a detail that must not be attached to the error at
  // all.
  struct Case {
    const char* name;
    std::string fileName;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"both", "missing.txt", "word list"},
      {"name only", "missing.txt", ""},
      {"description only", "", "word list"},
      {"neither", "", ""},
  };
  const corvane_test::ScratchFolder scratch("filecheck");
  for (const Case& c : cases) {
    BOOST_TEST_CONTEXT(c.name) {
      // Nothing creates this file, so the open fails in every row. c.fileName does not choose the
      // file; it is only the text passed on to the error.
      std::ifstream in(scratch / "missing.txt");
      Outcome opened = run<file_open_error>([&] { checkOpenedFile(in, c.fileName, c.description); });
      BOOST_TEST(opened.thrown);
      BOOST_TEST(opened.message == "Failed to open file");
      BOOST_TEST((opened.fileName != nullptr) == !c.fileName.empty());
      BOOST_TEST((opened.description != nullptr) == !c.description.empty());
      if (opened.fileName) BOOST_TEST(*opened.fileName == c.fileName);
      if (opened.description) BOOST_TEST(*opened.description == c.description);
      // A search and not a comparison, because the recorded function may be a full signature
      // around the name.
      BOOST_TEST(opened.function.find("checkOpenedFile") != std::string::npos);

      // Opening for output can create a file but not its parent folder, so this stream fails from
      // the start.
      std::ofstream out(scratch / "no-such-folder/out.txt");
      Outcome written = run<file_write_error>([&] { checkWrittenFile(out, c.fileName, c.description); });
      BOOST_TEST(written.thrown);
      BOOST_TEST(written.message == "File write error");
      BOOST_TEST((written.fileName != nullptr) == !c.fileName.empty());
      BOOST_TEST((written.description != nullptr) == !c.description.empty());
      BOOST_TEST(written.function.find("checkWrittenFile") != std::string::npos);
    }
  }
}

BOOST_AUTO_TEST_CASE(a_stream_that_opened_but_is_no_longer_good_throws) {
  const corvane_test::ScratchFolder scratch("filecheck");
  touch(scratch / "read-out.txt");
  std::ifstream in(scratch / "read-out.txt");
  // The file holds the single word "x". The first extraction reads it and meets the end, and the
  // second finds nothing and sets failbit, so the stream is bad although the open succeeded.
  std::string all;
  in >> all >> all;  // reads past the end
  BOOST_TEST(run<file_open_error>([&] { checkOpenedFile(in, "read-out.txt", ""); }).thrown);
}

BOOST_AUTO_TEST_CASE(a_folder_does_not_count_as_an_opened_file) {
  const corvane_test::ScratchFolder scratch("filecheck");
  std::filesystem::create_directory(scratch / "a-folder");
  // On some platforms a directory can be opened for reading without an error, so the stream's
  // state alone may not give it away; the check has to throw either way.
  std::ifstream in(scratch / "a-folder");
  Outcome outcome = run<file_open_error>([&] { checkOpenedFile(in, scratch / "a-folder", "input"); });
  BOOST_TEST(outcome.thrown);
  BOOST_TEST(outcome.fileName != nullptr);
}

BOOST_AUTO_TEST_SUITE_END()
