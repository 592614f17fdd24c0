#include "scriptmaker/script_source.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "common/comment_joins.h"
#include "common/near_names.h"
#include "common/shown_bytes.h"
#include "common/source_bytes.h"
#include "common/source_faults.h"
#include "common/source_lines.h"
#include "common/source_numbers.h"
#include "common/source_quotes.h"
#include "adventure/dialogue.h"
#include "adventure/quest_journal.h"
#include "adventure/script_commands.h"
#include "common/tool_files.h"
#include "scriptmaker/script_commands.h"
#include "state/game_flags.h"

namespace {

// The game's adventure flags and script locals, and its last operation code.
constexpr int32_t kFlagCount = kGameFlagCount;
constexpr int32_t kLocalCount = kScriptLocalCount;
constexpr uint32_t kLastOp = kOpLast;
// The ends of a block: nested, and flat (which do not nest).
constexpr uint32_t kElse = kOpNestedElse, kEndIf = kOpNestedEndIf, kFlatElse = kOpElse, kFlatEndIf = kOpEndIf;
// The commands the ways through a script turn at besides its blocks.
constexpr uint32_t kEnd = kOpEnd, kLabel = kOpLabel, kGoto = kOpGoto;
constexpr int kMostAnswers = kAnswerCount;
// The buffers the game copies texts into (with their zero byte).
constexpr size_t kQuestionLimit = kDialogueTextSize - 1;
constexpr size_t kAnswerLimit = kAnswerTextSize - 1;
constexpr size_t kTextLimit = kJournalTextLimit;
// Named labels take numbers from here up.
constexpr int32_t kFirstNamedLabel = 100000;
// The entry of the names that says a names file had a refused line (no name is empty).
const std::string kRefusedNames;

// The folder a path stands in ("DemoVersion" for "scripts/DemoVersion/Reeve.txt"),
// empty for none.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return "";
  const std::string folder = path.substr(0, slash);
  const size_t before = folder.find_last_of("/\\");
  return before == std::string::npos ? folder : folder.substr(before + 1);
}

// A flag or local the game has none of: "flag 500 is not one of the 500 (0 to 499)".
std::string FlagFault(int64_t value) {
  return "flag " + std::to_string(value) + " is not one of the " + std::to_string(kFlagCount) + " (0 to " +
         std::to_string(kFlagCount - 1) + ")";
}
std::string LocalFault(int64_t value) {
  return "local " + std::to_string(value) + " is not one of the " + std::to_string(kLocalCount) + " (0 to " +
         std::to_string(kLocalCount - 1) + ")";
}

std::string UndeclaredMessage(const std::string& name) {
  return QuotedBytes(name) + " is neither a number nor a declared name";
}

// The one message for a name declared and never used, one byte from a name
// used and declared nowhere (first at `file`:`line`, `uses` times in all):
// either may be damaged.
std::string UnusedNearMessage(const std::string& declared, const std::string& used, const std::string& file, int line,
                              size_t uses) {
  return QuotedBytes(declared) + " is declared and never used, and " + QuotedBytes(used) +
         ", one byte from it, is used and declared nowhere (" + UsesSaid(file + ":" + std::to_string(line), uses) + ")";
}

// The one message for a declaration written out of use (`declaration`, as
// it would read) whose name is used and declared nowhere (first at
// `first`, `uses` times in all).
std::string DeclarationOutOfUseMessage(const std::string& declaration, const std::string& first, size_t uses) {
  return OutOfUseMessage(declaration, "the name it declares is used and declared nowhere (" + UsesSaid(first, uses) + ")");
}

struct Token {
  bool text = false;
  std::string value;
};

struct Line {
  int number = 0;
  std::vector<Token> tokens;
};

struct Argument {
  bool text = false;
  int32_t value = 0;
  std::string bytes;
};

struct Command {
  uint32_t op = 0;
  std::vector<Argument> arguments;
};

class Compiler {
 public:
  Compiler(const std::string& fileName, ScriptAdventure adventure) : file_(fileName), adventure_(adventure) {}

  // A line's own fault (the line is refused whole), and a fault between
  // lines (a name or label another line gives or lacks).
  void Fault(int line, const std::string& message) { faults.Line(file_, line, message); }
  void Between(int line, const std::string& message) { faults.Between(file_, line, message); }

  LineFaults faults;
  // The shared names the script uses, and the names it uses that nothing
  // declares, each with the lines that use it (reported at them).
  std::set<std::string> usedShared;
  std::map<std::string, std::vector<int>> undeclared;
  // The declarations a comment writes out of use, by the name each declares
  // (the first), and the lines of blocks one writes out of use: a
  // conditional that opens a block, or a block's end ('endif', 'else').
  NamesOutOfUse declarationsOutOfUse;
  struct BlockLineOutOfUse {
    int line;
    uint32_t op;
    std::string said;  // as the block check names it: 'if_flag', 'endif'
    std::string text;  // the line as it would read
  };
  std::vector<BlockLineOutOfUse> blockLinesOutOfUse;

  // Splits the text into lines of tokens; a refused line (its fault
  // reported) is left out, and so is a line of no words.
  void Tokenise(const std::string& text, std::vector<Line>* lines) {
    int number = 0;
    for (const std::string& raw : SourceLines(text)) {
      Line line;
      line.number = ++number;
      ReadingAt(file_, number);
      if (const size_t at = RefusedLineByte(raw, true, true); at != std::string::npos)
        Fault(number, RefusedLineByteMessage(raw, at));
      else if (TokeniseLine(WithGamePoundSigns(raw), &line) && !line.tokens.empty())
        lines->push_back(std::move(line));
    }
    ReadingAt(file_, 0);
  }

