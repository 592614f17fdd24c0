// The names the game gives the help, and their check (see help_names.h).
#include "helpmaker/help_names.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <tuple>

#include "common/comment_joins.h"
#include "common/near_names.h"
#include "common/source_bytes.h"
#include "common/source_lines.h"
#include "common/source_numbers.h"

namespace {

// The bytes allowed between the two '@' of a keyword: capitals, digits and _ ' - / + ( ), the same
// set ValidKeyword accepts in help_source.cpp. A lowercase letter or '%' ends a candidate, so
// "@%s@" and "@%i|%.2i@" are never read as keywords.
bool KeywordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '\'' || c == '-' || c == '/' ||
         c == '+' || c == '(' || c == ')';
}

// A number of 32 bits written in decimal digits alone, read whole.
bool ReadDigits(std::string_view text, uint32_t* out) {
  long long n = 0;
  // Checking for non-digits first makes signs and blanks fail before ReadWholeNumber sees them:
  // "+5" and " 5" are refused, "4294967296" is out of range, and "12345" gives 12345.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos ||
      !ReadWholeNumber(text, 0, UINT32_MAX, &n))
    return false;
  *out = static_cast<uint32_t>(n);
  return true;
}

// The test ignores case and looks anywhere on the line, so "HelpPage", "HELP_ID" and "helpful" all
// count.
bool SpeaksOfHelp(const std::string& line) {
  std::string lower;
  for (char c : line) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower.find("help") != std::string::npos;
}

}  // namespace

// emplace keeps the first place given for an id and drops later ones, which is why Ids() holds the
// first place each id was found.
void HelpNames::AddId(uint32_t id, const std::string& where) { ids_.emplace(id, where); }

void HelpNames::AddKeyword(const std::string& keyword, const std::string& where) {
  keywords_.emplace(keyword, where);
}

// Each '@' opens a candidate that runs over keyword bytes and counts only if an '@' ends it with
// at least one byte between. For "@IRON_WILL@", at=0 and end=10, so 11 bytes are kept. For "@%s@",
// the byte after the first '@' is '%', so the scan moves one byte on and the '@' at 3 opens the
// next candidate.
void HelpNames::ScanKeywords(const std::string& text, const std::string& where, bool code) {
  int line = 1;
  size_t lineCounted = 0;
  size_t at = 0;
  while ((at = text.find('@', at)) != std::string::npos) {
    size_t end = at + 1;
    while (end < text.size() && KeywordChar(text[end])) ++end;
    if (end < text.size() && text[end] == '@' && end - at >= 2) {
      // Candidates only move forward, so each newline is counted once over the whole text rather
      // than once per keyword.
      for (; lineCounted < at; ++lineCounted) line += text[lineCounted] == '\n';
      const size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
      // Only the bytes before the '@' on its own line are searched, so a "//" inside a string
      // literal also hides the keyword.
      const bool comment = code && text.substr(lineStart, at - lineStart).find("//") != std::string::npos;
      if (!comment) AddKeyword(text.substr(at, end - at + 1), where + ":" + std::to_string(line));
      // Resuming after the closing '@' keeps it from opening a new keyword.
      at = end + 1;
    } else {
      at = at + 1;
    }
  }
}

// Numbers are taken only from lines that mention help. Each run of digits is read whole, and i
// then jumps past it, so the digits inside a run never start a number of their own.
void HelpNames::ScanHelpIds(const std::string& text, const std::string& where) {
  int number = 0;
  for (const std::string& line : SourceLines(text)) {
    ++number;
    if (!SpeaksOfHelp(line)) continue;
    for (size_t i = 0; i < line.size();) {
      if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
      // A run after a letter, digit, '_' or '.' belongs to a name or a decimal ("x10000",
      // "1.10000"). A run followed by a letter ("10000u") is refused as well.
      const bool startsAlone = i == 0 || (!std::isalnum(static_cast<unsigned char>(line[i - 1])) &&
                                          line[i - 1] != '_' && line[i - 1] != '.');
      const bool endsAlone = end == line.size() || !std::isalnum(static_cast<unsigned char>(line[end]));
      size_t after = end;
      while (after < line.size() && (line[after] == ' ' || line[after] == ')')) ++after;
      const bool base = after < line.size() && line[after] == '+';
      const bool alone = startsAlone && endsAlone && !base;
      uint32_t id = 0;
      // Exactly five digits and at least 10000 gives 10000 to 99999; "09999" has five digits but
      // is refused.
      if (alone && end - i == 5 && ReadDigits(std::string_view(line).substr(i, 5), &id) && id >= 10000)
        AddId(id, where + ":" + std::to_string(number));
      i = end;
    }
  }
}

