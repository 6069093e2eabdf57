#pragma once

// An animator controller: parameters, states and the transitions between them, read from
// assets/animators/<name>.json. The file, for level designers:
//
//   {
//     "parameters": [
//       {"name": "Forward", "type": "float"},                   // default 0
//       {"name": "OnGround", "type": "bool", "default": true}   // default false
//     ],
//     "defaultState": "Grounded",
//     "states": [
//       {"name": "Grounded", "length": 1.0, "loop": true, "speed": 1,
//        "rootMotion": [{"param": "Forward", "velocity": [0, 0, 0.06]},
//                       {"param": "Turn", "angularVelocity": 90}]},
//       {"name": "Airborne", "loop": true}
//     ],
//     "transitions": [
//       {"from": "Grounded", "to": "Airborne", "when": [{"param": "OnGround", "is": false}],
//        "blend": 0.1},
//       {"from": "any", "to": "Death", "when": [{"param": "Death", "is": true}]},
//       {"from": "Attack", "to": "Grounded", "exitTime": 0.9}
//     ]
//   }
//
// States: "length" in seconds (default 1, > 0), "loop" (default false), "speed" playback
// factor (default 1, >= 0). "rootMotion" sums terms into the root velocity, in the object's
// local space: "velocity" [x, y, z] in units per second and "angularVelocity" in degrees per
// second about Y (positive turns +Z toward +X), each multiplied by the parameter "param"
// (a bool counts as 0 or 1); a term without "param" is constant. No terms: no root motion.
//
// Transitions: "from" a state or "any", "to" a state. They fire when every condition in
// "when" holds and, with "exitTime", once the source's normalized time has reached it.
// Conditions: {"param": P, "greater": x} or {"param": P, "less": x} on a float, {"param":
// P, "is": true|false} on a bool. "blend" is the crossfade in seconds (default 0). A
// transition from "any" never fires into the state already playing unless it sets
// "canTransitionToSelf": true. Transitions are tried "any" first, then in file order.
// Unknown keys are errors, so typos show up when the file loads.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace rb {

/// A loaded, validated controller; read-only and shared by every animator that uses it.
class AnimatorController {
 public:
  enum class ParameterType { Float, Bool };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    /// Float value, or 0 / 1 for a bool.
    float defaultValue = 0;
  };

  /// One root-motion term; `parameter` -1 makes it constant.
  struct RootMotionTerm {
    int parameter = -1;
    Vec3 velocity{0, 0, 0};     // units per second, object-local
    float angularVelocity = 0;  // degrees per second about local Y
  };

  struct State {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    float speed = 1;  // playback factor, >= 0
    std::vector<RootMotionTerm> rootMotion;
  };

  struct Condition {
    enum class Test { Greater, Less, IsTrue, IsFalse };
    int parameter = 0;
    Test test = Test::IsTrue;
    float threshold = 0;  // for Greater and Less
  };

  /// `from` is kAnyState or a state index; `exitTime` < 0 means none.
  struct Transition {
    int from = 0;
    int to = 0;
    std::vector<Condition> conditions;
    float exitTime = -1;
    float blend = 0;  // seconds
    bool canTransitionToSelf = false;
  };

  /// Root velocity of a state for a set of parameter values.
  struct RootVelocity {
    Vec3 velocity{0, 0, 0};     // units per second, object-local
    float angularVelocity = 0;  // degrees per second about local Y
  };

  static constexpr int kAnyState = -1;
  /// Entries one controller may list: parameters, states, transitions (the shipped ones list
  /// at most 12 of each), and conditions or root motion terms of one transition or state.
  static constexpr std::size_t kMaxEntries = 256;

  /// Reads and validates a file; nullptr with `error` set to one line naming the file, the
  /// JSON pointer of the fault and the problem.
  static std::unique_ptr<AnimatorController> Load(const std::filesystem::path& file,
                                                  std::string name, std::string& error);
  /// Validates a document; `source` (a file name) starts every error line.
  static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& document,
                                                      std::string name,
                                                      const std::string& source,
                                                      std::string& error);

  /// Asset name (the file name without ".json").
  const std::string& name() const { return m_name; }
  const std::vector<Parameter>& parameters() const { return m_parameters; }
  const std::vector<State>& states() const { return m_states; }
  /// "any" transitions first, then the others, each group in file order.
  const std::vector<Transition>& transitions() const { return m_transitions; }
  /// Indices into transitions() that can leave state `state` ("any" ones included), in the
  /// order they are tried; empty for an unknown state.
  std::span<const int> TransitionsFrom(int state) const {
    if (state < 0 || static_cast<std::size_t>(state) >= m_transitionsFrom.size()) return {};
    return m_transitionsFrom[static_cast<std::size_t>(state)];
  }
  int defaultState() const { return m_defaultState; }

  /// Index of the parameter or state with that name, or -1.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

  /// Root velocity of state `state` given one value per parameter (in parameter order).
  RootVelocity RootVelocityOf(int state, std::span<const float> values) const;

 private:
  friend class ControllerReader;

  std::string m_name;
  std::vector<Parameter> m_parameters;
  std::vector<State> m_states;
  std::vector<Transition> m_transitions;
  std::vector<std::vector<int>> m_transitionsFrom;  // per state, see TransitionsFrom
  int m_defaultState = 0;
};

}  // namespace rb
