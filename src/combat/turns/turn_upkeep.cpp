/*
 * Runs the start-of-turn upkeep for one creature as a resumable sequence of steps: expired
 * conditions, acid, a held pin, bleeding, regeneration, the can't-act tests and the magic areas
 * under the creature. Each step is marked in TurnStepDone before or as it runs, and any step that
 * shows something queues one event in CombatEvents[0], starts playback and returns kShowing.
 * Calling RunTurnUpkeep again after the playback resumes at the first unmarked step. When no step
 * has more to show, it checks for the end of combat, reports a lost turn, or sets the action
 * budget with SetTurnBudget and returns kDone.
 */
#include "combat/turns/turn_upkeep.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/actions/combat_actions.h"
#include "rules/creature_forms.h"
#include "combat/actions/displacement.h"
#include "state/fighter_slots.h"
#include "rules/area_conditions.h"
#include "combat/turns/combat_cycle.h"
#include "rules/combat_roll_log.h"
#include "map/fighter_tests.h"
#include "combat/turns/turn_routines.h"
#include "engine/frame.h"
#include "engine/message_log.h"
#include "engine/random.h"
#include "map/square_grids.h"
#include "rules/dice.h"
#include "rules/breakdown_sources.h"
#include "rules/conditions.h"
#include "rules/creature_record.h"
#include "rules/modifier_list.h"
#include "rules/recompute_creature.h"
#include "state/combat_events.h"
#include "state/game_screen_words.h"
#include "engine/game_speeds.h"
#include "state/camera.h"
#include "state/map_view_state.h"
#include "map/map_view.h"

// One flag per upkeep step. A set flag makes RunTurnUpkeep skip that step, so each call picks up
// after the last step that showed something. Only ResetTurnUpkeepState clears the flags.
uint8_t TurnStepDone[kTurnSteps] = {};
// TurnLost is an element of the same array, so the reset clears it along with the step flags, and
// any step can set it to end the turn.
uint8_t& TurnLost = TurnStepDone[kStepTurnLost];

// Must run before each new turn's upkeep; otherwise steps done for the previous turn stay skipped.
void ResetTurnUpkeepState() {
  for (uint8_t& b : TurnStepDone) b = 0;
}

