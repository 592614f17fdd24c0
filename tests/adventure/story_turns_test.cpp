// Turns of both adventures' stories as their built scripts tell them in the
// running game, answered box by box: a chief who falls is gone from his
// square before the box tells of his fall, and the words of his guards
// yielding come only while one of them still stands; whoever the words send
// off is gone as their box opens; Mother Isolt's remedy is carried as a
// remedy, and Odran takes it (also as the letter a game saved before holds)
// in boxes that keep off the box's fifth line. Each adventure's story,
// walked in every order the world allows, only goes forward; and each talk
// and place says what the party's deeds before it left true.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
#include <unordered_set>
#include <utility>
#include <vector>

#include "adventure/dialogue.h"
#include "adventure/quest_journal.h"
#include "adventure/script_file.h"
#include "adventure/scripts.h"
#include "engine/linked_text.h"
#include "engine/reset_words.h"
#include "engine/settings.h"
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
constexpr int kHermitHelped = 32, kPostern = 33, kVarekDead = 36;
constexpr uint32_t kJournalOp = 95;
// The tests the walk of the story reads the scripts for.
constexpr uint32_t kFlagTestOp = 4, kPartyTestOp = 33, kCarriesTestOp = 38;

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
      {"DemoVersion", "Snag", "SnagMet", {"1"}, "Snag", "Snag", "scuttles"},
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
  // reminder while the party carries it, and her word once Odran is well;
  // each answer back to her question, until "Nothing now.".
  // "Go on." twice, "Can we help the temple?", "Go on.", "We will.", "Nothing now."
  expectFourLines(Run("Priestess", measure, {"1", "1", "3", "1", "1", "4"}));
  std::vector<uint32_t> given = PartyItems();
  expectFourLines(Run("Priestess", measure, {"1", "1", "4"}));  // "Heal us and let us rest.", "Thank you."
  expectFourLines(Run("Priestess", measure, {"3", "1", "4"}));  // the reminder, "We will."
  GameFlags[kHermitHelped] = 1;
  expectFourLines(Run("Priestess", measure, {"3", "1", "4"}));  // Odran on his feet, "Go on.", "Nothing now."
  GameFlags[kHermitHelped] = 0;
  for (const uint32_t code : before) std::erase(given, code);
  ASSERT_EQ(given.size(), 1u);
  const uint32_t remedy = given[0];
  ASSERT_GE(remedy, kFirstBaseItemCode);
  EXPECT_NE(std::string(ItemTable[remedy - kFirstBaseItemCode].name).find("Remedy"), std::string::npos)
      << ItemTable[remedy - kFirstBaseItemCode].name;

  // (and the remedy brought after Varek's fall, of which he has heard)
  for (const auto& [carried, varekDead] : {std::pair{remedy, 0u}, std::pair{kLetter, 0u}, std::pair{remedy, 1u}}) {
    SCOPED_TRACE(carried == kLetter ? "a letter from a game saved before" : varekDead ? "Varek fallen" : "the remedy");
    GameFlags[kHermitHelped] = GameFlags[kPostern] = 0;
    GameFlags[kVarekDead] = varekDead;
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

// ---- Every order of the story the world allows ----

// A step of a milestone: a script run, the party giving the answers named
// wherever a box offers them, in order ("a|b": whichever the box offers);
// any other box takes its last answer (a farewell, or the one answer it
// has).
struct Step {
  Step(const char* s, std::vector<const char*> a = {}) : script(s), answers(std::move(a)) {}
  const char* script;
  std::vector<const char*> answers;
};

// A milestone of an adventure: something the party may do, the ways it can
// do it (each answer that changes the story; answers that change only words
// are played where their words are tested) and what the world asks before
// it. The party may come to it again as long as the world allows. Each
// thread (a word of threads) is walked in every order apart: milestones
// that share no thread neither need nor touch anything of each other's
// story (a text may still tell of the other).
struct Milestone {
  const char* name;
  const char* threads;
  std::vector<std::vector<Step>> ways;
  std::vector<const char*> needs{};  // "Flag=N", "present:Creature", "carries:Item"
  int stage = 0;                      // the least the stage stands at once it is done
  const char* deed = nullptr;         // the milestone whose rewards these are, when another's
  std::pair<const char*, int> brought{nullptr, 0};  // what the party brings to it (bought, picked up)
};

struct Story {
  const char* adventure;
  const char* stage;  // the main quest's stage flag, or null
  // Every follow-up by the order of its deed: a follow-up done never comes
  // after one still pending.
  std::vector<std::pair<const char*, int>> deedOrder;
  std::vector<Milestone> milestones;
};

// The answers a step gives: chosen as each box is answered (the box took
// its first queued answer and is taken at its word here), the texts kept.
struct Answering {
  const std::vector<const char*>* wanted = nullptr;
  size_t taken = 0;
  std::vector<std::string> texts;
};
Answering g_answering;
constexpr size_t kBoxesAtMost = 60;

void QueueFirstAnswers() {
  QueuedDialogueAnswerCount = kQueuedDialogueAnswers;
  for (int32_t& a : QueuedDialogueAnswers) a = 1;
}

void ChooseAnswer() {
  Answering& a = g_answering;
  a.texts.emplace_back(DialogueText);
  int offered = 0;
  for (; offered < kAnswerCount && AnswerTexts[offered][0] != '\0'; ++offered)
    a.texts.back() += std::string(" / ") + AnswerTexts[offered];
  ChosenAnswer = std::max(offered, 1);
  if (a.wanted && a.taken < a.wanted->size()) {
    std::stringstream any((*a.wanted)[a.taken]);
    bool chosen = false;
    for (std::string wanted; !chosen && std::getline(any, wanted, '|');)
      for (int i = 0; i < offered && !chosen; ++i)
        if (wanted == AnswerTexts[i]) {
          ChosenAnswer = i + 1;
          chosen = true;
        }
    if (chosen) ++a.taken;
  }
  // A box answered without end is a menu that never lets go: the boxes
  // left take their first answer.
  if (a.texts.size() < kBoxesAtMost) QueueFirstAnswers();
  else QueuedDialogueAnswerCount = 0;
}

// Runs the adventure's script as the step answers it: the texts of its
// boxes, each with its answers after " / ", and how many of the step's
// answers were offered and given.
std::vector<std::string> RunAnswered(const char* adventure, const Step& step, size_t* given) {
  g_answering = Answering{&step.answers, 0, {}};
  DialogueAnsweredObserver = ChooseAnswer;
  QueueFirstAnswers();
  char path[260];
  std::snprintf(path, sizeof path, "Scripts\\%s\\%s.mls", adventure, step.script);
  EXPECT_EQ(RunScriptFile(path), 1) << step.script;
  DialogueAnsweredObserver = nullptr;
  QueuedDialogueAnswerCount = 0;
  *given = g_answering.taken;
  return std::move(g_answering.texts);
}

constexpr int kPeople = 64;  // the adventures' own people (ids below it)

// What the steps change that the story reads or rewards.
struct World {
  std::vector<uint32_t> flags;
  std::vector<JournalEntry> journal;
  uint32_t gold = 0;
  std::vector<CreatureRecord> party;
  std::vector<std::array<int32_t, 4>> people;  // present, map, square
  uint8_t running = 0, ended = 0, introEnded = 0;  // the game's end words

  static World Now() {
    World w;
    w.flags.assign(GameFlags, GameFlags + kGameFlagCount);
    w.journal = QuestJournal;
    w.gold = PartyGold;
    w.running = GameRunningFlag;
    w.ended = GameEndedFlag;
    w.introEnded = EndOfIntroPending;
    w.party.assign(Creatures, Creatures + 4);
    for (int c = 4; c < kPeople; ++c)
      w.people.push_back({Creatures[c].present, Creatures[c].map, Creatures[c].squareX, Creatures[c].squareY});
    return w;
  }
  void Put() const {
    GameRunningFlag = running;
    GameEndedFlag = ended;
    EndOfIntroPending = introEnded;
    std::copy(flags.begin(), flags.end(), GameFlags);
    QuestJournal = journal;
    PartyGold = gold;
    std::copy(party.begin(), party.end(), Creatures);
    for (int c = 4; c < kPeople; ++c) {
      const auto& [present, map, x, y] = people[static_cast<size_t>(c - 4)];
      Creatures[c].present = present;
      Creatures[c].map = map;
      Creatures[c].squareX = x;
      Creatures[c].squareY = y;
    }
  }
  std::map<uint32_t, int64_t> Items() const {
    std::map<uint32_t, int64_t> counts;
    for (const CreatureRecord& c : party)
      for (const ItemPair& pair : c.carried)
        if (pair.code != 0) counts[pair.code] += pair.count;
    return counts;
  }
};

class StoryWalk {
 public:
  explicit StoryWalk(const Story& story) : story_(story), names_(NamesOf(story.adventure)) {
    const auto& ms = story.milestones;
    for (const Milestone& m : ms) {
      std::vector<Need> needs;
      for (const std::string need : m.needs) {
        const size_t colon = need.find(':'), equals = need.find('=');
        if (equals != std::string::npos) {
          needs.push_back({Need::kFlag, Named(names_, need.substr(0, equals)), std::stoi(need.substr(equals + 1))});
        } else if (need.starts_with("present:")) {
          needs.push_back({Need::kPresent, Named(names_, need.substr(colon + 1))});
        } else {
          EXPECT_TRUE(need.starts_with("carries:")) << need;
          needs.push_back({Need::kCarries, Named(names_, need.substr(colon + 1))});
        }
      }
      needs_.push_back(needs);
      deeds_.push_back(m.deed ? IndexOf(m.deed) : static_cast<int>(deeds_.size()));
    }
    for (const auto& [entry, rank] : story.deedOrder) rank_[Named(names_, entry)] = rank;
    if (story.stage) stageFlag_ = Named(names_, story.stage);
    // Each thread is walked apart, with every milestone that has its word.
    for (size_t i = 0; i < ms.size(); ++i) {
      std::stringstream words(ms[i].threads);
      for (std::string w; words >> w;) threads_[w] |= Bit(static_cast<int>(i));
    }
  }

  // Walks every order from the world as it stands; the number of states met.
  size_t Walk() {
    const World start = World::Now();
    for (const auto& [thread, members] : threads_) {
      part_ = members;
      ReadWhatScriptsTest();
      start.Put();
      Visit(0, 0);
      if (failed_) break;
    }
    start.Put();
    return seen_.size();
  }
  const std::set<int32_t>& FollowUpsWritten() const { return written_; }
  bool Failed() const { return failed_; }

 private:
  struct Need {
    enum Kind { kFlag, kPresent, kCarries } kind;
    int32_t index = 0, value = 0;
  };

  static uint64_t Bit(int i) { return uint64_t{1} << i; }
  int IndexOf(const std::string& name) const {
    for (size_t i = 0; i < story_.milestones.size(); ++i)
      if (name == story_.milestones[i].name) return static_cast<int>(i);
    ADD_FAILURE() << "no milestone " << name;
    return 0;
  }
  bool Ready(size_t i, const World& w) const {
    for (const Need& n : needs_[i]) {
      switch (n.kind) {
        case Need::kFlag: if (GameFlags[n.index] != static_cast<uint32_t>(n.value)) return false; break;
        case Need::kPresent: if (Creatures[n.index].present != 1) return false; break;
        case Need::kCarries: if (w.Items()[static_cast<uint32_t>(n.index)] < 1) return false; break;
      }
    }
    return true;
  }
  // The walk's state: the deeds rewarded and what of the world the scripts
  // read (the flags they test, the items and the purse they look for, the
  // journal, who stands where), so that two orders that leave the same are
  // walked on once, and coming back to a milestone that changes nothing ends
  // there.
  uint64_t Key(const World& w, uint64_t rewarded) const {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(part_);
    mix(rewarded);
    for (const int32_t f : testedFlags_) mix(w.flags[static_cast<size_t>(f)]);
    for (const JournalEntry& e : w.journal) mix(std::hash<std::string>{}(e.text) ^ (uint64_t{e.state} << 40) ^ e.value);
    for (const int32_t most : purseTests_) mix(w.gold <= static_cast<uint32_t>(most));
    const auto items = w.Items();
    for (const uint32_t code : testedItems_) mix(items.count(code) ? static_cast<uint64_t>(items.at(code)) : 0);
    for (const auto& p : w.people)
      mix((uint64_t{static_cast<uint32_t>(p[0])} << 48) ^ (uint64_t{static_cast<uint32_t>(p[1])} << 32) ^
          (static_cast<uint64_t>(p[2]) << 16) ^ static_cast<uint64_t>(p[3]));
    return h;
  }
  // What the scripts of the thread's milestones test: flags, items by code,
  // the purse (what other scripts test tells nothing of this thread's story).
  void ReadWhatScriptsTest() {
    std::set<int32_t> flags, items, purse;
    for (size_t i = 0; i < story_.milestones.size(); ++i) {
      if ((part_ & Bit(static_cast<int>(i))) == 0) continue;
      for (const auto& way : story_.milestones[i].ways)
        for (const Step& step : way) {
          const std::string path = std::string("Scripts\\") + story_.adventure + "\\" + step.script + ".mls";
          EXPECT_EQ(LoadScriptFile(path.c_str()), 1) << path;
          for (const ScriptCommand* c = GameScript.head; c; c = c->next) {
            if (c->op == kFlagTestOp) flags.insert(ArgumentValue(c, 0));
            if (c->op == kCarriesTestOp && ArgumentValue(c, 1) == 1) items.insert(ArgumentValue(c, 2));
            if (c->op == kPartyTestOp && ArgumentValue(c, 0) == 1) purse.insert(ArgumentValue(c, 2));
          }
        }
    }
    FreeScript();
    testedFlags_.assign(flags.begin(), flags.end());
    testedItems_.assign(items.begin(), items.end());
    purseTests_.assign(purse.begin(), purse.end());
  }

  void Visit(uint64_t visited, uint64_t rewarded) {
    if (failed_) return;
    const World here = World::Now();
    if (!seen_.insert(Key(here, rewarded)).second) return;
    const auto& ms = story_.milestones;
    for (size_t i = 0; i < ms.size() && !failed_; ++i) {
      const Milestone& m = ms[i];
      if ((part_ & Bit(static_cast<int>(i))) == 0) continue;
      here.Put();
      if (!Ready(i, here)) continue;
      for (size_t way = 0; way < m.ways.size() && !failed_; ++way) {
        here.Put();
        road_.push_back(std::string(m.name) + (m.ways.size() > 1 ? " (way " + std::to_string(way + 1) + ")" : ""));
        if (m.brought.first) {
          ItemPair* free = std::find_if(std::begin(Creatures[0].carried), std::end(Creatures[0].carried),
                                        [](const ItemPair& p) { return p.code == 0; });
          ASSERT_NE(free, std::end(Creatures[0].carried));
          *free = ItemPair{static_cast<uint32_t>(Named(names_, m.brought.first)), m.brought.second};
        }
        // A deed rewards in one taking of it, and each of its scripts once.
        std::set<std::string> rewarding;
        for (const Step& step : m.ways[way]) {
          const World before = World::Now();
          RunStep(step);
          // (the stage it puts the story at once its last step is taken)
          const uint64_t done = &step == &m.ways[way].back() ? Bit(static_cast<int>(i)) : 0;
          const std::string gained = Check(before, World::Now(), visited | done);
          if (gained.empty()) continue;
          if ((rewarded & Bit(deeds_[i])) != 0 || !rewarding.insert(step.script).second)
            Fail(std::string() + step.script + " rewards " + m.name + " again:" + gained);
        }
        const uint64_t nowRewarded = rewarding.empty() ? rewarded : rewarded | Bit(deeds_[i]);
        // The adventure's end ends the road.
        if (EndOfIntroPending == 0 && GameEndedFlag == 0) Visit(visited | Bit(static_cast<int>(i)), nowRewarded);
        road_.pop_back();
      }
    }
  }

  void RunStep(const Step& step) {
    size_t given = 0;
    if (RunAnswered(story_.adventure, step, &given).size() >= kBoxesAtMost)
      Fail(std::string() + step.script + " asks without end");
    if (given < step.answers.size())
      Fail(std::string() + step.script + ": no box offered \"" + step.answers[given] + "\"");
  }

  // Stops the walk at its first fault, telling the road to it.
  void Fail(const std::string& fault) {
    if (failed_) return;
    failed_ = true;
    std::string road = story_.adventure;
    for (const std::string& r : road_) road += " > " + r;
    ADD_FAILURE() << road << "\n  " << fault;
  }

  // Checks a step; what it rewarded (experience, gold, items), in words.
  std::string Check(const World& before, const World& after, uint64_t visited) {
    if (stageFlag_ >= 0) {
      const size_t flag = static_cast<size_t>(stageFlag_);
      const std::string was = std::to_string(before.flags[flag]), is = std::to_string(after.flags[flag]);
      if (after.flags[flag] < before.flags[flag]) Fail("the stage fell from " + was + " to " + is);
      for (size_t j = 0; j < story_.milestones.size(); ++j)
        if ((visited & Bit(static_cast<int>(j))) != 0 &&
            after.flags[flag] < static_cast<uint32_t>(story_.milestones[j].stage))
          Fail("the stage stands at " + is + " once " + story_.milestones[j].name + " is done");
    }
    std::string gained;
    if (after.party[0].experience > before.party[0].experience) gained += " experience";
    if (after.gold > before.gold) gained += " gold";
    const auto had = before.Items();
    for (const auto& [code, count] : after.Items())
      if (count > (had.count(code) ? had.at(code) : 0)) gained += " item " + std::to_string(code);
    for (size_t e = 0; e < after.journal.size(); ++e) {
      const JournalEntry &was = before.journal[e], &is = after.journal[e];
      const std::string entry = "entry " + std::to_string(e);
      if (was.state >= 1 && is.state == 0) Fail(entry + " is taken out of the journal");
      if (was.state == 2 && is.state != 2) Fail(entry + " goes back from done: " + is.text);
      if (was.state == 2 && is.text != was.text) Fail(entry + " is written again once done: " + is.text);
      if (is.state >= 1 && is.value != 0) {
        if (is.value >= after.journal.size() || after.journal[is.value].state == 0)
          Fail(entry + " stands under no quest: " + is.text);
        if (is.text != was.text || is.state != was.state) written_.insert(static_cast<int32_t>(e));
      }
    }
    // Under a quest still open the step at hand is a follow-up pending, and
    // none done comes later in the story than one pending.
    for (size_t q = 0; q < after.journal.size(); ++q) {
      if (after.journal[q].state != 1 || after.journal[q].value != 0) continue;
      int latestDone = 0, earliestPending = INT32_MAX;
      for (size_t e = 0; e < after.journal.size(); ++e) {
        const JournalEntry& f = after.journal[e];
        if (f.state == 0 || f.value != q) continue;
        const auto rank = rank_.find(static_cast<int32_t>(e));
        if (rank == rank_.end()) {
          Fail("follow-up " + std::to_string(e) + " has no place in the order of deeds");
          continue;
        }
        if (f.state == 2) latestDone = std::max(latestDone, rank->second);
        else earliestPending = std::min(earliestPending, rank->second);
      }
      const std::string quest = "quest " + std::to_string(q);
      if (latestDone > 0 && earliestPending == INT32_MAX) Fail(quest + " is open with every follow-up done");
      else if (latestDone > earliestPending) Fail(quest + ": a follow-up is done while an earlier deed's is pending");
    }
    return gained;
  }

  const Story& story_;
  const ScriptNames names_;
  std::vector<std::vector<Need>> needs_;
  std::vector<int> deeds_;
  std::map<int32_t, int> rank_;
  int32_t stageFlag_ = -1;
  std::map<std::string, uint64_t> threads_;
  uint64_t part_ = 0;
  std::vector<int32_t> testedFlags_, testedItems_, purseTests_;
  std::unordered_set<uint64_t> seen_;
  std::vector<std::string> road_;
  std::set<int32_t> written_;
  bool failed_ = false;
};

// The introductory adventure: the reeve's task opens the road; Odo and his
// letter, the finds on the road and in the mine, Grask, Tamsin.
const Story kIntroductoryStory{
    "DemoVersion",
    nullptr,
    {{"HammerOnTheRoad", 1}, {"JorysWord", 1}, {"SnagsWord", 1}, {"TheIronKey", 1}, {"GraskFaced", 2},
     {"GraskFallen", 3}, {"TamsinHome", 4}, {"LetterFound", 1}, {"LetterReturned", 2}},
    {
        {"the reeve", "road letter",
         {{{"Reeve", {"Who are the raiders?", "We'll take the coin."}}},
          {{"Reeve", {"We'll find her.", "We'll take the ring."}}},
          {{"Reeve", {"Keep both. We'll help."}}}},
         {"ReeveMet=0"}},
        {"Marda", "village", {{{"Marda", {"Let us rest by the hearth.", "Tell us about fighting."}}}}, {"MardaMet=0"}},
        {"Odo", "letter",
         {{{"Pedlar", {"Tell us about your cart.", "Any news?"}}}, {{"Pedlar", {"Let's see your goods."}}}},
         {"PedlarMet=0"}},
        {"the letter", "letter", {{{"Map22_4"}, {"Item_521"}}}, {"QuestTaken=1", "PackFound=0"}, 0, nullptr,
         {"Letter", 1}},
        {"the letter given back", "letter", {{{"Pedlar", {"Here, it's yours."}}}}, {"carries:Letter"}},
        {"the hammer", "road", {{{"Map22_3"}}}, {"QuestTaken=1", "HammerFound=0"}},
        {"Jory", "road",
         {{{"Woodcutter", {"Let us heal you (a scroll)."}}}, {{"Woodcutter", {"Here, have some water."}}}},
         {"QuestTaken=1", "present:Woodcutter"}},
        {"Snag", "road", {{{"Snag", {"Free him."}}}, {{"Snag", {"Leave him.|No."}}}},
         {"QuestTaken=1", "present:Snag"}},
        {"the key", "road", {{{"Map23_4"}}}, {"QuestTaken=1", "TombOpened=0"}},
        {"Grask", "road",
         {{{"Map23_8"}, {"Grask", {"Let her go, Grask."}}}, {{"Map23_8"}, {"Grask", {"Come and fight us yourself."}}}},
         {"TombOpened=1", "GraskMet=0"}},
        // (his death script runs again as the battle closes)
        {"Grask's fall", "road", {{{"Map24_Death1"}, {"Map24_Death1"}}}, {"GraskMet=1", "GraskDefeated=0"}},
        {"Tamsin", "road",
         {{{"Tamsin", {"It is. Let's go home.|We didn't find it. Let's go home.|Let's go home."}}},
          {{"Tamsin", {"Rest a moment first.|Not yet."}}}},
         {"CellOpened=1"}},
    }};

// The main adventure: the Red Banner from the reeve to the news brought
// home, by the Fenwood, the barrow, Odran's postern or the gate; Bertolf's
// wagon and the smith's blade beside it.
const Story kMainStory{
    "FullVersion",
    "MainStage",
    {{"TobinsWord", 1}, {"SerenneFound", 2}, {"SerenneFallen", 3}, {"PennicksHome", 4}, {"KeepReached", 4},
     {"VarekFallen", 5}, {"NewsBrought", 6}, {"HobFreed", 1}, {"WagonHome", 2}, {"BladeForged", 1},
     {"RemedyGiven", 1}},
    {
        {"the reeve", "banner",
         {{{"Reeve", {"Who leads them?", "We'll take the coin."}}}, {{"Reeve", {"Keep both. We'll go."}}}},
         {"ReeveMet=0", "VarekDead=0"}, 1},
        // The raiders at the fire fall (one of them twice), then Tobin comes
        // out of his oak: nothing else reads that fight.
        {"Tobin", "banner",
         {{{"Map21_Death1"}, {"Map21_Death2"}, {"Map21_Death1"},
           {"Tobin", {"Are you hurt?", "Here, take five crowns."}}},
          {{"Map21_Death2"}, {"Map21_Death1"}, {"Tobin", {"What else did you see?"}}}},
         {"TobinMet=0"}, 2},
        {"Serenne", "banner", {{{"Serenne", {"You'll answer for the Pennicks."}}}}, {"SerenneMet=0"}},
        // (a death script may run again for one who falls again)
        {"Serenne's fall", "banner", {{{"Map23_Death1"}, {"Map23_Death1"}}}, {"SerenneMet=1", "SerenneDead=0"}, 3},
        {"the Pennicks", "banner", {{{"Pennick"}}}, {"SerenneDead=1", "present:Pennick"}},
        // Isolt's remedy taken to Odran: only his thanks reach the keep.
        {"Odran", "banner", {{{"Priestess", {"Can we help the temple?"}}, {"Odran"}}}, {"HermitRemedy=0"}},
        {"the gate", "banner", {{{"Map25_1"}}}},
        {"the postern", "banner", {{{"Map25_2"}}}, {"Postern=1"}, 0, "the gate"},
        {"Varek by the gate", "banner", {{{"Map25_1"}, {"Varek", {"Surrender and stand trial."}}}}, {"VarekMet=0"}, 0,
         "the gate"},
        {"Varek by the postern", "banner", {{{"Map25_2"}, {"Varek", {"We want you dead."}}}},
         {"VarekMet=0", "Postern=1"}, 0, "the gate"},
        {"Varek's fall", "banner", {{{"Map26_Death1"}, {"Map26_Death1"}}}, {"VarekMet=1", "VarekDead=0"}, 5},
        {"the news", "banner", {{{"Reeve"}}}, {"VarekDead=1"}, 6},
        {"the gnolls", "wagon",
         {{{"Packleader", {"Here are a hundred crowns."}}},
          {{"Packleader", {"We'll take him from you."}}, {"Map24_Death2"}}},
         {"GnollsDealt=0"}},
        {"Hob", "wagon", {{{"Hob"}}}, {"GnollsDealt=1", "present:Hob"}},
        {"Bertolf", "wagon", {{{"Innkeeper", {"Any news?"}}}}},
        {"the smith's bargain", "blade", {{{"Smith", {"Can you make us something better?"}}}}, {"SmithAsked=0"}},
        {"the blade", "blade", {{{"Smith"}}}, {"SmithAsked=1", "SmithForged=0"}, 0, nullptr, {"Moonstone", 2}},
    }};

// Every order of each adventure's milestones that the world allows, every
// answer that changes the story taken, and after every step: the main
// quest's stage never falls and stands at least where the deeds done put
// it, no deed rewards twice (experience, gold or an item), no journal entry
// goes back (unwritten, or done to pending, or written anew once done),
// every follow-up stands under an open quest, and under a quest still open
// the step at hand is pending and no follow-up done comes later in the
// story than one pending. The orders together write every follow-up the
// built scripts hold.
class StoryOrders : public scriptfixture::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_EQ(LoadItemTable(), 1);
  }
};

