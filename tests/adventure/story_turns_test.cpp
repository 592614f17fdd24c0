// Turns of both adventures' stories as their built scripts tell them in the
// running game, answered box by box: a chief who falls is gone from his
// square before the box tells of his fall, and the words of his guards
// yielding come only while one of them still stands; whoever the words send
// off is gone as their box opens; Mother Isolt's remedy is carried as a
// remedy, and Odran takes it (also as the letter a game saved before holds)
// in boxes that keep off the box's fifth line; every journal follow-up
// stands under a quest that each road to it opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adventure/dialogue.h"
#include "adventure/quest_journal.h"
#include "adventure/script_file.h"
#include "engine/linked_text.h"
#include "engine/reset_words.h"
#include "frontend/creature_roster.h"
#include "harness/harness.h"
#include "rules/creature_record.h"
#include "rules/item_tables.h"
#include "script_fixture.h"
#include "scriptmaker/script_source.h"
#include "state/game_flags.h"
#include "state/inventory_state.h"

namespace {

constexpr uint32_t kLetter = 5521;  // what the remedy was carried as before it had a row of its own
constexpr int kHermitHelped = 32, kPostern = 33;
constexpr uint32_t kJournalOp = 95;

// The names an adventure's scripts share, from its names file.
ScriptNames NamesOf(const char* adventure) {
  const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                     "content/scripts" / adventure /
                                     (std::string(adventure) == "DemoVersion" ? "Demo.names" : "FullVersion.names");
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  ScriptNames names;
  std::vector<std::string> errors;
  EXPECT_TRUE(ReadScriptNames(file.string(), text.str(), &names, &errors)) << file;
  return names;
}

// The number a name of the adventure's names stands for.
int32_t Named(const ScriptNames& names, const std::string& name) {
  const auto it = names.find(name);
  EXPECT_NE(it, names.end()) << name;
  return it == names.end() ? 0 : it->second.value;
}

// The entries the built scripts of the adventure write as follow-ups (a
// journal text with a quest).
std::set<int32_t> FollowUpsBuilt(const char* adventure) {
  std::set<int32_t> entries;
  for (const auto& file : std::filesystem::directory_iterator(harness::GameFolder() / "Scripts" / adventure)) {
    const std::string path = "Scripts\\" + std::string(adventure) + "\\" + file.path().filename().string();
    EXPECT_EQ(LoadScriptFile(path.c_str()), 1) << path;
    for (const ScriptCommand* c = GameScript.head; c; c = c->next)
      if (c->op == kJournalOp && ArgumentValue(c, 3) != 0) entries.insert(ArgumentValue(c, 0));
  }
  FreeScript();
  return entries;
}

class StoryTurns : public scriptfixture::ScriptTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness::StartGame());
    ASSERT_TRUE(harness::StepFrames(1));
    ScriptTest::SetUp();
    ASSERT_EQ(LoadItemTable(), 1);
  }
  void TearDown() override {
    harness::SetBoxIdleHandler(nullptr);
    ScriptTest::TearDown();
    harness::StopGame();
  }

  // The adventure's prepared people, its flags cleared.
  static void Begin(const char* adventure) {
    ASSERT_EQ(LoadCreatureRosterFmt("SaveGame\\%s\\0\\SaveChar.cml", adventure), 1);
    std::snprintf(AdventureFolder, sizeof AdventureFolder, "%s", adventure);
    ResetWords(GameFlags);
  }

  // Runs the adventure's script; each box calls seen (while it is shown)
  // and takes the next of answers, then answer 1. The texts of the boxes, in
  // order.
  static std::vector<std::string> Run(const char* script, const std::function<void()>& seen = [] {},
                                      std::vector<const char*> answers = {}) {
    std::vector<std::string> texts;
    harness::SetBoxIdleHandler([&] {
      // A box that takes no answer is left to the harness, which closes it,
      // rather than answered without end.
      if (texts.size() >= 40) return;
      texts.emplace_back(DialogueText);
      seen();
      harness::QueueBoxKey(texts.size() <= answers.size() ? answers[texts.size() - 1] : "1");
    });
    char path[260];
    std::snprintf(path, sizeof path, "Scripts\\%s\\%s.mls", AdventureFolder, script);
    EXPECT_EQ(RunScriptFile(path), 1) << script;
    harness::SetBoxIdleHandler(nullptr);
    return texts;
  }

  static std::vector<uint32_t> PartyItems() {
    std::vector<uint32_t> codes;
    for (int m = 0; m < 4; ++m)
      for (const ItemPair& pair : Creatures[m].carried)
        if (pair.code != 0) codes.push_back(pair.code);
    return codes;
  }
};

