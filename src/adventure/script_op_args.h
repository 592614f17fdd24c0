// What each argument of each script command is, as the game reads it when
// the script runs: a text, or a number of a kind (a creature, a map, a
// square, an item code, a count, a switch, a test's mode ...) with the
// values the game reads as written. The runner checks the numbers it refuses
// by these kinds (ScriptArgFits), and the script tool holds every number to
// them, saying what the game makes of another, so that the two cannot read
// an argument differently.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "adventure/dialogue.h"
#include "adventure/item_commands.h"
#include "adventure/quest_journal.h"
#include "adventure/script_achievements.h"
#include "adventure/script_commands.h"
#include "adventure/world_commands.h"
#include "creatures/create_creature.h"
#include "creatures/creature_kinds.h"
#include "engine/music.h"
#include "map/map_record.h"
#include "rules/conditions.h"
#include "rules/creature_record.h"
#include "rules/record_words.h"
#include "state/game_flags.h"

// The kinds of argument. A number kind's range (ScriptArgRangeOf) says which
// values the game reads as written and what it makes of another: it refuses
// it (the command changes nothing and leaves a debug line), or it reads it
// otherwise (a switch read as off, a test that always holds ...).
enum ScriptArg : uint8_t {
  kArgNone,    // no argument here: the command's arguments have ended
  kArgText,    // a question, or a journal text
  kArgAnswer,  // an answer of a box: the last ones of a box may be left out
  kArgNumber,  // any 32-bit number: a value set, compared or added
  kArgLabel,
  kArgLocal,
  kArgFlag,
  kArgCreature,
  kArgCreatureOrNone,  // a creature, or -1 for none
  kArgMap,
  kArgMapOrWorld,  // a stored map, or the world map's 99
  kArgSquareX,
  kArgSquareY,
  kArgTestedX,  // a square a test looks for a creature on: no creature stands off the maps
  kArgTestedY,
  kArgTestedMap,
  kArgLayer,
  kArgColour,
  kArgSound,
  kArgTrack,     // 0 leaves silence
  kArgBoxTrack,  // the track a box plays while it is open
  kArgJournalEntry,
  kArgJournalState,
  kArgTestedJournalState,
  kArgKind,
  kArgClass,
  kArgExtraLevels,
  kArgSwitch,         // 1 on; any other is read as off
  kArgNonZeroSwitch,  // 0 off; any other is read as on
  kArgPresence,       // set_present's: 1 present; any other is read as absent
  kArgMetamagic,
  kArgCastingStyle,
  kArgDefensiveStyle,
  kArgItemOption,
  kArgCondition,
  kArgConditionMode,
  kArgItemCode,
  kArgQuantity,
  kArgTakeCount,
  kArgTestCount,
  kArgFacing,
  kArgFacingOrLeader,
  kArgMapWord,
  kArgGoalWord,
  kArgHitPointMode,
  kArgBehaviourTable,
  kArgBehaviourIndex,  // by the table before it
  kArgAchievement,
  kArgMeasure,
  kArgComparison,
  kArgPresenceTest,
  kArgMatch,
  kArgMatchedValue,  // by the match before it: a base kind, or an item code
  kArgPortrait,
  kArgAppend,
  kArgReward,
  kArgFlagChange,
};

// The most arguments a command reads (create_creature's).
constexpr int kMostScriptArguments = 15;

// A command's arguments in the order the game reads them.
struct ScriptOpRow {
  uint32_t op;
  ScriptArg args[kMostScriptArguments];
};

