#include "streamfilters/HtmlFilter.h"

#include <locale>

#include "exceptions/Assert.h"
#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"

namespace {

// Perl syntax with default flags, in the classic locale: [[:alpha:]],
// [[:digit:]] and [[:space:]] hold ASCII bytes only, whatever locale the
// host process has set.
boost::regex compile(const std::string& pattern) {
  boost::regex expression;
  expression.imbue(std::locale::classic());
  expression.assign(pattern);
  return expression;
}

}  // namespace

HtmlFilter::HtmlFilter() {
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

bool HtmlFilter::cutThroughEnd(std::string& line, const boost::regex& end) {
  boost::smatch match;
  if (!boost::regex_search(line, match, end)) return false;
  CORVANE_ASSERT(match.size() > 0);
  line = match.suffix().str();
  return true;
}

bool HtmlFilter::cutFromStart(std::string& line, const boost::regex& start) {
  boost::smatch match;
  if (!boost::regex_search(line, match, start)) return false;
  CORVANE_ASSERT(match.size() > 0);
  line = match.prefix().str();
  return true;
}

bool HtmlFilter::stripLine(std::string& line, bool& commentArea, bool& doctypeArea, bool& scriptArea,
                           bool& tagArea) const {
  // Every construct starts with '<': a line without one, outside all areas,
  // cannot change.
  if (!commentArea && !doctypeArea && !scriptArea && !tagArea &&
      line.find('<') == std::string::npos) {
    return true;
  }

  if (commentArea) {
    if (!cutThroughEnd(line, comment.end)) return false;
    commentArea = false;
  }
  CORVANE_ASSERT(!commentArea);
  line = boost::regex_replace(line, comment.whole, "");
  if (cutFromStart(line, comment.start)) commentArea = true;

  if (doctypeArea) {
    if (!cutThroughEnd(line, doctype.end)) return false;
    doctypeArea = false;
  }
  CORVANE_ASSERT(!doctypeArea);
  line = boost::regex_replace(line, doctype.whole, "");
  if (cutFromStart(line, doctype.start)) doctypeArea = true;

  // Whole script blocks go first, so a line that closes an open script area
  // and also holds complete blocks loses those blocks before it is cut.
  line = boost::regex_replace(line, script.whole, "");
  if (scriptArea) {
    if (!cutThroughEnd(line, script.end)) return false;
    scriptArea = false;
  }
  CORVANE_ASSERT(!scriptArea);
  if (cutFromStart(line, script.start)) scriptArea = true;

  if (tagArea) {
    if (!cutThroughEnd(line, tag.end)) return false;
    tagArea = false;
  }
  CORVANE_ASSERT(!tagArea);
  line = boost::regex_replace(line, tag.whole, "");
  if (cutFromStart(line, tag.start)) tagArea = true;
  return true;
}

void HtmlFilter::filter(std::istream& in, std::ostream& out) {
  corvane::ByteSource source(in);
  corvane::ByteSink sink(out);
  bool commentArea = false;
  bool doctypeArea = false;
  bool scriptArea = false;
  bool tagArea = false;

  if (!in.good()) return;
  std::string line;
  bool lineEnded = true;
  bool lastLineEmpty = true;
  while (lineEnded) {
    line.clear();
    // The stream stays good after a line that an LF ended; the LF itself is
    // written again below only outside every area.
    lineEnded = source.readLine(line, false);
    lastLineEmpty = line.empty();
    if (!stripLine(line, commentArea, doctypeArea, scriptArea, tagArea)) continue;
    sink.write(line);
    if (lineEnded && !commentArea && !doctypeArea && !scriptArea && !tagArea) sink.put('\n');
  }
  source.finish(lastLineEmpty ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
  sink.flush();
}