  // Declarations: flag, local and const lines as written. Returns whether
  // the line is one.
  bool Declaration(const Line& line, ScriptNames* names, const ScriptNames* shared) {
    if (line.tokens[0].text) return false;
    const std::string& word = line.tokens[0].value;
    const NameKind kind = word == "flag" ? NameKind::kFlag : word == "local" ? NameKind::kLocal : NameKind::kConst;
    if (word != "flag" && word != "local" && word != "const") return false;
    if (DeclarationFault(line, kind, names, shared)) return true;
    (*names)[line.tokens[1].value] = {kind, Value(line.tokens[2].value), file_ + ":" + std::to_string(line.number),
                                      false, line.number};
    return true;
  }

  // Compiles the lines with the names of this script and the shared ones;
  // every line is compiled for its own faults (a name or label one lacks is
  // a fault only when no line was refused, see LineFaults).
  bool Compile(const std::vector<Line>& lines, const ScriptNames& shared, std::vector<uint8_t>* out) {
    ScriptNames own;
    std::vector<const Line*> body;
    for (const Line& line : lines)
      if (!Declaration(line, &own, &shared)) body.push_back(&line);
    names_[0] = &own;
    names_[1] = &shared;
    CollectLabels(body);
    std::vector<Command> commands;
    for (const Line* line : body) {
      Command command;
      if (CompileLine(*line, &command)) commands.push_back(std::move(command));
    }
    ReportUndeclared(own);
    // The blocks are checked once every line and name read soundly (each
    // line is then a command): a line with a name or label wanting may have
    // lost its end and the block's end with it ("goto Talkendif").
    if (faults.Clean() && commands.size() == body.size()) CheckBlocks(body, commands);
    if (faults.Clean() && commands.size() == body.size()) CheckAnswers(body, commands);
    if (!faults.Clean()) return false;
    Encode(commands, out);
    return true;
  }

 private:
  // Whether a line's words are a whole line of a script, read for its
  // shape: a command's (or a declaration's) word with the count and kinds of
  // words it takes, a text where it takes a text and a number or a name
  // elsewhere. A comment holding such a line is refused (JoinedLineAt).
  static bool IsLineShape(const std::vector<Token>& t) {
    if (t.empty() || t[0].text) return false;
    const std::string& name = t[0].value;
    const size_t count = t.size() - 1;
    int32_t n = 0;
    long long wide = 0;
    auto word = [&](size_t i) { return !t[i].text && (IsName(t[i].value) || ParseWide(t[i].value, &wide)); };
    auto texts = [&](size_t from) {
      return std::all_of(t.begin() + static_cast<std::ptrdiff_t>(from), t.end(), [](const Token& k) { return k.text; });
    };
    if (name == "flag" || name == "local" || name == "const")
      return count == 2 && !t[1].text && IsName(t[1].value) && !t[2].text && ParseWide(t[2].value, &wide);
    if (name == "label") return count == 1 && word(1);
    if (name == "if_answer") return count == 1 && !t[1].text && ParseNumber(t[1].value, &n) && n >= 1 && n <= kMostAnswers;
    if (name == "ask") return count >= 2 && count <= 1 + kMostAnswers && texts(1);
    if (name == "op") {
      if (count < 1 || t[1].text || !ParseNumber(t[1].value, &n) || n < 0 || static_cast<uint32_t>(n) > kLastOp) return false;
      for (size_t i = 2; i < t.size(); ++i)
        if (!t[i].text && !word(i)) return false;
      return true;
    }
    const CommandForm* form = FindCommandForm(name);
    if (!form) return false;
    size_t next = 1, answers = 0;
    for (const FormArgument& a : ArgumentsOf(*form)) {
      if (a.kind == kArgAnswer) ++answers;
      if (a.fixed || a.kind == kArgAnswer) continue;
      if (next >= t.size() || (a.kind == kArgText ? !t[next].text : !word(next))) return false;
      ++next;
    }
    return answers > 0 ? count >= next && count < next + answers && texts(next) : next == t.size();
  }

  static bool IsOwnCommand(const std::string& name) { return name == "ask" || name == "if_answer" || name == "op"; }

  static bool IsName(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
  }

  // A decimal number of 32 bits, signed, as the compiled script holds it.
  static bool ParseNumber(const std::string& s, int32_t* out) {
    long long value = 0;
    if (!ReadWholeNumber(s, INT32_MIN, INT32_MAX, &value)) return false;
    *out = static_cast<int32_t>(value);
    return true;
  }
  // A whole number as written, of any size (one past 64 bits read as the
  // largest), for a range to refuse as the source spells it.
  static bool ParseWide(const std::string& s, long long* out) { return ReadWholeNumber(s, out); }
  static int32_t Value(const std::string& s) {
    int32_t value = 0;
    ParseNumber(s, &value);
    return value;
  }

  // Whether a declaration has a fault (reported): its own, or a name declared already.
  bool DeclarationFault(const Line& line, NameKind kind, const ScriptNames* names, const ScriptNames* shared) {
    const std::string& word = line.tokens[0].value;
    std::string fault;
    long long value = 0;
    if (line.tokens.size() != 3 || line.tokens[1].text || line.tokens[2].text) {
      fault = "'" + word + "' takes a name and a number";
    } else if (!IsName(line.tokens[1].value)) {
      fault = QuotedBytes(line.tokens[1].value) + " is not a name (a letter or '_', then letters, digits or '_')";
    } else if (!ParseWide(line.tokens[2].value, &value)) {
      fault = QuotedBytes(line.tokens[2].value) + " is not a number";
    } else if (kind == NameKind::kFlag && (value < 0 || value >= kFlagCount)) {
      fault = FlagFault(value);
    } else if (kind == NameKind::kLocal && (value < 0 || value >= kLocalCount)) {
      fault = LocalFault(value);
    } else if (const ScriptArgRange& any = ScriptArgRangeOf(kArgNumber); !any.Holds(value)) {
      fault = "'" + word + "' takes " + any.what + " " + any.Said() + ", not " + line.tokens[2].value;
    } else if (FindCommandForm(line.tokens[1].value) || IsOwnCommand(line.tokens[1].value)) {
      fault = "'" + line.tokens[1].value + "' is the name of a command";
    } else {
      for (const ScriptNames* table : {names, shared}) {
        if (!table) continue;
        const auto it = table->find(line.tokens[1].value);
        if (it == table->end()) continue;
        Between(line.number, "'" + line.tokens[1].value + "' is declared already (" + it->second.where + ")");
        return true;
      }
    }
    if (!fault.empty()) Fault(line.number, fault);
    return !fault.empty();
  }

