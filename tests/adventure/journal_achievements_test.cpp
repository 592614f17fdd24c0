// The quest journal's commands and the achievements scripts grant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/quest_journal.h"
#include "adventure/script_fixture.h"
#include "engine/settings.h"
#include "scriptmaker/script_commands.h"
#include "shell/steam_achievements.h"
#include "shell/steam_leaderboard.h"
#include "state/game_flags.h"
#include "state/game_progress.h"
#include "state/inventory_state.h"

namespace {

using namespace scriptfixture;

// Runs journal commands on the plain script fixture, with no extra setup.
class Journal : public ScriptTest {};

TEST_F(Journal, EntriesStartGrowAndCompleteOnlyOnceStarted) {
  // Appending to an unwritten entry starts it: text "abc", state 1 and value 7.
  RunSource("journal_append 4 \"abc\" 7\n");
  EXPECT_EQ(QuestJournal[4].text, "abc");
  EXPECT_EQ(QuestJournal[4].state, 1u) << "an entry written is started";
  EXPECT_EQ(QuestJournal[4].value, 7u);
  // Appending "abc" again doubles the length to 6, and if_journal 4 1 holds because the entry is
  // still started.
  RunSource("journal_append 4 \"abc\" 8\nif_journal 4 1\n set_flag 1 1\nendif\n");
  EXPECT_EQ(QuestJournal[4].length, 6u);
  EXPECT_EQ(GameFlags[1], 1u);
  // The plain journal command replaces the text, so the length falls back to 4.
  RunSource("journal 4 \"New.\" 9\n");
  EXPECT_EQ(QuestJournal[4].text, "New.");
  EXPECT_EQ(QuestJournal[4].length, 4u);
  RunSource("journal_state 5 2\n");
  EXPECT_EQ(QuestJournal[5].state, 0u) << "not completed before it was started";
  // Written as a raw op, state 3 lands even on entry 5, which was never started; only the move to
  // state 2 needed a started entry.
  RunSource("op 96 5 3\njournal_state 4 2\n");  // the script tool refuses state 3
  EXPECT_EQ(QuestJournal[5].state, 3u);
  EXPECT_EQ(QuestJournal[4].state, 2u);
}

TEST_F(Journal, ATextIsKeptWithinWhatASavedGameCarries) {
  const std::string block(4000, 'q');
  // Three blocks of 4000 characters each (12,000) are cut to kJournalTextLimit, with the stored
  // length matching the text.
  for (int i = 0; i < 3; ++i) WriteJournalText(7, block.c_str(), 1, 0);
  EXPECT_EQ(QuestJournal[7].text.size(), kJournalTextLimit);
  EXPECT_EQ(QuestJournal[7].length, kJournalTextLimit);
  // A new game keeps nothing of the last one's journal.
  ResetQuestJournal();
  EXPECT_EQ(QuestJournal.size(), static_cast<size_t>(kJournalEntryCount));
  EXPECT_EQ(QuestJournal[7].length, 0u);
  EXPECT_EQ(QuestJournal[4].state, 0u);
}

// Records each achievement name that is set and counts score uploads; every other call succeeds or
// returns zero. Because GetAchievement always reports "not achieved", every grant reaches
// SetAchievement.
struct FakeStats : ISteamUserStats {
  std::vector<std::string> set;
  int uploads = 0;
  bool RequestCurrentStats() override { return true; }
  bool GetAchievement(const char*, bool* achieved) override {
    *achieved = false;
    return true;
  }
  const char* GetAchievementDisplayAttribute(const char*, const char*) override { return ""; }
  bool SetAchievement(const char* name) override {
    set.push_back(name);
    return true;
  }
  bool StoreStats() override { return true; }
  SteamAPICall_t FindLeaderboard(const char*) override { return 0; }
  int GetLeaderboardEntryCount(SteamLeaderboard_t) override { return 0; }
  SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t, int, int, int) override { return 0; }
  bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t, int, LeaderboardEntry_t*, int32_t*, int) override {
    return false;
  }
  SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t, int, int32_t, const int32_t*, int) override {
    ++uploads;
    return 0;
  }
};

// Reports a logged-on user with app id 4242, the same id the stats-received callback carries in
// SetUp.
struct FakeUser : ISteamUser, ISteamUtils {
  bool BLoggedOn() override { return true; }
  uint32_t GetAppID() override { return 4242; }
};

