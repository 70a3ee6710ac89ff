// A small table as the game has them: English names of items, quest texts
// (one of them long), lines of dialog with format codes and the buttons, with
// Russian translations of some, a few of them fuzzy, one of them faulty: for
// the translation view's tests and its screenshot.
#pragma once

#include <string>
#include <vector>

#include "support/cmp_builder.h"

struct TGameLine {
  const char* english;
  const char* russian;  // UTF-8; nullptr: untranslated
  bool fuzzy = false;
};

inline const std::vector<TGameLine>& GameLines() {
  static const std::vector<TGameLine> lines = {
      {"Iron sword", "Железный меч"},
      {"Silver amulet of the moon", "Серебряный амулет луны"},
      {"Potion of healing", "Зелье лечения"},
      {"Scroll of fire", nullptr},
      {"Cursed ring", "Проклятое кольцо", true},
      {"The old lighthouse keeper has not been seen since the storm. His lantern still burns "
       "at night, but nobody climbs the stairs any more. Travel to the cliffs north of Kelmaris, "
       "find out what happened to him and bring back his journal, if it survived. The "
       "fishermen say that the rocks below the tower are full of wrecks, and that something "
       "moves in the water when the tide is low. Take a torch, a rope and a friend you trust; "
       "and whatever you hear from the top of the tower, do not answer it.",
       nullptr},
      {"You found %d gold coins.", "Вы нашли %d золотых монет."},
      {"%s joins your party.", "%s присоединяется к отряду."},
      {"Welcome to the market of Kelmaris, traveller!", nullptr},
      {"The gate is locked. You need the %s to open it.", "Ворота заперты."},
      {"Not enough mana.", "Не хватает маны."},
      {"Quest completed: %s", nullptr},
      {"Bring five wolf pelts to the tanner in the lower town.", nullptr},
      {"Ancient shield", "Древний щит"},
      {"Heavy armour", nullptr},
      {"Your inventory is full.", "Инвентарь полон.", true},
      {"Do you really want to leave the guild?", nullptr},
      {"Yes", "Да"},
      {"No", "Нет"},
      {"Cancel", "Отмена"},
      {"Save game", nullptr},
      {"Load game", nullptr},
      {"The dragon is asleep. Walk quietly.", nullptr},
      {"Lantern", "Фонарь"},
  };
  return lines;
}

// The table, each text in its record after one kept word.
inline std::string GameTableBytes() {
  std::vector<std::string> texts;
  for (const TGameLine& line : GameLines()) texts.emplace_back(line.english);
  return TableOf(texts);
}

// A PO file of the translations, fuzzy ones marked so.
inline std::string GamePo() {
  std::string po =
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Language: ru\\n\"\n\n";
  for (const TGameLine& line : GameLines()) {
    if (line.russian == nullptr) continue;
    if (line.fuzzy) po += "#, fuzzy\n";
    po += std::string("msgid \"") + line.english + "\"\nmsgstr \"" + line.russian + "\"\n\n";
  }
  return po;
}
