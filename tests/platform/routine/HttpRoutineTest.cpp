#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/http/Http.h"
#include "platform/http/HttpAwait.h"
#include "platform/routine/Routines.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefusedPort.h"

namespace rb::test {
namespace {

// Hang guards for the frame loops, not performance limits: far above any expected wait.
constexpr int kMaxFrames = 4000;
constexpr auto kFramePause = std::chrono::milliseconds(5);

// Fetches one URL from a routine, the way game code asks a web switch.
class Fetcher : public Component {
 public:
  std::optional<HttpResponse> response;
  bool* frameGone = nullptr;

  Routine Fetch(std::string url) {
    struct Gone {
      bool* flag;
      ~Gone() {
        if (flag) *flag = true;
      }
    } gone{frameGone};
    response = co_await engine().http().Get(std::move(url));
  }
};

// A port bound on 127.0.0.1 that the test answers by hand: connections wait in the backlog
// until it accepts them, so nothing is answered before the test says so.
class ManualServer {
 public:
  ManualServer() {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 ||
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 4) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
  }
  ~ManualServer() {
    if (m_client >= 0) close(m_client);
    if (m_listener >= 0) close(m_listener);
  }
  int Port() const { return m_port; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  // Takes the waiting connection if there is one; never blocks.
  bool TryAccept() {
    pollfd waiting{m_listener, POLLIN, 0};
    if (poll(&waiting, 1, 0) <= 0) return false;
    m_client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    return m_client >= 0;
  }
  // Reads what has arrived of the request so far; never blocks.
  bool HeadComplete() {
    char buffer[4096];
    const ssize_t got = recv(m_client, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) m_head.append(buffer, static_cast<std::size_t>(got));
    return m_head.find("\r\n\r\n") != std::string::npos;
  }
  void Answer(const std::string& body) {
    const std::string reply =
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    send(m_client, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(m_client);
    m_client = -1;
  }
  const std::string& head() const { return m_head; }

 private:
  int m_listener = -1;
  int m_port = 0;
  int m_client = -1;
  std::string m_head;
};

class HttpRoutineTest : public EngineTest {
 protected:
  ~HttpRoutineTest() override { ShutDown(); }

  Fetcher& StartFetch(const std::string& url) {
    Fetcher& f = scene().CreateObject("Fetcher").AddComponent<Fetcher>();
    f.frameGone = &frameGone;
    f.StartRoutine(f.Fetch(url));
    return f;
  }
  // Runs frames until `done` holds, asking it once before each frame (it may have effects);
  // returns how many frames it took (kMaxFrames when it never held).
  template <class Done>
  int FramesUntil(Done done) {
    int frames = 0;
    for (; frames < kMaxFrames && !done(); ++frames) {
      engine().Step();
      std::this_thread::sleep_for(kFramePause);
    }
    return frames;
  }

  bool frameGone = false;
};

TEST_F(HttpRoutineTest, RoutineGetsTheAnswerOrTheNetworkError) {
  LoopbackHttpServer server(
      {{"/switch", Answer(200, "off")}, {"/missing", Answer(404, kNotFoundPage)}});
  const RefusedPort refused;
  ASSERT_NE(refused.Port(), 0);

  struct Case {
    std::string url;
    bool networkError;
    long status;
    std::string body;
  };
  const Case cases[] = {{server.Url("/switch"), false, 200, "off"},
                        {server.Url("/missing"), false, 404, kNotFoundPage},
                        {refused.Url(), true, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Fetcher& f = StartFetch(c.url);
    EXPECT_FALSE(f.response) << "a request is never done before a frame has polled it";
    FramesUntil([&] { return f.response.has_value(); });
    ASSERT_TRUE(f.response);
    EXPECT_EQ(f.response->networkError, c.networkError);
    EXPECT_EQ(f.response->error.empty(), !c.networkError) << f.response->error;
    EXPECT_EQ(f.response->status, c.status);
    EXPECT_EQ(f.response->body, c.body);
    EXPECT_EQ(engine().http().ActiveCount(), 0u);
    scene().Destroy(&f.gameObject());
  }
  Frames(1);
  EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(HttpRoutineTest, FramesGoOnWhileTheAnswerIsPendingAndItArrivesSoonAfterItIsSent) {
  ManualServer server;
  ASSERT_NE(server.Port(), 0);
  Fetcher& f = StartFetch(server.Url("/switch"));
  const std::int64_t startFrame = engine().time().FrameCount();
  engine().Step();
  EXPECT_FALSE(f.response);

  // Frames keep coming while the request sits unanswered.
  ASSERT_LT(FramesUntil([&] { return server.TryAccept(); }), kMaxFrames);
  ASSERT_LT(FramesUntil([&] { return server.HeadComplete(); }), kMaxFrames);
  ASSERT_NE(server.head().find("GET /switch HTTP/1.1\r\n"), std::string::npos) << server.head();
  Frames(10);
  EXPECT_FALSE(f.response);
  EXPECT_GT(engine().time().FrameCount(), startFrame + 10);
  EXPECT_EQ(engine().http().ActiveCount(), 1u);

  server.Answer("off");
  const int frames = FramesUntil([&] { return f.response.has_value(); });
  ASSERT_TRUE(f.response);
  EXPECT_LE(frames, 10);
  EXPECT_EQ(f.response->status, 200);
  EXPECT_EQ(f.response->body, "off");
  EXPECT_TRUE(frameGone) << "the routine ran to its end";
}

TEST_F(HttpRoutineTest, DestroyingTheComponentAbandonsThePendingRequest) {
  LoopbackHttpServer server({{"/silent", Silent()}});
  Fetcher& f = StartFetch(server.Url("/silent"));
  FramesUntil([&] { return server.Accepted() >= 1; });
  ASSERT_GE(server.Accepted(), 1);
  EXPECT_EQ(engine().http().ActiveCount(), 1u);

  scene().Destroy(&f);
  Frames(1);
  EXPECT_TRUE(frameGone);
  EXPECT_EQ(engine().http().ActiveCount(), 0u);
  EXPECT_EQ(engine().routines().Count(), 0u);
  Frames(5);  // nothing is delivered into the gone routine later
  EXPECT_EQ(engine().http().ActiveCount(), 0u);
}

}  // namespace
}  // namespace rb::test