TEST_F(StoryOrders, EveryOrderTheWorldAllowsGoesForward) {
  for (const Story* story : {&kIntroductoryStory, &kMainStory}) {
    SCOPED_TRACE(story->adventure);
    ASSERT_EQ(LoadCreatureRosterFmt("SaveGame\\%s\\0\\SaveChar.cml", story->adventure), 1);
    std::snprintf(AdventureFolder, sizeof AdventureFolder, "%s", story->adventure);
    ResetWords(GameFlags);
    ResetQuestJournal();
    // A purse that pays for whatever the party agrees to: a purse too thin
    // is told apart.
    PartyGold = 1000;
    StoryWalk walk(*story);
    const size_t states = walk.Walk();
    if (walk.Failed()) continue;
    EXPECT_GT(states, story->milestones.size());
    EXPECT_EQ(walk.FollowUpsWritten(), FollowUpsBuilt(story->adventure)) << "a follow-up no order writes";
  }
}


// What a talk or a place says, played with the party's deeds before it.
struct Said {
  const char* adventure;
  std::vector<const char*> before;  // "Flag=N", "absent:Creature", "carries:Item", "gold=N", "ironman"
  Step step;
  // Each said in the box of the one before or a later one ("!words": in no
  // box; "gold=N": the purse afterwards).
  std::vector<const char*> said;
};

