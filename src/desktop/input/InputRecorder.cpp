#include "desktop/input/InputRecorder.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"

namespace rb {
namespace {

// A script step splits at white space and a '#' after a space starts a comment.
bool Writable(std::string_view name) {
  return !name.empty() && name[0] != '#' && name.find_first_of(" \t\r\n") == std::string_view::npos;
}

// Shortest text that reads back as the same float, so the replay publishes the same bits.
std::string Format(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

}  // namespace

InputRecorder::InputRecorder(Engine& engine, std::ostream& out) : m_engine(engine), m_out(&out) {
  *m_out << "# seed " << engine.options().seed << "\n";
}

std::unique_ptr<InputRecorder> InputRecorder::ToFile(Engine& engine,
                                                     const std::filesystem::path& path,
                                                     std::string& error) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) {
    error = path.string() + ": cannot be written";
    return nullptr;
  }
  auto recorder = std::make_unique<InputRecorder>(engine, *file);
  recorder->m_file = std::move(file);
  return recorder;
}

InputRecorder::~InputRecorder() { Finish(); }

void InputRecorder::Capture() {
  std::map<std::string, float> axes;
  std::map<std::string, ButtonState> buttons;
  const TouchControls& input = m_engine.input();
  input.ForEachPublishedAxis([&](std::string_view name, float v) {
    if (Writable(name)) axes[std::string(name)] = v;
  });
  input.ForEachPublishedButton([&](std::string_view name, bool held, bool down) {
    if (Writable(name)) buttons[std::string(name)] = {held, down};
  });

  // Interface presses first: in the window they happened while the frame's events were
  // pumped, before any component ran, as a script's steps do before the frame.
  std::vector<std::string> steps = std::move(m_interfaceSteps);
  m_interfaceSteps.clear();
  for (const auto& [name, v] : axes) m_axes.try_emplace(name, 0.0f);
  for (auto& [name, last] : m_axes) {
    auto it = axes.find(name);
    const float v = it == axes.end() ? 0.0f : it->second;
    if (v != last) steps.push_back("axis " + name + " " + Format(v));
    last = v;
  }
  for (const auto& [name, b] : buttons) m_buttonsHeld.try_emplace(name, false);
  for (auto& [name, wasHeld] : m_buttonsHeld) {
    auto it = buttons.find(name);
    const ButtonState now = it == buttons.end() ? ButtonState{} : it->second;
    // Published held without a down only continues a hold; a down always starts one, so a
    // down on a button that stayed held needs a release first to read as a new press.
    if (now.held && (now.down || !wasHeld)) {
      if (wasHeld) steps.push_back("release " + name);
      steps.push_back("hold " + name);
    } else if (!now.held && wasHeld) {
      steps.push_back("release " + name);
    }
    wasHeld = now.held;
  }

  m_frames++;
  if (steps.empty()) {
    m_pendingFrames++;
    return;
  }
  if (m_pendingFrames > 0) *m_out << "frames " << m_pendingFrames << "\n";
  for (const std::string& s : steps) *m_out << s << "\n";
  m_pendingFrames = 1;
  // A session that ends in a crash is the one most worth replaying.
  m_out->flush();
}

void InputRecorder::Finish() {
  if (m_pendingFrames > 0) *m_out << "frames " << m_pendingFrames << "\n";
  m_pendingFrames = 0;
  m_out->flush();
}

}  // namespace rb
