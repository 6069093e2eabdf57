/*
 * Caches controllers by name and keeps a list of plain pointers to the enabled animators, which
 * Animate steps in list order. An animator stores its own slot in that list, so it can be removed
 * without a search. Removal leaves a null in the slot, which keeps the other indices valid while
 * Animate walks the list; Compact closes the gaps after the walk. For each animator, Advance
 * computes the motion first, then DeliverRootMotion offers it to the object's components before
 * touching the transform.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Assets.h"

namespace rb {

namespace {
// Marks an animator that is in no list. Animator::m_registryIndex starts with the same value, so
// the two must change together.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
}  // namespace

Animation::Animation(Engine& engine) : m_engine(engine) {}

Animation::~Animation() {
  // Animators outliving the module (engine teardown order) must not point back at it.
  for (Animator* a : m_animators)
    if (a) a->m_registryIndex = kNoSlot;
}

const AnimatorController* Animation::Controller(std::string_view name) {
  if (auto it = m_controllers.find(name); it != m_controllers.end()) return it->second;
  if (m_failed.contains(name)) return nullptr;
  std::string error;
  std::unique_ptr<AnimatorController> loaded;
  // The name becomes part of a path, so it is checked before the path is built.
  if (!Assets::IsSafeName(name)) {
    error = "not a controller name";
  } else {
    loaded = AnimatorController::Load(
        m_engine.options().assetsDir / "animators" / (std::string(name) + ".json"),
        std::string(name), error);
  }
  if (!loaded) {
    m_failed.emplace(name);
    m_engine.log().Error("Animator controller \"" + std::string(name) +
                         "\" cannot be loaded: " + error);
    return nullptr;
  }
  return &Register(std::move(loaded));
}

// m_owned only grows, and the map points at the newest controller of a name. A replaced one
// therefore lives as long as the module, which keeps the pointers held by animators valid.
// `controller` must not be null.
const AnimatorController& Animation::Register(std::unique_ptr<AnimatorController> controller) {
  const AnimatorController& ref = *controller;
  m_owned.push_back(std::move(controller));
  m_controllers[ref.name()] = &ref;
  if (auto it = m_failed.find(ref.name()); it != m_failed.end()) m_failed.erase(it);
  return ref;
}

std::vector<std::string> Animation::ControllerFileNames() const {
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty range, so the result is an
  // empty list and not an exception.
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(m_engine.options().assetsDir / "animators", ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t Animation::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_animators.begin(), m_animators.end(), [](Animator* a) { return a; }));
}

// Adding a listed animator again does nothing, so it cannot advance twice in a frame.
void Animation::Add(Animator& animator) {
  if (animator.m_registryIndex != kNoSlot) return;
  animator.m_registryIndex = m_animators.size();
  m_animators.push_back(&animator);
}

void Animation::Remove(Animator& animator) {
  const std::size_t slot = animator.m_registryIndex;
  // The slot must hold this very animator, or a stale index would clear another one's entry.
  if (slot == kNoSlot || slot >= m_animators.size() || m_animators[slot] != &animator) return;
  m_animators[slot] = nullptr;
  animator.m_registryIndex = kNoSlot;
  m_holes = true;
}

// Packs the list in place, keeping its order: {A, null, B} becomes {A, B} and B's index drops from
// 2 to 1. It must not run during the walk in Animate, where the shift would make the loop skip
// animators.
void Animation::Compact() {
  std::size_t kept = 0;
  for (Animator* a : m_animators) {
    if (!a) continue;
    a->m_registryIndex = kept;
    m_animators[kept++] = a;
  }
  m_animators.resize(kept);
  m_holes = false;
}

void Animation::WarnOnce(const std::string& key, std::string_view text) {
  if (m_warned.insert(key).second) m_engine.log().Warning(text);
}

void Animation::Animate(Scene& scene, float dt) {
  // Handlers may enable, disable or add animators; those added now wait for the next frame.
  const std::size_t count = m_animators.size();
  // By index, because Add may reallocate the vector during the walk.
  for (std::size_t i = 0; i < count; ++i) {
    Animator* a = m_animators[i];
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Advance(dt);
    DeliverRootMotion(*a);
  }
  if (m_holes) Compact();
}

void Animation::DeliverRootMotion(Animator& animator) {
  GameObject& object = animator.gameObject();
  bool handled = false;
  // By index: a handler may add components to the object.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (c == &animator || !c->IsActiveAndEnabled() || !c->HandlesAnimatorMove()) continue;
    c->OnAnimatorMove();
    // The base version clears the flag: only a real override counts as handling the motion.
    handled = handled || c->HandlesAnimatorMove();
  }
  // Tested after the handlers, since one of them may have switched root motion off or disabled the
  // animator.
  if (handled || !animator.applyRootMotion() || !animator.IsActiveAndEnabled()) return;
  Transform& t = object.transform();
  if (animator.m_deltaPosition != Vec3(0, 0, 0))
    t.SetPosition(t.Position() + animator.m_deltaPosition);
  if (animator.m_deltaRotation != IdentityQuat())
    t.SetRotation(t.Rotation() * animator.m_deltaRotation);
}

}  // namespace rb