const Said kSaid[] = {
    // Old Marda greets the party as Hadda's hired swords only once hired;
    // every answer but "Nothing now." comes back to her question.
    {"DemoVersion", {}, {"Marda", {"Nothing now."}}, {"The swords Hadda sent for", "!hired"}},
    {"DemoVersion", {"QuestTaken=1", "ForestTold=1"}, {"Marda"}, {"Hadda's hired swords", "Thornwood's mud"}},
    {"DemoVersion", {"MardaMet=1", "ironman"},
     {"Marda", {"Let us rest by the hearth.", "Tell us about fighting.", "Set down our story (save)."}},
     {"You sleep an hour", "What do you need", "the world slows down", "What do you need", "Written down",
      "What do you need"}},
    // The reeve sends the party only to those it has not met.
    {"DemoVersion", {"MardaMet=1", "PedlarMet=1"}, {"Reeve", {"We'll find her.", "We'll take the coin."}},
     {"bring her home", "!Old Marda", "!Odo at"}},
    {"DemoVersion", {"MardaMet=1"}, {"Reeve", {"We'll find her.", "We'll take the ring."}},
     {"Odo at the smithy", "!Old Marda"}},
    // Grask speaks to his guards as they stand.
    {"DemoVersion", {}, {"Grask", {"Come and fight us yourself."}}, {"Stand back, boys"}},
    {"DemoVersion", {"SnagFreed=1"}, {"Grask", {"Come and fight us yourself."}},
     {"runs for a side passage", "His last guard looks at his chief", "!boys"}},
    {"DemoVersion", {"absent:FirstGuard", "absent:SecondGuard"}, {"Grask", {"Let her go, Grask."}},
     {"hefts his axe and comes on", "!Boys"}},
    // Snag promises his scare only while Grask has not faced the party.
    {"DemoVersion", {}, {"Snag", {"Tell us first."}}, {"Free first!"}},
    {"DemoVersion", {"SnagMet=1"}, {"Snag", {"Free him."}},
     {"You come back to free Snag?", "tell one of Grask's guards"}},
    {"DemoVersion", {"GraskMet=1"}, {"Snag", {"Free him."}}, {"You saw Grask?", "!Grask's guards"}},
    {"DemoVersion", {"GraskMet=1", "GraskDefeated=1"}, {"Snag", {"Free him."}}, {"Grask dead? Hee!"}},
    // Jory warns of the thieves only while one stands.
    {"DemoVersion", {"absent:FirstThief", "absent:SecondThief"}, {"Woodcutter", {"Here, have some water."}},
     {"won't jump anyone again", "!Mind the thieves"}},
    {"DemoVersion", {}, {"Woodcutter", {"We can't stop."}}, {"Thieves, up by the bend", "Then go careful"}},
    {"DemoVersion", {}, {"Tamsin", {"We didn't find it. Let's go home."}}, {"You walk Tamsin home"}},
    {"DemoVersion", {"PedlarMet=1", "GraskDefeated=1"}, {"Pedlar", {"Any news?"}}, {"Grask Red-Hand dead"}},
    {"DemoVersion", {"GraskDefeated=1"}, {"Map23_Listen5"}, {"drip of water", "!laughing"}},
    // Bertolf's and Isolt's and the smith's answers come back to their
    // questions; a bed is had for four crowns or not at all.
    {"FullVersion", {"InnkeeperMet=1", "ironman"}, {"Innkeeper", {"Set down our story (save)."}},
     {"I'll remember you", "Load Game", "What'll you have?"}},
    {"FullVersion", {"InnkeeperMet=1", "gold=3"}, {"Innkeeper", {"A bed for the night (1 crown each)."}},
     {"haven't four between you", "What'll you have?", "gold=3"}},
    {"FullVersion", {"InnkeeperMet=1", "gold=10"}, {"Innkeeper", {"A bed for the night (1 crown each)."}},
     {"clean straw", "What'll you have?", "gold=6"}},
    {"FullVersion", {"InnkeeperMet=1", "WagonTaken=1", "VarekDead=1"}, {"Innkeeper", {"Any news?"}},
     {"Not an orc left"}},
    {"FullVersion", {"PriestessMet=1"}, {"Priestess", {"Heal us and let us rest."}},
     {"warm hands", "What do you need?"}},
    {"FullVersion", {}, {"Priestess"}, {"The swords the reeve sent for"}},
    {"FullVersion", {"SmithMet=1"}, {"Smith", {"Can you make us something better?"}},
     {"two moonstones", "Anything else?"}},
    {"FullVersion", {"TraderMet=1", "DroverFreed=1", "SmithForged=1"}, {"Trader", {"What's the news?"}},
     {"Hob Tanner brought", "since he made you that blade"}},
    // Tobin is paid from a purse that holds five crowns, or not at all.
    {"FullVersion", {"AmbushWon=1", "gold=4"}, {"Tobin", {"Are you hurt?", "Here, take five crowns."}},
     {"more than you have between you", "!pale stone", "gold=4"}},
    {"FullVersion", {"AmbushWon=1"}, {"Tobin", {"Are you hurt?", "We've nothing to spare."}},
     {"Hungry, mostly", "!pale stone"}},
    {"FullVersion", {"TobinMet=1", "SerenneDead=1"}, {"Tobin"}, {"pale woman is dead"}},
    // The reeve met late, or never, or paid in scrolls.
    {"FullVersion", {"TobinMet=1", "PriestessMet=1", "TraderMet=1", "InnkeeperMet=1"},
     {"Reeve", {"Where do we start?", "We'll take the scrolls."}},
     {"found Tobin Marsh already", "You've met the town already", "!Find him"}},
    {"FullVersion", {"PriestessMet=1"}, {"Reeve", {"Keep both. We'll go."}},
     {"Find him, if he lives", "Nell Cobb in the market sells what you lack, and Bertolf",
      "!Isolt at the temple mends"}},
    {"FullVersion", {"ReeveMet=1", "TobinMet=1"}, {"Reeve"}, {"The Kings' Barrow"}},
    {"FullVersion", {"VarekDead=1"}, {"Reeve"}, {"before I could so much as hire you", "pale woman waits"}},
    {"FullVersion", {"VarekDead=1", "ReeveMet=1", "TookPayment=2", "SerenneDead=1"}, {"Reeve"},
     {"temple's scrolls", "The vale is at peace"}},
    // Varek and Serenne speak of each other as the party left them.
    {"FullVersion", {}, {"Varek", {"We want you dead."}}, {"into my hall unasked", "!my witch", "Honest, at least"}},
    {"FullVersion", {"SerenneDead=1"}, {"Varek", {"Surrender and stand trial."}}, {"killed my witch", "try my corpse"}},
    {"FullVersion", {"VarekDead=1"}, {"Serenne", {"Let the prisoners go."}},
     {"the Iron Brand is dead", "Take them from me"}},
    {"FullVersion", {"VarekDead=1"}, {"Map25_1"}, {"empty yard", "!Orcs in rust-red"}},
    {"FullVersion", {"KeepTold=1", "MainStage=3"}, {"Map25_1"}, {"Once more the gate"}},
    {"FullVersion", {}, {"Map24_1"}, {"Hyena laughter"}},
    {"FullVersion", {"GnollsDealt=1"}, {"Map24_1"}, {"!Hyena laughter"}},
    {"FullVersion", {"VarekDead=1", "carries:IsoltsRemedy"}, {"Odran"}, {"with Varek dead"}},
};

