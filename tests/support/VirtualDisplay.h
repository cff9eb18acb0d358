// VirtualDisplay.h — an X server of our own without a screen (Xvfb), for the few tests that need
// what only a real display gives: SDL's message boxes. It takes a free display number, so runs
// side by side do not meet, and ends with the object.
#pragma once

#include <string>

namespace test {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when Xvfb could not start.
    const std::string& name() const { return _name; }

private:
    int _pid = -1;
    std::string _name;
};

}  // namespace test
