/*
 * Validates up to four related text files and collects each finding as a kind, a line number and a
 * message. A run first empties the tables, then checks word-tag, word, pair-tag and pair file in
 * that order, because each check leaves behind tables that later ones look words and pairs up in.
 * Each check also yields a flag saying whether the first line of its file could be read, and the
 * flags decide which cross-checks a later file gets. Words are joined through a dense index: ids
 * and spellings both lead to it, and it selects the word's frequency and its map of successors.
 */
#include "inputaudit/engine/InputAuditor.h"

#include <sstream>
#include <utility>

#include "inputaudit/engine/IllegalStateException.h"
#include "platform/FileIdentity.h"
#include "utils/StreamFunc.h"
#include "utils/StringFunc.h"

namespace {

// Indexed by kind, so the order follows the values in FileKind (ptg before wrd), not the order in
// which the files are checked. The same holds for the messages below.
const char* const kExtensions[FileKind::COUNT] = {".wtg", ".ptg", ".wrd", ".pr"};
const char* const kNoFile[FileKind::COUNT] = {"No wtg file will be analized.", "No ptg file will be analized.",
                                              "No wrd file will be analized.", "No pr file will be analized."};

const std::vector<std::string> kWtgHeader{"WORD", "ID", "NUMBER", "FREQUENCY"};
const std::vector<std::string> kWrdHeader{"WORD", "FREQUENCY"};
// The header is compared word by word after splitting at whitespace, so a first line "WORD 1 WORD
// 2 FREQUENCY" needs five entries here although the data lines have three fields.
const std::vector<std::string> kPairHeader{"WORD", "1", "WORD", "2", "FREQUENCY"};

const char* const kNotOpened = "File failed to open or it is empty.";

bool validKind(int kind) { return kind >= 0 && kind < FileKind::COUNT; }

// Header words of letters match in any case; the numerals exactly.
bool headerWordMatches(const std::string& expected, const std::string& token) {
  const bool numeral = expected == "1" || expected == "2";
  // Only the token is converted, so the expected words have to be kept in upper case: "Word"
  // becomes "WORD" and matches.
  return numeral ? token == expected : toUpperCaseCpy(token) == expected;
}

}  // namespace

std::string readToken(std::istream& in) {
  std::string token;
  readWord(in, token);
  return token;
}

InputAuditor::InputAuditor() : validated(false) {}

InputAuditor::~InputAuditor() {}

// The kind is tested first because it indexes the path array. A new path makes the old findings
// stale, so getErrors throws until the next validation; a refused path leaves both the old path
// and the old findings in force.
bool InputAuditor::setPath(int kind, std::string path) {
  if (!validKind(kind) || !canOpenFile(path)) return false;
  paths[kind] = std::move(path);
  validated = false;
  return true;
}

std::string InputAuditor::getPath(int kind) const { return validKind(kind) ? paths[kind] : std::string(); }

void InputAuditor::clearPath(int kind) {
  if (!validKind(kind)) return;
  paths[kind].clear();
  validated = false;
}

bool InputAuditor::hasAnyPath() const {
  for (const std::string& path : paths) {
    if (!path.empty()) return true;
  }
  return false;
}

