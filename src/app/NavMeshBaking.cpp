/*
 * Writes or verifies the baked navmesh of each level by loading the level scenes one after another
 * into the engine. The load itself settles the matter: navigation takes the mesh from a current
 * bake or builds it, and LastBakeState tells what it found, so it has to be read before the next
 * level is loaded. Both entry points go on past a bad level, so one run reports them all.
 */
#include "app/NavMeshBaking.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/Assets.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"

namespace rb {
namespace {

const char* Describe(Navigation::BakeState state) {
  switch (state) {
    case Navigation::BakeState::Missing: return "missing";
    case Navigation::BakeState::Current: return "up to date";
    case Navigation::BakeState::Stale: return "out of date";
    case Navigation::BakeState::Corrupt: return "corrupt";
  }
  return "?";
}

// Level scenes present in the assets folder, in order.
std::vector<std::string> Levels(Engine& engine) {
  // The file list serves only for membership; counting the level numbers up gives the order, and
  // levels without a scene file are left out.
  const std::vector<std::string> files = engine.assets().SceneFileNames();
  std::vector<std::string> levels;
  for (int level = 1; level <= kLevelCount; ++level) {
    const std::string name = scenes::LevelScene(level);
    if (std::find(files.begin(), files.end(), name) != files.end()) levels.push_back(name);
  }
  return levels;
}

}  // namespace

int BakeNavMeshes(Engine& engine, std::ostream& out) {
  int failures = 0;
  for (const std::string& level : Levels(engine)) {
    const std::filesystem::path file = Navigation::BakePath(engine, level);
    // Loading builds the mesh, or takes it from a current bake, which is then left alone.
    if (!engine.LoadSceneNow(level) || !engine.navigation().HasNavMesh()) {
      // Counted but not fatal: the remaining levels are still baked, and the exit code becomes 1
      // at the end.
      out << "level " << level << ": no navmesh to bake\n";
      failures++;
      continue;
    }
    const Navigation::BakeState state = engine.navigation().LastBakeState();
    if (state == Navigation::BakeState::Current) {
      out << "up to date: " << file.string() << "\n";
      continue;
    }
    std::string error;
    if (!engine.navigation().WriteBake(file, error)) {
      out << "level " << level << ": " << error << "\n";
      failures++;
      continue;
    }
    // `state` was read before the write, so the line tells what the file was, for example "baked
    // (was out of date)".
    out << "baked (was " << Describe(state) << "): " << file.string() << "\n";
  }
  return failures == 0 ? 0 : 1;
}

int CheckNavMeshes(Engine& engine, std::ostream& out) {
  int stale = 0;
  for (const std::string& level : Levels(engine)) {
    engine.LoadSceneNow(level);
    const Navigation::BakeState state = engine.navigation().LastBakeState();
    if (state == Navigation::BakeState::Current) continue;
    out << Describe(state) << ": " << Navigation::BakePath(engine, level).string() << "\n";
    // Counts missing and corrupt bakes too, whatever is not Current.
    stale++;
  }
  if (stale > 0) {
    out << "run rescue-brawl --bake-navmesh to regenerate\n";
    return 1;
  }
  return 0;
}

}  // namespace rb
