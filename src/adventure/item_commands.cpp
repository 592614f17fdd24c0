/*
 * Carries out the script commands that give, count and take the party's items, gold, experience
 * and hit points, and the item operations other code calls. Items live in each creature record as
 * carried code-and-count pairs, one ammunition pair and worn equipment codes. Giving first looks
 * for a stack of the same stackable code, then a free pair, and only then lays items on map
 * squares near the creature. Taking goes through pairs, then worn slots in a fixed order, then
 * ammunition, and recomputes a creature whose worn items changed. Counts are added with
 * saturation, so a stack or the purse never wraps past the 32-bit limits.
 */
#include "adventure/item_commands.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "adventure/script_faults.h"
#include "adventure/script_op_args.h"
#include "adventure/world_commands.h"
#include "creatures/weapon_size.h"
#include "engine/click_sound.h"
#include "engine/frame.h"
#include "engine/page_history.h"
#include "engine/page_history_access.h"
#include "engine/sound.h"
#include "map/map_record.h"
#include "rules/conditions.h"
#include "rules/inventory_slots.h"
#include "rules/item_rules.h"
#include "rules/item_tables.h"
#include "rules/recompute_creature.h"
#include "map/free_square.h"
#include "state/game_progress.h"
#include "state/inventory_state.h"
#include "state/party_leader.h"

