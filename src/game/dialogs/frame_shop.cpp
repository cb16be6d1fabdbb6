#include "game/dialogs/frame_shop.hpp"

namespace varnolo::game {

std::array<CatalogueFrame, 8> frameCatalogue(const std::optional<std::vector<std::int64_t>>& prices) {
  (void)prices;
  return {};
}

FrameShop::FrameShop(std::weak_ptr<DialogHost> host, std::function<void()> callBack)
    : host_(std::move(host)), callBack_(std::move(callBack)) {}

FrameShop::~FrameShop() = default;

void FrameShop::build() {}

}  // namespace varnolo::game
