// ZKDesktopTransport.cpp — what the Java side does, done with files, the log and SDL on Linux.
#include "framework/platform/ZKDesktopTransport.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DialogAnswers.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

#include <algorithm>

using namespace ZKActionCode;

namespace {

// "a|b|c" cut at its first `count - 1` bars; the last part keeps any further bars.
std::vector<std::string> splitParts(const std::string& param, size_t count) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The loop stops one part short of `count`, so the rest of the text is pushed whole: "a|b|c|d"
    // with a count of 3 gives "a", "b" and "c|d".
    while (parts.size() + 1 < count) {
        size_t bar = param.find('|', start);
        if (bar == std::string::npos) break;
        parts.push_back(param.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(param.substr(start));
    // Missing parts become empty strings, so callers can index every part up to `count - 1`
    // without a check: "x" with a count of 3 gives "x", "" and "".
    parts.resize(count);
    return parts;
}

// Turns each three bytes into four characters, padding a short last group with '='. Every line of
// output, the last one included, ends with CRLF, so a mail boundary can follow directly; empty
// input gives an empty string.
std::string base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t line = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t comes first because char may be signed: a byte of 0x80 or more would
        // otherwise widen with its upper bits set and spoil the whole chunk. The single byte 0x4D
        // gives chunk 0x4D0000, whose top sextets are 19 and 16, hence "TQ==".
        uint32_t chunk = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) chunk |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) chunk |= uint32_t(uint8_t(bytes[i + 2]));
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
        // Counts groups of four characters, so a full line holds 57 input bytes. The reset to 0
        // keeps the check after the loop from adding a second break when the input ends exactly at
        // a full line.
        if (++line == 19) {  // 76 characters a line
            out += "\r\n";
            line = 0;
        }
    }
    if (line) out += "\r\n";
    return out;
}

// A header value cannot start another header: line breaks become spaces.
std::string headerValue(std::string value) {
    std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // Plain ASCII goes out as it is; a single byte of 0x80 or more has the whole value encoded,
    // not just that character.
    bool ascii = std::all_of(value.begin(), value.end(), [](char c) { return uint8_t(c) < 0x80; });
    if (ascii) return value;
    std::string encoded = base64(value);
    // base64 ends its lines with CRLF, which would end the header in the middle of the encoded
    // word.
    encoded.erase(std::remove_if(encoded.begin(), encoded.end(), [](char c) { return c == '\r' || c == '\n'; }),
                  encoded.end());
    return "=?UTF-8?B?" + encoded + "?=";
}

// Judges by the leading bytes, not by the file name. In the first literal the \x89 escape ends at
// 'P', which is no hex digit.
const char* pictureType(const std::string& bytes) {
    if (bytes.starts_with("\x89PNG")) return "image/png";
    if (bytes.starts_with("\xff\xd8")) return "image/jpeg";
    return "application/octet-stream";
}

// The folder below the writable one, made when missing; empty when it cannot be made (the
// attempt logged its cause), so that nothing is written elsewhere or said to be kept.
std::string writableFolder(const std::string& sub) {
    // Callers append a file name straight to the result, so they rely on this path ending with a
    // slash.
    std::string folder = ZKUtils::getWritableFolderPath(sub);
    return engine::FileUtils::getInstance()->isDirectoryExist(folder) ? folder : std::string();
}

}  // namespace

// Gives a name that stays one path component: "a/b" becomes "a_b", and a name that is just "." or
// ".." becomes "_", since it would mean a folder. Bytes from 0x80 up are kept, so UTF-8 names
// survive; without the uint8_t cast a signed char would make them look like control characters.
// `fallback` is returned unchanged, so it must itself be a usable name.
std::string ZKDesktopTransport::safeFileName(const std::string& name, const std::string& fallback) {
    std::string safe;
    for (char c : name) safe += (c == '/' || c == '\\' || uint8_t(c) < 0x20 || c == 0x7f) ? '_' : c;
    if (safe.empty()) return fallback;
    if (safe == "." || safe == "..") return "_";
    return safe;
}

