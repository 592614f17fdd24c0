// The help sources' reader and the help file's writer (see help_source.h).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/comment_joins.h"
#include "common/near_names.h"
#include "common/shown_bytes.h"
#include "common/source_bytes.h"
#include "common/source_faults.h"
#include "common/source_lines.h"
#include "common/source_numbers.h"
#include "common/tool_files.h"
#include "helpmaker/help_source.h"

namespace {

struct Link {
  std::string keyword;
  std::string where;  // file:line of the text that holds it
};

struct Page {
  uint32_t id = 0;
  std::string title;
  std::string text;
  std::vector<std::string> keywords;  // each "keyword\nfile:line"
  std::vector<Link> links;
  std::string where;   // file:line of the page line
  std::vector<std::string> paragraphs;
  bool lastWasItem = false;
  uint32_t before = 0, after = 0;  // the ids of the pages before and after it in its source, 0 for none
};

struct Keyword {
  std::string keyword;
  uint32_t pageId;
  std::string where;
};

// The words of a line cut at its spaces. A tab is a byte the help refuses.
std::vector<std::string> SpacedWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream spaced(line);
  for (std::string word; std::getline(spaced, word, ' ');)
    if (!word.empty()) words.push_back(word);
  return words;
}

// Source text is UTF-8; the game's text is bytes. "\xC2\xA3" (the pound
// sign, which marks terms) becomes 0xA3; any byte the game cannot show
// (common/shown_bytes.h) is refused, as a byte of the field that holds it:
// a page line's id and title, a keyword line's keywords, or the page's text.
// The message for the byte at `at` of a line, as a byte of its field.
std::string FieldByteMessage(const std::string& line, size_t at) {
  const char* field = "text";
  size_t start = 0;
  for (const char* heading : {"page ", "keyword "})
    if (line.rfind(heading, 0) == 0 && at >= std::strlen(heading)) {
      start = std::strlen(heading);
      field = line.compare(0, 4, "page") == 0 ? "page" : "keyword";
    }
  if (start == 0 && line.find(' ') >= at) return UnshownByteMessage("", line.substr(0, line.find(' ')), at);  // its first word
  return UnshownByteMessage(field, std::string_view(line).substr(start), at - start);
}

bool ToGameBytes(const std::string& in, std::string* out, std::string* why) {
  *out = WithGamePoundSigns(in);
  const size_t at = UnshownByte(*out, false);
  if (at == std::string::npos) return true;
  *why = FieldByteMessage(*out, at);
  return false;
}

