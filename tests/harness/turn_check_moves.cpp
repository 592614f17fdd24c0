/*
 * Helpers that stage combat situations for the turn checks by writing the game's global state
 * directly and then reporting moves, attacks and casts to the observers. They place creatures on
 * the map and rewrite equipment, feats, conditions, attack profiles and turn order in Creatures,
 * CombatAction, TurnOrder, CombatState and the spell globals. Frame sets ScreenMode and lets the
 * watcher see one frame, so what a check sees depends on the order of writes and Frame calls.
 * UpToADecision and StepTurns run the real battle loop, while the other helpers fake turns by
 * writing CurrentTurnIndex and CombatState themselves. Many helpers leave some of their changes in
 * place, so each case depends on the state left by the helpers before it.
 */
#include "harness/turn_check_moves.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "combat/actions/action_executor.h"
#include "combat/actions/combat_movement.h"
#include "combat/actions/reactions.h"
#include "combat/resolution/area_targets.h"
#include "combat/resolution/attack_resolution.h"
#include "combat/resolution/combat_sequencer.h"
#include "combat/turns/combat_cycle.h"
#include "engine/frame.h"
#include "harness/battle_runner.h"
#include "harness/turn_check.h"
#include "map/map_record.h"
#include "map/square_grids.h"
#include "rules/attack_profile.h"
#include "rules/breakdown_sources.h"
#include "rules/conditions.h"
#include "rules/creature_record.h"
#include "rules/feat_ids.h"
#include "rules/item_tables.h"
#include "rules/modifier_list.h"
#include "rules/record_words.h"
#include "state/combat_action.h"
#include "state/current_cast.h"
#include "state/turn_order.h"

