#include "platform/standin/local_sign_in.hpp"

#include <nlohmann/json.hpp>

#include <deque>
#include <sstream>
#include <utility>

namespace varnolo::platform {
namespace {

constexpr std::string_view kGraphMe = "me";
constexpr std::string_view kCancelled = "SIGN_IN_CANCELLED";
constexpr std::string_view kFailed = "SIGN_IN_FAILED";
constexpr std::string_view kNotSignedIn = "SIGN_IN_REQUIRED";
constexpr std::string_view kBusy = "a sign-in is already being picked";

// Keeps the order of the accounts, which matters because the picker answers with an index into the
// list it was shown.
std::vector<LocalAccount> only(const std::vector<LocalAccount>& accounts, LocalAccount::Provider provider) {
  std::vector<LocalAccount> kept;
  for (const LocalAccount& account : accounts) {
    if (account.provider == provider) kept.push_back(account);
  }
  return kept;
}

// What all three stand-ins share: their accounts, the picker, the one running pick, the answers that wait for
// the next loop turn and the failure asked for by a test. Held by a shared pointer so that the picker's
// answer can tell whether its stand-in is still there.
struct Shared {
  Shared(std::vector<LocalAccount> kept, AccountPicker pick)
      : accounts(std::move(kept)), picker(std::move(pick)) {}

  std::vector<LocalAccount> accounts;
  AccountPicker picker;
  std::deque<std::function<void()>> answers;
  // True from the opening of the picker until its answer, not until that answer is delivered, so a
  // new pick can start while the last result still waits in the queue.
  bool picking = false;
  bool failNext = false;

  void later(std::function<void()> answer) { answers.push_back(std::move(answer)); }

  // True once: the next call fails.
  bool takeFailure() { return std::exchange(failNext, false); }

  // Replaces only what the next pick will show. An account already signed in stays signed in, even
  // when the new list lacks it.
  void offer(const std::vector<LocalAccount>& all, LocalAccount::Provider provider) {
    accounts = only(all, provider);
  }

  void poll() {
    // An answer may queue more; they wait for the next turn, as a phone's would.
    auto due = std::exchange(answers, {});
    for (auto& answer : due) answer();
  }
};

// Shows the picker and hands `chosen` the account chosen, or nothing when the player cancelled, on a later
// turn. The pick answers from the accounts it showed, whatever is offered meanwhile. False when no pick can
// start now.
template <class State>
bool pick(const std::shared_ptr<State>& state, std::function<void(std::optional<LocalAccount>)> chosen) {
  // A refused pick never runs `chosen`, so the caller has to report the refusal itself.
  if (state->picking || !state->picker || state->accounts.empty()) return false;
  // Set before the picker is called, because a picker that answers at once clears it again inside
  // that call.
  state->picking = true;
  std::weak_ptr<State> weak = state;
  state->picker(state->accounts, [weak, shown = state->accounts,
                                  chosen = std::move(chosen)](std::optional<std::size_t> index) mutable {
    const auto alive = weak.lock();
    if (!alive || !alive->picking) return;  // gone, or answered already
    alive->picking = false;
    std::optional<LocalAccount> account;
    // An index outside the shown list counts as a cancel: with two accounts shown, 0 and 1 choose
    // one and 2 gives nothing.
    if (index && *index < shown.size()) account = shown[*index];
    // Queued rather than called, so that the game never hears the result from inside the picker or
    // its own sign-in call.
    alive->later([chosen = std::move(chosen), account = std::move(account)] { chosen(account); });
  });
  return true;
}

GameServicesEvent failure(std::string_view message) {
  GameServicesEvent event;
  event.isError = true;
  event.errorMessage = std::string(message);
  return event;
}

// Splits at commas and drops empty pieces, so "id,,email" gives "id" and "email". Spaces are kept:
// "id, email" gives " email", which matches no field name in `request`.
std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> fields;
  std::stringstream in(text);
  std::string field;
  while (std::getline(in, field, ',')) {
    if (!field.empty()) fields.push_back(field);
  }
  return fields;
}

}  // namespace

// The social network.

struct LocalSocialNetwork::State : Shared {
  using Shared::Shared;
  std::function<void(const SocialEvent&)> listener;
  // Set by a completed login and replaced by the next one; a cancelled or failed login leaves it
  // as it was.
  std::optional<LocalAccount> signedIn;

  // Reports to whichever listener is set when the answer is delivered, as the SDK does.
  void report(SocialEvent event) {
    // The answer is stored in the state's own queue, so a strong pointer here would form a cycle
    // and keep the state alive for as long as it waits.
    std::weak_ptr<State> self = weak;
    later([self, event = std::move(event)] {
      const auto alive = self.lock();
      if (!alive || !alive->listener) return;
      auto current = alive->listener;  // it may replace itself
      current(event);
    });
  }

