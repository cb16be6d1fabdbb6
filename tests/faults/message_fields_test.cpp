#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "faults/network_journey.hpp"

namespace varnolo {
namespace {

using nlohmann::json;
using testing::FaultyNetwork;
using testing::NetworkJourney;

constexpr std::uint64_t kServerSeed = 5;
// A journey takes some seconds under the sanitizers, so the short run samples a handful.
constexpr std::size_t kShortSample = 8;
constexpr std::uint64_t kSalt = 4;
// A frame that takes longer than this in wall time counts as a hang, sanitizers and all.
constexpr double kFrameLimitMs = 3000;
// The same for the frame that takes in a megabyte or a hundred thousand elements: in a debug build under the
// sanitizers that alone costs seconds (the JSON parse of a megabyte 0.45 s on a quiet machine, the socket's
// copies and checks more), all of it growing in step with the size; in release such frames stay under 0.7 s.
constexpr double kHugeFrameLimitMs = 8000;
constexpr std::size_t kHugeText = 1 << 20;
constexpr std::size_t kHugeList = 100000;
constexpr double kHugeNumber = 1e308;
// What a stored value may grow by over the plain run's before it counts as a mangled value kept.
constexpr std::size_t kStoredSlack = 64 << 10;
constexpr std::size_t kLongestName = 256;
constexpr std::size_t kShownId = 160;
// Cases that once found a fault run in the short form too, besides the sample.
const std::set<std::string> kFoundFaults = {"connector.entryHandler.entry#0/uid:huge"};

enum class Mangle : std::uint8_t { kAbsent, kMistyped, kNull, kHuge };
constexpr Mangle kMangles[] = {Mangle::kAbsent, Mangle::kMistyped, Mangle::kNull, Mangle::kHuge};
const char* name(Mangle m) {
  switch (m) {
    case Mangle::kAbsent:
      return "absent";
    case Mangle::kMistyped:
      return "mistyped";
    case Mangle::kNull:
      return "null";
    case Mangle::kHuge:
      return "huge";
  }
  return "?";
}

// One field of one message of the journey: the `occurrence`th message on `route` (from 0), and where in it.
struct Case {
  std::string route;
  bool push = false;
  std::size_t occurrence = 0;
  json::json_pointer field;
  Mangle mangle = Mangle::kAbsent;
  [[nodiscard]] std::string id() const {
    return route + "#" + std::to_string(occurrence) + field.to_string() + ":" + name(mangle);
  }
};

// Every field, nested ones too; of a list, the list and its first element stand for all its elements.
void collectFields(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      out.push_back(at / key);
      collectFields(child, at / key, out);
    }
  } else if (value.is_array() && !value.empty()) {
    out.push_back(at / 0);
    collectFields(value.front(), at / 0, out);
  }
}

json mistyped(const json& v) {
  if (v.is_string()) return 7;
  if (v.is_number() || v.is_boolean()) return "12";
  if (v.is_array()) return json::object();
  if (v.is_object()) return json::array({1, 2});
  return "x";
}
json huge(const json& v) {
  if (v.is_number()) return kHugeNumber;
  if (v.is_array()) return json(std::vector<json>(kHugeList, v.empty() ? json(1) : v.front()));
  return std::string(kHugeText, 'W');
}

void apply(json& body, const Case& c) {
  if (!body.contains(c.field)) return;
  if (c.mangle == Mangle::kAbsent) {
    json& parent = body[c.field.parent_pointer()];
    const std::string last = c.field.back();
    if (parent.is_object()) {
      parent.erase(last);
    } else if (parent.is_array()) {
      parent.erase(std::stoul(last));
    }
    return;
  }
  json& v = body[c.field];
  v = c.mangle == Mangle::kNull ? json(nullptr) : c.mangle == Mangle::kMistyped ? mistyped(v) : huge(v);
}

// The kinds of stored JSON that count as the same: a whole number may stand where a fraction was.
bool sameKind(const json& plain, const json& now) {
  if (plain.is_number_float() && now.is_number()) return true;
  if (plain.is_number_integer() && now.is_number_integer()) return true;
  return plain.type() == now.type();
}
bool finite(const json& v) {
  if (v.is_number_float()) return std::isfinite(v.get<double>());
  if (v.is_structured()) {
    for (const auto& child : v) {
      if (!finite(child)) return false;
    }
  }
  return true;
}

// What a journey left in its stores, beside the plain run's: well-formed values only.
void expectStoresWhole(const std::map<std::string, std::string>& plain, const NetworkJourney::Device& d) {
  for (const auto& [key, text] : d.preferences.values()) {
    const auto now = json::parse(text, nullptr, false);
    const auto before = plain.find(key);
    if (before == plain.end()) {
      EXPECT_LE(text.size(), kStoredSlack) << "a large new value under " << key;
      continue;
    }
    EXPECT_LE(text.size(), before->second.size() + kStoredSlack) << "the value under " << key << " grew";
    const auto was = json::parse(before->second, nullptr, false);
    if (was.is_discarded()) continue;  // not JSON in the plain run either
    ASSERT_FALSE(now.is_discarded()) << key << " holds no JSON";
    EXPECT_TRUE(sameKind(was, now)) << key << " was " << was.type_name() << ", is " << now.type_name();
    EXPECT_TRUE(finite(now)) << key;
  }
  const auto& p = d.player();
  for (const auto& count : {p.hearts(), p.heartsReceived(), p.heartsSent(), p.giftHeartsLeft()}) {
    if (count) {
      EXPECT_GE(*count, 0);
    }
  }
  for (const auto& text : {p.userName(), p.localId(), p.loginType()}) {
    if (text) {
      EXPECT_LE(text->size(), kLongestName);
    }
  }
}

