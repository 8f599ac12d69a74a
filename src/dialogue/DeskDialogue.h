// The reception desk's conversation, shared by every night's desk script. The player walks into
// the desk's volume, E starts the talk, the desk holds him still and shows one line at a time,
// and Space advances a line once a delayed YouCanSkip has granted permission.
//
// Scene keys (every desk): E_UiLocked, IsInside, Subtitle, DruboTextGB, PlayerTextGB, DruboText,
// PlayerText, subN, youCanSkip, IsDone, SpamStoper. Operations: YouCanSkip, YouCanNotSkip,
// OpenTheDoor, OpenWCDoor (not on desks without a bathroom door).
//
// Skip permission is never timed by hand: an unguarded line asks for one YouCanSkip call on
// every frame it shows and an accepted press clears the permission, so "not before the first
// line's delay, then one line per press" and "a later visit can be dismissed at once" both fall
// out of the calls still pending. Nothing may cancel them.
#pragma once

#include <span>
#include <string_view>

#include "core/FlagAt.h"
#include "core/Script.h"
#include "core/Wired.h"
#include "player/PlayerBody.h"

namespace dh {

class DeskDialogue;
using DeskAction = void (DeskDialogue::*)();

enum class Speaker { Drubo, Player };

// One line of a desk's first-visit conversation. `then` runs right after the press that
// advances past the line, before the next line shows in the same frame; a desk's own member
// goes in as static_cast<DeskAction>(&ColliderTable2::Something).
struct DeskLine {
  Speaker speaker;
  std::string_view text;
  double delay;  // of the YouCanSkip request made on every frame the line shows
  DeskAction then = nullptr;
};

// What sets one night's desk apart from the others; the rows are in DeskRows.h.
struct DeskRow {
  const BodyRow* body;  // the body the desk holds still and keeps from sprinting
  BoolFlag doNothing;
  BoolFlag speacked;
  // While this flag is up, the desk silences itself every frame (null: no such block).
  BoolFlag toiletBlock = nullptr;
  // Whether E, and holding the player still, also need the desk's DoNothing to be clear.
  bool eNeedsDoNothingClear = false;
  bool stopNeedsDoNothingClear = false;
  // The lock that OpenTheDoor clears (null: the desk opens no door).
  BoolFlag door = nullptr;
  // Another class's flag cleared first on scene start (null: none).
  BoolFlag clearedOnStart = nullptr;
  bool resetsDruboLetYou = true;
  bool hasWCDoor = true;
};

class DeskDialogue : public Script {
 public:
  Ref<Animator> E_UiLocked;
  bool IsInside = false;
  Ref<SceneObject> Subtitle;
  Ref<SceneObject> DruboTextGB;
  Ref<SceneObject> PlayerTextGB;
  Ref<TextLabel> DruboText;
  Ref<TextLabel> PlayerText;
  int subN = 0;
  bool youCanSkip = false;
  bool IsDone = false;
  bool SpamStoper = false;
  // The bathroom directions' sub-step and memory; only the first night's desk reads them, but
  // every desk's OpenWCDoor leaves them closed.
  int SpamStoper2 = 0;
  bool SpeackedABwc = false;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void YouCanSkip() { youCanSkip = true; }
  void YouCanNotSkip() { youCanSkip = false; }
  // Ends a talk: hides the subtitles, opens the night's door, shows the prompt again and lets
  // the player walk.
  virtual void OpenTheDoor();
  // The same ending, opening the bathroom door instead.
  void OpenWCDoor();

 protected:
  // Ends a talk: hides the subtitle, unlocks `lock` (if any) and lets the player go.
  void close(bool* lock);
  // `lines` is the first visit's conversation; once its last line is passed, `ending` runs in
  // the same frame.
  DeskDialogue(const DeskRow& row, std::span<const DeskLine> lines,
               DeskAction ending = &DeskDialogue::OpenTheDoor);

  // Step 1 on a later visit (the full conversation has been held): a reminder of some kind.
  virtual void laterVisit() = 0;

  void describeFrameFields(Wiring& w);
  void describeFrameOps(Wiring& w);

  bool& stopW() { return row_.body->StopW(flags()); }
  bool& canS() { return row_.body->CanS(flags()); }
  bool& doNothing() { return row_.doNothing(flags()); }
  bool& speacked() { return row_.speacked(flags()); }
  // The step after the conversation's last line, which closes it.
  int closingStep() const { return static_cast<int>(lines_.size()) + 1; }

  // An unguarded line, for reminders: shown (panel included when asked) and a YouCanSkip
  // requested. True when this frame's Space press was accepted for it.
  bool showLine(Speaker speaker, std::string_view text, double delay, bool withPanel);
  // Takes this frame's Space press if permission is there, spending the permission.
  bool acceptSkip();
  void speak(Speaker speaker, std::string_view text);
  void showGroup(Speaker speaker);
  void requestSkip(double delay) { invoke(&DeskDialogue::YouCanSkip, delay); }
  void setPrompt(bool shown);

 private:
  void runLine(int step);

  const DeskRow& row_;
  std::span<const DeskLine> lines_;
  DeskAction close_;
};

}  // namespace dh