bool ValidKeyword(const std::string& k) {
  if (k.size() < 3 || k.size() > kHelpKeywordSize - 1 || k.front() != '@' || k.back() != '@') return false;
  for (size_t i = 1; i + 1 < k.size(); ++i) {
    const char c = k[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '\'' ||
                    c == '-' || c == '/' || c == '+' || c == '(' || c == ')';
    if (!ok) return false;
  }
  return true;
}

// A page line after "page ": its id, a whole number from 1 to 2147483647
// written alone ("2000x" is no id), then its title. The game carries a page
// id as a 32-bit signed number (the history's parameter): a larger one it
// could never open.
bool ReadPageLine(const std::string& rest, long long* id, std::string* title) {
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const size_t end = std::min(rest.find(' ', start), rest.size());
  if (!ReadWholeNumber(std::string_view(rest).substr(start, end - start), 1, INT32_MAX, id)) return false;
  *title = TrimBlanks(rest.substr(end));
  return true;
}

// Whether a text reads whole as a page line with its id and title, or a
// keyword line with its keywords (a text may hold anything).
bool IsHelpHeading(std::string_view text) {
  if (text.substr(0, 5) != "page " && text.substr(0, 8) != "keyword ") return false;
  const std::string line(text);
  long long id = 0;
  std::string title;
  if (line.rfind("page ", 0) == 0) return ReadPageLine(line.substr(5), &id, &title) && !title.empty();
  if (line.rfind("keyword ", 0) != 0) return false;
  const std::vector<std::string> words = SpacedWords(line.substr(8));
  return !words.empty() && std::all_of(words.begin(), words.end(), ValidKeyword);
}

// Whether a text reads whole as a page line of an id of the help's families
// (10000 or more) or as a keyword line: what a line of a page's words one
// byte off may be.
bool IsHelpFamilyHeading(const std::string& text) {
  long long id = 0;
  std::string title;
  return IsHelpHeading(text) && (text.rfind("keyword ", 0) == 0 || (ReadPageLine(text.substr(5), &id, &title) && id >= 10000));
}

// Whether a text begins with `heading`, or with it one byte lost, put in or
// changed.
bool BeginsNear(std::string_view text, std::string_view heading) {
  size_t j = 0;
  while (j < heading.size() && j < text.size() && text[j] == heading[j]) ++j;
  if (j == heading.size()) return true;
  auto same = [&](size_t at, size_t from) {  // the text from `at` holds the heading from `from` on
    const size_t n = heading.size() - from;
    return text.size() >= at + n && text.substr(at, n) == heading.substr(from);
  };
  return same(j + 1, j + 1) || same(j, j + 1) || same(j + 1, j);
}

// Whether a line may read as a page or keyword line one byte off (see
// NearHeading), after its leading blanks or after its first byte and the
// blanks after it: what most lines of a page's words are not, told without
// a copy of them.
bool MayBeNearHeading(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::string_view from = line.substr(first);
  const std::string_view after = from.substr(std::min(from.find_first_not_of(' ', 1), from.size()));
  for (const std::string_view heading : {"page ", "keyword "})
    if (BeginsNear(from, heading) || BeginsNear(after, heading)) return true;
  return false;
}

// The page or keyword line a line of a page's words reads as one byte off,
// empty for none: one pushed off its line's start by blanks, or one that a
// byte deleted, a blank put in or a byte made a blank at its first word or
// the blank after it makes (a byte glued before it, as a blank line's end
// damaged into ' ', '"', ':' or '=' joins the page line after it to it;
// "page43060 Spear", "page#43060 Spear"), or a blank made back into the
// letter of "page" or "keyword" it stands for ("k yword @SPEAR@",
// "p ge 43060 Spear": the word cut in two), or whose first word is one byte
// from "page" or "keyword" ("pagx 43060 Spear", "keywor @SPEAR@",
// "ke#word @SPEAR@") before the rest of such a line. Any but the first reads
// so only as a page line of the help's families or a keyword line: a page's
// free words that begin alike stay words ("pace 30 feet a round").
std::string NearHeading(const std::string& line) {
  if (!MayBeNearHeading(line)) return "";
  if (const std::string trimmed = TrimBlanks(line); IsHelpHeading(trimmed)) return trimmed;
  const size_t first = std::min(line.find_first_not_of(' '), line.size());
  const size_t end = std::min(line.find(' ', first), line.size());
  for (size_t i = first; i <= std::min(end, first + std::strlen("keyword")); ++i) {
    std::string edited[3] = {line, line, line};
    if (i < line.size()) edited[0].erase(i, 1), edited[1][i] = ' ';
    edited[2].insert(i, 1, ' ');
    for (const std::string& e : edited)
      if (const std::string read = TrimBlanks(e); IsHelpFamilyHeading(read)) return read;
  }
  // The first blank standing for a letter of the word.
  for (const char* heading : {"page", "keyword"})
    if (end < line.size() && end - first < std::strlen(heading)) {
      std::string e = line;
      e[end] = heading[end - first];
      if (const std::string read = TrimBlanks(e); IsHelpFamilyHeading(read)) return read;
    }
  const std::string word = line.substr(first, end - first), rest = TextAfterFirstWord(line);
  for (const char* heading : {"page ", "keyword "})
    if (OneByteApart(word, std::string(heading, std::strlen(heading) - 1)) && IsHelpFamilyHeading(heading + rest))
      return heading + rest;
  return "";
}

// The links of a line of a page's text: each "@KEYWORD@", within the line.
// False, with the fault, for an '@' without its closing '@' or a link that
// is no keyword.
bool ReadLinks(const std::string& line, const std::string& where, std::vector<Link>* links, std::string* why) {
  for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
    const size_t end = line.find('@', at + 1);
    if (end == std::string::npos) {
      *why = "an '@' without its closing '@'";
      return false;
    }
    const std::string link = line.substr(at, end - at + 1);
    if (!ValidKeyword(link)) {
      *why = "bad link " + QuotedBytes(link);
      return false;
    }
    links->push_back({link, where});
    at = end + 1;
  }
  return true;
}