// The death scripts run while the battle still shows the fallen: the script
// itself takes him off, and only guards still on their feet (present) may
// be told to yield or flee; those told to flee are gone as the box opens.
TEST_F(StoryTurns, AFallenChiefIsGoneBeforeTheWordsAndOnlyStandingGuardsYield) {
  struct Fall {
    const char* adventure;
    const char* script;
    int chief, firstGuard, lastGuard;
    const char* yielding;  // the words of the guards' yielding
    bool flee;             // they run off as the words are told
  };
  const Fall falls[] = {
      {"FullVersion", "Map26_Death1", 35, 36, 39, "throw down", false},  // Varek Ironbrand, his guard and warlock
      {"DemoVersion", "Map24_Death1", 18, 19, 20, "club", true},         // Grask Red-Hand and his two guards
      {"FullVersion", "Map23_Death1", 20, 21, 21, "acolyte", true},      // Serenne and her acolyte
  };
  for (const Fall& fall : falls) {
    const int guards = fall.lastGuard - fall.firstGuard + 1;
    for (int standing = 0; standing <= guards; ++standing) {
      SCOPED_TRACE(std::string(fall.script) + ", guards standing: " + std::to_string(standing));
      Begin(fall.adventure);
      Creatures[fall.chief].present = 1;
      for (int g = fall.firstGuard; g <= fall.lastGuard; ++g)
        Creatures[g].present = g - fall.firstGuard < standing ? 1 : 0;
      int chiefShown = -1, guardsShown = 0;
      const std::vector<std::string> texts = Run(fall.script, [&] {
        chiefShown = Creatures[fall.chief].present;
        for (int g = fall.firstGuard; g <= fall.lastGuard; ++g) guardsShown += Creatures[g].present;
      });
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(chiefShown, 0) << "the fallen still stood on his square while the box told of his fall";
      EXPECT_EQ(texts[0].find(fall.yielding) != std::string::npos, standing > 0) << texts[0];
      EXPECT_EQ(guardsShown, fall.flee ? 0 : standing) << "the guards stood as the box told of their flight";
      for (int g = fall.firstGuard; g <= fall.lastGuard; ++g) EXPECT_EQ(Creatures[g].present, 0) << g;
    }
  }
}

// Whoever the words send off (limping home, running from Snag's scare,
// into a crack in the wall, off with the cask) stands until the box that
// tells of it, and is gone as that box opens.
TEST_F(StoryTurns, AFigureTheWordsSendOffIsGoneAsTheBoxOpens) {
  struct Going {
    const char* adventure;
    const char* script;
    const char* given;  // a flag set to 1, or an item carried
    std::vector<const char*> answers;
    const char *first, *last;  // who goes
    const char* words;
  };
  const Going goings[] = {
      {"DemoVersion", "Woodcutter", "ScrollOfCureLightWounds", {"1"}, "Woodcutter", "Woodcutter", "strides off"},
      {"DemoVersion", "Woodcutter", nullptr, {"1"}, "Woodcutter", "Woodcutter", "limps off"},
      {"DemoVersion", "Woodcutter", nullptr, {"2"}, "Woodcutter", "Woodcutter", "limps off"},
      {"DemoVersion", "Woodcutter", nullptr, {"3"}, "Woodcutter", "Woodcutter", "limps off"},
      {"DemoVersion", "Grask", "SnagFreed", {"1"}, "SecondGuard", "SecondGuard", "runs for a side passage"},
      {"DemoVersion", "Snag", nullptr, {"1"}, "Snag", "Snag", "scuttles"},
      {"DemoVersion", "Snag", "SnagMet", {"1"}, "Snag", "Snag", "vanishes"},
      {"FullVersion", "Packleader", nullptr, {"1"}, "23", "26", "lopes off"},  // the packleader and his pack
  };
  for (const Going& going : goings) {
    SCOPED_TRACE(std::string(going.script) + ": " + going.words);
    const ScriptNames names = NamesOf(going.adventure);
    const auto id = [&](const char* name) { return std::isdigit(*name) ? std::atoi(name) : Named(names, name); };
    Begin(going.adventure);
    PartyGold = 100;
    for (int m = 0; m < 4; ++m)
      for (ItemPair& pair : Creatures[m].carried) pair = ItemPair{};
    if (going.given && names.at(going.given).kind == NameKind::kFlag) GameFlags[id(going.given)] = 1;
    else if (going.given) Creatures[0].carried[0] = ItemPair{static_cast<uint32_t>(id(going.given)), 1};
    for (int c = id(going.first); c <= id(going.last); ++c) Creatures[c].present = 1;
    bool told = false;
    const std::vector<std::string> texts = Run(going.script, [&] {
      told = told || std::string(DialogueText).find(going.words) != std::string::npos;
      for (int c = id(going.first); c <= id(going.last); ++c)
        EXPECT_EQ(Creatures[c].present, told ? 0 : 1) << c << (told ? " stood as the box told of its going: " : " went before: ") << DialogueText;
    }, going.answers);
    EXPECT_TRUE(told) << "no box told of the going";
  }
}

