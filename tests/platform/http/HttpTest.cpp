#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/Http.h"
#include "platform/log/Log.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefusedPort.h"

namespace rb {
namespace {

using test::Answer;
using test::kNotFoundPage;
using test::LoopbackHttpServer;
using test::Redirect;
using test::RefusedPort;
using test::Silent;

// A hang guard for the polling loops, not a performance limit: far above any expected wait.
constexpr int kMaxPolls = 4000;
constexpr auto kPollPause = std::chrono::milliseconds(5);

class HttpTest : public ::testing::Test {
 protected:
  HttpTest() { log.AddSink(&sink); }
  // Ordinary outcomes, errors included, belong to the callers: the service itself logs nothing.
  void TearDown() override { EXPECT_TRUE(sink.Lines().empty()) << sink.Lines().front().text; }

  // Polls like a frame loop until the request is done; returns how many polls it took.
  int PollUntilDone(const HttpRequest& request) {
    int polls = 0;
    while (!request.IsDone() && polls < kMaxPolls) {
      http.Poll();
      ++polls;
      if (!request.IsDone()) std::this_thread::sleep_for(kPollPause);
    }
    EXPECT_TRUE(request.IsDone()) << "gave up after " << polls << " polls";
    return polls;
  }

  HttpResponse Fetch(const std::string& url) {
    HttpRequest request = http.Get(url);
    PollUntilDone(request);
    return request.Response();
  }

  // Polls until the server has accepted `count` connections, so the transfers are really in flight.
  void PollUntilAccepted(const LoopbackHttpServer& server, int count) {
    for (int polls = 0; server.Accepted() < count && polls < kMaxPolls; ++polls) {
      http.Poll();
      std::this_thread::sleep_for(kPollPause);
    }
    ASSERT_GE(server.Accepted(), count);
  }

  CaptureSink sink;
  Log log;
  Http http{log};
};

TEST_F(HttpTest, AnswerOfAnyStatusKeepsStatusAndBody) {
  LoopbackHttpServer server({{"/switch", Answer(200, "off")},
                             {"/missing", Answer(404, kNotFoundPage)},
                             {"/broken", Answer(500, "")},
                             {"/bytes", Answer(200, std::string("a\0b\r\n\xff", 6))}});
  struct Case {
    std::string path;
    long status;
    std::string body;
  };
  const Case cases[] = {{"/switch", 200, "off"},
                        {"/missing", 404, kNotFoundPage},
                        {"/broken", 500, ""},
                        {"/bytes", 200, std::string("a\0b\r\n\xff", 6)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse response = Fetch(server.Url(c.path));
    EXPECT_FALSE(response.networkError);
    EXPECT_EQ(response.error, "");
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
  }
  EXPECT_EQ(http.ActiveCount(), 0u);
  const std::vector<std::string> heads = server.RequestHeads();
  ASSERT_FALSE(heads.empty());
  const std::string& head = heads.front();
  EXPECT_EQ(head.rfind("GET /switch HTTP/1.1\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nUser-Agent: RescueBrawl/1.0\r\n"), std::string::npos) << head;
}

TEST_F(HttpTest, RedirectsAreFollowedToHttpOnlyAndAtMostFiveTimes) {
  // A second server that records whether a redirect ever reached it, whatever the protocol.
  LoopbackHttpServer target({{"/switch", Answer(200, "off")}});
  const std::string targetHost = "127.0.0.1:" + std::to_string(target.Port());
  LoopbackHttpServer server({{"/toHttp", Redirect(target.Url("/switch"))},
                             {"/toFtp", Redirect("ftp://" + targetHost + "/switch")},
                             {"/toFile", Redirect("file:///etc/passwd")},
                             {"/loop", Redirect("/loop")}});
  const HttpResponse followed = Fetch(server.Url("/toHttp"));
  EXPECT_FALSE(followed.networkError) << followed.error;
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "off");
  EXPECT_EQ(target.Accepted(), 1);

  for (const char* path : {"/toFtp", "/toFile", "/loop"}) {
    SCOPED_TRACE(path);
    const HttpResponse refused = Fetch(server.Url(path));
    EXPECT_TRUE(refused.networkError);
    EXPECT_NE(refused.error, "");
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.body, "");
  }
  EXPECT_EQ(target.Accepted(), 1);
  // The loop is cut off after the first request and five redirects.
  int loopRequests = 0;
  for (const std::string& head : server.RequestHeads())
    loopRequests += head.rfind("GET /loop ", 0) == 0;
  EXPECT_EQ(loopRequests, 6);
}

TEST_F(HttpTest, RefusedConnectionIsANetworkError) {
  const RefusedPort refused;
  ASSERT_NE(refused.Port(), 0);

  const HttpResponse response = Fetch(refused.Url());
  EXPECT_TRUE(response.networkError);
  EXPECT_NE(response.error, "");
  EXPECT_EQ(response.status, 0);
}

TEST_F(HttpTest, BadOrUnsupportedUrlFailsOnTheNextPollNotAtOnce) {
  // Cases that would reach this server if curl were handed them as they are.
  LoopbackHttpServer trap({});
  const std::string trapHost = "127.0.0.1:" + std::to_string(trap.Port());
  const std::string urls[] = {"",
                              "http://",
                              "not a url",
                              "ftp://" + trapHost + "/x",
                              "file:///etc/passwd",
                              trap.Url("/") + std::string("\0evil", 5)};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    HttpRequest request = http.Get(url);
    EXPECT_TRUE(request.Valid());
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(http.ActiveCount(), 1u);
    http.Poll();
    ASSERT_TRUE(request.IsDone());
    EXPECT_TRUE(request.Response().networkError);
    EXPECT_NE(request.Response().error, "");
    EXPECT_EQ(http.ActiveCount(), 0u);
  }
  EXPECT_EQ(trap.Accepted(), 0);
}

