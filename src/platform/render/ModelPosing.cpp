#include "platform/render/ModelPosing.h"

#include <algorithm>

#include "platform/render/AnimatedModel.h"

namespace rb {

void ModelPosing::Animate(Scene& scene, float dt) {
  m_iterating = true;
  // By index: nothing here adds models, but a pose must never read a freed slot. Sampling
  // waits for the first read (renderer, scripts), so headless frames mostly skip it.
  for (std::size_t i = 0; i < m_models.size(); ++i)
    if (AnimatedModel* model = m_models[i]) model->MarkPoseStale();
  m_iterating = false;
  if (m_holes) {
    std::erase(m_models, nullptr);
    m_holes = false;
  }
}

std::size_t ModelPosing::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(m_models.begin(), m_models.end(),
                                                [](AnimatedModel* m) { return m != nullptr; }));
}

void ModelPosing::Add(AnimatedModel& model) {
  if (std::find(m_models.begin(), m_models.end(), &model) == m_models.end())
    m_models.push_back(&model);
}

void ModelPosing::Remove(AnimatedModel& model) {
  auto it = std::find(m_models.begin(), m_models.end(), &model);
  if (it == m_models.end()) return;
  if (m_iterating) {
    *it = nullptr;
    m_holes = true;
  } else {
    m_models.erase(it);
  }
}

}  // namespace rb