// Every command the runner carries out, by operation code.
inline constexpr ScriptOpRow kScriptOpRows[] = {
    {0, {}},
    {1, {}},
    {2, {}},
    {3, {kArgLocal, kArgNumber}},
    {4, {kArgFlag, kArgNumber}},
    {5, {kArgLocal, kArgNumber}},
    {6, {kArgFlag, kArgNumber}},
    {7, {kArgLabel}},
    {8, {kArgLabel}},
    {9, {kArgItemCode, kArgCreature, kArgQuantity}},
    {10, {kArgItemCode, kArgQuantity}},
    {11, {kArgText, kArgAnswer}},
    {12, {kArgText, kArgAnswer, kArgAnswer}},
    {13, {kArgText, kArgAnswer, kArgAnswer, kArgAnswer}},
    {14, {kArgText, kArgAnswer, kArgAnswer, kArgAnswer, kArgAnswer}},
    {15, {kArgText, kArgAnswer, kArgAnswer, kArgAnswer, kArgAnswer, kArgAnswer}},
    {16, {}},
    {17, {}},
    {18, {}},
    {19, {}},
    {20, {}},
    {21, {kArgSound}},
    {22, {kArgCreature, kArgNumber}},
    {23, {kArgCreature, kArgPresence}},
    {24, {}},
    {25, {}},
    {26, {}},
    {27, {kArgCreature}},
    {28, {kArgCreature}},
    {29, {}},
    {30, {kArgMap, kArgSquareX, kArgSquareY}},
    {31, {kArgNumber, kArgMap}},
    {32, {kArgNumber, kArgReward}},
    {33, {kArgMeasure, kArgComparison, kArgNumber}},
    {34, {}},
    {35, {}},
    {36, {kArgCreatureOrNone}},
    {37, {kArgColour, kArgCreature}},
    {38, {kArgTestCount, kArgMatch, kArgMatchedValue}},
    {39, {kArgTakeCount, kArgMatch, kArgMatchedValue}},
    {40, {kArgCreature, kArgNumber}},
    {41, {kArgCreature, kArgItemCode, kArgTakeCount}},
    {42, {kArgCreature}},
    {43, {kArgMap, kArgSquareX, kArgSquareY, kArgNumber}},
    {44, {kArgMap, kArgNumber, kArgNumber, kArgNumber, kArgNumber}},  // held to the map
    {45, {kArgCreature, kArgCreatureOrNone, kArgNumber, kArgNumber, kArgNumber}},
    {46, {kArgCreature, kArgNumber}},
    {47, {kArgSquareX, kArgSquareY, kArgCreature}},
    {48, {kArgCreature, kArgNumber}},
    {49, {kArgCreature, kArgNumber}},
    {50, {kArgLayer, kArgMapOrWorld, kArgSquareX, kArgSquareY, kArgNumber}},
    {51, {}},
    {52, {}},
    {53, {}},
    {54, {kArgCreature}},
    {55, {kArgCreature, kArgFacingOrLeader}},
    {56, {kArgCreature, kArgMap, kArgSquareX, kArgSquareY}},
    {57, {}},
    {58, {}},
    {59, {}},
    {60, {}},
    {61, {}},
    {62, {kArgCreature, kArgPresenceTest}},
    // The condition removed is read in mode 1 alone, the one added in any other.
    {63, {kArgConditionMode, kArgCreature, kArgCondition, kArgCondition, kArgNumber, kArgNumber}},
    {64, {kArgCreature, kArgNumber}},
    {65, {kArgCreature}},
    {66, {kArgCreature, kArgCreature, kArgNumber}},
    {67, {kArgMapWord, kArgMap, kArgNonZeroSwitch}},
    {68, {kArgMap, kArgSquareX, kArgSquareY, kArgCreature, kArgKind, kArgClass, kArgExtraLevels, kArgSwitch,
          kArgSwitch, kArgMetamagic, kArgCastingStyle, kArgDefensiveStyle, kArgItemOption, kArgItemOption,
          kArgItemOption}},
    {69, {}},
    {70, {}},
    {71, {}},
    {72, {}},
    {73, {kArgCreature}},
    {74, {kArgCreature}},
    {75, {kArgMap}},
    {76, {kArgCreature, kArgNumber}},
    {77, {kArgColour}},
    {78, {kArgNumber}},
    {79, {kArgCreature, kArgTestCount, kArgMatch, kArgMatchedValue}},
    {80, {kArgTestCount, kArgMatch, kArgMatchedValue}},
    {81, {kArgCreature, kArgCreature, kArgPresenceTest}},
    {82, {kArgMap, kArgSwitch}},
    {83, {kArgCreature, kArgTestedX, kArgTestedY, kArgTestedMap}},
    {84, {kArgNumber}},
    {85, {kArgMap, kArgNumber, kArgNumber, kArgNumber, kArgNumber}},
    {86, {kArgCreature}},
    {87, {}},
    {88, {}},
    {89, {}},
    {90, {kArgPortrait, kArgText, kArgAnswer, kArgAnswer, kArgAnswer, kArgAnswer, kArgAnswer}},
    {91, {}},
    {92, {kArgCreature}},
    {93, {kArgTrack}},
    {94, {}},
    {95, {kArgJournalEntry, kArgText, kArgAppend, kArgNumber}},
    {96, {kArgJournalEntry, kArgJournalState}},
    {97, {kArgJournalEntry, kArgTestedJournalState}},
    {98, {}},
    {99, {kArgCreature}},
    {100, {kArgPortrait, kArgText, kArgBoxTrack, kArgAnswer, kArgAnswer, kArgAnswer, kArgAnswer, kArgAnswer}},
    {101, {kArgTrack}},
    {102, {kArgNumber, kArgHitPointMode}},
    {103, {kArgCreature, kArgNumber, kArgNumber, kArgGoalWord}},
    {104, {kArgCreature, kArgBehaviourTable, kArgBehaviourIndex, kArgNumber}},
    {105, {}},
    {106, {}},
    {107, {kArgMap, kArgSquareX, kArgSquareY, kArgFacing}},
    {108, {kArgAchievement}},
    {109, {kArgFlagChange, kArgFlag, kArgNumber}},
};

