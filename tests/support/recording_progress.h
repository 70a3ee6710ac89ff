// A progress that records how it was driven, to check how the reader and the
// writer move the bar.
#pragma once

#include <algorithm>
#include <cstdint>

#include "stringtable/progress.h"

class RecordingProgress : public TProgress {
 public:
  void SetRange(std::uint32_t maximum) override { range = maximum; }
  std::uint32_t Position() override { return position; }
  void SetPosition(std::uint32_t p) override {
    position = p;
    highest = std::max(highest, p);
  }
  void Update() override { ++updates; }

  std::uint32_t range = 0, position = 7, highest = 0, updates = 0;
};
