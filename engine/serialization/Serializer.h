#pragma once
// The JSON serializer of saved records.
//
// A record class registers once, with its concrete type name, its base class and its saved fields
// in order:
//
//   Record<RoomData, ZoneData>("Room.RoomData")
//       .Field("roomType", &RoomData::roomType)
//       .Ref("buildings", &RoomData::buildings)
//       .Field("subCurrent", &RoomData::subCurrent);
//
// File form: the root record is one compact object, one key per saved field, bases' fields first.
// A field registered with Ref holds polymorphic records through std::shared_ptr: its value is the
// id of an entry of the reference table, which the root object carries under "$refs" as an array
// of {"$id": n, "$type": "<registered name>", <fields>...}. Two fields that held one object hold
// one object again after reading. A reader also accepts an entry written in place of an id (an
// object with "$type"), which lets authored content skip the table; such an object is not shared.
//
// Reading is strict about the form of what is there and lenient about what is not: a missing key
// keeps the field's default (older files load), an unknown key is skipped, and anything present
// that does not fit — wrong JSON kind, number out of range, unknown type name, id missing from the
// table, a type that is not the field's class or a subclass of it, a reference cycle — fails the
// whole read with a message naming the path inside the file ("$refs[3].buildings[1]: ...").
// A value of the right form that this build does not know (an enumeration member added by a
// newer build) is no damage: the nearest list entry holding it is dropped, or, outside any list,
// the field keeps its default; each such drop is one of the result's notes.
// No exception leaves the reader and no input can crash it (a fuzz target holds it to that).
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/serialization/JsonWriter.h"
#include "engine/serialization/TypeRegistry.h"

namespace engine::serialization {

/// Checks an enumeration value read from a file. The default accepts every value of the
/// underlying type; a program specialises it where its enumerations know their members.
template <class E, class = void>
struct EnumCheck {
  static bool Valid(std::underlying_type_t<E>) { return true; }
};

// State of one write: the text being built and the reference table.
class WriteContext {
 public:
  JsonWriter& Out() { return out_; }
  /// The registered class of the object whose dynamic type is `type`, or null; remembered for the
  /// rest of the write, as a file holds many records of few classes.
  const TypeInfo* DynamicType(const std::type_info& type);
  /// The id of `object` (a pointer to its most-derived class `type`), queued for the table the
  /// first time it is seen.
  std::int64_t IdOf(const void* object, const TypeInfo& type);
  /// Records a failure (an object of an unregistered class); the whole write then gives "".
  void Fail(std::string message);
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  /// Writes the queued table entries (and those they queue in turn) as the "$refs" member.
  void WriteTable();

 private:
  struct Pending {
    const void* object;
    const TypeInfo* type;
    std::int64_t id;
  };
  JsonWriter out_;
  std::unordered_map<const void*, std::int64_t> ids_;
  std::vector<Pending> queue_;
  std::vector<std::pair<const std::type_info*, const TypeInfo*>> types_;
  std::string error_;
};

// State of one read: the parsed reference table, the path to the value being read, the first error.
class ReadContext {
 public:
  /// Prepares the table of `root`; false (with the error set) when it is malformed.
  bool Begin(const nlohmann::json& root);

  /// The object behind a reference value (an id, null or an object written in place) converted
  /// to `target`. Sets *out to null for null. False after an error.
  bool ResolveRef(const nlohmann::json& value, const TypeInfo& target, std::shared_ptr<void>& out);

  /// Records an error at the current path; the read fails. Always returns false.
  bool Fail(std::string_view what);
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  /// Reports a value this build does not know at the current path. The read unwinds (false is
  /// returned) to the nearest list entry, which is dropped, or, outside any list, to the field,
  /// which keeps its default. Always returns false.
  bool Unknown(std::string_view what);
  /// True while an Unknown value unwinds toward whatever takes it.
  bool Dropping() const { return !dropping_.empty(); }
  /// Called by a list while it reads an entry (which it drops when that entry holds an unknown value).
  void EnterListEntry() { ++listDepth_; }
  void LeaveListEntry() { --listDepth_; }
  bool InListEntry() const { return listDepth_ > 0; }
  /// Ends an unwinding Unknown: notes it with `outcome` and puts the path back to `depth` parts.
  void TakeDrop(std::string_view outcome, std::size_t depth);
  std::size_t PathDepth() const { return path_.size(); }
  /// What was dropped, one line each ("records[2].type: not a member ...; the entry is dropped").
  std::vector<std::string>& Notes() { return notes_; }

