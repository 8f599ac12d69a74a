#include "dialogue/DeskDialogue.h"

#include "core/Player.h"

#include "core/Wired.h"

namespace dh {

DeskDialogue::DeskDialogue(const DeskRow& row, std::span<const DeskLine> lines, DeskAction ending)
    : row_(row), lines_(lines), close_(ending) {}

void DeskDialogue::describeFrameFields(Wiring& w) {
  w.field("E_UiLocked", E_UiLocked);
  w.field("IsInside", IsInside);
  w.field("Subtitle", Subtitle);
  w.field("DruboTextGB", DruboTextGB);
  w.field("PlayerTextGB", PlayerTextGB);
  w.field("DruboText", DruboText);
  w.field("PlayerText", PlayerText);
  w.field("subN", subN);
  w.field("youCanSkip", youCanSkip);
  w.field("IsDone", IsDone);
  w.field("SpamStoper", SpamStoper);
}

void DeskDialogue::describeFrameOps(Wiring& w) {
  w.op("YouCanSkip", &DeskDialogue::YouCanSkip);
  w.op("YouCanNotSkip", &DeskDialogue::YouCanNotSkip);
  w.op("OpenTheDoor", &DeskDialogue::OpenTheDoor);
  if (row_.hasWCDoor) w.op("OpenWCDoor", &DeskDialogue::OpenWCDoor);
}

void DeskDialogue::describe(Wiring& w) {
  describeFrameFields(w);
  describeFrameOps(w);
}

void DeskDialogue::start() {
  Flags& f = flags();
  if (row_.clearedOnStart) row_.clearedOnStart(f) = false;
  if (row_.resetsDruboLetYou) f.BoxTaskManager.DruboLetYou = false;
  doNothing() = false;
  canS() = true;
  setActive(Subtitle, false);
  setActive(DruboTextGB, false);
  setActive(PlayerTextGB, false);
  speacked() = false;
  subN = 0;
  youCanSkip = false;
}

void DeskDialogue::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside || IsDone || doNothing()) return;
  setPrompt(true);
  IsInside = true;
  canS() = false;
  row_.body->NormalWalking(flags()) = true;
}

// Leaving never touches a talk under way: the player is held still during one, and a reminder
// left open simply waits for him.
void DeskDialogue::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  setPrompt(false);
  canS() = true;
}

void DeskDialogue::update() {
  if (row_.toiletBlock && row_.toiletBlock(flags())) doNothing() = true;

  const bool eAllowed = !row_.eNeedsDoNothingClear || !doNothing();
  if (input().pressed(Key::E) && IsInside && !IsDone && eAllowed) {
    setPrompt(false);
    subN = 1;
  }

  if (subN == 1) {
    const bool stopAllowed = !row_.stopNeedsDoNothingClear || !doNothing();
    if (!SpamStoper && stopAllowed) {
      stopW() = true;
      SpamStoper = true;
    }
    if (!speacked())
      runLine(1);
    else
      laterVisit();
  }

  // Each later step is tested against subN as it now stands, so a press shows the next line in
  // the same frame; the press has spent the permission, so it never passes two lines.
  for (int step = 2; step < closingStep(); ++step)
    if (subN == step) runLine(step);
  if (subN == closingStep()) (this->*close_)();
}

void DeskDialogue::runLine(int step) {
  const DeskLine& line = lines_[static_cast<size_t>(step - 1)];
  speak(line.speaker, line.text);
  showGroup(line.speaker);
  if (step == 1) {
    setActive(Subtitle, true);
    IsDone = true;
    log("intracted");
  }
  requestSkip(line.delay);
  if (acceptSkip()) {
    subN = step + 1;
    if (line.then) (this->*line.then)();
  }
}

bool DeskDialogue::showLine(Speaker speaker, std::string_view text, double delay, bool withPanel) {
  if (withPanel) setActive(Subtitle, true);
  showGroup(speaker);
  speak(speaker, text);
  requestSkip(delay);
  return acceptSkip();
}

bool DeskDialogue::acceptSkip() {
  if (!input().pressed(Key::Space) || !youCanSkip) return false;
  youCanSkip = false;
  return true;
}

void DeskDialogue::speak(Speaker speaker, std::string_view text) {
  setText(speaker == Speaker::Drubo ? DruboText : PlayerText, text);
}

void DeskDialogue::showGroup(Speaker speaker) {
  setActive(DruboTextGB, speaker == Speaker::Drubo);
  setActive(PlayerTextGB, speaker == Speaker::Player);
}

void DeskDialogue::setPrompt(bool shown) { showPrompt(E_UiLocked, shown); }

void DeskDialogue::OpenTheDoor() { close(row_.door ? &row_.door(flags()) : nullptr); }

void DeskDialogue::OpenWCDoor() {
  close(&flags().DoorWCManager.DoorIsLocked);
  SpamStoper2 = 0;
  SpeackedABwc = true;
}

// Every talk ends on one of Drubo's lines, so the player's group is already hidden.
void DeskDialogue::close(bool* lock) {
  setActive(DruboTextGB, false);
  setActive(Subtitle, false);
  if (lock) *lock = false;
  IsDone = false;
  speacked() = true;
  // The player still stands in the volume, so the prompt comes back at once.
  setPrompt(true);
  subN = 0;
  if (SpamStoper) {
    stopW() = false;
    SpamStoper = false;
  }
}

}  // namespace dh