namespace {

// Sound ids and help topics are passed unchanged to the queued events and roll lists.
constexpr int32_t kSoundEffect = 38;
constexpr int32_t kSoundCantAct = 35;
constexpr int32_t kSoundAcid = 50;
constexpr int32_t kSoundBleeding = 42;
constexpr int32_t kSoundRegeneration = 41;
constexpr int32_t kSoundFire = 48;
constexpr int32_t kAcidHelp = 61068;
constexpr int32_t kBrazierHelp = 62023;
constexpr int32_t kWallOfFireHelp = 51054;
// Conditions with ids from here upward get one more name character in the lost-effect text.
constexpr uint32_t kFirstLongNamedCondition = 171;
// A polymorph condition whose value equals this needs room for the natural footprint before it may
// end.
constexpr int32_t kPolymorphLargeForm = 42;
// A sense word equal to this value restricts the creature to a single action each turn in
// SetTurnBudget.
constexpr int kSenseOncePerTurn = 8;

// These shorthands index Creatures and read conditions without any range check, so callers must
// pass a valid creature id.
CreatureRecord& Rec(int c) { return Creatures[c]; }
const char* Name(int c) { return Creatures[c].name; }
bool Has(int c, uint32_t id) { return FindCondition(c, id) >= 0; }

bool Done(TurnStep step) { return TurnStepDone[step] != 0; }
void MarkDone(TurnStep step) { TurnStepDone[step] = 1; }

// Only slot 0 is ever written, and it is reset first, so a second call within the same step
// replaces the first event.
void QueueEvent(int creature, int32_t type, int32_t value, int32_t sound) {
  CombatEvent& e = CombatEvents[0];
  e = CombatEvent{};
  e.type = type;
  e.value = value;
  e.creature = creature;
  e.sound = sound;
}

// Points playback at the creature, gives it one event's worth of frames and scrolls the view to
// it. Every showing step returns this kShowing so that the caller waits before resuming the
// upkeep.
UpkeepResult StartPlayback(int creature) {
  PlaybackCreature = creature;
  PlaybackFramesLeft = FramesPerEvent;
  ScrollTo(creature, -1, -1);
  return UpkeepResult::kShowing;
}

// --- Expired conditions ------------------------------------------------------

void LostEffectText(int creature, uint32_t id) {
  // "Lost effect (" is 13 characters. With at most 15 name characters, the closing bracket and the
  // terminator, the text needs 30 bytes, so it fits in 32.
  char text[32];
  if (id < kFirstLongNamedCondition)
    std::snprintf(text, sizeof text, "Lost effect (%.14s)", ConditionName(id));
  else
    std::snprintf(text, sizeof text, "Lost effect (%.15s)", ConditionName(id));
  ShowFloatingText(creature, text);
}

// Room for the natural form's footprint; false when it cannot be made.
bool MakeRoomForNaturalForm(int creature, bool onlyWhenLarger) {
  const CreatureRecord& c = Rec(creature);
  const int slot = c.fighterSlot;
  // A creature with no valid fighter slot has no saved form to check, so it counts as having room.
  if (slot < 0 || slot >= kFighterSlots) return true;
  const SavedNaturalForm& form = FighterSlots[slot].savedForm;
  const int w = form.footprintWidth[0], h = form.footprintHeight[0];
  // A saved footprint under 1 by 1 means there is nothing to restore.
  if (w < 1 || h < 1) return true;
  const bool differs = w != c.footprintWidth.current || h != c.footprintHeight.current;
  const bool larger = w > c.footprintWidth.current || h > c.footprintHeight.current;
  // Suppose the saved form is 2 by 2 and the current footprint is 1 by 1. Then the form is larger
  // and differs, and both modes go on to NudgeOrDisplace. If the saved form is 1 by 1 and the
  // current one is 2 by 2, only the mode that checks any difference moves the creature.
  if (!(onlyWhenLarger ? larger : differs)) return true;
  return NudgeOrDisplace(creature, w, h);
}

// Clears the expired entry (when an ending routine has not already taken it)
// and closes the gap.
void ClearExpiredEntry(int creature, int index, uint32_t id) {
  ConditionEntry& e = Rec(creature).conditions[index];
  // An ending routine may already have removed or replaced this slot. Only an entry that still has
  // the same id and is still expired is wiped, and the list is always compacted.
  if (e.id == id && e.duration <= 0) e = ConditionEntry{};
  CompactConditions(creature);
}

// Ends the first expired conditions; kShowing while an ending is announced.
bool EndExpiredConditions(int creature, UpkeepResult* result) {
  ConditionEntry* list = Rec(creature).conditions;
  // Checks the slots in order and returns at the first ending it announces, so each call ends at
  // most one announced condition. The step repeats on later calls until a full pass finds none.
  for (int i = 0; i < kConditionSlots; ++i) {
    const ConditionEntry e = list[i];
    // Ids outside 1 to kLastConditionId and entries with time left are skipped.
    if (e.id < 1 || e.id > static_cast<uint32_t>(kLastConditionId) || e.duration > 0) continue;
    switch (e.id) {
      case kCondSummonedCreature:
        // A summoned creature leaves the fight instead of losing the effect. It returns before
        // ClearExpiredEntry, and the step stays unmarked.
        Rec(creature).hitPoints = 0;
        QueueEvent(creature, kEventFormEnds, 0, kSoundEffect);
        *result = StartPlayback(creature);
        RemoveFromCombat(creature, -1);
        RecomputeCreature(creature, 0);
        return true;
      case kCondIronBody:
        EndIronBody(creature);
        QueueEvent(creature, kEventFormEnds, 0, kSoundEffect);
        break;
      case kCondTransformation:
        RemoveCondition(creature, kCondTransformation);
        RecomputeCreature(creature, 0);
        break;
      case kCondPolymorphed:
        // If there is no room for the natural form, the polymorph is kept with one turn left, and
        // the scan moves on to the next slot.
        if (e.value == kPolymorphLargeForm && !MakeRoomForNaturalForm(creature, true)) {
          list[i].duration = 1;  // tried again next turn
          continue;
        }
        EndPolymorph(creature);
        QueueEvent(creature, kEventFormEnds, 0, kSoundEffect);
        break;
      case kCondEnlarged:
      case kCondRighteousMight:
        QueueEvent(creature, kEventShrink, 0, 0);
        ReduceCarriedItems(creature);
        break;
      case kCondReduced:
        // A reduced creature needs room whenever its natural footprint differs in any direction,
        // not only when it is larger.
        if (!MakeRoomForNaturalForm(creature, false)) {
          list[i].duration = 1;
          continue;
        }
        QueueEvent(creature, kEventGrow, 0, 0);
        EnlargeCarriedItems(creature);
        break;
      default:
        break;
    }
    ClearExpiredEntry(creature, i, e.id);
    // Entries laid by a magic area end silently, without text, log or playback, and the scan
    // carries on.
    if (e.source == kSourceMagicArea) {
      --i;  // the entries behind have moved up one place
      continue;
    }
    // Every other ending shows floating text, except the lowered-AC charge. Spell-sourced endings
    // also write a log line.
    if (e.id != kCondLoweredAcCharge) LostEffectText(creature, e.id);
    if (e.source == kSourceSpell) LogMessage("\xA3%s\xA3 loses effect: \xA3%.15s\xA3.\r\r", Name(creature), ConditionName(e.id));
    // These four conditions release the creature's grapple on friends when they end.
    if (e.id == kCondConfused || e.id == kCondInsane || e.id == kCondDominated || e.id == kCondControlled)
      ReleaseFriendlyGrapple(creature);
    // If no case queued an event of its own, a freed event is shown so that the ending still
    // plays.
    if (IsEmptyCombatEvent(CombatEvents[0])) QueueEvent(creature, kEventFreed, 0, kSoundEffect);
    *result = StartPlayback(creature);
    RecomputeCreature(creature, 0);
    return true;
  }
  // Reached only when a full pass found nothing to announce. Marking the step is what stops the
  // scan from repeating on the next call.
  MarkDone(kStepExpiredConditions);
  RecomputeCreature(creature, 0);
  return false;
}

// --- Damage and healing over time -------------------------------------------

UpkeepResult TakeDamage(int creature, int damage, int32_t event, int32_t sound) {
  // The caller has already lowered the hit points. Every damage event also runs RemoveFromCombat
  // and a recompute, whatever hit points remain.
  QueueEvent(creature, event, damage, sound);
  const UpkeepResult r = StartPlayback(creature);
  RemoveFromCombat(creature, -1);
  RecomputeCreature(creature, 0);
  return r;
}

void StartRollList(ModifierList& list, const char* caption, int32_t help) {
  InitModifierList(&list);
  // The caption is truncated to fit list.caption.
  std::snprintf(list.caption, sizeof list.caption, "%s", caption);
  list.helpTopic = help;
}

UpkeepResult AcidBurns(int creature, const ConditionEntry& acid) {
  ModifierList list;
  StartRollList(list, "Acid Burns Damage", kAcidHelp);
  // While DiceRollList points at list, the dice land in list. That is why list.total already holds
  // the roll on the following lines.
  DiceRollList = &list;
  // A value of 1 makes the damage a fixed 4. A value of 2 rolls and then adds half the roll. For
  // example, a roll of 3 gains 1, for 4.
  if (acid.value == 1) {
    AddModifier(4, &list, kSrcMetamagicMaximise);
  } else {
    RollDice(4, 1, 0, 0);
    if (acid.value == 2) AddModifier(list.total / 2, &list, kSrcMetamagicEmpower);
  }
  DiceRollList = nullptr;
  // The immunity code changes the total after the roll. With a total of 4: a weakness adds 2 for
  // 6, a serious weakness adds 4 for 8, and a resistance subtracts 2 for 2.
  const int code = ImmunityCodeOf(Rec(creature), kImmAcid);
  if (code == kImmunityWeakness) AddModifier(list.total / 2, &list, kSrcRacialWeaknessAcid);
  if (code == kImmunitySeriousWeakness) AddModifier(list.total, &list, kSrcSeriousWeaknessAcid);
  if (code == kImmunityResistance) AddModifier(-(list.total / 2), &list, kSrcResistanceAcid);
  const int damage = list.total;
  Rec(creature).hitPoints -= damage;
  const int index = StoreCombatRoll(list);
  LogMessage("\xA3%s\xA3 loses @%i|%.2i@ hit points.\r\r", Name(creature), damage, index);
  return TakeDamage(creature, damage, kEventAcidDamage, kSoundAcid);
}

// A Grappling fighter's pin ends at the start of its turn.
bool ReleasePin(int creature, UpkeepResult* result) {
  const int grappling = FindCondition(creature, kCondGrappling);
  if (grappling < 0) return false;
  // The Grappling entry's value holds the id of the creature being held.
  const int held = Rec(creature).conditions[grappling].value;
  // Returns false when the held creature is gone or no longer pinned, so the upkeep goes on to the
  // bleeding step.
  if (!IsValidCreature(held) || !Has(held, kCondPinned)) return false;
  RemoveCondition(held, kCondPinned);
  LostEffectText(held, kCondPinned);
  QueueEvent(held, kEventFreed, 0, kSoundEffect);
  *result = StartPlayback(held);
  RecomputeCreature(held, 0);
  return true;
}

// The amount lost is the Bleeding condition's value as stored; nothing is rolled.
UpkeepResult Bleed(int creature, int32_t amount) {
  Rec(creature).hitPoints -= amount;
  LogMessage("@BLEEDING@: \xA3%s\xA3 loses \xA3%i\xA3 @HP@.\r\r", Name(creature), amount);
  return TakeDamage(creature, amount, kEventBleedingDamage, kSoundBleeding);
}

bool Regenerate(int creature, UpkeepResult* result) {
  CreatureRecord& c = Rec(creature);
  const int32_t rate = c.special[kSpecialRegeneration];
  // Nothing happens without a positive rate or while hit points are at or above the maximum.
  if (rate <= 0 || c.hitPoints >= c.maxHitPoints) return false;
  // The gain is capped at the hit points missing. With a rate of 5 at 18 of 20, the gain is 2.
  const int gain = std::min(rate, c.maxHitPoints - c.hitPoints);
  c.hitPoints += gain;
  LogMessage("@REGENERATION@ : \xA3%s\xA3 recovers \xA3%i\xA3 hit points.\r\r", c.name, gain);
  QueueEvent(creature, kEventHealed, gain, kSoundRegeneration);
  *result = StartPlayback(creature);
  RecomputeCreature(creature, 0);
  return true;
}

// --- Conditions that forbid acting ------------------------------------------

struct CantActTest {
  // One row per condition that costs the whole turn. The row holds its own step flag, the
  // condition, the floating text and the log format.
  TurnStep step;
  uint32_t condition;
  const char* text;
  const char* line;
};
// The rows are tested in this order, and the first one found ends the tests for this call.
constexpr CantActTest kCantAct[] = {
    {kStepSleeping, kCondSleeping, "Cant Act (Sleeping)", "\xA3%s\xA3 is @SLEEPING@ and can't act.\r\r"},
    {kStepStunned, kCondStunned, "Cant Act (Stunned)", "\xA3%s\xA3 is @STUNNED@ and can't act.\r\r"},
    {kStepCowering, kCondCowering, "Cant Act (Cowering)", "\xA3%s\xA3 is @COWERING@ and can't act.\r\r"},
    {kStepDazed, kCondDazed, "Cant Act (Dazed)", "\xA3%s\xA3 is @DAZED@ and can't act.\r\r"},
    {kStepCursed, kCondCursed, "Cant Act (Cursed)", "\xA3%s\xA3 is @CURSED@ and can't act.\r\r"},
};

bool IsConfusedOrInsane(int creature) { return FindAnyCondition(creature, kCondConfused, kCondInsane) >= 0; }

UpkeepResult LoseTurnShowing(int creature, const char* text) {
  // Sets TurnLost, so that once every remaining step has run, RunTurnUpkeep returns kTurnLost
  // instead of setting a budget.
  TurnLost = 1;
  ShowFloatingText(creature, text);
  QueueEvent(creature, 0, 0, kSoundCantAct);
  return StartPlayback(creature);
}

// The can't-act tests in their order; true while a lost turn is shown.
bool TestCantAct(int creature, UpkeepResult* result) {
  for (const CantActTest& t : kCantAct) {
    // Each row is marked before its condition is tested, so the same row never fires twice in one
    // upkeep.
    if (Done(t.step)) continue;
    MarkDone(t.step);
    if (!Has(creature, t.condition)) continue;
    // A curse costs the turn only when RandomUpTo(1) returns 1. Otherwise the row is passed over
    // for this turn.
    if (t.condition == kCondCursed && RandomUpTo(1) != 1) continue;
    LogMessage(t.line, Name(creature));
    *result = LoseTurnShowing(creature, t.text);
    return true;
  }
  if (!Done(kStepConfused)) {
    MarkDone(kStepConfused);
    // The roll is read from CombatAction, not rolled here. A confused or insane creature with a
    // roll from 21 to 50 loses the turn.
    const int roll = CombatAction.confusionRoll;
    if (IsConfusedOrInsane(creature) && roll >= 21 && roll <= 50) {
      *result = LoseTurnShowing(creature, "Cant Act (Confused)");
      return true;
    }
  }
  if (!Done(kStepSurprised)) {
    MarkDone(kStepSurprised);
    // Surprise sets TurnLost without floating text or playback. It removes the condition, so it
    // costs only one turn.
    if (Has(creature, kCondSurprised)) {
      TurnLost = 1;
      LogMessage("\xA3%s\xA3 is @SURPRISED@ and can't act.\r\r", Name(creature));
      RemoveCondition(creature, kCondSurprised);
    }
  }
  return false;
}

// --- Magic areas under the fighter -------------------------------------------

// Why darkness does not blind the creature (debug mode only).
void TraceSightReason(int creature) {
  // Logs only when DebugMode is exactly 1.
  if (DebugMode != 1) return;
  const CreatureRecord& c = Rec(creature);
  const int eyes = ImmunityCodeOf(c, kImmEyes);
  // The reasons are checked in a fixed order: sightless first, then eye immunity code 1, then a
  // sight-blocking condition already present, else the remaining case.
  if (c.sightless == 1)
    LogMessage("Darkvision\r");
  else if (eyes == 1)
    LogMessage("%s - Immunity Eyes: %i\r", c.name, eyes);
  else if (Has(creature, kCondCantSee) || Has(creature, kCondBlinded))
    LogMessage("Already has effects\r");
  else
    LogMessage("Can see through invisible\r");
}

bool DarknessStep(int creature, UpkeepResult* result) {
  // Spell-sourced illumination is stripped. The count returned tells whether anything was actually
  // lost.
  const bool illuminationLost = RemoveConditionIdFromSource(creature, kCondIlluminating, kSourceSpell) > 0;
  bool blinded = false;
  if (IsSightDependent(creature, 1)) {
    AddCondition(creature, kCondCantSee, 1, 0, kSourceMagicArea, 0);
    LogMessage("\xA3%s\xA3 is @UNABLE_TO_SEE@ anything.\r", Name(creature));
    blinded = true;
  } else {
    TraceSightReason(creature);
  }
  bool concealed = false;
  // Concealment at value 50 is added only once, so a creature that stays in the darkness is not
  // shown again for it.
  if (!Has(creature, kCondConcealedByDarkness)) {
    AddCondition(creature, kCondConcealedByDarkness, 1, 50, kSourceMagicArea, 0);
    LogMessage("\xA3%s\xA3 gains @CONCEALMENT@ \xA3" "50%%\xA3.\r", Name(creature));
    concealed = true;
  }
  // Nothing is recomputed or shown unless at least one of the three effects changed this turn.
  if (!concealed && !illuminationLost && !blinded) return false;
  RecomputeCreature(creature, 0);
  ShowFloatingText(creature, "Darkness");
  QueueEvent(creature, kEventCondition, 0, kSoundCantAct);
  *result = StartPlayback(creature);
  return true;
}

bool EntangleStep(int creature, UpkeepResult* result) {
  // An immune creature gets a log line but no playback, and the upkeep continues with the next
  // area step.
  if (HamperingImmunityCode(creature) == 1) {
    LogMessage("\xA3%s\xA3 is immune to @ENTANGLE@.\r\r", Name(creature));
    return false;
  }
  // An already entangled creature is not shown again.
  if (Has(creature, kCondEntangled)) return false;
  LogMessage("\xA3%s\xA3 is @ENTANGLED@.\r\r", Name(creature));
  AddCondition(creature, kCondEntangled, 1, 0, kSourceMagicArea, 0);
  // The hold counts from the start of the turn: a Dexterity it takes below 1
  // paralyses the creature before it decides, not in the midst of its action.
  RecomputeCreature(creature, 0);
  *result = StartPlayback(creature);
  return true;
}

UpkeepResult FireShown(int creature, int32_t type, int32_t value) {
  QueueEvent(creature, type, value, kSoundFire);
  return StartPlayback(creature);
}

UpkeepResult FireStep(int creature) {
  CreatureRecord& c = Rec(creature);
  // A creature on a brazier takes brazier damage. Any other fire area deals wall-of-fire damage.
  const bool brazier = IsOnBrazierFire(creature);
  const bool undead = c.type == 8;
  const char* what = brazier ? "@BRAZIER@" : "@WALL_OF_FIRE@";
  ModifierList list;
  if (brazier) {
    StartRollList(list, "Brazier Damage Roll", kBrazierHelp);
    DiceRollList = &list;
    // BrazierSizeUnderCreature equal to 2 sets that argument to 6 instead of 3; the creature
    // flagged as undead uses 8 instead of 6 for the other one.
    RollDice(undead ? 8 : 6, BrazierSizeUnderCreature(creature) == 2 ? 6 : 3, 0, 0);
  } else {
    StartRollList(list, "Wall of Fire Damage Roll", kWallOfFireHelp);
    DiceRollList = &list;
    RollDice(8, 1, 0, 0);
    // A wall adds the average value of the fire areas under the creature on top of its roll.
    AddModifier(AverageMagicAreaValue(creature, kEffectFire), &list, kSrcAdditionalPoints);
    if (undead) {
      // The extra undead roll is made with DiceRollList cleared, so it enters the list once, as
      // its own labelled modifier.
      DiceRollList = nullptr;
      AddModifier(RollDice(8, 1, 0, 0), &list, kSrcExtraDamageToUndead);
    }
  }
  DiceRollList = nullptr;
  const int code = FireImmunityCode(creature);
  // An immune creature takes nothing and does not catch fire, because this return comes before
  // Burning is added.
  if (code == kImmunityImmune) {
    ShowFloatingText(creature, "Immune (Fire)");
    LogMessage("\xA3%s\xA3 - Fire Immunity negates %s damage.\r\r", c.name, what);
    return FireShown(creature, 0, 0);
  }
  if (code == kImmunityWeakness) AddModifier(list.total / 2, &list, kSrcRacialWeaknessFire);
  if (code == kImmunitySeriousWeakness) AddModifier(list.total, &list, kSrcSeriousWeaknessFire);
  if (code == kImmunityResistance) AddModifier(-(list.total / 2), &list, kSrcResistanceFire);
  // Every outcome past immunity sets Burning except the reversing code.
  if (code != kImmunityReverse) AddCondition(creature, kCondBurning, 1, 0, kSourceMagicArea, 0);
  const int resistance = c.protections[kProtResistFire].current;
  if (resistance > 0) {
    // Resistance absorbs at most the damage left, never below zero. For example, resistance 5
    // against 3 damage subtracts 3, which leaves 0, and the hit is shown as absorbed.
    AddModifier(-std::min(resistance, std::max(list.total, 0)), &list, kSrcFireResistance);
    if (list.total <= 0) {
      ShowFloatingText(creature, "Fire Damage: Absorbed");
      LogMessage("Damage reduction reduced %s damage to zero.\r\r", what);
      return FireShown(creature, 0, 0);
    }
  }
  const int amount = list.total;
  if (code == kImmunityReverse) {
    // A reversing creature is healed instead, up to its missing hit points. With 10 damage and 4
    // missing, it gains 4, and a -6 modifier records the cap.
    const int gain = std::min(amount, std::max(c.maxHitPoints - c.hitPoints, 0));
    if (gain < amount) AddModifier(gain - amount, &list, kSrcCantExceedMaximumHp);
    c.hitPoints += gain;
    return FireShown(creature, kEventHealed, gain);
  }
  // The roll is stored so that the log line can refer to it by index.
  const int index = StoreCombatRoll(list);
  LogMessage("\xA3%s\xA3 loses @%i|%.2i@ @HP@ (\xA3" "Fire\xA3).\r\r", c.name, amount, index);
  c.hitPoints -= amount;
  return TakeDamage(creature, amount, kEventFireDamage, kSoundFire);
}

// The area steps in their order; true while one is shown.
bool MagicAreaSteps(int creature, UpkeepResult* result) {
  // The area steps run in this order: plague, darkness, entangle, silence, fire. Each is marked
  // before its test.
  if (!Done(kStepPlague)) {
    MarkDone(kStepPlague);
    if (IsInMagicArea(creature, kEffectInsectPlague) && ApplyPlagued(creature, 0, 0)) {
      *result = StartPlayback(creature);
      // The bite may take the last hit point: the fall as after fire damage.
      if (Rec(creature).hitPoints <= 0) {
        RemoveFromCombat(creature, -1);
        RecomputeCreature(creature, 0);
      }
      return true;
    }
  }
  if (!Done(kStepDarkness)) {
    MarkDone(kStepDarkness);
    if (IsInMagicArea(creature, kEffectDarkness) && DarknessStep(creature, result)) return true;
  }
  if (!Done(kStepEntangle)) {
    MarkDone(kStepEntangle);
    if ((IsInMagicArea(creature, kEffectEntangle) || IsInMagicArea(creature, kEffectWeb)) &&
        EntangleStep(creature, result))
      return true;
  }
  if (!Done(kStepSilence)) {
    MarkDone(kStepSilence);
    if (IsInMagicArea(creature, kEffectSilence) && ApplySilenced(creature, 0, 0)) {
      *result = StartPlayback(creature);
      return true;
    }
  }
  if (!Done(kStepFire)) {
    MarkDone(kStepFire);
    // Creatures of kind 1 skip the fire step entirely.
    if (IsInMagicArea(creature, kEffectFire) && Rec(creature).kind != 1) {
      *result = FireStep(creature);
      return true;
    }
  }
  return false;
}

void LogConfusion(int creature) {
  // Writes to the log only; TestCantAct has already decided whether the roll costs the turn.
  if (!IsConfusedOrInsane(creature)) return;
  const int roll = CombatAction.confusionRoll;
  LogMessage("\xA3%s\xA3 is @CONFUSED@, rolls \xA3%i\xA3.\r", Name(creature), roll);
  if (roll >= 21 && roll <= 50) LogMessage("\xA3%s\xA3 babbles incoherently.\r\r", Name(creature));
  if (roll >= 51 && roll <= 70) LogMessage("\xA3%s\xA3 is frightened.\r\r", Name(creature));
}

}  // namespace

