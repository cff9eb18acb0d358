// Results.cpp — reading the benchmark JSON (only the fields the report shows), the targets and
// the frame logs.
#include "tools/benchreport/Results.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace benchreport {
namespace {

// Loads the report's three inputs from disk: benchmark JSON, tab-separated targets and a folder of
// frame logs. Each reader takes the whole file through readFile, which yields empty text when a
// file cannot be opened. The JSON and target readers append to the caller's list and explain a
// failure in `error`, while the frame log reader just returns what it found.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fields of a benchmark entry that are not figures.
bool isFigure(const std::string& key) {
    static const char* const kNotFigures[] = {"cpu_time", "iterations", "repetitions", "repetition_index",
                                              "threads", "family_index", "per_family_instance_index"};
    return std::none_of(std::begin(kNotFigures), std::end(kNotFigures), [&](const char* other) { return key == other; });
}

}  // namespace

bool readResults(const std::filesystem::path& json, std::vector<Result>& results, std::string& error) {
    const std::string text = readFile(json);
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    // The order matters: members may be looked up only once the document is known to be an object.
    // Empty text is a parse error, so an unreadable file ends here too.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("benchmarks") ||
        !document["benchmarks"].IsArray()) {
        error = json.string() + " is not the JSON output of a benchmark program";
        return false;
    }
    for (const rapidjson::Value& entry : document["benchmarks"].GetArray()) {
        if (!entry.IsObject() || !entry.HasMember("name") || !entry["name"].IsString()) continue;
        Result result;
        result.program = json.stem().string();
        result.name = entry["name"].GetString();
        if (entry.HasMember("time_unit") && entry["time_unit"].IsString()) result.unit = entry["time_unit"].GetString();
        if (entry.HasMember("error_message") && entry["error_message"].IsString())
            result.error = entry["error_message"].GetString();
        for (auto member = entry.MemberBegin(); member != entry.MemberEnd(); ++member)
            if (member->value.IsNumber() && isFigure(member->name.GetString()))
                result.figures[member->name.GetString()] = member->value.GetDouble();
        results.push_back(std::move(result));
    }
    return true;
}

bool readTargets(const std::filesystem::path& tsv, std::vector<Target>& targets, std::string& error) {
    std::istringstream lines(readFile(tsv));
    std::string line;
    // Skipped lines are counted too, so the error names the line as an editor shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        // getline yields no field after a final tab, so a line with an empty reason has three
        // fields and is refused.
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        char* end = nullptr;
        const double most = fields.size() == 4 ? std::strtod(fields[2].c_str(), &end) : 0;
        // The count is tested first, which keeps the indexing in range. strtod leaves `end` at the
        // start when it finds no number and before the `m` in `5ms`; both are refused.
        if (fields.size() != 4 || fields[0].empty() || fields[1].empty() || end == fields[2].c_str() || *end) {
            error = tsv.string() + ":" + std::to_string(number) + ": want benchmark, figure, most and why, tab-separated";
            // Targets from earlier lines stay in the list.
            return false;
        }
        targets.push_back({fields[0], fields[1], most, fields[3]});
    }
    return true;
}

std::vector<FrameTimes> readFrameTimes(const std::filesystem::path& folder) {
    std::vector<FrameTimes> all;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".txt") continue;
        FrameTimes times{entry.path().stem().string(), {}};
        std::istringstream in(readFile(entry.path()));
        // Reading stops at the first text that is not a number, keeping the times before it.
        for (double ms; in >> ms;) times.milliseconds.push_back(ms);
        // drawPanel relies on this: it cannot draw a log without times.
        if (!times.milliseconds.empty()) all.push_back(std::move(times));
    }
    // Directory order is unspecified; sorting gives the panels a stable order.
    std::sort(all.begin(), all.end(), [](const FrameTimes& a, const FrameTimes& b) { return a.name < b.name; });
    return all;
}

}  // namespace benchreport
