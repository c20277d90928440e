// The platform checks' view of a folder: made fresh for one check, and the
// names in it, so that a check can tell what an output left beside itself.
#ifndef CORVANE_TESTS_LIBS_PLATFORM_FOLDERENTRIES_H
#define CORVANE_TESTS_LIBS_PLATFORM_FOLDERENTRIES_H

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform_test {

inline std::string freshFolder(const std::string& name) {
  ::mkdir(name.c_str(), 0755);
  return name;
}

// The names in a folder, sorted.
inline std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform_test

#endif
