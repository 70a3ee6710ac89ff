// The main window's progress bar as the reader and the writer drive it: every
// step goes through the window's update operation, which shows it at most once
// per frame.
#pragma once

#include "app/gui.h"
#include "stringtable/progress.h"

class TBarProgress final : public TProgress {
 public:
  explicit TBarProgress(TProgressBar& bar) : bar_(bar) {}

  void SetRange(std::uint32_t maximum) override { bar_.SetRange(maximum); }
  std::uint32_t Position() override { return bar_.Position(); }
  void SetPosition(std::uint32_t position) override { bar_.SetPosition(position); }
  void Update() override { bar_.Form().Update(); }

 private:
  TProgressBar& bar_;
};
