// One input of a comparison held in memory: the whole file read as UTF-8
// (any recognised encoding converted, the byte-order mark dropped), and a
// stream that reads the text back in place.
#ifndef CORVANE_DEVSCORE_ENGINE_INPUTTEXT_H
#define CORVANE_DEVSCORE_ENGINE_INPUTTEXT_H

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

class InputText {
 public:
  // Throws the errors of reading the file (file_open_error, read_error, ...).
  explicit InputText(const std::string& path);

  InputText(const InputText&) = delete;
  InputText& operator=(const InputText&) = delete;

  // The text from its start; one reader at a time.
  std::istream& stream() { return in; }

  // Line ends in the text: a bound on the number of records it holds.
  std::size_t lineCount() const;

 private:
  // Appends what is written to a string that grows as strings do.
  class Sink : public std::streambuf {
   public:
    explicit Sink(std::string& text) : text(text) {}

   protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;

   private:
    std::string& text;
  };

  // Reads the string in place.
  class Source : public std::streambuf {
   public:
    void reset(std::string& text) { setg(&text[0], &text[0], &text[0] + text.size()); }
  };

  std::string text;
  Source source;
  std::istream in;
};

#endif
