// Byte-stream helpers. Bytes are compared by their unsigned values and
// classified through the fixed byte table, never through a locale.
#include "utils/StreamFunc.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

#include "exceptions/Assert.h"
#include "exceptions/IoErrors.h"
#include "platform/FileIdentity.h"
#include "utils/ByteClass.h"
#include "utils/Utf8Unit.h"

namespace {

typedef std::char_traits<char> Traits;

const std::size_t kProbeSize = 8;

// Whether the probe starts with the given bytes; a mark longer than what was
// read never matches.
bool startsWith(const unsigned char* probe, std::size_t size,
                std::initializer_list<unsigned char> mark) {
  if (size < mark.size()) return false;
  std::size_t i = 0;
  for (unsigned char byte : mark) {
    if (probe[i++] != byte) return false;
  }
  return true;
}

// Unmarked UTF-32: four or eight bytes, each group of four holding one code
// unit below 0x100 that is not NUL.
bool isUtf32Pattern(const unsigned char* probe, std::size_t size, bool bigEndian) {
  if (size != 4 && size != 8) return false;
  for (std::size_t i = 0; i < size; i += 4) {
    const unsigned char* g = probe + i;
    bool ok = bigEndian ? (g[0] == 0 && g[1] == 0 && g[2] == 0 && g[3] != 0)
                        : (g[0] != 0 && g[1] == 0 && g[2] == 0 && g[3] == 0);
    if (!ok) return false;
  }
  return true;
}

// Unmarked UTF-16: an even number of bytes, each pair one non-NUL code unit
// below 0x100.
bool isUtf16Pattern(const unsigned char* probe, std::size_t size, bool bigEndian) {
  if (size % 2 != 0) return false;
  for (std::size_t i = 0; i < size; i += 2) {
    bool ok = bigEndian ? (probe[i] == 0 && probe[i + 1] != 0)
                        : (probe[i] != 0 && probe[i + 1] == 0);
    if (!ok) return false;
  }
  return true;
}

// Unmarked UTF-8: no NUL, and every multi-byte sequence well-formed (no
// overlong forms, surrogates or values above U+10FFFF). Editors save UTF-8
// without a mark, so text that starts with "Über" must pass, while Latin-1
// letters, which are never followed by the right continuation bytes, must
// not. A sequence that the end of a full probe cuts off is judged by the
// bytes it has: the rest lies beyond what we look at. When the input itself
// ended, a cut sequence is broken.
bool isUtf8Start(const unsigned char* probe, std::size_t size, bool cutAllowed) {
  std::size_t i = 0;
  while (i < size) {
    if (probe[i] == 0) return false;
    const corvane::Utf8Lead lead = corvane::utf8Lead(probe[i]);
    if (lead.length == 0) return false;
    for (std::size_t k = 1; k < lead.length; ++k) {
      if (i + k >= size) return cutAllowed;
      if (!corvane::fitsUtf8Lead(lead, k, probe[i + k])) return false;
    }
    i += lead.length;
  }
  return true;
}

// Name and mark length from the byte-order mark, tested in a fixed order:
// UTF-32LE before UTF-16LE, since FF FE 00 00 starts with FF FE.
const char* matchMark(const unsigned char* probe, std::size_t size, std::size_t& markLength) {
  if (startsWith(probe, size, {0xEF, 0xBB, 0xBF})) { markLength = 3; return "UTF-8"; }
  if (startsWith(probe, size, {0x00, 0x00, 0xFE, 0xFF})) { markLength = 4; return "UTF-32BE"; }
  if (startsWith(probe, size, {0xFF, 0xFE, 0x00, 0x00})) { markLength = 4; return "UTF-32LE"; }
  if (startsWith(probe, size, {0xFE, 0xFF})) { markLength = 2; return "UTF-16BE"; }
  if (startsWith(probe, size, {0xFF, 0xFE})) { markLength = 2; return "UTF-16LE"; }
  if (size >= 4 && startsWith(probe, size, {0x2B, 0x2F, 0x76}) &&
      (probe[3] == 0x38 || probe[3] == 0x39 || probe[3] == 0x2B || probe[3] == 0x2F)) {
    // The last bits of the UTF-7 mark belong to the first character, so
    // the mark stays in the text.
    markLength = 0;
    return "UTF-7";
  }
  if (startsWith(probe, size, {0xF7, 0x64, 0x4C})) { markLength = 3; return "UTF-1"; }
  if (startsWith(probe, size, {0xDD, 0x73, 0x66, 0x73})) { markLength = 4; return "UTF-EBCDIC"; }
  if (startsWith(probe, size, {0x0E, 0xFE, 0xFF})) { markLength = 3; return "SCSU"; }
  if (startsWith(probe, size, {0xFB, 0xEE, 0x28})) {
    markLength = (size >= 4 && probe[3] == 0xFF) ? 4 : 3;
    return "BOCU-1";
  }
  if (startsWith(probe, size, {0x84, 0x31, 0x95, 0x33})) { markLength = 4; return "GB-18030"; }
  return nullptr;
}

// Guess for text without a mark; the empty string when there is none.
const char* guessUnmarked(const unsigned char* probe, std::size_t size) {
  if (isUtf32Pattern(probe, size, true)) return "UTF-32BE";
  if (isUtf32Pattern(probe, size, false)) return "UTF-32LE";
  if (isUtf16Pattern(probe, size, true)) return "UTF-16BE";
  if (isUtf16Pattern(probe, size, false)) return "UTF-16LE";
  if (isUtf8Start(probe, size, size == kProbeSize)) return "UTF-8";
  return "";
}

}  // namespace