void CountDownConditions(int creature) {
  if (!IsValidCreature(creature)) return;
  for (ConditionEntry& e : Rec(creature).conditions) {
    // Skips empty slots, entries already at zero, and durations at or above kDurationLasting,
    // which never count down.
    if (e.id == 0 || e.duration <= 0 || e.duration >= kDurationLasting) continue;
    // When a control or domination runs out, the creature's saved allegiance is restored.
    if (--e.duration == 0 && (e.id == kCondControlled || e.id == kCondDominated))
      Rec(creature).allegiance = SavedAllegiance[creature];
  }
}

UpkeepResult RunTurnUpkeep(int creature, bool joined) {
  // Clears any event from the previous call, so that a step which shows nothing leaves slot 0
  // empty.
  ClearCombatEvents();
  // An invalid creature simply loses its turn and no step runs.
  if (!IsValidCreature(creature)) return UpkeepResult::kTurnLost;
  UpkeepResult result = UpkeepResult::kShowing;
  // Returns here on every call that announces an ending, until EndExpiredConditions marks its
  // step.
  if (!Done(kStepExpiredConditions) && EndExpiredConditions(creature, &result)) return result;
  // A creature that has just joined skips regeneration for this turn.
  if (joined) MarkDone(kStepRegeneration);
  if (!Done(kStepAcid)) {
    MarkDone(kStepAcid);
    const int acid = FindCondition(creature, kCondAcidBurns);
    // Only the first Acid Burns entry found deals damage, once per upkeep.
    if (acid >= 0) return AcidBurns(creature, Rec(creature).conditions[acid]);
  }
  if (!Done(kStepPin)) {
    MarkDone(kStepPin);
    if (ReleasePin(creature, &result)) return result;
  }
  if (!Done(kStepBleeding)) {
    MarkDone(kStepBleeding);
    const int bleeding = FindCondition(creature, kCondBleeding);
    if (bleeding >= 0) return Bleed(creature, Rec(creature).conditions[bleeding].value);
  }
  if (!Done(kStepRegeneration)) {
    MarkDone(kStepRegeneration);
    if (Regenerate(creature, &result)) return result;
  }
  // The can't-act tests run even when the creature is at 0 hit points or below.
  if (TestCantAct(creature, &result)) return result;
  if (MagicAreaSteps(creature, &result)) return result;
  // Clears the last shown event before the end-of-combat check and the turn result.
  ClearCombatEvents();
  if (CheckEndOfCombat()) return UpkeepResult::kCombatOver;
  LogConfusion(creature);
  // A lost turn skips SetTurnBudget, so the previous budget in CombatAction is left as it was.
  if (TurnLost) return UpkeepResult::kTurnLost;
  SetTurnBudget(creature);
  return UpkeepResult::kDone;
}

