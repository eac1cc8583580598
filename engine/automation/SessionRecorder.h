// Writes a session as a script that replays it frame for frame: the seed and the clock it started with,
// then each frame's real step and the pointer as the game saw it, with the lines a host hands over
// (clock jumps, restarts) in between. Every line reaches the file before the frame it describes runs.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Vec2.h"
#include "engine/platform/PointerState.h"

namespace engine {

class Engine;

class SessionRecorder {
public:
    // Opens (and empties) the file. A file that cannot be opened is logged as an error; the session
    // goes on unrecorded.
    explicit SessionRecorder(std::string path);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Open, and no write has failed.
    bool Ok() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }

    // Writes the opening (the random source's seed, the local clock, then `extra`, e.g. "ads ready") and
    // records every frame of the engine from now on, reading the pointer in the frame's pointer phase, once
    // the input hooks have written it. Call it before the game is built and before the first frame. The
    // engine must outlive the recording (Stop, or destroy the recorder first).
    void Begin(Engine& engine, const std::vector<std::string>& extra = {});
    // Script lines a replay must run as written (a restart, a clock jump) go into the recording too.
    void Follow(ScriptRunner& runner);
    void Stop();

    // A line the replay runs as written, between the frames recorded so far and the next. Lines before
    // Begin are dropped: they set up what the opening states (a script's own seed or clock line).
    void WriteLine(std::string_view line);
    // One frame: its real step and the pointer as the game sees it in that frame.
    void RecordFrame(float step, const PointerState& pointer);

private:
    // Appends at the end of the file, or over the open wait line when `overWait`; false once failed.
    bool Put(const char* text, size_t size, bool overWait);
    void Fail(const char* what);
    // The next idle frame starts a new wait line.
    void CloseWait();

    std::string path_;
    std::FILE* file_ = nullptr;
    long end_ = 0;            // bytes in the file
    long waitLine_ = -1;      // where the last line, an open `wait Nf`, starts; -1 when there is none
    long waitFrames_ = 0;
    // What the replay's runner holds after the lines written so far.
    float step_ = ScriptRunner::kFrameStep;
    Vec2 position_{};
    bool begun_ = false;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
};

}  // namespace engine
