// The script compiler as the build runs it: the adventure scripts compile as
// they stand, and a source with a fault fails with file:line and writes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scriptmaker/script_source.h"
#include "tools/damaged_lines.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTool = fs::current_path().parent_path() / "tools" / "makescripts";
const fs::path kSources = fs::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "scripts";

struct ToolRun {
  int status;
  std::string errors;
  bool wrote;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compiles the sources (name, text) into a scratch folder named `folder`
// (the adventure's folder the game reads them from) with the test scripts'
// names file, and a names file of `names` when given.
ToolRun Compile(const std::vector<std::pair<std::string, std::string>>& sources, const std::string& names = "",
                const std::string& folder = "out") {
  const fs::path dir = fs::temp_directory_path() / ("scriptmaker_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "in");
  std::string command = kTool.string();
  command += " ";
  command += (dir / folder).string();
  command += " --names ";
  command += (kSources / "Tests" / "Tests.names").string();
  if (!names.empty()) {
    std::ofstream(dir / "in" / "More.names", std::ios::binary) << names;
    command += " --names " + (dir / "in" / "More.names").string();
  }
  for (const auto& [name, text] : sources) {
    std::ofstream(dir / "in" / name, std::ios::binary) << text;
    command += " ";
    command += (dir / "in" / name).string();
  }
  command += " 2>";
  command += (dir / "errors.txt").string();
  const int status = std::system(command.c_str());
  ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "errors.txt"), fs::exists(dir / folder)};
  fs::remove_all(dir);
  return run;
}

TEST(ScriptmakerTest, TheTestScriptsCompileAsTheyStand) {
  std::vector<std::pair<std::string, std::string>> sources;
  for (const auto& entry : fs::directory_iterator(kSources / "Tests"))
    if (entry.path().extension() == ".txt") sources.push_back({entry.path().filename().string(), ReadFile(entry.path())});
  ASSERT_FALSE(sources.empty());
  const ToolRun run = Compile(sources);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.wrote);
}

// A fault of a script beside a good one: its message, or none for a row
// that compiles (the last value a range allows). A row is compiled into the
// folder of the adventure it names (the achievement numbers are that
// adventure's), else into one of neither.
struct FaultRow {
  std::string source;
  const char* message;
  const char* folder = "out";
};

void ExpectOneFaultOrNone(const std::vector<FaultRow>& rows) {
  for (const FaultRow& c : rows) {
    const ToolRun run = Compile({{"Good.txt", "end\n"}, {"Bad.txt", c.source}}, "", c.folder);
    if (!c.message) {
      EXPECT_EQ(run.status, 0) << c.source << "\n" << run.errors;
      continue;
    }
    EXPECT_EQ(run.status, 1) << c.source;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.source << "\n" << run.errors;
    EXPECT_NE(run.errors.find("makescripts: 1 fault,"), std::string::npos) << run.errors;
    EXPECT_FALSE(run.wrote) << c.source;
  }
}

