// The shortest distances from one word to every other, or from every word to
// one, along link direction, in a network that may leave some words out:
// Dijkstra's search, for every search's distances to the target (the
// distance table), and the deviation search's distances from the seed and
// to the target without the hubs.
#ifndef CORVANE_RELAYMAP_ENGINE_LIGHTESTDISTANCES_H
#define CORVANE_RELAYMAP_ENGINE_LIGHTESTDISTANCES_H

#include <vector>

class RelaymapGraph;

namespace lightestdistances {

enum class Direction { FromWord, ToWord };

// Fills `distances` (the largest finite double where there is no route) and,
// when given, `next` with the word after each on a lightest route (from the
// word: the word before it; -1 where none). Words marked in `leftOut` (when
// not empty) are never entered.
void search(const RelaymapGraph& graph, int word, Direction direction, const std::vector<bool>& leftOut,
            std::vector<double>& distances, std::vector<int>* next);

}  // namespace lightestdistances

#endif
