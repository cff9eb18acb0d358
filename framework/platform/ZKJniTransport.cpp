// ZKJniTransport.cpp — JNI calls by action code; every local reference is deleted after the call.
#include "framework/platform/ZKJniTransport.h"

#include "framework/platform/ZKDesktopTransport.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Java strings are UTF-16; JNI's "UTF" calls use a modified UTF-8 that differs from ours for
// characters outside the BMP and rejects malformed bytes. Converting ourselves keeps every text
// intact and turns a malformed byte into U+FFFD instead of a VM abort.
jstring toJavaString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    // One UTF-16 unit per input byte is the upper limit: a one-byte sequence gives one unit and a
    // four-byte one gives two.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = uint8_t(utf8[i]);
        // The high bits of the lead byte give the sequence length. A stray continuation byte (0x80
        // to 0xbf) or a byte from 0xf8 up gets length 0 and counts as malformed.
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : (byte >> 3) == 0x1e ? 4 : 0;
        uint32_t code = length == 1 ? byte : length == 2 ? byte & 0x1f : length == 3 ? byte & 0x0f : byte & 0x07;
        bool valid = length > 0 && i + size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = uint8_t(utf8[i + size_t(k)]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        // Indexed by sequence length, to reject overlong forms: C0 80 decodes to 0, below the
        // two-byte minimum 0x80, so each of its bytes becomes U+FFFD. Encoded surrogates and
        // values above 0x10ffff are refused too.
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        if (!valid) {
            units.push_back(0xfffd);
            // Only one byte is skipped, so decoding picks up again at the next one: E4 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xf600, whose upper bits give D83D and
            // whose low ten bits give DE00.
            code -= 0x10000;
            units.push_back(jchar(0xd800 + (code >> 10)));
            units.push_back(jchar(0xdc00 + (code & 0x3ff)));
        } else {
            units.push_back(jchar(code));
        }
        i += size_t(length);
    }
    return env->NewString(units.data(), jsize(units.size()));
}

// The reverse of toJavaString. A null string, or one whose characters cannot be obtained, gives an
// empty result.
std::string fromJavaString(JNIEnv* env, jstring text) {
    std::string utf8;
    if (!text) return utf8;
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return utf8;
    for (jsize i = 0; i < length; ++i) {
        uint32_t code = units[i];
        // A high surrogate joins only with a low one directly after it, and the increment inside
        // the sum consumes that second unit: D83D DE00 becomes 0x1f600.
        if (code >= 0xd800 && code <= 0xdbff && i + 1 < length && units[i + 1] >= 0xdc00 && units[i + 1] <= 0xdfff)
            code = 0x10000 + ((code - 0xd800) << 10) + (units[++i] - 0xdc00);
        else if (code >= 0xd800 && code <= 0xdfff)
            code = 0xfffd;  // a lone surrogate
        if (code < 0x80) {
            utf8 += char(code);
        } else if (code < 0x800) {
            utf8 += char(0xc0 | (code >> 6));
            utf8 += char(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            utf8 += char(0xe0 | (code >> 12));
            utf8 += char(0x80 | ((code >> 6) & 0x3f));
            utf8 += char(0x80 | (code & 0x3f));
        } else {
            utf8 += char(0xf0 | (code >> 18));
            utf8 += char(0x80 | ((code >> 12) & 0x3f));
            utf8 += char(0x80 | ((code >> 6) & 0x3f));
            utf8 += char(0x80 | (code & 0x3f));
        }
    }
    env->ReleaseStringChars(text, units);
    return utf8;
}

}  // namespace

ZKJniTransport::~ZKJniTransport() {
    if (!_class) return;
    if (JNIEnv* jni = env()) jni->DeleteGlobalRef(_class);
}

// A JNIEnv belongs to one thread, so it is asked for on each call and not stored. Callers must
// handle null.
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

// Looks the class up on first use and keeps it; after a failure _class stays null, so the next
// call tries again. A failed lookup leaves a Java exception pending, which has to be cleared
// before further JNI calls.
jmethodID ZKJniTransport::findMethod(JNIEnv* env, const char* name, const char* signature) {
    if (!_class) {
        jclass local = env->FindClass(kClassName);
        if (!local) {
            env->ExceptionClear();
            ZKLog("ZKJniTransport", "class %s not found", kClassName);
            return nullptr;
        }
        // A local reference would not outlive the current native call, so the cached class needs a
        // global one, released in the destructor.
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
    jstring text = toJavaString(jni, param);
    jni->CallStaticVoidMethod(_class, method, jint(code), text);
    // Clearing here keeps a Java exception from staying pending into later JNI calls or back into
    // Java code.
    clearException(jni, "cpp_actionvoid");
    jni->DeleteLocalRef(text);
}

void ZKJniTransport::actionVoidCallback(int code, int tag, const std::string& param) {
    JNIEnv* jni = env();
    if (!jni) return;
    jmethodID method = findMethod(jni, "cpp_actionvoid_callback", "(IILjava/lang/String;)V");
    if (!method) return;
    jstring text = toJavaString(jni, param);
    jni->CallStaticVoidMethod(_class, method, jint(code), jint(tag), text);
    clearException(jni, "cpp_actionvoid_callback");
    jni->DeleteLocalRef(text);
}

// Returns an empty string when the thread, class or method is unavailable, and also when Java
// answers null, so callers cannot tell these apart.
std::string ZKJniTransport::actionRetString(int code, const std::string& param) {
    JNIEnv* jni = env();
    if (!jni) return {};
    jmethodID method = findMethod(jni, "cpp_action_retstring", "(ILjava/lang/String;)Ljava/lang/String;");
    if (!method) return {};
    jstring text = toJavaString(jni, param);
    auto answer = static_cast<jstring>(jni->CallStaticObjectMethod(_class, method, jint(code), text));
    // Must come before fromJavaString, whose string calls are not allowed while an exception is
    // pending.
    clearException(jni, "cpp_action_retstring");
    jni->DeleteLocalRef(text);
    std::string copy = fromJavaString(jni, answer);
    if (answer) jni->DeleteLocalRef(answer);
    return copy;
}

extern "C" JNIEXPORT void JNICALL Java_zk_utils_ZKUtils_cppcallback(JNIEnv* env, jclass, jint value, jstring text,
                                                                    jint code) {
    // The converted text is a temporary that lives until cppcallback returns, so the pointer must
    // not be kept. A null Java string arrives as "", not as a null pointer.
    ZKUtils::cppcallback(int(value), fromJavaString(env, text).c_str(), int(code));
}

void ZKUtils::installBridgeTransport(void* jniEnv, std::function<std::string(const char* key)> desktopTexts) {
    JavaVM* vm = nullptr;
    if (jniEnv && (static_cast<JNIEnv*>(jniEnv)->GetJavaVM(&vm) != JNI_OK || !vm))
        ZKLog("installBridgeTransport", "no Java VM behind the JNIEnv; using the desktop transport");
    // True both for a null jniEnv and when the VM lookup left none. Only the desktop transport
    // takes desktopTexts; the JNI one does not use them.
    if (!vm) {
        setBridgeTransport(std::make_unique<ZKDesktopTransport>(std::move(desktopTexts)));
        return;
    }
    setBridgeTransport(std::make_unique<ZKJniTransport>(vm));
}
