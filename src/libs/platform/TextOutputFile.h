// An output file stream with the line ends of the suite's file formats: every
// '\n' written reaches the disk as CR LF, whatever platform we run on. The
// reported put position is the position in the file, so a byte-order mark can
// still be written at position 0.
#ifndef CORVANE_PLATFORM_TEXTOUTPUTFILE_H
#define CORVANE_PLATFORM_TEXTOUTPUTFILE_H

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace platform {

// Stream buffer that turns LF into CR LF on its way to a std::filebuf.
class CrlfFileBuf : public std::streambuf {
 public:
  CrlfFileBuf();
  ~CrlfFileBuf() override;
  CrlfFileBuf(const CrlfFileBuf&) = delete;
  CrlfFileBuf& operator=(const CrlfFileBuf&) = delete;

  bool open(const std::string& path, std::ios::openmode mode);
  bool isOpen() const { return file_.is_open(); }
  // Writes what is buffered and closes; false when either failed.
  bool close();

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;
  pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios::openmode which) override;

 private:
  bool drain();

  std::filebuf file_;
  std::vector<char> buffer_;
};

class TextOutputFile : public std::ostream {
 public:
  TextOutputFile();
  explicit TextOutputFile(const std::string& path,
                          std::ios::openmode mode = std::ios::out | std::ios::trunc);
  TextOutputFile(const TextOutputFile&) = delete;
  TextOutputFile& operator=(const TextOutputFile&) = delete;

  // Like std::ofstream::open: sets failbit when the file cannot be opened
  // (a folder never opens).
  void open(const std::string& path, std::ios::openmode mode = std::ios::out | std::ios::trunc);
  bool is_open() const { return buf_.isOpen(); }
  void close();

 private:
  CrlfFileBuf buf_;
};

}  // namespace platform

#endif