  // A line's tokens and where its comment begins (npos for none); the
  // fault of a text that is not read whole, empty for none.
  static std::string Tokens(std::string_view raw, std::vector<Token>* tokens, size_t* comment) {
    *comment = std::string::npos;
    size_t i = 0;
    const size_t n = raw.size();
    while (i < n) {
      const char c = raw[i];
      if (BlankAt(raw, i)) {
        ++i;
        continue;
      }
      if (c == '#') {
        *comment = i;
        break;
      }
      Token token;
      if (c == '"') {
        QuotedValue value = ReadQuotedValue(raw, i);
        if (!value.fault.empty()) return value.fault;
        token.text = true;
        token.value = std::move(value.text);
        i = value.end;
      } else {
        while (i < n && !BlankAt(raw, i) && raw[i] != '#' && raw[i] != '"') token.value += raw[i++];
      }
      tokens->push_back(std::move(token));
    }
    return "";
  }

  // Whether a text reads whole as a line of a script (IsLineShape).
  static bool IsScriptLine(std::string_view text) {
    std::vector<Token> tokens;
    size_t comment = 0;
    return Tokens(text, &tokens, &comment).empty() && IsLineShape(tokens);
  }

  // A line's tokens; false after its fault (reported): a text not read
  // whole, or a comment that holds a whole line of a script.
  bool TokeniseLine(const std::string& raw, Line* line) {
    size_t comment = 0;
    if (const std::string fault = Tokens(raw, &line->tokens, &comment); !fault.empty()) {
      Fault(line->number, fault);
      return false;
    }
    if (comment == std::string::npos) return true;
    const std::string_view text = std::string_view(raw).substr(comment);
    if (const size_t at = JoinedLineAt(text, IsScriptLine, !line->tokens.empty()); at != std::string::npos) {
      Fault(line->number, JoinedLineMessage(text, at));
      return false;
    }
    if (line->tokens.empty()) NoteOutOfUse(text, line->number);
    return true;
  }

  // A comment that is its line's whole text and writes a declaration, a
  // conditional or a block's end out of use ("# flag TrunkTold 35", "#
  // if_answer 2", "# endif", or "#ndif" with its first byte taken by the
  // mark): kept, so that the faults it leaves are said once at it.
  void NoteOutOfUse(std::string_view comment, int number) {
    const std::string declared = HeadingOutOfUse(comment, {"flag", "local", "const"}, [](std::string_view h) {
      std::vector<Token> tokens;
      size_t at = 0;
      return Tokens(h, &tokens, &at).empty() && !tokens.empty() &&
             (tokens[0].value == "flag" || tokens[0].value == "local" || tokens[0].value == "const") && IsLineShape(tokens);
    });
    if (!declared.empty()) {
      std::vector<Token> tokens;
      size_t at = 0;
      Tokens(declared, &tokens, &at);
      std::string shown = tokens[0].value + " " + tokens[1].value + " " + tokens[2].value;
      declarationsOutOfUse.emplace(tokens[1].value, NameOutOfUse{file_ + ":" + std::to_string(number), number, std::move(shown)});
    }
    const std::string end = HeadingOutOfUse(comment, {"endif", "else", "endif_flat", "else_flat"}, [](std::string_view h) {
      std::vector<Token> tokens;
      size_t at = 0;
      return Tokens(h, &tokens, &at).empty() && tokens.size() == 1 && !tokens[0].text &&
             (tokens[0].value == "endif" || tokens[0].value == "else" || tokens[0].value == "endif_flat" ||
              tokens[0].value == "else_flat");
    });
    if (!end.empty()) {
      const std::string word = end.substr(0, end.find_first_of(" #"));
      const uint32_t op = word == "endif" ? kEndIf : word == "else" ? kElse : word == "endif_flat" ? kFlatEndIf : kFlatElse;
      blockLinesOutOfUse.push_back({number, op, "'" + word + "'", word});
      return;
    }
    // A conditional's whole line ("# if_party_has 1 ByCode Letter", or
    // "#f_answer 1" with its first byte taken by the mark).
    auto opener = [](std::string_view h) {
      std::vector<Token> tokens;
      size_t at = 0;
      return Tokens(h, &tokens, &at).empty() && IsLineShape(tokens) && OpensBlock(OpOfLine(tokens));
    };
    for (const std::string& word : OpenerWords()) {
      const std::string text = HeadingOutOfUse(comment, {std::string_view(word)}, opener);
      if (text.empty()) continue;
      std::vector<Token> tokens;
      size_t at = 0;
      Tokens(text, &tokens, &at);
      const std::string said = tokens[0].value == "op" ? "op " + tokens[1].value : tokens[0].value;
      blockLinesOutOfUse.push_back({number, OpOfLine(tokens), "'" + said + "'", TrimBlanks(std::string_view(text).substr(0, at))});
      return;
    }
  }

