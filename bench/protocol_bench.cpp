// varnolo-bench: what reading a push costs, from the bytes of its frame to its listener, read against the
// bare JSON parse of its body, measured in the same run.

#include "protocol_bench.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/time/scheduler.hpp"
#include "engine/time/transitions.hpp"
#include "platform/network.hpp"
#include "protocol/client.hpp"
#include "protocol/request_ids.hpp"

namespace varnolo::bench {
namespace {

// Ceiling for a push's cost over the bare parse, tested with <=: 6000 ns against a 3000 ns parse
// still passes.
constexpr double kPushLimitRatio = 2.0;
constexpr std::uint16_t kPort = 700;
// The two bytes differ, so the code goes on the wire as 0x01, 0x02 and a swapped byte order would
// name another route.
constexpr std::int64_t kChatCode = 0x0102;
constexpr std::size_t kHeadBytes = 4;
constexpr int kByteBits = 8;
constexpr unsigned kByteMask = 0xFF;

// A chat line as the round pushes it, with the fields every push of the game carries.
const char* const kChatBody =
    R"({"msg":"is it a lighthouse?","uid":"5f2a9c0d41","sndID":"88213","name":"Mira","groupChat":true,)"
    R"("guessFlag":0,"avatar":"https://files.example.com/avatars/88213.jpg","level":14,"time":1712345678})";

// Puts the type byte and the body's length, as three bytes with the highest first, ahead of the
// body: 300 bytes give 0x00, 0x01, 0x2C. The body must stay under 16 MiB, as higher bits of the
// length have no place.
std::string serverPackage(std::uint8_t type, const std::string& body) {
  const auto n = body.size();
  // The braces pick the initializer-list constructor, so the string holds exactly these four
  // characters, zero bytes included.
  std::string out{static_cast<char>(type), static_cast<char>((n >> (2 * kByteBits)) & kByteMask),
                  static_cast<char>((n >> kByteBits) & kByteMask), static_cast<char>(n & kByteMask)};
  return out + body;
}

// One socket that opens at once and hands the benchmark its listener.
class LoopbackSocket final : public platform::WebSocket {
 public:
  explicit LoopbackSocket(platform::WebSocketListener& listener) : listener_(listener) {}
  // Nothing is dialled and onOpen is not called here; the benchmark calls it once the client's
  // connect() has returned.
  void connect(const std::string&, std::uint16_t, bool, const std::string&,
               platform::WebSocketListener listener) override {
    // Writes through the reference into LoopbackNetwork::listener, through which the benchmark
    // then plays the server.
    listener_ = std::move(listener);
  }
  // Reports success and drops the text, so the client's side of the handshake gets no answer but
  // the one the benchmark hands in.
  bool sendText(std::string_view) override { return true; }
  void close() override {}
  [[nodiscard]] bool open() const override { return true; }

 private:
  // Belongs to the network, which must outlive the socket.
  platform::WebSocketListener& listener_;
};

// A request would add costs that are not the push's, so asking for one throws. No transfer is ever
// handed out, which leaves cancel() nothing to do.
class NoHttp final : public platform::HttpClient {
 public:
  platform::TransferId get(const std::string&, std::function<void(const platform::HttpResponse&)>) override {
    throw std::logic_error("no HTTP in this benchmark");
  }
  platform::TransferId download(const std::string&, const std::filesystem::path&,
                                std::function<void(const platform::HttpResponse&)>) override {
    throw std::logic_error("no HTTP in this benchmark");
  }
  void cancel(platform::TransferId) override {}
};

class LoopbackNetwork final : public platform::Network {
 public:
  // Every socket made here shares the one listener, so the latest connect() replaces what an
  // earlier one stored.
  std::unique_ptr<platform::WebSocket> makeWebSocket() override {
    return std::make_unique<LoopbackSocket>(listener);
  }
  platform::HttpClient& http() override { return http_; }
  platform::TransferId probe(const std::string&, std::uint16_t, long, std::function<void(bool)>) override {
    throw std::logic_error("no probes in this benchmark");
  }
  void cancelProbe(platform::TransferId) override {}
  void poll() override {}

  platform::WebSocketListener listener;

