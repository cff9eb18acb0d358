// ZKPageDialog.cpp — the page's own dialogs: one button is an alert, two a confirm (OK is the
// first), more a prompt that asks for the button's number.
#include "framework/platform/ZKNativeDialog.h"

#include <emscripten.h>

// Shows a blocking browser dialog picked by the number of buttons and returns the 1-based number
// of the chosen one, or 0 for none. Cancelling a confirm counts as button 2, so 0 comes only from
// a prompt that was cancelled or answered with a number out of range. The C++ caller turns that 0
// into an empty optional with a reason.
EM_JS(int, velorine_page_dialog, (const char* title, const char* text, const char* const* buttons, int count), {
    var heading = UTF8ToString(title), words = UTF8ToString(text);
    var message = heading ? heading + "\n\n" + words : words;
    var names = [];
    for (var i = 0; i < count; ++i) names.push(UTF8ToString(HEAP32[(buttons >> 2) + i]));
    if (count <= 1) {
        window.alert(message);
        return 1;
    }
    if (count == 2) return window.confirm(message + "\n\nOK: " + names[0] + "  /  " + names[1]) ? 1 : 2;
    var list = names.map(function(name, index) { return (index + 1) + ": " + name; }).join("\n");
    var answer = parseInt(window.prompt(message + "\n\n" + list, "1"), 10);
    return answer >= 1 && answer <= count ? answer : 0;
});

std::optional<int> showNativeDialog(const std::string& title, const std::string& text,
                                    const std::vector<std::string>& buttons, std::string& whyNot) {
    // These pointers borrow the caller's strings, which stay alive because the call returns only
    // after the dialog closes.
    std::vector<const char*> names;
    for (const std::string& button : buttons) names.push_back(button.c_str());
    int pressed = velorine_page_dialog(title.c_str(), text.c_str(), names.data(), int(names.size()));
    if (pressed > 0) return pressed;
    whyNot = "the page's dialog was dismissed";
    return std::nullopt;
}
