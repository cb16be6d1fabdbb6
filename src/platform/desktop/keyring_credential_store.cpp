/*
 * Keeps secrets in the desktop's Secret Service through libsecret, and can first test whether such
 * a service responds. Store, load and erase are blocking calls that find an item by schema and
 * name; keyringAnswers instead runs an asynchronous request on a private event loop so that it can
 * stop waiting.
 */
#include "platform/desktop/keyring_credential_store.hpp"

#include <libsecret/secret.h>

#include <cstdlib>

namespace varnolo::platform::desktop {
namespace {

constexpr const char* kNameAttribute = "name";
constexpr const char* kLabelPrefix = "Varnolo: ";

// The entry with a null name ends the attribute list.
SecretSchema schema() {
  return SecretSchema{
      KeyringCredentialStore::kSchemaName,
      SECRET_SCHEMA_NONE,
      {{kNameAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
}

// Drops a GLib error and says whether there was one; its message may quote what was stored, so it is not
// shown.
bool failed(GError* error) {
  if (error == nullptr) return false;
  g_error_free(error);
  return true;
}

// Filled in by the two callbacks in keyringAnswers, which run on the waiting thread inside its
// loop, so no lock is needed.
struct Probe {
  bool done = false;
  bool answered = false;
  bool timedOut = false;
};

}  // namespace

bool keyringAnswers(std::chrono::milliseconds wait) {
  // Without a session bus there is no keyring, and asking would try to launch a bus.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') return false;

  // The request reports to the context that is the thread's default when it starts. A private one
  // lets the loop below run just this request and its timer, without dispatching the application's
  // own events.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  Probe probe;
  GCancellable* cancel = g_cancellable_new();
  secret_service_get(
      SECRET_SERVICE_OPEN_SESSION, cancel,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto* p = static_cast<Probe*>(data);
        GError* error = nullptr;
        SecretService* service = secret_service_get_finish(result, &error);
        // A service object alone is not enough: the flag shows that a session was really opened.
        p->answered = service != nullptr && !failed(error) &&
                      (secret_service_get_flags(service) & SECRET_SERVICE_OPEN_SESSION) != 0;
        if (service != nullptr) g_object_unref(service);
        p->done = true;
      },
      &probe);
  GSource* timer = g_timeout_source_new(static_cast<guint>(wait.count()));
  g_source_set_callback(
      timer,
      [](gpointer data) -> gboolean {
        static_cast<Probe*>(data)->timedOut = true;
        // The timer fires once; destroying it again further down does no harm.
        return G_SOURCE_REMOVE;
      },
      &probe, nullptr);
  g_source_attach(timer, context);
  while (!probe.done && !probe.timedOut) g_main_context_iteration(context, TRUE);
  if (!probe.done) {
    g_cancellable_cancel(cancel);
    // The cancelled request still calls back, and `probe` must outlive it.
    while (!probe.done) g_main_context_iteration(context, TRUE);
  }
  g_source_destroy(timer);
  g_source_unref(timer);
  g_object_unref(cancel);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  // An answer that arrives after the time ran out still counts as none.
  return probe.answered && !probe.timedOut;
}

// A secret already stored under this name is replaced.
bool KeyringCredentialStore::store(const std::string& name, const std::string& secret) {
  const SecretSchema s = schema();
  GError* error = nullptr;
  const std::string label = kLabelPrefix + name;
  const gboolean stored =
      secret_password_store_sync(&s, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                 &error, kNameAttribute, name.c_str(), nullptr);
  return !failed(error) && stored != FALSE;
}

// Gives nothing both when no such secret exists and when the keyring reports an error.
std::optional<std::string> KeyringCredentialStore::load(const std::string& name) {
  const SecretSchema s = schema();
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(&s, nullptr, &error, kNameAttribute, name.c_str(), nullptr);
  if (failed(error) || secret == nullptr) {
    if (secret != nullptr) secret_password_free(secret);
    return std::nullopt;
  }
  std::string out(secret);
  secret_password_free(secret);  // wipes it
  return out;
}

// Only an error counts as failure, so erasing a name that was never stored succeeds.
bool KeyringCredentialStore::erase(const std::string& name) {
  const SecretSchema s = schema();
  GError* error = nullptr;
  secret_password_clear_sync(&s, nullptr, &error, kNameAttribute, name.c_str(), nullptr);
  return !failed(error);
}

}  // namespace varnolo::platform::desktop
