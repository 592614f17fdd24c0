// The names of the script commands: each gives the operation code, the kinds
// of its arguments in order and any fixed values it writes before or after them.
#include "scriptmaker/script_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "adventure/dialogue.h"
#include "adventure/item_commands.h"
#include "adventure/quest_journal.h"
#include "adventure/script_achievements.h"
#include "adventure/script_commands.h"
#include "adventure/world_commands.h"
#include "creatures/creature_kinds.h"
#include "engine/music.h"
#include "map/map_record.h"
#include "rules/creature_record.h"
#include "rules/record_words.h"
#include "state/game_progress.h"

namespace {

// Argument kinds: l a local, f a flag, b a label, t a text, a digit that
// fixed number, a trailing '+' one to five further texts (the answers); any
// other letter a number or constant, i any 32-bit number, B set_behaviour's
// index (its range by the table before it), A an achievement number (its
// range by the adventure), the others of the ranges below.
const CommandForm kForms[] = {
    {"end", 0, ""},
    {"else_flat", 1, ""},
    {"endif_flat", 2, ""},
    {"if_local", 3, "li"},
    {"if_flag", 4, "fi"},
    {"set_local", 5, "li"},
    {"set_flag", 6, "fi"},
    {"label", 7, "b"},
    {"goto", 8, "b"},
    {"give_item_to", 9, "Icq"},
    {"give_item", 10, "Iq"},
    {"play_sound", 21, "s"},
    {"set_side", 22, "ci"},
    {"set_present", 23, "ci"},
    {"recheck_combat", 24, ""},
    {"alert_opponents", 25, ""},
    {"surprise_party", 26, ""},
    {"distract", 27, "c"},
    {"alarm", 28, "c"},
    {"alarm_all", 29, ""},
    {"clear_square", 30, "mxy"},
    {"remove_event", 31, "im"},
    {"experience", 32, "i0"},
    {"gold", 32, "i1"},
    {"if_party", 33, "PKi"},
    {"follow", 36, "C"},
    {"highlight", 37, "hc"},
    {"if_party_has", 38, "iXi"},
    {"take_items", 39, "iXi"},
    {"number_tag", 40, "ci"},
    {"take_from", 41, "cii"},
    {"if_alarmed", 42, "c"},
    {"set_event", 43, "mxyi"},
    {"reveal_area", 44, "miiii"},
    {"set_formation", 45, "cCiii"},
    {"set_death_script", 46, "ci"},
    {"walk_to", 47, "xyc"},
    {"set_state_word", 48, "ci"},
    {"set_tactic_word", 49, "ci"},
    {"set_square", 50, "Lwxyi"},
    {"if_not_in_combat", 51, ""},
    {"end_introduction", 52, ""},
    {"only_event_member", 53, ""},
    {"trade", 54, "c"},
    {"face", 55, "cF"},
    {"place", 56, "cmxy"},
    {"force_combat", 57, ""},
    {"if_roll_wins", 58, ""},
    {"encounter_choice", 59, ""},
    {"show_world_map", 60, ""},
    {"face_entry", 61, ""},
    {"if_present", 62, "cE"},
    {"remove_condition", 63, "1cn000"},
    {"add_condition", 63, "0c0nii"},
    {"set_sight", 64, "ci"},
    {"centre_on", 65, "c"},
    {"set_sides", 66, "cci"},
    {"set_map_flag", 67, "Wmi"},
    {"create_creature", 68, "mxyckieiiiiiiii"},
    {"decline", 69, ""},
    {"else", 70, ""},
    {"endif", 71, ""},
    {"hide_lower_panel", 72, ""},
    {"scroll_to", 73, "c"},
    {"if_group_sees_party", 74, "c"},
    {"if_map_alarm", 75, "m"},
    {"if_script_value", 76, "ci"},
    {"highlight_talker", 77, "h"},
    {"if_talker_value", 78, "i"},
    {"if_carries", 79, "ciXi"},
    {"if_talker_carries", 80, "iXi"},
    {"if_range_present", 81, "ccE"},
    {"set_map_alarm", 82, "mi"},
    {"if_stands_on", 83, "ciii"},
    {"if_d100_above", 84, "i"},
    {"forget_area", 85, "miiii"},
    {"restore", 86, "c"},
    {"end_game", 87, ""},
    {"improve_weapon", 88, ""},
    {"if_crafted_weapon", 89, ""},
    {"ask_with_portrait", 90, "Rt+"},
    {"finish_moves", 91, ""},
    {"reset_path", 92, "c"},
    {"music", 93, "M"},
    {"quiet_start", 94, ""},
    {"journal", 95, "jt0i"},
    {"journal_append", 95, "jt1i"},
    {"journal_state", 96, "ji"},
    {"if_journal", 97, "ji"},
    {"show_picture", 98, ""},
    {"if_sees_party", 99, "c"},
    {"ask_with_music", 100, "RtM+"},
    {"forget_music", 101, "M"},
    {"heal_party", 102, "iH"},
    {"set_goal", 103, "ciiG"},
    {"set_behaviour", 104, "cTBi"},
    {"if_running_away_can_fail", 105, ""},
    {"save_game", 106, ""},
    {"save_game_at", 107, "mxyg"},
    {"achievement", 108, "A"},
    {"add_to_flag", 109, "0fi"},
    {"subtract_from_flag", 109, "1fi"},
};

// The numbers the game grants an achievement by in each adventure
// (adventure/script_achievements.h), as spans: the main adventure's summary
// and treasure checks and story numbers, the introductory adventure's story
// numbers, and for a script of either both.
std::vector<ArgumentSpan> AchievementSpans(ScriptAdventure adventure) {
  std::vector<int64_t> numbers;
  if (adventure != ScriptAdventure::kIntroductory) {
    numbers = {kSummaryAchievementNumber, kTreasureAchievementNumber};
    for (const AchievementStoryRow& row : kAchievementStoryRows) numbers.push_back(row.number);
  }
  if (adventure != ScriptAdventure::kMain)
    for (int32_t n = kFirstIntroAchievementNumber; n <= kLastIntroAchievementNumber; ++n) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  std::vector<ArgumentSpan> spans;
  for (const int64_t n : numbers) {
    if (!spans.empty() && spans.back().high + 1 >= n) spans.back().high = std::max(spans.back().high, n);
    else spans.push_back({n, n});
  }
  return spans;
}

// The ranges the game takes, from its own limits: what it refuses when the
// script runs (an index out of its table, a quantity below 1, a heal of no
// mode), passes over (a behaviour table but the two, an achievement number
// it grants nothing by) or reads otherwise (a test of no measure, mode or
// comparison, a match by neither kind nor code, a portrait of no frame) is
// refused here.
const struct {
  char kind;
  ArgumentRange range;
} kRanges[] = {
    {'c', {"a creature", {{0, kCreatureCount - 1}}}},
    {'C', {"a creature or -1 (none)", {{-1, kCreatureCount - 1}}}},
    {'m', {"a map", {{0, kStoredMapCount - 1}}}},
    {'w', {"a map", {{0, kStoredMapCount - 1}, {kWorldMapNumber, kWorldMapNumber}}}},
    {'x', {"a square's x", {{0, kMapSide - 1}}}},
    {'y', {"a square's y", {{0, kMapSide - 1}}}},
    {'L', {"a map layer", {{0, kMapLayers - 1}}}},
    {'h', {"a highlight colour", {{0, kHighlightColours - 1}}}},
    {'s', {"a sound effect", {{0, kSoundEffectLast}}}},
    {'M', {"a music track", {{0, kMusicTrackCount - 1}}}},
    {'j', {"a journal entry", {{0, kJournalEntryCount - 1}}}},
    {'k', {"a creature kind", {{0, kKindRows - 1}}}},
    {'e', {"extra levels", {{INT32_MIN, kLargestExtraLevels}}}},
    {'n', {"a condition", {{1, kLastConditionId}}}},
    {'I', {"an item code", {{1, kFirstBaseItemCode - 1}, {kFirstBaseItemCode + 1, kLastBaseItemCode}}}},
    {'q', {"a quantity", {{1, INT32_MAX}}}},
    {'F', {"a facing (8: towards the party)", {{0, kFacingTheLeader}}}},
    {'g', {"a facing", {{0, kFacingCount - 1}}}},
    {'W', {"a word", {{0, kMapFlagWords - 1}}}},
    {'G', {"a word", {{0, kGoalWords - 1}}}},
    {'H', {"a mode", {{0, kHitPointModes - 1}}}},
    {'T', {"a behaviour table (0 the percentages, 1 the reaction words)", {{kBehaviourPercentages, kBehaviourReactionWords}}}},
    {'P', {"a measure (0 the average level, 1 the gold, 2 the highest level)",
           {{kMeasureAverageLevel, kMeasureHighestLevel}},
           "the test of any other always holds"}},
    {'K', {"a comparison (0 at least, 1 at most)", {{kCompareAtLeast, kCompareAtMost}}, "the test of any other never holds"}},
    {'E', {"a presence test (0 present, 1 absent)", {{kTestPresent, kTestAbsent}}, "the test of any other always holds"}},
    {'X', {"a match (0 by kind, 1 by code)", {{kMatchKind, kMatchCode}}, "any other matches no item"}},
    {'R', {"a portrait or -1 (none)", {{kNoPortrait, kNoPortrait}, {kFirstPortrait, INT32_MAX}}, "any other draws none"}},
};

// An achievement number's range, by the adventure.
const ArgumentRange kAchievements[] = {
    {"an achievement number", AchievementSpans(ScriptAdventure::kEither)},
    {"an achievement number of the main adventure", AchievementSpans(ScriptAdventure::kMain)},
    {"an achievement number of the introductory adventure", AchievementSpans(ScriptAdventure::kIntroductory)},
};

// set_behaviour's index, by its table: a percentage of the behaviour words,
// or one of the words scripts set.
const ArgumentRange kBehaviourIndex = {"a percentage's index", {{0, kBehaviourWordCount - 1}}};
const ArgumentRange kReactionIndex = {
    "a reaction word's index", {{0, static_cast<int64_t>(std::extent_v<decltype(CreatureRecord::scriptWords)>) - 1}}};

}  // namespace