namespace {

// The item code a creature other than a party member receives when it picks up a gold object, with
// the gold amount as the count.
constexpr uint32_t kGoldCoins = 5484;
// Square objects: gold from 10,001 to 199,999 (the amount is the code less
// 10,000), and stacks of goods in bands of 10,000 codes from 200,001.
constexpr int32_t kGoldObjectBase = 10000;
constexpr int32_t kGoldObjectLast = 199999;
constexpr int32_t kStackObjectBase = 200000;
constexpr int32_t kStackBand = 10000;
// The order in which worn items are taken: slots 6, 4, 11, 1, 10, 8, 2, 12, 9, 7, 3, 5.
constexpr int kTakeOrder[kEquipSlots] = {6, 4, 11, 1, 10, 8, 2, 12, 9, 7, 3, 5};
constexpr int kMainHandSlot = kSlotRightHand;
// MainHandIsCraftedWeapon accepts crafted item types from 0 up to this value.
constexpr int kLastWeaponKind = 35;
// Crafted rows from this index on are read as one template per item type; ImproveMainHandWeapon
// takes the template's dice when the weapon's own die kind is out of range.
constexpr int kFirstTemplateRow = 4951;
// The row of WeaponDamageBySize whose dice define a weapon's die kind index.
constexpr int kMediumDiceRow = 3;

bool IsPartyMember(int creature) { return creature >= 0 && creature < kPartySize; }

bool CheckCreature(int creature, const char* what) { return ScriptArgFits(kArgCreature, creature, what); }
// The code and quantity of items a script gives or takes, as the script wrote them.
bool CheckItems(uint32_t code, ScriptArg count, int32_t quantity, const char* what) {
  return ScriptArgFits(kArgItemCode, static_cast<int32_t>(code), what) && ScriptArgFits(count, quantity, what);
}

// Lays items on the free squares nearest to the creature's square on its
// map: a pile when the item piles, else one square each. False when some
// found no square.
bool LayNearCreature(int creature, uint32_t code, int quantity) {
  // A creature off every stored map, or off the map's sides, has no square to search from, so
  // nothing is laid.
  const CreatureRecord& c = Creatures[creature];
  if (c.map < 0 || c.map >= kStoredMapCount || c.squareX < 0 || c.squareX >= kMapSide || c.squareY < 0 ||
      c.squareY >= kMapSide) {
    ScriptDebugLine("creature %i stands on no map square; its items are not laid", creature);
    return false;
  }
  const bool current = c.map == CurrentMapNumber;
  // More than one item becomes one pile object when StackedItemMapCode gives a positive code;
  // otherwise each item needs a square of its own.
  const int32_t pile = quantity > 1 ? StackedItemMapCode(quantity, code) : -1;
  // The free places are found in one search, and no more are looked for than
  // the map has.
  const int drops = pile > 0 ? 1 : std::min(quantity, kMapSquares * kObjectLevels + 1);
  // Kept between calls, so the buffer is reused; each call first sizes it to this call's drops.
  static std::vector<FreeSquare> squares;
  squares.resize(static_cast<size_t>(drops));
  // The current map is passed as -1 and any other map by its stored number.
  const int found = FindFreeSquaresNear(current ? -1 : c.map, c.squareX, c.squareY, drops, squares.data());
  const int32_t object = pile > 0 ? pile : static_cast<int32_t>(code);
  for (int i = 0; i < found; ++i) {
    const FreeSquare& square = squares[static_cast<size_t>(i)];
    // The stored copy is always written; when the creature is on the map in play, the live copy
    // gets the same object so the two agree.
    StoredMaps[c.map].At(square.layer, square.x, square.y) = object;
    if (current) CurrentMap.At(square.layer, square.x, square.y) = object;
  }
  // Squares already filled stay filled: with 5 items and 3 free squares, 3 are laid and the call
  // still reports false.
  if (found < (pile > 0 ? 1 : quantity)) {
    ScriptDebugLine("no free square near creature %i for item %u", creature, code);
    return false;
  }
  return true;
}

// A stack of the code the creature already carries (a pair, then the
// ammunition); null when none.
ItemPair* StackOf(CreatureRecord& c, uint32_t code) {
  // The first carried pair of the code wins; the ammunition pair is used only when no carried pair
  // holds the code.
  for (ItemPair& p : c.carried)
    if (p.code == code) return &p;
  if (c.ammunition.code == code) return &c.ammunition;
  return nullptr;
}

ItemPair* FreePair(CreatureRecord& c) {
  for (ItemPair& p : c.carried)
    if (p.code == 0) return &p;
  return nullptr;
}

// Saturating add: INT32_MAX - 5 plus 10 gives INT32_MAX rather than a wrapped negative.
int32_t AddCount(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Takes up to `needed` matching items from one pair; returns how many it took.
int64_t TakeFromPair(ItemPair& p, int32_t mode, int32_t value, int64_t needed) {
  if (needed <= 0 || p.code == 0 || !ItemMatches(p.code, mode, value)) return 0;
  // A pair holding more than needed keeps the rest: with count 7 and 5 needed, 2 are left and 5 is
  // returned.
  if (p.count > needed) {
    p.count -= static_cast<int32_t>(needed);
    return needed;
  }
  // Otherwise the pair is emptied: with count 3 and 5 needed, 3 is returned, so the caller still
  // needs 2. A negative count counts as 0 taken.
  const int64_t taken = std::max<int32_t>(p.count, 0);
  p = ItemPair{0, 0};
  return taken;
}

// Dead or unconscious members are left out of the level tests.
bool IsLivingAndConscious(int member) {
  return FindCondition(member, kCondDead) < 0 && FindCondition(member, kCondUnconscious) < 0;
}

}  // namespace

int CurrentCharacter() {
  // A PartyLeader outside the party falls back to member 0.
  return PartyLeader < static_cast<uint32_t>(kPartySize) ? static_cast<int>(PartyLeader) : 0;
}

int32_t BaseItemKind(uint32_t code) {
  if (code < kFirstBaseItemCode || code > kLastBaseItemCode) return -1;
  // Base codes index ItemTable from 0 at kFirstBaseItemCode.
  return ItemTable[code - kFirstBaseItemCode].baseType;
}

bool IsStackableItem(uint32_t code) {
  return code > kFirstBaseItemCode && code <= kLastBaseItemCode && IsStackableBaseType(BaseItemKind(code));
}

bool ItemMatches(uint32_t code, int32_t mode, int32_t value) {
  if (code == 0) return false;
  // Kind matching looks only at base item codes, so a crafted code never matches by kind.
  if (mode == kMatchKind) return code > kFirstBaseItemCode && code <= kLastBaseItemCode && BaseItemKind(code) == value;
  if (mode == kMatchCode) return code == static_cast<uint32_t>(value);
  return false;
}

int GiveItemToCharacter(int creature, int quantity, uint32_t code) {
  if (!CheckCreature(creature, "give item")) return 0;
  if (!CheckItems(code, kArgQuantity, quantity, "give item")) return 0;
  CreatureRecord& c = Creatures[creature];
  // A stackable code joins a stack the creature already has; the count saturates rather than
  // wraps.
  if (IsStackableItem(code)) {
    if (ItemPair* stack = StackOf(c, code)) {
      stack->count = AddCount(stack->count, quantity);
      return 1;
    }
  }
  if (ItemPair* pair = FreePair(c)) {
    *pair = ItemPair{code, quantity};
    return 1;
  }
  // With no stack and no free pair, the items go to the ground; the result is 0 when no square
  // could take them all.
  return LayNearCreature(creature, code, quantity) ? 1 : 0;
}

int GiveItemToParty(uint32_t code, int quantity) {
  if (!CheckItems(code, kArgQuantity, quantity, "give item to the party")) return 0;
  // An existing stack held by any member, searched from member 0, is filled before any free pair
  // is considered.
  if (IsStackableItem(code)) {
    for (int m = 0; m < kPartySize; ++m) {
      if (ItemPair* stack = StackOf(Creatures[m], code)) {
        stack->count = AddCount(stack->count, quantity);
        return 1;
      }
    }
  }
  const int current = CurrentCharacter();
  // Free pairs are tried for the current character first, then for members 0 upward.
  const int order[kPartySize + 1] = {current, 0, 1, 2, 3};
  for (int m : order) {
    if (ItemPair* pair = FreePair(Creatures[m])) {
      *pair = ItemPair{code, quantity};
      return 1;
    }
  }
  // Items nobody can carry are laid around the current character.
  return LayNearCreature(current, code, quantity) ? 1 : 0;
}

void GiveExperienceOrGold(int32_t amount, int32_t kind) {
  if (kind == 0) {
    // Experience is added to each party record, saturating at the 32-bit limits.
    for (int m = 0; m < kPartySize; ++m) Creatures[m].experience = AddCount(Creatures[m].experience, amount);
  } else {
    // The amount may be negative, and the purse is clamped between 0 and INT32_MAX: taking 500
    // from 300 leaves 0.
    const int64_t gold = static_cast<int64_t>(PartyGold) + amount;
    PartyGold = static_cast<uint32_t>(std::clamp<int64_t>(gold, 0, INT32_MAX));
  }
  // The sound plays only for a gain, but the treasure check runs after any gold change, losses
  // included.
  if (amount >= 1) PlaySampleOnIdleChannel(kSampleExperience, kSoundChannelCount);
  if (kind != 0) CheckTreasureAchievements();
}

bool PartyLevelOrGoldTest(int32_t what, int32_t comparison, int32_t value) {
  int64_t measured = 0;
  if (what == kMeasureAverageLevel || what == kMeasureHighestLevel) {
    int64_t sum = 0;
    int32_t highest = 0;
    int count = 0;
    for (int m = 0; m < kPartySize; ++m) {
      if (!IsLivingAndConscious(m)) continue;
      sum += Creatures[m].level;
      highest = std::max(highest, Creatures[m].level);
      ++count;
    }
    if (what == kMeasureAverageLevel) {
      // Nobody standing has no average: the test fails.
      if (count == 0) return false;
      // Integer average: levels 5 and 6 give 11 / 2 = 5.
      measured = sum / count;
    } else {
      measured = highest;
    }
  } else if (what == kMeasureGold) {
    measured = PartyGold;
  } else {
    // An unknown measure always passes.
    return true;
  }
  if (comparison == kCompareAtLeast) return measured >= value;
  if (comparison == kCompareAtMost) return measured <= value;
  // An unknown comparison always fails.
  return false;
}

int64_t CountPartyItems(int32_t mode, int32_t value) {
  int64_t count = 0;
  for (int m = 0; m < kPartySize; ++m) {
    const CreatureRecord& c = Creatures[m];
    for (const ItemPair& p : c.carried)
      if (ItemMatches(p.code, mode, value)) count += p.count;
    for (uint32_t worn : c.equipment)
      if (ItemMatches(worn, mode, value)) ++count;
    if (ItemMatches(c.ammunition.code, mode, value)) count += c.ammunition.count;
  }
  return count;
}

int64_t CountCarriedItems(int creature, int32_t mode, int32_t value) {
  if (!CheckCreature(creature, "count carried items")) return 0;
  int64_t count = 0;
  for (const ItemPair& p : Creatures[creature].carried)
    if (ItemMatches(p.code, mode, value)) count += p.count;
  return count;
}

void TakePartyItems(int32_t count, int32_t mode, int32_t value) {
  if (!ScriptArgFits(kArgTakeCount, count, "take items")) return;
  int64_t needed = count;
  // Members are drained from 0 upward until count items are gone. If the party holds fewer, every
  // matching item is taken and nothing reports the shortfall.
  for (int m = 0; m < kPartySize && needed > 0; ++m) {
    CreatureRecord& c = Creatures[m];
    for (ItemPair& p : c.carried) {
      needed -= TakeFromPair(p, mode, value, needed);
      if (needed <= 0) return;
    }
    bool unworn = false;
    for (int slot : kTakeOrder) {
      // Slots in kTakeOrder are numbered from 1, and the equipment array from 0.
      uint32_t& worn = c.equipment[slot - 1];
      if (!ItemMatches(worn, mode, value)) continue;
      worn = 0;
      unworn = true;
      if (--needed <= 0) break;
    }
    // Stats depend on worn items, so a member who lost any is recomputed once, after the slot
    // loop.
    if (unworn) RecomputeCreature(m, 0);
    if (needed <= 0) return;
    needed -= TakeFromPair(c.ammunition, mode, value, needed);
  }
}

void TakeCreatureItems(int creature, uint32_t code, int32_t count) {
  if (!CheckCreature(creature, "take items") || !CheckItems(code, kArgTakeCount, count, "take items")) return;
  CreatureRecord& c = Creatures[creature];
  // A single item is first sought among worn slots, and carried pairs give it up only when none is
  // worn. Larger counts never touch worn items, and no count touches ammunition.
  if (count == 1) {
    for (int slot : kTakeOrder) {
      uint32_t& worn = c.equipment[slot - 1];
      if (worn == 0 || worn != code) continue;
      worn = 0;
      RecomputeCreature(creature, 0);
      return;
    }
  }
  int64_t needed = count;
  for (ItemPair& p : c.carried) {
    needed -= TakeFromPair(p, kMatchCode, static_cast<int32_t>(code), needed);
    if (needed <= 0) return;
  }
}

void OpenTrade(int creature) {
  if (!CheckCreature(creature, "trade")) return;
  TradePartner = creature;
  CreatureHighlight[creature] = 0;
  const int current = CurrentCharacter();
  char caption[kPageCaptionSize] = {};
  // The caption starts zeroed and at most its size less one bytes of the name are copied, so it
  // stays terminated.
  std::memcpy(caption, Creatures[current].name, strnlen(Creatures[current].name, sizeof caption - 1));
  // The page opened is the current character's inventory; the partner is kept only in
  // TradePartner.
  SetFirstPage(caption, kPageInventory, current);
  ScreenMode = kModePageView;
  // Any previous selection and hover are dropped, so the page opens with nothing picked.
  CursorStack.selectedSlot = -1;
  ChosenItem = -1;
  ResetHover();
}

void ImproveMainHandWeapon() {
  const uint32_t code = Creatures[CurrentCharacter()].equipment[kMainHandSlot - 1];
  if (!IsCraftedCode(code)) {
    ScriptDebugLine("improve weapon: the main hand holds no crafted weapon (code %u)", code);
    return;
  }
  CraftedWeaponRecord& r = CraftedWeapons[code];
  // Finds which die kind of the medium-size row has the given dice, or -1 when none does.
  auto mediumIndex = [](int32_t count, int32_t sides) {
    for (int i = 0; i < kWeaponDieKinds; ++i) {
      const WeaponDice& d = WeaponDamageBySize[kMediumDiceRow][i];
      if (d.count == count && d.sides == sides) return i;
    }
    return -1;
  };
  int c = -1;
  // The weapon's own die kind is used when it lies in 1 to kWeaponDieKinds - 1; otherwise the kind
  // comes from its item type's template dice.
  if (r.dieKind >= 1 && r.dieKind <= kWeaponDieKinds - 1) {
    c = r.dieKind;
  } else if (r.itemType >= 0 && kFirstTemplateRow + r.itemType < kCraftedRows) {
    const CraftedWeaponRecord& t = CraftedWeapons[kFirstTemplateRow + r.itemType];
    c = mediumIndex(t.dieCount, t.dieSides);
  }
  // The largest size has no larger dice: such a weapon keeps its dice.
  const int row = r.size + 1;
  // The new dice come from the next size row with the same die kind: size 3 and kind 2 read
  // WeaponDamageBySize[4][2]. A kind past kWeaponDieKinds - 2, or a row outside the table, leaves
  // the dice as they are.
  if (c >= 0 && c <= kWeaponDieKinds - 2 && row >= 1 && row < kWeaponSizes) {
    r.dieCount = WeaponDamageBySize[row][c].count;
    r.dieSides = WeaponDamageBySize[row][c].sides;
  }
  const int index = mediumIndex(r.dieCount, r.dieSides);
  // The die kind is worked out again from the new dice against the medium row, and is kept as it
  // was when no entry matches.
  if (index >= 0) r.dieKind = index;
  // The count of improvements and the price stop at their largest values.
  r.word720[kImprovementWord] = std::min(AddCount(r.word720[kImprovementWord], 1), kLargestCraftedCount);
  r.price = ChangedCraftedPrice(r.price, kImprovementPrice);
}

bool MainHandIsCraftedWeapon() {
  const uint32_t code = Creatures[CurrentCharacter()].equipment[kMainHandSlot - 1];
  // Crafted item types 0 to 35 count as weapons.
  return IsCraftedCode(code) && CraftedWeapons[code].itemType < kLastWeaponKind + 1;
}

void ChangePartyHitPoints(int32_t amount, int32_t mode) {
  if (!ScriptArgFits(kArgHitPointMode, mode, "change hit points")) return;
  for (int m = 0; m < kPartySize; ++m) {
    CreatureRecord& c = Creatures[m];
    // Only members whose present field is 1 and who still have hit points above 0 change; a member
    // at 0 or below is not raised.
    if (c.present != 1 || c.hitPoints <= 0) continue;
    const bool percentage = mode == 0 || mode == 1;
    const bool heldToMaximum = mode == 0 || mode == 2;
    // Percentages are of current, not maximum, hit points and truncate: 25 percent of 40 gives 10,
    // and of 3 gives 0.
    const int64_t step = percentage ? static_cast<int64_t>(c.hitPoints) * amount / 100 : amount;
    // In modes 0 and 2, a gain is skipped for a member already at or over the maximum, but a loss
    // still applies.
    if (heldToMaximum && !(step < 1 || c.hitPoints < c.maxHitPoints)) continue;
    // Hit points never fall below 1 here: 10 less 100 leaves 1.
    int64_t value = std::max<int64_t>(static_cast<int64_t>(c.hitPoints) + step, 1);
    // In mode 0, a member with 45 of 50 and an amount of 20 gets a step of 9, and 54 is held to
    // 50.
    if (heldToMaximum) value = std::min<int64_t>(value, c.maxHitPoints);
    c.hitPoints = static_cast<int32_t>(std::clamp<int64_t>(value, 1, INT32_MAX));
  }
}

bool PickUpSquareItem(int creature, int32_t object) {
  if (!CheckCreature(creature, "pick up")) return false;
  uint32_t code = 0;
  int32_t count = 1;
  // Objects above kGoldObjectBase up to kGoldObjectLast are gold: 10,250 is 250 gold.
  if (object > kGoldObjectBase && object <= kGoldObjectLast) {
    if (IsPartyMember(creature)) {
      // The party's gold goes to the purse and takes no pair.
      PartyGold = static_cast<uint32_t>(
          std::min<int64_t>(static_cast<int64_t>(PartyGold) + (object - kGoldObjectBase), INT32_MAX));
      CheckTreasureAchievements();
      return true;
    }
    // Any other creature carries the gold as a pair of kGoldCoins.
    code = kGoldCoins;
    count = object - kGoldObjectBase;
  } else if (object > kStackObjectBase) {
    // Bands are 10,000 codes wide, starting at 200,001: 230,005 is band 3 with count 5.
    const int32_t band = (object - kStackObjectBase - 1) / kStackBand;
    count = object - kStackObjectBase - kStackBand * band;
    // The last code of a band, such as 210,000, works out to a count of 10,000, which becomes 0
    // and is refused.
    if (count >= kStackBand) count = 0;
    // Bands 15 to 17 and bands above 50 give no code and are refused below.
    if (band <= 14) code = 5486 + band;
    else if (band >= 18 && band <= 32) code = 5502 + (band - 18);
    else if (band >= 33 && band <= 41) code = 5232 + (band - 33);
    else if (band >= 42 && band <= 50) code = 5473 + (band - 42);
    if (code == 0 || count < 1) {
      ScriptDebugLine("pick up: object %i names no item", object);
      return false;
    }
  } else if (object > static_cast<int32_t>(kFirstBaseItemCode) && object <= static_cast<int32_t>(kLastBaseItemCode)) {
    code = static_cast<uint32_t>(object);
  } else if (IsCraftedCode(static_cast<uint32_t>(object)) && CraftedWeapons[object].name[0] != '\0') {
    // A crafted item on the ground (a fallen enemy's weapon or armour, or an
    // item dropped from a full backpack) is one item of its own.
    code = static_cast<uint32_t>(object);
  } else {
    ScriptDebugLine("pick up: object %i names no item", object);
    return false;
  }
  // Picking up follows the stack and free-pair rules of giving but never lays anything on the
  // ground: it returns false when the creature has no room.
  CreatureRecord& c = Creatures[creature];
  if (IsStackableItem(code)) {
    if (ItemPair* stack = StackOf(c, code)) {
      stack->count = AddCount(stack->count, count);
      return true;
    }
  }
  if (ItemPair* pair = FreePair(c)) {
    *pair = ItemPair{code, count};
    return true;
  }
  return false;
}

bool PartyHasItem(uint32_t code) {
  // Codes at or below the first base code never count as held.
  if (code <= kFirstBaseItemCode) return false;
  return CountPartyItems(kMatchCode, static_cast<int32_t>(code)) >= 1;
}