// Reads the pages of one source. A line's own fault refuses it whole, and
// the lines after it are passed over up to the next page line.
// A keyword line written out of use gives its keywords to *outOfUse.
void ParseFile(const std::string& path, const std::string& source, std::list<Page>* pages, LineFaults* faults,
               std::map<std::string, HelpPlaces::OutOfUse>* outOfUse) {
  int number = 0;
  Page* page = nullptr;
  bool inParagraph = false, passing = false;
  int lone = 0;          // the line before, when it holds one byte alone
  std::string previous;  // that byte
  auto Refuse = [&](const std::string& message) {
    faults->Line(path, number, "error: " + message);
    passing = true;
  };
  for (const std::string& raw : SourceLines(source)) {
    ++number;
    ReadingAt(path, number);
    auto where = [&] { return path + ":" + std::to_string(number); };  // "file:line", made where it is kept
    const int loneBefore = std::exchange(lone, 0);
    if (const size_t at = RefusedLineByte(raw, false, false); at != std::string::npos) {
      Refuse(FieldByteMessage(raw, at));
      continue;
    }
    std::string line, why;
    if (!ToGameBytes(raw, &line, &why)) {
      Refuse(why);
      continue;
    }
    if (!line.empty() && line[0] == '#') {  // a comment, which holds no page or keyword line
      if (const size_t at = JoinedLineAt(line, IsHelpHeading); at != std::string::npos) Refuse(JoinedLineMessage(line, at));
      // A page line written out of use leaves its lines to the page before it.
      const std::string heading =
          HeadingOutOfUse(line, {"page"}, [](std::string_view h) { return h.rfind("page ", 0) == 0 && IsHelpHeading(h); });
      if (!heading.empty()) faults->OutOfUse(path, number, heading);
      // A keyword line written out of use leaves its keywords to no page.
      const std::string keywordLine = HeadingOutOfUse(
          line, {"keyword"}, [](std::string_view h) { return h.rfind("keyword ", 0) == 0 && IsHelpHeading(h); });
      if (!keywordLine.empty())
        for (const std::string& k : SpacedWords(keywordLine.substr(8))) outOfUse->emplace(k, HelpPlaces::OutOfUse{where(), keywordLine});
      continue;
    }
    // A page or keyword line is one whose first word is "page" or "keyword",
    // also when nothing follows it.
    const std::string firstWord = line.substr(0, line.find(' ')), text = TrimBlanks(line);
    if (firstWord == "page") faults->BlockBegins(path, number);
    else if (!text.empty()) faults->LineOfWords(path, number, "error: ");
    // A byte alone on the line before a page line: the blank line that ends
    // the page before it, damaged, would join it to that page's last words.
    if (firstWord == "page" && loneBefore > 0)
      faults->Line(path, loneBefore, "error: " + QuotedBytes(previous) + " stands alone before a page line: a blank line with a byte put in?");
    if (text.size() == 1) lone = number, previous = text;
    if (firstWord == "page") {
      long long id = 0;
      std::string title;
      if (!ReadPageLine(line.substr(4), &id, &title)) {
        Refuse("a page line needs an id from 1 to 2147483647: page <id> <title>");
        continue;
      }
      if (title.empty()) {
        Refuse("the page has no title");
        continue;
      }
      // A blank put in the id or a digit made one: "page 31 00 Martial ...".
      if (const std::string first = title.substr(0, title.find(' '));
          first.find_first_not_of("0123456789") == std::string::npos) {
        Refuse("the title begins with the number " + QuotedBytes(first) + ": a blank put in the page id?");
        continue;
      }
      // A line end lost after it joins the next line to it: "Drench#keyword @DRENCH@".
      if (const size_t at = HeldLineAt(title, IsHelpHeading); at != std::string::npos) {
        Refuse(JoinedLineMessage(title, at, "the title"));
        continue;
      }
      if (title.size() > kHelpTitleSize - 1) {
        Refuse("the title is longer than " + std::to_string(kHelpTitleSize - 1) + " characters");
        continue;
      }
      if (id == kBlankHelpId) {
        Refuse("page id " + std::to_string(id) + " draws nothing in the game: give the page another id");
        continue;
      }
      passing = false;
      pages->push_back(Page{});
      page = &pages->back();
      page->id = static_cast<uint32_t>(id);
      page->title = title;
      page->where = where();
      inParagraph = false;
      continue;
    }
    // A page or keyword line one byte off would leave its page's lines, or its
    // keywords, to the page before it as words and links.
    if (const std::string near = firstWord == "keyword" ? "" : NearHeading(line); !near.empty()) {
      Refuse(QuotedBytes(line) + " reads as the " + near.substr(0, near.find(' ')) + " line " + QuotedBytes(near) +
             " one byte off, and would be read as words of the page before it: a byte or a line end damaged?");
      continue;
    }
    if (passing) continue;
    if (page == nullptr) {
      if (!text.empty()) Refuse("text before the first page line");
      continue;
    }
    const std::string name = "page " + std::to_string(page->id) + ": ";
    if (firstWord == "keyword") {
      const std::vector<std::string> words = SpacedWords(line.substr(7));
      if (words.empty()) {
        Refuse("a keyword line names one keyword or more: keyword @KEYWORD@ ...");
        continue;
      }
      const auto bad = std::find_if(words.begin(), words.end(), [](const std::string& k) { return !ValidKeyword(k); });
      if (bad != words.end()) {
        Refuse("bad keyword " + QuotedBytes(*bad) + ": capitals, digits and _ ' - / + ( ) between two '@', at most " +
               std::to_string(kHelpKeywordSize - 1) + " characters");
        continue;
      }
      for (const std::string& k : words) page->keywords.push_back(k + "\n" + where());
      continue;
    }
    if (text.empty()) {
      inParagraph = false;
      continue;
    }
    if (text.find('@') != std::string::npos && !ReadLinks(text, where(), &page->links, &why)) {
      Refuse(name + why);
      continue;
    }
    const bool item = text.rfind("- ", 0) == 0;
    if (item || !inParagraph) {
      // A new paragraph, or a list item on a line of its own.
      const bool continuesList = item && page->lastWasItem && inParagraph;
      if (continuesList)
        page->paragraphs.back() += "\r" + text;
      else
        page->paragraphs.push_back(text);
      page->lastWasItem = item;
      inParagraph = true;
    } else {
      page->paragraphs.back() += " " + text;
      page->lastWasItem = false;
    }
  }
  ReadingAt(path, 0);
}