  // The words a conditional's line begins with.
  static const std::vector<std::string>& OpenerWords() {
    static const std::vector<std::string> words = [] {
      std::vector<std::string> w = {"if_answer", "op"};
      for (const CommandForm* form : AllCommandForms())
        if (OpensBlock(form->op)) w.push_back(form->name);
      return w;
    }();
    return words;
  }

  // The operation code of a line that reads as a whole line of a script
  // (IsLineShape); 0 (the end, which opens no block) for a declaration.
  static uint32_t OpOfLine(const std::vector<Token>& t) {
    int32_t n = 0;
    if (t[0].value == "if_answer" && ParseNumber(t[1].value, &n)) return kOpAnswerTestBase + static_cast<uint32_t>(n);
    if (t[0].value == "op" && ParseNumber(t[1].value, &n)) return static_cast<uint32_t>(n);
    const CommandForm* form = FindCommandForm(t[0].value);
    return form ? form->op : kEnd;
  }

  // A declared name, of this script or shared.
  const ScriptName* FindName(const std::string& name) const {
    for (const ScriptNames* table : names_) {
      if (!table) continue;
      auto it = table->find(name);
      if (it != table->end()) return &it->second;
    }
    return nullptr;
  }
  // The same for a use of the name, which is counted.
  const ScriptName* UseName(const std::string& name) {
    const ScriptName* found = FindName(name);
    if (found) (names_[1] && names_[1]->count(name) ? usedShared : usedOwn_).insert(name);
    return found;
  }

  // A command as the block check sees it: its line, its code and how its
  // line names it ("'endif'", "'op 4'").
  struct BlockLine {
    int line;
    uint32_t op;
    std::string said;
  };
  // A fault of the blocks: its line, its message there, and what it is when
  // a block's end written out of use leaves it ("the block 'if_flag' opens
  // at line 4 is then closed by no 'endif'").
  struct BlockFault {
    int line;
    std::string message, then;
  };

  // The blocks of the script: each conditional ('if_...', or 'op' of its
  // code) opens a block that 'endif' (or 'endif_flat') closes, 'else' (or
  // 'else_flat') standing in an open one, and one 'else' at most in a block
  // (a second ends the block where the game skips to it). A fault between
  // lines: an 'else' or 'endif' where no block is open, or a second 'else',
  // at its line, and a block the script leaves open, at the line of its
  // conditional.
  static std::vector<BlockFault> BlockFaults(const std::vector<BlockLine>& lines) {
    std::vector<BlockFault> faults;
    struct Block {
      const BlockLine* opening;
      const BlockLine* otherwise = nullptr;  // its 'else'
    };
    auto at = [](const BlockLine* l) { return " at line " + std::to_string(l->line); };
    std::vector<Block> open;
    for (const BlockLine& l : lines) {
      if (OpensBlock(l.op)) {
        open.push_back({&l});
      } else if ((l.op == kElse || l.op == kFlatElse) && open.empty()) {
        faults.push_back({l.line, l.said + " stands in no block: no 'if_' before it is open",
                          "the " + l.said + at(&l) + " then stands in no block"});
      } else if (l.op == kElse && open.back().otherwise) {
        const std::string block = "the block " + open.back().opening->said + " opens" + at(open.back().opening);
        faults.push_back({l.line, l.said + " is a second 'else' of " + block + " (its 'else'" + at(open.back().otherwise) + ")",
                          "the " + l.said + at(&l) + " is then a second 'else' of " + block});
      } else if (l.op == kElse) {
        open.back().otherwise = &l;
      } else if (l.op == kEndIf || l.op == kFlatEndIf) {
        if (open.empty())
          faults.push_back({l.line, l.said + " closes no block: no 'if_' before it is open",
                            "the " + l.said + at(&l) + " then closes no block"});
        else open.pop_back();
      }
    }
    for (const Block& block : open)
      faults.push_back({block.opening->line, block.opening->said + " opens a block that no 'endif' closes",
                        "the block " + block.opening->said + " opens" + at(block.opening) + " is then closed by no 'endif'"});
    return faults;
  }

  // The blocks' faults, each at its line; or, where a line of a block
  // written out of use ("# endif", "# if_flag Met 0") would have none of them
  // left, that one fault, said once at the comment: the damaged line.
  void CheckBlocks(const std::vector<const Line*>& body, const std::vector<Command>& commands) {
    std::vector<BlockLine> lines;
    for (size_t i = 0; i < body.size(); ++i) {
      const std::string& word = body[i]->tokens[0].value;
      lines.push_back({body[i]->number, commands[i].op, "'" + (word == "op" ? word + " " + body[i]->tokens[1].value : word) + "'"});
    }
    const std::vector<BlockFault> faults = BlockFaults(lines);
    if (faults.empty()) return;
    for (const BlockLineOutOfUse& out : blockLinesOutOfUse) {
      std::vector<BlockLine> restored = lines;
      const auto place = std::find_if(restored.begin(), restored.end(), [&](const BlockLine& l) { return l.line > out.line; });
      restored.insert(place, {out.line, out.op, out.said});
      if (!BlockFaults(restored).empty()) continue;
      Between(out.line, OutOfUseMessage(out.text, faults[0].then));
      return;
    }
    for (const BlockFault& f : faults) Between(f.line, f.message);
  }

  // The answers a box offers: its first always, each other whose text is
  // not empty (the game shows no empty one); the highest of them.
  static int AnswersOffered(const Command& box) {
    const BoxAnswers answers = AnswersOfBox(box.op);
    if (answers.first < 0) return answers.count;
    int highest = 1;
    for (int k = 2; k <= answers.count; ++k) {
      const size_t at = static_cast<size_t>(answers.first + k - 1);
      if (at < box.arguments.size() && box.arguments[at].text && !box.arguments[at].bytes.empty()) highest = k;
    }
    return highest;
  }