void SetTurnBudget(int creature) {
  if (!IsValidCreature(creature)) return;
  // Starting a turn always ends being flat-footed.
  RemoveCondition(creature, kCondFlatFooted);
  const CreatureRecord& c = Rec(creature);
  const bool nauseated = Has(creature, kCondNauseated);
  // One action only when nauseated or slowed, during the surprise round, or with the once-per-turn
  // sense word.
  const bool single = nauseated || Has(creature, kCondSlowed) || SurpriseRound == 1 ||
                      c.special[kSenseKindWord] == kSenseOncePerTurn;
  CombatActionState& a = CombatAction;
  const int32_t speed = c.speed.current;
  a.singleActionTurn = single ? 1 : 0;
  // The move allowance doubles on a normal turn. For example, speed 30 gives 60, or 30 on a
  // single-action turn.
  a.movesLeft = single ? speed : 2 * speed;
  a.fullRoundActionLeft = single ? 0 : 1;
  a.moveActionLeft = 1;
  // Nausea also removes the standard action, leaving only a move action.
  a.standardActionLeft = nauseated ? 0 : 1;
  a.fiveFootStepLeft = 1;
  a.fiveFootStepAllowed = CanTakeFiveFootStep(creature) ? 1 : 0;
  a.movementClosed = 0;
  a.actionCode = 0;
  a.endedActionCode = 0;
  // -1 means no creature is reacting.
  a.reactingCreature = -1;
}