namespace turn_cases {

// Sides are compared through allegiance alone, so two creatures are allies exactly when
// IsPartyAllegiance gives the same answer for both.
bool PartySide(int c) { return IsPartyAllegiance(Creatures[c].allegiance); }

// Runs real battle frames, at most 20000, and returns the fighter at the first computer decision
// that matches the request, or -1 if the battle stops or the frames run out.
int UpToADecision(bool surprise, int otherThanSide) {
  for (int frame = 0; frame < 20000; ++frame) {
    if (!battles::StepBattleFrame()) break;
    battles::WatchFrame();
    const CombatActionState& a = CombatAction;
    // Only decisions with both the standard and the move action still unused can match.
    if (CombatState != kStateComputerDecision || a.standardActionLeft != 1 || a.moveActionLeft != 1) continue;
    if (otherThanSide != 0) {
      // From round 3 on, otherThanSide 1 wants a fighter off the party side and any other nonzero
      // value wants a party fighter; with 0, the surprise flag chooses between a round-1
      // single-action turn and a round-2 full turn.
      if (CombatRoundNumber >= 3 && a.fullRoundActionLeft == 1 && a.singleActionTurn == 0 &&
          PartySide(CurrentFighter()) != (otherThanSide == 1))
        return CurrentFighter();
    } else if (surprise ? CombatRoundNumber == 1 && a.singleActionTurn == 1
                        : CombatRoundNumber == 2 && a.fullRoundActionLeft == 1 && a.singleActionTurn == 0) {
      return CurrentFighter();
    }
  }
  return -1;
}

// Returns the first fighter, in BattleFighters order, that is on the other side, has hit points
// above 0 and is present. Fighters removed with Fell are skipped, so repeated calls give
// successive foes.
int FoeOf(int f) {
  for (int id : battles::BattleFighters())
    if (PartySide(id) != PartySide(f) && Creatures[id].hitPoints > 0 &&
        Creatures[id].present == 1)
      return id;
  return -1;
}

// Calls AddCondition with 3 and zeros, the same call ReadiedThrough makes for Given::kBefore.
void Give(int c, uint32_t condition) { AddCondition(c, condition, 3, 0, 0, 0); }

// Hit points are not checked here, unlike FoeOf, so a fighter at 0 or below still counts as long
// as it is present; returns -1 when there is no such ally.
int AllyOf(int f) {
  for (int id : battles::BattleFighters())
    if (id != f && PartySide(id) == PartySide(f) && Creatures[id].present == 1) return id;
  return -1;
}

// Puts c flush against the right edge of other's footprint, on the same top row, if c then ends
// before column 60; otherwise flush against its left edge. Example: other at x 10 with width 2
// gives x 12, and other at x 58 with width 1 gives 57 for a width-1 c.
void Beside(int c, int other) {
  const CreatureRecord& o = Creatures[other];
  Creatures[c].squareX =
      o.squareX + o.footprintWidth.current + Creatures[c].footprintWidth.current < 60 ? o.squareX + o.footprintWidth.current
                                                                                     : o.squareX - Creatures[c].footprintWidth.current;
  Creatures[c].squareY = o.squareY;
}

// Same rule as Beside but vertical, using c's own height for the fit test. Example: other at y 57,
// height 1, c height 2: 57+1+2 is 60, which is not below 60, so c goes to y 55.
void Below(int c, int other) {
  const CreatureRecord& o = Creatures[other];
  const int32_t height = Creatures[c].footprintHeight.current;
  Creatures[c].squareX = o.squareX;
  Creatures[c].squareY = o.squareY + o.footprintHeight.current + height < 60 ? o.squareY + o.footprintHeight.current
                                                                              : o.squareY - height;
}

// Unlike FoeOf, this follows turn order. Callers index the result directly, so they need enough
// foes in it: two for TwoFoesBeside, three for ReactionsBeforeEachMove.
std::vector<int> FoesInOrder(int f) {
  std::vector<int> foes;
  for (int i = 0; i < TurnEntryCount; ++i) {
    const int c = TurnOrder[i].creature;
    if (PartySide(c) != PartySide(f) && Creatures[c].hitPoints > 0 && Creatures[c].present == 1) foes.push_back(c);
  }
  return foes;
}

namespace {

// Same bound that Beside and Below test against.
constexpr int kMapEdge = 60;

// The footprint's squares at (x, y) are made open floor, free of areas and
// of every other creature (the k-th fighter of the battle put on the map's
// bottom row, k squares in from its corner).
void OpenForACharge(int f, int x, int y) {
  const CreatureRecord& c = Creatures[f];
  // A footprint of 0 is treated as 1, so the anchor square is always cleared.
  const int w = std::max(c.footprintWidth.current, 1), h = std::max(c.footprintHeight.current, 1);
  for (int u = x; u < x + w; ++u)
    for (int v = y; v < y + h; ++v) {
      if (!CurrentMap.Inside(u, v)) continue;
      const int sq = SquareIndex(u, v);
      CurrentMap.layers[kLayerWalls][sq] = 0;
      CurrentMap.layers[kLayerFloor][sq] = 0;
      BlockedGrid[sq] = kSquareFlooded;
      MagicAreaGrid[sq] = SquareEffectCell{};
      // k counts every fighter, including f and fighters left in place, so each moved fighter gets
      // its own column: the third fighter lands at x 55, y 58.
      int k = 0;
      for (int id : battles::BattleFighters()) {
        const CreatureRecord& o = Creatures[id];
        ++k;
        if (id != f && u >= o.squareX && u < o.squareX + std::max(o.footprintWidth.current, 1) && v >= o.squareY &&
            v < o.squareY + std::max(o.footprintHeight.current, 1))
          PutOn(id, kMapEdge - 2 - k, kMapEdge - 2, o.footprintWidth.current);
      }
    }
}

}  // namespace

// Reports one SquarePaidObserver call per step while squareX still holds the old column, then
// commits the move; squareY never changes. Plain walks go back and forth, so an even number of
// steps ends where it began. Charges go straight and clear each square ahead first. Example: x 10,
// stride 1, two steps gives 9, then 10.
void Walk(int f, int squares, int32_t code, int stride) {
  CreatureRecord& c = Creatures[f];
  const bool charge = code == kActionCharge;
  // Heads toward lower columns when there is room. For a charge with stride 1, x greater than
  // squares keeps the last square at column 1 or more; a charge from x 1 over 2 squares goes
  // right, to 2 and then 3.
  const int away = c.squareX > (charge ? squares : stride) ? -stride : stride;
  for (int i = 0; i < squares; ++i) {
    const int fromX = c.squareX, fromY = c.squareY;
    c.nextX = fromX + (charge || i % 2 == 0 ? away : -away);
    c.nextY = fromY;
    if (charge) OpenForACharge(f, c.nextX, c.nextY);
    SquarePaidObserver(f, code, fromX, fromY);
    c.squareX = c.nextX;
  }
}

// Raises the creature's speed in place until times*speed+1 is a multiple of 5, then returns that
// many feet in squares. Example: speed 30, times 1 stops at speed 34 and returns 7 (35 feet, one
// foot past 34); with times 2 it stops at 32 and returns 13.
int SquaresAFootPast(int f, int times) {
  constexpr int kFeetPerSquare = 5;
  int32_t& speed = Creatures[f].speed.current;
  while ((times * speed + 1) % kFeetPerSquare != 0) ++speed;
  return (times * speed + 1) / kFeetPerSquare;
}

// A natural kind fills two entries, the base natural kind and the next one, each with the same
// count.
AttackProfile Blows(int32_t kind, int32_t count) {
  AttackProfile p;
  p.entries[0].kind = kind;
  p.entries[0].attackCount.total = count;
  if (kind == kEntryNatural0) {
    p.entries[1].kind = kEntryNatural0 + 1;
    p.entries[1].attackCount.total = count;
  }
  return p;
}

// Resets twelve crafted-weapon rows to a plain 1d8 "Test weapon" of the listed type and grip. It
// then leaves f with only a longsword in the right hand, base attack 1, no extra two-weapon feats,
// no natural attacks and special sense word 0.
void Outfit(int f) {
  // Each row's item type and grip (1 light, 2 one-handed, 3 two-handed).
  const std::tuple<uint32_t, int32_t, int32_t> kinds[] = {
      {kLongsword, 19, 2}, {kShortbow, 33, 4},    {kLightCrossbow, 11, 4}, {kHeavyCrossbow, 10, 4},
      {kShield, 36, 5},    {kDagger, 1, 1},       {kWaraxe, 35, 2},        {kTowerShield, 37, 5},
      {kArmour, 38, 5},    {kLongbow, 32, 4},     {kGreatsword, 29, 3},    {kTwoHandedRapier, 21, 3}};
  for (const auto& [row, type, grip] : kinds) {
    CraftedWeaponRecord& w = CraftedWeapons[row];
    // The whole record is reset first, so values written by earlier cases, such as the property
    // that Wield sets, do not carry over.
    w = CraftedWeaponRecord{};
    std::snprintf(w.name, sizeof w.name, "%s", "Test weapon");
    w.itemType = type;
    w.handling = grip;
    w.dieSides = 8;
    w.dieCount = 1;
  }
  CreatureRecord& r = Creatures[f];
  // Equipment is indexed by slot constant minus one.
  r.equipment[kSlotRightHand - 1] = kLongsword;
  r.equipment[kSlotLeftHand - 1] = 0;
  r.equipment[kSlotRanged - 1] = 0;
  r.baseAttack.current = 1;
  r.feats[kFeatImprovedTwoWeaponFighting] = r.feats[kFeatGreaterTwoWeaponFighting] = 0;
  for (NaturalAttack& n : r.naturalAttacks) n = NaturalAttack{};
  r.special[kSenseKindWord] = 0;
}

AttackProfile ProfileOf(int f, int foe, int32_t alternate, uint8_t grapple) {
  AttackProfile p;
  BuildAttackProfile(&p, f, alternate, foe, grapple, 0);
  return p;
}

// Fills entries in list order. kEntryNone gets count 0 and every other kind gets 1, so
// Entries({kEntryNone, kEntryRanged}) gives an empty entry 0 and a single ranged attack at entry
// 1.
AttackProfile Entries(std::initializer_list<int32_t> kinds) {
  AttackProfile p;
  int i = 0;
  for (int32_t kind : kinds) {
    p.entries[i].kind = kind;
    p.entries[i++].attackCount.total = kind == kEntryNone ? 0 : 1;
  }
  return p;
}

// Returns -10 for indices below kPartySize and 0 for all others.
int32_t DeadAt(int c) { return c < kPartySize ? -10 : 0; }

// Reports a single attack to AttackObserver with both trailing flags false; Grapple and HoldCheck
// are the only helpers here that set them.
void Attack(int f, int target, const AttackProfile& p, int entry) {
  AttackObserver(AttackWatch{f, target, entry, &p, false, false});
}

// Does not step the battle; it only changes ScreenMode and runs one watch pass.
void Frame(uint32_t screenMode) {
  ScreenMode = screenMode;
  battles::WatchFrame();
}

// Reports each leading entry of f's real profile until it reaches an empty or ranged entry, so
// melee profiles never report their ranged entry. useAlternateAttack is set only while these
// reports run.
void EachFormOnce(int f, int foe, int32_t alternate) {
  const AttackProfile p = ProfileOf(f, foe, alternate);
  CombatAction.useAlternateAttack = static_cast<uint8_t>(alternate);
  for (int i = 0; i < kAttackProfileEntries; ++i) {
    const int32_t kind = p.entries[i].kind;
    if (kind == kEntryNone || kind == kEntryRanged) break;
    Attack(f, foe, p, i);
  }
  // A profile with no entry 0 and a ranged entry 1 is a ranged-only profile, and its shot is
  // reported at index 1.
  if (p.entries[0].kind == kEntryNone && p.entries[1].kind == kEntryRanged) Attack(f, foe, p, 1);
  CombatAction.useAlternateAttack = 0;
}

// Changes the longsword row itself, so every creature holding a longsword is affected until Outfit
// rewrites the row. properties index 4 is written as 5 - 1.
void Wield(int f, int32_t grip, int32_t speed, uint32_t left, uint32_t ranged) {
  CraftedWeapons[kLongsword].handling = grip;
  CraftedWeapons[kLongsword].properties[5 - 1] = speed;
  Creatures[f].equipment[kSlotLeftHand - 1] = left;
  Creatures[f].equipment[kSlotRanged - 1] = ranged;
}

// Clears the right hand and natural attacks so that the ranged weapon is the only form left.
// Haste, when given, is not removed afterward.
void ShotOf(int f, int foe, uint32_t weapon, int32_t rapidReload, bool hasted) {
  Creatures[f].equipment[kSlotRightHand - 1] = 0;
  for (NaturalAttack& n : Creatures[f].naturalAttacks) n = NaturalAttack{};
  Creatures[f].baseAttack.current = 6;
  Creatures[f].feats[kFeatRapidReloadLight] = rapidReload;
  Creatures[f].equipment[kSlotRanged - 1] = weapon;
  if (hasted) AddCondition(f, kCondHasted, 3, 0, 0, 0);
  EachFormOnce(f, foe);
}

// Clears every natural slot before filling them in list order, so slots not named in the list stay
// empty.
void NaturalAttacks(int f, std::initializer_list<std::pair<int32_t, int32_t>> kindsAndCounts) {
  int slot = 0;
  for (NaturalAttack& n : Creatures[f].naturalAttacks) n = NaturalAttack{};
  for (const auto& [kind, count] : kindsAndCounts) {
    Creatures[f].naturalAttacks[slot].kind = kind;
    Creatures[f].naturalAttacks[slot++].count = count;
  }
}

// Two natural attacks, kinds 1 and 4, one each, with the right hand emptied.
void BiteAndGore(int f) {
  Creatures[f].equipment[kSlotRightHand - 1] = 0;
  NaturalAttacks(f, {{1, 1}, {4, 1}});
}

// Redoes BiteAndGore on every call, so each blow sees the same natural setup.
void NaturalBlow(int f, int target, int entry) {
  BiteAndGore(f);
  Attack(f, target, Blows(kEntryNatural0, 1), entry);
}

// Reports entry 1 of a ranged-only profile, the shape EachFormOnce also reports.
void Shoot(int f, int target) {
  Creatures[f].equipment[kSlotRightHand - 1] = 0;
  Creatures[f].equipment[kSlotRanged - 1] = kShortbow;
  Attack(f, target, Entries({kEntryNone, kEntryRanged}), 1);
}

// After the bow shot, the ranged attack is reported again, now as entry 2 of a profile that also
// has a main-hand entry and a natural entry.
void TwoShotsOfOne(int f, int target) {
  Shoot(f, target);
  Creatures[f].equipment[kSlotRightHand - 1] = kLongsword;
  NaturalAttacks(f, {{1, 1}});
  Attack(f, target, Entries({kEntryMainHand, kEntryNatural0, kEntryRanged}), 2);
}

// Builds the real profile with grapple set to 1 and reports it with the first flag true.
void Grapple(int f, int target) {
  NaturalAttacks(f, {{1, 1}});
  const AttackProfile p = ProfileOf(f, target, 0, 1);
  AttackObserver(AttackWatch{f, target, 0, &p, true, false});
}

// Base attack 6 when two sword blows are asked for, otherwise 1. Sword blow k carries a decreasing
// bonus of -5k (0, then -5). Entry 1 is then reported once, even though its natural attack and its
// count are both 0.
void BlowsBesideABiteOfNone(int f, int target, int32_t swordBlows) {
  Creatures[f].baseAttack.current = swordBlows == 2 ? 6 : 1;
  NaturalAttacks(f, {{1, 0}});
  AttackProfile p = Entries({kEntryMainHand, kEntryNatural0});
  p.entries[0].attackCount.total = swordBlows;
  p.entries[1].attackCount.total = 0;
  for (int32_t k = 0; k < swordBlows; ++k) {
    p.entries[0].attackRoll.pairs[0] = ModifierPair{kSrcDecreasingAttackBonus, -5 * k};
    Attack(f, target, p, 0);
  }
  Attack(f, target, p, 1);
}

// Both reports use Attack's default entry.
void AttackTwice(int f, int target, const AttackProfile& p) {
  Attack(f, target, p);
  Attack(f, target, p);
}

// Each value in fallingBonuses reports one blow at the default entry, with that value as the
// decreasing-bonus pair. Three values therefore report three blows against a count of 2.
void BlowsOfTwo(int f, int target, std::initializer_list<int32_t> fallingBonuses) {
  Creatures[f].baseAttack.current = 6;
  NaturalAttacks(f, {{1, 1}});
  AttackProfile p = Blows(kEntryMainHand, 2);
  p.entries[1].kind = kEntryNatural0;
  p.entries[1].attackCount.total = 1;
  for (int32_t falling : fallingBonuses) {
    p.entries[0].attackRoll.pairs[0] = ModifierPair{kSrcDecreasingAttackBonus, falling};
    Attack(f, target, p);
  }
}

// The haste from Give is left in place after the blows.
void HastedBlows(int f, int target, std::initializer_list<int32_t> fallingBonuses) {
  Creatures[f].baseAttack.current = 6;
  Give(f, kCondHasted);
  AttackProfile p = Blows(kEntryMainHand, 3);
  for (int32_t falling : fallingBonuses) {
    p.entries[0].attackRoll.pairs[0] = ModifierPair{kSrcDecreasingAttackBonus, falling};
    Attack(f, target, p);
  }
}

// Base attack 16. For each hand pair it re-equips, rebuilds the real profile and reports a blow
// whose attackCounter is the pair's position (0, 1, ...). attackCounter is reset afterward, but
// the last pair stays equipped.
void BlowsHolding(int f, int foe, std::initializer_list<std::pair<uint32_t, uint32_t>> hands) {
  Creatures[f].baseAttack.current = 16;
  int made = 0;
  for (const auto& [right, left] : hands) {
    Creatures[f].equipment[kSlotRightHand - 1] = right;
    Creatures[f].equipment[kSlotLeftHand - 1] = left;
    CombatAction.currentProfileEntry = 0;
    CombatAction.attackCounter = made++;
    Attack(f, foe, ProfileOf(f, foe));
  }
  CombatAction.attackCounter = 0;
}

void ReflexesAtTheirEdge(int c, int32_t left) {
  Creatures[c].feats[kFeatCombatReflexes] = 1;
  Creatures[c].dexterity.current = 12;
  Creatures[c].attacksOfOpportunityLeft = left;
}

// reactingCreature is set only around each report. A target of -2 means f, and a frame follows
// each blow. actionCode keeps its value after the last blow.
void ReadiedAttacks(int f, int reactor, int32_t code, int attacks, int target) {
  Beside(reactor, f);
  TurnOrderEntry& entry = TurnOrder[EntryOf(reactor)];
  entry.plannedAction = kReadiedVersusApproach;
  CombatAction.actionCode = code;
  for (int k = 0; k < attacks; ++k) {
    CombatAction.reactingCreature = reactor;
    Attack(reactor, target == -2 ? f : target, Blows(kEntryMainHand, 1));
    CombatAction.reactingCreature = -1;
    Frame();
  }
  entry.plannedAction = 0;
}

// kBefore gives the condition (3) before readying. kAgain gives it (1) before readying and again
// afterward, then re-readies. Every other value adds it (1) after readying and removes it two
// frames later, re-readying between for kKept. kEndedAndReadiedAnew then also passes the turn to
// the reactor, readies again and hands the turn back to f. Every path ends with one reactive blow
// on f under the walk-path code.
void ReadiedThrough(int f, int reactor, uint32_t condition, Given how) {
  Beside(reactor, f);
  TurnOrderEntry& entry = TurnOrder[EntryOf(reactor)];
  if (how == Given::kBefore || how == Given::kAgain) {
    AddCondition(reactor, condition, how == Given::kBefore ? 3 : 1, 0, 0, 0);
    Frame();
  }
  entry.plannedAction = kReadiedVersusApproach;
  Frame();
  if (how == Given::kAgain) {
    Give(reactor, condition);  // the game's AddCondition ends the readied action
    entry.plannedAction = kReadiedVersusApproach;
    Frame();
  } else if (how != Given::kBefore) {
    AddCondition(reactor, condition, 1, 0, 0, 0);
    if (how == Given::kKept) entry.plannedAction = kReadiedVersusApproach;
    Frame();
    RemoveCondition(reactor, condition);
    Frame();
  }
  if (how == Given::kEndedAndReadiedAnew) {
    TurnComes(EntryOf(reactor));
    entry.plannedAction = kReadiedVersusApproach;
    Frame();
    TurnComes(EntryOf(f));
  }
  CombatAction.actionCode = kActionWalkPath;
  CombatAction.reactingCreature = reactor;
  Attack(reactor, f, Blows(kEntryMainHand, 1));
  CombatAction.reactingCreature = -1;
  Frame();
  entry.plannedAction = 0;
  RemoveCondition(reactor, condition);
}

// A target of -2 puts the reactor itself in SavedTarget. The blow is reported against f with
// reactingCreature set, then cleared before the frame.
void Provoke(int f, int reactor, int32_t code, int target) {
  Beside(reactor, f);
  CombatAction.actionCode = code;
  SavedTarget = target == -2 ? reactor : target;
  CombatAction.reactingCreature = reactor;
  Attack(reactor, f, Blows(kEntryMainHand, 1));
  CombatAction.reactingCreature = -1;
  Frame();
}

// Leaves SpellInProgress at 1 and SpellCaster at f after the provoked attack.
void ProvokeByCasting(int f, int foe, int32_t defensive) {
  Creatures[f].behaviour[kBehaviourDefensiveCasting] = defensive;
  SpellInProgress = 1;
  SpellCaster = f;
  Provoke(f, foe, 12);
}

void ProvokeByReloading(int f, int foe, uint32_t crossbow, int32_t rapidReload) {
  Creatures[f].equipment[kSlotRanged - 1] = crossbow;
  Creatures[f].feats[kFeatRapidReloadLight] = rapidReload;
  Provoke(f, foe, kActionReload);
}

// Takes the first two foes in turn order and gives each one attack of opportunity, no Combat
// Reflexes and sense word 0. The second goes below f; Provoke puts the first beside f and has it
// react.
std::pair<int, int> TwoFoesBeside(int f, int32_t code) {
  const std::vector<int> foes = FoesInOrder(f);
  for (int c : {foes[0], foes[1]}) {
    Creatures[c].attacksOfOpportunityLeft = 1;
    Creatures[c].feats[kFeatCombatReflexes] = 0;
    Creatures[c].special[kSenseKindWord] = 0;
  }
  Below(foes[1], f);
  Provoke(f, foes[0], code);
  return {foes[0], foes[1]};
}

void WalkOffBesideFoesKeptFromReacting(int f, int foe) {
  // Each walkOff also moves the walker two squares and back, so f ends each walk where it began.
  Creatures[f].speed.current = 1000;  // a budget for all the walks
  CreatureRecord& r = Creatures[foe];
  r.feats[kFeatCombatReflexes] = 0;
  r.attacksOfOpportunityLeft = 1;
  r.special[kSenseKindWord] = 0;
  const auto walkOff = [f](int c) {
    Beside(c, f);
    Walk(f, 2, kActionWalkPath);
  };
  const int ally = AllyOf(f);
  Creatures[ally].attacksOfOpportunityLeft = 1;
  walkOff(ally);
  // One walk per condition, each given to the foe and removed right after, so at most one of them
  // is active during a walk.
  for (uint32_t id : {kCondSleeping, kCondUnarmed, kCondConfused, kCondInsane, kCondSurprised, kCondGrappling,
                      kCondBlinded, kCondCantSee, kCondFlatFooted, kCondCursed}) {
    Give(foe, id);
    walkOff(foe);
    RemoveCondition(foe, id);
  }
  r.special[kSenseKindWord] = 5;
  for (uint32_t id : {kCondDeafened, kCondSilenced}) {
    // Written straight into condition slot 0 instead of through AddCondition, while sense word is
    // 5.
    FirstCondition(foe, id);
    walkOff(foe);
    RemoveCondition(foe, id);
  }
  r.special[kSenseKindWord] = 0;
  r.attacksOfOpportunityLeft = 0;
  walkOff(foe);
  r.attacksOfOpportunityLeft = 1;
  // Fell only clears present, and it is restored two lines on so the invisibility walk has the foe
  // back.
  Fell(foe);
  walkOff(foe);
  r.present = 1;
  Give(f, kCondInvisible);
  walkOff(foe);
  RemoveCondition(f, kCondInvisible);
}

// For each of the three move codes, the next foe in turn order gets one attack of opportunity,
// reacts beside f, and then f moves one square under that code.
void ReactionsBeforeEachMove(int f) {
  const std::vector<int> foes = FoesInOrder(f);
  int k = 0;
  for (int32_t code : {kActionWalkPath, kActionMoveAndAttack, kActionCharge}) {
    Creatures[foes[k]].attacksOfOpportunityLeft = 1;
    Provoke(f, foes[k++], code);
    Walk(f, 1, code);
  }
}

// Like Grapple, but it sets the action code first and reports with both flags true.
void HoldCheck(int f, int foe, int32_t code) {
  CombatAction.actionCode = code;
  NaturalAttacks(f, {{1, 1}});
  const AttackProfile p = ProfileOf(f, foe, 0, 1);
  AttackObserver(AttackWatch{f, foe, 0, &p, true, true});
}

// Sets the spell row's somatic value only for this call. Frames run through cast start and a
// checks frame, then the optional amid condition, then checks again. Announced casts go on to
// announce and resolve, and unannounced ones clear SpellInProgress. PendingMetamagic and
// CastingFromItem stay set afterward.
void CastSpell(int f, int32_t spell, int32_t somatic, int32_t metamagic, uint8_t fromItem, uint32_t amid,
               bool announced) {
  const int32_t kept = SpellTable[spell].somatic;
  SpellTable[spell].somatic = somatic;
  PendingMetamagic = metamagic;
  CastingFromItem = fromItem;
  SpellInProgress = spell;
  SpellCaster = f;
  Frame(kModeCastStart);
  Frame(kModeCastChecks);
  if (amid != 0) Give(f, amid);
  Frame(kModeCastChecks);
  if (announced) {
    Frame(kModeCastAnnounce);
    Frame(kModeCastResolve);
  } else {
    SpellInProgress = -1;
  }
  Frame();
  SpellTable[spell].somatic = kept;
}

// After the 2-square charge, the foe is moved beside f's new square so that both natural entries,
// 0 and 1, land.
void ChargeAndFullAttack(int f, int foe, int32_t sense) {
  Creatures[f].special[kSenseKindWord] = sense;
  Walk(f, 2, kActionCharge);
  Beside(foe, f);
  NaturalBlow(f, foe, 0);
  NaturalBlow(f, foe, 1);
}

// Hit points are left as they are; only present changes, which is enough for FoeOf, FoesInOrder
// and AllyOf to skip the creature.
void Fell(int c) { Creatures[c].present = 0; }

// Two arrows in the ranged entry at index 1, with melee and the right hand cleared.
AttackProfile ShotsOfTwo(int f) {
  Creatures[f].baseAttack.current = 6;
  Creatures[f].equipment[kSlotRightHand - 1] = 0;
  Creatures[f].equipment[kSlotRanged - 1] = kShortbow;
  AttackProfile p = Entries({kEntryNone, kEntryRanged});
  p.entries[1].attackCount.total = 2;
  return p;
}

// The first foe falls to a plain blow and g_Cleaving names it while the next two foes from FoeOf
// are hit and felled in turn, so at least three living present foes are needed.
void TwoCleaves(int f, int foe, int32_t greatCleave) {
  Creatures[f].feats[kFeatGreatCleave] = greatCleave;
  Attack(f, foe, Blows(kEntryMainHand, 1));
  Fell(foe);
  g_Cleaving = foe;
  for (int k = 0; k < 2; ++k) {
    const int next = FoeOf(f);
    Attack(f, next, Blows(kEntryMainHand, 1));
    Fell(next);
  }
  g_Cleaving = -1;
}

// The first attack uses entry 1 for shots and entry 0 for natural blows. After the kill, entry 1
// goes to the next foe with a decreasing bonus of -5 for the second arrow and 0 for the natural
// attack. g_Cleaving is set only when cleave is asked for.
void OnAfterAKill(int f, int foe, int32_t code, bool shots, bool cleave) {
  CombatAction.actionCode = code;
  Frame();
  if (!shots) BiteAndGore(f);
  AttackProfile p = shots ? ShotsOfTwo(f) : Blows(kEntryNatural0, 1);
  Attack(f, foe, p, shots ? 1 : 0);
  Fell(foe);
  if (cleave) g_Cleaving = foe;
  p.entries[1].attackRoll.pairs[0] = ModifierPair{kSrcDecreasingAttackBonus, shots ? -5 : 0};
  Attack(f, FoeOf(f), p, 1);
  g_Cleaving = -1;
}

// A turn counts whenever CurrentFighter differs after a real battle step; at most 5000 frames are
// run.
void StepTurns(int turns) {
  for (int frame = 0; frame < 5000 && turns > 0; ++frame) {
    const int acting = CurrentFighter();
    if (!battles::StepBattleFrame()) break;
    battles::WatchFrame();
    if (CurrentFighter() != acting) --turns;
  }
}

void EndTheTurn() {
  CombatState = kStateNextFighter;
  Frame();
}

void StartCast(int f) {
  SpellInProgress = 1;
  SpellCaster = f;
  Frame(kModeCastStart);
  Frame();
}

void Stun(int f) { Give(f, kCondStunned); }

void AttackWhile(int f, int foe, uint32_t condition) {
  Give(f, condition);
  Attack(f, foe, Blows(kEntryMainHand, 1));
  RemoveCondition(f, condition);
}

void WalkWhile(int f, uint32_t condition) {
  Give(f, condition);
  Walk(f, 1, kActionWalkPath);
  RemoveCondition(f, condition);
}

void DecideWhile(int f, uint32_t condition) {
  Give(f, condition);
  battles::WatchDecision();
  RemoveCondition(f, condition);
}

// Saves f's turn entry, starts a cast and uses up the standard action. It sets the held plan
// before passing the turn, or after it when how is kLate. The turn goes to the next foe-side
// entry, where the foe shoots and f reacts while SpellInProgress is briefly cleared. f's attacks
// of opportunity drop by one and the given-back amounts are restored when f's turn resumes
// mid-action.
void YieldAndResume(int f, int32_t standardGivenBack, int32_t opportunitiesGivenBack, int32_t code,
                    Held how, bool paralysed) {
  const int entry = CurrentTurnIndex;
  StartCast(f);
  CombatAction.standardActionLeft = 0;
  if (how != Held::kLate) TurnOrder[entry].plannedAction = code;
  CombatState = kStateNextFighter;
  Frame();
  int next = (entry + 1) % TurnEntryCount;
  // Skips f's own side, wrapping around, and stops at f's entry if every entry is on that side.
  while (next != entry && PartySide(TurnOrder[next].creature) == PartySide(f))
    next = (next + 1) % TurnEntryCount;
  CurrentTurnIndex = next;
  CombatState = kStateComputerDecision;
  Frame();
  if (how == Held::kLate) TurnOrder[entry].plannedAction = code;
  SpellInProgress = -1;
  Provoke(CurrentFighter(), f, kActionShot);
  CombatAction.actionCode = 0;
  SpellInProgress = 1;
  --Creatures[f].attacksOfOpportunityLeft;
  Frame();
  // kPassedOver shows f's own entry once in the next-fighter state before returning to the foe.
  if (how == Held::kPassedOver) {
    CombatState = kStateNextFighter;
    CurrentTurnIndex = entry;
    Frame();
    CurrentTurnIndex = next;
    Frame();
  }
  if (paralysed) {
    Give(f, kCondParalyzed);
    CastingFromItem = 0;
  }
  // Only kStillHeld keeps the plan; kDropped also shows a frame with the plan cleared before f
  // resumes.
  if (how != Held::kStillHeld) TurnOrder[entry].plannedAction = 0;
  if (how == Held::kDropped) Frame();
  CurrentTurnIndex = entry;
  CombatAction.standardActionLeft = standardGivenBack;
  Creatures[f].attacksOfOpportunityLeft += opportunitiesGivenBack;
  CombatState = kStateActionUnderWay;
  if (how == Held::kPassedOver) Frame();
  Frame(kModeCastStart);
  Frame();
}

// Returns 0 for a creature not in the turn order, which cannot be told apart from the first entry.
int EntryOf(int c) {
  for (int i = 0; i < TurnEntryCount; ++i)
    if (TurnOrder[i].creature == c) return i;
  return 0;
}

void TurnComes(int entry, int32_t state) {
  CurrentTurnIndex = entry;
  CombatState = state;
  Frame();
}

// Ends f's turn and gives the turn to the first foe-side entry after f's. That foe's shot makes f
// react, and the foe is returned.
int ReactInAFoesTurn(int f) {
  EndTheTurn();
  int next = (EntryOf(f) + 1) % TurnEntryCount;
  while (PartySide(TurnOrder[next].creature) == PartySide(f)) next = (next + 1) % TurnEntryCount;
  TurnComes(next);
  Provoke(TurnOrder[next].creature, f, kActionShot);
  return TurnOrder[next].creature;
}

void ItsNextRound(int f, int32_t state) {
  EndTheTurn();
  ++CombatRoundNumber;
  TurnComes(EntryOf(f), state);
}

// After reacting in the foe's turn, f holds `held`. In the next round f's turn comes and then the
// foe's, where an inventory action provokes f again.
void ReactAcrossItsNextTurn(int f, int32_t held) {
  const int foe = ReactInAFoesTurn(f);
  TurnOrder[EntryOf(f)].plannedAction = held;
  Frame();
  ++CombatRoundNumber;
  TurnComes(EntryOf(f));
  TurnComes(EntryOf(foe));
  Provoke(foe, f, kActionInventory);
}

// The attacks-of-opportunity count is set to 2 for one frame and then 3 before f's turn, so a
// check can see whether the count is taken up again when f's turn comes.
void TakenUpAgainAfterReacting(int f) {
  const int foe = ReactInAFoesTurn(f);
  Creatures[f].attacksOfOpportunityLeft = 2;
  Frame();
  Creatures[f].attacksOfOpportunityLeft = 3;
  TurnComes(EntryOf(f));
  EndTheTurn();
  TurnComes(EntryOf(foe));
  Provoke(foe, f, kActionInventory);
  TurnComes(EntryOf(f));
}

// Overwrites slot 0 directly, with no AddCondition side effects such as ending a readied action;
// the remaining fields are zero.
void FirstCondition(int c, uint32_t id, int32_t duration) { Creatures[c].conditions[0] = ConditionEntry{id, duration, 0, 0, 0}; }

// Puts haste into the next empty slots with durations 0, kDurationLasting - 1, kDurationUntilRest
// and 3000, then writes an empty id with duration -1 into the last slot.
void EdgesOfDuration(int foe) {
  int slot = 0;
  for (int32_t duration : {0, kDurationLasting - 1, kDurationUntilRest, 3000}) {
    while (Creatures[foe].conditions[slot].id != 0) ++slot;
    Creatures[foe].conditions[slot] = ConditionEntry{kCondHasted, duration, 0, 0, 0};
  }
  Creatures[foe].conditions[kConditionSlots - 1] = ConditionEntry{0, -1, 0, 0, 0};
}

void CastingScreens(int f, int foe) {
  // Three screens: f with no spell for one cast-start frame, the foe casting spell 1, and f
  // casting spell 1 for two frames. Each is followed by a plain frame, and SpellInProgress is left
  // at 1.
  for (const auto& [spell, caster, frames] : {std::tuple{-1, f, 1}, std::tuple{1, foe, 1}, std::tuple{1, f, 2}}) {
    SpellInProgress = spell;
    SpellCaster = caster;
    for (int k = 0; k < frames; ++k) Frame(kModeCastStart);
    Frame();
  }
}

// Pair k is {0, 2} for k 0, {1, 0} for k 1 and {1, 2} for later k, so pairs sets how many of them
// entry 0 carries for both reports.
void TwoBlowsWithPairs(int f, int target, int pairs) {
  Creatures[f].baseAttack.current = 6;
  NaturalAttacks(f, {{1, 1}});
  AttackProfile p = Blows(kEntryMainHand, 2);
  p.entries[1].kind = kEntryNatural0;
  p.entries[1].attackCount.total = 1;
  for (int k = 0; k < pairs; ++k) p.entries[0].attackRoll.pairs[k] = ModifierPair{k == 0 ? 0 : 1, k == 1 ? 0 : 2};
  AttackTwice(f, target, p);
}

// Sets both width and height to footprint, so footprints placed here are always square.
void PutOn(int c, int x, int y, int footprint) {
  CreatureRecord& r = Creatures[c];
  r.squareX = x;
  r.squareY = y;
  r.footprintWidth.current = r.footprintHeight.current = footprint;
}

namespace {

// Where the charges of the cases set off from.
constexpr int kOriginX = 30, kOriginY = 20;

// Open floor, no wall and no effect, round the centre as far as any area's
// window reaches.
void OpenTheFloor(int centreX, int centreY) {
  // Clears a 25 by 25 block, 12 squares each side of the centre and clipped to the map. Unlike
  // OpenForACharge, it leaves the floor layer alone.
  for (int x = centreX - 12; x <= centreX + 12; ++x)
    for (int y = centreY - 12; y <= centreY + 12; ++y) {
      if (!CurrentMap.Inside(x, y)) continue;
      CurrentMap.At(kLayerWalls, x, y) = 0;
      BlockedGrid[SquareIndex(x, y)] = kSquareFlooded;
      MagicAreaGrid[SquareIndex(x, y)] = SquareEffectCell{};
    }
}

}  // namespace

// Other fighters are cleared away, f is set at origin plus from and the foe 4 squares right of the
// origin with no attack of opportunity left. onTheWay runs after placement and before any step, so
// it can change either creature. Each step is an offset from the origin, reported under the charge
// code before both coordinates are committed.
void ChargeOver(int f, int foe, std::pair<int, int> from, std::pair<int, int> laidTo,
                std::initializer_list<std::pair<int, int>> steps, bool named, const std::function<void()>& onTheWay) {
  CreatureRecord& c = Creatures[f];
  ClearTheField({f, foe});
  OpenTheFloor(kOriginX, kOriginY);
  PutOn(f, kOriginX + from.first, kOriginY + from.second, 1);
  PutOn(foe, kOriginX + 4, kOriginY, 1);
  Creatures[foe].attacksOfOpportunityLeft = 0;
  if (onTheWay) onTheWay();
  ActionTarget = named ? foe : f;
  c.destinationX = kOriginX + laidTo.first;
  c.destinationY = kOriginY + laidTo.second;
  for (const auto& [dx, dy] : steps) {
    const int fromX = c.squareX, fromY = c.squareY;
    c.nextX = kOriginX + dx;
    c.nextY = kOriginY + dy;
    SquarePaidObserver(f, kActionCharge, fromX, fromY);
    c.squareX = c.nextX;
    c.squareY = c.nextY;
  }
}

// Fighters not kept go along row 1 at columns 1, 2, 3 and so on, each with a 1-square footprint.
void ClearTheField(std::initializer_list<int> kept) {
  int k = 0;
  for (int id : battles::BattleFighters())
    if (std::find(kept.begin(), kept.end(), id) == kept.end()) PutOn(id, 1 + k++, 1, 1);
}

namespace {

constexpr int kCentreX = 20, kCentreY = 15;

// The aim toward an offset (along, across): the square of the ring round a
// footprint of `size` at `from` on that side along the axis, unless the
// offset leans less than half as far along it as across it.
int Toward(int from, int size, int along, int across) {
  // Example: from 20, size 1, along 3, across 1 gives 21, while along 1, across 3 stays at 20.
  if (2 * std::abs(along) <= std::abs(across)) return from;
  return along > 0 ? from + size : along < 0 ? from - 1 : from;
}

}  // namespace

// Obstacles with effect 0 become walls and are blocked. kEffectSolid is blocked but not walled.
// Any other effect only marks the area kind. The caster is placed at the centre with its own
// width, and at least one Placed entry is needed because the first one is read for aiming.
void AreaUse(int f, int32_t spell, int32_t metamagic, std::initializer_list<Placed> placed,
             std::initializer_list<Obstacle> obstacles, std::pair<int, int> centre, std::pair<int, int> aimedAt) {
  const auto [cx, cy] = centre;
  OpenTheFloor(cx, cy);
  for (const Obstacle& o : obstacles) {
    const int sq = SquareIndex(cx + o.dx, cy + o.dy);
    MagicAreaGrid[sq].kind = o.effect;
    if (o.effect == 0) CurrentMap.layers[kLayerWalls][sq] = 1;
    if (o.effect == 0 || o.effect == kEffectSolid) BlockedGrid[sq] = kSquareBlocked;
  }
  std::vector<int> kept = {f};
  for (const Placed& p : placed) kept.push_back(p.creature);
  // The others along the top row, or the bottom one when the field reaches the top.
  const int row = cy - 12 <= 1 ? kMapSide - 2 : 1;
  int k = 0;
  for (int id : battles::BattleFighters())
    if (std::find(kept.begin(), kept.end(), id) == kept.end()) PutOn(id, 1 + k++, row, 1);
  const int size = Creatures[f].footprintWidth.current;
  PutOn(f, cx, cy, size);
  const int32_t aim = spell >= 0 && spell < kSpellRows ? SpellTable[spell].target : 0;
  const bool atSquare = aim == kAimCircle || aim == kAimCircleBurst || aim == kAimRectangle;
  const Placed& first = *placed.begin();
  const bool given = aimedAt.first != 0 || aimedAt.second != 0;
  // Circle, burst and rectangle aims use the centre square. Otherwise a nonzero aimedAt offset is
  // used, or else Toward the first placed creature. Example: centre (20, 15), size 1, first at (3,
  // 1) aims at (21, 15).
  CastingUse.aimX = atSquare ? cx : given ? cx + aimedAt.first : Toward(cx, size, first.dx, first.dy);
  CastingUse.aimY = atSquare ? cy : given ? cy + aimedAt.second : Toward(cy, size, first.dy, first.dx);
  int n = 0;
  for (const Placed& p : placed) {
    PutOn(p.creature, cx + p.dx, cy + p.dy, p.footprint);
    if (p.taken) AreaTargetList[n++] = p.creature;
  }
  // The caster joins the taken targets for circle and burst aims, and for a centered aim; the list
  // ends with -1.
  if (atSquare ? aim != kAimRectangle : aim == kAimCentered) AreaTargetList[n++] = f;
  AreaTargetList[n] = -1;
  PendingMetamagic = metamagic;
  SpellInProgress = spell;
  SpellCaster = f;
  Frame(kModeCastStart);
  Frame(kModeCastAnnounce);
  Frame(kModeCastResolve);
  SpellInProgress = -1;
  PendingMetamagic = kMetamagicNone;
  Frame();
}

// The special attack kind and size are written onto f before the area use, which centres on `from`
// and aims by the explicit offset.
void LineOfFire(int f, std::pair<int, int> aim, std::initializer_list<Placed> placed,
                std::initializer_list<Obstacle> obstacles, std::pair<int, int> from) {
  Creatures[f].special[kSpecialAttackKind] = 12;
  Creatures[f].size.current = 3;
  AreaUse(f, kSpellSpecialAttack, kMetamagicNone, placed, obstacles, from, aim);
}

// One placed foe that is always taken, with no obstacles.
void AreaUse(int f, int32_t spell, int32_t metamagic, int foe, int dx, int dy, int footprint) {
  AreaUse(f, spell, metamagic, {{foe, dx, dy, true, footprint}});
}

void FlankingBlow(int f, int foe, int ally, std::pair<int, int> from, std::pair<int, int> across, int32_t bonus,
                  int footprint, bool full) {
  ClearTheField({f, foe, ally});
  PutOn(foe, kCentreX, kCentreY, footprint);
  PutOn(f, kCentreX + from.first, kCentreY + from.second, 1);
  if (ally >= 0) PutOn(ally, kCentreX + across.first, kCentreY + across.second, 1);
  // A bonus of -1 uses f's real profile; any other value uses a plain single blow. `full` fills
  // every modifier pair with {1, 1}, and a positive bonus then overwrites pair 0 with the flanking
  // source; bonus 0 adds no flanking pair.
  AttackProfile p = bonus == -1 ? ProfileOf(f, foe) : Blows(kEntryMainHand, 1);
  if (full)
    for (ModifierPair& pair : p.entries[0].attackRoll.pairs) pair = ModifierPair{1, 1};
  if (bonus > 0) p.entries[0].attackRoll.pairs[0] = ModifierPair{kSrcFlankingTarget, bonus};
  Attack(f, foe, p);
}

// The foe sits dx squares along x on the caster's row and is always taken.
void BreathOn(int f, int foe, int32_t kind, int32_t size, int dx) {
  Creatures[f].special[kSpecialAttackKind] = kind;
  Creatures[f].size.current = size;
  AreaUse(f, kSpellSpecialAttack, kMetamagicNone, foe, dx, 0);
}

void ActionCodes(std::initializer_list<int32_t> codes) {
  // Shows one frame per action code; the last code is left in actionCode.
  for (int32_t code : codes) {
    CombatAction.actionCode = code;
    Frame();
  }
}

}  // namespace turn_cases
