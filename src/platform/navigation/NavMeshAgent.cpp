/*
 * Forwards an agent's requests to the engine's Navigation system, which keeps the path state;
 * enabling registers the agent there, and disabling or destroying removes it. New destinations and
 * warps require an active, enabled component.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/core/Fields.h"

namespace rb {

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!IsActiveAndEnabled()) return false;
  return engine().navigation().SetDestination(*this, target);
}

float NavMeshAgent::remainingDistance() const {
  // The slot starts at -1, so an agent that has not been given one reports 0 without a query.
  if (m_navSlot < 0) return 0;
  return engine().navigation().RemainingDistance(*this);
}

void NavMeshAgent::ResetPath() {
  if (m_navSlot >= 0) engine().navigation().ResetPath(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (!IsActiveAndEnabled()) return false;
  return engine().navigation().Warp(*this, position);
}

void NavMeshAgent::Describe(Fields& fields) {
  fields.Value("speed", m_speed);
  fields.Value("acceleration", m_acceleration);
  fields.Value("angularSpeed", m_angularSpeed);
  fields.Value("stoppingDistance", m_stoppingDistance);
  fields.Value("radius", m_radius);
  fields.Value("height", m_height);
  fields.Value("autoBraking", m_autoBraking);
  fields.Value("avoidanceType", m_avoidanceType);
}

void NavMeshAgent::OnEnable() { engine().navigation().Add(*this); }
void NavMeshAgent::OnDisable() { engine().navigation().Remove(*this); }
// When destruction follows a disable, Remove runs twice, so it must accept an agent already taken
// out.
void NavMeshAgent::OnDestroy() { engine().navigation().Remove(*this); }

}  // namespace rb
