// NativeEntry.h — what the host calls in libvelorine.so. The game defines these; the host knows
// nothing else of it. velorine_native_init is looked up after loading the library (the Android glue
// would call it from JNI_OnLoad): it creates the application delegate with new (the host deletes it
// at exit) and does nothing else. `jniEnv` is the JNIEnv* on Android and null on the desktop.
#pragma once

extern "C" __attribute__((visibility("default"))) void velorine_native_init(void* jniEnv);

// Saves the running scene as the game keeps a photo of the princess: the next gallery photo (the
// smallest free number of the nine, else the oldest's) is written whole first and only then
// listed in the stored gallery sequence. False, with a log line, when no photo was saved.
extern "C" __attribute__((visibility("default"))) bool velorine_save_scene_photo();

namespace engine {

// The name the host passes to dlsym.
inline constexpr const char* kNativeEntryName = "velorine_native_init";
using NativeEntryFunction = void (*)(void* jniEnv);

}  // namespace engine
