// Batches of items passed from one thread to another in order: the producer
// fills a batch and hands it over, the consumer takes the batches until the
// producer closes. At most a few batches are on their way at a time, and the
// consumer's spent batches go back to be filled again, so that a long run
// allocates nothing after its start.
#ifndef CORVANE_TESSEL_ENGINE_BATCHHANDOFF_H
#define CORVANE_TESSEL_ENGINE_BATCHHANDOFF_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

template <class T>
class BatchHandOff {
 public:
  // Producer: hands `batch` over and leaves an empty one in its place; waits
  // while kInFlight batches wait for the consumer. Once the consumer has
  // abandoned the hand-off the batch is dropped.
  void hand(std::vector<T>& batch) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return waiting.size() < kInFlight || abandoned; });
    if (abandoned) {
      batch.clear();
      return;
    }
    waiting.push_back(std::move(batch));
    changed.notify_all();
    if (spare.empty()) {
      batch = std::vector<T>();
    } else {
      batch = std::move(spare.back());
      spare.pop_back();
    }
    batch.clear();
  }

  // Producer: no batch follows.
  void close() {
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    changed.notify_all();
  }

  // Consumer: gives back `batch` and puts the next one there; false, with
  // `batch` empty, once the producer has closed and every batch was taken.
  bool receive(std::vector<T>& batch) {
    std::unique_lock<std::mutex> lock(mutex);
    if (batch.capacity() > 0) spare.push_back(std::move(batch));
    batch = std::vector<T>();
    changed.wait(lock, [this] { return !waiting.empty() || closed; });
    if (waiting.empty()) return false;
    batch = std::move(waiting.front());
    waiting.pop_front();
    changed.notify_all();
    return true;
  }

  // Consumer: takes nothing more; the producer no longer waits.
  void abandon() {
    std::lock_guard<std::mutex> lock(mutex);
    abandoned = true;
    waiting.clear();
    changed.notify_all();
  }

 private:
  static const std::size_t kInFlight = 4;

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::vector<T>> waiting;
  std::vector<std::vector<T>> spare;
  bool closed = false;
  bool abandoned = false;
};

#endif
