#include "utils/TextStorage.h"

#include <cstdint>

TextStorage::TextStorage(bool splitOnEmptyLine, int sectionSizeThreshold)
    : splitOnEmptyLine(splitOnEmptyLine), sectionSizeThreshold(sectionSizeThreshold), current(-1) {}

std::string& TextStorage::addSection(std::string label) {
  labels.push_back(std::move(label));
  texts.emplace_back();
  return texts.back();
}

bool TextStorage::addText(std::istream& in) {
  std::string label;
  // Index, not reference: a reference into texts would dangle as it grows.
  std::size_t filling = texts.size();
  addSection(label);

  // Tested before each read, so the read that meets the end still yields a
  // (possibly empty) last line.
  std::string line;
  while (in.good()) {
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();

    if (line.empty() && splitOnEmptyLine &&
        static_cast<std::int64_t>(texts[filling].size()) > static_cast<std::int64_t>(sectionSizeThreshold)) {
      texts[filling] += '\n';
      filling = texts.size();
      addSection(label);
    } else if (line.size() >= 2 && line[0] == '@' && line[1] == '@') {
      label = line;
      filling = texts.size();
      addSection(label);
    } else {
      texts[filling] += line;
      texts[filling] += '\n';
    }
  }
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