// Ids come first, then keywords, each in map key order; Parse reads this layout back.
std::string HelpNames::Text() const {
  std::string out;
  for (const auto& [id, where] : ids_) out += "id " + std::to_string(id) + " " + where + "\n";
  for (const auto& [keyword, where] : keywords_) out += "keyword " + keyword + " " + where + "\n";
  return out;
}

// The place is everything after the name, less one leading blank, so it may itself hold blanks
// ("file:19 (feat IRON WILL)"). Entries add to what is already held, and lines before a bad one
// stay added.
bool HelpNames::Parse(const std::string& text, std::string* badLine) {
  for (const std::string& line : SourceLines(text)) {
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string kind, name, where;
    words >> kind >> name;
    std::getline(words, where);
    if (!where.empty() && where[0] == ' ') where.erase(0, 1);
    uint32_t id = 0;
    if (kind == "id" && ReadDigits(name, &id)) {
      AddId(id, where);
    } else if (kind == "keyword" && name.size() >= 3 && name.front() == '@' && name.back() == '@') {
      AddKeyword(name, where);
    } else {
      *badLine = line;
      return false;
    }
  }
  return true;
}

// Replacing a file's text can move or remove a list, so every cached list place is dropped.
void CodeLines::Add(const std::string& file, const std::string& text) {
  files_[file] = SourceLines(text);
  lists_.clear();
}

std::string CodeLines::ListPlace(const std::string& list, const std::string& entry) const {
  // Lookups are cached in the mutable map. The cached pointer names a key of files_, and a
  // std::map key keeps its address while the map holds it.
  auto [known, fresh] = lists_.try_emplace(list);
  if (fresh) known->second = FindList(list);
  const auto& [file, start] = known->second;
  if (file == nullptr) return list;
  const std::vector<std::string>& lines = files_.at(*file);
  size_t at = start;
  for (size_t i = start; !entry.empty() && i < lines.size(); ++i) {
    if (lines[i].find(entry) != std::string::npos) {
      at = i;
      break;
    }
    // Only a later line beginning with '}' ends the search; with no match, `at` stays at the
    // defining line.
    if (i > start && TrimBlanks(lines[i]).rfind('}', 0) == 0) break;  // the list's end
  }
  return *file + ":" + std::to_string(at + 1);
}

// Files are tried in name order and lines from the top. A match is a line that is not a comment,
// where the name stands after a blank or at the start, is followed by '[' or ' ', and has "= {"
// after it. "kFeatNames[] = {" matches kFeatNames, but "kFeatNamesOld" does not, because of the
// 'O'.
std::pair<const std::string*, size_t> CodeLines::FindList(const std::string& list) const {
  for (const auto& [file, lines] : files_)
    for (size_t start = 0; start < lines.size(); ++start) {
      const std::string& line = lines[start];
      const size_t name = line.find(list);
      if (name == std::string::npos) continue;
      const char after = name + list.size() < line.size() ? line[name + list.size()] : '\0';
      if (TrimBlanks(line).rfind("//", 0) != 0 && (name == 0 || line[name - 1] == ' ') && (after == '[' || after == ' ') &&
          line.find("= {", name) != std::string::npos)
        return {&file, start};
    }
  return {nullptr, 0};
}

std::string CodeLines::LinePlace(const std::string& file, const std::vector<std::string>& texts) const {
  const auto found = files_.find(file);
  if (found == files_.end()) return file;
  // Texts are tried in the order given, each over the whole file, so an earlier text wins even
  // when a later one sits on an earlier line.
  for (const std::string& text : texts)
    for (size_t i = 0; i < found->second.size(); ++i)
      if (found->second[i].find(text) != std::string::npos) return file + ":" + std::to_string(i + 1);
  return file;
}

bool IsHelpRangeFile(const std::string& fileName) {
  // The bare file name is compared exactly; a name with its path never matches.
  return fileName == "page_dispatch.cpp" || fileName == "help_pages.h";
}

// Both lists are cleared first. "10000-10999,20500" gives (10000,10999) and (20500,20500), and an
// empty piece between commas is skipped. On false, the ranges read so far stay and keywordPlaces
// stays empty.
bool HelpRequirement::Parse(const std::string& ids, const std::string& places) {
  idRanges.clear();
  keywordPlaces.clear();
  std::istringstream in(ids);
  std::string range;
  while (std::getline(in, range, ',')) {
    if (range.empty()) continue;
    const size_t dash = range.find('-');
    const std::string a = range.substr(0, dash), b = dash == std::string::npos ? a : range.substr(dash + 1);
    uint32_t first = 0, last = 0;
    if (!ReadDigits(a, &first) || !ReadDigits(b, &last) || first > last) return false;
    idRanges.emplace_back(first, last);
  }
  std::istringstream p(places);
  std::string place;
  while (std::getline(p, place, ','))
    if (!place.empty()) keywordPlaces.push_back(place);
  return true;
}

