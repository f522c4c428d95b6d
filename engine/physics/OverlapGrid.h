#pragma once
// The broad phase of the trigger overlap measurement: a uniform grid, hashed into flat arrays, of
// the shapes' broad-phase boxes (Box2D's fat boxes, so a query finds exactly the shapes Box2D's own
// tree query would). Rebuilt from scratch for each measurement that has shapes to look around;
// its containers are reused, so once they have grown a rebuild allocates nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class OverlapGrid {
 public:
  struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
  };

  /// Starts a new grid; then Add every box (its index is the order of the calls), then Build.
  void Clear();
  void Add(const Box& box);
  void Build();
  std::size_t Size() const { return boxes_.size(); }

  /// Calls `found(index)` once for every box added that touches `box` (edges included), in no
  /// particular order.
  template <class Found>
  void Query(const Box& box, Found&& found);

 private:
  struct Cells {
    std::int32_t x0, y0, x1, y1;
    std::int64_t Count() const { return std::int64_t(x1 - x0 + 1) * (y1 - y0 + 1); }
  };
  Cells CellsOf(const Box& box) const;
  std::uint32_t Bucket(std::int32_t x, std::int32_t y) const {
    const std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return h & mask_;
  }
  static bool Touch(const Box& a, const Box& b) {
    return !(b.minX - a.maxX > 0.0f || b.minY - a.maxY > 0.0f || a.minX - b.maxX > 0.0f || a.minY - b.maxY > 0.0f);
  }

  std::vector<Box> boxes_;
  std::vector<std::uint32_t> start_;  // per bucket, where its items begin in items_ (one more at the end)
  std::vector<std::uint32_t> items_;  // box indices, bucket by bucket
  std::vector<std::uint32_t> large_;  // boxes spanning too many cells to be put in each
  std::vector<std::uint32_t> seen_;   // per box, the query that last reported it
  std::uint32_t query_ = 0;
  std::uint32_t mask_ = 0;
  float inverseCell_ = 1.0f;
};

template <class Found>
void OverlapGrid::Query(const Box& box, Found&& found) {
  if (boxes_.empty()) return;
  if (++query_ == 0) {  // the stamps wrapped: start them again
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
  const Cells cells = CellsOf(box);
  if (cells.Count() > static_cast<std::int64_t>(boxes_.size())) {
    // A query wider than the grid is full: every box is a candidate.
    for (std::uint32_t i = 0; i < boxes_.size(); ++i)
      if (Touch(box, boxes_[i])) found(i);
    return;
  }
  for (std::int32_t y = cells.y0; y <= cells.y1; ++y)
    for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
      const std::uint32_t b = Bucket(x, y);
      for (std::uint32_t k = start_[b]; k < start_[b + 1]; ++k) {
        const std::uint32_t i = items_[k];
        if (seen_[i] == query_) continue;
        seen_[i] = query_;
        if (Touch(box, boxes_[i])) found(i);
      }
    }
  for (std::uint32_t i : large_)
    if (Touch(box, boxes_[i])) found(i);
}

}  // namespace engine
