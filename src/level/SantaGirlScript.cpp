#include "level/SantaGirlScript.h"

#include "level/LevelLookup.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Fields.h"

namespace rb {

void SantaGirlScript::Describe(Fields& f) {
  f.Ref("heldClip", heldClip);
  f.Ref("freedClip", freedClip);
  f.RefList("guards", guards);
  f.Value("remainingGuards", remainingGuards);
}

std::string SantaGirlScript::CheckData() const { return MissingLevelLinks(*this, true, false); }

void SantaGirlScript::Awake() {
  m_scoresControl = FindLevelHub(scene());
  if (m_scoresControl) {
    m_scoresControl->girlsNumber += 1;
    m_scoresControl->checkGirlsNumber();
  }
  remainingGuards = static_cast<int>(guards.size());
}

void SantaGirlScript::Start() {
  m_animator = gameObject().GetComponent<Animator>();
  m_audioSource = gameObject().GetComponent<AudioSource>();
  m_audioSource->SetVolume(kVolume);
  m_audioSource->clip = heldClip;
  m_audioSource->Play();
}

void SantaGirlScript::UpdateEnemies() {
  // A captive goes free once: a death reported after the release (more enemies name this
  // captive than it has guards) must not count it out of the level a second time, which
  // could win the level while another captive is still held.
  if (remainingGuards <= 0 && !m_released) Release();
}

void SantaGirlScript::Release() {
  m_released = true;
  m_audioSource->clip = freedClip;
  m_audioSource->Play();
  m_animator->SetBool("Dancing", true);
  if (!m_scoresControl) return;
  m_scoresControl->girlsNumber -= 1;
  m_scoresControl->checkGirlsNumber();
}

}  // namespace rb
