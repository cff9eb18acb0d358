// GLUploadContext.h — a GL context that shares its textures with a view's context, so that a
// loading thread can upload pictures while the main thread draws. Current on one thread at a time.
#pragma once

namespace engine {

class GLUploadContext {
public:
    virtual ~GLUploadContext() = default;

    // Makes the context current on the calling thread; false (logged) when the platform refuses,
    // and the caller then leaves the upload to the main thread.
    virtual bool makeCurrent() = 0;
    // Waits until what was uploaded through it is complete, so that the view's context may draw
    // it, and detaches the context from the calling thread.
    virtual void release() = 0;
};

}  // namespace engine
