// ZKBridgeTransport.h — the road to the Java side: three calls by action code and parameter
// string. The JNI transport calls the real Java class; the desktop transport stands in for it on
// Linux; tests install their own. Answers come back through ZKUtils::cppcallback on the main thread.
#pragma once

#include <string>

class ZKBridgeTransport {
public:
    virtual ~ZKBridgeTransport() = default;

    virtual void actionVoid(int code, const std::string& param) = 0;
    // The Java side answers later (or at once) with ZKUtils::cppcallback.
    virtual void actionVoidCallback(int code, int tag, const std::string& param) = 0;
    // Empty when the Java side has no answer.
    virtual std::string actionRetString(int code, const std::string& param) = 0;
};
