#include <boost/test/unit_test.hpp>

#include <chrono>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <boost/regex.hpp>

#include "streamfilters/HtmlFilter.h"

namespace {

struct HtmlCase {
  std::string input;
  std::string expected;
};

void checkCases(const HtmlCase* begin, const HtmlCase* end) {
  HtmlFilter filter;  // one object for all: it keeps nothing between calls
  for (const HtmlCase* c = begin; c != end; ++c) {
    BOOST_TEST_CONTEXT("input: " << c->input) { BOOST_TEST(filter.filterStr(c->input) == c->expected); }
  }
}

}  // namespace

BOOST_AUTO_TEST_SUITE(html_filter_strips)

BOOST_AUTO_TEST_CASE(tags) {
  const HtmlCase cases[] = {
      {"<b>text</br>", "text"},
      {"abc <img /> abc", "abc  abc"},
      {"abc <img> abc<div >< / div ><img  /  >", "abc  abc"},
      {"abc <IMG /> abc", "abc  abc"},
      {"<div class=\"main\" >paragraph", "paragraph"},
      {"<div class=\"main\" id=\"first\">paragraph</div>", "paragraph"},
      {"<h1>Title</h1>", "Title"},
      {"abc<object \n width='10px'\nheight='10px'></object>def", "abcdef"},
      {"abc <b unclosed\nmore> def", "abc  def"},
      {"1<a and 2>1", "11"},
      {"<style>body{}</style>abc", "body{}abc"},
  };
  checkCases(std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(scripts) {
  const HtmlCase cases[] = {
      {"abc<script> script_text </script>def", "abcdef"},
      {"abc<script>\n script\nscript_text \n</script>def", "abcdef"},
      {"abc<script>_script_</script>def<script>_script_</script>ghi", "abcdefghi"},
      {"abc<script>_script_\n</script>def<script>_script_</script>ghi", "abcdefghi"},
      {"abc<script \n>_script_</script>def", "abcdef"},
      {"abc<SCRIPT>x</ SCRIPT >def", "abcdef"},
      // Only "script" and "SCRIPT" open a script area; other spellings are tags.
      {"<Script>x = 1;</Script>def", "x = 1;def"},
  };
  checkCases(std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(comments_and_doctype) {
  const HtmlCase cases[] = {
      {"abc<!--comment-->def", "abcdef"},
      {"abc<!--\ncomment\n\n-->def", "abcdef"},
      {"abc<!--\n <!--comment-->def<!--cc-->ghi", "abcdefghi"},
      {"<!DOCTYPE html>abcdef", "abcdef"},
      {"<!DOCTYPE html \nPUBLIC \"-//W3C//DTD\">abcdef", "abcdef"},
      {"<!doctype html>abc", "<!doctype html>abc"},
      {"abc<!--never closed\nmore\n", "abc"},
  };
  checkCases(std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(lines_and_plain_text) {
  const HtmlCase cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"1<2", "1<2"},
      {"a &amp; b", "a &amp; b"},
      {"<div>abc</div>\n", "abc\n"},
      {"<div>abc</div>\n abc \n\n", "abc\n abc \n\n"},
      {"<b>x</b>\r\ny\r\n", "x\r\ny\r\n"},
      {"\n\n", "\n\n"},
      {"z\xC3\xA9<b>\xC3\xA9</b>", "z\xC3\xA9\xC3\xA9"},
  };
  checkCases(std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_CASE(ascii_classes_only) {
  // A byte from 0x80 up is no letter: "<" before it starts no tag, so the
  // text stays, whatever locale the process has set.
  const HtmlCase cases[] = {
      {"a<\xC3\xA9t\xC3\xA9>b", "a<\xC3\xA9t\xC3\xA9>b"},
      {"a< /\xC3\xA9>b", "a< /\xC3\xA9>b"},
  };
  checkCases(std::begin(cases), std::end(cases));
}

BOOST_AUTO_TEST_SUITE_END()

namespace {

// The filter as it was first written: four pairs of regular expressions run
// by a backtracking search, the whole construct being the opening, the
// shortest run, then the closing. Kept here only as the reference the scanner
// must agree with wherever these searches finish; on long lines with many
// unclosed "<" they give up with an exception instead.
class RegexHtmlStripper {
 public:
  RegexHtmlStripper() {
    struct Texts {
      Area& area;
      const char* start;
      const char* end;
    };
    const Texts texts[] = {
        {comment, "<!--", "-->"},
        {doctype, "<!DOCTYPE", ">"},
        {script, "<(script|SCRIPT)([[:space:]]|>|$)", "</[[:space:]]*(script|SCRIPT).*?>"},
        {tag, "<([[:space:]]*/[[:space:]]*)?([[:alpha:]]+[[:digit:]]?)", ">"},
    };
    for (const Texts& t : texts) {
      t.area.start = compile(t.start);
      t.area.end = compile(t.end);
      t.area.whole = compile(std::string(t.start) + ".*?" + t.end);
    }
  }

  std::string strip(const std::string& text) const {
    std::istringstream in(text);
    std::string out;
    bool open[4] = {false, false, false, false};
    std::string line;
    while (in.good()) {
      std::getline(in, line);
      if (!stripLine(line, open)) continue;
      out += line;
      if (in.good() && !open[0] && !open[1] && !open[2] && !open[3]) out += '\n';
    }
    return out;
  }

 private:
  struct Area {
    boost::regex start;
    boost::regex end;
    boost::regex whole;
  };

  static boost::regex compile(const std::string& pattern) {
    boost::regex expression;
    expression.imbue(std::locale::classic());
    expression.assign(pattern);
    return expression;
  }

  static bool cutThroughEnd(std::string& line, const boost::regex& end) {
    boost::smatch match;
    if (!boost::regex_search(line, match, end)) return false;
    line = match.suffix().str();
    return true;
  }

  static bool cutFromStart(std::string& line, const boost::regex& start) {
    boost::smatch match;
    if (!boost::regex_search(line, match, start)) return false;
    line = match.prefix().str();
    return true;
  }

  // Comment, DOCTYPE, script, tag: leaving an open area, dropping whole
  // constructs, opening an area; scripts drop whole blocks first.
  bool stripLine(std::string& line, bool open[4]) const {
    const Area* areas[4] = {&comment, &doctype, &script, &tag};
    for (int i = 0; i < 4; ++i) {
      const Area& area = *areas[i];
      if (i == 2) line = boost::regex_replace(line, area.whole, "");
      if (open[i]) {
        if (!cutThroughEnd(line, area.end)) return false;
        open[i] = false;
      }
      if (i != 2) line = boost::regex_replace(line, area.whole, "");
      if (cutFromStart(line, area.start)) open[i] = true;
    }
    return true;
  }

  Area comment;
  Area doctype;
  Area script;
  Area tag;
};

// Every input of the cases above: the scanner and the expressions must agree
// on each.
const char* const kKnownInputs[] = {
    "<b>text</br>", "abc <img /> abc", "abc <img> abc<div >< / div ><img  /  >", "abc <IMG /> abc",
    "<div class=\"main\" >paragraph", "<div class=\"main\" id=\"first\">paragraph</div>", "<h1>Title</h1>",
    "abc<object \n width='10px'\nheight='10px'></object>def", "abc <b unclosed\nmore> def", "1<a and 2>1",
    "<style>body{}</style>abc", "abc<script> script_text </script>def",
    "abc<script>\n script\nscript_text \n</script>def",
    "abc<script>_script_</script>def<script>_script_</script>ghi",
    "abc<script>_script_\n</script>def<script>_script_</script>ghi", "abc<script \n>_script_</script>def",
    "abc<SCRIPT>x</ SCRIPT >def", "<Script>x = 1;</Script>def", "abc<!--comment-->def",
    "abc<!--\ncomment\n\n-->def", "abc<!--\n <!--comment-->def<!--cc-->ghi", "<!DOCTYPE html>abcdef",
    "<!DOCTYPE html \nPUBLIC \"-//W3C//DTD\">abcdef", "<!doctype html>abc", "abc<!--never closed\nmore\n", "",
    "abc", "1<2", "a &amp; b", "<div>abc</div>\n", "<div>abc</div>\n abc \n\n", "<b>x</b>\r\ny\r\n", "\n\n",
    "z\xC3\xA9<b>\xC3\xA9</b>", "a<\xC3\xA9t\xC3\xA9>b", "a< /\xC3\xA9>b",
};

// Pieces that make the constructs, their near misses and their overlaps
// common in random text.
const std::vector<std::string> kPieces = {
    "<", ">", "/", " ", "\t", "\r", "\f", "\n", "a", "b1", "Z", "7", "-", "!", "\xC3\xA9", "\x85", std::string(1, '\0'),
    "<!--", "-->", "--", "<!DOCTYPE", "<!doctype", "<script", "<SCRIPT", "<Script", "</script", "</ script",
    "</SCRIPT>", "script", "<b>", "</b>", "< /i>", "<a href=x>", "<!", "<?", "<<", ">>", "\xF0\x9F\x98\x80",
};

std::string randomHtml(std::mt19937& random, std::size_t pieces) {
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) text += kPieces[random() % kPieces.size()];
  return text;
}

}  // namespace

BOOST_AUTO_TEST_SUITE(html_filter_agrees_with_the_expressions)

BOOST_AUTO_TEST_CASE(on_every_known_case) {
  RegexHtmlStripper reference;
  HtmlFilter filter;
  for (const char* input : kKnownInputs) {
    BOOST_TEST_CONTEXT("input: " << input) { BOOST_TEST(filter.filterStr(input) == reference.strip(input)); }
  }
}

BOOST_AUTO_TEST_CASE(on_random_mark_up) {
  RegexHtmlStripper reference;
  HtmlFilter filter;
  std::mt19937 random(7105);
  for (int round = 0; round < 3000; ++round) {
    std::string input = randomHtml(random, 1 + random() % 40);
    BOOST_TEST_CONTEXT("round " << round << ", input: " << input) {
      BOOST_TEST(filter.filterStr(input) == reference.strip(input));
    }
  }
}

// Long lines the expressions still finish: closed tags, comments and script
// blocks by the thousand, and a few unclosed openings near the end.
BOOST_AUTO_TEST_CASE(on_long_lines) {
  RegexHtmlStripper reference;
  HtmlFilter filter;
  std::string closed;
  for (int i = 0; i < 2000; ++i) {
    closed += "<p class=\"c" + std::to_string(i) + "\">word " + std::to_string(i) + "</p><!-- note -->";
    if (i % 100 == 0) closed += "<script>var x = 1 < 2;</script>";
  }
  const std::string inputs[] = {
      closed,
      closed + "\n" + closed + "\n",
      closed + " 1<2 <b open and <!-- open\n-->rest> tail",
      closed + "<script>never closed\n" + closed + "</script>after",
  };
  for (const std::string& input : inputs) {
    BOOST_TEST_CONTEXT("input of " << input.size() << " bytes") {
      BOOST_TEST(filter.filterStr(input) == reference.strip(input));
    }
  }
}

BOOST_AUTO_TEST_SUITE_END()

BOOST_AUTO_TEST_SUITE(html_filter_long_lines)

// Many "<" without a ">" made the expressions search from every "<" to the
// line's end until they gave up, and the file failed. Each unclosed opening
// now opens its area at once, as a short line does.
BOOST_AUTO_TEST_CASE(many_unclosed_openings_are_stripped_in_linear_time) {
  std::string tags;
  std::string comments;
  for (int i = 0; i < 10000; ++i) tags += "<a";
  for (int i = 0; i < 5000; ++i) comments += "<!--";
  const HtmlCase cases[] = {
      {tags, ""},
      {"keep " + tags + "\nmore> after", "keep  after"},
      {comments, ""},
      {"keep " + comments + "\nstill inside --> after\n", "keep  after\n"},
      {"<script>" + tags + "</script>after", "after"},
      {std::string(20000, '<') + ">b", std::string(20000, '<') + ">b"},
  };
  checkCases(std::begin(cases), std::end(cases));

  // A megabyte of such a line takes a moment, not half a minute.
  std::string huge;
  huge.reserve(1 << 20);
  while (huge.size() < (1u << 20)) huge += "<a<!--<script </";
  HtmlFilter filter;
  auto started = std::chrono::steady_clock::now();
  BOOST_TEST(filter.filterStr("x" + huge + "\ny-->z>w") == "xw");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  BOOST_TEST(seconds < 5.0);
}

BOOST_AUTO_TEST_SUITE_END()
