// What a path names on this platform: a folder, or the same file as another
// path. Every check that a folder is not a file, and that an output does not
// overwrite an input, goes through here.
#ifndef CORVANE_PLATFORM_FILEIDENTITY_H
#define CORVANE_PLATFORM_FILEIDENTITY_H

#include <string>

namespace platform {

// True when the path names an existing folder (a link to one counts). Never throws.
bool isFolder(const std::string& path);

// True when both paths name one existing file, however each is spelt
// (relative or absolute, "./", "..", links, hard links). False when either
// does not exist or cannot be examined. Never throws.
bool sameFile(const std::string& first, const std::string& second);

}  // namespace platform

#endif
