// Script.h — the input script language of the desktop host, parsed whole before the run starts
// so that a bad line stops the run before anything happened. Coordinates are design points.
//
//   wait SECONDS | tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 SECONDS
//   pinch CX CY D1 D2 SECONDS | key back | key menu | answer TEXT | background | foreground
//   screenshot NAME | dump NAME | photo | quit
//
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <string>
#include <vector>

namespace host {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Press,
        Move,
        Release,
        Drag,
        Pinch,
        Key,
        Answer,
        Background,
        Foreground,
        Screenshot,
        Dump,
        Photo,
        Quit
    };
    Kind kind;
    int line;                     // 1-based, for messages
    std::vector<double> numbers;  // coordinates, distances and seconds in the order written
    std::string text;             // key name, answer, or output file name (with its extension)
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // 0: no error
    std::string error;
};

ScriptParseResult parseScript(const std::string& text);

}  // namespace host
