/*
 * Writes registered records to JSON and reads them back, driven by the field lists in TypeInfo. On
 * writing, the root's fields go first; references met on the way become ids and queue their
 * objects, which WriteTable then writes out before the root object closes. On reading, Begin
 * creates an empty object for each table entry, and ResolveRef fills one when a reference first
 * reaches it. Errors and dropped values are kept in the context while false returns unwind the
 * calls, so the outcome is decided from the context at the end.
 */
#include "engine/serialization/Serializer.h"

#include "engine/Log.h"

namespace engine::serialization {

namespace {
constexpr const char* kTableKey = "$refs";
constexpr const char* kIdKey = "$id";
constexpr const char* kTypeKey = "$type";
// The same keys, already quoted and followed by the colon. A tape keeps them as views, which works
// because literals live as long as the program.
constexpr std::string_view kTableKeyText = "\"$refs\":";
constexpr std::string_view kIdKeyText = "\"$id\":";
constexpr std::string_view kTypeKeyText = "\"$type\":";
// Saved records nest a handful of levels (save, house, room, barrack, worker); anything far
// deeper is not a save file, and refusing it keeps the reader's stack bounded.
constexpr int kMaxDepth = 64;

// Writes no braces, so that WriteTable can put the id and type name in the same object ahead of
// the fields. toBase is needed because the base part of an object may lie at a different address.
void WriteMembers(WriteContext& context, const TypeInfo& type, const void* object) {
  if (type.base != nullptr) WriteMembers(context, *type.base, type.toBase(object));
  for (const FieldInfo& field : type.fields) {
    context.Out().PaddedKey(field.keyText);
    field.write(context, object);
  }
}

struct DepthGuard {
  // A refused EnterRecord has already taken back its own count, so the destructor must leave only
  // when `entered` is true.
  explicit DepthGuard(ReadContext& c) : context(c), entered(c.EnterRecord()) {}
  ~DepthGuard() {
    if (entered) context.LeaveRecord();
  }
  ReadContext& context;
  bool entered;
};
}  // namespace

const TypeInfo* FindType(std::type_index type) { return TypeRegistry::Instance().Find(type); }

void ReportMissingBase(std::string_view name) {
  Log::Error("serialization: the base class of '", name, "' must be registered before it");
}

void ReportDuplicateKey(std::string_view type, std::string_view key) {
  Log::Error("serialization: '", type, "' registers the key '", key, "' twice (in itself or a base)");
}

void LogCloneFailure(const std::string& error) { Log::Error("DeepClone: ", error); }

void WriteFields(WriteContext& context, const TypeInfo& type, const void* object) {
  context.Out().BeginObject();
  WriteMembers(context, type, object);
  context.Out().EndObject();
}

// Compares type_info addresses, a quick scan while the classes are few. A miss asks the registry,
// and an unregistered class is not remembered.
const TypeInfo* WriteContext::DynamicType(const std::type_info& type) {
  for (const auto& [known, info] : types_)
    if (known == &type) return info;
  const TypeInfo* info = FindType(type);
  if (info != nullptr) types_.emplace_back(&type, info);
  return info;
}

std::int64_t WriteContext::IdOf(const void* object, const TypeInfo& type) {
  // Ids count from 1, as the size is taken before the insertion. Objects are told apart by
  // address, so they must stay alive and in place until the write ends.
  auto [it, added] = ids_.emplace(object, static_cast<std::int64_t>(ids_.size()) + 1);
  if (added) queue_.push_back(Pending{object, &type, it->second});
  return it->second;
}

// Keeps the first message; writing goes on, and WriteWhole reports the failure at the end.
void WriteContext::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

void WriteContext::WriteTable() {
  // Without references the key is left out altogether, which Begin accepts as an empty table.
  if (queue_.empty()) return;
  out_.QuotedKey(kTableKeyText);
  out_.BeginArray();
  // Entries queue the records they refer to; the loop runs until no new one appears.
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    // Copied because WriteMembers may append to queue_ and move its storage. If entry 1 refers to
    // a new object, that object is queued as id 2 while entry 1 is being written, and the loop
    // reaches it next.
    const Pending entry = queue_[i];
    out_.BeginObject();
    out_.QuotedKey(kIdKeyText);
    out_.Int(entry.id);
    out_.QuotedKey(kTypeKeyText);
    out_.Raw(entry.type->nameText);
    WriteMembers(*this, *entry.type, entry.object);
    out_.EndObject();
  }
  out_.EndArray();
}

