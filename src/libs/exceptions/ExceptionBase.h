// Root of the suite's error hierarchy, the detail tags every error can carry,
// and the two argument errors. Facts about an error live in Boost's detail
// container, never in members: a thrown copy default-constructs the virtual
// root, so a member would arrive empty at the handler.
#ifndef CORVANE_EXCEPTIONS_EXCEPTIONBASE_H
#define CORVANE_EXCEPTIONS_EXCEPTIONBASE_H

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include <boost/core/demangle.hpp>
#include <boost/exception/exception.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>
#include <boost/throw_exception.hpp>

// Tag types: their names identify the details in Boost's diagnostic text.
struct tag_message;
struct tag_filename;
struct tag_file_description;
struct tag_source_encoding;
struct tag_target_encoding;
struct tag_text;
struct tag_unicode_value;
struct tag_error_count;

// The entries attached with `error << err_filename(name)` and read with
// boost::get_error_info<err_filename>(error).
typedef boost::error_info<tag_message, std::string> err_message;
typedef boost::error_info<tag_filename, std::string> err_filename;
typedef boost::error_info<tag_file_description, std::string> err_file_description;
typedef boost::error_info<tag_source_encoding, std::string> err_source_encoding;
typedef boost::error_info<tag_target_encoding, std::string> err_target_encoding;
typedef boost::error_info<tag_text, std::string> err_text;
typedef boost::error_info<tag_unicode_value, std::uint32_t> err_unicode_value;
typedef boost::error_info<tag_error_count, std::uint32_t> err_error_count;

struct exception_base : virtual boost::exception, virtual std::exception {
  exception_base() {}

  explicit exception_base(std::string message) { *this << err_message(std::move(message)); }

  ~exception_base() noexcept override {}

  // The attached message, or the name of the object's run-time type.
  const char* what() const noexcept override {
    if (const std::string* message = boost::get_error_info<err_message>(*this)) {
      return message->c_str();
    }
    return typeName(typeid(*this));
  }

 private:
  // Demangled names are kept for the life of the process, so the pointer
  // what() hands out stays valid; the set of types is small and fixed.
  static const char* typeName(const std::type_info& type) noexcept {
    try {
      static std::map<std::type_index, std::string> names;
      auto found = names.find(std::type_index(type));
      if (found == names.end()) {
        found = names.emplace(std::type_index(type), boost::core::demangle(type.name())).first;
      }
      return found->second.c_str();
    } catch (...) {
      return type.name();
    }
  }
};

struct invalid_argument_error : virtual exception_base {
  invalid_argument_error() : exception_base("Invalid argument") {}
  explicit invalid_argument_error(std::string message) : exception_base(std::move(message)) {}
};

// Describes the failed conversion by its encoding tags; its message is fixed.
struct invalid_conversion_error : virtual invalid_argument_error {
  invalid_conversion_error() : exception_base("Invalid conversion") {}
};

#endif
