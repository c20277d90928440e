// The settings relaymaplib's option exchange file gives one run. Options the
// file does not name keep the console program's defaults: 20 links, weight
// 20.0 and 40 chains.
#ifndef CORVANE_RELAYMAP_BRIDGE_RELAYMAPJAVACONFIG_H
#define CORVANE_RELAYMAP_BRIDGE_RELAYMAPJAVACONFIG_H

#include <string>

struct RelaymapJavaConfig {
  std::string wtgFile;
  std::string ptgFile;
  std::string seedWord;
  std::string targetWord;  // empty: the network's most central word
  int maxPathSize = 20;
  double maxPathWeight = 20.0;
  int numberOfPaths = 40;
};

#endif