  /// `key` must outlive the read (registered keys and literals do).
  void PushKey(std::string_view key) { path_.push_back(PathPart{key, 0}); }
  void PushIndex(std::size_t index) { path_.push_back(PathPart{{}, index}); }
  void Pop() { path_.pop_back(); }

  /// Reads the fields of `type` (bases first) from the JSON object `value` into `object`.
  bool ReadFields(const TypeInfo& type, const nlohmann::json& value, void* object);
  /// Guards against input nested deeper than any saved record is.
  bool EnterRecord();
  void LeaveRecord() { --depth_; }

 private:
  struct Entry {
    const nlohmann::json* json = nullptr;
    const TypeInfo* type = nullptr;
    std::shared_ptr<void> object;
    std::size_t index = 0;
    // Dropped: it held a value this build does not know; every reference to it is dropped too.
    enum class State { Empty, Filling, Filled, Dropped } state = State::Empty;
  };
  std::string PathText() const;
  bool ReadMembers(const TypeInfo& type, const nlohmann::json& value, void* object);

  // One step of the path to the value being read: a key, or an index when the key is empty.
  // Kept without copies, since it changes for every value read.
  struct PathPart {
    std::string_view key;
    std::size_t index;
  };
  std::unordered_map<std::int64_t, Entry> entries_;
  std::vector<PathPart> path_;
  std::string error_;
  std::string dropping_;
  std::vector<std::string> notes_;
  int depth_ = 0;
  int listDepth_ = 0;
};

/// Reads entry `i` of a list with `read`: true when it was read into the list, false when the read
/// failed; an entry holding a value this build does not know is left out (noted) and true returned
/// with `*kept` false.
template <class ReadOne>
bool ReadListEntry(ReadContext& c, std::size_t i, bool* kept, ReadOne&& read) {
  const std::size_t depth = c.PathDepth();
  c.PushIndex(i);
  c.EnterListEntry();
  const bool ok = read();
  c.LeaveListEntry();
  if (ok) {
    c.Pop();
    *kept = true;
    return true;
  }
  *kept = false;
  if (!c.Dropping()) return false;
  c.TakeDrop("the entry is dropped", depth);
  return true;
}

/// Writes the fields of `type` (bases first) of `object` as one JSON object.
void WriteFields(WriteContext& context, const TypeInfo& type, const void* object);

/// The registered class of T; the write or read fails when T was never registered.
const TypeInfo* FindType(std::type_index type);

// Registration mistakes are logged (they are the program's, never the player's).
void ReportMissingBase(std::string_view name);
void ReportDuplicateKey(std::string_view type, std::string_view key);
void LogCloneFailure(const std::string& error);

template <class T>
struct Codec;

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Registration happens before any write, so a class found once stays found.
template <class T>
const TypeInfo* CachedType() {
  static std::atomic<const TypeInfo*> cached{nullptr};
  const TypeInfo* type = cached.load(std::memory_order_acquire);
  if (type == nullptr) {
    type = FindType(typeid(T));
    if (type != nullptr) cached.store(type, std::memory_order_release);
  }
  return type;
}
template <class T>
const TypeInfo* TypeOf(WriteContext& context) {
  const TypeInfo* type = CachedType<T>();
  if (type == nullptr) context.Fail(std::string("class not registered for saving: ") + typeid(T).name());
  return type;
}
template <class T>
const TypeInfo* TypeOf(ReadContext& context) {
  const TypeInfo* type = CachedType<T>();
  if (type == nullptr) context.Fail(std::string("class not registered for saving: ") + typeid(T).name());
  return type;
}

inline bool ReadFloat(ReadContext& context, const nlohmann::json& value, double& out) {
  if (value.is_null()) {  // what a non-finite value was written as
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (!value.is_number()) return context.Fail("expected a number");
  out = value.get<double>();
  return true;
}
}  // namespace detail

template <>
struct Codec<bool> {
  static void Write(WriteContext& c, bool v) { c.Out().Bool(v); }
  static bool Read(ReadContext& c, const nlohmann::json& j, bool& v) {
    if (!j.is_boolean()) return c.Fail("expected true or false");
    v = j.get<bool>();
    return true;
  }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
  static void Write(WriteContext& c, T v) {
    if constexpr (std::is_signed_v<T>)
      c.Out().Int(static_cast<std::int64_t>(v));
    else
      c.Out().UInt(static_cast<std::uint64_t>(v));
  }
  static bool Read(ReadContext& c, const nlohmann::json& j, T& v) {
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return c.Fail("number out of range");
      v = static_cast<T>(u);
      return true;
    }
    if (j.is_number_integer()) {
      const auto s = j.get<std::int64_t>();
      if constexpr (std::is_signed_v<T>) {
        if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            s > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
          return c.Fail("number out of range");
      } else {
        if (s < 0) return c.Fail("number out of range");
      }
      v = static_cast<T>(s);
      return true;
    }
    return c.Fail("expected an integer");
  }
};

