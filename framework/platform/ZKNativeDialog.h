// ZKNativeDialog.h — a message box of the platform with numbered buttons: an SDL message box on
// the desktop, the page's own dialogs in a browser.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The pressed button's number (1 for the first); nothing when no box could be shown, with the
// reason in `whyNot`.
std::optional<int> showNativeDialog(const std::string& title, const std::string& text,
                                    const std::vector<std::string>& buttons, std::string& whyNot);
