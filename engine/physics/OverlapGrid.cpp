#include "engine/physics/OverlapGrid.h"

#include <cmath>

namespace engine {
namespace {
// A box covering more cells than this is kept apart and tested by every query.
constexpr std::int64_t kMaxCellsPerBox = 16;
// Cell coordinates are clamped here, so a shape far away (or a huge one) cannot overflow them.
constexpr float kCellLimit = 1.0e6f;
constexpr float kMinCell = 1.0e-3f;
// The cells are chosen again when the grid holds twice or half as many boxes as they were chosen for.
constexpr std::size_t kRebuildFactor = 2;
constexpr std::size_t kMinBuiltFor = 32;

std::int32_t CellIndex(float v) {
  return static_cast<std::int32_t>(std::floor(std::clamp(v, -kCellLimit, kCellLimit)));
}

void Erase(std::vector<std::uint32_t>& ids, std::uint32_t id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  *it = ids.back();
  ids.pop_back();
}
}  // namespace

OverlapGrid::Cells OverlapGrid::CellsOf(const Box& box) const {
  return {CellIndex(box.minX * inverseCell_), CellIndex(box.minY * inverseCell_), CellIndex(box.maxX * inverseCell_),
          CellIndex(box.maxY * inverseCell_)};
}

void OverlapGrid::File(std::uint32_t id) {
  Entry& e = entries_[id];
  const Cells c = CellsOf(e.box);
  if (c.Count() > kMaxCellsPerBox) {
    e.cells = Cells{};
    large_.push_back(id);
    return;
  }
  e.cells = c;
  for (std::int32_t y = c.y0; y <= c.y1; ++y)
    for (std::int32_t x = c.x0; x <= c.x1; ++x) {
      std::vector<std::uint32_t>& bucket = buckets_[Bucket(x, y)];
      // Two cells of one box may share a bucket: it is filed there once.
      if (bucket.empty() || bucket.back() != id) bucket.push_back(id);
    }
}

void OverlapGrid::Unfile(std::uint32_t id) {
  const Entry& e = entries_[id];
  const Cells c = e.cells;
  if (c.Count() <= 0) {
    Erase(large_, id);
    return;
  }
  for (std::int32_t y = c.y0; y <= c.y1; ++y)
    for (std::int32_t x = c.x0; x <= c.x1; ++x) {
      std::vector<std::uint32_t>& bucket = buckets_[Bucket(x, y)];
      if (const auto it = std::find(bucket.begin(), bucket.end(), id); it != bucket.end()) {
        *it = bucket.back();
        bucket.pop_back();
      }
    }
}

void OverlapGrid::Rebuild() {
  // Cells twice the average box: a box covers at most four, a query looks at a handful.
  double extent = 0.0;
  for (const Entry& e : entries_)
    if (e.in) extent += std::max(e.box.maxX - e.box.minX, e.box.maxY - e.box.minY);
  const float cell = size_ ? std::max(static_cast<float>(2.0 * extent / static_cast<double>(size_)), kMinCell) : 1.0f;
  inverseCell_ = 1.0f / cell;
  builtFor_ = std::max(size_, kMinBuiltFor);
  std::size_t buckets = 16;
  while (buckets < 2 * builtFor_) buckets *= 2;
  mask_ = static_cast<std::uint32_t>(buckets - 1);
  for (auto& bucket : buckets_) bucket.clear();
  buckets_.resize(buckets);
  large_.clear();
  for (std::uint32_t id = 0; id < entries_.size(); ++id)
    if (entries_[id].in) File(id);
}

void OverlapGrid::Insert(std::uint32_t id, const Box& box) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    seen_.resize(id + 1, 0u);
  }
  Entry& e = entries_[id];
  e.box = box;
  e.in = true;
  ++size_;
  if (buckets_.empty() || size_ > kRebuildFactor * builtFor_) {
    Rebuild();
    return;
  }
  File(id);
}

void OverlapGrid::Move(std::uint32_t id, const Box& box) {
  Entry& e = entries_[id];
  if (e.box == box) return;
  e.box = box;
  const Cells c = CellsOf(box);
  const bool large = c.Count() > kMaxCellsPerBox;
  if (large ? e.cells.Count() <= 0 : c == e.cells) return;  // filed where it was
  Unfile(id);
  File(id);
}

void OverlapGrid::Remove(std::uint32_t id) {
  Unfile(id);
  entries_[id].in = false;
  --size_;
  if (builtFor_ > kMinBuiltFor && size_ * kRebuildFactor < builtFor_) Rebuild();
}

void OverlapGrid::Rename(std::uint32_t from, std::uint32_t to) {
  if (to >= entries_.size()) {
    entries_.resize(to + 1);
    seen_.resize(to + 1, 0u);
  }
  Unfile(from);
  entries_[to] = entries_[from];
  entries_[from].in = false;
  seen_[to] = seen_[from];
  File(to);
}

}  // namespace engine
