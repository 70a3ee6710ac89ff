// The steps an open translation can be taken back by (undo) and made again
// by (redo): each step holds, for every line it changed, the line's state
// before and after it, and an import's the catalog's kept parts too. The
// history also knows which state the last Save or Export wrote, so that the
// lines an undo leaves other than written count as unsaved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/catalog.h"

// What a record's catalog entry carried, and a fuzzy translation not used.
struct TCarried {
  std::string_view fuzzy;  // in the translation's text store
  TEntryNotes notes;
  std::vector<std::string> findings;  // the checks' errors that made it fuzzy
};

// One line as a step found or left it.
struct TLineState {
  bool present = true;    // false: a line past the end, which the step added
  std::string_view text;  // in the table's bytes or the translation's text store
  std::uint8_t marks = 0;
  std::unique_ptr<TCarried> carried;  // none: the record's entry carried nothing
};

struct TLineChange {
  std::uint32_t line;
  TLineState before, after;
};

struct TUndoStep {
  std::string name;                  // "edit of line 5", for the menus
  std::vector<TLineChange> changes;  // ascending by line, one each
  std::size_t linesBefore = 0, linesAfter = 0;
  bool every = false;  // views are told every line changed (an import)
  // An import's: what the last catalog kept beside its entries, and whether
  // the lines came from a catalog, before and after it.
  std::unique_ptr<TCatalogKept> keptBefore, keptAfter;
  bool fromCatalogBefore = false, fromCatalogAfter = false;
};

class TUndoHistory {
 public:
  // Past `mostLineChanges` lines held in all its steps, the oldest steps are
  // forgotten (the last always kept): a few imports of a large table, in a
  // 32-bit program.
  static constexpr std::size_t kMostLineChanges = 3000000;
  explicit TUndoHistory(std::size_t mostLineChanges = kMostLineChanges)
      : mostLineChanges_(mostLineChanges) {}

  // Forgets every step; the state now is the one written (as opened).
  void Clear();
  // A step done: the steps undone before it can no longer be redone.
  void Push(TUndoStep step);
  const TUndoStep* ToUndo() const { return position_ == 0 ? nullptr : &steps_[position_ - 1]; }
  const TUndoStep* ToRedo() const {
    return position_ == steps_.size() ? nullptr : &steps_[position_];
  }
  std::size_t Steps() const { return steps_.size(); }
  // How many steps were ever done (pushed), none forgotten: a step done
  // since another time changes it, as no undo or redo does.
  std::size_t Made() const { return made_; }
  // How many steps an undo can take back now.
  std::size_t Done() const { return position_; }
  void StepBack() { --position_; }
  void StepForward() { ++position_; }
  // The state now is the one a Save or Export wrote.
  void Written() {
    written_ = position_;
    wroteSinceClear_ = true;
  }
  bool WroteSinceClear() const { return wroteSinceClear_; }
  // The state of `line` when last written (or opened), as the steps between
  // then and now hold it: nullptr when no step between changed it (it is as
  // it is now); `lost` when that state is no longer in the history. Looks
  // through the steps between then and now.
  const TLineState* WrittenStateOf(std::uint32_t line, bool& lost) const;

 private:
  static constexpr std::size_t kLost = ~std::size_t{0};
  std::vector<TUndoStep> steps_;
  std::size_t position_ = 0;  // steps_[0..position_) are done
  std::size_t written_ = 0;   // the position last written, or kLost
  bool wroteSinceClear_ = false;
  std::size_t mostLineChanges_;
  std::size_t lineChanges_ = 0;  // in steps_
  std::size_t made_ = 0;
};
