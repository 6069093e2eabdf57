#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace rb {

class Engine;

/// Records the engine's published virtual input as a scenario script that, run headless
/// with `--seed N`, feeds the game the same input in the same frames.
///
/// The first line is "# seed N" (engine.options().seed). Then, for each frame, the axes and
/// buttons whose published state differs from the previous frame's, as `axis NAME V`,
/// `hold NAME` and `release NAME` (a fresh down on a button still held is `release` then
/// `hold`), followed by `frames N` for that frame and every unchanged one after it.
///
/// Timing: the script runner writes its steps between two engine.Step() calls, and they
/// publish in the next frame; the mapper writes in BeginFrame, which publishes in the same
/// frame. So what is published in frame k is written out before the `frames` step that runs
/// frame k. Add the recorder (engine.AddSystem) before the first frame; it reads the
/// published state at AfterUpdate, after PublishInput and before any scene load can clear it.
/// Names holding white space cannot be written as a step and are skipped.
class InputRecorder : public EngineSystem {
 public:
  /// Writes to `out`, which must outlive the recorder.
  InputRecorder(Engine& engine, std::ostream& out);
  /// Writes to a new file at `path`; null with `error` ("<path>: cannot be written") when it
  /// cannot be created.
  static std::unique_ptr<InputRecorder> ToFile(Engine& engine, const std::filesystem::path& path,
                                               std::string& error);
  /// Finish()es.
  ~InputRecorder() override;

  /// Takes the frame's published input (called by the engine at AfterUpdate).
  void AfterUpdate(Scene&) override { Capture(); }
  /// An interface press of this frame as its scenario step ("click PATH", "toggle PATH on",
  /// "slider PATH V"); written with the frame's input, before the `frames` step that runs it.
  void NoteStep(const std::string& step) { m_interfaceSteps.push_back(step); }
  /// Records the current published state as the next frame.
  void Capture();
  /// Writes the pending `frames N` and flushes; later captures carry on after it.
  void Finish();

  /// Frames captured so far.
  std::int64_t frames() const { return m_frames; }

 private:
  struct ButtonState {
    bool held = false;
    bool down = false;
  };

  Engine& m_engine;
  std::unique_ptr<std::ofstream> m_file;  // set when the recorder owns its stream
  std::ostream* m_out;
  std::map<std::string, float> m_axes;        // last written value, by name
  std::map<std::string, bool> m_buttonsHeld;  // last held state, by name
  std::vector<std::string> m_interfaceSteps;  // noted this frame, written at its Capture
  std::int64_t m_frames = 0;
  std::int64_t m_pendingFrames = 0;  // frames captured but not yet written as `frames N`
};

}  // namespace rb