TEST_F(StoryOrders, EachTalkAndPlaceSaysWhatThePartysDeedsLeft) {
  for (const Said& row : kSaid) {
    std::string trace = std::string(row.adventure) + " " + row.step.script;
    for (const char* b : row.before) trace += std::string(" ") + b;
    SCOPED_TRACE(trace);
    ASSERT_EQ(LoadCreatureRosterFmt("SaveGame\\%s\\0\\SaveChar.cml", row.adventure), 1);
    std::snprintf(AdventureFolder, sizeof AdventureFolder, "%s", row.adventure);
    ResetWords(GameFlags);
    ResetQuestJournal();
    PartyGold = 100;
    OptionWords[kOptionIronmanMode] = 0;
    const ScriptNames names = NamesOf(row.adventure);
    for (const std::string b : row.before) {
      const size_t colon = b.find(':'), equals = b.find('=');
      if (b == "ironman") OptionWords[kOptionIronmanMode] = 1;  // (a save is then refused: nothing is written)
      else if (b.starts_with("gold=")) PartyGold = static_cast<uint32_t>(std::stoul(b.substr(5)));
      else if (b.starts_with("absent:")) Creatures[Named(names, b.substr(colon + 1))].present = 0;
      else if (b.starts_with("carries:"))
        Creatures[0].carried[0] = ItemPair{static_cast<uint32_t>(Named(names, b.substr(colon + 1))), 1};
      else GameFlags[Named(names, b.substr(0, equals))] = static_cast<uint32_t>(std::stoi(b.substr(equals + 1)));
    }
    size_t given = 0;
    const std::vector<std::string> texts = RunAnswered(row.adventure, row.step, &given);
    EXPECT_EQ(given, row.step.answers.size()) << "an answer no box offered";
    std::string all;
    for (const std::string& t : texts) all += "\n  " + t;
    size_t at = 0;
    for (const std::string said : row.said) {
      if (said.starts_with("gold=")) {
        EXPECT_EQ(PartyGold, std::stoul(said.substr(5)));
      } else if (said[0] == '!') {
        EXPECT_EQ(all.find(said.substr(1)), std::string::npos) << said << all;
      } else {
        while (at < texts.size() && texts[at].find(said) == std::string::npos) ++at;
        EXPECT_LT(at, texts.size()) << "no box in turn says \"" << said << "\":" << all;
      }
    }
  }
}

}  // namespace
