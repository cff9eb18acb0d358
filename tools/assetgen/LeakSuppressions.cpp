// LeakSuppressions.cpp — what LeakSanitizer leaves out when the generator is built with it (the
// sanitizer presets run it as a build step): fontconfig's caches, filled through Cairo's font
// selection and held until exit. The sanitizer runtime asks for this function by name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