void tagFile(exception_base& error, const std::string& fileName,
             const std::string& fileDescription) {
  if (!fileName.empty()) error << err_filename(fileName);
  if (!fileDescription.empty()) error << err_file_description(fileDescription);
}

std::string readEncodingProbe(std::istream& stream) {
  if (!stream.good()) {
    throw std::invalid_argument("Stream is not valid for reading.");
  }
  // A pipe cannot tell its position; it is read from where it stands.
  const std::streampos start = stream.tellg();
  if (start != std::streampos(-1) && start > std::streampos(0)) {
    throw std::invalid_argument(
        "Input stream must be at the beginning before calling getEncoding function.");
  }
  char probe[kProbeSize];
  stream.read(probe, kProbeSize);
  std::string bytes(probe, static_cast<std::size_t>(stream.gcount()));
  stream.clear();
  return bytes;
}

std::string encodingOfStart(const std::string& start, std::size_t& markLength) {
  markLength = 0;
  if (start.empty()) return "ASCII";
  const unsigned char* const probe = reinterpret_cast<const unsigned char*>(start.data());
  const std::size_t probeSize = start.size() < kProbeSize ? start.size() : kProbeSize;
  const char* name = matchMark(probe, probeSize, markLength);
  if (name == nullptr) {
    name = guessUnmarked(probe, probeSize);
    markLength = 0;
  }
  return name;
}

std::string getEncoding(std::istream& stream, bool skipBOM) {
  const std::string probe = readEncodingProbe(stream);
  if (probe.empty()) return "ASCII";  // still at position 0, nothing to seek

  std::size_t markLength = 0;
  const std::string name = encodingOfStart(probe, markLength);
  stream.seekg(skipBOM ? static_cast<std::streamoff>(markLength) : 0, std::ios::beg);
  return name;
}

bool readBOM(std::istream& in) {
  if (!in.good()) return false;
  if (in.peek() != 0xEF) return false;
  in.get();
  if (in.peek() == 0xBB) {
    in.get();
    if (in.peek() == 0xBF) {
      in.get();
      return true;
    }
    in.clear();  // the look-ahead may have met the end of the input
    in.putback(static_cast<char>(0xBB));
  }
  in.clear();
  in.putback(static_cast<char>(0xEF));
  return false;
}

bool writeBOM(std::ostream& out) {
  if (!out.good() || out.tellp() != std::streampos(0)) return false;
  out.put(static_cast<char>(0xEF));
  out.put(static_cast<char>(0xBB));
  out.put(static_cast<char>(0xBF));
  return out.good();
}

std::string readChar(std::istream& in) {
  std::string ch;
  readChar(in, ch);
  return ch;
}

void readChar(std::istream& in, std::string& ch) {
  CORVANE_ASSERT(in);
  ch.clear();
  if (!in.good()) return;
  char lead;
  if (!in.get(lead)) return;
  ch.push_back(lead);
  // The lead byte is not examined: every continuation byte that follows
  // belongs to this character, however many there are.
  for (;;) {
    Traits::int_type next = in.peek();
    if (Traits::eq_int_type(next, Traits::eof()) || !corvane::isContinuationByte(Traits::to_char_type(next))) {
      break;
    }
    ch.push_back(Traits::to_char_type(in.get()));
  }
}

