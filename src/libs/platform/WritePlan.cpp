/*
 * Keeps the files read and the files written as two indexed lists and looks for an output that
 * leads to a file already in either. An entry's identity is taken when it is added, and clashOf
 * and findClash both compare through clashWith, inputs before outputs. A clash holds copies of the
 * two files, so it does not depend on the plan afterwards and can be passed to describe.
 */
#include "platform/WritePlan.h"

#include <algorithm>

namespace platform {

void WritePlan::Side::add(Entry entry) {
  // Taken before the push, so it is the place the entry is about to get.
  const std::size_t index = all.size();
  // The first file of a name stays the one a clash reports.
  byPath.emplace(entry.identity.resolved, index);
  // A file that does not exist is indexed by its resolved path alone. Two hard links differ in
  // path but share device and inode, so they meet here.
  if (entry.identity.exists) byFile.emplace(std::make_pair(entry.identity.device, entry.identity.inode), index);
  all.push_back(std::move(entry));
}

const WritePlan::Entry* WritePlan::Side::find(const PathIdentity& identity) const {
  std::size_t found = all.size();
  const auto byName = byPath.find(identity.resolved);
  if (byName != byPath.end()) found = byName->second;
  if (identity.exists) {
    const auto byIdentity = byFile.find(std::make_pair(identity.device, identity.inode));
    // Path and identity can lead to different entries; the one added first wins, so hits at 3 and
    // 1 give 1.
    if (byIdentity != byFile.end()) found = std::min(found, byIdentity->second);
  }
  // The pointer leads into the vector, so a later add may invalidate it.
  return found < all.size() ? &all[found] : nullptr;
}

void WritePlan::addInput(const std::string& path, const std::string& role) {
  if (!path.empty()) readSide.add(Entry{File{path, role}, identityOf(path), false});
}

void WritePlan::addProtected(const std::string& path, const std::string& role) {
  if (!path.empty()) readSide.add(Entry{File{path, role}, identityOf(path), true});
}

void WritePlan::addOutput(const std::string& path, const std::string& role) {
  if (path.empty()) return;
  writtenSide.add(Entry{File{path, role}, identityOf(path), false});
}

std::optional<WritePlan::Clash> WritePlan::clashWith(const Entry& output, const Side& inputs, const Side& outputs) {
  if (const Entry* input = inputs.find(output.identity)) return Clash{output.file, input->file, false};
  if (const Entry* other = outputs.find(output.identity)) return Clash{output.file, other->file, true};
  return std::nullopt;
}

std::optional<WritePlan::Clash> WritePlan::clashOf(const std::string& path, const std::string& role) const {
  if (path.empty()) return std::nullopt;
  return clashWith(Entry{File{path, role}, identityOf(path), false}, readSide, writtenSide);
}

std::optional<WritePlan::Clash> WritePlan::findClash() const {
  Side earlier;
  for (const Entry& output : writtenSide.entries()) {
    if (std::optional<Clash> clash = clashWith(output, readSide, earlier)) return clash;
    // An output joins only after its own check, as it would otherwise find itself. With outputs a,
    // b, a the third is reported against the first.
    earlier.add(output);
  }
  return std::nullopt;
}

std::vector<std::string> WritePlan::runFiles(const std::vector<std::string>& checked) const {
  std::vector<std::string> files;
  // Protected files sit among the inputs but are none of the run's.
  for (const Entry& input : readSide.entries()) {
    if (!input.isProtected) files.push_back(input.file.path);
  }
  for (const Entry& output : writtenSide.entries()) files.push_back(output.file.path);
  files.insert(files.end(), checked.begin(), checked.end());
  return files;
}

std::string WritePlan::describe(const Clash& clash) {
  std::string subject = clash.output.role;
  // Roles are plain ASCII nouns; only the first letter changes.
  if (!subject.empty() && subject[0] >= 'a' && subject[0] <= 'z') subject[0] = static_cast<char>(subject[0] - 'a' + 'A');
  return subject + " " + clash.output.path + " would overwrite the " + clash.other.role + " " + clash.other.path + ".";
}

}  // namespace platform