TEST(ScriptmakerTest, FaultsAreReportedByFileAndLineAndNothingIsWritten) {
  using namespace std::string_literals;
  ExpectOneFaultOrNone({
      {"end\nfrobnicate 1\n", "Bad.txt:2: unknown command 'frobnicate'"},
      {"set_flag 500 1\n", "Bad.txt:1: flag 500 is not one of the 500"},
      {"set_flag ChestOpened\n", "Bad.txt:1: 'set_flag' takes 2 arguments, not 1"},
      {"set_local ChestOpened 1\n", "Bad.txt:1: 'ChestOpened' is not a local"},
      {"goto Nowhere\n", "Bad.txt:1: label Nowhere is not set in this script"},
      {"label A\nlabel A\n", "Bad.txt:2: label A is set twice"},
      {"ask \"Open?\n", "Bad.txt:1: a text is not closed"},
      {"ask \"Q\" \"An answer far too long to fit in its forty bytes\"\n", "Bad.txt:1: an answer is 48 bytes long"},
      {"flag ChestOpened 3\n", "Bad.txt:1: 'ChestOpened' is declared already (" },
      {"give_item \"Arrows\" 2\n", "Bad.txt:1: a number is wanted here"},
      {"if_answer 6\n", "Bad.txt:1: 'if_answer' takes an answer number from 1 to 5"},
      {"op 110\n", "Bad.txt:1: 'op' takes an operation code from 0 to 109"},
      // A control byte where the game cannot show it is refused by its
      // command and shown: a line end in a question is the game's, none in
      // an answer or in a word, and a zero byte nowhere.
      {"ask \"Open\0?\" \"Yes.\"\n"s, "Bad.txt:1: 'ask' holds the control byte \\x00: 'Open\\x00?'\n"},
      {"ask \"Open\\r?\" \"Y\\res.\"\n", "Bad.txt:1: 'ask' holds the control byte \\x0d: 'Y\\x0des.'\n"},
      {"ask \"Open\r?\" \"Yes.\"\n", "Bad.txt:1: 'ask' holds the control byte \\x0d: 'Open\\x0d?'\n"},
      {"if_flag Chest\rOpened 0\nendif\n", "Bad.txt:1: 'if_flag' holds the control byte \\x0d: 'Chest\\x0dOpened'\n"},
      // A text holds what the game's fonts show; the byte after an unknown
      // escape is shown, not sent to the terminal.
      {"ask \"Caf\xe9?\" \"Yes.\"\n", "Bad.txt:1: 'ask' holds the byte \\xe9, which is no UTF-8 text: 'Caf\\xe9?'\n"},
      {"ask \"Open\\\x1b[2J?\" \"Yes.\"\n", "Bad.txt:1: unknown escape '\\\\\\x1b'\n"},
      // A comment holds no whole line of a script, wherever it begins: a line
      // end lost, or damaged into a quote, joins the next line to it.
      {"set_flag ChestOpened 1  # opened.if_flag ChestOpened 1\nendif\n",
       "Bad.txt:1: the comment ends with a line of its own, 'if_flag ChestOpened 1': a line end lost or damaged?\n"},
      {"# The chest\"set_flag ChestOpened 1\n", "Bad.txt:1: the comment ends with a line of its own, 'set_flag ChestOpened 1'"},
      {"# Hello.ask \"Open?\" \"Yes.\" # asked\n",
       "Bad.txt:1: the comment ends with a line of its own, 'ask \\\"Open?\\\" \\\"Yes.\\\" # asked'"},
      {"# The chest.flag Lid 3\n", "Bad.txt:1: the comment ends with a line of its own, 'flag Lid 3'"},
      // Every block an 'if_' opens is closed, and an 'else' or 'endif' stands in one.
      {"if_flag ChestOpened 0\n  set_flag ChestOpened 1\nend\n", "Bad.txt:1: 'if_flag' opens a block that no 'endif' closes\n"},
      {"if_flag ChestOpened 0\n  if_answer 1\n  endif\nend\n", "Bad.txt:1: 'if_flag' opens a block that no 'endif' closes\n"},
      {"op 4 10 0\nend\n", "Bad.txt:1: 'op 4' opens a block that no 'endif' closes\n"},
      {"set_flag ChestOpened 1\nendif\n", "Bad.txt:2: 'endif' closes no block: no 'if_' before it is open\n"},
      {"if_answer 1\nendif_flat\nelse\n", "Bad.txt:3: 'else' stands in no block: no 'if_' before it is open\n"},
      {"if_flag ChestOpened 0\n  if_answer 1\n  else\n  endif\nelse\nendif\n", nullptr},
      {"if_flag ChestOpened 0\nelse\nop 70\nendif\n",
       "Bad.txt:3: 'op 70' is a second 'else' of the block 'if_flag' opens at line 1 (its 'else' at line 2)\n"},
      // A number is one the game takes where the command has a range.
      {"set_square 2 24 999 7 0\n", "Bad.txt:1: 'set_square' takes a square's x from 0 to 59, not 999\n"},
      {"set_square 2 41 9 7 0\n", "Bad.txt:1: 'set_square' takes a map from 0 to 40 or 99, not 41\n"},
      {"set_square 8 99 9 7 0\n", "Bad.txt:1: 'set_square' takes a map layer from 0 to 7, not 8\n"},
      {"play_sound 4294967295\n", "Bad.txt:1: 'play_sound' takes a sound effect from 0 to 57, not 4294967295\n"},
      {"follow -2\n", "Bad.txt:1: 'follow' takes a creature or -1 (none) from -1 to 2099, not -2\n"},
      {"give_item 5000 1\n", "Bad.txt:1: 'give_item' takes an item code from 1 to 4999 or 5001 to 6999, not 5000\n"},
      {"give_item Arrows 0\n", "Bad.txt:1: 'give_item' takes a quantity from 1 to 2147483647, not 0\n"},
      {"give_item_to Arrows Innkeeper 4294967295\n",
       "Bad.txt:1: 'give_item_to' takes a quantity from 1 to 2147483647, not 4294967295\n"},
      {"create_creature 3 4 5 100 1 0 61 0 0 0 0 0 0 0 0\n", "Bad.txt:1: 'create_creature' takes extra levels from 0 to 60, not 61\n"},
      {"add_condition Innkeeper 684 0 0\n", "Bad.txt:1: 'add_condition' takes a condition from 1 to 683, not 684\n"},
      {"journal 200 \"Done.\" 0\n", "Bad.txt:1: 'journal' takes a journal entry from 0 to 199, not 200\n"},
      {"const Far 2100\nset_present Far 1\n", "Bad.txt:2: 'set_present' takes a creature from 0 to 2099, not 'Far' (2100)\n"},
      // Every number is one of 32 bits, signed, as the game reads it.
      {"gold 2147483647\ngold -2147483648\nop 32 -2147483648 1\nconst Most 2147483647\n", nullptr},
      {"gold 2147483648\n", "Bad.txt:1: 'gold' takes a number from -2147483648 to 2147483647, not 2147483648\n"},
      {"op 32 -2147483649 1\n", "Bad.txt:1: 'op' takes a number from -2147483648 to 2147483647, not -2147483649\n"},
      {"const Rich 2147483648\n", "Bad.txt:1: 'const' takes a number from -2147483648 to 2147483647, not 2147483648\n"},
      {"set_sight 3 -2147483649\n", "Bad.txt:1: 'set_sight' takes a number from -2147483648 to 2147483647, not -2147483649\n"},
      // A behaviour's index by its table, and an achievement the game grants.
      {"set_behaviour 5 0 18 1\nset_behaviour 5 1 6 1\nachievement 0\nachievement 94\nachievement 116\n", nullptr},
      {"set_behaviour 5 0 19 1\n", "Bad.txt:1: 'set_behaviour' takes a percentage's index from 0 to 18, not 19\n"},
      {"set_behaviour 5 1 7 1\n", "Bad.txt:1: 'set_behaviour' takes a reaction word's index from 0 to 6, not 7\n"},
      {"set_behaviour 5 2 0 1\n",
       "Bad.txt:1: 'set_behaviour' takes a behaviour table (0 the percentages, 1 the reaction words) from 0 to 1, not 2\n"},
      {"achievement 117\n", "Bad.txt:1: 'achievement' takes an achievement number 0, 3, 5, 12 to 14, 18 to 21, 25, "
                             "29, 30, 33 to 36, 40 to 42, 46, 50, 54 to 56, 60 to 62, 66, 67, 71, 72, 76, 80, "
                             "82, 84, 88 to 90, 94 or 103 to 116, not 117\n"},
      // Each adventure's scripts grant by its own numbers, as the game tells
      // the adventure by the folder it reads them from.
      {"achievement 12\n", "Bad.txt:1: 'achievement' takes an achievement number of the introductory adventure from 103 to 116, not 12\n",
       "DemoVersion"},
      {"achievement 103\nachievement 116\n", nullptr, "DemoVersion"},
      {"achievement 103\n", "Bad.txt:1: 'achievement' takes an achievement number of the main adventure 0, 3, 5, 12 to 14, "
                             "18 to 21, 25, 29, 30, 33 to 36, 40 to 42, 46, 50, 54 to 56, 60 to 62, 66, 67, 71, 72, 76, "
                             "80, 82, 84, 88 to 90 or 94, not 103\n",
       "FullVersion"},
      {"achievement 0\nachievement 5\nachievement 94\n", nullptr, "FullVersion"},
  });
  const ToolRun misnamed = Compile({{"..x.txt", "end\n"}});
  EXPECT_EQ(misnamed.status, 1);
}

