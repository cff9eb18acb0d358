// ZKDesktopTransport.h — the Java side's stand-in on Linux: native dialogs (shown by the view, SDL
// message boxes in a window; scripted answers or "2" headless), e-mail as .eml files in <writable>/outbox/, the photo
// album in <writable>/album/<album>/, sharing into <writable>/shared/, store and web links logged,
// more games disabled, store name and device type from the deployment settings.
// Parameter strings are data only: never a command, a format or a path outside those folders.
#pragma once

#include "framework/platform/ZKBridgeTransport.h"

#include <functional>
#include <string>
#include <vector>

class ZKDesktopTransport : public ZKBridgeTransport {
public:
    // The words of the boxes this side asks on its own (the quit question, and the buttons of a
    // box that names none) by the game's text keys "QuitText", "Yes", "No" and "OK", so they speak
    // the game's language. An empty answer, or no finder, keeps the English words.
    using TextFinder = std::function<std::string(const char* key)>;

    explicit ZKDesktopTransport(TextFinder texts = {}) : _texts(std::move(texts)) {}

    void actionVoid(int code, const std::string& param) override;
    void actionVoidCallback(int code, int tag, const std::string& param) override;
    std::string actionRetString(int code, const std::string& param) override;

    // One path component safe to create under our folders: separators and control characters
    // become '_', "." and ".." are refused (as "_"); empty gives `fallback`.
    static std::string safeFileName(const std::string& name, const std::string& fallback);
    // The MIME message for code 2's "to|subject|body|attachment"; the last part names the file to
    // attach (left out, and logged, when it cannot be read).
    static std::string buildMail(const std::string& param);

private:
    // The answer of a dialog: the pressed button's number ("1" first) as text.
    std::string askDialog(const std::string& title, const std::string& text, const std::vector<std::string>& buttons);
    void sendMail(const std::string& param);
    void sharePhoto(const std::string& param);
    std::string words(const char* key, const char* english) const;
    TextFinder _texts;
    int _mailCount = 0;
};
