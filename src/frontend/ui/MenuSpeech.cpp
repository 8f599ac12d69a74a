/*
 * Turns a focused label and its shown value into a list of short words and steps through that list
 * on a clock the caller supplies. `focus` builds the list through `valueWords` whenever the text
 * changes, and `current` moves along it as clip lengths run out. `menuVocabulary` lists number
 * words and key names through the same spellings, so a clip made for an entry matches what is
 * later asked for.
 */
#include "frontend/ui/MenuSpeech.h"

#include <cctype>

#include "frontend/ui/Bindings.h"
#include "frontend/ui/OptionsMenu.h"

namespace dh::frontend {

namespace {

// A number as the words it is read from: up to nineteen, the tens, "hundred" ("123": 1
// hundred 20 3), so a handful of clips reads every value a menu shows.
void numberWords(long n, std::vector<std::string>& words) {
  // Recursion reads the hundreds as a number of their own: 1250 gives 12 hundred 50.
  if (n >= 100) {
    numberWords(n / 100, words);
    words.emplace_back("hundred");
    n %= 100;
    // Without this return 200 would read as 2 hundred 0.
    if (n == 0) return;
  }
  if (n >= 20) {
    words.push_back(std::to_string(n / 10 * 10));
    if (n % 10) words.push_back(std::to_string(n % 10));
    return;
  }
  words.push_back(std::to_string(n));
}

// A key named by its sign is read by the sign's name ("Keypad +": Keypad plus).
std::string spoken(std::string text) {
  static constexpr std::pair<char, const char*> kSigns[] = {
      {'-', "minus"},      {'=', "equals"},    {'[', "left bracket"}, {']', "right bracket"},
      {'\\', "backslash"}, {';', "semicolon"}, {'\'', "apostrophe"},  {'`', "backtick"},
      {',', "comma"},      {'.', "period"},    {'/', "slash"},        {'*', "times"},
      {'+', "plus"}};
  std::string out;
  for (char c : text) {
    const char* word = nullptr;
    for (auto [sign, name] : kSigns)
      if (c == sign) word = name;
    out += word ? word : std::string(1, c);
  }
  return out;
}

}  // namespace

std::vector<std::string> valueWords(const std::string& value) {
  if (value.empty()) return {};
  std::string digits = value;
  std::string unit;
  if (digits.size() > 1 && digits.back() == '%') {
    digits.pop_back();
    unit = "percent";
  } else if (digits.size() > 2 && digits.compare(digits.size() - 2, 2, "\u00b0") == 0) {
    // The degree sign is two bytes in UTF-8, so two chars are cut.
    digits.resize(digits.size() - 2);
    unit = "degrees";
  }
  const bool negative = !digits.empty() && digits[0] == '-';
  const std::string number = negative ? digits.substr(1) : digits;
  // Six digits at most keep `std::stol` within a long. A lone "-" leaves no digits and is read as
  // text.
  bool isNumber = !number.empty() && number.size() <= 6;
  for (char c : number) isNumber = isNumber && std::isdigit(static_cast<unsigned char>(c));
  // The original value goes in whole, unit included, as one entry.
  if (!isNumber) return {spoken(value)};
  std::vector<std::string> words;
  if (negative) words.push_back("minus");
  numberWords(std::stol(number), words);
  if (!unit.empty()) words.push_back(unit);
  return words;
}

std::vector<std::string> menuVocabulary() {
  std::vector<std::string> out = OptionsMenu::spokenLabels();
  for (const char* w : {"on", "off", "percent", "degrees", "minus", "hundred"}) out.push_back(w);
  for (int n = 0; n < 20; ++n) out.push_back(std::to_string(n));
  for (int n = 20; n < 100; n += 10) out.push_back(std::to_string(n));
  // Names pass through `spoken`, as they do in `valueWords`, so both sides hold the same string.
  for (int k = 0; k <= static_cast<int>(PhysicalKey::RightGui); ++k) {
    const std::string_view name = keyName(static_cast<PhysicalKey>(k));
    if (!name.empty() && name != keyName(PhysicalKey::Other))
      out.push_back(spoken(std::string(name)));
  }
  for (int b = 0; b < static_cast<int>(PadButton::Other); ++b)
    out.emplace_back(buttonName(static_cast<PadButton>(b)));
  return out;
}

void MenuReader::focus(const std::string& label, const std::string& value, double now) {
  // The value is part of the comparison, so moving a slider restarts the reading, while repeated
  // calls with the same text change nothing.
  const std::string said = label.empty() ? std::string() : label + "\n" + value;
  if (said == said_) return;
  said_ = said;
  words_.clear();
  if (!label.empty()) {
    words_.push_back(label);
    for (std::string& w : valueWords(value)) words_.push_back(std::move(w));
  }
  at_ = 0;
  started_ = now;
  ++serial_;
}

std::string MenuReader::current(double now,
                                const std::function<double(const std::string&)>& seconds) {
  // Past the words whose time is up, and those with no clip at all.
  while (at_ < words_.size()) {
    const double length = seconds(words_[at_]);
    if (length > 0 && now < started_ + length) break;
    // The start moves by the clip's length, not to `now`, so a late call catches up. With clips of
    // 0.5 and 0.4 started at 10, a call at 10.7 drops the first and returns the second, which
    // lasts until 10.9.
    started_ += length;
    ++at_;
    ++serial_;
  }
  return at_ < words_.size() ? words_[at_] : std::string();
}

}  // namespace dh::frontend
