// ZKSkeletonHooks.h — the framework's doors into the skeleton runtime. An atlas page's texture is
// the slot-texture registry's entry for the page's path (the key an in-memory atlas names), else
// the engine texture cache's picture of that file, retained by the page; atlas and skeleton files
// are read through the engine's file utilities. The skeleton data cache and the skeleton node
// install them on the main thread before their first load, since loader threads read the hooks
// without a lock.
#pragma once

class ZKSkeletonHooks {
public:
    static void install();
};
