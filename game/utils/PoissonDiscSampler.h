#pragma once
// Bridson's Poisson-disc sampling of the rectangle [0, width) x [0, height): points at least
// radius apart, produced one at a time, so a caller pays only for the points it takes.
#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"

namespace VantleUtils {

class PoissonDiscSampler final {
 public:
  struct GridPos {
    int x = 0;
    int y = 0;
    GridPos(engine::Vec2 point, float cellSize)
        : x(static_cast<int>(point.x / cellSize)), y(static_cast<int>(point.y / cellSize)) {}
  };

  // A single pass over the samples: an input range whose iterator runs the algorithm up to the
  // next accepted point each time it is advanced. Valid while its sampler lives; begin() once.
  class SampleRange {
   public:
    class Iterator {
     public:
      using value_type = engine::Vec2;
      using difference_type = std::ptrdiff_t;
      using iterator_concept = std::input_iterator_tag;

      Iterator() = default;
      const engine::Vec2& operator*() const { return *current_; }
      const engine::Vec2* operator->() const { return &*current_; }
      Iterator& operator++() {
        current_ = sampler_->NextSample();
        return *this;
      }
      void operator++(int) { ++*this; }
      friend bool operator==(const Iterator& it, std::default_sentinel_t) { return !it.current_.has_value(); }

     private:
      friend class SampleRange;
      explicit Iterator(PoissonDiscSampler* sampler) : sampler_(sampler), current_(sampler->NextSample()) {}
      PoissonDiscSampler* sampler_ = nullptr;
      std::optional<engine::Vec2> current_;
    };

    [[nodiscard]] Iterator begin() { return Iterator(sampler_); }
    [[nodiscard]] std::default_sentinel_t end() const { return {}; }

   private:
    friend class PoissonDiscSampler;
    explicit SampleRange(PoissonDiscSampler* sampler) : sampler_(sampler) {}
    PoissonDiscSampler* sampler_;
  };

  // width, height and radius must be positive and finite; otherwise an error is logged and the
  // sampler yields no points.
  PoissonDiscSampler(float width, float height, float radius);
  PoissonDiscSampler(const PoissonDiscSampler&) = delete;
  PoissonDiscSampler& operator=(const PoissonDiscSampler&) = delete;

  // A new pass: it starts with a fresh random first point (not tested against earlier passes) and
  // continues from the grid and active list that earlier passes left. Random numbers come from the
  // shared source (engine::Random).
  [[nodiscard]] SampleRange Samples();

  [[nodiscard]] int GridColumns() const { return columns_; }
  [[nodiscard]] int GridRows() const { return rows_; }
  [[nodiscard]] float CellSize() const { return cellSize; }

 private:
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };

  std::optional<engine::Vec2> NextSample();
  [[nodiscard]] bool IsFarEnough(engine::Vec2 sample) const;
  engine::Vec2 AddSample(engine::Vec2 sample);
  // Cell index of a point, clamped into the grid: a point just below the far edge can divide to
  // exactly the cell count.
  [[nodiscard]] size_t CellIndex(GridPos g) const;

  static constexpr int k = 30;
  Rect rect;
  float radius2 = 0;
  float cellSize = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<engine::Vec2> grid;  // cell [column, row] at row * columns_ + column, rows contiguous
  std::vector<engine::Vec2> activeSamples;
  bool firstPending_ = false;
};

}  // namespace VantleUtils