TEST(ScriptmakerTest, ANumberTheGameReadsOtherwiseIsRefusedAtItsLine) {
  ExpectOneFaultOrNone({
      // A number the game reads otherwise than as written: a test of no
      // measure, comparison or presence, a match by neither kind nor code, a
      // portrait of no frame, the sides of creatures from the last down.
      {"if_party 3 0 10\nendif\n", "Bad.txt:1: 'if_party' takes a measure (0 the average level, 1 the gold, 2 the highest "
                                    "level) from 0 to 2, not 3: the test of any other always holds\n"},
      {"if_party 1 2 10\nendif\n", "Bad.txt:1: 'if_party' takes a comparison (0 at least, 1 at most) from 0 to 1, not 2: "
                                    "the test of any other never holds\n"},
      {"if_party 2 1 10\nendif\nif_party 0 0 -5\nendif\n", nullptr},
      {"if_present Innkeeper 2\nendif\n", "Bad.txt:1: 'if_present' takes a presence test (0 present, 1 absent) from 0 to 1, "
                                           "not 2: the test of any other always holds\n"},
      {"if_range_present 3 Innkeeper -1\nendif\n", "Bad.txt:1: 'if_range_present' takes a presence test (0 present, 1 absent) "
                                                   "from 0 to 1, not -1: the test of any other always holds\n"},
      {"if_range_present Innkeeper 3 1\nendif\n", nullptr},  // the game tests the range either way round
      {"take_items 1 2 Arrows\n", "Bad.txt:1: 'take_items' takes a match (0 by kind, 1 by code) from 0 to 1, not 2: any "
                                  "other matches no item\n"},
      {"if_party_has 1 -1 Arrows\nendif\n", "Bad.txt:1: 'if_party_has' takes a match (0 by kind, 1 by code) from 0 to 1, not -1"},
      {"if_carries Innkeeper 1 5 Arrows\nendif\n", "Bad.txt:1: 'if_carries' takes a match (0 by kind, 1 by code) from 0 to 1, not 5"},
      {"if_party_has 1 0 7\nendif\ntake_items 1 1 Arrows\nif_talker_carries 1 1 Arrows\nendif\n", nullptr},
      {"ask_with_portrait 0 \"Q\" \"A\"\n", "Bad.txt:1: 'ask_with_portrait' takes a portrait or -1 (none) -1 or 1 to "
                                            "2147483647, not 0: any other draws none\n"},
      {"ask_with_music -2 \"Q\" 3 \"A\"\n", "Bad.txt:1: 'ask_with_music' takes a portrait or -1 (none) -1 or 1 to 2147483647, not -2"},
      {"ask_with_portrait -1 \"Q\" \"A\"\nask_with_portrait 1 \"Q\" \"A\"\nask_with_music 2147483647 \"Q\" 17 \"A\"\n", nullptr},
      {"set_sides 26 23 5\n", "Bad.txt:1: 'set_sides' sets the side of the creatures from its first to its last, not from 26 "
                              "down to 23: the game then sets none\n"},
      {"const Last 2099\nset_sides Innkeeper Innkeeper 5\nset_sides 0 Last 1\n", nullptr},
      {"set_goal Innkeeper 4 4 3\n", "Bad.txt:1: 'set_goal' takes a word from 0 to 2, not 3\n"},
      {"heal_party 50 4\n", "Bad.txt:1: 'heal_party' takes a mode from 0 to 3, not 4\n"},
      {"face Innkeeper 9\n", "Bad.txt:1: 'face' takes a facing (8: towards the party) from 0 to 8, not 9\n"},
      {"save_game_at 2 5 5 8\n", "Bad.txt:1: 'save_game_at' takes a facing from 0 to 7, not 8\n"},
      {"set_map_flag 3 2 1\n", "Bad.txt:1: 'set_map_flag' takes a word from 0 to 2, not 3\n"},
      {"face Innkeeper 8\nsave_game_at 2 5 5 7\nset_map_flag 2 2 1\nset_goal Innkeeper 4 4 2\nheal_party 50 3\n", nullptr},
      // A number the game reads otherwise: a switch or presence but 0 and 1,
      // a box's track 0, a journal state beyond completed, a square no
      // creature stands on, an item code that names no item, a count below
      // 0, a class with no table, a choice or option of none.
      {"set_present Innkeeper 2\n", "Bad.txt:1: 'set_present' takes a presence (0 absent, 1 present) from 0 to 1, not 2: any "
                                     "other is read as 0 (absent)\n"},
      {"set_map_alarm 2 -1\n", "Bad.txt:1: 'set_map_alarm' takes a switch (0 off, 1 on) from 0 to 1, not -1: any other is "
                               "read as 0 (off)\n"},
      {"set_map_flag 0 2 5\n", "Bad.txt:1: 'set_map_flag' takes a switch (0 off, 1 on) from 0 to 1, not 5: any other is read as 1"},
      {"create_creature 3 4 5 100 1 0 0 2 0 0 0 0 0 0 0\n", "Bad.txt:1: 'create_creature' takes a switch (0 off, 1 on) from 0 to 1, not 2"},
      {"create_creature 3 4 5 100 1 0 0 0 2 0 0 0 0 0 0\n", "Bad.txt:1: 'create_creature' takes a switch (0 off, 1 on) from 0 to 1, not 2"},
      {"create_creature 3 4 5 100 1 2 0 0 0 0 0 0 0 0 0\n", "Bad.txt:1: 'create_creature' takes a class (0 the kind's own) 0, 1 or 3 to 18, not "
                                                            "2: a creature of any other is made of its kind's own class\n"},
      {"create_creature 3 4 5 100 1 0 -1 0 0 0 0 0 0 0 0\n", "Bad.txt:1: 'create_creature' takes extra levels from 0 to 60, not -1\n"},
      {"create_creature 3 4 5 100 1 0 0 0 0 9 0 0 0 0 0\n", "Bad.txt:1: 'create_creature' takes a metamagic choice from 0 to 8"},
      {"create_creature 3 4 5 100 1 0 0 0 0 0 0 0 0 0 49\n", "Bad.txt:1: 'create_creature' takes a weapon or armour option (0 "
                                                            "none) from 0 to 48, not 49: any other gives none\n"},
      {"ask_with_music 3 \"Q\" 0 \"A\"\n", "Bad.txt:1: 'ask_with_music' takes a music track from 1 to 17, not 0: 0 plays the "
                                          "boxes' track 10, and any other none\n"},
      {"journal_state 3 3\n", "Bad.txt:1: 'journal_state' takes a journal state (0 not started, 1 started, 2 completed) from 0 "
                              "to 2, not 3: the journal shows an entry of any other under 'All' alone"},
      {"if_journal 3 -1\nendif\n", "Bad.txt:1: 'if_journal' takes a journal state (0 not started, 1 started, 2 completed) "
                                    "from 0 to 2, not -1: no 'journal_state' sets any other"},
      {"if_stands_on Innkeeper 99 99 2\nendif\n", "Bad.txt:1: 'if_stands_on' takes a square's x from 0 to 59, not 99: no "
                                                  "creature stands there, so the test never holds\n"},
      {"if_stands_on Innkeeper 5 5 41\nendif\n", "Bad.txt:1: 'if_stands_on' takes a map from 0 to 40, not 41: no creature"},
      {"take_from Innkeeper 999999 1\n", "Bad.txt:1: 'take_from' takes an item code from 1 to 4999 or 5001 to 6999, not 999999\n"},
      {"take_from Innkeeper Arrows -1\n", "Bad.txt:1: 'take_from' takes a count from 0 to 2147483647, not -1\n"},
      {"take_items -3 1 Arrows\n", "Bad.txt:1: 'take_items' takes a count from 0 to 2147483647, not -3\n"},
      {"if_party_has -1 1 Arrows\nendif\n", "Bad.txt:1: 'if_party_has' takes a count from 0 to 2147483647, not -1: the test "
                                            "of one below 0 always holds, as of 0\n"},
      {"if_carries Innkeeper 1 1 999999\nendif\n", "Bad.txt:1: 'if_carries' takes an item code from 1 to 4999 or 5001 to "
                                                   "6999, not 999999: a code that names no item matches none\n"},
      {"set_present Innkeeper 1\nset_map_alarm 2 0\nset_map_flag 0 2 1\njournal_state 3 2\nif_journal 3 0\nendif\n"
       "if_stands_on Innkeeper 59 0 40\nendif\ntake_from Innkeeper Arrows 0\ntake_items 0 0 -7\nif_party_has 0 0 999999\n"
       "endif\nask_with_music 3 \"Q\" 1 \"A\"\ncreate_creature 3 4 5 100 1 18 60 1 1 8 2 2 48 0 0\n", nullptr},
  });
}

