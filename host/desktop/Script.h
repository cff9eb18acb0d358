// Script.h — the input script language of the desktop host, parsed whole before the run starts
// so that a bad line stops the run before anything happened. Coordinates are design points.
//
//   wait SECONDS | tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 SECONDS
//   pinch CX CY D1 D2 SECONDS | turn CX CY RADIUS DEGREES SECONDS | key back | key menu
//   answer TEXT | background | foreground | screenshot NAME | dump NAME | photo | quit
//   until scene CLASS [LIMIT] | until shown NAME [LIMIT] | until hidden NAME [LIMIT]
//   until idle [NAME] [LIMIT]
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
        Turn,
        Key,
        Answer,
        Background,
        Foreground,
        Screenshot,
        Dump,
        Photo,
        Until,
        Quit
    };
    // What an `until` line waits for.
    enum class Condition { Scene, Shown, Hidden, Idle };
    static constexpr double kDefaultUntilLimit = 120;  // game seconds
    Kind kind;
    int line;                     // 1-based, for messages
    std::vector<double> numbers;  // coordinates, distances, angles and seconds in the order written;
                                  // for `until`, its limit
    std::string text;             // key name, answer, output file name (with its extension), or
                                  // the scene class or node name of `until` (empty: no node)
    Condition condition = Condition::Scene;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // 0: no error
    std::string error;
};

ScriptParseResult parseScript(const std::string& text);

}  // namespace host