const ArgumentRange kAnyArgument = {"a number", {{INT32_MIN, INT32_MAX}}};

std::string ArgumentRange::Said() const {
  if (spans.size() == 1 && spans[0].low == INT32_MIN && spans[0].high != INT32_MAX)
    return std::to_string(spans[0].high) + " at most";
  // Each span as its numbers: one, two side by side among others ("29, 30"),
  // or from one to another.
  std::vector<std::string> parts;
  for (const ArgumentSpan& span : spans) {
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

ScriptAdventure AdventureOfFolder(const std::string& folder) {
  if (folder == kIntroductoryAdventureFolder) return ScriptAdventure::kIntroductory;
  if (folder == kMainAdventureFolder) return ScriptAdventure::kMain;
  return ScriptAdventure::kEither;
}

const ArgumentRange* ArgumentRangeOf(char kind, int64_t before, ScriptAdventure adventure) {
  if (kind == 'B') return before == kBehaviourPercentages ? &kBehaviourIndex : &kReactionIndex;
  if (kind == 'A') return &kAchievements[static_cast<int>(adventure)];
  if (kind == 'i') return &kAnyArgument;
  for (const auto& r : kRanges)
    if (r.kind == kind) return &r.range;
  return nullptr;
}

bool IsBoxCommand(uint32_t op) { return AnswersOfBox(op).count > 0; }

// The box commands as the game fills their boxes (adventure/
// dialogue_commands.cpp): a question's answers after its texts, the
// encounter choice's two, the picture's one.
BoxAnswers AnswersOfBox(uint32_t op) {
  if (op >= 11 && op <= 15) return {1, static_cast<int>(op) - 10};
  if (op == 90) return {2, kAnswerCount};
  if (op == 100) return {3, kAnswerCount};
  if (op == 59) return {-1, 2};
  if (op == 98) return {-1, 1};
  return {-1, 0};
}

bool OpensBlock(uint32_t op) {
  for (const uint32_t c : kConditionalOps)
    if (c == op) return true;
  return false;
}

const CommandForm* FindCommandForm(const std::string& name) {
  for (const CommandForm& form : kForms)
    if (name == form.name) return &form;
  return nullptr;
}
