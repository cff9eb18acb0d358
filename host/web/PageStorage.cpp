// PageStorage.cpp — the flush; the mount and the change tracking are in the page's start-up code.
#include "host/web/PageStorage.h"

#include <emscripten.h>

namespace host {

EM_JS(void, velorine_flush_storage, (), {
    if (Module.velorineFlushStorage) Module.velorineFlushStorage();
});

void flushPageStorage() { velorine_flush_storage(); }

}  // namespace host
