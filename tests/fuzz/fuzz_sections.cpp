// The sectioned text store and the select lists. Beyond crashes it checks:
// every line of the input lands in exactly one section, in order, with "@@"
// lines as labels and nothing lost or added but the line ends the store
// promises; an input read in small pieces from a stream that cannot seek is
// stored as one read at once; a select entry judges a label the same with
// control bytes inside it, since columns are counted without them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "exceptions/ExceptionBase.h"
#include "tessel/engine/TesselBase.h"
#include "utils/SelectValidator.h"
#include "utils/TextStorage.h"

namespace {

// Gives its text a few bytes per underflow and refuses to seek, as a pipe.
class PipeBuffer : public std::streambuf {
 public:
  PipeBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece == 0 ? 1 : piece) {}

 protected:
  int_type underflow() override {
    if (pos_ >= text_.size()) return traits_type::eof();
    std::size_t n = std::min(piece_, text_.size() - pos_);
    char* begin = &text_[pos_];
    setg(begin, begin, begin + n);
    pos_ += n;
    return traits_type::to_int_type(*begin);
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t pos_ = 0;
};

// Takes every section and remembers the labels it was shown, in order.
class LabelRecorder : public SelectValidator {
 public:
  LabelRecorder() : SelectValidator("") {}
  bool isSelected(const std::string& label) const override {
    labels.push_back(label);
    return true;
  }
  mutable std::vector<std::string> labels;
};

struct Stored {
  std::vector<std::string> labels;
  std::vector<std::string> texts;
};

Stored store(std::istream& in, bool split, int threshold) {
  TextStorage storage(split, threshold);
  storage.addText(in);
  Stored stored;
  LabelRecorder recorder;
  storage.select(recorder);
  stored.labels = recorder.labels;
  while (storage.isValid()) {
    std::ostringstream text;
    storage.read(text);
    stored.texts.push_back(text.str());
    storage.next();
  }
  return stored;
}

// What the store must hold: lines split at LF (the rest after the last LF is
// a line too), one CR dropped from each, each stored with an LF; "@@" lines
// open a section; with splitting, an empty line closes a section already
// longer than the threshold and the next keeps its label.
Stored expected(const std::string& text, bool split, int threshold) {
  Stored stored{{""}, {""}};
  std::size_t start = 0;
  for (;;) {
    std::size_t lf = text.find('\n', start);
    std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string& current = stored.texts.back();
    if (line.empty() && split && static_cast<long long>(current.size()) > threshold) {
      current += '\n';
      stored.labels.push_back(stored.labels.back());
      stored.texts.emplace_back();
    } else if (line.size() >= 2 && line[0] == '@' && line[1] == '@') {
      stored.labels.push_back(line);
      stored.texts.emplace_back();
    } else {
      current += line + '\n';
    }
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return stored;
}

std::string describe(const Stored& stored) {
  std::string out;
  for (std::size_t i = 0; i < stored.texts.size(); ++i) {
    out += "[" + fuzz::show(i < stored.labels.size() ? stored.labels[i] : "?") + "] " + fuzz::show(stored.texts[i]) + "\n";
  }
  return out;
}

void checkSelectList(const std::string& list, const std::vector<std::string>& labels, fuzz::Input& input) {
  std::vector<std::shared_ptr<SelectValidator>> sections;
  std::istringstream listStream(list);
  try {
    parseSections(listStream, sections);
  } catch (const exception_base&) {
    return;  // a malformed entry: the engine logs it and fails the file
  }
  const char controls[] = {'\x01', '\t', '\r', '\x1F', '\0'};
  for (const auto& section : sections) {
    for (const std::string& label : labels) {
      const bool verdict = section->isSelected(label);
      std::string noisy = label;
      noisy.insert(noisy.begin() + input.below(static_cast<unsigned>(std::min<std::size_t>(noisy.size() + 1, 256))),
                   controls[input.below(5)]);
      FUZZ_CHECK(section->isSelected(noisy) == verdict,
                 "entry " + fuzz::show(section->getSpecification()) + " label " + fuzz::show(label));
      FUZZ_CHECK(section->isSelected(label) == verdict, "entry " + fuzz::show(section->getSpecification()));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const bool split = input.flag();
  const int threshold = static_cast<int>(input.byte()) - 8;
  const std::size_t piece = 1 + input.below(16);
  const std::string list = input.until(0);
  const std::string text = input.rest();

  std::istringstream whole(text);
  const Stored stored = store(whole, split, threshold);
  PipeBuffer pipe(text, piece);
  std::istream piped(&pipe);
  const Stored pipedStored = store(piped, split, threshold);
  const Stored wanted = expected(text, split, threshold);

  FUZZ_CHECK(stored.labels == wanted.labels && stored.texts == wanted.texts,
             "input: " + fuzz::show(text) + "\nstored:\n" + describe(stored) + "wanted:\n" + describe(wanted));
  FUZZ_CHECK(pipedStored.labels == stored.labels && pipedStored.texts == stored.texts,
             "input: " + fuzz::show(text) + "\npiped:\n" + describe(pipedStored));

  fuzz::Input noise(data, size);  // where and which control bytes go in
  checkSelectList(list, stored.labels, noise);
  return 0;
}
