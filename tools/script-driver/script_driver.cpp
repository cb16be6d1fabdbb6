/*
 * Plays a text script against a running engine, one command a line. runAll reads the lines and
 * passes each to run, which turns it into platform events or a query of the stage. After sending
 * events, run gives loop_ a frame's time so that the engine can act on them before the next line.
 * Labels are looked up afresh in the display tree each time, through visible and find. A command
 * that cannot be carried out throws, and runAll stops the script there.
 */
#include "script-driver/script_driver.hpp"

#include <fmt/format.h>

#include <charconv>
#include <sstream>

#include "engine/display/group.hpp"
#include "engine/text/text.hpp"

namespace varnolo::tools {
namespace {

constexpr int kDragSteps = 8;

// Reading stops at the first thing that is not a number, and the eof test tells the end of the
// text from a stray word: "10 20 x" is refused even when two numbers are wanted.
std::vector<float> numbers(const std::string& args, std::size_t count) {
  std::istringstream in(args);
  std::vector<float> out;
  float v = 0;
  while (in >> v) out.push_back(v);
  if (out.size() != count || !in.eof()) throw ScriptError(fmt::format("expects {} numbers", count));
  return out;
}

// True for exactly two numbers and nothing after them: "10 20" passes, "10 20 30" and "Level 2" do
// not.
bool looksNumeric(const std::string& s) {
  std::istringstream in(s);
  float a = 0, b = 0;
  return (in >> a >> b) && (in >> std::ws).eof();
}

// Walks the tree depth first and multiplies alpha on the way down, so a child at 0.05 in a group
// at 0.1 comes to 0.005 and is left out. A hidden or faded group drops its whole subtree. Groups
// are never listed themselves, even if they have a label.
void collect(const engine::DisplayObject& object, float alpha, std::vector<VisibleItem>& out) {
  if (!object.visible()) return;
  const float a = alpha * object.alpha();
  if (a <= 0.01f) return;
  if (const auto* group = dynamic_cast<const engine::Group*>(&object)) {
    for (const auto& child : group->children()) collect(*child, a, out);
    return;
  }
  std::string label = object.label();
  if (label.empty()) return;
  const auto kind = dynamic_cast<const engine::Text*>(&object) != nullptr ? VisibleItem::Kind::Text
                                                                          : VisibleItem::Kind::Frame;
  out.push_back({kind, std::move(label), object.contentBounds()});
}

}  // namespace

std::vector<VisibleItem> ScriptDriver::visible() const {
  std::vector<VisibleItem> out;
  collect(engine_->stage(), 1, out);
  const Rect screen{0, 0, engine_->content().width, engine_->content().height};
  // Drops only what lies wholly outside; as the comparisons are strict, a box that just touches
  // the screen's edge stays.
  std::erase_if(out, [&](const VisibleItem& item) {
    const Rect& b = item.box;
    return b.right() < screen.x || b.bottom() < screen.y || b.x > screen.right() || b.y > screen.bottom();
  });
  return out;
}

std::optional<VisibleItem> ScriptDriver::find(const std::string& label) const {
  const auto items = visible();
  // Searched from the back, so among equal labels the one collected last wins.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->label == label) return *it;
  }
  return std::nullopt;
}

void ScriptDriver::pointer(int phase, Vec2 content) {
  // Scripts give points in content units and the engine's events carry pixels.
  const Vec2 px = engine_->viewport().contentToPixels().apply(content);
  engine_->handle(platform::PointerEvent{static_cast<platform::PointerEvent::Phase>(phase), px.x, px.y});
}

void ScriptDriver::tapAt(Vec2 content) {
  pointer(static_cast<int>(platform::PointerEvent::Phase::Began), content);
  // Time passes between press and release so that the engine does not get both back to back.
  loop_->run(engine::Engine::kFrameMs);
  pointer(static_cast<int>(platform::PointerEvent::Phase::Ended), content);
  loop_->run(engine::Engine::kFrameMs);
}