TEST(ScriptmakerTest, AnAnswerNoBoxOffersIsRefusedAtItsLine) {
  ExpectOneFaultOrNone({
      // An answer beyond those of the box it follows, on every way the
      // script runs to it, can never hold; one the script may reach from its
      // start (the box before it another script's) may.
      {"ask \"Q\" \"A\" \"B\"\nif_answer 3\nendif\n",
       "Bad.txt:2: 'if_answer 3' can never hold: the box it follows (line 1) has 2 answers\n"},
      {"ask \"Q\" \"A\" \"B\"\nif_answer 2\nendif\nif_answer 5\nendif\n",
       "Bad.txt:4: 'if_answer 5' can never hold: the box it follows (line 1) has 2 answers\n"},
      {"if_flag ChestOpened 0\n  ask \"Q\" \"A\"\nelse\n  ask \"Q\" \"A\" \"B\"\nendif\nif_answer 3\nendif\n",
       "Bad.txt:6: 'if_answer 3' can never hold: the boxes it may follow (lines 2 and 4) have 2 answers at most\n"},
      {"if_flag ChestOpened 0\n  ask \"Q\" \"A\" \"B\" \"C\"\nendif\nif_answer 3\nendif\n", nullptr},
      {"if_answer 5\nendif\n", nullptr},
      {"ask \"Q\" \"A\" \"B\" \"C\"\nif_answer 1\n  ask \"Q\" \"A\"\nelse\n  if_answer 3\n  endif\nendif\n", nullptr},
      {"ask \"Q\" \"A\" \"B\" \"C\"\nif_answer 1\n  ask \"Q\" \"A\"\nendif\nif_answer 3\nendif\n", nullptr},
      {"ask \"Q\" \"A\" \"B\"\ngoto Later\nask \"Q\" \"A\" \"B\" \"C\"\nend\nlabel Later\nif_answer 3\nendif\n",
       "Bad.txt:6: 'if_answer 3' can never hold: the box it follows (line 1) has 2 answers\n"},
      {"ask \"Q\" \"A\" \"B\"\nlabel Again\nif_answer 3\nendif\nask \"Q\" \"A\" \"B\" \"C\"\ngoto Again\n", nullptr},
      // A label inside a block may be jumped to past its 'else': the branch
      // after the 'else' may follow a box before it.
      {"if_flag ChestOpened 0\n  label Inside\n  ask \"Q\" \"A\" \"B\" \"C\"\nelse\n  if_answer 3\n  endif\nendif\n", nullptr},
      {"ask \"Q\" \"A\" \"\"\nif_answer 2\nendif\n", "Bad.txt:2: 'if_answer 2' can never hold: the box it follows (line 1) has 1 answer\n"},
      {"ask \"Q\" \"A\" \"\" \"C\"\nif_answer 3\nendif\n", nullptr},
      {"encounter_choice\nif_answer 3\nendif\n", "Bad.txt:2: 'if_answer 3' can never hold: the box it follows (line 1) has 2 answers\n"},
      {"show_picture\nif_answer 2\nendif\n", "Bad.txt:2: 'if_answer 2' can never hold: the box it follows (line 1) has 1 answer\n"},
      {"ask_with_portrait 3 \"Q\" \"A\" \"B\"\nif_answer 3\nendif\n", "Bad.txt:2: 'if_answer 3' can never hold: the box it follows (line 1) has 2"},
      {"op 12 \"Q\" \"A\" \"B\"\nif_answer 3\nendif\n", "Bad.txt:2: 'if_answer 3' can never hold: the box it follows (line 1) has 2"},
      {"ask \"Q\" \"A\"\nif_answer 3\nendif_flat\n", nullptr},  // the flat ends are left alone
      // A comment written out of use that the script can go without.
      {"if_flag ChestOpened 0\n  set_flag ChestOpened 1\n# else\n  set_flag ChestOpened 0\nendif\n# endif\n", nullptr},
  });
}