namespace {
// Writes the root record and its table; false (with the error) when something cannot be saved.
bool WriteWhole(WriteContext& context, const TypeInfo& type, const void* value, std::string* error) {
  context.Out().BeginObject();
  WriteMembers(context, type, value);
  // Must follow the root's members, which queue the first entries, and precede EndObject, so that
  // the table is a member of the root.
  context.WriteTable();
  context.Out().EndObject();
  if (!context.Failed()) return true;
  if (error) *error = context.Error();
  return false;
}
}  // namespace

std::string WriteRoot(const TypeInfo& type, const void* value, std::string* error) {
  WriteContext context;
  if (!WriteWhole(context, type, value, error)) return {};
  return context.Out().TakeText();
}

std::optional<JsonTape> SnapshotRoot(const TypeInfo& type, const void* value, std::string* error,
                                     std::size_t expectedCalls) {
  WriteContext context;
  // An eighth is added so that a record that has grown a little still fits: 800 expected calls
  // reserve 900 entries.
  context.Out().StartTape(expectedCalls + expectedCalls / 8);
  if (!WriteWhole(context, type, value, error)) return std::nullopt;
  return context.Out().TakeTape();
}

ReadResult ReadRoot(std::string_view text, const TypeInfo& type, void* object) {
  // Declared before the context because the table entries point into this tree and must not
  // outlive it.
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    return {false, std::string("not JSON: ") + e.what(), {}};
  }
  ReadContext context;
  if (!root.is_object()) {
    context.Fail("expected an object");
  } else if (context.Begin(root)) {
    context.ReadFields(type, root, object);
  }
  // A drop still pending here was taken by neither a field nor a list, so it becomes an error.
  if (context.Dropping()) context.Fail("a value this build does not know, outside any field");
  if (context.Failed()) return {false, context.Error(), {}};
  return {true, {}, std::move(context.Notes())};
}

// Checks the form of every entry and creates its object without reading any fields, so references
// may point forward or backward in the table. On an error the path is left as it stands, since its
// text is already in the message.
bool ReadContext::Begin(const nlohmann::json& root) {
  auto table = root.find(kTableKey);
  if (table == root.end()) return true;
  PushKey(kTableKey);
  if (!table->is_array()) return Fail("expected an array of records");
  for (std::size_t i = 0; i < table->size(); ++i) {
    const nlohmann::json& item = (*table)[i];
    PushIndex(i);
    if (!item.is_object()) return Fail("expected a record object");
    auto id = item.find(kIdKey);
    auto typeName = item.find(kTypeKey);
    if (id == item.end() || !id->is_number_integer()) return Fail("expected an integer \"$id\"");
    if (typeName == item.end() || !typeName->is_string()) return Fail("expected a string \"$type\"");
    const auto& name = typeName->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(std::string_view(name));
    if (type == nullptr) return Fail("unknown type '" + name + "'");
    if (type->create == nullptr) return Fail("type '" + name + "' cannot be created");
    const auto key = id->get<std::int64_t>();
    Entry entry;
    // Points into the parsed root, which must stay unchanged while references are being resolved.
    entry.json = &item;
    entry.type = type;
    entry.object = type->create();
    // The position is kept so that errors found later can name the entry by its place in the table
    // rather than by its id.
    entry.index = i;
    if (!entries_.emplace(key, std::move(entry)).second) return Fail("id " + std::to_string(key) + " is used twice");
    Pop();
  }
  Pop();
  return true;
}

