// Tells whether the chain search's heap, where it chose between entries of
// equal priority, chose in a way that could change the list: if it never did,
// every search that pops a cheapest entry at each step lists the same chains
// in the same order, whatever its heap did with equal priorities.
//
// A stretch of choices starts with a pop that leaves an entry of its own
// priority behind and lasts until every entry at or below that priority has
// left; outside the stretches each pop is the only cheapest entry. Within a
// stretch the entries leave in some order, but what each one pushes depends
// only on the bound, so the stretch as a whole pushes the same children in
// any order, unless it tightens the bound (the entries after that push
// fewer), and it lists its chains in the order it accepted them, which
// matters once it accepts two. A search that also holds partial chains that
// can never be completed makes, among the others, the choices of a search
// without them: those chains change neither the bound nor the list.
#ifndef CORVANE_RELAYMAP_ENGINE_TIEWATCH_H
#define CORVANE_RELAYMAP_ENGINE_TIEWATCH_H

#include "relaymap/engine/NodeHeap.h"

class TieWatch {
 public:
  // After each pop: `priority` is the popped entry's, `rest` the heap without it.
  void popped(double priority, const NodeHeap& rest) {
    if (open && priority > level) open = false;
    if (!open && !rest.empty() && rest.topPriority() == priority) {
      open = true;
      level = priority;
      acceptedInStretch = 0;
    }
  }

  // After a chain was accepted; `tightensBound` when it was the last wanted one.
  void accepted(bool tightensBound) {
    if (open && (++acceptedInStretch > 1 || tightensBound)) matters = true;
  }

  bool choiceMatters() const { return matters; }

  // Whether the open stretch accepted two chains: they weigh the same, and
  // where the search had accepted no more than the wanted number by then,
  // both are listed in the order the heap gives them.
  bool twoAccepted() const { return open && acceptedInStretch > 1; }

 private:
  bool open = false;
  double level = 0.0;
  int acceptedInStretch = 0;
  bool matters = false;
};

#endif
