/*
 * Turns a script's achievement number into marked progress slots and reported identifiers, then
 * submits the party score with the count of slots newly marked. The number is checked against the
 * running adventure's spans before anything else, and nothing further happens without the
 * achievements client.
 */
#include "adventure/script_achievements.h"

#include "adventure/script_faults.h"
#include "adventure/script_op_args.h"
#include "engine/settings.h"
#include "state/game_progress.h"

namespace {

constexpr uint32_t kGreatLeaderParties = 4;

// Marks the slot (counting it when it is new) and reports the identifier.
void GrantSlot(const AchievementGrant& grant, int* fresh) {
  // kNoGrant entries carry slot -1 and no identifier, so they are skipped.
  if (grant.slot < 0 || !grant.identifier) return;
  uint8_t& progress = AchievementProgress[grant.slot];
  // Only a slot still at 0 counts as fresh, yet the identifier is reported on every grant.
  if (progress == 0) {
    progress = 1;
    ++*fresh;
  }
  ReportAchievement(grant.identifier);
}

}  // namespace

void UnlockAchievement(int32_t number) {
  const bool introductory = IntroductoryAdventureFlag == 1;
  const ScriptArgRange granted = {"an achievement number of this adventure", AchievementNumberSpans(!introductory, introductory)};
  if (!granted.Holds(number)) {
    ScriptDebugLine("achievement: %i is not %s %s", number, granted.what, granted.Said().c_str());
    return;
  }
  if (!AchievementsClientAvailable()) return;
  int fresh = 0;
  if (IntroductoryAdventureFlag == 1) {
    // The introductory adventure ignores every number while DemoChosenFlag is set, and any number
    // outside 103 to 116; 105 marks slot 5.
    if (DemoChosenFlag != 0 || number < kFirstIntroAchievementNumber || number > kLastIntroAchievementNumber) return;
    const int slot = number - 100;
    GrantSlot({static_cast<int8_t>(slot), kIntroAchievementIdentifiers[number - kFirstIntroAchievementNumber]}, &fresh);
  } else if (number == kSummaryAchievementNumber) {
    if (PartiesStartedCount >= kGreatLeaderParties) GrantSlot({0, "ACHIEVEMENT_GREAT_LEADER"}, &fresh);
    if (OptionWords[kOptionIronmanMode] == 1) GrantSlot({1, "ACHIEVEMENT_IRONMAN"}, &fresh);
    if (OptionWords[kOptionSetOutAbilityRule] == 0) GrantSlot({2, "ACHIEVEMENT_VALOROUS"}, &fresh);
  } else if (number == kTreasureAchievementNumber) {
    // The treasure check adds nothing to fresh, so this number never submits a score.
    CheckTreasureAchievements();
  } else {
    // Only the first row with the number is used, and a number with no row grants nothing. Each
    // extra grade is granted on its own option word.
    for (const AchievementStoryRow& row : kAchievementStoryRows) {
      if (row.number != number) continue;
      GrantSlot(row.base, &fresh);
      if (OptionWords[kOptionIronmanMode] == 1) GrantSlot(row.ironman, &fresh);
      if (OptionWords[kOptionScrollScribeCount] == 0) GrantSlot(row.word10, &fresh);
      if (OptionWords[kOptionSetOutAbilityRule] == 0) GrantSlot(row.word9, &fresh);
      break;
    }
  }
  if (fresh > 0) SubmitPartyScore(fresh);
}
