/*
 * Drives the curl client against a local test server over real sockets and checks replies,
 * refusals, downloads, cancellation and TLS trust. A test starts a transfer with a callback that
 * writes into an Outcome, then calls poll(), which is where completions are expected to be
 * delivered. Most waiting goes through pollUntil(), while the tests of locally refused links count
 * single poll() calls to pin down the exact turn on which a callback runs. The fixture gives each
 * of its tests a fresh server, client and temporary folder.
 */
#include "platform/desktop/curl_http_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop/temp_folder.hpp"
#include "platform/desktop/test_http_server.hpp"

namespace varnolo::platform::desktop {
namespace {

using namespace std::chrono_literals;

// The body limit is a quarter of the server's big body, so the big paths must overrun it. The
// refusal text expected below says 1024 bytes, so a change to this quotient has to be matched
// there.
constexpr HttpLimits kLimits{
    .maxBodyBytes = TestHttpServer::kBigBytes / 4, .timeoutMs = 10000, .maxRedirects = 3};
// An upper bound on a wait, not a delay: pollUntil() returns as soon as its condition holds.
constexpr auto kPatience = 10s;

// Counts calls instead of keeping a flag, so a completion delivered twice shows up as 2.
struct Outcome {
  int calls = 0;
  HttpResponse response;
};

// The callback holds a reference, so the Outcome must outlive every poll() that could still
// complete the transfer.
auto recordInto(Outcome& outcome) {
  return [&outcome](const HttpResponse& response) {
    ++outcome.calls;
    outcome.response = response;
  };
}

// Real sockets take real time: polls until `done` holds or patience runs out.
template <class Done>
bool pollUntil(CurlHttpClient& client, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // The condition is tested before the first poll, so one that already holds returns true without
  // touching the client.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.poll();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A file that cannot be opened reads as an empty string, which still differs from the "earlier"
// marker the tests write.
std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Directory order is unspecified, so compare the result directly only when at most one entry is
// expected.
std::vector<std::string> names(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    found.push_back(entry.path().filename());
  return found;
}

// Members are destroyed in reverse order, so the client goes before the server it may still be
// connected to.
struct HttpFixture : ::testing::Test {
  TestHttpServer server;
  CurlHttpClient client{TlsOptions{}, kLimits};
  TempFolder folder;

  HttpResponse fetch(const std::string& url) {
    Outcome outcome;
    client.get(url, recordInto(outcome));
    // A non-fatal check, because ASSERT macros cannot be used in a function that returns a value.
    // After a timeout the caller gets a default response and its own checks run on that.
    EXPECT_TRUE(pollUntil(client, [&] { return outcome.calls > 0; })) << url;
    return outcome.response;
  }
};

TEST_F(HttpFixture, GetsBodiesAndFollowsRedirectsToHttp) {
  for (const char* path : {"/hello", "/redirect", "/hello?token=secret"}) {
    const auto response = fetch(server.url(path));
    EXPECT_TRUE(response.ok()) << path << ": " << response.error.value_or("");
    EXPECT_EQ(response.status, 200) << path;
    EXPECT_EQ(response.body, "hello") << path;
  }
  // A 404 is a completed exchange: ok() is false, yet error stays empty and the status and body
  // are still delivered.
  const auto missing = fetch(server.url("/missing"));
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(missing.error);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "not here");
}

TEST_F(HttpFixture, RefusesOtherSchemesLoopsAndOversizedBodies) {
  const std::pair<const char*, const char*> cases[] = {
      {"/to-file", "\"file\" not supported"},
      {"/to-ftp", "\"ftp\" not supported"},
      {"/loop", "redirects"},
      {"/big", "larger than 1024 bytes"},
      {"/big-chunked", "larger than 1024 bytes"},
  };
  for (const auto& [path, reason] : cases) {
    // The query is added so that the later search for "secret" can fail at all; an error that
    // quoted the full link would contain it.
    const auto response = fetch(server.url(path) + "?token=secret");
    EXPECT_FALSE(response.ok()) << path;
    ASSERT_TRUE(response.error) << path;
    EXPECT_NE(response.error->find(reason), std::string::npos) << *response.error;
    EXPECT_EQ(response.error->find("secret"), std::string::npos) << *response.error;
    EXPECT_TRUE(response.body.empty()) << path;
  }
}

TEST_F(HttpFixture, ALinkThatIsNotHttpFailsFromTheNextPoll) {
  for (const char* url :
       {"file:///etc/hostname", "ftp://127.0.0.1/x", "not a link", "gopher://h/?token=secret"}) {
    Outcome outcome;
    client.get(url, recordInto(outcome));
    // The failure is known without any network traffic, but get() must not call back before it
    // returns.
    EXPECT_EQ(outcome.calls, 0) << url;
    client.poll();
    EXPECT_EQ(outcome.calls, 1) << url;
    ASSERT_TRUE(outcome.response.error) << url;
    EXPECT_EQ(outcome.response.error->find("secret"), std::string::npos) << *outcome.response.error;
    // A second turn shows that the completion was used up by the first one and is not delivered
    // again.
    client.poll();
    EXPECT_EQ(outcome.calls, 1) << url;
  }
  EXPECT_EQ(client.pending(), 0U);
}

TEST_F(HttpFixture, ATransportErrorNamesNoQuery) {
  // Nothing listens on the port of a server that has gone.
  std::string url;
  {
    const TestHttpServer gone;
    // The link is copied out while the server still exists, since its port is known only then.
    url = gone.url("/hello?token=secret");
  }
  const auto response = fetch(url);
  ASSERT_TRUE(response.error);
  // No HTTP reply ever arrived, so there is no status to report.
  EXPECT_EQ(response.status, 0);
  EXPECT_EQ(response.error->find("secret"), std::string::npos) << *response.error;
}

TEST_F(HttpFixture, ACompletionStartedFromACompletionWaitsForTheNextPoll) {
  Outcome second;
  Outcome first;
  // This callback starts a transfer while poll() is still delivering completions. The new one
  // fails at once, but must wait its turn: the first poll leaves the counts at 1 and 0, the second
  // brings the other to 1.
  client.get("file:///x", [&](const HttpResponse& response) {
    recordInto(first)(response);
    client.get("file:///y", recordInto(second));
  });
  client.poll();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  client.poll();
  EXPECT_EQ(second.calls, 1);
}

TEST_F(HttpFixture, ADownloadReplacesTheFileOnlyWhenWhole) {
  const auto file = folder.path() / "words.json";
  // The temporary stream closes at the end of the statement, so the marker text is on disk before
  // a download starts.
  std::ofstream(file) << "earlier";
  for (const char* path : {"/missing", "/big", "/big-chunked", "/to-file", "/loop"}) {
    Outcome outcome;
    client.download(server.url(path), file, recordInto(outcome));
    ASSERT_TRUE(pollUntil(client, [&] { return outcome.calls > 0; })) << path;
    EXPECT_FALSE(outcome.response.ok()) << path;
    EXPECT_EQ(read(file), "earlier") << path;
    // Listing the folder also catches a partial file left beside the target, which reading the
    // target alone would miss.
    EXPECT_EQ(names(folder.path()), std::vector<std::string>{"words.json"}) << path;
  }
  Outcome outcome;
  client.download(server.url("/redirect"), file, recordInto(outcome));
  ASSERT_TRUE(pollUntil(client, [&] { return outcome.calls > 0; }));
  EXPECT_TRUE(outcome.response.ok()) << outcome.response.error.value_or("");
  EXPECT_EQ(read(file), "hello");
  EXPECT_EQ(names(folder.path()), std::vector<std::string>{"words.json"});
}

TEST_F(HttpFixture, ADownloadIntoAMissingFolderFailsFromThePoll) {
  Outcome outcome;
  client.download(server.url("/hello"), folder.path() / "absent" / "file", recordInto(outcome));
  // The same rule as for get(): even a failure to open the destination is reported from poll(),
  // not from inside download().
  EXPECT_EQ(outcome.calls, 0);
  client.poll();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.response.error);
}

TEST_F(HttpFixture, ACancelledTransferNeverCompletes) {
  const auto file = folder.path() / "held.txt";
  std::ofstream(file) << "earlier";
  Outcome held;
  Outcome heldDownload;
  Outcome refused;
  const TransferId get = client.get(server.url("/held"), recordInto(held));
  const TransferId download = client.download(server.url("/held"), file, recordInto(heldDownload));
  // Covers a transfer that has already failed but whose completion is not yet delivered;
  // cancelling must drop that too.
  client.cancel(client.get("file:///x", recordInto(refused)));
  // Waits until both requests have reached the server, so the cancels hit transfers in flight. The
  // file link never gets there, hence 2 and not 3.
  ASSERT_TRUE(pollUntil(client, [&] { return server.requests() == 2; }));
  client.cancel(get);
  client.cancel(download);
  // An id that was never handed out must be ignored.
  client.cancel(TransferId{9999});
  server.release();
  // The held replies go out only after the cancels, and the extra turns below give a late
  // completion the chance to show itself.
  ASSERT_TRUE(pollUntil(client, [&] { return server.answered() == 2; }));
  for (int turn = 0; turn < 10; ++turn) client.poll();
  EXPECT_EQ(held.calls + heldDownload.calls + refused.calls, 0);
  EXPECT_EQ(client.pending(), 0U);
  EXPECT_EQ(read(file), "earlier");
  EXPECT_EQ(names(folder.path()), std::vector<std::string>{"held.txt"});
}

TEST_F(HttpFixture, EndingTheClientDropsItsTransfersAndTheirPartFiles) {
  const auto file = folder.path() / "held.txt";
  Outcome outcome;
  {
    CurlHttpClient shortLived{TlsOptions{}, kLimits};
    shortLived.download(server.url("/held"), file, recordInto(outcome));
    // The request has to be at the server before the scope ends, so that the client is destroyed
    // in the middle of a transfer.
    ASSERT_TRUE(pollUntil(shortLived, [&] { return server.requests() == 1; }));
  }
  server.release();
  EXPECT_EQ(outcome.calls, 0);
  EXPECT_TRUE(names(folder.path()).empty());
}

TEST(CurlHttpClientTls, TrustsTheExtraCertificateOnlyWhenGiven) {
  const auto credentials = SelfSigned::make();
  const TestHttpServer server(credentials);
  const TempFolder folder;
  const auto caFile = folder.path() / "local.pem";
  std::ofstream(caFile) << credentials.certificate;

  // Takes the client as a parameter so that both clients ask the same server, and the extra
  // certificate is the one difference between them.
  const auto fetch = [&](CurlHttpClient& client) {
    Outcome outcome;
    client.get(server.url("/hello"), recordInto(outcome));
    EXPECT_TRUE(pollUntil(client, [&] { return outcome.calls > 0; }));
    return outcome.response;
  };
  CurlHttpClient trusting{TlsOptions{caFile}, kLimits};
  const auto trusted = fetch(trusting);
  EXPECT_TRUE(trusted.ok()) << trusted.error.value_or("");
  EXPECT_EQ(trusted.body, "hello");

  CurlHttpClient plain{TlsOptions{}, kLimits};
  const auto refused = fetch(plain);
  EXPECT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error);
  EXPECT_TRUE(refused.body.empty());

  // An unreadable certificate file is reported by the constructor, before any request could run
  // without it.
  EXPECT_THROW(CurlHttpClient(TlsOptions{folder.path() / "absent.pem"}, kLimits), std::runtime_error);
}

}  // namespace
}  // namespace varnolo::platform::desktop
