// NativeEntry.cpp — what the host (or the Android glue) calls right after loading the library:
// picks the bridge's transport for this platform and makes the application delegate, which the
// engine then drives. The host deletes the delegate at exit.
#include "engine/platform/NativeEntry.h"

#include "app/AppDelegate.h"
#include "app/ConfigTables.h"
#include "engine/platform/Log.h"
#include "framework/platform/ZKUtils.h"

extern "C" void velorine_native_init(void* jniEnv) {
    engine::log("main", "velorine_native_init: making the application delegate");
    // Off Android the stand-in for the Java side asks its own questions in the game's language.
    ZKUtils::installBridgeTransport(jniEnv, [](const char* key) {
        const PrincessTalk* row = ConfigDataTemplate<PrincessTalk>::Tem(key);
        return row ? row->text : std::string();
    });
    new AppDelegate();
}
