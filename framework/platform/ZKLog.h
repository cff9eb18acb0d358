// ZKLog.h — the framework's debug line: Android log tag "ZKUtils", "function: message". Every
// framework class logs its failures through it.
#pragma once

void ZKLog(const char* function, const char* format, ...) __attribute__((format(printf, 2, 3)));
