/*
 * Turns skeleton JSON into SkeletonData in one pass, replacing names with indices as it goes.
 * Bones are read first, then slots, then animations, because each stage looks up names that the
 * earlier ones stored. Pictures are added to the attachment list when a slot or a key first names
 * them. Whatever is malformed ends the read with a std::runtime_error, so a caller gets a complete
 * skeleton or none.
 */
#include "engine/skeleton/skeleton_json.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/files.hpp"

namespace varnolo::engine::skeleton {

namespace {

using nlohmann::json;

// Being noreturn, it can end a function such as parseCurve without a return value, and code after
// a failed check may rely on the check.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("skeleton: " + what);
}

// Only an absent member takes the fallback; one that is present with another type, null included,
// fails.
float number(const json& object, const char* key, float fallback, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) fail(where + ": '" + key + "' is not a number");
  return it->get<float>();
}

// The member is required here, so callers with an optional one test for its presence first.
std::string text(const json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) fail(where + ": '" + key + "' is missing or not a text");
  return it->get<std::string>();
}

// The digits are checked before std::stoul sees them, as it would accept a sign or stop early at a
// bad character. "ff8000" gives red 1, green 128/255 (about 0.5), blue 0 and, with no fourth pair,
// alpha 1.
Color parseColor(const std::string& hex, const std::string& where) {
  if ((hex.size() != 6 && hex.size() != 8) ||
      hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    fail(where + ": colour '" + hex + "' is not rrggbbaa");
  }
  auto channel = [&hex](std::size_t at) {
    return static_cast<float>(std::stoul(hex.substr(at, 2), nullptr, 16)) / 255.f;
  };
  return {channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.f};
}

