// ZKJniTransport.h — the bridge over JNI to the Java class "zk/utils/ZKUtils": its three static
// methods, and the native method `cppcallback` through which the Java side answers. The Android
// glue hands over the JavaVM; on the desktop the native entry gets no JNIEnv and the desktop
// transport is used instead. Main (GL) thread only.
#pragma once

#include "framework/platform/ZKBridgeTransport.h"

#include <jni.h>

class ZKJniTransport : public ZKBridgeTransport {
public:
    static constexpr const char* kClassName = "zk/utils/ZKUtils";

    // The VM is not owned. The thread that calls is attached when it is not yet.
    explicit ZKJniTransport(JavaVM* vm) : _vm(vm) {}
    ~ZKJniTransport() override;

    void actionVoid(int code, const std::string& param) override;
    void actionVoidCallback(int code, int tag, const std::string& param) override;
    std::string actionRetString(int code, const std::string& param) override;

private:
    JNIEnv* env() const;
    // The class (a global reference, found once) and one of its static methods; null when missing.
    jmethodID findMethod(JNIEnv* env, const char* name, const char* signature);
    // Logs and clears a Java exception the call left behind.
    static void clearException(JNIEnv* env, const char* what);

    JavaVM* _vm;
    jclass _class = nullptr;
};

// The native method of "zk/utils/ZKUtils": static native void cppcallback(int value, String text, int code).
extern "C" JNIEXPORT void JNICALL Java_zk_utils_ZKUtils_cppcallback(JNIEnv* env, jclass cls, jint value, jstring text,
                                                                    jint code);
