/*
 * Builds the path from the environment, with the password database as the last resort for the home
 * folder; relative values are passed over at each step.
 */
#include "platform/StateDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  // pw_dir lies in storage that a later getpwuid may overwrite; the return copies it.
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
  return std::string();
}

// Stops at one character, so "/var//" becomes "/var" but "/" stays "/".
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string userStateDirectory() {
  // The base-directory rule ignores relative values.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return withoutTrailingSlash(state);
  const std::string home = homeDirectory();
  if (home.empty()) return std::string();
  return withoutTrailingSlash(home) + "/.local/state";
}

}  // namespace platform
