// The initiative order in the side panel on the player's turn: every fighter
// in turn order with the acting one blinking, the list scrolled when it is
// longer than the panel, a click opening a fighter's character record, and
// "View Actions" switching the panel to the action list; and the "Actions"
// button that brings the hidden side panel back.
#include <cstdio>

#include "combat/turns/adjacency_queries.h"
#include "engine/frame.h"
#include "engine/game_screen_state.h"
#include "engine/input.h"
#include "engine/page_history.h"
#include "engine/sprite_sheets.h"
#include "engine/text.h"
#include "engine/ui_input.h"
#include "engine/widgets.h"
#include "rules/creature_record.h"
#include "screens/game/frame_words.h"
#include "screens/game/panel_sections.h"
#include "screens/game/panel_words.h"
#include "screens/game/shared_routines.h"
#include "state/camera.h"
#include "state/combat_action.h"
#include "state/fighter_slots.h"
#include "state/map_view_state.h"
#include "state/panel_buttons.h"
#include "state/turn_order.h"

// Index in the turn order of the first entry shown in a long list. DrawInitiativePanel puts it
// back to 0 for a list shorter than kShownEntries, and LongList keeps it between 0 and count -
// kShownEntries.
int32_t InitiativeScrollTop = 0;

namespace {

// Rows 1 to 27 hold entries. A list of exactly 27 takes the long path with most = 0, so neither
// arrow is drawn.
constexpr int kShownEntries = 27;
constexpr int kNameColumn = 24;
// The cells at the list's right end that answer for its arrows.
constexpr int kUpperZoneRow = 1, kLowerZoneRow = 27, kZoneColumn = 36, kZoneColumns = 3, kZoneRows = 2;
constexpr int kCursorCreature = 8, kCursorScrollUp = 22, kCursorScrollDown = 23, kCursorRefused = 18;
constexpr uint32_t kButtonHover = 0xFFB4B4B4u, kWhite = 0xFFFFFFFFu;
constexpr int kActionsButtonFigure = 300;

// The current turn's entry takes style 0 only while Tick100 is above 50, which makes it blink. A
// hovered entry takes 2, a party member 6, and any other 7.
int EntryStyle(int index, int hovered) {
  if (index == hovered) return 2;
  if (index == CurrentTurnIndex && Tick100 > 50) return 0;
  const int creature = TurnOrder[index].creature;
  return IsValidCreature(creature) && IsPartyAllegiance(Creatures[creature].allegiance) ? 6 : 7;
}

// The entry on a row: its name, and when hovered the creature shown on the
// map and its character record opened by a click.
void DrawEntry(int index, int row, int hovered, int hoverColumns, bool hoverAllowed) {
  const int creature = TurnOrder[index].creature;
  // An index whose creature is not valid leaves its row blank.
  if (!IsValidCreature(creature)) return;
  const CreatureRecord& c = Creatures[creature];
  if (PopupMeetsRow(kNameColumn, row, 15)) return;  // under a creature's box: left out whole
  DrawTextF(EntryStyle(index, hovered), kNameColumn, row, "%.15s", c.name);
  // Over the name it is drawn again in style 2, and the map cursor moves to the creature's square,
  // so the map shows whom the row names.
  if (!hoverAllowed || !MouseInTextRow(row, kNameColumn, hoverColumns, 1, 1, 0)) return;
  DrawTextF(2, kNameColumn, row, "%.15s", c.name);
  HoveredCreature = creature;
  MapCursorX = c.squareX;
  MapCursorY = c.squareY;
  CursorShape = kCursorCreature;
  // The press is latched before the record page opens with the creature's name as its caption.
  if (ButtonPressed(0)) {
    LatchButton(0);
    char caption[kShownName + 1];
    NameCaption(c.name, caption);
    OpenCreaturePage(kPageCharacterRecord, creature, caption);
  }
}

// An arrow drawn in the zone that answers for it.
void ZoneArrow(int frame, int row) {
  DrawScrollArrow(frame, 8 * kZoneColumn, 8 * row, 8 * kZoneColumns, 8 * kZoneRows);
}

// The arrow zones of a long list: scroll by one entry.
void ScrollZones(int count, bool upper, bool lower) {
  // Example: 30 entries with the top at 3 show entries 3 to 29, so above is true and below (3 + 27
  // < 30) is false.
  const bool above = InitiativeScrollTop > 0, below = InitiativeScrollTop + kShownEntries < count;
  if (upper) {
    // With nothing to scroll to that way, the zone shows the refused cursor and neither gives a
    // hint nor takes a click.
    CursorShape = above ? kCursorScrollUp : kCursorRefused;
    if (above) {
      std::snprintf(CursorHint, sizeof CursorHint, "Scroll Up");
      if (ButtonPressed(0)) {
        LatchButton(0);
        --InitiativeScrollTop;
      }
    }
  } else if (lower) {
    CursorShape = below ? kCursorScrollDown : kCursorRefused;
    if (below) {
      std::snprintf(CursorHint, sizeof CursorHint, "Scroll Down");
      if (ButtonPressed(0)) {
        LatchButton(0);
        ++InitiativeScrollTop;
      }
    }
  }
}

void LongList(int count, int hovered) {
  // Example: 30 entries give most = 3. The top is clamped to 0..3, and most is never negative here
  // because LongList runs only for 27 entries or more.
  const int most = count - kShownEntries;
  if (InitiativeScrollTop > most) InitiativeScrollTop = most;
  if (InitiativeScrollTop < 0) InitiativeScrollTop = 0;
  // The request to follow the current turn is used once. If the acting entry is out of sight, the
  // window starts at it, capped at most. Example: 40 entries, current 35, gives most 13, so the
  // top becomes 13 and rows show 13 to 39.
  if (InitiativeAutoScroll != 0) {
    InitiativeAutoScroll = 0;
    if (CurrentTurnIndex < InitiativeScrollTop || CurrentTurnIndex >= InitiativeScrollTop + kShownEntries)
      InitiativeScrollTop = CurrentTurnIndex > most ? most : CurrentTurnIndex;
  }
  const bool upper = MouseInTextRow(kUpperZoneRow, kZoneColumn, kZoneColumns, kZoneRows, 1, 0),
             lower = MouseInTextRow(kLowerZoneRow, kZoneColumn, kZoneColumns, kZoneRows, 1, 0);
  // The wheel works anywhere over the panel's 39 by 29 cells and moves one entry per frame, within
  // 0..most.
  if (MouseInTextRow(0, kNameColumn, 39, 29, 1, 0)) {
    const int wheel = GetMouseWheel();
    if (wheel > 0 && InitiativeScrollTop > 0) --InitiativeScrollTop;
    if (wheel < 0 && InitiativeScrollTop < most) ++InitiativeScrollTop;
  }
  ScrollZones(count, upper, lower);
  // While the pointer is on an arrow zone, no entry shows as hovered or takes a click, so a click
  // there only scrolls.
  const int shownHover = upper || lower ? -1 : hovered;
  for (int i = 0; i < kShownEntries; ++i)
    DrawEntry(InitiativeScrollTop + i, i + 1, shownHover, 15, !upper && !lower);
  if (InitiativeScrollTop > 0) ZoneArrow(kScrollArrowUp, kUpperZoneRow);
  if (InitiativeScrollTop < most) ZoneArrow(kScrollArrowDown, kLowerZoneRow);
}

void ViewActionsEntry(int count, bool inArrowZone) {
  // The row after the last entry, at most 28. Example: 5 entries put it on row 6, and 30 entries
  // on row 28.
  const int row = count + 1 < 28 ? count + 1 : 28;
  if (PopupMeetsRow(kNameColumn, row, 15)) return;
  if (!inArrowZone && MouseInTextRow(row, kNameColumn, 15, 1, 1, 0)) {
    DrawTextF(2, kNameColumn, row, "View Actions");
    if (ButtonPressed(0)) {
      LatchButton(0);
      // Switches the panel to mode 2 and clears the preference for the initiative list.
      SidePanelPrefersInitiative = 0;
      SidePanelMode = 2;
    }
    return;
  }
  DrawTextF(6, kNameColumn, row, "View Actions");
  // Draws the third character, the e of "View", again in style 3 over the plain text. The hovered
  // branch returns before this.
  DrawTextF(3, kNameColumn, row, "  e");
}

}  // namespace