bool InputAuditor::hasExtension(int kind, std::string path) {
  if (!validKind(kind)) return false;
  const std::string extension = kExtensions[kind];
  // The strict comparison refuses a bare ".wtg" and also keeps the subtraction from wrapping below
  // zero. For "a.wtg" the sizes are 5 and 4, so the comparison starts at position 1.
  return path.size() > extension.size() && path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

void InputAuditor::validate() {
  if (!hasAnyPath()) BOOST_THROW_EXCEPTION(IllegalStateException());
  startValidation();
  // The order is fixed: the word check compares with or fills the word table, the pair-tag check
  // needs the ids, and the pair check uses what all three left. A flag is false for a file that
  // was skipped, did not open or had no readable first line.
  const bool wtgRead = checkWtg();
  const bool wrdRead = checkWrd(wtgRead);
  const bool ptgRead = checkPtg(wtgRead, wrdRead);
  checkPr(wtgRead, wrdRead, ptgRead);
  validated = true;
}

void InputAuditor::validateStreams(std::istream* wtg, std::istream* wrd, std::istream* ptg, std::istream* pr) {
  startValidation();
  // Here the streams come from the caller and no path is involved, so an exception from reading
  // passes on as it is, without the file name that validation by path adds.
  const bool wtgRead = wtg ? checkWtg(*wtg) : noFile(FileKind::WTG);
  const bool wrdRead = wrd ? checkWrd(*wrd, wtgRead) : noFile(FileKind::WRD);
  const bool ptgRead = ptg ? checkPtg(*ptg, wtgRead, wrdRead) : noFile(FileKind::PTG);
  if (pr) {
    checkPr(*pr, wtgRead, wrdRead, ptgRead);
  } else {
    noFile(FileKind::PR);
  }
  validated = true;
}

void InputAuditor::startValidation() {
  clearTables();
  // A second validation reports its own findings, not the first one's again.
  errorKinds.clear();
  errorLines.clear();
  errorMessages.clear();
}

bool InputAuditor::noFile(int kind) {
  addError(kind, 0, kNoFile[kind]);
  return false;
}

void InputAuditor::getErrors(std::vector<int>& kinds, std::vector<int>& lines,
                             std::vector<std::string>& messages) const {
  if (!validated) BOOST_THROW_EXCEPTION(IllegalStateException());
  kinds = errorKinds;
  lines = errorLines;
  messages = errorMessages;
}

void InputAuditor::addError(int kind, int line, std::string message) {
  errorKinds.push_back(kind);
  errorLines.push_back(line);
  errorMessages.push_back(std::move(message));
}

void InputAuditor::clearTables() {
  idToIndex.clear();
  wordToIndex.clear();
  frequencies.clear();
  pairMaps.clear();
}

// The index is the number of words recorded so far, so the first word gets 0. Both vectors grow
// together here, which is why any index found in wordToIndex is valid in each of them and its pair
// map is never null.
int InputAuditor::recordWord(const std::string& word, int frequency) {
  const int index = static_cast<int>(frequencies.size());
  wordToIndex.insert(word, index);
  frequencies.push_back(frequency);
  pairMaps.push_back(std::make_unique<PairMap>());
  return index;
}

// ---- The file frame.

bool InputAuditor::openFile(int kind, std::ifstream& in) {
  const std::string& path = paths[kind];
  if (path.empty()) return noFile(kind);
  // A wrong extension is reported but does not stop the audit; the contents are still checked.
  if (!hasExtension(kind, path)) addError(kind, 0, "File name has incorrect extension.");
  // A folder is not opened at all, so the stream stays closed and the test below reports it like a
  // file that would not open.
  if (!platform::isFolder(path)) openToRead(in, path, std::ios::in);
  if (!in.is_open() || !in.good()) {
    addError(kind, 0, kNotOpened);
    return false;
  }
  // A read that fails is no finding about the file: it ends the audit.
  throwWhenBad(in);
  return true;
}

template <class CheckLine>
bool InputAuditor::checkText(int kind, std::istream& in, const std::vector<std::string>& header,
                             std::size_t fieldCount, CheckLine checkLine) {
  typedef std::istream::traits_type Traits;
  // Peeking finds an empty text without consuming anything, so the mark and the first line are
  // still there to be read.
  if (!in.good() || Traits::eq_int_type(in.peek(), Traits::eof())) {
    addError(kind, 0, kNotOpened);
    return false;
  }
  // This has to come before the first line is read, or the mark would stick to the first header
  // word and make it mismatch.
  readBOM(in);
  std::string line;
  readTextLine(in, line);
  // A first line without a line end also lands here. The false returned switches off the
  // cross-checks that depend on this file.
  if (!in.good()) {
    addError(kind, 1, "Problem reading first line.");
    return false;
  }

  std::istringstream words(line);
  for (const std::string& expected : header) {
    if (!headerWordMatches(expected, readToken(words))) {
      // One error covers the whole header, and the data lines are still checked, so the file
      // counts as read even with a wrong header. Words after the expected ones are not looked at.
      addError(kind, 1, "Missing or misformatted first line.");
      break;
    }
  }

  std::vector<std::string> fields(fieldCount);
  int number = 1;
  while (!Traits::eq_int_type(in.peek(), Traits::eof())) {
    readTextLine(in, line);
    ++number;
    // Every line Tessel writes ends in CR LF: a last line without its line
    // end is what is left of a file cut short (a full disk, a copy broken
    // off). It is reported, and not looked at.
    if (!in.good()) {
      addError(kind, number, "Last line has no line end; the file may be cut short.");
      break;
    }
    if (line.empty()) continue;
    // Reading the previous line may have run to its end and left the stream in an end state;
    // without the reset, no word of the new line could be read.
    words.clear();
    words.str(line);
    bool complete = true;
    // Every field is overwritten, so nothing remains from the line before. Words beyond the
    // expected count are ignored.
    for (std::string& field : fields) {
      field = readToken(words);
      if (field.empty()) complete = false;
    }
    if (!complete) {
      addError(kind, number, "Failed to read line because of missing information.");
      continue;
    }
    checkLine(number, fields);
  }
  return true;
}

// A file whose reading failed (memory ran out, the device failed) is a
// read_error naming it.
template <class Check>
bool InputAuditor::readChecked(int kind, Check check) {
  // The check has to run inside this block, since a failure while reading surfaces as an exception
  // that carries no path.
  try {
    return check();
  } catch (...) {
    rethrowReadFailure(paths[kind], "");
  }
}

// ---- The four checks by path.

bool InputAuditor::checkWtg() {
  std::ifstream in;
  return openFile(FileKind::WTG, in) && readChecked(FileKind::WTG, [&] { return checkWtg(in); });
}

bool InputAuditor::checkWrd(bool wtgRead) {
  std::ifstream in;
  return openFile(FileKind::WRD, in) && readChecked(FileKind::WRD, [&] { return checkWrd(in, wtgRead); });
}

bool InputAuditor::checkPtg(bool wtgRead, bool wrdRead) {
  std::ifstream in;
  return openFile(FileKind::PTG, in) && readChecked(FileKind::PTG, [&] { return checkPtg(in, wtgRead, wrdRead); });
}

bool InputAuditor::checkPr(bool wtgRead, bool wrdRead, bool ptgRead) {
  std::ifstream in;
  return openFile(FileKind::PR, in) &&
         readChecked(FileKind::PR, [&] { return checkPr(in, wtgRead, wrdRead, ptgRead); });
}


// ---- The four checks of a text.

bool InputAuditor::checkWtg(std::istream& in) {
  return checkText(FileKind::WTG, in, kWtgHeader, 3,
                   [this](int line, const std::vector<std::string>& fields) { checkWtgLine(line, fields); });
}

bool InputAuditor::checkWrd(std::istream& in, bool wtgRead) {
  return checkText(FileKind::WRD, in, kWrdHeader, 2, [this, wtgRead](int line, const std::vector<std::string>& fields) {
    checkWrdLine(line, fields, wtgRead);
  });
}

// Without the word-tag file there is nothing to join the ids to, so the
// lines are checked for their form only; the word file does not help here.
bool InputAuditor::checkPtg(std::istream& in, bool wtgRead, bool /*wrdRead*/) {
  return checkText(FileKind::PTG, in, kPairHeader, 3, [this, wtgRead](int line, const std::vector<std::string>& fields) {
    checkPtgLine(line, fields, wtgRead);
  });
}

bool InputAuditor::checkPr(std::istream& in, bool wtgRead, bool wrdRead, bool ptgRead) {
  return checkText(FileKind::PR, in, kPairHeader, 3,
                   [this, wtgRead, wrdRead, ptgRead](int line, const std::vector<std::string>& fields) {
                     checkPrLine(line, fields, wtgRead, wrdRead, ptgRead);
                   });
}

// ---- The rules of one data line.

void InputAuditor::checkWtgLine(int line, const std::vector<std::string>& fields) {
  const int kind = FileKind::WTG;
  int id = 0;
  int frequency = 0;
  bool valid = true;
  if (!parseInt(fields[1], id)) {
    addError(kind, line, "Couldn't read word ID.");
    valid = false;
  } else if (id < 0) {
    addError(kind, line, "Invalid ID number.");
    valid = false;
  }
  if (!parseInt(fields[2], frequency)) {
    addError(kind, line, "Couldn't read word frequency.");
    valid = false;
  } else if (frequency < 0) {
    addError(kind, line, "Invalid frequency value.");
    valid = false;
  }
  // Both numbers are tested before leaving, so one line can yield two errors. Only a line with a
  // new id and a new word is recorded; the id of a refused line stays unknown to the pair-tag
  // check.
  if (!valid) return;
  if (idToIndex.contains(id)) {
    addError(kind, line, "Word with the same ID appeared before.");
  } else if (wordToIndex.contains(fields[0])) {
    addError(kind, line, "The same word appeared before.");
  } else {
    idToIndex.insert(id, recordWord(fields[0], frequency));
  }
}

void InputAuditor::checkWrdLine(int line, const std::vector<std::string>& fields, bool wtgRead) {
  const int kind = FileKind::WRD;
  int frequency = 0;
  if (!parseInt(fields[1], frequency)) {
    addError(kind, line, "Couldn't read word frequency.");
    return;
  }
  if (frequency < 0) {
    addError(kind, line, "Invalid frequency value.");
    return;
  }
  if (!wtgRead) {
    // The word file stands in for the word-tag file when the pair file is checked.
    if (wordToIndex.contains(fields[0])) {
      addError(kind, line, "The same word appeared before.");
    } else {
      recordWord(fields[0], frequency);
    }
    return;
  }
  // The word table holds only word-tag words in this case, as nothing is added to it here, so a
  // null result means the word is missing from that file.
  const int* index = wordToIndex[fields[0]];
  if (index == nullptr) {
    addError(kind, line, "Word was found but didn't appear in wtg file.");
    return;
  }
  // -1 marks a word-tag entry that an earlier line already matched.
  int& stored = frequencies[static_cast<std::size_t>(*index)];
  // The frequency is known to be at least 0 here, so it can never equal the mark. With 12 stored,
  // a line with 12 sets -1, and a second line for that word is then reported as found before.
  if (stored == frequency) {
    stored = -1;
  } else if (stored == -1) {
    addError(kind, line, "Word was found before.");
  } else {
    addError(kind, line, "Frequencies in wtg and wrd are different");
    // Marked as seen despite the mismatch, so a further line for this word counts as a repeat and
    // is not compared again.
    stored = -1;
  }
}

void InputAuditor::checkPtgLine(int line, const std::vector<std::string>& fields, bool wtgRead) {
  const int kind = FileKind::PTG;
  int firstId = 0;
  int secondId = 0;
  double frequency = 0;
  bool valid = true;
  if (!parseInt(fields[0], firstId)) {
    addError(kind, line, "Couldn't read first ID.");
    valid = false;
  } else if (firstId < 0) {
    addError(kind, line, "Invalid first ID value.");
    valid = false;
  }
  if (!parseInt(fields[1], secondId)) {
    addError(kind, line, "Couldn't read second ID.");
    valid = false;
  } else if (secondId < 0) {
    addError(kind, line, "Invalid second ID value.");
    valid = false;
  }
  if (!parseDouble(fields[2], frequency)) {
    addError(kind, line, "Couldn't read pair frequency.");
    valid = false;
  } else if (frequency < 0) {
    addError(kind, line, "Invalid pair frequency value.");
    valid = false;
  }
  // Without the word-tag table no id could be resolved, so such lines end here and repeated pairs
  // are not looked for.
  if (!valid || !wtgRead) return;
  const int* first = idToIndex[firstId];
  if (first == nullptr) {
    addError(kind, line, "First word ID was found but didn't appear in wtg file.");
    return;
  }
  const int* second = idToIndex[secondId];
  if (second == nullptr) {
    addError(kind, line, "Second word ID was found but didn't appear in wtg file.");
    return;
  }
  // Pairs are directed and kept by word index, not by id. If ids 7 and 3 were recorded as words 0
  // and 1, the line "7 3 2" stores 2 under successor 1 in map 0, while "3 7 2" would go to map 1.
  PairMap& successors = *pairMaps[static_cast<std::size_t>(*first)];
  if (successors.contains(*second)) {
    addError(kind, line, "The pair appeared before.");
  } else {
    successors.insert(*second, frequency);
  }
}

void InputAuditor::checkPrLine(int line, const std::vector<std::string>& fields, bool wtgRead, bool wrdRead,
                               bool ptgRead) {
  const int kind = FileKind::PR;
  double frequency = 0;
  if (!parseDouble(fields[2], frequency)) {
    addError(kind, line, "Couldn't read pair frequency.");
    return;
  }
  if (frequency < 0) {
    addError(kind, line, "Invalid pair frequency value.");
    return;
  }
  // With neither word file read the table is empty, and every pair would be reported as unknown.
  if (!wtgRead && !wrdRead) return;
  const int* first = wordToIndex[fields[0]];
  if (first == nullptr) {
    addError(kind, line, "First word  was found but didn't appear in wtg/wrd file.");
    return;
  }
  const int* second = wordToIndex[fields[1]];
  if (second == nullptr) {
    addError(kind, line, "Second word was found but didn't appear in wtg/wrd file.");
    return;
  }
  // Pairs are stored only when both files were read. Otherwise the maps are empty and each pair
  // would be reported as missing.
  if (!wtgRead || !ptgRead) return;
  // -1 marks a pair-tag entry that an earlier line already matched.
  double* stored = (*pairMaps[static_cast<std::size_t>(*first)])[*second];
  if (stored == nullptr) {
    addError(kind, line, "The pair was found that didn't exist in ptg file.");
  } else if (*stored == -1) {
    addError(kind, line, "The same pair was found before.");
  } else if (*stored != frequency) {
    // The entry keeps its frequency after a mismatch, so a later line for the same pair is
    // compared with it again; only an equal frequency marks it as matched.
    addError(kind, line, "Pair was found but its frequency is different than in ptg file.");
  } else {
    *stored = -1;
  }
}
