// The candidate steps of the central-word passes as free functions: measure a
// run of vertices with a bounded distance sum each and keep those of the
// widest reach, and find the smallest sum among them.
#ifndef CORVANE_RELAYMAP_ENGINE_WIDESTREACH_H
#define CORVANE_RELAYMAP_ENGINE_WIDESTREACH_H

#include <utility>
#include <vector>

class RelaymapGraph;

// (vertex, bounded distance sum) in the order the vertices were examined.
typedef std::vector<std::pair<int, double>> CandidateList;

// Replaces candidates with the vertices of the widest reach within `limit`
// settled vertices, each with its sum, in the given order.
void collectWidestReach(int first, int last, int limit, CandidateList& candidates, const RelaymapGraph& graph);
void collectWidestReach(std::vector<int> vertices, int limit, CandidateList& candidates,
                        const RelaymapGraph& graph);

// The position of the smallest sum (the first of equal sums), -1 when empty.
int indexOfSmallestSum(const CandidateList& candidates);

#endif
