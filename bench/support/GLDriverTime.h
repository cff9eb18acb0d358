// GLDriverTime.h — time spent inside the GL driver by the calls that do its real work (draws,
// buffer and texture uploads, clears, frame-buffer and texture switches, program changes,
// flushes, read-backs), so that a frame benchmark can leave the driver out of the engine's CPU
// time. Linking a benchmark that calls these functions wraps those GL entry points for the whole
// program.
#pragma once

namespace bench {

// Timing is off until switched on; the wrapped calls then add their time.
void setDriverTiming(bool enabled);
double driverMicroseconds();
void resetDriverTime();

}  // namespace bench