  std::weak_ptr<State> weak;
};

LocalSocialNetwork::LocalSocialNetwork(const std::vector<LocalAccount>& accounts, AccountPicker picker)
    : state_(
          std::make_shared<State>(only(accounts, LocalAccount::Provider::SocialNetwork), std::move(picker))) {
  // `report` locks this pointer, so it must be set before any report is made. It cannot be set
  // inside State's constructor, as the shared pointer does not exist yet.
  state_->weak = state_;
}

LocalSocialNetwork::~LocalSocialNetwork() = default;

// The callback carries no result, so a failure asked for is not spent here and stays for a later
// call.
void LocalSocialNetwork::init(std::function<void()> initialised) {
  state_->later(std::move(initialised));
}

void LocalSocialNetwork::setListener(std::function<void(const SocialEvent&)> listener) {
  state_->listener = std::move(listener);
}

void LocalSocialNetwork::login(const std::vector<std::string>& /*permissions*/) {
  const auto failed = [this] {
    state_->report({SocialEvent::Type::Session, "loginFailed", true, std::nullopt, {}});
  };
  // Tested before `pick`, so a forced failure never shows the picker.
  if (state_->takeFailure()) return failed();
  std::weak_ptr<State> weak = state_;
  const bool started = pick(state_, [weak](std::optional<LocalAccount> account) {
    const auto alive = weak.lock();
    if (!alive || !alive->listener) return;
    // Starts out as the cancelled case; a chosen account turns it into a login.
    SocialEvent event{SocialEvent::Type::Session, "loginCancelled", true, std::nullopt, {}};
    if (account) {
      // Stored before the listener runs, so the listener can already read `accessToken`.
      alive->signedIn = std::move(account);
      event.phase = "login";
      event.isError = false;
    }
    // Called through a copy, since the listener may call `setListener` and so replace the function
    // that is running.
    auto listener = alive->listener;
    listener(event);
  });
  // Covers a pick already running, no picker and no accounts. A running pick is not disturbed and
  // still reports its own result later.
  if (!started) failed();
}

void LocalSocialNetwork::request(const std::string& path, const std::string& method,
                                 const Parameters& parameters) {
  // Marked as an error until the reply is complete, so the early return below needs to add only
  // the response.
  SocialEvent event{SocialEvent::Type::Request, {}, true, std::nullopt, {}};
  const bool me = path == kGraphMe || path == "/" + std::string(kGraphMe);
  // Only a GET of "me" or "/me" by a signed-in player is answered. takeFailure stands first so
  // that the flag is spent whatever the other tests say.
  if (state_->takeFailure() || !state_->signedIn || !me || method != "GET") {
    event.response = nlohmann::json{{"error", {{"message", "the request failed"}}}}.dump();
    return state_->report(std::move(event));
  }
  const LocalAccount& account = *state_->signedIn;
  const auto fields = parameters.find("fields");
  nlohmann::json reply = nlohmann::json::object();
  // Without a "fields" parameter the reply holds id and name. Unknown names are skipped, and so
  // are an email or picture the account lacks: "id,picture" for an account without a picture gives
  // only the id.
  for (const std::string& field :
       fields == parameters.end() ? std::vector<std::string>{"id", "name"} : splitFields(fields->second)) {
    if (field == "id") reply["id"] = account.sid;
    if (field == "first_name") reply["first_name"] = account.firstName;
    if (field == "name") reply["name"] = account.firstName;
    if (field == "email" && !account.email.empty()) reply["email"] = account.email;
    if (field == "picture" && !account.pictureUrl.empty()) {
      // Nested as {"picture": {"data": {"url": ...}}}, so a reader has to go through "data" to
      // reach the address.
      reply["picture"] = {{"data", {{"url", account.pictureUrl}}}};
    }
  }
  event.isError = false;
  event.response = reply.dump();
  state_->report(std::move(event));
}

// No dialog can be shown here, so each call reports one that did not complete. The failure flag is
// still spent, or it would hit the next call instead.
void LocalSocialNetwork::showDialog(const std::string& /*action*/, const Parameters& /*options*/) {
  (void)state_->takeFailure();
  state_->report({SocialEvent::Type::Dialog, {}, true, false, {}});
}

std::optional<std::string> LocalSocialNetwork::accessToken() const {
  if (!state_->signedIn) return std::nullopt;
  return state_->signedIn->token;
}

// A flag, not a count: setting it twice before the next call still fails only one.
void LocalSocialNetwork::failNext() {
  state_->failNext = true;
}

void LocalSocialNetwork::poll() {
  state_->poll();
}

