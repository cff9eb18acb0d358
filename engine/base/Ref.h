// Ref.h — intrusive reference counting for every engine object, and the per-frame
// autorelease pool that `create` functions hand their new objects to.
#pragma once

#include <atomic>
#include <cassert>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { _referenceCount.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object when the last reference goes.
    void release();
    // Hands one reference to the current autorelease pool, which releases it at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

protected:
    Ref() = default;

private:
    // Atomic because loader threads retain and release cached textures and skeleton data while the
    // main thread does too. The autorelease pool itself is main-thread only.
    std::atomic<unsigned> _referenceCount{1};
};

// Releases what was autoreleased since the last drain. The director drains the pool once per frame;
// tests and tools may drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void addObject(Ref* object) { _objects.push_back(object); }
    bool contains(const Ref* object) const;
    void clear();

private:
    std::vector<Ref*> _objects;
};

inline void Ref::release() {
    unsigned before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release of a dead object");
    if (before == 1) delete this;
}

inline Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

// A strong reference for owners outside the node tree (game objects keeping nodes, caches).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) { if (_object) _object->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
    ~RefPtr() { if (_object) _object->release(); }

    RefPtr& operator=(RefPtr other) noexcept { std::swap(_object, other._object); return *this; }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const T* other) const { return _object == other; }

private:
    T* _object = nullptr;
};

// Builds an object the engine's way: new, init(args...), then autorelease; null when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