constexpr bool ScriptOpRowsInOrder() {
  for (uint32_t op = 0; op < std::size(kScriptOpRows); ++op)
    if (kScriptOpRows[op].op != op) return false;
  return true;
}
static_assert(std::size(kScriptOpRows) == kScriptOpCount && ScriptOpRowsInOrder(), "a row for every code, in order");

// The row of an operation code the runner knows; null for any other.
constexpr const ScriptOpRow* ScriptOpRowOf(uint32_t op) {
  return op < std::size(kScriptOpRows) ? &kScriptOpRows[op] : nullptr;
}
// How many arguments a command reads (its answers with them).
constexpr int ScriptArgCount(const ScriptOpRow& row) {
  int n = 0;
  while (n < kMostScriptArguments && row.args[n] != kArgNone) ++n;
  return n;
}

// The values of a number kind that the game reads as written: the spans
// from `low` to `high` in order; `what` names the kind in a message ("a
// square's x"), and `otherwise` says what the game makes of another value,
// empty where it refuses it.
struct ScriptArgSpan {
  int64_t low, high;
};
struct ScriptArgRange {
  const char* what;
  std::vector<ScriptArgSpan> spans;
  const char* otherwise = "";
  bool Holds(int64_t value) const;
  // The values said: "from 0 to 59", "from 1 to 4999 or 5001 to 6999", "60
  // at most", "0, 3, 5, 12 to 14, ..., 29, 30, ... or 94".
  std::string Said() const;
};

// The range of a number kind. `before` is the argument before it, on which
// a behaviour index (by its table) and a matched value (by its match) hang;
// an achievement number is one either adventure grants by.
const ScriptArgRange& ScriptArgRangeOf(ScriptArg kind, int64_t before = 0);
// Whether the kind is a number.
constexpr bool IsNumberArg(ScriptArg kind) { return kind != kArgNone && kind != kArgText && kind != kArgAnswer; }

// The achievement numbers the game grants by in the main adventure, the
// introductory adventure or both, as spans.
std::vector<ScriptArgSpan> AchievementNumberSpans(bool mainAdventure, bool introductoryAdventure);

// Whether the runner takes the value as the kind: false, with a debug line
// ("place: 60 is not a square's x from 0 to 59"), for one it refuses.
bool ScriptArgFits(ScriptArg kind, int64_t value, const char* command, int64_t before = 0);

// The definitions: the game's checks and the script tool read them alike.

