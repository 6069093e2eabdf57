/*
 * Runs navigation agents in small scenes and checks how they walk, stop, avoid one another and
 * cope with changes to the mesh. A test usually places geometry and agents, calls Build to make
 * the mesh, sets destinations, then steps the engine with Run or RunUntil while a callback samples
 * the agents. hasPath turning false is the sign of arrival that the waits rely on. Tests that go
 * through several cases call Reset first in each, so that no case inherits the scene of the one
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/math/Rotation.h"
#include "platform/navigation/NavigationFixture.h"

namespace rb::test {
namespace {

using NavMeshAgentTest = NavigationFixture;

// Adds up the straight pieces between neighbouring corners. An empty list or a single corner gives
// 0.
float PathLength(const std::vector<Vec3>& corners) {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

TEST_F(NavMeshAgentTest, WalksAroundAWallAtItsSpeedAndStopsOnTheDestination) {
  Ground();
  Wall();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  Build();
  const Vec3 goal{5, 0, 0};
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav().FindPath({-5, 0, 0}, goal, corners));
  // The planned length gives the time limits below: no agent can arrive sooner than length divided
  // by speed.
  const float length = PathLength(corners);

  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(agent.hasPath());
  float topSpeed = 0;
  bool throughWall = false;
  // Sampling in the callback watches the whole walk. Checking only the end would miss a peak in
  // speed or a short cut through the wall.
  const double seconds = RunUntil(
      [&] {
        topSpeed = std::max(topSpeed, glm::length(agent.velocity()));
        const Vec3 p = PositionOf(agent);
        // The wall stands at the origin, and this area is 1 m wide in x and 8 m long in z.
        throughWall = throughWall || (std::abs(p.x) < 0.5f && std::abs(p.z) < 4);
        return !agent.hasPath();
      },
      15);
  // A wait that does not give a positive time counts as a failure to arrive, and the checks after
  // it would mean nothing.
  ASSERT_GT(seconds, 0);
  EXPECT_FALSE(throughWall);
  EXPECT_NEAR(topSpeed, agent.speed(), 0.15f);
  EXPECT_GE(seconds, length / agent.speed());
  EXPECT_LE(seconds, length / agent.speed() + 1.5);  // starting and braking
  EXPECT_LT(Across(PositionOf(agent), goal), 0.1f);
  EXPECT_NEAR(PositionOf(agent).y, 0, 0.01f);
  EXPECT_LT(agent.remainingDistance(), 0.1f);
  EXPECT_EQ(agent.velocity(), Vec3(0));
  EXPECT_FALSE(agent.pathPartial());

  const Vec3 stopped = PositionOf(agent);
  Run(1);
  // Exact equality is intended: an agent that has arrived must not creep or jitter.
  EXPECT_EQ(PositionOf(agent), stopped);
}

TEST_F(NavMeshAgentTest, RemainingDistanceFollowsThePath) {
  Ground();
  Wall();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  Build();
  // With no path the remaining distance is 0, so 0 alone does not prove arrival. Look at hasPath
  // as well.
  EXPECT_EQ(agent.remainingDistance(), 0);
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav().FindPath({-5, 0, 0}, {5, 0, 0}, corners));
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  Run(0.1);
  // The agent has been moving for a tenth of a second, so the tolerance covers the little it has
  // already walked.
  EXPECT_NEAR(agent.remainingDistance(), PathLength(corners), 0.3f);
  float last = agent.remainingDistance();
  Run(1, [&] {
    // The distance is compared with the previous sample, so it may not grow at any point along the
    // way, apart from rounding.
    EXPECT_LE(agent.remainingDistance(), last + 1e-3f);
    last = agent.remainingDistance();
  });
  agent.ResetPath();
  // Dropping the path takes effect at once, but the agent may still be moving. That is why its
  // velocity is checked only after another second.
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0);
  Run(1);
  EXPECT_EQ(agent.velocity(), Vec3(0));  // braked to a halt
}

TEST_F(NavMeshAgentTest, StopsAtItsStoppingDistanceWithOrWithoutBraking) {
  struct Case {
    float stop;
    bool braking;
  };
  // Each stopping distance is tried with and without braking, because braking must change the
  // speed on arrival but not the place where the agent stops.
  for (const Case c : {Case{0, true}, Case{1.5f, true}, Case{0, false}, Case{1.5f, false}}) {
    SCOPED_TRACE(testing::Message() << "stop " << c.stop << (c.braking ? " braking" : " coasting"));
    Reset();
    Ground();
    Wall();
    NavMeshAgent& agent = Agent({-5, 0, 0});
    agent.SetStoppingDistance(c.stop);
    agent.SetAutoBraking(c.braking);
    Build();
    const Vec3 goal{5, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    float lastSpeed = 0;
    ASSERT_GT(RunUntil(
                  [&] {
                    // The speed is recorded only while there is a path, so this ends up as the
                    // last speed before arrival and not the zero that follows.
                    if (agent.hasPath()) lastSpeed = glm::length(agent.velocity());
                    return !agent.hasPath();
                  },
                  15),
              0);
    const float d = Across(PositionOf(agent), goal);
    EXPECT_GE(d, c.stop - 0.1f);
    EXPECT_LE(d, c.stop + 0.1f);
    // With braking the agent is already slow when the path ends. Without it the agent still runs
    // at nearly full speed and has to halt from there.
    if (c.braking)
      EXPECT_LT(lastSpeed, 1.5f);
    else
      EXPECT_GT(lastSpeed, 0.9f * agent.speed());
    const Vec3 stopped = PositionOf(agent);
    Run(1);
    EXPECT_LT(glm::distance(PositionOf(agent), stopped), 1e-4f);
  }
}

TEST_F(NavMeshAgentTest, UnreachableDestinationsAreNeverReached) {
  // Enemy patrols count a waypoint as reached once within 0.2 m of it; none of these may ever
  // be, and the agent must come to rest short of it.
  struct Case {
    const char* name;
    Vec3 boxCenter, boxSize, target;
    bool partial;
  };
  // The first target is on top of the box, whose centre at 1.5 and height of 3 put its top at y =
  // 3. The last is floor level with the ground but cut off from it, and it is the one case whose
  // path is reported as partial.
  const Case cases[] = {
      {"top of a tall box", {5, 1.5f, 0}, {2, 3, 2}, {5, 3, 0}, false},
      {"inside a wall", {5, 1.5f, 0}, {1, 3, 8}, {5, 1, 0}, false},
      {"floor across a gap", {30, -0.5f, 0}, {6, 1, 6}, {30, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Ground();
    Box("Obstacle", c.boxCenter, c.boxSize);
    NavMeshAgent& agent = Agent({-5, 0, 0});
    Build();
    ASSERT_TRUE(agent.SetDestination(c.target));
    bool reached = false;
    // Starts far above any real distance so that the first sample replaces it.
    float leastRemaining = 1e9f;
    Run(10, [&] {
      reached = reached || glm::distance(PositionOf(agent), c.target) < 0.2f;
      leastRemaining = std::min(leastRemaining, agent.remainingDistance());
      // Repeating the same request must not restart the walk or shake an agent that is already at
      // rest.
      agent.SetDestination(c.target);  // every frame, as patrol code does
    });
    EXPECT_FALSE(reached);
    // The remaining distance must not come near zero either, or code that reads it would take the
    // agent to have arrived.
    EXPECT_GT(leastRemaining, 0.2f);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    EXPECT_EQ(agent.pathPartial(), c.partial);
    const Vec3 rest = PositionOf(agent);
    // The requests go on during this second too, so standing still has to hold while they arrive.
    Run(1, [&] { agent.SetDestination(c.target); });
    EXPECT_LT(glm::distance(PositionOf(agent), rest), 0.01f);
  }
}

TEST_F(NavMeshAgentTest, AnAgentSwitchedOffIgnoresDestinationsAndStaysPut) {
  Ground();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  Build();
  const Vec3 start = PositionOf(agent);
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  EXPECT_FALSE(agent.Warp({5, 0, 0}));
  // Switching the component off takes the agent out of the crowd, not just out of motion.
  EXPECT_EQ(nav().AgentCount(), 0u);
  Run(1);
  EXPECT_EQ(PositionOf(agent), start);

  agent.SetEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  // Switching back on rejoins the mesh but does not bring a path along. A new destination has to
  // be set.
  EXPECT_FALSE(agent.hasPath());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  Run(0.5);
  const Vec3 midway = PositionOf(agent);
  EXPECT_GT(midway.x, -4.9f);
  agent.SetEnabled(false);  // mid-walk: stops dead, and a destination while off changes nothing
  EXPECT_FALSE(agent.SetDestination({-5, 0, 5}));
  Run(1);
  EXPECT_EQ(PositionOf(agent), midway);
  EXPECT_EQ(agent.velocity(), Vec3(0));
  // The last accepted destination is kept and the refused one leaves no trace. The height is
  // compared with itself, so only x and z are really checked.
  EXPECT_EQ(agent.destination(), Vec3(5, agent.destination().y, 0));
}

TEST_F(NavMeshAgentTest, TheObjectTurnsTowardItsMotionAboutYAtTheAngularSpeed) {
  Ground();
  NavMeshAgent& agent = Agent({0, 0, -5});  // facing +Z
  agent.SetAngularSpeed(90);
  Build();
  ASSERT_TRUE(agent.SetDestination({8, 0, -5}));  // along +X
  // A single frame shows that turning is limited from the start: the object must have turned, but
  // by no more than 90 degrees times the frame time.
  engine().Step(kFrame);
  const float first = Angle(agent.transform().Forward(), kForward);
  EXPECT_GT(first, 0);
  EXPECT_LE(first, 90 * kFrame + 1e-3);
  Run(0.5);
  // Half a second plus that first frame at 90 degrees per second comes to a little over 45
  // degrees.
  EXPECT_NEAR(Angle(agent.transform().Forward(), kForward), 90 * (0.5 + kFrame), 1.0);
  Run(1);
  // There was time for about 135 degrees by now, so facing +X also shows that the turn ends at the
  // direction of motion.
  EXPECT_GT(glm::dot(agent.transform().Forward(), kRight), 0.999f);
  EXPECT_NEAR(agent.transform().Up().y, 1, 1e-5);
}

TEST_F(NavMeshAgentTest, TwoRunsGiveIdenticalPositions) {
  auto run = [this] {
    Reset();
    Ground();
    Wall();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) agents.push_back(&Agent({-6, 0, -3.5f + i}));
    Build();
    // The goals mirror the starts: the agent at z = -3.5 heads for 3.5 and the other way round.
    // The agents have to give way to each other, which is where a dependence on order or timing
    // would show.
    for (int i = 0; i < 8; ++i) agents[i]->SetDestination({6, 0, 3.5f - i});  // crossing paths
    std::vector<Vec3> trace;
    Run(6, [&] {
      // Each frame adds eight positions, always in the same agent order, so equal indexes in the
      // two traces mean the same agent at the same frame.
      for (NavMeshAgent* a : agents) trace.push_back(PositionOf(*a));
    });
    return trace;
  };
  const std::vector<Vec3> first = run();
  const std::vector<Vec3> second = run();
  ASSERT_EQ(first.size(), second.size());
  // No tolerance is allowed, since even a rounding difference would grow as the agents react to
  // each other.
  EXPECT_TRUE(first == second);
  EXPECT_GT(first.back().x, 0);  // they did get across
}

TEST_F(NavMeshAgentTest, NothingMovesWhilePaused) {
  Ground();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  Build();
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  Run(0.5);
  engine().time().SetTimeScale(0);
  engine().Step(kFrame);
  // The position is taken after one paused frame, so what follows compares paused frames only.
  const Vec3 held = PositionOf(agent);
  const Quat turned = agent.transform().Rotation();
  Run(1);
  EXPECT_EQ(PositionOf(agent), held);
  EXPECT_EQ(agent.transform().Rotation(), turned);
  engine().time().SetTimeScale(1);
  Run(0.5);
  // The destination was not set again, so moving on shows that the path survived the pause.
  EXPECT_GT(PositionOf(agent).x, held.x + 1);
}

TEST_F(NavMeshAgentTest, RebuildingTheSameLevelKeepsTheCrowdWalking) {
  // The same geometry again keeps the mesh's layout: its tiles are swapped under the query and
  // the crowd they already hold. Every agent must come out of the old crowd, join the new
  // tiles once, and still arrive.
  Ground();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 6; ++i) {
    agents.push_back(&Agent({-6, 0, -5.0f + 2 * static_cast<float>(i)}, "A" + std::to_string(i)));
  }
  Build();
  // Each agent starts at x = -6, so a target 12 m further on puts them all at x = 6, each in its
  // own lane.
  for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination(PositionOf(*a) + Vec3(12, 0, 0)));
  Run(0.5);
  // Three rebuilds follow one another with no frame in between, while the agents are in mid-walk.
  for (int i = 0; i < 3; ++i) Build();
  // An agent that was lost or joined twice would show up in this count.
  EXPECT_EQ(nav().AgentCount(), agents.size());
  ASSERT_GT(RunUntil(
                [&] {
                  return std::none_of(agents.begin(), agents.end(),
                                      [](const NavMeshAgent* a) { return a->hasPath(); });
                },
                10),
            0);
  for (const NavMeshAgent* a : agents) EXPECT_NEAR(PositionOf(*a).x, 6, 0.1f);
}

TEST_F(NavMeshAgentTest, AgentsJoinWhenTheMeshIsBuiltAndKeepDestinationsAcrossRebuilds) {
  Ground();
  NavMeshAgent& agent = Agent({-5, 0.5f, 0});
  NavMeshAgent& far = Agent({100, 0, 0}, "Far");
  EXPECT_FALSE(agent.isOnNavMesh());
  // Before there is a mesh a destination is refused, not stored for later. It has to be set again
  // after the build.
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  Build();
  EXPECT_TRUE(agent.isOnNavMesh());
  // The agent was placed half a metre up and is brought down onto the mesh when it joins.
  EXPECT_NEAR(PositionOf(agent).y, 0, 0.01f);
  EXPECT_FALSE(far.isOnNavMesh());
  EXPECT_EQ(logLines().Count("NavMeshAgent on 'Far' is too far from the navigation mesh"), 1);

  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  Run(1);
  Wall();
  Build();  // mid-walk, with a new wall in the way
  EXPECT_TRUE(agent.hasPath());
  bool throughWall = false;
  ASSERT_GT(RunUntil(
                [&] {
                  const Vec3 p = PositionOf(agent);
                  throughWall = throughWall || (std::abs(p.x) < 0.5f && std::abs(p.z) < 4);
                  return !agent.hasPath();
                },
                15),
            0);
  // The path was planned before the wall existed, so avoiding it means the rebuild planned a new
  // route to the kept destination.
  EXPECT_FALSE(throughWall);
  EXPECT_LT(Across(PositionOf(agent), {5, 0, 0}), 0.1f);

  far.transform().SetPosition({2, 0, 6});  // moved by code next to the mesh: it joins there
  engine().Step(kFrame);
  EXPECT_TRUE(far.isOnNavMesh());
  // The count is still 1 after a second build and many frames, so the warning is not repeated
  // while the agent stays out of reach.
  EXPECT_EQ(logLines().Count("NavMeshAgent on 'Far' is too far from the navigation mesh"), 1);
}

TEST_F(NavMeshAgentTest, WarpAndMovesByCodeTeleport) {
  Ground();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  Build();
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  Run(0.5);
  // Warp puts the agent on the mesh at once, without a step of the engine, and drops its path.
  // Setting the transform, further down, needs a frame to take effect and keeps the destination.
  ASSERT_TRUE(agent.Warp({5, 0.5f, 5}));
  EXPECT_NEAR(glm::distance(PositionOf(agent), {5, 0, 5}), 0, 0.01f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.Warp({100, 0, 0}));  // nowhere near the mesh: stays where it is
  EXPECT_TRUE(agent.isOnNavMesh());
  Run(0.5);
  EXPECT_NEAR(glm::distance(PositionOf(agent), {5, 0, 5}), 0, 0.01f);

  // Setting the position from code moves the agent there; its destination stands.
  ASSERT_TRUE(agent.SetDestination({-5, 0, -6}));
  agent.transform().SetPosition({-5, 0, 6});
  engine().Step(kFrame);
  EXPECT_LT(Across(PositionOf(agent), {-5, 0, 6}), 0.1f);
  ASSERT_GT(RunUntil([&] { return !agent.hasPath(); }, 10), 0);
  EXPECT_LT(Across(PositionOf(agent), {-5, 0, -6}), 0.1f);
}

TEST_F(NavMeshAgentTest, AStandingAgentLeavesItsObjectAloneUntilMovedOrShoved) {
  // Alone, and among a crowd of others standing 3 m apart (too many to check one by one).
  for (const int others : {0, 40}) {
    SCOPED_TRACE(others);
    Reset();
    Ground(40);
    NavMeshAgent& stander = Agent({0, 0, 0}, "Stander");
    NavMeshAgent& walker = Agent({-6, 0, 0}, "Walker");
    // The others stand in rows of ten from z = 6 onwards, at least 6 m from the stander, so they
    // fill the crowd without pushing it.
    for (int i = 0; i < others; ++i)
      Agent({static_cast<float>(i % 10) * 3 - 13.5f, 0, static_cast<float>(i / 10) * 3 + 6});
    Build();
    Run(0.5);
    const Vec3 post = PositionOf(stander);
    // The stamp is read after half a second, so placing the agent on the mesh is over and any
    // later change is a needless write.
    const std::uint64_t stamp = stander.transform().ChangeStamp();
    Run(1);
    EXPECT_EQ(stander.transform().ChangeStamp(), stamp);  // watchers may pass over it
    EXPECT_EQ(PositionOf(stander), post);

    // Moved by code, it is put on the mesh there and stands again.
    stander.transform().SetPosition({1, 0, 1});
    Run(0.5);
    EXPECT_LT(Across(PositionOf(stander), {1, 0, 1}), 0.01f);
    EXPECT_EQ(stander.velocity(), Vec3(0));

    // Another one put down overlapping it: the two push each other apart, as any agents do.
    ASSERT_TRUE(walker.Warp({1.3f, 0, 1}));
    Run(1);
    EXPECT_GT(Across(PositionOf(stander), {1, 0, 1}), 0.2f);
    EXPECT_LT(PositionOf(stander).x, 1);
    EXPECT_GT(Across(PositionOf(walker), PositionOf(stander)), 0.75f);
  }
}

TEST_F(NavMeshAgentTest, TheCrowdGrowsPastItsInitialCapacity) {
  Ground(60);
  // Goes past the initial capacity by 76, so the crowd cannot be built without growing.
  const int count = Navigation::kInitialCrowdCapacity + 76;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i)
    agents.push_back(&Agent({(i % 40) * 1.4f - 27, 0, (i / 40) * 1.4f - 27}));
  Build();
  EXPECT_EQ(nav().AgentCount(), static_cast<std::size_t>(count));
  // The last agent added is one of those beyond the initial capacity. Making it walk shows that
  // such an agent is simulated and not merely counted.
  ASSERT_TRUE(agents.back()->SetDestination(PositionOf(*agents.back()) + Vec3(0, 0, 3)));
  NavMeshAgent& late = Agent({0, 0, 27});  // one more after the build
  EXPECT_TRUE(late.isOnNavMesh());
  EXPECT_EQ(nav().AgentCount(), static_cast<std::size_t>(count + 1));
  Run(2);
  // The agent before it was given no destination, so it serves as the mark to measure the walk
  // against.
  EXPECT_GT(PositionOf(*agents.back()).z, PositionOf(*agents[count - 2]).z + 1);
}

TEST_F(NavMeshAgentTest, CrowdTypeSquadsWalkThroughEachOtherWithoutPilingUp) {
  // Two lines of eight swap sides head on, each agent aiming at the gap between two of the
  // others' starts.
  Ground(30);
  std::vector<NavMeshAgent*> agents;
  std::vector<Vec3> goals;
  for (const float side : {-1.0f, 1.0f})
    for (int i = 0; i < 8; ++i) {
      // The lanes are 1.1 m apart, from -3.85 to 3.85, and the two sides are shifted 0.3 m in
      // opposite directions. A goal at z = 0.55 on the left therefore lies between starts at 0.25
      // and 1.35.
      const float z = (static_cast<float>(i) - 3.5f) * 1.1f;
      agents.push_back(&Agent({side * 6, 0, z + side * 0.3f}));
      agents.back()->SetAvoidanceType(1);
      goals.push_back({-side * 6, 0, z});
    }
  Build();
  for (std::size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));
  // The smallest distance between any two agents over the whole run. It starts larger than any
  // distance that can occur here.
  float closest = 100;
  const double seconds = RunUntil(
      [&] {
        for (std::size_t i = 0; i < agents.size(); ++i)
          for (std::size_t j = i + 1; j < agents.size(); ++j)
            closest = std::min(closest, Across(PositionOf(*agents[i]), PositionOf(*agents[j])));
        return std::none_of(agents.begin(), agents.end(),
                            [](const NavMeshAgent* a) { return a->hasPath(); });
      },
      20);
  // 12 m at 3.5 m/s, plus the squeeze through the middle.
  EXPECT_GT(seconds, 0);
  // The walk alone takes 12 / 3.5, about 3.4 seconds, so the limit leaves room for squeezing
  // through but not for a jam.
  EXPECT_LT(seconds, 8);
  EXPECT_GT(closest, 2 * agents[0]->radius() - 0.1f);  // bodies touch, barely overlap
  for (std::size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(Across(PositionOf(*agents[i]), goals[i]), 0.1f) << "agent " << i;
}

TEST_F(NavMeshAgentTest, TheAvoidanceRangeSettingSetsWhoAWalkerKeepsAwayFrom) {
  // A walker passes a bystander 1.6 m to its side: two radii of gap, beyond the crowd type's
  // look of three radii, well within twelve.
  // A range that is no number leaves the type's own.
  struct Case {
    std::optional<double> range;
    bool swerves;
  };
  // With a radius of 0.4 m the bystander is four radii away, centre to centre. Three radii reach
  // 1.2 m and miss it, while twelve reach 4.8 m and take it in.
  for (const Case c : {Case{std::nullopt, false}, Case{12, true},
                       Case{std::numeric_limits<double>::infinity(), false}}) {
    // The -1 only labels the case without a setting and is not passed on as a range.
    SCOPED_TRACE(c.range.value_or(-1));
    Reset();
    if (c.range) scene().SetSetting("avoidanceRange1", *c.range);
    Ground(30);
    NavMeshAgent& walker = Agent({-8, 0, 0});
    NavMeshAgent& bystander = Agent({0, 0, 1.6f});
    walker.SetAvoidanceType(1);
    bystander.SetAvoidanceType(1);
    Build();
    ASSERT_TRUE(walker.SetDestination({8, 0, 0}));
    float widest = 0;
    // The straight line runs along z = 0, so the largest distance from it is how far the walker
    // swerved.
    Run(6, [&] { widest = std::max(widest, std::abs(PositionOf(walker).z)); });
    EXPECT_FALSE(walker.hasPath());
    if (c.swerves)
      EXPECT_GT(widest, 0.05f);
    else
      EXPECT_LT(widest, 1e-3f);
  }
}

}  // namespace
}  // namespace rb::test