// Mother Isolt hands over a remedy, which is what the party then carries;
// Odran takes it, or the letter it was carried as in a game saved before, and
// tells of the postern; both speak in boxes of at most four lines beside
// their portraits.
TEST_F(StoryTurns, IsoltsRemedyIsCarriedAsOneAndOdranTakesItInBoxesOfFourLines) {
  std::vector<int> overflows;
  const auto measure = [&] {
    DrawLinkedText(DialogueText, 0, 6, 1, 37, 4, 0, 1, 1, 0);  // beside the portrait, rows 1 to 4
    overflows.push_back(LinkedTextOverflow);
  };
  const auto expectFourLines = [&](const std::vector<std::string>& texts) {
    ASSERT_EQ(texts.size(), overflows.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(overflows[i], 1) << "runs to a fifth line: " << texts[i];
    overflows.clear();
  };
  Begin("FullVersion");
  const std::vector<uint32_t> before = PartyItems();
  // Her welcome, the remedy asked for and given, a healing; then the
  // reminder while the party carries it, and her word once Odran is well.
  expectFourLines(Run("Priestess", measure, {"1", "1", "3", "1", "1"}));  // "Go on." twice, "Can we help the temple?", "Go on.", "We will."
  std::vector<uint32_t> given = PartyItems();
  expectFourLines(Run("Priestess", measure, {"1", "1"}));  // "Heal us and let us rest.", "Thank you."
  expectFourLines(Run("Priestess", measure, {"3", "1"}));  // the reminder, "We will."
  GameFlags[kHermitHelped] = 1;
  expectFourLines(Run("Priestess", measure, {"3", "1", "4"}));  // Odran on his feet, "Go on.", "Nothing now."
  GameFlags[kHermitHelped] = 0;
  for (const uint32_t code : before) std::erase(given, code);
  ASSERT_EQ(given.size(), 1u);
  const uint32_t remedy = given[0];
  ASSERT_GE(remedy, kFirstBaseItemCode);
  EXPECT_NE(std::string(ItemTable[remedy - kFirstBaseItemCode].name).find("Remedy"), std::string::npos)
      << ItemTable[remedy - kFirstBaseItemCode].name;

  for (const uint32_t carried : {remedy, kLetter}) {
    SCOPED_TRACE(carried == kLetter ? "a letter from a game saved before" : "the remedy");
    GameFlags[kHermitHelped] = GameFlags[kPostern] = 0;
    for (int m = 0; m < 4; ++m)
      for (ItemPair& pair : Creatures[m].carried)
        if (pair.code == remedy || pair.code == kLetter) pair = ItemPair{};
    Creatures[0].carried[0] = ItemPair{carried, 1};
    expectFourLines(Run("Odran", measure));
    EXPECT_EQ(GameFlags[kPostern], 1u) << "Odran took it and told of the postern";
    const std::vector<uint32_t> left = PartyItems();
    EXPECT_EQ(std::count(left.begin(), left.end(), remedy) + std::count(left.begin(), left.end(), kLetter), 0);
  }
}

// Each road is a story's steps in an order a player may take them, from a
// game with nothing written: after every step each entry written with a
// quest has that quest open, whichever answer or place came first. The roads
// together write every follow-up the built scripts hold, and the main
// quest's stage is never taken back by someone met late.
TEST_F(StoryTurns, EveryJournalFollowUpStandsUnderAQuestEachRoadOpened) {
  struct Step {
    const char* script;
    std::vector<const char*> answers{};
  };
  struct Road {
    const char* adventure;
    std::vector<std::pair<const char*, int>> flags, items;  // set and carried before the first step
    std::vector<Step> steps;
    std::pair<const char*, int> stageAfter{nullptr, 0};
  };
  const Road roads[] = {
      // The introductory adventure's road out of the village waits for the
      // reeve's task ("Keep both", her scrolls heal Jory).
      {"DemoVersion", {}, {}, {{"Reeve", {"2", "3"}}, {"Map22_3"}, {"Woodcutter"}, {"Snag"}, {"Map23_4"}, {"Grask"},
                               {"Map24_Death1"}, {"Tamsin"}}},
      // Odo asked about his cart, or shown only his goods, before the letter;
      // the letter found before Odo is met, then given back.
      {"DemoVersion", {}, {}, {{"Pedlar", {"1", "1", "3"}}, {"Item_521"}}},
      {"DemoVersion", {}, {}, {{"Pedlar", {"2", "3"}}, {"Item_521"}}},
      {"DemoVersion", {}, {{"Letter", 1}}, {{"Item_521"}, {"Pedlar", {"2", "1", "1", "3"}}}},
      // The vale is open before the reeve is met: Tobin, Serenne or Varek
      // first; the reeve met after Serenne's fall, and the keep after him.
      {"FullVersion", {{"AmbushWon", 1}}, {}, {{"Tobin"}, {"Reeve"}}, {"MainStage", 2}},
      {"FullVersion", {}, {}, {{"Serenne"}}},
      {"FullVersion", {{"AmbushWon", 1}}, {}, {{"Map23_Death1"}, {"Tobin"}, {"Reeve"}, {"Pennick"}, {"Map25_1"}},
       {"MainStage", 4}},
      {"FullVersion", {{"Postern", 1}}, {}, {{"Map23_Death1"}, {"Map25_2"}}, {"MainStage", 4}},
      {"FullVersion", {}, {}, {{"Map26_Death1"}, {"Reeve"}}},
      // Hob freed before Bertolf is heard; Isolt's remedy; the smith's blade.
      {"FullVersion", {{"GnollsDealt", 1}}, {}, {{"Hob"}, {"Innkeeper", {"1", "1", "4"}}}},
      {"FullVersion", {}, {}, {{"Priestess", {"1", "1", "3", "1", "1"}}, {"Odran"}}},
      {"FullVersion", {}, {{"Moonstone", 2}}, {{"Smith", {"1", "2", "1"}}, {"Smith", {"1", "3"}}}},
  };
  std::map<std::string, std::set<int32_t>> written;
  for (const Road& road : roads) {
    const ScriptNames names = NamesOf(road.adventure);
    const auto named = [&](const char* name) { return Named(names, name); };
    Begin(road.adventure);
    ResetQuestJournal();
    for (const auto& [flag, value] : road.flags) GameFlags[named(flag)] = static_cast<uint32_t>(value);
    for (size_t i = 0; i < road.items.size(); ++i)
      Creatures[0].carried[i] = ItemPair{static_cast<uint32_t>(named(road.items[i].first)), road.items[i].second};
    std::string trace = road.adventure;
    for (const Step& step : road.steps) {
      trace += std::string(" ") + step.script;
      SCOPED_TRACE(trace);
      std::vector<std::string> before;
      for (const JournalEntry& e : QuestJournal) before.push_back(e.text);
      Run(step.script, [] {}, step.answers);
      for (size_t i = 0; i < QuestJournal.size(); ++i) {
        const JournalEntry& e = QuestJournal[i];
        if (e.state == 0 || e.value == 0) continue;
        ASSERT_LT(e.value, QuestJournal.size());
        EXPECT_GE(QuestJournal[e.value].state, 1u) << "entry " << i << " stands under no quest: " << e.text;
        if (e.text != before[i]) written[road.adventure].insert(static_cast<int32_t>(i));
      }
    }
    if (road.stageAfter.first) {
      EXPECT_EQ(GameFlags[named(road.stageAfter.first)], static_cast<uint32_t>(road.stageAfter.second)) << trace;
    }
  }
  for (const char* adventure : {"DemoVersion", "FullVersion"})
    EXPECT_EQ(written[adventure], FollowUpsBuilt(adventure)) << adventure << ": a follow-up no road writes";
}

}  // namespace
