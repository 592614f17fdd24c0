// Every list's scroll arrows: each pixel an arrow shows lies where a click
// answers for it, and a click on its top, bottom, left or right pixel
// scrolls the list.
#include <functional>

#include "adventure/dialogue.h"
#include "adventure/quest_journal.h"
#include "engine/graphics.h"
#include "engine/message_log.h"
#include "engine/sprite_sheets.h"
#include "frontend/save_load_screen.h"
#include "party/party_screens.h"
#include "screens/character/character_fixture.h"
#include "screens/character/feats_and_abilities_page.h"
#include "screens/game/overlay_sections.h"
#include "screens/game/panels_fixture.h"
#include "state/map_view_state.h"

namespace charactertest {
namespace {

// A rectangle of view pixels, left and top inclusive, width and height in pixels; every inked
// pixel of an arrow must fall inside it.
struct Band {
  int left, top, width, height;
};
// The text row that answers, from column 1 to 38.
constexpr Band Row(int row) { return {8, 8 * row, 304, 8}; }

// A list shown with its scroll `at` between its ends (a page of page view,
// when `type` is not 0): the up (or left) arrow takes `step` from it, the
// down (or right) one adds it. Figures or frames of the interface sheet.
struct ArrowList {
  // Both the page title given to SetFirstPage and the label in failure traces.
  const char* name;
  int32_t type, parameter;
  // The word the list scrolls by: Show writes `at` into it, and each click must leave it at `at`
  // minus or plus `step`.
  int32_t* scroll;
  int at, step;
  // True when the arrows are frames of a figure sheet, found from the arrow's number, rather than
  // of the interface sheet.
  bool figure;
  Band up, down;
  // Runs before any page is shown, to set up the state the list needs; `frame` draws one frame and
  // defaults to a full harness step.
  std::function<void()> lay = [] {};
  std::function<void()> frame = [] { harness::StepFrames(1); };
  bool left = false;  // the arrows point left and right
};

void Show(const ArrowList& list) {
  list.lay();
  if (list.type != 0) {
    ScreenMode = kModePageView;
    SetFirstPage(list.name, list.type, list.parameter);
    PageReady = 0;  // as a page pushed: it prepares itself
  }
  // The scroll is written only after this frame, so whatever the page's preparation puts in it is
  // overwritten and each probe starts from `at`.
  list.frame();
  *list.scroll = list.at;
}

// Twenty short lines: more than any of the boxes holds.
const char* Runes() {
  // Built once on the first call; the static keeps the returned pointer valid for the whole test,
  // and "\r" ends each line.
  static const std::string text = [] {
    std::string t;
    for (int i = 1; i <= 20; ++i) t += "Rune " + std::to_string(i) + "\r";
    return t;
  }();
  return text.c_str();
}

// Draws a frame of the dialogue box alone, with input read first so clicks reach it; the dialogue
// list uses it in place of a harness step.
void DrawDialogue() {
  screentest::ReadInput();
  BeginScene();
  BeginSprite();
  DrawDialogueBox();
  EndSprite();
  EndScene();
  PresentFrame();
}

void CheckArrow(const ArrowList& list, int number, const Band& band, int move) {
  SCOPED_TRACE(std::string(list.name) + (move < 0 ? ", the up arrow" : ", the down arrow"));
  // Arrow numbers beyond one figure sheet carry into the next sheet: the sheet comes from the
  // quotient by kFiguresPerSheet and the frame from the remainder.
  const int slot = list.figure ? kFirstFigureSheet + number / kFiguresPerSheet : kSheetInterface;
  const int frame = list.figure ? number % kFiguresPerSheet : number;
  Show(list);
  // x 316 lies right of every band in the table, so the recorded frame is drawn with the pointer
  // on no arrow.
  harness::MoveMouse(316, 100);
  std::vector<SheetDraw> draws;
  RecordSheetDraws(&draws);
  list.frame();
  RecordSheetDraws(nullptr);
  int left = 0, top = 0, right = 0, bottom = 0;
  // The ink box is relative to the draw point, with right and bottom one past the last drawn
  // pixel, hence the minus one below.
  ASSERT_TRUE(SheetFrameInkBox(slot, frame, &left, &top, &right, &bottom));
  // Of the arrows of its kind, the one nearest the band.
  const auto away = [&](const SheetDraw& d) {
    // Twice the distance, x plus y, between the ink's centre and the band's centre; doubling keeps
    // halves whole, e.g. Row(3) gives 2 * 8 + 304 = 320, twice its centre x of 160.
    return std::abs(2 * d.x + left + right - 2 * band.left - band.width) +
           std::abs(2 * d.y + top + bottom - 2 * band.top - band.height);
  };
  std::vector<SheetDraw> arrows;
  std::copy_if(draws.begin(), draws.end(), std::back_inserter(arrows),
               [&](const SheetDraw& d) { return d.slot == slot && d.frame == frame; });
  // Several arrows of one kind can be drawn in one frame; only the one nearest the band is judged.
  const auto arrow = std::min_element(arrows.begin(), arrows.end(),
                                      [&](const SheetDraw& a, const SheetDraw& b) { return away(a) < away(b); });
  ASSERT_NE(arrow, arrows.end()) << "not drawn";
  const int x0 = arrow->x + left, y0 = arrow->y + top, x1 = arrow->x + right - 1, y1 = arrow->y + bottom - 1;
  EXPECT_TRUE(x0 >= band.left && y0 >= band.top && x1 < band.left + band.width && y1 < band.top + band.height)
      << "drawn over x " << x0 << " to " << x1 << ", y " << y0 << " to " << y1;
  const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
  // The middles of the ink's top, bottom, left and right edges: the outermost pixels a click must
  // still answer for.
  for (const auto& [x, y] : {std::pair{midX, y0}, {midX, y1}, {x0, midY}, {x1, midY}}) {
    // Show restores the scroll before every probe, so each click is measured from `at`.
    Show(list);
    harness::MoveMouse(x, y);
    // The move, the press and the release each get a frame of their own, so the list reads them
    // one at a time.
    list.frame();
    harness::MouseButton(0, true);
    list.frame();
    harness::MouseButton(0, false);
    list.frame();
    EXPECT_EQ(*list.scroll, list.at + move) << "a click at " << x << ", " << y;
  }
}

TEST_F(CharacterPageTest, AClickAnywhereOnAScrollArrowScrollsItsList) {
  ReadCheckedHelpFile();
  // Fails rather than writing past the help table when no slot is free for the extra page.
  ASSERT_LT(HelpPagesLoaded, kHelpPageCount);
  HelpPage& help = HelpPages[HelpPagesLoaded++];
  help.id = 99001;
  std::strcpy(help.title, "Long Page");
  // Sixty lines, three copies of the runes, for the long help page 99001.
  std::strcpy(help.text, (std::string(Runes()) + Runes() + Runes()).c_str());
  std::strcpy(ItemTable[3].description, Runes());
  std::strcpy(SpellTable[14].description, Runes());
  std::strcpy(Creatures[kKnight].description, Runes());
  std::strcpy(CraftedWeapons[1].description, Runes());
  // Thirty feats fill the Knight's ability list, giving it more than one page to scroll.
  for (int f = 0; f < 30; ++f) Creatures[kKnight].feats[f] = 1;
  Creatures[kDragon].equipment[kSlotRightHand - 1] = 1;  // the sword: a fifth attack line
  ResetQuestJournal();
  for (int i = 1; i <= 4; ++i) {
    QuestJournal[i].text = Runes();
    // The length is kept equal to the text's size.
    QuestJournal[i].length = static_cast<uint32_t>(QuestJournal[i].text.size());
    QuestJournal[i].state = kJournalStarted;
  }
  // Fields in order: name, page type (0 for lists their lay function opens), parameter, scroll
  // word, start, step, figure-sheet arrows, up band, down band, then optional lay, frame and left.
  const ArrowList lists[] = {
      {"Quest Journal", kPageQuestJournal, 0, &BackgroundScroll, 1, 1, true, Row(3), Row(25)},
      {"Long Page", kPageHelpTopic, 99001, &BackgroundScroll, 6, 3, false, Row(1), Row(25)},
      {"Item", 5003, 0, &BackgroundScroll, 1, 1, true, Row(5), Row(14)},
      {"Acid Ray", kPageHelpTopic, 51017, &BackgroundScroll, 1, 1, true, Row(5), Row(10)},
      {"Aldric's abilities", kPageSpecialAbilities, kKnight, &AbilityListScroll, 3, 3, false, Row(3), Row(25)},
      {"Aldric's background", kPageCharacterRecord, kKnight, &BackgroundScroll, 1, 1, false, Row(5), Row(8)},
      {"Dragon's attacks", kPageCharacterRecord, kDragon, &AttackLinesScroll, 1, 1, false, {305, 113, 7, 7},
       {305, 129, 7, 7}},
      {"Sword", 10001, 0, &BackgroundScroll, 1, 1, false, Row(5), Row(8)},
      {"Feat Selection", kPageFeatSelection, kWizard, &FeatListScroll, 5, 5, false, {248, 48, 40, 16},
       {248, 176, 40, 16}},
      {"Spell Selection", kPageSpellPick, kCleric, &SpellRowOffset, 1, 1, false, {264, 40, 8, 8}, {272, 40, 8, 8},
       [] { Creatures[kCleric].level = 1; }, [] { harness::StepFrames(1); }, true},
      {"saved games", 0, 0, &SaveListScroll, 1, 1, false, {256, 78, 8, 8}, {256, 174, 8, 8},
       [] {
         ScreenMode = kModePageView;
         OpenSaveLoadPage(kSaveModeLoad);
         // A maximum of 2 lets the scroll starting at 1 move one step either way.
         SaveListMaxScroll = 2;
       }},
      {"combat rolls", 0, 0, &RollsScrollLine, 6, 3, false, {0, 0, 184, 24}, {0, 56, 184, 24},
       [] {
         panelstest::LayOutBattle();
         CombatRollsShown = 1;
         ClearMessageLog();
         for (int i = 0; i < 40; ++i) LogMessage("Line %i of the battle.\r", i);
       }},
      {"initiative", 0, 0, &InitiativeScrollTop, 1, 1, false, {288, 8, 24, 16}, {288, 216, 24, 16},
       [] {
         panelstest::LayOutBattle();
         // Thirty turn entries for the initiative column to scroll through.
         for (int i = 0; i < 30; ++i) TurnOrder[i].creature = 700 + i;
         TurnEntryCount = 30;
       }},
      {"dialogue box", 0, 0, &DialogueScrollLine, 1, 1, false, {8, 8, 304, 16}, {8, 32, 304, 16},
       [] {
         screentest::LayOutMap(20, 12);
         ScreenMode = kModeResting;
         std::strcpy(DialogueText, (std::string(Runes()) + Runes()).c_str());
         // Clears every answer before the single "Go on" is written.
         std::memset(AnswerTexts, 0, sizeof AnswerTexts);
         std::strcpy(AnswerTexts[0], "Go on");
       },
       DrawDialogue},
  };
  for (const ArrowList& list : lists) {
    // Each list is checked twice: its up or left arrow must take `step` off the scroll, and its
    // down or right arrow must add it.
    CheckArrow(list, list.left ? kScrollArrowLeft : kScrollArrowUp, list.up, -list.step);
    CheckArrow(list, list.left ? kScrollArrowRight : kScrollArrowDown, list.down, list.step);
  }
}

}  // namespace
}  // namespace charactertest