template <>
struct Codec<float> {
  static void Write(WriteContext& c, float v) { c.Out().Float(v); }
  static bool Read(ReadContext& c, const nlohmann::json& j, float& v) {
    double d = 0;
    if (!detail::ReadFloat(c, j, d)) return false;
    constexpr double kMax = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two: from here on a float is infinite.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (std::isfinite(d) && std::fabs(d) > kMax) {
      if (std::fabs(d) >= kOverflow) return c.Fail("number out of range");
      // The shortest text of the largest float reads as a double just above it.
      v = static_cast<float>(std::copysign(kMax, d));
      return true;
    }
    v = static_cast<float>(d);
    return true;
  }
};

template <>
struct Codec<double> {
  static void Write(WriteContext& c, double v) { c.Out().Double(v); }
  static bool Read(ReadContext& c, const nlohmann::json& j, double& v) { return detail::ReadFloat(c, j, v); }
};

template <>
struct Codec<std::string> {
  static void Write(WriteContext& c, const std::string& v) { c.Out().String(v); }
  static bool Read(ReadContext& c, const nlohmann::json& j, std::string& v) {
    if (!j.is_string()) return c.Fail("expected a string");
    v = j.get<std::string>();
    return true;
  }
};

/// Enumerations are saved as their integer values.
template <class E>
  requires std::is_enum_v<E>
struct Codec<E> {
  using U = std::underlying_type_t<E>;
  static void Write(WriteContext& c, E v) { Codec<U>::Write(c, static_cast<U>(v)); }
  static bool Read(ReadContext& c, const nlohmann::json& j, E& v) {
    U raw{};
    if (!Codec<U>::Read(c, j, raw)) return false;
    if (!EnumCheck<E>::Valid(raw))
      return c.Unknown("not a member of the enumeration (" + std::to_string(static_cast<long long>(raw)) + ")");
    v = static_cast<E>(raw);
    return true;
  }
};

namespace detail {
template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr const char* kKeys[] = {"x", "y", "z"};
  static constexpr std::string_view kKeyTexts[] = {"\"x\":", "\"y\":", "\"z\":"};
  static void Write(WriteContext& c, const V& v) {
    c.Out().BeginObject();
    for (int i = 0; i < N; ++i) {
      c.Out().QuotedKey(kKeyTexts[i]);
      c.Out().Float(v[i]);
    }
    c.Out().EndObject();
  }
  static bool Read(ReadContext& c, const nlohmann::json& j, V& v) {
    if (!j.is_object()) return c.Fail("expected an object with x, y" + std::string(N == 3 ? ", z" : ""));
    for (int i = 0; i < N; ++i) {
      auto found = j.find(kKeys[i]);
      if (found == j.end()) continue;
      c.PushKey(kKeys[i]);
      if (!Codec<float>::Read(c, *found, v[i])) return false;
      c.Pop();
    }
    return true;
  }
};
}  // namespace detail

template <>
struct Codec<glm::vec2> : detail::VecCodec<2> {};
template <>
struct Codec<glm::vec3> : detail::VecCodec<3> {};

template <class A>
struct Codec<std::vector<bool, A>> {
  static void Write(WriteContext& c, const std::vector<bool, A>& v) {
    c.Out().BeginArray();
    for (bool b : v) c.Out().Bool(b);
    c.Out().EndArray();
  }
  static bool Read(ReadContext& c, const nlohmann::json& j, std::vector<bool, A>& v) {
    if (!j.is_array()) return c.Fail("expected an array");
    v.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
      c.PushIndex(i);
      bool b = false;
      if (!Codec<bool>::Read(c, j[i], b)) return false;
      v.push_back(b);
      c.Pop();
    }
    return true;
  }
};

template <class T, class A>
  requires(!std::is_same_v<T, bool>)
struct Codec<std::vector<T, A>> {
  static void Write(WriteContext& c, const std::vector<T, A>& v) {
    c.Out().BeginArray();
    for (const T& e : v) Codec<T>::Write(c, e);
    c.Out().EndArray();
  }
  static bool Read(ReadContext& c, const nlohmann::json& j, std::vector<T, A>& v) {
    if (!j.is_array()) return c.Fail("expected an array");
    std::vector<T, A> result;
    result.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      T e{};
      bool kept = false;
      if (!ReadListEntry(c, i, &kept, [&] { return Codec<T>::Read(c, j[i], e); })) return false;
      if (kept) result.push_back(std::move(e));
    }
    v = std::move(result);
    return true;
  }
};

