// The reward, test and take commands and the item operations: stacks and
// free pairs, items laid on the ground when the pairs are full (never lost),
// taking across the party, hit points, gold, weapon improvement and what a
// square's object code gives.
#include <gtest/gtest.h>

#include "adventure/item_commands.h"
#include "adventure/script_fixture.h"
#include "map/map_record.h"
#include "state/game_flags.h"
#include "state/inventory_state.h"
#include "state/party_leader.h"
#include "rules/conditions.h"

namespace {

using namespace scriptfixture;

// Fixture that registers an arrow stack, a potion and a gem as base items before each test and
// gives helpers to fill a member's pairs and to count items lying on the map.
class ItemCommands : public ScriptTest {
 protected:
  // The base SetUp runs first so that the item codes are registered on a freshly reset state; the
  // codes it returns are kept in the fields that every test below compares against.
  void SetUp() override {
    ScriptTest::SetUp();
    arrows = MakeBaseItem(1, 1, "Arrows");
    potion = MakeBaseItem(30, 20, "Potion");
    gem = MakeBaseItem(486, 39, "Gem");
  }
  // Puts one item of the code, count 1, into every carried pair of the member, so that no pair is
  // left free.
  static void FillPairs(int member, uint32_t code) {
    for (ItemPair& p : Creatures[member].carried) p = {code, 1};
  }
  // Counts cells across object layers kLayerObjects0 through kLayerObjects3 whose value equals the
  // code. It counts squares, not stack sizes, so each item laid on its own square adds one.
  static int ObjectsOnMap(int32_t object) {
    int n = 0;
    for (int layer = kLayerObjects0; layer <= kLayerObjects3; ++layer)
      for (int32_t v : CurrentMap.layers[layer]) n += v == object;
    return n;
  }
  // These stay zero until SetUp assigns the codes that MakeBaseItem returns.
  uint32_t arrows = 0, potion = 0, gem = 0;
};

TEST_F(ItemCommands, GivingStacksFillsFreePairsAndTheCurrentCharacterComesFirst) {
  // Member 2 becomes the current character. Since nobody carries arrows yet, the first give is
  // expected to land in member 2's first pair rather than member 0's.
  PartyLeader = 2;
  RunSource("give_item 5001 7\n");
  EXPECT_EQ(Creatures[2].carried[0].code, arrows) << "a stack nobody carries starts with the current character";
  // Member 1 holds 4 arrows as ammunition, and the leader's pair is emptied, so no pair anywhere
  // holds arrows. The next 6 arrows are expected to join that ammunition (4 + 6 = 10) instead of
  // taking the leader's free pair.
  Creatures[1].ammunition = {arrows, 4};
  Creatures[2].carried[0] = {0, 0};
  // Two potion gives to member 3 are expected to leave separate pairs; the second pair holds a
  // count of 1.
  RunSource("give_item 5001 6\ngive_item_to 5030 3 2\ngive_item_to 5030 3 1\n");
  EXPECT_EQ(Creatures[1].ammunition.count, 10) << "a member's ammunition of the code takes the stack";
  EXPECT_EQ(Creatures[3].carried[0].code, potion);
  EXPECT_EQ(Creatures[3].carried[1].count, 1) << "a potion does not pile: a pair of its own";
}

TEST_F(ItemCommands, AnItemForFullPairsIsLaidOnTheNearestFreeSquare) {
  FillPairs(0, potion);
  // The call still returns 1 when every pair is full, because the potion goes onto the ground
  // rather than being refused.
  EXPECT_EQ(GiveItemToCharacter(0, 1, potion), 1);
  EXPECT_EQ(ObjectsOnMap(static_cast<int32_t>(potion)), 1);
  EXPECT_EQ(CurrentMap.At(kLayerObjects0, 1, 4), static_cast<int32_t>(potion)) << "on the member's own square";
  // More than one: each lies on the ground, none is lost.
  EXPECT_EQ(GiveItemToCharacter(0, 3, potion), 1);
  EXPECT_EQ(ObjectsOnMap(static_cast<int32_t>(potion)), 4);
  // The party's pairs all full: the items go down beside the current character.
  for (int m = 1; m < 4; ++m) FillPairs(m, potion);
  RunSource("give_item 5030 2\n");
  EXPECT_EQ(ObjectsOnMap(static_cast<int32_t>(potion)), 6);
  EXPECT_EQ(StoredMaps[5].At(kLayerObjects0, 1, 4), static_cast<int32_t>(potion)) << "the stored map too";
}

TEST_F(ItemCommands, TakingGoesMemberByMemberAndWornItemsCountOne) {
  // The party holds 3 + 10 = 13 arrows, so the test for 13 holds and the test for 14 fails. Taking
  // 5 empties member 0's pair (3 taken), then takes 2 from member 1, leaving 8.
  Creatures[0].carried[0] = {arrows, 3};
  Creatures[1].carried[2] = {arrows, 10};
  RunSource("if_party_has 13 1 5001\n set_flag 1 1\nendif\nif_party_has 14 1 5001\n set_flag 2 1\nendif\n"
      "take_items 5 1 5001\n");
  EXPECT_EQ(GameFlags[1], 1u);
  EXPECT_EQ(GameFlags[2], 0u);
  EXPECT_EQ(Creatures[0].carried[0].code, 0u);
  EXPECT_EQ(Creatures[1].carried[2].count, 8);
  // By kind: worn items are taken in their order (slot 6 before slot 7).
  Creatures[2].equipment[kSlotRightHand - 1] = potion;
  Creatures[2].equipment[kSlotArms - 1] = potion;
  RunSource("take_items 1 0 20\n");
  EXPECT_EQ(Creatures[2].equipment[kSlotArms - 1], 0u);
  EXPECT_EQ(Creatures[2].equipment[kSlotRightHand - 1], potion);
  // From one creature: a worn item first when one is asked for.
  Creatures[3].carried[0] = {potion, 1};
  Creatures[3].equipment[kSlotNeck - 1] = potion;
  RunSource("take_from 3 5030 1\n");
  EXPECT_EQ(Creatures[3].equipment[kSlotNeck - 1], 0u);
  EXPECT_EQ(Creatures[3].carried[0].code, potion);
  EXPECT_FALSE(PartyHasItem(5000)) << "code 5,000 names no item";
}

TEST_F(ItemCommands, HitPointsGoldAndExperienceChangeAsAsked) {
  Creatures[0].hitPoints = 5;
  Creatures[1].hitPoints = 1;
  Creatures[2].hitPoints = 0;
  RunSource("heal_party 10 0\n");
  EXPECT_EQ(Creatures[0].hitPoints, 5) << "5 x 10 / 100 = 0";
  EXPECT_EQ(Creatures[1].hitPoints, 1);
  RunSource("heal_party 100 0\nheal_party -50 2\n");
  EXPECT_EQ(Creatures[0].hitPoints, 1) << "10, then at least 1";
  EXPECT_EQ(Creatures[2].hitPoints, 0) << "the fallen are left alone";
  // Mode 3 takes 20 to 50 with 30 as its argument, so the result is not clamped at any maximum.
  Creatures[3].hitPoints = 20;
  RunSource("heal_party 30 3\n");
  EXPECT_EQ(Creatures[3].hitPoints, 50) << "mode 3 has no upper limit";
  // Starting from an empty purse, 40 - 15 = 25 gold. Experience goes 300 - 100 = 200, as checked
  // on member 3.
  RunSource("gold 40\ngold -15\nexperience 300\nexperience -100\n");
  EXPECT_EQ(PartyGold, 25u);
  EXPECT_EQ(Creatures[3].experience, 200);
  RunSource("gold -1000\n");
  EXPECT_EQ(PartyGold, 0u) << "the purse stops at nothing";
}

TEST_F(ItemCommands, LevelTestsFailWhenNobodyStandsAndTalkersMustExist) {
  // Levels 3, 4, 5, 6: average 4, highest 6. A measure the script tool
  // refuses is written as it stands, with 'op'.
  RunSource("if_party 0 0 4\n set_flag 1 1\nendif\nif_party 2 1 5\n set_flag 2 1\nendif\nop 33 7 5 9\n set_flag 3 1\nendif\n");
  EXPECT_EQ(GameFlags[1], 1u);
  EXPECT_EQ(GameFlags[2], 0u);
  EXPECT_EQ(GameFlags[3], 1u) << "any other measure holds";
  // Members 0 and 2 are made unconscious and members 1 and 3 dead, so nobody in the party stands.
  for (int m = 0; m < 4; ++m) AddCondition(m, m % 2 ? kCondDead : kCondUnconscious, 1000, 0, 0, 0);
  RunSource("if_party 0 1 100\n set_flag 4 1\nendif\nif_talker_carries 0 1 5001\n set_flag 5 1\nendif\n");
  EXPECT_EQ(GameFlags[4], 0u) << "no average without anybody standing";
  EXPECT_EQ(GameFlags[5], 0u) << "nobody talks, so nothing is carried";
}

TEST_F(ItemCommands, ImprovingAWeaponTakesTheDiceOfTheNextSize) {
  // The record index 12 is the code put in the right hand below, so the improvement reads this
  // record through the wielded code.
  CraftedWeaponRecord& sword = CraftedWeapons[12];
  std::snprintf(sword.name, sizeof sword.name, "Sword");
  sword.itemType = 19;
  sword.size = 3;
  sword.dieCount = 1;
  sword.dieSides = 8;
  sword.dieKind = 4;
  sword.price = 100;
  Creatures[0].equipment[kSlotRightHand - 1] = 12;
  RunSource("if_crafted_weapon\n improve_weapon\nendif\n");
  // At size 3, 1d8 becomes 2d6, the improvement word counts 1 and the price rises by 25,000, from
  // 100 to 25,100.
  EXPECT_EQ(sword.dieCount, 2);
  EXPECT_EQ(sword.dieSides, 6);
  EXPECT_EQ(sword.word720[kImprovementWord], 1);
  EXPECT_EQ(sword.price, 25100);
  // The largest size has no larger dice; a hand without a crafted weapon is left alone.
  sword.size = 7;
  RunSource("improve_weapon\n");
  EXPECT_EQ(sword.dieCount, 2);
  EXPECT_EQ(sword.word720[kImprovementWord], 2);
  // A base item in the hand is not a crafted weapon; the command leaves it alone and writes
  // exactly one debug line.
  Creatures[0].equipment[kSlotRightHand - 1] = potion;
  const int faults = ScriptDebugLineCount;
  RunSource("improve_weapon\n");
  EXPECT_EQ(ScriptDebugLineCount, faults + 1);
}

TEST_F(ItemCommands, SquareObjectsGiveGoldStacksOrItemsAndRefuseTheRest) {
  // Code 10250 is expected to add 250 to the purse and fill no pair.
  EXPECT_TRUE(PickUpSquareItem(0, 10250));
  EXPECT_EQ(PartyGold, 250u) << "the party's gold takes no pair";
  EXPECT_EQ(Creatures[0].carried[0].code, 0u);
  // 12 gems go into member 1's first pair, and a later 3 join that same pair, making 15.
  EXPECT_TRUE(PickUpSquareItem(1, 200012));
  EXPECT_EQ(Creatures[1].carried[0].code, gem);
  EXPECT_EQ(Creatures[1].carried[0].count, 12);
  EXPECT_TRUE(PickUpSquareItem(1, 200003));
  EXPECT_EQ(Creatures[1].carried[0].count, 15);
  EXPECT_TRUE(PickUpSquareItem(4, 10009)) << "another creature carries gold as coins";
  EXPECT_EQ(Creatures[4].carried[0].code, 5484u);
  EXPECT_EQ(Creatures[4].carried[0].count, 9);
  // Each code in this list must be refused, and member 2's first pair must stay empty afterwards.
  for (int32_t refused : {350001, 365000, 379999, 7000, 9999, 10000, 210000, 710000, 5000, 12})
    EXPECT_FALSE(PickUpSquareItem(2, refused)) << refused;
  EXPECT_EQ(Creatures[2].carried[0].code, 0u);
  FillPairs(3, potion);
  EXPECT_FALSE(PickUpSquareItem(3, static_cast<int32_t>(potion))) << "no free pair: it stays on the square";
}

TEST_F(ItemCommands, CraftedItemsOnTheGroundArePickedUpOneToAPair) {
  std::strcpy(CraftedWeapons[40].name, "Longsword");
  std::strcpy(CraftedWeapons[300].name, "Old Mail");
  // Codes 40 and 300 name crafted records here. Each is picked up with a count of 1, and the
  // second takes the next pair rather than stacking onto the first.
  EXPECT_TRUE(PickUpSquareItem(0, 40));
  EXPECT_TRUE(PickUpSquareItem(0, 300));
  EXPECT_EQ(Creatures[0].carried[0].code, 40u);
  EXPECT_EQ(Creatures[0].carried[0].count, 1);
  EXPECT_EQ(Creatures[0].carried[1].code, 300u);
  FillPairs(2, potion);
  EXPECT_FALSE(PickUpSquareItem(2, 40)) << "no free pair: it stays on the square";
}

}  // namespace
