// AudioEngine.h — plays sound files by id: effects and music, pause, volume, loop, seeking, finish
// callbacks, a decoded-clip cache, and the effects volume factor with operations on every sound
// but one (the music). The game's sound functions wrap it. Main thread only.
//
// Decoding happens when a file is first played or preloaded (WAV 16-bit PCM, MP3); a preloaded
// clip is kept per file until uncached, and clips decoded for a play are kept for the next plays
// up to a limit of bytes, past which the one played longest ago goes. Output is SDL2 in a window and a silent device that keeps time with
// engine::Clock headless (and whenever no sound card opens), so sounds end on time everywhere.
// Finish callbacks and the removal of ended sounds happen in update(), which the engine runs every
// frame on the director's scheduler from the first play on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Error is also the state of an unknown or ended id. Initialising is never reported here: a clip is
// decoded before play2d returns; the value keeps the numbering callers compare against.
enum class AudioState { Error = -1, Initialising = 0, Playing = 1, Paused = 2 };

// Effects start at volume × the effects factor; music starts at its volume as given.
enum class AudioRole { Effect, Music };

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    static constexpr float kTimeUnknown = -1;
    static constexpr int kDefaultMaxInstances = 32;
    // About a minute and a half of sound: the music and the lines a scene speaks often. A long play
    // hears every voice line in turn, and each decoded line is ten times its file.
    static constexpr std::size_t kDefaultPlayedClipBytesLimit = 16 << 20;

    // Called once, on the main thread, when a sound that does not loop plays to its end; never for
    // a stopped sound. `path` is the name the sound was played with.
    using FinishCallback = std::function<void(int id, const std::string& path)>;
    using PreloadCallback = std::function<void(bool loaded)>;

    // Ids are 1, 2, 3, …; kInvalidId (logged) when the file is missing or undecodable or too many
    // sounds play. Volumes are clamped to 0..1.
    static int play2d(const std::string& path, bool loop = false, float volume = 1,
                      AudioRole role = AudioRole::Effect);

    // Unknown ids are ignored by every call below.
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    static void pauseAll();
    static void resumeAll();

    // Remembers `volume` as the sound's own volume; it sounds at that, or at volume × the effects
    // factor when `scaledByEffectsFactor`.
    static void setVolume(int id, float volume, bool scaledByEffectsFactor = false);
    // The sound's own volume (what was played or set), 0 for an unknown id.
    static float getVolume(int id);
    // The level it sounds at after the factor, 0 for an unknown id.
    static float getEffectiveVolume(int id);

    static void setLoop(int id, bool loop);
    static bool isLoop(int id);

    // Seconds; kTimeUnknown for an unknown id or an unreadable file.
    static float getDuration(int id);
    static float getDurationFromFile(const std::string& path);
    static float getCurrentTime(int id);
    // False when the id is unknown or `seconds` is outside 0..duration.
    static bool setCurrentTime(int id, float seconds);

    static AudioState getState(int id);
    static void setFinishCallback(int id, FinishCallback callback);

    // --- The effects volume factor, and operations on every sound except one. ---
    // Sets the factor (clamped to 0..1) for sounds started or set later; playing sounds keep their level.
    static void setEffectsVolumeFactor(float factor);
    static float getEffectsVolumeFactor();
    // Sets the factor, then every sound but `exceptId` sounds at its own volume × factor (paused
    // ones too, so they resume at the new level). kInvalidId excepts nothing.
    static void scaleAllVolumesExcept(int exceptId, float factor);
    static void pauseAllExcept(int exceptId);
    static void resumeAllExcept(int exceptId);
    static void stopAllExcept(int exceptId);
    static void stopAllExcept(const std::vector<int>& exceptIds);

    // --- Clip cache. ---
    // Decodes the file into the cache now and calls `callback` with the result before returning.
    static void preload(const std::string& path, PreloadCallback callback = {});
    // Drops the decoded clip; sounds playing it finish normally.
    static void uncache(const std::string& path);
    static void uncacheAll();
    // Bytes of decoded sound in the cache, preloaded or played.
    static std::size_t getCachedClipBytes();
    // How many bytes of clips decoded for plays (not preloaded) the cache keeps; at once, and
    // whenever a play decodes, the ones played longest ago go past it.
    static void setPlayedClipBytesLimit(std::size_t bytes);

    static int getMaxAudioInstance();
    // False (and ignored) below 1.
    static bool setMaxAudioInstance(int count);

    // Silent, clock-driven output (true) or SDL (false, falling back to silent when no device
    // opens). Without a choice: silent under the virtual clock, SDL otherwise. Switching keeps the
    // playing sounds.
    static void useNullDevice(bool useNull);
    static bool isUsingNullDevice();

    // Delivers finishes: removes ended sounds and runs their callbacks. Scheduled every frame by
    // the engine; tests may call it directly.
    static void update();

    // Stops everything without callbacks, empties the cache and closes the device. The next play
    // starts afresh (with the same device choice and limits).
    static void end();
};

}  // namespace engine
