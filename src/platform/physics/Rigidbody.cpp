/*
 * Collects what game code asks of a body between physics steps and registers the body with the
 * physics system. The Add methods never move anything; they sum into m_pending, sorted by how the
 * step must apply each amount, so several calls before one step add up. Position and rotation are
 * read from the object's transform.
 */
#include "platform/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/core/Fields.h"

namespace rb {

namespace {

float MassOf(float mass) { return mass < Rigidbody::kMinMass ? Rigidbody::kMinMass : mass; }

}  // namespace

void Rigidbody::FreezeRotation(bool x, bool y, bool z) {
  // Replaces all three flags together, so an axis passed as false is released even if an earlier
  // call locked it.
  m_freezeRotationX = x;
  m_freezeRotationY = y;
  m_freezeRotationZ = z;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: m_pending.force += force; break;
    // Converted with the mass at the time of the call: 3 m/s^2 on a 2 kg body adds 6 N, and a
    // later SetMass does not rescale it.
    case ForceMode::Acceleration: m_pending.force += force * MassOf(m_mass); break;
    case ForceMode::Impulse: m_pending.impulse += force; break;
    case ForceMode::VelocityChange: m_pending.impulse += force * MassOf(m_mass); break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  const bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const Vec3 f = massFree ? force * MassOf(m_mass) : force;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    m_pending.pointForce += f;
    // The moment is taken about the world origin. For example, 10 N along y at x = 2 stores 20
    // about z; with the centre of mass at x = 1.5, subtracting 15 leaves 5.
    m_pending.pointForceMoment += glm::cross(position, f);
  } else {
    m_pending.pointImpulse += f;
    m_pending.pointImpulseMoment += glm::cross(position, f);
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: m_pending.torque += torque; break;
    // Kept apart from torque, because mass alone cannot convert a spin rate into a torque.
    case ForceMode::Acceleration: m_pending.spinAcceleration += torque; break;
    case ForceMode::Impulse: m_pending.torqueImpulse += torque; break;
    case ForceMode::VelocityChange: m_pending.spinChange += torque; break;
  }
}

Vec3 Rigidbody::position() const { return transform().Position(); }
Quat Rigidbody::rotation() const { return transform().Rotation(); }

void Rigidbody::Describe(Fields& fields) {
  fields.Value("mass", m_mass);
  fields.Value("useGravity", m_useGravity);
  fields.Value("isKinematic", m_isKinematic);
  fields.Value("drag", m_drag);
  fields.Value("angularDrag", m_angularDrag);
  fields.Value("freezeRotationX", m_freezeRotationX);
  fields.Value("freezeRotationY", m_freezeRotationY);
  fields.Value("freezeRotationZ", m_freezeRotationZ);
}

void Rigidbody::OnEnable() { engine().physics().Register(*this); }
void Rigidbody::OnDisable() { engine().physics().Unregister(*this); }
void Rigidbody::OnDestroy() { engine().physics().Unregister(*this); }

}  // namespace rb
