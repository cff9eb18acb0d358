// QZAudioController.h — plays sounds by sound key through a sound table (a ConfigDataTemplate row
// type with files, mode, duration, delay, loop, exclusive and volume): chooses one of the key's
// files, preloads each file once, starts effects at once or after a delay, stops them after a time
// limit, keeps conflicting keys from sounding together, plays music, and releases effects in bulk
// when a scene is left. The game's one instance is Common::sound. Main thread only.
#pragma once

#include "components/ConfigDataTemplate.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// What the controller knows of one sound key that was preloaded or played.
struct ConParam {
    int soundId = -1;           // play id of the last start
    float duration = 0;         // seconds left before a timed effect is stopped
    float delay = 0;            // seconds left before a waiting effect starts
    std::string name = "none";  // effect key of the chosen file (file name without folder and extension)
    bool paused = false;        // skipped by the timer
    bool loop = true;
    int state = 0;  // see QZAudioControllerT::State
    float volume = 1;
};

template <class Row>
class QZAudioControllerT : public engine::Ref {
public:
    using Table = ConfigDataTemplate<Row>;

    enum State {
        kCreated = 0,   // nothing started yet
        kWaiting = 1,   // waiting for its delay
        kTimed = 2,     // started with a time limit
        kFinished = 3,  // started without a limit, finished or cancelled
    };

    QZAudioControllerT() = default;
    ~QZAudioControllerT() override {
        if (_timerScheduled) engine::Director::getInstance()->getScheduler()->unschedule(kTickKey, this);
    }

    // Plays a table key as its row says; -1 when the table lacks it or a conflicting key sounds.
    int play(const std::string& key) {
        if (!Table::Has(key)) return -1;
        const Row* row = Table::Tem(key);
        return play(key, row->duration, row->delay, row->loop, row, row->volume);
    }

    // The full form; a null row means the key's table row. The id of the start, or for a delayed
    // start the id of the previous one (-1 when there was none).
    int play(const std::string& key, float duration, float delay, bool loop, const Row* row, float volume) {
        startTimer();
        if (!row) {
            if (!Table::Has(key)) return -1;
            row = Table::Tem(key);
        }
        if (isBlocked(*row)) return -1;
        preload(key, *row);
        const std::string file = getSoundFilePath(key, row);
        ConParam& record = getFreeConParam(key);
        record.state = delay > 0 ? kWaiting : duration > 0 ? kTimed : kCreated;
        record.name = ZKUtils::getEffectKeyByFileName(file);
        record.duration = duration;
        record.delay = delay;
        record.loop = loop;
        record.volume = volume;
        record.paused = false;
        if (record.state == kCreated) {
            record.soundId = ZKUtils::playEffect(record.name, loop, volume);
            record.state = kFinished;
        } else if (record.state == kTimed) {
            record.soundId = ZKUtils::playEffect(record.name, loop, volume);
        }
        return record.soundId;
    }

    void stop(const std::string& key) {
        auto it = _records.find(key);
        if (it == _records.end()) return;
        it->second.paused = false;
        it->second.state = kFinished;
        ZKUtils::stopEffect(it->second.soundId);
    }

    // Music by key; a volume of -1 takes the row's. The same music keeps running when asked again.
    void playBackgroundMusic(const std::string& key, float volume = -1) {
        if (!Table::Has(key)) return;
        const Row* row = Table::Tem(key);
        ZKUtils::playBackgroundMusic(getSoundFilePath(key, row), volume == -1 ? row->volume : volume);
    }

    void preloadOne(const std::string& key) {
        if (!Table::Has(key)) {
            ZKLog("preloadOne", "no sound key %s in the sound table; nothing preloaded", key.c_str());
            return;
        }
        preload(key, *Table::Tem(key));
    }

    // Keeps the records of `keys` and the effects of their files; everything else is forgotten and
    // unloaded. No keys clears everything.
    void clearAllExcept(const std::vector<std::string>& keys) {
        std::vector<std::string> keepFiles;
        for (const std::string& key : keys)
            if (Table::Has(key)) split(Table::Tem(key)->files, ":", keepFiles);
        for (auto it = _records.begin(); it != _records.end();) {
            bool kept = false;
            for (const std::string& key : keys) kept = kept || key == it->first;
            it = kept ? std::next(it) : _records.erase(it);
        }
        ZKUtils::clearAllEffectExcept(keepFiles);
        _fileCounts.clear();
        _choices.clear();
    }
    // The same with a list of C strings ended by a null entry.
    void clearAllExcept(const char* const* keys) {
        std::vector<std::string> list;
        for (; keys && *keys; ++keys) list.emplace_back(*keys);
        clearAllExcept(list);
    }