namespace script_args {

constexpr int64_t kAnyLow = INT32_MIN, kAnyHigh = INT32_MAX;

// The spans of the numbers listed, in order, neighbours joined.
inline std::vector<ScriptArgSpan> SpansOf(std::vector<int64_t> numbers) {
  std::sort(numbers.begin(), numbers.end());
  std::vector<ScriptArgSpan> spans;
  for (const int64_t n : numbers) {
    if (!spans.empty() && spans.back().high + 1 >= n) spans.back().high = std::max(spans.back().high, n);
    else spans.push_back({n, n});
  }
  return spans;
}

// The classes a creature is made of: 0, its kind's own, and each the class
// step has a table for.
inline std::vector<ScriptArgSpan> ClassSpans() {
  std::vector<int64_t> classes = {kClassNone};
  for (int c = kClassNone + 1; c <= kClassMonstrousHumanoid; ++c)
    if (HasClassTable(c)) classes.push_back(c);
  return SpansOf(classes);
}

// A code that names an item: a crafted row, or a base row from 5,001 (base
// row 0, code 5,000, holds no item).
inline const ScriptArgRange& ItemCodeRange() {
  static const ScriptArgRange range = {
      "an item code", {{1, kFirstBaseItemCode - 1}, {kFirstBaseItemCode + 1, kLastBaseItemCode}}};
  return range;
}

}  // namespace script_args

inline bool ScriptArgRange::Holds(int64_t value) const {
  return std::any_of(spans.begin(), spans.end(), [&](const ScriptArgSpan& s) { return value >= s.low && value <= s.high; });
}

inline std::string ScriptArgRange::Said() const {
  using script_args::kAnyHigh, script_args::kAnyLow;
  if (spans.size() == 1 && spans[0].low == kAnyLow && spans[0].high != kAnyHigh)
    return std::to_string(spans[0].high) + " at most";
  // Each span as its numbers: one, two side by side among others ("29, 30"),
  // or from one to another.
  std::vector<std::string> parts;
  for (const ScriptArgSpan& span : spans) {
    const std::string low = std::to_string(span.low), high = std::to_string(span.high);
    if (span.high == span.low) {
      parts.push_back(low);
    } else if (span.high == span.low + 1 && spans.size() > 1) {
      parts.push_back(low);
      parts.push_back(high);
    } else {
      parts.push_back(low + " to " + high);
    }
  }
  std::string said = parts[0].find(" to ") != std::string::npos ? "from " : "";
  for (size_t i = 0; i < parts.size(); ++i) said += (i == 0 ? "" : i + 1 == parts.size() ? " or " : ", ") + parts[i];
  return said;
}

inline std::vector<ScriptArgSpan> AchievementNumberSpans(bool mainAdventure, bool introductoryAdventure) {
  std::vector<int64_t> numbers;
  if (mainAdventure) {
    numbers = {kSummaryAchievementNumber, kTreasureAchievementNumber};
    for (const AchievementStoryRow& row : kAchievementStoryRows) numbers.push_back(row.number);
  }
  if (introductoryAdventure)
    for (int32_t n = kFirstIntroAchievementNumber; n <= kLastIntroAchievementNumber; ++n) numbers.push_back(n);
  return script_args::SpansOf(numbers);
}

