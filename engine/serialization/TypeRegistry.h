#pragma once
// The registry of serializable record classes: each class is known by its concrete type name and
// its saved fields in order, so that polymorphic records and shared references survive a save.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::serialization {

class WriteContext;
class ReadContext;

/// One saved field of a record class, with accessors over a pointer to that class.
struct FieldInfo {
  std::string key;
  /// `"key":` as the file holds it (JsonWriter::KeyText).
  std::string keyText;
  /// Writes the field's value (the key is already written).
  std::function<void(WriteContext&, const void* object)> write;
  /// Reads the value into the field; false after reporting an error to the context.
  std::function<bool(ReadContext&, const nlohmann::json& value, void* object)> read;
};

/// What the serializer knows of one record class.
struct TypeInfo {
  std::string name;
  /// The name as a JSON string, as the reference table holds it.
  std::string nameText;
  std::type_index type{typeid(void)};
  /// The registered base class, or none for a root record.
  const TypeInfo* base = nullptr;
  /// Converts a pointer to this class into a pointer to `base`.
  const void* (*toBase)(const void*) = nullptr;
  /// Makes a default-constructed object; the pointer addresses an object of this class. Null for
  /// an abstract class, which a file can then never name as a concrete type.
  std::shared_ptr<void> (*create)() = nullptr;
  /// The fields this class declares itself, in order (its bases' fields come first on write).
  std::vector<FieldInfo> fields;

  /// True when this class is `other` or derives from it.
  bool IsA(const TypeInfo& other) const;
  /// Converts `object` (a pointer to this class) into a pointer to `target`; null when this class
  /// does not derive from `target`.
  const void* Upcast(const void* object, const TypeInfo& target) const;
  void* Upcast(void* object, const TypeInfo& target) const;
  /// The field called `key` declared by this class or one of its bases, or null.
  const FieldInfo* FindField(std::string_view key) const;
};

/// Process-wide registry. Registration happens once at start-up, before any save is read or
/// written; lookups afterwards are read-only and may run on any thread.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  /// Adds a class, or returns the existing entry when `type` was added before (re-registering is
  /// harmless so that every entry point may make sure the records are known).
  TypeInfo& Add(std::string_view name, std::type_index type, bool* added = nullptr);
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* Find(std::string_view name) const;
  /// Every registered class, by name.
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
};

}  // namespace engine::serialization
