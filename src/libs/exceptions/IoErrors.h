// Errors of reading, writing, opening and parsing. Every base is virtual, so a
// file_write_error holds one exception_base and one message even though it is
// both a file_error and a write_error; the most-derived constructor alone sets
// that message, the intermediate bases leave it alone.
#ifndef CORVANE_EXCEPTIONS_IOERRORS_H
#define CORVANE_EXCEPTIONS_IOERRORS_H

#include <string>
#include <utility>

#include "exceptions/ExceptionBase.h"

struct io_error : virtual exception_base {
  io_error() : exception_base("IO error") {}
  explicit io_error(std::string message) : exception_base(std::move(message)) {}
};

struct file_error : virtual io_error {
  file_error() : exception_base("File IO error") {}
};

// Deliberately not a file_error: handlers tell "could not open" apart.
struct file_open_error : virtual io_error {
  file_open_error() : exception_base("Failed to open file") {}
};

struct write_error : virtual io_error {
  write_error() : exception_base("Write error") {}
};

// GCC 12 with the sanitizers misplaces the write_error base when it inlines
// this class's copy into Boost's exception clone and warns of an access out
// of bounds; the layout is sound (the sanitizers run clean on it).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
struct file_write_error : virtual file_error, virtual write_error {
  file_write_error() : exception_base("File write error") {}
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

struct read_error : virtual io_error {
  read_error() : exception_base("Read error") {}
  explicit read_error(std::string message) : exception_base(std::move(message)) {}
};

// Always says what could not be parsed, so there is no default message.
struct parsing_error : virtual read_error {
  explicit parsing_error(std::string message) : exception_base(std::move(message)) {}
};

#endif
