#include "utils/TextStorage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "exceptions/Assert.h"
#include "platform/PageRelease.h"

namespace {

// Reads what is left of the input into raw, which gets one spare byte past
// the text; returns the text's length. A seekable input is read into a
// buffer of its exact size, so the text is neither copied nor grown.
std::size_t readRest(std::istream& in, std::string& raw) {
  std::streambuf* buffer = in.rdbuf();
  std::size_t expected = 0;
  const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
  if (here != std::streampos(-1)) {
    const std::streampos last = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    if (last != std::streampos(-1) && last > here) expected = static_cast<std::size_t>(last - here);
    buffer->pubseekpos(here, std::ios::in);
  }

  // Room past the text costs address space only until it is written, and
  // lets a caller that rewrites the text in place (see currentText) reuse
  // this buffer for a somewhat longer text.
  raw.reserve(expected + expected / 2 + 64);
  platform::adviseHugePages(raw.data(), raw.capacity());
  raw.resize(expected + 1);
  std::size_t size = 0;
  for (;;) {
    if (size + 1 < raw.size()) {
      std::streamsize got = buffer->sgetn(&raw[size], static_cast<std::streamsize>(raw.size() - 1 - size));
      if (got <= 0) break;
      size += static_cast<std::size_t>(got);
      continue;
    }
    // Full, or nothing was known: look for more before growing.
    char block[65536];
    std::streamsize got = buffer->sgetn(block, sizeof block);
    if (got <= 0) break;
    raw.resize(std::max(raw.size() * 2, size + static_cast<std::size_t>(got) + 1));
    std::memcpy(&raw[size], block, static_cast<std::size_t>(got));
    size += static_cast<std::size_t>(got);
  }
  return size;
}

}  // namespace

TextStorage::TextStorage(bool splitOnEmptyLine, int sectionSizeThreshold)
    : splitOnEmptyLine(splitOnEmptyLine), sectionSizeThreshold(sectionSizeThreshold), current(-1) {}

std::string& TextStorage::addSection(std::string label) {
  labels.push_back(std::move(label));
  texts.emplace_back();
  return texts.back();
}

bool TextStorage::addText(std::istream& in) {
  std::string label;
  std::size_t first = texts.size();
  addSection(label);
  if (!in.good()) return true;

  // The whole input goes into one buffer, which then becomes the first
  // section's text in place: a line only ever shrinks (a CR dropped, a
  // marker moved out), except that the last line gains the line end it
  // lacked, which the one spare byte at the end holds. Later sections get
  // strings of their own.
  std::string raw;
  const std::size_t size = readRest(in, raw);
  char* const data = &raw[0];
  const char* const end = data + size;
  std::size_t kept = 0;        // length of the first section's text in raw
  std::size_t filling = first; // index of the section being filled
  bool inPlace = true;         // whether that is still the first one

  // Every line feed ends a line, and the rest after the last one is a line
  // too (possibly empty), as line-wise reading up to the end yields.
  const char* line = data;
  for (;;) {
    const char* feed = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    const char* lineEnd = feed != nullptr ? feed : end;
    std::size_t length = static_cast<std::size_t>(lineEnd - line);
    if (length > 0 && line[length - 1] == '\r') --length;

    const std::size_t filled = inPlace ? kept : texts[filling].size();
    if (length == 0 && splitOnEmptyLine &&
        static_cast<std::int64_t>(filled) > static_cast<std::int64_t>(sectionSizeThreshold)) {
      if (inPlace) {
        data[kept++] = '\n';
      } else {
        texts[filling] += '\n';
      }
      inPlace = false;
      filling = texts.size();
      addSection(label);
    } else if (length >= 2 && line[0] == '@' && line[1] == '@') {
      label.assign(line, length);
      inPlace = false;
      filling = texts.size();
      addSection(label);
    } else if (inPlace) {
      if (data + kept != line) std::memmove(data + kept, line, length);
      kept += length;
      data[kept++] = '\n';
    } else {
      std::string& text = texts[filling];
      text.append(line, length);
      text += '\n';
    }
    if (feed == nullptr) break;
    line = feed + 1;
  }

  raw.resize(kept);
  // Where much of the input went into later sections, the buffer would keep
  // holding their memory as well.
  if (size - kept > kept / 8 + 4096) raw.shrink_to_fit();
  texts[first].swap(raw);
  in.setstate(std::ios::eofbit | std::ios::failbit);
  return true;
}

void TextStorage::select(const SelectValidator& validator) {
  selection.clear();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (validator.isSelected(labels[i])) selection.push_back(static_cast<int>(i));
  }
  current = selection.empty() ? -1 : 0;
}

void TextStorage::requestAll() {
  selection.clear();
  for (std::size_t i = 0; i < labels.size(); ++i) selection.push_back(static_cast<int>(i));
  current = selection.empty() ? -1 : 0;
}

std::string& TextStorage::currentText() {
  CORVANE_ASSERT(current != -1);
  return texts[static_cast<std::size_t>(selection[static_cast<std::size_t>(current)])];
}

bool TextStorage::isValid() const { return current != -1; }

void TextStorage::read(std::ostream& out) const {
  if (current == -1) return;
  const std::string& text = texts[static_cast<std::size_t>(selection[static_cast<std::size_t>(current)])];
  // An empty section writes nothing, so it cannot disturb the output's state.
  if (!text.empty()) out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool TextStorage::update(std::istream& in) {
  if (current == -1) return false;
  std::string& text = texts[static_cast<std::size_t>(selection[static_cast<std::size_t>(current)])];
  text.clear();
  if (in.good()) {
    std::streambuf* buffer = in.rdbuf();
    char block[4096];
    std::streamsize got;
    while ((got = buffer->sgetn(block, sizeof block)) > 0) {
      text.append(block, static_cast<std::size_t>(got));
    }
    in.setstate(std::ios::eofbit | std::ios::failbit);
  } else {
    in.setstate(std::ios::failbit);
  }
  return true;
}

void TextStorage::next() {
  if (current == -1) return;
  ++current;
  if (static_cast<std::size_t>(current) >= selection.size()) current = -1;
}