  // Each 'if_answer N' tests the answer of the last box the script ran
  // before it (the game keeps it until the next box, in this script or
  // another): one that only boxes of fewer answers can come before, on
  // every way the script runs to it, can never hold. The ways are those the
  // game runs (adventure/script_commands.cpp): a conditional on into its
  // block, or past it to its 'else' or 'endif'; an 'else' reached on to its
  // block's 'endif', or into its branch too where a label inside a block
  // may be jumped to; a 'goto' to its label; 'end' nowhere. One the script
  // may reach from its start (where the last box was another script's), or
  // from no box at all, is left alone, and so is every one of a script
  // with the flat block ends.
  void CheckAnswers(const std::vector<const Line*>& body, const std::vector<Command>& commands) {
    const size_t n = commands.size();
    for (const Command& c : commands)
      if (c.op == kFlatElse || c.op == kFlatEndIf) return;
    std::vector<size_t> past(n, n);  // a conditional's way past its block, an 'else''s past its 'endif'
    std::map<int32_t, size_t> labels;
    bool labelInBlock = false;
    std::vector<std::pair<size_t, size_t>> open;  // each open block's conditional and 'else' (n for none)
    for (size_t i = 0; i < n; ++i) {
      const uint32_t op = commands[i].op;
      if (op == kLabel) {
        labels.emplace(commands[i].arguments.empty() ? 0 : commands[i].arguments[0].value, i);
        labelInBlock = labelInBlock || !open.empty();
      } else if (OpensBlock(op)) {
        open.push_back({i, n});
      } else if (op == kElse && !open.empty()) {
        open.back().second = i;
        past[open.back().first] = i + 1;
      } else if (op == kEndIf && !open.empty()) {
        past[open.back().second == n ? open.back().first : open.back().second] = i + 1;
        open.pop_back();
      }
    }
    // The boxes each command may follow (n: one before the script ran).
    std::vector<std::set<size_t>> boxes(n + 1);
    boxes[0] = {n};
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = 0; i < n; ++i) {
        if (boxes[i].empty()) continue;
        const uint32_t op = commands[i].op;
        const std::set<size_t> after = IsBoxCommand(op) ? std::set<size_t>{i} : boxes[i];
        std::vector<size_t> next;
        if (op == kGoto) {
          const auto label = labels.find(commands[i].arguments.empty() ? 0 : commands[i].arguments[0].value);
          if (label != labels.end()) next.push_back(label->second);
        } else if (op == kElse) {
          next.push_back(past[i]);
          if (labelInBlock) next.push_back(i + 1);
        } else if (op != kEnd) {
          next.push_back(i + 1);
          if (OpensBlock(op)) next.push_back(past[i]);
        }
        for (const size_t k : next) {
          if (k >= n) continue;
          const size_t before = boxes[k].size();
          boxes[k].insert(after.begin(), after.end());
          changed = changed || boxes[k].size() != before;
        }
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (body[i]->tokens[0].value != "if_answer" || boxes[i].empty() || boxes[i].count(n)) continue;
      const int wanted = static_cast<int>(commands[i].op - kOpAnswerTestBase);
      int most = 0;
      std::string lines;
      size_t k = 0;
      for (const size_t box : boxes[i]) {
        most = std::max(most, AnswersOffered(commands[box]));
        lines += (k == 0 ? "" : k + 1 == boxes[i].size() ? " and " : ", ") + std::to_string(body[box]->number);
        ++k;
      }
      if (most >= wanted) continue;
      const std::string answers = std::to_string(most) + (most == 1 ? " answer" : " answers");
      Between(body[i]->number, "'if_answer " + std::to_string(wanted) + "' can never hold: " +
                                   (boxes[i].size() == 1 ? "the box it follows (line " + lines + ") has " + answers
                                                         : "the boxes it may follow (lines " + lines + ") have " + answers + " at most"));
    }
  }

  // The uses of names nothing declares, each at its line; or, where the
  // script declares a name it never uses one byte from it (a letter lost,
  // put in or changed), once at that declaration, which may be the one meant.
  void ReportUndeclared(const ScriptNames& own) {
    for (auto it = undeclared.begin(); it != undeclared.end();) {
      const auto& [name, lines] = *it;
      // A declaration of this script written out of use: once, at it.
      if (const auto comment = declarationsOutOfUse.find(name); comment != declarationsOutOfUse.end()) {
        Between(comment->second.line,
                DeclarationOutOfUseMessage(comment->second.declaration, file_ + ":" + std::to_string(lines[0]), lines.size()));
        it = undeclared.erase(it);
        continue;
      }
      const auto near = std::find_if(own.begin(), own.end(), [&, &name = name](const auto& declared) {
        return !usedOwn_.count(declared.first) && OneByteApart(declared.first, name);
      });
      if (near == own.end()) {
        for (const int line : lines) Between(line, UndeclaredMessage(name));
        ++it;
        continue;
      }
      Between(near->second.line, UnusedNearMessage(near->first, name, file_, lines[0], lines.size()));
      it = undeclared.erase(it);
    }
  }

  // Labels: numbered ones as written, named ones numbered from kFirstNamedLabel
  // past every number written anywhere in the script, so that none collide.
  // A label line is "label NAME" (its own fault is said as it is compiled).
  void CollectLabels(const std::vector<const Line*>& body) {
    std::set<int32_t> numbers;
    std::vector<const Line*> named;
    for (const Line* line : body) {
      const std::vector<Token>& t = line->tokens;
      if (t[0].text || t[0].value != "label" || t.size() != 2 || t[1].text) continue;
      const std::string& name = t[1].value;
      int32_t number = 0;
      if (!ParseNumber(name, &number)) {
        named.push_back(line);
      } else if (!numbers.insert(number).second) {
        Between(line->number, "label " + ShownBytes(name) + " is set twice");
      }
    }
    numbered_ = numbers;
    int32_t next = kFirstNamedLabel;
    for (const Line* line : named) {
      const std::string& name = line->tokens[1].value;
      if (!IsName(name)) continue;  // refused as it is compiled
      if (FindName(name)) {
        Between(line->number, QuotedBytes(name) + " cannot name a label: it is a declared name");
        continue;
      }
      if (labels_.count(name)) {
        Between(line->number, "label " + ShownBytes(name) + " is set twice");
        continue;
      }
      while (numbers.count(next)) ++next;
      labels_[name] = next;
      numbers.insert(next++);
    }
  }

  // A number argument of the kind (`before` the value of the argument
  // before it, for a range that hangs on it): a number as written, or a
  // declared name of the kind, within the range the game takes. Every
  // number the compiled script holds is of 32 bits, signed, as the game
  // reads it: one outside is refused with its command's range, or with the
  // 32 bits' where that range says nothing of it (a flag, a label, extra
  // levels "60 at most").
  bool NumberArgument(const Line& line, const Token& token, ScriptArg kind, Argument* out, int64_t before = 0) {
    if (token.text) {
      Fault(line.number, "a number is wanted here, not the text " + QuotedBytes(token.value));
      return false;
    }
    long long wide = 0;
    const bool literal = ParseWide(token.value, &wide);
    if (kind == kArgLabel && !literal && !IsName(token.value)) {
      Fault(line.number, QuotedBytes(token.value) + " cannot name a label");
      return false;
    }
    const ScriptArgRange& any = ScriptArgRangeOf(kArgNumber);
    const ScriptArgRange* range = ArgumentRangeOf(kind, before, adventure_);
    if (literal && !any.Holds(wide) && (!range || range->spans.front().low == INT32_MIN)) range = &any;
    if (literal && range && !range->Holds(wide)) {
      Fault(line.number, "'" + line.tokens[0].value + "' takes " + range->what + " " + range->Said() + ", not " + token.value +
                             Otherwise(*range));
      return false;
    }
    int32_t value = static_cast<int32_t>(wide);
    if (kind == kArgLabel) {
      const auto it = labels_.find(token.value);
      if (literal ? !numbered_.count(value) : it == labels_.end()) {
        Between(line.number, "label " + ShownBytes(token.value) + " is not set in this script");
        return false;
      }
      out->value = literal ? value : it->second;
      return true;
    }
    if (!literal) {
      const ScriptName* name = UseName(token.value);
      if (!name) {
        if (IsName(token.value)) undeclared[token.value].push_back(line.number);
        else Between(line.number, UndeclaredMessage(token.value));
        return false;
      }
      const NameKind wanted = kind == kArgFlag ? NameKind::kFlag : kind == kArgLocal ? NameKind::kLocal : NameKind::kConst;
      if (name->kind != wanted) {
        const char* what = kind == kArgFlag ? "a flag" : kind == kArgLocal ? "a local" : "a number or constant";
        Between(line.number, QuotedBytes(token.value) + " is not " + what);
        return false;
      }
      value = name->value;
      if (range && !range->Holds(value)) {
        Fault(line.number, "'" + line.tokens[0].value + "' takes " + range->what + " " + range->Said() + ", not " +
                               QuotedBytes(token.value) + " (" + std::to_string(value) + ")" + Otherwise(*range));
        return false;
      }
    }
    if (kind == kArgFlag && (value < 0 || value >= kFlagCount)) {
      Fault(line.number, FlagFault(value));
      return false;
    }
    if (kind == kArgLocal && (value < 0 || value >= kLocalCount)) {
      Fault(line.number, LocalFault(value));
      return false;
    }
    out->value = value;
    return true;
  }

  // What the game makes of a number outside a range, after the range: ": the
  // test of any other always holds"; empty where the game refuses it.
  static std::string Otherwise(const ScriptArgRange& range) {
    return *range.otherwise ? std::string(": ") + range.otherwise : std::string();
  }

  // What a text may hold besides printable bytes: a question or journal text,
  // which the game lays out in lines, carriage returns (its line ends); an
  // answer, shown on one line, nothing; a text of `op`, written as it stands,
  // anything but a zero byte (which would end it).
  enum class Shown { kInLines, kOnOneLine, kAsWritten };

  bool TextArgument(const Line& line, const Token& token, size_t limit, const char* what, Argument* out,
                    Shown shown = Shown::kInLines) {
    if (!token.text) {
      Fault(line.number, "a quoted text is wanted here, not " + QuotedBytes(token.value));
      return false;
    }
    const size_t unshown = shown == Shown::kAsWritten ? token.value.find('\0')
                                                      : UnshownByte(token.value, shown == Shown::kInLines);
    if (unshown != std::string::npos) {
      Fault(line.number, UnshownByteMessage(line.tokens[0].value, token.value, unshown));
      return false;
    }
    if (token.value.size() > limit) {
      Fault(line.number, std::string(what) + " is " + std::to_string(token.value.size()) + " bytes long; at most " +
                             std::to_string(limit) + " fit");
      return false;
    }
    out->text = true;
    out->bytes = token.value;
    return true;
  }

  bool CompileLine(const Line& line, Command* command) {
    const Token& head = line.tokens[0];
    if (head.text) {
      Fault(line.number, "a line starts with a command, not a text");
      return false;
    }
    const std::string& name = head.value;
    const std::vector<Token> args(line.tokens.begin() + 1, line.tokens.end());
    if (name == "if_answer") {
      int32_t n = 0;
      if (args.size() != 1 || args[0].text || !ParseNumber(args[0].value, &n) || n < 1 || n > kMostAnswers) {
        Fault(line.number, "'if_answer' takes an answer number from 1 to " + std::to_string(kMostAnswers));
        return false;
      }
      command->op = kOpAnswerTestBase + static_cast<uint32_t>(n);
      return true;
    }
    if (name == "op") {
      int32_t op = 0;
      if (args.empty() || args[0].text || !ParseNumber(args[0].value, &op) || op < 0 ||
          static_cast<uint32_t>(op) > kLastOp) {
        Fault(line.number, "'op' takes an operation code from 0 to " + std::to_string(kLastOp) + ", then its arguments");
        return false;
      }
      command->op = static_cast<uint32_t>(op);
      for (size_t i = 1; i < args.size(); ++i) {
        Argument a;
        if (args[i].text ? !TextArgument(line, args[i], kTextLimit, "the text", &a, Shown::kAsWritten)
                         : !NumberArgument(line, args[i], kArgNumber, &a))
          return false;
        command->arguments.push_back(std::move(a));
      }
      return true;
    }
    if (name == "ask") {
      if (args.size() < 2 || args.size() > 1 + kMostAnswers) {
        Fault(line.number, "'ask' takes a question and one to five answers");
        return false;
      }
      command->op = 10 + static_cast<uint32_t>(args.size() - 1);
      for (size_t i = 0; i < args.size(); ++i) {
        Argument a;
        if (!TextArgument(line, args[i], i == 0 ? kQuestionLimit : kAnswerLimit, i == 0 ? "the question" : "an answer",
                          &a, i == 0 ? Shown::kInLines : Shown::kOnOneLine))
          return false;
        command->arguments.push_back(std::move(a));
      }
      return true;
    }
    const CommandForm* form = FindCommandForm(name);
    if (!form) {
      Fault(line.number, "unknown command " + QuotedBytes(name));
      return false;
    }
    command->op = form->op;
    const std::vector<FormArgument> kinds = ArgumentsOf(*form);
    size_t written = 0, answers = 0;
    for (const FormArgument& k : kinds) {
      if (k.kind == kArgAnswer) ++answers;
      else if (!k.fixed) ++written;
    }
    const bool countFits = answers > 0 ? args.size() >= written + 1 && args.size() <= written + answers
                                       : args.size() == written;
    if (!countFits) {
      Fault(line.number, "'" + name + "' takes " +
                             (answers > 0 ? std::to_string(written) + " arguments and one to " +
                                                (answers == kMostAnswers ? "five" : std::to_string(answers)) + " answers"
                                          : std::to_string(written) + (written == 1 ? " argument" : " arguments")) +
                             ", not " + std::to_string(args.size()));
      return false;
    }
    const bool question = answers > 0;  // the first text of an asking command is its question
    size_t next = 0;
    for (const FormArgument& k : kinds) {
      if (k.kind == kArgAnswer) break;
      Argument a;
      if (k.fixed) {
        a.value = k.value;
      } else if (k.kind == kArgText) {
        const size_t limit = question ? kQuestionLimit : kTextLimit;
        if (!TextArgument(line, args[next++], limit, question ? "the question" : "the text", &a)) return false;
      } else if (!NumberArgument(line, args[next++], k.kind, &a,
                                 command->arguments.empty() ? 0 : command->arguments.back().value)) {
        return false;
      }
      command->arguments.push_back(std::move(a));
    }
    while (next < args.size()) {
      Argument a;
      if (!TextArgument(line, args[next++], kAnswerLimit, "an answer", &a, Shown::kOnOneLine)) return false;
      command->arguments.push_back(std::move(a));
    }
    // The game sets the sides of the creatures from the first to the last,
    // and of none when the first is above the last.
    if (name == "set_sides" && command->arguments[0].value > command->arguments[1].value) {
      Fault(line.number, "'set_sides' sets the side of the creatures from its first to its last, not from " +
                             std::to_string(command->arguments[0].value) + " down to " +
                             std::to_string(command->arguments[1].value) + ": the game then sets none");
      return false;
    }
    return true;
  }

  static void Word(std::vector<uint8_t>* out, uint32_t w) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(w >> (8 * i)));
  }

  static void Encode(const std::vector<Command>& commands, std::vector<uint8_t>* out) {
    out->clear();
    Word(out, static_cast<uint32_t>(commands.size()));
    for (const Command& c : commands) {
      Word(out, c.op);
      Word(out, static_cast<uint32_t>(c.arguments.size()));
      for (const Argument& a : c.arguments) {
        if (!a.text) {
          Word(out, 0);
          Word(out, static_cast<uint32_t>(a.value));
          continue;
        }
        // A text is written with its zero byte; an empty one has no bytes.
        Word(out, 1);
        if (a.bytes.empty()) {
          Word(out, 0);
          continue;
        }
        Word(out, static_cast<uint32_t>(a.bytes.size() + 1));
        out->insert(out->end(), a.bytes.begin(), a.bytes.end());
        out->push_back(0);
      }
    }
  }

  std::string file_;
  ScriptAdventure adventure_;
  const ScriptNames* names_[2] = {nullptr, nullptr};
  std::set<std::string> usedOwn_;
  std::map<std::string, int32_t> labels_;
  std::set<int32_t> numbered_;
};

