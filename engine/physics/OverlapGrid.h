#pragma once
// The broad phase of the trigger overlap measurement: a uniform grid, hashed into buckets, of the
// shapes' broad-phase boxes (Box2D's fat boxes, so a query finds exactly the shapes Box2D's own
// tree query would). It is kept from step to step: a shape is put in when it joins the world,
// moved when its box changes and taken out when it leaves, so a step pays only for what moved.
// Its containers are reused, so once they have grown an update allocates nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class OverlapGrid {
 public:
  struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool operator==(const Box&) const = default;
  };

  /// Puts `box` in the grid as `id`, a small index the caller chooses (each in the grid once).
  void Insert(std::uint32_t id, const Box& box);
  /// The box of `id` is now `box`.
  void Move(std::uint32_t id, const Box& box);
  void Remove(std::uint32_t id);
  /// The entry `from` is known as `to` from now on (`to` is not in the grid).
  void Rename(std::uint32_t from, std::uint32_t to);
  const Box& BoxOf(std::uint32_t id) const { return entries_[id].box; }

  /// Calls `found(id)` once for every box in the grid that touches `box` (edges included), in no
  /// particular order.
  template <class Found>
  void Query(const Box& box, Found&& found);

 private:
  struct Cells {
    std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    std::int64_t Count() const { return std::int64_t(x1 - x0 + 1) * (y1 - y0 + 1); }
    bool operator==(const Cells&) const = default;
  };
  struct Entry {
    Box box;
    Cells cells;  // where it is filed; empty when it is among the large boxes
    bool in = false;
  };
  Cells CellsOf(const Box& box) const;
  std::uint32_t Bucket(std::int32_t x, std::int32_t y) const {
    const std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return h & mask_;
  }
  static bool Touch(const Box& a, const Box& b) {
    return !(b.minX - a.maxX > 0.0f || b.minY - a.maxY > 0.0f || a.minX - b.maxX > 0.0f || a.minY - b.maxY > 0.0f);
  }
  void File(std::uint32_t id);
  void Unfile(std::uint32_t id);
  /// Cells of a size fitting the boxes now in the grid, and enough buckets for them.
  void Rebuild();

  std::vector<Entry> entries_;                     // by id
  std::vector<std::vector<std::uint32_t>> buckets_;  // ids filed in each bucket
  std::vector<std::uint32_t> large_;               // boxes spanning too many cells to be filed in each
  std::vector<std::uint32_t> seen_;                // per id, the query that last reported it
  std::size_t size_ = 0;
  std::size_t builtFor_ = 0;  // how many boxes the cell size and bucket count were chosen for
  std::uint32_t query_ = 0;
  std::uint32_t mask_ = 0;
  float inverseCell_ = 1.0f;
};

template <class Found>
void OverlapGrid::Query(const Box& box, Found&& found) {
  if (size_ == 0) return;
  if (++query_ == 0) {  // the stamps wrapped: start them again
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
  const Cells cells = CellsOf(box);
  if (cells.Count() > static_cast<std::int64_t>(buckets_.size())) {
    // A query wider than the grid is full: every box is a candidate.
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].in && Touch(box, entries_[i].box)) found(i);
    return;
  }
  for (std::int32_t y = cells.y0; y <= cells.y1; ++y)
    for (std::int32_t x = cells.x0; x <= cells.x1; ++x)
      for (const std::uint32_t i : buckets_[Bucket(x, y)]) {
        if (seen_[i] == query_) continue;
        seen_[i] = query_;
        if (Touch(box, entries_[i].box)) found(i);
      }
  for (const std::uint32_t i : large_)
    if (Touch(box, entries_[i].box)) found(i);
}

}  // namespace engine
