/*
 * Checks how a URL is passed on, both by the headless services, which record and log it, and by
 * the system services, which start an opener program. The fixture builds a small shell script as
 * that opener and has it dump its arguments to a file, so a test can compare what the process
 * received with what was passed in. The script runs in its own process, so its output and its exit
 * are polled for.
 */
#include "platform/app/AppServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "support/LogChecks.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

class AppServicesTest : public ::testing::Test {
 protected:
  // The log is given a plain pointer, so the destructor has to take it back: m_lines is declared
  // after m_log and is destroyed first.
  AppServicesTest() { m_log.AddSink(&m_lines); }
  ~AppServicesTest() override { m_log.RemoveSink(&m_lines); }

  // An opener that writes its argument count and arguments, one per line, to argv.txt.
  std::string MakeOpener() {
    const fs::path script = m_dir.path() / "opener.sh";
    // Writes to argv.tmp and then renames it, so once argv.txt exists it is complete; polling for
    // a file still being written could read half of it.
    std::ofstream(script) << "#!/bin/sh\n"
                             "printf '%s\\n' \"$#\" \"$@\" > '" << (m_dir.path() / "argv.tmp").string()
                          << "'\nmv '" << (m_dir.path() / "argv.tmp").string() << "' '"
                          << Output().string() << "'\n";
    chmod(script.c_str(), 0755);
    return script.string();
  }
  fs::path Output() const { return m_dir.path() / "argv.txt"; }
  // The opener runs on its own; give it a moment to finish.
  std::string WaitForOutput() {
    for (int i = 0; i < 500 && !fs::exists(Output()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return test::ReadFile(Output());
  }
  int Errors() const { return test::ErrorCount(m_lines); }

  test::TempDir m_dir;
  Log m_log;
  CaptureSink m_lines;
};

TEST_F(AppServicesTest, HeadlessLogsAndRecordsEveryAddress) {
  HeadlessAppServices app(m_log);
  app.OpenUrl("https://example.com/privacy");
  app.OpenUrl("market://details?id=x");
  EXPECT_EQ(app.OpenedUrls(),
            (std::vector<std::string>{"https://example.com/privacy", "market://details?id=x"}));
  EXPECT_EQ(m_lines.Count("Opening URL: https://example.com/privacy"), 1);
  EXPECT_EQ(m_lines.Count("Opening URL: market://details?id=x"), 1);
}

TEST_F(AppServicesTest, SystemOpenerGetsTheAddressAsOneLiteralArgument) {
  const fs::path marker = m_dir.path() / "pwned";
  // Spaces, $(...), backticks, semicolons and quotes would split or run if a shell parsed the
  // address; the expected output is the count 1, then the address unchanged.
  const std::string url = "https://example.com/a b?x=1&y=$(touch " + marker.string() + ");`id`|'\"*";
  SystemAppServices app(m_log, MakeOpener());
  app.OpenUrl(url);
  EXPECT_EQ(WaitForOutput(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(marker)) << "nothing in the address ran";
  EXPECT_EQ(m_lines.Count("Opening URL: " + url), 1);
  EXPECT_EQ(Errors(), 0);
  // The script's file can appear before the process has exited, so the count needs its own wait.
  for (int i = 0; i < 500 && app.RunningOpeners() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(app.RunningOpeners(), 0u) << "finished openers are reaped";
}

TEST_F(AppServicesTest, SystemRefusesAddressesThatAreNotWebPages) {
  SystemAppServices app(m_log, MakeOpener());
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "",
                          "http://", "https://a\nb", "-https://example.com"}) {
    // Clears the previous address's error, so the count of 1 belongs to this address alone.
    m_lines.Clear();
    app.OpenUrl(url);
    EXPECT_EQ(Errors(), 1) << url;
  }
  EXPECT_EQ(app.RunningOpeners(), 0u);
  EXPECT_FALSE(fs::exists(Output()));
}

TEST_F(AppServicesTest, SystemReportsAnOpenerThatCannotStart) {
  SystemAppServices app(m_log, (m_dir.path() / "no-such-opener").string());
  app.OpenUrl("https://example.com");
  // Checked right after the call, so a failed start has to be reported before OpenUrl returns.
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(m_lines.Contains("no-such-opener"));
  EXPECT_EQ(app.RunningOpeners(), 0u);
}

}  // namespace
}  // namespace rb
