// ZKSdlDialog.cpp — the desktop's message box, over the game's window.
#include "framework/platform/ZKNativeDialog.h"

#include <SDL.h>

std::optional<int> showNativeDialog(const std::string& title, const std::string& text,
                                    const std::vector<std::string>& buttons, std::string& whyNot) {
    std::vector<SDL_MessageBoxButtonData> data;
    // Button ids start at 1, so the id SDL reports is already the number to return. The labels are
    // borrowed from `buttons`, which outlives the blocking call.
    for (size_t i = 0; i < buttons.size(); ++i) data.push_back({0, int(i + 1), buttons[i].c_str()});
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, SDL_GL_GetCurrentWindow(), title.c_str(), text.c_str(),
                           int(data.size()), data.data(), nullptr};
    int pressed = 0;
    // SDL can report -1 when the box closes without a button, so that also counts as no answer.
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed <= 0) {
        whyNot = SDL_GetError();
        return std::nullopt;
    }
    return pressed;
}