void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 255));
}

void PutField(std::string* out, const std::string& s, size_t size) {
  out->append(s, 0, size);
  out->append(size - std::min(s.size(), size), '\0');
}

}  // namespace

// One source read: its pages (with their texts and their neighbours' ids),
// the faults of its lines, the keywords its comments write out of use.
struct HelpCompiler::Read {
  std::string text;  // the source as read
  std::list<Page> pages;
  std::vector<std::string> faults;
  std::map<std::string, HelpPlaces::OutOfUse> outOfUse;
};

namespace {

std::shared_ptr<const HelpCompiler::Read> ReadSource(const HelpSource& source) {
  auto read = std::make_shared<HelpCompiler::Read>();
  read->text = source.text;
  LineFaults faults;
  ParseFile(source.name, source.text, &read->pages, &faults, &read->outOfUse);
  read->faults = faults.Messages();
  Page* before = nullptr;
  for (Page& page : read->pages) {
    for (size_t p = 0; p < page.paragraphs.size(); ++p) {
      if (p) page.text += "\r\r";
      page.text += page.paragraphs[p];
    }
    if (before != nullptr) page.before = before->id, before->after = page.id;
    before = &page;
  }
  return read;
}

// Whether an id one digit from the page's (one lost, put in or changed)
// that no page has would stand between the ids of the pages around it in
// its file: what its page line may have said before a digit was changed.
bool AnotherIdFits(const Page& page, const std::set<uint32_t>& ids) {
  const std::string digits = std::to_string(page.id);
  std::vector<std::string> near;
  for (size_t i = 0; i <= digits.size(); ++i) {
    if (i < digits.size()) near.push_back(digits.substr(0, i) + digits.substr(i + 1));  // lost
    for (char d = '0'; d <= '9'; ++d) {
      near.push_back(digits.substr(0, i) + d + digits.substr(i));  // put in
      if (i < digits.size() && d != digits[i]) near.push_back(digits.substr(0, i) + d + digits.substr(i + 1));  // changed
    }
  }
  for (const std::string& n : near) {
    long long id = 0;
    if (n.empty() || n[0] == '0' || !ReadWholeNumber(n, 1, INT32_MAX, &id) || ids.count(static_cast<uint32_t>(id))) continue;
    if (HelpPlaces::Page{"", page.before, page.after}.InOrder(id)) return true;
  }
  return false;
}

// Whether the page's own id stands between the ids of the pages around it.
bool InOrder(const Page& page) { return HelpPlaces::Page{"", page.before, page.after}.InOrder(page.id); }

}  // namespace

