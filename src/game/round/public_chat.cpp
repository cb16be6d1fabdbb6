/*
 * Shows chat lines in a view that scrolls itself, with one tab to hide it and one to bring it
 * back. createPublicChatUI builds them; addMessagesToPublicScrollView puts a line at yPos, moves
 * yPos on and scrolls once the lines outgrow the view. transNPosition changes the view's height
 * and the landing place together and lets positionToZero scroll anew, while toggle slides a tab
 * and switches the view when the slide ends. These steps share the measures kept in Parts.
 */
#include "game/round/public_chat.hpp"

#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "engine/time/transitions.hpp"
#include "game/account/player_state.hpp"

namespace varnolo::game {

namespace {

constexpr float kViewWidth = 600;
constexpr float kLeftShare = 0.002f;  // of the visible width
constexpr float kTopShare = 0.15f;    // of the visible height
constexpr float kLineX = 20;
constexpr float kFirstLineY = 50;
constexpr float kLineGap = 20;
constexpr float kLineSize = 30;
// A new line of a scrolled view lands this far below its top; the view's height plus or minus a margin.
constexpr float kTallChangePos = PublicChat::kTallHeight - 50;
constexpr float kShortChangePos = PublicChat::kShortHeight + 80;
constexpr float kPositionMargin = 52;
constexpr float kShortTopGap = 100;

const Color kGuessColor{0.682f, 0.345f, 0.047f, 1};
const Color kChatColor{0.172f, 0.172f, 0.172f, 1};

}  // namespace

// The nodes are held as handles only, since the parent's tree owns them, while the measures stay
// here between calls. The context is kept by address and must outlive the chat.
struct PublicChat::Parts {
  const ScreenContext* context = nullptr;
  std::unique_ptr<engine::Scope> scope;  // the tab movements
  engine::TaskId showTrans;
  engine::TaskId hideTrans;
  engine::Handle<engine::Group> grp;
  engine::Handle<engine::ScrollView> view;
  engine::Handle<engine::Image> showChatImg;
  engine::Handle<engine::Image> hideChatImg;
  float left = 0;  // the view's x, as the scrolling rule reads it
  float top = 0;
  float height = kTallHeight;
  // Centre of the next line in the content's own coordinates, so scrolling doesn't change it.
  float yPos = kFirstLineY;
  float changePosVal = kTallChangePos;
  // Counts the lines added over the object's whole life; clear doesn't set it back.
  std::size_t lines = 0;

