// What a replaced output keeps of the earlier file besides its bytes, bits
// and owner: its extended attributes, its access control list among them
// (system.posix_acl_access). Read from the earlier file before the new one
// is made, so that the new one is never wider open than the earlier, even
// for a moment.
#ifndef CORVANE_PLATFORM_FILEATTRIBUTES_H
#define CORVANE_PLATFORM_FILEATTRIBUTES_H

#include <string>
#include <utility>
#include <vector>

namespace platform {

class FileAttributes {
 public:
  // Every extended attribute of the file at `path` this process may read;
  // none where the file system keeps none.
  static FileAttributes of(const std::string& path);

  // The permission bits a copy of a file of `mode` is made with: with an
  // access control list, the owning group's bits are the rights the list
  // gives that group (its group entry within its mask), never the mask
  // alone, which the file's mode shows in their place, nor the entry alone.
  // The copy has the earlier bits back once the list is copied (copyTo).
  unsigned creationMode(unsigned mode) const;

  // Gives the open file every attribute this process may set; one that
  // cannot be set is left out. False, with errno set, when the access
  // control list is among those left out: the file then keeps
  // creationMode's bits.
  bool copyTo(int fd) const;

 private:
  std::vector<std::pair<std::string, std::string>> attributes;
  // The access control list, or nullptr.
  const std::string* accessList() const;
};

}  // namespace platform

#endif
