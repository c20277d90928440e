// The auditor's own contract: extensions, the order of use it insists on,
// repeated validations, the full error list, and the checks of a text
// called directly on streams.
#include <boost/test/unit_test.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "inputaudit/engine/IllegalStateException.h"
#include "inputaudit/engine/InputAuditor.h"

namespace {

// Writes to the working directory and replaces a file of the same name. Binary mode keeps line
// ends as given; each test uses its own names, so none reads another's files.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Parallel lists: the same index in all three describes one error.
struct Errors {
  std::vector<int> kinds;
  std::vector<int> lines;
  std::vector<std::string> messages;
};

// Fills fresh lists on each call, so results of two validations never mix. Throws
// IllegalStateException unless a validation has run since the paths last changed.
Errors errorsOf(const InputAuditor& auditor) {
  Errors errors;
  auditor.getErrors(errors.kinds, errors.lines, errors.messages);
  return errors;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(InputAuditorChecks)

BOOST_AUTO_TEST_CASE(extensions) {
  struct Case {
    int kind;
    const char* path;
    bool accepted;
  };
  // The match is case-sensitive, needs a name before the extension and looks at the end of the
  // whole path, so "dir.pr/x" fails.
  const Case cases[] = {
      {FileKind::WTG, "a.wtg", true},  {FileKind::WTG, ".wtg", false}, {FileKind::WTG, "A.WTG", false},
      {FileKind::WTG, "a.wrd", false}, {FileKind::PTG, "b.ptg", true}, {FileKind::WRD, "c.wrd", true},
      {FileKind::PR, "x.pr", true},    {FileKind::PR, ".pr", false},   {FileKind::PR, "x.ptg", false},
      {FileKind::PR, "dir.pr/x", false},
  };
  for (const Case& c : cases) BOOST_TEST(InputAuditor::hasExtension(c.kind, c.path) == c.accepted, c.path);
}

BOOST_AUTO_TEST_CASE(order_of_use) {
  InputAuditor auditor;
  Errors errors;
  BOOST_CHECK_THROW(auditor.validate(), IllegalStateException);
  BOOST_CHECK_THROW(auditor.getErrors(errors.kinds, errors.lines, errors.messages), IllegalStateException);

  // A refused path, missing or a folder, leaves the stored one empty.
  BOOST_TEST(!auditor.setPath(FileKind::WTG, "missing.wtg"));
  BOOST_TEST(!auditor.setPath(FileKind::WTG, "."));
  BOOST_TEST(auditor.getPath(FileKind::WTG).empty());
  writeFile("a.wtg", "WORD ID NUMBER FREQUENCY\nx 1 2\n");
  BOOST_TEST(auditor.setPath(FileKind::WTG, "a.wtg"));
  BOOST_TEST(auditor.getPath(FileKind::WTG) == "a.wtg");
  auditor.validate();
  // The single row is well formed; the three errors stand for the kinds without a file: wrd, ptg
  // and pr.
  BOOST_TEST(errorsOf(auditor).messages.size() == 3u);
  // A changed path needs a new validation before its errors can be read.
  auditor.clearPath(FileKind::WTG);
  BOOST_TEST(!auditor.hasAnyPath());
  BOOST_CHECK_THROW(auditor.getErrors(errors.kinds, errors.lines, errors.messages), IllegalStateException);
  BOOST_CHECK_THROW(auditor.validate(), IllegalStateException);
}

BOOST_AUTO_TEST_CASE(a_second_validation_starts_afresh) {
  // The four files agree: x is 2 and y is 3 in both word lists, and the ids 1 and 2 of the ptg row
  // are the x and y of the pr row. An error in a later run can thus only come from state kept from
  // an earlier one.
  writeFile("v.wtg", "WORD ID NUMBER FREQUENCY\nx 1 2\ny 2 3\n");
  writeFile("v.wrd", "WORD FREQUENCY\nx 2\ny 3\n");
  writeFile("v.ptg", "WORD 1 WORD 2 FREQUENCY\n1 2 4\n");
  writeFile("v.pr", "WORD 1 WORD 2 FREQUENCY\nx y 4\n");
  InputAuditor auditor;
  for (const auto& [kind, path] : {std::pair<int, const char*>{FileKind::WTG, "v.wtg"}, {FileKind::WRD, "v.wrd"},
                                   {FileKind::PTG, "v.ptg"}, {FileKind::PR, "v.pr"}}) {
    BOOST_TEST(auditor.setPath(kind, path));
  }
  for (int run = 0; run < 3; ++run) {
    auditor.validate();
    BOOST_TEST(errorsOf(auditor).messages.empty(), "run " << run);
  }
}

BOOST_AUTO_TEST_CASE(every_error_is_kept) {
  std::string text = "WORD ID NUMBER FREQUENCY\n";
  for (int i = 0; i < 25; ++i) text += "w" + std::to_string(i) + " -1 3\n";
  writeFile("many.wtg", text);
  InputAuditor auditor;
  auditor.setPath(FileKind::WTG, "many.wtg");
  auditor.validate();
  const Errors errors = errorsOf(auditor);
  // 25 bad rows plus one error for each of the three absent kinds. A failure stops the test here,
  // before the fixed indexes below could run past the end.
  BOOST_REQUIRE(errors.messages.size() == 28u);
  BOOST_TEST(errors.lines[24] == 26);
  BOOST_TEST(errors.messages[24] == "Invalid ID number.");
  BOOST_TEST((errors.kinds[25] == FileKind::WRD && errors.kinds[26] == FileKind::PTG && errors.kinds[27] == FileKind::PR));
}

BOOST_AUTO_TEST_CASE(texts_on_streams) {
  InputAuditor auditor;
  // The byte-order mark and the CR LF ends must cause no error of their own.
  std::istringstream wtg("\xef\xbb\xbfWORD ID NUMBER FREQUENCY\r\na 1 5\r\nb 2 6\r\n");
  std::istringstream wrd("WORD FREQUENCY\na 5\nb 7\n");
  std::istringstream pr("WORD 1 WORD 2 FREQUENCY\na b 1\nc a 1\n");
  auditor.validateStreams(&wtg, &wrd, nullptr, &pr);
  const Errors errors = errorsOf(auditor);
  BOOST_TEST((errors.kinds == std::vector<int>{FileKind::WRD, FileKind::PTG, FileKind::PR}));
  BOOST_TEST((errors.lines == std::vector<int>{3, 0, 3}));
  BOOST_TEST((errors.messages == std::vector<std::string>{"Frequencies in wtg and wrd are different",
                                                           "No ptg file will be analized.",
                                                           "First word  was found but didn't appear in wtg/wrd file."}));
  // The per-kind checks answer whether the first line was read.
  std::istringstream empty("");
  std::istringstream headerOnly("WORD FREQUENCY");
  std::istringstream header("WORD FREQUENCY\n");
  BOOST_TEST(!auditor.checkWrd(empty, false));
  // A header without its line end counts as unread, just like an empty text.
  BOOST_TEST(!auditor.checkWrd(headerOnly, false));
  BOOST_TEST(auditor.checkWrd(header, false));
}

BOOST_AUTO_TEST_SUITE_END()
