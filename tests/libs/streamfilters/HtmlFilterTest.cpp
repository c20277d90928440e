#include <boost/test/unit_test.hpp>

#include <string>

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
