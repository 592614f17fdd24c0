// The named forms of the script commands the compiler knows. Besides them
// it reads three of its own: "ask TEXT ANSWER..." (one to five answers,
// codes 11 to 15), "if_answer N" (N 1 to 5, codes 16 to 20) and "op CODE
// ARGUMENT..." (any code with numbers and texts as written). A form's
// arguments are its command's as the game reads them (adventure/
// script_op_args.h), each of its kind, but those the form writes itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "adventure/script_op_args.h"

struct CommandForm {
  const char* name;
  uint32_t op;
  // The arguments the form writes itself, one character each from the
  // first: a digit that number, '.' one the source gives; every argument
  // past the string the source gives.
  const char* fixed = "";
};

// The form of a command name; null for a name no command has.
const CommandForm* FindCommandForm(const std::string& name);
// Every named form, in the order of their codes.
std::vector<const CommandForm*> AllCommandForms();

// An argument of a form: its kind, and the value the form writes itself
// when `fixed`. The answers of a box are its last arguments: the source
// gives one to as many as the box holds.
struct FormArgument {
  ScriptArg kind;
  bool fixed;
  int32_t value;
};
std::vector<FormArgument> ArgumentsOf(const CommandForm& form);

// The adventure a script is run in, as the game tells it by the folder it
// reads the script from (Scripts/<folder>/): the main or the introductory
// adventure's, or either for any other folder (the test scripts'). What an
// achievement number grants hangs on it.
enum class ScriptAdventure { kEither, kMain, kIntroductory };
ScriptAdventure AdventureOfFolder(const std::string& folder);

// The range a number argument of the kind is held to: the game's own
// (ScriptArgRangeOf), but an achievement number's is the script's
// adventure's; null for a kind that is no number and for a label, a local
// and a flag, which are said in their own words.
const ScriptArgRange* ArgumentRangeOf(ScriptArg kind, int64_t before = 0,
                                      ScriptAdventure adventure = ScriptAdventure::kEither);

// The box commands (a question, the encounter choice, the full-screen
// picture): each sets the answer an 'if_answer' after it tests.
bool IsBoxCommand(uint32_t op);
// Where a box command's answer texts begin among its arguments and how many
// it may hold (a question's), or how many answers it always offers (the
// encounter choice's two, the picture's one) with no texts (`first` -1).
struct BoxAnswers {
  int first, count;
};
BoxAnswers AnswersOfBox(uint32_t op);

// Whether a command of the operation code opens a block that 'endif' closes.
bool OpensBlock(uint32_t op);