void LocalSocialNetwork::offer(const std::vector<LocalAccount>& accounts) {
  state_->offer(accounts, LocalAccount::Provider::SocialNetwork);
}

// The game services.

struct LocalGameServices::State : Shared {
  using Shared::Shared;
  std::optional<LocalAccount> signedIn;
};

LocalGameServices::LocalGameServices(const std::vector<LocalAccount>& accounts, AccountPicker picker)
    : state_(
          std::make_shared<State>(only(accounts, LocalAccount::Provider::GameServices), std::move(picker))) {}

LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::init(Listener done) {
  // Read at the call, not at delivery, so a failure asked for in between belongs to the next call.
  const bool fails = state_->takeFailure();
  state_->later([done = std::move(done), fails] { done(fails ? failure(kFailed) : GameServicesEvent{}); });
}

void LocalGameServices::login(bool /*userInitiated*/, Listener done) {
  if (state_->takeFailure()) {
    return state_->later([done = std::move(done)] { done(failure(kFailed)); });
  }
  // `done` is shared between the pick and the refusal so that exactly one of them answers.
  auto shared = std::make_shared<Listener>(std::move(done));
  // Tells a pick already under way apart from having no picker or no accounts. The view points at
  // a constant that lives as long as the program, so the queued answer can hold it.
  const std::string_view refusal = state_->picking ? kBusy : kFailed;
  std::weak_ptr<State> weak = state_;
  const bool started = pick(state_, [weak, shared](std::optional<LocalAccount> account) {
    const bool chosen = account.has_value();
    // Signed in before the answer goes out, so `done` can already call `getServerAuthCode`. A
    // cancel keeps any earlier account.
    if (const auto alive = weak.lock(); alive && chosen) alive->signedIn = std::move(account);
    (*shared)(chosen ? GameServicesEvent{} : failure(kCancelled));
  });
  if (!started) state_->later([shared, refusal] { (*shared)(failure(refusal)); });
}

// Takes effect at once and queues no answer. It does not stop a pick under way, which can still
// sign an account in afterwards.
void LocalGameServices::logout() {
  state_->signedIn.reset();
}

bool LocalGameServices::connected() const {
  return state_->signedIn.has_value();
}

void LocalGameServices::getServerAuthCode(const std::string& /*serverClientId*/, Listener done) {
  // A forced failure and a missing sign-in give this same message.
  GameServicesEvent event = failure(kNotSignedIn);
  if (!state_->takeFailure() && state_->signedIn) {
    event = {};
    // The token is copied at the call, so a logout before the next `poll` does not change the code
    // delivered.
    event.code = state_->signedIn->token;
  }
  state_->later([done = std::move(done), event = std::move(event)] { done(event); });
}

void LocalGameServices::failNext() {
  state_->failNext = true;
}

void LocalGameServices::poll() {
  state_->poll();
}

void LocalGameServices::offer(const std::vector<LocalAccount>& accounts) {
  state_->offer(accounts, LocalAccount::Provider::GameServices);
}

// The account sign-in.

struct LocalAccountSignIn::State : Shared {
  using Shared::Shared;
};

// Offers the game-services accounts, as there is no separate provider for the account sign-in.
LocalAccountSignIn::LocalAccountSignIn(const std::vector<LocalAccount>& accounts, AccountPicker picker)
    : state_(
          std::make_shared<State>(only(accounts, LocalAccount::Provider::GameServices), std::move(picker))) {}

LocalAccountSignIn::~LocalAccountSignIn() = default;

void LocalAccountSignIn::signIn(const std::string& /*clientId*/,
                                std::function<void(const GameServicesEvent&)> done) {
  if (state_->takeFailure()) {
    return state_->later([done = std::move(done)] { done(failure(kFailed)); });
  }
  auto shared = std::make_shared<std::function<void(const GameServicesEvent&)>>(std::move(done));
  const std::string_view refusal = state_->picking ? kBusy : kFailed;
  std::weak_ptr<State> weak = state_;
  const bool started = pick(state_, [weak, shared](std::optional<LocalAccount> account) {
    if (!weak.lock()) return;
    if (!account) return (*shared)(failure(kCancelled));
    GameServicesEvent event;
    // The token goes out only in this event. No account is remembered, so each sign-in shows the
    // picker again.
    event.accessToken = account->token;
    (*shared)(event);
  });
  if (!started) state_->later([shared, refusal] { (*shared)(failure(refusal)); });
}

void LocalAccountSignIn::failNext() {
  state_->failNext = true;
}

void LocalAccountSignIn::poll() {
  state_->poll();
}

void LocalAccountSignIn::offer(const std::vector<LocalAccount>& accounts) {
  state_->offer(accounts, LocalAccount::Provider::GameServices);
}

}  // namespace varnolo::platform