/// A registered record held by value: written in place as an object of its fields.
template <class T>
  requires(std::is_class_v<T> && !detail::IsSharedPtr<T>::value && !detail::IsVector<T>::value)
struct Codec<T> {
  static void Write(WriteContext& c, const T& v) {
    if (const TypeInfo* type = detail::TypeOf<T>(c)) WriteFields(c, *type, &v);
  }
  static bool Read(ReadContext& c, const nlohmann::json& j, T& v) {
    const TypeInfo* type = detail::TypeOf<T>(c);
    return type != nullptr && c.ReadFields(*type, j, &v);
  }
};

/// An owned record of exactly class T, written in place (null when absent). Polymorphic records
/// and shared ones are registered with Ref instead.
template <class T>
struct Codec<std::shared_ptr<T>> {
  static void Write(WriteContext& c, const std::shared_ptr<T>& v) {
    if (!v) {
      c.Out().Null();
      return;
    }
    if constexpr (std::is_polymorphic_v<T>) {
      if (typeid(*v) != typeid(T)) {
        c.Fail(std::string("a subclass in a field saved in place, which would lose its class: ") + typeid(*v).name());
        return;
      }
    }
    Codec<T>::Write(c, *v);
  }
  static bool Read(ReadContext& c, const nlohmann::json& j, std::shared_ptr<T>& v) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    auto made = std::make_shared<T>();
    if (!Codec<T>::Read(c, j, *made)) return false;
    v = std::move(made);
    return true;
  }
};

/// A field holding polymorphic records by reference: one record, or a list of them.
template <class T>
struct RefCodec;

template <class T>
struct RefCodec<std::shared_ptr<T>> {
  static_assert(std::is_polymorphic_v<T>, "records saved by reference need a virtual destructor");
  static void Write(WriteContext& c, const std::shared_ptr<T>& v) {
    if (!v) {
      c.Out().Null();
      return;
    }
    const TypeInfo* concrete = c.DynamicType(typeid(*v));
    if (concrete == nullptr) {
      c.Fail(std::string("class not registered for saving: ") + typeid(*v).name());
      return;
    }
    c.Out().Int(c.IdOf(dynamic_cast<const void*>(v.get()), *concrete));
  }
  static bool Read(ReadContext& c, const nlohmann::json& j, std::shared_ptr<T>& v) {
    const TypeInfo* target = detail::TypeOf<T>(c);
    if (target == nullptr) return false;
    std::shared_ptr<void> object;
    if (!c.ResolveRef(j, *target, object)) return false;
    v = std::shared_ptr<T>(object, static_cast<T*>(object.get()));
    return true;
  }
};

template <class T, class A>
struct RefCodec<std::vector<std::shared_ptr<T>, A>> {
  static void Write(WriteContext& c, const std::vector<std::shared_ptr<T>, A>& v) {
    c.Out().BeginArray();
    for (const auto& e : v) RefCodec<std::shared_ptr<T>>::Write(c, e);
    c.Out().EndArray();
  }
  static bool Read(ReadContext& c, const nlohmann::json& j, std::vector<std::shared_ptr<T>, A>& v) {
    if (!j.is_array()) return c.Fail("expected an array of references");
    std::vector<std::shared_ptr<T>, A> result;
    result.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      std::shared_ptr<T> e;
      bool kept = false;
      if (!ReadListEntry(c, i, &kept, [&] { return RefCodec<std::shared_ptr<T>>::Read(c, j[i], e); })) return false;
      if (kept) result.push_back(std::move(e));
    }
    v = std::move(result);
    return true;
  }
};

