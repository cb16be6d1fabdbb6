/*
 * Forwards the loading scene's network calls to the facade and the connect procedure, adapting
 * callbacks where the signatures differ.
 */
#include "game/account/loading_network.hpp"

#include "engine/time/scope.hpp"
#include "game/network/connect_procedure.hpp"

namespace varnolo::game {

void FacadeLoadingNetwork::probe(const engine::Scope& scope, std::function<void(bool reachable)> done) {
  facade_->probe(scope, std::move(done));
}

void FacadeLoadingNetwork::fetch(const engine::Scope& scope, const std::string& url,
                                 std::function<void(const platform::HttpResponse&)> done) {
  // The request itself is given no scope, so the guard is what ties the answer to the caller's
  // scope.
  facade_->network().http().get(url, scope.guard(std::move(done)));
}

void FacadeLoadingNetwork::connectWith(ReconnectListeners listeners) {
  facade_->defaultCallbacks(true, std::move(listeners));
}

void FacadeLoadingNetwork::request(std::string_view route, nlohmann::json body, Reply reply) {
  facade_->request(route, std::move(body), std::move(reply));
}

void FacadeLoadingNetwork::download(const engine::Scope& scope, const std::string& url,
                                    const std::string& fileName, std::function<void()> done,
                                    std::function<void()> failed) {
  facade_->download(
      scope, url, fileName,
      [done = std::move(done)](std::size_t) {
        // `done` may be empty, and calling an empty std::function would throw.
        if (done) done();
      },
      std::move(failed));
}

bool FacadeLoadingNetwork::unzip(const std::string& archiveName) {
  bool extracted = false;
  // The flag is a local captured by reference, so this relies on the facade running the callback
  // before unzip returns; no callback means false.
  facade_->unzip(archiveName, [&extracted](const std::string&) { extracted = true; });
  return extracted;
}

void FacadeLoadingNetwork::setDetails(const EntryDetails& details) {
  procedure_->setDetails(details);
}

}  // namespace varnolo::game