// An absent curve and "linear" both give the default Curve. Four numbers pass through
// Curve::bezier, which clamps the two times: [-0.2, 0, 1.3, 1] is stored with cx1 0 and cx2 1.
Curve parseCurve(const json& key, const std::string& where) {
  const auto it = key.find("curve");
  if (it == key.end() || (it->is_string() && *it == "linear")) return {};
  if (it->is_string() && *it == "stepped") return {Curve::Kind::Stepped};
  if (it->is_array() && it->size() == 4 &&
      std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
    return Curve::bezier((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                         (*it)[3].get<float>());
  }
  fail(where + ": curve must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
}

// Returns a reference into `object`, or to the static empty list, which has to outlive the call
// for the same reason.
const json& array(const json& object, const char* key, const std::string& where) {
  static const json kEmpty = json::array();  // immutable: the absent list
  const auto it = object.find(key);
  if (it == object.end()) return kEmpty;
  if (!it->is_array()) fail(where + ": '" + key + "' is not a list");
  return *it;
}

// Keys must come in order of time; the animation lasts until its last key.
template <class Key, class Parse>
std::vector<Key> parseKeys(const json& list, const std::string& where, float& duration, Parse parse) {
  std::vector<Key> keys;
  for (const auto& item : list) {
    if (!item.is_object()) fail(where + ": a key is not an object");
    Key key = parse(item);
    // The time is filled in here for each kind of key, which is why the parse callbacks leave it
    // at 0.
    key.time = number(item, "time", 0, where);
    if (key.time < 0 || (!keys.empty() && key.time < keys.back().time))
      fail(where + ": key times go backwards");
    // `duration` is shared by the lists of one animation, so it ends as the latest time of them
    // all: lists ending at 0.5, 1.2 and 0.8 give 1.2. Equal neighbouring times pass the check
    // above, so 0, 0.5, 0.5 is accepted and 0.5, 0.2 is not.
    duration = std::max(duration, key.time);
    keys.push_back(key);
  }
  return keys;
}

// Holds what the reading steps share: the atlas, which must outlive the reader, the scale, and a
// plain pointer to the skeleton being filled.
class Reader {
 public:
  Reader(const Atlas& atlas, float scale) : atlas_(atlas), scale_(scale) {}

  std::shared_ptr<const SkeletonData> read(std::string_view source) {
    json root;
    try {
      root = json::parse(source);
    } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
      // JSON exceptions do not derive from std::runtime_error, so they are converted to keep to
      // the one type that loadSkeletonData catches and callers are promised.
      fail(std::string("not JSON: ") + e.what());
    }
    if (!root.is_object()) fail("the root is not an object");
    auto data = std::make_shared<SkeletonData>();
    // The local shared_ptr owns the skeleton; data_ only lends it to the steps below and must be
    // set before the first of them runs.
    data_ = data.get();
    readBones(array(root, "bones", "skeleton"));
    readSlots(array(root, "slots", "skeleton"));
    if (const auto it = root.find("animations"); it != root.end()) {
      if (!it->is_object()) fail("'animations' is not an object");
      // nlohmann::json keeps object members sorted by name, so animations are stored in that order
      // and not in the file's.
      for (const auto& [name, body] : it->items()) readAnimation(name, body);
    }
    return data;
  }

 private:
  void readBones(const json& bones) {
    if (bones.empty()) fail("no bones");
    for (const auto& item : bones) {
      if (!item.is_object()) fail("a bone is not an object");
      BoneData bone;
      bone.name = text(item, "name", "bone");
      const std::string where = "bone '" + bone.name + "'";
      if (data_->findBone(bone.name)) fail(where + " appears twice");
      if (item.contains("parent")) {
        // The bone itself is stored only at the end of the loop body, so naming itself or a later
        // bone as parent fails. That rules out cycles and lets world transforms be derived in one
        // forward pass.
        bone.parent = data_->findBone(text(item, "parent", where));
        if (!bone.parent) fail(where + ": its parent must come before it");
      }
      // Only lengths take the scale; angles and scale factors have no unit of length. At scale
      // 0.5, an x of 40 becomes 20 while a rotation of 90 stays 90.
      bone.x = number(item, "x", 0, where) * scale_;
      bone.y = number(item, "y", 0, where) * scale_;
      bone.rotation = number(item, "rotation", 0, where);
      bone.scaleX = number(item, "scaleX", 1, where);
      bone.scaleY = number(item, "scaleY", 1, where);
      bone.length = number(item, "length", 0, where) * scale_;
      data_->bones.push_back(std::move(bone));
    }
  }

  // Gives the index of the named picture, adding it on first use, so slots and keys that name the
  // same region share one entry. Entries are only appended, which keeps indices handed out earlier
  // valid.
  std::optional<std::size_t> attachment(const std::string& name, const std::string& where) {
    for (std::size_t i = 0; i < data_->attachments.size(); ++i) {
      if (data_->attachments[i].name == name) return i;
    }
    const AtlasRegion* region = atlas_.find(name);
    if (region == nullptr) fail(where + ": the atlas has no region '" + name + "'");
    // The atlas pivot is in pixels and becomes a fraction of the region, so it needs no scaling: a
    // pivot of (50, 100) in a 200 by 100 region gives (0.25, 1).
    const Vec2 pivot{region->pivot.x / region->pixels.width, region->pivot.y / region->pixels.height};
    data_->attachments.push_back({name,
                                  {atlas_.page, region->pixels},
                                  {region->pixels.width * scale_, region->pixels.height * scale_},
                                  pivot});
    return data_->attachments.size() - 1;
  }

  void readSlots(const json& slots) {
    for (const auto& item : slots) {
      if (!item.is_object()) fail("a slot is not an object");
      SlotData slot;
      slot.name = text(item, "name", "slot");
      const std::string where = "slot '" + slot.name + "'";
      if (data_->findSlot(slot.name)) fail(where + " appears twice");
      const auto bone = data_->findBone(text(item, "bone", where));
      if (!bone) fail(where + ": no such bone");
      slot.bone = *bone;
      // A null attachment counts as an absent one: the slot starts out showing nothing.
      if (const auto it = item.find("attachment"); it != item.end() && !it->is_null()) {
        slot.attachment = attachment(text(item, "attachment", where), where);
      }
      if (item.contains("color")) slot.color = parseColor(text(item, "color", where), where);
      data_->slots.push_back(std::move(slot));
    }
  }

  void readAnimation(const std::string& name, const json& body) {
    const std::string where = "animation '" + name + "'";
    if (!body.is_object()) fail(where + " is not an object");
    Animation animation;
    animation.name = name;
    if (const auto it = body.find("bones"); it != body.end()) {
      if (!it->is_object()) fail(where + ": 'bones' is not an object");
      for (const auto& [boneName, lines] : it->items()) {
        const std::string at = fmt::format("{}, bone '{}'", where, boneName);
        const auto bone = data_->findBone(boneName);
        if (!bone || !lines.is_object()) fail(at + ": no such bone");
        BoneTimelines timelines;
        timelines.bone = *bone;
        // An alias for the duration, which parseKeys raises with each list it reads.
        float& d = animation.duration;
        timelines.rotate = parseKeys<RotateKey>(array(lines, "rotate", at), at, d, [&](const json& k) {
          return RotateKey{0, number(k, "angle", 0, at), parseCurve(k, at)};
        });
        timelines.translate = parseKeys<VectorKey>(array(lines, "translate", at), at, d, [&](const json& k) {
          return VectorKey{0, number(k, "x", 0, at) * scale_, number(k, "y", 0, at) * scale_,
                           parseCurve(k, at)};
        });
        // A missing factor is 1, not 0, since it multiplies the setup scale and has to leave it
        // unchanged. For the same reason it is not multiplied by scale_, unlike the offsets above.
        timelines.scale = parseKeys<VectorKey>(array(lines, "scale", at), at, d, [&](const json& k) {
          return VectorKey{0, number(k, "x", 1, at), number(k, "y", 1, at), parseCurve(k, at)};
        });
        animation.bones.push_back(std::move(timelines));
      }
    }
    if (const auto it = body.find("slots"); it != body.end()) {
      if (!it->is_object()) fail(where + ": 'slots' is not an object");
      for (const auto& [slotName, lines] : it->items()) {
        const std::string at = fmt::format("{}, slot '{}'", where, slotName);
        const auto slot = data_->findSlot(slotName);
        if (!slot || !lines.is_object()) fail(at + ": no such slot");
        SlotTimelines timelines;
        timelines.slot = *slot;
        float& d = animation.duration;
        timelines.attachment =
            parseKeys<AttachmentKey>(array(lines, "attachment", at), at, d, [&](const json& k) {
              AttachmentKey key;
              // A key with a null or missing name keeps an empty attachment, which is how an
              // animation hides a slot. A name may bring in a picture that no slot uses in its
              // setup pose.
              if (const auto n = k.find("name"); n != k.end() && !n->is_null())
                key.attachment = attachment(text(k, "name", at), at);
              return key;
            });
        // Unlike angles and offsets, a colour has no fallback: a key without one fails.
        timelines.color = parseKeys<ColorKey>(array(lines, "color", at), at, d, [&](const json& k) {
          return ColorKey{0, parseColor(text(k, "color", at), at), parseCurve(k, at)};
        });
        animation.slots.push_back(std::move(timelines));
      }
    }
    data_->animations.push_back(std::move(animation));
  }

  const Atlas& atlas_;
  float scale_;
  SkeletonData* data_ = nullptr;
};

}  // namespace

std::shared_ptr<const SkeletonData> readSkeletonData(std::string_view source, const Atlas& atlas,
                                                     float scale) {
  return Reader(atlas, scale).read(source);
}

std::shared_ptr<const SkeletonData> loadSkeletonData(platform::FileSystem& files,
                                                     const std::filesystem::path& file, const Atlas& atlas,
                                                     float scale) {
  const auto source = files.read(file);
  if (!source) throw std::runtime_error("cannot read skeleton " + file.string());
  try {
    // Errors from the reader get the file's name in front, as in "hero.json: skeleton: no bones".
    return readSkeletonData(*source, atlas, scale);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace varnolo::engine::skeleton