// An id gives the shared table object, null clears `out`, and an object written in place gives a
// new record each time. `out` is set only on success.
bool ReadContext::ResolveRef(const nlohmann::json& value, const TypeInfo& target, std::shared_ptr<void>& out) {
  if (value.is_null()) {
    out.reset();
    return true;
  }
  const auto fits = [&](const TypeInfo& type) {
    if (type.IsA(target)) return true;
    return Fail("type '" + type.name + "' does not fit a field of type '" + target.name + "'");
  };
  if (value.is_number_integer()) {
    const auto id = value.get<std::int64_t>();
    auto found = entries_.find(id);
    if (found == entries_.end()) return Fail("reference to missing id " + std::to_string(id));
    Entry& entry = found->second;
    // The class is checked before the state, so a reference of the wrong class fails the read even
    // when the entry was dropped.
    if (!fits(*entry.type)) return false;
    // Filling means this entry's own fields led back to it, as when 1 refers to 2 and 2 refers to
    // 1.
    if (entry.state == Entry::State::Filling) return Fail("reference cycle through id " + std::to_string(id));
    if (entry.state == Entry::State::Dropped) return Unknown("refers to id " + std::to_string(id) + ", which was left out");
    if (entry.state == Entry::State::Empty) {
      // Filled on first use, so errors inside it name the table entry, and a cycle is noticed.
      entry.state = Entry::State::Filling;
      // The path is switched to the table entry, but the list depth is not: an unknown value in an
      // entry reached from a list unwinds to that list.
      std::vector<PathPart> saved = std::move(path_);
      path_.clear();
      PushKey(kTableKey);
      PushIndex(entry.index);
      if (!ReadFields(*entry.type, *entry.json, entry.object.get())) {
        // After a real error the read is over, so the path need not be restored.
        if (!Dropping()) return false;
        // Whatever takes the drop reads on from where this reference was.
        entry.state = Entry::State::Dropped;
        path_ = std::move(saved);
        return false;
      }
      path_ = std::move(saved);
      entry.state = Entry::State::Filled;
    }
    // Shares ownership of the whole object while pointing at its `target` part, so all references
    // to one id hold the same object.
    out = std::shared_ptr<void>(entry.object, entry.type->Upcast(entry.object.get(), target));
    return true;
  }
  if (value.is_object()) {
    auto typeName = value.find(kTypeKey);
    if (typeName == value.end() || !typeName->is_string()) return Fail("expected a reference id or a record with \"$type\"");
    const auto& name = typeName->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(std::string_view(name));
    if (type == nullptr) return Fail("unknown type '" + name + "'");
    if (!fits(*type)) return false;
    if (type->create == nullptr) return Fail("type '" + name + "' cannot be created");
    std::shared_ptr<void> object = type->create();
    if (!ReadFields(*type, value, object.get())) return false;
    out = std::shared_ptr<void>(object, type->Upcast(object.get(), target));
    return true;
  }
  return Fail("expected a reference id");
}

bool ReadContext::ReadFields(const TypeInfo& type, const nlohmann::json& value, void* object) {
  DepthGuard guard(*this);
  if (!guard.entered) return false;
  if (!value.is_object()) return Fail("expected an object");
  return ReadMembers(type, value, object);
}

// Looks up registered keys instead of walking the JSON, which is why missing keys leave the field
// alone and unknown ones go unnoticed.
bool ReadContext::ReadMembers(const TypeInfo& type, const nlohmann::json& value, void* object) {
  if (type.base != nullptr && !ReadMembers(*type.base, value, type.Upcast(object, *type.base))) return false;
  for (const FieldInfo& field : type.fields) {
    auto found = value.find(field.key);
    if (found == value.end()) continue;
    // Taken before the key is pushed, so TakeDrop removes the key together with whatever deeper
    // steps the unwinding left on the path.
    const std::size_t depth = PathDepth();
    PushKey(field.key);
    if (!field.read(*this, *found, object)) {
      // Inside a list the entry goes; elsewhere only this field's value does.
      if (!Dropping() || InListEntry()) return false;
      TakeDrop("the field keeps its default", depth);
      continue;
    }
    Pop();
  }
  return true;
}

bool ReadContext::EnterRecord() {
  // The root counts as the first record, so the 65th level is refused. Chains of references count
  // too, because ResolveRef fills an entry from inside the record that refers to it.
  if (++depth_ > kMaxDepth) {
    --depth_;
    return Fail("records nested too deeply");
  }
  return true;
}

bool ReadContext::Unknown(std::string_view what) {
  // The path is turned into text at once, while it still leads to the value. After an error
  // nothing is marked as dropping, so callers treat the false as a failure.
  if (dropping_.empty() && error_.empty()) {
    dropping_ = PathText();
    dropping_ += ": ";
    dropping_ += what;
  }
  return false;
}

void ReadContext::TakeDrop(std::string_view outcome, std::size_t depth) {
  notes_.push_back(std::move(dropping_) + "; " + std::string(outcome));
  // Clearing ends the unwinding: Dropping() turns false and reading can go on.
  dropping_.clear();
  path_.resize(depth);
}

// The first error wins, so a caller that fails again while unwinding cannot hide the cause.
bool ReadContext::Fail(std::string_view what) {
  if (error_.empty()) {
    error_ = PathText();
    error_ += ": ";
    error_ += what;
  }
  return false;
}

std::string ReadContext::PathText() const {
  if (path_.empty()) return "(top)";
  std::string text;
  for (const PathPart& part : path_) {
    // An empty key marks an index. The steps "a", 0 and "b" give "a[0].b": a dot goes before a key
    // unless it comes first.
    if (part.key.empty()) {
      text += '[' + std::to_string(part.index) + ']';
    } else {
      if (!text.empty()) text += '.';
      text += part.key;
    }
  }
  return text;
}

}  // namespace engine::serialization
