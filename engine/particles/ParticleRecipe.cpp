/*
 * Builds a particle recipe from parsed JSON and evaluates the ranges, curves and gradients it
 * holds. FromJson reads into a local recipe whose members start at their defaults, so an absent
 * key keeps its default. A bad field does not end the reading at once: Reader records the first
 * fault, and FromJson looks for it at the end and hands the recipe over if there was none. Sample
 * and Evaluate run later, while particles are born and age, and report no errors themselves.
 */
#include "engine/particles/ParticleRecipe.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Random.h"

namespace engine {

float ParticleRange::Sample(Random& random) const {
  // A range without width returns here and draws nothing, so it does not advance the random
  // sequence.
  if (max <= min) return min;
  return random.Range(min, max);
}

namespace {

// The value of ascending keys at `t`, straight between neighbours and held flat before the first
// key and after the last. `keys` is not empty.
template <class Key, class Value>
Value Interpolate(const std::vector<Key>& keys, float t, Value Key::*value) {
  if (t <= keys.front().t) return keys.front().*value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const float span = b.t - a.t;
      // Between keys (0, 0) and (0.5, 1), t = 0.25 gives f = 0.5 and the value 0.5. Two keys with
      // the same t form a step: the earlier value holds at that t, the later one just after it.
      // The test on span guards the division.
      const float f = span > 0.0f ? (t - a.t) / span : 1.0f;
      return a.*value + (b.*value - a.*value) * f;
    }
  }
  return keys.back().*value;
}

}  // namespace

float ParticleCurve::Evaluate(float t) const {
  // Interpolate reads the front key, so an empty list must be answered before calling it.
  if (keys.empty()) return 1.0f;
  return Interpolate(keys, t, &Key::value);
}

glm::vec4 ParticleGradient::Evaluate(float t) const {
  if (keys.empty()) return glm::vec4(1.0f);
  return Interpolate(keys, t, &Key::color);
}

namespace {

using nlohmann::json;

// Walks a recipe and remembers the first fault with its key path, so an author sees exactly
// which field to fix instead of a half-read effect.
class Reader {
 public:
  explicit Reader(const std::string& source) : source_(source) {}
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // Only the first fault is kept, because readers go on being called after one and a later message
  // would hide it.
  void Fail(const std::string& path, const std::string& what) {
    if (error_.empty()) error_ = source_ + ": " + path + ": " + what;
  }

  // Leaves `out` untouched when the key is absent or of the wrong type; the readers below treat an
  // absent key the same way, which is how defaults survive.
  void Number(const json& j, const char* key, const std::string& path, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number()) return Fail(path + key, "expected a number");
    out = it->get<float>();
  }
  void Int(const json& j, const char* key, const std::string& path, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // A value written as 20.0 is a floating-point number to the parser and is refused here.
    if (!it->is_number_integer() || it->get<long long>() < 0) return Fail(path + key, "expected a whole number >= 0");
    // The cap is applied before narrowing to int, so a huge value cannot overflow: 250000 becomes
    // 100000.
    out = static_cast<int>(std::min<long long>(it->get<long long>(), 100000));
  }
  void Bool(const json& j, const char* key, const std::string& path, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_boolean()) return Fail(path + key, "expected true or false");
    out = it->get<bool>();
  }
  // A range is either one number (min = max) or [min, max].
  void Range(const json& j, const char* key, const std::string& path, ParticleRange& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    RangeValue(*it, path + key, out);
  }
  void RangeValue(const json& v, const std::string& path, ParticleRange& out) {
    if (v.is_number()) {
      out.min = out.max = v.get<float>();
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      out.min = v[0].get<float>();
      out.max = v[1].get<float>();
      if (out.max < out.min) Fail(path, "expected [min, max] with min <= max");
    } else {
      Fail(path, "expected a number or [min, max]");
    }
  }
  void Vec3(const json& j, const char* key, const std::string& path, glm::vec3& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
      return Fail(path + key, "expected [x, y, z]");
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  }
  // "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
  bool Color(const json& v, const std::string& path, glm::vec4& out) {
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Each turn reads two hex digits into one channel. "#ff8000" takes i = 0, 2 and 4, giving
        // 1.0, 128/255 (about 0.502) and 0, and alpha keeps its initial 1. `out` is written once
        // the last pair has been read; a bad digit breaks out and ends in the Fail below.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
          const int hi = HexDigit(s[i + 1]);
          const int lo = HexDigit(s[i + 2]);
          if (hi < 0 || lo < 0) break;
          c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
          if (i + 3 == s.size()) {
            out = {c[0], c[1], c[2], c[3]};
            return true;
          }
        }
      }
    } else if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); })) {
      out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
      return true;
    }
    Fail(path, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    return false;
  }
  // Keys are [[t, value], ...] with t ascending in [0, 1].
  template <class Key, class Value>
  void Keys(const json& j, const char* key, const std::string& path, std::vector<Key>& out, Value parse) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array() || it->empty()) return Fail(path + key, "expected [[t, value], ...]");
    // Starts below the permitted range, so the first key cannot count as out of order. Equal
    // neighbours pass, which permits steps.
    float last = -1.0f;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& k = (*it)[i];
      const std::string at = path + key + "[" + std::to_string(i) + "]";
      if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return Fail(at, "expected [t, value]");
      const float t = k[0].get<float>();
      if (t < 0.0f || t > 1.0f || t < last) return Fail(at, "expected t in [0, 1], ascending");
      last = t;
      Key parsed{t, {}};
      // The callback fills in the value and reports its own fault, so there is nothing to add
      // here. Keys already appended are harmless, since FromJson drops the whole recipe after a
      // fault.
      if (!parse(k[1], at, parsed)) return;
      out.push_back(parsed);
    }
  }

 private:
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Held by reference: the string must outlive the reader, as FromJson's parameter does.
  const std::string& source_;
  std::string error_;
};

}  // namespace

