// The writer's minimums and the one rule that applies them: a word is kept
// when its frequency reaches the word minimum, a pair when both its words are
// kept and its weight reaches the pair minimum. The writer, its graph filter
// and the merge of spilled pair counts all decide by it.
#ifndef CORVANE_TESSEL_ENGINE_FREQUENCYMINIMUMS_H
#define CORVANE_TESSEL_ENGINE_FREQUENCYMINIMUMS_H

struct FrequencyMinimums {
  int minWordFreq = 0;
  double minPairFreq = 0.0;

  bool keepsWord(int frequency) const { return frequency >= minWordFreq; }
  // A weight that is not a number fails.
  bool keepsWeight(double weight) const { return weight >= minPairFreq; }
  // Whether the words are kept is keepsWord's answer for each, however the
  // caller has it at hand.
  bool keepsPair(bool sourceKept, bool targetKept, double weight) const {
    return sourceKept && targetKept && keepsWeight(weight);
  }
};

#endif
