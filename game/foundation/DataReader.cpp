/*
 * Turns JSON values into typed fields and gathers errors instead of stopping at the first. A
 * DataNode pairs a value pointer, null when missing, with its key path, and every failure ends in
 * the DataReader's error list. The scalar Read overloads return silently on a missing node and
 * assign only after the value has passed its checks, so defaults survive both cases. Nodes point
 * into the parsed document and at the reader, so both must outlive them.
 */
#include "game/foundation/DataReader.h"

#include <cmath>
#include <limits>

DataNode::DataNode(DataReader& reader, const nlohmann::json* value, std::string path)
    : reader_(&reader), value_(value), path_(std::move(path)) {}

DataNode DataNode::operator[](std::string_view key) const {
  // The path grows even when the child is missing, so a later error can still name it: "rows[2]"
  // and "key" give "rows[2].key". At the root no leading dot is added.
  std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  const nlohmann::json* child = nullptr;
  if (value_ && value_->is_object()) {
    auto it = value_->find(key);
    if (it != value_->end()) child = &*it;
  }
  return DataNode(*reader_, child, std::move(childPath));
}

DataNode DataNode::At(std::size_t index) const {
  const nlohmann::json* child = nullptr;
  // The size test is needed because the const index operator of nlohmann::json does no bounds
  // check.
  if (value_ && value_->is_array() && index < value_->size()) child = &(*value_)[index];
  return DataNode(*reader_, child, path_ + "[" + std::to_string(index) + "]");
}

void DataNode::Fail(std::string_view problem) const { reader_->Fail(path_, problem); }

bool DataNode::ExpectObject() const {
  if (value_ && value_->is_object()) return true;
  Fail("expected an object");
  return false;
}

bool DataNode::ExpectArray() const {
  if (value_ && value_->is_array()) return true;
  Fail("expected an array");
  return false;
}

void DataNode::RejectUnknownKeys(const std::set<std::string, std::less<>>& known) const {
  if (!value_ || !value_->is_object()) return;
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    // Failing through the child node puts the key's own path in the message.
    if (!known.contains(it.key())) (*this)[it.key()].Fail("unknown key");
  }
}

std::string DataErrorMessage(std::string_view file, std::string_view path, std::string_view problem) {
  std::string message(file);
  message += ": ";
  if (!path.empty()) {
    message += path;
    message += ": ";
  }
  message += problem;
  return message;
}

void DataReader::Fail(const std::string& path, std::string_view problem) {
  errors_.push_back(DataErrorMessage(file_, path, problem));
}

namespace {

// Integral JSON numbers only: a table value of 2.5 where a count is expected is an authoring
// slip, not something to round silently.
bool ReadInteger(const DataNode& node, long long& out) {
  // Callers must have tested Exists, since Value is null for a missing node.
  const nlohmann::json& v = *node.Value();
  // A number written as 2.0 is stored as floating point, so it is refused too.
  if (v.is_number_integer()) {
    // Positive integers are stored unsigned; without this test, one above the long long maximum
    // would wrap to a negative number in get.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                   std::numeric_limits<long long>::max())) {
      node.Fail("integer out of range");
      return false;
    }
    out = v.get<long long>();
    return true;
  }
  node.Fail(v.is_number() ? "expected an integer" : "expected a number");
  return false;
}

bool ReadFloat(const DataNode& node, float& out) {
  const nlohmann::json& v = *node.Value();
  if (!v.is_number()) {
    node.Fail("expected a number");
    return false;
  }
  const double d = v.get<double>();
  // The range is tested in double, before the cast, because narrowing a value such as 1e39 to
  // float is undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    node.Fail("number out of range");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// Gives 0 to 15 in either letter case, or -1 for a character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <int N>
void ReadFloats(const DataNode& node, float (&out)[N]) {
  if (!node.Exists() || !node.ExpectArray()) return;
  if (node.Value()->size() != N) {
    node.Fail("expected " + std::to_string(N) + " numbers");
    return;
  }
  // Elements go into a scratch array first, so one bad number leaves all of `out` unchanged rather
  // than half replaced.
  float values[N];
  for (int i = 0; i < N; ++i) {
    if (!ReadFloat(node.At(static_cast<std::size_t>(i)), values[i])) return;
  }
  for (int i = 0; i < N; ++i) out[i] = values[i];
}

}  // namespace

