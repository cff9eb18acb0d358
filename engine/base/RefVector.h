// RefVector.h — an ordered list that retains what it holds; used for children, running actions
// and every node list a game object keeps.
#pragma once

#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// Keeps raw pointers of which each stands for one reference, taken when the item enters and given
// back when it leaves. An object stored twice therefore holds two references. Copies retain anew,
// while moves hand the references over without changing a count. Removal takes the pointer out
// before releasing it, since the release may run a destructor that comes back to this list. Items
// must not be null.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& other) : _items(other._items) { retainAll(); }
    RefVector& operator=(const RefVector& other) {
        // The copy retains the new items before the old ones are released, so an object in both
        // lists survives.
        if (this != &other) { RefVector copy(other); std::swap(_items, copy._items); }
        return *this;
    }
    RefVector(RefVector&& other) noexcept : _items(std::move(other._items)) { other._items.clear(); }
    // The old items pass to `other` and are released when it is cleared or destroyed.
    RefVector& operator=(RefVector&& other) noexcept { std::swap(_items, other._items); return *this; }
    ~RefVector() { clear(); }

    void pushBack(T* item) { item->retain(); _items.push_back(item); }
    void insert(std::size_t index, T* item) { item->retain(); _items.insert(_items.begin() + index, item); }
    void erase(std::size_t index) { T* item = _items[index]; _items.erase(_items.begin() + index); item->release(); }
    // Removes the first occurrence; false when absent.
    bool eraseObject(const T* item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return false;
        erase(static_cast<std::size_t>(it - _items.begin()));
        return true;
    }
    void clear() {
        std::vector<T*> old;
        // Emptied before any release, so whatever a destructor adds or removes here cannot disturb
        // the loop.
        old.swap(_items);
        for (T* item : old) item->release();
    }
    bool contains(const T* item) const { return std::find(_items.begin(), _items.end(), item) != _items.end(); }
    long indexOf(const T* item) const {
        auto it = std::find(_items.begin(), _items.end(), item);
        return it == _items.end() ? -1 : static_cast<long>(it - _items.begin());
    }

    T* at(std::size_t index) const { return _items[index]; }
    T* operator[](std::size_t index) const { return _items[index]; }
    T* front() const { return _items.front(); }
    T* back() const { return _items.back(); }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }

    // Order changes only (sorting children by z-order): the references stay as they are.
    std::vector<T*>& raw() { return _items; }
    const std::vector<T*>& raw() const { return _items; }

    // Plain vector iterators: a loop whose body may change the list should run over a copy.
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    void retainAll() { for (T* item : _items) item->retain(); }
    std::vector<T*> _items;
};

}  // namespace engine
