// The help compiler's reader: the page sources in, the help file's bytes (as
// the game loads them, layout in engine/help_pages.h) or the faults out.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/help_pages.h"
#include "helpmaker/help_names.h"

struct HelpSource {
  std::string name;  // the file name the faults are reported against
  std::string text;
};

struct HelpResult {
  std::string file;                 // empty when a fault was found
  std::vector<std::string> errors;  // "file:line: error: message"
  std::set<uint32_t> pageIds;       // every page id given by a line read soundly
  std::set<std::string> keywords;   // every keyword given by a line read soundly
  HelpPlaces places;                // each page's line, the keyword lines written out of use
};

// The help compiled from its sources, as compile_help does.
HelpResult CompileHelp(const std::vector<HelpSource>& sources);

// The help compiled again and again from sources of which few change (a
// damaged copy of one source beside the others): a source is read again
// only when its text differs from the one last read under its name.
class HelpCompiler {
 public:
  HelpCompiler();
  ~HelpCompiler();
  HelpResult Compile(const std::vector<HelpSource>& sources);
  struct Read;  // one source read

 private:
  std::map<std::string, std::shared_ptr<const Read>> reads_;  // by the source's name
};
