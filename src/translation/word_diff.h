// The words that differ between two versions of a text, marked in the text as
// wdiff marks them: "Iron [-sword-]{+swords+}". Words are runs of letters and
// digits (every byte from 0x80 counts as a letter, so UTF-8 and the code pages
// alike keep their words whole); each other character is a word of its own,
// and a run of white space one too, so a changed comma marks only the comma.
#pragma once

#include <string>
#include <string_view>

// `newer` with what `older` had instead marked: a run of removed words as
// [-...-], a run of added ones as {+...+}, the removed first; the white space
// that begins both runs stands before the marks. Equal texts come back unmarked.
std::string MarkedWordDiff(std::string_view older, std::string_view newer);