void DrawInitiativePanel() {
  // Only on the player's turn, with the side panel shown in mode 1 and no keypad step under way.
  if (CombatState != kStatePlayerTurn || SidePanelShown != 1 || SidePanelMode != 1 || KeypadStepActive != 0) return;
  const int count = TurnEntryCount < 0 ? 0 : (TurnEntryCount > kTurnOrderEntries ? kTurnOrderEntries : TurnEntryCount);
  int hovered = -1;
  if (HoveredFighterSlot >= 0 && HoveredFighterSlot < kFighterSlots)
    hovered = FindTurnOrderIndex(FighterSlots[HoveredFighterSlot].creature);
  // Example: 5 entries give 7 rows; 27 or more give 29.
  SidePanelRows = count <= kShownEntries ? count + 2 : 29;
  DrawSidePanelFrame(SidePanelRows);
  bool inArrowZone = false;
  if (count < kShownEntries) {
    InitiativeScrollTop = 0;
    for (int i = 0; i < count; ++i) DrawEntry(i, i + 1, hovered, 12, true);
  } else {
    LongList(count, hovered);
    inArrowZone = MouseInTextRow(1, 36, 3, 2, 1, 0) || MouseInTextRow(27, 36, 3, 2, 1, 0);
  }
  ViewActionsEntry(count, inArrowZone);
}

bool ActionsTabShown() {
  return InCombat == 1 && CombatState == kStatePlayerTurn && IsTargetingOrMenuMode() == 0 && SidePanelShown == 0 &&
         KeypadStepActive == 0;
}

void DrawActionsButton() {
  if (!ActionsTabShown()) return;
  // MapScaleSwitch is zeroed while the button is drawn and tested, then given back its kept value.
  const uint8_t kept = MapScaleSwitch;
  MapScaleSwitch = 0;
  const PanelButtonPlace& tab = PanelButtons[kButtonActionsTab];
  const bool hovered = tab.box.HoldsMouse();
  DrawFigureIcon(0, 0, kActionsButtonFigure, tab.column, tab.row, hovered ? kButtonHover : kWhite, 0);
  if (hovered) {
    std::snprintf(CursorHint, sizeof CursorHint, "Actions");
    if (ButtonPressed(0)) {
      LatchButton(0);
      SidePanelShown = 1;
      // The click brings the side panel back and scrolls the view to the acting fighter.
      StrictScrollTo(CurrentFighter(), -1, -1);
    }
  }
  MapScaleSwitch = kept;
}
