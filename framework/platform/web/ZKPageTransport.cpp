// ZKPageTransport.cpp — a page has no Java side: the bridge always answers as the desktop does,
// with the page's own dialogs (ZKPageDialog) and the writable folder in the browser's storage.
#include "framework/platform/ZKDesktopTransport.h"
#include "framework/platform/ZKUtils.h"

void ZKUtils::installBridgeTransport(void*, std::function<std::string(const char* key)> desktopTexts) {
    setBridgeTransport(std::make_unique<ZKDesktopTransport>(std::move(desktopTexts)));
}
