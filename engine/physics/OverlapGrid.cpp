#include "engine/physics/OverlapGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A box covering more cells than this is kept apart and tested by every query.
constexpr std::int64_t kMaxCellsPerBox = 16;
// Cell coordinates are clamped here, so a shape far away (or a huge one) cannot overflow them.
constexpr float kCellLimit = 1.0e6f;
constexpr float kMinCell = 1.0e-3f;

std::int32_t CellIndex(float v) {
  return static_cast<std::int32_t>(std::floor(std::clamp(v, -kCellLimit, kCellLimit)));
}
}  // namespace

void OverlapGrid::Clear() {
  boxes_.clear();
  large_.clear();
}

void OverlapGrid::Add(const Box& box) { boxes_.push_back(box); }

OverlapGrid::Cells OverlapGrid::CellsOf(const Box& box) const {
  return {CellIndex(box.minX * inverseCell_), CellIndex(box.minY * inverseCell_), CellIndex(box.maxX * inverseCell_),
          CellIndex(box.maxY * inverseCell_)};
}

void OverlapGrid::Build() {
  const std::size_t n = boxes_.size();
  // Cells twice the average box: a box covers at most four, a query looks at a handful.
  double extent = 0.0;
  for (const Box& b : boxes_) extent += std::max(b.maxX - b.minX, b.maxY - b.minY);
  const float cell = n ? std::max(static_cast<float>(2.0 * extent / static_cast<double>(n)), kMinCell) : 1.0f;
  inverseCell_ = 1.0f / cell;
  std::uint32_t buckets = 16;
  while (buckets < 2 * n) buckets *= 2;
  mask_ = buckets - 1;
  start_.assign(buckets + 1, 0u);
  if (seen_.size() < n) seen_.resize(n, 0u);

  std::size_t total = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Cells c = CellsOf(boxes_[i]);
    if (c.Count() > kMaxCellsPerBox) {
      large_.push_back(i);
      continue;
    }
    for (std::int32_t y = c.y0; y <= c.y1; ++y)
      for (std::int32_t x = c.x0; x <= c.x1; ++x) ++start_[Bucket(x, y) + 1];
    total += static_cast<std::size_t>(c.Count());
  }
  for (std::uint32_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
  items_.resize(total);
  // Filled from each bucket's end, so no second array of positions is needed.
  for (std::uint32_t i = static_cast<std::uint32_t>(n); i-- > 0;) {
    const Cells c = CellsOf(boxes_[i]);
    if (c.Count() > kMaxCellsPerBox) continue;
    for (std::int32_t y = c.y0; y <= c.y1; ++y)
      for (std::int32_t x = c.x0; x <= c.x1; ++x) items_[--start_[Bucket(x, y) + 1]] = i;
  }
  // Each bucket's end (start_[b + 1]) moved down to its beginning: shift them back by one.
  for (std::uint32_t b = 0; b < buckets; ++b) start_[b] = start_[b + 1];
  start_[buckets] = static_cast<std::uint32_t>(total);
}

}  // namespace engine
