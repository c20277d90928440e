// The system log's file as its handler writes it. Each flushed line is
// appended in one write to the log at its path, reopened first when another
// run has moved the log aside since this one opened it: a line that landed in
// the older log would be lost at the next rotation. Lines wait in memory
// until the run has named its files (platform::RunFiles), and none is
// written when the log is, links followed, one of them: no run writes into
// a file it reads or writes, the log included.
#ifndef CORVANE_LOG_SYSTEMLOGFILE_H
#define CORVANE_LOG_SYSTEMLOGFILE_H

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>

#include "platform/RunFiles.h"
#include "platform/TextOutputFile.h"

class SystemLogFile : public std::streambuf {
 public:
  // Opens the log at `path` for appending; the caller holds the log's lock,
  // so that no other run moves it aside meanwhile. isOpen() tells whether it
  // opened.
  explicit SystemLogFile(const std::string& path);
  // Writes what still waits, where it may.
  ~SystemLogFile() override;

  SystemLogFile(const SystemLogFile&) = delete;
  SystemLogFile& operator=(const SystemLogFile&) = delete;

  bool isOpen() const { return file != nullptr; }

  // Writes what waits whether or not the run has named its files: the run is
  // ending. Every file it named is checked first.
  void finish();

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  // Opens the log at the path as it is now; false when it does not open, and
  // when the path is a link to nothing: no file is made through a link.
  bool open();
  // Reopens the log when the file at its path is no longer the one open.
  void reopenWhenMoved();
  // Appends what waits, unless the log is one of the run's files.
  bool writeWaiting();

  std::string path;
  std::unique_ptr<platform::TextOutputFile> file;
  platform::PathIdentity opened;
  std::string waiting;
  // The log turned out to be a file of the run: nothing more is written.
  bool refused;
  // How many of the run's files the open log was compared with.
  std::size_t compared;
};

#endif