struct Recorded {
  FaultyNetwork::Message message;
  std::size_t occurrence;
};

// Every push and reply the game receives in the journey, field by field absent, mistyped, null or huge: no
// error in the loop, no frame that hangs, and nothing stored that is not well formed. VARNOLO_LONG=1 runs
// every field; VARNOLO_FAULT_CASE=<the id a failure prints> runs that one alone.
TEST(MessageFields, EveryFieldOfEveryPushAndReplyMangledHarmsNothing) {
  const testing::FaultScale scale;
  const testing::Stopwatch watch;
  std::vector<Recorded> recorded;
  std::map<std::string, std::string> plainStore;
  {
    NetworkJourney run(kServerSeed);
    std::map<std::string, std::size_t> seen;
    run.network.onMessage = [&](FaultyNetwork::Message& m) { recorded.push_back({m, seen[m.route]++}); };
    auto& a = run.start();
    const auto out = run.play(a);
    ASSERT_FALSE(out.failedStep) << *out.failedStep << ": " << out.why;
    plainStore = a.preferences.values();
  }
  // A field of a route is mangled once, in the first message that holds it: the bots' hundred chat lines
  // would otherwise crowd out every other route.
  std::vector<Case> cases;
  std::set<std::string> fieldsSeen;
  for (const auto& r : recorded) {
    std::vector<json::json_pointer> fields{json::json_pointer{}};
    collectFields(r.message.body, json::json_pointer{}, fields);
    for (const auto& f : fields) {
      if (!fieldsSeen.insert(r.message.route + f.to_string()).second) continue;
      for (const Mangle m : kMangles) {
        if (f.empty() && m == Mangle::kAbsent) continue;  // a body is never absent
        cases.push_back({r.message.route, r.message.push, r.occurrence, f, m});
      }
    }
  }
  std::map<std::string, std::size_t> routes;
  for (const auto& c : cases) ++routes[c.route];
  std::cout << recorded.size() << " pushes and replies on " << routes.size() << " routes, " << cases.size()
            << " mangled fields:";
  for (const auto& [route, count] : routes) std::cout << " " << route << " " << count;
  std::cout << "\n";

  std::size_t ran = 0;
  std::size_t unreached = 0;
  auto chosen = scale.sample(cases.size(), kShortSample, kSalt);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (kFoundFaults.contains(cases[i].id()) && std::find(chosen.begin(), chosen.end(), i) == chosen.end()) {
      chosen.push_back(i);
    }
  }
  for (const std::size_t i : chosen) {
    const Case& c = cases[i];
    if (scale.only && *scale.only != c.id()) continue;
    if (scale.longRun && !scale.inShard(c.id())) continue;
    SCOPED_TRACE("VARNOLO_FAULT_CASE=" + c.id() + " VARNOLO_FAULT_SEED=" + std::to_string(scale.seed));
    NetworkJourney run(kServerSeed);
    std::map<std::string, std::size_t> seen;
    bool reached = false;
    run.network.onMessage = [&](FaultyNetwork::Message& m) {
      if (m.route == c.route && seen[m.route]++ == c.occurrence) {
        apply(m.body, c);
        reached = true;
      }
    };
    // The game's own frames: the test's reading and rewriting of a message, which for a huge field is
    // itself a megabyte of JSON each way, is left out.
    double longestMs = 0;
    auto last = std::chrono::steady_clock::now();
    double rewritingBefore = 0;
    run.afterEachFrame = [&] {
      const auto now = std::chrono::steady_clock::now();
      const double rewriting = run.network.rewritingMs() - rewritingBefore;
      longestMs =
          std::max(longestMs, std::chrono::duration<double, std::milli>(now - last).count() - rewriting);
      last = now;
      rewritingBefore = run.network.rewritingMs();
    };
    auto& a = run.start();
    (void)run.play(a);
    // A little more, for whatever the changed message started.
    (void)run.steadyWithin(a, 5);
    ++ran;
    if (!reached) ++unreached;
    std::cout << c.id().substr(0, kShownId) << (reached ? "" : " (never came)") << ", longest frame "
              << longestMs << " ms\n";
    EXPECT_LE(longestMs, c.mangle == Mangle::kHuge ? kHugeFrameLimitMs : kFrameLimitMs)
        << "a frame took " << longestMs << " ms";
    expectStoresWhole(plainStore, a);
    if (::testing::Test::HasFailure() && !scale.longRun) break;
  }
  std::cout << ran << " cases (" << (scale.longRun ? "every field" : "seed " + std::to_string(scale.seed))
            << "), " << unreached << " of them never reached their message, in " << watch.seconds() << " s\n";
}

}  // namespace
}  // namespace varnolo
