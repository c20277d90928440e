// An ordered map with unique keys whose lookup answers "the value or nothing".
// Unlike std::map's subscript, looking a key up never creates an entry, so a
// query cannot grow the map or make an absent key appear present.
#ifndef CORVANE_UTILS_TREEMAP_H
#define CORVANE_UTILS_TREEMAP_H

#include <cstddef>
#include <map>

template <typename K, typename V>
class TreeMap {
 public:
  typedef typename std::map<K, V>::iterator iterator;
  typedef typename std::map<K, V>::const_iterator const_iterator;

  TreeMap() = default;

  // Sets the key's value; a present key keeps its place and gets the new value.
  void insert(const K& key, const V& value) { entries[key] = value; }

  // The key's value, or null when the key is absent. Values live in tree
  // nodes, so the pointer stays valid until this key is removed.
  V* operator[](const K& key) {
    iterator found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
  }

  const V* operator[](const K& key) const {
    const_iterator found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
  }

  bool contains(const K& key) const { return entries.find(key) != entries.end(); }

  // Erases the key's entry; an absent key changes nothing.
  void remove(K key) { entries.erase(key); }

  void clear() { entries.clear(); }

  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }

  // Walks the entries in ascending key order.
  iterator begin() { return entries.begin(); }
  iterator end() { return entries.end(); }
  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }

 private:
  std::map<K, V> entries;
};

#endif
