// NativeEntry.h — the one symbol the host looks up after loading libvelorine.so (the Android glue
// would call it from JNI_OnLoad). The game defines it; it creates the application delegate with
// new (the host deletes it at exit) and does nothing else. `jniEnv` is the JNIEnv* on Android
// and null on the desktop.
#pragma once

extern "C" __attribute__((visibility("default"))) void velorine_native_init(void* jniEnv);

namespace engine {

// The name the host passes to dlsym.
inline constexpr const char* kNativeEntryName = "velorine_native_init";
using NativeEntryFunction = void (*)(void* jniEnv);

}  // namespace engine
