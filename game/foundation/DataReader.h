#pragma once
// Reads authored JSON into plain description structs and collects every data error as
// "<file>: <key path>: <what is wrong>", so a broken table is reported in full at start-up
// instead of failing later at the first lookup.
#include <array>
#include <concepts>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/particles/ParticleRecipe.h"
#include "game/foundation/EnumNames.h"

class DataReader;

/// Structs describe their authored fields with `template <class V> void Fields(V& v)`, calling
/// `v("key", member)` once per field in declaration order; one reader then serves every table.

/// Enumerations that publish their member names through `EnumTraits`.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::names.size(); };

/// One place in an authored document: a value (possibly missing) and its key path.
class DataNode {
 public:
  DataNode(DataReader& reader, const nlohmann::json* value, std::string path);

  bool Exists() const { return value_ != nullptr; }
  const nlohmann::json* Value() const { return value_; }
  const std::string& Path() const { return path_; }
  DataReader& Reader() const { return *reader_; }

  /// The member `key` of this object; a missing node when absent (reading it keeps defaults).
  DataNode operator[](std::string_view key) const;
  /// Element `index` of this array.
  DataNode At(std::size_t index) const;

  /// Records "<file>: <path>: <problem>".
  void Fail(std::string_view problem) const;
  /// True when this node is an object; otherwise records "expected an object".
  bool ExpectObject() const;
  /// True when this node is an array; otherwise records "expected an array".
  bool ExpectArray() const;
  /// Records an error for every member not in `known` (catches misspelt keys).
  void RejectUnknownKeys(const std::set<std::string, std::less<>>& known) const;

 private:
  DataReader* reader_;
  const nlohmann::json* value_;
  std::string path_;
};

/// Collects errors for one file. Readers below leave a field at its default when its key is
/// missing and record an error when the value has the wrong kind.
class DataReader {
 public:
  /// `file` is the name shown in messages, e.g. "content/tables/tools.json".
  explicit DataReader(std::string file) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  bool Ok() const { return errors_.empty(); }
  void Fail(const std::string& path, std::string_view problem);

  /// Reads `target` from the document root.
  template <class T>
  bool ReadRoot(const nlohmann::json& root, T& target) {
    Read(DataNode(*this, &root, ""), target);
    return Ok();
  }

 private:
  std::string file_;
  std::vector<std::string> errors_;
};

/// Builds the message of one data error; `path` may be empty for the whole file.
std::string DataErrorMessage(std::string_view file, std::string_view path, std::string_view problem);

void Read(const DataNode& node, int& out);
void Read(const DataNode& node, long long& out);
void Read(const DataNode& node, float& out);
void Read(const DataNode& node, bool& out);
void Read(const DataNode& node, std::string& out);
void Read(const DataNode& node, glm::vec2& out);
void Read(const DataNode& node, glm::vec3& out);
/// A colour: "#RRGGBB" or "#RRGGBBAA", or [r, g, b, a] with components in 0 … 1.
void Read(const DataNode& node, glm::vec4& out);
/// A curve: [{"t": 0, "value": 1}, ...] with ascending `t`.
void Read(const DataNode& node, engine::ParticleCurve& out);
/// A gradient: [{"t": 0, "color": "#RRGGBB"}, ...] with ascending `t`.
void Read(const DataNode& node, engine::ParticleGradient& out);
/// Kept as authored; used for records that their own serializer reads (saves, missions).
void Read(const DataNode& node, nlohmann::json& out);

/// An enumeration value by member name ("Tool3"); an integer is accepted too.
template <NamedEnum E>
void Read(const DataNode& node, E& out) {
  if (!node.Exists()) return;
  const nlohmann::json& v = *node.Value();
  if (v.is_string()) {
    const std::string name = v.get<std::string>();
    if (auto parsed = EnumFromName<E>(name)) {
      out = *parsed;
    } else {
      node.Fail("unknown name '" + name + "'");
    }
  } else if (v.is_number_integer()) {
    const auto i = v.get<long long>();
    if (i >= 0 && i < EnumCount<E>()) {
      out = static_cast<E>(i);
    } else {
      node.Fail("value " + std::to_string(i) + " is outside 0.." + std::to_string(EnumCount<E>() - 1));
    }
  } else {
    node.Fail("expected a name");
  }
}