bool HelpRequirement::RequiresId(uint32_t id) const {
  for (const auto& [first, last] : idRanges)
    if (id >= first && id <= last) return true;
  return false;
}

bool HelpRequirement::RequiresKeyword(const std::string& where) const {
  for (const std::string& p : keywordPlaces)
    if (where.rfind(p, 0) == 0) return true;
  return false;
}

HelpNameCheck CheckHelpNames(const HelpNames& names, const HelpRequirement& required,
                             const std::set<uint32_t>& pageIds, const std::set<std::string>& keywords,
                             const HelpPlaces& places) {
  HelpNameCheck check;
  // A place "file:line (what)": the message is said at the file and line,
  // of the page or keyword of what names it.
  auto placed = [](const std::string& where, const std::string& name) {
    // "src/x.cpp:19 (feat IRON WILL)" with the name 12345 gives the place "src/x.cpp:19" and the
    // name "12345 (feat IRON WILL)".
    const size_t label = where.find(" (");
    if (label == std::string::npos) return std::pair{where, name};
    return std::pair{where.substr(0, label), name + where.substr(label)};
  };
  // A page already blamed for one missing id is not offered for another.
  std::set<uint32_t> near;  // the pages said for a named id
  for (const auto& [id, where] : names.Ids()) {
    if (pageIds.count(id)) continue;
    const auto [place, name] = placed(where, std::to_string(id));
    std::string line = place + ": error: help page " + name + " is named here but has no page";
    // A page one digit from it that nothing names, the likeliest first: its
    // id lost a digit, took one or had one changed.
    const std::string digits = std::to_string(id);
    const HelpPlaces::Page* best = nullptr;
    uint32_t bestId = 0;
    std::tuple<bool, bool, bool> bestRank;
    for (const auto& [page, pagePlace] : places.pages) {
      const std::string pageDigits = std::to_string(page);
      if (near.count(page) || names.Ids().count(page) || !OneByteApart(digits, pageDigits)) continue;
      // Tuples compare with false before true, so a lost or put-in digit wins over a changed one,
      // then a page the named id fits beside, then a page out of order itself. For a named 43600,
      // page 4360 ranks ahead of page 43601. On a tie, the lowest page id is kept, because the
      // comparison is strict.
      const std::tuple<bool, bool, bool> rank{pageDigits.size() == digits.size(), !pagePlace.InOrder(id), pagePlace.InOrder(page)};
      if (best == nullptr || rank < bestRank) best = &pagePlace, bestId = page, bestRank = rank;
    }
    if (best != nullptr) {
      near.insert(bestId);
      line = best->where + ": error: page " + std::to_string(bestId) + " is named nowhere, and help page " + name +
             ", a digit from it, is named at " + place + " but has no page: a digit lost, put in or changed?";
    }
    (required.RequiresId(id) ? check.errors : check.missing).push_back(line);
  }
  // The keywords of a keyword line written out of use: one message at the
  // comment, naming the first place that names one of them.
  struct Uses {
    std::string line, first;  // the line written out of use, the first place naming one of its keywords
    size_t count = 0;
    bool required = false;
  };
  std::map<std::string, Uses> outOfUse;  // by the comment's place
  for (const auto& [keyword, where] : names.Keywords()) {
    if (keywords.count(keyword)) continue;
    const auto [place, name] = placed(where, keyword);
    if (const auto comment = places.keywordsOutOfUse.find(keyword); comment != places.keywordsOutOfUse.end()) {
      Uses& uses = outOfUse[comment->second.where];
      // The first keyword in key order, not in file order, supplies the place shown for the group.
      if (uses.count++ == 0) uses.line = comment->second.line, uses.first = place;
      // A group is required if any of its keywords is.
      uses.required = uses.required || required.RequiresKeyword(where);
      continue;
    }
    const std::string line = place + ": error: the help keyword " + name + " is used here but no page has it";
    (required.RequiresKeyword(where) ? check.errors : check.missing).push_back(line);
  }
  for (const auto& [where, uses] : outOfUse) {
    const std::string line = where + ": error: " + OutOfUseMessage(uses.line, "the game names its keywords, which no page has then (" +
                                                                                  UsesSaid(uses.first, uses.count) + ")");
    (uses.required ? check.errors : check.missing).push_back(line);
  }
  return check;
}