std::string ZKDesktopTransport::buildMail(const std::string& param) {
    // to|subject|body|attachment: the body keeps any bars of its own.
    std::vector<std::string> parts = splitParts(param, 3);
    std::string attachment;
    // Whatever follows the last bar is the attachment path: "to|Hi|x|y|p.png" leaves the body
    // "x|y" and the attachment "p.png". A body with bars therefore needs a closing bar even when
    // nothing is attached.
    if (size_t lastBar = parts[2].rfind('|'); lastBar != std::string::npos) {
        attachment = parts[2].substr(lastBar + 1);
        parts[2].erase(lastBar);
    }
    // A fixed boundary is enough because both the body and the attachment are written as base64,
    // whose alphabet has no '-', so no content line can look like a boundary.
    const std::string boundary = "velorine-mail-boundary";
    std::string mail;
    mail += "To: " + headerValue(parts[0]) + "\r\n";
    mail += "Subject: " + headerValue(parts[1]) + "\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    mail += "--" + boundary + "\r\n";
    mail += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    mail += base64(parts[2]);
    std::string bytes;
    if (!attachment.empty()) {
        if (engine::FileUtils::getInstance()->readFile(attachment, bytes)) {
            std::string name = safeFileName(ZKUtils::getFileName(attachment), "attachment");
            std::replace(name.begin(), name.end(), '"', '_');  // it stands between quotes
            name = headerValue(name);
            mail += "--" + boundary + "\r\n";
            mail += std::string("Content-Type: ") + pictureType(bytes) + "; name=\"" + name + "\"\r\n";
            mail += "Content-Transfer-Encoding: base64\r\n";
            mail += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
            mail += base64(bytes);
        } else {
            ZKLog("sendEMail", "attachment %s cannot be read; the mail goes without it", attachment.c_str());
        }
    }
    mail += "--" + boundary + "--\r\n";
    return mail;
}

void ZKDesktopTransport::sendMail(const std::string& param) {
    std::string folder = writableFolder("outbox");
    if (folder.empty()) {
        ZKLog("sendEMail", "no outbox folder; mail not sent");
        return;
    }
    std::string stamp = ZKUtils::getSystemYMDHMS();
    std::string path;
    // The counter rises on every try, so mails with the same stamp get different names; the loop
    // also steps past files that are already in the outbox.
    do {
        path = folder + "mail-" + stamp + "-" + std::to_string(++_mailCount) + ".eml";
    } while (engine::FileUtils::getInstance()->isFileExist(path));
    if (engine::FileUtils::getInstance()->writeStringToFile(buildMail(param), path))
        ZKLog("sendEMail", "mail written to %s", path.c_str());
    else
        ZKLog("sendEMail", "cannot write %s; mail not sent", path.c_str());
}

void ZKDesktopTransport::sharePhoto(const std::string& param) {
    std::vector<std::string> parts = splitParts(param, 3);  // tag|picture|text
    const std::string& picture = parts[1];
    std::string bytes;
    // The picture is read before the folder is asked for, so a request with nothing to share does
    // not create one.
    if (picture.empty() || !engine::FileUtils::getInstance()->readFile(picture, bytes)) {
        ZKLog("sharePhoto", "nothing to share: '%s' cannot be read", picture.c_str());
        return;
    }
    std::string folder = writableFolder("shared");
    if (folder.empty()) {
        ZKLog("sharePhoto", "no shared folder; %s not shared", picture.c_str());
        return;
    }
    std::string target = folder + safeFileName(ZKUtils::getFileName(picture), "photo.png");
    if (engine::FileUtils::getInstance()->writeStringToFile(bytes, target))
        ZKLog("sharePhoto", "shared %s as %s (%s)", picture.c_str(), target.c_str(), parts[2].c_str());
    else
        ZKLog("sharePhoto", "cannot write %s", target.c_str());
}

// Falls back to the English text both when no text source is set and when the source answers with
// an empty string.
std::string ZKDesktopTransport::words(const char* key, const char* english) const {
    std::string found = _texts ? _texts(key) : std::string();
    return found.empty() ? english : found;
}

// Returns the answer as text, buttons counting from "1" in the order given. A scripted answer wins
// over everything, even with a real clock; a virtual clock takes the headless default and never
// opens a dialog; only then is the view asked.
std::string ZKDesktopTransport::askDialog(const std::string& title, const std::string& text,
                                          const std::vector<std::string>& buttons) {
    std::string answer;
    if (auto scripted = engine::DialogAnswers::getInstance().take()) {
        answer = *scripted;
    } else if (engine::Clock::isVirtual()) {
        answer = engine::DialogAnswers::kHeadlessDefault;
    } else {
        // The view shows it: it owns the window and keeps the player's input from the game meanwhile.
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        // With no view the result is 0, which takes the same path as a view that could not show
        // the dialog.
        int pressed = view ? view->showNativeDialog(title, text, buttons) : 0;
        if (pressed > 0) {
            answer = std::to_string(pressed);
        } else {
            ZKLog("dialog", "no dialog could be shown; answering %s", engine::DialogAnswers::kHeadlessDefault);
            answer = engine::DialogAnswers::kHeadlessDefault;
        }
    }
    std::string named;
    for (const std::string& button : buttons) named += (named.empty() ? "" : ", ") + button;
    ZKLog("dialog", "'%s' '%s' answered %s (of %s)", title.c_str(), text.c_str(), answer.c_str(), named.c_str());
    return answer;
}

