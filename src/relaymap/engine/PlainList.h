// A list of plain values (trivially copyable) that grows at its end, for the
// chain searches' heaps and free lists, which reach hundreds of megabytes. It
// grows with realloc, which the C library carries out for a large block by
// moving its pages instead of copying them.
#ifndef CORVANE_RELAYMAP_ENGINE_PLAINLIST_H
#define CORVANE_RELAYMAP_ENGINE_PLAINLIST_H

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>

template <class T>
class PlainList {
  static_assert(std::is_trivially_copyable<T>::value, "PlainList holds values it may move as bytes");

 public:
  PlainList() = default;
  ~PlainList() { std::free(items); }
  PlainList(const PlainList&) = delete;
  PlainList& operator=(const PlainList&) = delete;

  bool empty() const { return count == 0; }
  std::size_t size() const { return count; }
  T& operator[](std::size_t i) { return items[i]; }
  const T& operator[](std::size_t i) const { return items[i]; }
  T& back() { return items[count - 1]; }

  // The value is copied before the list grows: it may be one of its own.
  void push_back(const T& value) {
    const T copy = value;
    if (count == room) grow();
    items[count++] = copy;
  }
  void pop_back() { --count; }
  // Keeps the first `size` values; never grows.
  void shrink(std::size_t size) {
    if (size < count) count = size;
  }

 private:
  // Doubles the room, as a vector does.
  void grow() {
    const std::size_t more = room == 0 ? 16 : 2 * room;
    if (more > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    void* moved = std::realloc(items, more * sizeof(T));
    if (moved == nullptr) throw std::bad_alloc();
    items = static_cast<T*>(moved);
    room = more;
  }

  T* items = nullptr;
  std::size_t count = 0;
  std::size_t room = 0;
};

#endif