  // The view is positioned by its centre, so a new height needs a new y. With the top at 150, the
  // tall view's centre is at 150 + 350 = 500 and the short one's at 150 + 225 = 375.
  void setHeight(float h) {
    height = h;
    if (auto v = view.lock()) {
      v->setSize({kViewWidth, h});
      v->setPosition(left + kViewWidth / 2, top + h / 2);  // the top edge stays
    }
  }
  // A negative y moves the content up and brings later lines into sight.
  void scrollContent(float y) const {
    if (auto v = view.lock()) v->content().setY(y);
  }
};

PublicChat::PublicChat(const ScreenContext& context) : parts_(std::make_unique<Parts>()) {
  parts_->context = &context;
  parts_->scope = context.engine.makeScope();
}

PublicChat::~PublicChat() {
  clear();
}

// Resets the measures to the tall form along with the nodes, so that the first line starts at the
// top again.
void PublicChat::createPublicChatUI(engine::Group& parent) {
  Parts& p = *parts_;
  const ScreenContext& context = *p.context;
  const Size visible = context.view();
  // A group that is still alive is used again rather than replaced.
  auto grp = p.grp.lock();
  if (!grp) {
    grp = std::make_shared<engine::Group>();
    p.grp = grp;
  }
  parent.insert(grp);
  p.left = visible.width * kLeftShare;
  p.top = visible.height * kTopShare;
  p.height = kTallHeight;
  p.yPos = kFirstLineY;
  p.changePosVal = kTallChangePos;

  // The tabs hang from the left edge of the screen by their top-left corner.
  auto showTab = grp->insert(context.textures.frameImage(chat_frames::kShow));
  showTab->setAnchor(0, 0);
  showTab->setPosition(p.left, p.top);
  showTab->setVisible(false);
  p.showChatImg = showTab;

  engine::ScrollViewOptions options;
  options.size = {kViewWidth, kTallHeight};
  // Locked: the player reads the chat, the chat scrolls itself.
  options.horizontal = false;
  options.vertical = false;
  options.bounce = false;
  auto view = engine::ScrollView::make(context.engine, options);
  view->setPosition(p.left + kViewWidth / 2, p.top + kTallHeight / 2);
  p.view = grp->insert(view);

  auto hideTab = grp->insert(context.textures.frameImage(chat_frames::kHide));
  hideTab->setAnchor(0, 0);
  hideTab->setPosition(p.left, p.top + kTallHeight);
  p.hideChatImg = hideTab;

  const auto onRelease = [this](bool show) {
    return parts_->scope->guard([this, show](const engine::TouchEvent& e) {
      if (e.phase != engine::TouchEvent::Phase::Ended) return;
      const ScreenContext& c = *parts_->context;
      c.log(show ? "button_globalchat_show" : "button_globalchat_hide");
      toggle(show);
      // The stored flag says whether the player hid the chat.
      c.player.setPublicChatShown(!show);
    });
  };
  for (const bool show : {true, false}) {
    auto tab = show ? showTab : hideTab;
    // Returning true claims the touch for the tab in every phase, while the guarded handler acts
    // only when the touch ends.
    tab->setTouchListener([release = onRelease(show)](const engine::TouchEvent& e) mutable {
      release(e);
      return true;
    });
  }

  // In spite of its name, true here means that the player hid the chat. Both tabs then stand at
  // the top, so the first show slides the hide tab down from there.
  if (context.player.publicChatShown() == true) {
    showTab->setVisible(true);
    hideTab->setVisible(false);
    hideTab->setY(p.top);
    view->setVisible(false);
  }
}

// The tab that becomes visible is the one that slides; when it arrives, the hidden one is put at
// the same height, ready for the next toggle. The view changes only at the end, so a chat being
// hidden stays readable until the tab is up.
void PublicChat::toggle(bool show) {
  Parts& p = *parts_;
  auto showTab = p.showChatImg.lock();
  auto hideTab = p.hideChatImg.lock();
  auto view = p.view.lock();
  if (!showTab || !hideTab || !view) return;
  showTab->setVisible(!show);
  hideTab->setVisible(show);
  engine::TransitionSpec spec;
  spec.timeMs = kTabMoveMs;
  if (show) {
    p.scope->cancel(p.showTrans);
    spec.y = p.top + p.height;
    spec.onComplete = [this] {
      Parts& q = *parts_;
      auto s = q.showChatImg.lock();
      auto h = q.hideChatImg.lock();
      if (s && h) s->setY(h->y());
      if (auto v = q.view.lock()) v->setVisible(true);
    };
    p.showTrans = p.scope->transition(hideTab, std::move(spec));
  } else {
    p.scope->cancel(p.hideTrans);
    spec.y = p.top;
    spec.onComplete = [this] {
      Parts& q = *parts_;
      auto s = q.showChatImg.lock();
      auto h = q.hideChatImg.lock();
      if (s && h) h->setY(s->y());
      if (auto v = q.view.lock()) v->setVisible(false);
    };
    p.hideTrans = p.scope->transition(showTab, std::move(spec));
  }
}

void PublicChat::addMessagesToPublicScrollView(const std::optional<std::string>& msg, bool guessFlag) {
  Parts& p = *parts_;
  auto view = p.view.lock();
  if (!msg || !view) return;
  const ScreenContext& context = *p.context;
  auto line = view->content().add<engine::Text>(
      context.fonts(), *msg,
      context.style(FontKey::Normal, kLineSize, guessFlag ? kGuessColor : kChatColor,
                    engine::TextAlign::Left));
  line->setAnchor(0, 0.5f);
  line->setPosition(kLineX, p.yPos);
  ++p.lines;
  // The view's x, not its y, as the chat has always measured it.
  if (p.left + p.height < p.yPos) p.scrollContent(-(p.yPos - p.changePosVal));
  p.yPos += line->height() / 2 + kLineGap;
}

void PublicChat::transNPosition(bool shrunk, bool expanded) {
  Parts& p = *parts_;
  if (!p.view) return;
  // The height and the landing place have to be set before positionToZero, which reads both. The
  // hide tab follows the view's lower edge.
  const auto apply = [&](float height, float changePos, bool shortForm) {
    p.setHeight(height);
    p.changePosVal = changePos;
    if (auto hideTab = p.hideChatImg.lock()) hideTab->setY(p.top + height);
    positionToZero(shortForm);
  };
  if (shrunk) apply(kShortHeight, kShortChangePos, true);
  if (expanded) apply(kTallHeight, kTallChangePos, false);
}

// Scrolls for the current measures without a new line. While the lines still fit, the content goes
// to a fixed place; otherwise, in the tall form with yPos at 734, it moves to -(734 - (650 + 52))
// = -32.
void PublicChat::positionToZero(bool shortForm) {
  Parts& p = *parts_;
  if (p.yPos < p.height) {
    p.scrollContent(shortForm ? kShortTopGap : 0);
  } else {
    p.scrollContent(-(p.yPos - (p.changePosVal + kPositionMargin)));
  }
}

void PublicChat::clear() {
  Parts& p = *parts_;
  // Ends the movements first, so that no completion runs on tabs that are being removed. It
  // empties the scope but keeps the object, which lets clear run again, as it does from the
  // destructor.
  p.scope->reset();
  p.showTrans = {};
  p.hideTrans = {};
  for (const engine::Handle<engine::DisplayObject>& object :
       {engine::Handle<engine::DisplayObject>(p.showChatImg),
        engine::Handle<engine::DisplayObject>(p.hideChatImg), engine::Handle<engine::DisplayObject>(p.view),
        engine::Handle<engine::DisplayObject>(p.grp)}) {
    if (auto o = object.lock()) o->removeFromParent();
  }
  p.showChatImg.reset();
  p.hideChatImg.reset();
  p.view.reset();
  p.grp.reset();
}

bool PublicChat::exists() const {
  return parts_->view.alive();
}

bool PublicChat::viewShown() const {
  auto view = parts_->view.lock();
  return view && view->visible();
}

std::size_t PublicChat::lineCount() const {
  return parts_->lines;
}

float PublicChat::yPos() const {
  return parts_->yPos;
}

float PublicChat::changePosVal() const {
  return parts_->changePosVal;
}

engine::Handle<engine::ScrollView> PublicChat::view() const {
  return parts_->view;
}

engine::Handle<engine::Image> PublicChat::showTab() const {
  return parts_->showChatImg;
}

engine::Handle<engine::Image> PublicChat::hideTab() const {
  return parts_->hideChatImg;
}

}  // namespace varnolo::game
