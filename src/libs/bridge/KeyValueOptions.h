// Reader of the bridges' key/value option exchange files: one option a line,
// its name, white space, and the rest of the line as its value.
#ifndef CORVANE_BRIDGE_KEYVALUEOPTIONS_H
#define CORVANE_BRIDGE_KEYVALUEOPTIONS_H

#include <functional>
#include <string>

// Where a value ends: at the first LF, FF or CR (the break stays for the next
// name), or at the next LF, which is consumed.
enum class ValueEnd { AnyLineBreak, LineFeed };

// Hands every (name, value) pair, both trimmed, to `apply` in file order. A
// UTF-8 byte-order mark at the start is skipped. A file that cannot be opened
// (missing, unreadable, a folder) throws file_open_error tagged with its name.
void readKeyValueOptions(const std::string& path, ValueEnd valueEnd,
                         const std::function<void(const std::string&, const std::string&)>& apply);

// The same, handing every pair to a front end's own setter: the whole of a
// key/value front end's readConfig.
template <class FrontEnd>
void readKeyValueOptions(const std::string& path, ValueEnd valueEnd, FrontEnd& frontEnd,
                         void (FrontEnd::*setter)(std::string, std::string)) {
  readKeyValueOptions(path, valueEnd, [&frontEnd, setter](const std::string& key, const std::string& value) {
    (frontEnd.*setter)(key, value);
  });
}

// Option values as the bridges read them, locale-independently: a number
// that does not parse counts as 0, a flag is set only by "true" (any case).
int optionInt(const std::string& value);
double optionDouble(const std::string& value);
bool optionBool(const std::string& value);

#endif
