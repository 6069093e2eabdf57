#pragma once

// Private to the navigation sources: the Detour side of Navigation, shared by the mesh half
// (Navigation.cpp) and the crowd half (NavigationCrowd.cpp). Never include it from a public
// header.

#include <DetourCrowd.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshQuery.h"
#include "platform/navigation/Navigation.h"

namespace rb {

class Engine;
class NavMeshAgent;

// Shared by the navigation sources only; brought into rb below so that they use it unqualified.
namespace navigation_internal {

// Search boxes (half extents, metres) for putting an agent on the mesh and for destinations.
constexpr Vec3 kPlaceExtents{1.0f, 2.0f, 1.0f};
constexpr Vec3 kTargetExtents{2.0f, 4.0f, 2.0f};
// Avoidance sampling per agent type (adaptive divisions, rings, depth): the scene settings
// "avoidance0".."avoidance3" override them. Type 0 is the careful default; 1 is for large
// crowds, where the many neighbours make each sample dear and the coarse choice is not seen.
constexpr std::array<Vec3, Navigation::kAvoidanceTypes> kAvoidanceDefaults = {
    Vec3(5, 2, 2), Vec3(5, 1, 1), Vec3(7, 2, 3), Vec3(7, 3, 3)};
// How far (in agent radii, centre to centre) an agent of each type looks for neighbours to
// avoid, keep apart from and collide with; "avoidanceRange0".."avoidanceRange3" override it.
// A query costs with the square of it. In a packed crowd whoever is more than a radius's gap
// away cannot be reached within a few frames, and looking further only makes everybody dodge
// everybody: two squads of crowd-type agents crossing each other get through in 4.6 s looking
// three radii against 6.1 s looking six, coming about as close (0.76 against 0.79 m).
constexpr std::array<float, Navigation::kAvoidanceTypes> kAvoidanceRangeDefaults = {12, 3, 12, 12};
constexpr double kMaxAvoidanceRange = 32;

struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

}  // namespace navigation_internal

using namespace navigation_internal;

struct Navigation::Impl {
  // How far an agent's movement request has got.
  enum class Mode {
    Idle,      // no destination
    Path,      // the crowd follows the path corridor
    Approach,  // last straight stretch: velocity steered here, braking to the stop point
    Arrived,   // holding at the end of its path
  };

  struct Slot {
    NavMeshAgent* agent = nullptr;
    int crowd = -1;  // index in the crowd; -1 while off the mesh
    Mode mode = Mode::Idle;
    Vec3 requested{0, 0, 0};  // the destination as asked
    NavPoint target;          // ... and snapped to the mesh
    Vec3 end{0, 0, 0};        // end of the path (Approach, Arrived)
    Vec3 lastWritten{0, 0, 0};
    Vec3 lastTried{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    dtPolyRef polyBefore = 0;  // the crowd agent's polygon before the step
    // The last crowd step left the agent exactly where it stood, on the same polygon.
    bool settled = false;
    bool warnedOffMesh = false;
  };

  explicit Impl(Engine& e) : engine(e) {}

  Engine& engine;
  NavMeshPtr mesh;
  NavMeshData data;  // what the mesh holds, for baking
  std::uint64_t dataKey = 0;
  bool fromBake = false;
  BakeState bakeState = BakeState::Missing;
  std::array<Vec3, kAvoidanceTypes> avoidance = kAvoidanceDefaults;
  std::array<float, kAvoidanceTypes> avoidanceRange = kAvoidanceRangeDefaults;
  std::unique_ptr<NavMeshQuery> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  // The scene the mesh was built for. Agents of a scene being loaded wake before its mesh is
  // built and must not be snapped onto the previous level's mesh meanwhile.
  const Scene* meshScene = nullptr;
  int capacity = kInitialCrowdCapacity;
  int inCrowd = 0;
  std::vector<Slot> slots;
  std::vector<int> freeSlots;
  std::vector<Vec3> before;  // positions before the crowd step, by crowd index
  // Scratch of HoldOutSettled: the crowd indices sitting out this step, where every crowd
  // agent stands (spots), and the same bucketed by a hashed square cell (the agents of cell c
  // are from cellStart[c] to cellStart[c + 1] in bucketed).
  struct Spot {
    Vec3 pos;
    float height;
    int crowd;
  };
  std::vector<int> heldOut;
  std::vector<Spot> spots;
  std::vector<Spot> bucketed;
  std::vector<std::uint32_t> cellOf;
  std::vector<std::uint32_t> cellStart;
  double buildMs = 0;

  // The mesh (Navigation.cpp).

  // Puts `fresh`'s tiles in the mesh. The same level built again keeps its mesh layout, so its
  // Detour mesh, query and crowd stay and only the tiles change; another layout gets new ones.
  bool Install(const NavMeshData& fresh, std::string& error);
  // No mesh. The crowd object stays for the next one but is not stepped meanwhile.
  void Clear();

  // The crowd (NavigationCrowd.cpp).

  // The crowd object lives as long as the module; a new mesh or a bigger size sets it up
  // again (Detour frees and remakes its buffers inside).
  bool MakeCrowd(int size);
  void SetAvoidance();
  dtCrowdAgentParams ParamsFor(const NavMeshAgent& a);
  void TakeOut(Slot& slot);
  void Grow();
  // Adds the slot's agent to the crowd at a point already on the mesh.
  bool Join(Slot& slot, Vec3 onMesh);
  // Puts the agent on the mesh near `near`, moving its object there; without a mesh point
  // close enough it stays off the mesh (warned once per agent).
  bool Place(Slot& slot, Vec3 near);
  void Request(Slot& slot);
  void Halt(Slot& slot);
  void Arrive(Slot& slot, Vec3 end);
  // Before the crowd step: follow code that moved the object, push the settings, and steer
  // the final approach.
  void Prepare(Slot& slot, float dt);
  // Around the crowd step: settled agents with nobody near sit it out (see the definition).
  void HoldOutSettled(float dt);
  void ReleaseHeld();
  // After the crowd step: carry the object, turn it, and move the request along.
  void Apply(Slot& slot, float dt);
  static void Turn(NavMeshAgent& agent, float dt);
  void Advance(Slot& slot, const dtCrowdAgent& ag);
};

}  // namespace rb