// Every line is compiled for its own faults, whatever another line held: a
// line refused is one message, and the faults between lines (a name or label
// it may have given) are not reported besides, nor those of the scripts when
// a line of a names file is refused.
TEST(ScriptmakerTest, EveryFaultIsReportedOnceAndARefusedLineCountsAsGiven) {
  using namespace std::string_literals;
  const struct {
    std::string source, names;
    std::vector<std::string> messages;
  } cases[] = {
      {"ask \"Open\0?\" \"Yes.\"\nif_flag Ch\0estOpened 0\nendif\nask \"Caf\xe9?\" \"Yes.\"\n"s, "",
       {"Bad.txt:1: 'ask' holds the control byte", "Bad.txt:2: 'if_flag' holds the control byte",
        "Bad.txt:4: 'ask' holds the byte \\xe9"}},
      {"la\0bel Far\ngoto Far\nask \"Caf\xe9?\" \"Yes.\"\n"s, "",
       {"Bad.txt:1: 'la\\x00bel' holds the control byte", "Bad.txt:3: 'ask' holds the byte \\xe9"}},
      {"flag Chest\0y 12\nset_flag Chesty 1\nset_flag Nowhere 1\n"s, "",
       {"Bad.txt:1: 'flag' holds the control byte"}},
      {"label 1abc\ngoto 1abc\ngoto Nowhere\n", "",
       {"Bad.txt:1: '1abc' cannot name a label", "Bad.txt:2: '1abc' cannot name a label"}},
      {"set_flag Gone 1\nfrobnicate 1\n", "flag Go\x01ne 12\n",
       {"More.names:1: 'flag' holds the control byte", "Bad.txt:2: unknown command 'frobnicate'"}},
      // A declaration's word is itself alone: one with a byte the game cannot
      // show is refused, and the uses of what it may declare are not.
      {"set_flag HermitMet 1\nfrobnicate 1\n", "fl\xe9" "ag HermitMet 31\n",
       {"More.names:1: 'fl\\xe9ag' holds the byte \\xe9, which is no UTF-8 text", "Bad.txt:2: unknown command 'frobnicate'"}},
      {"loc\xe9l Foo 3\nset_local Foo 1\ncons\xe9 K 3\nset_flag K 1\n", "",
       {"Bad.txt:1: 'loc\\xe9l' holds the byte \\xe9", "Bad.txt:3: 'cons\\xe9' holds the byte \\xe9"}},
      // A name declared and never used, one byte from a name used and
      // declared nowhere (a letter of either lost, put in or changed), is one
      // fault at the declaration; two bytes from it, each use is a fault.
      {"set_flag Gone 1\nif_flag Gone 0\nendif\n", "flag Gon 12\n",
       {"More.names:1: 'Gon' is declared and never used, and 'Gone', one byte from it, is used and declared nowhere"}},
      {"set_flag Gone 1\n", "flag Gome 12\n", {"More.names:1: 'Gome' is declared and never used"}},
      {"flag Opend 12\nset_flag Opened 1\n", "",
       {"Bad.txt:1: 'Opend' is declared and never used, and 'Opened', one byte from it, is used and declared nowhere"}},
      {"set_flag Gone 1\nset_flag Gone 0\n", "flag Go 12\n",
       {"Bad.txt:1: 'Gone' is neither a number nor a declared name", "Bad.txt:2: 'Gone' is neither"}},
      // A declaration written out of use whose name is used and declared
      // nowhere is one fault, at the comment, in a names file or a script.
      {"set_flag Gone 1\nif_flag Gone 0\nendif\n", "flag Kept 13\n# flag Gone 12   # the cellar\n",
       {"More.names:2: 'flag Gone 12' is written out of use here, and the name it declares is used and declared nowhere ("}},
      {"#lag Opened 12\nset_flag Opened 1\n", "",
       {"Bad.txt:1: 'flag Opened 12' is written out of use here, and the name it declares is used and declared nowhere ("}},
      {"# const Far 5001\ngive_item Far 1\n", "# const Far 5001\n", {"Bad.txt:1: 'const Far 5001' is written out of use here"}},
      // A block's end written out of use is one fault, at the comment, where
      // it would leave the blocks sound; else each fault of the blocks.
      {"if_flag ChestOpened 0\n  set_flag ChestOpened 1\n# endif\nend\n", "",
       {"Bad.txt:3: 'endif' is written out of use here, and the block 'if_flag' opens at line 1 is then closed by no "
        "'endif': a line end or a byte damaged?"}},
      {"if_flag ChestOpened 0\n  if_answer 1\n  else\n  #ndif\nelse\nendif\n", "",
       {"Bad.txt:4: 'endif' is written out of use here, and the 'else' at line 5 is then a second 'else' of the block "
        "'if_answer' opens at line 2"}},
      {"if_flag ChestOpened 0\n  if_flag ChestOpened 1\n  # endif\n", "",
       {"Bad.txt:1: 'if_flag' opens a block that no 'endif' closes", "Bad.txt:2: 'if_flag' opens a block"}},
      {"# endif\nif_flag ChestOpened 0\n", "", {"Bad.txt:2: 'if_flag' opens a block that no 'endif' closes"}},
      // A conditional written out of use alike, its first byte taken by the mark too.
      {"if_flag ChestOpened 0\n  if_answer 1\n  #f_party_has 1 1 Arrows  # the toll\n    set_flag ChestOpened 1\n  else\n"
       "  endif\n  endif\nendif\n", "",
       {"Bad.txt:3: 'if_party_has 1 1 Arrows' is written out of use here, and the 'endif' at line 8 then closes no block: a "
        "line end or a byte damaged?"}},
      {"# if_flag ChestOpened 1\nendif\n", "", {"Bad.txt:1: 'if_flag ChestOpened 1' is written out of use here, and the 'endif'"}},
      {"ask \"Q\" \"A\" \"B\"\n#f_answer 2\nendif\n", "", {"Bad.txt:2: 'if_answer 2' is written out of use here"}},
      {"#  op 42 Innkeeper\nelse\nendif\n", "", {"Bad.txt:1: 'op 42 Innkeeper' is written out of use here, and the 'else' at"}},
  };
  for (const auto& c : cases) {
    const ToolRun run = Compile({{"Good.txt", "end\n"}, {"Bad.txt", c.source}}, c.names);
    EXPECT_EQ(run.status, 1) << c.source;
    EXPECT_EQ(static_cast<size_t>(std::count(run.errors.begin(), run.errors.end(), '\n')), c.messages.size() + 1)
        << run.errors;
    for (const std::string& m : c.messages) EXPECT_NE(run.errors.find(m), std::string::npos) << m << "\n" << run.errors;
    EXPECT_FALSE(run.wrote) << c.source;
  }
}

