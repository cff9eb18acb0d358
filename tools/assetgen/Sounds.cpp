// Sounds.cpp — every file of the sound table: chimes and blips synthesised here, looping tunes
// for the music, voice lines spoken by espeak-ng; all encoded to mp3 by LAME. The tools run from
// argument arrays (no shell), on a WAV file in a scratch folder that is removed afterwards.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>

// POSIX leaves this declaration to the program; run passes it on so the tools inherit this
// process's environment.
extern char** environ;

namespace assetgen {

namespace {

// Shared by the synthesis, the WAV header and the voice length estimate in makeSound, so that
// estimate holds only while the speech tool writes at this rate too.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A deterministic noise source (the same sounds on every run).
struct Noise {
    uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        // Drops the weak low 8 bits and maps the other 24 to -1 up to but not including 1; a
        // shifted value of 2^23 gives 0.
        return float(state >> 8) / float(1 << 23) - 1.0f;
    }
};

// Adds into the buffer instead of replacing it, so notes may overlap; the buffer grows with
// silence when a note ends past it. The sum may exceed 1, because writeWav scales the finished
// sound down.
void chime(Samples& s, double freq, double start, double length, double amp, double decay = 6) {
    size_t from = size_t(start * kRate), count = size_t(length * kRate);
    if (s.size() < from + count) s.resize(from + count, 0);
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        // The second factor rises from 0 to 1 within 2.5 ms; a note that started at full level
        // would click.
        double env = std::exp(-decay * t) * std::min(1.0, t * 400);
        double v = std::sin(2 * kPi * freq * t) + 0.35 * std::sin(4 * kPi * freq * t) + 0.12 * std::sin(6 * kPi * freq * t);
        s[from + i] += float(amp * env * v);
    }
}

void sweep(Samples& s, double f0, double f1, double start, double length, double amp) {
    size_t from = size_t(start * kRate), count = size_t(length * kRate);
    if (s.size() < from + count) s.resize(from + count, 0);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / count;
        // Adds up the phase sample by sample because the pitch keeps changing: a sweep from 700 to
        // 320 Hz is at 510 Hz halfway. Here t is a fraction of the length, not seconds.
        phase += 2 * kPi * (f0 + (f1 - f0) * t) / kRate;
        s[from + i] += float(amp * std::sin(phase) * std::sin(kPi * t));
    }
}

void whoosh(Samples& s, double start, double length, double amp, bool rising, uint32_t seed) {
    size_t from = size_t(start * kRate), count = size_t(length * kRate);
    if (s.size() < from + count) s.resize(from + count, 0);
    Noise noise{seed};
    float low = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / count;
        // The share of the gap to the next noise value that low closes per sample: small sounds
        // dull, large sounds bright. Rising goes from 0.02 to 0.27, falling the other way.
        double cutoff = rising ? 0.02 + 0.25 * t : 0.27 - 0.25 * t;
        low += float(cutoff) * (noise.next() - low);
        s[from + i] += float(amp * low * std::sin(kPi * t) * 3);
    }
}

// Mixes each kind from the three generators above; a name that matches none gets the last branch,
// a whoosh with two chimes, and no error.
Samples effect(const std::string& kind) {
    Samples s;
    Noise noise{7};
    if (kind == "pop") sweep(s, 700, 320, 0, 0.09, 0.8);
    else if (kind == "double pop") { sweep(s, 700, 320, 0, 0.08, 0.8); sweep(s, 900, 420, 0.11, 0.08, 0.8); }
    else if (kind == "shutter") { whoosh(s, 0, 0.06, 0.9, false, 3); sweep(s, 2000, 900, 0.07, 0.05, 0.5); whoosh(s, 0.1, 0.1, 0.6, true, 5); }
    else if (kind == "falling blip") sweep(s, 950, 300, 0, 0.22, 0.7);
    else if (kind == "rising blip") sweep(s, 300, 950, 0, 0.22, 0.7);
    else if (kind == "fanfare") { double n[] = {523, 659, 784, 1047}; for (int i = 0; i < 4; ++i) chime(s, n[i], i * 0.12, 0.8, 0.35, 4); }
    else if (kind == "magic chime") { for (int i = 0; i < 8; ++i) chime(s, 880 * std::pow(2, i / 7.0), i * 0.06, 0.6, 0.22, 5); }
    else if (kind == "sparkle") { for (int i = 0; i < 10; ++i) chime(s, 1500 + 900 * (noise.next() + 1), i * 0.05, 0.3, 0.15, 12); }
    else if (kind == "bell") chime(s, 880, 0, 1.3, 0.5, 3);
    else if (kind == "twinkle") { chime(s, 1319, 0, 0.3, 0.3, 10); chime(s, 1760, 0.12, 0.35, 0.3, 10); chime(s, 1319, 0.24, 0.35, 0.25, 10); }
    else if (kind == "whoosh up") whoosh(s, 0, 0.45, 0.8, true, 11);
    else if (kind == "whoosh down") whoosh(s, 0, 0.45, 0.8, false, 13);
    else if (kind == "harp glissando") { for (int i = 0; i < 12; ++i) chime(s, 392 * std::pow(2, i / 6.0), i * 0.06, 0.7, 0.18, 5); }
    else if (kind == "slide") { whoosh(s, 0, 0.3, 0.7, true, 17); chime(s, 1175, 0.2, 0.3, 0.2, 10); }
    else if (kind == "chime") { chime(s, 1047, 0, 0.5, 0.35, 7); chime(s, 1568, 0.08, 0.5, 0.3, 7); }
    else if (kind == "tick") sweep(s, 1800, 1200, 0, 0.04, 0.6);
    else { whoosh(s, 0, 0.3, 0.6, true, 19); chime(s, 1319, 0.18, 0.5, 0.3, 7); chime(s, 1760, 0.28, 0.5, 0.25, 7); }
    return s;
}