void ScriptDriver::run(const std::string& raw) {
  // Trailing spaces and carriage returns are cut, so scripts with CRLF line ends work; a type
  // command cannot end its text in a space.
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  const auto space = line.find(' ');
  const std::string command = line.substr(0, space);
  // Everything after the first space is one argument, so labels may hold spaces: "tap New game"
  // looks for "New game".
  const std::string args = space == std::string::npos ? "" : line.substr(space + 1);
  using Phase = platform::PointerEvent::Phase;

  if (command == "wait") {
    // The search comes before the time check, so an item already there costs no wait. waited adds
    // up the time given to loop_, not the time on a clock.
    for (double waited = 0; !find(args); waited += kPollMs) {
      if (waited >= kWaitLimitMs) throw ScriptError(fmt::format("'{}' did not appear within 20 s", args));
      loop_->run(kPollMs);
    }
  } else if (command == "tap") {
    // Two numbers are always taken as a point, so an item labelled "10 20" cannot be tapped by
    // name.
    if (looksNumeric(args)) {
      const auto n = numbers(args, 2);
      tapAt({n[0], n[1]});
    } else {
      const auto item = find(args);
      if (!item) throw ScriptError(fmt::format("nothing visible is named '{}'", args));
      // Taps the middle of the box: one at 100, 40 of size 60x20 is tapped at 130, 50.
      tapAt({item->box.x + item->box.width / 2, item->box.y + item->box.height / 2});
    }
  } else if (command == "drag") {
    const auto n = numbers(args, 4);
    const Vec2 from{n[0], n[1]}, to{n[2], n[3]};
    pointer(static_cast<int>(Phase::Began), from);
    // A drag from 0, 0 to 80, 0 moves in steps of 10, and the last move already lies on the end
    // point where the release follows.
    for (int i = 1; i <= kDragSteps; ++i) {
      loop_->run(engine::Engine::kFrameMs);
      pointer(static_cast<int>(Phase::Moved), from + (to - from) * (static_cast<float>(i) / kDragSteps));
    }
    pointer(static_cast<int>(Phase::Ended), to);
    loop_->run(engine::Engine::kFrameMs);
  } else if (command == "type") {
    engine_->handle(platform::TextInputEvent{args});
    loop_->run(engine::Engine::kFrameMs);
  } else if (command == "key") {
    if (args.empty()) throw ScriptError("names no key");
    // Unlike in a tap, both events are sent before the loop runs.
    engine_->handle(platform::KeyEvent{args, platform::KeyEvent::Phase::Down});
    engine_->handle(platform::KeyEvent{args, platform::KeyEvent::Phase::Up});
    loop_->run(engine::Engine::kFrameMs);
  } else if (command == "sleep") {
    const auto n = numbers(args, 1);
    if (n[0] < 0) throw ScriptError("cannot sleep a negative time");
    loop_->run(n[0]);
  } else if (command == "suspend" || command == "resume") {
    engine_->handle(command == "suspend" ? platform::AppEvent::Suspend : platform::AppEvent::Resume);
    loop_->run(engine::Engine::kFrameMs);
  } else if (command == "dump") {
    for (const auto& item : visible()) {
      *out_ << fmt::format("{} '{}' {:.0f} {:.0f} {:.0f} {:.0f}\n",
                           item.kind == VisibleItem::Kind::Text ? "text" : "frame", item.label, item.box.x,
                           item.box.y, item.box.width, item.box.height);
    }
  } else if (command == "shot") {
    if (args.empty()) throw ScriptError("names no file");
    engine_->render(true);
    // A writer that is not set and one that returns false end in the same error.
    if (!writeShot_ || !writeShot_(engine_->screenshot(), args)) {
      throw ScriptError(fmt::format("could not write {}", args));
    }
  } else if (!command.empty() && command[0] != '#') {
    throw ScriptError(fmt::format("unknown command '{}'", command));
  }
}

bool ScriptDriver::runAll(std::istream& script, const std::string& name, std::ostream& errors) {
  std::string line;
  // Blank and comment lines are counted too, so the number in a message matches the line in the
  // script.
  for (int number = 1; std::getline(script, line); ++number) {
    try {
      run(line);
    } catch (const std::exception& e) {
      // Any std::exception lands here, not just ScriptError, and is printed like "menu.txt:3: tap
      // Play: nothing visible is named 'Play'".
      errors << fmt::format("{}:{}: {}: {}\n", name, number, line, e.what());
      return false;
    }
  }
  return true;
}

}  // namespace varnolo::tools
