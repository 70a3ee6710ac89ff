// What an open translation tells the views that show it after each change:
// which of its lines changed (a range, a list, or every line), so that each
// view redraws from it instead of being told by hand after every command.
// A view connects a listener and keeps the connection; dropping the
// connection disconnects it, whichever of the two goes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct TLinesChanged {
  // Every line, and how many there are, may have changed: after an Open, an
  // import, an undo of one. Then `lines` is empty.
  bool all = false;
  // Else the lines that changed, ascending, counted from 0.
  std::vector<std::uint32_t> lines;
  // False when only their marks changed (edited, fuzzy), their texts as they were.
  bool texts = true;

  static TLinesChanged Every() { return {true, {}, true}; }
  static TLinesChanged One(std::size_t line, bool texts = true) {
    return {false, {static_cast<std::uint32_t>(line)}, texts};
  }
  bool Holds(std::size_t line) const;
  bool Empty() const { return !all && lines.empty(); }
};

using TLinesChangedListener = std::function<void(const TLinesChanged&)>;

// A listener connected to a signal; disconnects it when dropped.
class TConnection {
 public:
  TConnection() = default;
  TConnection(TConnection&&) noexcept = default;
  TConnection& operator=(TConnection&& other) noexcept {
    Disconnect();
    slots_ = std::move(other.slots_);
    id_ = other.id_;
    return *this;
  }
  ~TConnection() { Disconnect(); }
  void Disconnect() {
    if (auto slots = slots_.lock()) slots->erase(id_);
    slots_.reset();
  }

 private:
  friend class TLinesChangedSignal;
  using TSlots = std::map<std::size_t, TLinesChangedListener>;
  TConnection(std::weak_ptr<TSlots> slots, std::size_t id) : slots_(std::move(slots)), id_(id) {}
  std::weak_ptr<TSlots> slots_;
  std::size_t id_ = 0;
};

class TLinesChangedSignal {
 public:
  TLinesChangedSignal() = default;
  // A copy or a move of what holds the signal has listeners of its own: none.
  TLinesChangedSignal(const TLinesChangedSignal&) {}
  TLinesChangedSignal& operator=(const TLinesChangedSignal&) { return *this; }

  // Listeners are called in the order they were connected.
  [[nodiscard]] TConnection Connect(TLinesChangedListener listener) {
    (*slots_)[next_] = std::move(listener);
    return TConnection(slots_, next_++);
  }
  void Emit(const TLinesChanged& changed) const;

 private:
  std::shared_ptr<TConnection::TSlots> slots_ = std::make_shared<TConnection::TSlots>();
  std::size_t next_ = 0;
};