/// Registers class T (deriving from Base, itself registered before, or from nothing when Base is
/// void) and then its own saved fields, in file order. Registering T again changes nothing.
template <class T, class Base = void>
class Record {
 public:
  explicit Record(std::string_view name) {
    bool added = false;
    info_ = &TypeRegistry::Instance().Add(name, typeid(T), &added);
    if (!added) {
      info_ = nullptr;
      return;
    }
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>);
      info_->base = FindType(typeid(Base));
      info_->toBase = [](const void* p) -> const void* {
        return static_cast<const Base*>(static_cast<const T*>(p));
      };
      CheckBase(name);
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info_->create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
  }

  /// A field saved by value: numbers, enumerations, strings, vectors, lists, records in place.
  template <class M>
  Record& Field(std::string_view key, M T::*member) {
    return AddField<Codec<M>>(key, member);
  }

  /// A field saved by reference: a std::shared_ptr to a record, or a list of them.
  template <class M>
  Record& Ref(std::string_view key, M T::*member) {
    return AddField<RefCodec<M>>(key, member);
  }

 private:
  template <class C, class M>
  Record& AddField(std::string_view key, M T::*member) {
    if (info_ == nullptr) return *this;
    Add(key, [member](WriteContext& c, const void* o) { C::Write(c, static_cast<const T*>(o)->*member); },
        [member](ReadContext& c, const nlohmann::json& j, void* o) { return C::Read(c, j, static_cast<T*>(o)->*member); });
    return *this;
  }
  void CheckBase(std::string_view name);
  void Add(std::string_view key, std::function<void(WriteContext&, const void*)> write,
           std::function<bool(ReadContext&, const nlohmann::json&, void*)> read);

  TypeInfo* info_ = nullptr;
};

/// Outcome of a read: ok, or the first error with its path in the file. An ok read may still have
/// left out what this build does not know: one note each, with its path.
struct ReadResult {
  bool ok = true;
  std::string error;
  std::vector<std::string> notes;
  explicit operator bool() const { return ok; }
};

/// The compact JSON text of `value` (a registered record). "" when something in it cannot be
/// saved (a record of an unregistered class); the reason goes to *error.
std::string WriteRoot(const TypeInfo& type, const void* value, std::string* error);
/// What WriteRoot would write, kept on a tape to be made into text later (JsonWriter::Play), or
/// none when something in it cannot be saved. `expectedCalls` (the tape's size last time, say)
/// saves regrowing a large tape.
std::optional<JsonTape> SnapshotRoot(const TypeInfo& type, const void* value, std::string* error,
                                     std::size_t expectedCalls = 0);

/// Parses `text` into `object` (of class `type`).
ReadResult ReadRoot(std::string_view text, const TypeInfo& type, void* object);

template <class T>
std::string Write(const T& value, std::string* error = nullptr) {
  const TypeInfo* type = FindType(typeid(T));
  if (type == nullptr) {
    if (error) *error = std::string("class not registered for saving: ") + typeid(T).name();
    return {};
  }
  return WriteRoot(*type, &value, error);
}

/// A snapshot of `value` whose text (JsonWriter::Play) is what Write gives, byte for byte,
/// whatever happens to `value` meanwhile: taking it costs a fraction of making the text.
template <class T>
std::optional<JsonTape> Snapshot(const T& value, std::string* error = nullptr, std::size_t expectedCalls = 0) {
  const TypeInfo* type = FindType(typeid(T));
  if (type == nullptr) {
    if (error) *error = std::string("class not registered for saving: ") + typeid(T).name();
    return std::nullopt;
  }
  return SnapshotRoot(*type, &value, error, expectedCalls);
}

/// Reads `text` into a fresh T and, only when the whole text fits, moves it into `out`.
template <class T>
ReadResult Read(std::string_view text, T& out) {
  const TypeInfo* type = FindType(typeid(T));
  if (type == nullptr) return {false, std::string("class not registered for saving: ") + typeid(T).name(), {}};
  T fresh{};
  ReadResult result = ReadRoot(text, *type, &fresh);
  if (result) out = std::move(fresh);
  return result;
}

/// A copy of `value` that shares nothing with it (except what it shares within itself), made by
/// writing it and reading the text back, so it holds exactly what a save would keep. Nullopt when
/// the value cannot be saved (the reason is logged).
template <class T>
std::optional<T> DeepClone(const T& value) {
  std::string error;
  const std::string text = Write(value, &error);
  T copy{};
  if (!text.empty()) {
    ReadResult read = Read(text, copy);
    if (read) return copy;
    error = read.error;
  }
  LogCloneFailure(error);
  return std::nullopt;
}

template <class T, class Base>
void Record<T, Base>::CheckBase(std::string_view name) {
  if (info_->base == nullptr) ReportMissingBase(name);
}

template <class T, class Base>
void Record<T, Base>::Add(std::string_view key, std::function<void(WriteContext&, const void*)> write,
                          std::function<bool(ReadContext&, const nlohmann::json&, void*)> read) {
  if (info_->FindField(key) != nullptr) ReportDuplicateKey(info_->name, key);
  info_->fields.push_back(FieldInfo{std::string(key), JsonWriter::KeyText(key), std::move(write), std::move(read)});
}

}  // namespace engine::serialization
