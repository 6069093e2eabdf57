/*
 * Gives physics tests a scene to fill, a way to advance it and a text record of callbacks. Helpers
 * create objects in the current scene, Steps runs the engine, and each ContactLog that was handed
 * `lines` appends to it in the order callbacks arrive.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace rb::test {

/// Writes the physics callbacks it receives as "<object>.<Hook>:<other object>".
class ContactLog : public Component {
 public:
  // The vector is not owned and must outlive the component; with null, only `collisions` is
  // filled.
  explicit ContactLog(std::vector<std::string>* lines = nullptr) : m_lines(lines) {}
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(Collision& collision) override {
    collisions.push_back(collision);
    Note("CollisionEnter", *collision.collider);
  }

 private:
  // The receiver comes first: a zone entered by a ball writes "Zone.TriggerEnter:Ball".
  void Note(const char* hook, Collider& other) {
    if (m_lines)
      m_lines->push_back(gameObject().name() + "." + hook + ":" + other.gameObject().name());
  }
  std::vector<std::string>* m_lines;
};

class PhysicsFixture : public EngineTest {
 protected:
  // Runs while `lines` still exists, as members are destroyed after this body; logs in the scene
  // point to it. Tests may already have called ShutDown themselves.
  ~PhysicsFixture() override { ShutDown(); }

  Physics& physics() { return engine().physics(); }
  /// Exactly `n` physics steps.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().Step(0.02);
  }

  GameObject& Object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    GameObject& o = scene().CreateObject(name, parent);
    o.transform().SetPosition(position);
    return o;
  }
  /// A static 40 x 1 x 40 slab whose top is at y = 0.
  GameObject& Ground() {
    GameObject& g = Object("Ground", {0, -0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    return g;
  }
  /// A dynamic unit box.
  GameObject& Crate(const std::string& name, Vec3 position, bool gravity = true) {
    GameObject& o = Object(name, position);
    o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>().SetUseGravity(gravity);
    return o;
  }
  /// A dynamic ball of radius 0.5.
  GameObject& Ball(const std::string& name, Vec3 position, bool gravity = true) {
    GameObject& o = Object(name, position);
    o.AddComponent<SphereCollider>();
    o.AddComponent<Rigidbody>().SetUseGravity(gravity);
    return o;
  }

  // Reset does not empty this, so tests that loop over cases clear it themselves.
  std::vector<std::string> lines;
};

}  // namespace rb::test
