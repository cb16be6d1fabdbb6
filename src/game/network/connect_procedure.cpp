/*
 * Takes the game to a joined server through a chain of callbacks: each step starts the next when
 * its reply or timer arrives, and connect() returns at once. A failed probe is repeated until the
 * host answers, while a bad status file, challenge archive or leaderboard file is passed over, so
 * none of them can hold up the run. The callbacks of one run hang on `run_`, and resetting it cuts
 * the old chain off. `finished_`, `waiting_` and `probing_` are not touched by that reset, so
 * connect() sets them back itself.
 */
#include "game/network/connect_procedure.hpp"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/time/scope.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/audio_manager.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/game.hpp"
#include "game/network/file_store.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

constexpr int kHttpOk = 200;

const json* member(const json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// Fractions are rounded down before the exact conversion: 41.9 is handed on as 41 and -0.5 as -1.
// A text such as "41" is not converted and reads as absent.
std::optional<std::int64_t> wholeNumber(const json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  if (value->is_number_float()) return json_fields::exactWhole(std::floor(value->get<double>()));
  return value->get<std::int64_t>();
}

std::optional<std::string> textOf(const json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace

std::optional<StatusFile> StatusFile::read(std::string_view body) {
  // With exceptions turned off, a malformed body comes back as a discarded value instead of
  // throwing.
  const auto value = json::parse(body, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  StatusFile s;
  const json* test = member(value, "test");
  s.test = test != nullptr && test->is_boolean() && test->get<bool>();
  s.build = wholeNumber(member(value, "build"));
  s.oBuild = wholeNumber(member(value, "oBuild"));
  s.iosThreshold = wholeNumber(member(value, "iosgp"));
  s.iosInterval = wholeNumber(member(value, "iosInterval"));
  s.androidThreshold = wholeNumber(member(value, "andgp"));
  s.androidInterval = wholeNumber(member(value, "andInterval"));
  return s;
}

// Maintenance wins over both builds, and `build` over `oBuild`. At version 50, a `build` of 50
// asks for nothing and an `oBuild` of 51 offers an update, but a `build` of 51 makes it mandatory
// whatever `oBuild` says. An absent build skips its check.
StatusDecision decide(const std::optional<StatusFile>& status, std::int64_t versionCode) {
  if (!status) return StatusDecision::Connect;
  if (status->test) return StatusDecision::Maintenance;
  if (status->build && *status->build > versionCode) return StatusDecision::MandatoryUpdate;
  if (status->oBuild && *status->oBuild > versionCode) return StatusDecision::OfferUpdate;
  return StatusDecision::Connect;
}

std::optional<PrivateMessagePush> PrivateMessagePush::read(const json& push) {
  const json* flag = member(push, "sendMessage");
  if (flag == nullptr || !flag->is_boolean() || !flag->get<bool>()) return std::nullopt;
  auto sender = textOf(member(push, "sndID"));
  auto message = textOf(member(push, "msg"));
  if (!sender || !message) return std::nullopt;
  PrivateMessagePush p;
  p.senderId = std::move(*sender);
  p.text = std::move(*message);
  if (const json* uid = member(push, "uid"); uid != nullptr && !uid->is_null()) {
    // A receiver that is not a text names nobody we are.
    p.uid = uid->is_string() ? uid->get<std::string>() : uid->dump();
  }
  return p;
}

std::optional<ChatMessage> acceptPrivateMessage(const json& push, const std::optional<std::string>& localId) {
  auto p = PrivateMessagePush::read(push);
  if (!p) return std::nullopt;
  // A push without a receiver is accepted even when there is no local id; one that names a
  // receiver is refused until the id is known.
  if (p->uid && (!localId || *p->uid != *localId)) return std::nullopt;
  return ChatMessage::received(std::move(p->senderId), std::move(p->text));
}

ConnectProcedure::ConnectProcedure(NetworkFacade& network, PlayerState& state)
    : network_(&network),
      state_(&state),
      life_(network.game().engine().makeScope()),
      run_(network.game().engine().makeScope()) {}

// Defined here because the header only forward-declares Scope, and unique_ptr needs the complete
// type to delete it.
ConnectProcedure::~ConnectProcedure() = default;

void ConnectProcedure::connect(std::function<void()> done) {
  // A newer run takes over: the earlier one's timers and replies end here, its callers wait for this one.
  run_->reset();
  done_.push_back(std::move(done));
  finished_ = false;
  waiting_ = false;
  // The reset above may have dropped the callback that clears this flag. Left set, it would make
  // attempt() return at once for the whole new run.
  probing_ = false;
  network_->justDisconnect();
  waitForFileStore();
}

NetworkListeners ConnectProcedure::privateMessageListeners() {
  NetworkListeners set;
  // Guarded by `life_`, so the set keeps working after a new run resets `run_`. The local id is
  // read at each push, so a changed id counts from the next one.
  set.onMessage = life_->guard([state = state_](const json& push) {
    if (auto message = acceptPrivateMessage(push, state->localId())) state->appendChat(*message);
  });
  return set;
}

void ConnectProcedure::waitForFileStore() {
  network_->probe(*run_, [this](bool reachable) {
    if (!reachable) {
      run_->after(kProbeRetryMs, [this] { waitForFileStore(); });
      return;
    }
    const auto& settings = network_->game().settings();
    const auto url = fileStoreUrl(settings.fileStore, settings.isIos() ? kStatusPathIos : kStatusPath);
    network_->network().http().get(
        url, run_->guard([this](const platform::HttpResponse& r) { onStatusReply(r); }));
  });
}

void ConnectProcedure::onStatusReply(const platform::HttpResponse& response) {
  std::optional<StatusFile> status;
  // A transport error, a status other than 200 and an unreadable body all leave `status` empty,
  // which decide() turns into Connect.
  if (!response.error && response.status == kHttpOk) status = StatusFile::read(response.body);
  switch (decide(status, kAppVersionCode)) {
    case StatusDecision::Maintenance:
      // Ends the run without finish(). The waiting callers are dropped here, so a later run does
      // not call them either.
      finished_ = true;
      done_.clear();
      // The timer belongs to the run, so a connect() within these 2000 ms calls the maintenance
      // screen off.
      run_->after(kMaintenanceDelayMs, [network = network_] { network->showMaintenance(); });
      return;
    case StatusDecision::MandatoryUpdate: {
      finished_ = true;
      done_.clear();
      UpdateMessage message;
      message.title = std::string(kMandatoryTitle);
      message.text = std::string(kMandatoryText);
      message.noClose = true;
      network_->showAppUpdateAvailable(message);
      return;
    }
    // The attempt starts right after the offer is shown, without waiting for the player's answer.
    case StatusDecision::OfferUpdate:
      network_->showAppUpdateAvailable();
      attempt();
      return;
    case StatusDecision::Connect:
      attempt();
      return;
  }
}

void ConnectProcedure::attempt() {
  // A failure while a probe runs or waits for its retry leaves the attempt to that one.
  if (probing_) return;
  // Stays set through the probe and the wait for its retry, so that another call cannot start a
  // second chain beside this one.
  probing_ = true;
  network_->probe(*run_, [this](bool reachable) {
    if (!reachable) {
      run_->after(kProbeRetryMs, [this] {
        // Has to be cleared first, or the attempt() below would take this retry for a chain still
        // under way and return.
        probing_ = false;
        attempt();
      });
      return;
    }
    probing_ = false;
    waiting_ = true;
    // If attempt 3 is refused after 2 s and attempt 4 begins, the watchdog of 3 still fires at 5
    // s, finds 4 in `attempt_` and leaves it alone. Attempt 4 has a full 5 s under its own
    // watchdog.
    const std::uint64_t mine = ++attempt_;
    run_->after(kWatchdogMs, [this, mine] {
      // Only the attempt that started this watchdog can be given up by it.
      if (!waiting_ || finished_ || mine != attempt_) return;
      network_->disconnect();
      attempt();
    });
    ReconnectListeners listeners;
    listeners.onJoin = run_->guard([this](const EntryReply& reply) { onJoined(reply); });
    // Clearing `waiting_` disarms the watchdog, here and on a status report.
    listeners.onTrouble = run_->guard([this] { waiting_ = false; });
    listeners.onStatus = run_->guard([this](const std::string&) { waiting_ = false; });
    network_->defaultCallbacks(true, std::move(listeners));
  });
}

void ConnectProcedure::onJoined(const EntryReply& reply) {
  waiting_ = false;
  if (reply.error) {
    if (!finished_) {
      network_->disconnect();
      attempt();
    }
    return;
  }
  if (auto* audio = network_->game().audio()) {
    PlayOptions options;
    options.volume = 1.0F;
    audio->play(Sound::ServerConnected, options);
  }
  // Details without a profile are as good as none.
  if (!reply.details || !reply.details->profile) {
    if (!finished_) {
      network_->disconnect();
      attempt();
    }
    return;
  }
  // Installed before the requests below, so a private message pushed while the files are still
  // loading is already stored.
  network_->setCallbacks(privateMessageListeners());
  details_ = reply.details;
  applyDetails(*details_);
  // Not waited for: the run may finish before the backlog arrives. It comes after applyDetails()
  // because it reads the user name and id from the state.
  fetchBacklog();
  challengeStep(*details_);
}

void ConnectProcedure::applyDetails(const EntryDetails& details) {
  state_->applyEntryDetails(details, network_->game().engine().clock().wallMs());
}

void ConnectProcedure::fetchBacklog() {
  // Guests have no private messages.
  if (!state_->userName() || !state_->localId()) return;
  network_->request(routes::kGetChat, json{{"uid", *state_->localId()}},
                    run_->guard([this](const json& reply) { state_->applyChatBacklog(reply); }));
}

void ConnectProcedure::challengeStep(const EntryDetails& details) {
  if (!details.progress) {
    leaderboardStep();
    return;
  }
  const auto& progress = *details.progress;
  // Read before the save below. With nothing stored the archive is fetched even if a tile is on
  // disk, since nothing tells which challenge that tile belongs to.
  const auto stored = state_->savedProgress();
  if (!stored) state_->saveProgress(progress);
  const auto tile = network_->game().engine().directories().temporary / std::string(kChallengeFirstTile);
  // The overloads that take an error code do not throw; a missing tile simply counts as not
  // extracted, and removing it again does no harm.
  std::error_code ec;
  if (stored && stored->currentChallenge == progress.currentChallenge &&
      std::filesystem::is_regular_file(tile, ec)) {
    leaderboardStep();
    return;
  }
  // The old tiles must not pass as the new challenge's if this fetch fails.
  std::filesystem::remove(tile, ec);
  if (!progress.link) {
    leaderboardStep();
    return;
  }
  fetchChallenge(*progress.link);
}

// Success and failure both lead on to the leaderboard. After a failed download the first tile is
// still missing, so the next run that gets a link tries again.
void ConnectProcedure::fetchChallenge(const std::string& link) {
  const std::string archive(kChallengeArchive);
  network_->download(
      *run_, link, archive,
      [this, archive](std::size_t) {
        network_->unzip(archive, {});
        leaderboardStep();
      },
      [this] { leaderboardStep(); });
}

void ConnectProcedure::leaderboardStep() {
  const std::string file(kLeaderboardFile);
  network_->download(
      *run_, fileStoreUrl(network_->game().settings().fileStore, kLeaderboardPath), file,
      [this, file](std::size_t) {
        // Rows are replaced only when the file parses and yields some result; otherwise the state
        // keeps the ones it has.
        if (auto value = network_->readJsonForTextFile(file)) {
          if (auto rows = readTopGuessers(*value)) state_->setTopGuessers(rows);
        }
        finish();
      },
      [this] { finish(); });
}

void ConnectProcedure::finish() {
  if (finished_) return;
  finished_ = true;
  // Moved out, with `finished_` already set, before any caller is heard: a callback may call
  // connect(), which appends to `done_` and opens a new run.
  auto callbacks = std::move(done_);
  done_.clear();
  for (auto& done : callbacks) {
    if (done) done();
  }
}

}  // namespace varnolo::game