 private:
  NoHttp http_;
};

// The thread's CPU time: both costs are pure computation on this thread, and their ratio should not move with
// what else the machine runs.
double threadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double msSince(double startCpuMs) {
  return threadCpuMs() - startCpuMs;
}

}  // namespace

// A value stays empty until its benchmark has run, which a filter on the command line can prevent.
// The library may call a benchmark several times with growing iteration counts; the last call's
// figure stays.
struct ProtocolBench::State {
  std::optional<double> parseNs;
  std::optional<double> pushNs;
};

ProtocolBench::ProtocolBench() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to delete it.
ProtocolBench::~ProtocolBench() = default;

// Both lambdas keep `this`, so the object must stay alive until the benchmarks have run.
void ProtocolBench::registerAll() {
  benchmark::RegisterBenchmark("protocol/json_parse_of_a_chat_body", [this](benchmark::State& s) {
    const std::string body = kChatBody;
    const double start = threadCpuMs();
    for (auto _ : s) {
      // The value is built and destroyed within the pass, so freeing it counts as part of the
      // parse.
      auto value = nlohmann::json::parse(body);
      benchmark::DoNotOptimize(value);
    }
    // Milliseconds to nanoseconds for one pass: 3 ms over 1,000 passes is 3,000 ns.
    state_->parseNs = msSince(start) * 1e6 / static_cast<double>(s.iterations());
  })->Unit(benchmark::kNanosecond);

  benchmark::RegisterBenchmark("protocol/chat_push_frame_to_listener", [this](benchmark::State& s) {
    // Exceptions given to this handler are dropped; a push lost that way shows up in the count of
    // `heard` below.
    engine::Scheduler scheduler([](const std::exception_ptr&) {});
    engine::Transitions transitions(scheduler);
    LoopbackNetwork network;
    const auto ids = protocol::makeRequestIds();
    protocol::ClientOptions options;
    options.host = "game.example.com";
    options.port = kPort;
    options.useGate = false;
    auto client = protocol::makeClient({network, scheduler, transitions, *ids, {}}, options);
    // Declared before the client, whose listener refers to it, so it is destroyed later.
    std::size_t heard = 0;
    client->on("onChat", [&heard](const protocol::ClientEvent& e) {
      benchmark::DoNotOptimize(e.data);
      ++heard;
    });
    client->connect();
    // The server's half of the handshake, in order: the open, then a type 1 package with the
    // dictionary that the pushes below rely on.
    network.listener.onOpen();
    // The server's dictionary compresses the route, as it does in play; the heartbeat keeps its deadline.
    const nlohmann::json reply = {
        {"code", 200}, {"sys", {{"heartbeat", 10}, {"useDict", true}, {"dict", {{"onChat", kChatCode}}}}}};
    network.listener.onMessage(serverPackage(1, reply.dump()), true);
    // A lead byte, the route's code with its high byte first, then the JSON text.
    const std::string message = std::string{0x07, static_cast<char>(kChatCode >> kByteBits),
                                            static_cast<char>(kChatCode & kByteMask)} +
                                kChatBody;
    // Built once ahead of the clock, so that putting the frame together is not charged to reading
    // it.
    const std::string frame = serverPackage(4, message);
    if (frame.size() != kHeadBytes + message.size()) throw std::logic_error("frame");
    // `auto` takes a copy, so the timed loop does not go through the network object.
    const auto onMessage = network.listener.onMessage;
    const double start = threadCpuMs();
    // Nothing runs the scheduler here, so each call has to reach the listener before it returns
    // for the count to match.
    for (auto _ : s) onMessage(frame, true);
    state_->pushNs = msSince(start) * 1e6 / static_cast<double>(s.iterations());
    if (heard != static_cast<std::size_t>(s.iterations()))
      s.SkipWithError("a push did not reach its listener");
  })->Unit(benchmark::kNanosecond);
}

bool ProtocolBench::verdicts() const {
  // A ratio needs both figures. With either left out there is nothing to judge, and that counts as
  // passed.
  if (!state_->parseNs || !state_->pushNs) return true;
  const double ratio = *state_->pushNs / *state_->parseNs;
  const bool pass = ratio <= kPushLimitRatio;
  std::printf(
      "%s a chat push from frame bytes to listener costs at most %.0fx the JSON parse of its body "
      "(measured %.0f ns against %.0f ns of thread CPU: %.2fx)\n",
      pass ? "PASS" : "FAIL", kPushLimitRatio, *state_->pushNs, *state_->parseNs, ratio);
  return pass;
}

}  // namespace varnolo::bench