template <class T>
void Read(const DataNode& node, std::vector<T>& out);
template <class T, std::size_t N>
void Read(const DataNode& node, std::array<T, N>& out);
template <NamedEnum K, class V>
void Read(const DataNode& node, std::map<K, V>& out);
template <class T>
  requires requires(T& t, int& v) { t.Fields(v); }
void Read(const DataNode& node, T& out);

/// Visitor handed to `Fields`: reads each named field from an object node.
class DataFieldReader {
 public:
  explicit DataFieldReader(const DataNode& node) : node_(node) {}
  /// Accepts `key` without reading it (a key the caller checks itself).
  void Allow(std::string key) { known_.insert(std::move(key)); }
  template <class T>
  void operator()(const char* key, T& field) {
    known_.insert(key);
    Read(node_[key], field);
  }
  void Finish() const { node_.RejectUnknownKeys(known_); }

 private:
  const DataNode& node_;
  std::set<std::string, std::less<>> known_;
};

template <class T>
  requires requires(T& t, int& v) { t.Fields(v); }
void Read(const DataNode& node, T& out) {
  if (!node.Exists() || !node.ExpectObject()) return;
  DataFieldReader fields(node);
  out.Fields(fields);
  fields.Finish();
}

template <class T>
void Read(const DataNode& node, std::vector<T>& out) {
  if (!node.Exists() || !node.ExpectArray()) return;
  out.clear();
  out.resize(node.Value()->size());
  for (std::size_t i = 0; i < out.size(); ++i) Read(node.At(i), out[i]);
}

template <class T, std::size_t N>
void Read(const DataNode& node, std::array<T, N>& out) {
  if (!node.Exists() || !node.ExpectArray()) return;
  if (node.Value()->size() != N) {
    node.Fail("expected " + std::to_string(N) + " values");
    return;
  }
  for (std::size_t i = 0; i < N; ++i) Read(node.At(i), out[i]);
}

/// A dictionary keyed by enumeration member names: {"Resource": "Attack", ...}.
template <NamedEnum K, class V>
void Read(const DataNode& node, std::map<K, V>& out) {
  if (!node.Exists() || !node.ExpectObject()) return;
  out.clear();
  for (auto it = node.Value()->begin(); it != node.Value()->end(); ++it) {
    const DataNode child = node[it.key()];
    const auto key = EnumFromName<K>(it.key());
    if (!key) {
      child.Fail("unknown key name '" + it.key() + "'");
      continue;
    }
    V value{};
    Read(child, value);
    out[*key] = value;
  }
}

/// Reads the rows of a table indexed by `Key` (a named enumeration) from `node`, an array of
/// objects. A row may name its key ("key": "Farm2"); a name that does not match the row's
/// position is an error, so a row inserted or dropped in the middle cannot shift the rest.
template <class Key, class Row>
void ReadKeyedRows(const DataNode& node, std::vector<Row>& rows) {
  if (!node.Exists()) {
    node.Fail("missing");
    return;
  }
  if (!node.ExpectArray()) return;
  rows.clear();
  rows.resize(node.Value()->size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DataNode rowNode = node.At(i);
    if (!rowNode.ExpectObject()) continue;
    DataFieldReader fields(rowNode);
    if constexpr (NamedEnum<Key>) {
      fields.Allow("key");
      const DataNode keyNode = rowNode["key"];
      if (keyNode.Exists()) {
        const std::string_view expected = EnumName(static_cast<Key>(i));
        if (!keyNode.Value()->is_string()) {
          keyNode.Fail("expected a name");
        } else if (keyNode.Value()->get<std::string>() != expected) {
          keyNode.Fail(expected.empty() ? "row beyond the last key"
                                        : "row " + std::to_string(i) + " is '" + std::string(expected) +
                                              "', not '" + keyNode.Value()->get<std::string>() + "'");
        }
      }
    }
    rows[i].Fields(fields);
    fields.Finish();
  }
}

/// Reads a table file's root, {"rows": [...]}, into `rows` (see ReadKeyedRows).
template <class Key, class Row>
void ReadTable(const DataNode& root, std::vector<Row>& rows) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<Key>(root["rows"], rows);
  if constexpr (NamedEnum<Key>) {
    if (rows.size() > static_cast<std::size_t>(EnumCount<Key>())) {
      root["rows"].Fail(std::to_string(rows.size()) + " rows, but there are only " + std::to_string(EnumCount<Key>()) +
                        " keys");
    }
  }
}
