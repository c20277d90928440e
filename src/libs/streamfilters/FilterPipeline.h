// Runs a chain of stream filters with every stage on a thread of its own,
// connected by bounded pipes: each filter reads exactly the bytes it would
// read from its predecessor's whole output, in the same order, so the result
// is the one running the filters one after the other gives, while the stages
// work at the same time and no stage's whole output is ever held in memory.
#ifndef CORVANE_STREAMFILTERS_FILTERPIPELINE_H
#define CORVANE_STREAMFILTERS_FILTERPIPELINE_H

#include <functional>
#include <istream>
#include <memory>
#include <streambuf>
#include <vector>

class StreamFilter;

namespace corvane {

// Filters `input` through the stages in order into `output`. The last stage
// runs on the calling thread, the others on threads of their own; each stage
// sees the stream operations a filter may use (reading, telling the read
// position, putting back what it just read, writing). Stages must share no
// state. When a stage throws, the pipeline drains and, once every thread has
// ended, the exception of the earliest stage that threw is thrown on.
void runFilterPipeline(const std::vector<std::shared_ptr<StreamFilter>>& stages, std::streambuf& input,
                       std::streambuf& output);

// The same, with every stage on a thread of its own and the last stage's
// output read by `consume` on the calling thread while it is written. An
// exception of a stage comes first, then one of `consume`.
void runFilterPipeline(const std::vector<std::shared_ptr<StreamFilter>>& stages, std::streambuf& input,
                       const std::function<void(std::istream&)>& consume);

}  // namespace corvane

#endif