// Fills a local recipe and moves it to `out` at the very end, so on failure `out` keeps its former
// contents.
bool ParticleRecipe::FromJson(const json& j, const std::string& source, ParticleRecipe& out, std::string& error) {
  Reader r(source);
  ParticleRecipe p;
  if (!j.is_object()) {
    error = source + ": expected an object";
    return false;
  }
  if (auto it = j.find("name"); it != j.end() && it->is_string()) p.name = it->get<std::string>();
  r.Number(j, "duration", "", p.duration);
  r.Bool(j, "looping", "", p.looping);
  r.Int(j, "maxParticles", "", p.maxParticles);
  r.Range(j, "lifetime", "", p.lifetime);
  r.Range(j, "speed", "", p.speed);
  r.Range(j, "size", "", p.size);
  r.Number(j, "gravity", "", p.gravity);
  r.Number(j, "drag", "", p.drag);
  // ParticleSystem::Simulate uses up frame time in steps that end with the cycle; a looping effect
  // of zero duration would take steps of zero and never finish.
  if (p.duration <= 0.0f) r.Fail("duration", "expected a number > 0");
  // Checking the lower end is enough, as Range has already refused max < min. A particle's age is
  // later divided by its lifetime.
  if (p.lifetime.min <= 0.0f) r.Fail("lifetime", "expected lifetimes > 0");

  if (auto it = j.find("emission"); it != j.end()) {
    if (!it->is_object()) {
      r.Fail("emission", "expected an object");
    } else {
      r.Number(*it, "rate", "emission.", p.rate);
      if (auto b = it->find("bursts"); b != it->end()) {
        if (!b->is_array()) r.Fail("emission.bursts", "expected [{\"time\": s, \"count\": n}, ...]");
        // Stops at the first fault, including one recorded before the bursts were reached.
        for (std::size_t i = 0; r.Ok() && b->is_array() && i < b->size(); ++i) {
          const std::string at = "emission.bursts[" + std::to_string(i) + "].";
          Burst burst;
          if (!(*b)[i].is_object()) {
            r.Fail(at, "expected an object");
            break;
          }
          r.Number((*b)[i], "time", at, burst.time);
          r.Range((*b)[i], "count", at, burst.count);
          p.bursts.push_back(burst);
        }
      }
    }
  }

  if (auto it = j.find("startColor"); it != j.end()) {
    // Two entries that do not start with a number are a pair of colours, such as ["#ff0000",
    // "#0000ff"]; other forms are read as one colour.
    if (it->is_array() && it->size() == 2 && !(*it)[0].is_number()) {
      r.Color((*it)[0], "startColor[0]", p.startColorA) && r.Color((*it)[1], "startColor[1]", p.startColorB);
    } else if (r.Color(*it, "startColor", p.startColorA)) {
      // With both ends equal, the random blend made at spawn gives exactly this colour.
      p.startColorB = p.startColorA;
    }
  }
  r.Keys(j, "colorOverLife", "", p.colorOverLife.keys,
         [&](const json& v, const std::string& at, ParticleGradient::Key& k) { return r.Color(v, at, k.color); });
  r.Keys(j, "sizeOverLife", "", p.sizeOverLife.keys, [&](const json& v, const std::string& at, ParticleCurve::Key& k) {
    if (!v.is_number()) {
      r.Fail(at, "expected [t, number]");
      return false;
    }
    k.value = v.get<float>();
    return true;
  });

  if (auto it = j.find("shape"); it != j.end()) {
    if (!it->is_object()) {
      r.Fail("shape", "expected an object");
    } else {
      const std::string type = it->value("type", std::string("point"));
      if (type == "point") p.shape = Shape::Point;
      else if (type == "cone") p.shape = Shape::Cone;
      else if (type == "sphere") p.shape = Shape::Sphere;
      else if (type == "box") p.shape = Shape::Box;
      else r.Fail("shape.type", "unknown shape '" + type + "' (point, cone, sphere or box)");
      r.Vec3(*it, "axis", "shape.", p.axis);
      r.Number(*it, "angle", "shape.", p.angle);
      r.Number(*it, "radius", "shape.", p.radius);
      r.Vec3(*it, "box", "shape.", p.box);
      // Spawning builds its directions on an axis of length 1, and a zero vector cannot be
      // normalised, hence the order of test and division.
      if (glm::length(p.axis) < 1e-6f) r.Fail("shape.axis", "expected a non-zero direction");
      else p.axis = glm::normalize(p.axis);
    }
  }
  if (auto it = j.find("blend"); it != j.end()) {
    const std::string blend = it->is_string() ? it->get<std::string>() : std::string();
    if (blend == "alpha") p.blend = Blend::Alpha;
    else if (blend == "additive") p.blend = Blend::Additive;
    else r.Fail("blend", "expected \"alpha\" or \"additive\"");
  }

  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  // Playback walks the bursts with one index that moves forward, so a late burst placed first
  // would hold back those behind it. The stable sort keeps file order among equal times.
  std::stable_sort(p.bursts.begin(), p.bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  out = std::move(p);
  return true;
}

}  // namespace engine