void readWhitespace(std::istream& in, std::string& whitespace) {
  CORVANE_ASSERT(in);
  whitespace.clear();
  for (;;) {
    Traits::int_type next = in.peek();
    if (Traits::eq_int_type(next, Traits::eof()) || !corvane::isSpaceByte(Traits::to_char_type(next))) {
      break;
    }
    whitespace.push_back(Traits::to_char_type(in.get()));
  }
  CORVANE_ASSERT(in);
}

// The stream's own string extraction would classify whitespace by the
// stream's locale; this does the same extraction with the fixed byte table.
void readWord(std::istream& in, std::string& word) {
  word.clear();
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return;
  }
  if (in.tie() != nullptr) in.tie()->flush();

  std::streambuf* buffer = in.rdbuf();
  Traits::int_type next = buffer->sgetc();
  while (!Traits::eq_int_type(next, Traits::eof()) && corvane::isSpaceByte(Traits::to_char_type(next))) {
    next = buffer->snextc();
  }
  if (Traits::eq_int_type(next, Traits::eof())) {
    in.setstate(std::ios::eofbit | std::ios::failbit);
    return;
  }

  std::streamsize limit = in.width() > 0 ? in.width() : std::numeric_limits<std::streamsize>::max();
  std::ios::iostate state = std::ios::goodbit;
  while (static_cast<std::streamsize>(word.size()) < limit) {
    word.push_back(Traits::to_char_type(next));
    next = buffer->snextc();
    if (Traits::eq_int_type(next, Traits::eof())) {
      state |= std::ios::eofbit;
      break;
    }
    if (corvane::isSpaceByte(Traits::to_char_type(next))) break;
  }
  in.width(0);
  in.setstate(state);
}

bool readTextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) {
    line.clear();
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool canOpenFile(std::string fileName) {
  // A folder "opens" for reading with libstdc++, and reading it fails later.
  if (platform::isFolder(fileName)) return false;
  // A pipe is not opened to test it: closing it again could leave its writer
  // without a reader before the real reading begins.
  if (platform::isPipe(fileName)) return platform::mayRead(fileName);
  errno = 0;
  std::ifstream file(fileName, std::ios::in);
  if (!file.is_open()) return errno == ENOMEM;
  file.close();
  return true;
}

void openToRead(std::ifstream& in, const std::string& fileName, std::ios::openmode mode) {
  // The C library's open allocates the stream's FILE: a failure for want of
  // memory leaves ENOMEM.
  errno = 0;
  in.open(fileName, mode);
  if (!in.is_open() && errno == ENOMEM) throw std::bad_alloc();
}

void checkOpenedFile(const std::basic_ios<char>& stream, const std::string& fileName,
                     const std::string& fileDescription) {
  if (stream.good() && !platform::isFolder(fileName)) return;
  file_open_error error;
  tagFile(error, fileName, fileDescription);
  BOOST_THROW_EXCEPTION(error);
}

void checkWrittenFile(const std::ostream& stream, const std::string& fileName,
                      const std::string& fileDescription) {
  if (stream.good()) return;
  file_write_error error;
  tagFile(error, fileName, fileDescription);
  BOOST_THROW_EXCEPTION(error);
}

void throwWhenBad(std::ios& stream) { stream.exceptions(stream.exceptions() | std::ios::badbit); }

ThrowWhenBadScope::ThrowWhenBadScope(std::ios& stream) : stream(stream), mask(stream.exceptions()) {
  throwWhenBad(stream);
}

ThrowWhenBadScope::~ThrowWhenBadScope() {
  try {
    stream.exceptions(mask);
  } catch (...) {
    // The stream is bad, and the error that made it so is on its way.
  }
}

void markBad(std::ios& stream) {
  const std::ios::iostate mask = stream.exceptions();
  stream.exceptions(std::ios::goodbit);
  stream.setstate(std::ios::badbit);
  try {
    // Sets the mask back, then throws for the bad state: the error the
    // caller passes on is the one to see.
    stream.exceptions(mask);
  } catch (...) {
  }
}

void rethrowReadFailure(const std::string& fileName, const std::string& fileDescription) {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    read_error error("Out of memory while reading the file.");
    tagFile(error, fileName, fileDescription);
    BOOST_THROW_EXCEPTION(error);
  } catch (const std::ios_base::failure& failure) {
    read_error error("The file could not be read.");
    tagFile(error, fileName, fileDescription);
    error << err_text(failure.code().message());
    BOOST_THROW_EXCEPTION(error);
  }
}
