// An output file stream with the line ends of the suite's file formats: every
// '\n' written reaches the disk as CR LF, whatever platform we run on. An
// output is replaced whole when it is closed without error, or with the other
// outputs of its ReplacementSet, and left as it was otherwise
// (FileReplacement); a log is written in place, so that a log cut short still
// tells what happened. The reported put position is the position in the
// file, so a byte-order mark can still be written at position 0. When the
// file could not be opened or written, error() gives the system's reason.
#ifndef CORVANE_PLATFORM_TEXTOUTPUTFILE_H
#define CORVANE_PLATFORM_TEXTOUTPUTFILE_H

#include <ostream>
#include <string>
#include <vector>

#include "platform/FileReplacement.h"

namespace platform {

// How the bytes of a file reach it.
enum class Placement {
  // An output: written beside and put in place when closed without error
  // (in a set: when the set is committed). A FIFO, a device or a descriptor
  // path such as /dev/stdout is written in place.
  kWhole,
  // A log: the file itself, emptied or appended to.
  kInPlace,
};

// Stream buffer that turns LF into CR LF on its way to a file descriptor.
// Appending, every flush is one write, so that the lines of processes that
// append to one file never mix within a line.
class CrlfFileBuf : public std::streambuf {
 public:
  CrlfFileBuf();
  // An output not closed is abandoned; a log is closed.
  ~CrlfFileBuf() override;
  CrlfFileBuf(const CrlfFileBuf&) = delete;
  CrlfFileBuf& operator=(const CrlfFileBuf&) = delete;

  bool open(const std::string& path, std::ios::openmode mode, Placement placement);
  bool isOpen() const { return fd_ >= 0; }
  // Writes what is buffered and closes; an output reaches the disk and takes
  // its place now, or is handed to its set. False when anything failed (an
  // output then stays as it was).
  bool close();
  // Closes without completing: an output stays as it was.
  void abandon();
  // The system's error number of the first failure since open(), 0 when
  // there was none or the system gave none.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;
  pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios::openmode which) override;

 private:
  // Moves the put area, with CR LF for each LF, to the bytes to write.
  void drain();
  bool writePending();
  bool closeDescriptor();
  // Notes the first failure's error number.
  void noteError(int error);

  int fd_;
  bool appending_;
  bool failed_;
  int error_;
  std::vector<char> buffer_;
  std::string pending_;
  FileReplacement replacement_;
};

class TextOutputFile : public std::ostream {
 public:
  TextOutputFile();
  explicit TextOutputFile(const std::string& path, std::ios::openmode mode = std::ios::out | std::ios::trunc,
                          Placement placement = Placement::kWhole);
  TextOutputFile(const TextOutputFile&) = delete;
  TextOutputFile& operator=(const TextOutputFile&) = delete;

  // Like std::ofstream::open: sets failbit when the file cannot be opened
  // (a folder never opens). Appending always writes in place.
  void open(const std::string& path, std::ios::openmode mode = std::ios::out | std::ios::trunc,
            Placement placement = Placement::kWhole);
  bool is_open() const { return buf_.isOpen(); }
  // Completes the file: an output whose writing failed (the stream not good)
  // is abandoned instead. Sets failbit when the file is not complete.
  void close();
  // Why the file did not open or was not written: the system's error number
  // (errno), or 0 when it gave none (TextOutputFile::error).
  int error() const { return buf_.error(); }

 private:
  CrlfFileBuf buf_;
};

}  // namespace platform

#endif
