// Every option of a Tessel run in one plain structure: which list files to
// read, which filters to chain, how words are linked and counted, and which
// files to write. Front ends fill it in; the engine reads it for every file.
#ifndef CORVANE_TESSEL_ENGINE_TESSELCONFIG_H
#define CORVANE_TESSEL_ENGINE_TESSELCONFIG_H

#include <string>

// How much a link between two words adds to their pair, by distance.
enum LinkageStrength {
  CONSTANT = 1,     // every link adds 1
  LINEAR = 2,       // falls by 1 / linkSteps per step
  EXPONENTIAL = 3,  // halves with every step
};

struct TesselConfig {
  TesselConfig();

  bool doSelect;             // process the text per section of the select list
  std::string selectFile;
  bool doDrop;               // drop the words of the drop list
  std::string dropFile;
  bool doInclude;            // keep only the words of the include list
  std::string includeFile;
  bool filterCharacters;     // delete the characters of the character list
  std::string characterFile;
  bool doReplace;            // apply the replacement rules
  std::string replaceFile;
  bool outputClean;          // write the filtered text
  bool outputPajek;          // write the ".net" file
  bool outputStatistics;     // write the ".stw.csv" and ".stp.csv" files
  bool printBom;             // start every written file with a UTF-8 byte-order mark
  int linkSteps;             // greatest distance, in words, of a link
  int strength;              // a LinkageStrength
  int minWordFreq;           // rarer words are not written
  double minPairFreq;        // lighter pairs are not written
  bool preserveOrder;        // false: a pair runs from the smaller to the greater word
  bool includeNumbers;       // false: words holding a digit are dropped
  bool linkUntilSentenceEnd; // links stop at sentence ends
  bool porter;               // Porter stemming
  bool chineseFilter;
  bool removePunct;
  bool keepCompounds;        // with removePunct: '-' and '/' stay
  bool seperateCompounds;    // with removePunct: '-' and '/' become a space
  bool filterEngIsEnding;    // "'s" becomes " is"
  bool filterEngEndings;     // "'m", "'re", "'ll", "'d", "n't" become words
  bool filterHtml;
  double memoryMegabytes;    // memory for the pair counts before they go to disk; 0: what the machine allows
};

// Whether the counter can work with the link settings: at least one step and
// one of the three strength methods.
bool hasValidLinkage(const TesselConfig& config);

// Logs the configuration at the start of an input file, one line per
// setting. Throws invalid_argument_error "Invalid configuration." after a
// level-5 line when the punctuation or link settings contradict each other.
void logConfig(const TesselConfig& config);

#endif
