// Menus read aloud: the focused button or row and its value, spoken as the focus moves, from
// clips the build makes of the menus' own words (src/voices, `dh_menu_texts`). A value is read
// from a small set of words: numbers, "percent", "degrees", "minus", "on", "off", and the names
// of keys and buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Ref.h"

namespace dh::frontend {

// The words a shown value is read as: "80%" → 80 percent, "60°" → 60 degrees, "-3" → minus 3,
// "125%" → 1 hundred 20 5 percent; "on", "off" and a key's name as they are (a key named by its
// sign by the sign's name: "Keypad +", Keypad plus); nothing for an empty value.
std::vector<std::string> valueWords(const std::string& value);

// Every fixed text the menus of the front end may speak, and every word a value is read from:
// the options' rows and buttons, the Controls screen's actions, keys and buttons, on and off,
// the words of numbers. Scene menus' labels (the pause screen, the consent question) come from
// the scene files.
std::vector<std::string> menuVocabulary();

// Reads the focus: a change of what is focused (or of its value) starts its words again from
// the first; each word follows when the one before has been spoken.
class MenuReader {
 public:
  // `label` empty: nothing is focused, and nothing more is said.
  void focus(const std::string& label, const std::string& value, double now);
  // The word to speak now, given how long each word's clip lasts (0 for a word without one,
  // which is passed over); empty when done. `serial` changes whenever a new word starts.
  std::string current(double now, const std::function<double(const std::string&)>& seconds);
  unsigned serial() const { return serial_; }
  const std::shared_ptr<Lifetime>& life() const { return life_; }

 private:
  std::string said_;
  std::vector<std::string> words_;
  double started_ = 0;
  size_t at_ = 0;  // the word being spoken
  unsigned serial_ = 0;
  std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

}  // namespace dh::frontend
