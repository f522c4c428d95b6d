/*
 * Keeps one entry per C++ type, reachable by type or by name, and answers questions about a class
 * by walking its chain of base pointers. Add allocates the entry and returns it by reference,
 * leaving base, toBase, create and fields for the caller to fill. The type index owns the entries;
 * the name index only points at them.
 */
#include "engine/serialization/TypeRegistry.h"

#include "engine/serialization/JsonWriter.h"

#include "engine/Log.h"

namespace engine::serialization {

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

const void* TypeInfo::Upcast(const void* object, const TypeInfo& target) const {
  const TypeInfo* t = this;
  while (t != nullptr && t != &target) {
    // A root has no toBase to call, so an unrelated target ends here with null.
    if (t->base == nullptr) return nullptr;
    // Convert before stepping t: each toBase accepts only a pointer to its own class. From C
    // through B to A, C's runs first, then B's.
    object = t->toBase(object);
    t = t->base;
  }
  return t == nullptr ? nullptr : object;
}

void* TypeInfo::Upcast(void* object, const TypeInfo& target) const {
  return const_cast<void*>(Upcast(static_cast<const void*>(object), target));
}

const FieldInfo* TypeInfo::FindField(std::string_view key) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base) {
    // The most derived class is searched first, so its key hides an equal one in a base.
    for (const FieldInfo& field : t->fields)
      if (field.key == key) return &field;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string_view name, std::type_index type, bool* added) {
  auto found = byType_.find(type);
  if (found != byType_.end()) {
    if (added != nullptr) *added = false;
    return *found->second;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = std::string(name);
  JsonWriter::AppendString(info->nameText, name);
  info->type = type;
  // Taken before the move; the heap object keeps its address when the map takes ownership.
  TypeInfo& ref = *info;
  byType_.emplace(type, std::move(info));
  if (!byName_.emplace(ref.name, &ref).second) {
    // Two classes under one name could never be told apart in a file; the first one keeps it.
    Log::Error("serialization: type name '", name, "' is registered twice");
  }
  if (added != nullptr) *added = true;
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto found = byType_.find(type);
  return found == byType_.end() ? nullptr : found->second.get();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> all;
  all.reserve(byName_.size());
  for (const auto& [name, info] : byName_) all.push_back(info);
  return all;
}

}  // namespace engine::serialization