// The faults of a source from `from` on in the order of its lines (each is
// "file:line: message"): a line is split before the script is compiled.
void InLineOrder(const std::string& fileName, std::vector<std::string>* errors, size_t from) {
  auto line = [&](const std::string& fault) { return std::atol(fault.c_str() + fileName.size() + 1); };
  std::stable_sort(errors->begin() + static_cast<std::ptrdiff_t>(from), errors->end(),
                   [&](const std::string& a, const std::string& b) { return line(a) < line(b); });
}

}  // namespace

bool ReadScriptNames(const std::string& fileName, const std::string& text, ScriptNames* names,
                     std::vector<std::string>* errors, NamesOutOfUse* outOfUse) {
  Compiler compiler(fileName, ScriptAdventure::kEither);
  std::vector<Line> lines;
  compiler.Tokenise(text, &lines);
  for (const Line& line : lines)
    if (!compiler.Declaration(line, names, nullptr))
      compiler.Fault(line.number, "a names file holds only flag, local and const lines");
  // A names file with a refused line may have declared any name: the
  // scripts are then read for their own faults alone.
  if (names->count(kRefusedNames)) compiler.faults.DependsOnRefused();
  if (compiler.faults.Refused()) (*names)[kRefusedNames] = {NameKind::kConst, 0, fileName, true};
  std::vector<std::string> faults = compiler.faults.Messages();
  InLineOrder(fileName, &faults, 0);
  errors->insert(errors->end(), faults.begin(), faults.end());
  if (outOfUse) outOfUse->insert(compiler.declarationsOutOfUse.begin(), compiler.declarationsOutOfUse.end());
  return faults.empty();
}