void Read(const DataNode& node, int& out) {
  if (!node.Exists()) return;
  long long v = 0;
  if (!ReadInteger(node, v)) return;
  // Reading through long long lets 3000000000 be reported here instead of being altered by the
  // cast.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    node.Fail("integer out of range");
    return;
  }
  out = static_cast<int>(v);
}

void Read(const DataNode& node, long long& out) {
  if (!node.Exists()) return;
  long long v = 0;
  if (ReadInteger(node, v)) out = v;
}

void Read(const DataNode& node, float& out) {
  if (!node.Exists()) return;
  float v = 0;
  if (ReadFloat(node, v)) out = v;
}

void Read(const DataNode& node, bool& out) {
  if (!node.Exists()) return;
  if (node.Value()->is_boolean()) {
    out = node.Value()->get<bool>();
  } else {
    node.Fail("expected true or false");
  }
}

void Read(const DataNode& node, std::string& out) {
  if (!node.Exists()) return;
  if (node.Value()->is_string()) {
    out = node.Value()->get<std::string>();
  } else {
    node.Fail("expected a string");
  }
}

void Read(const DataNode& node, glm::vec2& out) {
  // Seeded with the current value because ReadFloats leaves the array alone on a missing node or
  // an error, and it is assigned back regardless.
  float v[2] = {out.x, out.y};
  ReadFloats<2>(node, v);
  out = {v[0], v[1]};
}

void Read(const DataNode& node, glm::vec3& out) {
  float v[3] = {out.x, out.y, out.z};
  ReadFloats<3>(node, v);
  out = {v[0], v[1], v[2]};
}

void Read(const DataNode& node, glm::vec4& out) {
  if (!node.Exists()) return;
  const nlohmann::json& v = *node.Value();
  if (v.is_array()) {
    float c[4] = {out.r, out.g, out.b, out.a};
    ReadFloats<4>(node, c);
    out = {c[0], c[1], c[2], c[3]};
    return;
  }
  if (!v.is_string()) {
    node.Fail("expected a colour");
    return;
  }
  const std::string text = v.get<std::string>();
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    node.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  // Alpha starts at 1, so a six-digit colour is opaque.
  float c[4] = {0, 0, 0, 1};
  // Each step reads one digit pair after the '#'. For "#FF8000", i runs 0, 2, 4 and yields 1, 128
  // / 255 (about 0.502) and 0; i = 6 stops the loop since 7 < 7 is false.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i + 1]);
    const int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) {
      node.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
}

void Read(const DataNode& node, nlohmann::json& out) {
  if (node.Exists()) out = *node.Value();
}

namespace {

// Reads the keys shared by curves and gradients into a separate list that replaces `out` only at
// the end, so a malformed key or wrong order keeps the earlier keys. An unknown member or a bad
// number is recorded without stopping the loop. An empty array gives an empty list.
template <class Key, class ReadValue>
void ReadKeys(const DataNode& node, std::vector<Key>& out, const char* valueKey, ReadValue readValue) {
  if (!node.Exists() || !node.ExpectArray()) return;
  std::vector<Key> keys(node.Value()->size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const DataNode key = node.At(i);
    if (!key.ExpectObject()) return;
    key.RejectUnknownKeys({"t", valueKey});
    if (!key["t"].Exists() || !key[valueKey].Exists()) {
      key.Fail(std::string("expected \"t\" and \"") + valueKey + "\"");
      return;
    }
    keys[i].t = 0.0f;
    Read(key["t"], keys[i].t);
    readValue(key[valueKey], keys[i]);
    // Equal neighbours are allowed, so t values of 0, 0.5, 0.5, 1 pass.
    if (i > 0 && keys[i].t < keys[i - 1].t) {
      key["t"].Fail("keys must be in ascending t");
      return;
    }
  }
  out = std::move(keys);
}

}  // namespace

void Read(const DataNode& node, engine::ParticleCurve& out) {
  // The fallback is set before Read because Read leaves its target alone on a bad value: 0 here,
  // opaque white for gradients.
  ReadKeys(node, out.keys, "value",
           [](const DataNode& v, engine::ParticleCurve::Key& k) { k.value = 0.0f, Read(v, k.value); });
}

void Read(const DataNode& node, engine::ParticleGradient& out) {
  ReadKeys(node, out.keys, "color",
           [](const DataNode& v, engine::ParticleGradient::Key& k) { k.color = glm::vec4(1.0f), Read(v, k.color); });
}
