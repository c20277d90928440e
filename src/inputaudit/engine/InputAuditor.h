// Checks the four data files of one Tessel run, each by itself (extension,
// header, the fields of every line, repeats) and against each other (word
// file against word-tag file, pair-tag ids against the word-tag file, pair
// file against the word files and the pair-tag file). Every finding becomes
// an error with the file's kind, a line number and a message; the auditor
// only reads.
#ifndef CORVANE_INPUTAUDIT_ENGINE_INPUTAUDITOR_H
#define CORVANE_INPUTAUDIT_ENGINE_INPUTAUDITOR_H

#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "inputaudit/engine/FileKind.h"
#include "utils/TreeMap.h"

class InputAuditor {
 public:
  InputAuditor();
  ~InputAuditor();

  InputAuditor(const InputAuditor&) = delete;
  InputAuditor& operator=(const InputAuditor&) = delete;

  // Stores the path when the file opens for reading; false changes nothing.
  bool setPath(int kind, std::string path);
  std::string getPath(int kind) const;
  void clearPath(int kind);
  bool hasAnyPath() const;
  // Whether the path ends in the kind's extension (case matters) and holds
  // more than the extension.
  static bool hasExtension(int kind, std::string path);

  // Checks the files given, word-tag, word, pair-tag, pair in this order.
  // IllegalStateException when no path is set.
  void validate();
  // The errors of the last validation in the order found; entry i of the
  // three lists is one error. IllegalStateException before a validation.
  void getErrors(std::vector<int>& kinds, std::vector<int>& lines, std::vector<std::string>& messages) const;

  // validate on texts instead of files: a null stream is a kind not given.
  // Paths play no part (no extension check, no path needed); afterwards
  // getErrors hands out the findings.
  void validateStreams(std::istream* wtg, std::istream* wrd, std::istream* ptg, std::istream* pr);

  // The checks of one file's text, as validate runs them after opening it:
  // the empty-file test, the byte-order mark, the header and every data line.
  // Each returns true when the first line was read; the flags say which
  // earlier files' first lines were read, and so which cross-checks apply.
  // Called in validate's order on one auditor, they build on each other's
  // tables; a fresh auditor starts with none.
  bool checkWtg(std::istream& in);
  bool checkWrd(std::istream& in, bool wtgRead);
  bool checkPtg(std::istream& in, bool wtgRead, bool wrdRead);
  bool checkPr(std::istream& in, bool wtgRead, bool wrdRead, bool ptgRead);

 private:
  using PairMap = TreeMap<int, double>;

  void addError(int kind, int line, std::string message);

  bool checkWtg();
  bool checkWrd(bool wtgRead);
  bool checkPtg(bool wtgRead, bool wrdRead);
  bool checkPr(bool wtgRead, bool wrdRead, bool ptgRead);

  // The file frame: a path given, its extension, a file that opens. The
  // stream is set only when the checks of the text are to run.
  bool openFile(int kind, std::ifstream& in);
  template <class Check>
  bool readChecked(int kind, Check check);
  // The frame of a text: not empty, mark, header; then every complete data
  // line with its number goes to checkLine, and a last line without its line
  // end is an error of its own. False when no first line was read.
  template <class CheckLine>
  bool checkText(int kind, std::istream& in, const std::vector<std::string>& header, std::size_t fieldCount,
                 CheckLine checkLine);

  void checkWtgLine(int line, const std::vector<std::string>& fields);
  void checkWrdLine(int line, const std::vector<std::string>& fields, bool wtgRead);
  void checkPtgLine(int line, const std::vector<std::string>& fields, bool wtgRead);
  void checkPrLine(int line, const std::vector<std::string>& fields, bool wtgRead, bool wrdRead, bool ptgRead);

  // Empties the tables and the errors of an earlier validation.
  void startValidation();
  bool noFile(int kind);

  // Records a word under the next index with an empty pair map.
  int recordWord(const std::string& word, int frequency);
  void clearTables();

  bool validated;
  std::string paths[FileKind::COUNT];
  std::vector<int> errorKinds;
  std::vector<int> errorLines;
  std::vector<std::string> errorMessages;
  // Per word index: the successors seen in the pair-tag file with their
  // frequencies, -1 once the pair file matched the pair.
  std::vector<std::unique_ptr<PairMap>> pairMaps;
  // Per word index: the word-tag frequency, -1 once the word file matched it.
  std::vector<int> frequencies;
  TreeMap<std::string, int> wordToIndex;
  TreeMap<int, int> idToIndex;
};

// The next whitespace-delimited word of the stream; empty at its end.
std::string readToken(std::istream& in);

#endif
