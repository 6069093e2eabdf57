#pragma once

#include <set>
#include <string>
#include <vector>

#include "desktop/audio/MixerBackend.h"
#include "platform/audio/AudioClip.h"

namespace rb::test {

/// A MixerBackend that only writes down what it is asked. Channels are handed out lowest
/// free first; a channel stays taken until stopped or until the test says the device has
/// finished it (Finish), as a real mixer would.
class RecordingMixerBackend : public MixerBackend {
 public:
  enum class Op { Play, Volume, Stop, Pause, Resume };
  struct Call {
    Op op = Op::Play;
    int channel = -1;
    std::string clip;   // Play only
    float volume = 0;   // Play and Volume
    float pitch = 0;    // Play only
    bool loop = false;  // Play only
  };

  int Play(const AudioClip& clip, float pitch, bool loop, float volume) override {
    int channel = -1;
    if (!refused.contains(clip.name())) {
      channel = 0;
      while (m_busy.contains(channel)) ++channel;
      m_busy.insert(channel);
    }
    Call& call = Record(Op::Play, channel, volume);
    call.clip = clip.name();
    call.pitch = pitch;
    call.loop = loop;
    return channel;
  }
  void SetVolume(int channel, float volume) override { Record(Op::Volume, channel, volume); }
  void Stop(int channel) override {
    m_busy.erase(channel);
    Record(Op::Stop, channel);
  }
  void SetPaused(bool paused) override { Record(paused ? Op::Pause : Op::Resume); }

  /// The device played `channel` to its end and it is free again.
  void Finish(int channel) { m_busy.erase(channel); }
  /// The calls of one kind, in order.
  std::vector<Call> Of(Op op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }

  std::vector<Call> calls;
  /// Clips the "device" cannot play: Play returns -1 for them.
  std::set<std::string> refused;

 private:
  Call& Record(Op op, int channel = -1, float volume = 0) {
    Call& c = calls.emplace_back();
    c.op = op;
    c.channel = channel;
    c.volume = volume;
    return c;
  }

  std::set<int> m_busy;
};

}  // namespace rb::test
