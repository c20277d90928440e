#include "streamfilters/HtmlFilter.h"

#include "exceptions/Assert.h"
#include "streamfilters/ByteSink.h"
#include "streamfilters/ByteSource.h"
#include "utils/ByteClass.h"

namespace {

typedef std::string::size_type Size;
constexpr Size npos = std::string::npos;

// Where an opening or a closing lies in a line: [begin, end), or begin npos
// when there is none.
struct Span {
  Size begin;
  Size end;
};
constexpr Span kNone = {npos, npos};

// Byte classes are ASCII only: a byte from 0x80 up is neither a letter nor
// white space, whatever locale the host process has set.
Size skipSpaces(const std::string& line, Size at) {
  while (at < line.size() && corvane::isSpaceByte(line[at])) ++at;
  return at;
}

bool isLetterAt(const std::string& line, Size at) {
  return at < line.size() && corvane::isAlphaByte(line[at]);
}

bool holdsAt(const std::string& line, Size at, const char* text, Size length) {
  return line.compare(at, length, text, length) == 0;
}

Span findLiteral(const std::string& line, Size from, const char* text, Size length) {
  Size at = line.find(text, from, length);
  return at == npos ? kNone : Span{at, at + length};
}

// Comments: "<!--" ... "-->".
Span commentStart(const std::string& line, Size from) { return findLiteral(line, from, "<!--", 4); }
Span commentEnd(const std::string& line, Size from) { return findLiteral(line, from, "-->", 3); }

// DOCTYPE declarations: "<!DOCTYPE" ... ">", case-sensitive.
Span doctypeStart(const std::string& line, Size from) { return findLiteral(line, from, "<!DOCTYPE", 9); }
Span closingBracket(const std::string& line, Size from) { return findLiteral(line, from, ">", 1); }

// Script blocks open with "<script" or "<SCRIPT" followed by white space, a
// ">" or the line's end.
Span scriptStart(const std::string& line, Size from) {
  for (Size at = line.find('<', from); at != npos; at = line.find('<', at + 1)) {
    if (!holdsAt(line, at, "<script", 7) && !holdsAt(line, at, "<SCRIPT", 7)) continue;
    Size after = at + 7;
    if (after == line.size()) return Span{at, after};
    if (corvane::isSpaceByte(line[after]) || line[after] == '>') return Span{at, after + 1};
  }
  return kNone;
}

// ... and close with "</", optional white space, "script" or "SCRIPT", and
// everything up to the first ">" after that.
Span scriptEnd(const std::string& line, Size from) {
  for (Size at = line.find("</", from, 2); at != npos; at = line.find("</", at + 1, 2)) {
    Size word = skipSpaces(line, at + 2);
    if (!holdsAt(line, word, "script", 6) && !holdsAt(line, word, "SCRIPT", 6)) continue;
    // No ">" after this closing word means none after any later one either.
    Size bracket = line.find('>', word + 6);
    return bracket == npos ? kNone : Span{at, bracket + 1};
  }
  return kNone;
}

// Tags open with "<", optionally "/" with white space on either side, then
// one or more ASCII letters and an optional digit; they close at ">".
Span tagStart(const std::string& line, Size from) {
  for (Size at = line.find('<', from); at != npos; at = line.find('<', at + 1)) {
    Size name = at + 1;
    if (!isLetterAt(line, name)) {
      Size slash = skipSpaces(line, name);
      if (slash == line.size() || line[slash] != '/') continue;
      name = skipSpaces(line, slash + 1);
      if (!isLetterAt(line, name)) continue;
    }
    Size after = name;
    while (isLetterAt(line, after)) ++after;
    if (after < line.size() && corvane::isDigitByte(line[after])) ++after;
    return Span{at, after};
  }
  return kNone;
}

// One kind of construct: where its first opening and its first closing at or
// after a place begin and end.
struct Area {
  Span (*findStart)(const std::string& line, Size from);
  Span (*findEnd)(const std::string& line, Size from);
};

const Area kComment = {commentStart, commentEnd};
const Area kDoctype = {doctypeStart, closingBracket};
const Area kScript = {scriptStart, scriptEnd};
const Area kTag = {tagStart, closingBracket};

// Cuts line to the text after the area's first closing; false (line kept)
// when there is none.
bool cutThroughEnd(std::string& line, const Area& area) {
  Span end = area.findEnd(line, 0);
  if (end.begin == npos) return false;
  line.erase(0, end.end);
  return true;
}

// Cuts line to the text before the area's first opening; false (line kept)
// when there is none.
bool cutFromStart(std::string& line, const Area& area) {
  Span start = area.findStart(line, 0);
  if (start.begin == npos) return false;
  line.erase(start.begin);
  return true;
}

// Removes every whole construct of the area, left to right: an opening and
// the first closing after it. When the first opening left has no closing
// after it, no later opening has one either, and the scan stops.
void removeWhole(std::string& line, const Area& area) {
  std::string kept;
  Size copied = 0;
  for (;;) {
    Span start = area.findStart(line, copied);
    if (start.begin == npos) break;
    Span end = area.findEnd(line, start.end);
    if (end.begin == npos) break;
    kept.append(line, copied, start.begin - copied);
    copied = end.end;
  }
  if (copied == 0) return;
  kept.append(line, copied, npos);
  line.swap(kept);
}

// Runs one line through the four areas in their fixed order; false when the
// line lies wholly inside an open area and is dropped.
bool stripLine(std::string& line, bool& commentArea, bool& doctypeArea, bool& scriptArea, bool& tagArea) {
  // Every construct starts with '<': a line without one, outside all areas,
  // cannot change.
  if (!commentArea && !doctypeArea && !scriptArea && !tagArea && line.find('<') == npos) return true;

  if (commentArea) {
    if (!cutThroughEnd(line, kComment)) return false;
    commentArea = false;
  }
  CORVANE_ASSERT(!commentArea);
  removeWhole(line, kComment);
  if (cutFromStart(line, kComment)) commentArea = true;

  if (doctypeArea) {
    if (!cutThroughEnd(line, kDoctype)) return false;
    doctypeArea = false;
  }
  CORVANE_ASSERT(!doctypeArea);
  removeWhole(line, kDoctype);
  if (cutFromStart(line, kDoctype)) doctypeArea = true;

  // Whole script blocks go first, so a line that closes an open script area
  // and also holds complete blocks loses those blocks before it is cut.
  removeWhole(line, kScript);
  if (scriptArea) {
    if (!cutThroughEnd(line, kScript)) return false;
    scriptArea = false;
  }
  CORVANE_ASSERT(!scriptArea);
  if (cutFromStart(line, kScript)) scriptArea = true;

  if (tagArea) {
    if (!cutThroughEnd(line, kTag)) return false;
    tagArea = false;
  }
  CORVANE_ASSERT(!tagArea);
  removeWhole(line, kTag);
  if (cutFromStart(line, kTag)) tagArea = true;
  return true;
}

}  // namespace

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
