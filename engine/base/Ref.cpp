// Ref.cpp — the process-wide autorelease pool (main thread only).
#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

void AutoreleasePool::clear() {
    // Releasing may autorelease more objects (a destructor creating something): drain until empty.
    while (!_objects.empty()) {
        std::vector<Ref*> draining;
        draining.swap(_objects);
        for (Ref* object : draining) object->release();
    }
}

}  // namespace engine
