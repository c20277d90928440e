#include "streamfilters/FilterPipeline.h"

#include <exception>
#include <istream>
#include <ostream>
#include <thread>

#include "platform/StopSignals.h"
#include "platform/ThreadStart.h"
#include "streamfilters/BytePipe.h"
#include "streamfilters/StreamFilter.h"

namespace corvane {

namespace {

// One stage of a running pipeline: where it reads and writes, and what it
// threw. It ends its pipes whatever happens, so that no neighbour waits for
// it for ever: the writer before it drops what it still writes, the reader
// after it meets the end of the stream.
struct Stage {
  StreamFilter* filter = nullptr;
  std::streambuf* input = nullptr;
  std::streambuf* output = nullptr;
  BytePipe* inputPipe = nullptr;
  BytePipe* outputPipe = nullptr;
  std::exception_ptr error;

  void run() {
    try {
      std::istream in(input);
      std::ostream out(output);
      filter->filter(in, out);
    } catch (...) {
      error = std::current_exception();
    }
    end();
  }

  void end() {
    if (inputPipe != nullptr) inputPipe->reader().abandon();
    if (outputPipe != nullptr) outputPipe->writer().close();
  }
};

// The stages from input to output, where output is either a stream buffer
// (the last stage then runs on the calling thread) or a pipe read by
// `consume` on the calling thread.
void runStages(const std::vector<std::shared_ptr<StreamFilter>>& stages, std::streambuf& input,
               std::streambuf* output, const std::function<void(std::istream&)>* consume) {
  const std::size_t count = stages.size();
  // One pipe between every two stages, and one to the consumer.
  const std::size_t pipeCount = consume != nullptr ? count : count - 1;
  std::vector<std::unique_ptr<BytePipe>> pipes;
  for (std::size_t i = 0; i < pipeCount; ++i) pipes.emplace_back(new BytePipe);
  std::vector<Stage> plan(count);
  for (std::size_t i = 0; i < count; ++i) {
    Stage& stage = plan[i];
    stage.filter = stages[i].get();
    stage.inputPipe = i > 0 ? pipes[i - 1].get() : nullptr;
    stage.outputPipe = i < pipeCount ? pipes[i].get() : nullptr;
    stage.input = i > 0 ? static_cast<std::streambuf*>(&stage.inputPipe->reader()) : &input;
    stage.output = i < pipeCount ? static_cast<std::streambuf*>(&stage.outputPipe->writer()) : output;
  }
  // The stages that get threads: all but the last one when it writes to the
  // caller's buffer.
  const std::size_t threaded = consume != nullptr ? count : count - 1;

  std::vector<std::thread> threads;
  std::size_t started = 0;
  try {
    // A stop from outside is this thread's to take: it writes the outputs.
    const platform::StopSignalsBlocked blocked;
    for (; started < threaded; ++started) platform::startThread(threads, [&plan, started] { plan[started].run(); });
  } catch (...) {
    // No thread for this stage and the ones after it: they end at once,
    // with the error of the first of them.
    plan[started].error = std::current_exception();
    for (std::size_t i = started; i < threaded; ++i) plan[i].end();
  }

  std::exception_ptr consumerError;
  if (started < threaded) {
    if (consume != nullptr) {
      pipes.back()->reader().abandon();
    } else {
      plan[count - 1].end();
    }
  } else if (consume != nullptr) {
    try {
      std::istream in(&pipes.back()->reader());
      (*consume)(in);
    } catch (...) {
      consumerError = std::current_exception();
    }
    pipes.back()->reader().abandon();
  } else {
    plan[count - 1].run();
  }
  for (std::thread& thread : threads) thread.join();
  for (const Stage& stage : plan) {
    if (stage.error) std::rethrow_exception(stage.error);
  }
  if (consumerError) std::rethrow_exception(consumerError);
}

}  // namespace

void runFilterPipeline(const std::vector<std::shared_ptr<StreamFilter>>& stages, std::streambuf& input,
                       std::streambuf& output) {
  if (stages.empty()) {
    std::istream in(&input);
    std::ostream out(&output);
    if (in.peek() != std::char_traits<char>::eof()) out << &input;
    return;
  }
  runStages(stages, input, &output, nullptr);
}

void runFilterPipeline(const std::vector<std::shared_ptr<StreamFilter>>& stages, std::streambuf& input,
                       const std::function<void(std::istream&)>& consume) {
  if (stages.empty()) {
    std::istream in(&input);
    consume(in);
    return;
  }
  runStages(stages, input, nullptr, &consume);
}

}  // namespace corvane
