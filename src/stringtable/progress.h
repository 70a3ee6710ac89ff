// How the reader and the writer report their progress: a bar with a range and a
// position, and the window's update operation, which shows pending changes at
// once. The GUI passes its progress bar; tools and tests pass their own.
#pragma once

#include <cstdint>

class TProgress {
 public:
  virtual ~TProgress() = default;
  virtual void SetRange(std::uint32_t maximum) = 0;  // range 0 .. maximum
  virtual std::uint32_t Position() = 0;
  virtual void SetPosition(std::uint32_t position) = 0;
  virtual void Update() = 0;

  // One step forward, shown at once.
  void Step() {
    SetPosition(Position() + 1);
    Update();
  }
};

// For callers that show no progress.
class TNoProgress final : public TProgress {
 public:
  void SetRange(std::uint32_t) override {}
  std::uint32_t Position() override { return 0; }
  void SetPosition(std::uint32_t) override {}
  void Update() override {}
};