ScriptSourceResult CompileScriptSource(const std::string& fileName, const std::string& text,
                                       const ScriptNames& shared, const std::string& folder) {
  ScriptSourceResult result;
  Compiler compiler(fileName, AdventureOfFolder(folder.empty() ? FolderOf(fileName) : folder));
  std::vector<Line> lines;
  compiler.Tokenise(text, &lines);
  result.ok = compiler.Compile(lines, shared, &result.bytes);
  if (shared.count(kRefusedNames)) compiler.faults.DependsOnRefused();
  result.errors = compiler.faults.Messages();
  InLineOrder(fileName, &result.errors, 0);
  if (!result.ok) result.bytes.clear();
  result.usedShared = std::move(compiler.usedShared);
  result.undeclared = std::move(compiler.undeclared);
  return result;
}

ScriptSetResult CompileScriptSet(const std::vector<ScriptText>& namesFiles, const std::vector<ScriptText>& scripts,
                                 const std::string& folder) {
  ScriptSetResult set;
  ScriptNames names;
  NamesOutOfUse outOfUse;
  for (const ScriptText& n : namesFiles) ReadScriptNames(n.file, n.text, &names, &set.errors, &outOfUse);
  std::vector<ScriptSourceResult> results;
  std::set<std::string> used;
  for (const ScriptText& s : scripts) {
    results.push_back(CompileScriptSource(s.file, s.text, names, folder));
    used.insert(results.back().usedShared.begin(), results.back().usedShared.end());
  }
  // A declaration of a names file written out of use whose name scripts
  // use and nothing declares: one message at the comment, not one at each use.
  for (const auto& written : outOfUse) {
    const std::string& declared = written.first;
    const NameOutOfUse& comment = written.second;
    if (names.count(declared)) continue;
    std::string first;  // the script and line of its first use
    size_t uses = 0;
    for (size_t i = 0; i < scripts.size(); ++i) {
      const auto at = results[i].undeclared.find(declared);
      if (at == results[i].undeclared.end()) continue;
      std::vector<std::string>& errors = results[i].errors;
      const auto said = [&](const std::string& e) {
        for (const int line : at->second)
          if (e == scripts[i].file + ":" + std::to_string(line) + ": " + UndeclaredMessage(declared)) return true;
        return false;
      };
      if (std::find_if(errors.begin(), errors.end(), said) == errors.end()) continue;
      errors.erase(std::remove_if(errors.begin(), errors.end(), said), errors.end());
      if (first.empty()) first = scripts[i].file + ":" + std::to_string(at->second[0]);
      uses += at->second.size();
      results[i].undeclared.erase(at);
    }
    if (uses > 0) set.errors.push_back(comment.where + ": " + DeclarationOutOfUseMessage(comment.declaration, first, uses));
  }
  // A shared name no script uses, one byte from a name used and declared
  // nowhere whose uses are reported: one message at the declaration instead.
  for (const auto& [declared, entry] : names) {
    if (entry.refused || used.count(declared)) continue;
    std::string name, file;  // the first name used near it, and the script and line of its first use
    int line = 0;
    size_t uses = 0;
    for (size_t i = 0; i < scripts.size(); ++i) {
      std::vector<std::string>& errors = results[i].errors;
      for (const auto& [usedName, at] : results[i].undeclared) {
        if (!OneByteApart(declared, usedName) || (!name.empty() && usedName != name)) continue;
        const auto said = [&, &usedName = usedName, &at = at](const std::string& e) {
          for (const int line : at)
            if (e == scripts[i].file + ":" + std::to_string(line) + ": " + UndeclaredMessage(usedName)) return true;
          return false;
        };
        if (std::find_if(errors.begin(), errors.end(), said) == errors.end()) continue;
        errors.erase(std::remove_if(errors.begin(), errors.end(), said), errors.end());
        if (name.empty()) name = usedName, file = scripts[i].file, line = at[0];
        uses += at.size();
      }
    }
    if (!name.empty()) set.errors.push_back(entry.where + ": " + UnusedNearMessage(declared, name, file, line, uses));
  }
  for (size_t i = 0; i < scripts.size(); ++i) {
    set.errors.insert(set.errors.end(), results[i].errors.begin(), results[i].errors.end());
    set.compiled.push_back(std::move(results[i].bytes));
  }
  if (!set.errors.empty()) set.compiled.clear();
  return set;
}

std::string ScriptOutputName(const std::string& sourcePath) {
  const size_t slash = sourcePath.find_last_of("/\\");
  std::string base = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
  const std::string suffix = ".txt";
  if (base.size() <= suffix.size() || base.compare(base.size() - suffix.size(), suffix.size(), suffix) != 0)
    return "";
  base.resize(base.size() - suffix.size());
  for (char c : base)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ' ')) return "";
  if (base.find("..") != std::string::npos) return "";
  return base + ".mls";
}