// A short loop: a pentatonic tune over a bass, 24 beats, tempo and key per theme.
Samples music(const std::string& theme) {
    double tempo = 112, root = 262;
    uint32_t seed = 1;
    if (theme == "flower") tempo = 104, root = 294, seed = 2;
    if (theme == "leaf") tempo = 96, root = 247, seed = 3;
    if (theme == "butterfly") tempo = 120, root = 330, seed = 4;
    if (theme == "change") tempo = 132, root = 349, seed = 5;
    const int beats = 24;
    // For "leaf" a beat is 60 / 96 = 0.625 s and the whole loop 15 s.
    double beat = 60.0 / tempo, total = beats * beat;
    Samples s(size_t(total * kRate), 0);
    static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    static const int chords[] = {0, 5, 9, 7};  // I, IV, vi, V roots in semitones
    Noise noise{seed};
    int degree = 2;
    for (int b = 0; b < beats; ++b) {
        // Six beats per chord, so the four chords fill the 24 beats exactly before the loop
        // returns to the first.
        int chord = chords[(b / 6) % 4];
        double bass = root / 2 * std::pow(2, chord / 12.0);
        chime(s, bass, b * beat, std::min(beat * 1.5, total - b * beat), 0.22, 3);
        for (int half = 0; half < 2; ++half) {
            double t = b * beat + half * beat / 2;
            // The noise is drawn before half is tested, so a main beat uses up a value too;
            // swapping the operands would change the tune. About 35 percent of the off-beats are
            // skipped.
            if (noise.next() < -0.3 && half) continue;
            // Moves at most two steps up or down, and the clamp keeps degree a valid index into
            // the eight scale entries.
            degree = std::clamp(degree + int(std::lround(noise.next() * 2)), 0, 7);
            double f = root * std::pow(2, scale[degree] / 12.0);
            chime(s, f, t, std::min(beat, total - t), 0.2, 5);
        }
    }
    s.resize(size_t(total * kRate));
    return s;
}

void writeWav(const std::filesystem::path& file, const Samples& samples) {
    float peak = 0.001f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    // Only turns loud sounds down: a peak of 1.8 gives a gain of 0.5, a peak of 0.45 stays as it
    // is. The starting peak of 0.001 keeps silence from dividing by zero.
    float gain = std::min(1.0f, 0.9f / peak);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(samples.size() * 2);
    // Besides the samples, the size counts 36 header bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the head of the data chunk.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    for (float v : samples) u16(uint16_t(int16_t(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767))));
}

// Runs a program with an argument vector (no shell); true when it exits with 0.
bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Silences only the tool's standard output; its error messages still reach ours.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void makeSound(Pack& pack, const SoundFile& sound) {
    std::string stem = sound.path;
    for (char& ch : stem) if (ch == '/') ch = '_';
    std::filesystem::path scratch = pack.root() / ".scratch";
    std::filesystem::create_directories(scratch);
    std::filesystem::path wav = scratch / (stem + ".wav");
    std::filesystem::path mp3 = pack.prepare(sound.path);
    bool ok = true;
    std::error_code ignored;
    // Voice lines are spoken straight into the scratch WAV, everything else is synthesised in
    // memory first; both then share the encoding step.
    if (sound.kind == SoundKind::Voice) {
        // A bright, friendly voice: the female variant, higher pitch, unhurried.
        ok = run({"espeak-ng", "-v", "cmn+f3", "-p", "68", "-s", "200", "-w", wav.string(), sound.text});
        // The game waits on some lines, so keep them short; say so when one runs long.
        double seconds = double(std::filesystem::file_size(wav, ignored)) / (2.0 * kRate);
        if (ok && (seconds < 0.8 || seconds > 4.2))
            std::printf("assetgen: note: %s lasts %.1f s\n", sound.path, seconds);
    } else {
        writeWav(wav, sound.kind == SoundKind::Music ? music(sound.text) : effect(sound.text));
    }
    ok = ok && run({"lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "64", wav.string(), mp3.string()});
    // Comes before the failure check so the WAV is removed either way; an error here is ignored.
    std::filesystem::remove(wav, ignored);
    if (!ok) return pack.fail(std::string("cannot make ") + sound.path);
    pack.recordWritten(sound.path);
}

}  // namespace

void addSoundJobs(Pack& pack, std::vector<Job>& jobs) {
    // The job keeps a reference to pack, which must outlive it, but its own copy of s, because the
    // loop variable is gone by the time the job runs.
    for (const SoundFile& s : soundFiles()) jobs.push_back({std::string("sound: ") + s.path, [&pack, s] { makeSound(pack, s); }});
}

// Call it only once the sound jobs are done, since they keep their WAV files in this folder.
void removeScratch(Pack& pack) {
    std::error_code ignored;
    std::filesystem::remove_all(pack.root() / ".scratch", ignored);
}

}  // namespace assetgen