class ScriptAchievements : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The fakes are installed before CSteamAchievements is built, and the stats-received callback
    // for app 4242 is delivered so that stats count as loaded before any script runs.
    SteamInstallTestInterfaces(&user, &user, &stats);
    IntroductoryAdventureFlag = 0;
    g_SteamAchievements = new CSteamAchievements(FullAchievementTable, kFullAchievementCount);
    UserStatsReceived_t received{4242, 1};
    SteamDeliverCallback(kCallbackUserStatsReceived, &received);
    g_SteamLeaderboards = new CSteamLeaderboards();
    // Sets a leaderboard handle directly, since the fake's FindLeaderboard only returns 0.
    g_SteamLeaderboards->handle = 555;
  }
  // Deletes both clients and clears the globals before uninstalling the fakes, which are members
  // of this fixture and end with it.
  void TearDown() override {
    delete g_SteamAchievements;
    g_SteamAchievements = nullptr;
    delete g_SteamLeaderboards;
    g_SteamLeaderboards = nullptr;
    SteamInstallTestInterfaces(nullptr, nullptr, nullptr);
    ScriptTest::TearDown();
  }
  FakeUser user;
  FakeStats stats;
};

TEST_F(ScriptAchievements, AGrantIsStoredOnceAndReportedEveryTime) {
  OptionWords[kOptionIronmanMode] = 1;
  OptionWords[kOptionScrollScribeCount] = 1;
  OptionWords[kOptionSetOutAbilityRule] = 0;
  RunSource("achievement 12\n");
  // With these option words, one grant of 12 sets three names, and the progress entries for 12, 9
  // and 11 are set while 10 is not.
  EXPECT_EQ(stats.set, (std::vector<std::string>{"ACHIEVEMENT_WYRM_SLAYER", "ACHIEVEMENT_WYRM_MASTER",
                                                 "ACHIEVEMENT_WYRM_ADEPT"}));
  EXPECT_EQ(AchievementProgress[12] + AchievementProgress[9] + AchievementProgress[11], 3);
  EXPECT_EQ(AchievementProgress[10], 0);
  EXPECT_EQ(stats.uploads, 1);
  // Granting 12 again reports its three names again (3 + 3 = 6), and 112 adds none. The upload
  // count stays at 1 because no progress is new.
  RunSource("achievement 12\nachievement 112\n");
  EXPECT_EQ(stats.set.size(), 6u) << "reported again; 112 is no number of the main adventure";
  EXPECT_EQ(stats.uploads, 1) << "nothing new, no score";
}

TEST_F(ScriptAchievements, TheSummaryAndTheIntroductoryNumbers) {
  OptionWords[kOptionIronmanMode] = 1;
  OptionWords[kOptionSetOutAbilityRule] = 0;
  PartiesStartedCount = 4;
  RunSource("achievement 0\n");
  EXPECT_EQ(AchievementProgress[0] + AchievementProgress[1] + AchievementProgress[2], 3);
  IntroductoryAdventureFlag = 1;
  // With the introductory flag set, 12 changes no progress while 116 sets entry 16 and reports
  // ACHIEVEMENT_BARBARIAN.
  RunSource("achievement 12\nachievement 116\n");
  EXPECT_EQ(AchievementProgress[12], 0);
  EXPECT_EQ(AchievementProgress[16], 1);
  EXPECT_EQ(stats.set.back(), "ACHIEVEMENT_BARBARIAN");
  // Without the client nothing is stored.
  delete g_SteamAchievements;
  g_SteamAchievements = nullptr;
  RunSource("achievement 115\n");
  EXPECT_EQ(AchievementProgress[15], 0);
}

// The script tool takes an achievement number (its argument kind kArgAchievement)
// exactly when the game grants by it in one of its adventures: the two
// tables agree.
TEST_F(ScriptAchievements, TheScriptToolTakesTheNumbersTheGameGrantsBy) {
  PartiesStartedCount = 4;
  OptionWords[kOptionIronmanMode] = 1;
  PartyGold = 2000000;
  const ScriptArgRange* taken = ArgumentRangeOf(kArgAchievement);
  ASSERT_NE(taken, nullptr);
  // Each number from -1 to 120 is granted as raw op 108 under both adventures, which bypasses the
  // tool's range check. The number counts as granted when either run reported a new name.
  for (int32_t number = -1; number <= 120; ++number) {
    const size_t reported = stats.set.size();
    for (const uint8_t introductory : {0, 1}) {
      IntroductoryAdventureFlag = introductory;
      RunSource("op 108 " + std::to_string(number) + "\n");
    }
    EXPECT_EQ(taken->Holds(number), stats.set.size() > reported) << number;
  }
  IntroductoryAdventureFlag = 0;
}

}  // namespace