TEST_F(HttpTest, SilentServerTimesOutWhilePollKeepsReturning) {
  LoopbackHttpServer server({{"/silent", Silent()}});
  http.SetTimeouts(0, 0);  // zero would mean "no limit" to curl; the service raises it to 1 s
  HttpRequest request = http.Get(server.Url("/silent"));
  http.Poll();
  EXPECT_FALSE(request.IsDone());
  EXPECT_EQ(http.ActiveCount(), 1u);

  const int polls = PollUntilDone(request);
  EXPECT_GT(polls, 1);  // every poll came back while the transfer was still pending
  EXPECT_TRUE(request.Response().networkError);
  EXPECT_NE(request.Response().error, "");
  EXPECT_EQ(http.ActiveCount(), 0u);
}

TEST_F(HttpTest, BodiesAboveTheCapFailAsTooLarge) {
  const std::string atCap(Http::kMaxBodyBytes, 'x');
  const std::string overCap(Http::kMaxBodyBytes + 1, 'x');
  LoopbackHttpServer server({{"/atCap", Answer(200, atCap)},
                             {"/overCapAnnounced", Answer(200, overCap)},
                             {"/overCapStreamed", Answer(200, overCap, false)}});
  const HttpResponse kept = Fetch(server.Url("/atCap"));
  EXPECT_FALSE(kept.networkError) << kept.error;
  EXPECT_EQ(kept.body.size(), Http::kMaxBodyBytes);

  for (const char* path : {"/overCapAnnounced", "/overCapStreamed"}) {
    SCOPED_TRACE(path);
    const HttpResponse refused = Fetch(server.Url(path));
    EXPECT_TRUE(refused.networkError);
    EXPECT_EQ(refused.error, "response too large");
    EXPECT_EQ(refused.body, "");
  }
}

TEST_F(HttpTest, CancelDestroyOrReassignWhilePendingAbandonsTheTransfer) {
  LoopbackHttpServer server({{"/silent", Silent()}, {"/switch", Answer(200, "off")}});
  http.SetTimeouts(1, 1);
  HttpRequest cancelled = http.Get(server.Url("/silent"));
  auto destroyed = std::make_unique<HttpRequest>(http.Get(server.Url("/silent")));
  HttpRequest reassigned = http.Get(server.Url("/silent"));
  PollUntilAccepted(server, 3);
  ASSERT_EQ(http.ActiveCount(), 3u);

  cancelled.Cancel();
  EXPECT_FALSE(cancelled.Valid());
  EXPECT_FALSE(cancelled.IsDone());
  EXPECT_EQ(http.ActiveCount(), 2u);

  destroyed.reset();
  EXPECT_EQ(http.ActiveCount(), 1u);

  reassigned = http.Get(server.Url("/switch"));
  EXPECT_EQ(http.ActiveCount(), 1u);
  PollUntilDone(reassigned);
  EXPECT_EQ(reassigned.Response().body, "off");
  EXPECT_EQ(http.ActiveCount(), 0u);

  cancelled.Cancel();  // a second cancel of an empty handle is harmless
  EXPECT_FALSE(cancelled.IsDone());

  // Had the abandoned transfers stayed in curl, they would time out before this later one and
  // be reported into freed memory.
  HttpRequest witness = http.Get(server.Url("/silent"));
  PollUntilDone(witness);
  EXPECT_TRUE(witness.Response().networkError);
}

TEST_F(HttpTest, HandlesOutliveTheService) {
  LoopbackHttpServer server({{"/silent", Silent()}, {"/switch", Answer(200, "off")}});
  auto service = std::make_unique<Http>(log);
  HttpRequest done = service->Get(server.Url("/switch"));
  std::vector<HttpRequest> moved;
  // Growing the vector moves the handles, so the service must track where each one lives now.
  for (int i = 0; i < 5; ++i) moved.push_back(service->Get(server.Url("/silent")));
  for (int polls = 0; !done.IsDone() && polls < kMaxPolls; ++polls) {
    service->Poll();
    std::this_thread::sleep_for(kPollPause);
  }
  ASSERT_TRUE(done.IsDone());
  EXPECT_EQ(service->ActiveCount(), 5u);

  service.reset();
  for (const HttpRequest* request : {&done, &moved.front(), &moved.back()}) {
    EXPECT_FALSE(request->Valid());
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->Response().networkError);
    EXPECT_EQ(request->Response().body, "");
  }
  done.Cancel();
  HttpRequest takenOver = std::move(moved.front());
  EXPECT_FALSE(takenOver.Valid());
  moved.clear();
}

}  // namespace
}  // namespace rb
