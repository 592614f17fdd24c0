// The names of the script commands: each gives the operation code and any
// values it writes itself; its arguments are its command's as the game reads
// them (adventure/script_op_args.h).
#include "scriptmaker/script_commands.h"

#include <cstdint>
#include <cstring>

#include "adventure/script_commands.h"
#include "state/game_progress.h"

namespace {

constexpr CommandForm kForms[] = {
    {"end", 0},
    {"else_flat", 1},
    {"endif_flat", 2},
    {"if_local", 3},
    {"if_flag", 4},
    {"set_local", 5},
    {"set_flag", 6},
    {"label", 7},
    {"goto", 8},
    {"give_item_to", 9},
    {"give_item", 10},
    {"play_sound", 21},
    {"set_side", 22},
    {"set_present", 23},
    {"recheck_combat", 24},
    {"alert_opponents", 25},
    {"surprise_party", 26},
    {"distract", 27},
    {"alarm", 28},
    {"alarm_all", 29},
    {"clear_square", 30},
    {"remove_event", 31},
    {"experience", 32, ".0"},
    {"gold", 32, ".1"},
    {"if_party", 33},
    {"follow", 36},
    {"highlight", 37},
    {"if_party_has", 38},
    {"take_items", 39},
    {"number_tag", 40},
    {"take_from", 41},
    {"if_alarmed", 42},
    {"set_event", 43},
    {"reveal_area", 44},
    {"set_formation", 45},
    {"set_death_script", 46},
    {"walk_to", 47},
    {"set_state_word", 48},
    {"set_tactic_word", 49},
    {"set_square", 50},
    {"if_not_in_combat", 51},
    {"end_introduction", 52},
    {"only_event_member", 53},
    {"trade", 54},
    {"face", 55},
    {"place", 56},
    {"force_combat", 57},
    {"if_roll_wins", 58},
    {"encounter_choice", 59},
    {"show_world_map", 60},
    {"face_entry", 61},
    {"if_present", 62},
    {"remove_condition", 63, "1..000"},
    {"add_condition", 63, "0.0"},
    {"set_sight", 64},
    {"centre_on", 65},
    {"set_sides", 66},
    {"set_map_flag", 67},
    {"create_creature", 68},
    {"decline", 69},
    {"else", 70},
    {"endif", 71},
    {"hide_lower_panel", 72},
    {"scroll_to", 73},
    {"if_group_sees_party", 74},
    {"if_map_alarm", 75},
    {"if_script_value", 76},
    {"highlight_talker", 77},
    {"if_talker_value", 78},
    {"if_carries", 79},
    {"if_talker_carries", 80},
    {"if_range_present", 81},
    {"set_map_alarm", 82},
    {"if_stands_on", 83},
    {"if_d100_above", 84},
    {"forget_area", 85},
    {"restore", 86},
    {"end_game", 87},
    {"improve_weapon", 88},
    {"if_crafted_weapon", 89},
    {"ask_with_portrait", 90},
    {"finish_moves", 91},
    {"reset_path", 92},
    {"music", 93},
    {"quiet_start", 94},
    {"journal", 95, "..0"},
    {"journal_append", 95, "..1"},
    {"journal_state", 96},
    {"if_journal", 97},
    {"show_picture", 98},
    {"if_sees_party", 99},
    {"ask_with_music", 100},
    {"forget_music", 101},
    {"heal_party", 102},
    {"set_goal", 103},
    {"set_behaviour", 104},
    {"if_running_away_can_fail", 105},
    {"save_game", 106},
    {"save_game_at", 107},
    {"achievement", 108},
    {"add_to_flag", 109, "0"},
    {"subtract_from_flag", 109, "1"},
};

// The forms write no argument their command does not read, and give no
// digit but where the command reads a number.
constexpr bool FormsFitTheirCommands() {
  for (const CommandForm& form : kForms) {
    // The code is tested, not the row's address: under the sanitizers a
    // pointer's comparison with null is no constant expression.
    if (form.op >= std::size(kScriptOpRows)) return false;
    const ScriptOpRow* row = &kScriptOpRows[form.op];
    int i = 0;
    for (; form.fixed[i]; ++i) {
      const char c = form.fixed[i];
      if (i >= ScriptArgCount(*row) || (c != '.' && (c < '0' || c > '9' || !IsNumberArg(row->args[i])))) return false;
    }
  }
  return true;
}
static_assert(FormsFitTheirCommands());

// Every command the game runs has a name, but the questions and answer
// tests ('ask', 'if_answer') and the two that do nothing ('op 34', 'op 35').
constexpr bool EveryCommandHasAName() {
  for (const ScriptOpRow& row : kScriptOpRows) {
    bool named = (row.op >= 11 && row.op <= 20) || row.op == 34 || row.op == 35;
    for (const CommandForm& form : kForms) named = named || form.op == row.op;
    if (!named) return false;
  }
  return true;
}
static_assert(EveryCommandHasAName());

// An achievement number's range, by the adventure.
const ScriptArgRange kAchievements[] = {
    {"an achievement number", AchievementNumberSpans(true, true)},
    {"an achievement number of the main adventure", AchievementNumberSpans(true, false)},
    {"an achievement number of the introductory adventure", AchievementNumberSpans(false, true)},
};

}  // namespace

ScriptAdventure AdventureOfFolder(const std::string& folder) {
  if (folder == kIntroductoryAdventureFolder) return ScriptAdventure::kIntroductory;
  if (folder == kMainAdventureFolder) return ScriptAdventure::kMain;
  return ScriptAdventure::kEither;
}

const ScriptArgRange* ArgumentRangeOf(ScriptArg kind, int64_t before, ScriptAdventure adventure) {
  if (!IsNumberArg(kind) || kind == kArgLabel || kind == kArgLocal || kind == kArgFlag) return nullptr;
  if (kind == kArgAchievement) return &kAchievements[static_cast<int>(adventure)];
  return &ScriptArgRangeOf(kind, before);
}

std::vector<FormArgument> ArgumentsOf(const CommandForm& form) {
  std::vector<FormArgument> arguments;
  const ScriptOpRow& row = *ScriptOpRowOf(form.op);
  const size_t fixed = std::strlen(form.fixed);
  for (int i = 0; i < ScriptArgCount(row); ++i) {
    const char c = static_cast<size_t>(i) < fixed ? form.fixed[i] : '.';
    arguments.push_back({row.args[i], c != '.', c == '.' ? 0 : c - '0'});
  }
  return arguments;
}

bool IsBoxCommand(uint32_t op) { return AnswersOfBox(op).count > 0; }

// The box commands as the game fills their boxes (adventure/
// dialogue_commands.cpp): a question's answers after its texts, the
// encounter choice's two, the picture's one.
BoxAnswers AnswersOfBox(uint32_t op) {
  if (op == 59) return {-1, 2};
  if (op == 98) return {-1, 1};
  BoxAnswers answers = {-1, 0};
  if (const ScriptOpRow* row = ScriptOpRowOf(op)) {
    for (int i = 0; i < ScriptArgCount(*row); ++i) {
      if (row->args[i] != kArgAnswer) continue;
      if (answers.first < 0) answers.first = i;
      ++answers.count;
    }
  }
  return answers;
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

std::vector<const CommandForm*> AllCommandForms() {
  std::vector<const CommandForm*> forms;
  for (const CommandForm& form : kForms) forms.push_back(&form);
  return forms;
}