void ZKDesktopTransport::actionVoid(int code, const std::string& param) {
    switch (code) {
    case kOpenURL: ZKLog("openURL", "%s", param.c_str()); break;
    case kSendEMail: sendMail(param); break;
    case kSharePhoto: sharePhoto(param); break;
    case kConfirmQuit:
        // Yes stands first in the button list, so its answer is "1". The confirmation is sent from
        // inside this call, before it returns; any other answer sends nothing back.
        if (askDialog("", words("QuitText", "Quit the game?"), {words("Yes", "Yes"), words("No", "No")})
                .starts_with('1'))
            ZKUtils::cppcallback(0, "", kQuitConfirmed);
        break;
    case kAddToAlbum: ZKLog("album", "picture added: %s", param.c_str()); break;
    default: ZKLog("bridge", "action %d (%s)", code, param.c_str()); break;
    }
}

void ZKDesktopTransport::actionVoidCallback(int code, int tag, const std::string& param) {
    switch (code) {
    case kShowMessageYesNo: case kShowMessage: case kShowMessage3Button: {
        // text, or title|text[|button…]
        std::string title, text = param;
        std::vector<std::string> buttons;
        // Without a bar the whole parameter is the text and the title stays empty.
        if (size_t bar = param.find('|'); bar != std::string::npos) {
            title = param.substr(0, bar);
            // Four parts are the text and up to three buttons. "T|Hello|A|B" gives title "T", text
            // "Hello" and buttons "A" and "B"; the missing third comes back empty and is skipped
            // below.
            std::vector<std::string> rest = splitParts(param.substr(bar + 1), 4);
            text = rest[0];
            if (code == kShowMessage3Button)
                for (size_t i = 1; i < rest.size(); ++i)
                    if (!rest[i].empty()) buttons.push_back(rest[i]);
        }
        // Reached by the one-button and yes/no messages every time, as labels in their parameter
        // are not read, and by the three-button message when it names no button.
        if (buttons.empty())
            buttons = code == kShowMessage ? std::vector<std::string>{words("OK", "OK")}
                                : std::vector<std::string>{words("Yes", "Yes"), words("No", "No")};
        std::string answer = askDialog(title, text, buttons);
        // The answer is handed over before this method returns, so whatever handles it must be in
        // place before the action is sent.
        ZKUtils::cppcallback(tag, answer.c_str(), code);
        break;
    }
    case kPlayVideo:  // no video player here: the video ends at once
        ZKLog("playVideo", "%s", param.c_str());
        ZKUtils::cppcallback(tag, "", code);
        break;
    // Only logs: no cppcallback follows, so a caller must not count on an answer for these codes.
    default: ZKLog("bridge", "action %d, tag %d (%s): not on this platform", code, tag, param.c_str()); break;
    }
}

std::string ZKDesktopTransport::actionRetString(int code, const std::string& param) {
    switch (code) {
    // Asking also creates the folder. An empty name becomes "Pictures", and slashes in it are
    // replaced, so the result is a single level below "album"; the answer is empty when the folder
    // cannot be made.
    case kAlbumFolder: return writableFolder("album/" + safeFileName(param, "Pictures"));
    case kFeedbackMailText: return ZKDeploymentSettings::getString("feedbackMailText");
    case kGetFolderFiles: {
        std::vector<std::string> parts = splitParts(param, 2);  // folder|suffix
        std::string names;
        for (const std::string& entry : engine::FileUtils::getInstance()->listFiles(parts[0])) {
            // Entries ending in a slash are left out before the name is taken from the path.
            if (entry.ends_with('/')) continue;
            std::string name = ZKUtils::getFileName(entry);
            // Each name is followed by a bar, the last one too: two matches give "a.png|b.png|",
            // and no match gives an empty string.
            if (ZKUtils::endWith(name, parts[1])) names += name + "|";
        }
        return names;
    }
    case kBackPressed: return "0";
    case kGetDeviceType: return ZKDeploymentSettings::getString("deviceType");
    case kGetTemporaryFolderPath: return writableFolder("tmp");
    case kIsNetworkAvailable: case kIsWifiNetworkAvailable: return "N";
    case kGetPlatformStoreName: return ZKDeploymentSettings::getString("storeName");
    case kIsMoreGameEnabled: return "0";
    // Reads the engine's clock rather than asking the system, and cuts the value to a whole
    // number.
    case kGetSystemUptime: return std::to_string(int64_t(engine::Clock::now()));
    case kGetDeviceOSFullname: return "Linux";
    case kGetCompassBIStyleDeviceType: return ZKDeploymentSettings::getString("deviceType");
    case kGetQuenzoChannel: return ZKDeploymentSettings::getString("channel");
    default:
        ZKLog("bridge", "query %d (%s): no answer on this platform", code, param.c_str());
        return {};
    }
}
