// Every record corvane::PajekReader takes from a text, each with its fields
// joined by one separator, and the refusal that ended it, if any, for the
// self-checks and the fuzz target to compare.
#ifndef CORVANE_TESTS_SUPPORT_PAJEKRECORDS_H
#define CORVANE_TESTS_SUPPORT_PAJEKRECORDS_H

#include <sstream>
#include <string>
#include <vector>

#include "exceptions/IoErrors.h"
#include "utils/PajekReader.h"

namespace corvane_test {

struct PajekRecords {
  std::vector<std::string> vertices;
  std::vector<std::string> arcs;
  // Whether a read after the last record still found nothing.
  bool endStays = true;
  // The message of the parsing_error that ended the reading, if one did.
  std::string refused;
};

// Without `withVertices` only the arcs are asked for. Fields never hold a
// blank or a tab, so a tab as `separator` keeps records apart unambiguously.
// `numbering` names the vertices, as a program's reader does.
inline PajekRecords readPajekRecords(const std::string& text, bool withVertices = true, char separator = '\t',
                                     corvane::VertexNumbering numbering = &corvane::VertexNumber::digitsByValue) {
  std::istringstream in(text);
  PajekRecords found;
  std::string first;
  std::string second;
  std::string third;
  try {
    corvane::PajekReader network(in, numbering);
    while (withVertices && network.nextVertex(first, second)) found.vertices.push_back(first + separator + second);
    while (network.nextArc(first, second, third)) found.arcs.push_back(first + separator + second + separator + third);
    found.endStays = !network.nextVertex(first, second) && !network.nextArc(first, second, third) && first.empty();
  } catch (const parsing_error& error) {
    found.refused = error.what();
  }
  return found;
}

}  // namespace corvane_test

#endif