HelpCompiler::HelpCompiler() = default;
HelpCompiler::~HelpCompiler() = default;

HelpResult HelpCompiler::Compile(const std::vector<HelpSource>& sources) {
  HelpResult result;
  LineFaults faults;
  auto Error = [&](const std::string& where, const std::string& what) {
    const size_t colon = where.rfind(':');
    long long line = 0;
    if (colon != std::string::npos && ReadWholeNumber(where.substr(colon + 1), 1, INT32_MAX, &line))
      faults.Between(where.substr(0, colon), static_cast<int>(line), "error: " + what);
    else
      faults.Between(where, 0, "error: " + what);
  };
  // Each source read once for its text, then read again only when changed.
  std::vector<std::shared_ptr<const Read>> reads;  // held while their pages are used
  std::vector<const Page*> pages;
  std::vector<std::string> lineFaults;
  std::set<std::string> said;  // a source given twice says its faults once
  for (const HelpSource& s : sources) {
    std::shared_ptr<const Read>& read = reads_[s.name];
    if (read == nullptr || read->text != s.text) read = ReadSource(s);
    reads.push_back(read);
    for (const Page& page : read->pages) pages.push_back(&page);
    for (const std::string& f : read->faults)
      if (said.insert(f).second) lineFaults.push_back(f);
    for (const auto& [keyword, comment] : read->outOfUse) result.places.keywordsOutOfUse.emplace(keyword, comment);
  }

  std::map<uint32_t, const Page*> ids;  // the first page of each id
  std::map<std::string, std::string> keywordWhere;
  std::vector<Keyword> keywords;
  std::vector<std::pair<const Page*, const Page*>> twice;  // a page whose id an earlier page has, and that one
  for (const Page* each : pages) {
    const Page& page = *each;
    if (page.text.size() > HelpTextLimit(page.id))
      Error(page.where, "page " + std::to_string(page.id) + ": the text has " + std::to_string(page.text.size()) +
                            " characters, at most " + std::to_string(HelpTextLimit(page.id)) + " fit");
    if (const auto [first, fresh] = ids.emplace(page.id, each); fresh)
      result.places.pages.emplace(page.id, HelpPlaces::Page{page.where, page.before, page.after});
    else
      twice.emplace_back(each, first->second);
    for (const std::string& entry : page.keywords) {
      const size_t nl = entry.find('\n');
      const std::string k = entry.substr(0, nl), where = entry.substr(nl + 1);
      auto [kit, kfresh] = keywordWhere.emplace(k, where);
      if (!kfresh)
        Error(where, "the keyword " + k + " is already given at " + kit->second);
      else
        keywords.push_back(Keyword{k, page.id, where});
    }
  }
  for (const auto& [id, page] : ids) result.pageIds.insert(id);
  // Two pages of one id: said at the later, or at the earlier when a digit
  // changed there is likelier, its id standing out of its file's order where
  // another one digit from it would not.
  for (const auto& [later, earlier] : twice) {
    const bool earlierOff = !InOrder(*earlier) && AnotherIdFits(*earlier, result.pageIds);
    if (earlierOff && (InOrder(*later) || !AnotherIdFits(*later, result.pageIds)))
      Error(earlier->where, "page id " + std::to_string(earlier->id) + " is used again at " + later->where +
                                ", and stands out of its file's order here: a digit changed?");
    else
      Error(later->where, "page id " + std::to_string(later->id) + " is already used at " + earlier->where);
  }
  // Too many pages or keywords: said at the first one that does not fit.
  if (pages.size() > kHelpPageCount)
    Error(pages[kHelpPageCount]->where,
          std::to_string(pages.size()) + " pages, at most " + std::to_string(kHelpPageCount) + " fit");
  if (keywords.size() > kHelpKeywordCount)
    Error(keywords[kHelpKeywordCount].where,
          std::to_string(keywords.size()) + " keywords, at most " + std::to_string(kHelpKeywordCount) + " fit");
  for (const Keyword& k : keywords) result.keywords.insert(k.keyword);
  // Every link names a keyword of some page, and the highlight marks of a
  // page's text come in pairs. A keyword no link names, a byte lost or put
  // in from a link that names no page, is one fault at the keyword's line
  // (either may be the damaged one), not one at each link (a byte changed
  // may be another keyword's: @RACE@, @RAKE@).
  std::set<std::string> linked;
  std::map<std::string, std::vector<std::string>> unknown;  // the places of the links that name no page
  for (const Page* page : pages)
    for (const Link& link : page->links) {
      linked.insert(link.keyword);
      if (!result.keywords.count(link.keyword)) unknown[link.keyword].push_back(link.where);
    }
  std::set<std::string> near;  // the links said at a keyword
  for (const Keyword& k : keywords) {
    if (linked.count(k.keyword)) continue;
    const auto link = std::find_if(unknown.begin(), unknown.end(), [&](const auto& u) {
      return !near.count(u.first) && OneByteApart(k.keyword, u.first, false);
    });
    if (link == unknown.end()) continue;
    near.insert(link->first);
    const std::string links = UsesSaid(link->second[0], link->second.size(), "link");
    Error(k.where, "the keyword " + k.keyword + " is linked from no page, and the link " + link->first +
                       ", one byte from it, names no page (" + links + ")");
  }
  // The links to the keywords of a keyword line written out of use: one
  // fault at the comment.
  std::map<std::string, std::pair<std::string, std::vector<std::string>>> outOfUse;  // by the comment's place: its line, the links' places
  const auto& written = result.places.keywordsOutOfUse;
  for (const Page* page : pages)
    for (const Link& link : page->links)
      if (const auto comment = written.find(link.keyword);
          comment != written.end() && !result.keywords.count(link.keyword) && !near.count(link.keyword)) {
        auto& [line, links] = outOfUse[comment->second.where];
        line = comment->second.line;
        links.push_back(link.where);
      }
  for (const auto& [keyword, comment] : written)
    if (outOfUse.count(comment.where)) near.insert(keyword);
  for (const auto& [where, comment] : outOfUse)
    Error(where, OutOfUseMessage(comment.first, "the links to its keywords name no page (" +
                                                    UsesSaid(comment.second[0], comment.second.size(), "link") + ")"));
  for (const Page* each : pages) {
    const Page& page = *each;
    auto name = [&] { return "page " + std::to_string(page.id) + ": "; };
    for (const Link& link : page.links)
      if (!result.keywords.count(link.keyword) && !near.count(link.keyword))
        Error(link.where, name() + "the link " + link.keyword + " names no page (add a keyword line to the page it should open)");
    if (std::count(page.text.begin(), page.text.end(), '\xA3') % 2)
      Error(page.where, name() + "an odd number of \xC2\xA3 marks");
  }
  result.errors = lineFaults.empty() ? faults.Messages() : lineFaults;
  if (!result.errors.empty()) return result;

  std::string& out = result.file;
  size_t size = 16 + pages.size() * (8 + kHelpTitleSize) + keywords.size() * (4 + kHelpKeywordSize);
  for (const Page* page : pages) size += page->text.size();
  out.reserve(size);
  out.assign(kHelpFileMagic, 4);
  PutU32(&out, kHelpFileVersion);
  PutU32(&out, static_cast<uint32_t>(pages.size()));
  PutU32(&out, static_cast<uint32_t>(keywords.size()));
  for (const Page* page : pages) {
    PutU32(&out, page->id);
    PutField(&out, page->title, kHelpTitleSize);
    PutU32(&out, static_cast<uint32_t>(page->text.size()));
    out += page->text;
  }
  for (const Keyword& k : keywords) {
    PutField(&out, k.keyword, kHelpKeywordSize);
    PutU32(&out, k.pageId);
  }
  return result;
}

HelpResult CompileHelp(const std::vector<HelpSource>& sources) { return HelpCompiler().Compile(sources); }
