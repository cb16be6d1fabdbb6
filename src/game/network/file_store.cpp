/*
 * Tests and builds the addresses the game fetches from; withoutScheme() is the shared gate, giving
 * an empty view for whatever is not http or https, which then has no host and is not fetchable.
 */
#include "game/network/file_store.hpp"

#include <algorithm>
#include <cctype>

namespace varnolo::game {
namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

std::string_view withoutScheme(std::string_view url) {
  if (startsWithIgnoringCase(url, kHttps)) return url.substr(kHttps.size());
  if (startsWithIgnoringCase(url, kHttp)) return url.substr(kHttp.size());
  return {};
}

}  // namespace

bool isFetchableLink(std::string_view url) {
  const auto rest = withoutScheme(url);
  // A host must follow the scheme, and nothing in the link may hide a second one.
  return !rest.empty() && rest.front() != '/' && std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::iscntrl(u) != 0 || c == ' ';
  });
}

std::string hostOf(std::string_view url) {
  auto rest = withoutScheme(url);
  // Cut before the search for '@', so that one in the path is not taken for the end of
  // credentials. After the scheme, `u:p@host:80/x` becomes `u:p@host:80`, then `host:80`, then
  // `host`.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // Credentials before the host are not part of it.
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') return std::string(rest.substr(1, rest.find(']') - 1));
  return std::string(rest.substr(0, rest.find(':')));
}

std::string fileStoreUrl(const FileStore& store, std::string_view path) {
  std::string url = store.url;
  // Exactly one slash is added or kept here: base `s` with path `//a` gives `s/a`.
  if (url.empty() || url.back() != '/') url += '/';
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  url += path;
  return url;
}

}  // namespace varnolo::game
