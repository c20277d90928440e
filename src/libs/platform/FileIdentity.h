// What a path names on this platform: a folder, or the same file as another
// path. Every check that a folder is not a file, and that an output does not
// overwrite an input, goes through here.
#ifndef CORVANE_PLATFORM_FILEIDENTITY_H
#define CORVANE_PLATFORM_FILEIDENTITY_H

#include <string>

namespace platform {

// True when the path names an existing folder (a link to one counts). Never throws.
bool isFolder(const std::string& path);

// True when the path names a pipe: a FIFO, or /dev/stdin or a process
// substitution standing for one. Its bytes can be read once only, and a
// reader that opens and closes it to test it may leave its writer without a
// reader. Never throws.
bool isPipe(const std::string& path);

// Whether this process may read the path, by its permissions alone, without
// opening it. Never throws.
bool mayRead(const std::string& path);

// The absolute path a write to `path` would reach: every link on the way
// followed, the last one too even when what it points at does not exist yet,
// "." and ".." taken as the folders they name. Parts that do not exist are
// kept as spelt. Never throws; a path that cannot be examined comes back as
// its absolute, normalised spelling.
std::string resolvedPath(const std::string& path);

// resolvedPath, and whether a link on the way is the name of an open
// descriptor (namesDescriptor), from one walk along the path.
std::string resolvedPath(const std::string& path, bool& namesDescriptor);

// True when the path itself, or the link its last part leads through, is the
// name of a descriptor (/dev/stdout, /dev/fd/3, /proc/self/fd/1): the file
// and the position behind it are whoever opened it, not a file of ours to
// replace. A file inside a folder reached through one (/dev/fd/3/m.txt) and
// other paths under /dev and /proc (/dev/shm, /proc/self/cwd) name what they
// lead to. Never throws.
bool namesDescriptor(const std::string& path);

// Where a write to a path would land, and which file is there now: taken
// once per path, so that a long list of files can be compared without
// examining each path again for every other.
struct PathIdentity {
  std::string resolved;  // resolvedPath
  bool exists = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
};

PathIdentity identityOf(const std::string& path);

// True when writing to one path would write the file the other names: by
// resolved path, or by file identity when both exist (hard links). So an
// output that is a dangling link to another output, or two spellings of one
// new file, count as the same. Never throws.
bool sameTarget(const PathIdentity& first, const PathIdentity& second);
bool sameTarget(const std::string& first, const std::string& second);

}  // namespace platform

#endif
