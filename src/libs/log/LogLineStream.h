// An output stream whose lines become log messages: where a console program
// writes text to a console stream, its bridge hands the engine one of these,
// since nobody reads a Java host's standard streams.
#ifndef CORVANE_LOG_LOGLINESTREAM_H
#define CORVANE_LOG_LOGLINESTREAM_H

#include <ostream>
#include <streambuf>
#include <string>

class LogLineStream : public std::ostream {
 public:
  // Every non-empty line (one trailing CR dropped) is logged at `level` when
  // its line end is written; a last line without one when the stream ends.
  explicit LogLineStream(int level);
  ~LogLineStream() override;

  LogLineStream(const LogLineStream&) = delete;
  LogLineStream& operator=(const LogLineStream&) = delete;

 private:
  class Lines : public std::streambuf {
   public:
    explicit Lines(int level) : level(level) {}
    void finish();

   protected:
    int_type overflow(int_type c) override;

   private:
    void emit();

    int level;
    std::string line;
  };

  Lines lines;
};

#endif