    // One of the key's files, chosen by the row's mode (a null row means the key's table row).
    std::string getSoundFilePath(const std::string& key, const Row* row) {
        if (!row) {
            if (!Table::Has(key)) return {};
            row = Table::Tem(key);
        }
        std::vector<std::string> files;
        split(row->files, ":", files);
        const int count = int(files.size());
        const int pick = int(lrand48() % count);
        auto position = _choices.find(key);
        if (row->mode == "Order") {
            if (position == _choices.end()) {
                _choices[key] = 0;
                return files[0];
            }
            position->second = (position->second + 1) % count;
            return files[size_t(position->second)];
        }
        if (row->mode == "NoRepetitionRandom") {
            if (position == _choices.end()) {
                _choices[key] = pick;
                return files[size_t(pick)];
            }
            if (count < 2) return files[size_t(pick)];
            std::vector<int> others;
            for (int i = 0; i < count; ++i)
                if (i != position->second) others.push_back(i);
            position->second = others[size_t(lrand48() % long(others.size()))];
            return files[size_t(position->second)];
        }
        return files[size_t(pick)];
    }

    // The key's record, made with the initial values when it has none.
    ConParam& getFreeConParam(const std::string& key) { return _records[key]; }
    // Every record by key; a scene switch marks them all finished so that nothing fires later.
    std::map<std::string, ConParam>& records() { return _records; }

    // Appends the pieces between the separators, empty ones included; the piece after the last
    // separator always counts (an empty text gives one empty piece).
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
        size_t start = 0;
        for (size_t at; !separator.empty() && (at = text.find(separator, start)) != std::string::npos;
             start = at + separator.size())
            out.push_back(text.substr(start, at - start));
        out.push_back(text.substr(start));
    }

    // The timer: starts waiting effects whose delay ran out and stops timed ones past their limit.
    void tick(float seconds) {
        for (auto& [key, record] : _records) {
            if (record.paused) continue;
            if (record.state == kWaiting) {
                record.delay -= seconds;
                if (record.delay <= 0) {
                    record.soundId = ZKUtils::playEffect(record.name, record.loop, record.volume);
                    record.state = record.duration <= 0 ? kFinished : kTimed;
                }
            } else if (record.state == kTimed) {
                record.duration -= seconds;
                if (record.duration < 0) {
                    ZKUtils::stopEffect(record.soundId);
                    record.state = kFinished;
                }
            }
        }
    }

private:
    static constexpr const char* kTickKey = "QZAudioController::tick";
    static constexpr float kTickInterval = 0.1f;  // seconds; the resolution of delays and limits

    // Seeds the random numbers on the first play; (re)schedules the timer when it is not running,
    // which also covers a director reset that dropped it.
    void startTimer() {
        if (!_timerScheduled) ZKUtils::randomize();
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        if (!scheduler->isScheduled(kTickKey, this))
            scheduler->schedule([this](float seconds) { tick(seconds); }, this, kTickInterval, false,
                                kTickKey);
        _timerScheduled = true;
    }

    // True while a key listed as exclusive waits with a time limit or still sounds.
    bool isBlocked(const Row& row) const {
        if (row.exclusive.empty()) return false;
        std::vector<std::string> keys;
        split(row.exclusive, ",", keys);
        for (const std::string& other : keys) {
            auto it = _records.find(other);
            if (it == _records.end()) continue;
            if (it->second.state == kTimed || ZKUtils::isEffectPlayingOrPaused(it->second.soundId))
                return true;
        }
        return false;
    }

    // Registers and preloads each of the row's files the first time any key uses it.
    void preload(const std::string& key, const Row& row) {
        if (_records.count(key)) return;
        getFreeConParam(key);
        std::vector<std::string> files;
        split(row.files, ":", files);
        for (const std::string& file : files) {
            auto [count, isNew] = _fileCounts.try_emplace(file, 0);
            if (isNew) ZKUtils::addEffect(file);
            ++count->second;
        }
    }

    std::map<std::string, ConParam> _records;
    std::map<std::string, int> _fileCounts;  // effect file -> how many keys preloaded it
    std::map<std::string, int> _choices;     // sound key -> index of the file chosen last
    bool _timerScheduled = false;
};
