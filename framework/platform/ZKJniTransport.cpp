// ZKJniTransport.cpp — JNI calls by action code; every local reference is deleted after the call.
#include "framework/platform/ZKJniTransport.h"

#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

#include <memory>

ZKJniTransport::~ZKJniTransport() {
    if (!_class) return;
    if (JNIEnv* jni = env()) jni->DeleteGlobalRef(_class);
}

JNIEnv* ZKJniTransport::env() const {
    JNIEnv* jni = nullptr;
    if (_vm->GetEnv(reinterpret_cast<void**>(&jni), JNI_VERSION_1_6) == JNI_OK) return jni;
    if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&jni), nullptr) == JNI_OK) return jni;
    ZKLog("ZKJniTransport", "cannot attach this thread to the Java VM");
    return nullptr;
}

void ZKJniTransport::clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ZKLog("ZKJniTransport", "%s threw; ignored", what);
}

jmethodID ZKJniTransport::findMethod(JNIEnv* env, const char* name, const char* signature) {
    if (!_class) {
        jclass local = env->FindClass(kClassName);
        if (!local) {
            env->ExceptionClear();
            ZKLog("ZKJniTransport", "class %s not found", kClassName);
            return nullptr;
        }
        _class = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    jmethodID method = env->GetStaticMethodID(_class, name, signature);
    if (!method) {
        env->ExceptionClear();
        ZKLog("ZKJniTransport", "static method %s%s not found", name, signature);
    }
    return method;
}

void ZKJniTransport::actionVoid(int code, const std::string& param) {
    JNIEnv* jni = env();
    if (!jni) return;
    jmethodID method = findMethod(jni, "cpp_actionvoid", "(ILjava/lang/String;)V");
    if (!method) return;
    jstring text = jni->NewStringUTF(param.c_str());
    jni->CallStaticVoidMethod(_class, method, jint(code), text);
    clearException(jni, "cpp_actionvoid");
    jni->DeleteLocalRef(text);
}

void ZKJniTransport::actionVoidCallback(int code, int tag, const std::string& param) {
    JNIEnv* jni = env();
    if (!jni) return;
    jmethodID method = findMethod(jni, "cpp_actionvoid_callback", "(IILjava/lang/String;)V");
    if (!method) return;
    jstring text = jni->NewStringUTF(param.c_str());
    jni->CallStaticVoidMethod(_class, method, jint(code), jint(tag), text);
    clearException(jni, "cpp_actionvoid_callback");
    jni->DeleteLocalRef(text);
}

std::string ZKJniTransport::actionRetString(int code, const std::string& param) {
    JNIEnv* jni = env();
    if (!jni) return {};
    jmethodID method = findMethod(jni, "cpp_action_retstring", "(ILjava/lang/String;)Ljava/lang/String;");
    if (!method) return {};
    jstring text = jni->NewStringUTF(param.c_str());
    auto answer = static_cast<jstring>(jni->CallStaticObjectMethod(_class, method, jint(code), text));
    clearException(jni, "cpp_action_retstring");
    jni->DeleteLocalRef(text);
    std::string copy;
    if (answer) {
        if (const char* chars = jni->GetStringUTFChars(answer, nullptr)) {
            copy = chars;
            jni->ReleaseStringUTFChars(answer, chars);
        }
        jni->DeleteLocalRef(answer);
    }
    return copy;
}

extern "C" JNIEXPORT void JNICALL Java_zk_utils_ZKUtils_cppcallback(JNIEnv* env, jclass, jint value, jstring text,
                                                                    jint code) {
    std::string copy;
    if (text) {
        if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
            copy = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
    }
    ZKUtils::cppcallback(int(value), copy.c_str(), int(code));
}

void ZKUtils::installBridgeTransport(void* jniEnv) {
    if (!jniEnv) {
        setBridgeTransport(nullptr);  // the desktop transport, made on first use
        return;
    }
    JavaVM* vm = nullptr;
    if (static_cast<JNIEnv*>(jniEnv)->GetJavaVM(&vm) != JNI_OK || !vm) {
        ZKLog("installBridgeTransport", "no Java VM behind the JNIEnv; using the desktop transport");
        setBridgeTransport(nullptr);
        return;
    }
    setBridgeTransport(std::make_unique<ZKJniTransport>(vm));
}