// One damaged byte anywhere in a good script or names file holding every
// kind of line is one fault, one message at its line: the uses of a name or
// label a refused line may have given are not refused besides. A byte of a
// comment, and a raw carriage return inside a question or a journal text
// (which write their line ends \r), is refused as any other.
TEST(ScriptmakerTest, OneDamagedByteAnywhereIsOneMessageAtItsLine) {
  const std::string script =
      "# The chest and its keeper.\nflag Opened 12\nlocal Visits 3\nconst Keeper 410\ncentre_on Keeper\n"
      "if_flag Opened 0\n  ask \"Open the chest?\" \"Yes.\" \"No.\"\n  if_answer 1\n    set_flag Opened 1\n"
      "    journal 3 \"We opened it.\" 7\n    goto Done  # goto Done when it is open\n  endif\nelse\n  set_local Visits 1\n  add_to_flag Gone 1\n"
      "  give_item Far 1\nendif\nop 21 4\ngoto 5\nlabel 5\nlabel Done\nend\n";
  const std::string names = "flag Gone 20\nconst Far 5001\n";
  // The faults of the script compiled with the names file, in the tool's order.
  auto faults = [](const std::string& scriptText, const std::string& namesText) {
    std::vector<std::string> errors;
    ScriptNames shared;
    ReadScriptNames("Chest.names", namesText, &shared, &errors);
    const ScriptSourceResult result = CompileScriptSource("Chest.txt", scriptText, shared);
    errors.insert(errors.end(), result.errors.begin(), result.errors.end());
    return errors;
  };
  ASSERT_TRUE(faults(script, names).empty());
  for (const auto& [file, good] : {std::pair{"Chest.txt", script}, std::pair{"Chest.names", names}}) {
    for (const DamagedLine& d : DamagedBytes(good)) {
      const std::vector<std::string> errors = file == std::string("Chest.txt") ? faults(d.text, names) : faults(script, d.text);
      std::string all;
      for (const std::string& e : errors) all += e + "\n";
      ASSERT_EQ(errors.size(), 1u) << file << " " << d.what << "\n" << all;
      const std::string place = std::string(file) + ":" + std::to_string(d.line) + ": ";
      EXPECT_EQ(errors[0].rfind(place, 0), 0u) << d.what << "\n" << all;
      EXPECT_EQ(errors[0].find_first_of("\r\n"), std::string::npos) << d.what;  // one printable line
    }
  }
}

}  // namespace