// The ranges, from the game's own limits and readings: what it refuses when
// the script runs (an index out of its table, a quantity below 1), and what
// it reads otherwise than as written (a switch, a test of no mode, a match
// by neither kind nor code, a portrait of no frame).
inline const ScriptArgRange& ScriptArgRangeOf(ScriptArg kind, int64_t before) {
  using script_args::kAnyHigh, script_args::kAnyLow;
  static const ScriptArgRange kAny = {"a number", {{kAnyLow, kAnyHigh}}};
  switch (kind) {
    case kArgNone: case kArgText: case kArgAnswer: case kArgNumber: case kArgLabel: return kAny;
    case kArgLocal: {
      static const ScriptArgRange r = {"a local", {{0, kScriptLocalCount - 1}}};
      return r;
    }
    case kArgFlag: {
      static const ScriptArgRange r = {"a flag", {{0, kGameFlagCount - 1}}};
      return r;
    }
    case kArgCreature: {
      static const ScriptArgRange r = {"a creature", {{0, kCreatureCount - 1}}};
      return r;
    }
    case kArgCreatureOrNone: {
      static const ScriptArgRange r = {"a creature or -1 (none)", {{-1, kCreatureCount - 1}}};
      return r;
    }
    case kArgMap: {
      static const ScriptArgRange r = {"a map", {{0, kStoredMapCount - 1}}};
      return r;
    }
    case kArgMapOrWorld: {
      static const ScriptArgRange r = {"a map", {{0, kStoredMapCount - 1}, {kWorldMapNumber, kWorldMapNumber}}};
      return r;
    }
    case kArgSquareX: {
      static const ScriptArgRange r = {"a square's x", {{0, kMapSide - 1}}};
      return r;
    }
    case kArgSquareY: {
      static const ScriptArgRange r = {"a square's y", {{0, kMapSide - 1}}};
      return r;
    }
    case kArgTestedX: {
      static const ScriptArgRange r = {"a square's x", {{0, kMapSide - 1}}, "no creature stands there, so the test never holds"};
      return r;
    }
    case kArgTestedY: {
      static const ScriptArgRange r = {"a square's y", {{0, kMapSide - 1}}, "no creature stands there, so the test never holds"};
      return r;
    }
    case kArgTestedMap: {
      static const ScriptArgRange r = {"a map", {{0, kStoredMapCount - 1}}, "no creature stands there, so the test never holds"};
      return r;
    }
    case kArgLayer: {
      static const ScriptArgRange r = {"a map layer", {{0, kMapLayers - 1}}};
      return r;
    }
    case kArgColour: {
      static const ScriptArgRange r = {"a highlight colour", {{0, kHighlightColours - 1}}};
      return r;
    }
    case kArgSound: {
      static const ScriptArgRange r = {"a sound effect", {{0, kSoundEffectLast}}};
      return r;
    }
    case kArgTrack: {
      static const ScriptArgRange r = {"a music track", {{0, kMusicTrackCount - 1}}};
      return r;
    }
    case kArgBoxTrack: {
      static const ScriptArgRange r = {"a music track", {{1, kMusicTrackCount - 1}},
                                       "0 plays the boxes' track 10, and any other none"};
      return r;
    }
    case kArgJournalEntry: {
      static const ScriptArgRange r = {"a journal entry", {{0, kJournalEntryCount - 1}}};
      return r;
    }
    case kArgJournalState: {
      static const ScriptArgRange r = {"a journal state (0 not started, 1 started, 2 completed)",
                                       {{kJournalNotStarted, kJournalCompleted}},
                                       "the journal shows an entry of any other under 'All' alone, neither "
                                       "pending nor completed"};
      return r;
    }
    case kArgTestedJournalState: {
      static const ScriptArgRange r = {"a journal state (0 not started, 1 started, 2 completed)",
                                       {{kJournalNotStarted, kJournalCompleted}},
                                       "no 'journal_state' sets any other: the test never holds"};
      return r;
    }
    case kArgKind: {
      static const ScriptArgRange r = {"a creature kind", {{0, kKindRows - 1}}};
      return r;
    }
    case kArgClass: {
      static const ScriptArgRange r = {"a class (0 the kind's own)", script_args::ClassSpans(),
                                       "a creature of any other is made of its kind's own class"};
      return r;
    }
    case kArgExtraLevels: {
      static const ScriptArgRange r = {"extra levels", {{0, kLargestExtraLevels}}};
      return r;
    }
    case kArgSwitch: {
      static const ScriptArgRange r = {"a switch (0 off, 1 on)", {{0, 1}}, "any other is read as 0 (off)"};
      return r;
    }
    case kArgNonZeroSwitch: {
      static const ScriptArgRange r = {"a switch (0 off, 1 on)", {{0, 1}}, "any other is read as 1 (on)"};
      return r;
    }
    case kArgPresence: {
      static const ScriptArgRange r = {"a presence (0 absent, 1 present)", {{0, 1}}, "any other is read as 0 (absent)"};
      return r;
    }
    case kArgMetamagic: {
      static const ScriptArgRange r = {"a metamagic choice", {{0, kLastMetamagicChoice}}, "any other gives no metamagic feat"};
      return r;
    }
    case kArgCastingStyle: {
      static const ScriptArgRange r = {"a casting style (1 fighting, 2 or 0 pure)", {{0, 2}},
                                       "any other is neither style"};
      return r;
    }
    case kArgDefensiveStyle: {
      static const ScriptArgRange r = {"a defensive style (1 casting defensively, 2 or 0 not)", {{0, 2}},
                                       "any other is neither style"};
      return r;
    }
    case kArgItemOption: {
      static const ScriptArgRange r = {"a weapon or armour option (0 none)", {{0, kLastItemOption}}, "any other gives none"};
      return r;
    }
    case kArgCondition: {
      static const ScriptArgRange r = {"a condition", {{1, kLastConditionId}}};
      return r;
    }
    case kArgConditionMode: {
      static const ScriptArgRange r = {"a mode (0 add, 1 remove)", {{0, 1}}, "any other adds"};
      return r;
    }
    case kArgItemCode: return script_args::ItemCodeRange();
    case kArgQuantity: {
      static const ScriptArgRange r = {"a quantity", {{1, kAnyHigh}}};
      return r;
    }
    case kArgTakeCount: {
      static const ScriptArgRange r = {"a count", {{0, kAnyHigh}}};
      return r;
    }
    case kArgTestCount: {
      static const ScriptArgRange r = {"a count", {{0, kAnyHigh}}, "the test of one below 0 always holds, as of 0"};
      return r;
    }
    case kArgFacing: {
      static const ScriptArgRange r = {"a facing", {{0, kFacingCount - 1}}};
      return r;
    }
    case kArgFacingOrLeader: {
      static const ScriptArgRange r = {"a facing (8: towards the party)", {{0, kFacingTheLeader}}};
      return r;
    }
    case kArgMapWord: {
      static const ScriptArgRange r = {"a word", {{0, kMapFlagWords - 1}}};
      return r;
    }
    case kArgGoalWord: {
      static const ScriptArgRange r = {"a word", {{0, kGoalWords - 1}}};
      return r;
    }
    case kArgHitPointMode: {
      static const ScriptArgRange r = {"a mode", {{0, kHitPointModes - 1}}};
      return r;
    }
    case kArgBehaviourTable: {
      static const ScriptArgRange r = {"a behaviour table (0 the percentages, 1 the reaction words)",
                                       {{kBehaviourPercentages, kBehaviourReactionWords}}};
      return r;
    }
    case kArgBehaviourIndex: {
      static const ScriptArgRange percentages = {"a percentage's index", {{0, kBehaviourWordCount - 1}}};
      static const ScriptArgRange reactions = {
          "a reaction word's index",
          {{0, static_cast<int64_t>(std::extent_v<decltype(CreatureRecord::scriptWords)>) - 1}}};
      return before == kBehaviourPercentages ? percentages : reactions;
    }
    case kArgAchievement: {
      static const ScriptArgRange r = {"an achievement number", AchievementNumberSpans(true, true)};
      return r;
    }
    case kArgMeasure: {
      static const ScriptArgRange r = {"a measure (0 the average level, 1 the gold, 2 the highest level)",
                                       {{kMeasureAverageLevel, kMeasureHighestLevel}},
                                       "the test of any other always holds"};
      return r;
    }
    case kArgComparison: {
      static const ScriptArgRange r = {"a comparison (0 at least, 1 at most)", {{kCompareAtLeast, kCompareAtMost}},
                                       "the test of any other never holds"};
      return r;
    }
    case kArgPresenceTest: {
      static const ScriptArgRange r = {"a presence test (0 present, 1 absent)", {{kTestPresent, kTestAbsent}},
                                       "the test of any other always holds"};
      return r;
    }
    case kArgMatch: {
      static const ScriptArgRange r = {"a match (0 by kind, 1 by code)", {{kMatchKind, kMatchCode}},
                                       "any other matches no item"};
      return r;
    }
    case kArgMatchedValue: {
      static const ScriptArgRange code = {"an item code", script_args::ItemCodeRange().spans, "a code that names no item matches none"};
      return before == kMatchCode ? code : kAny;
    }
    case kArgPortrait: {
      static const ScriptArgRange r = {"a portrait or -1 (none)", {{kNoPortrait, kNoPortrait}, {kFirstPortrait, kAnyHigh}},
                                       "any other draws none"};
      return r;
    }
    case kArgAppend: {
      static const ScriptArgRange r = {"an append (0 replace, 1 append)", {{0, 1}}, "any other replaces"};
      return r;
    }
    case kArgReward: {
      static const ScriptArgRange r = {"a reward (0 experience, 1 gold)", {{0, 1}}, "any other is read as 1 (gold)"};
      return r;
    }
    case kArgFlagChange: {
      static const ScriptArgRange r = {"a change (0 add, 1 subtract)", {{0, 1}}, "any other changes nothing"};
      return r;
    }
  }
  return kAny;
}
