// Script.cpp — line-by-line parser of the host's input scripts. Output names are checked to be
// plain file names, so a script can never write outside the screenshot folder.
#include "host/desktop/Script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {
namespace {

using Kind = ScriptCommand::Kind;

constexpr double kLongestDuration = 24 * 3600;  // seconds; keeps frame counts sane

// One command word and its count of plain numbers. For answer, until, key, screenshot and dump the
// count is not consulted, since parseArguments() returns before reaching it; for background,
// foreground, photo and quit, 0 means that a further word is an error.
struct Grammar {
    const char* word;
    Kind kind;
    int numbers;  // how many numbers follow the word
};

constexpr Grammar kGrammar[] = {
    {"wait", Kind::Wait, 1},
    {"tap", Kind::Tap, 2},
    {"press", Kind::Press, 2},
    {"move", Kind::Move, 2},
    {"release", Kind::Release, 2},
    {"drag", Kind::Drag, 5},
    {"pinch", Kind::Pinch, 5},
    {"turn", Kind::Turn, 5},
    {"key", Kind::Key, 0},
    {"answer", Kind::Answer, 0},
    {"background", Kind::Background, 0},
    {"foreground", Kind::Foreground, 0},
    {"screenshot", Kind::Screenshot, 0},
    {"dump", Kind::Dump, 0},
    {"photo", Kind::Photo, 0},
    {"until", Kind::Until, 0},
    {"quit", Kind::Quit, 0},
};

// The whole word must be a number: "12px" stops strtod at 'p' and is refused, as are "nan", "inf"
// and an overflowing "1e999". `value` is assigned before the checks, so it changes even when the
// result is false.
bool parseNumber(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(value);
}

// Letters, digits, '.', '-', '_'; not starting with '.': never a path.
bool isPlainFileName(const std::string& name) {
    // The length is limited before the extension is added, so a dump's name can reach 133
    // characters.
    if (name.empty() || name[0] == '.' || name.size() > 128) return false;
    // isalnum is undefined for negative values, which a plain char can hold for bytes above 127;
    // hence the cast.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

// "shot" becomes "shot.png" while "shot.png" stays as it is. The comparison minds case, so
// "shot.PNG" becomes "shot.PNG.png".
std::string withExtension(const std::string& name, const std::string& extension) {
    bool has = name.size() > extension.size() &&
               name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    return has ? name : name + extension;
}

// '\r' counts as blank, so that scripts with Windows line ends parse the same.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// until CONDITION [SUBJECT] [LIMIT]: scene and shown/hidden need their subject, idle may have one.
std::string parseUntil(const std::vector<std::string>& words, ScriptCommand& command) {
    using Condition = ScriptCommand::Condition;
    constexpr const char* kUsage =
        "until wants scene CLASS, shown NAME, hidden NAME or idle [NAME], then an optional limit in seconds";
    struct Word {
        const char* word;
        Condition condition;
        bool needsSubject;
    };
    constexpr Word kConditions[] = {{"scene", Condition::Scene, true},
                                    {"shown", Condition::Shown, true},
                                    {"hidden", Condition::Hidden, true},
                                    {"idle", Condition::Idle, false}};
    const Word* found = nullptr;
    for (const Word& w : kConditions)
        if (!words.empty() && words[0] == w.word) found = &w;
    if (!found || words.size() > 3) return kUsage;
    // A found condition means there is a first word, so begin() + 1 is valid.
    std::vector<std::string> rest(words.begin() + 1, words.end());
    double limit = ScriptCommand::kDefaultUntilLimit;
    // Two words are the subject and the limit; idle's one word is its limit when it is a number.
    const bool hasLimit = rest.size() == 2 || (rest.size() == 1 && !found->needsSubject && parseNumber(rest[0], limit));
    // "shown Menu 5" leaves two words here: 5 becomes the limit and "Menu" stays as the subject.
    // In "scene 5" the one word is the subject, because scene needs one, and the default limit
    // holds.
    if (hasLimit) {
        if (!parseNumber(rest.back(), limit)) return "'" + rest.back() + "' is not a number";
        rest.pop_back();
    }
    if (found->needsSubject && rest.empty()) return kUsage;
    // Zero is refused here, though a plain duration may be 0; the upper end, 86400, is still
    // accepted.
    if (limit <= 0 || limit > kLongestDuration)
        return "an until limit must be above 0 and at most " + std::to_string(static_cast<int>(kLongestDuration)) +
               " seconds";
    // The command is filled only once all checks have passed; its only number is the limit, and
    // its text is empty when no subject was given.
    command.condition = found->condition;
    command.text = rest.empty() ? "" : rest[0];
    command.numbers.push_back(limit);
    return "";
}

// Fills `command` from the words after the first; returns an error text or empty.
std::string parseArguments(const Grammar& grammar, const std::string& rest, ScriptCommand& command) {
    std::istringstream in(rest);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);

    // Taken from the raw rest of the line instead of the split words, so spaces inside the answer
    // are kept.
    if (grammar.kind == Kind::Answer) {
        command.text = trimmed(rest);
        return command.text.empty() ? "answer needs a text" : "";
    }
    if (grammar.kind == Kind::Until) return parseUntil(words, command);
    if (grammar.kind == Kind::Key) {
        if (words.size() != 1 || (words[0] != "back" && words[0] != "menu")) return "key wants back or menu";
        command.text = words[0];
        return "";
    }
    if (grammar.kind == Kind::Screenshot || grammar.kind == Kind::Dump) {
        if (words.size() != 1 || !isPlainFileName(words[0]))
            return std::string(grammar.word) + " wants one plain file name (letters, digits, '.', '-', '_')";
        command.text = withExtension(words[0], grammar.kind == Kind::Screenshot ? ".png" : ".json");
        return "";
    }
    // "tap 10" has one word against two and fails with "tap wants 2 number(s), got 1". The checks
    // further down index into the numbers and rely on this count.
    if (static_cast<int>(words.size()) != grammar.numbers)
        return std::string(grammar.word) + " wants " + std::to_string(grammar.numbers) + " number(s), got " +
               std::to_string(words.size());
    for (const std::string& word : words) {
        double value = 0;
        if (!parseNumber(word, value)) return "'" + word + "' is not a number";
        command.numbers.push_back(value);
    }
    // In these four commands the duration is the last number: the only one of wait, the fifth of
    // drag, pinch and turn. So back() finds it for all of them.
    bool hasDuration = grammar.kind == Kind::Wait || grammar.kind == Kind::Drag || grammar.kind == Kind::Pinch ||
                       grammar.kind == Kind::Turn;
    if (hasDuration && (command.numbers.back() < 0 || command.numbers.back() > kLongestDuration))
        return "a duration must be between 0 and " + std::to_string(static_cast<int>(kLongestDuration)) +
               " seconds";
    // The third and fourth numbers are the distances; 0 is allowed for them, unlike for a turn's
    // radius.
    if (grammar.kind == Kind::Pinch && (command.numbers[2] < 0 || command.numbers[3] < 0))
        return "pinch distances cannot be negative";
    if (grammar.kind == Kind::Turn && command.numbers[2] <= 0) return "a turn's radius must be above 0";
    return "";
}

}  // namespace

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the script's text.
        ++lineNumber;
        std::string content = trimmed(line);
        // '#' starts a comment only at the beginning of a line: "tap 1 2 # x" is read as four
        // words after tap and refused.
        if (content.empty() || content[0] == '#') continue;
        size_t space = content.find_first_of(" \t");
        std::string word = content.substr(0, space);
        // A word standing alone leaves no separator, so its rest is empty; blanks left in front of
        // the rest by a wider gap are dropped by the later splitting or trimming.
        std::string rest = space == std::string::npos ? "" : content.substr(space + 1);

        const Grammar* grammar = nullptr;
        for (const Grammar& g : kGrammar)
            if (word == g.word) grammar = &g;
        std::string error = grammar ? "" : "unknown command '" + word + "'";
        // For an unknown word the kind is just a filler: the error is already set, and the
        // function returns before that command could be added.
        ScriptCommand command{grammar ? grammar->kind : Kind::Quit, lineNumber, {}, {}, {}};
        if (grammar) error = parseArguments(*grammar, rest, command);
        if (!error.empty()) {
            // The first error drops the commands parsed so far, so a caller never gets the front
            // part of a broken script.
            result.commands.clear();
            result.errorLine = lineNumber;
            result.error = error;
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace host
