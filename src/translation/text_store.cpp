/*
 * Copies texts end to end into chunks reserved beforehand, opening another when the last lacks
 * room.
 */
#include "translation/text_store.h"

#include <algorithm>

std::string_view TTextStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (chunks_.empty() || chunks_.back().Capacity() - chunks_.back().size() < text.size()) {
    TBytes chunk;
    // A text of 100,000 bytes, over kChunk's 65,536, has its own size reserved.
    chunk.Reserve(std::max(kChunk, text.size()));
    chunks_.push_back(std::move(chunk));
  }
  TBytes& chunk = chunks_.back();
  const std::size_t at = chunk.size();
  chunk.Append(text);  // within the room reserved: the bytes do not move
  return chunk.View().substr(at, text.size());
}

void TTextStore::Adopt(TBytes bytes) { chunks_.push_back(std::move(bytes)); }
