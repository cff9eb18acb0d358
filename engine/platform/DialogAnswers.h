// DialogAnswers.h — the answers a script gave (`answer TEXT`) for the next native dialogs, in
// order. The desktop host fills it; the desktop side of the platform bridge in the game library takes
// from it when a dialog opens. Main thread only.
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace engine {

class DialogAnswers {
public:
    static DialogAnswers& getInstance();

    // What a dialog answers in a headless run when the script gave nothing.
    static constexpr const char* kHeadlessDefault = "2";

    void push(const std::string& answer) { _answers.push_back(answer); }
    // The oldest answer not yet taken, or nothing.
    std::optional<std::string> take();
    bool empty() const { return _answers.empty(); }
    void clear() { _answers.clear(); }

private:
    DialogAnswers() = default;
    std::deque<std::string> _answers;
};

}  // namespace engine
