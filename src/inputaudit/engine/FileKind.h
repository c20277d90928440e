// The four data files of one Tessel run as the auditor knows them. The value
// indexes the auditor's paths and tags every error it reports.
#ifndef CORVANE_INPUTAUDIT_ENGINE_FILEKIND_H
#define CORVANE_INPUTAUDIT_ENGINE_FILEKIND_H

namespace FileKind {

enum : int {
  WTG = 0,  // word-tag file: word, id, frequency
  PTG = 1,  // pair-tag file: two word ids, frequency
  WRD = 2,  // word file: word, frequency
  PR = 3,   // pair file: two words, frequency
};

const int COUNT = 4;

}  // namespace FileKind

#endif
