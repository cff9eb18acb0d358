// NativeEntry.cpp — what the host (or the Android glue) calls right after loading the library:
// picks the bridge's transport for this platform and makes the application delegate, which the
// engine then drives. The host deletes the delegate at exit.
#include "engine/platform/NativeEntry.h"

#include "app/AppDelegate.h"
#include "engine/platform/Log.h"
#include "framework/platform/ZKUtils.h"

extern "C" void velorine_native_init(void* jniEnv) {
    engine::log("main", "velorine_native_init: making the application delegate");
    ZKUtils::installBridgeTransport(jniEnv);
    new AppDelegate();
}
