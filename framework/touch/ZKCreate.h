// ZKCreate.h — the tail of every framework create function: initialise a new object, hand it to
// the autorelease pool, or free it and yield null when initialisation fails.
#pragma once

template <class T, class Init>
T* zkAutoreleasedOrNull(T* object, Init&& init) {
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
